// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include "method/deferred_task.h"

namespace idef0 {

// No master-page bookkeeping yet: only the deferred task takes over the
// timer slot, as after the real reload.
int16_t ReloadMasterPage() {
  method::ScheduleDeferredTask();
  return 1;
}

void RerouteAttachedArrows(ObjectId, int16_t, int16_t) {}

// ---- style ----

void RespaceAllBoxSides(ObjectId) {}
void SpreadPortsOnSide(ObjectId, ObjectId, int16_t, int16_t) {}
void RerouteArrowsOfNode(ObjectId) {}
int16_t GetSquiggleAnchor(ObjectId, ObjectId* anchor) {
  *anchor = 0;
  return 0;
}
int16_t GetAnchorLinks(ObjectId, ObjectId* root) {
  *root = 0;
  return 0;
}
void ShapeSquiggle(ObjectId, ObjectId, ObjectId) {}
int16_t ListNetworkArrowsAtAnchor(ObjectId, ObjectId*, int16_t) { return 0; }
ObjectId FindArrowTunnel(ObjectId, ObjectId) { return 0; }

}  // namespace idef0

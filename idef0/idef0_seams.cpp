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

}  // namespace idef0

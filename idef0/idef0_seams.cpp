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

// ---- versions ----

void RemapInsertedPage(ObjectId) {}
int16_t SaveGlossaryItem(ObjectId) { return 1; }
void SaveCostSettings() {}
void FitDrawingAreaToMasterPage(ObjectId) {}
void RemoveOldFrameObjects() {}
void QueueNetworkRebuild(ObjectId) {}
int16_t ReshapeSquiggleToAnchor(ObjectId) { return 0; }
void ToggleArrowTunnel(ObjectId, int16_t) {}
int16_t ListAnchorNetworkArrows(ObjectId, ObjectId*, int16_t) { return 0; }
uint32_t CreateObjectGlossaryEntry(ObjectId, int16_t) { return 0; }
void SetActivityDefinition(ObjectId, const char*) {}
void ConvertOldGlossary() {}

}  // namespace idef0

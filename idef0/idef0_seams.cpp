// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include "idef0/arrow_labels.h"
#include "method/deferred_task.h"

namespace idef0 {

// No master-page bookkeeping yet: only the deferred task takes over the
// timer slot, as after the real reload.
int16_t ReloadMasterPage() {
  method::ScheduleDeferredTask();
  return 1;
}

void RerouteAttachedArrows(ObjectId, int16_t, int16_t) {}

// ---- rules ----

void DeletePortIfUnused(ObjectId) {}
int16_t ConnectArrow(ObjectId) { return 1; }
void RemoveArrowFromNetwork(ObjectId, int16_t) {}
ObjectId FindArrowNetworkRoot(ObjectId end_point, int16_t, const ObjectId*) { return end_point; }
int16_t AddArrowToNetwork(ObjectId, ObjectId, ObjectId) { return 0; }
int16_t ReattachLabelToNetwork(ObjectId, const ObjectId*, int16_t) { return 0; }
int16_t DetachSquiggleLabel(ObjectId line) { return IsSquiggleLine(line); }
void CleanUpPastedLabels(ObjectId) {}
void RepointChildPorts(ObjectId) {}
void UnlinkFromMaster(ObjectId) {}
void SyncIcomsForArrow(ObjectId, ObjectId, ObjectId, int16_t) {}
int16_t SyncChildPorts(ObjectId, ObjectId, ObjectId, ObjectId, int16_t, int16_t) { return 0; }
void ShiftBoxNumber(ObjectId, int16_t) {}
void BoxNumberText(ObjectId, int16_t, char* out, size_t capacity) {
  if (out && capacity) out[0] = 0;
}
void SetBoxNumberText(ObjectId, const char*) {}
void UpdateBoxReferenceLabel(ObjectId, int16_t) {}
void DeleteGlossaryEntry(uint32_t) {}
void DeleteObjectGlossaryEntry(ObjectId) {}
void SyncObjectGlossaryEntry(ObjectId) {}
void ReleaseIdMap() {}

}  // namespace idef0

// Least bodies of the object event callbacks and the deferred task until
// they are built: each answers as its empty slot would.
#include "method/deferred_task.h"
#include "method/object_hooks.h"

namespace method {

int16_t HandleObjectCreated(int16_t) { return 1; }
int16_t HandleObjectMoved(ObjectId) { return 1; }
int16_t HandleObjectResized(ObjectId, FixedCoord, FixedCoord, FixedCoord, FixedCoord) { return 1; }
// The 1 hands the dropped end back to the engine, which then re-attaches it by itself.
int16_t HandleArrowEndReattach(ObjectId, int16_t, ObjectId, ObjectId) { return 1; }
int16_t FilterArrowConnect(ObjectId, ObjectId, int16_t, int16_t, ObjectId, ObjectId) { return 1; }
// The exception among the filters: 0 is the answer that lets the engine go on with its own mouse
// handling, where most callbacks here return 1.
int16_t HandleToolMouseDown(int32_t, store::ModifierRecord*) { return 0; }
int16_t FilterSelectableObject(ObjectId) { return 1; }
int16_t FilterHitTextEdit(ObjectId, store::Point*, store::ModifierRecord*) { return 1; }
int16_t HandlePageActivated(ObjectId) { return 1; }
int16_t HandleRegionUnmade(ObjectId, int16_t, ObjectId*) { return 1; }
int16_t HandleFileVersionAccepted(win::HFILE, int16_t, int16_t) { return 1; }
int16_t HandleFontsRemapped(ObjectId*, int16_t, int16_t, int16_t) { return 1; }
// Both outputs are written without a null check, so the caller must pass two valid pointers.
int16_t GetMethodOpenFileTypes(uint32_t* offered, uint32_t* preselected) {
  *offered = 17;
  *preselected = 1;
  return 1;
}
int16_t HandleOldFileVersion(int16_t, int16_t) { return 1; }
int16_t HandleBeforePrintPage(ObjectId, int16_t) { return 1; }
int16_t HandleMergeNodes(ObjectId, int16_t, ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*,
                         ObjectId*, ObjectId*, ObjectId*) {
  return 1;
}
int16_t ConfirmReplaceInIdef1x(ObjectId, const char*, int16_t, const char*) { return 1; }
int16_t HandleTextReplaced(ObjectId, int16_t) { return 1; }

void PropagateObjectText(ObjectId) {}
void SyncPageConnectorDefaults(ObjectId) {}
// No node is placed, and the 0 tells the caller that there is none to work on.
ObjectId PlaceTextVariable(int16_t, FixedCoord, FixedCoord) { return 0; }
// Every arrow end is allowed, whatever its heads or side.
int16_t CheckIdef0ArrowEnd(ObjectId, ObjectId, ObjectId, int16_t, int16_t) { return 1; }
void RelayoutBoxParts(ObjectId) {}
void ReshapePageSquiggles(ObjectId) {}
void RepositionBoxPorts(ObjectId) {}
void AlignBoxNumberLabel(ObjectId) {}

void ScheduleDeferredTask() {}
void SuspendDeferredJobs() {}
void RequestDirectJob(DirectJob) {}
// Matches RequestDirectJob, which records nothing: a requested job is never reported as pending,
// so a caller must not wait for it to show up here.
int16_t IsDirectJobPending(DirectJob) { return 0; }
void RunVersionConversions(store::ObjectId) {}

}  // namespace method

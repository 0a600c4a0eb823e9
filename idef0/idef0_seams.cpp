// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include "engine/text_variables.h"
#include "method/deferred_task.h"
#include "idef0/arrow_labels.h"
#include "idef0/icom_codes.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"
#include <string>
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"

namespace idef0 {

void RerouteAttachedArrows(ObjectId, int16_t, int16_t) {}

// ---- install ----

int16_t OnVertexMoved(int16_t, FixedCoord*) { return 1; }
int16_t OnSegmentVertexMoved(int16_t, FixedCoord*) { return 1; }
int16_t AdjustArrowRoute(ObjectId, int16_t*, FixedCoord*) { return 1; }
int16_t KeepIdMap(store::DataHandle, store::DataHandle, int32_t) { return 1; }
// As without the hook: the variable shows as an empty text.
int16_t ResolveMethodVariable(ObjectId, char* buffer, const store::Rect*) {
  if (buffer) buffer[0] = 0;
  return engine::kVariableText;
}
int16_t DrawMethodVariablePicture(ObjectId, const char*, const store::Rect*) { return 0; }
int16_t FreeGlossaryStore() { return 1; }

int16_t CreateParent() { return 1; }
int16_t RunArrowCurvatureDialog() { return 1; }
int16_t BranchCommand() { return 1; }
int16_t JoinCommand() { return 1; }
int16_t LinkArrowsCommand() { return 1; }
int16_t TunnelCommand(ObjectId) { return 1; }
int16_t AttachLabelCommand(ObjectId) { return 1; }
int16_t RaiseLabel() { return 1; }
int16_t BuildNodeTree() { return 1; }
int16_t EditGlossaryEntry(ObjectId) { return 1; }
int16_t RunGlossaryBrowser() { return 1; }
int16_t RunCostInformation(ObjectId) { return 1; }
int16_t RunActivityCenters() { return 1; }
int16_t ComputeCostRollUps() { return 1; }
int16_t PushDown() { return 1; }
int16_t UpdateCNumber(ObjectId) { return 1; }
// ---- rules ----

void DeletePortIfUnused(ObjectId) {}
int16_t ConnectArrow(ObjectId, const FixedCoord*, const FixedCoord*) { return 1; }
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
void DeleteGlossaryEntry(uint32_t) {}
void DeleteObjectGlossaryEntry(ObjectId) {}
void SyncObjectGlossaryEntry(ObjectId) {}
void ReleaseIdMap() {}

// ---- style ----

void RespaceAllBoxSides(ObjectId) {}
void SpreadPortsOnSide(ObjectId, ObjectId, int16_t, int16_t) {}
void RerouteArrowsOfNode(ObjectId) {}
void ShapeSquiggle(ObjectId, ObjectId, ObjectId) {}
int16_t ListNetworkArrowsAtAnchor(ObjectId, ObjectId*, int16_t) { return 0; }
ObjectId FindArrowTunnel(ObjectId, ObjectId) { return 0; }

// ---- versions ----

void RemapInsertedPage(ObjectId) {}
int16_t SaveGlossaryItem(ObjectId) { return 1; }
void SaveCostSettings() {}
void QueueNetworkRebuild(ObjectId) {}
int16_t ReshapeSquiggleToAnchor(ObjectId) { return 0; }
int16_t ListAnchorNetworkArrows(ObjectId, ObjectId*, int16_t) { return 0; }
uint32_t CreateObjectGlossaryEntry(ObjectId, int16_t) { return 0; }
void SetActivityDefinition(ObjectId, const char*) {}
void ConvertOldGlossary() {}
// ---- events ----

int16_t RunRerouteQueueJob() {
  method::MethodSettings& settings = method::GetMethodSettings();
  if (settings.ArrowRebuildQueue) api::FreeHandle(settings.ArrowRebuildQueue);
  settings.ArrowRebuildQueue = 0;
  method::ScheduleDeferredTask();
  return 1;
}
void SnapPortToSide(ObjectId) {}
void RerouteArrowsAtPort(ObjectId) {}
int16_t MergeArrowsIntoPortNode(ObjectId, int16_t, ObjectId, ObjectId) { return 0; }
ObjectId RedirectEndToEntityLabel(ObjectId dropped_object) { return dropped_object; }
int16_t IsValidArrow(ObjectId) { return 1; }
void SnapArrowEndPort(ObjectId, int16_t, FixedCoord, FixedCoord) {}
int16_t LoadNetworkMembers(ObjectId arrow, ObjectId* members, int16_t capacity) {
  if (capacity < 1) return 0;
  members[0] = arrow;
  return 1;
}
int16_t ArrowHasTunnel(ObjectId, int16_t) { return 0; }
ObjectId ToggleArrowTunnel(ObjectId, int16_t) { return 0; }
int16_t GetIcomCode(ObjectId, char* buffer, int16_t capacity) {
  if (buffer && capacity > 0) buffer[0] = 0;
  return 0;
}
void PropagateText(ObjectId, int16_t) {}
int32_t GetPageArrowCurvature(ObjectId) { return api::GetConnectorCurvature(0); }
void LoadPageAs(ObjectId) {}
void MergeGlossaryItem(ObjectId) {}
void RemapGlossaryLinks() {}
void UpdateInsertedDictionaryLinks(ObjectId) {}

// ---- hooks ----

void FitBoxToTextKeepingArrows(ObjectId) {}
void LoadGlossaryItem() {}

// ---- menus ----

void CopyDictionaryPath(std::string* out) { out->clear(); }

// ---- dialogs ----

void GetCostSettingFields(int16_t fields[12]) {
  for (int i = 0; i < 12; ++i) fields[i] = 0;
}
const char* UnitNameAt(bool, int16_t) { return nullptr; }
int16_t UnitCodeAt(bool, int16_t) { return -1; }
int16_t UnitPosition(bool, int16_t) { return -1; }
void ReadPageAttributes(ObjectId, PageFormFields* out) { *out = PageFormFields{}; }
void ApplyPageAttributes(ObjectId, const PageFormFields*) {}

// ---- boxes ----

void DefinePlacedBox(ObjectId) {}
ObjectId UpdateIcomCodeLabel(ObjectId port_node, const char* text) {
  const ObjectId label = GetIcomCodeLabel(port_node);
  if (label == 0) return 0;
  if (text == nullptr || text[0] == 0) {
    api::DeleteDiagramObject(label);
    return 0;
  }
  api::SetObjectText(label, text);
  return label;
}
void GetPageCNumber(ObjectId, char* out, size_t capacity) {
  if (out && capacity) out[0] = 0;
}

// ---- pages ----

void SetPageArrowCurvature(ObjectId, int32_t) {}

}  // namespace idef0

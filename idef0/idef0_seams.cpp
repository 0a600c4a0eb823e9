// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include "engine/text_variables.h"
#include <cstdlib>

#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "idef0/arrow_labels.h"
#include "idef0/icom_codes.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"
#include <string>
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"

#include <algorithm>
#include <cstdlib>

namespace idef0 {

// No master-page bookkeeping yet: only the deferred task takes over the
// timer slot, as after the real reload.
int16_t ReloadMasterPage() {
  method::ScheduleDeferredTask();
  return 1;
}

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
ObjectId FindArrowTunnel(ObjectId, ObjectId) { return 0; }

// ---- versions ----

void RemapInsertedPage(ObjectId) {}
int16_t SaveGlossaryItem(ObjectId) { return 1; }
void SaveCostSettings() {}
void FitDrawingAreaToMasterPage(ObjectId) {}
void RemoveOldFrameObjects() {}
void QueueNetworkRebuild(ObjectId) {}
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
int16_t ArrowHasTunnel(ObjectId, int16_t) { return 0; }
ObjectId ToggleArrowTunnel(ObjectId, int16_t) { return 0; }
void PropagateText(ObjectId, int16_t) {}
int32_t GetPageArrowCurvature(ObjectId) { return api::GetConnectorCurvature(0); }
void LoadPageAs(ObjectId) {}
void MergeGlossaryItem(ObjectId) {}
void RemapGlossaryLinks() {}
void UpdateInsertedDictionaryLinks(ObjectId) {}

// ---- hooks ----

// Only the node label for now: it is what decides the page's type, so the
// menus and bars follow the choice at the next tick.
int16_t SetUpNewPage(int16_t format) {
  const ObjectId page = api::GetCurrentPage();
  if (!page) return 0;
  const std::string label = method::NewPageFormatLabel(format);
  if (!label.empty()) method::SetPageNodeLabel(page, label.c_str());
  method::GetMethodSettings().PageModeRefreshPending = 1;
  method::ScheduleDeferredTask();
  return 1;
}

void SetUpChildPage() {}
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

// ---- labels ----

// The ports' own collection, as far as ICOM lists need it: every region of
// the box with the id that lies on the side.
ObjectId* CollectBoxPorts(ObjectId box, uint32_t region_id, int16_t include_excepted,
                          ObjectId excepted, int16_t side, int16_t* count) {
  *count = 0;
  api::IdList regions{};
  if (!api::ListSubObjects(box, &regions) || regions.count == 0) return nullptr;
  auto* ids = static_cast<ObjectId*>(
      api::AllocFarBuffer(static_cast<uint32_t>(regions.count) * sizeof(ObjectId)));
  for (int16_t i = 0; ids && i < regions.count; ++i) {
    const ObjectId region = regions.ids[i];
    uint32_t code = 0;
    if (!api::GetRegionId(region, &code) || (region_id != 0 && code != region_id)) continue;
    if (region == excepted && !include_excepted) continue;
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(region, &x, &y);
    if (side != 0 && method::NearestBoxSide(x, y, box) != side) continue;
    ids[(*count)++] = region;
  }
  api::FreeIdList(&regions);
  if (*count == 0) {
    api::FreeFarBuffer(ids);
    return nullptr;
  }
  return ids;
}

// ---- boxes ----

void GetPageCNumber(ObjectId, char* out, size_t capacity) {
  if (out && capacity) out[0] = 0;
}

}  // namespace idef0

// Least bodies of the IDEF0 calls (idef0_seams.h).
#include "idef0/idef0_seams.h"

#include <string>

#include "engine/text_variables.h"
#include "method/deferred_task.h"
#include "method/method_settings.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {
constexpr store::AttributeTag kItemRelationshipCode = 63513;
}  // namespace

// No master-page bookkeeping yet: only the deferred task takes over the
// timer slot, as after the real reload.
int16_t ReloadMasterPage() {
  method::ScheduleDeferredTask();
  return 1;
}

void RerouteAttachedArrows(ObjectId, int16_t, int16_t) {}

// ---- install ----

int16_t HandleBeforeRefine(ObjectId) { return 1; }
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

int16_t PlaceBoxes(int16_t) { return 1; }
int16_t PromptPlaceBoxes() { return 1; }

int16_t RenumberBox(ObjectId) { return 1; }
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
void FitDrawingAreaToMasterPage(ObjectId) {}
void FitBoxToTextKeepingArrows(ObjectId) {}
void UpdateBoxReferenceLabel(ObjectId, int16_t) {}
void LoadGlossaryItem() {}

int32_t GetArrowRelationshipCode(ObjectId arrow) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(arrow, kItemRelationshipCode, &length) || length != 4) return 0;
  uint8_t bytes[4] = {};
  store::GetAttributeItem(arrow, kItemRelationshipCode, bytes, 4);
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                              (static_cast<uint32_t>(bytes[3]) << 24));
}

ObjectId FindTopDiagramPage() {
  api::IdList pages;
  api::ListDiagramPages(&pages);
  ObjectId found = 0;
  for (int16_t i = 0; i < pages.count && !found; ++i) {
    const ObjectId page = pages.ids[i];
    if (api::GetPageParentNode(page)) continue;
    const std::string label = method::GetPageNodeLabel(page);
    if (!label.empty() && (label[0] == 'A' || label[0] == 'B')) found = page;
  }
  api::FreeIdList(&pages);
  return found;
}

}  // namespace idef0

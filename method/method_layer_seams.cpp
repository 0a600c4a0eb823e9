#include "method/method_layer_seams.h"

#include "engine/object_deletion.h"
#include "method/method_settings.h"
#include "engine/selection_state.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

constexpr int16_t kFirstMasterPageNumber = 10000;
constexpr uint32_t kNoMasterBehindFlag = 0x4000;

std::vector<ObjectId> ChildrenOf(ObjectId head) {
  std::vector<ObjectId> out;
  for (ObjectId o = head ? store::GetFirstChild(head) : 0; o; o = store::GetNextSibling(o))
    out.push_back(o);
  return out;
}

}  // namespace

// ---- the simulation and workflow bridges ----

int16_t GetCurrentBridgeCode() { return 0; }
void SelectBridgeByCode(int16_t) {}
void SetBridgeMenuIds(int16_t, int16_t) {}

// ---- IDEF0 ----

void SortPagesByNodeNumber() {}
void RebuildAllBoxReferenceLabels() {}
void RenumberAllBoxTexts() {}
void ResyncAllChildPages() {}

// ---- IDEF1X ----

void RebuildEntityNameLabel(ObjectId) {}

// ---- costs ----

void SetCostSpreadsheetFormat(int16_t) {}
void StoreCostSettings(const int16_t*) {}
void RefreshCostRollUps() {}

// ---- conversion ----

int16_t AcceptSettingsVersion() {
  MethodSettings& settings = GetMethodSettings();
  if (settings.LoadedSettingsVersion < 19) return 0;
  settings.LoadedSettingsVersion = 21;
  return 1;
}

// ---- master template ----

// Reads the template's pages into the open diagram; the page the read made
// current becomes the master page. The hook slots the full load empties
// and gives back are not touched here.
int16_t LoadMasterTemplate(const char* path) {
  if (api::OpenDiagramFile(path) != 0) return 0;
  const ObjectId master = CurrentPageOfDocument();
  if (store::GetObjectKind(master) != store::ObjectKind::Page) return 0;
  GetMethodSettings().DiagramMasterPage = master;
  api::SetObjectFlagAndRedraw(master, kNoMasterBehindFlag, 1);
  SetPageNumberOf(master, kFirstMasterPageNumber);
  return 1;
}

// ---- pages ----

ObjectId CurrentPageOfDocument() { return engine::GetCurrentPage(); }

std::vector<ObjectId> ListDocumentPages() { return ChildrenOf(store::GetPageListHeader(1)); }

std::vector<ObjectId> ListConnectorsOfPage(ObjectId page) {
  return ChildrenOf(store::GetConnectorHeader(page));
}

std::vector<ObjectId> ListNodesOfPage(ObjectId page) { return ChildrenOf(store::GetNodeHeader(page)); }

int16_t DeletePageQuietly(ObjectId page) { return engine::DeletePage(page, 0, 0); }

void SetPageNumberOf(ObjectId page, int16_t number) {
  if (store::GetObjectKind(page) != store::ObjectKind::Page) return;
  store::SetObjectField(page, store::ObjectField::PageNumber, number);
}

void ShowPageAgain(ObjectId page) { engine::MakePageCurrent(page, 1); }

// ---- install ----

int16_t UpdateMethodMenuState(void*) { return 1; }
int16_t DrawNotationSymbol(ObjectId) { return 1; }

int16_t ToggleLockOption(uint16_t, uint16_t) { return 1; }
int16_t ToggleRoutingOption(uint16_t, uint16_t) { return 1; }
int16_t ToggleSpreadOption(uint16_t, uint16_t) { return 1; }
int16_t CycleMethodology() { return 1; }
int16_t NextBridgeCommand() { return 1; }
int16_t ToggleBars() { return 1; }
int16_t FitWorkArea() { return 1; }
int16_t ToggleSpreadStyle() { return 1; }
int16_t RunIdefAttributesDialog() { return 1; }

// ---- dialogs ----

void FillTemplateCombo(win::HWND, uint16_t) {}
void SaveMasterTemplateChoice(win::HWND, uint16_t) {}

}  // namespace method

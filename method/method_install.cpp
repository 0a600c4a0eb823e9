#include "method/method_install.h"

#include "idef0/arrow_labels.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "exports/exports_seams.h"
#include "method/command_hooks.h"
#include "method/deferred_task.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_dispatch.h"
#include "method/method_labels_seams.h"
#include "method/menu_state.h"
#include "method/notation_symbols.h"
#include "method/method_layer_seams.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/object_hooks.h"
#include "method/page_modes.h"
#include "method/paste_rules.h"
#include "method/style_record.h"
#include "method/undo_groups.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/layout_item_rules.h"

namespace method {

namespace {

// The item a label carries while it is tied to an arrow by a squiggle: the
// id of its attach-point node.
// The tolerance in points of the arrow re-routing after a ribbon change.
constexpr int16_t kRibbonRerouteTolerance = 10;

// The kind of a connector (QueryObjectKind).
constexpr int32_t kKindConnector = 8;

bool g_settingsRead = false;
// The connector whose end drag armed the tool reset.
ObjectId g_draggedConnector = 0;

// The hook slots the method layer fills, in the order it fills them.
void FillHookSlots() {
  api::SetOnTimerHook(RunStartupTask);
  api::SetFormatStatusTextHook(exports::FormatStatusText);
  api::SetBeforeDeleteNodeHook(PrepareNodeDelete);
  api::SetOnOldFileVersionHook(HandleOldFileVersion);
  api::SetAfterCreateObjectHook(HandleObjectCreated);
  api::SetBeforeReattachConnectorHook(HandleArrowEndReattach);
  api::SetBeforeCommandHook(HandleBeforeCommand);
  api::SetAfterCommandHook(HandleAfterCommand);
  api::SetAfterDeleteConnectorHook(HandleArrowDeleted);
  api::SetBeforeRefineHook(idef0::HandleBeforeRefine);
  api::SetUpdateMenuStateHook(UpdateMethodMenuState);
  api::SetBeforePrintPageHook(HandleBeforePrintPage);
  api::SetOnVertexMovedHook(idef0::OnVertexMoved);
  api::SetOnSegmentVertexMovedHook(idef0::OnSegmentVertexMoved);
  api::SetAdjustConnectorRouteHook(idef0::AdjustArrowRoute);
  api::SetOnDoubleClickHook(idef1x::HandleDoubleClick);
  api::SetAfterObjectMovedHook(HandleObjectMoved);
  shell::SetResolveTextVariableHook(idef0::ResolveMethodVariable);
  shell::SetDrawVariablePictureHook(idef0::DrawMethodVariablePicture);
  api::SetAfterTextEditHook(HandleTextEdited);
  api::SetFilterSelectHook(FilterSelectableObject);
  api::SetGetOpenFileTypesHook(GetMethodOpenFileTypes);
  api::SetAfterRibbonChangeHook(HandleRibbonChange);
  api::SetBeforeDragConnectorEndHook(HandleConnectorEndDrag);
  api::SetAfterObjectsReadHook(idef0::KeepIdMap);
  api::SetAfterServerDataPlacedHook(HandleServerDataPlaced);
  api::SetBeforeConnectHook(FilterArrowConnect);
  api::SetBeforeUnmakeRegionHook(HandleRegionUnmade);
  api::SetAcceptFileVersionHook(HandleFileVersionAccepted);
  api::SetAfterLoadHook(CheckModelVersions);
  api::SetBeforeSaveHook(StampModelVersions);
  api::SetAfterFontsRemappedHook(HandleFontsRemapped);
  api::SetAfterObjectResizedHook(HandleObjectResized);
  api::SetAfterCloseDiagramHook(idef0::FreeGlossaryStore);
  api::SetFilterHitObjectHook(FilterHitTextEdit);
  api::SetAfterInsertPagesHook(HandleInsertedPages);
  api::SetFilterMouseDownHook(HandleToolMouseDown);
  api::SetBeforeDeleteConnectorHook(PrepareArrowDelete);
  api::SetDrawObjectExtrasHook(DrawNotationSymbol);
}

// Per selected node after a ribbon change.
int16_t RefreshAfterRibbonChange(ObjectId node, void*) {
  const int32_t code = GetMethodObjectCode(node);
  if (code == kCodeEntityBox) {
    ContinueUndoGroup();
    if (GetOption(16) != 0)
      idef1x::UpdateEntityDivider(node);
    else
      idef1x::RefreshEntityBox(node);
    EndUndoGroup();
  } else if (code == kCodeLabelNode) {
    uint8_t* anchor = nullptr;
    uint32_t length = 0;
    const bool tiedToArrow = store::FindAttributeItem(node, idef0::kItemLabelAnchor, &anchor, &length) != 0;
    if (ReadRepId(node) == 0 && tiedToArrow) return 1;
    if (CountAttachedArrows(node) == 0) return 1;
    ContinueUndoGroup();
    idef0::RerouteAttachedArrows(node, 1, kRibbonRerouteTolerance);
    EndUndoGroup();
  }
  return 1;
}

}  // namespace

void InstallMethodLayer() {
  // 1. The style and the options, read once: a second install keeps the
  // options the open document brought.
  if (!g_settingsRead) {
    ReadStyleSettings();
    LoadOptionDefaults();
    g_settingsRead = true;
  }
  // 2. The bars of the mode the options chose.
  InitModeBars(1);
  // 3. The default faces of the style.
  SetDefaultStyleFonts();
  // 4. The hook slots. The start-up task runs at the first timer tick; the
  // deferred task keeps it as a pending job, and until that task takes over
  // the timer slot holds it directly.
  FillHookSlots();
  RequestDirectJob(DirectJob::Startup);
  // 5. The engine's switches for method models: a node's arrows outlive
  // it, port-node arrows are not mirrored, new arrows end at the outlines.
  api::SetDeleteAttachedConnectors(0);
  api::SetConnectorPortSync(0);
  api::SetConnectorClipped(0, 1);
  // 6. The byte-order conversion of the method's attribute items.
  store::FillLayoutTable();
  api::SetAttributeItemVisitor(store::convert_object_property);
}

void ResetMethodInstall() {
  g_settingsRead = false;
  g_draggedConnector = 0;
}

int16_t RunStartupTask() {
  const int16_t result = idef0::ReloadMasterPage();
  // The reload hands the timer to the deferred task; should the slot still
  // hold the start-up task, it is emptied: the start-up runs once.
  if (store::GetHookTable().OnTimer == RunStartupTask) api::SetOnTimerHook(nullptr);
  return result;
}

int16_t HandleTextEdited(ObjectId object, int16_t changed) {
  if (changed) PropagateObjectText(object);
  return 1;
}

int16_t HandleRibbonChange(int16_t control) {
  switch (control) {
    case 2:
    case 6:
    case 8:
    case 10:
      ForEachObjectInScope(kScopeSelection, kVisitNodes, 0, RefreshAfterRibbonChange, nullptr);
      break;
    default:
      break;
  }
  return 1;
}

int16_t HandleConnectorEndDrag(ObjectId connector, int16_t) {
  api::SetConnectorClipped(connector, 1);
  g_draggedConnector = connector;
  api::SetOnToolResetHook(HandleToolReset);
  return 1;
}

int16_t HandleToolReset() {
  // Once only, and only for the connector whose end was dragged: after a
  // cancelled drag the slot is still set at some later reset, when another
  // connector may be current, and that one keeps its clipping.
  api::SetOnToolResetHook(nullptr);
  const ObjectId dragged = g_draggedConnector;
  g_draggedConnector = 0;
  const ObjectId current = api::GetCurrentObjectId();
  if (current && current == dragged && api::QueryObjectKind(current) == kKindConnector)
    api::SetConnectorClipped(current, 0);
  return 1;
}

int16_t HandleServerDataPlaced(ObjectId page) {
  api::IdList nodes;
  api::IdList connectors;
  api::ListPageNodes(page, &nodes);
  api::ListPageConnectors(page, &connectors);
  HandleAfterPaste(nodes.ids, nodes.count, connectors.ids, connectors.count);
  api::FreeIdList(&nodes);
  api::FreeIdList(&connectors);
  return 1;
}

int16_t HandleInsertedPages(win::HFILE file, int16_t version, int16_t, int16_t count,
                            ObjectId* pages) {
  for (int16_t i = 0; pages && i < count; ++i) {
    const ObjectId page = pages[i];
    SetMethodVersion(page);
    api::ShowPage(page);
    // One page refused refuses the whole insert: the rest need no work.
    if (!CheckModelVersions(file, version, 1, page)) return 0;
  }
  return 1;
}

}  // namespace method

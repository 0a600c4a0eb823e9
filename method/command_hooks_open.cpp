// The command hooks' share of New, Open and Import: what the method layer
// prepares before the engine reads or makes a document and what it finishes
// afterwards.
#include <string>

#include "dictionary/dictionary_open.h"
#include "dictionary/reference_list.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/page_attributes_dialogs.h"
#include "method/command_hooks.h"
#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/method_options.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/page_modes.h"
#include "method/style_record.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/layout_item_rules.h"
#include "store/service_entry_points.h"

namespace method {

namespace {

constexpr int16_t kCursorWait = 4;
constexpr store::AttributeTag kItemEntityLayout = 63519;

void InstallPageHooks() {
  store::SetOnPageActivatedHook(HandlePageActivated);
  store::SetAfterObjectResizedHook(HandleObjectResized);
}

// Adding is turned off after the list is emptied, so New and Open both end with an empty list that
// takes no entries until adding is turned on again.
void ClearReferences() {
  dictionary::ClearReferenceList();
  dictionary::SetReferenceListAdding(0);
}

// The ids are listed once before the first call, so the loop walks a fixed list whatever the
// callback does to the pages. A return inside the callback ends only that page's turn, so the list
// is still freed.
template <typename F>
void ForEachPage(F each) {
  api::IdList pages;
  api::ListDiagramPages(&pages);
  for (int16_t i = 0; i < pages.count; ++i) each(pages.ids[i]);
  api::FreeIdList(&pages);
}

template <typename F>
void ForEachNodeOf(store::ObjectId page, F each) {
  api::IdList nodes;
  api::ListPageNodes(page, &nodes);
  for (int16_t i = 0; i < nodes.count; ++i) each(nodes.ids[i]);
  api::FreeIdList(&nodes);
}

// Flag 8 (no border) on a page, keeping its name, number and size.
void HidePageBorder(store::ObjectId page) {
  char name[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  if (!api::GetPageInfo(page, name, sizeof name, &number, &width, &height, &border)) return;
  // Width goes into the low 16 bits and height into the high 16: 1100 by 850 packs as 850 * 65536
  // + 1100 = 55706700. The casts to uint16_t stop a negative width from spreading its sign bits
  // over the height.
  const uint32_t size = static_cast<uint16_t>(width) | (static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16);
  api::SetPageInfo(page, name, number, size, 0);
}

// The template chosen for a new model becomes its master page.
void LoadChosenTemplate() {
  MethodSettings& settings = GetMethodSettings();
  // Page and format are saved first because LoadMasterTemplate opens another diagram file and
  // takes the page current after that as the master. The new model's own page could not be found
  // from GetCurrentPage by then.
  const store::ObjectId page = api::GetCurrentPage();
  const int16_t format = NewPageFormat;
  char path[128] = {};
  ReadStartupTemplatePath(path);
  if (api::FileExists(path) != 0) {
    api::ShowWarningBox(api::GetStringResource(kMasterPageNotFoundId));
  } else if (LoadMasterTemplate(path)) {
    shell::AssignMasterPage(page, settings.DiagramMasterPage);
  }
  // Without a master page the drawing area is fitted to the new page itself.
  idef0::FitDrawingAreaToMasterPage(settings.DiagramMasterPage ? settings.DiagramMasterPage : page);
  NewPageFormat = format;
  api::ShowPage(page);
}

}  // namespace

void ArmObjectPropertyConversion() {
  store::SetAttributeItemVisitor(store::convert_object_property);
  store::ArmObjectPropertyConversion();
}

void PrepareOpen() {
  MethodSettings& settings = GetMethodSettings();
  // FinishOpen tells a completed read from a cancelled or failed one by this flag, so it must be
  // zero before the engine starts.
  settings.DocumentLoaded = 0;
  settings.ReadingFile = 1;
  SuspendDeferredJobs();
  GetMethodScratch().OpenInProgress = 1;
  // Pages activated or objects resized during the read must not reach the method's handlers while
  // the model is incomplete. FinishOpen puts both hooks back on either of its paths.
  store::SetOnPageActivatedHook(nullptr);
  store::SetAfterObjectResizedHook(nullptr);
  ArmObjectPropertyConversion();
}

void FinishOpen() {
  MethodSettings& settings = GetMethodSettings();
  MethodScratch& scratch = GetMethodScratch();
  store::LayoutTable& layouts = store::GetLayoutTable();
  // The flag is taken and cleared before the early return, so an open that read nothing cannot
  // leave it set for a later import, whose page refresh tests it too.
  const int16_t squiggles = layouts.convertedFile;
  layouts.convertedFile = 0;
  if (!settings.DocumentLoaded) {
    // Nothing was read: the previous state stays, its jobs come back.
    ScheduleDeferredTask();
    settings.ReadingFile = 0;
    scratch.OpenInProgress = 0;
    InstallPageHooks();
    return;
  }
  const int16_t cursor = api::SetCursorMode(kCursorWait);
  // A local copy is needed because the scratch flag is cleared below, before its last use here.
  // The flag itself must stay set until RunVersionConversions has read it.
  const int16_t fontsRemapped = scratch.FontsRemapped;
  const store::ObjectId diagram = api::GetDiagramObject();
  if (!fontsRemapped) ResetModeBars();
  exports::FreeBranchJoinTable();
  idef0::LoadGlossaryItem(diagram);
  // Page 0 stands for the whole model: besides the model and master page conversions, this call
  // also loads the arrowhead defaults and, unless fonts were remapped, the document settings.
  RunVersionConversions(0);
  idef0::ReloadMasterPage();
  InstallPageHooks();
  store::InvalidateMenuState();
  ClearReferences();
  exports::UpgradeWorkflowData(diagram);
  if (settings.OldModelConverted) SetOption(18, GetStyleAttribute(94));
  DeleteExtraRootChildren();
  idef0::LoadCostSettings();
  api::SetConnectorPortSync(0);
  if (!fontsRemapped) {
    LoadStyleFromDocument(diagram);
    if (settings.OldModelConverted) StyleFromDocumentSettings();
  }
  SyncPageConnectorDefaults(api::GetCurrentPage());
  scratch.FontsRemapped = 0;
  settings.OldModelConverted = 0;
  // A pending conversion takes the place of the entity refresh for remapped fonts, so only one of
  // the two runs.
  if (scratch.Idef1xConversionPending) {
    idef1x::ConvertIdef1xModel();
    scratch.Idef1xConversionPending = 0;
  } else if (fontsRemapped) {
    ForEachPage([](store::ObjectId page) {
      if (GetPageType(page) != kPageIdef1x) return;
      ForEachNodeOf(page, [](store::ObjectId node) {
        const int32_t code = GetMethodObjectCode(node);
        if (code != kCodeEntityBox && code != kCodeEntityBoxSecond) return;
        // The stored layout goes first, so that the refresh cannot find the one kept from before
        // the fonts were remapped.
        store::DeleteAttributeItem(node, kItemEntityLayout);
        idef1x::RefreshEntityBox(node);
      });
    });
  }
  if (scratch.EntityRelayoutPending) {
    ForEachPage([](store::ObjectId page) { ForEachNodeOf(page, RelayoutBoxParts); });
    scratch.EntityRelayoutPending = 0;
  }
  if (squiggles) {
    ForEachPage([](store::ObjectId page) {
      const int16_t type = GetPageType(page);
      if (type == kPagePlain || type == kPageDotted || type == kPageFeo) ReshapePageSquiggles(page);
    });
  }
  api::SetCursorMode(cursor);
}

void FinishNew() {
  MethodSettings& settings = GetMethodSettings();
  const store::ObjectId diagram = api::GetDiagramObject();
  // Zero means no version was found and the document still needs setting up. Any other value skips
  // to the reference list and arrowhead defaults at the end.
  int16_t version = 0;
  GetMethodVersion(diagram, &version);
  if (version == 0) {
    ResetModeBars();
    LoadOptionDefaults();
    exports::FreeBranchJoinTable();
    dictionary::NotifyDictionaryOfCommand(101);
    HidePageBorder(0);
    HidePageBorder(api::GetCurrentPage());
    settings.DiagramMasterPage = 0;
    settings.AbcDurations = 0;
    // Option 43 stays 0 while the type is being chosen and returns to 1 only after a valid choice;
    // a cancelled New leaves it at 0.
    SetOption(43, 0);
    if (ChooseNewPageType(1)) {
      if (GetMethodScratch().UseStartupTemplate)
        LoadChosenTemplate();
      else
        idef0::FitDrawingAreaToMasterPage(api::GetCurrentPage());
      ReadStyleSettings();
      LoadPageAttributeDefaults();
      // Setting up the first page is part of making the model: it stays
      // unchanged until the user changes it.
      const int16_t changed = api::IsDiagramChanged();
      // The version is written only when the page setup succeeds, because a stored version makes
      // FinishNew skip the setup.
      if (idef0::SetUpNewPage(NewPageFormat)) {
        SetMethodVersion(diagram);
        exports::SetWorkflowDataVersion(diagram);
      }
      api::SetDiagramChanged(changed);
      SyncPageConnectorDefaults(api::GetCurrentPage());
      SetOption(43, 1);
      settings.NextEntityNumber = 1;
      settings.NextAttributeNumber = 1;
    }
  }
  ClearReferences();
  idef1x::LoadArrowheadDefaults();
}

// The dialog comes back until it is cancelled or the choice is valid. Only the leaf format can be
// refused, when its typed node number does not parse; the parsed text is not used, just the
// result.
int16_t ChooseNewPageType(int16_t newDocument) {
  for (;;) {
    if (!RunNewPageTypeDialog(newDocument)) {
      // The page the engine made for the command goes with the choice.
      const store::ObjectId page = api::GetCurrentPage();
      if (page) DeletePageQuietly(page);
      ScheduleDeferredTask();
      return 0;
    }
    if (NewPageFormat != kFormatIdef0Leaf) return 1;
    std::string plain;
    if (ParseNodeNumber(TypedLeafNumber(), &plain)) return 1;
    api::ShowErrorBox(api::GetStringResource(kLeafNumberRefusedId));
  }
}

void PrepareImportRead() {
  GetMethodSettings().ReadingFile = 1;
  // RefreshPageJob compares this with the page current after the read and does the full page
  // refresh only if they differ: with 12 stored and 15 current, page 15 is refreshed; with 12
  // still current, nothing was brought in.
  GetMethodScratch().RefreshedPage = api::GetCurrentPage();
  SuspendDeferredJobs();
  ArmObjectPropertyConversion();
}

void FinishImportRead() {
  exports::FreeBranchJoinTable();
  // The flag must be set before scheduling, since the scheduler picks its job from the flags. The
  // refresh itself runs on a later timer tick, after any job that ranks higher, such as a queued
  // arrow rebuild.
  GetMethodSettings().PendingImportJob = 1;
  ScheduleDeferredTask();
}

}  // namespace method

/*
 * Moves option values between the stored settings, the live slots behind GetOption and SetOption,
 * and the records filled by the Set Options dialog. Loading, saving and key lookup go through the
 * same two tables, so a slot added to a table takes part in all three. Applying follows the
 * dialog's change bits and carries many of the options on into the open model: arrow locks, box
 * numbers, labels, cost sums, the master page. SetOption has side effects and the model updates
 * read the slots back, so the order of calls matters.
 */
#include "method/page_modes.h"
#include "idef0/activity_boxes.h"
#include "idef0/activity_costing.h"
#include "idef1x/object_kinds.h"
#include "idef0/arrow_labels.h"
#include "idef0/page_hierarchy.h"
#include "method/method_options.h"

#include "idef0/decomposition_sync.h"

#include "method/new_page_type.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/paste_rules.h"
#include "method/method_utilities.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "shell/method_services.h"
#include "shell/setting_ids.h"
#include "store/engine_interface.h"
#include "store/object_table.h"

namespace method {

namespace {

struct KeyedSlot {
  int16_t slot;
  uint16_t key;
  int16_t fallback;  // the value a missing key gives
};

// The keyed slots in the order they are read; the order matters because
// each SetOption runs its slot's side effects.
constexpr KeyedSlot kBeforeGrammarRule[] = {
    {4, 61700, 6},  {3, 61699, 1},  {2, 61698, 0},  {44, 61732, 0}, {5, 61701, 0},
    {9, 61705, 1},  {10, 61706, 0}, {6, 61702, 1},  {11, 61707, 0},
};
// Kept apart from the first table because the rule on slots 11 and 44 in LoadOptionDefaults must
// run between the two.
constexpr KeyedSlot kAfterGrammarRule[] = {
    {12, 61708, 1}, {13, 61709, 1}, {21, 61710, 3}, {22, 61711, 0}, {32, 61720, 0},
    {33, 61721, 1}, {30, 61718, 6}, {31, 61719, 18}, {24, 61712, 0}, {25, 61713, 0},
    {26, 61714, 0}, {27, 61715, 0}, {28, 61716, 1}, {29, 61717, 0}, {45, 61733, 1},
    {34, 61722, 1}, {35, 61723, 1}, {36, 61724, 1}, {37, 61725, 4}, {38, 61726, 1},
    {39, 61727, 0}, {40, 61728, 0}, {41, 61729, 0}, {42, 61731, 0}, {47, 61735, 0},
};

constexpr int16_t kSpreadSheetSlot = 47;
constexpr int16_t kMethodSlot = 21;

void LoadKeyed(const KeyedSlot& k) {
  int32_t value = shell::FetchSettingInt(kSectionIdefOptions, k.key, k.fallback);
  // The methodology is brought into range before it is set, so the side effects of slot 21 start
  // from a usable value.
  if (k.slot == kMethodSlot) value = NormalizeMethodology(value);
  SetOption(k.slot, value);
  // The cost code is told the spreadsheet format as well as the slot.
  if (k.slot == kSpreadSheetSlot) idef0::SetCostSpreadsheetFormat(static_cast<int16_t>(value));
}

bool HasItem(ObjectId object, store::AttributeTag tag) {
  uint32_t length = 0;
  return store::GetAttributeItemSize(object, tag, &length) != 0;
}

bool IsRelationshipLine(ObjectId connector) { return HasItem(connector, idef1x::kItemRelationshipCode); }
bool IsLabelSquiggle(ObjectId connector) { return HasItem(connector, idef0::kItemSquiggleAnchor); }

int16_t LockPlainArrow(ObjectId connector, void*) {
  // Relationship lines follow slot 14 instead, and a label's squiggle keeps the lock state it has.
  if (!IsRelationshipLine(connector) && !IsLabelSquiggle(connector))
    api::SetConnectorLocked(connector, static_cast<int16_t>(GetOption(12)));
  return 1;
}

int16_t LockRelationshipLine(ObjectId connector, void*) {
  if (IsRelationshipLine(connector))
    api::SetConnectorLocked(connector, static_cast<int16_t>(GetOption(14)));
  return 1;
}

int16_t RefreshEntity(ObjectId node, void* numberingChanged) {
  const int32_t code = GetMethodObjectCode(node);
  if (code != 103 && code != 106) return 1;
  // The pointer leads to a local bool of ApplyIdef1x, so it is valid only during that walk. Names
  // are rebuilt only when slot 17 changed.
  if (*static_cast<bool*>(numberingChanged)) RebuildEntityNameLabel(node);
  // The flag is the inverse of slot 16: a slot of 0 sets NOSIZING to 1, any other value clears it.
  api::SetObjectFlagAndRedraw(node, store::ObjectFlag::NOSIZING, GetOption(16) == 0 ? 1 : 0);
  return 1;
}

void ApplyActivities(const ActivitiesPageRecord& r) {
  SetOption(4, r.maxNumber);
  const int32_t sortedBefore = GetOption(3);
  SetOption(3, r.sortPages);
  // Pages are sorted only when the option goes from off to on: 0 to 1 sorts, while 1 to 1 and 1 to
  // 0 leave the page order alone.
  if (sortedBefore == 0 && r.sortPages != 0) idef0::SortPagesByNodeNumber();
  // This choice and the numbering below are compared with what the page showed when it was opened,
  // so a choice left unchanged causes no relabelling or renumbering of the model.
  if (r.dre != r.shownDre) {
    SetOption(44, r.dre);
    idef0::RefreshReferenceLabels();
  }
  if (r.numbering != r.shownNumbering) {
    SetOption(2, r.numbering);
    RenumberAllBoxes();
  }
}

void ApplyMethodology(const MethodologyPageRecord& r) {
  SetOption(21, NormalizeMethodology(r.methodology));
  SetOption(22, r.bridge);
  // The setting and slot 21 must get the same normalized value before the bars are brought in line
  // by the call below.
  GetMethodSettings().CurrentMethodMode = NormalizeMethodology(r.methodology);
  ApplyMethodologyChange(r.openedBridge);
}

void ApplyIdef1x(const Idef1xPageRecord& r) {
  // Compared before slot 17 is overwritten; afterwards the old value is gone and a change could
  // not be seen.
  bool numberingChanged = GetOption(17) != r.showEntityNumbering;
  SetOption(17, r.showEntityNumbering);
  SetOption(16, r.allowEntitySizing);
  SetOption(15, r.route);
  SetOption(14, r.lock);
  // Both walks come after the slots are set, since their callbacks read slots 14 and 16 through
  // GetOption.
  ForEachObjectInScope(kScopeModel, kVisitConnectors, 0, LockRelationshipLine, nullptr);
  ForEachObjectInScope(kScopeModel, kVisitNodes, 0, RefreshEntity, &numberingChanged);
}

}  // namespace

// Keys have to be looked up, as they keep no fixed distance from the slot numbers: slot 4 has
// 61700, but slot 21 has 61710.
uint16_t OptionKeyId(int32_t slot) {
  for (const KeyedSlot& k : kBeforeGrammarRule)
    if (k.slot == slot) return k.key;
  for (const KeyedSlot& k : kAfterGrammarRule)
    if (k.slot == slot) return k.key;
  return 0;
}

void LoadOptionDefaults() {
  // With no keys stored, this loop leaves slots 11 and 44 at 0, so the rule below then raises 44
  // to 1.
  for (const KeyedSlot& k : kBeforeGrammarRule) LoadKeyed(k);
  // Standard and FIPS models name their detail references by page number
  // unless the settings choose otherwise.
  if ((GetOption(11) == 0 || GetOption(11) == 1) && GetOption(44) == 0) SetOption(44, 1);
  for (const KeyedSlot& k : kAfterGrammarRule) LoadKeyed(k);
  // These four have no key: each load puts them back to fixed values, and SaveOptionDefaults does
  // not write them.
  SetOption(17, 0);
  SetOption(16, 0);
  SetOption(15, 1);
  SetOption(14, 1);
}

void SaveOptionDefaults() {
  for (const KeyedSlot& k : kBeforeGrammarRule)
    shell::StoreSettingInt(static_cast<int16_t>(GetOption(k.slot)), kSectionIdefOptions, k.key);
  for (const KeyedSlot& k : kAfterGrammarRule)
    shell::StoreSettingInt(static_cast<int16_t>(GetOption(k.slot)), kSectionIdefOptions, k.key);
  shell::StoreSettingInt(static_cast<int16_t>(GetOption(12)), shell::kSectionDocumentSettings,
                         shell::kKeyConnLock);
}

void ApplyOptionChanges(const OptionsDialogState* state) {
  if (!state) return;
  const uint16_t c = state->changes;
  // A page needs both its change bit and a record; with either one absent its slots keep their
  // values.
  if ((c & OptionsChange::Activities) && state->activities) ApplyActivities(*state->activities);
  if ((c & OptionsChange::Labels) && state->labels) {
    SetOption(5, state->labels->portType);
    SetOption(9, state->labels->maintainLinkage);
    SetOption(10, state->labels->useBoxText);
    SetOption(6, state->labels->userSelectedPoint);
    // The child pages are resynced once, after all four label slots hold their new values.
    idef0::ResyncAllChildPages(0);
  }
  if ((c & OptionsChange::Arrows) && state->arrows) {
    SetOption(11, state->arrows->grammar);
    SetOption(13, state->arrows->routing);
    // The lock is compared with the live slot, so the walk over the model's connectors runs only
    // on a real change. The slot is set first because LockPlainArrow reads it.
    if (state->arrows->lock != GetOption(12)) {
      SetOption(12, state->arrows->lock);
      ForEachObjectInScope(kScopeModel, kVisitConnectors, 0, LockPlainArrow, nullptr);
    }
  }
  if ((c & OptionsChange::Sml) && state->sml) SetOption(24, state->sml->graphicPositionExt);
  if ((c & OptionsChange::Sql) && state->sql) {
    SetOption(25, state->sql->dropTables);
    SetOption(26, state->sql->primaryKeys);
    SetOption(27, state->sql->foreignKeys);
  }
  if ((c & OptionsChange::Cml) && state->cml) {
    SetOption(28, state->cml->metaRels);
    SetOption(29, state->cml->migrateForeignKeys);
  }
  if ((c & OptionsChange::Methodology) && state->methodology) ApplyMethodology(*state->methodology);
  // The bit alone starts this, without a record. The result is not checked, so the pages below are
  // still applied when the template could not be loaded.
  if (c & OptionsChange::MasterPage) ReplaceMasterTemplate();
  if ((c & OptionsChange::Idef1x) && state->idef1x) ApplyIdef1x(*state->idef1x);
  if ((c & OptionsChange::DelimitedDb) && state->delimited) {
    const DelimitedPageRecord& r = *state->delimited;
    SetOption(30, r.fieldDelimiter);
    SetOption(31, r.recordDelimiter);
    SetOption(32, r.fieldSingleSpace);
    SetOption(33, r.recordDoubleSpace);
    SetOption(46, r.useGlossaryDef);
  }
  if ((c & OptionsChange::Dictionary) && state->dictionary) {
    const DictionaryPageRecord& r = *state->dictionary;
    SetOption(34, r.types);
    SetOption(35, r.records);
    SetOption(36, r.content);
    SetOption(37, r.format);
    SetOption(38, r.quotedFields);
    SetOption(39, r.useBrackets);
  }
  if ((c & OptionsChange::NodeTree) && state->nodeTree) {
    SetOption(40, state->nodeTree->treeForm);
    SetOption(41, state->nodeTree->drawBoxes);
    SetOption(42, state->nodeTree->useTextAttributes);
  }
  if ((c & OptionsChange::Cost) && state->cost) {
    // The settings must be stored before the sums are computed, and the labels are updated last,
    // after the new sums.
    idef0::StoreCostSettings(state->cost->fields);
    SetOption(47, state->cost->fields[kCostSpreadsheetField]);
    idef0::ComputeCostRollUps();
    idef0::UpdateAllCostLabels();
  }
  if ((c & OptionsChange::Integration) && state->integration)
    SetOption(45, state->integration->matrixIcomRow);
}

int16_t ReplaceMasterTemplate() {
  MethodSettings& settings = GetMethodSettings();
  const ObjectId current = CurrentPageOfDocument();
  const ObjectId named = settings.DiagramMasterPage;
  // The remembered master counts only while it still carries the first master page number;
  // otherwise the master of the current page is the one replaced.
  const ObjectId oldMaster = named && ReadPageNumber(named) == kFirstMasterPageNumber
                                 ? named
                                 : shell::GetMasterPageOf(current);
  // Collected before anything is loaded or deleted, while the pages still refer to the old master.
  // Pages under another master are not touched.
  std::vector<ObjectId> kept;
  for (ObjectId page : ListDocumentPages())
    if (!shell::IsMasterPageId(page) && shell::GetMasterPageOf(page) == oldMaster)
      kept.push_back(page);

  ObjectId newMaster = 0;
  // A selection of 0 skips the template: newMaster stays 0, the old master is still deleted, and
  // its pages are assigned 0.
  const int16_t selection =
      shell::FetchSettingInt(kSectionStartup, kKeyLastTemplateSelection, 1);
  if (selection != 0) {
    // The old master stays until the template has been read: without it
    // the pages would be left with no master page and no undo to bring it
    // back.
    char path[128] = {};
    ReadStartupTemplatePath(path);
    // Cleared first, so that a master found here afterwards was set during the load and is not the
    // old value.
    settings.DiagramMasterPage = 0;
    const int16_t loaded = api::FileExists(path) == 0 && LoadMasterTemplate(path);
    newMaster = settings.DiagramMasterPage;
    // The load can fail, set no master, or give the old one again, which would then be deleted
    // below. In each case the former setting is put back before the warning.
    if (!loaded || !newMaster || newMaster == oldMaster) {
      settings.DiagramMasterPage = named;
      api::ShowWarningBox(api::GetStringResource(kMasterPageNotFoundId));
      return 0;
    }
    // Loading may have made another page current, so the user's page is shown again.
    if (current && CurrentPageOfDocument() != current) ShowPageAgain(current);
  }
  if (oldMaster) DeletePageQuietly(oldMaster);
  // ReplaceMasterTemplate recognizes the remembered master by this number the next time it runs.
  if (newMaster) SetPageNumberOf(newMaster, kFirstMasterPageNumber);
  settings.DiagramMasterPage = newMaster;
  for (ObjectId page : kept) shell::AssignMasterPage(page, newMaster);
  // The list is read afresh, since the load and the deletion may have changed it.
  for (ObjectId page : ListDocumentPages()) api::RedrawPageObject(page);
  return 1;
}

void ApplyMethodologyChange(int16_t openedBridge) {
  const auto bridge = static_cast<int16_t>(GetOption(22));
  // If the dialog opened with bridge 2 and slot 22 is now 3, the menu ids move from 2 to 3 and a
  // bar reload is requested; an unchanged bridge skips both.
  if (bridge != openedBridge) {
    SetBridgeMenuIds(openedBridge, bridge);
    RequestBarReload(1);
  }
  // The methodology just chosen stands: the page's type does not decide
  // again, so Draw or the master mode stay until the user switches back.
  SyncBarMode(0);
  CheckModeBars();
}

}  // namespace method

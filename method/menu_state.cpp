/*
 * Decides which menu items and popups are enabled, checked or relabelled for the current page,
 * selection and methodology, and carries out a few mode, bridge, bar and zoom commands. An update
 * first copies the editor's state into one shared snapshot; the rule functions then read that
 * snapshot rather than asking for the selection again. Rules run from general to specific, and a
 * later call for the same item overrides an earlier one, so their order matters. The menu family
 * is looked up from the current mode, while many single rules test the methodology, and the two
 * are separate settings.
 */
#include "method/menu_state.h"

#include <cstdio>
#include <string>

#include "dictionary/dictionary_links.h"
#include "dictionary/reference_list.h"
#include "idef0/activity_boxes.h"
#include "dictionary/dictionary_open.h"
#include "exports/exports_seams.h"
#include "idef0/arrow_labels.h"
#include "idef0/glossary_links.h"
#include "idef0/idef0.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "method/style_record.h"
#include "shell/bars.h"
#include "shell/menu_bar.h"
#include "shell/string_loader.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"

namespace method {

namespace {

namespace Kind = store::ObjectKind;

constexpr int16_t kMethodologyIdef1x = 1;
// Two values of option 11, read through ArrowGrammar. None lifts the Cut and Delete limits and
// lets connectors take Turn On Text; Standard is the one value under which an activity box may
// become a region.
constexpr int16_t kArrowGrammarNone = 3;
constexpr int16_t kArrowGrammarStandard = 0;

constexpr uint16_t kItemCut = 122, kItemCopy = 123, kItemDelete = 125, kItemConnectorTool = 128;
constexpr uint16_t kItemTurnOnText = 140, kItemDecompose = 162, kItemMakeRegion = 168;

// Captions for items whose wording follows the state: the label item switches between attach and
// detach, 10111 between edit and create, and 10112 starts from the browse text.
constexpr uint16_t kAttachLabelText = 62467, kDetachLabelText = 62468;
constexpr uint16_t kEditRecordText = 62475, kCreateRecordText = 62476, kBrowseText = 62477;

// The menu families by the bar that shows them.
constexpr int16_t kFamilyIdef0 = 10000, kFamilyIdef1x = 10200, kFamilyIdef1 = 10300,
                  kFamilyEntityRelationship = 10400, kFamilyMaster = 10500, kFamilyDraw = 10600;
// The family the settings give the master mode; the rules know it as 10500.
constexpr int16_t kFamilyMasterAlias = 11000;

// Per methodology 0 (IDEF1), 1 (IDEF1X), 2 (E-R), 3 (IDEF0); 0 no item.
constexpr uint16_t kItemTables[6][4] = {
    {10303, 0, 10401, 0},          // lock toggle
    {10304, 0, 10402, 0},          // routing toggle
    {10305, 0, 10403, 0},          // spread toggle
    {10309, 0, 10407, 10012},      // Branch
    {10310, 0, 10408, 10013},      // Join
    {10311, 10212, 10409, 10016},  // Attach Label
};

// These items are switched as one group in ApplyCpnItems; 10604 and 10609 fall inside the number
// range but are not part of it.
constexpr uint16_t kCpnInscriptionItems[] = {10601, 10602, 10603, 10605, 10606, 10607, 10608, 10610};

// Shared by all the rules below. RefreshSnapshot rewrites the page and selection fields on each
// menu update but leaves BarsShown alone, so the bars' state lasts from one update to the next.
MenuStateSnapshot g_snapshot{0, 0, 0, 0, 0, 0, 0, 0, 1};

// Applies whatever MenuEnable holds at the moment, which is the result of the latest SetItem or
// RefreshSnapshot call. Use SetItem when the item has a condition of its own.
void SetItemState(uint16_t id) {
  shell::SetMenuItemState(id, g_snapshot.MenuEnable ? shell::kMenuStateEnable : shell::kMenuStateDisable);
}
void SetItem(uint16_t id, bool enabled) {
  g_snapshot.MenuEnable = enabled ? 1 : 0;
  SetItemState(id);
}
// Unlike SetItem, this leaves MenuEnable unchanged, so popups can be set between item calls
// without side effects.
void SetPopup(uint16_t popup, bool enabled) {
  shell::SetPopupMenuState(popup, enabled ? shell::kMenuStateEnable : shell::kMenuStateDisable);
}
// Id 0 is ignored, so a result of MethodologyItem can be passed straight in even when the
// methodology has no such item.
void Check(uint16_t id, bool checked) {
  if (id != 0) shell::SetMenuItemState(id, checked ? shell::kMenuStateCheck : shell::kMenuStateUncheck);
}

// Gives 0 both for an object that is not a region and for a region whose id cannot be read, so
// callers can compare against a code without testing the kind first.
uint32_t RegionCodeOf(ObjectId object) {
  uint32_t code = 0;
  if (api::QueryObjectKind(object) != Kind::Region) return 0;
  return api::GetRegionId(object, &code) ? code : 0;
}

int16_t ArrowGrammar() { return static_cast<int16_t>(GetOption(11)); }

bool IsPortNode(ObjectId object) { return api::QueryObjectKind(object) == Kind::Node && ReadRepId(object) != 0; }

// A label node with the standard look that stands for no port.
bool IsPlainLabelNode(ObjectId object) {
  return api::QueryObjectKind(object) == Kind::Node && GetMethodObjectCode(object) == kCodeLabelNode &&
         api::HasStandardLook(object) && ReadRepId(object) == 0;
}

// Must run before any rule. With no page open the selection fields are all zeroed, so no rule sees
// an object left from the previous page.
void RefreshSnapshot() {
  MenuStateSnapshot& s = g_snapshot;
  s.SnapPage = api::GetCurrentPage();
  if (s.SnapPage == 0) {
    s.SnapObject = 0;
    s.SnapMultiple = s.SnapTextMode = 0;
    s.SnapKind = s.SnapCode = s.SnapScale = 0;
  } else {
    // The current object is kept even when several are selected. Rules that need exactly one
    // object must go through SingleObject; those reading SnapObject directly still judge the
    // current one.
    s.SnapObject = api::GetCurrentObjectId();
    s.SnapMultiple = api::HasMultipleSelection() ? 1 : 0;
    s.SnapTextMode = api::IsTextEditMode() ? 1 : 0;
    s.SnapKind = s.SnapObject ? api::QueryObjectKind(s.SnapObject) : 0;
    // The code is looked up for nodes alone and is 0 for everything else, so a test for code 0
    // must also check that the object is a node, as ApplyCpnItems does.
    s.SnapCode = s.SnapKind == Kind::Node ? GetMethodObjectCode(s.SnapObject) : 0;
    int16_t horizontal = 0, vertical = 0;
    s.SnapScale = api::GetPageScale(s.SnapPage, &horizontal, &vertical) ? horizontal : 0;
  }
  s.MenuEnable = s.SnapPage != 0 ? 1 : 0;
}

// The one current object, 0 with none or several selected.
ObjectId SingleObject() { return g_snapshot.SnapMultiple ? 0 : g_snapshot.SnapObject; }

// Accepts both slash styles: "models\orders.dic" gives "orders.dic", a name without a separator
// comes back whole, and a path ending in a separator gives an empty string.
std::string AfterLastSeparator(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Called only while a page is open. It sets 10119 to 10122 again by methodology, replacing the
// plain page-based state they got at the start of the update.
void ApplyDictionaryAndGlossaryItems(int16_t methodology) {
  const bool attached = DocumentHasDictionaryLink() != 0;
  const std::string browse = shell::LoadResString(kBrowseText);
  if (attached) {
    // The path comes in a buffer this function has to free. It is copied into a string first, and
    // a null result is treated as an empty path, leaving empty brackets in the caption.
    char* copy = idef0::CopyDictionaryPath();
    const std::string path = copy ? copy : "";
    if (copy) store::FreeFarBuffer(copy);
    shell::SetMenuItemText(10112, (browse + " [" + AfterLastSeparator(path) + "]").c_str());
  } else {
    shell::SetMenuItemText(10112, browse.c_str());
  }
  const ObjectId one = SingleObject();
  if (attached && one != 0) {
    SetItem(10111, true);
    shell::SetMenuItemTextById(10111, dictionary::HasDictionaryLink(one) ? kEditRecordText : kCreateRecordText);
  } else {
    SetItem(10111, false);
  }
  // The two groups are opposites: the first needs an attached dictionary, the second needs none.
  for (uint16_t id : {10110, 10112, 10113, 10124}) SetItem(id, attached);
  for (uint16_t id : {10109, 10123}) SetItem(id, !attached);
  SetItem(10114, attached && !dictionary::IsDictionaryChangeLocked());
  const bool references = dictionary::GetReferenceListCount() > 0;
  SetItem(10116, references);
  SetItem(10117, references);
  const bool idef0 = methodology == kMethodologyIdef0;
  for (uint16_t id : {10120, 10105, 10106}) SetItem(id, idef0);
  for (uint16_t id : {10119, 10121, 10122}) SetItem(id, idef0 || methodology == kMethodologyIdef1x);
  const ObjectId current = g_snapshot.SnapObject;
  SetItem(10101, current != 0 && idef0::GetObjectGlossaryType(current) != idef0::kGlossaryNone);
  SetItem(10102, true);
}

// Cut and Delete refuse ports, code labels and objects the rules cannot
// take, unless the arrow grammar is None.
bool CutDeleteAllowed(ObjectId object) {
  // Tested first, so under this grammar even ports and ICOM code regions can be cut.
  if (ArrowGrammar() == kArrowGrammarNone) return true;
  const int32_t kind = api::QueryObjectKind(object);
  if (kind != Kind::Node && kind != Kind::Region && kind != Kind::Connector) return false;
  if (IsPortNode(object)) return false;
  return RegionCodeOf(object) != kRegionIcomCode;
}

void ApplyIdef0Family() {
  const MenuStateSnapshot& s = g_snapshot;
  const ObjectId page = s.SnapPage;
  // Without a page the family's own items go off and the function returns early, leaving Cut and
  // Delete in the state they already had.
  if (page == 0) {
    for (uint16_t id : {10001, 10002, 10015, 10003, 10104, 10004, 10014, 10017, 10700, 10019}) SetItem(id, false);
    return;
  }
  for (uint16_t id : {10001, 10002, 10019}) SetItem(id, true);
  int32_t context = 0;
  // A context number of 8 still passes and 9 does not; a page whose number cannot be read counts
  // as not deep. Item 10004 also needs a page with no parent node.
  const bool deepContext = GetContextNumber(page, &context) && context > 8;
  SetItem(10004, api::GetPageParentNode(page) == 0 && !deepContext);
  const bool box = s.SnapKind == Kind::Node && s.SnapCode == kCodeActivityBox;
  SetItem(10003, box);
  SetItem(10104, box);
  const bool connector = s.SnapKind == Kind::Connector;
  SetItem(10015, connector);
  SetItem(10014, connector);
  // Set only for a connector; for other objects the item keeps the state it had.
  if (connector)
    SetItem(kItemTurnOnText, GetMethodSettings().Methodology == kModeDraw || ArrowGrammar() == kArrowGrammarNone);
  SetItem(10700, s.SnapMultiple != 0);
  // Enabled for a multiple selection, or for a standard label node whose first arrow has a tunnel
  // at that node.
  bool raise = s.SnapMultiple != 0;
  if (s.SnapObject != 0 && s.SnapCode == kCodeLabelNode && api::HasStandardLook(s.SnapObject)) {
    const ObjectId arrow = GetFirstArrow(s.SnapObject);
    if (arrow != 0 && idef0::FindArrowTunnel(s.SnapObject, arrow) != 0) raise = true;
  }
  SetItem(10017, raise);
  bool cut;
  // Several objects or text being edited enable Cut and Delete without looking at the object;
  // CutDeleteAllowed judges only a single object outside text mode.
  if (s.SnapMultiple || s.SnapTextMode)
    cut = true;
  else if (s.SnapObject == 0)
    cut = false;
  else
    cut = CutDeleteAllowed(s.SnapObject);
  SetItem(kItemCut, cut);
  SetItem(kItemDelete, cut);
}

// For Cut, Copy, Delete and Turn On Text this function only takes away. Nothing here turns them
// back on, so it relies on their having been enabled before it runs.
void ApplyIdef1xFamily() {
  const MenuStateSnapshot& s = g_snapshot;
  const ObjectId object = s.SnapObject;
  const bool page = s.SnapPage != 0;
  SetItem(10201, page);
  SetItem(10202, page);
  SetItem(10203, idef1x::IsRelationshipLine(object) || s.SnapCode == kCodeRelationshipMarker);
  SetItem(10204, idef1x::IsCategorySymbol(object) || s.SnapCode == kCodeDiscriminatorMarker);
  SetItem(kItemConnectorTool, false);
  SetItem(kItemDecompose, false);
  if (s.SnapKind == Kind::Connector) SetItem(kItemCopy, false);
  const int32_t relationship = idef1x::GetArrowRelationshipCode(object);
  if (idef1x::IsIdef1xAnnotation(object) || relationship == idef1x::kRelationshipToCategorySymbol ||
      idef1x::IsRelationshipMarker(object)) {
    SetItem(kItemCut, false);
    SetItem(kItemDelete, false);
  }
  if (idef1x::IsCategorySymbol(object) || s.SnapCode == kCodeDiscriminatorMarker ||
      RegionCodeOf(object) == kRegionCardinality || relationship == idef1x::kRelationshipToCategorySymbol ||
      relationship == idef1x::kRelationshipToCategoryEntity)
    SetItem(kItemTurnOnText, false);
}

// Objects that are not nodes pass. An activity box passes only under the Standard grammar, and
// other nodes pass unless they are IDEF1X objects.
bool MayBecomeRegion(ObjectId object) {
  if (api::QueryObjectKind(object) != Kind::Node) return true;
  if (IsActivityBox(object)) return ArrowGrammar() == kArrowGrammarStandard;
  return !idef1x::IsIdef1xObject(object);
}

void ApplyMakeRegion() {
  const MenuStateSnapshot& s = g_snapshot;
  bool allowed = false;
  if (s.SnapMultiple) {
    int16_t count = 0;
    const ObjectId* list = nullptr;
    if (api::GetSelection(&count, &list) && list != nullptr && count > 0) {
      allowed = true;
      // One refusal disables the item for the whole selection and ends the loop; an empty or
      // unreadable selection leaves it disabled.
      for (int16_t i = 0; i < count && allowed; ++i) allowed = MayBecomeRegion(list[i]);
    }
  } else if (s.SnapObject != 0) {
    allowed = MayBecomeRegion(s.SnapObject);
  }
  SetItem(kItemMakeRegion, allowed);
}

void ApplyCpnItems() {
  if (!GetMethodSettings().CpnMenuPresent) return;
  // Everything selection-based is switched off first and then enabled where the object allows it,
  // so the early return for no object leaves it all off. Item 10621 does not depend on the
  // selection.
  for (uint16_t id : kCpnInscriptionItems) SetItem(id, false);
  for (uint16_t id : {10612, 10613, 10614}) SetItem(id, false);
  SetItem(10621, exports::CanDiscardCpnPlaces() != 0);
  const ObjectId object = g_snapshot.SnapObject;
  if (object == 0) return;
  if (exports::IsCpnInscribable(object))
    for (uint16_t id : kCpnInscriptionItems) SetItem(id, true);
  const bool node = g_snapshot.SnapKind == Kind::Node;
  const int32_t code = g_snapshot.SnapCode;
  uint16_t shape = 0;
  if (node) shape = static_cast<uint16_t>(store::GetObjectField(object, store::ObjectField::Shape));
  // A CPN place of shape 1 gets 10612 alone, while a node with code 0 gets both 10612 and 10613.
  // The shape is read for nodes only.
  if (node && ((code == kCodeCpnPlace && shape == 1) || code == 0)) SetItem(10612, true);
  if (node && code == 0) SetItem(10613, true);
  if (exports::CanTakeFusionSet(object)) SetItem(10614, true);
}

bool TakesExpression(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case Kind::Connector: return true;
    case Kind::Node: return IsActivityBox(object) != 0;
    case Kind::Region: {
      const uint32_t code = RegionCodeOf(object);
      // The accepted region codes have gaps: 202 and 221 pass, while 203 and 220 do not.
      return code == 102 || (code >= 200 && code <= 202) || (code >= 221 && code <= 225);
    }
    default: return false;
  }
}

void ApplyBridgeItems() {
  if (exports::GetBridgeCount() <= 0) return;
  const uint16_t popup = exports::GetBridgePopupId(GetCurrentBridge());
  // With no diagram open, disabling the popup is enough and the items inside it are left as they
  // were. A popup id of 0 means there is none to set.
  if (!api::IsDiagramOpen()) {
    if (popup) SetPopup(popup, false);
    return;
  }
  if (popup) SetPopup(popup, true);
  Check(10808, GetMethodSettings().AbcDurations != 0);
  const ObjectId one = SingleObject();
  SetItem(10801, one != 0 && TakesExpression(one));
}

void ApplyArrowItems(int16_t methodology) {
  const MenuStateSnapshot& s = g_snapshot;
  const uint16_t branch = MethodologyItem(MethodItem::Branch, methodology);
  const uint16_t join = MethodologyItem(MethodItem::Join, methodology);
  const uint16_t attach = MethodologyItem(MethodItem::AttachLabel, methodology);
  const bool keepBranchJoin = methodology == kMethodologyIdef1x;
  // Zero with no page or with several objects selected, which disables Branch, Join and Attach
  // Label together.
  const ObjectId one = s.SnapPage != 0 ? SingleObject() : 0;
  if (!keepBranchJoin) {
    const bool connector = one != 0 && s.SnapKind == Kind::Connector;
    if (branch) SetItem(branch, connector);
    if (join) SetItem(join, connector);
  }
  if (attach == 0) return;
  if (one == 0 || !IsPlainLabelNode(one)) {
    SetItem(attach, false);
    return;
  }
  ObjectId anchor = 0;
  // Three outcomes: a label with an anchor offers detach, one with neither anchor nor arrows
  // offers attach, and one without an anchor but with arrows gets the item disabled.
  const bool attached = idef0::GetLabelAnchor(one, &anchor) != 0;
  if (!attached && CountAttachedArrows(one) != 0) {
    SetItem(attach, false);
    return;
  }
  SetItem(attach, true);
  shell::SetMenuItemTextById(attach, attached ? kDetachLabelText : kAttachLabelText);
}

void ApplyClosingSteps(int16_t methodology) {
  ApplyMakeRegion();
  ApplyCpnItems();
  ApplyBridgeItems();
  ApplyArrowItems(methodology);
}

// Copy and the items that make no sense for several objects or for the
// context box, outside IDEF1X.
void ApplySelectionItems(int16_t methodology) {
  if (methodology == kMethodologyIdef1x) return;
  const MenuStateSnapshot& s = g_snapshot;
  // Copy is enabled first and taken away again below for a single connector. Connector Tool and
  // Decompose are only ever disabled here, never enabled.
  SetItem(kItemCopy, true);
  if (s.SnapMultiple) {
    SetItem(kItemConnectorTool, false);
    SetItem(kItemDecompose, false);
    return;
  }
  if (s.SnapKind == Kind::Node && s.SnapCode == kCodeActivityBox) {
    char text[idef0::kBoxNumberTextCapacity];
    idef0::GetBoxNumberText(s.SnapObject, text);
    const std::string number = text;
    const std::string label = GetPageNodeLabel(s.SnapPage);
    // Compares the first three characters, and only for numbers starting with "A-". Box A-1 on
    // page A-1 loses Decompose; box A-1 on page A-2, or box A0 on page A-0, keeps the state it
    // had.
    if (number.rfind("A-", 0) == 0 && number.size() >= 3 && label.size() >= 3 &&
        number.compare(0, 3, label, 0, 3) == 0)
      SetItem(kItemDecompose, false);
  } else if (s.SnapKind == Kind::Connector) {
    SetItem(kItemCopy, false);
  }
}

int16_t FamilyOfMode(int16_t mode) {
  const MethodSettings& settings = GetMethodSettings();
  // A mode outside the table gives family 0, which matches no case in the update, so only the
  // closing and selection steps apply.
  return mode >= 0 && mode < kModeCount ? settings.MethodMenuTable[mode] : 0;
}

// Any nonzero value counts as on and becomes 0. The mark is set from the value read before the
// change, so option and mark move together.
int16_t FlipOption(int32_t slot, uint16_t commandId) {
  const bool before = GetOption(slot) != 0;
  SetOption(slot, before ? 0 : 1);
  Check(commandId, !before);
  return 1;
}

}  // namespace

MenuStateSnapshot& GetMenuStateSnapshot() { return g_snapshot; }

uint16_t MethodologyItem(MethodItem item, int32_t methodology) {
  if (methodology < 0 || methodology > 3) return 0;
  // The item's numeric value picks the row, so the rows of kItemTables must stay in the order of
  // MethodItem. Join for methodology 3 gives 10013; Lock gives 0. Only the methodology is
  // range-checked.
  return kItemTables[static_cast<int>(item)][methodology];
}

int16_t UpdateMethodMenuState(void*) {
  RefreshSnapshot();
  const MethodSettings& settings = GetMethodSettings();
  const int16_t methodology = settings.Methodology;
  const int16_t mode = settings.CurrentMethodMode;
  const bool page = g_snapshot.SnapPage != 0;

  // Has to come straight after RefreshSnapshot: these items take MenuEnable as set there, on when
  // a page is open, and the first SetItem call would overwrite it.
  for (uint16_t id : {109, 110, 10122, 10121, 10120, 10119, 10762}) SetItemState(id);

  if (mode == kModeMaster) {
    if (!page)
      for (uint16_t popup : {601, 602, 603, 606, 605, 607, 703, 604}) SetPopup(popup, false);
  } else if (page) {
    SetPopup(701, true);
    SetPopup(702, true);
  } else {
    for (uint16_t popup : {601, 602, 701, 603, 606, 605, 702, 607}) SetPopup(popup, false);
  }

  if (page) ApplyDictionaryAndGlossaryItems(methodology);

  const int16_t family = FamilyOfMode(mode);
  switch (family) {
    case kFamilyIdef0: ApplyIdef0Family(); break;
    case kFamilyIdef1x: ApplyIdef1xFamily(); break;
    case kFamilyIdef1:
      SetItem(10301, page);
      SetItem(10312, page);
      break;
    case kFamilyEntityRelationship: SetItem(10410, page); break;
    default: break;
  }
  // Both numbers of the master family are tested because the settings table may hold either one;
  // master mode skips the closing steps.
  if (family != kFamilyMaster && family != kFamilyMasterAlias) ApplyClosingSteps(methodology);
  (void)kFamilyDraw;  // Draw runs the closing steps alone

  // Runs last so that its Copy, Connector Tool and Decompose decisions stand over those of the
  // family rules.
  ApplySelectionItems(methodology);
  return 0;
}

// Brings the check marks in line with options 12, 13 and 18. Methodologies without these toggles,
// such as IDEF1X, yield id 0 and nothing is marked.
void SetToggleMarks() {
  const int16_t methodology = GetMethodSettings().Methodology;
  Check(MethodologyItem(MethodItem::Lock, methodology), GetOption(12) != 0);
  Check(MethodologyItem(MethodItem::Routing, methodology), GetOption(13) != 0);
  Check(MethodologyItem(MethodItem::Spread, methodology), GetOption(18) != 0);
}

int16_t ToggleLockOption(uint16_t, uint16_t commandId) { return FlipOption(12, commandId); }
int16_t ToggleRoutingOption(uint16_t, uint16_t commandId) { return FlipOption(13, commandId); }
int16_t ToggleSpreadOption(uint16_t, uint16_t commandId) { return FlipOption(18, commandId); }

// Switches between Draw and the page's own method: any other methodology goes to Draw, and Draw
// goes back to the mode that fits the page type. With no page or an unlisted type nothing changes,
// yet the result is still 1.
int16_t CycleMethodology() {
  MethodSettings& settings = GetMethodSettings();
  int16_t next = kModeDraw;
  if (settings.Methodology == kModeDraw) {
    const ObjectId page = api::GetCurrentPage();
    if (page == 0) return 1;
    switch (GetPageType(page)) {
      case kPageMaster: next = kModeMaster; break;
      case kPagePlain:
      case kPageDotted: next = kModeIdef0; break;
      case kPageIdef1x: next = kModeIdef1x; break;
      default: return 1;
    }
  }
  SetOption(21, next);
  // Option 21 and the current mode both hold the new value before ApplyMethodologyChange is
  // called.
  settings.CurrentMethodMode = next;
  ApplyMethodologyChange(static_cast<int16_t>(GetOption(22)));
  return 1;
}

int16_t NextBridgeCommand() {
  // Needs IDEF0 mode and at least two bridges, since with one there is nothing to step to. The
  // selection moves before the bars are reloaded.
  if (GetMethodSettings().CurrentMethodMode != kModeIdef0 || exports::GetBridgeCount() <= 1) return 1;
  exports::SelectNextBridge();
  RequestBarReload(1);
  CheckModeBars();
  return 1;
}

int16_t ToggleBars() {
  g_snapshot.BarsShown = g_snapshot.BarsShown ? 0 : 1;
  shell::ShowBars(3, g_snapshot.BarsShown);
  return 1;
}

int16_t FitWorkArea() {
  const ObjectId page = api::GetCurrentPage();
  if (page == 0) return 1;
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  GetWorkArea(page, &x, &y, &width, &height);
  api::ZoomToArea(page, x, y, width, height);
  return 1;
}

int16_t ToggleSpreadStyle() {
  // The style attribute depends on the methodology, 124 for IDEF1X and 94 otherwise. Option 18 is
  // then given the same value, because SetToggleMarks takes the Spread mark from it.
  const int16_t attribute = GetMethodSettings().Methodology == kMethodologyIdef1x ? 124 : 94;
  const int32_t flipped = GetStyleAttribute(attribute) ? 0 : 1;
  SetStyleAttribute(attribute, flipped);
  SetOption(18, flipped);
  return 1;
}

}  // namespace method

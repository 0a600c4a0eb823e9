/*
 * Runs the modeless Set Options dialog: a frame of category buttons with one page window at a
 * time, each page editing a record in memory. A category button leads to OpenPage, which stores
 * the page being left, prepares the record of the next from the option slots and creates its
 * window. Records outlive their windows, so choices are still there on a second visit. OK stores
 * the last page and hands the records to ApplyOptionChanges, while Cancel skips that step. All of
 * this shares the global g, which EndDialog frees and clears.
 */
#include "method/set_options_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/selection_state.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_layer_seams.h"
#include "method/method_options.h"
#include "method/new_page_type.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/kernel/kernel.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/method_services.h"
#include "store/hook_table.h"
#include "store/utility.h"

namespace method {

namespace {

constexpr uint16_t kOutOfMemoryId = 247;
constexpr uint16_t kSectionExportDictionary = 62600;
constexpr uint16_t kKeySingleRec = 62601;
constexpr uint16_t kKeyRecType = 62602;
constexpr uint16_t kKeyRecname = 62603;
constexpr uint16_t kKeyRepositoryName = 62604;
constexpr int kStore = 1;  // the command that reads a page's controls into its record
constexpr int kReset = 3;
constexpr int32_t kMostBoxes = 32767;

// Page templates in the order of their change bits' records.
enum PageTemplate : uint16_t {
  kActivities = 102, kMethodology = 103, kLabels = 104, kIdef1x = 105, kArrows = 106,
  kMasterPage = 107, kSml = 108, kDelimited = 109, kDictionary = 110, kNodeTree = 112,
  kCost = 113, kIntegration = 114, kSql = 115, kCml = 116,
};
constexpr int kTemplateSlots = 16;  // 101 to 116

struct CategoryButton {
  int button;
  uint16_t page;
};
// These are ids of the frame's buttons and say nothing about ids inside a page: 1061 opens the
// node tree page from the frame and is also a radio button on that page.
constexpr CategoryButton kCategories[] = {
    {1000, kActivities}, {1001, kLabels},     {1002, kArrows},      {1037, kSml},
    {1038, kDelimited},  {1039, kDictionary}, {1040, kIdef1x},      {1003, kMethodology},
    {1004, kMasterPage}, {1061, kNodeTree},   {1062, kCost},        {1082, kIntegration},
    {1041, kCml},        {1042, kSql},
};

struct OpenDialog {
  win::HWND frame = 0;
  win::HWND page = 0;
  uint16_t pageTemplate = 0;
  win::HGLOBAL stateBlock = 0;
  OptionsDialogState* state = nullptr;
  // Handles for freeing; the typed pointers to the same blocks are fields of *state. A template
  // number less 101 gives the index.
  win::HGLOBAL records[kTemplateSlots] = {};
  int16_t openedMaximum = 0;  // slot 4 when the Activities page last opened
  int16_t currentBridge = 0;
};
// One dialog can be open at a time. A null g.state means that no dialog is running, and the window
// procedures test it before they touch a record.
OpenDialog g;
// Kept from one opening of the dialog to the next.
int16_t g_lastMethodology = kMethodologyIdef0;

// ---- controls ----

int16_t Checked(win::HWND w, int id) { return win::IsDlgButtonChecked(w, id) ? 1 : 0; }
// Setting a check from code sends the dialog no click, so a caller must itself refresh controls
// that depend on the box, as InitActivities does with ShowNumberingList.
void Check(win::HWND w, int id, int on) { win::CheckDlgButton(w, id, on ? 1 : 0); }
void Enable(win::HWND w, int id, bool on) { win::EnableWindow(win::GetDlgItem(w, id), on ? 1 : 0); }
void Show(win::HWND w, int id, bool on) { win::ShowWindow(win::GetDlgItem(w, id), on ? win::SW_SHOW : win::SW_HIDE); }

void AddItem(win::HWND w, int id, const char* text) {
  win::SendDlgItemMessage(w, id, win::CB_ADDSTRING, 0, win::PtrToLParam(text));
}
void Select(win::HWND w, int id, int index) {
  win::SendDlgItemMessage(w, id, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
}
// Without a selection the answer is -1, so callers test for 0 or more before they use it as a
// position.
int Selection(win::HWND w, int id) {
  return static_cast<int>(win::SendDlgItemMessage(w, id, win::CB_GETCURSEL, 0, 0));
}
// Both ends are included. A list from 1 holds n at position n - 1, while a list from 0 to 9 has
// positions equal to its numbers; the Activities and Cost pages select by these rules.
void FillNumbers(win::HWND w, int id, int first, int last) {
  char text[16];
  for (int n = first; n <= last; ++n) {
    std::snprintf(text, sizeof text, "%d", n);
    AddItem(w, id, text);
  }
}

// A whole number, spaces around it allowed; false for anything else.
bool ParseInteger(const char* text, int32_t* out) {
  // The end pointer shows how far strtol got: for "12 " only spaces follow and 12 is accepted, for
  // "12a" the letter is left over, and for an empty text it never moved.
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text) return false;
  while (*end == ' ') ++end;
  if (*end != 0) return false;
  *out = static_cast<int32_t>(v);
  return true;
}
bool ReadInteger(win::HWND w, int id, int32_t* out) {
  char text[64] = {};
  win::GetDlgItemText(w, id, text, sizeof text);
  return ParseInteger(text, out);
}
// The integer of the selected entry of a drop-down list.
bool ReadSelectedInteger(win::HWND w, int id, int32_t* out) {
  // Meant for lists of short numbers, as FillNumbers makes them: CB_GETLBTEXT is given no buffer
  // size, so an entry has to fit the 64 characters.
  const int sel = Selection(w, id);
  if (sel < 0) return false;
  char text[64] = {};
  win::SendDlgItemMessage(w, id, win::CB_GETLBTEXT, static_cast<win::WPARAM>(sel), win::PtrToLParam(text));
  return ParseInteger(text, out);
}

struct Radio {
  int id;
  int16_t value;
};
// Each button of the group is set or cleared, so no second one stays checked. A value that has no
// row leaves the whole group unchecked, and CheckedValue then answers with its fallback.
void CheckValue(win::HWND w, std::span<const Radio> group, int16_t value) {
  for (const Radio& r : group) Check(w, r.id, r.value == value);
}
int16_t CheckedValue(win::HWND w, std::span<const Radio> group, int16_t fallback) {
  for (const Radio& r : group)
    if (Checked(w, r.id)) return r.value;
  return fallback;
}

// A check box bound to a record field.
struct Box {
  // The pointer leads straight into the page's record, so ReadBoxes changes the record without a
  // further copy.
  int id;
  int16_t* field;
};
void ShowBoxes(win::HWND w, std::span<const Box> boxes) {
  for (const Box& b : boxes) Check(w, b.id, *b.field);
}
void ReadBoxes(win::HWND w, std::span<const Box> boxes) {
  for (const Box& b : boxes) *b.field = Checked(w, b.id);
}
int16_t Slot(int32_t slot) { return static_cast<int16_t>(GetOption(slot)); }

// ---- records ----

// The page's record, allocated zero-filled the first time; `fresh` tells
// that it is new and has to be filled from the slots.
template <class T>
bool EnsureRecord(T*& field, uint16_t page, bool* fresh) {
  *fresh = false;
  // An existing record is left as it is, with fresh false. This is what keeps a page's earlier
  // choices when the user comes back to it.
  if (field) return true;
  // GPTR memory is fixed and zero-filled, so the pointer stays valid until the block is freed and
  // fields with no slot start at 0.
  win::HGLOBAL block = win::GlobalAlloc(win::GPTR, sizeof(T));
  if (!block) return false;
  field = static_cast<T*>(win::GlobalLock(block));
  // The handle is kept for FreeDialogMemory. The node tree page, 112, has index 11, and the last
  // template, 116, has index 15.
  g.records[page - 101] = block;
  *fresh = true;
  return true;
}

void FillRecordFromSlots(uint16_t page) {
  // Runs once for a record, right after its allocation. The master page has no case here: its
  // record stays zero, and its combo box is filled by FillTemplateCombo.
  OptionsDialogState& s = *g.state;
  switch (page) {
    case kActivities:
      *s.activities = {Slot(4), Slot(2), Slot(44), Slot(3), Slot(2), Slot(44)};
      break;
    case kLabels: *s.labels = {Slot(5), Slot(9), Slot(10), Slot(6)}; break;
    case kArrows: *s.arrows = {Slot(11), Slot(12), Slot(13)}; break;
    case kMethodology: {
      MethodologyPageRecord& r = *s.methodology;
      r.methodology = Slot(21);
      r.bridge = Slot(22);
      const int16_t type = GetPageType(engine::GetCurrentPage());
      // Value 5 matches none of the four flags, so the methodology last seen by InitMethodology
      // takes its place. On an ordinary page with value 5 and a last methodology of 1, only
      // idef1xAllowed becomes true.
      const int16_t shown = r.methodology == 5 ? g_lastMethodology : r.methodology;
      r.idef0Allowed = type == kPageFeo || (type != kPageMaster && shown == 3);
      r.masterAllowed = type == kPageMaster || (type != kPageFeo && shown == 4);
      r.idef1xAllowed = type != kPageFeo && type != kPageMaster && shown == 1;
      r.idef1Allowed = type != kPageFeo && type != kPageMaster && shown == 0;
      break;
    }
    case kIdef1x: *s.idef1x = {Slot(17), Slot(16), Slot(15), Slot(14)}; break;
    case kSml: s.sml->graphicPositionExt = Slot(24); break;
    case kDelimited: *s.delimited = {Slot(30), Slot(31), Slot(32), Slot(33), Slot(46)}; break;
    case kDictionary: {
      DictionaryPageRecord& r = *s.dictionary;
      r.types = Slot(34);
      r.records = Slot(35);
      r.content = Slot(36);
      r.format = Slot(37);
      r.quotedFields = Slot(38);
      r.useBrackets = Slot(39);
      break;
    }
    case kNodeTree: *s.nodeTree = {Slot(40), Slot(41), Slot(42)}; break;
    case kCost: idef0::GetCostSettingFields(s.cost->fields); break;
    case kIntegration: s.integration->matrixIcomRow = Slot(45); break;
    case kSql: *s.sql = {Slot(25), Slot(26), Slot(27)}; break;
    case kCml: s.cml->metaRels = Slot(28); s.cml->migrateForeignKeys = Slot(29); break;
    default: break;
  }
}

bool PrepareRecord(uint16_t page) {
  OptionsDialogState& s = *g.state;
  bool fresh = false, ok = false;
  switch (page) {
    case kActivities: ok = EnsureRecord(s.activities, page, &fresh); break;
    case kLabels: ok = EnsureRecord(s.labels, page, &fresh); break;
    case kArrows: ok = EnsureRecord(s.arrows, page, &fresh); break;
    case kMethodology: ok = EnsureRecord(s.methodology, page, &fresh); break;
    case kMasterPage: ok = EnsureRecord(s.masterPage, page, &fresh); break;
    case kIdef1x: ok = EnsureRecord(s.idef1x, page, &fresh); break;
    case kSml: ok = EnsureRecord(s.sml, page, &fresh); break;
    case kDelimited: ok = EnsureRecord(s.delimited, page, &fresh); break;
    case kDictionary: ok = EnsureRecord(s.dictionary, page, &fresh); break;
    case kNodeTree: ok = EnsureRecord(s.nodeTree, page, &fresh); break;
    case kCost: ok = EnsureRecord(s.cost, page, &fresh); break;
    case kIntegration: ok = EnsureRecord(s.integration, page, &fresh); break;
    case kSql: ok = EnsureRecord(s.sql, page, &fresh); break;
    case kCml: ok = EnsureRecord(s.cml, page, &fresh); break;
    default: break;
  }
  // The slots are read only into a new record; reading them again would overwrite what StorePage
  // had put there. An unknown template leaves ok false.
  if (ok && fresh) FillRecordFromSlots(page);
  return ok;
}

// ---- Activities ----

constexpr Radio kNumbering[] = {{1010, 0}, {1011, 1}, {1012, 2}};

void ShowNumberingList(win::HWND w, int16_t numbering) {
  // Two controls serve the same number: 1005 for numbering 0 and 1, 1085 for numbering 2. One of
  // them is hidden at any time.
  Show(w, 1005, numbering != 2);
  Show(w, 1085, numbering == 2);
}

void InitActivities(win::HWND w, ActivitiesPageRecord& r) {
  g.openedMaximum = Slot(4);
  for (const char* name : {"None", "Page Number", "Activity Number", "C Number"}) AddItem(w, 1009, name);
  Select(w, 1009, r.dre);
  // A slot value up to 6 gives lists from 1 to 9; a larger one ends the lists at itself, so 12
  // gives 1 to 12.
  const int most = g.openedMaximum > 6 ? g.openedMaximum : 9;
  FillNumbers(w, 1005, 1, most);
  FillNumbers(w, 1085, 1, most);
  Select(w, 1005, r.maxNumber - 1);
  Select(w, 1085, r.maxNumber - 1);
  // Numbering 0 and 1 go with at most 9 boxes, the same limit StoreActivities checks before it
  // accepts either of them.
  if (g.openedMaximum >= 10) {
    Enable(w, 1010, false);
    Enable(w, 1011, false);
  }
  CheckValue(w, kNumbering, r.numbering);
  ShowNumberingList(w, r.numbering);
  Check(w, 1013, r.sortPages);
}

void StoreActivities(win::HWND w, ActivitiesPageRecord& r) {
  int32_t typed = 0;
  // Numbering 2 takes its number from the text of 1085, the other two from the selected entry of
  // 1005.
  const bool read = r.numbering == 2 ? ReadInteger(w, 1085, &typed) : ReadSelectedInteger(w, 1005, &typed);
  // A maximum beyond what a 16-bit slot holds would wrap: such a value is
  // refused as a non-number is.
  const bool taken = read && typed >= 1 && typed <= kMostBoxes;
  if (taken) r.maxNumber = static_cast<int16_t>(typed);
  // When the number is refused, the slot value from the opening stands in for the limit test
  // below, and r.maxNumber keeps what it had.
  const int32_t maximum = taken ? typed : g.openedMaximum;
  const int sel = Selection(w, 1009);
  if (sel >= 0) r.dre = static_cast<int16_t>(sel);
  r.sortPages = Checked(w, 1013);
  // A form with a limit is accepted only up to 9: with 1011 checked and a maximum of 12, no branch
  // applies and r.numbering stays as it was.
  if (Checked(w, 1010) && maximum <= 9) r.numbering = 0;
  else if (Checked(w, 1011) && maximum <= 9) r.numbering = 1;
  else if (Checked(w, 1012)) r.numbering = 2;
  // The record is compared with the slots, not with its state at the last visit, so storing an
  // untouched page marks no change.
  if (r.maxNumber != Slot(4) || r.dre != Slot(44) || r.numbering != Slot(2) || r.sortPages != Slot(3))
    g.state->changes |= OptionsChange::Activities;
}

void ResetActivities(win::HWND w) {
  // Position 5 is the number 6, as the list begins at 1.
  Select(w, 1005, 5);
  CheckValue(w, kNumbering, 0);
  ShowNumberingList(w, 0);
  Check(w, 1013, 1);
  Select(w, 1009, 0);
}

// ---- Labels and Arrows ----

constexpr Radio kPortTypes[] = {{1015, 2}, {1016, 0}, {1017, 1}};
constexpr Radio kGrammars[] = {{1022, 0}, {1023, 1}, {1024, 2}, {1025, 3}};

// ---- Methodology ----

constexpr Radio kMethodologies[] = {{1026, 3}, {1027, 1}, {1028, 4}, {1029, 5}};

void InitMethodology(win::HWND w, MethodologyPageRecord& r) {
  const int16_t type = GetPageType(engine::GetCurrentPage());
  // Remembered while it is something other than 5, so that FillRecordFromSlots can still tell
  // which buttons to allow once 5 is set.
  if (r.methodology != 5) g_lastMethodology = r.methodology;
  // On a FEO page the first flag alone is set, on a master page the fourth; the methodology and
  // both bridge values are carried through the reassignment. Button 1029 has no flag and is not
  // disabled here.
  if (type == kPageFeo) r = {1, 0, 0, 0, r.methodology, r.bridge, r.openedBridge};
  if (type == kPageMaster) r = {0, 0, 0, 1, r.methodology, r.bridge, r.openedBridge};
  // A master page shows its own button checked whatever the methodology is, unless that is 5.
  CheckValue(w, kMethodologies, type == kPageMaster && r.methodology != 5 ? int16_t{4} : r.methodology);
  Enable(w, 1026, r.idef0Allowed);
  Enable(w, 1027, r.idef1xAllowed);
  Enable(w, 1028, r.masterAllowed);
  g.currentBridge = GetCurrentBridgeCode();
  r.openedBridge = g.currentBridge;
  const int16_t offered = exports::GetOfferedBridges();
  // Bridges belong to methodology 3. In the other cases the list stays empty and disabled, and
  // StoreMethodology then finds no selection and records bridge 0.
  const bool bridges = r.methodology == 3 && offered != 0;
  Enable(w, 1086, bridges);
  Enable(w, 1087, bridges);
  if (!bridges) return;
  // The position counts offered bridges, not bits: with offered 5 and current bridge 4, bit 1
  // takes position 0, bit 2 is skipped and bit 4 is selected at position 1.
  int position = 0;
  for (int16_t bit : {int16_t{1}, int16_t{2}, int16_t{4}}) {
    if (!(offered & bit)) continue;
    AddItem(w, 1087, exports::GetBridgeName(bit));
    if (bit == g.currentBridge) Select(w, 1087, position);
    ++position;
  }
}

void StoreMethodology(win::HWND w, MethodologyPageRecord& r) {
  r.methodology = CheckedValue(w, kMethodologies, r.methodology);
  if (exports::GetOfferedBridges() != 0) {
    const int sel = Selection(w, 1087);
    r.bridge = 0;
    if (sel >= 0) {
      // The code is found again from the name, because the list position depends on which bridges
      // are offered.
      char name[256] = {};
      win::SendDlgItemMessage(w, 1087, win::CB_GETLBTEXT, static_cast<win::WPARAM>(sel), win::PtrToLParam(name));
      r.bridge = exports::FindBridgeCode(name);
    }
  }
  if (r.methodology != Slot(21) || r.bridge != Slot(22)) g.state->changes |= OptionsChange::Methodology;
}

void ResetMethodology(win::HWND w, MethodologyPageRecord& r) {
  const int16_t m = r.methodology;
  // Value 5 and unknown values have no button to give back. For the others the matching button is
  // enabled, and the flags in the record follow it.
  if (m != 3 && m != 1 && m != 4) return;
  r.idef0Allowed = m == 3;
  r.idef1xAllowed = m == 1;
  r.masterAllowed = m == 4;
  r.idef1Allowed = 0;
  Enable(w, m == 3 ? 1026 : m == 1 ? 1027 : 1028, true);
}

// ---- Master Page ----

void BrowseTemplate(win::HWND w) {
  char path[shell::kDocumentPathCapacity] = {}, title[shell::kDocumentPathCapacity] = {},
       directory[shell::kDocumentPathCapacity] = {};
  int16_t cancelled = 0;
  if (!shell::ChooseDocumentFile(0, 0, shell::kDocumentPathCapacity, 1, "*.*", path, title, directory, nullptr,
                                 &cancelled) ||
      !path[0])
    return;
  // The index comes from the list itself, so the new path is selected wherever the list placed it.
  const auto index = win::SendDlgItemMessage(w, 1074, win::CB_ADDSTRING, 0, win::PtrToLParam(path));
  Select(w, 1074, static_cast<int>(index));
  // Selecting from code sends no CBN_SELCHANGE, so the change that PageControlUsed would note has
  // to be noted here.
  g.state->changes |= OptionsChange::MasterPage;
}

// ---- Delimited DB ----

constexpr Radio kDefinitions[] = {{1076, 1}, {1077, 0}};

void InitDelimited(win::HWND w, const DelimitedPageRecord& r) {
  win::SetDlgItemInt(w, 1047, static_cast<win::UINT>(r.fieldDelimiter), 1);
  win::SetDlgItemInt(w, 1048, static_cast<win::UINT>(r.recordDelimiter), 1);
  Check(w, 1045, r.fieldSingleSpace);
  Check(w, 1046, r.recordDoubleSpace);
  CheckValue(w, kDefinitions, r.useGlossaryDef);
}

void StoreDelimited(win::HWND w, DelimitedPageRecord& r) {
  int32_t field = 0, record = 0;
  // A field delimiter that is not a number becomes 0. The record delimiter and the two spacing
  // boxes are taken over only when both numbers can be read; otherwise they keep their values in
  // the record.
  const bool fieldRead = ReadInteger(w, 1047, &field);
  r.fieldDelimiter = fieldRead ? static_cast<int16_t>(field) : 0;
  if (fieldRead && ReadInteger(w, 1048, &record)) {
    r.recordDelimiter = static_cast<int16_t>(record);
    r.fieldSingleSpace = Checked(w, 1045);
    r.recordDoubleSpace = Checked(w, 1046);
  }
  r.useGlossaryDef = CheckedValue(w, kDefinitions, r.useGlossaryDef);
}

// ---- Dictionary ----

constexpr Radio kContents[] = {{1055, 1}, {1056, 2}, {1057, 3}};
constexpr Radio kFormats[] = {{1049, 4}, {1050, 5}};
struct KeyedText {
  int id;
  uint16_t key;
};
constexpr KeyedText kDictionaryTexts[] = {{1058, kKeySingleRec}, {1059, kKeyRecType}, {1060, kKeyRecname}};

void EnableRecordChoices(win::HWND w) {
  const bool on = Checked(w, 1054) != 0;
  // The range covers the three content buttons and the three texts, which matter only while
  // records are exported.
  for (int id = 1055; id <= 1060; ++id) Enable(w, id, on);
}

void InitDictionary(win::HWND w, const DictionaryPageRecord& r) {
  Check(w, 1053, r.types);
  Check(w, 1054, r.records);
  CheckValue(w, kContents, Slot(36));
  CheckValue(w, kFormats, Slot(37));
  Check(w, 1051, r.quotedFields);
  Check(w, 1052, r.useBrackets);
  for (const KeyedText& t : kDictionaryTexts) {
    char text[128] = {};
    shell::FetchSettingString(text, kSectionExportDictionary, t.key, t.key);
    win::SetDlgItemText(w, t.id, text);
  }
  // Comes after box 1054 is set, since the answer is read from that box.
  EnableRecordChoices(w);
}

void StoreDictionary(win::HWND w, DictionaryPageRecord& r) {
  r.types = Checked(w, 1053);
  r.records = Checked(w, 1054);
  r.content = CheckedValue(w, kContents, 3);
  if (r.content == 0) r.content = 3;
  // One button is enough to decide: 1049 gives 4, and anything else gives 5.
  r.format = Checked(w, 1049) ? 4 : 5;
  r.quotedFields = Checked(w, 1051);
  r.useBrackets = Checked(w, 1052);
  char* texts[] = {r.singleRecord, r.recordType, r.recordName};
  for (int i = 0; i < 3; ++i) {
    win::GetDlgItemText(w, kDictionaryTexts[i].id, texts[i], 256);
    // These texts have no option slot. They go into the settings section as the page is stored,
    // with a copy left in the record.
    shell::StoreSettingString(texts[i], kSectionExportDictionary, kDictionaryTexts[i].key);
  }
}

// ---- Node Tree ----

constexpr Radio kTreeForms[] = {{1061, 0}, {1063, 1}, {1064, 2}, {1069, 3}};

// ---- Cost ----

constexpr Radio kScopes[] = {{0, 3}, {1, 1}, {2, 2}};  // list position, scope

void FillUnitList(win::HWND w, int id, bool time) {
  // The null after the last name ends the list. Entries keep the order of p, so UnitPosition and
  // UnitCodeAt can translate between list position and unit code.
  for (int16_t p = 0; const char* name = idef0::UnitNameAt(time, p); ++p) AddItem(w, id, name);
}

void ShowCost(win::HWND w, const int16_t* f) {
  // Most fields hold a list position or a check state directly. The units f[3] and f[5] are codes
  // and the scope f[8] is a value of kScopes, so these three are translated; f[4] and f[6] are
  // numbers from 0, equal to their positions.
  Select(w, 33, f[0]);
  Select(w, 32, f[1]);
  Check(w, 1081, f[2]);
  Select(w, 30, idef0::UnitPosition(false, f[3]));
  Select(w, 18, f[4]);
  Select(w, 31, idef0::UnitPosition(true, f[5]));
  Select(w, 19, f[6]);
  Check(w, 1078, f[7]);
  for (const Radio& s : kScopes)
    if (s.value == f[8]) Select(w, 34, s.id);
  Check(w, 1079, f[9]);
  Check(w, 1080, f[10]);
  Select(w, 35, f[11]);
}

void InitCost(win::HWND w, const CostPageRecord& r) {
  // The lists have to be filled before ShowCost runs, as a position cannot be selected in an empty
  // list.
  for (const char* t : {"None", "Costs", "Durations", "Frequency"}) AddItem(w, 33, t);
  for (const char* t : {"Inside Lower Left", "Outside Lower Left", "Outside Lower Right", "Outside Upper Left",
                        "Outside Upper Right"})
    AddItem(w, 32, t);
  FillUnitList(w, 30, false);
  FillUnitList(w, 31, true);
  FillNumbers(w, 18, 0, 9);
  FillNumbers(w, 19, 0, 9);
  for (const char* t : {"Value-Added and Non-Value-Added", "Value-Added Only", "Non-Value-Added Only"})
    AddItem(w, 34, t);
  for (const char* t : {"Excel", "Lotus 1-2-3"}) AddItem(w, 35, t);
  ShowCost(w, r.fields);
}

void StoreCost(win::HWND w, CostPageRecord& r) {
  int16_t* f = r.fields;
  auto take = [&](int list, int16_t* field) {
    const int sel = Selection(w, list);
    // A list without a selection leaves the field unchanged instead of storing -1.
    if (sel >= 0) *field = static_cast<int16_t>(sel);
  };
  take(33, &f[0]);
  take(32, &f[1]);
  f[2] = Checked(w, 1081);
  // A negative code means that the position has no unit; the field then keeps its value.
  if (const int sel = Selection(w, 30); sel >= 0 && idef0::UnitCodeAt(false, static_cast<int16_t>(sel)) >= 0)
    f[3] = idef0::UnitCodeAt(false, static_cast<int16_t>(sel));
  int32_t precision = 0;
  if (ReadSelectedInteger(w, 18, &precision)) f[4] = static_cast<int16_t>(precision);
  if (const int sel = Selection(w, 31); sel >= 0 && idef0::UnitCodeAt(true, static_cast<int16_t>(sel)) >= 0)
    f[5] = idef0::UnitCodeAt(true, static_cast<int16_t>(sel));
  if (ReadSelectedInteger(w, 19, &precision)) f[6] = static_cast<int16_t>(precision);
  f[7] = Checked(w, 1078);
  // The rows of kScopes stand in list order, so the position is also the index: the first entry,
  // both kinds of activity, gives scope 3.
  if (const int sel = Selection(w, 34); sel >= 0 && sel < 3) f[8] = kScopes[sel].value;
  f[9] = Checked(w, 1079);
  f[10] = Checked(w, 1080);
  take(35, &f[11]);
  // All twelve fields are compared with the current cost settings in one step, and the page counts
  // as changed only if one differs.
  int16_t settings[12] = {};
  idef0::GetCostSettingFields(settings);
  if (std::memcmp(settings, f, sizeof settings) != 0) g.state->changes |= OptionsChange::Cost;
}

void ResetCost(win::HWND w) {
  // In ShowCost's terms these select no cost display, the inside lower left position, precisions
  // of 2 and 5, and scope 3, which is the first list entry.
  const int16_t defaults[12] = {0, 0, 1, 0, 2, 3, 5, 1, 3, 1, 0, 0};
  ShowCost(w, defaults);
}

// ---- the pages' messages ----

void InitPage(win::HWND w, uint16_t page) {
  // The window is taken from w, because g.page is set only when CreateDialogParam returns and this
  // runs during that call.
  OptionsDialogState& s = *g.state;
  switch (page) {
    case kActivities: InitActivities(w, *s.activities); break;
    case kLabels: {
      LabelsPageRecord& r = *s.labels;
      CheckValue(w, kPortTypes, r.portType);
      const Box boxes[] = {{1018, &r.maintainLinkage}, {1019, &r.useBoxText}, {1020, &r.userSelectedPoint}};
      ShowBoxes(w, boxes);
      break;
    }
    case kArrows: {
      ArrowsPageRecord& r = *s.arrows;
      CheckValue(w, kGrammars, r.grammar);
      Check(w, 1007, r.lock);
      Check(w, 1008, r.routing);
      break;
    }
    case kMethodology: InitMethodology(w, *s.methodology); break;
    case kMasterPage: FillTemplateCombo(w, 1074); break;
    case kIdef1x: {
      Idef1xPageRecord& r = *s.idef1x;
      const Box boxes[] = {{1041, &r.showEntityNumbering}, {1042, &r.allowEntitySizing}, {1070, &r.route},
                           {1071, &r.lock}};
      ShowBoxes(w, boxes);
      idef1x::FillTargetDatabaseCombo(w, 1084);
      break;
    }
    case kSml: Check(w, 1044, s.sml->graphicPositionExt); break;
    case kDelimited: InitDelimited(w, *s.delimited); break;
    case kDictionary: InitDictionary(w, *s.dictionary); break;
    case kNodeTree: {
      CheckValue(w, kTreeForms, Slot(40));
      Check(w, 1067, s.nodeTree->drawBoxes);
      Check(w, 1068, s.nodeTree->useTextAttributes);
      // Drawing boxes is offered for tree form 1 alone, the form of button 1063. PageControlUsed
      // applies the same rule when a button is used.
      Enable(w, 1067, Checked(w, 1063) != 0);
      break;
    }
    case kCost: InitCost(w, *s.cost); break;
    case kIntegration: Check(w, 1083, s.integration->matrixIcomRow); break;
    case kSql: {
      SqlPageRecord& r = *s.sql;
      const Box boxes[] = {{1081, &r.dropTables}, {1082, &r.primaryKeys}, {1083, &r.foreignKeys}};
      ShowBoxes(w, boxes);
      break;
    }
    case kCml: {
      Check(w, 1086, s.cml->metaRels);
      Check(w, 1087, s.cml->migrateForeignKeys);
      char name[128] = {};
      shell::FetchSettingString(name, kSectionIdefOptions, kKeyRepositoryName, kKeyRepositoryName);
      win::SetDlgItemText(w, 1088, name);
      break;
    }
    default: break;
  }
}

void StorePage(win::HWND w, uint16_t page) {
  // Activities, Labels, Arrows, Methodology and Cost note a change only where a value differs from
  // the current settings. Pages such as IDEF1X, SML or SQL note one whenever they are stored, even
  // if nothing was altered.
  OptionsDialogState& s = *g.state;
  switch (page) {
    case kActivities: StoreActivities(w, *s.activities); break;
    case kLabels: {
      LabelsPageRecord& r = *s.labels;
      r.portType = CheckedValue(w, kPortTypes, r.portType);
      const Box boxes[] = {{1018, &r.maintainLinkage}, {1019, &r.useBoxText}, {1020, &r.userSelectedPoint}};
      ReadBoxes(w, boxes);
      if (r.portType != Slot(5) || r.maintainLinkage != Slot(9) || r.useBoxText != Slot(10) ||
          r.userSelectedPoint != Slot(6))
        s.changes |= OptionsChange::Labels;
      break;
    }
    case kArrows: {
      ArrowsPageRecord& r = *s.arrows;
      r.grammar = CheckedValue(w, kGrammars, r.grammar);
      r.lock = Checked(w, 1007);
      r.routing = Checked(w, 1008);
      // Grammar 1 does not stay with the choice None of the Activities list: option 44 goes from 0
      // to 1, which is Page Number there.
      if (r.grammar == 1 && Slot(44) == 0) SetOption(44, 1);
      if (r.grammar != Slot(11) || r.lock != Slot(12) || r.routing != Slot(13)) s.changes |= OptionsChange::Arrows;
      break;
    }
    case kMethodology: StoreMethodology(w, *s.methodology); break;
    case kMasterPage: SaveMasterTemplateChoice(w, 1074); break;
    case kIdef1x: {
      Idef1xPageRecord& r = *s.idef1x;
      const Box boxes[] = {{1041, &r.showEntityNumbering}, {1042, &r.allowEntitySizing}, {1070, &r.route},
                           {1071, &r.lock}};
      ReadBoxes(w, boxes);
      const int sel = Selection(w, 1084);
      if (sel >= 0) {
        char chosen[256] = {}, current[256] = {};
        win::SendDlgItemMessage(w, 1084, win::CB_GETLBTEXT, static_cast<win::WPARAM>(sel), win::PtrToLParam(chosen));
        idef1x::GetTargetDatabase(current, sizeof current);
        // The target database is changed only for a different name, so leaving the page with the
        // same choice does not start a change.
        if (std::strcmp(chosen, current) != 0) idef1x::ChangeTargetDatabase(chosen);
      }
      s.changes |= OptionsChange::Idef1x;
      break;
    }
    case kSml:
      s.sml->graphicPositionExt = Checked(w, 1044);
      s.changes |= OptionsChange::Sml;
      break;
    case kDelimited:
      StoreDelimited(w, *s.delimited);
      s.changes |= OptionsChange::DelimitedDb;
      break;
    case kDictionary:
      StoreDictionary(w, *s.dictionary);
      s.changes |= OptionsChange::Dictionary;
      break;
    case kNodeTree:
      s.nodeTree->treeForm = CheckedValue(w, kTreeForms, s.nodeTree->treeForm);
      s.nodeTree->drawBoxes = Checked(w, 1067);
      s.nodeTree->useTextAttributes = Checked(w, 1068);
      s.changes |= OptionsChange::NodeTree;
      break;
    case kCost: StoreCost(w, *s.cost); break;
    case kIntegration:
      s.integration->matrixIcomRow = Checked(w, 1083);
      s.changes |= OptionsChange::Integration;
      break;
    case kSql: {
      SqlPageRecord& r = *s.sql;
      const Box boxes[] = {{1081, &r.dropTables}, {1082, &r.primaryKeys}, {1083, &r.foreignKeys}};
      ReadBoxes(w, boxes);
      s.changes |= OptionsChange::Sql;
      break;
    }
    case kCml:
      s.cml->metaRels = Checked(w, 1086);
      s.cml->migrateForeignKeys = Checked(w, 1087);
      win::GetDlgItemText(w, 1088, s.cml->repositoryName, 256);
      shell::StoreSettingString(s.cml->repositoryName, kSectionIdefOptions, kKeyRepositoryName);
      s.changes |= OptionsChange::Cml;
      break;
    default: break;
  }
}

void ResetPage(win::HWND w, uint16_t page) {
  // Defaults go into the controls and reach the record when the page is next stored; the
  // methodology page also changes flags in its record. The master page has no defaults here.
  switch (page) {
    case kActivities: ResetActivities(w); break;
    case kLabels:
      CheckValue(w, kPortTypes, 0);
      Check(w, 1018, 1);
      Check(w, 1019, 0);
      Check(w, 1020, 1);
      break;
    case kArrows:
      CheckValue(w, kGrammars, 0);
      Check(w, 1007, 1);
      Check(w, 1008, 1);
      break;
    case kMethodology: ResetMethodology(w, *g.state->methodology); break;
    case kIdef1x:
      Check(w, 1041, 0);
      Check(w, 1042, 0);
      Check(w, 1070, 1);
      Check(w, 1071, 1);
      break;
    case kSml: Check(w, 1044, 0); break;
    case kDelimited:
      Check(w, 1045, 0);
      Check(w, 1046, 1);
      win::SetDlgItemInt(w, 1047, 6, 1);
      win::SetDlgItemInt(w, 1048, 18, 1);
      CheckValue(w, kDefinitions, 1);
      break;
    case kDictionary:
      Check(w, 1053, 1);
      Check(w, 1054, 1);
      Check(w, 1051, 1);
      Check(w, 1052, 0);
      CheckValue(w, kFormats, 4);
      for (const KeyedText& t : kDictionaryTexts) win::SetDlgItemText(w, t.id, "");
      EnableRecordChoices(w);
      break;
    case kNodeTree:
      CheckValue(w, kTreeForms, 0);
      Check(w, 1067, 0);
      Check(w, 1068, 0);
      // The default form is 0, for which boxes are not drawn, and setting the button from code
      // does not run PageControlUsed.
      Enable(w, 1067, false);
      break;
    case kCost: ResetCost(w); break;
    case kIntegration: Check(w, 1083, 0); break;
    case kSql:
      for (int id : {1081, 1082, 1083}) Check(w, id, 0);
      break;
    case kCml:
      Check(w, 1086, 1);
      Check(w, 1087, 0);
      break;
    default: break;
  }
}

// A control of the page used: what takes effect while the page is open.
void PageControlUsed(win::HWND w, uint16_t page, int id, int code) {
  // Control ids repeat between templates, 1081 being on both the Cost and the SQL page, so the
  // page has to be tested along with the id.
  OptionsDialogState& s = *g.state;
  // The notification code is not looked at, so Checked makes sure that the button is really the
  // chosen one. The id then gives the numbering: 1012 less 1010 is 2.
  if (page == kActivities && id >= 1010 && id <= 1012 && Checked(w, id)) {
    s.activities->numbering = static_cast<int16_t>(id - 1010);
    ShowNumberingList(w, s.activities->numbering);
  } else if (page == kArrows && (id == 1022 || id == 1023) && Checked(w, id)) {
    // The record is changed rather than the slot, so the Activities page shows Page Number instead
    // of None when it is opened again. Without a record there is nothing to adjust.
    if (s.activities && s.activities->dre == 0) s.activities->dre = 1;
  } else if (page == kMasterPage && id == 1074 && code == win::CBN_SELCHANGE) {
    s.changes |= OptionsChange::MasterPage;
  } else if (page == kMasterPage && id == 1033) {
    BrowseTemplate(w);
  } else if (page == kDictionary && id == 1054) {
    EnableRecordChoices(w);
  } else if (page == kNodeTree && id >= 1061 && id <= 1069) {
    Enable(w, 1067, Checked(w, 1063) != 0);
  }
}

// ---- the frame ----

void FreeDialogMemory() {
  // The record blocks go before the state block that holds the pointers to them. Handles are
  // cleared, so a second call frees nothing twice.
  for (win::HGLOBAL& block : g.records) {
    if (block) win::GlobalFree(block);
    block = 0;
  }
  if (g.stateBlock) win::GlobalFree(g.stateBlock);
  g.stateBlock = 0;
  g.state = nullptr;
}

void ClosePage(bool store) {
  win::HWND page = g.page;
  if (!page) return;
  // Sent, not posted: the controls must be read into the record before the window is destroyed
  // below.
  if (store && win::IsWindow(page)) win::SendMessage(page, win::WM_COMMAND, kStore, 0);
  g.page = 0;
  if (win::IsWindow(page)) win::DestroyWindow(page);
}

void OpenPage(uint16_t page) {
  // Comes before g.pageTemplate changes, because the page being left is stored under that number.
  // If the new record then fails, no page is open.
  ClosePage(true);
  if (!PrepareRecord(page)) {
    // The page shows and stores its record: without one it stays shut.
    store::ShowErrorMessage(kOutOfMemoryId);
    return;
  }
  // Set before the window is created, since WM_INITDIALOG arrives during the creation and chooses
  // its page by this number.
  g.pageTemplate = page;
  g.page = win::CreateDialogParam(shell::GetProgramInstance(), win::MAKEINTRESOURCE(page), g.frame, OptionsPageProc,
                                  win::PtrToLParam(g.state));
  if (g.page) win::ShowWindow(g.page, win::SW_SHOW);
}

// Every way the dialog ends: the frame window usable again and the main
// loop's filter gone.
void EndDialog() {
  win::HWND frame = g.frame;
  ClosePage(false);
  FreeDialogMemory();
  // Cleared before the frame is destroyed, so the WM_DESTROY that follows no longer matches
  // g.frame and does not run the ending again. The handle needed below was copied first.
  g = OpenDialog{};
  // The main window is enabled while the dialog still exists, so that Windows can activate it when
  // the dialog goes; a disabled window would be passed over.
  if (win::HWND main = shell::GetFrameWindow()) win::EnableWindow(main, 1);
  // The hook is removed only if it is this dialog's own, so another dialog's filter is left in
  // place.
  if (store::GetFilterLoopMessageHook() == OptionsDialogFilter) store::SetFilterLoopMessageHook(nullptr);
  if (frame && win::IsWindow(frame)) win::DestroyWindow(frame);
}

void FrameCommand(win::HWND dialog, int id, int code) {
  if (id == win::IDOK) {
    g.state->apply = 1;
    // Stores the page still open; those left earlier were stored by OpenPage. ApplyOptionChanges
    // must run before EndDialog, which frees the records it reads.
    ClosePage(true);
    ApplyOptionChanges(g.state);
    EndDialog();
  } else if (id == win::IDCANCEL) {
    EndDialog();
  } else if (id == kReset) {
    // Only the open page is reset; the records of the other pages keep their values.
    if (g.page) win::SendMessage(g.page, win::WM_COMMAND, kReset, 0);
  } else if (code == win::BN_CLICKED) {
    for (const CategoryButton& c : kCategories)
      if (c.button == id && win::IsDlgButtonChecked(dialog, id)) OpenPage(c.page);
  }
}

}  // namespace

win::BOOL OptionsPageProc(win::HWND page, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Returning 1 without filling the page lets Windows set the focus, and no record is touched
      // when there is no state.
      if (!win::LParamTo<OptionsDialogState>(lParam) || !g.state) return 1;
      InitPage(page, g.pageTemplate);
      return 1;
    case win::WM_COMMAND: {
      if (!g.state) return 0;
      const int id = static_cast<int>(wParam);
      // The control id is in wParam, and lParam carries the control's window in its low word and
      // the notification code in its high word.
      const int code = win::HIWORD(static_cast<win::DWORD>(lParam));
      // ClosePage and FrameCommand send their commands with lParam 0, while a control's message
      // carries its window. This keeps the commands 1 and 3 apart from controls with the same id.
      if (id == kStore && lParam == 0) StorePage(page, g.pageTemplate);
      else if (id == kReset && lParam == 0) ResetPage(page, g.pageTemplate);
      else PageControlUsed(page, g.pageTemplate, id, code);
      return 1;
    }
    default:
      return 0;
  }
}

win::BOOL SetOptionsDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Set here because messages can arrive before CreateDialog returns, and WM_COMMAND is
      // refused for a window other than g.frame.
      g.frame = dialog;
      shell::CenterOnFrame(dialog);
      return 1;
    case win::WM_COMMAND:
      if (!g.state || dialog != g.frame) return 0;
      FrameCommand(dialog, static_cast<int>(wParam), win::HIWORD(static_cast<win::DWORD>(lParam)));
      return 1;
    case win::WM_CLOSE:
      if (dialog == g.frame) EndDialog();
      return 1;
    case win::WM_DESTROY:
      // Destroyed with its owner (the program ending): nothing is left
      // holding the main loop or the frame.
      if (dialog == g.frame) {
        // With the frame at 0, EndDialog does the rest of its work but does not destroy a window
        // that is already being destroyed.
        g.frame = 0;
        EndDialog();
      }
      return 0;
    default:
      return 0;
  }
}

int16_t OptionsDialogFilter(void* message) {
  auto* msg = static_cast<win::MSG*>(message);
  if (!msg) return 0;
  // The page is asked before the frame, so keys typed in it move among its own controls. An answer
  // of 1 means that IsDialogMessage has already handled the message and the main loop must not
  // dispatch it again.
  if (g.page && win::IsWindow(g.page) && win::IsDialogMessage(g.page, msg)) return 1;
  if (g.frame && win::IsWindow(g.frame) && win::IsDialogMessage(g.frame, msg)) return 1;
  return 0;
}

int16_t OpenSetOptionsDialog() {
  if (g.frame && win::IsWindow(g.frame)) {
    // A second call brings the open dialog to the front and counts as success; its records are not
    // touched.
    win::SetActiveWindow(g.frame);
    return 1;
  }
  // Another modeless dialog holds the main loop's filter.
  if (store::GetFilterLoopMessageHook()) return 0;
  g = OpenDialog{};
  g.stateBlock = win::GlobalAlloc(win::GPTR, sizeof(OptionsDialogState));
  if (!g.stateBlock) {
    store::ShowErrorMessage(kOutOfMemoryId);
    EndDialog();
    return 0;
  }
  g.state = static_cast<OptionsDialogState*>(win::GlobalLock(g.stateBlock));
  win::HWND main = shell::GetFrameWindow();
  // The filter and the disabled main window are in place before the dialog exists. If it cannot be
  // created, EndDialog takes both back along with the state block.
  store::SetFilterLoopMessageHook(OptionsDialogFilter);
  if (main) win::EnableWindow(main, 0);
  win::HWND dialog = win::CreateDialog(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kOptionsFrameTemplate), main,
                                       SetOptionsDialogProc);
  if (!dialog) {
    EndDialog();
    return 0;
  }
  g.frame = dialog;
  win::ShowWindow(dialog, win::SW_SHOW);
  // Checking the button opens no page by itself, but FrameCommand accepts a click only from a
  // checked button. The posted click then opens the Activities page the usual way, once the
  // message loop runs again.
  win::CheckDlgButton(dialog, kOptionsActivitiesButton, 1);
  win::PostMessage(dialog, win::WM_COMMAND, kOptionsActivitiesButton,
                   win::MAKELONG(win::GetDlgItem(dialog, kOptionsActivitiesButton), win::BN_CLICKED));
  return 1;
}

int16_t RunSetOptionsDialog() { return OpenSetOptionsDialog(); }

// The answer is 0 while the dialog is closed, as EndDialog clears g.
win::HWND GetSetOptionsDialog() { return g.frame; }
win::HWND GetSetOptionsPage() { return g.page; }

}  // namespace method

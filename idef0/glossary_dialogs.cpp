// The Glossary Name Browser, the define dialogs of activity boxes and
// ICOMs, and the Glossary Report (glossary_dialogs.h).
#include "idef0/glossary_dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "exchange/idef0_reports.h"
#include "exchange/object_texts.h"
#include "exchange/report_engine.h"
#include "idef0/arrow_labels.h"
#include "idef0/decomposition_sync.h"
#include "idef0/glossary_links.h"
#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "idef0/icom_codes.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

using store::ObjectId;

constexpr uint16_t kDefineIcomDialog = 900;
constexpr uint16_t kDefineActivityDialog = 901;
constexpr uint16_t kBrowserDialog = 910;

// The browser's controls.
constexpr uint16_t kEntryList = 3;
// The handler tells the controls apart by number alone. Edit and Locate need an entry that is in
// use, Delete one that is not.
constexpr uint16_t kEditButton = 4;
// Box i of the five has control number kFirstTypeBox + i, so the numbers must stay consecutive and
// in the order of kTypeOfBox: control 7 is box 2, Entities.
constexpr uint16_t kFirstTypeBox = 5;  // Activities; ICOMs, Entities, Attributes, Relationships follow
constexpr uint16_t kReportButton = 10;
constexpr uint16_t kLocateButton = 12;
constexpr uint16_t kTypeStatic = 13;
// The two scope buttons are handed to CheckRadioControl as the first and last of a group, and
// BrowserState::scope holds the number of the chosen one.
constexpr uint16_t kAllPagesButton = 15;
constexpr uint16_t kCurrentPageButton = 16;
constexpr uint16_t kReindexButton = 17;
constexpr uint16_t kCleanButton = 18;
constexpr uint16_t kDeleteButton = 19;
constexpr int kTypeBoxes = 5;

// Define ICOM's.
constexpr uint16_t kIcomName = 3;
constexpr uint16_t kIcomDefinition = 5;
constexpr uint16_t kIcomSource = 10;
constexpr uint16_t kIcomDestination = 11;
constexpr uint16_t kIcomClass = 12;
constexpr uint16_t kIcomType = 14;
constexpr uint16_t kIcomQuantity = 15;

// Define Activity's.
constexpr uint16_t kActivityHeading = 4;
// The four ICOM lists must keep consecutive numbers: DefineActivityHandler recognizes a
// double-click in a list by the range from kInputList to kMechanismList.
constexpr uint16_t kInputList = 10;
constexpr uint16_t kControlList = 11;
constexpr uint16_t kOutputList = 12;
constexpr uint16_t kMechanismList = 13;
constexpr uint16_t kActivityDefinition = 14;
constexpr uint16_t kActivityOrganization = 17;
// Longest organization text stored, in characters without the terminator; a longer one is cut when
// OK is pressed.
constexpr size_t kOrganizationLength = 254;

// The name of glossary type t is string 63777 + t, so type 4 is string 63781.
constexpr uint16_t kTypeNameBase = 63777;
// String 64258 + side describes the side an arrow enters by; sides 0 to 4 give strings 64258 to
// 64262.
constexpr uint16_t kSideClassBase = 64258;
constexpr uint16_t kGlossaryTitleId = 64800;
constexpr int32_t kMethodSlot = 21;
constexpr int32_t kMethodIdef1x = 1;

// The bit of each check box in the iteration mask: Role Name entries (4)
// are never listed.
constexpr int kTypeOfBox[kTypeBoxes] = {kGlossaryActivity, kGlossaryIcom, kGlossaryEntity,
                                        kGlossaryAttribute, kGlossaryRelationship};

// The browser's state for the whole run of the program.
struct BrowserState {
  // Indexed by check box, not by glossary type; kTypeOfBox translates. The choice outlives the
  // dialog and is reset only when the method option changes.
  bool show[kTypeBoxes] = {true, false, false, false, false};
  uint16_t scope = kAllPagesButton;
  // The method option the check boxes were last set for. StartBrowser compares it at each opening,
  // so a different method replaces the user's choice of boxes with that method's default.
  int32_t methodSeen = 3;
  // One id per list row. Sized to each listing, never to the store's size
  // when it was first opened: an entry made while the browser is open (a
  // define dialog validating its box's link) can grow the store.
  std::vector<int32_t> listed;
  // True only while the browser's Report button runs the report command; WriteGlossaryReport then
  // takes the ids in listed instead of walking the store.
  bool reportListedOnly = false;
  // True while the browser dialog runs, including any define dialog opened from it; ShowIcomArrow
  // uses it to choose the object whose arrow is described.
  bool open = false;
};

// A function-local static, so the check boxes and the scope last from one opening of the browser
// to the next.
BrowserState& Browser() {
  static BrowserState state;
  return state;
}

// A store text as a std::string, the copy freed.
std::string TakeText(char* text) {
  // A null text becomes an empty string, so callers can pass a getter's result straight in. The
  // pointer must not be used afterwards.
  std::string out = text ? text : "";
  if (text) store::FreeFar(text);
  return out;
}

// The whole text of an edit, however long.
std::string ControlText(uint16_t id) {
  // The length excludes the terminator, so the buffer is one larger and the call is given length +
  // 1. An empty edit, or a negative length, gives an empty string.
  const int16_t length = shell::GetControlTextLength(id);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  shell::GetControlText(id, buffer.data(), static_cast<int16_t>(length + 1));
  return buffer.data();
}

// ---- Glossary Name Browser ----

int32_t SelectedEntry() {
  // The row index is used directly as the index into listed, so the two must be filled in the same
  // order. No selection, or a row past the end, gives 0, which callers treat as no entry.
  const BrowserState& s = Browser();
  const int index = shell::GetFirstSelectedListItem(kEntryList);
  if (index < 0 || static_cast<size_t>(index) >= s.listed.size()) return 0;
  return s.listed[static_cast<size_t>(index)];
}

void ShowSelectedType() {
  const int32_t id = SelectedEntry();
  const int32_t type = id ? GetGlossaryEntryType(id) : kGlossaryNone;
  // The type is checked before it is added to the string base, so that an entry of no known type
  // blanks the field instead of loading an unrelated string.
  if (id && type >= 0 && type <= kGlossaryRelationship) {
    shell::SetControlText(kTypeStatic, api::GetStringResource(static_cast<uint16_t>(kTypeNameBase + type)));
  } else {
    shell::SetControlText(kTypeStatic, "");
  }
}

// Delete is offered only for an entry not in use, Edit and Locate only for one in use, since both
// work on the object that owns the entry. With nothing selected all three are disabled.
void UpdateBrowserButtons() {
  const int32_t id = SelectedEntry();
  const bool inUse = id && IsGlossaryEntryInUse(id);
  shell::SetControlEnabled(kDeleteButton, id && !inUse ? 1 : 0);
  shell::SetControlEnabled(kEditButton, inUse ? 1 : 0);
  shell::SetControlEnabled(kLocateButton, inUse ? 1 : 0);
}

// Sets one bit per checked box at the position of its glossary type, the form the store's
// iteration takes. With no box checked the mask is 0 and FillBrowserList lists nothing.
uint32_t ShownMask() {
  uint32_t mask = 0;
  for (int i = 0; i < kTypeBoxes; ++i)
    if (Browser().show[i]) mask |= 1u << kTypeOfBox[i];
  return mask;
}

// Rebuilds the rows and their ids together. Call it after anything that can add, remove or filter
// entries; otherwise a row could stand for an id that is gone.
void FillBrowserList() {
  BrowserState& s = Browser();
  shell::SetListRedraw(kEntryList, 0);
  shell::ClearList(kEntryList);
  s.listed.clear();
  const uint32_t mask = ShownMask();
  // Zero means no page filter. It results from the All Pages scope, and also from the current page
  // scope when the engine reports no current page.
  const ObjectId currentPage = s.scope == kCurrentPageButton ? api::GetCurrentPage() : 0;
  // The names are gathered first: the store has one iteration cursor.
  std::vector<std::string> names;
  if (mask) {
    for (int32_t id = FirstGlossaryEntry(mask); id; id = NextGlossaryEntry(mask)) {
      if (currentPage) {
        const ObjectId owner = GetGlossaryEntryOwner(id);
        // Under the page filter an entry without an owner belongs to no page and is left out.
        if (!owner || method::GetObjectPage(owner) != currentPage) continue;
      }
      // The id and the name are pushed as a pair after the filter, which keeps row n and listed[n]
      // the same entry.
      s.listed.push_back(id);
      names.push_back(TakeText(GetGlossaryEntryName(id)));
    }
  }
  for (const std::string& name : names) shell::AddListItem(kEntryList, name.c_str(), 1, nullptr);
  // Redraw was switched off for the refill and must come back on whichever way the list was
  // filled, so there is no early return between the two calls.
  shell::SetListRedraw(kEntryList, 1);
  // Refilling drops the old selection, so the type text and the buttons are worked out again from
  // the new list.
  ShowSelectedType();
  UpdateBrowserButtons();
}

void ShowBrowserState() {
  const BrowserState& s = Browser();
  for (int i = 0; i < kTypeBoxes; ++i)
    shell::CheckControl(static_cast<uint16_t>(kFirstTypeBox + i), s.show[i] ? 1 : 0);
  shell::CheckRadioControl(kAllPagesButton, kCurrentPageButton, s.scope);
}

void StartBrowser() {
  BrowserState& s = Browser();
  const int32_t method = method::GetOption(kMethodSlot);
  // Only a changed method resets the boxes: IDEF1X starts with Entities (box 2) alone, any other
  // method with Activities (box 0) alone. Reopening under the same method keeps what the user had
  // checked.
  if (method != s.methodSeen) {
    for (bool& shown : s.show) shown = false;
    s.show[method == kMethodIdef1x ? 2 : 0] = true;
    s.methodSeen = method;
  }
  FillBrowserList();
  ShowBrowserState();
}

void FreeListedIds() {
  // Swapping with an empty temporary gives the memory back; clear() would only set the size to 0
  // and may keep the capacity.
  std::vector<int32_t>().swap(Browser().listed);
}

int16_t BrowserHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  BrowserState& s = Browser();
  if (code == shell::kDialogInit) {
    StartBrowser();
    return 1;
  }
  // Double-clicks pass this test too, so a double-click on a row is handled as a selection and
  // does not open the entry.
  if (code != shell::kDialogItemUsed && code != shell::kDialogDoubleClick) return 0;
  if (item >= kFirstTypeBox && item < kFirstTypeBox + kTypeBoxes) {
    // The handler flips the box itself, then reads all five back into show, so the state and the
    // screen agree before the list is rebuilt.
    shell::CheckControl(item, shell::IsControlChecked(item) ? 0 : 1);
    for (int i = 0; i < kTypeBoxes; ++i)
      s.show[i] = shell::IsControlChecked(static_cast<uint16_t>(kFirstTypeBox + i)) != 0;
    FillBrowserList();
    return 1;
  }
  switch (item) {
    case kEntryList:
      ShowSelectedType();
      UpdateBrowserButtons();
      return 1;
    case kAllPagesButton:
    case kCurrentPageButton:
      // Choosing the scope already in force does nothing, which spares a refill and keeps the
      // selected row.
      if (item != s.scope) {
        s.scope = item;
        shell::CheckRadioControl(kAllPagesButton, kCurrentPageButton, item);
        FillBrowserList();
      }
      return 1;
    case kEditButton: {
      const int32_t id = SelectedEntry();
      // Editing goes through the entry's owner, not its id: the define dialogs work on objects. An
      // entry without an owner opens nothing.
      if (const ObjectId owner = id ? GetGlossaryEntryOwner(id) : 0) EditGlossaryEntry(owner);
      ShowSelectedType();
      UpdateBrowserButtons();
      return 1;
    }
    case kLocateButton: {
      const int32_t id = SelectedEntry();
      const ObjectId owner = id ? GetGlossaryEntryOwner(id) : 0;
      // Without an owner there is nowhere to go, and the browser stays open.
      if (!owner) return 1;
      method::GoToObject(owner);
      FreeListedIds();
      shell::EndCurrentDialog(1);
      return 1;
    }
    case kReportButton:
      // The flag has to surround the whole command, because the report writer reads it while
      // RunReportCommand runs. It is cleared afterwards so that a report started elsewhere covers
      // all the linked entries.
      s.reportListedOnly = true;
      exchange::PresetReportChoice(exchange::kGlossaryReportRow);
      exchange::RunReportCommand();
      s.reportListedOnly = false;
      return 1;
    case kReindexButton:
      // Reindexing, like cleaning and deleting below, can make the listed ids out of date, so the
      // list is refilled at once.
      ReindexGlossary();
      FillBrowserList();
      return 1;
    case kCleanButton:
      CleanGlossary();
      FillBrowserList();
      return 1;
    case kDeleteButton: {
      const int32_t id = SelectedEntry();
      // The use is checked again here instead of relying on the button's state, so an entry that
      // is in use is not deleted.
      if (id && !IsGlossaryEntryInUse(id)) DeleteGlossaryEntry(id);
      FillBrowserList();
      return 1;
    }
    case win::IDOK:
      FreeListedIds();
      shell::EndCurrentDialog(1);
      return 1;
    case win::IDCANCEL:
      // Closed without Done: the listed ids stay for the next opening.
      shell::EndCurrentDialog(0);
      return 1;
    default:
      return 0;
  }
}

// ---- Glossary Report ----

std::string ReportDescription(int32_t id) {
  const ObjectId owner = GetGlossaryEntryOwner(id);
  switch (GetGlossaryEntryType(id)) {
    case kGlossaryActivity:
      return "(Activity " + TakeText(exchange::GetObjectNumberText(owner)) + ")";
    case kGlossaryIcom:
      return "(Icom)";
    case kGlossaryEntity:
      return "(Entity " + TakeText(exchange::GetObjectNumberText(owner)) + ")";
    case kGlossaryAttribute:
      return "(Attribute of " + TakeText(exchange::GetObjectDisplayName(owner)) + ")";
    case kGlossaryRelationship:
      return "(Relationship between " +
             TakeText(exchange::GetObjectDisplayName(method::GetArrowSource(owner))) + " and " +
             TakeText(exchange::GetObjectDisplayName(method::GetArrowTarget(owner))) + ")";
    default:
      return std::string();
  }
}

// Writes the name, a tab and the description, then a blank line; the second line end makes the
// blank one. The definition follows in the same way, and an empty one adds nothing.
void WriteReportEntry(int32_t id) {
  const std::string name = TakeText(GetGlossaryEntryName(id));
  exchange::WriteReportText((name + "\t" + ReportDescription(id)).c_str());
  exchange::WriteReportLineEnd();
  exchange::WriteReportLineEnd();
  const std::string definition = TakeText(GetGlossaryEntryDefinition(id));
  if (definition.empty()) return;
  exchange::WriteReportText(definition.c_str());
  exchange::WriteReportLineEnd();
  exchange::WriteReportLineEnd();
}

// ---- Define ICOM ----

ObjectId g_icomObject = 0;

// The first arrow of the page, other than label squiggles, that ends at
// the node or (anchor set) whose route passes through the node's centre.
ObjectId FirstArrowOf(ObjectId node, bool anchor) {
  // With anchor set the page's connectors are searched by geometry, as an arrow through the point
  // need not be connected to it; otherwise only the node's own connectors are tried. A missing
  // centre or a failed listing gives 0.
  const ObjectId page = method::GetObjectPage(node);
  store::FixedCoord x = 0, y = 0;
  if (anchor && !api::GetObjectCenter(node, &x, &y)) return 0;
  api::IdList arrows{};
  if (anchor ? !api::ListPageConnectors(page, &arrows) : !api::ListNodeConnectors(node, &arrows)) return 0;
  ObjectId found = 0;
  // The loop stops at the first match but does not return from inside, so that the id list is
  // freed on both outcomes.
  for (int16_t i = 0; i < arrows.count && !found; ++i) {
    const ObjectId arrow = arrows.ids[i];
    if (IsSquiggleLine(arrow)) continue;
    if (!anchor || exchange::ArrowPassesThrough(arrow, x, y)) found = arrow;
  }
  api::FreeIdList(&arrows);
  return found;
}

std::string DescribeEnd(ObjectId object) {
  std::string text;
  if (object) exchange::DescribeReportObject(object, &text);
  return text;
}

void ShowIcomArrow() {
  // While the browser runs, the object being defined is the owner of the selected row and need not
  // be the engine's current object, so g_icomObject is used; otherwise the current object is
  // asked. Without an arrow the three fields stay as they are.
  const ObjectId arrow =
      GetObjectArrow(Browser().open ? g_icomObject : api::GetCurrentObjectId());
  if (!arrow) return;
  shell::SetControlText(kIcomSource, DescribeEnd(method::GetArrowSource(arrow)).c_str());
  shell::SetControlText(kIcomDestination, DescribeEnd(method::GetArrowTarget(arrow)).c_str());
  const int16_t side = method::GetArrowEntrySide(arrow);
  // Only sides 0 to 4 have a class string; any other value leaves the class field untouched.
  if (side >= 0 && side <= 4)
    shell::SetControlText(kIcomClass, api::GetStringResource(static_cast<uint16_t>(kSideClassBase + side)));
}

std::string IcomName(ObjectId object) {
  char* shown = exchange::GetObjectDisplayName(object);
  // NormalizeBlanks yields a block of its own, freed by TakeText, so the text it was made from
  // still has to be freed here.
  std::string name = TakeText(NormalizeBlanks(shown ? shown : ""));
  if (shown) store::FreeFar(shown);
  return name;
}

// Finds the entry by type, blank-normalized name and resolved owner. Both the start of the dialog
// and its OK use this lookup, so they reach the same entry as long as the name is unchanged.
int32_t FindIcomEntry(ObjectId object) {
  int32_t id = 0;
  const std::string name = IcomName(object);
  return FindGlossaryEntry(kGlossaryIcom, name.c_str(), ResolveGlossaryObject(object), &id) ? id : 0;
}

void StartDefineIcom() {
  shell::SetControlText(kIcomName, IcomName(g_icomObject).c_str());
  if (const int32_t id = FindIcomEntry(g_icomObject)) {
    shell::SetControlText(kIcomDefinition, TakeText(GetGlossaryEntryDefinition(id)).c_str());
    char* type = nullptr;
    char* quantity = nullptr;
    if (GetIcomGlossaryStrings(id, &type, &quantity)) {
      shell::SetControlText(kIcomType, type ? type : "");
      shell::SetControlText(kIcomQuantity, quantity ? quantity : "");
    }
    // The two texts are freed outside the success branch, so one handed out before a failure is
    // released as well; both start as null for that reason.
    if (type) store::FreeFar(type);
    if (quantity) store::FreeFar(quantity);
  } else {
    // An ICOM without an entry gets one as the dialog opens, so that OK has something to write to.
    // The definition, type and quantity fields are left unfilled.
    CreateObjectGlossaryEntry(ResolveGlossaryObject(g_icomObject), kGlossaryIcom);
  }
  ShowIcomArrow();
}

int16_t DefineIcomHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    StartDefineIcom();
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == win::IDOK) {
    // The entry is looked up again because the one in use may have been created when the dialog
    // opened. If none is found nothing is stored, but the dialog still closes.
    if (const int32_t id = FindIcomEntry(g_icomObject)) {
      SetGlossaryEntryDefinition(id, ControlText(kIcomDefinition).c_str());
      SetIcomGlossaryStrings(id, ControlText(kIcomType).c_str(), ControlText(kIcomQuantity).c_str());
    }
    shell::EndCurrentDialog(1);
  } else if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(0);
  }
  return 1;
}

// ---- Define Activity ----

ObjectId g_activityBox = 0;

uint16_t ListOfRole(char letter) {
  switch (letter) {
    case 'I': return kInputList;
    case 'C': return kControlList;
    case 'O': return kOutputList;
    case 'M': return kMechanismList;
    // Zero stands for no list; StartDefineActivity skips an ICOM whose letter is not one of the
    // four.
    default: return 0;
  }
}

struct BoxIcom {
  char role;
  ObjectId arrow;
  std::string name;
};

// The box's ICOMs from its sides, each with its arrow's name at the box.
std::vector<BoxIcom> BoxIcoms(ObjectId box) {
  std::vector<BoxIcom> out;
  int16_t count = 0;
  // The rows come as one buffer, released after the copy into BoxIcom; a null result gives an
  // empty list.
  IcomEntry* rows = ListIcoms(box, &count, 1);
  if (!rows) return out;
  for (int16_t i = 0; i < count; ++i) {
    char text[kArrowNameTextSize] = {};
    FindArrowNameText(rows[i].arrow, rows[i].farObject, rows[i].port, text);
    // A name of several lines is made one line, so it fits a list row and can later be compared
    // with that row's text.
    exchange::FlattenLineBreaks(text);
    out.push_back({rows[i].code[0], rows[i].arrow, text});
  }
  store::FreeFarBuffer(rows);
  return out;
}

void StartDefineActivity() {
  const ObjectId box = g_activityBox;
  // The link is validated before anything is read, since this can create the box's entry, from
  // which the fields below are filled.
  ValidateObjectGlossaryLink(box);
  std::string name, number;
  exchange::GetBoxNumberAndName(box, &name, &number);
  shell::SetControlText(kActivityHeading, (number + ": " + name).c_str());
  // Stays null if no definition is handed out, and TakeText then shows an empty field.
  char* definition = nullptr;
  GetActivityDefinition(box, &definition);
  shell::SetControlText(kActivityDefinition, TakeText(definition).c_str());
  shell::SetControlText(kActivityOrganization, TakeText(GetActivityOrganization(box)).c_str());
  for (const BoxIcom& icom : BoxIcoms(box))
    if (const uint16_t list = ListOfRole(icom.role)) shell::AddListItem(list, icom.name.c_str(), 1, nullptr);
}

// A double-click on a row: the first ICOM of the list's role whose name is
// the row's text opens its own define dialog.
void DefineListedIcom(uint16_t list) {
  const int16_t index = shell::GetFirstSelectedListItem(list);
  if (index < 0) return;
  char text[kArrowNameTextSize] = {};
  // One less than the buffer, which leaves room for the terminator.
  int16_t max = kArrowNameTextSize - 1;
  if (!shell::GetListItemText(list, index, &max, text)) return;
  const std::string row = text;
  // The ICOMs are listed anew and matched by list and name, as the rows carry no arrow id. Two
  // arrows of one name in the same list therefore both open the first.
  for (const BoxIcom& icom : BoxIcoms(g_activityBox)) {
    if (ListOfRole(icom.role) == list && icom.name == row) {
      EditGlossaryEntry(icom.arrow);
      return;
    }
  }
}

int16_t DefineActivityHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    StartDefineActivity();
    return 1;
  }
  // This has to come before the test for kDialogItemUsed, which would drop every double-click.
  if (code == shell::kDialogDoubleClick && item >= kInputList && item <= kMechanismList) {
    DefineListedIcom(item);
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == win::IDOK) {
    SetActivityDefinition(g_activityBox, ControlText(kActivityDefinition).c_str());
    std::string organization = ControlText(kActivityOrganization);
    // The definition is stored at full length, but the organization keeps its first 254
    // characters: a text of 300 loses the last 46.
    if (organization.size() > kOrganizationLength) organization.resize(kOrganizationLength);
    SetActivityOrganization(g_activityBox, organization.c_str());
    shell::EndCurrentDialog(1);
  } else if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(0);
  }
  return 1;
}

bool IsNodeWithCode(ObjectId object, int32_t code) {
  return api::QueryObjectKind(object) == store::ObjectKind::Node && method::GetMethodObjectCode(object) == code;
}

bool IsRegionWithId(ObjectId object, uint32_t id) {
  uint32_t code = 0;
  return api::QueryObjectKind(object) == store::ObjectKind::Region && api::GetRegionId(object, &code) &&
         code == id;
}

}  // namespace

int16_t RunGlossaryBrowser() {
  BrowserState& s = Browser();
  // The flag covers exactly the modal run, so a define dialog opened from the browser sees it set
  // and one opened later does not.
  s.open = true;
  const int16_t result = shell::RunModalDialog(kBrowserDialog, BrowserHandler, 0);
  s.open = false;
  return result;
}

void WriteGlossaryReport() {
  const BrowserState& s = Browser();
  // The string buffer is shared: the title writer loads its own format.
  const std::string title = api::GetStringResource(kGlossaryTitleId);
  exchange::WriteReportTitle(title.c_str());
  exchange::WriteReportLineEnd();
  std::vector<int32_t> ids;
  // The ids are copied or gathered before any entry is written, so writing cannot disturb the
  // store's single iteration cursor.
  if (s.reportListedOnly) {
    ids = s.listed;
  } else {
    for (int32_t id = FirstGlossaryEntry(kGlossaryAllTypes); id; id = NextGlossaryEntry(kGlossaryAllTypes))
      ids.push_back(id);
  }
  // Both sources pass through this filter: an unlinked entry is left out of the report even if the
  // browser lists it.
  for (int32_t id : ids)
    if (IsGlossaryEntryLinked(id)) WriteReportEntry(id);
}

void DefineIcom(ObjectId object) {
  // Accepts an ICOM label node or an ICOM code region; for anything else no dialog opens.
  if (!IsNodeWithCode(object, method::kCodeLabelNode) && !IsRegionWithId(object, method::kRegionIcomCode))
    return;
  // The handler finds its object through the global, so the earlier value is saved and put back
  // after the modal run, in case another define dialog was using it.
  const ObjectId previous = g_icomObject;
  g_icomObject = object;
  shell::RunModalDialog(kDefineIcomDialog, DefineIcomHandler, 0);
  g_icomObject = previous;
}

void DefineActivity(ObjectId box) {
  if (!IsNodeWithCode(box, method::kCodeActivityBox)) return;
  const ObjectId previous = g_activityBox;
  g_activityBox = box;
  shell::RunModalDialog(kDefineActivityDialog, DefineActivityHandler, 0);
  g_activityBox = previous;
}

ObjectId GetObjectArrow(ObjectId object) {
  switch (api::QueryObjectKind(object)) {
    case store::ObjectKind::Connector:
      return object;
    case store::ObjectKind::Region:
      // A code region has no arrows itself; those of the node that owns it are searched. Other
      // regions give 0.
      return IsRegionWithId(object, method::kRegionIcomCode) ? FirstArrowOf(api::GetOwningNode(object), false)
                                                              : 0;
    case store::ObjectKind::Node: {
      // A label tied to an arrow is joined to its attach point by the
      // squiggle only: the arrow is the one passing through that point.
      ObjectId anchor = 0;
      if (GetLabelAnchor(object, &anchor) && anchor) return FirstArrowOf(anchor, true);
      ObjectId rep = 0;
      const bool port = api::GetObjectRepId(object, &rep) && rep != 0;
      // A node with a rep object, or an ICOM label node, takes the first of its own connectors
      // that is not a squiggle. Any other node names no single arrow and gives 0.
      if (port || method::GetMethodObjectCode(object) == method::kCodeLabelNode)
        return FirstArrowOf(object, false);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace idef0

/*
 * Numbers the activity boxes of IDEF0 pages and keeps the labels that show those numbers, and the
 * pages below them, in step. A box's number exists only as the text of its label region:
 * GetBoxNumber parses it back, and BoxNumberPrefix and BoxNumberText compose it from the page's
 * node label and the numbering style. A changed number goes through SetBoxNumberAndRelabel, which
 * writes the box first and then walks down its child pages. Dialog 505 passes its result through
 * one shared state, and refining queues boxes that RenumberRefinedBoxes numbers later. The last
 * part maintains the detail reference labels below the boxes.
 */
#include "idef0/activity_boxes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dictionary/dictionary_hooks.h"
#include "idef0/arrow_labels.h"
#include "idef0/command_guards.h"
#include "idef0/idef0.h"
#include "idef0/page_attributes.h"
#include "idef0/page_setup.h"
#include "method/deferred_task.h"
#include "method/method_codes.h"
#include "method/method_layer_seams.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "method/paste_rules.h"
#include "method/style_record.h"
#include "method/undo_groups.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace idef0 {

namespace {

using method::GetOption;

constexpr int32_t kCodeActivityBox = method::kCodeActivityBox;
// One point in FixedCoord units.
constexpr FixedCoord kPoint = 32768;

// Strings.
constexpr uint16_t kReferencePagePrefixId = 62238;  // "P"
constexpr uint16_t kBoxNumberNameId = 62474;
constexpr uint16_t kRangeWarningId = 62495;
constexpr uint16_t kDialogFailedId = 62496;
constexpr uint16_t kPlaceBoxesPromptId = 64002;
constexpr uint16_t kPlaceTooFewId = 64003;
constexpr uint16_t kMaximumExceededId = 64004;
constexpr uint16_t kRefineMaximumExceededId = 64265;
constexpr uint16_t kTopBoxPromptId = 64266;
constexpr uint16_t kNotUniqueId = 64267;
constexpr uint16_t kNotSyntacticId = 64268;
constexpr uint16_t kLastDigitId = 64269;
constexpr uint16_t kExceedsMaximumId = 64270;
constexpr uint16_t kNumberTakenId = 64271;

// Dialog 505 and its items.
constexpr uint16_t kRenumberDialog = 505;
constexpr uint16_t kItemLastDigit = 4;
// The three radio buttons must keep consecutive ids, because they are checked and searched as the
// range from kItemChange to kItemRenumberAll. Their ids also serve as the dialog's result, so they
// must differ from 0 and IDCANCEL.
constexpr uint16_t kItemChange = 5;
constexpr uint16_t kItemSwap = 6;
constexpr uint16_t kItemRenumberAll = 7;
constexpr uint16_t kItemChangeField = 8;
constexpr uint16_t kItemSwapField = 9;

// The numbering style. For box 3 on page A12, style 0 gives "A123", style 1 gives "3" and style 2
// gives "1.2.3".
int16_t Style() { return static_cast<int16_t>(GetOption(2)); }
int16_t MaximumBoxes() { return static_cast<int16_t>(GetOption(4)); }

// Copies text into a caller's buffer of that capacity, cut and terminated.
void CopyOut(const std::string& text, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return;
  // One byte is kept for the terminator: with a capacity of 4, "A123" comes out as "A12".
  const size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

std::string Decimal(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
  return text;
}

std::string Format(uint16_t id, int32_t n) {
  char text[160];
  // The resource string itself is the format, so it must hold exactly one integer conversion.
  std::snprintf(text, sizeof text, api::GetStringResource(id), static_cast<int>(n));
  return text;
}

// The page's activity boxes in list order.
std::vector<ObjectId> PageBoxes(ObjectId page) {
  // Callers get a copy of the list, so they can change boxes while going through it. Only direct
  // children of the page are looked at, and an id that is not a page gives an empty list.
  std::vector<ObjectId> boxes;
  if (!store::IsPage(page)) return boxes;
  for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node; node = store::GetNextSibling(node))
    if (method::IsActivityBox(node)) boxes.push_back(node);
  return boxes;
}

ObjectId FirstRegionWithId(ObjectId owner, uint32_t id) {
  const std::vector<ObjectId> found = method::RegionsWithCode(owner, id);
  return found.empty() ? 0 : found.front();
}

std::string BoxText(ObjectId box) {
  char text[kBoxNumberTextCapacity];
  // GetBoxNumberText empties the buffer before it looks for the label, so a box without one gives
  // an empty string here.
  GetBoxNumberText(box, text);
  return text;
}

std::string Prefix(ObjectId page) {
  char prefix[kBoxNumberTextCapacity];
  BoxNumberPrefix(page, prefix, sizeof prefix);
  return prefix;
}

std::string NumberText(ObjectId page, int16_t n) {
  char text[kBoxNumberTextCapacity];
  BoxNumberText(page, n, text, sizeof text);
  return text;
}

// Cuts toward zero to a multiple of kPoint: 100000 becomes 98304, and -100000 becomes -98304.
FixedCoord WholePoints(FixedCoord value) { return value / kPoint * kPoint; }

// A text node of the estimated size at the point, made a region of the
// owner with that id; 0 when it cannot be made.
ObjectId CreateTextRegion(ObjectId owner, uint32_t id, const char* text, FixedCoord x, FixedCoord y) {
  FixedCoord width = 0, height = 0;
  method::EstimateTextSize(text, &width, &height);
  const ObjectId node = api::CreateNodeWithText(api::GetContainer(owner), x, y, width, height, text);
  if (node == 0) return 0;
  if (!api::MakeIntoRegion(node, owner)) {
    // A node that could not be attached would stay on the page as loose text, so it is deleted
    // before failure is reported.
    api::DeleteDiagramObject(node);
    return 0;
  }
  api::SetRegionId(node, id);
  return node;
}


// ---- relabelling ----

// The child page of the box and every page below it take their labels and
// numbers from the box; a page met a second time (a damaged file can make
// a page its own ancestor) is left alone.
void RelabelBelow(ObjectId box, std::set<ObjectId>* visited) {
  const ObjectId child = method::GetChildPage(box);
  if (!store::IsPage(child) || !visited->insert(child).second) return;
  // The child's label has to be derived first, because Prefix reads it on the next line.
  method::DeriveChildPageLabel(child);
  const std::string prefix = Prefix(child);
  for (ObjectId each : PageBoxes(child)) {
    // The box keeps its own number and only the part before it is replaced: in style 0, a box
    // showing A13 on a page now labelled A2 becomes A23. This must precede the recursion, which
    // derives the next page's label from this box.
    SetBoxNumberText(each, (prefix + Decimal(GetBoxNumber(each))).c_str());
    RelabelBelow(each, visited);
  }
}

// ---- the top box ----

// The top page's box is numbered by its text, which also renames the page.
void EditTopBoxNumber(ObjectId box) {
  const ObjectId page = api::GetContainer(box);
  const std::string shown = BoxText(box);
  char entry[256] = {};
  // Style 1 stores only the last digit, so an "A" is put in front for the user to edit: a stored
  // "0" is shown as "A0".
  CopyOut(Style() == 1 ? "A" + shown : shown, entry, sizeof entry);
  if (!api::AskForString(api::GetStringResource(kTopBoxPromptId), entry, sizeof entry)) return;
  std::string text = entry;
  if (text.empty() || text == (Style() == 1 ? "A" + shown : shown)) return;
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  // In style 1 only the last character goes back into the label; the other styles store the whole
  // entry.
  const std::string stored = Style() == 1 ? text.substr(text.size() - 1) : text;
  // Other boxes are compared with both the typed and the stored form. This check and the syntax
  // check come before the first write, so a refused entry leaves page and box as they were.
  for (ObjectId other : PageBoxes(page)) {
    if (other != box && (BoxText(other) == text || BoxText(other) == stored)) {
      api::ShowErrorBox(api::GetStringResource(kNotUniqueId));
      return;
    }
  }
  std::string plain;
  if (!method::ParseNodeNumber(text, &plain)) {
    api::ShowErrorBox(api::GetStringResource(kNotSyntacticId));
    return;
  }
  // The page's label is the parent of the number entered: "A0" gives "A-0", "A3" gives "A0" and
  // "A32" gives "A3".
  std::string label;
  if (plain == "A0")
    label = "A-0";
  else
    label = plain.substr(0, plain.size() - 1) == "A" ? "A0" : plain.substr(0, plain.size() - 1);
  method::SetPageNodeLabel(page, label.c_str());
  SetBoxNumberAndRelabel(box, stored.c_str());
}

// ---- dialog 505 ----

struct RenumberDialogState {
  // The box's present number without its sign, shown in the dialog's text line.
  int16_t boxNumber;
  uint16_t choice;  // the radio button checked
  int16_t number;   // the number read on OK
};
// Carries data between RunRenumberDialog and its handler. It is set afresh before each run, and
// its number is valid only after OK with Change or Swap.
RenumberDialogState g_renumber;

// The edit field that belongs to a button, or 0 for Renumber All, which has none; callers take 0
// as nothing to select or clear.
uint16_t FieldOf(uint16_t choice) {
  return choice == kItemChange ? kItemChangeField : choice == kItemSwap ? kItemSwapField : 0;
}

void SelectField(uint16_t field) {
  if (field == 0) return;
  shell::FocusControl(field);
  // The whole text is selected so that typing replaces it.
  shell::SelectControlText(field, 0, 32767);
}

void Choose(uint16_t choice) {
  // Only a real change of button clears the field left behind; choosing the same button again
  // keeps what was typed.
  if (choice != g_renumber.choice)
    if (const uint16_t previous = FieldOf(g_renumber.choice)) shell::SetControlText(previous, "");
  g_renumber.choice = choice;
  shell::CheckRadioControl(kItemChange, kItemRenumberAll, choice);
  SelectField(FieldOf(choice));
}

// The number of the chosen field, when it lies within the box numbers
// allowed; otherwise a warning naming the field, which stays selected.
bool ReadChosenNumber() {
  const uint16_t field = FieldOf(g_renumber.choice);
  char text[256] = {};
  shell::GetControlString(field, text);
  // Text without a leading number reads as 0 and so fails the range test below; "3x" reads as 3.
  const long value = std::strtol(text, nullptr, 10);
  // The limit is one or two digits, not the page maximum. With a maximum of 6 an 8 passes here,
  // and ChangeBoxNumber then asks the user to confirm it.
  const int16_t high = HasWideBoxNumbering() ? 99 : 9;
  if (value < 1 || value > high) {
    char message[200];
    std::snprintf(message, sizeof message, api::GetStringResource(kRangeWarningId),
                  std::string(api::GetStringResource(kBoxNumberNameId)).c_str(), 1, static_cast<int>(high));
    api::ShowWarningBox(message);
    SelectField(field);
    return false;
  }
  g_renumber.number = static_cast<int16_t>(value);
  return true;
}

int16_t RenumberDialogHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  switch (code) {
    case shell::kDialogInit:
      g_renumber.choice = kItemChange;
      shell::CheckRadioControl(kItemChange, kItemRenumberAll, kItemChange);
      shell::SetControlText(kItemLastDigit, Format(kLastDigitId, g_renumber.boxNumber).c_str());
      SelectField(kItemChangeField);
      return 0;
    case shell::kDialogItemUsed:
      switch (item) {
        case kItemChange:
        case kItemSwap:
        case kItemRenumberAll:
          Choose(item);
          return 1;
        case kItemChangeField:
        case kItemSwapField: {
          // A click into a field chooses its button and empties the other.
          const uint16_t choice = item == kItemChangeField ? kItemChange : kItemSwap;
          // The button is set directly and not through Choose, which would also move the focus and
          // select the field's whole text under the user's click.
          shell::CheckRadioControl(kItemChange, kItemRenumberAll, choice);
          shell::SetControlText(item == kItemChangeField ? kItemSwapField : kItemChangeField, "");
          g_renumber.choice = choice;
          return 1;
        }
        case win::IDOK:
          g_renumber.choice = shell::FindCheckedControl(kItemChange, kItemRenumberAll);
          // Renumber All needs no number. For the other two a bad number returns without ending
          // the dialog, so the user can correct it.
          if (g_renumber.choice != kItemRenumberAll && !ReadChosenNumber()) return 1;
          shell::EndCurrentDialog(static_cast<int16_t>(g_renumber.choice));
          return 1;
        case win::IDCANCEL:
          shell::EndCurrentDialog(win::IDCANCEL);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void RunRenumberDialog(ObjectId box) {
  // The state must be filled before the dialog runs, since the init message already shows
  // boxNumber.
  g_renumber = RenumberDialogState{static_cast<int16_t>(std::abs(GetBoxNumber(box))), kItemChange, 0};
  const int16_t result = shell::RunModalDialog(kRenumberDialog, RenumberDialogHandler, 0);
  // 0 means the dialog could not be run. Cancel gives IDCANCEL, which matches none of the branches
  // below, so nothing is changed.
  if (result == 0) {
    api::ShowErrorBox(api::GetStringResource(kDialogFailedId));
    return;
  }
  if (result == kItemChange)
    ChangeBoxNumber(box, g_renumber.number);
  else if (result == kItemSwap)
    SwapBoxNumber(box, g_renumber.number);
  else if (result == kItemRenumberAll)
    RenumberBoxesLeftToRight();
}

// ---- reference labels ----

std::string ReferenceText(ObjectId child, int16_t style) {
  // Style 1 gives the page number, such as "P. 4"; style 2 gives the node label; any other style
  // reaching the end gives the C-number.
  if (style == 1) {
    int16_t number = 0;
    api::GetPageNumber(child, &number);
    char text[64];
    std::snprintf(text, sizeof text, "%s. %d", api::GetStringResource(kReferencePagePrefixId), number);
    return text;
  }
  if (style == 2) return method::GetPageNodeLabel(child);
  char* cnumber = GetPageCNumber(child);
  std::string text = cnumber ? cnumber : "";
  // GetPageCNumber hands over a buffer that is freed here, after its text was copied. A null
  // result gives an empty text, which makes UpdateBoxReferenceLabel remove the label.
  if (cnumber) store::FreeFarBuffer(cnumber);
  return text;
}

void RefreshParentReference(ObjectId page, bool wanted) {
  const ObjectId box = api::GetPageParentNode(page);
  // The parent box is looked up from the child page and redone in the current style; a page
  // without a parent box needs nothing.
  if (box != 0 && wanted) UpdateBoxReferenceLabel(box, GetDetailReferenceStyle());
}

}  // namespace

// ---- reading numbers ----

ObjectId GetBoxNumberText(ObjectId box, char* out) {
  // A buffer passed in must hold kBoxNumberTextCapacity characters. It may be null when only the
  // label's id is wanted.
  if (out) out[0] = 0;
  const ObjectId label = FirstRegionWithId(box, method::kRegionBoxNumber);
  if (label == 0 || out == nullptr) return label;
  int16_t length = static_cast<int16_t>(kBoxNumberTextCapacity - 1);
  api::CopyObjectText(label, out, kBoxNumberTextCapacity, &length);
  return label;
}

int16_t GetBoxNumber(ObjectId box) {
  const std::string text = BoxText(box);
  // Context forms count as number 0: three characters with a dash in the middle, such as "A-0", or
  // two that start with a dash, such as "-0". A box without text also reads as 0.
  if (text.empty() || (text.size() == 3 && text[1] == '-') || (text.size() == 2 && text[0] == '-'))
    return 0;
  // Here the number is the last character: "A23" gives 3. Only style 2 text goes on to the last
  // dotted part, so that "1.2.12" gives 12 and not 2.
  if (text.size() == 1 || text[0] == 'A' || Style() != 2) return static_cast<int16_t>(text.back() - '0');
  const std::string last(method::LastLabelComponent(text));
  return static_cast<int16_t>(std::strtol(last.c_str(), nullptr, 10));
}

ObjectId FindBoxByNumber(ObjectId page, int16_t n) {
  // The search does not stop at the first match, so when two boxes share a number the later one in
  // list order is returned.
  ObjectId found = 0;
  for (ObjectId box : PageBoxes(page))
    if (std::abs(GetBoxNumber(box)) == n) found = box;
  return found;
}

int16_t IsBoxNumberTaken(ObjectId page, const char* text) {
  const std::string wanted = text ? text : "";
  for (ObjectId box : PageBoxes(page))
    if (BoxText(box) == wanted) return 1;
  return 0;
}

// ---- composing numbers ----

void BoxNumberPrefix(ObjectId page, char* out, size_t capacity) {
  const std::string label = method::GetPageNodeLabel(page);
  const int16_t style = Style();
  std::string prefix;
  // A page without a label and a master page give no prefix, so their boxes show the bare number.
  if (label.empty() || method::IsMasterLabelPage(page)) {
    prefix.clear();
  } else if (label == "A-0") {
    // This is already the complete number of the page's box 0, since BoxNumberText adds no digit
    // when n is 0.
    prefix = style == 0 ? "A0" : "0";
  } else if (label.size() == 3 && label[0] == 'A' && label[1] == '-') {
    // A context page above A-0: its box 0 belongs to the level below.
    prefix = std::string(style == 0 ? "A-" : "-") + static_cast<char>(label[2] - 1);
  } else if (label == "A0") {
    // Boxes of page A0 are numbered A1, A2 and so on, not A01, so the 0 is dropped.
    prefix = style == 0 ? "A" : "";
  } else if (label[0] == 'A' && label.size() > 1 && label[1] != '-') {
    if (style == 0) {
      prefix = label;
    } else if (style == 2) {
      // Each digit of the label becomes a part of its own: "A12" gives "1.2.". Style 1 matches
      // neither branch and leaves the prefix empty.
      for (size_t i = 1; i < label.size(); ++i) (prefix += label[i]) += '.';
    }
  } else if (label[0] == 'B') {
    if (style == 0)
      prefix = method::DottedLabelToPlain(label);
    else if (style == 2)
      prefix = label.substr(1) + ".";
  }
  CopyOut(prefix, out, capacity);
}

void BoxNumberText(ObjectId page, int16_t n, char* out, size_t capacity) {
  // Number 0 is the prefix alone. On a page such as A-0, a positive number follows the page's
  // label instead, because the prefix there is a finished number: box 2 is "A-02" in style 0 and
  // "-02" in the others.
  const std::string label = method::GetPageNodeLabel(page);
  std::string text;
  if (n == 0)
    text = Prefix(page);
  else if (label.size() == 3 && label[0] == 'A' && label[1] == '-')
    text = (Style() == 0 ? label : label.substr(1)) + Decimal(n);
  else
    text = Prefix(page) + Decimal(n);
  CopyOut(text, out, capacity);
}

int16_t HasWideBoxNumbering() { return MaximumBoxes() > 9 ? 1 : 0; }

int16_t NextBoxNumber(ObjectId page, int16_t* count) {
  const std::vector<ObjectId> boxes = PageBoxes(page);
  // The count covers the boxes present now, without the one about to be made; callers compare it
  // with the maximum.
  if (count) *count = static_cast<int16_t>(boxes.size());
  const std::string label = method::GetPageNodeLabel(page);
  // The first box of a page whose label starts with "A-" gets 0, and on other pages 1.
  if (boxes.empty()) return label.rfind("A-", 0) == 0 ? 0 : 1;
  // Two-digit numbers need both style 2 and a maximum above 9, as the other styles write a single
  // digit.
  const bool wide = Style() == 2 && HasWideBoxNumbering();
  const int cap = wide ? 99 : 9;
  // Indexed directly by box number, hence the extra place; place 0 stays unused.
  std::vector<bool> used(static_cast<size_t>(cap) + 1, false);
  int highest = 1;
  for (ObjectId box : boxes) {
    const int n = std::abs(GetBoxNumber(box));
    if (n >= 1 && n <= cap) used[static_cast<size_t>(n)] = true;
    highest = std::max(highest, n);
  }
  if (wide) {
    // Wide numbering goes on after the highest number and leaves gaps: 1, 2, 5 gives 6. When the
    // only box of page A-0 has number 0, highest is still at its starting value 1, which is the
    // result.
    const int next = label != "A-0" || boxes.size() > 1 ? highest + 1 : highest;
    return static_cast<int16_t>(std::min(next, 99));
  }
  // Single-digit numbering fills the first gap: 1, 2, 5 gives 3. With all nine taken the result is
  // 9 again, so a caller must also look at the count.
  for (int n = 1; n <= cap; ++n)
    if (!used[static_cast<size_t>(n)]) return static_cast<int16_t>(n);
  return static_cast<int16_t>(cap);
}

// ---- making boxes ----

ObjectId CreateActivityBox(FixedCoord x, FixedCoord y, const char* number) {
  const ObjectId page = api::GetCurrentPage();
  if (page == 0) return 0;
  // The box goes on the current page, in the standard size held in options 0 and 1.
  const ObjectId box = api::CreateNode(page, x, y, api::IntToFixed(GetOption(0)), api::IntToFixed(GetOption(1)), 1);
  if (box == 0) return 0;
  method::SetMethodObjectCode(box, kCodeActivityBox);
  CreateBoxNumberLabel(box, number ? number : "");
  method::ApplyDefaultStyle(box);
  return box;
}

ObjectId CreateBoxNumberLabel(ObjectId box, const char* text) {
  FixedCoord right = 0, bottom = 0, left = 0, top = 0;
  // The bounds come back in the order left, right, top, bottom.
  if (!api::GetObjectBounds(box, &left, &right, &top, &bottom)) return 0;
  const ObjectId label = CreateTextRegion(box, method::kRegionBoxNumber, text, right, bottom);
  if (label == 0) return 0;
  // The corner used above is only a starting place; this call puts the label where it belongs.
  method::AlignBoxNumberLabel(box);
  api::SetObjectFlagAndRedraw(label, store::ObjectFlag::MASK, 1);
  return label;
}

void OnBoxToolCreated(ObjectId node) {
  if (api::QueryObjectKind(node) != store::ObjectKind::Node) return;
  if (GetOption(21) != method::kMethodologyIdef0) {
    DefinePlacedBox(node);
    return;
  }
  // The size the user drew is replaced by the standard box size.
  api::SetObjectSize(node, api::IntToFixed(GetOption(0)), api::IntToFixed(GetOption(1)));
  const ObjectId page = api::GetContainer(node);
  int16_t count = 0;
  // This must run before the node gets its activity box code below, or the new node would be
  // counted too. With a maximum of 6, a node added to a page of six boxes is deleted again.
  const int16_t n = NextBoxNumber(page, &count);
  if (count >= MaximumBoxes()) {
    api::ShowErrorBox(api::GetStringResource(kMaximumExceededId));
    api::DeleteDiagramObject(node);
    return;
  }
  method::SetMethodObjectCode(node, kCodeActivityBox);
  CreateBoxNumberLabel(node, NumberText(page, n).c_str());
  method::ApplyDefaultStyle(node);
}

int16_t PlaceBoxes(int16_t n) {
  const ObjectId page = api::GetCurrentPage();
  // Nothing to place counts as success; 0 is returned only when the maximum would be exceeded, and
  // then no box has been made.
  if (n <= 0 || page == 0) return 1;
  int16_t count = 0;
  int16_t number = NextBoxNumber(page, &count);
  if (count + n > MaximumBoxes()) return 0;
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  method::GetWorkArea(page, &x, &y, &width, &height);
  // 20 points stay free on each side of the area.
  const FixedCoord innerWidth = width - 40 * kPoint, innerHeight = height - 40 * kPoint;
  // GetWorkArea's x and y are used as the centre of the area, so half the inner size is taken off
  // to reach its top-left corner.
  const FixedCoord left = WholePoints(x - innerWidth / 2), top = WholePoints(y - innerHeight / 2);
  // The boxes form a diagonal from top left to bottom right with n + 1 equal steps. For three
  // boxes on an inner width of 600 points, dx is 150 points and they stand 150, 300 and 450 points
  // from the left.
  const FixedCoord dx = WholePoints(innerWidth / (n + 1)), dy = WholePoints(innerHeight / (n + 1));
  for (int16_t k = 1; k <= n; ++k) {
    const ObjectId box = CreateActivityBox(left + k * dx, top + k * dy, NumberText(page, number).c_str());
    DefinePlacedBox(box);
    // Asked again after each box, because the one just made now occupies its number.
    number = NextBoxNumber(page, nullptr);
  }
  return 1;
}

int16_t PromptPlaceBoxes() {
  const int16_t maximum = MaximumBoxes();
  // Three boxes are suggested, or the maximum when that is smaller.
  int16_t value = std::min<int16_t>(3, maximum);
  if (!api::AskForInteger(Format(kPlaceBoxesPromptId, maximum).c_str(), &value)) return 1;
  WaitCursor wait;
  if (value < 1)
    api::ShowErrorBox(api::GetStringResource(kPlaceTooFewId));
  else if (!PlaceBoxes(value))
    api::ShowErrorBox(api::GetStringResource(kMaximumExceededId));
  return 1;
}

// ---- changing numbers ----

ObjectId SetBoxNumberText(ObjectId box, const char* text) {
  const ObjectId label = FirstRegionWithId(box, method::kRegionBoxNumber);
  // Without a label nothing is changed, and the linked dictionary record is not renamed either.
  if (label == 0) return 0;
  const char* number = text ? text : "";
  api::SetObjectText(label, number);
  // The label keeps the size of its text, so that a longer number still
  // shows whole in the corner.
  FixedCoord width = 0, height = 0;
  method::EstimateTextSize(number, &width, &height);
  api::SetObjectSize(label, width, height);
  method::AlignBoxNumberLabel(box);
  dictionary::RenameLinkedRecord(box, number, 1);
  return label;
}

void SetBoxNumberAndRelabel(ObjectId box, const char* text) {
  // The box's own text has to be written first, since the pages below take their labels from it.
  SetBoxNumberText(box, text);
  RelabelChildPages(box);
}

void SetBoxNumberDigit(ObjectId box, int16_t n) {
  // Box numbers are never negative; a negative digit would write a
  // character below '0'.
  if (n < 0) return;
  std::string text = BoxText(box);
  if (Style() == 2) {
    // Only the last dotted part is replaced: "1.2.3" with 12 becomes "1.2.12". Text without a dot
    // is replaced as a whole.
    const size_t dot = text.rfind('.');
    text = (dot == std::string::npos ? std::string() : text.substr(0, dot + 1)) + Decimal(n);
  } else {
    // The other styles have room for one character, so 10 and above are written as 9. "A23" with 5
    // becomes "A25".
    const char digit = n >= 10 ? '9' : static_cast<char>('0' + n);
    if (text.empty())
      text = digit;
    else
      text.back() = digit;
  }
  SetBoxNumberAndRelabel(box, text.c_str());
}

void ShiftBoxNumber(ObjectId box, int16_t delta) {
  const int n = std::abs(GetBoxNumber(box)) + delta;
  // A shift that would end at 0 or below leaves the box as it is.
  if (n > 0) SetBoxNumberDigit(box, static_cast<int16_t>(n));
}

void RelabelChildPages(ObjectId box) {
  // One set serves the whole walk, which is what stops it when pages form a loop.
  std::set<ObjectId> visited;
  RelabelBelow(box, &visited);
}

int16_t RenumberBox(ObjectId box) {
  if (!method::IsActivityBox(box)) return 1;
  WaitCursor wait;
  if (api::GetContainer(box) == FindTopDiagramPage())
    EditTopBoxNumber(box);
  else if (GetBoxNumber(box) >= 0)
    RunRenumberDialog(box);
  // The pages are sorted after the change because renumbering a box can relabel the pages below
  // it.
  idef0::SortPagesByNodeNumber();
  return 1;
}

void ChangeBoxNumber(ObjectId box, int16_t n) {
  if (n > MaximumBoxes()) {
    if (!api::ConfirmYesNo(api::GetStringResource(kExceedsMaximumId))) return;
    if (n > 9) n = 9;
  }
  const ObjectId page = api::GetCurrentPage();
  if (HasWideBoxNumbering()) {
    const ObjectId other = FindBoxByNumber(page, n);
    // With wide numbering no other box moves; after a yes both boxes carry the number until one is
    // changed.
    if (other != 0 && other != box && !api::ConfirmYesNo(api::GetStringResource(kNumberTakenId))) return;
  } else {
    // Room is made above n: the run of numbered boxes from n up to the box's
    // own old number moves up by one, the highest first.
    const int16_t old = static_cast<int16_t>(std::abs(GetBoxNumber(box)));
    std::vector<ObjectId> run;
    // The run ends at the box's old number, at the first gap, or before 9, which has no next
    // digit. With boxes 1 to 5, changing 4 to 2 moves 3 to 4 and 2 to 3; changing 2 to 4 moves 5
    // to 6 and 4 to 5. It is collected before any shift, because the lookup goes by the numbers
    // being changed.
    for (int16_t k = n; k < 9 && k != old; ++k) {
      const ObjectId at = FindBoxByNumber(page, k);
      if (at == 0) break;
      run.push_back(at);
    }
    for (auto it = run.rbegin(); it != run.rend(); ++it) ShiftBoxNumber(*it, 1);
  }
  SetBoxNumberDigit(box, n);
}

void SwapBoxNumber(ObjectId box, int16_t n) {
  const int16_t old = static_cast<int16_t>(std::abs(GetBoxNumber(box)));
  // Both the old number and the other box are found before either label is written. When no box
  // has number n, this one simply takes it.
  const ObjectId other = FindBoxByNumber(api::GetCurrentPage(), n);
  if (other != 0 && other != box) SetBoxNumberDigit(other, old);
  SetBoxNumberDigit(box, n);
}

void RenumberBoxesLeftToRight() {
  struct Placed {
    ObjectId box;
    FixedCoord x, y;
  };
  std::vector<Placed> boxes;
  for (ObjectId box : PageBoxes(api::GetCurrentPage())) {
    Placed p{box, 0, 0};
    api::GetObjectCenter(box, &p.x, &p.y);
    boxes.push_back(p);
  }
  // Boxes standing one above the other are numbered from the top; boxes
  // at the same place keep their list order.
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const Placed& a, const Placed& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // Numbers follow position alone and old ones are ignored: boxes in list order at x 300, 100 and
  // 200 get 3, 1 and 2.
  int16_t n = 1;
  for (const Placed& p : boxes) SetBoxNumberDigit(p.box, n++);
}

// ---- refine ----

int16_t HandleBeforeRefine(ObjectId box) {
  const ObjectId child = method::GetChildPage(box);
  if (!store::IsPage(child)) return 1;
  // The nodes are listed before any is touched, as deleting one would break the walk along its
  // siblings.
  std::vector<ObjectId> nodes;
  for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(child)); node; node = store::GetNextSibling(node))
    nodes.push_back(node);
  std::vector<ObjectId> boxes;
  for (ObjectId node : nodes) {
    if (api::QueryObjectKind(node) != store::ObjectKind::Node) continue;  // gone with an earlier one
    uint32_t length = 0;
    if (method::IsActivityBox(node)) {
      boxes.push_back(node);
    } else if (method::GetMethodObjectCode(node) != method::kCodeLabelNode &&
               !store::GetAttributeItemSize(node, kItemAnchorLinks, &length)) {
      // Nodes that are neither activity boxes nor label nodes, and carry no anchor link item, are
      // removed from the child page.
      api::DeleteDiagramObject(node);
    } else if (store::IsPortNode(node)) {
      // Reached only by nodes the test above spared. The port stays but loses its link to the
      // master, its text link and its ICOM code, and then its visible arrows; hidden arrows
      // remain.
      UnlinkFromMaster(node);
      store::DeleteAttributeItem(node, kItemTextLink);
      UpdateIcomCodeLabel(node, "");
      api::IdList arrows;
      api::ListNodeConnectors(node, &arrows);
      // The ids are copied out so that the list can be freed before the arrows are deleted.
      std::vector<ObjectId> shown;
      for (int16_t i = 0; i < arrows.count; ++i)
        if (!method::IsHiddenArrow(arrows.ids[i])) shown.push_back(arrows.ids[i]);
      api::FreeIdList(&arrows);
      for (ObjectId arrow : shown) api::DeleteDiagramObject(arrow);
    }
  }
  // The boxes are only queued here; RenumberRefinedBoxes numbers them afterwards.
  method::QueueForRenumbering(boxes);
  return 1;
}

int16_t RenumberRefinedBoxes() {
  method::MethodSettings& settings = method::GetMethodSettings();
  // The hook is taken off first so that the job runs only once for each refine.
  api::SetOnTimerHook(nullptr);
  method::ContinueUndoGroup();
  if (settings.RefineList != nullptr && settings.RefineListCount > 0) {
    // The job runs a tick after the command: a listed id may have been
    // deleted or moved meanwhile and is then left alone.
    const ObjectId page = api::GetCurrentPage();
    std::vector<ObjectId> boxes;
    for (int16_t i = 0; i < settings.RefineListCount; ++i) {
      const ObjectId id = settings.RefineList[i];
      if (method::IsActivityBox(id) && api::GetContainer(id) == page &&
          std::find(boxes.begin(), boxes.end(), id) == boxes.end())
        boxes.push_back(id);
    }
    // All listed boxes lose their code first, so NextBoxNumber does not see their old numbers. If
    // the page has box 1 and two refined boxes carry 1 and 2, those two become 2 and 3.
    for (ObjectId box : boxes) method::SetMethodObjectCode(box, 0);
    int16_t count = 0;
    const std::string prefix = Prefix(page);
    for (ObjectId box : boxes) {
      const int16_t n = NextBoxNumber(page, &count);
      // The code is given back one box at a time, so that the next call of NextBoxNumber counts
      // this box and its new number.
      method::SetMethodObjectCode(box, kCodeActivityBox);
      SetBoxNumberAndRelabel(box, (n == 0 ? prefix : prefix + Decimal(n)).c_str());
    }
    if (!boxes.empty() && count > MaximumBoxes())
      api::ShowErrorBox(api::GetStringResource(kRefineMaximumExceededId));
  }
  // The list is owned by the settings and used up here; it is freed and cleared even when no box
  // was numbered, so the next refine starts empty.
  if (settings.RefineList) api::FreeFarBuffer(settings.RefineList);
  settings.RefineList = nullptr;
  settings.RefineListCount = 0;
  idef0::SortPagesByNodeNumber();
  method::EndUndoGroup();
  method::ScheduleDeferredTask();
  return 1;
}

// ---- detail reference labels ----

int16_t GetDetailReferenceStyle() { return static_cast<int16_t>(GetOption(44)); }

void UpdateBoxReferenceLabel(ObjectId box, int16_t style) {
  if (!method::IsActivityBox(box)) return;
  const ObjectId child = method::GetChildPage(box);
  ObjectId label = FirstRegionWithId(box, method::kRegionDetailReference);
  // A box without a child page, or a style outside 1 to 3, gives an empty text, and an existing
  // label is then deleted.
  const std::string text = store::IsPage(child) && style >= 1 && style <= 3 ? ReferenceText(child, style) : "";
  if (text.empty()) {
    if (label) api::DeleteDiagramObject(label);
    return;
  }
  FixedCoord left = 0, right = 0, top = 0, bottom = 0;
  api::GetObjectBounds(box, &left, &right, &top, &bottom);
  if (label) {
    api::SetObjectText(label, text.c_str());
    FixedCoord width = 0, height = 0;
    method::EstimateTextSize(text.c_str(), &width, &height);
    // The new text may be longer or shorter, so the size is estimated again; a new label gets its
    // size in CreateTextRegion.
    api::SetObjectSize(label, width, height);
  } else {
    label = CreateTextRegion(box, method::kRegionDetailReference, text.c_str(), right, bottom);
    if (label == 0) return;
    // Only a new label takes the default style, so an existing one is not restyled at each
    // refresh.
    method::ApplyDefaultStyle(label);
  }
  // The label hangs below the box's bottom-right corner.
  FixedCoord width = 0, height = 0;
  // The size is read back from the label, which serves both the reused and the new one.
  api::GetObjectSize(label, &width, &height);
  api::MoveObjectTo(label, right, bottom + height / 2);
}

void RefreshReferenceLabels() {
  WaitCursor wait;
  const int16_t style = GetDetailReferenceStyle();
  std::set<ObjectId> visited;
  for (ObjectId page : method::ListDocumentPages()) {
    int16_t number = 0;
    // A page listed twice is handled once. Pages whose number cannot be read, and those numbered
    // from kFirstMasterPageNumber up, are passed over.
    if (!visited.insert(page).second || !api::GetPageNumber(page, &number) ||
        number >= method::kFirstMasterPageNumber)
      continue;
    for (ObjectId box : PageBoxes(page)) UpdateBoxReferenceLabel(box, style);
  }
}

void DeleteBoxReferenceLabel(ObjectId box) {
  // Removes all such regions, while UpdateBoxReferenceLabel works on the first one only.
  for (ObjectId label : method::RegionsWithCode(box, method::kRegionDetailReference)) api::DeleteDiagramObject(label);
}

void RefreshParentReferenceForPageNumber(ObjectId page) {
  // A page number appears only in style 1, so in other styles a new page number leaves the label
  // as it is.
  RefreshParentReference(page, GetDetailReferenceStyle() == 1);
}

void RefreshParentReferenceForNodeLabel(ObjectId page) {
  const int16_t style = GetDetailReferenceStyle();
  // Style 2 shows the node label. Style 0 is let through as well, and UpdateBoxReferenceLabel then
  // deletes a label left on the parent box.
  RefreshParentReference(page, style == 2 || style == 0);
}

void RefreshParentReferenceForCNumber(ObjectId page) {
  RefreshParentReference(page, GetDetailReferenceStyle() == 3);
}

}  // namespace idef0

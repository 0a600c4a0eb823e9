/*
 * Reads, stores and computes the label that places a page in the IDEF0 hierarchy or names its
 * kind. A page's type is kept nowhere else here: it is worked out from the stored label on each
 * call, so changing a label changes the type. Labels go down the hierarchy by appending a box
 * number and up by dropping the last digit, and the search for a box by node number goes up one
 * level and then looks through that page's boxes. The functions keep no state of their own; what
 * they share is the document store and the numbering option.
 */
#include "method/node_labels.h"

#include "idef0/frame_variables.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "idef0/page_setup.h"
#include "idef0/activity_boxes.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

// Entry i stands for page type i + 2, so the order must follow PageType from kPageFeo to
// kPagePalette. The ids are not in rising order and must not be sorted.
const uint16_t kPageTypeNames[10] = {64010, 64011, 64013, 64014, 64015,
                                     64012, 64033, 64034, 64037, 64046};

namespace {

constexpr int16_t kNodeLabelVariable = 257;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Number(int32_t n) {
  char text[16];
  snprintf(text, sizeof text, "%d", static_cast<int>(n));
  return text;
}

}  // namespace

int16_t GetPageNodeLabel(ObjectId page, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return 0;
  out[0] = 0;
  uint32_t length = 0;
  if (page == 0 || !store::GetAttributeItemSize(page, kItemNodeLabel, &length) || length == 0) return 0;
  // The item's length comes from the file: copy no more than the caller's
  // room and end the text whatever the item held.
  std::vector<char> data(length);
  store::GetAttributeItem(page, kItemNodeLabel, data.data(), length);
  size_t n = 0;
  // The test n + 1 < capacity keeps one place for the terminator; with a capacity of 1 nothing is
  // copied and out stays empty.
  while (n < length && n + 1 < capacity && data[n] != 0) {
    out[n] = data[n];
    ++n;
  }
  out[n] = 0;
  return 1;
}

// Gives an empty string both for a page without a label and for an empty label; a label longer
// than 127 characters is cut.
std::string GetPageNodeLabel(ObjectId page) {
  char label[kNodeLabelCapacity];
  GetPageNodeLabel(page, label, sizeof label);
  return label;
}

// A null text is stored as an empty label of one byte, so the item still exists afterwards and
// reading it back returns 1 with empty text.
void SetPageNodeLabel(ObjectId page, const char* text) {
  const char* label = text ? text : "";
  store::SetAttributeItem(page, kItemNodeLabel, label, static_cast<uint32_t>(std::strlen(label) + 1));
  idef0::UpdatePageVariableFields(page, kNodeLabelVariable);
  idef0::RefreshParentReferenceForNodeLabel(page);
}

// The first letter decides before the words are compared, so any text beginning with a capital A
// or B counts as a hierarchy label. A label that matches no word is a drawing.
int16_t PageTypeFromLabel(std::string_view label) {
  if (!label.empty() && label[0] == 'A') return kPagePlain;
  if (!label.empty() && label[0] == 'B') return kPageDotted;
  for (int i = 0; i < 10; ++i) {
    const char* name = api::GetStringResource(kPageTypeNames[i]);
    if (name != nullptr && label == name) return static_cast<int16_t>(i + 2);
  }
  return kPageDrawing;
}

int16_t GetPageType(ObjectId page) { return PageTypeFromLabel(GetPageNodeLabel(page)); }

int16_t IsIdef0Page(ObjectId page) {
  const int16_t type = GetPageType(page);
  return type == kPagePlain || type == kPageDotted ? 1 : 0;
}

int16_t IsMasterLabelPage(ObjectId page) { return GetPageType(page) == kPageMaster ? 1 : 0; }

// The box number plays no part below "A-0", whose child is "A0"; elsewhere box 3 on page "A12"
// gives "A123". A page that refines no box keeps its label.
void DeriveChildPageLabel(ObjectId child) {
  const ObjectId box = api::GetPageParentNode(child);
  if (box == 0) return;
  const std::string label = GetPageNodeLabel(api::GetContainer(box));
  if (IsActivityBox(box)) {
    const std::string derived =
        label == "A-0" ? std::string("A0") : AppendBoxNumberToLabel(label, idef0::GetBoxNumber(box));
    SetPageNodeLabel(child, derived.c_str());
  } else {
    // A decomposed entity or other box gives a page of its own page's type.
    SetPageNodeLabel(child, label.c_str());
  }
}

// Box 3 under "A0" gives "A3" and box 12 "B12"; box 11 under "A12" first turns the label into
// "B1.2" and gives "B1.2.11". Once dotted, a label stays dotted further down. Page-type words come
// back unchanged.
std::string AppendBoxNumberToLabel(std::string_view label, int32_t number) {
  if (label.empty() || (label[0] != 'A' && label[0] != 'B')) return std::string(label);
  if (label == "A0") return (number < 10 ? "A" : "B") + Number(number);
  std::string result(label);
  if (number > 9 && IsPlainLabel(result)) result = MakeDottedLabel(result);
  if (IsDottedLabel(result)) result += '.';
  return result + Number(number);
}

// Each digit becomes a group of its own: "A123" gives "B1.2.3". The context form keeps its tail,
// so "A-0" gives "B-0".
std::string MakeDottedLabel(std::string_view label) {
  if (label.empty() || label[0] != 'A') return std::string(label);
  std::string out = "B";
  if (label.size() > 1 && label[1] == '-') return out + std::string(label.substr(1));
  for (size_t i = 1; i < label.size(); ++i) {
    if (i > 1) out += '.';
    out += label[i];
  }
  return out;
}

// Keeps the last digit of each group, so "B1.12.3" gives "A123", the same as "B1.2.3": the way
// back is not unique.
std::string DottedLabelToPlain(std::string_view label) {
  if (label.empty() || label[0] != 'B') return std::string(label);
  std::string out = "A";
  std::string_view rest = label.substr(1);
  while (!rest.empty()) {
    const size_t dot = rest.find('.');
    const std::string_view group = rest.substr(0, dot);
    if (!group.empty()) out += group.back();
    // Must leave the loop here: npos + 1 wraps to 0, and the same rest would be taken again
    // without end.
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  return out;
}

int16_t IsPlainLabel(std::string_view label) { return !label.empty() && label[0] == 'A' ? 1 : 0; }

int16_t IsDottedLabel(std::string_view label) { return !label.empty() && label[0] == 'B' ? 1 : 0; }

// The result is a view into the caller's text and must not outlive it.
std::string_view LastLabelComponent(std::string_view label) {
  const size_t dot = label.rfind('.');
  return dot == std::string_view::npos ? label : label.substr(dot + 1);
}

// The order of the tests matters, since "A0" also has two characters: "A-0" gives "A-1", "A0"
// gives "A-0", "A3" gives "A0" and "A123" gives "A12".
int16_t ParentLabelOf(std::string_view label, std::string* out) {
  if (label.empty() || label[0] != 'A') return 0;
  if (label.size() >= 2 && label[1] == '-') {
    // Above the context page the levels count up: ...
    const char level = label.size() > 2 ? label[2] : '0';
    *out = std::string("A-") + static_cast<char>(level + 1);
  } else if (label == "A0") {
    *out = "A-0";
  } else if (label.size() == 2) {
    *out = "A0";
  } else if (label.size() > 2) {
    *out = std::string(label.substr(0, label.size() - 1));
  } else {
    return 0;  // the single letter has no place in the hierarchy
  }
  return 1;
}

// Unlike ParentLabelOf, this leaves out empty when it returns 0.
int16_t GetParentPageLabel(ObjectId page, std::string* out) {
  out->clear();
  return ParentLabelOf(GetPageNodeLabel(page), out);
}

int16_t GetContextNumber(ObjectId page, int32_t* n) {
  const std::string label = GetPageNodeLabel(page);
  if (label.compare(0, 2, "A-") != 0) return 0;
  *n = static_cast<int32_t>(std::strtol(label.c_str() + 2, nullptr, 10));
  return 1;
}

// Styles 0 and 1 take "A123" as it is; style 2 takes "1.2.3" and gives "A123". "1.12" is refused,
// because a dot is due where the 2 stands.
int16_t ParseNodeNumberInStyle(std::string_view text, int16_t style, std::string* out) {
  if (style == 0 || style == 1) {
    if (text.size() < 2 || text[0] != 'A') return 0;
    for (size_t i = 1; i < text.size(); ++i)
      if (!IsDigit(text[i])) return 0;
    *out = std::string(text);
    return 1;
  }
  if (style == 2) {
    // Single digits with single dots between them, ending on a digit.
    if (text.empty()) return 0;
    std::string plain = "A";
    for (size_t i = 0; i < text.size(); ++i) {
      const bool digitPlace = i % 2 == 0;
      if (digitPlace ? !IsDigit(text[i]) : text[i] != '.') return 0;
      if (digitPlace) plain += text[i];
    }
    // The loop accepts a dot in last place, as in "1.", so the end is tested separately.
    if (!IsDigit(text.back())) return 0;
    *out = plain;
    return 1;
  }
  return 0;
}

int16_t ParseNodeNumber(std::string_view text, std::string* out) {
  return ParseNodeNumberInStyle(text, GetOption(2), out);
}

// For "A123" the parent is "A12", and its boxes are compared with the typed text, in style 1 with
// just its last character "3". The first match in page order wins.
ObjectId FindBoxByNodeNumber(std::string_view text) {
  std::string plain, parent;
  if (!ParseNodeNumber(text, &plain) || !ParentLabelOf(plain, &parent)) return 0;
  const std::string_view typed =
      GetOption(2) == 1 && !text.empty() ? text.substr(text.size() - 1) : text;
  const ObjectId diagram = api::GetDiagramObject();
  for (ObjectId page = store::GetFirstChild(diagram); page; page = store::GetNextSibling(page)) {
    if (!store::IsPage(page) || !IsIdef0Page(page) || GetPageNodeLabel(page) != parent) continue;
    for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node;
         node = store::GetNextSibling(node)) {
      char number[idef0::kBoxNumberTextCapacity];
      if (IsActivityBox(node) && idef0::GetBoxNumberText(node, number) && typed == number) return node;
    }
  }
  return 0;
}

void SetPageTitle(ObjectId page, const char* title) {
  if (!store::IsPage(page)) return;
  std::string name;
  idef0::ComposePageName(page, title ? title : "", &name);
  int16_t number = static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
  // The number is settled before the name and number are set together; a master page already at
  // 10000 or above keeps its number.
  if (IsMasterLabelPage(page) && number < kFirstMasterPageNumber) number = idef0::NextMasterPageNumber();
  shell::SetPageNameAndNumber(page, name.c_str(), number);
  api::RedrawPageObject(page);
}

}  // namespace method

/*
 * Orders pages by node label, names pages after their parent boxes, and carries boundary arrows
 * from a page up to the box it details. CreateParent puts a new page with one box above a page
 * that has no parent; RaiseLabel takes one tunnelled label upwards towards a picked ancestor. Both
 * describe a label's arrow in a StubRecord and pass it to CreateParentArrows, which spaces the
 * stubs along the box and has CreateParentStub draw them. The page's link to its parent box is the
 * path upwards, so CreateParent sets it before it refreshes the page name.
 */
#include "idef0/page_hierarchy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "exports/exports_seams.h"
#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/command_guards.h"
#include "idef0/icom_codes.h"
#include "idef0/idef0.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "shell/page_structure.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint16_t kBridgeLossQuestionId = 59187;
constexpr uint16_t kPickPagePromptId = 191;
constexpr uint16_t kNotAncestorId = 63784;
constexpr int16_t kPageNumberVariable = 261;
// Pages numbered from here on keep their numbers when the pages are sorted.
constexpr int16_t kFirstHighPageNumber = 10000;
constexpr int16_t kGrammarNone = 3;
constexpr size_t kStubTextLimit = 255;
// Stands for a missing component when one label is shorter. It lies below every digit and below
// -10, the value of "-9", so a parent sorts before its children: B1 before B1.1.
constexpr int kLabelEnd = -100;
// Stub labels stand 100 points off the box; top and bottom ones step out
// 15 points more for each stub before them so that their texts clear.
constexpr int32_t kStubDistance = 100;
constexpr int32_t kStubStep = 15;

// Copies the ids and frees the list, so the caller must not use or free the list afterwards.
std::vector<ObjectId> Take(api::IdList* list) {
  std::vector<ObjectId> out(list->ids, list->ids + list->count);
  api::FreeIdList(list);
  return out;
}

std::vector<ObjectId> DiagramPages() {
  api::IdList list;
  api::ListDiagramPages(&list);
  return Take(&list);
}

std::vector<ObjectId> PageNodes(ObjectId page) {
  api::IdList list;
  api::ListPageNodes(page, &list);
  return Take(&list);
}

std::vector<ObjectId> NodeArrows(ObjectId node) {
  api::IdList list;
  api::ListNodeConnectors(node, &list);
  return Take(&list);
}

std::string TextOf(ObjectId object, size_t limit) {
  // One byte more than the limit, all zero, so a text cut at the limit still ends in a terminator.
  // The limit must fit an int16_t, as the length is passed as one.
  std::vector<char> buffer(limit + 1, 0);
  int16_t length = static_cast<int16_t>(limit);
  if (!api::CopyObjectText(object, buffer.data(), buffer.size(), &length)) return {};
  return std::string(buffer.data());
}

int16_t PageNumberOf(ObjectId page) {
  int16_t number = 0;
  api::GetPageNumber(page, &number);
  return number;
}

// ---- the page order ----

// The components of a label for the componentwise comparison: an 'A'
// label gives one per character (its digit value; "-d" gives -(d + 1), so
// that A-1 < A-0 < A0), a dotted 'B' label one per number between dots,
// the first being the number between the B and the first dot.
std::vector<int> LabelComponents(std::string_view label, int16_t type) {
  std::vector<int> out;
  if (label.empty()) return out;
  if (type == method::kPagePlain) {
    for (size_t i = 1; i < label.size(); ++i) {
      const char c = label[i];
      // "A-1" gives -2, "A-0" gives -1 and "A0" gives 0. The digit is consumed together with its
      // dash.
      if (c == '-' && i + 1 < label.size() && std::isdigit(static_cast<unsigned char>(label[i + 1]))) {
        out.push_back(-(label[i + 1] - '0' + 1));
        ++i;
      } else {
        out.push_back(c - '0');
      }
    }
    return out;
  }
  size_t i = 1;
  // The bound is <= so that a number after the last dot is pushed even when it is empty: "B1.12"
  // gives 1, 12 and a bare "B" gives 0.
  while (i <= label.size()) {
    int value = 0;
    while (i < label.size() && label[i] != '.') {
      // Digits are dropped once the value reaches 100000, which keeps it below 1000000 and clear
      // of overflow however long the label is.
      if (std::isdigit(static_cast<unsigned char>(label[i])) && value < 100000)
        value = value * 10 + (label[i] - '0');
      ++i;
    }
    out.push_back(value);
    ++i;  // past the dot, or past the end
  }
  return out;
}

}  // namespace

// Returns a negative, zero or positive value, as a sort needs. Both labels are first cut to
// kSortLabelLength, so labels that differ beyond that length compare equal.
int CompareNodeLabels(std::string_view a, std::string_view b) {
  a = a.substr(0, std::min(a.size(), kSortLabelLength));
  b = b.substr(0, std::min(b.size(), kSortLabelLength));
  const int16_t ta = method::PageTypeFromLabel(a), tb = method::PageTypeFromLabel(b);
  const auto hasDash = [](std::string_view s) { return s.size() > 1 && s[1] == '-'; };
  // Without a dash each character is one level of the hierarchy, so plain text order is already
  // right: A1, A11, A12, A2.
  if (ta == method::kPagePlain && tb == method::kPagePlain && !hasDash(a) && !hasDash(b))
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  // Types above kPageDotted are ordered by type alone; two labels of the same such type tie, and
  // the stable sort keeps their page order.
  if (ta > method::kPageDotted || tb > method::kPageDotted) return ta - tb;
  const std::vector<int> ca = LabelComponents(a, ta), cb = LabelComponents(b, tb);
  for (size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
    const int x = i < ca.size() ? ca[i] : kLabelEnd, y = i < cb.size() ? cb[i] : kLabelEnd;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// Does nothing while option 3 is 0. The records are collected before the first page is renumbered,
// so the renumbering cannot disturb the walk over the pages.
void SortPagesByNodeNumber() {
  if (method::GetOption(3) == 0) return;
  struct SortRecord {
    ObjectId page;
    std::string label;
  };
  std::vector<SortRecord> records;
  for (ObjectId page : DiagramPages()) {
    char label[kSortLabelLength + 1] = {};
    method::GetPageNodeLabel(page, label, sizeof label);
    records.push_back({page, label});
  }
  // Stable, so pages with equal labels keep the order in which they were listed.
  std::stable_sort(records.begin(), records.end(), [](const SortRecord& x, const SortRecord& y) {
    return CompareNodeLabels(x.label, y.label) < 0;
  });
  // Pages with high numbers are passed over and use up no number: sorted pages numbered 3, 10001,
  // 1 become 1, 10001, 2.
  int16_t next = 1;
  for (const SortRecord& r : records)
    if (PageNumberOf(r.page) < kFirstHighPageNumber) RenumberPage(r.page, next++);
  api::DiscardCachedPicture();
}

void RenumberPage(ObjectId page, int16_t n) {
  // An unchanged number ends here, which spares the refreshes of the parent reference and page
  // fields when most pages are already in place.
  if (api::QueryObjectKind(page) != store::ObjectKind::Page || PageNumberOf(page) == n) return;
  api::SetPageNumber(page, n);
  RefreshParentReferenceForPageNumber(page);
  UpdatePageVariableFields(page, kPageNumberVariable);
}

// ---- page names ----

void ParentBoxTitle(ObjectId box, std::string* out) {
  out->clear();
  // The lowest bit of the node id is dropped before it is compared with the method codes.
  const int32_t code = static_cast<int32_t>(api::GetNetNodeId(box) >> 1);
  if (code == static_cast<int32_t>(method::kRegionPort)) {
    api::IdList parts;
    api::ListSubObjects(box, &parts);
    const std::vector<ObjectId> list = Take(&parts);
    // The title is taken from the second sub-object; a port with fewer falls through to the box's
    // own text.
    if (list.size() > 1) {
      method::GetShortObjectText(list[1], out);
      return;
    }
  } else if (code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond) {
    // Trailing digits are cut from the entity name: "CUSTOMER12" gives "CUSTOMER", and a name of
    // digits alone gives an empty title. A box without the name region also gives an empty title,
    // not its own text.
    std::string name;
    if (const ObjectId region = FindRegionById(box, method::kRegionEntityName)) method::GetShortObjectText(region, &name);
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
    *out = name;
    return;
  }
  method::GetShortObjectText(box, out);
}

void RefreshPageNameFromParent(ObjectId page) {
  if (api::QueryObjectKind(page) != store::ObjectKind::Page) return;
  std::string title, name, current;
  // Without a parent box the page keeps its own title, and just the composed name is brought up to
  // date.
  if (const ObjectId box = api::GetPageParentNode(page))
    ParentBoxTitle(box, &title);
  else
    GetPageTitle(page, &title);
  ComposePageName(page, title, &name);
  GetPageName(page, &current);
  // The name is set only when it differs, so an unchanged page is not touched.
  if (name != current) SetPageName(page, name.c_str());
}

int16_t IsAncestorPage(ObjectId ancestor, ObjectId page) {
  // Guards against a loop in the parent links: a page met twice ends the climb with 0. The
  // starting page is in the set but is not tested as its own ancestor at the start.
  std::unordered_set<ObjectId> seen{page};
  for (ObjectId at = page;;) {
    const ObjectId box = api::GetPageParentNode(at);
    if (box == 0) return 0;
    at = api::GetContainer(box);
    if (at == ancestor) return 1;
    if (at == 0 || !seen.insert(at).second) return 0;
  }
}

// ---- arrow stubs ----

namespace {

// The record for a label: the first of its arrows that leads to an activity
// box and, with tunnelled set, has a tunnel at the label, without one
// otherwise.
StubRecord LabelStubRecord(ObjectId label, bool tunnelled) {
  // When no arrow qualifies, box, arrow, port and side stay 0, and callers test for that.
  StubRecord r{label, 0, 0, 0, 0};
  for (ObjectId arrow : NodeArrows(label)) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 0, &source, &destination);
    const ObjectId box = source == label ? destination : source;
    // End 1 is the arrow's destination and end 0 its source, so this is the end that lies at the
    // label.
    const int16_t end = destination == label ? 1 : 0;
    if ((ArrowHasTunnel(arrow, end) != 0) != tunnelled || !method::IsActivityBox(box)) continue;
    r.box = box;
    r.arrow = arrow;
    r.port = method::GetEndPortAt(arrow, box);
    r.side = method::GetPortSide(r.port);
    return r;
  }
  return r;
}

// The position along the box edge: x for a port on the top or bottom, y for one on the left or
// right.
FixedCoord PortAlong(const StubRecord& r) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(r.port, &x, &y);
  return r.side == method::kSideTop || r.side == method::kSideBottom ? x : y;
}

// The child port node, one level down from the box the arrow meets, that
// stands for the arrow.
ObjectId ChildPortForArrow(ObjectId box, ObjectId arrow) {
  const ObjectId child = method::GetChildPage(box);
  if (api::QueryObjectKind(child) != store::ObjectKind::Page) return 0;
  for (ObjectId node : PageNodes(child))
    if (api::GetNodeOwnedId(node) == arrow && method::ReadRepId(node) != 0) return node;
  return 0;
}

// A store::Point takes y first and then x, the reverse of the parameters here.
store::Point WholePoint(FixedCoord x, FixedCoord y) {
  return {static_cast<int16_t>(api::FixedToInt(y)), static_cast<int16_t>(api::FixedToInt(x))};
}

}  // namespace

// Returns the last stub made, or 0 when none was; RaiseLabel relies on this to go on with the new
// label.
ObjectId CreateParentArrows(ObjectId box, const StubRecord* records, int16_t count) {
  FixedCoord width = 0, height = 0;
  if (!api::GetObjectSize(box, &width, &height)) return 0;
  std::array<int32_t, 5> stubs{}, index{};
  // The stubs of each side are counted first, because the spacing depends on their number.
  for (int16_t i = 0; i < count; ++i)
    if (records[i].side >= method::kSideTop && records[i].side <= method::kSideRight) ++stubs[records[i].side];
  std::array<FixedCoord, 5> spacing{};
  // Dividing by the count plus one leaves a gap at both corners: three stubs on a box 240 wide
  // stand at 60, 120 and 180, and a single one stands at the middle.
  spacing[method::kSideTop] = width / (stubs[method::kSideTop] + 1);
  spacing[method::kSideBottom] = width / (stubs[method::kSideBottom] + 1);
  spacing[method::kSideLeft] = height / (stubs[method::kSideLeft] + 1);
  spacing[method::kSideRight] = height / (stubs[method::kSideRight] + 1);

  // Option 11 is handed to OptionsKept before it is overwritten; reversing the two lines would
  // keep the wrong value.
  OptionsKept grammar{11};
  method::SetOption(11, kGrammarNone);
  ObjectId last = 0;
  for (int16_t i = 0; i < count; ++i) {
    const StubRecord& r = records[i];
    if (r.label == 0 || r.side < method::kSideTop || r.side > method::kSideRight) continue;
    // The text of the label's ICOM code label is preferred over its own where there is one.
    const ObjectId code = GetIcomCodeLabel(r.label);
    const std::string text = TextOf(code ? code : r.label, kStubTextLimit);
    // Counted per side, from 1. It is advanced before the stub is made, so a stub that fails
    // leaves its place empty and the others do not shift.
    const int32_t k = ++index[r.side];
    const ObjectId stub = CreateParentStub(text.c_str(), box, r.side, spacing[r.side] * k,
                                           static_cast<int16_t>(k), r.label);
    if (stub == 0) continue;
    TransferIcomGlossaryEntry(r.label, stub);
    last = stub;
  }
  return last;
}

// The offset runs from the box's left edge for top and bottom and from its top edge for the other
// sides. Returns the label, or 0 when the box is not on a page or the label or arrow could not be
// made.
ObjectId CreateParentStub(const char* text, ObjectId box, int16_t side, FixedCoord offset, int16_t index,
                          ObjectId portNode) {
  const ObjectId page = api::GetContainer(box);
  FixedCoord top = 0, left = 0, bottom = 0, right = 0;
  if (api::QueryObjectKind(page) != store::ObjectKind::Page || !method::GetObjectRect(box, &top, &left, &bottom, &right))
    return 0;
  FixedCoord w = 0, h = 0;
  method::EstimateTextSize(text, &w, &h);
  // The label starts at the box's corner with an estimated size. It is styled and fitted to its
  // text first and moved afterwards, so the arrow is drawn to its final edges.
  const ObjectId label = api::CreateNodeWithText(page, left, top, w, h, text ? text : "");
  if (label == 0) return 0;
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  api::SetStandardNodeLook(label);
  method::ApplyDefaultStyle(label);
  api::FitObjectToText(label);

  const FixedCoord out = api::IntToFixed(kStubDistance);
  // The first stub of a side gets no step: stubs 1, 2 and 3 on top stand 100, 115 and 130 points
  // above the box. Left and right ones do not use the step.
  const FixedCoord step = api::IntToFixed(kStubStep) * (index > 1 ? index - 1 : 0);
  FixedCoord x = 0, y = 0;
  switch (side) {
    case method::kSideTop:
      x = left + offset;
      y = top - out - step;
      break;
    case method::kSideLeft:
      x = left - out;
      y = top + offset;
      break;
    case method::kSideBottom:
      x = left + offset;
      y = bottom + out + step;
      break;
    default:
      x = right + out;
      y = top + offset;
      break;
  }
  api::MoveObjectTo(label, x, y);

  // A straight arrow from the label's facing edge to the box edge in line
  // with it; an output leaves the box.
  FixedCoord lTop = 0, lLeft = 0, lBottom = 0, lRight = 0;
  // Read again after the move, since fitting and moving have changed the rectangle.
  method::GetObjectRect(label, &lTop, &lLeft, &lBottom, &lRight);
  store::Point atLabel{}, atBox{};
  switch (side) {
    case method::kSideTop:
      atLabel = WholePoint(x, lBottom);
      atBox = WholePoint(x, top);
      break;
    case method::kSideLeft:
      atLabel = WholePoint(lRight, y);
      atBox = WholePoint(left, y);
      break;
    case method::kSideBottom:
      atLabel = WholePoint(x, lTop);
      atBox = WholePoint(x, bottom);
      break;
    default:
      atLabel = WholePoint(lLeft, y);
      atBox = WholePoint(right, y);
      break;
  }
  const bool output = side == method::kSideRight;
  // The direction follows the side: a right-hand stub is an output from box to label, the others
  // run from label to box. The end points below must be given in the same order.
  const ObjectId arrow = output ? api::ConnectNodes(page, box, label) : api::ConnectNodes(page, label, box);
  if (arrow == 0 || !(output ? ConnectArrow(arrow, &atBox, &atLabel) : ConnectArrow(arrow, &atLabel, &atBox))) {
    api::DeleteDiagramObject(label);
    return 0;
  }
  // Without a port node there is nothing on a lower page to tie to the new arrow.
  if (portNode == 0) return label;

  // The old page's label now stands for the new arrow: what it represents,
  // the stub label, lies at the arrow's other end, and it keeps its place.
  method::SetupPortNode(portNode, label, arrow);
  // The owned end is the one at the stub label: the destination of an output, the source of the
  // rest.
  api::SetPortNodeOwnedEnd(portNode, output ? 1 : 0);
  if (method::GetOption(5) == 0) {
    if (const ObjectId code = GetIcomCodeLabel(portNode)) {
      // The old link is cut before the new one is made, so that the code label follows the stub
      // label's text.
      UnlinkFromMaster(portNode);
      LinkTexts(label, code);
      // A decomposed inner box shows the same name one level further down.
      for (ObjectId each : NodeArrows(portNode)) {
        ObjectId source = 0, destination = 0;
        api::GetConnectorEndObjects(each, 0, &source, &destination);
        // The object at the other end of the arrow; if it has a child page, the port there that
        // stands for this arrow is linked as well.
        const ObjectId far = source == portNode ? destination : source;
        if (const ObjectId below = ChildPortForArrow(far, each))
          if (const ObjectId belowCode = GetIcomCodeLabel(below)) LinkTexts(code, belowCode);
      }
    }
  }
  return label;
}

// ---- Create Parent ----

int16_t CreateParent() {
  // Needs a current page without a parent box. Returns 1 on every path, also when nothing was
  // made.
  const ObjectId page = api::GetCurrentPage();
  if (page == 0 || api::GetPageParentNode(page) != 0) return 1;
  // Asked before anything is created, so a No leaves the model as it was.
  if (exports::GetBridgeCount() > 0 && !api::ConfirmYesNo(api::GetStringResource(kBridgeLossQuestionId)))
    return 1;
  WaitCursor wait;
  std::string parentLabel;
  if (!method::GetParentPageLabel(page, &parentLabel)) return 1;
  OptionsKept kept{11, 18};

  const ObjectId parent = api::NewPage(1);
  if (parent == 0) return 1;
  SetUpNewPage(kSetUpContext);
  method::SetPageNodeLabel(parent, parentLabel.c_str());
  method::SetPageTitle(parent, "");
  method::SetPageFlag(parent, 0);
  api::RedrawPageObject(parent);

  std::string number;
  // A parent label with a dash, such as A-0, takes the box number from the new page's prefix.
  // Otherwise the number comes from the old page: its display label when option 2 is 2, else the
  // number parsed from its node label.
  if (parentLabel.size() > 1 && parentLabel[1] == '-') {
    char prefix[kBoxNumberTextCapacity] = {};
    BoxNumberPrefix(parent, prefix, sizeof prefix);
    number = prefix;
  } else if (method::GetOption(2) == 2) {
    GetDisplayNodeLabel(page, &number);
  } else {
    method::ParseNodeNumber(method::GetPageNodeLabel(page), &number);
  }
  FixedCoord area[4] = {};
  method::GetWorkArea(parent, &area[0], &area[1], &area[2], &area[3]);
  const ObjectId box = CreateActivityBox(area[0], area[1], number.c_str());
  if (box == 0) return 1;
  std::string title;
  GetPageTitle(page, &title);
  if (!title.empty()) {
    api::SetObjectText(box, title.c_str());
    SyncObjectGlossaryEntry(box);
  }
  method::SetOption(18, 0);

  std::vector<StubRecord> records;
  for (ObjectId node : PageNodes(page)) {
    if (method::GetMethodObjectCode(node) != method::kCodeLabelNode) continue;
    ObjectId anchor = 0;
    // What remains are the labels at the page's boundary, each of which may become a stub on the
    // new box.
    if (GetLabelAnchor(node, &anchor)) continue;  // it names an arrow, it is no boundary
    records.push_back(LabelStubRecord(node, false));
  }
  if (method::GetOption(5) == 0)
    std::stable_sort(records.begin(), records.end(), [](const StubRecord& a, const StubRecord& b) {
      // Grouped by side and then by position along it, so the stubs keep the order of the ports
      // below. Records with side 0 have no port, so they compare equal and PortAlong is not asked
      // about them.
      if (a.side != b.side) return a.side < b.side;
      return a.side != 0 && PortAlong(a) < PortAlong(b);
    });

  // Page and box are linked in both directions before the stubs are made and the page is named, as
  // RefreshPageNameFromParent looks up the box through this link.
  api::SetPageParentNode(page, box);
  api::SetObjectRefineId(box, page);
  api::MakeCurrentObject(box);
  CreateParentArrows(box, records.data(), static_cast<int16_t>(records.size()));
  RefreshPageNameFromParent(page);
  SortPagesByNodeNumber();
  // Comes last, when the page has its final name and its number from the sort.
  UpdateBoxReferenceLabel(box, GetDetailReferenceStyle());
  return 1;
}

// ---- Raise Label ----

int16_t RaiseLabel() {
  OptionsKept kept{11, 18};
  method::SetOption(11, kGrammarNone);
  ObjectId label = api::GetCurrentObjectId();
  ObjectId page = method::GetObjectPage(label);
  // The current object must be a label node on a page; otherwise the command ends before the user
  // is asked for a page.
  if (method::GetMethodObjectCode(label) != method::kCodeLabelNode || page == 0) return 1;
  const ObjectId picked = shell::PickPage(1, kPickPagePromptId);
  if (picked == 0) return 1;
  if (!IsAncestorPage(picked, page)) {
    api::ShowWarningBox(api::GetStringResource(kNotAncestorId));
    return 1;
  }
  WaitCursor wait;
  // The pages already visited, so that a loop in the parent links cannot keep the climb going.
  std::unordered_set<ObjectId> seen{page};
  for (;;) {
    // A label with an arrow that comes from its own page stays where it is.
    bool allTunnelled = true;
    for (ObjectId arrow : NodeArrows(label)) {
      ObjectId source = 0, destination = 0;
      api::GetConnectorEndObjects(arrow, 0, &source, &destination);
      if (!ArrowHasTunnel(arrow, destination == label ? 1 : 0)) allTunnelled = false;
    }
    // A label without arrows passes the tunnel test but yields no record, as does one whose arrows
    // reach no activity box; the zero arrow then ends the climb.
    const StubRecord record = allTunnelled ? LabelStubRecord(label, true) : StubRecord{};
    const ObjectId parentBox = api::GetPageParentNode(page);
    if (record.arrow == 0 || parentBox == 0) break;
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(record.arrow, 0, &source, &destination);
    // The record was chosen for its tunnel at this end, so the toggle removes it: the arrow now
    // continues on the parent page.
    ToggleArrowTunnel(record.arrow, destination == label ? 1 : 0);
    // One record alone, so the stub stands at the middle of its side.
    const ObjectId stub = CreateParentArrows(parentBox, &record, 1);
    RerouteAttachedArrows(label, 1, 10);
    const ObjectId parentPage = api::GetContainer(parentBox);
    api::ShowPage(parentPage);
    // Ends when no stub could be made, when the picked page is reached, or when a page comes up a
    // second time. Otherwise the new stub is the next label to raise, and must pass the same
    // tunnel test on its own page.
    if (stub == 0 || parentPage == picked || !seen.insert(parentPage).second) break;
    label = stub;
    page = parentPage;
  }
  return 1;
}

}  // namespace idef0

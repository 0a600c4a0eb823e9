// The node tree: every activity box of the IDEF0 hierarchy as one line of
// text on a page of its own, laid out as an outline, a tree with elbow
// connectors, a list sorted by name, or a hybrid of one column per
// first-level box under a common root.
#include "idef0/node_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/page_extent.h"
#include "exchange/idef0_reports.h"
#include "idef0/activity_boxes.h"
#include "idef0/command_guards.h"
#include "idef0/page_attributes.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr uint16_t kNodeTreeWordId = 64034;
constexpr uint16_t kNodeTreeForId = 64036;
constexpr uint16_t kLinesLeftOutId = 64038;

enum Form : int16_t { kOutline = 0, kTree = 1, kSorted = 2, kHybrid = 3 };

// Every tree node is made this wide before it is fitted to its text.
constexpr int32_t kTreeNodeWidth = 300;
constexpr int32_t kTopMargin = 8;
constexpr int32_t kJunctionSize = 4;
// The elbow of the Tree form leaves its parent this far in from the left.
constexpr int32_t kElbowInset = 20;
constexpr int16_t kRoundedBoxShape = 4;
constexpr int16_t kPlainBoxShape = 1;
constexpr int32_t kTreeCurvature = 5;
constexpr int64_t kPageUnit = 8192;
constexpr uint32_t kNoMasterBehindFlag = 0x4000;

int32_t IndentOf(int16_t form) {
  switch (form) {
    case kTree: return 50;
    case kSorted: return 0;
    case kHybrid: return 10;
    default: return 20;
  }
}

int32_t Points(FixedCoord value) { return api::FixedToInt(value); }

// One column of the drawing: what its walk found and where it stands.
struct Column {
  ObjectId head = 0;      // Hybrid: the first-level box heading it
  ObjectId page = 0;      // the page its walk starts from
  int32_t deepest = 0;    // the deepest level reached below the start
  int32_t count = 0;      // the boxes it lists
  std::string longest;    // its longest node text
  int32_t textWidth = 0;  // the width a tree node takes for that text
  int32_t width = 0;
  int32_t left = 0;
};

// A connector (or, for 0, the defaults of new ones) without a head at
// either end.
void SetNoHeads(ObjectId line) {
  api::SetConnectorHeadAtEnd(line, 0, 0);
  api::SetConnectorHeadAtEnd(line, 1, 0);
  api::SetConnectorHeads(line, 0);
}

// What the new objects of the tree take, saved before and put back after.
class NewObjectSettings {
 public:
  NewObjectSettings() {
    heads_ = api::GetConnectorHeads(0);
    sourceHead_ = api::GetConnectorHeadAtEnd(0, 0);
    destinationHead_ = api::GetConnectorHeadAtEnd(0, 1);
    curvature_ = api::GetConnectorCurvature(0);
    api::GetTextSettings(&font_, &size_, &style_, &justification_, &scrollBars_);
    api::GetObjectColors(0, &line_, &fill_, &text_);
  }
  ~NewObjectSettings() {
    api::SetConnectorHeadAtEnd(0, 0, sourceHead_);
    api::SetConnectorHeadAtEnd(0, 1, destinationHead_);
    api::SetConnectorHeads(0, heads_);
    api::SetConnectorCurvature(0, curvature_);
    api::SetTextSettings(FontAndSize(font_, size_), style_, justification_, scrollBars_);
    api::SetObjectColors(0, line_, fill_, text_);
  }
  NewObjectSettings(const NewObjectSettings&) = delete;
  NewObjectSettings& operator=(const NewObjectSettings&) = delete;

  // No heads, slightly rounded elbows, and the node-tree text of the style.
  void UseTreeLook(const method::StyleText& text) const {
    SetNoHeads(0);
    api::SetConnectorCurvature(0, kTreeCurvature);
    api::SetTextSettings(FontAndSize(text.font, text.size), text.style, 0, scrollBars_);
    api::SetObjectColors(0, line_, fill_, static_cast<uint8_t>(text.color));
  }

 private:
  static uint32_t FontAndSize(int16_t font, int16_t size) {
    return static_cast<uint16_t>(font) | static_cast<uint32_t>(static_cast<uint16_t>(size)) << 16;
  }
  int16_t heads_ = 0, sourceHead_ = 0, destinationHead_ = 0;
  int32_t curvature_ = 0;
  int16_t font_ = 0, size_ = 0, style_ = 0, justification_ = 0, scrollBars_ = 0;
  uint8_t line_ = 0, fill_ = 0, text_ = 0;
};

struct NodeTreeState {
  int16_t form = kOutline;
  int16_t drawBoxes = 0;
  int16_t textOnly = 1;
  int32_t textSize = 10;
  ObjectId treePage = 0;
  std::vector<Column> columns;
  int32_t indent = 20;
  int32_t lineHeight = 15;
  int32_t leftMargin = 8;
  int32_t topMargin = kTopMargin;
  int32_t contentWidth = 0;
  int32_t top = 0;
  int32_t firstRow = 0;
  ObjectId hybridRoot = 0;
  std::vector<std::pair<ObjectId, std::string>> sortList;
  // The box-number prefix of each page walked, computed once a page.
  std::vector<std::pair<ObjectId, std::string>> prefixes;
  // Lines the engine could not put where they belong: past the largest
  // page it holds nodes back, which would pile them up at its edge.
  int32_t linesLeftOut = 0;
  // The engine's largest page in points.
  int32_t largestWidth = 0, largestHeight = 0;
};

// ---- texts ----

// The page's box-number prefix as box numbering 0 writes it ("A12" for
// page A12), which makes the short numbers of style 1 whole again.
const std::string& WholeNumberPrefix(NodeTreeState& s, ObjectId page) {
  for (const auto& known : s.prefixes)
    if (known.first == page) return known.second;
  OptionsKept kept{2};
  method::SetOption(2, 0);
  char prefix[kBoxNumberTextCapacity] = {};
  BoxNumberPrefix(page, prefix, sizeof prefix);
  s.prefixes.emplace_back(page, prefix);
  return s.prefixes.back().second;
}

// "[number] name", or "name [number]" for the Sorted form.
std::string NodeTreeText(NodeTreeState& s, ObjectId box) {
  std::string name, number;
  exchange::GetBoxNumberAndName(box, &name, &number);
  if (method::GetOption(2) == 1) {
    std::string whole = WholeNumberPrefix(s, method::GetObjectPage(box));
    if (number != "0") whole += number;
    number = std::move(whole);
  }
  return s.form == kSorted ? name + " [" + number + "]" : "[" + number + "] " + name;
}

// ---- pages and boxes ----

std::vector<ObjectId> ActivityBoxes(ObjectId page, bool byNumber) {
  int32_t count = 0;
  ObjectId* ids = nullptr;
  method::ListPageObjectsByKind(page, method::kCodeActivityBox, &count, &ids);
  if (ids && byNumber) method::SortBoxesByNumber(ids, count);
  std::vector<ObjectId> out(ids, ids + count);
  if (ids) api::FreeFarBuffer(ids);
  return out;
}

// The page the box refines, 0 for a leaf or a refinement that is no page.
ObjectId ChildPageOf(ObjectId box) {
  const ObjectId child = method::GetChildPage(box);
  return api::QueryObjectKind(child) == store::ObjectKind::Page ? child : 0;
}

// ---- making nodes ----

// A node 300 points wide and one line high holding the text: a plain text
// node, or a rounded box fitted to its text; its top-left corner (or its
// centre) at x, y. 0 when it cannot be made there: the engine keeps nodes
// within its largest page and grows the page for a node made past it, so
// a line that would not lie on it is not made at all.
ObjectId CreateTreeNode(const NodeTreeState& s, int64_t x, int64_t y, const std::string& text,
                        bool centred = false, bool textOnly = true) {
  const int64_t left = centred ? x - kTreeNodeWidth / 2 : x, top = centred ? y - s.lineHeight / 2 : y;
  if (left < 0 || top < 0 || left + kTreeNodeWidth > s.largestWidth || top + s.lineHeight > s.largestHeight)
    return 0;
  const FixedCoord width = api::IntToFixed(kTreeNodeWidth), height = api::IntToFixed(s.lineHeight);
  const FixedCoord cx = api::IntToFixed(static_cast<int32_t>(left)) + width / 2;
  const FixedCoord cy = api::IntToFixed(static_cast<int32_t>(top)) + height / 2;
  ObjectId node = 0;
  if (textOnly) {
    node = api::CreateNodeWithText(s.treePage, cx, cy, width, height, text.c_str());
  } else {
    node = api::CreateNode(s.treePage, cx, cy, width, height, kRoundedBoxShape);
    if (node) {
      api::SetObjectText(node, text.c_str());
      api::MakeCurrentObject(node);
      api::FitObjectToText(node);
    }
  }
  if (!node) return 0;
  FixedCoord w = 0, h = 0;
  api::GetObjectSize(node, &w, &h);
  const FixedCoord px = api::IntToFixed(static_cast<int32_t>(x)), py = api::IntToFixed(static_cast<int32_t>(y));
  const FixedCoord nx = centred ? px : px + w / 2, ny = centred ? py : py + h / 2;
  api::MoveObjectTo(node, nx, ny);
  // A text wider than the room left was held back from its place.
  FixedCoord ax = 0, ay = 0;
  api::GetObjectCenter(node, &ax, &ay);
  if (std::abs(int64_t{ax} - nx) > kPageUnit || std::abs(int64_t{ay} - ny) > kPageUnit) {
    api::DeleteDiagramObject(node);
    return 0;
  }
  return node;
}

// The tree node for a box line in the state's look.
ObjectId CreateLineNode(NodeTreeState& s, int64_t x, int64_t y, const std::string& text) {
  const ObjectId node = CreateTreeNode(s, x, y, text, false, s.textOnly != 0);
  if (!node) ++s.linesLeftOut;
  return node;
}

// The width in points of a tree node made for the text, which is deleted
// again.
int32_t MeasureTreeNode(const NodeTreeState& s, const std::string& text) {
  const ObjectId node = CreateTreeNode(s, 0, 0, text, false, s.textOnly != 0);
  if (!node) return 0;
  FixedCoord w = 0, h = 0;
  api::GetObjectSize(node, &w, &h);
  api::DeleteDiagramObject(node);
  return Points(w);
}

// A 4 x 4 point junction without outline, made a region of the node, with
// its centre at x, y; the junction, or 0.
ObjectId CreateJunction(const NodeTreeState& s, ObjectId node, FixedCoord x, FixedCoord y) {
  const FixedCoord size = api::IntToFixed(kJunctionSize);
  const ObjectId junction = api::CreateNode(s.treePage, x, y, size, size, kPlainBoxShape);
  if (!junction) return 0;
  if (!api::MakeIntoRegion(junction, node)) {
    api::DeleteDiagramObject(junction);
    return 0;
  }
  api::SetObjectLineType(junction, 0);
  return junction;
}

// A connector between the two, headless whatever the method's arrow
// defaults give a new one.
ObjectId ConnectWithoutHeads(const NodeTreeState& s, ObjectId from, ObjectId to) {
  const ObjectId line = api::ConnectNodes(s.treePage, from, to);
  if (line) SetNoHeads(line);
  return line;
}

// The elbow from a parent line down to a child line: from a junction 20
// points in from the parent's left edge, straight down to the child's
// middle, then across to its left edge.
void ConnectTreeNodes(NodeTreeState& s, ObjectId parent, ObjectId child) {
  FixedCoord left = 0, right = 0, top = 0, bottom = 0;
  api::GetObjectBounds(parent, &left, &right, &top, &bottom);
  const ObjectId junction = CreateJunction(s, parent, left + api::IntToFixed(kElbowInset),
                                           bottom - api::IntToFixed(kJunctionSize / 2));
  if (!junction) return;
  const ObjectId line = ConnectWithoutHeads(s, junction, child);
  if (!line) return;
  FixedCoord jx = 0, jy = 0, cl = 0, cr = 0, ct = 0, cb = 0;
  api::GetObjectCenter(junction, &jx, &jy);
  api::GetObjectBounds(child, &cl, &cr, &ct, &cb);
  const FixedCoord middle = ct + (cb - ct) / 2;
  const store::RoutePoint route[3] = {{jx, jy}, {jx, middle}, {cl, middle}};
  api::SetConnectorPoints(line, 3, route);
}

// ---- measuring ----

// Counts the page's boxes and, depth first, those of their child pages,
// keeping the deepest level and the longest text; each page once, however
// a damaged file makes the refinements loop.
void MeasurePage(NodeTreeState& s, Column& column, ObjectId page, int32_t level,
                 std::unordered_set<ObjectId>& walked) {
  if (!page || !walked.insert(page).second) return;
  column.deepest = std::max(column.deepest, level);
  for (ObjectId box : ActivityBoxes(page, false)) {
    ++column.count;
    std::string text = NodeTreeText(s, box);
    if (text.size() > column.longest.size()) column.longest = std::move(text);
    MeasurePage(s, column, ChildPageOf(box), level + 1, walked);
  }
}

// The Hybrid root: the top page's box numbered 0, else its first box with
// a child page, else its first box.
ObjectId FindHybridRoot(ObjectId top) {
  const std::vector<ObjectId> boxes = ActivityBoxes(top, false);
  for (ObjectId box : boxes)
    if (GetBoxNumber(box) == 0) return box;
  for (ObjectId box : boxes)
    if (ChildPageOf(box)) return box;
  return boxes.empty() ? 0 : boxes.front();
}

// The columns and their widths; false when there is nothing to draw.
bool Measure(NodeTreeState& s, ObjectId top, std::unordered_set<ObjectId>& walked) {
  if (s.form != kHybrid) {
    Column column;
    column.page = top;
    MeasurePage(s, column, top, 0, walked);
    column.textWidth = MeasureTreeNode(s, column.longest);
    s.columns.push_back(std::move(column));
    return true;
  }
  s.hybridRoot = FindHybridRoot(top);
  const ObjectId rootPage = ChildPageOf(s.hybridRoot);
  if (!rootPage) return false;
  walked.insert(top);
  walked.insert(rootPage);
  for (ObjectId head : ActivityBoxes(rootPage, true)) {
    Column column;
    column.head = head;
    column.page = ChildPageOf(head);
    column.textWidth = MeasureTreeNode(s, NodeTreeText(s, head));
    MeasurePage(s, column, column.page, 0, walked);
    if (column.count > 0) column.textWidth = MeasureTreeNode(s, column.longest);
    s.columns.push_back(std::move(column));
  }
  return true;
}

// ---- geometry ----

int32_t ClampToPage(int64_t points, int32_t largest) {
  return static_cast<int32_t>(std::clamp<int64_t>(points, 1, std::max<int32_t>(largest, 1)));
}

// Column widths, the page's size, the margins and the column edges. Sums
// run in 64 bits: a large model must not wrap them.
void ComputeGeometry(NodeTreeState& s) {
  int64_t total = 0, rows = 0;
  for (Column& c : s.columns) {
    if (s.form == kHybrid && (c.page == 0 || c.count == 0)) c.width = c.textWidth + s.indent;
    else c.width = static_cast<int32_t>((static_cast<int64_t>(c.deepest) + 1) * s.indent + c.textWidth);
    total += c.width;
    rows = std::max<int64_t>(rows, c.count);
  }
  total -= s.indent;
  const int64_t columnHeight = (rows + 1) * s.lineHeight;
  int64_t content = 0;
  if (s.form == kHybrid) {
    content = total;
    s.top = 8 * s.lineHeight;
  } else {
    content = std::max<int64_t>(120, total);
    s.top = 3 * s.lineHeight;
  }
  s.contentWidth = static_cast<int32_t>(std::min<int64_t>(content, s.largestWidth));

  char name[256] = {};
  int16_t number = 0, width = 0, height = 0, border = 0;
  api::GetPageInfo(s.treePage, name, sizeof name, &number, &width, &height, &border);
  const int32_t newWidth = ClampToPage(std::max<int64_t>(width, content), s.largestWidth);
  const int32_t newHeight = ClampToPage(std::max<int64_t>(height, s.top + columnHeight), s.largestHeight);
  if (newWidth != width || newHeight != height)
    api::SetPageInfo(s.treePage, name, number,
                     static_cast<uint16_t>(newWidth) | static_cast<uint32_t>(static_cast<uint16_t>(newHeight)) << 16,
                     border);
  s.leftMargin = content < width ? static_cast<int32_t>((width - content) / 2) : 8;
  s.topMargin = kTopMargin;
  s.firstRow = s.top + 8;
  int64_t left = s.leftMargin;
  for (Column& c : s.columns) {
    c.left = static_cast<int32_t>(std::min<int64_t>(left, s.largestWidth));
    left += c.width;
  }
}

// ---- placing ----

void PlaceTitle(NodeTreeState& s) {
  char* path = CopyDiagramPath();
  const char* words = api::GetStringResource(kNodeTreeForId);
  const std::string title = std::string(words ? words : "") + " " + (path ? path : "");
  if (path) api::FreeFarBuffer(path);
  if (s.form == kHybrid)
    CreateTreeNode(s, s.leftMargin + s.contentWidth / 2, s.lineHeight + 8, title, true);
  else
    CreateTreeNode(s, s.leftMargin, s.lineHeight + 8, title);
}

// The root centred over the columns, a junction under it, and each column's
// first-level box at the column's head, connected from the junction.
void PlaceHybridHead(NodeTreeState& s, std::vector<ObjectId>* heads) {
  const ObjectId root =
      CreateTreeNode(s, s.leftMargin + s.contentWidth / 2, 3 * s.lineHeight + 8, NodeTreeText(s, s.hybridRoot), true);
  ObjectId junction = 0;
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  if (root && api::GetObjectCenter(root, &x, &y) && api::GetObjectSize(root, &width, &height))
    junction = CreateJunction(s, root, x, y + height / 2 - api::IntToFixed(kJunctionSize / 2));
  for (const Column& c : s.columns) {
    const ObjectId head = CreateLineNode(s, c.left, 6 * s.lineHeight + 8, NodeTreeText(s, c.head));
    if (head && junction) ConnectWithoutHeads(s, junction, head);
    heads->push_back(head);
  }
}

// The page's boxes in number order, each a line one below the last of the
// column, indented by its level, its child page's boxes following it.
void PlacePage(NodeTreeState& s, const Column& column, int32_t* placed, ObjectId page, int32_t level,
               ObjectId parent, std::unordered_set<ObjectId>& walked) {
  if (!page || !walked.insert(page).second) return;
  for (ObjectId box : ActivityBoxes(page, true)) {
    const int64_t x = column.left + static_cast<int64_t>(level) * s.indent;
    const int64_t y = s.firstRow + static_cast<int64_t>(*placed) * s.lineHeight;
    const ObjectId node = CreateLineNode(s, x, y, NodeTreeText(s, box));
    if (node && parent && s.form == kTree) ConnectTreeNodes(s, parent, node);
    ++*placed;
    PlacePage(s, column, placed, ChildPageOf(box), level + 1, node, walked);
  }
}

// The Sorted form's walk: every box with its text, pages in page order.
void CollectSorted(NodeTreeState& s, ObjectId page, std::unordered_set<ObjectId>& walked) {
  if (!page || !walked.insert(page).second) return;
  for (ObjectId box : ActivityBoxes(page, false)) {
    s.sortList.emplace_back(box, NodeTreeText(s, box));
    CollectSorted(s, ChildPageOf(box), walked);
  }
}

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool TextBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(FoldCase(x)) < static_cast<unsigned char>(FoldCase(y));
  });
}

void PlaceSorted(NodeTreeState& s, ObjectId top) {
  std::unordered_set<ObjectId> walked;
  CollectSorted(s, top, walked);
  std::stable_sort(s.sortList.begin(), s.sortList.end(),
                   [](const auto& a, const auto& b) { return TextBefore(a.second, b.second); });
  int64_t row = 0;
  for (const auto& entry : s.sortList)
    if (!CreateTreeNode(s, s.leftMargin, s.firstRow + row++ * s.lineHeight, entry.second)) ++s.linesLeftOut;
}

void PlaceNodes(NodeTreeState& s, ObjectId top) {
  if (s.form == kSorted) {
    PlaceSorted(s, top);
    return;
  }
  std::unordered_set<ObjectId> walked;
  if (s.form != kHybrid) {
    int32_t placed = 0;
    PlacePage(s, s.columns.front(), &placed, top, 0, 0, walked);
    return;
  }
  walked.insert(top);
  walked.insert(ChildPageOf(s.hybridRoot));
  std::vector<ObjectId> heads;
  PlaceHybridHead(s, &heads);
  for (const Column& c : s.columns) {
    int32_t placed = 0;
    PlacePage(s, c, &placed, c.page, 0, 0, walked);
  }
}

// ---- the page ----

// Every page labelled "NodeTree" goes, its nodes first; then a new one
// without master page, named by a blank, labelled and shown.
ObjectId PrepareTreePage() {
  api::IdList pages{};
  api::ListDiagramPages(&pages);
  std::vector<ObjectId> old;
  for (int16_t i = 0; i < pages.count; ++i)
    if (IsNodeTreePage(pages.ids[i])) old.push_back(pages.ids[i]);
  api::FreeIdList(&pages);
  for (ObjectId page : old) {
    api::IdList nodes{};
    api::ListPageNodes(page, &nodes);
    const std::vector<ObjectId> list(nodes.ids, nodes.ids + nodes.count);
    api::FreeIdList(&nodes);
    for (ObjectId node : list)
      if (api::QueryObjectKind(node) == store::ObjectKind::Node) api::DeleteDiagramObject(node);
    api::DeleteDiagramObject(page);
  }
  const ObjectId page = api::NewPage(1);
  if (!page) return 0;
  api::SetObjectFlagAndRedraw(page, kNoMasterBehindFlag, 1);
  SetPageName(page, " ");
  const char* word = api::GetStringResource(kNodeTreeWordId);
  method::SetPageNodeLabel(page, word ? word : "");
  api::ShowPage(page);
  return page;
}

}  // namespace

int16_t BuildNodeTree() {
  NodeTreeState s;
  s.form = static_cast<int16_t>(method::GetOption(40));
  if (s.form < kOutline || s.form > kHybrid) s.form = kOutline;
  s.drawBoxes = method::GetOption(41) ? 1 : 0;
  s.textOnly = s.form == kTree && s.drawBoxes ? 0 : 1;
  const method::StyleText& text = method::CurrentStyle().nodeTree;
  s.textSize = text.size > 0 ? text.size : 10;
  s.indent = IndentOf(s.form);
  s.lineHeight = s.textSize * 3 / 2;
  if (s.form == kTree) s.lineHeight += s.drawBoxes ? 4 : 2;
  WaitCursor wait;
  engine::GetLargestPageSize(&s.largestWidth, &s.largestHeight);
  // Page units, four to a point.
  s.largestWidth /= 4;
  s.largestHeight /= 4;

  s.treePage = PrepareTreePage();
  if (!s.treePage) return 1;
  const ObjectId top = FindTopDiagramPage();
  if (!top) return 1;

  NewObjectSettings saved;
  saved.UseTreeLook(text);
  std::unordered_set<ObjectId> walked;
  if (!Measure(s, top, walked)) return 1;
  ComputeGeometry(s);
  PlaceTitle(s);
  PlaceNodes(s, top);
  api::MakeCurrentObject(0);
  api::RedrawPageObject(s.treePage);
  if (s.linesLeftOut > 0) {
    const char* format = api::GetStringResource(kLinesLeftOutId);
    char message[256] = {};
    std::snprintf(message, sizeof message, format && *format ? format : "%ld", static_cast<long>(s.linesLeftOut));
    api::ShowWarningBox(message);
  }
  return 1;
}

void JumpFromNodeTreeText(ObjectId object) {
  char text[256] = {};
  int16_t length = static_cast<int16_t>(sizeof text - 1);
  if (!api::CopyObjectText(object, text, sizeof text, &length) || text[0] != '[') return;
  const std::string line(text, static_cast<size_t>(length));
  const size_t close = line.find(']');
  if (close == std::string::npos) return;
  const ObjectId box = method::FindBoxByNodeNumber(std::string_view(line).substr(1, close - 1));
  if (box) method::GoToObject(box);
}

}  // namespace idef0

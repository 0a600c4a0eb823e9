// Object-tree utilities: child paths, id arrays, children sorted by page
// number, object texts, the next node's place, moving within the page
// limits, growing a page by whole sheets, moving objects between pages and
// copying shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/page_extent.h"
#include "engine/text_block.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "shell/page_window_seams.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {
namespace {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
namespace ShapeCode = store::ShapeCode;

// Appends the new object after the parent's last child and sets nothing but its kind. Sibling
// order is therefore creation order, and the tests rely on this when they look children up by
// position or by next sibling.
ObjectId Child(ObjectId parent, int32_t kind) {
  ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, ObjectField::Kind, kind);
  return id;
}

// Turns whole page units into the fixed coordinates that object fields hold. The argument is
// narrowed to 16 bits first, so it must lie within -32768 to 32767; the largest offset used here,
// U(-30000), still fits.
FixedCoord U(int units) { return store::IntToFixedCoord(static_cast<int16_t>(units)); }

// Gives each test a freshly reset store with one diagram and one page the size of a single printer
// sheet. Message boxes are answered from a prepared list and logged, so the tests can check the
// exact texts shown.
class TreeUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    shell::ResetSettingsToDefaults();
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    // Object 1 is the root after a reset. Its children are found by position, so the diagram must
    // come second and the placeholder after it third: ChildPaths expects index 2 under the root to
    // be the diagram's next sibling.
    Child(1, 0);
    diagram_ = Child(1, store::ObjectKind::Diagram);
    Child(1, 0);
    Child(1, 0);
    page_ = NewPage();
    // NewPage sets no size. The fixture's page gets exactly one sheet here, so that the growth
    // test can count in whole sheets and the first new node can be expected at the sheet's middle.
    shell::GetPrinterSheetSize(&sheetWidth_, &sheetHeight_);
    store::SetObjectField(page_, ObjectField::Width, U(sheetWidth_));
    store::SetObjectField(page_, ObjectField::Height, U(sheetHeight_));
  }
  // Clears both lists again, so that an answer left unused or a logged box does not reach a later
  // test.
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
  }
  // Builds the children that a page needs, in the order in which the store looks for them. Counted
  // from 0, index 1 is the node list and index 2 the connector list, as the paths in ChildPaths
  // show. A child added or left out before these would make GetNodeHeader and GetConnectorHeader
  // return the wrong object.
  ObjectId NewPage() {
    ObjectId page = Child(diagram_, store::ObjectKind::Page);
    Child(page, 0);
    Child(page, 0);
    Child(page, 0);
    Child(page, store::ObjectKind::RegionHead);
    return page;
  }
  // Appends a node to the page's node list, with its place given by the centre rather than a
  // corner. Sizes are full widths and heights, so a box at 100 with width 50 reaches from 75 to
  // 125. Tests that depend on the page's recent objects set those slots themselves with
  // MakeRecent.
  ObjectId Node(ObjectId page, uint16_t shape, int cx, int cy, int w, int h) {
    ObjectId node = Child(store::GetNodeHeader(page), store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, shape);
    store::SetObjectField(node, ObjectField::CenterX, U(cx));
    store::SetObjectField(node, ObjectField::CenterY, U(cy));
    store::SetObjectField(node, ObjectField::Width, U(w));
    store::SetObjectField(node, ObjectField::Height, U(h));
    store::SetObjectField(node, ObjectField::Thickness, 0x4000);
    return node;
  }
  // Prepares an OK answer for the box whose text equals the given string resource. It must be
  // called before the code that shows the box, and it does not check that the box appears; the
  // tests compare Boxes() for that.
  void ExpectBox(uint16_t id) {
    char text[256] = {};
    win::LoadString(resources::InstallProgramResources(), id, text, sizeof text);
    win::AnswerMessageBoxExact(text, win::IDOK);
  }
  // Copies the logged texts in the order of the log. The log keeps growing within a test, so a
  // test with two separate phases clears it in between.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const win::MessageBoxRecord& box : win::MessageBoxLog()) out.push_back(box.text);
    return out;
  }
  ObjectId diagram_ = 0, page_ = 0;
  int16_t sheetWidth_ = 0, sheetHeight_ = 0;
};

// A path packs one child index into each group of bits, here 4 bits wide, and the third argument
// says how many steps to take. Indices count from 0.
TEST_F(TreeUtilitiesTest, ChildPaths) {
  // With no steps the start object itself comes back, whatever the path holds.
  EXPECT_EQ(GetChildByPath(page_, 0x21, 0, 4), page_);
  EXPECT_EQ(GetChildByPath(1, 2, 1, 4), store::GetNextSibling(diagram_)) << "the copy buffer";
  EXPECT_EQ(GetChildByPath(page_, 2, 1, 4), store::GetConnectorHeader(page_));
  EXPECT_EQ(GetChildByPath(page_, 4, 1, 4), 0u) << "past the last child";
  ObjectId node = Node(page_, ShapeCode::Box, 10, 10, 10, 10);
  // The step in the higher bits is taken first: 1 picks the page's node list, then 0 picks that
  // list's first child. Read the other way round, the path would not lead to the node.
  EXPECT_EQ(GetChildByPath(page_, 0x10, 2, 4), node) << "node list, its first child";
}

TEST_F(TreeUtilitiesTest, IdArraysStartAt200AndGrowBy100) {
  store::DataHandle list = 0;
  int32_t count = 0, capacity = 0;
  // The handle, count and capacity all start at 0, so the first append has to allocate the array.
  // The 200 ids then fill it exactly, and the 201st forces the first growth.
  for (ObjectId id = 1; id <= 200; ++id) ASSERT_EQ(AppendToIdArray(id, &list, &count, &capacity), 1);
  EXPECT_EQ(capacity, 200);
  ASSERT_EQ(AppendToIdArray(201, &list, &count, &capacity), 1);
  EXPECT_EQ(capacity, 300);
  EXPECT_EQ(count, 201);
  EXPECT_EQ(IdArrayAt(list, 0), 1u);
  EXPECT_EQ(IdArrayAt(list, 200), 201u);
  // The capacity is 300, so index 300 is the first one outside the array; reading there gives 0.
  EXPECT_EQ(IdArrayAt(list, 300), 0u);
  const ObjectId more[3] = {7, 8, 9};
  // Copies two ids starting at source index 1, so 8 goes to slot 299 and 9 to slot 300. That needs
  // 301 slots, one more than the capacity, and the array grows by another 100. The count moves up
  // to the end of the copied range, although this test put nothing into slots 201 to 298.
  ASSERT_EQ(CopyIdsToList(more, 1, &list, 299, 2, &count, &capacity), 1);
  EXPECT_EQ(capacity, 400);
  EXPECT_EQ(count, 301);
  EXPECT_EQ(IdArrayAt(list, 300), 9u);
  FreeIdArray(list);
  // A zero handle is accepted, so callers can free a list that was not allocated.
  FreeIdArray(0);
}

TEST_F(TreeUtilitiesTest, ChildrenSortedByPageNumber) {
  ObjectId second = NewPage(), third = NewPage();
  store::SetObjectField(page_, ObjectField::PageNumber, 3);
  // 10000 shows that the numbers are compared as values: sorted as text it would come before 3.
  store::SetObjectField(second, ObjectField::PageNumber, 10000);
  store::SetObjectField(third, ObjectField::PageNumber, 1);
  store::DataHandle list = 0;
  int32_t count = 0;
  // The last argument chooses the direction: 1 gives page numbers 1, 3, 10000 and 0 gives the
  // reverse. Each call hands over an array that the caller frees.
  ASSERT_EQ(ListChildrenSorted(diagram_, &list, &count, 1), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(IdArrayAt(list, 0), third);
  EXPECT_EQ(IdArrayAt(list, 1), page_);
  EXPECT_EQ(IdArrayAt(list, 2), second);
  FreeIdArray(list);
  ASSERT_EQ(ListChildrenSorted(diagram_, &list, &count, 0), 1);
  EXPECT_EQ(IdArrayAt(list, 0), second);
  FreeIdArray(list);
}

TEST_F(TreeUtilitiesTest, TextsOfObjects) {
  ObjectId node = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  // An object without a text gives an allocated empty string rather than null, so the caller frees
  // the result in this case as well.
  char* empty = GetTextCopy(node);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  store::FreeFar(empty);
  store::Rect frame{0, 0, 40, 100};
  store::BlockHandle block = NewTextBlock(frame, frame);
  // The buffer is larger than the text and no terminator is written. The Length field decides
  // where the text ends, and GetTextCopy adds the terminator to its copy.
  store::BlockHandle buffer = store::AllocHandle(8);
  std::memcpy(store::GetHandleData(buffer), "Hello", 5);
  SetTextBuffer(block, buffer);
  SetTextBlockField(block, TextBlockField::Length, 5);
  store::SetObjectField(node, ObjectField::Text, static_cast<int32_t>(block));
  EXPECT_EQ(ObjectTextLength(node), 5);
  char* copy = GetTextCopy(node);
  EXPECT_STREQ(copy, "Hello");
  store::FreeFar(copy);
  // A length past the buffer reads only what the buffer holds.
  SetTextBlockField(block, TextBlockField::Length, 3000);
  EXPECT_LE(ObjectTextLength(node), 8);
  char* dup = DuplicateText("abc");
  EXPECT_STREQ(dup, "abc");
  store::FreeFar(dup);
  EXPECT_EQ(CopyPageName(node, nullptr), 0);
}

// Fills the page's four recent-object slots, which start at field 62, with the newest object
// first. Slots without an object get 1, the value that marks an empty slot; the test that moves
// objects between pages expects the same value in a vacated slot.
void MakeRecent(ObjectId header, std::vector<ObjectId> ids) {
  for (int i = 0; i < 4; ++i)
    store::SetObjectField(header, static_cast<ObjectField>(62 + i),
                          static_cast<int32_t>(i < static_cast<int>(ids.size()) ? ids[i] : 1));
}

TEST_F(TreeUtilitiesTest, NextNodeContinuesTheStepOfTheLastTwo) {
  ObjectId header = store::GetNodeHeader(page_);
  MakeRecent(header, {});
  FixedCoord x = 0, y = 0;
  // With no recent object there is nothing to continue from, so the middle of the page is used.
  ASSERT_EQ(NextNodePosition(page_, &x, &y), 1);
  EXPECT_EQ(x, U(sheetWidth_ / 2));
  EXPECT_EQ(y, U(sheetHeight_ / 2));
  ObjectId first = Node(page_, ShapeCode::Box, 200, 100, 50, 50);
  MakeRecent(header, {first});
  NextNodePosition(page_, &x, &y);
  EXPECT_EQ(x, U(200));
  EXPECT_EQ(y, U(340)) << "240 units below the first";
  ObjectId second = Node(page_, ShapeCode::Box, 200, 340, 50, 50);
  // The newest object comes first, so the step is second minus first: 340 - 100 = 240 down and 0
  // across. Added to the newest centre, this gives (200, 580). Swapped ids would turn the step
  // round.
  MakeRecent(header, {second, first});
  NextNodePosition(page_, &x, &y);
  EXPECT_EQ(x, U(200));
  EXPECT_EQ(y, U(580));
  // Shifts the third node sideways to show that both axes carry on and that only the last two
  // nodes count: the step is (60, 240), which leads from (260, 580) to (320, 820).
  ObjectId third = Node(page_, ShapeCode::Box, 260, 580, 50, 50);
  MakeRecent(header, {third, second, first});
  NextNodePosition(page_, &x, &y);
  EXPECT_EQ(x, U(320));
  EXPECT_EQ(y, U(820));
}

TEST_F(TreeUtilitiesTest, MovesStopAtThePageLimits) {
  int32_t largestWidth = 0, largestHeight = 0;
  GetLargestPageSize(&largestWidth, &largestHeight);
  // Together the two checks say that the largest page is the greatest whole number of sheets that
  // fits into 16666 units: one more sheet would go beyond it.
  ASSERT_LE(largestWidth, 16666);
  ASSERT_GT(largestWidth + sheetWidth_, 16666);
  ObjectId node = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  // The region hangs two levels below the node and is not in the list passed to MoveObjectsBy. Its
  // new centre shows that a move carries an object's descendants along.
  ObjectId region = Child(Child(node, 0), store::ObjectKind::Region);
  store::SetObjectField(region, ObjectField::CenterX, U(120));
  store::SetObjectField(region, ObjectField::CenterY, U(100));
  // The new centre is centre - offset: +300 would go to -200.
  ASSERT_EQ(MoveObjectsBy(0, 1, &node, U(300), U(-50), 0, 0), 1);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterX), 0);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterY), U(150));
  // The region would go to 120 - 300 = -180 and stops at 0 too, so the 20 units between it and the
  // node are lost. Clamping does not preserve the offsets inside a moved group.
  EXPECT_EQ(store::GetObjectField(region, ObjectField::CenterX), 0) << "each clamped on its own";
  EXPECT_EQ(store::GetObjectField(region, ObjectField::CenterY), U(150));
  // Far beyond the largest page: stops at the limit.
  ASSERT_EQ(MoveObjectsBy(0, 1, &node, U(-30000), 0, 0, 0), 1);
  // The limit applies to the centre, not to the edge, so half of the node may still lie beyond the
  // largest page.
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterX), U(static_cast<int16_t>(largestWidth)));
  // Flag bit 12 lifts the limits; bit 16 keeps the object in place.
  store::SetObjectField(node, ObjectField::Flags, static_cast<int32_t>(1u << 16));
  // Without the flag the centre would drop by 100 units, away from the limit, so it is the flag
  // and not the clamping that holds it here.
  MoveObjectsBy(0, 1, &node, U(100), 0, 0, 0);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterX), U(static_cast<int16_t>(largestWidth)));
}

TEST_F(TreeUtilitiesTest, APageGrowsByWholeSheetsAndNeverShrinks) {
  ObjectId inside = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  // The page is not passed in; it is found from the objects. The result is 1 when the page grew
  // and 0 when it already had room.
  EXPECT_EQ(GrowPageToContain(&inside, 1), 0);
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::Width), U(sheetWidth_));
  // The right edge lies at sheetWidth_ + 10 + 25, just into a second sheet, so the width doubles
  // while the height stays at one sheet.
  ObjectId past = Node(page_, ShapeCode::Box, sheetWidth_ + 10, 100, 50, 50);
  EXPECT_EQ(GrowPageToContain(&past, 1), 1);
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::Width), U(2 * sheetWidth_));
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::Height), U(sheetHeight_));
  // The centre has to move along with the size: half of two sheets is one sheet, which keeps the
  // page's left edge at 0.
  EXPECT_EQ(store::GetObjectField(page_, ObjectField::CenterX), U(sheetWidth_));
  // Not counted: flag bit 12.
  ObjectId free = Node(page_, ShapeCode::Box, 100, 3 * sheetHeight_, 50, 50);
  store::SetObjectField(free, ObjectField::Flags, static_cast<int32_t>(1u << 12));
  EXPECT_EQ(GrowPageToContain(&free, 1), 0);
}

TEST_F(TreeUtilitiesTest, ObjectsMoveToAnotherPageAndLeaveItsRecentSlots) {
  ObjectId other = NewPage();
  ObjectId a = Node(page_, ShapeCode::Box, 10, 10, 5, 5);
  ObjectId b = Node(page_, ShapeCode::Box, 20, 10, 5, 5);
  ObjectId c = Child(store::GetConnectorHeader(page_), store::ObjectKind::Connector);
  MakeRecent(store::GetNodeHeader(page_), {b, a});
  const ObjectId nodes[2] = {a, b};
  // Nodes and connectors are passed as separate arrays because they go into different lists of the
  // target page. The order within the array is kept, so b still follows a.
  ASSERT_EQ(MoveIntoPageLists(a, other, 2, nodes, 1, &c), 1);
  EXPECT_EQ(store::GetParent(a), store::GetNodeHeader(other));
  EXPECT_EQ(store::GetNextSibling(a), b);
  EXPECT_EQ(store::GetParent(c), store::GetConnectorHeader(other));
  EXPECT_EQ(store::GetFirstChild(store::GetNodeHeader(page_)), 0u);
  // An object that has left must not stay in the old page's recent slots, or the next node's place
  // would be worked out from another page.
  EXPECT_EQ(store::GetObjectField(store::GetNodeHeader(page_), ObjectField::RecentObject0), 1);
  // The slots of the target page are filled as if the nodes had been added one by one: b was moved
  // last, so it is the newest.
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(store::GetNodeHeader(other), ObjectField::RecentObject0)), b);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(store::GetNodeHeader(other), ObjectField::RecentObject1)), a);
}

// Packs the points into a data block of 8 bytes each, two fixed coordinates per point. The block
// is unlocked before its handle is returned, and the handle is then stored in an object's
// PointList.
store::DataHandle Points(const std::vector<std::pair<int, int>>& points) {
  store::DataHandle h = store::AllocDataBlock(static_cast<uint32_t>(points.size() * 8));
  auto* p = static_cast<store::RoutePoint*>(store::LockDataBlock(h));
  for (size_t i = 0; i < points.size(); ++i) p[i] = {U(points[i].first), U(points[i].second)};
  store::UnlockDataBlock(h);
  return h;
}

TEST_F(TreeUtilitiesTest, ABoxTakesAPolygonsShapeAndKeepsItsSize) {
  ObjectId polygon = Node(page_, ShapeCode::Polygon, 0, 0, 0, 0);
  store::SetObjectField(polygon, ObjectField::PointList,
                        static_cast<int32_t>(Points({{0, 0}, {100, 0}, {50, 80}, {0, 0}})));
  // The polygon was created with a size of zero, so its geometry has to be worked out from the
  // points before another object can be fitted to it or take over its size.
  store::RecomputePolygonGeometry(polygon);
  ObjectId box = Node(page_, ShapeCode::Box, 500, 500, 200, 40);
  // With 0 as the last argument the target takes the outline but keeps its own centre and size;
  // with 1, as for the ellipse below, it takes the source's size.
  ASSERT_EQ(CopyShapeFrom(polygon, box, 0), 1);
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Shape), ShapeCode::Polygon);
  auto points = static_cast<store::DataHandle>(store::GetObjectField(box, ObjectField::PointList));
  ASSERT_NE(points, 0u);
  // The box must have a point block of its own. With a shared handle, changing or freeing one
  // object's points would affect the other. The outline repeats its first point at the end, so 4
  // points of 8 bytes make 32.
  EXPECT_NE(points, static_cast<store::DataHandle>(store::GetObjectField(polygon, ObjectField::PointList)));
  EXPECT_EQ(store::GetDataBlockSize(points), 32u);
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Width), U(200));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Height), U(40));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::CenterX), U(500));

  ObjectId other = Node(page_, ShapeCode::Ellipse, 300, 300, 10, 10);
  ASSERT_EQ(CopyShapeFrom(polygon, other, 1), 1);
  EXPECT_EQ(store::GetObjectField(other, ObjectField::Width),
            store::GetObjectField(polygon, ObjectField::Width));
}

TEST_F(TreeUtilitiesTest, ShapeChangesReportUnchangeableObjectsOnce) {
  ObjectId model = Node(page_, ShapeCode::Ellipse, 10, 10, 20, 20);
  std::vector<ObjectId> objects = {model};
  for (int i = 0; i < 5; ++i) objects.push_back(Node(page_, ShapeCode::Box, 100 + 50 * i, 100, 20, 20));
  // One of the five boxes may not be resized, which also bars it from a change of shape.
  store::SetObjectField(objects[3], ObjectField::Flags, static_cast<int32_t>(store::ObjectFlag::NOSIZING));
  ExpectBox(49);
  // The result counts the objects changed: five boxes less the locked one gives 4, and the model,
  // although in the list, is not counted. One box speaks for the whole call, since some objects
  // did change.
  EXPECT_EQ(ChangeShapesLike(objects.data(), static_cast<int16_t>(objects.size()), model, 0), 4);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Some group member shapes could not be changed."}));
  EXPECT_EQ(store::GetObjectField(objects[3], ObjectField::Shape), ShapeCode::Box);
  EXPECT_EQ(store::GetObjectField(objects[1], ObjectField::Shape), ShapeCode::Ellipse);

  win::ClearMessageBoxLog();
  ObjectId locked = objects[3];
  // Apart from the model only the locked object is left, so nothing changes and the other message
  // appears.
  ObjectId pair[2] = {model, locked};
  ExpectBox(50);
  EXPECT_EQ(ChangeShapesLike(pair, 2, model, 0), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Object shape cannot be changed."}));
  EXPECT_EQ(ChangeShapesLike(pair, 2, 0, 0), 0) << "no model";
}

TEST_F(TreeUtilitiesTest, AttachingAPageCopiesItsBoundaryConnectorsAndAddsStandIns) {
  ObjectId sub = NewPage();
  ObjectId port = Node(sub, ShapeCode::Box, 10, 10, 4, 4);
  // A port stands on the subpage for a node outside it. The connector from the port to the inner
  // node therefore crosses the page's boundary, while the one that starts at the inner node
  // touches no port and should not be copied.
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  ObjectId inner = Node(sub, ShapeCode::Box, 200, 200, 40, 40);
  ObjectId boundary = Child(store::GetConnectorHeader(sub), store::ObjectKind::Connector);
  store::SetObjectField(boundary, ObjectField::SourceEnd, static_cast<int32_t>(port));
  store::SetObjectField(boundary, ObjectField::DestinationEnd, static_cast<int32_t>(inner));
  store::SetObjectField(boundary, ObjectField::HeadAtDestination, 3);
  store::SetObjectField(boundary, ObjectField::CRepId, 77);
  ObjectId unrelated = Child(store::GetConnectorHeader(sub), store::ObjectKind::Connector);
  store::SetObjectField(unrelated, ObjectField::SourceEnd, static_cast<int32_t>(inner));

  ObjectId node = Node(page_, ShapeCode::Box, 400, 400, 80, 60);
  ObjectId target = Node(page_, ShapeCode::Box, 100, 400, 80, 60);
  // The last two arrays run in parallel: each target on the node's page is paired with the port
  // that stands for it on the subpage. Both hold one entry here, as the count says.
  ASSERT_EQ(AttachPageToNode(node, sub, 1, &target, &port), 1);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::NodeState), store::NodeState::Attached);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(node, ObjectField::AttachId)), sub);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 1);

  ObjectId copy = store::GetFirstChild(store::GetConnectorHeader(page_));
  ASSERT_NE(copy, 0u);
  // The copy's end at the port is replaced by the paired target, so the copy does not refer to the
  // port. It also gives up the original's CRepId of 77.
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(copy, ObjectField::SourceEnd)), target);
  EXPECT_EQ(store::GetObjectField(copy, ObjectField::CRepId), 0);
  EXPECT_EQ(static_cast<uint32_t>(store::GetObjectField(copy, ObjectField::Flags)) & 0x7u, 0x7u);
  ObjectId standIn = store::GetNextSibling(copy);
  ASSERT_NE(standIn, 0u);
  EXPECT_EQ(store::GetNextSibling(standIn), 0u) << "one stand-in per target";
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(standIn, ObjectField::SourceEnd)), target);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(standIn, ObjectField::DestinationEnd)), node);
  EXPECT_EQ(store::GetObjectField(standIn, ObjectField::HeadAtDestination), 1);
  EXPECT_EQ(store::GetObjectField(standIn, ObjectField::HeadAtSource), 0);
  EXPECT_EQ(store::GetObjectField(standIn, ObjectField::Shape), ShapeCode::StraightConnector);
  EXPECT_EQ(store::GetObjectField(standIn, ObjectField::Flags) & 0x7, 0);
}

TEST_F(TreeUtilitiesTest, ReplacingAnObjectsWholeText) {
  ObjectId node = Node(page_, ShapeCode::Box, 200, 200, 200, 100);
  // The node has no text block yet, so the first call has to create one; the second call must
  // replace the contents without leaving any of the longer first text behind.
  ASSERT_EQ(ReplaceObjectText(node, "First text"), 1);
  char* text = GetTextCopy(node);
  EXPECT_STREQ(text, "First text");
  store::FreeFar(text);
  ASSERT_EQ(ReplaceObjectText(node, "Second"), 1);
  text = GetTextCopy(node);
  EXPECT_STREQ(text, "Second");
  store::FreeFar(text);
  EXPECT_EQ(ReplaceObjectText(page_, "x"), 0) << "pages take no text";
}

TEST_F(TreeUtilitiesTest, DetachingANodeWithoutASubpage) {
  ObjectId plain = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  EXPECT_EQ(DetachSubpage(plain), 0);
  EXPECT_TRUE(Boxes().empty()) << "a plain node detaches nothing, quietly";
  // The node now claims to be attached but has no page id, which is reported, unlike the plain
  // node above.
  store::SetObjectField(plain, ObjectField::NodeState, store::NodeState::Attached);
  ExpectBox(205);
  EXPECT_EQ(DetachSubpage(plain), 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"No subpage to detach."}));
}

TEST_F(TreeUtilitiesTest, DetachingAnAttachedAndACoarseNode) {
  ObjectId sub = NewPage();
  ObjectId attached = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  store::SetObjectField(attached, ObjectField::NodeState, store::NodeState::Attached);
  store::SetObjectField(attached, ObjectField::AttachId, static_cast<int32_t>(sub));
  // A count of 2 means that another node uses the page too. Detaching lowers the count by one and
  // clears only this node's link.
  store::SetObjectField(sub, ObjectField::AttachCount, 2);
  EXPECT_EQ(DetachSubpage(attached), 1);
  EXPECT_EQ(store::GetObjectField(attached, ObjectField::NodeState), store::NodeState::Plain);
  EXPECT_EQ(store::GetObjectField(attached, ObjectField::AttachId), 0);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::AttachCount), 1);

  ObjectId coarse = Node(page_, ShapeCode::Box, 300, 100, 50, 50);
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(coarse, ObjectField::RefineId, static_cast<int32_t>(sub));
  // A coarse node and its subpage refer to each other, so detaching must clear both fields;
  // otherwise one side would keep pointing at the other.
  store::SetObjectField(sub, ObjectField::ParentCoarseNode, static_cast<int32_t>(coarse));
  ObjectId port = Node(sub, ShapeCode::Box, 10, 10, 4, 4);
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  ObjectId inner = Node(sub, ShapeCode::Box, 200, 200, 40, 40);
  EXPECT_EQ(DetachSubpage(coarse), 1);
  EXPECT_EQ(store::GetObjectField(coarse, ObjectField::RefineId), 0);
  EXPECT_EQ(store::GetObjectField(sub, ObjectField::ParentCoarseNode), 0);
  // Ports only stand for the coarse node's surroundings and lose their meaning with the link. The
  // subpage's ordinary nodes stay.
  EXPECT_FALSE(store::IsValidObject(port)) << "port nodes go without a question";
  EXPECT_TRUE(store::IsValidObject(inner));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TreeUtilitiesTest, DetachingFromARemovedSubpage) {
  ObjectId coarse = Node(page_, ShapeCode::Box, 300, 100, 50, 50);
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  // No object in this small store has the id 60000, so the node points to a page that is gone.
  // Detaching reports it but still returns 1, because the node does become plain again.
  store::SetObjectField(coarse, ObjectField::RefineId, 60000);
  ExpectBox(79);
  EXPECT_EQ(DetachSubpage(coarse), 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Subpage has been removed."}));
  EXPECT_EQ(store::GetObjectField(coarse, ObjectField::NodeState), store::NodeState::Plain);
}

TEST_F(TreeUtilitiesTest, RemovingASubpage) {
  ObjectId sub = NewPage();
  Node(sub, ShapeCode::Box, 10, 10, 4, 4);
  ObjectId coarse = Node(page_, ShapeCode::Box, 300, 100, 50, 50);
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(coarse, ObjectField::RefineId, static_cast<int32_t>(sub));
  EXPECT_EQ(RemoveSubpage(sub, coarse), 1);
  EXPECT_FALSE(store::IsValidObject(sub));
  EXPECT_EQ(store::GetObjectField(coarse, ObjectField::RefineId), 0);
  EXPECT_EQ(store::GetObjectField(coarse, ObjectField::NodeState), store::NodeState::Plain);
  ExpectBox(100);
  // The page was deleted by the call before, so there is nothing to remove and the result is 0.
  EXPECT_EQ(RemoveSubpage(sub, coarse), 0);
  ObjectId another = NewPage();
  ExpectBox(101);
  // Here the page exists but there is no node to clear. The page is deleted all the same, so a
  // result of 0 does not mean that nothing changed.
  EXPECT_EQ(RemoveSubpage(another, 0), 0);
  EXPECT_FALSE(store::IsValidObject(another));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to remove subpage.",
                                               "Unable to remove refine id in node."}));
}

TEST_F(TreeUtilitiesTest, ConnectorsBetweenListedNodes) {
  ObjectId a = Node(page_, ShapeCode::Box, 100, 100, 50, 50);
  ObjectId b = Node(page_, ShapeCode::Box, 300, 100, 50, 50);
  ObjectId c = Node(page_, ShapeCode::Box, 500, 100, 50, 50);
  ObjectId region = Child(Child(b, 0), store::ObjectKind::Region);
  // Adds a connector to the page's connector list with only its ends and flags set.
  auto connect = [&](ObjectId from, ObjectId to, uint32_t flags) {
    ObjectId k = Child(store::GetConnectorHeader(page_), store::ObjectKind::Connector);
    store::SetObjectField(k, ObjectField::SourceEnd, static_cast<int32_t>(from));
    store::SetObjectField(k, ObjectField::DestinationEnd, static_cast<int32_t>(to));
    store::SetObjectField(k, ObjectField::Flags, static_cast<int32_t>(flags));
    return k;
  };
  ObjectId ab = connect(a, region, 0);  // a region's end counts as its node
  // c is not in the list of ids, so this visible connector must be left out.
  connect(b, c, 0);
  const uint32_t hidden = store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT;
  // Has the same ends as the connector before it but carries all three hiding flags. It is
  // collected although only its source is listed.
  ObjectId hiddenBc = connect(b, c, hidden);
  const ObjectId ids[2] = {a, b};
  store::DataHandle list = 0;
  int32_t count = 0;
  ASSERT_EQ(CollectConnectorsBetween(ids, 2, &list, &count), 1);
  ASSERT_EQ(count, 2);
  // The results come in the order of the connector list, with the left-out connector skipped.
  EXPECT_EQ(IdArrayAt(list, 0), ab);
  EXPECT_EQ(IdArrayAt(list, 1), hiddenBc);
  FreeIdArray(list);
}

}  // namespace
}  // namespace engine

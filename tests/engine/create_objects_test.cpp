/*
 * Creates nodes and pages directly in a test document and reads the stored fields, points and
 * lists back. The fixture supplies the visual attributes and outline points that the creation
 * calls take as input. The checks cover what creation derives by itself: the closing point of a
 * polygon, the text area, the position of a placed node, a page's headers and the recent-object
 * lists. The last test repeats both creations under failing allocations and compares the tree with
 * a snapshot taken before each round.
 */
#include <gtest/gtest.h>

#include "engine/object_creation.h"
#include "tests/engine/selection_fixture_test.h"

namespace engine::testing {
namespace {

namespace Shape = store::ShapeCode;
using store::IntToFixedCoord;

class CreateTest : public DocumentTest {
 protected:
  store::VisualAttributes Visuals(uint16_t shape, int16_t cx, int16_t cy, int16_t w, int16_t h) {
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, IntToFixedCoord(cx), IntToFixedCoord(cy), IntToFixedCoord(w),
                        IntToFixedCoord(h));
    v.shape = shape;
    v.thickness = 0x4000;
    return v;
  }
  // Four corners without a closing point, so that a fifth stored point can only come from the
  // creation itself. They span 100 to 200 both ways, which matches a centre of 150 and a size of
  // 100.
  std::vector<store::RoutePoint> Square() {
    return {{IntToFixedCoord(100), IntToFixedCoord(100)},
            {IntToFixedCoord(200), IntToFixedCoord(100)},
            {IntToFixedCoord(200), IntToFixedCoord(200)},
            {IntToFixedCoord(100), IntToFixedCoord(200)}};
  }
  // A stored point takes eight bytes, so a handle of 40 bytes means five points.
  static uint32_t StoredPoints(ObjectId node) {
    return store::GetDataHandleSize(store::GetPointListHandle(node)) / 8;
  }
  void AnswerEveryBox() {
    win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  }
};

TEST_F(CreateTest, PolygonsKeepTheirFirstPointTwicePolylinesNot) {
  std::vector<store::RoutePoint> pts = Square();
  store::VisualAttributes v = Visuals(Shape::Polygon, 150, 150, 100, 100);
  store::NodeData data{};
  // Any value but 0 would do: it makes the reset by AllocateNode visible.
  data.nodeState = 3;
  ObjectId polygon = AllocateNode(page_, &v, &data, 0, 4, pts.data(), 0);
  ASSERT_NE(polygon, 0u);
  EXPECT_EQ(data.nodeState, 0);  // the node data's first word is set to 0
  EXPECT_EQ(store::GetObjectKind(polygon), store::ObjectKind::Node);
  EXPECT_EQ(store::GetNodeState(polygon), 0);
  // This stops the test on a wrong count, because the read below fills an array with room for just
  // five points.
  ASSERT_EQ(StoredPoints(polygon), 5u);
  store::RoutePoint stored[5];
  int16_t n = 0;
  store::GetObjectPoints(polygon, &n, stored);
  EXPECT_EQ(stored[4].x, stored[0].x);
  EXPECT_EQ(stored[4].y, stored[0].y);
  EXPECT_NE(store::GetObjectField(polygon, ObjectField::OutlinePoints), 0);

  store::VisualAttributes lv = Visuals(Shape::Polyline, 150, 150, 100, 100);
  ObjectId polyline = AllocateNode(page_, &lv, nullptr, 0, 4, pts.data(), 0);
  ASSERT_NE(polyline, 0u);
  EXPECT_EQ(StoredPoints(polyline), 4u);
  // Both are the node list's last and the most recent node.
  EXPECT_EQ(Chain(store::GetNodeHeader(page_)), (std::vector<ObjectId>{polygon, polyline}));
  // Slot 0 receives the number of recent objects and the ids follow, newest first: with two nodes
  // made, slot 1 holds the polyline.
  ObjectId recent[5] = {};
  store::GetRecentObjects(store::GetNodeHeader(page_), recent);
  EXPECT_EQ(recent[0], 2u);
  EXPECT_EQ(recent[1], polyline);
}

TEST_F(CreateTest, ANewNodesTextAreaComesFromItsShape) {
  // A triangle's edge midpoints span half its bounds, up and to the left.
  std::vector<store::RoutePoint> triangle = {{IntToFixedCoord(100), IntToFixedCoord(100)},
                                             {IntToFixedCoord(200), IntToFixedCoord(100)},
                                             {IntToFixedCoord(100), IntToFixedCoord(200)}};
  // Each node gets bounds of 200 by 100 around (150, 150). Boxes keep them whole and the ellipse
  // and wedge keep four fifths each way, 160 by 80. The polygon's area comes from its points
  // instead: the edge midpoints (150, 100), (150, 150) and (100, 150) span 100 to 150 on both
  // axes, hence centre 125 and size 50.
  struct Case {
    uint16_t shape;
    int16_t cx, cy, w, h;  // the text area expected
  } const cases[] = {
      {Shape::Box, 150, 150, 200, 100},
      {Shape::RoundedBox, 150, 150, 200, 100},
      {Shape::Ellipse, 150, 150, 160, 80},
      {Shape::Wedge, 150, 150, 160, 80},
      {Shape::Polygon, 125, 125, 50, 50},
  };
  for (const Case& c : cases) {
    store::VisualAttributes v = Visuals(c.shape, 150, 150, 200, 100);
    // The other shapes have no outline of their own and pass a count of 0 with a null pointer.
    const bool points = c.shape == Shape::Polygon;
    ObjectId node = AllocateNode(page_, &v, nullptr, 0, points ? 3 : 0, points ? triangle.data() : nullptr, 0);
    ASSERT_NE(node, 0u);
    store::ObjectGeometry text{};
    store::GetTextGeometry(node, &text);
    EXPECT_EQ(text.centerX, IntToFixedCoord(c.cx)) << "shape " << c.shape;
    EXPECT_EQ(text.centerY, IntToFixedCoord(c.cy)) << "shape " << c.shape;
    EXPECT_EQ(text.width, IntToFixedCoord(c.w)) << "shape " << c.shape;
    EXPECT_EQ(text.height, IntToFixedCoord(c.h)) << "shape " << c.shape;
  }
}

TEST_F(CreateTest, PlacedNodesFollowThePagesRecentNodes) {
  // With no recent node the page's centre; with one, 240 units below it.
  store::VisualAttributes v = Visuals(Shape::Box, 0, 0, 100, 100);
  ObjectId first = AllocateNode(page_, &v, nullptr, 1, 0, nullptr, 0);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(store::GetObjectField(first, ObjectField::CenterX), IntToFixedCoord(1000));
  EXPECT_EQ(store::GetObjectField(first, ObjectField::CenterY), IntToFixedCoord(1000));
  // A fresh set of attributes starts at centre 0 again, so the second position cannot be carried
  // over from the first node. It is the first node's centre moved down: 1000 + 240 = 1240.
  store::VisualAttributes w = Visuals(Shape::Box, 0, 0, 100, 100);
  ObjectId second = AllocateNode(page_, &w, nullptr, 1, 0, nullptr, 0);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(store::GetObjectField(second, ObjectField::CenterX), IntToFixedCoord(1000));
  EXPECT_EQ(store::GetObjectField(second, ObjectField::CenterY), IntToFixedCoord(1240));
  // Without the place flag the centre given stays.
  store::VisualAttributes u = Visuals(Shape::Box, 77, 88, 10, 10);
  // By now the page has recent nodes, yet they have no influence when the flag is 0.
  ObjectId third = AllocateNode(page_, &u, nullptr, 0, 0, nullptr, 0);
  EXPECT_EQ(store::GetObjectField(third, ObjectField::CenterX), IntToFixedCoord(77));
}

TEST_F(CreateTest, CreatePageMakesItsFourHeaders) {
  store::VisualAttributes v = Visuals(Shape::Box, 1000, 1000, 2000, 2000);
  store::PageData data{};
  data.pageNumber = 2;
  ObjectId page = CreatePage(1, &v, &data);
  ASSERT_NE(page, 0u);
  EXPECT_EQ(store::GetParent(page), diagram_);
  EXPECT_EQ(store::GetObjectKind(page), store::ObjectKind::Page);
  std::vector<ObjectId> heads = Chain(page);
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(store::GetObjectKind(heads[3]), store::ObjectKind::RegionHead);
  // The middle two headers carry the recent-object fields. The loop reaches all four by adding 0
  // to 3 to RecentObject0, which relies on their enum values being consecutive.
  for (int h : {1, 2})
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(store::GetObjectField(heads[h], static_cast<ObjectField>(
                                                    static_cast<int32_t>(ObjectField::RecentObject0) + i)),
                1);
  EXPECT_EQ(store::GetObjectField(page, ObjectField::PageName), 0);
  ObjectId recent[5] = {};
  // The new page is entered in its diagram's recent list just as a new node is in its node list.
  store::GetRecentObjects(diagram_, recent);
  EXPECT_EQ(recent[1], page);
}

// Whatever allocation fails, a creation gives a whole object or leaves the
// tree as it was, with a message.
TEST_F(CreateTest, AllocationFailuresLeaveNoHalfMadeObject) {
  AnswerEveryBox();
  store::SetLocalHeapsForTesting(false);
  std::vector<store::RoutePoint> pts = Square();
  int failures = 0;
  for (long k = 0; k < 40; ++k) {
    // Taken anew in each round, since rounds that succeed leave their node and page in the tree.
    std::vector<ObjectId> nodesBefore = Chain(store::GetNodeHeader(page_));
    std::vector<ObjectId> pagesBefore = Chain(diagram_);
    size_t boxesBefore = win::MessageBoxLog().size();
    // One countdown covers both creations: for some k the node is completed and the page then
    // fails, so the two results are judged separately below.
    win::testing::FailGlobalAllocAfter(k);
    store::VisualAttributes v = Visuals(Shape::Polygon, 150, 150, 100, 100);
    ObjectId node = AllocateNode(page_, &v, nullptr, 0, 4, pts.data(), 0);
    store::VisualAttributes pv = Visuals(Shape::Box, 1000, 1000, 2000, 2000);
    store::PageData pd{};
    ObjectId page = CreatePage(1, &pv, &pd);
    win::testing::ClearGlobalAllocFaults();
    if (node) {
      // A node that was returned must be complete, with its closing point and its outline, even if
      // the fault came close to its last allocation.
      EXPECT_EQ(StoredPoints(node), 5u);
      EXPECT_NE(store::GetObjectField(node, ObjectField::OutlinePoints), 0);
    } else {
      ++failures;
      EXPECT_EQ(Chain(store::GetNodeHeader(page_)), nodesBefore) << "after " << k;
    }
    if (page) {
      EXPECT_EQ(Chain(page).size(), 4u);
    } else {
      ++failures;
      EXPECT_EQ(Chain(diagram_).size(), pagesBefore.size()) << "after " << k;
    }
    // One box is enough for the round, even when both creations failed.
    if (!node || !page) {
      EXPECT_GT(win::MessageBoxLog().size(), boxesBefore);
    }
  }
  EXPECT_GT(failures, 0);  // the injected failures were met
}

}  // namespace
}  // namespace engine::testing

/*
 * Checks how a page point or rectangle is turned into objects, by calling the engine directly with
 * page coordinates and no mouse input. The fixture builds objects on one page from a centre and a
 * size, and objects added later lie above earlier ones. The tests go from the complete pick down
 * to its parts: the selectability rules, the candidate choice, line and ellipse geometry and the
 * pick width. Others cover the dragged rectangle, the handle points and the marks that hide
 * objects from picking. Those marks outlast a single call, so tests that use them reset them
 * first.
 */
#include <gtest/gtest.h>

#include "engine/handles.h"
#include "engine/hit_testing.h"
#include "engine/picking.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "store/id_lists.h"
#include "store/selection_rect.h"
#include "tests/engine/selection_fixture_test.h"

namespace engine::testing {
namespace {

namespace Flag = store::ObjectFlag;
namespace Shape = store::ShapeCode;

class PickTest : public DocumentTest {
 protected:
  // Only the id counts here. It starts at 0, so a search that finds nothing reads as 0.
  ObjectId Pick(int16_t x, int16_t y, uint16_t flags = kPickClick, uint16_t flags2 = 0) {
    ObjectId out = 0;
    FindObjectAtPoint(page_, 28, x, y, &out, flags, flags2);
    return out;
  }
};

TEST_F(PickTest, NestedUnfilledBoxesPickTheNearestEdge) {
  ObjectId outer = AddNode(500, 500, 400, 400);  // 300..700
  ObjectId inner = AddNode(500, 500, 100, 100);  // 450..550
  // The point is 2 units from the inner box's left edge at 450 and 152 from the outer one's at
  // 300. At 302 it is the other way round: 2 from the outer edge and 148 from the inner.
  EXPECT_EQ(Pick(452, 500), inner);   // just inside the inner edge
  EXPECT_EQ(Pick(302, 500), outer);   // just inside the outer edge, far from the inner box
  EXPECT_EQ(Pick(500, 698), outer);
  EXPECT_EQ(Pick(800, 800), 0u);
}

TEST_F(PickTest, AFilledUpperBoxHidesWhatLiesBelow) {
  ObjectId lower = AddNode(500, 500, 200, 200);  // 400..600
  ObjectId upper = AddNode(520, 500, 200, 200);  // 420..620
  // Nearer the lower box's right edge, but the upper one is filled.
  store::SetObjectField(upper, ObjectField::Fill, 1);
  // The point is 10 units from the lower box's edge at 600 and 30 from the upper one's at 620. By
  // distance alone the lower box wins, as it does once the fill is gone.
  EXPECT_EQ(Pick(590, 500), upper);
  store::SetObjectField(upper, ObjectField::Fill, 0);
  EXPECT_EQ(Pick(590, 500), lower);
  // A filled box that a rule rejects lets the next candidate through.
  store::SetObjectField(upper, ObjectField::Fill, 1);
  store::SetObjectFlags(upper, Flag::MASK, 1);
  EXPECT_EQ(Pick(590, 500), lower);
}

TEST_F(PickTest, AConnectorAboveANodeWinsWhereItCrossesTheNode) {
  ObjectId a = AddNode(100, 500, 50, 50);
  ObjectId b = AddNode(900, 500, 50, 50);
  ObjectId node = AddNode(500, 500, 200, 200);
  ObjectId c = AddConnector(a, b, {{100, 500}, {900, 500}});
  // The line runs at v 500, 2 units away, while the node's nearest edge is 98 away.
  EXPECT_EQ(Pick(500, 502), c);
  EXPECT_EQ(Pick(500, 430), node);  // off the line, inside the node
  // This is 30 units below the connector and 100 left of the node, so the line's reach is shorter
  // than 30.
  EXPECT_EQ(Pick(300, 530), 0u);    // near nothing
}

TEST_F(PickTest, SelectabilityRules) {
  // The rows come in pairs that differ in one bit, to show which bit decides. MASK rejects only
  // when flags has 0x2, and 0x800 on both sides lifts that. In flags2, 0x20, 0x40 and 0x100 each
  // reject one object flag: 0x200000, 0x400000 and 0x1000000. With 0x2000 members are selectable
  // and groups are not; with 0x1000 it is the reverse.
  struct Case {
    uint32_t objectFlags;
    uint16_t flags;
    uint16_t flags2;
    bool selectable;
  } cases[] = {
      {0, 0x1002, 0, true},
      {Flag::MASK, 0x0002, 0, false},
      {Flag::MASK, 0x0000, 0, true},
      {Flag::MASK | 0x800, 0x0802, 0, true},      // masked group member accepted after all
      {Flag::MASK | 0x800, 0x0002, 0, false},
      {0x400000, 0x0802, 0, false},
      {0x400000, 0x0002, 0, true},
      {0x400000, 0, 0x40, false},
      {0x200000, 0, 0x20, false},
      {0x200000, 0, 0x40, true},
      {0x1000000, 0, 0x100, false},
      {Flag::GROUP, 0x2000, 0, false},
      {Flag::GROUP, 0x1002, 0, true},
      {Flag::GROUPMEMBER, 0x1002, 0, false},
      {Flag::GROUPMEMBER, 0x2002, 0, true},
  };
  for (const Case& c : cases) {
    ObjectId node = AddNode(100, 100, 10, 10);
    // The whole field is overwritten, so no flag set at creation can affect the row.
    store::SetObjectField(node, ObjectField::Flags, static_cast<int32_t>(c.objectFlags));
    // The function returns an object id rather than a truth value, hence the comparison with 0.
    EXPECT_EQ(IsSelectableAt(node, c.flags, c.flags2) != 0, c.selectable)
        << std::hex << "object 0x" << c.objectFlags << " flags 0x" << c.flags << " flags2 0x"
        << c.flags2;
  }
  EXPECT_EQ(IsSelectableAt(page_, 0, 0), 0u);  // a page never
}

TEST_F(PickTest, RegionsOfForbiddingContainersAreNotSelectable) {
  ObjectId node = AddNode(500, 500, 200, 200);
  ObjectId region = AddRegion(node, 500, 500, 50, 50);
  ObjectId inner = AddRegion(region, 500, 500, 10, 10);
  EXPECT_EQ(IsSelectableAt(inner, 0x2, 0x100), inner);
  // The flag sits on the node, two levels above the inner region, so the check has to look past
  // the direct parent. It counts only when flags2 has 0x100.
  store::SetObjectFlags(node, 0x2000000, 1);
  EXPECT_EQ(IsSelectableAt(inner, 0x2, 0x100), 0u);
  EXPECT_EQ(IsSelectableAt(inner, 0x2, 0), inner);
  // The first flag is cleared so that the second is tested alone. That one counts when flags has
  // 0x2.
  store::SetObjectFlags(node, 0x2000000, 0);
  store::SetObjectFlags(node, 0x100000, 1);
  EXPECT_EQ(IsSelectableAt(region, 0x2, 0), 0u);
  EXPECT_EQ(IsSelectableAt(region, 0, 0), region);
}

TEST_F(PickTest, WedgesArePickedInsideTheirSweepOnly) {
  ObjectId wedge = AddNode(500, 500, 200, 200, 0, Shape::Wedge);
  store::SetObjectField(wedge, ObjectField::WedgeStart, 0);
  store::SetObjectField(wedge, ObjectField::WedgeEnd, 90);
  ObjectId other = AddNode(500, 500, 300, 300);
  // The candidate list ends with a 0 id.
  ObjectId list[] = {other, wedge, 0};
  ObjectId out = 0;
  int16_t angle = 0;
  store::Rect r{};
  store::GetShapeRect(wedge, &r);
  store::PointToAngle(&r, store::Point{450, 560}, &angle);
  PickNearestCandidate(list, &out, 560, 450);
  // The expected id comes from PointToAngle, so the test requires the pick to agree with it and
  // does not fix where angle 0 lies. The point is inside both boxes, so a wedge that is passed
  // over leaves the other box.
  EXPECT_EQ(out, angle < 90 ? wedge : other) << "angle " << angle;
}

TEST_F(PickTest, CollectObjectsAtPointAsksFilterPick) {
  ObjectId a = AddNode(500, 500, 200, 200);
  ObjectId b = AddNode(500, 500, 100, 100);
  ObjectId* list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(CollectObjectsAtPoint(&list, &count, page_, 28, 500, 500, kPickClick, 0), 1);
  ASSERT_EQ(count, 2);
  // Every object under the point is listed from bottom to top, without the choice by nearest edge
  // that a pick makes. The list belongs to the caller, who releases it with FreeIdList.
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  store::FreeIdList(list);

  // The hook may shorten the list by lowering the count, and a nonzero result accepts it.
  store::SetFilterPickHook([](ObjectId*, int16_t* n) -> int16_t {
    *n = 1;
    return 1;
  });
  ASSERT_EQ(CollectObjectsAtPoint(&list, &count, page_, 28, 500, 500, kPickClick, 0), 1);
  EXPECT_EQ(count, 1);
  store::FreeIdList(list);
  store::SetFilterPickHook([](ObjectId*, int16_t*) -> int16_t { return 0; });
  EXPECT_EQ(CollectObjectsAtPoint(&list, &count, page_, 28, 500, 500, kPickClick, 0), 0);
  // A hook result of 0 cancels the collection. The variable still held the pointer freed above, so
  // null here shows that the function cleared it and there is nothing to free.
  EXPECT_EQ(list, nullptr);
}

TEST_F(PickTest, PickWidthIsAtLeastASixteenthInch) {
  win::HDC screen = win::GetDC(0);
  int dpi = win::GetDeviceCaps(screen, win::LOGPIXELSX);
  win::ReleaseDC(0, screen);
  ASSERT_GT(dpi, 0);
  // The order of the divisions matters, since the width is cut to whole pixels before it goes back
  // to page units of 288 to the inch. At 96 dpi this is 96 / 16 = 6 pixels, and 6 * 288 / 96 = 18.
  int minimum = dpi / 16 * 288 / dpi;  // 18 units at 96 dpi
  EXPECT_EQ(GetPickWidth(0x4000), minimum);
  // A wide line keeps its own width, also cut to whole pixels. At 96 dpi 144 units are 48 pixels
  // and come back as 144; at 97 dpi they are 48 pixels as well but come back as 142.
  EXPECT_EQ(GetPickWidth(store::IntToFixedCoord(144)), 144 * dpi / 288 * 288 / dpi);
}

TEST_F(PickTest, ThinLinesAreHitWithinHalfThePickWidth) {
  ObjectId line = AddNode(200, 100, 200, 0, 0, Shape::Polyline);
  SetPoints(line, {{100, 100}, {300, 100}});
  store::SetObjectField(line, ObjectField::Thickness, 0x4000);
  // At 96 dpi half is 9, so v 109 hits and v 111 misses.
  int half = GetPickWidth(0x4000) / 2;
  EXPECT_EQ(HitTestLineObject(line, 200, static_cast<int16_t>(100 + half)), 1);
  EXPECT_EQ(HitTestLineObject(line, 200, static_cast<int16_t>(100 + half + 2)), 0);
  EXPECT_EQ(HitTestLineObject(line, 310, 100), 0);  // the foot lies beyond the segment
  ObjectId bare = AddNode(200, 100, 10, 10, 0, Shape::Polyline);
  EXPECT_EQ(HitTestLineObject(bare, 200, 100), 0);  // no point list
}

TEST_F(PickTest, EllipseAndDistanceTests) {
  using store::IntToFixedCoord;
  // The sizes are half axes: 99 units from the centre is inside a size of 100, which would not
  // hold if 100 were the full width.
  EXPECT_EQ(IsPointInEllipse(0, 0, IntToFixedCoord(100), IntToFixedCoord(200), IntToFixedCoord(99),
                             0),
            1);
  EXPECT_EQ(IsPointInEllipse(0, 0, IntToFixedCoord(100), IntToFixedCoord(200), IntToFixedCoord(100),
                             0),
            0);  // strictly inside only
  EXPECT_EQ(IsPointInEllipse(0, 0, IntToFixedCoord(100), 0, 0, 0), 0);  // no width
  // The coordinates are fixed-point but the distance is in whole units. The second call swaps the
  // ends, so negative differences must give the same length.
  EXPECT_EQ(GetDistance(0, 0, IntToFixedCoord(3), IntToFixedCoord(4)), 5);
  EXPECT_EQ(GetDistance(IntToFixedCoord(4), IntToFixedCoord(3), 0, 0), 5);
}

TEST_F(PickTest, ShapesWithinADraggedRectangle) {
  // A shape counts when its centre is in the band and it is no larger than the band. The large box
  // is 400 wide against 100. The one poking out spans 515 to 565 and still counts.
  store::Rect band{450, 450, 550, 550};
  ObjectId large = AddNode(500, 500, 400, 400);
  ObjectId pokingOut = AddNode(540, 500, 50, 50);  // centre inside, reaching past the edge
  ObjectId outside = AddNode(600, 500, 20, 20);
  ObjectId member = AddNode(500, 500, 10, 10);
  store::SetObjectFlags(member, Flag::GROUPMEMBER, 1);
  EXPECT_EQ(IsShapeWithinRect(&band, large), 0);
  EXPECT_EQ(IsShapeWithinRect(&band, pokingOut), 1);
  EXPECT_EQ(IsShapeWithinRect(&band, outside), 0);
  ObjectId list[store::kScratchListCapacity];
  int16_t count = 0;
  store::CollectObjectsInRect(&band, list, &count);
  // The group member lies wholly inside the band, so only its flag can keep it off the list.
  EXPECT_EQ(std::vector<ObjectId>(list, list + count), std::vector<ObjectId>{pokingOut});
}

TEST_F(PickTest, HandleCounts) {
  store::Point points[kMaxHandles];
  int16_t count = 0;
  ObjectId box = AddNode(500, 500, 100, 60);
  DrawObjectHandles(points, &count, box, 1, 1);
  ASSERT_EQ(count, 8);
  EXPECT_EQ(points[0].v, 470);
  EXPECT_EQ(points[0].h, 450);
  EXPECT_EQ(points[3].v, 500);  // right middle
  EXPECT_EQ(points[3].h, 550);
  // The numbers are top, left, bottom and right, so the bottom middle is at v 30 and h (20 + 60) /
  // 2 = 40.
  store::Rect text{10, 20, 30, 60};
  DrawRectHandles(points, &count, &text, 1, 0);
  ASSERT_EQ(count, 8);
  EXPECT_EQ(points[5].v, 30);  // bottom middle
  EXPECT_EQ(points[5].h, 40);

  ObjectId a = AddNode(100, 100, 10, 10), b = AddNode(300, 300, 10, 10);
  ObjectId arc = AddConnector(a, b, {{100, 100}, {100, 300}, {300, 300}});
  store::SetObjectField(arc, ObjectField::Shape, Shape::CurvedTopConnector);
  DrawArcHandles(points, &count, arc, 1, 1);
  EXPECT_EQ(count, 3);

  ObjectId polyline = AddNode(200, 200, 100, 100, 0, Shape::Polyline);
  // Four vertices and the midpoints of the three edges between them make 7.
  SetPoints(polyline, {{100, 100}, {200, 100}, {200, 200}, {300, 200}});
  DrawVertexHandles(points, &count, polyline, 1, 1);
  EXPECT_EQ(count, 7);

  ObjectId polygon = AddNode(200, 200, 100, 100, 0, Shape::Polygon);
  // The first point is repeated at the end to close the outline, so five points give only four
  // vertices.
  SetPoints(polygon, {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}});
  DrawObjectHandles(points, &count, polygon, 1, 1);
  EXPECT_EQ(count, 8);  // the rectangle's handles outside Modify Polygon
  DrawVertexHandles(points, &count, polygon, 1, 1);
  EXPECT_EQ(count, 8);  // 4 vertices and 4 edge midpoints

  ObjectId route = AddConnector(a, b, {{100, 100}, {200, 100}, {200, 300}});
  DrawObjectHandles(points, &count, route, 1, 1);
  EXPECT_EQ(count, 5);
  DrawConnectorHandles(points, &count, route, 1, 1);
  EXPECT_EQ(count, 5);
  // Without recompute the points given are drawn as they are.
  count = 2;
  DrawObjectHandles(points, &count, box, 0, 1);
  EXPECT_EQ(count, 2);
}

TEST_F(PickTest, TheThirtyFirstHiddenMarkRestoresAll) {
  std::vector<ObjectId> nodes;
  for (int i = 0; i < 31; ++i) nodes.push_back(AddNode(static_cast<int16_t>(10 * i + 5), 5, 4, 4));
  MarkPickedObject(kMarkReset);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(MarkPickedObject(static_cast<int32_t>(nodes[i])), 1);
  // A repeated mark still returns 1 but takes no new place, so the count stays at 30.
  EXPECT_EQ(MarkPickedObject(static_cast<int32_t>(nodes[29])), 1);  // the last one again: nothing
  EXPECT_EQ(GetPickMarkCount(), 30);
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(store::HasAnyObjectFlag(nodes[i], 0, Flag::HIDE));
  // A hidden object is no longer found; what lies beneath is.
  EXPECT_EQ(MarkPickedObject(static_cast<int32_t>(nodes[30])), 0);
  EXPECT_EQ(GetPickMarkCount(), 0);
  // Reaching the limit clears the earlier 30 marks and leaves the 31st object visible too.
  for (ObjectId n : nodes) EXPECT_FALSE(store::HasAnyObjectFlag(n, 0, Flag::HIDE | Flag::OMIT));
}

TEST_F(PickTest, HiddenObjectsAreNotCandidates) {
  ObjectId lower = AddNode(500, 500, 200, 200);
  ObjectId upper = AddNode(500, 500, 200, 200);
  // The boxes coincide, so only the fill and the order decide between them.
  store::SetObjectField(upper, ObjectField::Fill, 1);
  EXPECT_EQ(Pick(500, 500), upper);
  MarkPickedObject(kMarkReset);
  MarkPickedObject(static_cast<int32_t>(upper));
  EXPECT_EQ(Pick(500, 500), lower);
  MarkPickedObject(kMarkRestoreAll);
  EXPECT_EQ(Pick(500, 500), upper);
}

}  // namespace
}  // namespace engine::testing

// Dragging a selected connector's handles in the running program: an end
// dropped on another box re-attaches there (one Undo step), a release over
// empty page space drags on until Escape, a midpoint inserts a vertex and
// Space deletes one; a polyline's vertex moves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/handle_dragging.h"
#include "engine/handles.h"
#include "engine/hit_testing.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/rendering.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/input_feed.h"
#include "shell/drawing_context.h"
#include "shell/scroll.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/page_visibility.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

// Feeds mouse and key input to a page window to drag handles, then reads back the stored route,
// end links or points. A test selects the object to get its handles as page points, turns them
// into pixels, queues the input and pumps until idle before it looks at the store. Handles
// alternate between route points and segment midpoints, so n points give 2n - 1 handles: two
// points give 3 and three give 5, with point k at handle 2k. The later tests add scrolling on a
// timer, picking two objects by clicks, and hooks that watch or refuse a drag.
class ConnectorDragProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // store::Point holds the vertical value first, so a literal such as {450, 500} means x 500, y
  // 450. The result depends on the page context's current mapping and goes stale once the view
  // scrolls.
  win::POINT Client(store::Point p) {
    win::POINT q{p.h, p.v};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  ObjectId ConnectBoxes(ObjectId from, ObjectId to) { return engine::testing::ConnectCentres(page, from, to); }
  // Points come back as (x, y) in whole page units, so exact comparisons in the tests do not see
  // fractions of a unit.
  std::vector<std::pair<int, int>> Route(ObjectId c) {
    std::vector<RoutePoint> p;
    engine::ReadWholeRoute(c, &p);
    std::vector<std::pair<int, int>> out;
    for (const RoutePoint& q : p) out.emplace_back(store::FixedCoordToInt(q.x), store::FixedCoordToInt(q.y));
    return out;
  }
  // Boxes at (200, 200) and (500, 200) joined by a selected connector.
  struct Joined {
    // Tests unpack this struct by structured binding as a, b, c, before, handles, so the order of
    // the members matters. Route and handles are snapshots from before the drag.
    ObjectId a, b, c;
    std::vector<std::pair<int, int>> route;
    std::vector<store::Point> handles;
  };
  Joined JoinTwoBoxes() {
    Joined j{};
    j.a = AddBox(200, 200);
    j.b = AddBox(500, 200);
    j.c = ConnectBoxes(j.a, j.b);
    j.route = Route(j.c);
    j.handles = Select(j.c);
    return j;
  }
  // Down and up go into one queued step, so no other queued input can come between them.
  void Key(int key) {
    harness::QueueInput([key] {
      win::FeedKey(win::WM_KEYDOWN, key);
      win::FeedKey(win::WM_KEYUP, key);
    });
  }
};

TEST_F(ConnectorDragProgramTest, AnEndDroppedOnAThirdBoxIsClippedAndRelinkedAndUndoRestoresIt) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200), third = AddBox(500, 450);
  ObjectId c = ConnectBoxes(a, b);
  ASSERT_NE(c, 0u);
  std::vector<store::Point> handles = Select(c);
  ASSERT_EQ(handles.size(), 3u);
  // Handles run from source to destination, so the last one is the destination end.
  const win::POINT from = Client(handles.back()), to = Client({450, 500});
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(third));
  auto r = Route(c);
  // Clipped ends lie 51 units beside a box's centre or 31 above or below it. From (200, 200)
  // towards (500, 450), the line reaches y 419 at about x 463, only 37 left of the centre, so it
  // meets the top edge and not the left one.
  ASSERT_EQ(r.size(), 2u);
  // Centre clip: on the third box's outline along the line from a's centre.
  EXPECT_NEAR(r.back().second, 450 - 31, 2);
  EXPECT_TRUE(store::CanUndo());
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(b));
  // The single Undo brings back the route with the link: 449 is b's left edge, 500 - 51.
  EXPECT_EQ(Route(c).back(), std::make_pair(449, 200));
}

TEST_F(ConnectorDragProgramTest, AReleaseOverEmptySpaceDragsOnUntilEscape) {
  const auto [a, b, c, before, handles] = JoinTwoBoxes();
  ASSERT_EQ(handles.size(), 3u);
  const win::POINT from = Client(handles.front()), empty = Client({700, 600});
  Key(win::VK_ESCAPE);  // reached only once the first release has not ended the drag
  harness::Drag(window, from.x, from.y, empty.x, empty.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(c, ObjectField::SourceEnd), static_cast<int32_t>(a));
  EXPECT_EQ(Route(c), before);
  // Giving up the drag must leave no OMIT flag behind, besides keeping the old link and route.
  EXPECT_FALSE(store::HasAnyObjectFlag(c, 0, store::ObjectFlag::OMIT));
}

// A handle number from a table drawn for a longer route names no point of
// this one: nothing is dragged and the route stays.
TEST_F(ConnectorDragProgramTest, AHandlePastTheRouteDragsNothing) {
  const auto [a, b, c, before, handles] = JoinTwoBoxes();
  std::vector<RoutePoint> points;
  engine::ReadWholeRoute(c, &points);
  ASSERT_EQ(points.size(), 2u);
  store::ConnectorData data{};
  store::ReadConnectorData(c, &data);
  RoutePoint old{};
  // Two points have handles 0 to 2. So 3 is the first number past the end, 6 would be point 3 of a
  // longer route, and -1 lies before the start. The function is called directly, without the
  // mouse.
  for (int16_t handle : {-1, 3, 6}) EXPECT_EQ(engine::DragConnectorHandle(c, &data, handle, &points, 0, &old), 0);
  EXPECT_EQ(Route(c), before);
}

TEST_F(ConnectorDragProgramTest, AMidpointInsertsAVertexAndSpaceDeletesIt) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  ObjectId c = ConnectBoxes(a, b);
  std::vector<store::Point> handles = Select(c);
  ASSERT_EQ(handles.size(), 3u);
  // Handle 1 is the midpoint of the only segment. Dropping it at x 320, y 350 turns it into a
  // vertex between the two ends.
  const win::POINT mid = Client(handles[1]), there = Client({350, 320});
  harness::Drag(window, mid.x, mid.y, there.x, there.y);
  harness::PumpUntilIdle();
  auto r = Route(c);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NEAR(r[1].first, 320, 2);  // where the button went up, to the pixel
  EXPECT_NEAR(r[1].second, 350, 2);
  // Pressed on the new vertex, Space deletes it.
  handles = Select(c);
  ASSERT_EQ(handles.size(), 5u);
  win::POINT vertex = Client(handles[2]);
  // FeedMouse takes screen coordinates, while harness::Drag above is given client ones, so the
  // point needs this extra step.
  win::ClientToScreen(window, &vertex);
  // Space has to arrive while the button is held on the vertex, hence the three separate steps:
  // press, key, release.
  harness::QueueInput([vertex] { win::FeedMouse(win::WM_LBUTTONDOWN, vertex); });
  Key(win::VK_SPACE);
  harness::QueueInput([vertex] { win::FeedMouse(win::WM_LBUTTONUP, vertex); });
  harness::PumpUntilIdle();
  EXPECT_EQ(Route(c).size(), 2u);
  // A seventy-point route from a file takes no new vertex.
  std::vector<RoutePoint> many;
  // Rows of twenty points, 30 units apart: x runs from 250 to 820 and y from 260 to 350. The first
  // midpoint handle then lies at (265, 260), clear of the points on both sides.
  for (int i = 0; i < 70; ++i) many.push_back({store::IntToFixedCoord(static_cast<int16_t>(250 + 30 * (i % 20))), store::IntToFixedCoord(static_cast<int16_t>(260 + 30 * (i / 20)))});
  engine::SetConnectorRoute(c, 70, many.data());
  handles = Select(c);
  // The answer must be in place before the drag, because the message comes up while the input is
  // being handled.
  harness::AnswerMessageBox("Exceeded maximum number of vertices allowed.", win::IDOK, 1);
  const win::POINT m1 = Client(handles[1]);
  harness::Drag(window, m1.x, m1.y, m1.x + 5, m1.y + 40);
  harness::PumpUntilIdle();
  EXPECT_EQ(Route(c).size(), 70u);
}

TEST_F(ConnectorDragProgramTest, ALockedRouteStaysOrthogonalWhenAVertexMoves) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 400);
  ObjectId c = ConnectBoxes(a, b);
  // The elbow leaves a's right edge (200 + 51), turns at (500, 200) and comes down on b's top edge
  // (400 - 31), so it is orthogonal before the lock is set.
  const std::vector<RoutePoint> elbow = {{store::IntToFixedCoord(251), store::IntToFixedCoord(200)},
                                         {store::IntToFixedCoord(500), store::IntToFixedCoord(200)},
                                         {store::IntToFixedCoord(500), store::IntToFixedCoord(369)}};
  engine::SetConnectorRoute(c, 3, elbow.data());
  engine::ConnectorSettings lock{};
  // Fields left at -1 are not applied, so only the lock changes. The zeros from the initialiser
  // would count as real settings.
  engine::ClearConnectorSettings(&lock, -1);
  lock.locked = 1;
  engine::ApplyConnectorSettings(c, lock);
  harness::PumpUntilIdle();
  std::vector<store::Point> handles = Select(c);
  ASSERT_GE(handles.size(), 5u);
  // The drop is 40 down and 30 to the right. With both coordinates changed, moving the vertex
  // alone would leave slanted segments on both sides of it.
  const win::POINT v = Client(handles[2]), there = Client({static_cast<int16_t>(handles[2].v + 40), static_cast<int16_t>(handles[2].h + 30)});
  harness::Drag(window, v.x, v.y, there.x, there.y);
  harness::PumpUntilIdle();
  auto r = Route(c);
  // The number of points is left open; what must hold is that each neighbouring pair shares an x
  // or a y.
  for (size_t i = 0; i + 1 < r.size(); ++i)
    EXPECT_TRUE(r[i].first == r[i + 1].first || r[i].second == r[i + 1].second) << i;
}

}  // namespace

namespace {

class LineDragProgramTest : public ConnectorDragProgramTest {
 protected:
  // Makes a node with its own point list instead of a connector with a route. Each line gets the
  // same geometry, even the second one below, whose points run from (500, 500) to (650, 560).
  ObjectId Polyline(const std::vector<std::pair<int16_t, int16_t>>& xy) {
    std::vector<RoutePoint> pts;
    for (auto [x, y] : xy) pts.push_back({store::IntToFixedCoord(x), store::IntToFixedCoord(y)});
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, store::IntToFixedCoord(300), store::IntToFixedCoord(300),
                        store::IntToFixedCoord(200), store::IntToFixedCoord(200));
    v.shape = store::ShapeCode::Polyline;
    v.lineType = 1;
    v.thickness = 0x4000;
    ObjectId line = engine::AllocateNode(page, &v, nullptr, 0, static_cast<int16_t>(pts.size()), pts.data(),
                                         engine::kRedrawNewNode);
    harness::PumpUntilIdle();
    return line;
  }
  std::vector<std::pair<int, int>> Points(ObjectId line) {
    std::vector<std::pair<int, int>> out;
    store::DataHandle h = store::GetPointListHandle(line);
    const auto* p = static_cast<const RoutePoint*>(store::LockDataHandle(h));
    // A point takes 8 bytes, so three points give a size of 24. They are copied out because the
    // pointer is only for use between lock and unlock.
    for (uint32_t i = 0; i < store::GetDataHandleSize(h) / 8; ++i)
      out.emplace_back(store::FixedCoordToInt(p[i].x), store::FixedCoordToInt(p[i].y));
    store::UnlockDataHandle(h);
    return out;
  }
};

TEST_F(LineDragProgramTest, PolylineVerticesMoveWithCtrlOnAnAxisAndTwoPointsKeepTheirSegment) {
  ObjectId line = Polyline({{200, 200}, {300, 300}, {400, 200}});
  std::vector<store::Point> handles = Select(line);
  ASSERT_EQ(handles.size(), 5u);
  // Ctrl keeps the vertex on the horizontal through where it started.
  const win::POINT v = Client(handles[2]), there = Client({310, 380});
  // The drop at (380, 310) is 80 to the right and 10 below the vertex at (300, 300). Ctrl drops
  // the 10, so y is checked exactly, while x may be off by pixel rounding.
  harness::Drag(window, v.x, v.y, there.x, there.y, harness::kControl);
  harness::PumpUntilIdle();
  auto p = Points(line);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[1].first, 380, 2);
  EXPECT_EQ(p[1].second, 300);
  // A double click during the drag leaves the line as it was.
  handles = Select(line);
  win::POINT first = Client(handles[0]);
  win::ClientToScreen(window, &first);
  win::POINT away = Client({150, 260});
  win::ClientToScreen(window, &away);
  // The move comes before the double click, so the end has already left its place when the drag is
  // broken off. Comparing with p then shows that it went back.
  harness::QueueInput([first] { win::FeedMouse(win::WM_LBUTTONDOWN, first); });
  harness::QueueInput([away] { win::FeedMouse(win::WM_MOUSEMOVE, away); });
  harness::QueueInput([away] { win::FeedMouse(win::WM_LBUTTONDBLCLK, away); });
  harness::QueueInput([away] { win::FeedMouse(win::WM_LBUTTONUP, away); });
  harness::PumpUntilIdle();
  EXPECT_EQ(Points(line), p);
  // Space on a vertex of a two-point line: "Line must have at least one
  // segment." and nothing goes.
  ObjectId two = Polyline({{500, 500}, {650, 560}});
  handles = Select(two);
  ASSERT_EQ(handles.size(), 3u);
  harness::AnswerMessageBox("Line must have at least one segment.", win::IDOK, 1);
  win::POINT end = Client(handles[0]);
  win::ClientToScreen(window, &end);
  harness::QueueInput([end] { win::FeedMouse(win::WM_LBUTTONDOWN, end); });
  Key(win::VK_SPACE);
  harness::QueueInput([end] { win::FeedMouse(win::WM_LBUTTONUP, end); });
  harness::PumpUntilIdle();
  EXPECT_EQ(Points(two).size(), 2u);
  // Calling back() on an empty log would be undefined, so the test stops here if no message came
  // up.
  ASSERT_FALSE(win::MessageBoxLog().empty());
  EXPECT_EQ(win::MessageBoxLog().back().text, "Line must have at least one segment.");
}

}  // namespace

namespace {

TEST_F(ConnectorDragProgramTest, ConnectingByPickingTakesTwoDifferentClickedObjects) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  // Takes x first, the other way round from Client, and returns screen coordinates ready for
  // FeedMouse.
  auto screen = [&](int16_t x, int16_t y) {
    win::POINT p = Client({y, x});
    win::ClientToScreen(window, &p);
    return p;
  };
  auto click = [](win::POINT p) {
    harness::QueueInput([p] { win::FeedMouse(win::WM_MOUSEMOVE, p); });
    harness::QueueInput([p] { win::FeedMouse(win::WM_LBUTTONDOWN, p); });
    harness::QueueInput([p] { win::FeedMouse(win::WM_LBUTTONUP, p); });
  };
  // Both clicks are queued before ConnectByPicking runs, as it takes them from the queue before it
  // returns. The first click gives the source, so b comes first and the route runs leftwards from
  // 449 to 251.
  click(screen(500, 200));
  click(screen(200, 200));
  ObjectId c = engine::ConnectByPicking(page, 1);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(store::GetObjectField(c, ObjectField::SourceEnd), static_cast<int32_t>(b));
  EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(a));
  EXPECT_EQ(Route(c), (std::vector<std::pair<int, int>>{{449, 200}, {251, 200}}));
}

TEST_F(ConnectorDragProgramTest, PickingTheSourceTwiceMakesNothingAndSaysNothing) {
  AddBox(200, 200);
  win::POINT p = Client({200, 200});
  win::ClientToScreen(window, &p);
  // The second click lands 5 pixels from the first but still inside the box, so the same object is
  // picked at a different point.
  for (int16_t dx : {0, 5}) {
    const win::POINT q{static_cast<int16_t>(p.x + dx), p.y};
    harness::QueueInput([q] { win::FeedMouse(win::WM_MOUSEMOVE, q); });
    harness::QueueInput([q] { win::FeedMouse(win::WM_LBUTTONDOWN, q); });
    harness::QueueInput([q] { win::FeedMouse(win::WM_LBUTTONUP, q); });
  }
  EXPECT_EQ(engine::ConnectByPicking(page, 1), 0u);
  EXPECT_EQ(store::CountChildren(store::GetConnectorHeader(page)), 0);
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

}  // namespace

namespace {

TEST_F(ConnectorDragProgramTest, AnEndDroppedSoBothEndsArePortNodesIsRefusedOnce) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 200), other = AddBox(500, 450);
  ObjectId c = ConnectBoxes(a, b);
  // Only a and the drop target become ports. The connector from a to b stays allowed as it is, and
  // just the new link would join two ports.
  for (ObjectId n : {a, other}) store::SetObjectField(n, ObjectField::NodeState, store::NodeState::Port);
  const auto before = Route(c);
  std::vector<store::Point> handles = Select(c);
  ASSERT_EQ(handles.size(), 3u);
  harness::AnswerMessageBox("No arrow between port nodes.", win::IDOK, 1);
  const win::POINT from = Client(handles.back()), to = Client({450, 500});
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(b));
  EXPECT_EQ(Route(c), before);
  // Checking the size of the log, and not just its last entry, catches a refusal that is shown
  // twice for one drop.
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "No arrow between port nodes.");
}

}  // namespace

namespace {

TEST_F(ConnectorDragProgramTest, AltPutsAMovedVertexOnTheNearerRightAngleCorner) {
  ObjectId a = AddBox(200, 200), b = AddBox(500, 400);
  ObjectId c = ConnectBoxes(a, b);
  const std::vector<RoutePoint> bent = {{store::IntToFixedCoord(251), store::IntToFixedCoord(200)},
                                        {store::IntToFixedCoord(350), store::IntToFixedCoord(250)},
                                        {store::IntToFixedCoord(500), store::IntToFixedCoord(369)}};
  engine::SetConnectorRoute(c, 3, bent.data());
  std::vector<store::Point> handles = Select(c);
  ASSERT_EQ(handles.size(), 5u);
  // The release is at (420, 300), nearer to the corner (500, 200). Landing on the other corner
  // therefore shows that the distance is taken from the vertex's old place.
  win::POINT v = Client(handles[2]), away = Client({300, 420});
  win::ClientToScreen(window, &v);
  win::ClientToScreen(window, &away);
  // Alt goes down after the press and comes up only after the release, so the move and the release
  // both arrive with it held.
  harness::QueueInput([v] { win::FeedMouse(win::WM_LBUTTONDOWN, v); });
  harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_MENU); });
  harness::QueueInput([away] { win::FeedMouse(win::WM_MOUSEMOVE, away); });  // ignored while Alt is down
  harness::QueueInput([away] { win::FeedMouse(win::WM_LBUTTONUP, away); });
  harness::QueueInput([] { win::FeedKey(win::WM_KEYUP, win::VK_MENU); });
  harness::PumpUntilIdle();
  // Squared distances from the old vertex (350, 250): 99² + 119² = 23962 to (251, 369), against
  // 150² + 50² = 25000 to (500, 200).
  auto r = Route(c);
  ASSERT_EQ(r.size(), 3u);
  // (251, 369) lies nearer the vertex than (500, 200).
  EXPECT_EQ(r[1], std::make_pair(251, 369));
}

}  // namespace

namespace {

// The page's point shown at the client pixel (0, 0).
win::POINT ViewOrigin(win::HWND window) {
  // This is the inverse of Client's mapping, so the difference between two calls is the distance
  // scrolled, in page units.
  win::POINT p{0, 0};
  win::DPtoLP(shell::TakePageWindowContext(window), &p, 1);
  return p;
}

TEST_F(ConnectorDragProgramTest, AnEndHeldBelowTheWindowScrollsTheViewOnTheClock) {
  // A page tall enough that every tick has room to scroll, whatever sheet
  // the printer gives new pages.
  store::SetObjectField(page, ObjectField::CenterY, store::IntToFixedCoord(6000));
  // With its centre at 6000 and a height of 12000 the page runs from 0 to 12000, so its top edge
  // stays at 0. The scroll bars are updated afterwards to follow the new height.
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(12000));
  shell::UpdatePageScrollBars(window);
  const auto [a, b, c, before, handles] = JoinTwoBoxes();
  ASSERT_EQ(handles.size(), 3u);
  win::RECT visible;
  store::GetVisiblePageRect(window, &visible);
  ASSERT_GT(visible.bottom - visible.top, 40);
  const win::POINT origin = ViewOrigin(window);
  // The first move stays inside the window, 10 pixels below the press, so the drag is under way
  // before the mouse goes 20 pixels below the visible area.
  win::POINT from = Client(handles.back()), inside = from, below{from.x, static_cast<int16_t>(visible.bottom + 20)};
  inside.y = static_cast<int16_t>(inside.y + 10);
  for (win::POINT* p : {&from, &inside, &below}) win::ClientToScreen(window, p);
  std::vector<win::POINT> seen;
  int marksShown = 0;
  harness::QueueInput([from] { win::FeedMouse(win::WM_LBUTTONDOWN, from); });
  harness::QueueInput([inside] { win::FeedMouse(win::WM_MOUSEMOVE, inside); });
  harness::QueueInput([below] { win::FeedMouse(win::WM_MOUSEMOVE, below); });
  // The held mouse does nothing more while the clock runs on by a timer
  // period at each look the loop takes at its queue (some looks serve a
  // repaint instead of the tick).
  constexpr int kPeriods = 8;
  for (int tick = 0; tick < kPeriods; ++tick)
    harness::QueueInput([&seen, &marksShown, this] {
      // The view is recorded before the clock advances, so seen[0] is the state before any tick.
      // The extra reading after the loop catches the last one, which makes nine entries for eight
      // periods.
      seen.push_back(ViewOrigin(window));
      marksShown += engine::AreSelectionMarksShown();
      win::AdvanceClock(shell::kAutoScrollInterval);
    });
  harness::QueueInput([&seen, this] { seen.push_back(ViewOrigin(window)); });
  // Escape ends the drag while the button is still down; the release after it only lets the button
  // go.
  Key(win::VK_ESCAPE);
  harness::QueueInput([below] { win::FeedMouse(win::WM_LBUTTONUP, below); });
  harness::PumpUntilIdle();
  ASSERT_EQ(seen.size(), static_cast<size_t>(kPeriods + 1));
  // Each tick scrolls down by a sixteenth of the inset visible height in
  // page units (give or take the pixel it is scrolled by); nothing sideways.
  win::POINT corners[2] = {{static_cast<int16_t>(visible.left + 1), static_cast<int16_t>(visible.top + 1)},
                           {static_cast<int16_t>(visible.right - 2), static_cast<int16_t>(visible.bottom - 1)}};
  win::DPtoLP(shell::TakePageWindowContext(window), corners, 2);
  // Both corners are page points here. An inset height of 480 units, for example, gives a step of
  // 30. Measuring after the scrolling does no harm, as only the difference between them counts.
  const int step = static_cast<uint16_t>(corners[1].y - corners[0].y) / 16;
  ASSERT_GT(step, 0);
  EXPECT_EQ(seen[0].y, origin.y);
  int scrolls = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].x, origin.x) << i;
    // An unchanged origin is a look that served a repaint, so it is skipped. The check after the
    // loop still asks for at least four scrolls in eight periods.
    if (seen[i].y == seen[i - 1].y) continue;
    ++scrolls;
    EXPECT_NEAR(seen[i].y - seen[i - 1].y, step, 1) << i;
  }
  EXPECT_GE(scrolls, kPeriods / 2);
  // The frame's tick, due on the way, drew no selection marks over the band.
  EXPECT_EQ(marksShown, 0);
  // Escape ends the drag with the connector as it was; the timer is gone.
  EXPECT_EQ(shell::IsAutoScrollTimerRunning(), 0);
  EXPECT_EQ(Route(c), before);
  EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(b));
}

}  // namespace

namespace {

// What the drag hooks were called with, in order; point arguments as the
// page point they addressed at the call.
struct HookCall {
  // Hooks with fewer arguments leave the rest at 0, so an expected entry need only list the values
  // that the hook gets.
  std::string name;
  int32_t a = 0, b = 0, c = 0, d = 0;
  bool operator==(const HookCall&) const = default;
};
// The hook lambdas capture nothing, so the log they write and the answers they give live at
// namespace scope.
std::vector<HookCall> g_hookCalls;
int16_t g_dragEndAnswer = 1, g_reattachAnswer = 1;

// GoogleTest uses this operator to print the calls when the expected and recorded lists differ.
std::ostream& operator<<(std::ostream& out, const HookCall& call) {
  return out << call.name << "(" << call.a << ", " << call.b << ", " << call.c << ", " << call.d << ")";
}

// Starts an empty log and installs all four hooks. The test calls it after building the page, so
// calls made while setting up a case are not recorded.
void RecordDragHooks() {
  g_hookCalls.clear();
  store::SetBeforeDragConnectorEndHook([](ObjectId c, int16_t end) -> int16_t {
    g_hookCalls.push_back({"drag end", static_cast<int32_t>(c), end});
    return g_dragEndAnswer;
  });
  store::SetBeforeReattachConnectorHook([](ObjectId c, int16_t end, ObjectId to, ObjectId node) -> int16_t {
    g_hookCalls.push_back({"reattach", static_cast<int32_t>(c), end, static_cast<int32_t>(to), static_cast<int32_t>(node)});
    return g_reattachAnswer;
  });
  // This hook is given a handle number and the next one a vertex number: handle 2 is vertex 1. In
  // both, point[0] is x and point[1] is y.
  store::SetOnVertexMovedHook([](int16_t handle, store::FixedCoord* point) -> int16_t {
    g_hookCalls.push_back({"vertex", handle, store::FixedCoordToInt(point[0]), store::FixedCoordToInt(point[1])});
    return 1;
  });
  // A following hook moves the point it is given: the stored route shows it.
  store::SetOnSegmentVertexMovedHook([](int16_t vertex, store::FixedCoord* point) -> int16_t {
    // The entry is written before the shift, so a drop at x 420 is logged as 420 and stored as
    // 427.
    g_hookCalls.push_back({"segment vertex", vertex, store::FixedCoordToInt(point[0]), store::FixedCoordToInt(point[1])});
    point[0] += store::IntToFixedCoord(7);
    return 1;
  });
}

TEST_F(ConnectorDragProgramTest, DragHooksSeeTheirArgumentsAndMayRefuse) {
  enum Grip { kSource, kMidpoint, kVertex, kDestination };
  struct Case {
    const char* what;
    Grip grip;
    bool bent;    // a three-point route with its vertex at (350, 250)
    bool region;  // the third box holds a region where the end is dropped
    int16_t dragEndAnswer, reattachAnswer;
    bool changes;
  } const cases[] = {
      {"destination end onto the third box", kDestination, false, false, 1, 1, true},
      {"source end onto the third box", kSource, false, false, 1, 1, true},
      {"destination end onto a region of the third box", kDestination, false, true, 1, 1, true},
      {"end drag refused before it starts", kDestination, false, false, 0, 1, false},
      {"re-attachment refused", kDestination, false, false, 1, 0, false},
      {"vertex moved", kVertex, true, false, 1, 1, true},
      {"vertex inserted at a midpoint", kMidpoint, false, false, 1, 1, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    // The selection is cleared before the nodes are deleted, so each case starts on an empty page
    // with nothing selected.
    engine::SetCurrentObject(0, 0);
    while (ObjectId o = store::GetFirstChild(store::GetNodeHeader(page))) ASSERT_EQ(engine::DeleteNode(o, engine::kDeleteQuiet), 1);
    harness::PumpUntilIdle();
    ObjectId a = AddBox(200, 200), b = AddBox(500, 400), third = AddBox(200, 450);
    ObjectId target = third;
    // The region is a smaller box put inside the third one around the same centre, so the same
    // drop point hits it. The hook must then name the region as the new end and the third box as
    // its node.
    if (t.region) {
      target = AddBox(200, 450, 40, 30);
      ASSERT_EQ(engine::ContainObjectsInRegion(third, 1, &target), 1);
      harness::PumpUntilIdle();
      ASSERT_TRUE(store::IsRegion(target));
    }
    ObjectId c = ConnectBoxes(a, b);
    ASSERT_NE(c, 0u);
    if (t.bent) {
      const std::vector<RoutePoint> bent = {{store::IntToFixedCoord(251), store::IntToFixedCoord(200)},
                                            {store::IntToFixedCoord(350), store::IntToFixedCoord(250)},
                                            {store::IntToFixedCoord(500), store::IntToFixedCoord(369)}};
      engine::SetConnectorRoute(c, 3, bent.data());
    }
    const auto before = Route(c);
    std::vector<store::Point> handles = Select(c);
    ASSERT_EQ(handles.size(), t.bent ? 5u : 3u);
    const size_t grip = t.grip == kSource ? 0 : t.grip == kMidpoint ? 1 : t.grip == kVertex ? 2 : handles.size() - 1;
    const bool end = t.grip == kSource || t.grip == kDestination;
    // An end is dropped on the third box's centre, x 200, y 450. A vertex or midpoint goes to x
    // 420, y 300.
    const win::POINT from = Client(handles[grip]), to = Client(end ? store::Point{450, 200} : store::Point{300, 420});
    g_dragEndAnswer = t.dragEndAnswer;
    g_reattachAnswer = t.reattachAnswer;
    RecordDragHooks();
    harness::Drag(window, from.x, from.y, to.x, to.y);
    harness::PumpUntilIdle();
    const auto after = Route(c);
    const auto id = static_cast<int32_t>(c);
    const int16_t destination = t.grip == kDestination ? 1 : 0;
    std::vector<HookCall> expected;
    if (end) {
      // A refused end drag stops after this first call. A refused re-attachment is logged too,
      // since that hook has to be asked before it can say no.
      expected.push_back({"drag end", id, destination});
      if (t.dragEndAnswer)
        expected.push_back({"reattach", id, destination, static_cast<int32_t>(target), static_cast<int32_t>(third)});
    } else {
      // Index 1 fits both cases: the moved vertex keeps its place between the ends, and the
      // inserted one lands there.
      const size_t k = 1;
      // Only an existing vertex triggers this call, and it carries the position from before the
      // drag, (350, 250).
      if (t.grip == kVertex) expected.push_back({"vertex", 2, 350, 250});
      // The hook saw the dropped point; its own shift is what is stored.
      ASSERT_GT(after.size(), k);
      // The stored x includes the hook's shift of 7, so taking it off gives back the point that
      // the hook was shown.
      expected.push_back({"segment vertex", 1, after[k].first - 7, after[k].second});
      EXPECT_NEAR(after[k].first - 7, 420, 2);
      EXPECT_NEAR(after[k].second, 300, 2);
    }
    EXPECT_EQ(g_hookCalls, expected);
    if (!t.changes) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(b));
    } else if (end) {
      EXPECT_EQ(store::GetObjectField(c, t.grip == kDestination ? ObjectField::DestinationEnd : ObjectField::SourceEnd),
                static_cast<int32_t>(target));
    }
    // Without this the next case would delete and rebuild its page with the hooks still installed.
    store::ClearHookTable();
  }
}

}  // namespace

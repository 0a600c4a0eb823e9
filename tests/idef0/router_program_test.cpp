// The router, the rebuild queue and the arrow curvature in the running
// program: arrows between ports of activity boxes routed around the boxes of
// their own page, network roots queued once and rebuilt at the next tick,
// and Set Arrow Curvature as a person fills it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/regions.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "method/growable_array.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/user/input_feed.h"
#include "shell/command_router.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/object_hooks_test_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

constexpr FixedCoord Pt(int n) { return n * 32768; }

struct Rect {
  int left, top, right, bottom;  // points
};

class RouterProgramTest : public method::testing::EventHooksTest {
 protected:
  // An activity box, centre and size in points.
  ObjectId Box(ObjectId on, int cx, int cy, int w = 60, int h = 40) {
    const ObjectId box = api::CreateNode(on, Pt(cx), Pt(cy), Pt(w), Pt(h), 1);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
  // A port of the box at the 2-point inset of a side: 'l', 'r', 't', 'b',
  // at the offset along the side from the box centre.
  ObjectId Port(ObjectId box, char side, int along = 0) {
    FixedCoord x = 0, y = 0, w = 0, h = 0;
    api::GetObjectCenter(box, &x, &y);
    api::GetObjectSize(box, &w, &h);
    FixedCoord px = x + Pt(along), py = y + Pt(along);
    if (side == 'l') px = x - w / 2 + Pt(2);
    if (side == 'r') px = x + w / 2 - Pt(2);
    if (side == 't') py = y - h / 2 + Pt(2);
    if (side == 'b') py = y + h / 2 - Pt(2);
    if (side == 'l' || side == 'r') py = y + Pt(along);
    else px = x + Pt(along);
    const ObjectId port = api::CreateNode(api::GetContainer(box), px, py, Pt(4), Pt(4), 1);
    engine::MakeRegion(port, box);
    api::SetRegionId(port, method::kRegionPort);
    return port;
  }
  // An unclipped arrow from port to port, its ends on the ports.
  static ObjectId Arrow(ObjectId from, ObjectId to) {
    const ObjectId on = api::GetContainer(api::GetOwningNode(from));
    const ObjectId arrow = api::ConnectNodes(on, from, to);
    api::SetConnectorClipped(arrow, 0);
    api::SetConnectorEndObjects(arrow, api::GetOwningNode(from), from, api::GetOwningNode(to), to);
    // Unlocked, so that a route set by a test stays as it was given.
    api::SetConnectorLocked(arrow, 0);
    return arrow;
  }
  static std::vector<RoutePoint> Route(ObjectId arrow) { return idef0_test::RouteOf(arrow); }
  static void SetRoute(ObjectId arrow, std::vector<RoutePoint> points) {
    api::SetConnectorPoints(arrow, static_cast<int16_t>(points.size()), points.data());
  }
  // Every piece runs along x or y.
  static bool Orthogonal(const std::vector<RoutePoint>& r) {
    for (size_t i = 0; i + 1 < r.size(); ++i)
      if (r[i].x != r[i + 1].x && r[i].y != r[i + 1].y) return false;
    return true;
  }
  static bool EntersBox(const std::vector<RoutePoint>& r, ObjectId box) {
    return idef0_test::RouteEntersBox(r, box);
  }
  // The route starts and ends inside its boxes, at the ports; beyond its
  // first and last pieces it stays out of them.
  static bool LeavesThroughItsBoxes(const std::vector<RoutePoint>& r, ObjectId from, ObjectId to) {
    if (r.size() < 3) return false;
    const std::vector<RoutePoint> inner(r.begin() + 1, r.end() - 1);
    return EntersBox(inner, from) || EntersBox(inner, to);
  }
  static int32_t QueueCount() {
    const auto queue = method::GetMethodSettings().ArrowRebuildQueue;
    return queue ? method::GetArrayCount(queue) : 0;
  }
  static std::vector<ObjectId> Queue() {
    const auto queue = method::GetMethodSettings().ArrowRebuildQueue;
    if (!queue) return {};
    const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
    return std::vector<ObjectId>(ids, ids + method::GetArrayCount(queue));
  }
  static void GiveNetwork(ObjectId root, ObjectId arrow) {
    const uint8_t empty[44] = {};
    store::SetAttributeItem(root, idef0::kItemArrowNetwork, empty, sizeof empty);
    store::SetAttributeItem(arrow, idef0::kItemNetworkRootLink, &root, sizeof root);
  }
};

// ---- routing ----

// The shapes the joins give: straight between level facing ports, a Z when
// they differ by a point, a U 10 points beyond the farther right side plus
// the clearance when both leave to the right, and a way round a box that
// stands between.
TEST_F(RouterProgramTest, RoutesTakeTheShapeTheirPortsAsk) {
  const ObjectId a = Box(page, 100, 100);  // sides x 70..130, y 80..120
  struct Case {
    const char* name;
    int bx, by;         // the second box
    char fromSide, toSide;
    int toAlong;        // the second port's offset along its side
    bool between;       // a box stands between the two
    size_t points;      // 0: just orthogonal and clear of every box
  } cases[] = {
      {"facing, level", 250, 100, 'r', 'l', 0, false, 2},
      {"facing, a point apart", 250, 100, 'r', 'l', 1, false, 4},
      {"both right sides", 100, 200, 'r', 'r', 0, false, 4},
      {"a box between", 400, 100, 'r', 'l', 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectId b = Box(page, c.bx, c.by);
    const ObjectId middle = c.between ? Box(page, 250, 100) : 0;
    const ObjectId from = Port(a, c.fromSide), to = Port(b, c.toSide, c.toAlong);
    const ObjectId arrow = Arrow(from, to);
    // Start from a route that runs through everything.
    SetRoute(arrow, {{Pt(128), Pt(100)}, {Pt(250), Pt(140)}, {Pt(c.bx), Pt(c.by + c.toAlong)}});
    EXPECT_NE(idef0::AutoRouteArrow(arrow, from, to, 0, 1), 0);
    const std::vector<RoutePoint> r = Route(arrow);
    EXPECT_TRUE(Orthogonal(r));
    EXPECT_FALSE(LeavesThroughItsBoxes(r, a, b));
    if (middle) {
      EXPECT_FALSE(EntersBox(r, middle));
    }
    EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, from, to), 0);
    if (c.points) {
      ASSERT_EQ(r.size(), c.points);
    } else {
      EXPECT_GT(r.size(), 2u);
    }
    if (std::string(c.name) == "facing, a point apart") {
      EXPECT_EQ(r[1].y, Pt(100));
      EXPECT_EQ(r[2].y, Pt(101));
      EXPECT_EQ(r[1].x, r[2].x);
    }
    if (std::string(c.name) == "both right sides") {
      // The destination end carries the head: its clearance is the port's
      // 2-point inset plus the head's length.
      int32_t headWidth = 0, headLength = 0, shape = 0;
      int16_t lw = 0, lh = 0;
      api::GetConnectorStyle(arrow, &headWidth, &headLength, &shape, &lw, &lh);
      ASSERT_EQ(api::GetConnectorHeads(arrow), 1);
      EXPECT_EQ(r[1].x, Pt(130 + 2 + headLength + 10));
      EXPECT_EQ(r[2].x, r[1].x);
    }
    api::DeleteDiagramObject(arrow);
    api::DeleteDiagramObject(b);
    if (middle) api::DeleteDiagramObject(middle);
  }
}

// Routing without force leaves a bent arrow's bends where they are and only
// squares its oblique pieces; force routes it afresh.
TEST_F(RouterProgramTest, ABentArrowIsOnlySquaredUnlessForced) {
  const ObjectId a = Box(page, 100, 100), b = Box(page, 300, 200);
  const ObjectId from = Port(a, 'r'), to = Port(b, 'l');
  const ObjectId arrow = Arrow(from, to);
  SetRoute(arrow, {{Pt(128), Pt(100)}, {Pt(160), Pt(103)}, {Pt(165), Pt(200)}, {Pt(272), Pt(200)}});
  ASSERT_EQ(Route(arrow).size(), 4u);
  EXPECT_NE(idef0::AutoRouteArrow(arrow, from, to, 0, 0), 0);
  std::vector<RoutePoint> r = Route(arrow);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(Orthogonal(r));
  EXPECT_EQ(r[1].x, Pt(160));  // the bend stays
  EXPECT_EQ(r[1].y, Pt(100));
  EXPECT_EQ(idef0::AutoRouteArrow(arrow, from, to, 0, 0), 0) << "square already: nothing changes";
  EXPECT_NE(idef0::AutoRouteArrow(arrow, from, to, 0, 1), 0);
  r = Route(arrow);
  EXPECT_TRUE(Orthogonal(r));
  EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, from, to), 0);
}

// The obstacles are the boxes of the arrow's own page, whichever page is
// current; and a straight route through a box is reported as crossing.
TEST_F(RouterProgramTest, AnArrowOnAnotherPageAvoidsItsOwnPagesBoxes) {
  const ObjectId a = Box(page, 100, 100), b = Box(page, 400, 100), middle = Box(page, 250, 100);
  const ObjectId from = Port(a, 'r'), to = Port(b, 'l');
  const ObjectId arrow = Arrow(from, to);
  SetRoute(arrow, {{Pt(128), Pt(100)}, {Pt(372), Pt(100)}});
  EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, from, to), 1);
  const ObjectId other = NewPage();
  api::SetCurrentPage(other);
  ASSERT_EQ(api::GetCurrentPage(), other);
  EXPECT_NE(idef0::AutoRouteArrow(arrow, 0, 0, 0, 0), 0);
  const std::vector<RoutePoint> r = Route(arrow);
  EXPECT_GT(r.size(), 2u);
  EXPECT_TRUE(Orthogonal(r));
  EXPECT_FALSE(EntersBox(r, middle));
  EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, from, to), 0);
}

// Drawn as a person draws it, with the connector tool from one box's right
// side to another's left, the arrow ends on ports and goes round the box
// that stands between.
TEST_F(RouterProgramTest, AnArrowDrawnWithTheConnectorToolGoesRoundTheBoxBetween) {
  method::SetOption(13, 1);  // Automatic Routing
  shell::GetUserSettings().ConnectorGrid = 0;
  const ObjectId a = Box(page, 100, 150), middle = Box(page, 250, 150), b = Box(page, 400, 150);
  harness::PumpUntilIdle();
  shell::DispatchCommand(128, 0, 0);
  harness::PumpUntilIdle();
  const win::POINT end = Screen(372 * 4, 150 * 4);
  harness::QueueInput([end] {
    win::FeedMouse(win::WM_MOUSEMOVE, end);
    win::FeedMouse(win::WM_LBUTTONUP, end);
  });
  const win::POINT start = Client(128 * 4, 150 * 4);
  harness::MouseDown(window, start.x, start.y);
  harness::PumpUntilIdle();
  api::IdList arrows;
  api::ListPageConnectors(page, &arrows);
  ASSERT_EQ(arrows.count, 1);
  const ObjectId arrow = arrows.ids[0];
  api::FreeIdList(&arrows);
  ObjectId from = 0, to = 0;
  api::GetConnectorEndObjects(arrow, 1, &from, &to);
  uint32_t code = 0;
  EXPECT_TRUE(api::GetRegionId(from, &code) && code == method::kRegionPort);
  EXPECT_TRUE(api::GetRegionId(to, &code) && code == method::kRegionPort);
  EXPECT_EQ(api::GetContainer(from), a);
  EXPECT_EQ(api::GetContainer(to), b);
  const std::vector<RoutePoint> r = Route(arrow);
  EXPECT_GT(r.size(), 2u);
  EXPECT_TRUE(Orthogonal(r));
  EXPECT_FALSE(EntersBox(r, middle));
  EXPECT_FALSE(LeavesThroughItsBoxes(r, a, b));
}

// ---- the rebuild queue ----

// A port's own network, else its first arrow's; each root once however
// often it is queued; the next tick rebuilds them in one undo step, empties
// the queue and gives the current object back.
TEST_F(RouterProgramTest, RootsAreQueuedOnceAndTheTickEmptiesTheQueue) {
  const ObjectId a = Box(page, 100, 100), b = Box(page, 250, 100);
  const ObjectId p1 = Port(a, 'r'), p2 = Port(b, 'l');
  const ObjectId arrow = Arrow(p1, p2);
  GiveNetwork(p2, arrow);
  idef0::QueueNetworkRebuild(p1);     // through its first arrow
  idef0::QueueNetworkRebuild(p2);     // its own
  idef0::QueueNetworkRebuild(a);      // its ports
  idef0::QueueNetworkRebuild(arrow);  // its network
  idef0::QueueNetworkRebuild(page);   // nothing
  EXPECT_EQ(Queue(), std::vector<ObjectId>{p2});
  EXPECT_EQ(store::GetHookTable().OnTimer, &idef0::RunRebuildQueueTask);
  api::MakeCurrentObject(b);
  harness::StepClock(333);
  harness::PumpUntilIdle();
  EXPECT_EQ(QueueCount(), 0);
  EXPECT_EQ(method::GetMethodSettings().ArrowRebuildQueue, 0u);
  EXPECT_NE(store::GetHookTable().OnTimer, &idef0::RunRebuildQueueTask);
  EXPECT_EQ(api::GetCurrentObjectId(), b);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);

  idef0::QueueNetworkRebuild(p2);
  idef0::UnqueueNetworkRebuild(p2);
  EXPECT_EQ(method::GetMethodSettings().ArrowRebuildQueue, 0u) << "an emptied queue is freed";
}

// Moving a box as a person drags it re-routes its arrows at once and queues
// the networks at its ports; the rebuild waits for the next tick, and one
// Undo takes back the move and the routes.
TEST_F(RouterProgramTest, DraggingABoxReroutesAtOnceAndQueuesItsNetworks) {
  method::SetOption(12, 1);  // Lock Right Angles
  method::SetOption(13, 1);  // Automatic Routing
  const ObjectId a = Box(page, 200, 200), b = Box(page, 350, 200);
  const ObjectId p1 = Port(a, 'r'), p2 = Port(b, 'l');
  const ObjectId arrow = Arrow(p1, p2);
  GiveNetwork(p2, arrow);
  harness::PumpUntilIdle();
  const std::vector<RoutePoint> before = Route(arrow);
  ASSERT_EQ(before.size(), 2u);
  const win::POINT start = Client(200 * 4, 200 * 4), end = Client(200 * 4, 260 * 4);
  harness::Drag(window, start.x, start.y, end.x, end.y);
  harness::PumpUntilIdle();
  FixedCoord x1 = 0, y1 = 0;
  api::GetObjectCenter(a, &x1, &y1);
  ASSERT_EQ(y1, Pt(260)) << "the box moved";
  const std::vector<RoutePoint> moved = Route(arrow);
  ASSERT_EQ(moved.size(), 4u) << "a Z down from the moved box";
  EXPECT_TRUE(Orthogonal(moved));
  EXPECT_EQ(moved.front().y, Pt(260));
  EXPECT_EQ(moved.back().y, Pt(200));
  EXPECT_EQ(Queue(), std::vector<ObjectId>{p2});
  harness::StepClock(333);
  harness::PumpUntilIdle();
  EXPECT_EQ(QueueCount(), 0);
  shell::DispatchCommand(120, 0, 0);  // Undo
  harness::PumpUntilIdle();
  FixedCoord x2 = 0, y2 = 0;
  api::GetObjectCenter(a, &x2, &y2);
  EXPECT_EQ(y2, Pt(200));
  const std::vector<RoutePoint> undone = Route(arrow);
  ASSERT_EQ(undone.size(), before.size());
  for (size_t i = 0; i < undone.size(); ++i) {
    EXPECT_EQ(undone[i].x, before[i].x);
    EXPECT_EQ(undone[i].y, before[i].y);
  }
}

// ---- curvature ----

class CurvatureDialogTest : public RouterProgramTest {
 protected:
  // Opens Set Arrow Curvature from its command, types the value, ticks as
  // told and presses the button; what the dialog showed on opening and
  // whether it was still open after the press.
  struct Seen {
    std::string shown;
    bool openAfterPress = false;
    bool existingEnabled = true;
  };
  Seen Run(const std::string& value, int button = win::IDOK, bool allPages = false) {
    Seen seen;
    win::AnswerDialog(win::MAKEINTRESOURCE(506), [&](win::HWND dialog) {
      seen.shown = harness::ItemText(dialog, 4);
      seen.existingEnabled = harness::Enabled(win::GetDlgItem(dialog, 5));
      harness::SetText(dialog, 4, value);
      if (allPages) harness::ClickButton(dialog, 7);
      harness::Press(dialog, button);
      seen.openAfterPress = win::IsWindowVisible(dialog) != 0;
      if (seen.openAfterPress) harness::Press(dialog, win::IDCANCEL);
    });
    shell::DispatchCommand(10009, 0, 0);
    harness::PumpUntilIdle();
    return seen;
  }
};

// 5 points is stored as 0x80028000 on the page, on its arrows and as the
// default of new connectors; the dialog opens with the page's value.
TEST_F(CurvatureDialogTest, OkStoresTheLengthWithBit31OnPageArrowsAndDefault) {
  const ObjectId a = Box(page, 100, 100), b = Box(page, 250, 100);
  const ObjectId arrow = Arrow(Port(a, 'r'), Port(b, 'l'));
  idef0::SetPageArrowCurvature(page, static_cast<int32_t>(0x80018000u));
  const Seen seen = Run("5");
  EXPECT_EQ(seen.shown, "3");
  EXPECT_FALSE(seen.openAfterPress);
  EXPECT_EQ(static_cast<uint32_t>(idef0::GetPageArrowCurvature(page)), 0x80028000u);
  EXPECT_EQ(static_cast<uint32_t>(api::GetConnectorCurvature(arrow)), 0x80028000u);
  EXPECT_EQ(static_cast<uint32_t>(method::GetMethodSettings().DefaultArrowCurvature), 0x80028000u);
  EXPECT_EQ(api::GetConnectorCurvature(0), 5);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
}

// Negatives, values past 65,535 points and non-numbers are refused with a
// message; the dialog stays open and nothing changes.
TEST_F(CurvatureDialogTest, OutOfRangeValuesAreRefusedAndTheDialogStaysOpen) {
  const ObjectId a = Box(page, 100, 100), b = Box(page, 250, 100);
  const ObjectId arrow = Arrow(Port(a, 'r'), Port(b, 'l'));
  const int32_t before = api::GetConnectorCurvature(arrow);
  for (const char* value : {"-1", "70000", "65536", "five", ""}) {
    SCOPED_TRACE(value);
    harness::AnswerMessageBox("from 0 to 65535", win::IDOK, 1);
    const Seen seen = Run(value);
    EXPECT_TRUE(seen.openAfterPress);
    EXPECT_EQ(api::GetConnectorCurvature(arrow), before);
    uint32_t length = 0;
    EXPECT_EQ(store::GetAttributeItemSize(page, idef0::kItemPageArrowCurvature, &length), 0);
  }
  EXPECT_EQ(static_cast<uint32_t>(idef0::CurvatureFromPoints(65535)), 0x80000000u | (65535u << 15));
}

// 0 for all pages: every arrow of every page goes square, label squiggles
// keep theirs; Apply leaves the dialog open.
TEST_F(CurvatureDialogTest, ZeroForAllPagesSparesSquiggles) {
  const ObjectId second = NewPage();
  std::vector<ObjectId> arrows;
  ObjectId squiggle = 0;
  for (ObjectId on : {page, second}) {
    const ObjectId a = Box(on, 100, 100), b = Box(on, 250, 100);
    arrows.push_back(Arrow(Port(a, 'r'), Port(b, 'l')));
    if (!squiggle) {
      squiggle = Arrow(Port(a, 'b'), Port(b, 'b'));
      const ObjectId anchor = b;
      store::SetAttributeItem(squiggle, idef0::kItemSquiggleAnchor, &anchor, sizeof anchor);
    }
  }
  for (ObjectId arrow : arrows) api::SetConnectorCurvature(arrow, static_cast<int32_t>(0x80018000u));
  api::SetConnectorCurvature(squiggle, static_cast<int32_t>(0x80018000u));
  const Seen seen = Run("0", 3, true);
  EXPECT_TRUE(seen.openAfterPress) << "Apply keeps the dialog";
  for (ObjectId arrow : arrows) EXPECT_EQ(api::GetConnectorCurvature(arrow), 0);
  EXPECT_EQ(static_cast<uint32_t>(api::GetConnectorCurvature(squiggle)), 0x80018000u);
  EXPECT_EQ(idef0::GetPageArrowCurvature(second), 0);
}

// A page brought to the front gives its curvature to new connectors.
TEST_F(RouterProgramTest, AnActivatedPageGivesNewConnectorsItsCurvature) {
  store::SetOnPageActivatedHook(method::HandlePageActivated);  // as New leaves it
  const ObjectId second = NewPage();
  idef0::SetPageArrowCurvature(second, idef0::CurvatureFromPoints(7));
  api::ShowPage(second);
  harness::PumpUntilIdle();
  EXPECT_EQ(api::GetConnectorCurvature(0), 7);
}

}  // namespace

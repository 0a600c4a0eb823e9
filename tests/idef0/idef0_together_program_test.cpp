// Ports, ICOM codes, networks, the router and labels working on one model as
// a person uses them: arrows drawn with the connector tool between activity
// boxes, a box dragged, a label attached from the menu, and the model saved
// and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/icom_codes.h"
#include "method/growable_array.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/style_record.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;
using Bytes = std::vector<uint8_t>;

constexpr FixedCoord Units(int n) { return n * 8192; }

// Page units, 4 to a point: boxes of 60 x 40 points in a row at y 600, the
// left box's right side at 520, the right box's left side at 1480.
constexpr int kY = 600, kLeftX = 400, kMiddleX = 1000, kRightX = 1600, kW = 240, kH = 160;

class TogetherTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(6, 1);   // the attach point at the click
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(12, 1);  // Lock Right Angles
    method::SetOption(13, 1);  // Automatic Routing
    method::SetOption(18, 1);
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  void TearDown() override {
    method::GetMethodSettings() = saved_;
    win::ClearMessageBoxAnswers();
    MethodProgramTest::TearDown();
  }

  win::POINT Client(int h, int v) { return idef0_test::PageToClient(window, h, v); }
  win::POINT Screen(int h, int v) { return idef0_test::PageToScreen(window, h, v); }
  ObjectId ActivityBox(int cx, int cy = kY) {
    const ObjectId box = AddBox(static_cast<int16_t>(cx), static_cast<int16_t>(cy), kW, kH);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  // The box pressed at its centre and dropped with its centre at the point.
  void DragBox(ObjectId box, int h, int v) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(box, &x, &y);
    const win::POINT from = Client(x / 8192, y / 8192), to = Client(h, v);
    harness::Drag(window, from.x, from.y, to.x, to.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  // Attach Label, as its menu item sends it, on the label, the pick ended by a
  // click at the page point; the error box's text, empty when none came.
  std::string AttachByClick(ObjectId label, int h, int v) {
    return idef0_test::AttachLabelByClick(window, label, h, v, false);
  }
  static ObjectId EndOf(ObjectId arrow, int end) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 1, &source, &destination);
    return end ? destination : source;
  }
  static std::vector<RoutePoint> Route(ObjectId line) { return idef0_test::RouteOf(line); }
  static bool SameRoute(const std::vector<RoutePoint>& a, const std::vector<RoutePoint>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const RoutePoint& p, const RoutePoint& q) {
             return p.x == q.x && p.y == q.y;
           });
  }
  // The route as the network keeps it: whole points.
  static std::vector<RoutePoint> Snapped(std::vector<RoutePoint> r) {
    for (RoutePoint& p : r) {
      p.x = (p.x + 0x4000) & ~0x7FFF;
      p.y = (p.y + 0x4000) & ~0x7FFF;
    }
    return r;
  }
  // The path of the first segment of the network rooted at the object.
  static std::vector<RoutePoint> FirstSegment(ObjectId root) {
    uint32_t size = 0;
    if (idef0::GetNetworkBlobSize(root, &size) != 1) return {};
    const uint8_t* blob = idef0::LoadNetworkBlob(size);
    std::vector<RoutePoint> out;
    if (const uint8_t* segment = blob ? idef0::GetNetworkSegment(blob, 0) : nullptr) {
      int16_t points = 0;
      std::memcpy(&points, segment + 14, 2);
      out.resize(static_cast<size_t>(points));
      std::memcpy(out.data(), idef0::SegmentPoints(segment), out.size() * sizeof(RoutePoint));
    }
    idef0::ReleaseNetworkBlob();
    return out;
  }
  static Bytes Item(ObjectId object, store::AttributeTag tag) {
    uint32_t size = 0;
    if (!store::GetAttributeItemSize(object, tag, &size)) return {};
    Bytes bytes(size);
    store::GetAttributeItem(object, tag, bytes.data(), size);
    return bytes;
  }
  static std::vector<ObjectId> Queue() {
    const auto queue = method::GetMethodSettings().ArrowRebuildQueue;
    if (!queue) return {};
    const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
    return std::vector<ObjectId>(ids, ids + method::GetArrayCount(queue));
  }
  static std::vector<std::string> Codes(ObjectId box) {
    int16_t count = 0;
    idef0::IcomEntry* rows = idef0::ListIcoms(box, &count, 1);
    std::vector<std::string> codes;
    for (int16_t i = 0; i < count; ++i) codes.push_back(rows[i].code);
    api::FreeFarBuffer(rows);
    return codes;
  }
  // Whether the point lies on a piece of the route.
  static bool OnRoute(const std::vector<RoutePoint>& r, FixedCoord x, FixedCoord y) {
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const bool alongX = r[i].y == r[i + 1].y && y == r[i].y && idef0::IsBetween(x, r[i].x, r[i + 1].x);
      const bool alongY = r[i].x == r[i + 1].x && x == r[i].x && idef0::IsBetween(y, r[i].y, r[i + 1].y);
      if (alongX || alongY) return true;
    }
    return false;
  }
  // A label box with a hairline outline, tied to the arrow by a click on it.
  ObjectId AttachedLabel(int h, int v, int clickH, int clickV) {
    const ObjectId label = AddBox(static_cast<int16_t>(h), static_cast<int16_t>(v), 160, 64);
    api::SetObjectLineThickness(label, 0);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    EXPECT_EQ(AttachByClick(label, clickH, clickV), "");
    return label;
  }
  static ObjectId Anchor(ObjectId label) {
    ObjectId anchor = 0;
    idef0::GetLabelAnchor(label, &anchor);
    return anchor;
  }

  method::MethodSettings saved_;
};

// An arrow drawn from one box's right side to another's left, past a box
// between them: an output of the first, an input of the second, routed round
// the middle box, and a network of one segment along that route rooted at
// the port it enters.
TEST_F(TogetherTest, ADrawnArrowIsAnIcomRoutedRoundTheBoxBetweenAndANetwork) {
  const ObjectId left = ActivityBox(kLeftX), middle = ActivityBox(kMiddleX), right = ActivityBox(kRightX);
  const ObjectId arrow = Draw(512, kY, 1488, kY);
  ASSERT_NE(arrow, 0u);
  EXPECT_EQ(Codes(left), std::vector<std::string>{"O1"});
  EXPECT_EQ(Codes(right), std::vector<std::string>{"I1"});
  EXPECT_TRUE(Codes(middle).empty());
  const std::vector<RoutePoint> r = Route(arrow);
  EXPECT_GT(r.size(), 2u);
  EXPECT_FALSE(idef0_test::RouteEntersBox(r, middle));
  EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, 0, 0), 0);
  ObjectId root = 0;
  ASSERT_EQ(idef0::GetNetworkRoot(arrow, &root), 1);
  EXPECT_EQ(root, EndOf(arrow, 1));
  EXPECT_TRUE(SameRoute(FirstSegment(root), Snapped(r)));
}

// Dragging a box re-routes its arrows at once; each network is queued once
// and rebuilt along its new route at the next tick; one Undo takes back the
// move, the routes and the networks together.
TEST_F(TogetherTest, DraggingABoxReroutesAtOnceRebuildsAtTheTickAndUndoesAsOne) {
  const ObjectId left = ActivityBox(kLeftX), right = ActivityBox(kRightX);
  const ObjectId arrows[2] = {Draw(512, 560, 1488, 560), Draw(512, 640, 1488, 640)};
  ASSERT_NE(arrows[0], 0u);
  ASSERT_NE(arrows[1], 0u);
  // The second arrow spread the ports and moved the first: its network is
  // rebuilt at the next tick.
  EXPECT_FALSE(Queue().empty());
  for (int i = 0; i < 5 && !Queue().empty(); ++i) {
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  ASSERT_TRUE(Queue().empty());
  ObjectId roots[2] = {};
  std::vector<RoutePoint> routes[2];
  Bytes items[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(idef0::GetNetworkRoot(arrows[i], &roots[i]), 1);
    routes[i] = Route(arrows[i]);
    items[i] = Item(roots[i], idef0::kItemArrowNetwork);
    EXPECT_TRUE(SameRoute(FirstSegment(roots[i]), Snapped(routes[i])));
  }
  ASSERT_NE(roots[0], roots[1]);

  DragBox(right, kRightX, kY + 240);
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(right, &x, &y);
  ASSERT_EQ(y, Units(kY + 240)) << "the box moved";
  std::vector<ObjectId> queued = Queue();
  std::sort(queued.begin(), queued.end());
  std::vector<ObjectId> expected(roots, roots + 2);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(queued, expected) << "each network queued once";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<RoutePoint> r = Route(arrows[i]);
    EXPECT_FALSE(SameRoute(r, routes[i])) << "re-routed at once";
    EXPECT_EQ(r.back().y - r.front().y, Units(240));
    EXPECT_EQ(Item(roots[i], idef0::kItemArrowNetwork), items[i]) << "the rebuild waits for the tick";
  }
  harness::StepClock(333);
  harness::PumpUntilIdle();
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameRoute(FirstSegment(roots[i]), Snapped(Route(arrows[i])))) << "rebuilt along the new route";
  }

  Command(120);  // Undo
  api::GetObjectCenter(right, &x, &y);
  EXPECT_EQ(y, Units(kY));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameRoute(Route(arrows[i]), routes[i]));
    EXPECT_EQ(Item(roots[i], idef0::kItemArrowNetwork), items[i]);
  }
  EXPECT_EQ(Codes(left), (std::vector<std::string>{"O1", "O2"}));
}

// A label tied to a drawn arrow stays on its segment when a dragged box
// re-routes the arrow: its attach point moves onto the new route and the
// squiggle still runs from the label to it.
TEST_F(TogetherTest, ALabelKeepsItsSegmentAndSquiggleAcrossAReroute) {
  ActivityBox(kLeftX);
  const ObjectId right = ActivityBox(kRightX);
  const ObjectId arrow = Draw(512, kY, 1488, kY);
  ASSERT_NE(arrow, 0u);
  const ObjectId label = AttachedLabel(700, 400, 700, kY);
  const ObjectId anchor = Anchor(label);
  ASSERT_NE(anchor, 0u);
  ObjectId found = 0;
  ASSERT_EQ(idef0::FindSegmentLabel(arrow, EndOf(arrow, 1), &found), 1);
  ASSERT_EQ(found, label);

  DragBox(right, kRightX, kY + 240);
  harness::StepClock(333);
  harness::PumpUntilIdle();
  const std::vector<RoutePoint> r = Route(arrow);
  ASSERT_GT(r.size(), 2u) << "re-routed";
  found = 0;
  EXPECT_EQ(idef0::FindSegmentLabel(arrow, EndOf(arrow, 1), &found), 1);
  EXPECT_EQ(found, label);
  EXPECT_EQ(Anchor(label), anchor);
  FixedCoord ax = 0, ay = 0;
  api::GetObjectCenter(anchor, &ax, &ay);
  EXPECT_TRUE(OnRoute(Snapped(r), ax, ay)) << "the attach point follows the arrow";
  idef0::AnchorLinks links{};
  ASSERT_EQ(idef0::GetAnchorLinks(anchor, &links), 1);
  ObjectId from = 0, to = 0;
  api::GetConnectorEndObjects(links.line, 0, &from, &to);
  EXPECT_EQ(from, label);
  EXPECT_EQ(to, anchor);
  const std::vector<RoutePoint> squiggle = Route(links.line);
  ASSERT_FALSE(squiggle.empty());
  FixedCoord l = 0, rt = 0, t = 0, b = 0;
  api::GetObjectBounds(anchor, &l, &rt, &t, &b);
  EXPECT_TRUE(idef0::IsBetween(squiggle.back().x, l, rt) && idef0::IsBetween(squiggle.back().y, t, b))
      << "the squiggle ends at the moved attach point";
}

// A model with ports, networks, a label and curvatures written, read and
// written again gives the same file.
TEST_F(TogetherTest, SavingAndReopeningAModelGivesTheSameBytes) {
  ActivityBox(kLeftX);
  ActivityBox(kRightX);
  // Spreading is kept with the page's style, which an opened page hands
  // back to the option: turned on there, as its style command does.
  if (!method::GetStyleAttribute(94)) Command(10763);
  ASSERT_EQ(method::GetOption(18), 1);
  // Set Arrow Curvature: 5 points for this page and arrows still to come.
  win::AnswerDialog(win::MAKEINTRESOURCE(506), [](win::HWND dialog) {
    harness::SetText(dialog, 4, "5");
    harness::Press(dialog, win::IDOK);
  }, 1);
  Command(10009);
  ASSERT_EQ(static_cast<uint32_t>(idef0::GetPageArrowCurvature(page)), 0x80028000u);
  const ObjectId arrow = Draw(512, kY, 1488, 660);
  ASSERT_NE(arrow, 0u);
  ASSERT_NE(Draw(512, 560, 1488, 560), 0u);
  api::SetConnectorCurvature(arrow, idef0::CurvatureFromPoints(3));
  // The second arrow spread the ports of the sides: click on the first
  // arrow's first piece where it now runs.
  const RoutePoint start = Route(arrow).front();
  const ObjectId label = AttachedLabel(600, 400, 600, start.y / 8192);
  ASSERT_NE(Anchor(label), 0u);
  for (int i = 0; i < 5 && !Queue().empty(); ++i) {
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  // A click on the empty page leaves nothing selected.
  const win::POINT empty = Client(1000, 1000);
  harness::Click(window, empty.x, empty.y);
  harness::PumpUntilIdle();
  win::testing::ForgetDoubleClick();

  const std::string first = win::ProgramPathOf(startup_test::WindowsDirectory() + "/together1.qvd");
  const std::string second = win::ProgramPathOf(startup_test::WindowsDirectory() + "/together2.qvd");
  win::AnswerFileDialog(first);
  ASSERT_EQ(api::SaveDiagramAs(first.c_str()), 1);
  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  ASSERT_EQ(api::OpenDiagramIfNone(first.c_str()), 0);
  harness::PumpUntilIdle();
  harness::StepClock(400);
  harness::PumpUntilIdle();
  EXPECT_NE(Anchor(label), 0u) << "the label is tied to its arrow again";
  win::AnswerFileDialog(second);
  ASSERT_EQ(api::SaveDiagramAs(second.c_str()), 1);
  auto read = [](const std::string& path) {
    std::ifstream in(win::HostPathOf(path.c_str()), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  const Bytes one = read(first), two = read(second);
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(one.size(), two.size());
  EXPECT_TRUE(one == two);
}

}  // namespace

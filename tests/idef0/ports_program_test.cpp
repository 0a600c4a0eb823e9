// Arrows drawn between boxes as a person draws them, with the connector
// tool pressed on one box and released over another: each end gets a port
// 2 points inside the side it was drawn to, the ports of a side are spread
// in their order, the grammar refuses what IDEF0 forbids, a dragged end
// dropped on a boundary port node hands the arrows over, and the diagram's
// settings go to the file and come back with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idef0/ports.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/object_hooks_test_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using method::GetOption;
using method::SetOption;
using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord Units(int n) { return n * 8192; }

// Page units: 4 to a point. Two boxes of 100 x 60 points side by side.
constexpr int kLeftX = 600, kRightX = 1400, kY = 600, kW = 400, kH = 240;

struct At {
  int h, v;
};

class ArrowDrawingTest : public method::testing::EventHooksTest {
 protected:
  void SetUp() override {
    EventHooksTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ConnectorGrid = 0;
    SetOption(11, 0);  // the IDEF0 grammar
    SetOption(12, 1);
    SetOption(13, 1);
    SetOption(18, 1);
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    EventHooksTest::TearDown();
  }
  void MakeBoxes() {
    for (ObjectId c : Connectors()) api::DeleteDiagramObject(c);
    for (ObjectId n : Nodes()) api::DeleteDiagramObject(n);
    left = CodedBox(page, kLeftX, kY, method::kCodeActivityBox, kW, kH);
    right = CodedBox(page, kRightX, kY, method::kCodeActivityBox, kW, kH);
    harness::PumpUntilIdle();
  }
  // The connector tool pressed at one point, moved and released at the
  // other; the new arrow, or 0 when none stays.
  ObjectId Draw(At from, At to) {
    return idef0_test::DrawWithConnectorTool(window, page, from.h, from.v, to.h, to.v);
  }
  static ObjectId EndPort(ObjectId arrow, int end) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 1, &source, &destination);
    return end ? destination : source;
  }
  static At CentreOf(ObjectId object) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(object, &x, &y);
    return {x / 8192, y / 8192};
  }
  static int PortsOf(ObjectId box) { return idef0_test::PortCount(box); }
  static int Shown(const std::string& text) {
    int n = 0;
    for (const auto& box : win::MessageBoxLog()) n += box.text == text;
    return n;
  }
  // An ICOM label as the Label tool leaves it: its text, the free-label
  // look, code 104.
  ObjectId FreeLabel(int h, int v, const char* text) {
    const ObjectId label = api::CreateNodeWithText(page, Units(h), Units(v), Units(160), Units(60), text);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    harness::PumpUntilIdle();
    return label;
  }
  ObjectId left = 0, right = 0;
};

// Each arrow drawn from the left box to the right one: allowed ends sit on
// the side they were drawn to, 2 points inside it, alone in the middle of
// it; an arrow the grammar forbids is refused with the message and leaves
// neither arrow nor port behind.
TEST_F(ArrowDrawingTest, DrawnArrowsEndOnPortsOrAreRefusedByTheGrammar) {
  struct Case {
    const char* what;
    At from, to;
    bool allowed;
    At sourcePort, destinationPort;
    int sourceSide, destinationSide;
  } cases[] = {
      {"output to input", {790, 590}, {1210, 620}, true, {792, 600}, {1208, 600}, 4, 2},
      {"output to control", {790, 600}, {1380, 490}, true, {792, 600}, {1400, 488}, 4, 1},
      {"output to mechanism", {790, 600}, {1420, 710}, true, {792, 600}, {1400, 712}, 4, 3},
      {"mechanism side may leave", {600, 710}, {1210, 600}, true, {600, 712}, {1208, 600}, 3, 2},
      {"into an output", {790, 600}, {1590, 600}, false, {}, {}, 0, 0},
      {"out of an input", {410, 600}, {1210, 600}, false, {}, {}, 0, 0},
      {"out of a control", {600, 490}, {1210, 600}, false, {}, {}, 0, 0},
  };
  harness::AnswerMessageBox("Invalid IDEF arrow.", win::IDOK);
  for (const Case& c : cases) {
    MakeBoxes();
    win::ClearMessageBoxLog();
    const ObjectId arrow = Draw(c.from, c.to);
    EXPECT_EQ(Shown("Invalid IDEF arrow."), c.allowed ? 0 : 1) << c.what;
    if (!c.allowed) {
      EXPECT_EQ(arrow, 0u) << c.what;
      EXPECT_EQ(PortsOf(left) + PortsOf(right), 0) << c.what;
      continue;
    }
    ASSERT_TRUE(arrow) << c.what;
    const ObjectId source = EndPort(arrow, 0), destination = EndPort(arrow, 1);
    EXPECT_EQ(api::GetOwningNode(source), left) << c.what;
    EXPECT_EQ(api::GetOwningNode(destination), right) << c.what;
    for (auto [port, want, side] : {std::tuple{source, c.sourcePort, c.sourceSide},
                                    std::tuple{destination, c.destinationPort, c.destinationSide}}) {
      uint32_t region = 0;
      api::GetRegionId(port, &region);
      EXPECT_EQ(region, method::kRegionPort) << c.what;
      const At at = CentreOf(port);
      EXPECT_EQ(at.h, want.h) << c.what;
      EXPECT_EQ(at.v, want.v) << c.what;
      EXPECT_EQ(method::GetPortSide(port), side) << c.what;
      FixedCoord w = 0, h = 0;
      api::GetObjectSize(port, &w, &h);
      EXPECT_EQ(w, idef0::kPortSize) << c.what;
      EXPECT_EQ(h, idef0::kPortSize) << c.what;
    }
    EXPECT_EQ(api::IsConnectorClipped(arrow), 0) << c.what;
  }
}

// Three arrows leave one side in the order they were drawn to it: the
// ports end at 1/4, 1/2 and 3/4 of the side in the order of the points,
// whatever order the arrows came in. With spreading off, each port stays
// where its arrow was drawn.
TEST_F(ArrowDrawingTest, PortsOfASideAreSpreadInTheirOrder) {
  MakeBoxes();
  const int drawnAt[3] = {640, 560, 600};
  ObjectId arrows[3] = {};
  for (int i = 0; i < 3; ++i) arrows[i] = Draw({790, drawnAt[i]}, {1210, 500 + 50 * i});
  // The side runs from 480 to 720: steps of 60.
  const int spreadTo[3] = {660, 540, 600};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(arrows[i]) << i;
    EXPECT_EQ(CentreOf(EndPort(arrows[i], 0)).v, spreadTo[i]) << i;
    EXPECT_EQ(CentreOf(EndPort(arrows[i], 0)).h, 792) << i;
  }

  MakeBoxes();
  SetOption(18, 0);
  const ObjectId first = Draw({790, 560}, {1210, 560});
  const ObjectId second = Draw({790, 648}, {1210, 648});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(CentreOf(EndPort(first, 0)).v, 560);
  EXPECT_EQ(CentreOf(EndPort(second, 0)).v, 648);
  // Snapped at a point beyond the box's corner, the port goes to the
  // nearest side, held at the corner's coordinate along it.
  EXPECT_EQ(idef0::SnapPortToSide(EndPort(second, 0), Units(900), Units(400)), 1);
  EXPECT_EQ(CentreOf(EndPort(second, 0)).h, 800);
  EXPECT_EQ(CentreOf(EndPort(second, 0)).v, 488);
  EXPECT_EQ(idef0::SnapPortToSide(left, Units(900), Units(400)), 0) << "no port";
}

// A drawn arrow joins the network of its destination port, and the
// deleted arrow's ports go once nothing ends at them any more.
TEST_F(ArrowDrawingTest, UnusedPortsAreDeletedAndUsedOnesKept) {
  MakeBoxes();
  const ObjectId arrow = Draw({790, 600}, {1210, 600});
  ASSERT_TRUE(arrow);
  const ObjectId source = EndPort(arrow, 0);
  idef0::DeletePortIfUnused(source);
  EXPECT_EQ(api::QueryObjectKind(source), store::ObjectKind::Region) << "an arrow still ends there";
  api::DeleteDiagramObject(arrow);
  idef0::DeletePortIfUnused(source);
  EXPECT_EQ(api::QueryObjectKind(source), 0);
}

// A dragged arrow end dropped on a boundary port node: the arrows of the
// dragged port end at the node's port, the options the merge needs are
// back as they were, and the dragged port, which the arrows still name at
// their other end, is kept.
TEST_F(ArrowDrawingTest, DroppedOnAPortNodeTheArrowsMoveToItsPort) {
  MakeBoxes();
  const ObjectId label = FreeLabel(1000, 1100, "Orders");
  const ObjectId handed = Draw({790, 600}, {1210, 600});
  const ObjectId boundary = Draw({1000, 1100}, {1400, 710});
  ASSERT_TRUE(handed && boundary);
  method::SetupPortNode(label, right, boundary);
  const ObjectId targetPort = EndPort(boundary, 0);
  const ObjectId dragged = EndPort(handed, 1);
  SetOption(12, 0);
  SetOption(13, 1);
  SetOption(18, 1);

  const std::vector<store::Point> handles = Select(handed);
  ASSERT_GE(handles.size(), 2u);
  const At drop = CentreOf(label);
  const win::POINT grab = Client(handles.back().h, handles.back().v), to = Client(drop.h, drop.v);
  harness::Drag(window, grab.x, grab.y, to.x, to.y);
  harness::PumpUntilIdle();

  EXPECT_EQ(EndPort(handed, 0), targetPort) << "the arrow now comes from the port node";
  EXPECT_EQ(EndPort(handed, 1), dragged);
  EXPECT_EQ(api::QueryObjectKind(dragged), store::ObjectKind::Region) << "still named by the arrow";
  EXPECT_EQ(GetOption(12), 0);
  EXPECT_EQ(GetOption(13), 1);
  EXPECT_EQ(GetOption(18), 1);
}

// The relationship code of a line: written as a 4-byte item, read back by
// the IDEF1X reader, gone again for a plain arrow.
TEST_F(ArrowDrawingTest, RelationshipCodeIsKeptOnTheLine) {
  MakeBoxes();
  const ObjectId arrow = Draw({790, 600}, {1210, 600});
  ASSERT_TRUE(arrow);
  for (int32_t code : {101, 104, 0}) {
    idef0::SetArrowRelationshipCode(arrow, code);
    EXPECT_EQ(idef1x::GetArrowRelationshipCode(arrow), code);
  }
  uint32_t length = 0;
  EXPECT_EQ(store::GetAttributeItemSize(arrow, idef1x::kItemRelationshipCode, &length), 0);
}

// The diagram's settings go into the file with Save As and are read back
// by Open.
TEST_F(ArrowDrawingTest, DocumentSettingsTravelWithTheFile) {
  SetOption(4, 9);
  SetOption(12, 0);
  const std::string host = startup_test::WindowsDirectory() + "/settings.qvd";
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 105));
  harness::PumpUntilIdle();
  SetOption(4, 6);
  SetOption(12, 1);
  win::AnswerFileDialog(win::ProgramPathOf(host));
  harness::QueueInput([] { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); });
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 102));
  harness::PumpUntilIdle();
  for (int i = 0; i < 10 && store::GetHookTable().OnTimer; ++i) Tick();
  EXPECT_EQ(GetOption(4), 9);
  EXPECT_EQ(GetOption(12), 0);
}

// A straight arrow from a free label above a box into its top: unrouted,
// the label's port sits on the label's bottom side at the x the arrow was
// drawn from. Dragging the box then moves the label along so that the
// arrow stays straight, while arrows are locked (option 12); unlocked, the
// label stays. Routed as it is drawn, the label moves at once so that the
// arrow runs straight.
TEST_F(ArrowDrawingTest, LabelArrowsStayStraightWhenTheBoxMoves) {
  for (int16_t lock : {1, 0}) {
    MakeBoxes();
    SetOption(18, 0);
    SetOption(12, lock);
    SetOption(13, 0);
    const ObjectId label = FreeLabel(1400, 200, "Orders");
    FixedCoord l = 0, r = 0, t = 0, b = 0;
    api::GetObjectBounds(label, &l, &r, &t, &b);
    const int bottom = b / 8192, start = 1400 - 8;
    const ObjectId arrow = Draw({start, bottom - 4}, {1400, 490});
    ASSERT_TRUE(arrow) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 0)).h, start) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 0)).v, bottom - 8) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 1)).h, 1400) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 1)).v, 488) << lock;

    SetOption(13, 1);
    const win::POINT grab = Client(1450, 650), drop = Client(1550, 650);
    harness::Drag(window, grab.x, grab.y, drop.x, drop.y);
    harness::PumpUntilIdle();
    const int moved = CentreOf(right).h - 1400;
    ASSERT_GT(moved, 80) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 1)).h, 1400 + moved) << lock;
    EXPECT_EQ(CentreOf(EndPort(arrow, 0)).h, lock ? 1400 + moved : start) << lock;
    EXPECT_EQ(CentreOf(label).h, lock ? 1400 + moved + 1400 - start : 1400) << lock;
  }
  const ObjectId label = FreeLabel(600, 200, "Plan");
  FixedCoord l = 0, r = 0, t = 0, b = 0;
  api::GetObjectBounds(label, &l, &r, &t, &b);
  const ObjectId arrow = Draw({592, b / 8192 - 4}, {600, 490});
  ASSERT_TRUE(arrow);
  EXPECT_EQ(CentreOf(EndPort(arrow, 0)).h, 600);
  EXPECT_EQ(CentreOf(EndPort(arrow, 1)).h, 600);
  EXPECT_EQ(CentreOf(label).h, 608);
}

// Fit to text from twice the width: a label port node whose text needs one
// short line ends as wide as the text, at its old centre, its arrow still
// ending on its port.
TEST_F(ArrowDrawingTest, FitToTextKeepsTheCentreAndTheArrows) {
  MakeBoxes();
  const ObjectId label = FreeLabel(1000, 1100, "Orders");
  const ObjectId arrow = Draw({1000, 1100}, {1400, 710});
  ASSERT_TRUE(arrow);
  api::SetObjectSize(label, Units(800), Units(200));
  const At before = CentreOf(label);
  idef0::FitBoxToTextKeepingArrows(label);
  harness::PumpUntilIdle();
  FixedCoord w = 0, h = 0;
  api::GetObjectSize(label, &w, &h);
  EXPECT_LT(w, Units(800));
  EXPECT_GT(w, 0);
  // The engine lays a free label's text on whole units: within half a point.
  EXPECT_NEAR(CentreOf(label).h, before.h, 2);
  EXPECT_NEAR(CentreOf(label).v, before.v, 2);
  EXPECT_EQ(api::GetOwningNode(EndPort(arrow, 0)), label);
}

}  // namespace

// Arrow labels as a person ties them: Attach Label from the menu, the arrow
// picked with a click, the squiggle laid between label and arrow, and the
// same command again to untie them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "method/method_settings.h"
#include "platform/user/input_feed.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord Units(int n) { return n * 8192; }
constexpr FixedCoord Points(int n) { return n * 32768; }
constexpr uint16_t kAttachLabel = 10016;

class AttachLabelTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    saved_ = method::GetMethodSettings();
  }
  void TearDown() override {
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  win::POINT Screen(int h, int v) {
    win::POINT q{static_cast<int16_t>(h), static_cast<int16_t>(v)};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    win::ClientToScreen(window, &q);
    return q;
  }
  // A horizontal arrow at y between two boxes (page units).
  ObjectId HorizontalArrow(int y) {
    const ObjectId a = AddBox(200, static_cast<int16_t>(y));
    const ObjectId b = AddBox(800, static_cast<int16_t>(y));
    const ObjectId arrow = engine::testing::ConnectCentres(page, a, b);
    // A pick takes what lies within half the line's width: a broad arrow
    // lets the click land some points beside its centre line.
    api::SetObjectLineThickness(arrow, Points(16));
    idef0::AddArrowToNetwork(b, arrow, 0);
    return arrow;
  }
  // A label box; its hairline outline is where a squiggle ends.
  ObjectId Label(int h, int v, int w = 40, int hgt = 16) {
    const ObjectId label = AddBox(static_cast<int16_t>(h), static_cast<int16_t>(v),
                                  static_cast<int16_t>(w), static_cast<int16_t>(hgt));
    api::SetObjectLineThickness(label, 0);
    return label;
  }
  // Attach Label on the label from the Method menu; the pick ends with a
  // click at the page point. The error box's text, empty when none came.
  std::string AttachByClick(ObjectId label, int h, int v) {
    return idef0_test::AttachLabelByClick(window, label, h, v, true);
  }
  std::vector<ObjectId> Nodes() const { return Listed(api::ListPageNodes, page); }
  std::vector<ObjectId> Connectors() const { return Listed(api::ListPageConnectors, page); }
  static std::vector<ObjectId> Listed(api::Result (*list)(ObjectId, api::IdList*), ObjectId of) {
    api::IdList ids{};
    list(of, &ids);
    std::vector<ObjectId> out(ids.ids, ids.ids + ids.count);
    api::FreeIdList(&ids);
    return out;
  }
  static ObjectId Anchor(ObjectId label) {
    ObjectId anchor = 0;
    idef0::GetLabelAnchor(label, &anchor);
    return anchor;
  }
  static std::vector<store::RoutePoint> Route(ObjectId line) {
    store::RoutePoint points[61]{};
    int16_t count = 0;
    api::GetConnectorPoints(line, &count, points, 61);
    return {points, points + count};
  }

  method::MethodSettings saved_;
};

// With the attach point taken at the click, a click within 5 points of a
// horizontal piece ties the label there; 6 points away is refused and
// nothing is made.
TEST_F(AttachLabelTest, AClickBesideAHorizontalPieceAttachesWithinFivePoints) {
  method::SetOption(6, 1);
  struct Case {
    int arrowY, clickY;
    bool taken;
  } cases[] = {{400, 420, true}, {600, 624, false}, {800, 780, true}};
  for (const Case& c : cases) {
    const ObjectId arrow = HorizontalArrow(c.arrowY);
    const ObjectId label = Label(500, c.arrowY + 200);
    const size_t nodes = Nodes().size();
    const std::string shown = AttachByClick(label, 504, c.clickY);
    if (c.taken) {
      EXPECT_EQ(shown, "") << c.arrowY;
      const ObjectId anchor = Anchor(label);
      ASSERT_NE(anchor, 0u) << c.arrowY;
      FixedCoord x = 0, y = 0;
      api::GetObjectCenter(anchor, &x, &y);
      EXPECT_EQ(y, Units(c.arrowY)) << "moved onto the piece";
      EXPECT_EQ(x, Units(504));
      idef0::AnchorLinks links{};
      ASSERT_TRUE(idef0::GetAnchorLinks(anchor, &links));
      EXPECT_EQ(links.label, label);
      ObjectId back = 0;
      ASSERT_TRUE(idef0::GetSquiggleAnchor(links.line, &back));
      EXPECT_EQ(back, anchor);
      ObjectId from = 0, to = 0;
      api::GetConnectorEndObjects(links.line, 0, &from, &to);
      EXPECT_EQ(from, label);
      EXPECT_EQ(to, anchor);
      EXPECT_EQ(api::GetConnectorHeads(links.line), 0);
      EXPECT_EQ(api::GetConnectorHeadAtEnd(links.line, 1), 0);
      EXPECT_EQ(api::GetConnectorHeadAtEnd(links.line, 0), 0);
      EXPECT_EQ(api::IsConnectorClipped(links.line), 0);
      int16_t masked = 0;
      api::QueryObjectFlags(links.line, store::ObjectFlag::MASK, 0, &masked);
      EXPECT_EQ(masked, 1);
      EXPECT_NE(links.line, arrow);
    } else {
      EXPECT_EQ(shown, "Can not attach to the arrow segment.");
      EXPECT_EQ(Anchor(label), 0u);
      EXPECT_EQ(Nodes().size(), nodes);
    }
  }
  EXPECT_NE(api::GetConnectorHeads(0), 0) << "the connector defaults are put back";
}

// A segment holds one label: a second label on the same arrow is refused
// and leaves no attach point behind.
TEST_F(AttachLabelTest, ASecondLabelOnTheSegmentIsRefused) {
  method::SetOption(6, 1);
  HorizontalArrow(400);
  const ObjectId first = Label(400, 600);
  const ObjectId second = Label(600, 600);
  ASSERT_EQ(AttachByClick(first, 420, 400), "");
  const size_t nodes = Nodes().size();
  EXPECT_EQ(AttachByClick(second, 600, 400), "Arrow segment already has an attached label.");
  EXPECT_EQ(Anchor(second), 0u);
  EXPECT_EQ(Nodes().size(), nodes);
}

// Without the click option the point nearest the label is taken; a label
// beside no piece of the arrow finds none.
TEST_F(AttachLabelTest, TheNearestPointIsTakenWithoutTheClickOption) {
  method::SetOption(6, 0);
  HorizontalArrow(400);
  const ObjectId below = Label(520, 480);
  ASSERT_EQ(AttachByClick(below, 300, 400), "");
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(Anchor(below), &x, &y);
  EXPECT_EQ(x, Units(520));
  EXPECT_EQ(y, Units(400));
  const ObjectId aside = Label(1000, 480);
  EXPECT_EQ(AttachByClick(aside, 300, 400), "Cannot find valid arrow segment to attach to.");
  EXPECT_EQ(Anchor(aside), 0u);
}

// The squiggle of a label 9 points from its attach point is the straight
// 2-point line; at 10 points it becomes the 4-point curve with the
// squiggle curvature when curved squiggles are on.
TEST_F(AttachLabelTest, CloseLabelsGetAStraightSquiggleAndFarOnesACurve) {
  method::SetOption(6, 0);
  method::SetOption(7, 1);
  method::SetOption(8, 1);
  // The label's top edge lies gap points below the attach point's outline
  // (2 points under the arrow). The clipped end on the label lands a hair
  // inside its outline, and whole points are taken by dropping the
  // fraction: a gap of 10 measures 9 points, 11 measures 10.
  struct Case {
    int gap;
    size_t points;
  } cases[] = {{10, 2}, {11, 4}};
  int y = 300;
  for (const Case& c : cases) {
    HorizontalArrow(y);
    const int labelTop = y + 4 * (2 + c.gap);
    const ObjectId label = Label(500, labelTop + 8);
    ASSERT_EQ(AttachByClick(label, 300, y), "") << c.gap;
    idef0::AnchorLinks links{};
    ASSERT_TRUE(idef0::GetAnchorLinks(Anchor(label), &links));
    const std::vector<store::RoutePoint> route = Route(links.line);
    ASSERT_EQ(route.size(), c.points) << c.gap;
    if (c.points == 4) {
      EXPECT_EQ(static_cast<uint32_t>(api::GetConnectorCurvature(links.line)), 0x80018000u);
      // The middle points lie 4 points either side of the vertical line.
      EXPECT_EQ(route[1].x - route[2].x, Points(8)) << "the larger x first";
      EXPECT_EQ(route[1].y, route[2].y);
    }
    int32_t lineType = 0, fill = 0;
    int16_t thickness = 0, any = 0;
    api::GetObjectLineStyle(links.line, &lineType, &thickness, &fill, &any);
    EXPECT_EQ(lineType, 1) << "shown";
    y += 300;
  }
}

// Attach Label on an attached label unties it: the attach point and its
// squiggle go, the label stays; the command again ties it anew.
TEST_F(AttachLabelTest, AttachLabelAgainDetachesAndThenAttachesAnew) {
  method::SetOption(6, 1);
  HorizontalArrow(400);
  const ObjectId label = Label(500, 600);
  ASSERT_EQ(AttachByClick(label, 480, 400), "");
  idef0::AnchorLinks links{};
  const ObjectId anchor = Anchor(label);
  ASSERT_TRUE(idef0::GetAnchorLinks(anchor, &links));
  const size_t connectors = Connectors().size();

  engine::SetCurrentObject(label, 0);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kAttachLabel));
  harness::PumpUntilIdle();
  EXPECT_EQ(Anchor(label), 0u);
  EXPECT_FALSE(store::IsValidObject(anchor));
  EXPECT_FALSE(store::IsValidObject(links.line));
  EXPECT_EQ(Connectors().size(), connectors - 1);
  EXPECT_TRUE(store::IsValidObject(label));

  ASSERT_EQ(AttachByClick(label, 520, 400), "");
  EXPECT_NE(Anchor(label), 0u);
}

// Deleting the squiggle line unties its label without touching the line a
// second time; deleting the label's attach point is the same.
TEST_F(AttachLabelTest, DeletingTheSquiggleOrTheAttachPointFreesTheLabel) {
  method::SetOption(6, 1);
  HorizontalArrow(400);
  const ObjectId first = Label(400, 600);
  ASSERT_EQ(AttachByClick(first, 400, 400), "");
  idef0::AnchorLinks links{};
  ASSERT_TRUE(idef0::GetAnchorLinks(Anchor(first), &links));
  const ObjectId anchor = Anchor(first);
  api::DeleteDiagramObject(links.line);
  harness::PumpUntilIdle();
  EXPECT_EQ(Anchor(first), 0u);
  EXPECT_FALSE(store::IsValidObject(anchor));
  EXPECT_FALSE(store::IsValidObject(links.line));

  ASSERT_EQ(AttachByClick(first, 400, 400), "");
  EXPECT_EQ(idef0::DetachAnchorLabel(Anchor(first)), 1);
  EXPECT_EQ(Anchor(first), 0u);
  EXPECT_EQ(idef0::DetachAnchorLabel(0), 0);
}

// A label inside which its attach point lies shows no squiggle.
TEST_F(AttachLabelTest, ALabelCoveringItsAttachPointHidesTheSquiggle) {
  method::SetOption(6, 1);
  method::SetOption(7, 1);
  HorizontalArrow(400);
  const ObjectId label = Label(500, 400, 80, 40);
  ASSERT_EQ(AttachByClick(label, 500, 400), "");
  idef0::AnchorLinks links{};
  ASSERT_TRUE(idef0::GetAnchorLinks(Anchor(label), &links));
  int32_t lineType = -1, fill = -1;
  int16_t thickness = 0, any = 0;
  api::GetObjectLineStyle(links.line, &lineType, &thickness, &fill, &any);
  EXPECT_EQ(lineType, 0);
}

}  // namespace

namespace {

// A label moved to another page with its attach point but not its arrow
// comes out free there: the attach point and its squiggle go, the arrow's
// page keeps nothing of it.
TEST_F(AttachLabelTest, ALabelMovedWithoutItsArrowBecomesAFreeLabel) {
  method::SetOption(6, 1);
  HorizontalArrow(400);
  const ObjectId label = Label(500, 600);
  ASSERT_EQ(AttachByClick(label, 500, 400), "");
  const ObjectId anchor = Anchor(label);
  const ObjectId other = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  const ObjectId moved[2] = {label, anchor};
  ASSERT_TRUE(api::MoveObjectsToPage(moved, 2, other));
  harness::PumpUntilIdle();
  idef0::CleanUpPastedLabels(other);
  EXPECT_EQ(Anchor(label), 0u);
  EXPECT_FALSE(store::IsValidObject(anchor));
  EXPECT_EQ(Listed(api::ListPageNodes, other), std::vector<ObjectId>{label});
  for (ObjectId line : Connectors()) EXPECT_EQ(idef0::IsSquiggleLine(line), 0);
}

}  // namespace

namespace {

// When the squiggle cannot be connected (here the method refuses a line
// from a node attached to a page), the attach point just made goes again,
// the connector defaults come back and nothing is tied.
TEST_F(AttachLabelTest, ASquiggleThatCannotBeConnectedLeavesNothingBehind) {
  const ObjectId arrow = HorizontalArrow(400);
  const ObjectId label = Label(500, 600);
  ASSERT_TRUE(api::SetNodeOwnedId(label, 1));
  const int16_t heads = api::GetConnectorHeadAtEnd(0, 1);
  const size_t nodes = Nodes().size(), connectors = Connectors().size();
  FixedCoord x = Units(500), y = Units(410);
  EXPECT_EQ(idef0::AttachLabelToArrow(arrow, label, &x, &y, 1), 0);
  EXPECT_EQ(Nodes().size(), nodes);
  EXPECT_EQ(Connectors().size(), connectors);
  EXPECT_EQ(api::GetConnectorHeadAtEnd(0, 1), heads);
  EXPECT_EQ(Anchor(label), 0u);
}

}  // namespace

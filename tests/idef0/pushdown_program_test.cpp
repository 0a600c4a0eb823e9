// Push Down as a person uses it: boxes A12 and A13 of page A1 drawn beside
// A11, arrows drawn with the connector tool, a label attached from the
// menu, the two boxes caught in a rubber band and Push Down chosen from the
// Method menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/idef0.h"
#include "idef0/ports.h"
#include "idef0/push_down.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/service_entry_points.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

constexpr FixedCoord kPoint = 32768;
constexpr uint16_t kPushDownCommand = 10700;
constexpr uint16_t kUndoCommand = 120;

// Page units, 4 to a point: boxes of 60 x 40 points; A11 on the left, A12
// in the middle and A13 lower right.
constexpr int kA11X = 400, kA12X = 1000, kA13X = 1600, kTopY = 600, kLowY = 1000;
constexpr int kHalfW = 120, kHalfH = 80;

int16_t RefuseDecompose(ObjectId, int16_t, ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*, ObjectId*,
                        ObjectId*, ObjectId*, int16_t*) {
  return 0;
}

class PushDownTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(2, 0);   // numbers A11, A12 ...
    method::SetOption(6, 1);   // the attach point at the click
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(12, 1);
    method::SetOption(13, 1);
    method::SetOption(18, 1);
    win::ClearMessageBoxLog();
    ShowNewPage("A1");
  }
  // A new page with the label, current and in its window.
  void ShowNewPage(const char* label) {
    page = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
    method::SetPageNodeLabel(page, label);
    api::ShowPage(page);
    harness::PumpUntilIdle();
    window = shell::FindPageWindow(page);
    store::InvalidateMenuState();
    harness::StepClock(400);
  }
  void TearDown() override {
    api::SetBeforeDecomposeHook(nullptr);
    method::GetMethodSettings() = saved_;
    win::ClearMessageBoxAnswers();
    MethodProgramTest::TearDown();
  }

  ObjectId Box(int x, int y, const char* number) {
    const ObjectId box = idef0::CreateActivityBox(x * kPoint / 4, y * kPoint / 4, number);
    harness::PumpUntilIdle();
    return box;
  }
  ObjectId Draw(int h0, int v0, int h1, int v1) {
    return idef0_test::DrawWithConnectorTool(window, page, h0, v0, h1, v1);
  }
  static ObjectId EndOf(ObjectId arrow, int end) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 1, &source, &destination);
    return end ? destination : source;
  }
  static ObjectId NodeAt(ObjectId arrow, int end) { return api::GetOwningNode(EndOf(arrow, end)); }
  static std::string Number(ObjectId box) { return idef0_test::BoxNumber(box); }
  static std::vector<ObjectId> Boxes(ObjectId on) { return idef0_test::ActivityBoxes(on); }
  static std::vector<ObjectId> Arrows(ObjectId on) {
    std::vector<ObjectId> arrows;
    for (ObjectId c : idef0_test::PageConnectors(on))
      if (!idef0::IsSquiggleLine(c)) arrows.push_back(c);
    return arrows;
  }
  // Page units to the page point at the centre of an object.
  static win::POINT CentreUnits(ObjectId object) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(object, &x, &y);
    return {static_cast<int16_t>(x / 8192), static_cast<int16_t>(y / 8192)};
  }

  // The model of the case: A11, A12, A13; one outside source (A11's output
  // port) feeding both A12 and A13; A12's output into A13's control with a
  // label attached to it.
  void DrawModel() {
    a11 = Box(kA11X, kTopY, "A11");
    a12 = Box(kA12X, kTopY, "A12");
    a13 = Box(kA13X, kLowY, "A13");
    in12 = Draw(kA11X + kHalfW, kTopY, kA12X - kHalfW, kTopY);
    ASSERT_TRUE(in12);
    in13 = Draw(kA11X + kHalfW, kTopY + 40, kA13X - kHalfW, kLowY);
    ASSERT_TRUE(in13);
    // Both inputs leave one port of A11, as a branch leaves them.
    const ObjectId shared = EndOf(in12, 0), own = EndOf(in13, 0);
    api::SetConnectorEndObjects(in13, a11, shared, a13, EndOf(in13, 1));
    idef0::DeletePortIfUnused(own);
    internal = Draw(kA12X + kHalfW, kTopY, kA13X, kLowY - kHalfH);
    ASSERT_TRUE(internal);
    ASSERT_EQ(NodeAt(internal, 1), a13);
    label = AddBox(1300, 460, 80, 32);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    api::SetStandardNodeLook(label);
    api::SetObjectText(label, "parts");
    ASSERT_EQ(idef0_test::AttachLabelByClick(window, label, 1300, kTopY, false), "");
    ObjectId anchor = 0;
    ASSERT_TRUE(idef0::GetLabelAnchor(label, &anchor) && anchor);
    outsideLabel = AddBox(650, 460, 80, 32);
    method::SetMethodObjectCode(outsideLabel, method::kCodeLabelNode);
    api::SetStandardNodeLook(outsideLabel);
    api::SetObjectText(outsideLabel, "stock");
    ASSERT_EQ(idef0_test::AttachLabelByClick(window, outsideLabel, 700, kTopY, false), "");
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  // A12, A13 and the label caught in a rubber band, then Push Down from
  // the menu.
  void PushDownByMenu() {
    const win::POINT from = idef0_test::PageToClient(window, 800, 380);
    const win::POINT to = idef0_test::PageToClient(window, 1800, 1150);
    harness::Drag(window, from.x, from.y, to.x, to.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
    store::InvalidateMenuState();
    harness::StepClock(400);
    int16_t count = 0;
    const ObjectId* selected = nullptr;
    ASSERT_TRUE(api::GetSelection(&count, &selected));
    const std::vector<ObjectId> list(selected, selected + count);
    ASSERT_NE(std::find(list.begin(), list.end(), a12), list.end());
    ASSERT_NE(std::find(list.begin(), list.end(), a13), list.end());
    ASSERT_EQ(std::find(list.begin(), list.end(), a11), list.end());
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kPushDownCommand));
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }

  // Values of the options Push Down overrides that differ from the ones it
  // sets for its run; the switches it turns, as they were.
  void OverrideSettings() {
    method::SetOption(11, 1);
    method::SetOption(12, 0);
    method::SetOption(13, 0);
    method::SetOption(18, 1);
    autoAdjust_ = api::GetAutoAdjust();
    keepPorts_ = api::GetKeepPortNodes();
  }
  void ExpectSettingsBack() {
    EXPECT_EQ(method::GetOption(11), 1);
    EXPECT_EQ(method::GetOption(12), 0);
    EXPECT_EQ(method::GetOption(13), 0);
    EXPECT_EQ(method::GetOption(18), 1);
    EXPECT_EQ(idef0::IsSyncEnabled(), 1);
    EXPECT_EQ(idef0::IsPushDownActive(), 0);
    EXPECT_EQ(api::GetAutoAdjust(), autoAdjust_);
    EXPECT_EQ(api::GetKeepPortNodes(), keepPorts_);
  }

  method::MethodSettings saved_{};
  int16_t autoAdjust_ = 0, keepPorts_ = 0;
  ObjectId a11 = 0, a12 = 0, a13 = 0, in12 = 0, in13 = 0, internal = 0, label = 0, outsideLabel = 0;
};

// The case of the command: the new box replaces A12 and A13, the page is
// renumbered from left to right (A11, A12), the child page A12 holds the two
// boxes as A121 and A122; the input both boxes shared ends at one port of
// the new box and fans out again on the child page; the arrow between the
// two boxes moves with its label, the input's label stays with the input;
// the options and switches the command
// turns for its run come back.
TEST_F(PushDownTest, SelectedBoxesBecomeTheChildPageOfANewBox) {
  DrawModel();
  OverrideSettings();
  PushDownByMenu();
  ExpectSettingsBack();

  const std::vector<ObjectId> parentBoxes = Boxes(page);
  ASSERT_EQ(parentBoxes.size(), 2u);
  const ObjectId box = api::GetCurrentObjectId();
  ASSERT_TRUE(method::IsActivityBox(box));
  EXPECT_NE(box, a11);
  const std::set<std::string> numbers{Number(parentBoxes[0]), Number(parentBoxes[1])};
  EXPECT_EQ(numbers, (std::set<std::string>{"A11", "A12"}));
  EXPECT_EQ(Number(a11), "A11");
  EXPECT_EQ(Number(box), "A12");

  const ObjectId child = api::GetObjectRefineId(box);
  ASSERT_EQ(api::QueryObjectKind(child), store::ObjectKind::Page);
  EXPECT_EQ(method::GetPageNodeLabel(child), "A12");
  EXPECT_EQ(store::GetPageOfObject(a12), child);
  EXPECT_EQ(store::GetPageOfObject(a13), child);
  EXPECT_EQ(Number(a12), "A121");
  EXPECT_EQ(Number(a13), "A122");

  // One arrow from A11's port now reaches the new box, at one port.
  std::vector<ObjectId> intoBox;
  for (ObjectId arrow : Arrows(page))
    if (NodeAt(arrow, 1) == box) intoBox.push_back(arrow);
  ASSERT_EQ(intoBox.size(), 1u);
  EXPECT_EQ(NodeAt(intoBox[0], 0), a11);
  // On the child page one boundary port feeds both former targets.
  ObjectId feedsA12 = 0, feedsA13 = 0;
  for (ObjectId arrow : Arrows(child)) {
    if (EndOf(arrow, 1) == EndOf(internal, 1)) continue;
    if (NodeAt(arrow, 1) == a12) feedsA12 = NodeAt(arrow, 0);
    if (NodeAt(arrow, 1) == a13 && arrow != internal) feedsA13 = NodeAt(arrow, 0);
  }
  ASSERT_TRUE(feedsA12);
  EXPECT_EQ(feedsA12, feedsA13);
  ObjectId rep = 0;
  EXPECT_TRUE(api::GetObjectRepId(feedsA12, &rep) && rep != 0) << "the feeding node is a boundary port node";

  // The internal arrow and its label moved together.
  EXPECT_EQ(store::GetPageOfObject(internal), child);
  EXPECT_EQ(NodeAt(internal, 0), a12);
  EXPECT_EQ(NodeAt(internal, 1), a13);
  EXPECT_EQ(store::GetPageOfObject(label), child);
  ObjectId anchor = 0;
  ASSERT_TRUE(idef0::GetLabelAnchor(label, &anchor) && anchor);
  EXPECT_EQ(store::GetPageOfObject(anchor), child);
  idef0::AnchorLinks links{};
  ASSERT_TRUE(idef0::GetAnchorLinks(anchor, &links));
  EXPECT_EQ(links.label, label);

  // The label of the shared input outside the selection stays on the
  // parent page, attached to the arrow that now ends at the new box.
  ObjectId outsideAnchor = 0;
  ASSERT_TRUE(idef0::GetLabelAnchor(outsideLabel, &outsideAnchor) && outsideAnchor);
  EXPECT_EQ(store::GetPageOfObject(outsideLabel), page);
  EXPECT_EQ(store::GetPageOfObject(outsideAnchor), page);
  ASSERT_TRUE(idef0::GetAnchorLinks(outsideAnchor, &links));
  EXPECT_EQ(links.label, outsideLabel);
}

// A decomposition the engine refuses (its BeforeDecompose hook says no)
// stops the command there; the settings come back as after a whole run, and
// Undo takes the new box away again.
TEST_F(PushDownTest, ARefusedDecompositionStopsTheCommandAndUndoTakesItBack) {
  DrawModel();
  OverrideSettings();
  api::SetBeforeDecomposeHook(RefuseDecompose);
  PushDownByMenu();
  api::SetBeforeDecomposeHook(nullptr);
  ExpectSettingsBack();

  EXPECT_EQ(store::GetPageOfObject(a12), page);
  EXPECT_EQ(store::GetPageOfObject(a13), page);
  ASSERT_EQ(Boxes(page).size(), 4u);
  for (ObjectId b : Boxes(page)) EXPECT_EQ(api::GetObjectRefineId(b), 0u);
  Command(kUndoCommand);
  const std::vector<ObjectId> back = Boxes(page);
  EXPECT_EQ(std::set<ObjectId>(back.begin(), back.end()), (std::set<ObjectId>{a11, a12, a13}));
  EXPECT_EQ(NodeAt(in12, 1), a12);
  EXPECT_EQ(NodeAt(in13, 1), a13);
}

}  // namespace

// The method's event callbacks on the running program, reached the way a
// person reaches them: clicks with the Label and connector tools, and the
// IDEF0 grammar at the ends of arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"
#include "store/geometry.h"
#include "tests/method/object_hooks_test_fixture.h"

namespace {

using method::GetMethodScratch;
using method::testing::EventHooksTest;
using store::ObjectId;

constexpr store::FixedCoord Points(int n) { return n * 32768; }
constexpr store::FixedCoord Units(int n) { return n * 8192; }

std::string TextOf(ObjectId object) {
  char buffer[64] = {};
  int16_t length = 63;
  api::CopyObjectText(object, buffer, sizeof buffer, &length);
  return buffer;
}

class ToolClickTest : public EventHooksTest {
 protected:
  void TearDown() override {
    shell::StoreSettingInt(0, 61697, 62258);
    EventHooksTest::TearDown();
  }
  // Chooses the tool (or a menu item that chooses one) and clicks at the
  // page point (page units).
  void ClickWithTool(uint16_t tool, int h, int v) {
    shell::DispatchCommand(tool, 0, 0);
    harness::PumpUntilIdle();
    const win::POINT at = Client(h, v);
    harness::Click(window, at.x, at.y);
    harness::PumpUntilIdle();
  }
  // The connector tool pressed and released at one point (a release on
  // the start is no vertex), then Escape, as a click that draws nothing.
  void ClickConnectorTool(int h, int v) {
    shell::DispatchCommand(128, 0, 0);
    harness::PumpUntilIdle();
    const win::POINT q = Screen(h, v);
    harness::QueueInput([q] {
      win::FeedMouse(win::WM_MOUSEMOVE, q);
      win::FeedMouse(win::WM_LBUTTONUP, q);
    });
    harness::QueueInput([] {
      win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE);
      win::FeedKey(win::WM_KEYUP, win::VK_ESCAPE);
    });
    const win::POINT at = Client(h, v);
    harness::MouseDown(window, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
};

// A variable item of the menu arms the Label tool; the click then places
// the field centred on it, in the look its variable asks for: boxes of
// their own size for context and work, a free label for the others.
TEST_F(ToolClickTest, ClickWithAnArmedVariablePlacesItsField) {
  struct Case {
    int16_t command;
    const char* text;
    int width, height;
    int16_t boxFlag;  // NOBOUND on the boxes: set on the context box only; -1 a label
  } cases[] = {
      {11005, "<date>", 60, 40, -1},
      {11001, "<context>", 60, 40, 1},
      {11019, "<work>", 50, 30, 0},
  };
  int h = 400;
  for (const Case& c : cases) {
    const std::vector<ObjectId> before = Nodes();
    ClickWithTool(static_cast<uint16_t>(c.command), h, 400);  // the menu item
    const std::vector<ObjectId> after = Nodes();
    ASSERT_EQ(after.size(), before.size() + 1) << c.text;
    ObjectId field = 0;
    for (ObjectId node : after)
      if (std::find(before.begin(), before.end(), node) == before.end()) field = node;
    EXPECT_EQ(TextOf(field), c.text);
    store::FixedCoord w = 0, hh = 0, x = 0, y = 0;
    api::GetObjectSize(field, &w, &hh);
    api::GetObjectCenter(field, &x, &y);
    if (c.boxFlag >= 0) {
      EXPECT_EQ(w, Points(c.width)) << c.text;
      EXPECT_EQ(hh, Points(c.height)) << c.text;
    } else {
      // A free label takes the size of its text.
      EXPECT_LT(w, Points(c.width)) << c.text;
      EXPECT_GT(w, 0) << c.text;
    }
    EXPECT_EQ(x, Units(h)) << c.text;
    EXPECT_EQ(y, Units(400)) << c.text;
    int16_t noBound = 0;
    api::QueryObjectFlags(field, 0x8, 0, &noBound);
    if (c.boxFlag >= 0) {
      EXPECT_EQ(noBound, c.boxFlag) << c.text;
    }
    EXPECT_EQ(api::HasStandardLook(field), c.boxFlag < 0 ? 1 : 0) << c.text;
    EXPECT_EQ(GetMethodScratch().PendingVariableCommand, 0);
    EXPECT_EQ(api::GetCurrentToolId(), 0) << "back to the selection tool";
    EXPECT_EQ(api::IsUndoStepOpen(), 0);
    h += 200;
  }
}

// The label being typed is the current object.
TEST_F(ToolClickTest, LabelToolLabelsAreMethodLabelsExceptOnMasterPages) {
  ClickWithTool(138, 400, 400);
  const ObjectId label = api::GetCurrentObjectId();
  ASSERT_EQ(Nodes(), std::vector<ObjectId>{label});
  EXPECT_EQ(method::GetMethodObjectCode(label), method::kCodeLabelNode);
  api::ResetToSelectionTool();

  method::SetPageNodeLabel(page, "Master");
  ClickWithTool(138, 800, 400);
  const ObjectId onMaster = api::GetCurrentObjectId();
  ASSERT_EQ(api::QueryObjectKind(onMaster), store::ObjectKind::Node);
  EXPECT_EQ(method::GetMethodObjectCode(onMaster), 0);
  api::ResetToSelectionTool();
}

// With unbounded arrows allowed, the connector tool going down in empty
// space makes the blank label the arrow starts on; a click that draws no
// arrow leaves nothing behind once the job after it ran.
TEST_F(ToolClickTest, UnboundedArrowClickIntoEmptySpaceLeavesNoNode) {
  shell::StoreSettingInt(1, 61697, 62258);
  ClickConnectorTool(500, 500);
  EXPECT_NE(GetMethodScratch().UnboundedArrowLabel, 0) << "the blank label waits for the job";
  Tick();
  EXPECT_EQ(GetMethodScratch().UnboundedArrowLabel, 0);
  EXPECT_TRUE(Nodes().empty());
  EXPECT_EQ(api::IsUndoStepOpen(), 0);

  // Without the setting nothing is made at all.
  shell::StoreSettingInt(0, 61697, 62258);
  ClickConnectorTool(500, 500);
  EXPECT_EQ(GetMethodScratch().UnboundedArrowLabel, 0);
  EXPECT_TRUE(Nodes().empty());
}

// The IDEF0 grammar at an activity box, by the side the end meets and the
// arrow's heads.
TEST_F(EventHooksTest, Idef0GrammarAtBoxSidesByHeads) {
  // A box 100 x 60 about (300, 300): the sides' midpoints.
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId top = Part(box, 300, 272, method::kRegionPort);
  const ObjectId left = Part(box, 252, 300, method::kRegionPort);
  const ObjectId bottom = Part(box, 300, 328, method::kRegionPort);
  const ObjectId right = Part(box, 348, 300, method::kRegionPort);
  const ObjectId far = AddBox(700, 700, 40, 40);
  const ObjectId arrow = Arrow(far, right);
  ASSERT_TRUE(arrow);
  enum { kSource = 0, kDestination = 1 };
  struct Case {
    const char* side;
    ObjectId point;
    int16_t heads, atDestination, allowed;
  } cases[] = {
      // Control and Input: only pointing into the box.
      {"top", top, 1, kDestination, 1}, {"top", top, 2, kDestination, 0},
      {"top", top, 2, kSource, 1},      {"top", top, 1, kSource, 0},
      {"left", left, 1, kDestination, 1}, {"left", left, 2, kSource, 1},
      {"left", left, 2, kDestination, 0},
      // Mechanism: either way.
      {"bottom", bottom, 1, kDestination, 1}, {"bottom", bottom, 2, kDestination, 1},
      {"bottom", bottom, 1, kSource, 1},
      // Output: only leaving the box.
      {"right", right, 2, kDestination, 1}, {"right", right, 1, kSource, 1},
      {"right", right, 1, kDestination, 0}, {"right", right, 2, kSource, 0},
      // No head or heads at both ends: refused at every side.
      {"top", top, 0, kDestination, 0}, {"bottom", bottom, 3, kDestination, 0},
      {"right", right, 3, kSource, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(method::CheckIdef0ArrowEnd(arrow, box, c.point, c.heads, c.atDestination), c.allowed)
        << c.side << " heads " << c.heads << (c.atDestination ? " at destination" : " at source");

  // Ends away from activity boxes are free.
  EXPECT_EQ(method::CheckIdef0ArrowEnd(arrow, far, far, 3, kSource), 1);
  // An unbounded arrow's blank label at the other end may run into an
  // output side.
  const ObjectId blank = AddBox(700, 300, 12, 12);
  ASSERT_EQ(api::SetObjectText(blank, " "), 1);
  api::SetStandardNodeLook(blank);
  method::SetMethodObjectCode(blank, method::kCodeLabelNode);
  const ObjectId unbounded = Arrow(blank, right);
  EXPECT_EQ(method::CheckIdef0ArrowEnd(unbounded, box, right, 1, kDestination), 1);

  // With the free grammar every end passes.
  const int32_t grammar = method::GetOption(11);
  method::SetOption(11, 3);
  EXPECT_EQ(method::CheckIdef0ArrowEnd(arrow, box, top, 3, kDestination), 1);
  EXPECT_EQ(method::CheckIdef0ArrowEnd(arrow, box, right, 0, kSource), 1);
  method::SetOption(11, grammar);
}

// An arrow's end dragged from its port onto another box takes its port
// along: the port becomes a part of the box the end was dropped on, on the
// side nearest the drop point, 2 points inside it, and the engine is told
// the end is done; the drag's clipping is off again.
TEST_F(ToolClickTest, DroppedArrowEndTakesItsPortToTheNewBox) {
  const ObjectId from = CodedBox(page, 200, 200, method::kCodeActivityBox);
  const ObjectId to = CodedBox(page, 500, 200, method::kCodeActivityBox);
  const ObjectId third = CodedBox(page, 500, 500, method::kCodeActivityBox);
  const ObjectId out = Part(from, 248, 200, method::kRegionPort);
  const ObjectId in = Part(to, 452, 200, method::kRegionPort);
  const ObjectId arrow = engine::testing::ConnectCentres(page, out, in);
  ASSERT_TRUE(arrow);
  api::SetConnectorHeads(arrow, 1);
  const std::vector<store::Point> handles = Select(arrow);
  ASSERT_GE(handles.size(), 2u);
  const win::POINT grab = Client(handles.back().h, handles.back().v), drop = Client(452, 500);
  harness::Drag(window, grab.x, grab.y, drop.x, drop.y);
  harness::PumpUntilIdle();

  ObjectId sourcePort = 0, destinationPort = 0;
  ASSERT_EQ(api::GetConnectorEndObjects(arrow, 1, &sourcePort, &destinationPort), 1);
  EXPECT_EQ(destinationPort, in) << "the end keeps its port";
  EXPECT_EQ(api::GetContainer(in), third);
  store::FixedCoord x = 0, y = 0;
  api::GetObjectCenter(in, &x, &y);
  EXPECT_EQ(x, Units(450 + 8));
  EXPECT_EQ(y, Units(500));
  EXPECT_EQ(api::IsConnectorClipped(arrow), 0);
  EXPECT_EQ(store::GetHookTable().OnToolReset, nullptr);
}

// Unmake Region on a free label of a box: at the next tick the label,
// a node again, is a method label node; a framed region stays uncoded.
TEST_F(EventHooksTest, UnmadeFreeLabelBecomesALabelNode) {
  const ObjectId box = CodedBox(page, 400, 300, method::kCodeActivityBox);
  const ObjectId label = Part(box, 400, 300, 0, "note");
  api::SetStandardNodeLook(label);
  const ObjectId framed = Part(box, 420, 300, 0, "frame");
  for (const auto& [part, code] : {std::pair{label, method::kCodeLabelNode}, std::pair{framed, 0}}) {
    engine::SetCurrentObject(part, 0);
    harness::PumpUntilIdle();
    shell::DispatchCommand(169, 0, 0);  // Unmake Region
    harness::PumpUntilIdle();
    ASSERT_EQ(api::QueryObjectKind(part), store::ObjectKind::Node);
    Tick();
    EXPECT_EQ(method::GetMethodObjectCode(part), code) << TextOf(part);
  }
}

}  // namespace

// The Align commands from the Modify menu of the running program: boxes are
// selected with the mouse, the current one is the reference, and Between and
// Projection take their two references from clicks on the page.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/align.h"
#include "engine/connector_editing.h"
#include "engine/object_geometry.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "shell/command_router.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/status_line.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

struct Centre {
  FixedCoord x, y;
  bool operator==(const Centre&) const = default;
};

FixedCoord U(int v) { return store::IntToFixedCoord(static_cast<int16_t>(v)); }

class AlignProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  static Centre CentreOf(ObjectId object) {
    Centre c{};
    engine::GetObjectCenterPoint(object, &c.x, &c.y);
    return c;
  }
  // A click on empty page, then the objects clicked in order with Shift
  // held after the first: the last becomes current.
  void SelectByClicks(const std::vector<ObjectId>& objects) {
    const win::POINT empty = Client(20, 20);
    harness::Click(window, empty.x, empty.y);
    for (size_t i = 0; i < objects.size(); ++i) {
      const Centre c = CentreOf(objects[i]);
      const win::POINT p = Client(store::FixedCoordToInt(c.x), store::FixedCoordToInt(c.y));
      harness::Click(window, p.x, p.y, harness::Button::Left, i == 0 ? 0 : harness::kShift);
    }
    harness::StepClock(340);
  }
  // A click on a page point during a pick loop, queued for when the loop
  // looks for input; `before` runs as the mouse arrives there.
  void QueuePickClick(int h, int v, std::function<void()> before = [] {}) {
    win::POINT p = Client(h, v);
    win::ClientToScreen(window, &p);
    harness::QueueInput([p, before] {
      before();
      win::FeedMouse(win::WM_MOUSEMOVE, p);
    });
    harness::QueueInput([p] { win::FeedMouse(win::WM_LBUTTONDOWN, p); });
    harness::QueueInput([p] { win::FeedMouse(win::WM_LBUTTONUP, p); });
  }
  static store::RoutePoint RouteEnd(ObjectId connector) {
    store::RoutePoint route[8]{};
    store::ConnectorData data{};
    int16_t n = 0;
    EXPECT_EQ(engine::ReadConnectorRoute(connector, &data, route, 8, &n), 1);
    return n > 0 ? route[n - 1] : store::RoutePoint{};
  }
  bool Choose(uint16_t command) {
    bool chosen = harness::ChooseMenu(shell::GetFrameWindow(), command);
    harness::PumpUntilIdle();
    return chosen;
  }
  // Radial Align from the menu with its dialog answered: the angle typed
  // (nothing typed keeps the proposed one), then OK or Cancel. The text the
  // edit proposed.
  std::string Radial(const char* typed, int button) {
    std::string proposed;
    int shown = 0;
    harness::AnswerDialog(win::MAKEINTRESOURCE(675), [&](win::HWND dlg) {
      ++shown;
      proposed = harness::ItemText(dlg, 1152);
      if (typed) harness::SetText(dlg, 1152, typed);
      harness::Press(dlg, button);
    }, 1);
    EXPECT_TRUE(Choose(154));
    EXPECT_EQ(shown, 1);
    return proposed;
  }
  // The menu's command for a pick: the item is enabled, and its WM_COMMAND
  // is posted ahead of the queued clicks, which the pick loops then read
  // (choosing through the menu would let the menu's own reads take them).
  void ChooseWithPicks(uint16_t command) {
    win::HWND frame = shell::GetFrameWindow();
    win::SendMessage(frame, win::WM_INITMENUPOPUP, 0, 0);
    EXPECT_TRUE(harness::MenuEnabled(win::GetMenu(frame), command));
    win::PostMessage(frame, win::WM_COMMAND, command, 0);
    harness::PumpUntilIdle();
  }
};

// Against a reference of 100 x 60 at (400, 300), boxes of 60 x 40 and
// 40 x 20 take their new centres; the other coordinate stays, the reference
// does not move, and one Undo takes the whole command back.
TEST_F(AlignProgramTest, EachCommandMovesTheOthersAgainstTheCurrentObject) {
  ObjectId ref = AddBox(400, 300, 100, 60);
  ObjectId b = AddBox(250, 500, 60, 40);
  ObjectId c = AddBox(600, 550, 40, 20);
  const Centre b0 = CentreOf(b), c0 = CentreOf(c);
  struct Case {
    uint16_t command;
    Centre b, c;  // whole page units
  };
  const Case cases[] = {
      {142, {250, 300}, {600, 300}},  // Horizontal: the centres on one line
      {240, {400, 500}, {400, 550}},  // Vertical
      {143, {380, 500}, {370, 550}},  // Left to Left: left edges at 350
      {144, {480, 500}, {470, 550}},  // Left to Right: left edges at 450
      {145, {320, 500}, {330, 550}},  // Right to Left: right edges at 350
      {146, {420, 500}, {430, 550}},  // Right to Right: right edges at 450
      {147, {250, 290}, {600, 280}},  // Top to Top: tops at 270
      {148, {250, 350}, {600, 340}},  // Top to Bottom: tops at 330
      {149, {250, 250}, {600, 260}},  // Bottom to Top: bottoms at 270
      {150, {250, 310}, {600, 320}},  // Bottom to Bottom: bottoms at 330
      {151, {400, 300}, {400, 300}},  // Center
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    engine::MoveNodeTo(b, b0.x, b0.y);
    engine::MoveNodeTo(c, c0.x, c0.y);
    SelectByClicks({b, c, ref});
    ASSERT_EQ(engine::GetSelectionCount(), 3);
    ASSERT_EQ(engine::GetCurrentObject(), ref);
    store::ClearUndoHistory();
    ASSERT_TRUE(Choose(k.command));
    EXPECT_EQ(CentreOf(b), (Centre{U(k.b.x), U(k.b.y)}));
    EXPECT_EQ(CentreOf(c), (Centre{U(k.c.x), U(k.c.y)}));
    EXPECT_EQ(CentreOf(ref), (Centre{U(400), U(300)}));
    ASSERT_TRUE(store::CanUndo());
    store::Undo();
    EXPECT_EQ(CentreOf(b), b0);
    EXPECT_EQ(CentreOf(c), c0);
  }
}

// A connector as the current object makes the commands do nothing, and a
// connector in the selection is never moved.
TEST_F(AlignProgramTest, ConnectorsAreNeitherReferenceNorMoved) {
  ObjectId ref = AddBox(400, 300), b = AddBox(250, 500);
  ObjectId link = engine::testing::ConnectCentres(page, ref, b);
  ASSERT_NE(link, 0u);
  const Centre b0 = CentreOf(b);
  const store::RoutePoint end0 = RouteEnd(link);
  SelectByClicks({b, ref, link});
  ASSERT_EQ(engine::GetCurrentObject(), link);
  EXPECT_FALSE(Choose(151));
  EXPECT_EQ(engine::AlignCommand(151), 0);
  EXPECT_EQ(CentreOf(b), b0);

  SelectByClicks({link, b, ref});
  ASSERT_EQ(engine::GetSelectionCount(), 3);
  ASSERT_TRUE(Choose(142));
  EXPECT_EQ(CentreOf(b).y, U(300));
  // The connector's end followed the box up by 200 units; the connector
  // itself was not aligned.
  EXPECT_NEAR(RouteEnd(link).y, end0.y - U(200), U(2));
}

// Projection with references clicked at x 100 and 200 continues the line:
// the selected boxes, in selection order, land at 300, 400 and 500.
TEST_F(AlignProgramTest, ProjectionContinuesTheLineThroughTwoClickedReferences) {
  ObjectId a = AddBox(100, 400, 40, 40), b = AddBox(200, 400, 40, 40);
  ObjectId s1 = AddBox(500, 650, 60, 40), s2 = AddBox(150, 700, 40, 20), s3 = AddBox(650, 150);
  SelectByClicks({s1, s2, s3});
  std::vector<std::string> prompts;
  auto notePrompt = [&prompts] { prompts.push_back(shell::GetStatusLineState().fixedText); };
  QueuePickClick(100, 400, notePrompt);
  QueuePickClick(200, 400, notePrompt);
  ChooseWithPicks(153);
  EXPECT_EQ(prompts, (std::vector<std::string>{"Select Node or Region as first reference for alignment.",
                                               "Select Node or Region as second reference for alignment."}));
  EXPECT_EQ(CentreOf(s1), (Centre{U(300), U(400)}));
  EXPECT_EQ(CentreOf(s2), (Centre{U(400), U(400)}));
  EXPECT_EQ(CentreOf(s3), (Centre{U(500), U(400)}));
  EXPECT_EQ(CentreOf(a), (Centre{U(100), U(400)}));
  EXPECT_EQ(CentreOf(b), (Centre{U(200), U(400)}));
  EXPECT_FALSE(shell::GetStatusLineState().fixed);
}

// Between puts every selected object but the references halfway between
// them; Escape at the first pick leaves everything where it was.
TEST_F(AlignProgramTest, BetweenCentresTheOthersAndAnEscapedPickMovesNothing) {
  ObjectId a = AddBox(100, 400, 40, 40), b = AddBox(300, 200, 40, 40);
  ObjectId s1 = AddBox(550, 650), s2 = AddBox(650, 450);
  SelectByClicks({s1, a, s2});
  harness::QueueInput([] {
    win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE);
    win::FeedKey(win::WM_KEYUP, win::VK_ESCAPE);
  });
  ChooseWithPicks(152);
  EXPECT_EQ(CentreOf(s1), (Centre{U(550), U(650)}));
  EXPECT_EQ(CentreOf(s2), (Centre{U(650), U(450)}));

  QueuePickClick(100, 400);
  QueuePickClick(300, 200);
  ChooseWithPicks(152);
  EXPECT_EQ(CentreOf(s1), (Centre{U(200), U(300)}));
  EXPECT_EQ(CentreOf(s2), (Centre{U(200), U(300)}));
  EXPECT_EQ(CentreOf(a), (Centre{U(100), U(400)}));
  EXPECT_EQ(CentreOf(b), (Centre{U(300), U(200)}));
}

// Radial at 90 degrees puts an object straight above the reference at its
// old distance, at 0 degrees straight to the right; whole units go back to
// FixedCoord by 8191. Cancel moves nothing, and the dialog proposes the
// angle last used.
TEST_F(AlignProgramTest, RadialTurnsTheOthersAroundTheReference) {
  ObjectId ref = AddBox(400, 400), s = AddBox(600, 400, 40, 40);
  SelectByClicks({s, ref});
  Radial("45", win::IDCANCEL);
  EXPECT_EQ(CentreOf(s), (Centre{U(600), U(400)}));

  Radial("90", win::IDOK);
  EXPECT_EQ(CentreOf(s), (Centre{U(400), U(400) - 200 * 8191}));

  engine::MoveNodeTo(s, U(400), U(250));
  EXPECT_EQ(Radial("0", win::IDOK), "90");
  EXPECT_EQ(CentreOf(s), (Centre{U(400) + 150 * 8191, U(400)}));
  EXPECT_EQ(Radial(nullptr, win::IDCANCEL), "0");
}

// Only a decimal whole number that fits 16 bits is an angle: anything else
// shows "Invalid Angle" and keeps the dialog open with nothing moved.
TEST_F(AlignProgramTest, RadialRefusesAnAngleThatIsNotASixteenBitNumber) {
  ObjectId ref = AddBox(400, 400), s = AddBox(600, 400, 40, 40);
  SelectByClicks({s, ref});
  for (const char* typed : {"70000", "12x", "", "-40000"}) {
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox("Invalid Angle", win::IDOK, 1);
    bool stillOpen = false;
    harness::AnswerDialog(win::MAKEINTRESOURCE(675), [&](win::HWND dlg) {
      harness::SetText(dlg, 1152, typed);
      harness::Press(dlg, win::IDOK);
      stillOpen = win::IsWindow(dlg) && harness::Visible(dlg);
      harness::Press(dlg, win::IDCANCEL);
    }, 1);
    ASSERT_TRUE(Choose(154));
    EXPECT_TRUE(stillOpen) << typed;
    ASSERT_EQ(win::MessageBoxLog().size(), 1u) << typed;
    EXPECT_EQ(win::MessageBoxLog()[0].text, "Invalid Angle");
    EXPECT_EQ(CentreOf(s), (Centre{U(600), U(400)})) << typed;
  }
  Radial("-32768", win::IDOK);
  EXPECT_NE(CentreOf(s), (Centre{U(600), U(400)}));
}

}  // namespace

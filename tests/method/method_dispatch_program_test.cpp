// The method command dispatcher as the shell reaches it: every row's handler
// runs or not by the selection, in one undo group or dropping the history
// as its row says, and every command leaves the menu state to be checked
// again; the tools the method commands and their accelerators arm.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/method_commands.h"
#include "method/method_dispatch.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "platform/user/message_box.h"
#include "shell/menu_state.h"
#include "store/engine_interface.h"
#include "store/undo.h"
#include "tests/method/method_program_fixture.h"

namespace {

using method_test::MethodProgramTest;

// What the recording handler saw, and the box it moves (one undoable
// change, so that the groups can be counted).
std::vector<uint16_t> g_ran;
store::ObjectId g_moved = 0;
int16_t g_step = 0;

int16_t RecordAndMove(uint16_t id, store::ObjectId) {
  g_ran.push_back(id);
  ++g_step;
  api::MoveObjectTo(g_moved, api::IntToFixed(200 + 10 * g_step), api::IntToFixed(200));
  return 1;
}

int16_t Refuse(int16_t) { return 0; }

class DispatchProgramTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    g_ran.clear();
    g_step = 0;
    a_ = AddBox(200, 200);
    b_ = AddBox(400, 200);
    g_moved = a_;
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    // Latest first: a row replaced twice gets its own handler back last.
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
      method::ReplaceMethodCommandHandler(it->first, it->second);
    MethodProgramTest::TearDown();
  }
  // Puts the recorder in place of the handler of the row of the id.
  void Record(uint16_t id) {
    replaced_.emplace_back(id, method::ReplaceMethodCommandHandler(id, RecordAndMove));
  }
  void SelectOne() {
    api::SetSelection(1, &a_);
    harness::PumpUntilIdle();
  }
  void SelectTwo() {
    store::ObjectId both[2] = {a_, b_};
    api::SetSelection(2, both);
    harness::PumpUntilIdle();
  }
  // One committed change of its own before the command, as earlier work.
  void EarlierChange() {
    store::OpenUndoStep(0);
    api::MoveObjectTo(b_, api::IntToFixed(410), api::IntToFixed(200));
    store::CloseUndoStep();
  }
  static int32_t X(store::ObjectId o) {
    store::FixedCoord x = 0, y = 0;
    api::GetObjectCenter(o, &x, &y);
    return api::FixedToInt(x);
  }

  store::ObjectId a_ = 0, b_ = 0;
  std::vector<std::pair<uint16_t, method::MethodCommandHandler>> replaced_;
};

// Every row: the handler runs unless the selection rules it out, group
// rows are taken back by one Undo (the earlier change stays), drop rows
// leave nothing to undo, and the menu state is stale afterwards.
TEST_F(DispatchProgramTest, EveryRowRunsItsHandlerInItsUndoFormAndLeavesTheMenusStale) {
  for (const method::MethodCommandRow& row : method::MethodCommandRows()) {
    for (uint16_t id : {row.first, row.last}) {
      SCOPED_TRACE(id);
      Record(id);
      const bool needsTwo = (row.flags & method::kRowOnlyMultiple) != 0;
      needsTwo ? SelectTwo() : SelectOne();
      EarlierChange();
      const int32_t before = X(a_);
      g_ran.clear();
      shell::SetMenuStateStale(0);
      EXPECT_EQ(method::DispatchMethodRequest(method::kRequestRunCommand, 0, id), 1);
      EXPECT_EQ(shell::GetStoredMenuState().stale, 1);
      EXPECT_EQ(g_ran, std::vector<uint16_t>{id});
      EXPECT_FALSE(store::UndoStepIsOpen());
      if (row.flags & method::kRowDrop) {
        EXPECT_EQ(store::CanUndo(), 0);
      } else if (row.flags & method::kRowGroup) {
        ASSERT_EQ(store::CanUndo(), 1);
        api::UndoLastStep();
        EXPECT_EQ(X(a_), before);  // the command's step, whole
        EXPECT_EQ(X(b_), 410);     // the earlier step is its own
      }
      store::ClearUndoHistory();
    }
  }
}

TEST_F(DispatchProgramTest, RenumberBoxWantsOneObjectAndPushDownSeveral) {
  struct Case {
    uint16_t id;
    bool two;
    bool runs;
  } cases[] = {{10003, false, true}, {10003, true, false}, {10101, true, false},
               {10700, true, true},  {10700, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.two ? " two" : " one"));
    Record(c.id);
    c.two ? SelectTwo() : SelectOne();
    g_ran.clear();
    shell::SetMenuStateStale(0);
    method::DispatchMethodRequest(method::kRequestRunCommand, 0, c.id);
    EXPECT_EQ(g_ran.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(shell::GetStoredMenuState().stale, 1);
  }
}

TEST_F(DispatchProgramTest, UnknownIdsAndTheRemoveRequestChangeNothing) {
  const store::HookTable hooks = store::GetHookTable();
  for (uint16_t id : {10000, 10005, 10011, 10604, 11024, 11100, 11108, 12000}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(method::FindMethodCommandRow(id), nullptr);
    shell::SetMenuStateStale(0);
    EXPECT_EQ(method::DispatchMethodRequest(method::kRequestRunCommand, 0, id), 1);
    EXPECT_EQ(shell::GetStoredMenuState().stale, 1);
  }
  EXPECT_EQ(method::DispatchMethodRequest(method::kRequestRemove, 0, 0), 1);
  EXPECT_EQ(std::memcmp(&hooks, &store::GetHookTable(), sizeof hooks), 0);
}

// A refused placement from the Place Boxes buttons says so in an error box,
// and the group it ran in leaves nothing behind.
TEST_F(DispatchProgramTest, ARefusedPlacementFromTheButtonsShowsTheMaximumError) {
  replaced_.emplace_back(11103, method::ReplaceMethodCommandHandler(11103, [](uint16_t id, store::ObjectId) {
    return method::PlaceBoxesOrWarn(static_cast<int16_t>(id - 11100), Refuse);
  }));
  harness::AnswerMessageBox("", win::IDOK);
  method::DispatchMethodRequest(method::kRequestRunCommand, 0, 11103);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Maximum number of boxes exceeded.");
  EXPECT_EQ(win::MessageBoxLog()[0].caption, "Error");
  EXPECT_FALSE(store::UndoStepIsOpen());
}

// The tools as a person arms them, from the keys of the method menu bar.
TEST_F(DispatchProgramTest, KeysArmTheBoxToolTheConnectorToolAndTheVariables) {
  struct Case {
    int key, modifiers;
    int16_t tool;
    int16_t armed;
  } cases[] = {
      {win::VK_F11, 0, 131, 1},
      {'E', harness::kControl, 131, 1},
      {'R', harness::kControl, 128, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    api::ResetTools();
    method::GetMethodSettings().BoxToolArmed = 0;
    win::SetFocus(window);
    harness::PressKey(c.key, c.modifiers);
    EXPECT_EQ(api::GetCurrentToolId(), c.tool);
    EXPECT_EQ(method::GetMethodSettings().BoxToolArmed, c.armed);
  }
  // A variable item: the Label tool, with the variable waiting for the click.
  api::ResetTools();
  Command(11003);
  EXPECT_EQ(api::GetCurrentToolId(), 138);
  EXPECT_EQ(method::GetMethodScratch().PendingVariableCommand, 11003);
}

TEST_F(DispatchProgramTest, NextEntityNumberIsAskedForInDecimal) {
  method::GetMethodSettings().NextEntityNumber = 70000;
  std::string caption, proposed;
  harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
    caption = harness::Text(dlg);
    proposed = harness::ItemText(dlg, 1152);
    harness::SetText(dlg, 1152, "123456");
    harness::Press(dlg, win::IDOK);
  }, 1);
  Command(10214);
  EXPECT_EQ(caption, "Enter Next Box Number:");
  EXPECT_EQ(proposed, "70000");
  EXPECT_EQ(method::GetMethodSettings().NextEntityNumber, 123456);
}

}  // namespace

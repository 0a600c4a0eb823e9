// The command router: the method layer's veto before, the table, the
// method dispatcher for every other id, the hook after; the accelerators
// and where they reach the router.
#include <gtest/gtest.h>

#include <set>

#include "shell/command_router.h"
#include "shell/shell_commands.h"
#include "shell/startup.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::Requests;

std::vector<std::string> g_log;
int16_t g_veto = -1;

int16_t LogBefore(int16_t, int16_t command) {
  g_log.push_back("before " + std::to_string(command));
  return command == g_veto ? 0 : 1;
}
int16_t LogAfter(int16_t, int16_t command) {
  g_log.push_back("after " + std::to_string(command));
  return 1;
}
void LogRequest(const method::MethodRequestRecord& r) {
  g_log.push_back("method " + std::to_string(r.request) + " " + std::to_string(r.menuId) + " " +
                  std::to_string(r.commandId));
}

class RouterTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    g_log.clear();
    g_veto = -1;
    store::SetBeforeCommandHook(LogBefore);
    store::SetAfterCommandHook(LogAfter);
    method::SetMethodRequestObserver(LogRequest);
    // Place Boxes (10001, Shift+F11) asks for the number of boxes; the
    // router's order is what these tests look at, so the prompt is
    // cancelled.
    win::AnswerDialog(win::MAKEINTRESOURCE(674), [](win::HWND dialog) { harness::Press(dialog, win::IDCANCEL); });
  }
};

TEST_F(RouterTest, TheTableTheMethodLayerAndTheHooksInOrder) {
  struct Case {
    uint16_t id;
    std::vector<std::string> log;
  } cases[] = {
      // In the table: the handler runs, the method layer never hears of it.
      {111, {"before 111", "after 111"}},
      {213, {"before 213", "after 213"}},
      // Not in the table: the method dispatcher, request 1 with menu 0.
      {10001, {"before 10001", "method 1 0 10001", "after 10001"}},
      {300, {"before 300", "method 1 0 300", "after 300"}},
      // The two modeless dialogs report their own end.
      {178, {"before 178"}},
      {181, {"before 181"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    g_log.clear();
    shell::DispatchCommand(c.id, 0, 0);
    EXPECT_EQ(g_log, c.log);
  }
}

TEST_F(RouterTest, ABeforeCommandVetoStopsTheCommandAndTheAfterHook) {
  g_veto = 10050;
  shell::DispatchCommand(10050, 0, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"before 10050"}));
  g_log.clear();
  g_veto = 112;
  int16_t flag = shell::GetMethodLayerFlag();
  shell::DispatchCommand(112, 0, 0);
  EXPECT_EQ(shell::GetMethodLayerFlag(), flag);
  EXPECT_EQ(g_log, (std::vector<std::string>{"before 112"}));
}

TEST_F(RouterTest, MenuCommandsReachTheRouterThroughTheFrame) {
  win::SendMessage(Frame(), win::WM_COMMAND, 10002, 0);
  // IDEF Box runs the engine's box tool through the router in turn.
  EXPECT_EQ(g_log, (std::vector<std::string>{"before 10002", "method 1 0 10002", "before 131",
                                             "after 131", "after 10002"}));
}

TEST_F(RouterTest, CommandTableHoldsEveryEngineAndShellIdOnce) {
  const shell::CommandEntry* table = shell::GetCommandTable();
  EXPECT_EQ(shell::GetCommandTableSize(), 155);
  std::set<uint16_t> ids;
  for (int i = 0; i < shell::GetCommandTableSize(); ++i) {
    EXPECT_NE(table[i].handler, nullptr) << table[i].id;
    ids.insert(table[i].id);
  }
  EXPECT_EQ(ids.size(), 155u);
  EXPECT_EQ(table[shell::GetCommandTableSize()].id, 0);
  for (uint16_t id : {101, 112, 127, 139, 162, 242, 181, 246, 206, 215, 247, 251, 252, 253, 256,
                      264, 265, 501, 512})
    EXPECT_EQ(ids.count(id), 1u) << id;
  for (uint16_t id : {113, 221, 254, 500, 513, 10000})
    EXPECT_EQ(ids.count(id), 0u) << id;
}

TEST_F(RouterTest, CommandOneTwelveSwitchesTheMethodLayerOffAndOn) {
  ASSERT_EQ(shell::GetMethodLayerFlag(), 1);
  shell::DispatchCommand(112, 0, 0);
  EXPECT_EQ(shell::GetMethodLayerFlag(), 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"before 112", "method 2 10000 0", "after 112"}));
  g_log.clear();
  shell::DispatchCommand(112, 0, 0);
  EXPECT_EQ(shell::GetMethodLayerFlag(), 1);
  // The install puts the method layer's own command hooks back in place of
  // the logging ones, so its after-hook is the one that ends the command.
  EXPECT_EQ(g_log, (std::vector<std::string>{"before 112", "method 3 10000 0", "method 0 10000 0"}));
  EXPECT_NE(store::GetHookTable().AfterCommand, &LogAfter);
  EXPECT_NE(store::GetHookTable().AfterCommand, nullptr);
}

// A page window whose scroll messages are logged on their way in.
std::vector<std::string> g_scrolls;
win::WNDPROC g_pageProc = nullptr;
win::LRESULT ScrollLogProc(win::HWND hwnd, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m == win::WM_VSCROLL) g_scrolls.push_back("v " + std::to_string(wp));
  if (m == win::WM_HSCROLL) g_scrolls.push_back("h " + std::to_string(wp));
  return win::CallWindowProc(g_pageProc, hwnd, m, wp, lp);
}

win::HWND OpenLoggedPageWindow() {
  EXPECT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
  win::HWND page = shell::GetLiveActivePageWindow();
  EXPECT_NE(page, 0);
  if (page) g_pageProc = win::SubclassWindow(page, ScrollLogProc);
  return page;
}

TEST_F(RouterTest, CaretAndScrollKeysScrollTheActivePageWindow) {
  g_scrolls.clear();
  EXPECT_EQ(shell::CaretOrScrollCommand(501), 0);  // no page window
  EXPECT_TRUE(g_scrolls.empty());
  ASSERT_NE(OpenLoggedPageWindow(), 0);
  for (uint16_t id = 501; id <= 512; ++id) shell::CaretOrScrollCommand(id);
  EXPECT_EQ(g_scrolls, (std::vector<std::string>{"v 0", "v 1", "v 2", "v 3", "h 0", "h 1", "h 2",
                                                 "h 3"}));
}

TEST_F(RouterTest, AcceleratorsReachTheRouterOnlyFromThePageWindowOrWithoutOne) {
  // No page window: a key anywhere is a command.
  win::SetFocus(Frame());
  harness::PressKey('N', harness::kControl);
  EXPECT_EQ(g_log.front(), "before 101");

  win::HWND page = OpenLoggedPageWindow();
  ASSERT_NE(page, 0);
  win::HWND edit = win::CreateWindow("EDIT", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 50, 20,
                                     Frame(), 0, instance_, nullptr);
  struct Case {
    int vk, modifiers;
    const char* expected;
  } cases[] = {
      {win::VK_F5, 0, "before 128"},
      {win::VK_F11, 0, "before 10002"},
      {win::VK_F11, harness::kShift, "before 10001"},
      {'S', harness::kControl | harness::kShift, "before 10763"},
      {win::VK_HOME, harness::kControl, "before 509"},
      {win::VK_F1, 0, "before 212"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    win::SetFocus(page);
    g_log.clear();
    harness::PressKey(c.vk, c.modifiers);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), c.expected);
    // Typed into another window while a page window exists: not a command.
    win::SetFocus(edit);
    g_log.clear();
    harness::PressKey(c.vk, c.modifiers);
    EXPECT_TRUE(g_log.empty());
  }
}

TEST(CaretKeys, MovesOverTheLinesOfAnEditedText) {
  // Three lines: "abcd\r" (0-4), "ef\r" (5-7), "ghijk" (8-12), length 13.
  const int16_t starts[] = {0, 5, 8};
  struct Case {
    uint16_t key;
    int16_t caret;
    int16_t expected;
    int16_t scroll;
  } cases[] = {
      {501, 2, -1, 0},   // Up on the first line: nothing moves
      {501, 11, 7, 0},   // Up from column 3 onto a shorter line: its end
      {502, 3, 7, 0},    // Down, column 3, clamped to the end of "ef\r"
      {502, 10, -1, 0},  // Down on the last line
      {503, 2, -1, 0},   // Page Up on the first line
      {503, 11, 3, -2},  // Page Up by two lines stops at line 0, keeps the column
      {504, 1, 9, 2},    // Page Down by two lines to the last line
      {504, 11, 11, 2},  // Page Down on the last line stays, still moving
      {505, 0, 0, 0},    // Left at 0 stays (but collapses a selection)
      {505, 6, 5, 0},
      {506, 13, 13, 0},  // Right at the end stays
      {507, 10, 8, 0},   // Home: the line's start
      {508, 6, 7, 0},    // End: just before the next line's start
      {508, 9, 13, 0},   // End on the last line: the text length
      {509, 10, 0, 0},
      {510, 2, 13, 0},
      {511, 2, -1, 0},
      {512, 2, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.caret));
    shell::CaretText text{starts, 3, 13, c.caret, 2};
    int16_t scroll = 99;
    EXPECT_EQ(shell::MoveCaretForKey(c.key, text, &scroll), c.expected);
    EXPECT_EQ(scroll, c.scroll);
  }
}

}  // namespace

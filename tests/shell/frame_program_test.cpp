// The frame window procedure: the method layer's message filter, the
// timer's notice to the splash window, and a diagram dropped on the frame.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/file_paths.h"
#include "platform/shell/shellapi.h"
#include "shell/command_router.h"
#include "shell/document_names.h"
#include "shell/shell_commands.h"
#include "shell/menu_state.h"
#include "shell/status_line.h"
#include "store/document_files.h"
#include "store/service_entry_points.h"
#include "store/object_tree.h"
#include "engine/drawing_resources.h"
#include "tests/engine/page_program_fixture.h"
#include "engine/selection_state.h"
#include "engine/text_drawing.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::WindowsDirectory;

// Starts the program without its splash window for each test and drives the frame through
// messages, dispatched commands and a clock moved by hand. Timer work happens only when StepClock
// lets time pass, so a test can tell what a command did from what the next tick did. PumpUntilIdle
// lets posted messages take effect before the results are read.
class FrameTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
  }
};

int g_filtered = 0;
// Shows both ways out of the hook. Returning 0 with default_flag cleared ends the message and
// makes lParam its result, here 4321; returning 1 passes on the record as it now stands, including
// a changed message number.
int16_t SwallowSizeWithResult(store::HookMessage* m) {
  ++g_filtered;
  if (m->message == win::WM_USER + 50) {
    m->default_flag = 0;
    m->lParam = 4321;
    return 0;
  }
  if (m->message == win::WM_USER + 51) {
    m->message = win::WM_USER + 50;  // passed on, changed
    return 1;
  }
  return 1;
}

TEST_F(FrameTest, TheMethodLayerSeesEveryFrameMessageFirst) {
  g_filtered = 0;
  store::SetFilterWindowMessageHook(SwallowSizeWithResult);
  // Handled by the hook with a result of its own.
  EXPECT_EQ(win::SendMessage(Frame(), win::WM_USER + 50, 0, 0), 4321);
  // Changed and passed on: the frame handles the new message itself (the
  // default procedure gives 0 for a private message).
  EXPECT_EQ(win::SendMessage(Frame(), win::WM_USER + 51, 0, 0), 0);
  // Two and not three: the message that the hook changed to WM_USER + 50 doesn't go through the
  // hook again, or it would have returned 4321.
  EXPECT_EQ(g_filtered, 2);
}

std::vector<win::UINT> g_splashMessages;
win::LRESULT SplashStandIn(win::HWND hwnd, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  // Messages below WM_USER, such as those sent while the window is created, are left out so that
  // the list holds only private notices.
  if (m >= win::WM_USER) g_splashMessages.push_back(m);
  return win::DefWindowProc(hwnd, m, wp, lp);
}

TEST_F(FrameTest, TheFirstTimerTickTellsTheSplashThatStartUpIsDone) {
  win::WNDCLASS wc{};
  wc.lpfnWndProc = SplashStandIn;
  wc.hInstance = instance_;
  wc.lpszClassName = "SplashStandIn";
  win::RegisterClass(&wc);
  win::HWND splash = win::CreateWindow("SplashStandIn", "", win::WS_POPUP, 0, 0, 10, 10, 0, 0,
                                       instance_, nullptr);
  g_splashMessages.clear();
  shell::SetStartupNoticeTarget(splash);
  harness::StepClock(340);
  EXPECT_EQ(g_splashMessages, (std::vector<win::UINT>{shell::kMsgStartupDone}));
  // The target is cleared once it has been told, which is why the further 1000 ms add no second
  // notice.
  EXPECT_EQ(shell::GetStartupNoticeTarget(), 0);
  harness::StepClock(1000);
  EXPECT_EQ(g_splashMessages.size(), 1u);
}

TEST_F(FrameTest, ADroppedDiagramReplacesTheOpenOne) {
  shell::DispatchCommand(101, 0, 0);
  std::string host = WindowsDirectory() + "/dropped.qvd";
  char path[128], title[128] = {}, dir[128] = {};
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  // Saves a diagram to have a file to drop; the program needs its own form of the path, not the
  // host's.
  ASSERT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, dir, 0, nullptr, 0),
            0);
  // Emptying the diagram and its title first means that the page and title found later can only
  // come from the dropped file.
  shell::NewDiagram(shell::kNewResetTable);
  shell::ClearDocumentPathAndTitle();
  ASSERT_EQ(shell::DiagramHasPages(), 0);
  ASSERT_TRUE(win::DropFilesOnWindow(Frame(), {win::ProgramPathOf(host)}, win::POINT{5, 5}));
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::DiagramHasPages(), 1);
  EXPECT_STREQ(shell::DocumentTitle(), "dropped.qvd");
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - dropped.qvd");
}

}  // namespace

namespace {

TEST_F(FrameTest, TheMethodLayersServiceEntryPoints) {
  shell::SetDocumentPath("C:\\MODELS\\PLANT.QVD");
  char buffer[128] = "junk";
  store::GetDiagramPath(buffer);
  EXPECT_STREQ(buffer, "C:\\MODELS\\PLANT.QVD");
  shell::ClearDocumentPathAndTitle();
  store::GetDiagramPath(buffer);
  EXPECT_STREQ(buffer, "");

  store::SetFrameWindowText("Quorvel - by the method");
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - by the method");

  // Takes up whatever start-up left pending. Only then does the result show the marks: 0 after the
  // state is marked current, 1 after it is made stale.
  shell::CheckMenuState();
  EXPECT_EQ(store::MarkMenuStateCurrent(), 1);
  EXPECT_EQ(shell::CheckMenuState(), 0);
  EXPECT_EQ(store::InvalidateMenuState(), 1);
  EXPECT_EQ(shell::CheckMenuState(), 1);
}

}  // namespace

namespace {

TEST_F(FrameTest, TheTimerTickBringsTheStatusLineUpToDateAfterACommand) {
  // Lets the start-up tick pass before the status line is reset, so what is drawn later comes from
  // the command.
  harness::StepClock(340);
  shell::ResetStatusLine();
  // Every method command marks the menu state stale as its last step.
  shell::DispatchCommand(10500, 0, 0);
  harness::StepClock(340);
  const shell::StatusLineState& status = shell::GetStatusLineState();
  EXPECT_FALSE(status.fixed);
  EXPECT_EQ(status.lastDescription, "Type: No Current Object");
  EXPECT_GE(status.drawCount, 1);
  // Nothing changed: the next ticks paint nothing new.
  int painted = status.drawCount;
  // Compared with the count taken just before, since the number of paints for the command itself
  // isn't fixed.
  harness::StepClock(1000);
  EXPECT_EQ(shell::GetStatusLineState().drawCount, painted);
}

}  // namespace

namespace {

TEST_F(FrameTest, TheFramesEndFreesTheCachedPensBrushesAndFonts) {
  shell::DispatchCommand(101, 0, 0);  // New
  store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  store::ObjectId box = engine::testing::AddBoxToPage(page, 300, 300, 200, 100, 1);
  // The box must be current before text is turned on, because the typed characters go to the
  // current object.
  engine::SetCurrentObject(box, 0);
  shell::DispatchCommand(140, 0, 0);  // Turn On Text
  harness::Type("Paint me");
  harness::PressKey(win::VK_ESCAPE);
  // Paints at once, so that the pens, brushes and fonts are really in use before they are counted.
  win::UpdateWindow(shell::FindPageWindow(page));
  harness::StepClock(340);
  // Without entries in each cache now, the zeros expected at the end would prove nothing.
  ASSERT_GT(engine::CachedPenCount(), 0);
  ASSERT_GT(engine::CachedBrushCount(), 0);
  ASSERT_GT(engine::CachedFontCount(), 0);

  // The diagram has been changed, so Exit asks about saving; the answer has to be ready before the
  // command runs.
  harness::AnswerMessageBox("save your changes", win::IDNO);
  shell::DispatchCommand(108, 0, 0);  // Exit
  harness::PumpUntilIdle();
  ASSERT_FALSE(win::IsWindow(Frame()));
  EXPECT_EQ(engine::CachedPenCount(), 0);
  EXPECT_EQ(engine::CachedBrushCount(), 0);
  EXPECT_EQ(engine::CachedFontCount(), 0);
}

}  // namespace

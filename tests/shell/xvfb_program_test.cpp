// The whole program on a real X server (Xvfb, the xcb platform): started on
// a saved diagram, its frame is on screen with the diagram's page window
// open, a screenshot is kept, and the system menu's Close ends it; a new
// diagram is saved, saved again under another name and opened through
// Qt's own file dialog, typed into as a person would; a clicked box shows
// its handles, and keeps its outline while its text is edited. The test re-runs
// this program under xvfb-run; the children do the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/commdlg/file_dialog_testing.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/file_paths.h"
#include "shell/shell_commands.h"
#include "tests/engine/page_program_fixture.h"
#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "platform/gdi/gdi.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/document_files.h"
#include "tests/shell/startup_test_support.h"

namespace ht = win::host::testing;

namespace {

bool IsXvfbChild() { return std::getenv("QUORVEL_XCB_CHILD") != nullptr; }

// On the real display the host needs a widget application, made before
// any drawing call; the other program tests keep their headless start.
struct XvfbApplication : testing::Environment {
  void SetUp() override {
    if (IsXvfbChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsXvfbChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new XvfbApplication);

class XvfbProgramTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(XvfbProgramTest, ProgramOnARealXServerChild) {
  const char* shot = std::getenv("QUORVEL_XCB_SHOT");
  if (!IsXvfbChild() || !shot) GTEST_SKIP() << "run by Xvfb.ProgramOnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  // A diagram with one page, saved with the program itself.
  StartAndRun("-nosplash");
  ASSERT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
  std::string path = win::ProgramPathOf(startup_test::WindowsDirectory() + "/on screen.qvd");
  char p[128], title[128] = {}, dir[128] = {};
  std::strcpy(p, path.c_str());
  ASSERT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, p, title, dir, 0, nullptr, 0), 0);
  Restart();

  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash \"" + path + "\"");
  ht::ProcessEvents();
  win::HWND frame = Frame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ht::HasWidget(frame));
  EXPECT_TRUE(ht::WidgetVisible(frame));
  EXPECT_EQ(ht::WidgetKind(frame), "frame");
  EXPECT_EQ(ht::WidgetText(frame), "Quorvel - on screen.qvd");
  EXPECT_EQ(shell::DiagramHasPages(), 1);
  win::HWND page = win::LOWORD(static_cast<win::DWORD>(
      win::SendMessage(shell::GetMDIClientWindow(), win::WM_MDIGETACTIVE, 0, 0)));
  ASSERT_TRUE(page);
  EXPECT_TRUE(ht::HasWidget(page));
  EXPECT_TRUE(ht::WidgetVisible(page));
  EXPECT_TRUE(ht::SaveScreenshot(frame, shot));

  win::PostMessage(frame, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
  EXPECT_FALSE(win::IsWindow(frame));
}

TEST_F(XvfbProgramTest, SaveAsAndOpenThroughTheRealFileDialogChild) {
  const char* shot = std::getenv("QUORVEL_XCB_SHOT");
  if (!IsXvfbChild() || !shot) GTEST_SKIP() << "run by Xvfb.ProgramOnARealXServer";
  namespace fd = win::forms::testing;
  const std::filesystem::path folder = std::filesystem::path(startup_test::WindowsDirectory()) / "saved here";
  std::filesystem::create_directories(folder);
  const std::string pictures = std::filesystem::path(shot).parent_path().string();
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  win::HWND frame = Frame();
  ASSERT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
  ht::ProcessEvents();
  auto command = [&](win::WPARAM id) {
    win::SendMessage(frame, win::WM_COMMAND, id, 0);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
  };

  // An untitled diagram: the whole path typed.
  fd::TypeInNextRealFileDialog((folder / "first.qvd").string(), pictures + "/save-as-first.png");
  command(105);  // Save As
  ASSERT_TRUE(fd::WhatTheFileDialogShowed().shown);
  EXPECT_TRUE(std::filesystem::exists(folder / "first.qvd"));
  EXPECT_EQ(ht::WidgetText(frame), "Quorvel - first.qvd");

  // A named one: the dialog opens in its folder with its name, and a new
  // name typed there is saved beside it.
  fd::TypeInNextRealFileDialog("second.qvd", pictures + "/save-as-second.png");
  command(105);
  fd::RealFileDialogSeen seen = fd::WhatTheFileDialogShowed();
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.folder, folder.string());
  EXPECT_EQ(seen.name, "first.qvd");
  EXPECT_TRUE(std::filesystem::exists(folder / "second.qvd"));
  EXPECT_EQ(ht::WidgetText(frame), "Quorvel - second.qvd");

  // Open starts in the document's folder too.
  fd::TypeInNextRealFileDialog("first.qvd");
  command(102);
  seen = fd::WhatTheFileDialogShowed();
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.folder, folder.string());
  EXPECT_EQ(ht::WidgetText(frame), "Quorvel - first.qvd");
  EXPECT_EQ(shell::DiagramHasPages(), 1);
}

TEST_F(XvfbProgramTest, HandlesAndOutlineOnScreenChild) {
  const char* shot = std::getenv("QUORVEL_XCB_SHOT");
  if (!IsXvfbChild() || !shot) GTEST_SKIP() << "run by Xvfb.ProgramOnARealXServer";
  const std::string pictures = std::filesystem::path(shot).parent_path().string();
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  win::HWND frame = Frame();
  store::ObjectId pageId = shell::NewDiagram(shell::kNewPageWindow);
  ASSERT_NE(pageId, 0u);
  win::HWND page = shell::FindPageWindow(pageId);
  ASSERT_TRUE(page);
  store::ObjectId box = engine::testing::AddBoxToPage(pageId, 400, 300, 300, 150);
  auto settle = [] {
    for (int i = 0; i < 3; ++i) {
      harness::StepClock(340);
      ht::ProcessEvents();
    }
  };
  settle();
  auto client = [&](int16_t h, int16_t vPos) {
    win::POINT p{h, vPos};
    win::LPtoDP(shell::TakePageWindowContext(page), &p, 1);
    return p;
  };
  // The box's top-left corner, and a point just inside its mark.
  win::POINT corner = client(250, 225), inside = {static_cast<int16_t>(corner.x + 2), static_cast<int16_t>(corner.y + 2)};
  const uint32_t before = ht::ScreenPixel(page, inside.x, inside.y);
  win::POINT middle = client(400, 300);
  ht::ClickWidget(page, middle.x, middle.y);
  settle();
  EXPECT_EQ(engine::GetCurrentObject(), box);
  EXPECT_EQ(ht::ScreenPixel(page, inside.x, inside.y), ~before & 0xFFFFFF);  // the handle, inverted
  EXPECT_TRUE(ht::SaveScreenshot(frame, pictures + "/handles.png"));

  // The text edited: no handles, the outline still drawn.
  win::SendMessage(frame, win::WM_COMMAND, 140, 0);  // Turn On Text
  harness::Type("Edited in place");
  settle();
  ASSERT_EQ(engine::IsTextEditing(), 1);
  EXPECT_EQ(ht::ScreenPixel(page, inside.x, inside.y), before);
  win::POINT top = client(400, 225);
  EXPECT_EQ(ht::ScreenPixel(page, top.x, top.y), 0x000000u);
  EXPECT_TRUE(ht::SaveScreenshot(frame, pictures + "/editing.png"));
}

TEST(Xvfb, ProgramOnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsXvfbChild()) GTEST_SKIP();
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::filesystem::path shot = std::filesystem::path(std::getenv("QUORVEL_WINDIR")) / "xcb-program.png";
  // The X platform's session bus library keeps a buffer to the end.
  std::filesystem::path suppressions = shot.parent_path() / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                        "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' "
                        "QUORVEL_XCB_CHILD=1 QUORVEL_XCB_SHOT='" + shot.string() + "' '" + std::string(self) +
                        "' --gtest_filter='XvfbProgramTest.*Child' > '" + shot.string() +
                        ".log' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(shot.string() + ".log");
  std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}

}  // namespace

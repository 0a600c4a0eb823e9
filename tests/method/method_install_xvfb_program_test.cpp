// The installed method layer seen on a real X server: the program runs
// under xvfb-run with the xcb platform, the frame shows the IDEF0 menu bar,
// and its Window popup, opened as a person opens it, lists both page
// windows; the frame and the opened popups are kept as screenshots. The
// parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "store/engine_interface.h"
#include "tests/method/method_program_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_INSTALL_XCB_CHILD";

// Only the variable's presence counts, so even an empty value marks the child.
bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// GoogleTest runs this once around the whole run, not per test. In the parent both halves do
// nothing, so the parent itself starts no application.
struct InstallXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
// Registering in a static initialiser puts the environment in place before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new InstallXcbApplication);

class InstallOnScreenTest : public startup_test::ProgramTest {
 protected:
  // The program's own teardown comes first, while the host is still up. This also runs after a
  // skipped test.
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

// rfind with position 0 tests the prefix only. The space in "&1 " matters: of "&1 a" and "&10 b"
// just the first counts, giving 1.
int Count(const std::vector<std::string>& items, const std::string& start) {
  int n = 0;
  for (const std::string& item : items) n += item.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

TEST_F(InstallOnScreenTest, TheMethodMenusAndTheWindowListOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_INSTALL_XCB_SHOTS");
  // In an ordinary run of the test program this skips; it needs both the child mark and the
  // screenshot folder.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by InstallOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  // The second page is what gives the Window popup its "&2 " entry.
  ASSERT_NE(api::CreatePageAt(1, 1, 1, -1, -1, -1, -1), 0u);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kIdef0MenuBar);
  const std::vector<std::string> titles = ht::MenuBarTitles(Frame());
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), std::string(folder) + "/install-frame.png"));

  int16_t window = 0;
  ASSERT_TRUE(shell::GetPopupPosition(shell::kPopupWindow, &window));
  // A system box at the start of the bar moves each popup one place on, so position 5 is opened as
  // 6.
  const int place = window + (ht::MenuBarStartsWithSystemBox(Frame()) ? 1 : 0);
  const std::vector<std::string> items = ht::OpenMenuBarPopup(Frame(), place);
  EXPECT_EQ(Count(items, "&1 "), 1) << ::testing::PrintToString(items);
  EXPECT_EQ(Count(items, "&2 "), 1) << ::testing::PrintToString(items);
  EXPECT_TRUE(ht::SaveOpenedPopupShot(Frame(), place, std::string(folder) + "/install-window-popup.png"));
  // The Create popup with the box and arrow commands of the method.
  for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
    // If no title matches, nothing fails here; the parent notices because the Create screenshot
    // does not exist.
    if (titles[static_cast<size_t>(i)].find("Create") != std::string::npos) {
      EXPECT_TRUE(ht::SaveOpenedPopupShot(Frame(), i, std::string(folder) + "/install-create-popup.png"));
    }
  }
}

TEST(InstallOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a further child, should it run without the filter.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_INSTALL_XCB_SHOTS", folder,
                                                     "InstallOnScreenTest.*Child", folder / "install-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "install-window-popup.png")) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "install-create-popup.png")) << child.output;
  // A skipped test still exits with 0, so the status alone would let a child that did nothing
  // pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  // Optional copies for a person to look at. The existence check matters because copy_file throws
  // on a missing source, and the frame shot is not checked above.
  if (const char* keep = std::getenv("QUORVEL_KEEP_SHOT"))
    for (const char* name : {"install-frame.png", "install-window-popup.png", "install-create-popup.png"})
      if (std::filesystem::exists(folder / name))
        std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

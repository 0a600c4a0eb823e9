// The method layer's file entries on a real X server (Xvfb, the xcb
// platform): Save Current Page As shows the real Save dialog under its
// title, typed into as a person would, and the chooser's Open dialog
// starts in the folder of the path it was given. Pictures of both dialogs
// are kept. The test re-runs this program under xvfb-run; the child does
// the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/commdlg/file_dialog_testing.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/kernel/file_paths.h"
#include "shell/method_services.h"
#include "shell/shell_commands.h"
#include "store/file_types.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/harness/harness.h"
#include "tests/shell/startup_test_support.h"

namespace ht = win::host::testing;

namespace {

bool IsEntriesChild() { return std::getenv("QUORVEL_ENTRIES_CHILD") != nullptr; }

struct EntriesApplication : testing::Environment {
  void SetUp() override {
    if (IsEntriesChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsEntriesChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new EntriesApplication);

class MethodEntriesOnScreenTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(MethodEntriesOnScreenTest, FileEntriesShowTheRealDialogsChild) {
  const char* shots = std::getenv("QUORVEL_ENTRIES_SHOTS");
  if (!IsEntriesChild() || !shots) GTEST_SKIP() << "run by MethodEntriesOnScreen.FileDialogs";
  namespace fd = win::forms::testing;
  const std::filesystem::path folder = std::filesystem::path(startup_test::WindowsDirectory()) / "pages";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  const store::ObjectId page = shell::NewDiagram(shell::kNewPageWindow);
  ASSERT_NE(page, 0u);
  engine::testing::AddBoxToPage(page, 300, 200, 200, 100);
  harness::PumpUntilIdle();
  ht::ProcessEvents();

  fd::TypeInNextRealFileDialog((folder / "one page.qvp").string(), std::string(shots) + "/save-current-page.png");
  EXPECT_EQ(shell::SaveCurrentPageAs(), 1);
  fd::RealFileDialogSeen seen = fd::WhatTheFileDialogShowed();
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, "Save Diagram As");
  EXPECT_TRUE(std::filesystem::exists(folder / "one page.qvp"));

  // A given path: the Open dialog starts in its folder with its name.
  const std::string given = win::ProgramPathOf((folder / "one page.qvp").string());
  char path[128] = {}, title[128] = {}, directory[128] = {};
  int16_t cancelled = 1;
  fd::TypeInNextRealFileDialog("one page.qvp", std::string(shots) + "/choose-open.png");
  EXPECT_EQ(shell::ChooseDocumentFile(0, store::kFileTypeQuorvelPage, 128, 1, given.c_str(), path, title,
                                      directory, nullptr, &cancelled),
            1);
  seen = fd::WhatTheFileDialogShowed();
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.folder, folder.string());
  EXPECT_EQ(cancelled, 0);
  EXPECT_STREQ(title, "one page.qvp");
}

TEST(MethodEntriesOnScreen, FileDialogs) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsEntriesChild()) GTEST_SKIP();
  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const std::filesystem::path dir = std::filesystem::path(std::getenv("QUORVEL_WINDIR"));
  const char* keep = std::getenv("QUORVEL_ENTRIES_SHOTS");
  const std::filesystem::path shots = keep ? std::filesystem::path(keep) : dir;
  // The X platform's session bus library keeps a buffer to the end.
  const std::filesystem::path suppressions = dir / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  const std::filesystem::path log = dir / "entries.log";
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                              "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' "
                              "QUORVEL_ENTRIES_CHILD=1 QUORVEL_ENTRIES_SHOTS='" + shots.string() + "' '" +
                              std::string(self) + "' --gtest_filter='MethodEntriesOnScreenTest.*' > '" +
                              log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(shots / "save-current-page.png")) << output;
}

}  // namespace

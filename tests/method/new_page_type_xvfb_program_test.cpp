// The New Page Type dialog on a real X server: New shows dialog 501 with
// the page types and the template list, kept as a screenshot, and its
// choice labels the page. The parent test re-runs this program; the child
// does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "method/command_hooks.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// The presence of this variable, whatever its value, marks the process as the child, since
// IsChild() tests just for a non-null result.
constexpr char kChildVariable[] = "QUORVEL_NEW_PAGE_TYPE_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Runs once around the whole program rather than around each test. The application is created and
// shut down in the child alone, so the parent run and a plain test run leave it untouched.
struct NewPageTypeXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
// Registration happens during static initialisation, so the environment is known before the tests
// start. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new NewPageTypeXcbApplication);

class NewPageTypeOnScreenTest : public startup_test::ProgramTest {
 protected:
  // The program is torn down before the host it runs on. GoogleTest also calls this after a
  // skipped body, so StopHost() is reached even when StartHost() was not.
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

// The name must end in "Child": the parent picks this test with the filter
// "NewPageTypeOnScreenTest.*Child".
TEST_F(NewPageTypeOnScreenTest, NewShowsThePageTypeDialogChild) {
  const char* folder = std::getenv("QUORVEL_NEW_PAGE_TYPE_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by NewPageTypeOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  store::SetBeforeCommandHook(method::HandleBeforeCommand);
  store::SetAfterCommandHook(method::HandleAfterCommand);
  bool saved = false;
  // The answer is queued before the command is dispatched, because the dialog comes up while
  // command 101 is being served. "saved" stays false if the dialog never appears, so the check at
  // the end covers that case too.
  win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), [&](win::HWND dialog) {
    harness::PickComboItem(dialog, method::kNewPageTypeList, 5);  // IDEF1X
    // The choice is worked through the program's queue and the host's events before the picture is
    // taken, and the picture comes before OK ends the dialog.
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    saved = ht::SaveScreenshot(dialog, (std::string(folder) + "/new-page-type.png").c_str());
    harness::PickComboItem(dialog, method::kNewPageMasterList, 0);
    harness::Press(dialog, win::IDOK);
  });
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(saved);
  EXPECT_EQ(method::GetPageNodeLabel(api::GetCurrentPage()), "IDEF1X");
}

TEST(NewPageTypeOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_NEW_PAGE_TYPE_XCB_SHOTS", folder,
                      "NewPageTypeOnScreenTest.*Child", folder / "new-page-type-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "new-page-type.png")) << child.output;
  // A skipped test still exits with status 0, so the output is searched to prove that the child
  // really ran the dialog.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  if (const char* keep = std::getenv("QUORVEL_KEEP_SHOT"))
    if (std::filesystem::exists(folder / "new-page-type.png"))
      std::filesystem::copy_file(folder / "new-page-type.png",
                                 std::filesystem::path(keep) / "new-page-type.png",
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// The method's settings dialogs seen on a real X server: Set Options on its
// Activities and Cost pages, Set Page Attributes with its grid and Save
// Settings, each kept as a screenshot. The parent test re-runs this program
// under xvfb-run; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "method/idef_attributes_dialog.h"
#include "method/set_options_dialog.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_SETTINGS_DIALOGS_XCB_CHILD";

// Presence alone decides; the value is not looked at.
bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Runs during static initialisation, so the environment is registered before the tests start, in
// the parent and the child alike. GoogleTest takes ownership of the object and deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using SettingsDialogsOnScreenTest = xvfb_child::OnScreenProgramTest;

// The name must end in Child, as the parent's filter selects on that ending. The first two dialogs
// stay open after their command returns and are then drawn, clicked and cancelled from here.
TEST_F(SettingsDialogsOnScreenTest, TheDialogsOpenAndDrawOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_SETTINGS_DIALOGS_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by SettingsDialogsOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  const std::string dir(folder);
  // The message queue is emptied first and the host's events after it, so that painting still
  // pending can reach the screen before the picture is taken.
  auto shot = [&](win::HWND window, const char* name) {
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    EXPECT_TRUE(ht::SaveScreenshot(window, (dir + "/" + name).c_str())) << name;
  };

  shell::DispatchCommand(10751, 0, 0);
  harness::PumpUntilIdle();
  win::HWND options = method::GetSetOptionsDialog();
  ASSERT_TRUE(options);
  shot(options, "set-options-activities.png");
  harness::ClickButton(options, 1062);
  shot(options, "set-options-cost.png");
  harness::Press(options, win::IDCANCEL);
  harness::PumpUntilIdle();
  EXPECT_EQ(method::GetSetOptionsDialog(), 0);

  shell::DispatchCommand(10750, 0, 0);
  harness::PumpUntilIdle();
  win::HWND attributes = method::GetStyleDialogState().dialog;
  ASSERT_TRUE(attributes);
  shot(attributes, "idef-attributes-activity.png");
  harness::ClickButton(attributes, 1001);
  shot(attributes, "idef-attributes-input.png");
  harness::Press(attributes, win::IDCANCEL);
  harness::PumpUntilIdle();
  EXPECT_EQ(method::GetStyleDialogState().dialog, 0);

  // The picture has to be taken inside the callback: this dialog is open only while its command
  // runs, so the answer is registered ahead of the dispatch.
  harness::AnswerDialog(win::MAKEINTRESOURCE(850), [&](win::HWND dialog) {
    shot(dialog, "page-attributes.png");
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  shell::DispatchCommand(10756, 0, 0);
  harness::PumpUntilIdle();
  harness::AnswerDialog(win::MAKEINTRESOURCE(851), [&](win::HWND dialog) {
    shot(dialog, "save-settings.png");
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  shell::DispatchCommand(10757, 0, 0);
  harness::PumpUntilIdle();
}

TEST(SettingsDialogsOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Without this a child running the whole program would start a child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_SETTINGS_DIALOGS_XCB_SHOTS", folder,
                      "SettingsDialogsOnScreenTest.*Child", folder / "settings-dialogs-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  // A skipped test still exits with status 0, so the status alone would pass a child that drew
  // nothing; the output is searched for the skip mark as well.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  // A missing picture is reported by name along with the child's output; EXPECT lets the loop go
  // on, so one run names all that are absent.
  for (const char* name : {"set-options-activities.png", "set-options-cost.png", "idef-attributes-activity.png",
                           "idef-attributes-input.png", "page-attributes.png",
                           "save-settings.png"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << child.output;
  xvfb_child::KeepShots(folder, {"set-options-activities.png", "set-options-cost.png", "idef-attributes-activity.png",
                                 "idef-attributes-input.png", "page-attributes.png",
                                 "save-settings.png"});
}

}  // namespace

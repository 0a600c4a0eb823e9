// Report... seen on a real X server: the Select Report dialog, the report
// window showing a report and the same report as a Text page, each kept as
// a screenshot. The parent test re-runs this program under xvfb-run; the
// child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "exchange/report_engine.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Set by the parent for the run under xvfb-run. Only its presence counts, so even an empty value
// marks the child.
constexpr char kChildVariable[] = "QUORVEL_REPORT_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered while statics are initialized, before the tests run. GoogleTest owns the environment
// and deletes it, so the pointer must not be deleted here.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using ReportOnScreenTest = xvfb_child::OnScreenProgramTest;

// The first paragraph is longer than 70 columns, so the picture shows a wrapped line, its
// continuation one tab deep through the nextIndent of 4. The two after it start at one tab.
void ShownWriter() {
  exchange::GetReportSettings().baseTabs = 0;
  exchange::GetReportSettings().nextIndent = 4;
  exchange::WriteReportTitle("IDEF0 Report");
  exchange::WriteReportParagraph("Activity: [1] Take the order, check the customer's credit and "
                                 "pass the order to the warehouse for picking.");
  exchange::GetReportSettings().baseTabs = 1;
  exchange::WriteReportParagraph("Arrow: Customer order");
  exchange::WriteReportParagraph("Input To: [1] Take the order");
}

TEST_F(ReportOnScreenTest, SelectReportAndTheReportWindowOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_REPORT_XCB_SHOTS");
  // Both variables come from the parent. In a plain run of this program the test has no screen or
  // folder to work with and is skipped.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by ReportOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  exchange::GetReportSettings().table[1].writer = ShownWriter;
  const std::string dir(folder);
  auto shot = [&](win::HWND window, const char* name) {
    // The program's own messages are handled first, then the X server's events, so that pending
    // painting is done before the picture is taken.
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    EXPECT_TRUE(ht::SaveScreenshot(window, (dir + "/" + name).c_str())) << name;
  };
  // Both answers are registered before the command, since the report window opens while the same
  // command is still running.
  harness::AnswerDialog(win::MAKEINTRESOURCE(907), [&](win::HWND dialog) {
    // Row 1 with the test writer, Text Editor and Screen.
    harness::ClickButton(dialog, 4);
    harness::ClickButton(dialog, 13);
    harness::ClickButton(dialog, 16);
    shot(dialog, "select-report.png");
    harness::Press(dialog, win::IDOK);
  }, 1);
  harness::AnswerDialog(win::MAKEINTRESOURCE(510), [&](win::HWND dialog) {
    shot(dialog, "report-window.png");
    harness::Press(dialog, win::IDOK);
  }, 1);
  shell::DispatchCommand(10119, 0, 0);
  harness::PumpUntilIdle();
  // The same report as a Text page, as the frame shows it.
  harness::AnswerDialog(win::MAKEINTRESOURCE(907), [&](win::HWND dialog) {
    // Only the destination is clicked; the row and the format are still those remembered from the
    // first report.
    harness::ClickButton(dialog, 14);
    harness::Press(dialog, win::IDOK);
  }, 1);
  shell::DispatchCommand(10119, 0, 0);
  // The clock moves in four steps with messages pumped after each, so what one step sets off is
  // handled before the next.
  for (int i = 0; i < 4; ++i) {
    harness::StepClock(340);
    harness::PumpUntilIdle();
  }
  shot(Frame(), "report-text-page.png");
}

TEST(ReportOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps the child from starting a child of its own.
  if (IsChild()) GTEST_SKIP();
  // The variable must be set, because a path can't be built from a null pointer. The folder takes
  // both the pictures and the child's log.
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  // The filter matches the child's test only: this suite is named ReportOnScreen, without the Test
  // ending.
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_REPORT_XCB_SHOTS", folder,
                      "ReportOnScreenTest.*Child", folder / "report-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  // A skipped test still exits with status 0, so the output is searched as well; otherwise a child
  // that did nothing would pass this far.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  for (const char* name : {"select-report.png", "report-window.png", "report-text-page.png"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << child.output;
  xvfb_child::KeepShots(folder, {"select-report.png", "report-window.png", "report-text-page.png"});
}

}  // namespace

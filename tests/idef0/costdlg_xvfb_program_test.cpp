// The cost dialogs on a real X server: Cost Information of a box with
// eight centres, scrolled down one row with a value typed, and Activity
// Centers with three names; each kept as a screenshot. The parent test
// re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/activity_costing.h"
#include "method/method_codes.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Its mere presence, whatever the value, marks a process as the child; the parent hands the name
// to Run.
constexpr char kChildVariable[] = "QUORVEL_COST_DIALOGS_XCB_CHILD";
constexpr char kShotsVariable[] = "QUORVEL_COST_DIALOGS_XCB_SHOTS";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialization, before any test runs. googletest takes ownership of the
// environment, so the pointer is never deleted here.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using CostDialogsOnScreenTest = xvfb_child::OnScreenProgramTest;

// The name must keep its ending "Child": the parent's filter "CostDialogsOnScreenTest.*Child"
// selects this test by it.
TEST_F(CostDialogsOnScreenTest, CostInformationAndActivityCentersOnScreenChild) {
  const char* folder = std::getenv(kShotsVariable);
  if (!IsChild() || !folder) GTEST_SKIP() << "run by CostDialogsOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  // A carriage return separates the names, so this string gives eight centres.
  idef0::SetCostCentreNames("Engineering\rPurchasing\rAssembly\rTesting\rShipping\rSales\rService\rAdministration");
  const store::ObjectId box = engine::testing::AddBoxToPage(page, 1200, 900, 400, 240);
  method::SetMethodObjectCode(box, method::kCodeActivityBox);
  api::SetObjectText(box, "Build Product");
  api::MakeCurrentObject(box);
  harness::PumpUntilIdle();

  bool costShot = false;
  // The answer is set up before the command that opens the dialog. The lambda writes to costShot
  // by reference, so a dialog that never appears leaves it false and fails the check below.
  win::AnswerDialog(win::MAKEINTRESOURCE(6666), [&](win::HWND dialog) {
    win::HWND edit = win::GetDlgItem(dialog, 14);
    win::SetFocus(edit);
    // Low word 0 and high word 0x7FFF are the start and end of the selection, so the typed value
    // replaces the old text instead of joining it.
    win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0x7FFF));
    harness::Type("1250.5");
    win::HWND bar = win::GetDlgItem(dialog, 19);
    const win::RECT r = harness::ClientRect(bar);
    // Two pixels above the bottom edge, in the middle across, is the bar's down arrow: in a 16 by
    // 200 bar the click lands at (8, 198).
    harness::Click(bar, r.right / 2, r.bottom - 2);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    costShot = ht::SaveScreenshot(dialog, (std::string(folder) + "/cost-information.png").c_str());
    // OK comes last, since the screenshot needs the dialog still open.
    harness::Press(dialog, win::IDOK);
  });
  shell::DispatchCommand(10104, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(costShot);

  idef0::SetCostCentreNames("Engineering\rPurchasing\rAssembly");
  bool centresShot = false;
  win::AnswerDialog(win::MAKEINTRESOURCE(905), [&](win::HWND dialog) {
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    centresShot = ht::SaveScreenshot(dialog, (std::string(folder) + "/activity-centers.png").c_str());
    harness::Press(dialog, win::IDCANCEL);
  });
  shell::DispatchCommand(10105, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(centresShot);
}

TEST(CostDialogsOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a further child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, kShotsVariable, folder,
                                                     "CostDialogsOnScreenTest.*Child",
                                                     folder / "cost-dialogs-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "cost-information.png")) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "activity-centers.png")) << child.output;
  // A skipped test still exits with status 0, so the status alone would not show that the child
  // did no work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"cost-information.png", "activity-centers.png"});
}

}  // namespace

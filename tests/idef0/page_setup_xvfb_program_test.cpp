// The IDEF0 page set-up on a real X server: a new IDEF0 model shows its
// A-0 page named "A-0: ", and Decompose in a model of two master pages
// shows the dialog that picks the child's master page; each is kept as a
// screenshot. The parent test re-runs this program; the child does the
// work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "shell/method_services.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Runs one gtest binary in two roles, told apart by an environment variable. The parent test
// starts the program again through the xvfb helper with a filter that selects the child test,
// passing the folder for the pictures. The child drives the real frame and dialog and saves two
// PNG files there, and the parent then judges the exit status, the files and the captured output.
constexpr char kChildVariable[] = "QUORVEL_PAGE_SETUP_XCB_CHILD";
constexpr char kShotsVariable[] = "QUORVEL_PAGE_SETUP_XCB_SHOTS";

// Only the variable's presence counts; an empty value also marks the process as the child.
bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// The initializer registers the environment before main runs the tests, and gtest takes ownership
// of the object, so it must not be deleted here.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using PageSetupOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(PageSetupOnScreenTest, NewModelAndTheChildsMasterPageOnScreenChild) {
  const char* folder = std::getenv(kShotsVariable);
  // An ordinary run of the whole binary reaches this test too and skips it. Testing folder here
  // also keeps a null pointer out of the std::string built for each path below.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by PageSetupOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(method::GetPageNodeLabel(page), "A-0");
  std::string name;
  idef0::GetPageName(page, &name);
  EXPECT_EQ(name, "A-0: ");
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/page-setup-new-model.png").c_str()));

  for (int16_t number : {10000, 10001}) {
    const store::ObjectId master = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    idef0::SetPageName(master, number == 10000 ? "Form" : "Form 1.2");
    api::SetPageNumber(master, number);
  }
  const store::ObjectId box = engine::testing::AddBoxToPage(page, 1200, 900, 400, 240);
  method::SetMethodObjectCode(box, method::kCodeActivityBox);
  api::MakeCurrentObject(box);
  bool shot = false;
  // The answer is registered before the command is dispatched, because it is used while the
  // command runs. If the dialog never opens, shot stays false and the check after the command
  // fails.
  win::AnswerDialog(win::MAKEINTRESOURCE(idef0::kDialogDecompositionMaster), [&](win::HWND dialog) {
    harness::PickComboItem(dialog, idef0::kDecompositionMasterList, 2);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    shot = ht::SaveScreenshot(dialog, (std::string(folder) + "/page-setup-master-dialog.png").c_str());
    harness::Press(dialog, win::IDOK);
  });
  shell::DispatchCommand(162, 0, 0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(shot);
  const store::ObjectId child = api::GetObjectRefineId(box);
  ASSERT_TRUE(child);
  EXPECT_EQ(method::GetPageNodeLabel(child), "A0");
  // Ties the pick to the result: item 2 of the list has to lead to the page numbered 10001, not
  // 10000.
  EXPECT_EQ(shell::GetMasterPageOf(child), shell::FindPageByNumber(10001));
}

TEST(PageSetupOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, kShotsVariable, folder,
                                                     "PageSetupOnScreenTest.*Child",
                                                     folder / "page-setup-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "page-setup-new-model.png")) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "page-setup-master-dialog.png")) << child.output;
  // gtest exits with 0 when a test is skipped, so the status alone would let a child that did
  // nothing pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"page-setup-new-model.png", "page-setup-master-dialog.png"});
}

}  // namespace

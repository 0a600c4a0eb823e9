// The mode a page selects, seen on a real X server: the program runs under
// xvfb-run with the xcb platform, a new diagram's page takes the label
// "IDEF1X" and then "A0", and the frame shows the IDEF1X and then the IDEF0
// menu bar and bars; each is kept as a screenshot. The parent test re-runs
// this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "method/method_labels_seams.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/bars.h"
#include "shell/command_router.h"
#include "shell/menu_bar.h"
#include "shell/page_window.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_MODES_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using ModesOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(ModesOnScreenTest, PageLabelsSwitchMenusAndBarsOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_MODES_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by ModesOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  method::SetAppliedMethodMode(0);

  method::SetPageNodeLabel(page, "IDEF1X");
  method::ApplyPageMode();
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10200);
  EXPECT_STREQ(shell::GetBarName(2), "idef1xbar");
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/modes-idef1x.png").c_str()));

  method::SetPageNodeLabel(page, "A0");
  method::ApplyPageMode();
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10000);
  EXPECT_STREQ(shell::GetBarName(2), "idef0bar");
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/modes-idef0.png").c_str()));
}

TEST(ModesOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_MODES_XCB_SHOTS", folder,
                                                     "ModesOnScreenTest.*Child", folder / "modes-on-screen.log");
  const std::string& output = child.output;
  const int status = child.status;
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "modes-idef0.png")) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  xvfb_child::KeepShots(folder, {"modes-idef1x.png", "modes-idef0.png"});
}

}  // namespace

// A branched and joined arrow network seen on a real X server: an arrow
// between two boxes, a branch to a third box below made with Branch and a
// click, and a join from that box into the second one; the frame is kept as
// a screenshot. The parent test re-runs this program; the child does the
// work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "idef0/arrow_network.h"
#include "idef0/branch_join.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/host/host_testing.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Only the presence of this variable marks the child process; its value is not looked at.
constexpr char kChildVariable[] = "QUORVEL_BRANCH_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered while statics are initialised, before the tests run. GoogleTest owns the environment
// and deletes it, so nothing here may.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

class BranchOnScreenTest : public xvfb_child::OnScreenProgramTest {};

// The parent picks this test by the filter "BranchOnScreenTest.*Child", so the suite name and the
// ending must stay in step with it. In an ordinary run it skips itself.
TEST_F(BranchOnScreenTest, ABranchedNetworkShowsItsForkAndMergeOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_BRANCH_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by BranchOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  const win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  shell::GetUserSettings().ConnectorGrid = 0;
  // With option 11 at 0 the IDEF0 grammar applies, so the join below has to leave the third box by
  // its output side, the right one.
  method::SetOption(11, 0);
  method::SetOption(18, 1);
  api::IdList nodes{};
  api::ListPageNodes(page, &nodes);
  for (int16_t i = 0; i < nodes.count; ++i) api::DeleteDiagramObject(nodes.ids[i]);
  api::FreeIdList(&nodes);
  // Page units. At 400 by 240 the third box spans 840 to 1240 across and 880 to 1120 down.
  const int16_t centres[3][2] = {{600, 500}, {1400, 500}, {1040, 1000}};
  store::ObjectId boxes[3] = {};
  for (int i = 0; i < 3; ++i) {
    boxes[i] = engine::testing::AddBoxToPage(page, centres[i][0], centres[i][1], 400, 240);
    method::SetMethodObjectCode(boxes[i], method::kCodeActivityBox);
  }
  harness::PumpUntilIdle();
  const store::ObjectId base = idef0_test::DrawWithConnectorTool(window, page, 790, 500, 1210, 500);
  ASSERT_TRUE(base);
  // Branch is clicked at 850, ten units inside the third box's left side, and Join at 1230, ten
  // inside its right. The base is selected again each time because a new branch becomes the
  // current object.
  for (auto [command, h] : {std::pair<uint16_t, int>{10012, 850}, {10013, 1230}}) {
    // The menu follows the selection at the next frame-timer tick.
    engine::SetCurrentObject(base, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    EXPECT_EQ(idef0_test::CommandThenClick(window, base, command, h, 1000, true), "");
  }
  ht::ProcessEvents();
  harness::PumpUntilIdle();
  const std::vector<store::ObjectId> arrows = idef0_test::PageConnectors(page);
  ASSERT_EQ(arrows.size(), 3u);
  store::ObjectId root = 0;
  ASSERT_TRUE(idef0::GetNetworkRoot(base, &root));
  for (store::ObjectId arrow : arrows) {
    // Starts at zero for each arrow, so a failed lookup cannot pass with the root of the arrow
    // before.
    store::ObjectId each = 0;
    EXPECT_TRUE(idef0::GetNetworkRoot(arrow, &each));
    EXPECT_EQ(each, root);
  }
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/branched-network.png").c_str()));
}

// Does nothing in the child, which keeps the program from starting itself again.
TEST(BranchOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_BRANCH_XCB_SHOTS", folder, "BranchOnScreenTest.*Child",
                      folder / "branch-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "branched-network.png")) << child.output;
  // A skipped test still exits with status 0, so the output is searched as well to prove that the
  // child really ran.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"branched-network.png"});
}

}  // namespace

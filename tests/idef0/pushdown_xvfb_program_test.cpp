// Push Down seen on a real X server: page A1 with A11, A12 and A13 and
// their arrows, A12 and A13 caught in a rubber band and pushed down from
// the menu; the parent page and the new child page kept as screenshots.
// The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/activity_boxes.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "store/service_entry_points.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Set only in the re-run program. Its presence is what tells the child from the parent, and the
// same name goes to the child application and to the run that starts it.
constexpr char kChildVariable[] = "QUORVEL_PUSHDOWN_XCB_CHILD";
// A quarter of a point, as a point is 32768: a box centre at 400 units lies 100 points from the
// page's edge.
constexpr store::FixedCoord kUnit = 8192;

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// The initializer registers the environment before main runs the tests; googletest then owns and
// deletes it. The pointer is kept just to give the call a place at namespace scope.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using PushDownOnScreenTest = xvfb_child::OnScreenProgramTest;

// The name has to end in Child, since the parent picks this test with the filter
// PushDownOnScreenTest.*Child.
TEST_F(PushDownOnScreenTest, PushedDownPageAndItsChildOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_PUSHDOWN_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by PushDownOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  // A message box would wait for a person: any that comes is answered and
  // reported.
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(2, 0);
  method::SetOption(11, 0);
  const store::ObjectId a1 = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  method::SetPageNodeLabel(a1, "A1");
  api::ShowPage(a1);
  api::SetPageWindowState(a1, 4);
  harness::PumpUntilIdle();
  const win::HWND window = shell::FindPageWindow(a1);
  ASSERT_TRUE(window);
  // The numbers are centres. With half sizes of 120 x 80 units A11 ends at x 520, A12 spans 880 to
  // 1120, and A13 starts at x 1480 with its top at y 920; the arrows below start and end on those
  // sides.
  idef0::CreateActivityBox(400 * kUnit, 600 * kUnit, "A11");
  idef0::CreateActivityBox(1000 * kUnit, 600 * kUnit, "A12");
  idef0::CreateActivityBox(1600 * kUnit, 1000 * kUnit, "A13");
  harness::PumpUntilIdle();
  idef0_test::DrawWithConnectorTool(window, a1, 520, 600, 880, 600);    // A11 into A12
  idef0_test::DrawWithConnectorTool(window, a1, 520, 640, 1480, 1000);  // A11 into A13
  idef0_test::DrawWithConnectorTool(window, a1, 1120, 600, 1600, 920);  // A12 into A13's control
  harness::StepClock(400);
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/push-down-before.png").c_str()));

  // The band has to enclose A12 and A13 whole and miss A11: it starts at x 800, between A11's
  // right side at 520 and A12's left side at 880.
  const win::POINT from = idef0_test::PageToClient(window, 800, 380);
  const win::POINT to = idef0_test::PageToClient(window, 1800, 1150);
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::PumpUntilIdle();
  win::testing::ForgetDoubleClick();
  store::InvalidateMenuState();
  harness::StepClock(400);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10700));
  harness::StepClock(400);
  ht::ProcessEvents();
  // The command leaves the new box current. Its id is taken before another page is shown, because
  // the child page is found through it further down.
  const store::ObjectId box = api::GetCurrentObjectId();
  ASSERT_TRUE(method::IsActivityBox(box));
  api::ShowPage(a1);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/push-down-parent.png").c_str()));

  const store::ObjectId child = api::GetObjectRefineId(box);
  ASSERT_TRUE(child);
  api::ShowPage(child);
  api::SetPageWindowState(child, 4);
  harness::StepClock(400);
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/push-down-child.png").c_str()));
  // Boxes were answered automatically, so without this loop a warning from the command would pass
  // unnoticed.
  for (const auto& record : win::MessageBoxLog()) ADD_FAILURE() << record.text;
}

TEST(PushDownOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_PUSHDOWN_XCB_SHOTS", folder, "PushDownOnScreenTest.*Child",
                      folder / "push-down-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  for (const char* shot : {"push-down-before.png", "push-down-parent.png", "push-down-child.png"})
    EXPECT_TRUE(std::filesystem::exists(folder / shot)) << child.output;
  // A skipped test still exits with status 0, so the status alone would not show that the child
  // did no work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"push-down-before.png", "push-down-parent.png", "push-down-child.png"});
}

}  // namespace

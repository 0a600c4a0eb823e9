// Arrows drawn between boxes with the connector tool, seen on a real X
// server: an input from a free label, an arrow from one box's output to the
// next one's input, a control, a mechanism and an output to a label; the
// frame is kept as a screenshot. The parent test re-runs this program; the
// child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_PORTS_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

class ArrowsOnScreenTest : public xvfb_child::OnScreenProgramTest {
 protected:
  store::ObjectId Label(store::ObjectId page, int h, int v, const char* text) {
    const store::ObjectId label = api::CreateNodeWithText(page, h * 8192, v * 8192, 160 * 8192, 60 * 8192, text);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    return label;
  }
  win::HWND window = 0;
};

TEST_F(ArrowsOnScreenTest, ArrowsBetweenBoxesEndOnTheirSidesOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_PORTS_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by ArrowsOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(18, 1);
  const store::ObjectId first = engine::testing::AddBoxToPage(page, 500, 500, 320, 200);
  const store::ObjectId second = engine::testing::AddBoxToPage(page, 1100, 800, 320, 200);
  for (store::ObjectId box : {first, second}) method::SetMethodObjectCode(box, method::kCodeActivityBox);
  Label(page, 150, 500, "Orders");
  Label(page, 1100, 300, "Plan");
  Label(page, 1500, 800, "Goods");
  Label(page, 1100, 1200, "Tools");
  harness::PumpUntilIdle();

  idef0_test::DrawWithConnectorTool(window, page, 150, 500, 345, 500);    // input of the first box
  idef0_test::DrawWithConnectorTool(window, page, 655, 520, 945, 800);    // its output into the second box's input
  idef0_test::DrawWithConnectorTool(window, page, 1100, 300, 1060, 705);  // a control of the second box
  idef0_test::DrawWithConnectorTool(window, page, 1100, 1200, 1100, 895); // a mechanism
  idef0_test::DrawWithConnectorTool(window, page, 1255, 800, 1500, 800);  // output of the second box
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();

  int arrows = 0;
  for (store::ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c; c = store::GetNextSibling(c))
    ++arrows;
  EXPECT_EQ(arrows, 5);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/arrows-between-boxes.png").c_str()));
}

TEST(ArrowsOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_PORTS_XCB_SHOTS", folder, "ArrowsOnScreenTest.*Child",
                      folder / "arrows-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "arrows-between-boxes.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"arrows-between-boxes.png"});
}

}  // namespace

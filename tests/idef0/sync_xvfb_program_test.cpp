// A box with an input, a control, an output and a mechanism drawn with the
// connector tool and decomposed from the menu, seen on a real X server: the
// child page shows a coded port on each edge of its work area. The parent
// test re-runs this program; the child does the work and keeps a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "idef0/icom_codes.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/host/host_testing.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Only the presence of this variable matters, not its value. The child application, the check
// below and the run that starts the child share the one name, so they cannot disagree about which
// process is the child.
constexpr char kChildVariable[] = "QUORVEL_SYNC_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Built during static initialisation, so it is registered before main starts the tests; GoogleTest
// owns the environment and deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

// The parent test picks its child's tests by this class name and the ending "Child", so a rename
// here must be made in that filter too.
class DecomposedOnScreenTest : public xvfb_child::OnScreenProgramTest {
 protected:
  // Positions are page units of 8192 store units each. Nothing is pumped here; the caller pumps
  // once after the last label.
  store::ObjectId Label(store::ObjectId page, int h, int v, const char* text) {
    const store::ObjectId label = api::CreateNodeWithText(page, h * 8192, v * 8192, 160 * 8192, 60 * 8192, text);
    method::SetMethodObjectCode(label, method::kCodeLabelNode);
    return label;
  }
};

TEST_F(DecomposedOnScreenTest, ChildPageShowsCodedPortsOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_SYNC_XCB_SHOTS");
  // The folder is needed as well as the child mark, since the screenshot path is built from it at
  // the end. In an ordinary run of the whole program this test skips.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by DecomposedOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  const win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(5, 0);  // ICOM code ports
  method::SetOption(18, 1);
  // Centred at 1000, 700 and 320 x 200 in size, the box has its edges at 840 and 1160 across and
  // at 600 and 800 down: the ends the four arrows use.
  const store::ObjectId box = engine::testing::AddBoxToPage(page, 1000, 700, 320, 200);
  method::SetMethodObjectCode(box, method::kCodeActivityBox);
  api::SetObjectText(box, "Make parts");
  Label(page, 400, 700, "Steel");
  Label(page, 1000, 300, "Drawings");
  Label(page, 1600, 700, "Parts");
  Label(page, 1000, 1100, "Lathe");
  harness::PumpUntilIdle();
  // Every arrow ends on the box's edge itself.
  idef0_test::DrawWithConnectorTool(window, page, 400, 700, 840, 700);    // input
  idef0_test::DrawWithConnectorTool(window, page, 1000, 300, 1000, 600);  // control
  idef0_test::DrawWithConnectorTool(window, page, 1160, 700, 1600, 700);  // output
  idef0_test::DrawWithConnectorTool(window, page, 1000, 1100, 1000, 800); // mechanism
  harness::PumpUntilIdle();

  // 60 right of the centre and 40 below it, well inside half the box's size of 160 x 100, so the
  // click lands on the box and not on an arrow's end.
  const win::POINT at = idef0_test::PageToClient(window, 1060, 740);
  harness::Click(window, at.x, at.y);
  harness::PumpUntilIdle();
  // The click is forgotten so that no later one pairs with it, and the clock is stepped because
  // the menus follow the selection at a timer tick; Decompose needs the box selected.
  win::testing::ForgetDoubleClick();
  harness::StepClock(400);
  harness::PumpUntilIdle();
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 162));
  harness::StepClock(1000);
  harness::PumpUntilIdle();
  const store::ObjectId child = api::GetObjectRefineId(box);
  ASSERT_TRUE(child);
  api::ShowPage(child);
  harness::PumpUntilIdle();
  shell::DispatchCommand(10762, 0, 0);  // Fit Work Area
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();

  api::IdList ports{};
  api::ListConnectorsWithRepId(child, &ports);
  int coded = 0;
  // A port without a code label adds nothing, so the sum reaches 4 only when four ports have their
  // codes.
  for (int16_t i = 0; i < ports.count; ++i) coded += idef0::GetIcomCodeLabel(ports.ids[i]) ? 1 : 0;
  api::FreeIdList(&ports);
  EXPECT_EQ(coded, 4);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/decomposed-child-page.png").c_str()));
}

TEST(DecomposedOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_SYNC_XCB_SHOTS", folder, "DecomposedOnScreenTest.*Child",
                      folder / "decomposed-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "decomposed-child-page.png")) << child.output;
  // GoogleTest exits with 0 when tests are skipped, so the status alone would let a child that did
  // no work pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"decomposed-child-page.png"});
}

}  // namespace

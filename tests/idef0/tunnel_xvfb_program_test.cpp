// A tunnelled arrow seen on a real X server: two boxes joined by an arrow
// drawn with the connector tool, both of its ends tunnelled through Tunnel...
// and the Tunnel Arrow dialog, the parentheses drawn across each end; the
// frame is kept as a screenshot. The parent test re-runs this program; the
// child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/tunnels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/host/host_testing.h"
#include "platform/user/dialog_answers.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Only the presence of this variable is tested by IsChild, not its value. The same name goes to
// ChildApplication and to Run, so that the parent and the child agree on which of them is the
// child.
constexpr char kChildVariable[] = "QUORVEL_TUNNEL_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialisation, so it is in place before any test runs; googletest owns
// the object and deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

class TunnelOnScreenTest : public xvfb_child::OnScreenProgramTest {};

// The name has to end in Child: the parent picks this test with the filter
// TunnelOnScreenTest.*Child.
TEST_F(TunnelOnScreenTest, BothEndsOfATunnelledArrowShowTheirParenthesesChild) {
  const char* folder = std::getenv("QUORVEL_TUNNEL_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by TunnelOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  const win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(11, 0);
  for (int i = 0; i < 2; ++i) {
    // The boxes go to x 500 and x 1200 at the same y of 500, which is also the height of both ends
    // of the drag below, so the arrow is drawn horizontally.
    const store::ObjectId box =
        engine::testing::AddBoxToPage(page, static_cast<int16_t>(500 + 700 * i), 500, 320, 200);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
  }
  harness::PumpUntilIdle();
  const store::ObjectId arrow = idef0_test::DrawWithConnectorTool(window, page, 650, 500, 1050, 500);
  ASSERT_TRUE(arrow);
  // The tunnel command takes no arrow as an argument, so the arrow has to be the current object
  // before the dispatch.
  api::MakeCurrentObject(arrow);
  harness::PumpUntilIdle();
  // The answer is set up before the command, because the dialog opens while the command runs. One
  // button is clicked for each end, and only then OK.
  win::AnswerDialog(
      win::MAKEINTRESOURCE(508),
      [](win::HWND dialog) {
        harness::ClickButton(dialog, 4);
        harness::ClickButton(dialog, 5);
        harness::Press(dialog, win::IDOK);
      },
      1);
  shell::DispatchCommand(10015, 0, 0);
  harness::PumpUntilIdle();
  // Nothing stays selected for the picture, and the events still waiting are handled before the
  // frame is saved.
  api::MakeCurrentObject(0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 0), 1);
  EXPECT_EQ(idef0::ArrowHasTunnel(arrow, 1), 1);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/tunnelled-arrow.png").c_str()));
}

TEST(TunnelOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Without this the child could start a further child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_TUNNEL_XCB_SHOTS", folder, "TunnelOnScreenTest.*Child",
                      folder / "tunnel-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "tunnelled-arrow.png")) << child.output;
  // A skipped test still leaves the exit status at 0, so the output is searched too; otherwise a
  // child that did nothing would pass this check.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"tunnelled-arrow.png"});
}

}  // namespace

// A label tied to an arrow, seen on a real X server: two boxes joined by an
// arrow, a free label below it attached with
// Attach Label and a click on the arrow, its squiggle curving up to the
// attach point; the frame is kept as a screenshot. The parent test re-runs
// this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/host/host_testing.h"
#include "platform/user/input_feed.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_LABELS_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

class LabelsOnScreenTest : public xvfb_child::OnScreenProgramTest {
 protected:
  win::HWND window = 0;
};

TEST_F(LabelsOnScreenTest, ALabelAttachedToAnArrowShowsItsSquiggleOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_LABELS_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by LabelsOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(6, 1);
  method::SetOption(7, 1);
  method::SetOption(8, 1);
  store::ObjectId boxes[2] = {};
  for (int i = 0; i < 2; ++i) {
    boxes[i] = engine::testing::AddBoxToPage(page, static_cast<int16_t>(500 + 600 * i), 500, 320, 200);
    method::SetMethodObjectCode(boxes[i], method::kCodeActivityBox);
  }
  // The arrow from the first box's output to the second one's input, as
  // its network holds it once it is connected.
  const store::ObjectId arrow = engine::testing::ConnectCentres(page, boxes[0], boxes[1]);
  api::SetConnectorHeads(arrow, 1);
  idef0::AddArrowToNetwork(boxes[1], arrow, 0);
  const store::ObjectId label = api::CreateNodeWithText(page, 800 * 8192, 680 * 8192, 160 * 8192, 60 * 8192, "Parts");
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  harness::PumpUntilIdle();

  engine::SetCurrentObject(label, 0);
  harness::PumpUntilIdle();
  const win::POINT at = idef0_test::PageToScreen(window, 760, 500);
  harness::QueueInput([at] {
    win::FeedMouse(win::WM_MOUSEMOVE, at);
    win::FeedMouse(win::WM_LBUTTONDOWN, at);
  });
  harness::QueueInput([at] { win::FeedMouse(win::WM_LBUTTONUP, at); });
  shell::DispatchCommand(10016, 0, 0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();

  store::ObjectId anchor = 0;
  ASSERT_TRUE(idef0::GetLabelAnchor(label, &anchor));
  idef0::AnchorLinks links{};
  ASSERT_TRUE(idef0::GetAnchorLinks(anchor, &links));
  EXPECT_EQ(static_cast<uint32_t>(api::GetConnectorCurvature(links.line)), 0x80018000u);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/label-with-squiggle.png").c_str()));
}

TEST(LabelsOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_LABELS_XCB_SHOTS", folder, "LabelsOnScreenTest.*Child",
                      folder / "labels-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "label-with-squiggle.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"label-with-squiggle.png"});
}

}  // namespace

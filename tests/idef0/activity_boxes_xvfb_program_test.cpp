// Place Boxes seen on a real X server: the program runs under xvfb-run with
// the xcb platform; three boxes placed on a page labelled A1 stand on the
// diagonal with their numbers A11 to A13 in their corners, kept as a
// screenshot. The parent test re-runs this program; the child does the
// work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "method/method_codes.h"
#include "method/node_labels.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_BOXES_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using BoxesOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(BoxesOnScreenTest, PlacedBoxesShowTheirNumbersOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_BOXES_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by BoxesOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  const store::ObjectId a1 = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  method::SetPageNodeLabel(a1, "A1");
  api::ShowPage(a1);
  api::SetPageWindowState(a1, 4);
  harness::PumpUntilIdle();
  shell::DispatchCommand(11103, 0, 0);  // the "3" of the Place Boxes button
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  int boxes = 0;
  for (store::ObjectId node = store::GetFirstChild(store::GetNodeHeader(a1)); node; node = store::GetNextSibling(node))
    boxes += method::IsActivityBox(node);
  EXPECT_EQ(boxes, 3);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/placed-boxes.png").c_str()));
}

TEST(BoxesOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_BOXES_XCB_SHOTS", folder, "BoxesOnScreenTest.*Child",
                      folder / "boxes-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "placed-boxes.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"placed-boxes.png"});
}

}  // namespace

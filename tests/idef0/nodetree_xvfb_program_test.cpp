// The Tree form of the node tree seen on a real X server: the program runs
// under xvfb-run with the xcb platform; A0 is decomposed into three boxes
// from the menu commands, the first of them into two, Node Tree draws the
// hierarchy with boxes and elbows, then in the Hybrid form, and each page
// is kept as a screenshot.
// The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::ObjectId;

constexpr char kChildVariable[] = "QUORVEL_NODETREE_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using NodeTreeOnScreenTest = xvfb_child::OnScreenProgramTest;

void Command(uint16_t id) {
  shell::DispatchCommand(id, 0, 0);
  harness::PumpUntilIdle();
}

// Decompose on the box, then Place Boxes with the names on the child.
std::vector<ObjectId> Decompose(ObjectId box, std::initializer_list<const char*> names) {
  api::ShowPage(method::GetObjectPage(box));
  api::MakeCurrentObject(box);
  harness::PumpUntilIdle();
  Command(162);
  const ObjectId child = api::GetObjectRefineId(box);
  api::ShowPage(child);
  harness::PumpUntilIdle();
  Command(static_cast<uint16_t>(11100 + names.size()));
  std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(child);
  size_t k = 0;
  for (const char* name : names) {
    if (k >= boxes.size()) break;
    api::SetObjectText(boxes[k], name);
    method::PropagateObjectText(boxes[k++]);
  }
  harness::PumpUntilIdle();
  return boxes;
}

TEST_F(NodeTreeOnScreenTest, TreeFormDrawsBoxesAndElbowsChild) {
  const char* folder = std::getenv("QUORVEL_NODETREE_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by NodeTreeOnScreen.OnARealXServer";
  const ObjectId page = StartWithNewDiagram();
  ASSERT_NE(page, 0u);
  const std::vector<ObjectId> context = idef0_test::ActivityBoxes(page);
  ASSERT_EQ(context.size(), 1u);
  api::SetObjectText(context[0], "Run Workshop");
  method::PropagateObjectText(context[0]);
  const std::vector<ObjectId> first = Decompose(context[0], {"Plan Work", "Build Parts", "Deliver Kit"});
  ASSERT_EQ(first.size(), 3u);
  Decompose(first[0], {"Assemble Team", "Check Plan"});

  method::SetOption(40, 1);
  method::SetOption(41, 1);
  Command(10019);
  const ObjectId tree = api::GetCurrentPage();
  ASSERT_EQ(idef0::IsNodeTreePage(tree), 1);
  api::SetPageWindowState(tree, 4);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/node-tree.png").c_str()));

  // The Hybrid form of the same model replaces the page.
  method::SetOption(40, 3);
  Command(10019);
  api::SetPageWindowState(api::GetCurrentPage(), 4);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/node-tree-hybrid.png").c_str()));
}

TEST(NodeTreeOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_NODETREE_XCB_SHOTS", folder,
                                                     "NodeTreeOnScreenTest.*Child", folder / "nodetree-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "node-tree.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "node-tree-hybrid.png")) << child.output;
  xvfb_child::KeepShots(folder, {"node-tree.png", "node-tree-hybrid.png"});
}

}  // namespace

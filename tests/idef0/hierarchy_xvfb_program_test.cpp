// Create Parent seen on a real X server: the program runs under xvfb-run
// with the xcb platform; the A0 page of a model, one box with an input, a
// control, an output and a mechanism arrow from ICOM labels, gets its
// parent from the menu, and the new A-0 page, its box A0 titled with A0's
// title and a stub on each side, is kept as a screenshot. The parent test
// re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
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
using store::ObjectId;

constexpr char kChildVariable[] = "QUORVEL_HIERARCHY_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using HierarchyOnScreenTest = xvfb_child::OnScreenProgramTest;

constexpr store::FixedCoord Points(int n) { return n * 32768; }

// An ICOM label at the point and an arrow from it to the box point (or from
// the box to it), drawn as the connector tool connects one.
void Boundary(ObjectId page, ObjectId box, const char* text, int x, int y, int bx, int by, bool output) {
  const ObjectId label = api::CreateNodeWithText(page, Points(x), Points(y), Points(40), Points(15), text);
  method::SetMethodObjectCode(label, method::kCodeLabelNode);
  api::SetStandardNodeLook(label);
  const store::Point atLabel{static_cast<int16_t>(y), static_cast<int16_t>(x)};
  const store::Point atBox{static_cast<int16_t>(by), static_cast<int16_t>(bx)};
  const ObjectId arrow = output ? api::ConnectNodes(page, box, label) : api::ConnectNodes(page, label, box);
  if (output)
    idef0::ConnectArrow(arrow, &atBox, &atLabel);
  else
    idef0::ConnectArrow(arrow, &atLabel, &atBox);
}

TEST_F(HierarchyOnScreenTest, CreatedParentPageShowsItsBoxAndStubsChild) {
  const char* folder = std::getenv("QUORVEL_HIERARCHY_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by HierarchyOnScreen.OnARealXServer";
  const ObjectId page = StartWithNewDiagram();
  ASSERT_NE(page, 0u);
  // The first page becomes the model's A0 page with one box.
  for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node;) {
    const ObjectId next = store::GetNextSibling(node);
    api::DeleteDiagramObject(node);
    node = next;
  }
  method::SetPageNodeLabel(page, "A0");
  method::SetPageTitle(page, "Assemble Kit");
  method::SetOption(3, 1);
  const ObjectId box = api::CreateNode(page, Points(250), Points(200), Points(100), Points(60), 1);
  method::SetMethodObjectCode(box, method::kCodeActivityBox);
  Boundary(page, box, "Parts", 120, 200, 200, 200, false);
  Boundary(page, box, "Plan", 250, 90, 250, 170, false);
  Boundary(page, box, "Kit", 390, 200, 300, 200, true);
  Boundary(page, box, "Fitter", 250, 320, 250, 230, false);
  harness::PumpUntilIdle();

  shell::DispatchCommand(10004, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId parent = api::GetCurrentPage();
  ASSERT_NE(parent, page);
  EXPECT_EQ(method::GetPageNodeLabel(parent), "A-0");
  api::SetPageWindowState(parent, 4);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/created-parent.png").c_str()));
}

TEST(HierarchyOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_HIERARCHY_XCB_SHOTS", folder, "HierarchyOnScreenTest.*Child",
                      folder / "hierarchy-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "created-parent.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"created-parent.png"});
}

}  // namespace

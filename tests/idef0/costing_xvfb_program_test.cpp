// Cost labels seen on a real X server: box A0 decomposed into two boxes
// with costs, Compute Now chosen from the menu, and each box of the child
// page showing its cost label outside its lower right corner; the frame is
// kept as a screenshot. The parent test re-runs this program; the child
// does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/activity_costing.h"
#include "method/method_codes.h"
#include "method/object_hooks.h"
#include "method/string_list.h"
#include "platform/host/host_testing.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::ObjectId;

// Only the presence of this variable counts, so even an empty value makes IsChild() true. The same
// name goes to the test environment and to the parent's Run call.
constexpr char kChildVariable[] = "QUORVEL_COSTING_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

class CostingOnScreenTest : public xvfb_child::OnScreenProgramTest {};

// Stores one text per cost centre, in order. The list is created and freed here; thousands
// separators stay in the text and are dropped when it is parsed.
void SetValues(ObjectId box, std::initializer_list<const char*> values) {
  method::StringList list = method::CreateStringList();
  for (const char* v : values) method::AppendStringListItem(list, v);
  idef0::SetCostValues(box, list);
  method::FreeStringList(list);
}

// Returns the first cost label's text, or an empty string if the box has none. The length of 63
// leaves room for the terminator.
std::string LabelText(ObjectId box) {
  const std::vector<ObjectId> labels = method::RegionsWithCode(box, idef0::kRegionCostLabel);
  if (labels.empty()) return {};
  char text[64] = {};
  int16_t length = 63;
  api::CopyObjectText(labels.front(), text, sizeof text, &length);
  return text;
}

TEST_F(CostingOnScreenTest, CostLabelsShowBesideTheBoxesOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_COSTING_XCB_SHOTS");
  // Both variables are needed, so an ordinary run of the whole program skips this test.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by CostingOnScreen.OnARealXServer";
  const ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  const std::vector<ObjectId> tops = idef0_test::ActivityBoxes(page);
  ASSERT_EQ(tops.size(), 1u);
  api::MakeCurrentObject(tops[0]);
  shell::DispatchCommand(162, 0, 0);  // Decompose
  harness::PumpUntilIdle();
  const ObjectId child = api::GetObjectRefineId(tops[0]);
  ASSERT_TRUE(child);
  // The Place Boxes command names no page, so the child page must be current before it is sent.
  engine::MakePageCurrent(child, -1);
  harness::PumpUntilIdle();
  shell::DispatchCommand(11102, 0, 0);  // Place Boxes: 2
  harness::PumpUntilIdle();
  const std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(child);
  ASSERT_EQ(boxes.size(), 2u);
  SetValues(boxes[0], {"1,000", "234.5"});
  SetValues(boxes[1], {"12.25"});
  idef0::SetCostCentreNames("Labour\rMaterial");
  idef0::CostSettings& settings = idef0::GetCostSettings();
  settings = idef0::kDefaultCostSettings;
  settings.labelDisplay = 1;
  // Position 2 puts the label's top on the box's bottom edge and lines up their right edges.
  settings.labelPosition = 2;
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10106));  // Compute Now
  EXPECT_EQ(LabelText(boxes[0]), "$1234.50");
  EXPECT_EQ(LabelText(boxes[1]), "$12.25");
  // The centres sum to 1000 + 12.25 = 1012.25 and 234.5 + 0 = 234.50, the second box's missing
  // value counting as zero; the label shows their total.
  EXPECT_EQ(LabelText(tops[0]), "$1246.75");
  // A longer text replaces the second label's.
  SetValues(boxes[1], {"98,765.25"});
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10106));
  EXPECT_EQ(LabelText(boxes[1]), "$98765.25");
  if (!shell::FindPageWindow(child)) shell::ShowPageWindow(child);
  harness::PumpUntilIdle();
  const win::HWND window = shell::FindPageWindow(child);
  ASSERT_TRUE(window);
  // The null rectangle marks the whole client area for repainting, which the pumping below carries
  // out before the screenshot is taken.
  win::InvalidateRect(window, nullptr, 1);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/cost-labels.png").c_str()));
  settings = idef0::kDefaultCostSettings;
}

TEST(CostingOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting another child, although the filter passed below already leaves
  // this test out.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_COSTING_XCB_SHOTS", folder, "CostingOnScreenTest.*Child",
                      folder / "costing-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "cost-labels.png")) << child.output;
  // A skipped test still exits with status 0, so the output is searched to prove that the child
  // did the work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"cost-labels.png"});
}

}  // namespace

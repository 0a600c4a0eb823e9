// Delete of three decomposed boxes seen on a real X server: the program runs
// under xvfb-run with the xcb platform; after No the boxes are still drawn,
// after Yes the page is empty; each is kept as a screenshot. The parent
// test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_DELETE_XCB_CHILD";
constexpr char kQuestion[] = "Box has a decomposition diagram. Proceed?";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using DeleteOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(DeleteOnScreenTest, DecomposedBoxesStayAfterNoAndGoAfterYesOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_DELETE_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by DeleteOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  std::vector<store::ObjectId> boxes;
  for (int16_t x : {150, 350, 550}) {
    const store::ObjectId box = engine::testing::AddBoxToPage(page, x, 200, 120, 80);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    api::SetObjectRefineId(box, api::CreatePageAt(1, 0, 0, -1, -1, -1, -1));
    boxes.push_back(box);
  }
  engine::ReplaceSelection(boxes.data(), 3);
  harness::PumpUntilIdle();

  // Delete as a person gives it: the command hooks run the rules, which
  // ask once for the whole selection.
  harness::AnswerMessageBox(kQuestion, win::IDNO, 1);
  shell::DispatchCommand(125, 0, 0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(api::QueryObjectKind(boxes[1]), 4);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/delete-after-no.png").c_str()));

  harness::AnswerMessageBox(kQuestion, win::IDYES, 1);
  shell::DispatchCommand(125, 0, 0);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_EQ(api::QueryObjectKind(boxes[1]), 0);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/delete-after-yes.png").c_str()));
}

TEST(DeleteOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_DELETE_XCB_SHOTS", folder, "DeleteOnScreenTest.*Child",
                      folder / "delete-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "delete-after-yes.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"delete-after-no.png", "delete-after-yes.png"});
}

}  // namespace

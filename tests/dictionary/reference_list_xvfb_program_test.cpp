// Next Reference (F10) seen on a real X server: the second box of the list
// becomes the current object and its message stands in the status line.
// The parent test re-runs this program under xvfb-run; the child does the
// work and keeps a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "dictionary/reference_list.h"
#include "engine/selection_state.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "shell/status_line.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// One program plays two roles, told apart by whether this environment variable is set. Without it,
// the parent test launches the program again with a filter that picks the on-screen test; with it,
// that test builds a page with two boxes, lists both as references and steps through them. The
// parent then judges the child by its exit status, its output and the picture left in the shared
// folder.
constexpr char kChildVariable[] = "QUORVEL_REFLIST_XCB_CHILD";
constexpr char kShotName[] = "reference-list-f10.png";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialisation, so it is in place before the tests run; googletest
// takes ownership of the object and deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using ReferenceListOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(ReferenceListOnScreenTest, NextReferenceShowsTheBoxAndItsMessageOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_REFLIST_XCB_SHOTS");
  // An ordinary run of the whole test program also reaches this test, and skips it here because
  // the variables are missing.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by ReferenceListOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  const store::ObjectId first = engine::testing::AddBoxToPage(page, 200, 200, 120, 80);
  const store::ObjectId second = engine::testing::AddBoxToPage(page, 500, 300, 120, 80);
  harness::PumpUntilIdle();
  // Starting from an empty list makes the number of steps below exact.
  dictionary::ClearReferenceList();
  dictionary::AddReference(static_cast<int32_t>(first), 0);
  dictionary::AddReference(static_cast<int32_t>(second), 64531);

  // The first command goes to the first box, the second to the second, whose entry carries the
  // message number.
  for (int i = 0; i < 2; ++i) {
    shell::DispatchCommand(10116, 0, 0);
    harness::PumpUntilIdle();
  }
  ht::ProcessEvents();
  EXPECT_EQ(engine::GetCurrentObject(), second);
  EXPECT_EQ(shell::GetStatusLineState().fixedText, "Can't convert locked record.");
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/" + kShotName).c_str()));
}

TEST(ReferenceListOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_REFLIST_XCB_SHOTS", folder,
                      "ReferenceListOnScreenTest.*Child", folder / "reference-list-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kShotName)) << child.output;
  // A skipped test still exits with status 0, so the status alone would let a child that did no
  // work pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {kShotName});
}

}  // namespace

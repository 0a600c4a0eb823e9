// A variable field placed with a click, seen on a real X server: the
// program runs under xvfb-run with the xcb platform, "<date>" arms the
// Label tool, a click on a new diagram's page places the field, and the
// frame is kept as a screenshot. The parent test re-runs this program;
// the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_FIELD_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

struct FieldXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new FieldXcbApplication);

class FieldOnScreenTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(FieldOnScreenTest, DateFieldPlacedByAClickOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_FIELD_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by FieldOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  const store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  ASSERT_TRUE(page);
  engine::MakePageCurrent(page, -1);
  // The field is the page's one node: New's box A0 goes.
  api::IdList made;
  api::ListPageNodes(page, &made);
  for (int16_t i = 0; i < made.count; ++i) api::DeleteDiagramObject(made.ids[i]);
  api::FreeIdList(&made);
  shell::DispatchCommand(11005, 0, 0);  // the "<date>" item
  harness::PumpUntilIdle();
  const win::HWND window = shell::FindPageWindow(page);
  win::POINT at{200, 160};
  win::LPtoDP(shell::TakePageWindowContext(window), &at, 1);
  harness::Click(window, at.x, at.y);
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();

  // The page's last node: New gave the A-0 page its box A0 first.
  store::ObjectId field = 0;
  for (store::ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node; node = store::GetNextSibling(node))
    field = node;
  ASSERT_TRUE(field);
  char text[32] = {};
  int16_t length = 31;
  api::CopyObjectText(field, text, sizeof text, &length);
  EXPECT_STREQ(text, "<date>");
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/date-field.png").c_str()));
}

TEST(FieldOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_FIELD_XCB_SHOTS", folder,
                                                     "FieldOnScreenTest.*Child", folder / "field-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "date-field.png")) << child.output;
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  if (const char* keep = std::getenv("QUORVEL_KEEP_SHOT"))
    if (std::filesystem::exists(folder / "date-field.png"))
      std::filesystem::copy_file(folder / "date-field.png", std::filesystem::path(keep) / "date-field.png",
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

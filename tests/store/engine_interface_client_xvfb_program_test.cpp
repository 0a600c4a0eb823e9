// The call interface's client scenario on a real X server: the program runs
// under xvfb-run with the xcb platform, the model is built in one undo
// bracket in the page window a person sees, and the frame is kept as a
// screenshot. The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "tests/store/engine_interface_services_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

constexpr char kChildVariable[] = "QUORVEL_CLIENT_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// On the real display the host needs a widget application before any
// drawing call; the headless tests keep their own start.
struct ClientXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ClientXcbApplication);

class ClientOnScreenTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(ClientOnScreenTest, TheModelIsBuiltInThePageWindowOnScreenChild) {
  const char* shot = std::getenv("QUORVEL_CLIENT_XCB_SHOT");
  if (!IsChild() || !shot) GTEST_SKIP() << "run by ClientOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  api::ExecuteCommand(101);  // New
  harness::PumpUntilIdle();
  const store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  ASSERT_TRUE(page);
  win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  store::testing::BuildClientModel(page);
  ht::ProcessEvents();
  EXPECT_TRUE(ht::HasWidget(window));
  EXPECT_TRUE(ht::WidgetVisible(window));
  EXPECT_EQ(harness::Text(window).rfind("Order to Delivery", 0), 0u);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), shot));
}

TEST(ClientOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const std::filesystem::path shot = folder / "client-on-screen.png";
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_CLIENT_XCB_SHOT", shot,
                                                     "ClientOnScreenTest.*Child", folder / "client-on-screen.log");
  const std::string& output = child.output;
  const int status = child.status;
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  const char* keep = std::getenv("QUORVEL_KEEP_SHOT");
  if (keep && std::filesystem::exists(shot))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

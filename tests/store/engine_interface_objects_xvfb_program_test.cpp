// The object members on a real X server (Xvfb, the xcb platform): a box
// reshaped, filled, coloured and moved and a connector thickened and given
// a head through the interface are what the page window shows on screen. The
// test re-runs this program under xvfb-run; the child does the work and keeps
// a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/palette_colors.h"
#include "shell/settings_values.h"
#include "shell/shell_commands.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace ht = win::host::testing;

namespace {

bool IsObjectsXvfbChild() { return std::getenv("QUORVEL_XCB_OBJECTS_CHILD") != nullptr; }

// On the real display the host needs a widget application, made before any
// drawing call.
struct ObjectsXvfbApplication : testing::Environment {
  void SetUp() override {
    if (IsObjectsXvfbChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsObjectsXvfbChild()) win::host::ShutDownApplication();
  }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ObjectsXvfbApplication);

class ObjectMembersOnScreen : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
};

TEST_F(ObjectMembersOnScreen, StyledObjectsAreShownChild) {
  const char* shot = std::getenv("QUORVEL_XCB_SHOT");
  if (!IsObjectsXvfbChild() || !shot) GTEST_SKIP() << "run by ObjectMembersXvfb.OnARealXServer";
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  win::HWND frame = Frame();
  const store::ObjectId page = shell::NewDiagram(shell::kNewPageWindow);
  ASSERT_NE(page, 0u);
  win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  const store::ObjectId a = engine::testing::AddBoxToPage(page, 200, 200, 100, 60);
  const store::ObjectId b = engine::testing::AddBoxToPage(page, 500, 200, 100, 60);
  const store::ObjectId c = engine::testing::ConnectCentres(page, a, b);
  auto settle = [] {
    for (int i = 0; i < 3; ++i) {
      harness::StepClock(340);
      ht::ProcessEvents();
    }
  };
  settle();

  ASSERT_EQ(api::SetObjectShape(a, store::ShapeCode::Ellipse), 1);
  ASSERT_EQ(api::SetObjectColors(b, 0, 1, 0), 1);
  ASSERT_EQ(api::SetObjectLineStyle(b, 1, 0, 4, 1), 1);
  ASSERT_EQ(api::SetObjectFillColor(b, 4), 1);
  ASSERT_EQ(api::MoveObjectTo(b, 500 * 8192, 400 * 8192), 1);
  ASSERT_EQ(api::SetObjectLineThickness(c, 0x18000), 1);
  api::SetConnectorHeadAtEnd(c, 1, 1);
  settle();

  win::POINT inside{500, 400};
  win::LPtoDP(shell::TakePageWindowContext(window), &inside, 1);
  // The screen reads red in the high byte, the palette keeps it low.
  const uint32_t colour = shell::GetDocumentPalette()[4];
  const uint32_t onScreen = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  EXPECT_EQ(ht::ScreenPixel(window, inside.x, inside.y), onScreen);
  EXPECT_TRUE(ht::SaveScreenshot(frame, shot));
}

TEST(ObjectMembersXvfb, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsObjectsXvfbChild()) GTEST_SKIP();
  std::filesystem::path shot = std::filesystem::path(std::getenv("QUORVEL_WINDIR")) / "xcb-object-members.png";
  if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS")) shot = std::filesystem::path(dir) / shot.filename();
  const xvfb_child::ChildRun child = xvfb_child::Run("QUORVEL_XCB_OBJECTS_CHILD", "QUORVEL_XCB_SHOT", shot,
                                                     "ObjectMembersOnScreen.*Child", shot.string() + ".log");
  const std::string& output = child.output;
  const int status = child.status;
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}

}  // namespace

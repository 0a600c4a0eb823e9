// Routed arrows and the Set Arrow Curvature dialog seen on a real X server:
// the program runs under xvfb-run with the xcb platform, an arrow between two
// activity boxes is routed round a third that stands between them, and the
// frame and the dialog are kept as screenshots. The parent test re-runs this
// program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/regions.h"
#include "idef0/arrow_router.h"
#include "method/method_codes.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::FixedCoord;
using store::ObjectId;

constexpr char kChildVariable[] = "QUORVEL_ROUTE_XCB_CHILD";
// Coordinates count 32768 to the unit, so Pt(60) is 1966080. The product is formed in int, so n
// must stay below 65536.
constexpr FixedCoord Pt(int n) { return n * 32768; }

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Both processes register this environment, but just the child, known by its variable, brings the
// application up and down around the whole run.
struct RouteXcbApplication : testing::Environment {
  void SetUp() override {
    if (IsChild()) win::host::EnsureApplication();
  }
  void TearDown() override {
    if (IsChild()) win::host::ShutDownApplication();
  }
};
// The framework owns and deletes the environment. Registering it during static initialisation gets
// it in before the tests start.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new RouteXcbApplication);

class RouteOnScreenTest : public startup_test::ProgramTest {
 protected:
  // The program is taken down first, while the host it runs on still exists. This also runs after
  // a skipped test body.
  void TearDown() override {
    ProgramTest::TearDown();
    win::host::StopHost();
  }
  // cx and cy give the centre: a box at 100 with width 60 spans 70 to 130.
  static ObjectId Box(ObjectId page, int cx, int cy) {
    const ObjectId box = api::CreateNode(page, Pt(cx), Pt(cy), Pt(60), Pt(40), 1);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
  // The port is placed relative to the box's centre and on the box's own page. With dx 28 and a
  // width of 4 it reaches 30 from the centre, which is just the box's edge.
  static ObjectId Port(ObjectId box, int dx) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(box, &x, &y);
    const ObjectId port = api::CreateNode(api::GetContainer(box), x + Pt(dx), y, Pt(4), Pt(4), 1);
    engine::MakeRegion(port, box);
    api::SetRegionId(port, method::kRegionPort);
    return port;
  }
};

TEST_F(RouteOnScreenTest, ArrowRoutedRoundABoxAndTheCurvatureDialogOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_ROUTE_XCB_SHOTS");
  // An ordinary run of the whole suite ends here; the work needs the display and folder that the
  // parent test supplies.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by RouteOnScreen.OnARealXServer";
  ASSERT_TRUE(win::host::HasDisplay());
  ASSERT_TRUE(win::host::StartHost());
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  const ObjectId page = api::GetCurrentPage();
  ASSERT_TRUE(page);
  // All three centres share y 150, so a straight line between the ports, from x 128 to 372, would
  // cut through the middle box at 220 to 280.
  const ObjectId a = Box(page, 100, 150), middle = Box(page, 250, 150), b = Box(page, 400, 150);
  (void)middle;
  const ObjectId from = Port(a, 28), to = Port(b, -28);
  const ObjectId arrow = api::ConnectNodes(page, from, to);
  api::SetConnectorClipped(arrow, 0);
  api::SetConnectorEndObjects(arrow, a, from, b, to);
  EXPECT_NE(idef0::AutoRouteArrow(arrow, from, to, 0, 1), 0);
  EXPECT_EQ(idef0::RouteCrossesBoxes(arrow, from, to), 0);
  api::SetConnectorCurvature(arrow, idef0::CurvatureFromPoints(5));
  // Program messages are drained first, then the platform's events, then whatever messages those
  // events caused, so that the picture shows the finished drawing.
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  harness::PumpUntilIdle();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/routed-arrow.png").c_str()));

  bool shot = false;
  // The answer must be in place before the command below opens the dialog. If no dialog comes,
  // shot stays false and the last check fails.
  win::AnswerDialog(win::MAKEINTRESOURCE(506), [&](win::HWND dialog) {
    ht::ProcessEvents();
    shot = ht::SaveScreenshot(dialog, (std::string(folder) + "/arrow-curvature.png").c_str());
    harness::Press(dialog, win::IDCANCEL);
  });
  shell::DispatchCommand(10009, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(shot);
}

TEST(RouteOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a further child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_ROUTE_XCB_SHOTS", folder,
                                                     "RouteOnScreenTest.*Child", folder / "route-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "routed-arrow.png")) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "arrow-curvature.png")) << child.output;
  // A skipped test still exits with status 0, so the status alone would not show that the child
  // did no work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"routed-arrow.png", "arrow-curvature.png"});
}

}  // namespace

// The method's symbols and greyed menus seen on a real X server: a page with
// both category discriminators and a tunnel bracket pair, then the frame
// after the diagram is closed, its method popups greyed; each is kept as a
// screenshot. The parent test re-runs this program; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/regions.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/command_router.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/service_entry_points.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Runs the same test binary as two processes, told apart by the environment variable named here.
// The parent test starts the child with a filter that picks the on-screen test, and a second
// variable hands it the folder for the pictures. The child builds the page, saves a picture,
// closes the diagram, checks the popups and saves another. The parent then judges the run by exit
// status, output and the first picture's file.
constexpr char kChildVariable[] = "QUORVEL_SYMBOLS_XCB_CHILD";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialisation, before the tests run; GoogleTest owns the object and
// deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using SymbolsOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(SymbolsOnScreenTest, SymbolsAndGreyedMenusOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_SYMBOLS_XCB_SHOTS");
  // Both are needed, since without a folder there is no path to save the pictures under.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by SymbolsOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_TRUE(page);
  // The label comes before the mode is applied, because the mode is chosen from it.
  method::SetPageNodeLabel(page, "A0");
  method::ApplyPageMode();
  // The numbers are centres and sizes: 240 wide about 300 and 700 spans 180 to 420 and 580 to 820,
  // clear of each other and of the port that starts at 1000.
  for (auto [x, code] : {std::pair{300, method::kCodeCategorySymbol}, {700, method::kCodeCategorySymbolSecond}}) {
    const store::ObjectId symbol = engine::testing::AddBoxToPage(page, static_cast<int16_t>(x), 400, 240, 192);
    method::SetMethodObjectCode(symbol, code);
  }
  const store::ObjectId port = engine::testing::AddBoxToPage(page, 1100, 400, 200, 200);
  const store::ObjectId tunnel = engine::testing::AddBoxToPage(page, 1100, 400, 120, 80);
  // The bracket box becomes a region of the port first and then gets the id that makes it a
  // tunnel.
  engine::MakeRegion(tunnel, port);
  api::SetRegionId(tunnel, method::kRegionTunnel);
  api::RedrawPageObject(page);
  // The program's own messages run before the host's events, so that the redraw is on the screen
  // when the picture is taken.
  harness::PumpUntilIdle();
  ht::ProcessEvents();
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/symbols-page.png").c_str()));

  api::CloseDiagramQuietly();
  harness::PumpUntilIdle();
  store::InvalidateMenuState();
  harness::StepClock(300);
  store::InvalidateMenuState();
  harness::StepClock(300);
  ht::ProcessEvents();
  // The popups are also checked by value, since a saved picture alone proves nothing about
  // greying.
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupGlossary), 0);
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupDict), 0);
  EXPECT_TRUE(ht::SaveScreenshot(Frame(), (std::string(folder) + "/symbols-no-page.png").c_str()));
}

TEST(SymbolsOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child that is run without the filter from starting a child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child = xvfb_child::Run(kChildVariable, "QUORVEL_SYMBOLS_XCB_SHOTS", folder,
                                                     "SymbolsOnScreenTest.*Child", folder / "symbols-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "symbols-page.png")) << child.output;
  // A skipped test still ends with status 0, so the output is searched to prove that the child did
  // its work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {"symbols-page.png", "symbols-no-page.png"});
}

}  // namespace

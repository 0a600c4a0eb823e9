// The Glossary Name Browser, Define Activity and Define ICOM seen on a real
// X server, each kept as a screenshot. The parent test re-runs this program
// under xvfb-run; the child does the work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "idef0/glossary_persistence.h"
#include "method/method_settings.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "shell/settings_values.h"
#include "tests/idef0/glossdlg_model.h"
#include "tests/shell/startup_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using store::ObjectId;

// Its presence alone marks the child process; IsChild never looks at the value, so even an empty
// one counts.
constexpr char kChildVariable[] = "QUORVEL_GLOSSDLG_XCB_CHILD";
// The order matters: the child picks its file names by index and takes the shots from last to
// first, while the parent looks for the same names in the folder.
constexpr const char* kShots[] = {"glossary-browser.png", "define-activity.png", "define-icom.png"};

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Runs during static initialization, since googletest wants its environments added before the
// tests start. Googletest then owns the object and deletes it.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using GlossaryOnScreenTest = xvfb_child::OnScreenProgramTest;

// The name must keep its Child ending, which the parent's filter matches. In an ordinary run the
// variables are unset and the test skips itself.
TEST_F(GlossaryOnScreenTest, TheThreeGlossaryDialogsOnScreenChild) {
  const char* folder = std::getenv("QUORVEL_GLOSSDLG_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by GlossaryOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  idef0::FreeGlossaryStore();
  shell::GetUserSettings().ConnectorGrid = 0;
  method::SetOption(6, 1);
  method::SetOption(13, 1);
  win::HWND window = 0;
  const ObjectId page = glossdlg_test::NewA0Page(&window);
  ASSERT_TRUE(window);
  glossdlg_test::ActivityBox(400, 600, "A1", "Cut Stock");
  const ObjectId assemble = glossdlg_test::ActivityBox(1000, 600, "A2", "Assemble Parts");
  // The arrow runs from 112 right of the first box's x (400 + 112 = 512) to 112 left of the
  // second's (1000 - 112 = 888). An id of 0 would mean that nothing was drawn.
  const ObjectId parts = idef0_test::DrawWithConnectorTool(window, page, 512, 600, 888, 600);
  ASSERT_NE(parts, 0u);
  glossdlg_test::LabelArrow(window, page, parts, "Blanks", 700, 560);
  const ObjectId plan = idef0_test::DrawWithConnectorTool(window, page, 512, 560, 1000, 528);
  ASSERT_NE(plan, 0u);
  glossdlg_test::LabelArrow(window, page, plan, "Drawing", 700, 300);

  const std::string dir(folder);
  // Pending events are handled first so that the texts just set can show in the picture. EXPECT
  // lets a failed shot go on to the Press that closes the dialog.
  auto shot = [&](win::HWND dialog, const char* name) {
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    EXPECT_TRUE(ht::SaveScreenshot(dialog, (dir + "/" + name).c_str())) << name;
  };
  // The answer is set up before the command is dispatched, because the dialog comes up while the
  // command is being handled.
  harness::AnswerDialog(win::MAKEINTRESOURCE(900), [&](win::HWND dialog) {
    harness::SetText(dialog, 5, "Sheet steel cut to size.");
    harness::SetText(dialog, 14, "Material");
    harness::SetText(dialog, 15, "40 a day");
    shot(dialog, kShots[2]);
    harness::Press(dialog, win::IDOK);
  }, 1);
  engine::SetCurrentObject(parts, 0);
  harness::PumpUntilIdle();
  shell::DispatchCommand(10101, 0, 0);
  harness::PumpUntilIdle();

  harness::AnswerDialog(win::MAKEINTRESOURCE(901), [&](win::HWND dialog) {
    harness::SetText(dialog, 14, "Join the cut parts into one assembly.");
    harness::SetText(dialog, 17, "Assembly shop");
    shot(dialog, kShots[1]);
    harness::Press(dialog, win::IDOK);
  }, 1);
  // The command below is the one used for the arrow; the current object decides the dialog, 900
  // for the arrow and 901 for this box.
  engine::SetCurrentObject(assemble, 0);
  harness::PumpUntilIdle();
  shell::DispatchCommand(10101, 0, 0);
  harness::PumpUntilIdle();

  harness::AnswerDialog(win::MAKEINTRESOURCE(910), [&](win::HWND dialog) {
    harness::ClickButton(dialog, 6);  // ICOMs too
    harness::SelectListItem(dialog, 3, 0);
    shot(dialog, kShots[0]);
    harness::Press(dialog, win::IDOK);
  }, 1);
  shell::DispatchCommand(10102, 0, 0);
  harness::PumpUntilIdle();
}

TEST(GlossaryOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting a child of its own.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_GLOSSDLG_XCB_SHOTS", folder, "GlossaryOnScreenTest.*Child",
                      folder / "glossdlg-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  // A skipped test also exits with 0, so the status alone would pass a child that had done
  // nothing.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  for (const char* name : kShots) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << child.output;
  xvfb_child::KeepShots(folder, {kShots[0], kShots[1], kShots[2]});
}

}  // namespace

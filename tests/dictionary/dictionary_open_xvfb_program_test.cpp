// The Select Dictionary dialog seen on a real X server: a document whose
// dictionary is gone asks where it is, with New, Select and Cancel. The
// parent test re-runs this program under xvfb-run; the child does the work
// and keeps a screenshot of the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "dictionary/dictionary_open.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/dialog_answers.h"
#include "shell/command_router.h"
#include "store/engine_interface.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Presence alone marks the child process; the value is not looked at. The parent passes this same
// name to Run, so both sides must use this constant.
constexpr char kChildVariable[] = "QUORVEL_DICTOPEN_XCB_CHILD";
constexpr char kShotName[] = "select-dictionary.png";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered during static initialization, since googletest needs its environments before
// RUN_ALL_TESTS; googletest then owns and deletes the object.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using DictionaryOpenOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(DictionaryOpenOnScreenTest, SelectDictionaryDialogShowsItsThreeButtonsChild) {
  const char* folder = std::getenv("QUORVEL_DICTOPEN_XCB_SHOTS");
  // In an ordinary run either variable may be unset, so the test skips before the folder is used
  // to build a string.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by DictionaryOpenOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  dictionary::DocumentDictionaryLink link;
  std::strcpy(link.documentName, "Model");
  // Nothing here creates a store at "gone", so the command below has to fail to open it and ask.
  std::strcpy(link.dictionaryPath, (std::string(folder) + "/gone").c_str());
  link.documentNumber = 1;
  link.counter = 1;
  dictionary::WriteDocumentLink(link);
  harness::AnswerMessageBox("Can't open dictionary", win::IDOK, 1);
  std::string caption;
  std::vector<std::string> buttons;
  bool saved = false;
  // Runs while DispatchCommand is still inside the dialog, so it is set up beforehand and only
  // records what it sees. If the dialog never appears, caption stays empty and saved stays false,
  // and the checks below fail.
  win::AnswerDialog(win::MAKEINTRESOURCE(dictionary::kSelectDictionaryDialog), [&](win::HWND dialog) {
    // Pending X events are handled first so that the screenshot shows a drawn dialog.
    ht::ProcessEvents();
    caption = harness::Text(dialog);
    for (int id : {101, 102, 103}) buttons.push_back(harness::ItemText(dialog, id));
    saved = ht::SaveScreenshot(dialog, (std::string(folder) + "/" + kShotName).c_str());
    harness::Press(dialog, dictionary::kSelectDictionaryCancelButton);
  }, 1);
  shell::DispatchCommand(10112, 0, 0);  // Browse needs the dictionary
  harness::PumpUntilIdle();
  EXPECT_EQ(caption, "Select Dictionary");
  EXPECT_EQ(buttons, (std::vector<std::string>{"&New...", "&Select...", "Cancel"}));
  EXPECT_TRUE(saved);
  EXPECT_EQ(dictionary::IsDictionaryOpen(), 0);
}

TEST(DictionaryOpenOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps a child from starting another child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_DICTOPEN_XCB_SHOTS", folder,
                      "DictionaryOpenOnScreenTest.*Child", folder / "dictionary-open-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kShotName)) << child.output;
  // A skipped googletest test still exits with 0, so the status alone would let a child that did
  // nothing pass.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {kShotName});
}

}  // namespace

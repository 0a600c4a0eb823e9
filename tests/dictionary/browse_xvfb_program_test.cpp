// Browse and Maintenance seen on a real X server: a dictionary with two
// types and their records, browsed with a record selected, and the
// Maintenance choices with the check preselected. The parent test re-runs
// this program under xvfb-run; the child does the work and keeps a
// screenshot of each dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dictionary/dictionary_browse.h"
#include "dictionary/dictionary_open.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/dialog_answers.h"
#include "shell/command_router.h"
#include "tests/dictionary/dictionary_test_support.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;

// Splits one program into two roles by an environment variable. The parent test starts the program
// again with the variable and a folder set, and the child test then builds a dictionary, answers
// the dialogs and saves its pictures in that folder. The parent learns the outcome from the
// child's exit status, its output and the two picture files, whose names both sides take from the
// constants here.
constexpr char kChildVariable[] = "QUORVEL_BROWSE_XCB_CHILD";
constexpr char kBrowseShot[] = "browse-dictionary.png";
constexpr char kMaintenanceShot[] = "maintenance-dictionary.png";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Registered while statics are initialized, so it is in place before any test runs; the test
// framework takes ownership of the object.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using BrowseOnScreenTest = xvfb_child::OnScreenProgramTest;

TEST_F(BrowseOnScreenTest, BrowseAndMaintenanceShowTheirListsAndChoicesChild) {
  const char* folder = std::getenv("QUORVEL_BROWSE_XCB_SHOTS");
  // A plain run of the whole program also reaches this test, so without the variable or the folder
  // it skips instead of working.
  if (!IsChild() || !folder) GTEST_SKIP() << "run by BrowseOnScreen.OnARealXServer";
  ASSERT_TRUE(StartWithNewDiagram());
  // The same dialog comes up twice, first for the dictionary's path and then for the document's
  // name. The handler takes the front text and removes it; the shared pointer lets it change a
  // list it holds by capture.
  auto entries = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{std::string(folder) + "/proj", "Model"});
  win::AnswerDialog(win::MAKEINTRESOURCE(674), [entries](win::HWND dialog) {
    harness::SetText(dialog, 1152, entries->front());
    entries->erase(entries->begin());
    harness::Press(dialog, win::IDOK);
  }, 2);
  shell::DispatchCommand(10123, 0, 0);
  harness::PumpUntilIdle();
  ASSERT_EQ(dictionary::IsDictionaryOpen(), 1);
  for (const char* type : {"Assembly", "Part"}) {
    const int16_t id = dictionary::AddRecordType();
    dictionary::SetRecordTypeName(id, type);
    dictionary::SetRecordTypeFields(id, "3Label\r");
    dictionary::SetRecordTypeFieldCount(id, 1);
    dictionary::WriteTypeDefinition(id, 0, 1);
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      dictionary::testing::EditedRecord record(id, name, id, name, {"x"});
      record.Commit();
    }
  }
  dictionary::SortRecordTypes();

  std::vector<std::string> records;
  bool browseSaved = false, maintenanceSaved = false;
  win::AnswerDialog(win::MAKEINTRESOURCE(dictionary::kBrowseDialog), [&](win::HWND dialog) {
    harness::SelectListItem(dialog, 5, 1);
    harness::SelectListItem(dialog, 9, 1);
    // Pending events are handled before the picture is taken, so the selections made just above
    // can reach the screen.
    ht::ProcessEvents();
    records = harness::ListItems(win::GetDlgItem(dialog, 9));
    browseSaved = ht::SaveScreenshot(dialog, (std::string(folder) + "/" + kBrowseShot).c_str());
    harness::Press(dialog, win::IDOK);
  }, 1);
  shell::DispatchCommand(10112, 0, 0);
  harness::PumpUntilIdle();
  int checked = 0;
  win::AnswerDialog(win::MAKEINTRESOURCE(dictionary::kMaintenanceDialog), [&](win::HWND dialog) {
    ht::ProcessEvents();
    checked = harness::Checked(dialog, dictionary::kCheckDictionary);
    maintenanceSaved = ht::SaveScreenshot(dialog, (std::string(folder) + "/" + kMaintenanceShot).c_str());
    // Cancel leaves the dialog without choosing an action: the preselected button has been read
    // and nothing else is wanted.
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  shell::DispatchCommand(10113, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(records, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(browseSaved);
  EXPECT_TRUE(maintenanceSaved);
  // The answer has to be waiting before the command is announced, because the question is asked
  // during that call.
  harness::AnswerMessageBox("If you have altered", win::IDOK, 1);
  dictionary::NotifyDictionaryOfCommand(111);
}

TEST(BrowseOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_BROWSE_XCB_SHOTS", folder, "BrowseOnScreenTest.*Child",
                      folder / "browse-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kBrowseShot)) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kMaintenanceShot)) << child.output;
  // A skipped test still ends with status 0, so the status alone would pass a child that did
  // nothing. Its output must therefore show no skip.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {kBrowseShot, kMaintenanceShot});
}

}  // namespace

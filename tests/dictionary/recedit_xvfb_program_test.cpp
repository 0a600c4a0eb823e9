// Define Fields and Set Field Values seen on a real X server: a type's
// fields being named and typed, and a box's record being filled in. The
// parent test re-runs this program under xvfb-run; the child does the work
// and keeps a screenshot of each dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_editor.h"
#include "dictionary/type_definition.h"
#include "engine/selection_state.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/user/dialog_answers.h"
#include "shell/command_router.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/xvfb_child_fixture.h"
#include "tests/shell/xvfb_child_run.h"

namespace {

namespace ht = win::host::testing;
using win::MAKEINTRESOURCE;

// Only whether this is set matters, not its value: IsChild tells the re-run under the X server
// from the ordinary run by it.
constexpr char kChildVariable[] = "QUORVEL_RECEDIT_XCB_CHILD";
constexpr char kFieldsShot[] = "define-fields.png";
constexpr char kValuesShot[] = "set-field-values.png";

bool IsChild() { return std::getenv(kChildVariable) != nullptr; }

// Set up during static initialization, so the environment is registered before the tests run.
// GoogleTest owns and deletes it; the pointer exists only to give the call a place at namespace
// scope.
const auto* const g_environment =
    testing::AddGlobalTestEnvironment(new xvfb_child::ChildApplication(kChildVariable));

using RecordEditorOnScreenTest = xvfb_child::OnScreenProgramTest;

void Command(uint16_t id) {
  shell::DispatchCommand(id, 0, 0);
  harness::PumpUntilIdle();
}

// The name has to keep its "Child" ending, because the parent picks this test out with the filter
// "RecordEditorOnScreenTest.*Child".
TEST_F(RecordEditorOnScreenTest, DefineFieldsAndSetFieldValuesShowTheirRowsChild) {
  const char* folder = std::getenv("QUORVEL_RECEDIT_XCB_SHOTS");
  if (!IsChild() || !folder) GTEST_SKIP() << "run by RecordEditorOnScreen.OnARealXServer";
  const store::ObjectId page = StartWithNewDiagram();
  ASSERT_NE(page, 0u);
  harness::AnswerMessageBox("", win::IDOK);
  const std::string base = std::string(folder) + "/dict";
  int strings = 0;
  // Creating the dictionary asks for a string twice through the same template, so the counter
  // tells the showings apart: the path at 0, then "Model".
  win::AnswerDialog(MAKEINTRESOURCE(674), [&](win::HWND d) {
    harness::SetText(d, 1152, strings++ == 0 ? base : std::string("Model"));
    harness::Press(d, win::IDOK);
  }, 2);
  Command(10123);
  ASSERT_EQ(dictionary::IsDictionaryOpen(), 1);

  bool fieldsSaved = false;
  win::AnswerDialog(MAKEINTRESOURCE(dictionary::kSelectRecordTypeDialog), [](win::HWND d) {
    harness::Press(d, dictionary::kNewTypeButton);
    harness::Press(d, win::IDOK);
  }, 1);
  win::AnswerDialog(MAKEINTRESOURCE(dictionary::kDefineRecordTypeDialog), [](win::HWND d) {
    harness::SetText(d, dictionary::kTypeNameEdit, "Part");
    harness::SetText(d, dictionary::kFieldCountEdit, "3");
    harness::Press(d, 11);
    harness::Press(d, 15);
    harness::Press(d, 21);
    harness::Press(d, win::IDOK);
  }, 1);
  // The template follows the field count: the "3" typed above, this id, both arrays and
  // FieldTypeButton(3, i) have to change together.
  win::AnswerDialog(MAKEINTRESOURCE(423), [&](win::HWND d) {
    const char* names[] = {"Name", "Weight", "Notes"};
    const int types[] = {3, 2, 5};
    for (int i = 0; i < 3; ++i) {
      harness::SetText(d, dictionary::FieldNameEdit(i), names[i]);
      // Registered before the press, since the type button is what brings up the Data Type dialog.
      // The types 3, 2 and 5 are string, real and description.
      win::AnswerDialog(MAKEINTRESOURCE(dictionary::kDataTypeDialog), [t = types[i]](win::HWND c) { harness::Press(c, t); }, 1);
      harness::Press(d, dictionary::FieldTypeButton(3, i));
    }
    // Pending X events are handled first so the rows are drawn when the shot is taken, and the
    // shot comes before OK closes the dialog.
    ht::ProcessEvents();
    fieldsSaved = ht::SaveScreenshot(d, (std::string(folder) + "/" + kFieldsShot).c_str());
    harness::Press(d, win::IDOK);
  }, 1);
  Command(10110);
  ASSERT_NE(dictionary::FindRecordTypeByName("Part"), 0);

  const store::ObjectId box = engine::testing::AddBoxToPage(page, 300, 300, 100, 60);
  // Create Record works on the current object, so the box is made current before the command is
  // sent.
  engine::SetCurrentObject(box, 0);
  harness::PumpUntilIdle();
  bool valuesSaved = false;
  win::AnswerDialog(MAKEINTRESOURCE(dictionary::kChangeNameDialog), [](win::HWND d) {
    harness::SetText(d, dictionary::kChangeNameEdit, "Engine");
    harness::Press(d, win::IDOK);
  }, 1);
  // A type of three fields is edited in template 403, as one of six is in 406. Notes stays
  // untouched, because a click there would open the text window.
  win::AnswerDialog(MAKEINTRESOURCE(403), [&](win::HWND d) {
    harness::SetText(d, dictionary::ValueEdit(0), "V8 block");
    harness::SetText(d, dictionary::ValueEdit(1), "212.5");
    ht::ProcessEvents();
    valuesSaved = ht::SaveScreenshot(d, (std::string(folder) + "/" + kValuesShot).c_str());
    harness::Press(d, win::IDOK);
  }, 1);
  Command(10111);
  // Both flags start false, so these also fail when a dialog never came up.
  EXPECT_TRUE(fieldsSaved);
  EXPECT_TRUE(valuesSaved);
  EXPECT_TRUE(dictionary::HasDictionaryLink(box));
  dictionary::NotifyDictionaryOfCommand(111);
}

TEST(RecordEditorOnScreen, OnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // Keeps the child from starting another child.
  if (IsChild()) GTEST_SKIP();
  const std::filesystem::path folder = std::getenv("QUORVEL_WINDIR");
  const xvfb_child::ChildRun child =
      xvfb_child::Run(kChildVariable, "QUORVEL_RECEDIT_XCB_SHOTS", folder,
                      "RecordEditorOnScreenTest.*Child", folder / "record-editor-on-screen.log");
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kFieldsShot)) << child.output;
  EXPECT_TRUE(std::filesystem::exists(folder / kValuesShot)) << child.output;
  // A skipped test still exits with status 0, so the status alone would not show that the child
  // did no work.
  EXPECT_EQ(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
  xvfb_child::KeepShots(folder, {kFieldsShot, kValuesShot});
}

}  // namespace

// The file dialogs' own form, run from a program's template with its hook:
// the lists follow the folder and the file type, and the answer is the
// name chosen with its type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/commdlg/dialog_forms.h"
#include "tests/harness/harness.h"

using namespace win;
using namespace win::forms;

namespace {

// Combo box 1200 is the program's addition to the form: FileHook fills it and reads it. It has no
// CBS_SORT, so its entries keep the order in which they were added.
const char kTemplate600[] = R"(DIALOG 600 36, 24, 264, 134
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Import/Export"
FONT 8, "Helv"
BEGIN
  LTEXT "File &Name:", -1, 6, 6, 76, 9
  EDITTEXT 1152, 6, 16, 90, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LISTBOX 1120, 6, 32, 90, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LTEXT "", 1088, 110, 18, 92, 9
  LISTBOX 1121, 110, 32, 92, 68, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  COMBOBOX 1136, 6, 114, 90, 36, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  LTEXT "&Format:", -1, 110, 104, 40, 9
  COMBOBOX 1200, 110, 114, 92, 36, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 208, 6, 50, 14, WS_GROUP
  PUSHBUTTON "Cancel", 2, 208, 24, 50, 14, WS_GROUP
END
)";

// Starts at -1 because 0 is a real choice in the format list; a remaining -1 means the hook never
// saw OK.
int g_format = -1;
bool g_initSawRecord = false;
const OPENFILENAME* g_expected = nullptr;

// Uses only control 1200 and leaves the file and folder lists to the form. OK is noted but
// returned as FALSE, so the form goes on to handle it.
UINT FileHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_initSawRecord = LParamTo<OPENFILENAME>(lParam) == g_expected;
    for (const char* s : {"Page", "Metafile"}) SendDlgItemMessage(dlg, 1200, CB_ADDSTRING, 0, PtrToLParam(s));
    // Selected after the strings are added, since an empty list has nothing to select.
    SendDlgItemMessage(dlg, 1200, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK)
    g_format = static_cast<int>(SendDlgItemMessage(dlg, 1200, CB_GETCURSEL, 0, 0));
  return FALSE;
}

// Builds a small real folder tree for the form to list: one file of each type, and a subfolder
// holding another model. The OPENFILENAME points at members, which live as long as the test does.
class FileForms : public testing::Test {
 protected:
  void SetUp() override {
    g_format = -1;
    g_initSawRecord = false;
    dir_ = std::filesystem::path(std::getenv("QUORVEL_WINDIR")) / "files";
    // Creates both levels and accepts folders that already exist, as they do when an earlier test
    // has run.
    std::filesystem::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "model.qvd") << "x";
    std::ofstream(dir_ / "notes.txt") << "x";
    std::ofstream(dir_ / "sub" / "inner.qvd") << "x";
    instance_ = RegisterModule("FILEFORMS", "fileforms");
    static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(600), kTemplate600, sizeof kTemplate600 - 1}};
    AddModuleResources(instance_, ResourceTable{nullptr, 0, data, 1});
    // Kept as a member because lpstrInitialDir stores a pointer to its characters.
    dirText_ = dir_.string();
    ofn_ = OPENFILENAME{};
    ofn_.lStructSize = sizeof(OPENFILENAME);
    ofn_.hInstance = instance_;
    ofn_.lpstrFilter = "Models (*.qvd)\0*.qvd\0Text (*.txt)\0*.txt\0\0";
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrInitialDir = dirText_.c_str();
    ofn_.lpstrTitle = "File Export";
    ofn_.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    ofn_.lpfnHook = FileHook;
    ofn_.lpTemplateName = MAKEINTRESOURCE(600);
    // Lets the hook confirm that it was given this very record.
    g_expected = &ofn_;
  }
  harness::Session session_;
  std::filesystem::path dir_;
  std::string dirText_;
  HINSTANCE instance_ = 0;
  // Zeroed for each test, so no name is proposed and the name field starts with the type's
  // pattern.
  char file_[260] = {};
  OPENFILENAME ofn_{};
};

TEST_F(FileForms, ListsFollowTypeAndFolderAndTheHookSeesItsControls) {
  AnswerDialog(MAKEINTRESOURCE(600), [](HWND dlg) {
    EXPECT_EQ(harness::Text(dlg), "File Export");
    EXPECT_EQ(harness::ItemText(dlg, kFileName), "*.qvd");
    // The text file is filtered out, and inner.qvd is absent because subfolders are not searched.
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kFileList)), (std::vector<std::string>{"model.qvd"}));
    // Folders are shown in brackets, with the parent as an entry of its own.
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kDirList)), (std::vector<std::string>{"[..]", "[sub]"}));
    // The combo box counts from 0 and nFilterIndex from 1, so item 1 here becomes filter index 2
    // in the answer.
    harness::PickComboItem(dlg, kFileTypes, 1);
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kFileList)), (std::vector<std::string>{"notes.txt"}));
    harness::SelectListItem(dlg, kFileList, 0);
    // Picking a file replaces the pattern in the name field, and OK then takes the name from
    // there.
    EXPECT_EQ(harness::ItemText(dlg, kFileName), "notes.txt");
    harness::PickComboItem(dlg, 1200, 1);  // the program's own list
    harness::Press(dlg, IDOK);
  }, 1);
  FileDialogAnswer answer;
  // The dialog's script above runs inside this call, so the hook's globals and the answer are
  // checked only afterwards.
  ASSERT_TRUE(RunFileDialogForm(&ofn_, FileDialogKind::Open, &answer));
  EXPECT_TRUE(g_initSawRecord);
  EXPECT_EQ(g_format, 1);
  EXPECT_FALSE(answer.cancel);
  // The answer is a full path, although only the bare name was shown. Comparing as paths ignores
  // differences in separator spelling that the platform treats as equal.
  EXPECT_EQ(std::filesystem::path(answer.name), dir_ / "notes.txt");
  EXPECT_EQ(answer.filterIndex, 2u);
}

TEST_F(FileForms, FolderChangeWildcardsAndTheOverwriteQuestion) {
  ofn_.Flags |= OFN_OVERWRITEPROMPT;
  // The newest answer is used first: No, then Yes.
  AnswerMessageBox("model.qvd already exists.", IDYES, 1);
  AnswerMessageBox("model.qvd already exists.", IDNO, 1);
  AnswerDialog(MAKEINTRESOURCE(600), [](HWND dlg) {
    // A folder's name typed as the file name is opened instead of being returned, so the dialog
    // stays up.
    harness::SetText(dlg, kFileName, "sub");
    harness::Press(dlg, IDOK);  // opens the folder
    // The pattern "*.qvd" is still in force after the folder changes.
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kFileList)), (std::vector<std::string>{"inner.qvd"}));
    // Back to the starting folder, where the remaining steps expect model.qvd.
    harness::SetText(dlg, kFileName, "..");
    harness::Press(dlg, IDOK);
    harness::SetText(dlg, kFileName, "*.*");
    harness::Press(dlg, IDOK);  // a new pattern lists every file
    // These are model.qvd and notes.txt; the subfolder belongs to the other list and is not
    // counted.
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kFileList)).size(), 2u);
    harness::SetText(dlg, kFileName, "model.qvd");
    harness::Press(dlg, IDOK);  // No: stays open
    EXPECT_TRUE(IsWindow(dlg));
    // The name is still in the field after the refusal, so pressing OK again repeats the question.
    harness::Press(dlg, IDOK);  // Yes
  }, 1);
  FileDialogAnswer answer;
  ASSERT_TRUE(RunFileDialogForm(&ofn_, FileDialogKind::Save, &answer));
  // One box for each OK press on the existing file.
  EXPECT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_FALSE(answer.cancel);
  EXPECT_TRUE(answer.replaceExisting);
  EXPECT_EQ(std::filesystem::path(answer.name), dir_ / "model.qvd");
}

TEST_F(FileForms, CancelAndNoTemplate) {
  AnswerDialog(MAKEINTRESOURCE(600), [](HWND dlg) { harness::Press(dlg, IDCANCEL); }, 1);
  FileDialogAnswer answer;
  // The return value says that the form ran, and answer.cancel says how it ended, so a cancelled
  // dialog still returns true.
  ASSERT_TRUE(RunFileDialogForm(&ofn_, FileDialogKind::Open, &answer));
  EXPECT_TRUE(answer.cancel);
  ofn_.Flags &= ~OFN_ENABLETEMPLATE;
  // Without a template the form declines to run, so no dialog answer is queued for this call.
  EXPECT_FALSE(RunFileDialogForm(&ofn_, FileDialogKind::Open, &answer));
}

}  // namespace

// The print dialogs' own forms: the program's template 610 run with its
// hook, which sees WM_INITDIALOG with the record and the standard ids; the
// page range, selection and copies taken back; the setup form.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/commdlg/dialog_forms.h"
#include "tests/harness/harness.h"

using namespace win;
using namespace win::forms;

namespace {

const char kPrint610[] = R"(DIALOG 610 36, 24, 240, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print"
FONT 8, "Helv"
BEGIN
  LTEXT "Printer:", -1, 6, 6, 40, 9
  LTEXT "System Default", 1088, 48, 6, 120, 9
  GROUPBOX "Print Range", -1, 6, 20, 124, 70
  AUTORADIOBUTTON "&All", 1056, 12, 32, 60, 12, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "Cu&rrent Page", 1057, 12, 46, 60, 12
  AUTORADIOBUTTON "&Pages", 1058, 12, 60, 60, 12
  RTEXT "&From:", 1089, 18, 76, 20, 9
  EDITTEXT 1152, 40, 74, 26, 12, ES_RIGHT | WS_TABSTOP | WS_GROUP
  RTEXT "&To:", 1090, 70, 76, 16, 9
  EDITTEXT 1153, 88, 74, 26, 12, ES_RIGHT | WS_TABSTOP
  LTEXT "&Copies:", -1, 136, 76, 30, 9
  EDITTEXT 1154, 168, 74, 24, 12, ES_RIGHT | WS_TABSTOP
  AUTOCHECKBOX "Print to Fi&le", 1040, 6, 96, 80, 12, WS_TABSTOP
  AUTOCHECKBOX "Collate Cop&ies", 1041, 96, 96, 80, 12, WS_TABSTOP
  AUTOCHECKBOX "Scal&e to Fit", 640, 6, 110, 80, 12, WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 190, 6, 42, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 190, 24, 42, 14, WS_TABSTOP
  PUSHBUTTON "&Setup...", 1024, 190, 46, 42, 14, WS_TABSTOP
END
)";

struct HookLog {
  bool initSawRecord = false;
  bool sawOk = false;
  bool sawSetup = false;
  int scaleToFit = -1;
} g_log;
PRINTDLG* g_expected = nullptr;

UINT PrintHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_log.initSawRecord = LParamTo<PRINTDLG>(lParam) == g_expected;
    CheckDlgButton(dlg, 640, 1);  // the program's own check box
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    g_log.sawOk = true;
    g_log.scaleToFit = static_cast<int>(IsDlgButtonChecked(dlg, 640));
  }
  if (message == WM_COMMAND && wParam == 1024) g_log.sawSetup = true;
  return FALSE;
}

class PrintForms : public testing::Test {
 protected:
  void SetUp() override {
    g_log = HookLog{};
    instance_ = RegisterModule("PRINTFORMS", "printforms");
    static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(610), kPrint610, sizeof kPrint610 - 1}};
    AddModuleResources(instance_, ResourceTable{nullptr, 0, data, 1});
    InstallDialogForms();
    pd_ = PRINTDLG{};
    pd_.lStructSize = sizeof(PRINTDLG);
    pd_.hInstance = instance_;
    pd_.Flags = PD_RETURNIC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE | PD_USEDEVMODECOPIES |
                PD_HIDEPRINTTOFILE | PD_PAGENUMS;
    pd_.nFromPage = 1;
    pd_.nToPage = 4;
    pd_.nMinPage = 1;
    pd_.nMaxPage = 9999;
    pd_.lpfnPrintHook = PrintHook;
    pd_.lpPrintTemplateName = MAKEINTRESOURCE(610);
    g_expected = &pd_;
  }
  void TearDown() override {
    RemoveDialogForms();
    if (pd_.hDC) DeleteDC(pd_.hDC);
    if (pd_.hDevMode) GlobalFree(pd_.hDevMode);
    if (pd_.hDevNames) GlobalFree(pd_.hDevNames);
  }
  harness::Session session_;
  HINSTANCE instance_ = 0;
  PRINTDLG pd_{};
};

DEVMODE DevModeOf(HGLOBAL block) {
  DEVMODE dm{};
  std::memcpy(&dm, GlobalLock(block), sizeof dm);
  GlobalUnlock(block);
  return dm;
}

TEST_F(PrintForms, TemplateWithHookTakesRangeAndCopies) {
  AnswerDialog(MAKEINTRESOURCE(610), [](HWND dlg) {
    // The record's range and flags are in the standard controls.
    EXPECT_EQ(IsDlgButtonChecked(dlg, kPrintPages), 1u);
    EXPECT_EQ(harness::ItemText(dlg, kPrintFrom), "1");
    EXPECT_EQ(harness::ItemText(dlg, kPrintTo), "4");
    EXPECT_FALSE(harness::Visible(GetDlgItem(dlg, kPrintToFile)));
    harness::SetText(dlg, kPrintFrom, "2");
    harness::SetText(dlg, kPrintTo, "3");
    harness::SetText(dlg, kPrintCopies, "2");
    harness::ClickButton(dlg, kPrintCollate);
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_TRUE(g_log.initSawRecord);
  EXPECT_TRUE(g_log.sawOk);
  EXPECT_EQ(g_log.scaleToFit, 1);
  EXPECT_EQ(pd_.nFromPage, 2u);
  EXPECT_EQ(pd_.nToPage, 3u);
  EXPECT_TRUE(pd_.Flags & PD_PAGENUMS);
  EXPECT_TRUE(pd_.Flags & PD_COLLATE);
  // Device-mode copies: the count is in the device mode, 1 in the record.
  EXPECT_EQ(DevModeOf(pd_.hDevMode).dmCopies, 2);
  EXPECT_EQ(pd_.nCopies, 1u);
  EXPECT_TRUE(pd_.hDC);
}

TEST_F(PrintForms, SelectionAndABadRangeRefusedUntilFixed) {
  AnswerMessageBox("not within the page range", IDOK, 1);
  AnswerDialog(MAKEINTRESOURCE(610), [](HWND dlg) {
    harness::SetText(dlg, kPrintFrom, "5");
    harness::SetText(dlg, kPrintTo, "3");
    harness::Press(dlg, IDOK);  // refused: from after to
    EXPECT_TRUE(IsWindow(dlg));
    harness::ClickButton(dlg, kPrintSelection);
    EXPECT_FALSE(harness::Enabled(GetDlgItem(dlg, kPrintFrom)));
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(PrintDlg(&pd_));
  EXPECT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_TRUE(pd_.Flags & PD_SELECTION);
  EXPECT_FALSE(pd_.Flags & PD_PAGENUMS);
}

TEST_F(PrintForms, SetupFromThePrintDialogAndCancel) {
  AnswerDialogByCaption("Print Setup", [](HWND dlg) {
    harness::ClickButton(dlg, kSetupLandscape);
    harness::PickComboItem(dlg, kSetupPaper, 1);
    harness::Press(dlg, IDOK);
  }, 1);
  AnswerDialog(MAKEINTRESOURCE(610), [](HWND dlg) {
    harness::Press(dlg, kPrintSetupButton);
    harness::Press(dlg, IDCANCEL);
  }, 1);
  EXPECT_FALSE(PrintDlg(&pd_));
  EXPECT_TRUE(g_log.sawSetup);
  ASSERT_TRUE(pd_.hDevMode);
  DEVMODE dm = DevModeOf(pd_.hDevMode);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
}

TEST_F(PrintForms, PlainPrintSetupUsesTheBuiltInForm) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof(PRINTDLG);
  pd.Flags = PD_PRINTSETUP;
  AnswerDialogByCaption("Print Setup", [](HWND dlg) {
    EXPECT_EQ(IsDlgButtonChecked(dlg, kSetupPortrait), 1u);
    harness::ClickButton(dlg, kSetupLandscape);
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(DevModeOf(pd.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

}  // namespace

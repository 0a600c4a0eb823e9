// The print dialogs' own forms: the program's template 610 run with its
// hook, which sees WM_INITDIALOG with the record and the standard ids; the
// page range, selection and copies taken back; the setup form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/dialog_forms.h"
#include "tests/harness/harness.h"
#include "tests/platform/print_form_fixtures.h"

using namespace win;
using namespace win::forms;
using print_form_tests::DevModeOf;
using print_form_tests::kPrint610;

namespace {

// Runs PrintDlg with scripted answers and checks what the PRINTDLG record holds afterwards. The
// answers must be registered before the call, because PrintDlg does not return until its dialogs
// are closed. The fixture fills one record that names template 610 and a hook; the hook leaves
// what it saw in g_log, which tests read once PrintDlg is back. SetUp resets both for each test,
// and TearDown frees what the dialogs put into the fixture's record. Tests that use a record of
// their own free its blocks themselves.
struct HookLog {
  bool initSawRecord = false;
  bool sawOk = false;
  bool sawSetup = false;
  int scaleToFit = -1;
} g_log;
// The hook is a plain function with no context argument, so the record it should be given is kept
// here. SetUp points it at pd_ before a dialog can run.
PRINTDLG* g_expected = nullptr;

UINT PrintHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // This compares addresses, so a copy of the record with equal contents would not pass.
    g_log.initSawRecord = LParamTo<PRINTDLG>(lParam) == g_expected;
    CheckDlgButton(dlg, 640, 1);  // the program's own check box
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    g_log.sawOk = true;
    // Read while the dialog and its controls still exist. The box was checked at WM_INITDIALOG, so
    // 1 is expected; a scaleToFit of -1 means OK never reached the hook.
    g_log.scaleToFit = static_cast<int>(IsDlgButtonChecked(dlg, 640));
  }
  if (message == WM_COMMAND && wParam == 1024) g_log.sawSetup = true;
  // FALSE lets the dialog handle the message too: OK still reads the controls and Setup still
  // opens its form.
  return FALSE;
}

class PrintForms : public testing::Test {
 protected:
  void SetUp() override {
    g_log = HookLog{};
    instance_ = RegisterModule("PRINTFORMS", "printforms");
    // The resource table gets the array's address, so the array is static and outlives SetUp. The
    // count of 1 passed below must follow its size.
    static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(610), kPrint610, sizeof kPrint610 - 1}};
    AddModuleResources(instance_, ResourceTable{nullptr, 0, data, 1});
    InstallDialogForms();
    pd_ = PRINTDLG{};
    pd_.lStructSize = sizeof(PRINTDLG);
    pd_.hInstance = instance_;
    // The template and hook fields set below count only because of their enable flags.
    // PD_USEDEVMODECOPIES sends the copy count to the device mode, and PD_PAGENUMS starts the
    // dialog on the page range.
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
    // PrintDlg leaves the context and both global blocks to the caller. A handle is still 0 if no
    // dialog filled it, and a cancelled Print dialog can leave a device mode, so each is tested by
    // itself.
    if (pd_.hDC) DeleteDC(pd_.hDC);
    if (pd_.hDevMode) GlobalFree(pd_.hDevMode);
    if (pd_.hDevNames) GlobalFree(pd_.hDevNames);
  }
  harness::Session session_;
  HINSTANCE instance_ = 0;
  PRINTDLG pd_{};
};


TEST_F(PrintForms, TemplateWithHookTakesRangeAndCopies) {
  AnswerDialog(MAKEINTRESOURCE(610), [](HWND dlg) {
    // The record's range and flags are in the standard controls.
    EXPECT_EQ(IsDlgButtonChecked(dlg, kPrintPages), 1u);
    EXPECT_EQ(harness::ItemText(dlg, kPrintFrom), "1");
    EXPECT_EQ(harness::ItemText(dlg, kPrintTo), "4");
    EXPECT_FALSE(harness::Visible(GetDlgItem(dlg, kPrintToFile)));
    EXPECT_EQ(harness::ItemText(dlg, kPrinterName), "System Default (PDF Printer on FILE:)");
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
  // The message box opens inside the first press of OK, so its answer must be waiting by then.
  AnswerMessageBox("not within the page range", IDOK, 1);
  AnswerDialog(MAKEINTRESOURCE(610), [](HWND dlg) {
    // Both 5 and 3 lie within 1 to 9999, so it is their order alone that is refused.
    harness::SetText(dlg, kPrintFrom, "5");
    harness::SetText(dlg, kPrintTo, "3");
    harness::Press(dlg, IDOK);  // refused: from after to
    EXPECT_TRUE(IsWindow(dlg));
    harness::ClickButton(dlg, kPrintSelection);
    EXPECT_FALSE(harness::Enabled(GetDlgItem(dlg, kPrintFrom)));
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(PrintDlg(&pd_));
  // The fields still hold 5 and 3 at the second OK, so a single box shows that the range is not
  // checked while Selection is chosen.
  EXPECT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_TRUE(pd_.Flags & PD_SELECTION);
  EXPECT_FALSE(pd_.Flags & PD_PAGENUMS);
}

TEST_F(PrintForms, SetupFromThePrintDialogAndCancel) {
  // Pressing Setup in the Print dialog's answer opens this form as a nested modal dialog, so both
  // answers are registered before PrintDlg starts.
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
  // Cancel makes PrintDlg return FALSE, yet what Print Setup accepted with OK stays in the record.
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
  // TearDown frees only the handles in pd_, so this local record's blocks are freed here.
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

// A record naming a printer that is not here: Print Setup offers the
// default printer, and OK gives the record the default's names and mode.
TEST_F(PrintForms, SetupOfAPrinterGoneFallsBackToTheDefault) {
  // Replacing the flags also switches off the hook and template 610, so the built-in setup form
  // runs.
  pd_.Flags = PD_PRINTSETUP;
  pd_.hDevNames = MakeDevNamesBlock(kSystemPrinterDriver, "Gone Printer", kSystemPrinterPort, 0);
  DEVMODE gone{};
  std::strcpy(gone.dmDeviceName, "Gone Printer");
  // Landscape and A3 both differ from the default's portrait and Letter, so the last checks show
  // that the whole mode was replaced, not just the printer's name.
  gone.dmOrientation = DMORIENT_LANDSCAPE;
  gone.dmPaperSize = DMPAPER_A3;
  pd_.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof gone);
  std::memcpy(GlobalLock(pd_.hDevMode), &gone, sizeof gone);
  GlobalUnlock(pd_.hDevMode);
  AnswerDialogByCaption("Print Setup", [](HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kSetupDefaultPrinter), 1);
    EXPECT_EQ(harness::Checked(dlg, kSetupSpecificPrinter), 0);
    std::vector<std::string> printers = harness::ListItems(GetDlgItem(dlg, kSetupPrinterList));
    // A failed ASSERT returns from the lambda only, before OK is pressed.
    ASSERT_FALSE(printers.empty());
    EXPECT_EQ(printers.front(), "PDF Printer on FILE:");
    EXPECT_EQ(harness::Checked(dlg, kSetupPortrait), 1) << "the default printer's own mode";
    EXPECT_FALSE(ChoosePrinter(dlg, "Gone Printer"));
    harness::Press(dlg, IDOK);
  }, 1);
  ASSERT_TRUE(PrintDlg(&pd_));
  const char* names = static_cast<const char*>(GlobalLock(pd_.hDevNames));
  DEVNAMES dn;
  // The offsets in DEVNAMES count from the start of the block, so they are added to names, which
  // may be used only until GlobalUnlock.
  std::memcpy(&dn, names, sizeof dn);
  EXPECT_STREQ(names + dn.wDriverOffset, kPdfPrinterDriver);
  EXPECT_STREQ(names + dn.wDeviceOffset, kPdfPrinterDevice);
  EXPECT_STREQ(names + dn.wOutputOffset, kPdfPrinterPort);
  EXPECT_EQ(dn.wDefault, DN_DEFAULTPRN);
  GlobalUnlock(pd_.hDevNames);
  DEVMODE dm = DevModeOf(pd_.hDevMode);
  EXPECT_STREQ(dm.dmDeviceName, kPdfPrinterDevice);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
}

// A headless answer naming a printer: one not there is refused as such.
TEST_F(PrintForms, AnswerNamingAPrinter) {
  // TearDown calls RemoveDialogForms again, so it has to accept a second call.
  RemoveDialogForms();
  AnswerPrintDlgWithPrinter("no such printer");
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND);
  // The case differs from the device name on purpose: printer names match without regard to case.
  // The record from the failed call is used again.
  AnswerPrintDlgWithPrinter("pdf printer");
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_STREQ(DevModeOf(pd.hDevMode).dmDeviceName, kPdfPrinterDevice);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

}  // namespace

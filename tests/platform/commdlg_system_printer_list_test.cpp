// The print dialogs' forms list the machine's printers: with a private
// print system holding one queue, Print Setup offers the built-in printer
// and the queue as "name on port"; the queue chosen there (or by an
// answer naming it) gives the record its names and its own device mode,
// and the Print dialog shows it and goes back to the default through its
// Setup button. The dialogs run in a child run of this program, which
// sees only the private print system.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/dialog_forms.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "tests/harness/harness.h"
#include "tests/platform/print_form_fixtures.h"
#include "tests/platform/private_cups.h"

using namespace win;
using namespace win::forms;
using print_form_tests::DevModeOf;
using print_form_tests::kPrint610;
using quorvel_tests::ChildQueue;

namespace {

bool g_setupPressed = false;
UINT PrintHook(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && wParam == 1024) g_setupPressed = true;
  return FALSE;
}

struct Names {
  std::string driver, device, port;
  WORD isDefault = 0;
};
Names NamesOf(HGLOBAL block) {
  const char* p = static_cast<const char*>(GlobalLock(block));
  DEVNAMES dn;
  std::memcpy(&dn, p, sizeof dn);
  Names n{p + dn.wDriverOffset, p + dn.wDeviceOffset, p + dn.wOutputOffset, dn.wDefault};
  GlobalUnlock(block);
  return n;
}

TEST(PrinterListChild, SetupAndPrintDialogsOfferTheQueue) {
  const char* queueName = ChildQueue();
  if (!queueName) GTEST_SKIP() << "run by PrinterList.DialogsListAPrivateCupsQueue";
  const std::string queue = queueName;
  const std::string queueEntry = queue + " on " + kSystemPrinterPort;
  harness::Session session;
  HINSTANCE instance = RegisterModule("PRINTLIST", "printlist");
  static const DataResource data[] = {{RT_DIALOG, MAKEINTRESOURCE(610), kPrint610, sizeof kPrint610 - 1}};
  AddModuleResources(instance, ResourceTable{nullptr, 0, data, 1});
  // With a screenshot asked for, the dialogs are on the screen the host
  // shows them on.
  const char* shot = std::getenv("QUORVEL_SETUP_SHOT");
  const bool onScreen = shot && host::HasDisplay() && host::StartHost();
  InstallDialogForms();

  // Print Setup: the default printer first, then the queue; it is chosen
  // by name, turned and given A5, a paper only the machine's printers have.
  AnswerDialogByCaption("Print Setup", [&](HWND dlg) {
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kSetupPrinterList)),
              (std::vector<std::string>{"PDF Printer on FILE:", queueEntry}));
    EXPECT_EQ(harness::ItemText(dlg, kSetupDefaultLine), "(currently PDF Printer on FILE:)");
    EXPECT_EQ(harness::Checked(dlg, kSetupDefaultPrinter), 1);
    EXPECT_EQ(harness::ListItems(GetDlgItem(dlg, kSetupPaper)).size(), 2u) << "the built-in printer's papers";
    EXPECT_FALSE(ChoosePrinter(dlg, "No Such Printer Here"));
    ASSERT_TRUE(ChoosePrinter(dlg, queue));
    EXPECT_EQ(harness::Checked(dlg, kSetupSpecificPrinter), 1);
    EXPECT_EQ(harness::Checked(dlg, kSetupDefaultPrinter), 0);
    std::vector<std::string> papers = harness::ListItems(GetDlgItem(dlg, kSetupPaper));
    ASSERT_EQ(papers.size(), 5u);
    harness::ClickButton(dlg, kSetupLandscape);
    harness::PickComboItem(dlg, kSetupPaper, 4);
    EXPECT_EQ(papers[4], "A5 148 x 210 mm");
    if (onScreen) {
      host::testing::ProcessEvents();
      EXPECT_TRUE(host::testing::SaveScreenshot(dlg, shot));
    }
    harness::Press(dlg, IDOK);
  }, 1);
  PRINTDLG setup{};
  setup.lStructSize = sizeof setup;
  setup.hInstance = instance;
  setup.Flags = PD_PRINTSETUP | PD_RETURNIC;
  ASSERT_TRUE(PrintDlg(&setup));
  Names names = NamesOf(setup.hDevNames);
  EXPECT_EQ(names.driver, kSystemPrinterDriver);
  EXPECT_EQ(names.device, queue);
  EXPECT_EQ(names.port, kSystemPrinterPort);
  EXPECT_EQ(names.isDefault, 0);
  DEVMODE mode = DevModeOf(setup.hDevMode);
  EXPECT_EQ(std::string(mode.dmDeviceName), queue.substr(0, CCHDEVICENAME - 1));
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_A5);
  EXPECT_EQ(mode.dmPaperWidth, 1480) << "the driver made the paper whole";
  ASSERT_TRUE(setup.hDC);
  EXPECT_GT(GetDeviceCaps(setup.hDC, HORZRES), GetDeviceCaps(setup.hDC, VERTRES)) << "landscape";
  DeleteDC(setup.hDC);

  // The Print dialog with the program's template shows the queue; its
  // Setup button opens Print Setup on the queue, which goes back to the
  // default printer, and the Print dialog then shows that.
  AnswerDialogByCaption("Print Setup", [&](HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kSetupSpecificPrinter), 1);
    EXPECT_EQ(harness::ListSelection(GetDlgItem(dlg, kSetupPrinterList)), 1);
    EXPECT_EQ(harness::Checked(dlg, kSetupLandscape), 1) << "the record's own mode";
    harness::ClickButton(dlg, kSetupDefaultPrinter);
    EXPECT_EQ(harness::Checked(dlg, kSetupPortrait), 1) << "the default printer's mode";
    harness::Press(dlg, IDOK);
  }, 1);
  AnswerDialog(MAKEINTRESOURCE(610), [&](HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, kPrinterName), queueEntry);
    harness::Press(dlg, kPrintSetupButton);
    EXPECT_EQ(harness::ItemText(dlg, kPrinterName), "System Default (PDF Printer on FILE:)");
    harness::Press(dlg, IDOK);
  }, 1);
  PRINTDLG print = setup;
  print.hDC = 0;
  print.Flags = PD_RETURNIC | PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
  print.nMinPage = 1;
  print.nMaxPage = 9999;
  print.lpfnPrintHook = PrintHook;
  print.lpPrintTemplateName = MAKEINTRESOURCE(610);
  ASSERT_TRUE(PrintDlg(&print));
  EXPECT_TRUE(g_setupPressed);
  names = NamesOf(print.hDevNames);
  EXPECT_EQ(names.device, kPdfPrinterDevice);
  EXPECT_EQ(names.driver, kPdfPrinterDriver);
  EXPECT_EQ(names.isDefault, DN_DEFAULTPRN);
  EXPECT_STREQ(DevModeOf(print.hDevMode).dmDeviceName, kPdfPrinterDevice);
  if (print.hDC) DeleteDC(print.hDC);

  // A headless answer naming the queue.
  AnswerPrintDlgWithPrinter(queue);
  PRINTDLG named{};
  named.lStructSize = sizeof named;
  ASSERT_TRUE(PrintDlg(&named));
  EXPECT_EQ(NamesOf(named.hDevNames).device, queue);
  EXPECT_EQ(std::string(DevModeOf(named.hDevMode).dmDeviceName), queue.substr(0, CCHDEVICENAME - 1));
  GlobalFree(named.hDevMode);
  GlobalFree(named.hDevNames);
  GlobalFree(print.hDevMode);
  GlobalFree(print.hDevNames);
  RemoveDialogForms();
  if (onScreen) host::StopHost();
}

TEST(PrinterList, DialogsListAPrivateCupsQueue) {
  if (ChildQueue()) GTEST_SKIP();
  std::string queue = "quorvel-list-" + std::to_string(getpid());
  quorvel_tests::PrivateCups cups;
  std::string why = cups.Start(queue);
  if (!why.empty()) GTEST_SKIP() << "no private print system for this test: " << why;
  std::string output;
  EXPECT_TRUE(quorvel_tests::RunChild(cups, queue, "PrinterListChild.*", "printer-list-child.log", &output))
      << output;
}

}  // namespace

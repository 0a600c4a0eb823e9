// The machine's printers: a private print system (its own cupsd, a queue
// on the cups-pdf backend writing into a temporary folder) is started for
// the test, and a page printed through the platform's printing calls to
// that queue arrives as a PDF with the page's text. The printing runs in
// a child run of this program, which sees only the private print system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "tests/platform/private_cups.h"

using namespace win;

namespace {

namespace fs = std::filesystem;
using quorvel_tests::ChildQueue;
using quorvel_tests::PrivateCups;
using quorvel_tests::RunChild;

std::string Profile(const char* section, const char* key) {
  char value[256] = {};
  GetProfileString(section, key, "", value, sizeof value);
  return value;
}

// The child: the queue is one of the platform's printers and prints.
TEST(SystemPrinterChild, PrintsAPageThroughTheQueue) {
  const char* queue = ChildQueue();
  if (!queue) GTEST_SKIP() << "run by SystemPrinter.PrintsThroughAPrivateCupsQueue";
  bool listed = false;
  for (const PrinterDevice& d : EnumPrinterDevices()) {
    if (d.device == queue) {
      listed = true;
      EXPECT_EQ(d.driver, kSystemPrinterDriver);
    }
  }
  EXPECT_TRUE(listed) << queue;
  EXPECT_EQ(EnumPrinterDevices().front().device, kPdfPrinterDevice) << "the built-in printer first";

  // The print dialog lists it in WIN.INI as a program reads its devices;
  // the built-in printer stays the default.
  PRINTDLG def{};
  def.lStructSize = sizeof def;
  def.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlg(&def));
  GlobalFree(def.hDevMode);
  GlobalFree(def.hDevNames);
  EXPECT_EQ(Profile("devices", queue), std::string(kSystemPrinterDriver) + "," + kSystemPrinterPort);
  EXPECT_EQ(Profile("devices", kPdfPrinterDevice), std::string(kPdfPrinterDriver) + "," + kPdfPrinterPort);
  EXPECT_EQ(Profile("windows", "device"),
            std::string(kPdfPrinterDevice) + "," + kPdfPrinterDriver + "," + kPdfPrinterPort);

  // Its driver, loaded by the name its [devices] line gives.
  HINSTANCE driver = LoadLibrary((std::string(kSystemPrinterDriver) + ".DRV").c_str());
  ASSERT_GE(driver, 32);
  auto entry = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, "ExtDeviceMode"));
  ASSERT_NE(entry, nullptr);
  DEVMODE current{};
  EXPECT_EQ(entry(0, driver, &current, queue, kSystemPrinterPort, nullptr, nullptr, DM_OUT_BUFFER), 1);
  EXPECT_STREQ(current.dmDeviceName, std::string(queue).substr(0, CCHDEVICENAME - 1).c_str());
  EXPECT_EQ(entry(0, driver, &current, "No Such Printer Here", kSystemPrinterPort, nullptr, nullptr,
                  DM_OUT_BUFFER),
            -1);
  FreeLibrary(driver);

  // Chosen in the dialog, it brings its own device mode and DC.
  std::string name = queue;
  AnswerPrintDlg([name](PRINTDLG* pd) {
    GlobalFree(pd->hDevNames);
    pd->hDevNames = MakeDevNamesBlock(kSystemPrinterDriver, name.c_str(), kSystemPrinterPort, 0);
    return TRUE;
  });
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDC, 0);
  DEVMODE mode;
  std::memcpy(&mode, GlobalLock(pd.hDevMode), sizeof mode);
  GlobalUnlock(pd.hDevMode);
  EXPECT_EQ(std::string(mode.dmDeviceName), name.substr(0, CCHDEVICENAME - 1));
  HDC dc = pd.hDC;
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  EXPECT_EQ(dpi, mode.dmPrintQuality);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
  // The page in pixels is the paper at the device's resolution.
  EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), mode.dmPaperWidth * dpi / 254, 1);
  EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), mode.dmPaperLength * dpi / 254, 1);
  EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), mode.dmPaperWidth / 10, 1);
  POINT size{};
  EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  EXPECT_EQ(size.x, GetDeviceCaps(dc, HORZRES));

  // Landscape through its device mode: the page turns.
  DEVMODE turned = mode;
  turned.dmFields = DM_ORIENTATION;
  turned.dmOrientation = DMORIENT_LANDSCAPE;
  HDC ic = CreateIC(kSystemPrinterDriver, queue, kSystemPrinterPort, &turned);
  ASSERT_NE(ic, 0);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), GetDeviceCaps(dc, VERTRES));
  DeleteDC(ic);
  // A printer that is not there has no DC.
  EXPECT_EQ(CreateDC(kSystemPrinterDriver, "No Such Printer Here", kSystemPrinterPort, nullptr), 0);
  EXPECT_EQ(PrinterExtDeviceMode(0, nullptr, "No Such Printer Here", nullptr, nullptr, 0), -1);

  DOCINFO info{sizeof(DOCINFO), "Quorvel", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  HFONT font = CreateFont(-dpi / 3, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  Rectangle(dc, dpi / 2, dpi / 2, dpi * 4, dpi * 2);
  TextOut(dc, dpi, dpi, "Quorvel prints on paper", 23);
  SelectObject(dc, old);
  DeleteObject(font);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);

  // A job given up is never sent; one made with the old escapes is.
  DOCINFO dropped{sizeof(DOCINFO), "Dropped", nullptr};
  ASSERT_GT(StartDoc(dc, &dropped), 0);
  ASSERT_GT(StartPage(dc), 0);
  TextOut(dc, dpi, dpi, "Never printed", 13);
  EXPECT_GT(AbortDoc(dc), 0);
  ASSERT_GT(Escape(dc, STARTDOC, 7, "Escaped", nullptr), 0);
  TextOut(dc, dpi, dpi, "Printed by escapes", 18);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

TEST(SystemPrinter, PrintsThroughAPrivateCupsQueue) {
  if (ChildQueue()) GTEST_SKIP();
  std::string queue = "quorvel-test-" + std::to_string(getpid());
  PrivateCups cups;
  std::string why = cups.Start(queue);
  if (!why.empty()) GTEST_SKIP() << "no private print system for this test: " << why;

  std::string output;
  ASSERT_TRUE(RunChild(cups, queue, "SystemPrinterChild.*", "printer-child.log", &output)) << output;

  // The backend writes each PDF a moment after its job is sent, in the
  // order sent: the escapes' job is the last.
  auto textOf = [](const fs::path& pdf) {
    fs::path text = pdf;
    text.replace_extension(".txt");
    if (std::system(("pdftotext '" + pdf.string() + "' '" + text.string() + "'").c_str()) != 0) return std::string();
    std::ifstream words(text);
    return std::string((std::istreambuf_iterator<char>(words)), std::istreambuf_iterator<char>());
  };
  std::vector<std::string> printed;
  for (int i = 0; i < 300; ++i) {
    printed.clear();
    bool last = false;
    for (const auto& entry : fs::directory_iterator(cups.Out())) {
      if (entry.path().extension() != ".pdf" || entry.file_size() == 0) continue;
      std::string words = textOf(entry.path());
      last = last || words.find("Printed by escapes") != std::string::npos;
      printed.push_back(words);
    }
    if (last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(printed.size(), 2u) << "the page and the escapes' page, nothing of the job given up: " << cups.Log()
                                << output;
  std::string all = printed[0] + printed[1];
  EXPECT_NE(all.find("Quorvel prints on paper"), std::string::npos) << all << output;
  EXPECT_NE(all.find("Printed by escapes"), std::string::npos) << all;
  EXPECT_EQ(all.find("Never printed"), std::string::npos) << all;
}

}  // namespace

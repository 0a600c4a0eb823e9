// The printer set-up and the print job through the running program: the
// default printer's page metrics, Print Setup and the Print dialog answered
// as a person would, a document's printer on load, pages printed to the
// PDF printer sheet by sheet or scaled, and Cancel during a job.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/font_table.h"
#include "engine/object_creation.h"
#include "platform/commdlg/dialog_forms.h"
#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi_print.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "platform/kernel/profile_testing.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/print_job.h"
#include "shell/printer_context.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/document_files.h"
#include "store/native_file_format.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::WindowsDirectory;

std::string SetupDevice() {
  std::string name;
  if (auto* s = static_cast<shell::PrinterSetup*>(store::LockDataBlock(shell::GetPrinterSetup()))) {
    name = s->device ? s->device : "";
    store::UnlockDataBlock(shell::GetPrinterSetup());
  }
  return name;
}

// The device mode of the set-up in force; zeroed when there is none.
win::DEVMODE SetupMode() {
  win::DEVMODE mode{};
  if (auto* s = static_cast<shell::PrinterSetup*>(store::LockDataBlock(shell::GetPrinterSetup()))) {
    if (auto* m = static_cast<win::DEVMODE*>(win::GlobalLock(s->deviceMode))) {
      mode = *m;
      win::GlobalUnlock(s->deviceMode);
    }
    store::UnlockDataBlock(shell::GetPrinterSetup());
  }
  return mode;
}

int16_t SetupPaper() { return SetupMode().dmPaperSize; }

std::vector<uint8_t> ModeBytes(int16_t paper) {
  win::DEVMODE m{};
  win::DefaultDevMode(&m);
  m.dmPaperSize = paper;
  const auto* p = reinterpret_cast<const uint8_t*>(&m);
  return {p, p + sizeof m};
}

class PrintingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    DetachMethodLayer();  // the shell's printing alone, without the method's set-up
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Metrics") ==
        std::string::npos) {
      // Portrait letter sheets of 2160 x 2880 for the rest.
      shell::GetUserSettings().PrintOrient = 1;
      shell::DispatchCommand(101, 0, 0);
      UseMargins(144);
    }
    output_ = WindowsDirectory() + "/job.pdf";
    std::filesystem::remove(output_);
    win::SetPdfPrinterOutput(output_.c_str());
  }
  void TearDown() override {
    win::SetPdfPrinterOutput(nullptr);
    win::ClearPrintDlgAnswers();
    ProgramTest::TearDown();
  }
  void UseMargins(int16_t m) {
    shell::DocumentSettings& d = shell::GetDocumentSettings();
    d.MarginLeft = d.MarginRight = d.MarginTop = d.MarginBottom = m;
    shell::ComputePrinterPageMetrics();
  }
  store::ObjectId FirstPage() { return store::GetFirstChild(store::GetPageListHeader(1)); }
  // A new page of across x down default sheets, numbered.
  store::ObjectId AddPage(int16_t number, int across = 1, int down = 1) {
    shell::DispatchCommand(139, 0, 0);
    store::ObjectId page = FirstPage();
    while (store::GetNextSibling(page)) page = store::GetNextSibling(page);
    SizePage(page, number, across, down);
    return page;
  }
  void SizePage(store::ObjectId page, int16_t number, int across, int down) {
    const shell::PrinterPageRecord* r = shell::GetPrinterPageRecord();
    const int w = static_cast<int>(r->sheetWidth) * across, h = static_cast<int>(r->sheetHeight) * down;
    store::ObjectGeometry g;
    store::MakeGeometry(&g, store::IntToFixedCoord(static_cast<int16_t>(w / 2)),
                        store::IntToFixedCoord(static_cast<int16_t>(h / 2)),
                        store::IntToFixedCoord(static_cast<int16_t>(w)),
                        store::IntToFixedCoord(static_cast<int16_t>(h)));
    store::WriteShapeGeometry(page, &g);
    store::SetObjectField(page, store::ObjectField::PageNumber, number);
  }
  // File > Print... answered with OK and the range (0 0 for all pages);
  // the dialog's Scale to Fit box starts from the setting and is kept.
  void AnswerPrint(unsigned from, unsigned to, bool fit = false) {
    shell::GetDocumentSettings().PrintFormat = fit ? 2 : 1;
    win::AnswerPrintDlg([=](win::PRINTDLG* pd) {
      pd->Flags &= ~(win::PD_PAGENUMS | win::PD_SELECTION);
      if (from) {
        pd->Flags |= win::PD_PAGENUMS;
        pd->nFromPage = from;
        pd->nToPage = to;
      }
      return 1;
    });
  }
  int PdfPages() {
    if (!std::filesystem::exists(output_)) return 0;
    std::string command = "pdfinfo '" + output_ + "' 2>/dev/null | grep '^Pages:'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char line[128] = {};
    int pages = -1;
    if (fgets(line, sizeof line, p)) std::sscanf(line, "Pages: %d", &pages);
    pclose(p);
    return pages;
  }
  std::string output_;
};

TEST_F(PrintingTest, DefaultPrinterMetricsFollowMarginsAndCutTheChart) {
  // The settings file's PrintOrient=2 turns the default printer's sheet.
  EXPECT_EQ(SetupDevice(), "PDF Printer");
  UseMargins(144);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetWidth, 2880);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetHeight, 2160);
  EXPECT_EQ(shell::GetPrinterPageRecord()->mostAcross, 5);
  // New goes back to the default printer, now left upright.
  shell::GetUserSettings().PrintOrient = 1;
  shell::DispatchCommand(101, 0, 0);
  struct Case {
    int16_t left, right, top, bottom;
    uint16_t across, down;
    int32_t width, height;
    uint16_t mostAcross, mostDown, keptAcross, keptDown;
  } cases[] = {
      // 2550 x 3300 pixels at 300 dpi: a letter sheet of 2448 x 3168.
      {144, 144, 144, 144, 1, 1, 2160, 2880, 7, 5, 1, 1},
      {288, 0, 72, 72, 2, 3, 2160, 3024, 7, 5, 2, 3},
      // Across 9 is cut to the most and written back; down stays.
      {144, 144, 144, 144, 9, 2, 2160, 2880, 7, 5, 7, 2},
      // Margins that leave an inch or less give way to 144.
      {1100, 1100, 1500, 1500, 1, 1, 2160, 2880, 7, 5, 1, 1},
  };
  for (const Case& c : cases) {
    shell::DocumentSettings& d = shell::GetDocumentSettings();
    d.MarginLeft = c.left;
    d.MarginRight = c.right;
    d.MarginTop = c.top;
    d.MarginBottom = c.bottom;
    d.ChartSize = static_cast<int32_t>((static_cast<uint32_t>(c.across) << 16) | c.down);
    shell::ComputePrinterPageMetrics();
    const shell::PrinterPageRecord* r = shell::GetPrinterPageRecord();
    ASSERT_NE(r, nullptr);
    SCOPED_TRACE(c.left);
    EXPECT_EQ(r->sheetWidth, c.width);
    EXPECT_EQ(r->sheetHeight, c.height);
    EXPECT_EQ(r->mostAcross, c.mostAcross);
    EXPECT_EQ(r->mostDown, c.mostDown);
    EXPECT_EQ(d.ChartSize, static_cast<int32_t>((static_cast<uint32_t>(c.keptAcross) << 16) | c.keptDown));
    uint16_t down = 0, across = 0;
    ASSERT_EQ(shell::GetDefaultSheetCounts(&down, &across), 1);
    EXPECT_EQ(across, c.keptAcross);
    EXPECT_EQ(down, c.keptDown);
  }
}

TEST_F(PrintingTest, WithoutAPrinterTheProgramMeasuresALetterSheetAndAlerts) {
  // No default printer can be had: the display measures, a letter sheet.
  win::testing::FailGlobalAllocAfter(0);
  EXPECT_EQ(shell::OpenDefaultPrinter(), 1);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(shell::GetPrinterSetup(), 0u);
  shell::ComputePrinterPageMetrics();
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetWidth, 2160);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetHeight, 2880);
  win::ClearMessageBoxLog();
  win::AnswerMessageBox("there is no printer installed", win::IDOK, 2);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  ASSERT_EQ(win::MessageBoxLog().size(), 2u);
  for (const win::MessageBoxRecord& box : win::MessageBoxLog()) {
    EXPECT_EQ(box.caption, "Alert");
    EXPECT_EQ(box.text,
              "This document cannot be printed - there is no printer installed.\n"
              "You must install a printer and set it as the default printer within Windows.\n\n"
              "Please refer to your Windows documentation for details.");
  }
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(PrintingTest, PrintSetupTakesTheChosenPaperAndCancelChangesNothing) {
  // Cancel: the same printer, sheet and diagram-changed flag.
  shell::SetDiagramChanged(0);
  win::AnswerPrintDlg([](win::PRINTDLG*) { return 0; });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetWidth, 2160);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);

  // The built-in printer chosen from the list, then A4 (2480 x 3508 pixels).
  win::AnswerPrintDlg([](win::PRINTDLG* pd) {
    EXPECT_TRUE(pd->Flags & win::PD_PRINTSETUP);
    auto* m = static_cast<win::DEVMODE*>(win::GlobalLock(pd->hDevMode));
    m->dmPaperSize = win::DMPAPER_A4;
    m->dmFields |= win::DM_PAPERSIZE;
    win::GlobalUnlock(pd->hDevMode);
    return 1;
  });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  EXPECT_EQ(SetupDevice(), "PDF Printer");
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
  EXPECT_EQ(SetupPaper(), win::DMPAPER_A4);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetWidth, 288 * 2480 / 300 - 288);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetHeight, 288 * 3508 / 300 - 288);

  // The dialog opens on the set-up's own device mode: the same printer
  // chosen from the list again keeps the A4 paper.
  win::AnswerPrintDlgWithPrinter("PDF Printer");
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  EXPECT_EQ(SetupDevice(), "PDF Printer");
  EXPECT_EQ(SetupPaper(), win::DMPAPER_A4);
  EXPECT_EQ(shell::GetPrinterPageRecord()->sheetWidth, 288 * 2480 / 300 - 288);

  // New pages are made of the new sheets, so what is drawn fits what prints.
  store::ObjectGeometry g{};
  shell::GetDefaultPageGeometry(&g);
  const shell::PrinterPageRecord* r = shell::GetPrinterPageRecord();
  EXPECT_EQ(store::FixedCoordToInt(g.width), r->sheetWidth * r->defaultAcross);
  EXPECT_EQ(store::FixedCoordToInt(g.height), r->sheetHeight * r->defaultDown);
}

TEST_F(PrintingTest, DocumentPrinterIsTakenOnlyWhenOursAndWhole) {
  struct Case {
    const char* device;
    const char* driver;
    const char* port;
    std::vector<uint8_t> mode;
    int16_t paper, changed;
  } cases[] = {
      // The document's paper kept: the pages need no new sheets.
      {"PDF Printer", "PDFPRN", "FILE:", ModeBytes(win::DMPAPER_A4), win::DMPAPER_A4, 0},
      {"PDF Printer", "PDFPRN", "FILE:", ModeBytes(win::DMPAPER_LETTER), win::DMPAPER_LETTER, 0},
      // A record shorter than the driver's is not merged.
      {"PDF Printer", "PDFPRN", "FILE:", {9, 0, 0}, win::DMPAPER_LETTER, 1},
      // A port that is not the device's moves to its first port.
      {"PDF Printer", "PDFPRN", "LPT1:", ModeBytes(win::DMPAPER_A4), win::DMPAPER_A4, 0},
      // A device that is not installed, or a driver of someone else's under
      // an installed device's name: the default printer, nothing loaded.
      {"Laser Writer", "LASER", "LPT1:", ModeBytes(win::DMPAPER_A4), win::DMPAPER_LETTER, 1},
      {"PDF Printer", "EVIL", "FILE:", ModeBytes(win::DMPAPER_A4), win::DMPAPER_LETTER, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.driver + " " + c.port);
    const int16_t changed = shell::ApplyPrinterSetup(c.device, c.driver, c.port, c.mode.data(),
                                                     static_cast<uint32_t>(c.mode.size()));
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(SetupDevice(), "PDF Printer");
    EXPECT_EQ(SetupPaper(), c.paper);
    shell::StoredPrinterSetup stored;
    ASSERT_TRUE(shell::GetStoredPrinterSetup(&stored));
    EXPECT_EQ(stored.port, "FILE:");
    EXPECT_EQ(stored.driver, "PDFPRN");
  }
}

// Opening documents that share a printer applies the same set-up each
// time: the context and the font table made for it stay, while another
// paper, or a printer chosen in Print Setup in between, makes them anew.
// The sheet follows the margins and the paper either way.
TEST_F(PrintingTest, SameSetupAppliedAgainKeepsItsContextAndFonts) {
  auto apply = [](int16_t paper) {
    const std::vector<uint8_t> mode = ModeBytes(paper);
    shell::ApplyPrinterSetup("PDF Printer", "PDFPRN", "FILE:", mode.data(), static_cast<uint32_t>(mode.size()));
  };
  struct Context {
    uint32_t serial;
    store::DataHandle fonts;
    int32_t sheetWidth;
    bool operator==(const Context&) const = default;
  };
  auto now = [] {
    return Context{shell::GetPrinterICSerial(), engine::CurrentFontTable().rows,
                   shell::GetPrinterPageRecord()->sheetWidth};
  };
  const int32_t a4 = 288 * 2480 / 300 - 288, letter = 288 * 2550 / 300 - 288;
  apply(win::DMPAPER_A4);
  const Context first = now();
  EXPECT_EQ(first.sheetWidth, a4);
  apply(win::DMPAPER_A4);
  EXPECT_EQ(now(), first) << "the same set-up: nothing made anew";
  EXPECT_EQ(SetupPaper(), win::DMPAPER_A4);

  UseMargins(288);
  apply(win::DMPAPER_A4);
  EXPECT_EQ(now().serial, first.serial);
  EXPECT_EQ(now().sheetWidth, a4 - 288) << "the sheet still follows the margins";
  UseMargins(144);

  apply(win::DMPAPER_LETTER);
  const Context second = now();
  EXPECT_NE(second.serial, first.serial);
  EXPECT_NE(second.fonts, first.fonts);
  EXPECT_EQ(second.sheetWidth, letter);

  // Print Setup makes a context of its own: the set-up applied after it is
  // made anew even though it equals the one applied before.
  win::AnswerPrintDlgWithPrinter("PDF Printer");
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  const uint32_t chosen = shell::GetPrinterICSerial();
  EXPECT_NE(chosen, second.serial);
  apply(win::DMPAPER_LETTER);
  EXPECT_NE(shell::GetPrinterICSerial(), chosen);
  EXPECT_EQ(now().sheetWidth, letter);
}

// The same set-up applied again looks at WIN.INI as it is then: another
// program making the device's only port the null port between two
// documents sends the next one to the default printer, and putting it back
// takes the document's printer again. Whether or not the file's times alone
// tell the change.
TEST_F(PrintingTest, SameSetupAppliedAgainSeesWinIniChangedInBetween) {
  const std::vector<uint8_t> mode = ModeBytes(win::DMPAPER_A4);
  auto apply = [&] {
    shell::ApplyPrinterSetup("PDF Printer", "PDFPRN", "FILE:", mode.data(), static_cast<uint32_t>(mode.size()));
    return SetupPaper();
  };
  const std::string winIni = WindowsDirectory() + "/win.ini";
  auto rewrite = [&](const std::string& text) { std::ofstream(winIni, std::ios::binary | std::ios::trunc) << text; };
  for (int clockShift : {0, 60}) {
    SCOPED_TRACE(clockShift);
    win::testing::ShiftProfileClock(clockShift);
    EXPECT_EQ(apply(), win::DMPAPER_A4);
    EXPECT_EQ(apply(), win::DMPAPER_A4);
    std::ifstream in(winIni, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(before.find("[windows]"), std::string::npos);
    std::string nulled = before;
    nulled.insert(nulled.find("[windows]") + 9, "\nNullPort=FILE:");
    rewrite(nulled);
    EXPECT_EQ(apply(), win::DMPAPER_LETTER) << "no usable port: the default printer";
    rewrite(before);
    EXPECT_EQ(apply(), win::DMPAPER_A4);
  }
  win::testing::ShiftProfileClock(0);
}

// A document that names no printer gets the default printer: opened once,
// its context and fonts serve the next such document, until the default
// would come out otherwise (another orientation setting) or something else
// replaced them (a printer a document names, Print Setup).
TEST_F(PrintingTest, DefaultPrinterOpenedAgainOnlyWhenItWouldDiffer) {
  auto applyNone = [] { return shell::ApplyPrinterSetup("", "", "", nullptr, 0); };
  auto serial = [] { return shell::GetPrinterICSerial(); };
  EXPECT_EQ(applyNone(), 1);
  const uint32_t first = serial();
  const store::DataHandle fonts = engine::CurrentFontTable().rows;
  EXPECT_EQ(applyNone(), 1) << "the sheets are the default's either way";
  EXPECT_EQ(serial(), first);
  EXPECT_EQ(engine::CurrentFontTable().rows, fonts);
  EXPECT_EQ(SetupDevice(), "PDF Printer");

  shell::GetUserSettings().PrintOrient = win::DMORIENT_LANDSCAPE;
  applyNone();
  EXPECT_NE(serial(), first);
  EXPECT_EQ(SetupMode().dmOrientation, win::DMORIENT_LANDSCAPE);
  const uint32_t landscape = serial();

  // A named printer in between, even the same device: the default is
  // opened anew after it.
  const std::vector<uint8_t> mode = ModeBytes(win::DMPAPER_A4);
  shell::ApplyPrinterSetup("PDF Printer", "PDFPRN", "FILE:", mode.data(), static_cast<uint32_t>(mode.size()));
  const uint32_t named = serial();
  EXPECT_NE(named, landscape);
  applyNone();
  EXPECT_NE(serial(), named);
  EXPECT_EQ(SetupPaper(), win::DMPAPER_LETTER);

  win::AnswerPrintDlgWithPrinter("PDF Printer");
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 107));
  const uint32_t chosen = serial();
  applyNone();
  EXPECT_NE(serial(), chosen);
}

TEST_F(PrintingTest, PagesPrintSheetBySheetOrScaledAndMastersAndPalettesNever) {
  store::ObjectId first = FirstPage();
  SizePage(first, 1, 2, 3);
  // Its border shows and prints, so Scale to Fit has the whole page to fit.
  store::SetObjectField(first, store::ObjectField::Flags,
                        store::GetObjectField(first, store::ObjectField::Flags) & ~0x8);
  shell::GetDocumentSettings().PrintPgBorder = 1;
  AddPage(2);
  store::ObjectId palette = AddPage(3);
  store::SetObjectField(palette, store::ObjectField::Flags,
                        store::GetObjectField(palette, store::ObjectField::Flags) | 0x200);
  AddPage(10000);  // a master page
  // Two sheets with nothing to fit: no objects and its border hidden.
  store::ObjectId empty = AddPage(5, 2, 1);
  store::SetObjectField(empty, store::ObjectField::Flags,
                        store::GetObjectField(empty, store::ObjectField::Flags) | 0x8);

  static std::vector<store::ObjectId> printed;
  printed.clear();
  store::SetBeforePrintPageHook([](store::ObjectId page, int16_t) -> int16_t {
    printed.push_back(page);
    return 1;
  });
  // All pages: 6 sheets of the 2 x 3 page, 1 of page 2, 2 of page 5.
  AnswerPrint(0, 0);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  EXPECT_EQ(win::LastPrintedPageCount(), 9);
  if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
    EXPECT_EQ(PdfPages(), 9);
  }
  EXPECT_EQ(printed.size(), 3u);
  EXPECT_TRUE(win::IsWindowEnabled(Frame()));
  EXPECT_EQ(shell::GetPrintProgressWindow(), 0);

  // Scale to Fit puts the big page on one sheet.
  AnswerPrint(1, 1, true);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  EXPECT_EQ(win::LastPrintedPageCount(), 1);
  EXPECT_EQ(shell::GetPrintRange().from, 1);
  EXPECT_EQ(shell::GetPrintRange().all, 0);
  // An empty page has nothing to scale: it prints at true size.
  AnswerPrint(5, 5, true);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  EXPECT_EQ(win::LastPrintedPageCount(), 2);
}

// Each sheet of a 2 x 2 page carries one box, further right on each later
// sheet; the printed sheets, read back from the PDF, must show them in the
// order row by row, each row left to right.
TEST_F(PrintingTest, SheetsPrintRowByRowWithTheirOwnPartOfThePage) {
  store::ObjectId page = FirstPage();
  SizePage(page, 1, 2, 2);
  shell::GetDocumentSettings().PrintPgBorder = 0;
  const shell::PrinterPageRecord* r = shell::GetPrinterPageRecord();
  for (int sheet = 0; sheet < 4; ++sheet) {
    const int i = sheet / 2, j = sheet % 2;
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, store::IntToFixedCoord(static_cast<int16_t>(j * r->sheetWidth + 300 + 300 * sheet)),
                        store::IntToFixedCoord(static_cast<int16_t>(i * r->sheetHeight + 300)),
                        store::IntToFixedCoord(200), store::IntToFixedCoord(200));
    v.shape = store::ShapeCode::Box;
    // Filled solid in the window-text colour (index 16), copied.
    v.lineType = 1;
    v.thickness = store::IntToFixedCoord(4);
    v.fill = 1;
    v.color = 0x10100008u;
    ASSERT_NE(engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, 0), 0u);
  }
  AnswerPrint(0, 0);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  ASSERT_EQ(win::LastPrintedPageCount(), 4);
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm to read the sheets";
  // At 20 dots per inch the box of sheet s begins near
  // 20 x (0.5 + (200 + 300 s) / 288) from the sheet's left edge.
  const std::string base = WindowsDirectory() + "/sheet";
  const std::string command = "pdftoppm -r 20 -gray '" + output_ + "' '" + base + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int sheet = 0; sheet < 4; ++sheet) {
    SCOPED_TRACE(sheet);
    const std::string file = base + "-" + std::to_string(sheet + 1) + ".pgm";
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    int w = 0, h = 0, maxValue = 0;
    ASSERT_EQ(std::fscanf(f, "P5 %d %d %d", &w, &h, &maxValue), 3);
    std::fgetc(f);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h);
    ASSERT_EQ(std::fread(pixels.data(), 1, pixels.size(), f), pixels.size());
    std::fclose(f);
    int leftmost = w;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pixels[static_cast<size_t>(y) * w + x] < 128) leftmost = std::min(leftmost, x);
    const int expected = static_cast<int>(20 * (0.5 + (200.0 + 300.0 * sheet) / 288));
    EXPECT_NEAR(leftmost, expected, 2);
  }
}

TEST_F(PrintingTest, RangeIsOrderedAndBorderFlagsSurviveAPrint) {
  for (int16_t n = 2; n <= 8; ++n) AddPage(n);
  static std::vector<int32_t> numbers, flagsSeen;
  numbers.clear();
  flagsSeen.clear();
  store::SetBeforePrintPageHook([](store::ObjectId page, int16_t) -> int16_t {
    numbers.push_back(store::GetObjectField(page, store::ObjectField::PageNumber));
    flagsSeen.push_back(store::GetObjectField(page, store::ObjectField::Flags) & 0x8);
    return 1;
  });
  shell::GetDocumentSettings().PrintPgBorder = 0;
  const int32_t before = store::GetObjectField(FirstPage(), store::ObjectField::Flags);
  store::BlockHandle range = store::AllocHandle(4);
  static_cast<uint16_t*>(store::GetHandleData(range))[0] = 7;
  static_cast<uint16_t*>(store::GetHandleData(range))[1] = 3;
  shell::PrintDocument(2, range);
  store::FreeHandle(range);
  EXPECT_EQ(numbers, (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(flagsSeen, (std::vector<int32_t>{8, 8, 8, 8, 8}));
  EXPECT_EQ(win::LastPrintedPageCount(), 5);

  // A list without its terminator is read only as far as its handle goes.
  numbers.clear();
  store::BlockHandle list = store::AllocHandle(4);
  static_cast<uint16_t*>(store::GetHandleData(list))[0] = 1;
  static_cast<uint16_t*>(store::GetHandleData(list))[1] = 8;
  shell::PrintDocument(3, list);
  store::FreeHandle(list);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 8}));
  EXPECT_EQ(store::GetObjectField(FirstPage(), store::ObjectField::Flags), before);
}

TEST_F(PrintingTest, AnOpenedDocumentPrintsFromItsFirstPageAgain) {
  const std::string host = WindowsDirectory() + "/range.qvd";
  char path[128], title[128] = {}, dir[128] = {};
  std::strcpy(path, win::ProgramPathOf(host).c_str());
  ASSERT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, dir, 0, nullptr, 0), 0);
  shell::GetPrintRange() = shell::PrintRange{3, 5, 0, 1};
  win::HFILE file = 0;
  ASSERT_EQ(store::LoadDiagramFile(path, &file, store::kLoadWholeDiagram), 0);
  const shell::PrintRange r = shell::GetPrintRange();
  EXPECT_EQ(r.from, 1);
  EXPECT_EQ(r.to, 999);
  EXPECT_EQ(r.all, 1);
  EXPECT_EQ(r.current, 0);
}

TEST_F(PrintingTest, CancelStopsTheJobWithoutEndingTheDocument) {
  AddPage(2);
  AddPage(3);
  shell::GetDocumentSettings().PrintPgStruct = 1;
  static int pagesStarted;
  static std::string device, port;
  pagesStarted = 0;
  store::SetBeforePrintPageHook([](store::ObjectId, int16_t) -> int16_t {
    // The person reads the progress dialog and presses its Cancel while
    // page 1 prints.
    if (++pagesStarted == 1) {
      win::HWND progress = shell::GetPrintProgressWindow();
      device = harness::ItemText(progress, 1089);
      port = harness::ItemText(progress, 1090);
      harness::Press(progress, win::IDCANCEL);
    }
    return 1;
  });
  AnswerPrint(0, 0);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  EXPECT_EQ(pagesStarted, 1);
  EXPECT_EQ(device, "PDF Printer");
  EXPECT_EQ(port, " on FILE:");
  // Aborted: the job's file is gone and no document was finished.
  EXPECT_FALSE(std::filesystem::exists(output_));
  EXPECT_TRUE(win::IsWindowEnabled(Frame()));
}

TEST_F(PrintingTest, PrintDialogShowsAndReturnsTheProgramsOptions) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  d.PrintFormat = 2;
  d.PrintPgBorder = 1;
  d.PrintPgStruct = 0;
  // The real form with template 610: the hook checks the boxes from the
  // settings, the person changes them and presses OK.
  win::AnswerPrintDlg(win::forms::RunPrintDialogForm);
  harness::AnswerDialog(win::MAKEINTRESOURCE(610), [](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, 640), 1);
    EXPECT_EQ(harness::Checked(dlg, 641), 1);
    EXPECT_EQ(harness::Checked(dlg, 642), 0);
    harness::ClickButton(dlg, 640);
    harness::ClickButton(dlg, 642);
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(shell::RunPrintDialog(), 1);
  EXPECT_EQ(d.PrintFormat, 1);
  EXPECT_EQ(d.PrintPgBorder, 1);
  EXPECT_EQ(d.PrintPgStruct, 1);
}

}  // namespace

// A print job lays the texts of every page it prints out for the printer;
// afterwards each page window's page is laid out for the screen again and
// redrawn, windowed pages printed or not.
TEST_F(PrintingTest, EveryPageWindowIsLaidOutAgainAfterAJob) {
  SizePage(FirstPage(), 1, 1, 1);
  store::ObjectId second = AddPage(2);
  std::vector<store::ObjectId> windowed;
  for (store::ObjectId p = FirstPage(); p != 0; p = store::GetNextSibling(p))
    if (shell::FindPageWindow(p) != 0) windowed.push_back(p);
  ASSERT_FALSE(windowed.empty());
  ASSERT_NE(std::find(windowed.begin(), windowed.end(), second), windowed.end());
  for (store::ObjectId p : windowed) store::SetObjectField(p, store::ObjectField::TextsLaidOut, 0);
  AnswerPrint(1, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  EXPECT_EQ(win::LastPrintedPageCount(), 1);
  for (store::ObjectId p : windowed) EXPECT_EQ(store::GetObjectField(p, store::ObjectField::TextsLaidOut), 1) << p;
}

// Printing: the PDF printer's contexts, device modes, jobs and the print
// dialog; and a window of every primitive, saved, recorded and printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_list_testing.h"
#include "platform/gdi/window_surface.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_testing.h"
#include "platform/user/user.h"

using namespace win;

namespace {

// QUORVEL_WINDIR must be set before the tests run, since building a std::string from the null that
// getenv gives otherwise is undefined. The same directory holds the win.ini that the last test
// edits by hand.
std::string TempPath(const char* name) {
  return std::string(std::getenv("QUORVEL_WINDIR")) + "/" + name;
}

// A missing file comes back as an empty string and not as an error, so a job that wrote nothing
// shows up as zero pages or a missing "%PDF" prefix in the caller.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int PdfPages(const std::string& pdf) {
  // The lookahead keeps the page tree's "/Type /Pages" node out of the count. The search runs over
  // the raw bytes, so it counts page objects that stand uncompressed in the file.
  std::regex page("/Type\\s*/Page(?![s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                                        std::sregex_iterator()));
}

// The page's MediaBox in points.
bool PdfMediaBox(const std::string& pdf, double* w, double* h) {
  std::smatch m;
  // Matches a box with its origin at 0 0 and takes the first one in the file. With no match the
  // function returns false and leaves *w and *h as they were.
  std::regex box("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]");
  if (!std::regex_search(pdf, m, box)) return false;
  *w = std::stod(m[1]);
  *h = std::stod(m[2]);
  return true;
}

TEST(Printer, InformationContextHasTheBuiltInPrintersCaps) {
  HDC ic = CreateIC(kPdfPrinterDriver, kPdfPrinterDevice, kPdfPrinterPort, nullptr);
  ASSERT_NE(ic, 0);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
  // Letter paper at 300 dots per inch: 8.5 * 300 = 2550 across and 11 * 300 = 3300 down.
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 2550);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 3300);
  EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASPRINTER);
  // The offset starts at 1,1 so that the zero expected below can come only from the escape writing
  // it.
  POINT size{}, offset{1, 1};
  EXPECT_EQ(Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  EXPECT_EQ(Escape(ic, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
  EXPECT_EQ(size.x, 2550);
  EXPECT_EQ(size.y, 3300);
  EXPECT_EQ(offset.x, 0);
  DeleteDC(ic);
  DEVMODE a4;
  // Fills the whole record first, so that changing the paper and orientation leaves the other
  // fields valid.
  DefaultDevMode(&a4);
  a4.dmPaperSize = DMPAPER_A4;
  a4.dmOrientation = DMORIENT_LANDSCAPE;
  ic = CreateIC(nullptr, kPdfPrinterDevice, nullptr, &a4);
  // A4 turned on its side is 297 mm wide: 297 / 25.4 * 300 = 3507.9, rounded to 3508. The 210 mm
  // height gives 2480 in the same way. HORZSIZE is in millimetres, so it gives 297 itself.
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 3508);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 2480);
  EXPECT_EQ(GetDeviceCaps(ic, HORZSIZE), 297);
  DeleteDC(ic);
  EXPECT_EQ(CreateIC("NOSUCH", "No Printer", "LPT1:", nullptr), 0);
  HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  DeleteDC(screen);
}

TEST(Printer, DriverDeviceModeMergesAndKeepsTheCurrentMode) {
  // With a mode of 0 and no buffers the call answers with the number of bytes a caller must set
  // aside for a device mode.
  EXPECT_EQ(PdfPrinterExtDeviceMode(0, 0, nullptr, kPdfPrinterDevice, kPdfPrinterPort, nullptr,
                                    nullptr, 0),
            static_cast<int>(DEVMODE_BYTES));
  DEVMODE in{}, out{};
  // dmFields tells the driver which members of `in` to merge. dmCopies is 0 in `in` but not
  // marked, so that zero must not reach `out`.
  in.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  in.dmPaperSize = DMPAPER_A4;
  EXPECT_EQ(PdfPrinterExtDeviceMode(0, 0, &out, kPdfPrinterDevice, kPdfPrinterPort, &in, nullptr,
                                    DM_IN_BUFFER | DM_OUT_BUFFER),
            1);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  // Paper lengths are in tenths of a millimetre, and the driver fills this one in from the paper
  // size: A4 is 297 mm long, so 2970.
  EXPECT_EQ(out.dmPaperLength, 2970);
  EXPECT_EQ(out.dmCopies, 1);  // not marked in `in`: the current value
  // Without DM_UPDATE the driver's own mode is unchanged.
  PdfPrinterExtDeviceMode(0, 0, &out, kPdfPrinterDevice, kPdfPrinterPort, nullptr, nullptr, DM_OUT_BUFFER);
  // `out` still held landscape from the call before, so portrait here shows that the driver wrote
  // its own mode over it.
  EXPECT_EQ(out.dmOrientation, DMORIENT_PORTRAIT);
}

TEST(Printer, TwoPageDocumentMakesATwoPagePdf) {
  std::string path = TempPath("two.pdf");
  HDC dc = CreateDC(nullptr, kPdfPrinterDevice, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  DOCINFO di{sizeof(DOCINFO), "Quorvel", path.c_str()};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    // The mapping is set anew on each page, so the drawing does not depend on it lasting past
    // EndPage. 288 logical units cover 300 device dots, which is one inch: the rectangle's left
    // edge at 144 falls on dot 150, and its bottom at 3024 on dot 3150, inside the 3300 of the
    // page.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 288, 288);
    SetViewportExt(dc, 300, 300);
    Rectangle(dc, 144, 144, 2304, 3024);
    TextOut(dc, 288, 288, page ? "Page two" : "Page one", 8);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // The count is read after the context is deleted, so it has to outlive the job and its context.
  EXPECT_EQ(LastPrintedPageCount(), 2);
  std::string pdf = ReadAll(path);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(PdfPages(pdf), 2);
  double w = 0, h = 0;
  ASSERT_TRUE(PdfMediaBox(pdf, &w, &h));
  EXPECT_NEAR(w, 612, 1);  // Letter in points
  EXPECT_NEAR(h, 792, 1);
}

// The abort procedure is a plain function pointer with no room for a context argument, so it
// reports through this global.
BOOL gAbortCalled;
// Returning FALSE asks for the job to be cancelled; TRUE would let it go on.
BOOL StopAtOnce(HDC, int) {
  gAbortCalled = TRUE;
  return FALSE;
}

TEST(Printer, AbortProcAndAbortDocLeaveNoFile) {
  std::string path = TempPath("aborted.pdf");
  HDC dc = CreateDC(nullptr, kPdfPrinterDevice, nullptr, nullptr);
  SetAbortProc(dc, StopAtOnce);
  DOCINFO di{sizeof(DOCINFO), "Quorvel", path.c_str()};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  // Cleared after StartPage, so that a TRUE below can only come from a call made during EndPage.
  gAbortCalled = FALSE;
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_TRUE(gAbortCalled);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(EndDoc(dc), SP_ERROR);  // the job is gone
  DeleteDC(dc);
}

TEST(Printer, EscapesStartAndEndADocument) {
  std::string path = TempPath("escaped.pdf");
  // The STARTDOC escape passes a document name but no output file, unlike DOCINFO, so the path has
  // to be set on the printer before the job starts.
  SetPdfPrinterOutput(path.c_str());
  HDC dc = CreateDC(kPdfPrinterDriver, kPdfPrinterDevice, kPdfPrinterPort, nullptr);
  // QUERYESCSUPPORT takes the number of the escape in question as a 16-bit value, hence the
  // int16_t and the length of 2.
  int16_t query = GETPHYSPAGESIZE;
  EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 2, &query, nullptr), 1);
  EXPECT_GT(Escape(dc, STARTDOC, 7, "Quorvel", nullptr), 0);
  // There is no StartPage in this older sequence: drawing after STARTDOC lands on the first page
  // and NEWFRAME finishes it. ENDDOC must then not add an empty page, which the page count of 1 at
  // the end checks.
  Rectangle(dc, 10, 10, 100, 100);
  EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  // Cleared so that the chosen path does not carry over to later jobs.
  SetPdfPrinterOutput(nullptr);
  DeleteDC(dc);
  EXPECT_EQ(PdfPages(ReadAll(path)), 1);
}

TEST(PrintDialog, ReturnDefaultGivesThePdfPrinterAndItsContext) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  // PD_RETURNDEFAULT fills the record without showing a dialog. It needs hDevMode and hDevNames to
  // be zero on entry, as they are here. PD_RETURNIC adds an information context, which the caller
  // must delete.
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDevMode, 0);
  ASSERT_NE(pd.hDevNames, 0);
  ASSERT_NE(pd.hDC, 0);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
  // The record holds global memory handles, not pointers, so each block is locked before reading,
  // unlocked afterwards and freed by the caller at the end.
  const DEVMODE* m = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
  EXPECT_EQ(m->dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(m->dmPaperSize, DMPAPER_LETTER);
  EXPECT_STREQ(m->dmDeviceName, kPdfPrinterDevice);
  GlobalUnlock(pd.hDevMode);
  const char* n = static_cast<const char*>(GlobalLock(pd.hDevNames));
  const DEVNAMES* dn = reinterpret_cast<const DEVNAMES*>(n);
  // The offsets count from the start of the block. The header is four 16-bit words, 8 bytes, so
  // the driver name begins right behind it.
  EXPECT_EQ(dn->wDriverOffset, 8);
  EXPECT_STREQ(n + dn->wDriverOffset, kPdfPrinterDriver);
  EXPECT_STREQ(n + dn->wDeviceOffset, kPdfPrinterDevice);
  EXPECT_STREQ(n + dn->wOutputOffset, kPdfPrinterPort);
  EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
  GlobalUnlock(pd.hDevNames);
  // Asking again with the blocks still in the record is an error.
  pd.Flags = PD_RETURNDEFAULT;
  // hDevMode and hDevNames are still set from the first call, which makes this one fail. The
  // failure must leave the handles as they were, since they are released just below.
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
  DeleteDC(pd.hDC);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

TEST(PrintDialog, ShownDialogTakesTheRegisteredAnswer) {
  // The registered function stands in for the user: it gets the caller's record, changes it as the
  // dialog would, and its result becomes OK or Cancel.
  AnswerPrintDlg([](PRINTDLG* pd) {
    // Or-ing the flag in keeps the caller's PD_RETURNDC, without which no context would come back
    // to be checked.
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = 2;
    pd->nToPage = 3;
    return TRUE;
  });
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(pd.nFromPage, 2);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
  DeleteDC(pd.hDC);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  // Replaces the earlier answer with a cancel. PrintDlg returns FALSE for a cancel and for a
  // failure alike; an extended error of 0 is what marks the cancel.
  AnswerPrintDlg([](PRINTDLG*) { return FALSE; });
  PRINTDLG cancel{};
  cancel.lStructSize = sizeof cancel;
  EXPECT_FALSE(PrintDlg(&cancel));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// Every primitive once, for the screenshot, the metafile and the printout.
void EveryPrimitive(HDC dc) {
  HPEN pens[] = {CreatePen(PS_SOLID, 0, RGB(0, 0, 0)), CreatePen(PS_DASH, 0, RGB(200, 0, 0)),
                 CreatePen(PS_DOT, 0, RGB(0, 128, 0)), CreatePen(PS_DASHDOT, 0, RGB(0, 0, 200)),
                 CreatePen(PS_DASHDOTDOT, 0, RGB(128, 0, 128)), CreatePen(PS_SOLID, 4, RGB(0, 128, 128))};
  // The pen found in the context is kept so it can be selected again before these pens are
  // deleted, as an object must not be deleted while it is selected.
  HGDIOBJ oldPen = SelectObject(dc, pens[0]);
  for (int i = 0; i < 6; ++i) {
    SelectObject(dc, pens[i]);
    MoveTo(dc, 10, 10 + i * 8);
    LineTo(dc, 150, 10 + i * 8);
  }
  SelectObject(dc, pens[0]);
  HBRUSH brushes[6];
  // The counter is itself the hatch style, 0 to 5. The boxes are 26 wide and 30 apart, so the
  // first spans 10 to 36 and the last 160 to 186.
  for (int hs = 0; hs < 6; ++hs) {
    brushes[hs] = CreateHatchBrush(hs, RGB(0, 0, 160));
    SelectObject(dc, brushes[hs]);
    Rectangle(dc, 10 + hs * 30, 70, 36 + hs * 30, 96);
  }
  HBRUSH solid = CreateSolidBrush(RGB(255, 220, 120));
  SelectObject(dc, solid);
  Ellipse(dc, 200, 10, 260, 60);
  RoundRect(dc, 270, 10, 330, 60, 16, 16);
  Pie(dc, 340, 10, 400, 60, 400, 35, 370, 10);
  Chord(dc, 410, 10, 470, 60, 470, 35, 410, 35);
  Arc(dc, 200, 70, 260, 120, 260, 95, 200, 95);
  POINT poly[5] = {{280, 70}, {330, 80}, {320, 120}, {290, 115}, {275, 95}};
  Polygon(dc, poly, 5);
  POINT line[4] = {{340, 70}, {360, 120}, {380, 70}, {400, 120}};
  Polyline(dc, line, 4);
  POINT pp[7] = {{410, 70}, {470, 70}, {440, 120}, {420, 80}, {460, 80}, {440, 110}, {420, 80}};
  // Splits the seven points into a triangle and a closed four-point figure lying inside it. The
  // counts must add up to the number of points in pp. Under the alternate fill mode the inner
  // figure stays a hole.
  int16_t counts[2] = {3, 4};
  PolyPolygon(dc, pp, counts, 2);
  for (int i = 0; i < 20; ++i) SetPixel(dc, 10 + i * 2, 110, RGB(i * 12, 0, 0));
  RECT fr{10, 120, 80, 150};
  FillRect(dc, &fr, solid);
  FrameRect(dc, &fr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT inv{90, 120, 160, 150};
  // The inverting, focus and PATINVERT operations combine with the pixels already there, so their
  // result depends on the order of drawing and on the same background beneath.
  InvertRect(dc, &inv);
  DrawFocusRect(dc, &inv);
  PatBlt(dc, 170, 120, 40, 30, PATINVERT);
  SetROP2(dc, R2_XORPEN);
  MoveTo(dc, 0, 0);
  LineTo(dc, 480, 200);
  // The raster operation is state of the context, so it is put back before the rest is drawn.
  SetROP2(dc, R2_COPYPEN);
  // A negative height asks for the character height without internal leading. The second font is
  // also italic and underlined, and the third is struck out.
  HFONT fonts[3] = {CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"),
                    CreateFont(-18, 0, 0, 0, FW_BOLD, 1, 1, 0, 0, 0, 0, 0, 0, "Times New Roman"),
                    CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 1, 0, 0, 0, 0, 0, "Courier New")};
  HGDIOBJ oldFont = SelectObject(dc, fonts[0]);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 230, 130, "Arial text", 10);
  SelectObject(dc, fonts[1]);
  TextOut(dc, 230, 150, "Times bold italic", 17);
  SelectObject(dc, fonts[2]);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(220, 255, 220));
  RECT clip{10, 160, 200, 195};
  // ETO_OPAQUE fills the rectangle with the background colour set above, and ETO_CLIPPED cuts the
  // text off at its edges.
  ExtTextOut(dc, 10, 165, ETO_CLIPPED | ETO_OPAQUE, &clip, "Courier, clipped", 16, nullptr);
  SelectObject(dc, fonts[0]);
  SetBkMode(dc, TRANSPARENT);
  RECT box{230, 170, 470, 200};
  // A length of -1 means the text ends at its null. DT_VCENTER takes effect only together with
  // DT_SINGLELINE, and the ampersand underlines the p instead of being printed.
  DrawText(dc, "DrawText centred, with &prefix", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  // A stock brush takes the place of the solid one, so that none of the objects deleted below is
  // still selected.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  for (HFONT f : fonts) DeleteObject(f);
  for (HPEN p : pens) DeleteObject(p);
  for (HBRUSH b : brushes) DeleteObject(b);
  DeleteObject(solid);
}

TEST(EveryPrimitive, PaintedSavedRecordedAndPrinted) {
  constexpr HWND wnd = 0x3001;
  // The surface is made for a bare handle number, with no window created. Its 480 by 200 size
  // matches the extent of the coordinates in EveryPrimitive.
  surface::SetWindowSurfaceSize(wnd, 480, 200);
  HDC dc = surface::AcquireWindowDC(wnd, surface::DcKind::Common, nullptr);
  EveryPrimitive(dc);
  surface::ReleaseWindowDC(wnd, dc);
  std::string png = TempPath("every.png");
  ASSERT_TRUE(surface::SaveWindowSurfacePng(wnd, png.c_str()));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  // With no file name the metafile is kept in memory. EveryPrimitive deletes its pens, brushes and
  // fonts before the recording is closed, so playback has to make them again from the records.
  HDC rec = CreateMetaFile(nullptr);
  EveryPrimitive(rec);
  HMETAFILE mf = CloseMetaFile(rec);
  ASSERT_NE(mf, 0);
  // The recording played onto a second window gives the same pixels.
  constexpr HWND wnd2 = 0x3002;
  surface::SetWindowSurfaceSize(wnd2, 480, 200);
  HDC dc2 = surface::AcquireWindowDC(wnd2, surface::DcKind::Common, nullptr);
  EXPECT_TRUE(PlayMetaFile(dc2, mf));
  surface::ReleaseWindowDC(wnd2, dc2);
  int w1, h1, w2, h2;
  const uint32_t *p1, *p2;
  ASSERT_TRUE(surface::ReadWindowSurface(wnd, &w1, &h1, &p1));
  ASSERT_TRUE(surface::ReadWindowSurface(wnd2, &w2, &h2, &p2));
  int differ = 0, firstX = -1, firstY = -1;
  // One index walks both surfaces, which relies on their having been given the same size.
  for (int i = 0; i < w1 * h1; ++i) {
    if (p1[i] != p2[i]) {
      // The post-increment counts each differing pixel but enters the branch only for the first.
      // With a width of 480, index 485 is reported as 5,1.
      if (!differ++) {
        firstX = i % w1;
        firstY = i / w1;
      }
    }
  }
  EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;

  std::string pdf = TempPath("every.pdf");
  HDC prn = CreateDC(nullptr, kPdfPrinterDevice, nullptr, nullptr);
  DOCINFO di{sizeof(DOCINFO), "Quorvel", pdf.c_str()};
  ASSERT_GT(StartDoc(prn, &di), 0);
  StartPage(prn);
  SetMapMode(prn, MM_ANISOTROPIC);
  // Maps 96 logical units to 300 dots, so a drawing made for a 96 dpi screen keeps its size on
  // paper: 480 units become 1500 dots, or 5 inches.
  SetWindowExt(prn, 96, 96);
  SetViewportExt(prn, 300, 300);
  PlayMetaFile(prn, mf);
  EndPage(prn);
  EndDoc(prn);
  DeleteDC(prn);
  // The metafile is played twice, on the second window and on the printer, so it is released only
  // here.
  DeleteMetaFile(mf);
  std::string bytes = ReadAll(pdf);
  EXPECT_EQ(PdfPages(bytes), 1);
  // Look at the page when poppler's tools are there.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
    std::string out = TempPath("page");
    std::string cmd = "pdftoppm -r 20 -gray -singlefile " + pdf + " " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string pgm = ReadAll(out + ".pgm");
    size_t dark = 0;
    // Starts past the PGM header, whose text bytes are all below 128 and would count as dark. At
    // 20 dpi a Letter page is 170 by 220, which makes a header of about 15 bytes; the few pixels
    // skipped beyond it do not matter for a rough count.
    for (size_t i = 20; i < pgm.size(); ++i) dark += static_cast<uint8_t>(pgm[i]) < 128;
    EXPECT_GT(dark, 20u);  // something was printed
  }
  surface::DestroyWindowSurface(wnd);
  surface::DestroyWindowSurface(wnd2);
}

}  // namespace

namespace {

// The printed page carries its texts as text, and what is drawn after a
// text covers it as on the page.
TEST(Printer, PrintedTextIsTextAndLaterDrawingCoversIt) {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler's tools (poppler-utils) are not installed";
  std::string pdf = TempPath("words.pdf");
  HDC prn = CreateDC(kPdfPrinterDriver, kPdfPrinterDevice, kPdfPrinterPort, nullptr);
  ASSERT_NE(prn, 0);
  DOCINFO di{sizeof(DOCINFO), "Quorvel", pdf.c_str()};
  ASSERT_GT(StartDoc(prn, &di), 0);
  ASSERT_GT(StartPage(prn), 0);
  // No mapping mode is set, so units here are device dots: 100 of them are a third of an inch at
  // 300 dpi.
  HFONT font = CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(prn, font);
  SetBkMode(prn, TRANSPARENT);
  TextOut(prn, 300, 300, "Shown words", 11);
  TextOut(prn, 300, 1500, "Covered words", 13);
  // A white box over the second text, drawn after it.
  SelectObject(prn, GetStockObject(WHITE_BRUSH));
  // Without a pen the boxes get no outline, which would otherwise leave dark pixels around the
  // white one.
  SelectObject(prn, GetStockObject(NULL_PEN));
  Rectangle(prn, 250, 1350, 1500, 1700);
  // A text over a black box stays over it.
  SelectObject(prn, GetStockObject(BLACK_BRUSH));
  Rectangle(prn, 250, 2300, 1500, 2700);
  SetTextColor(prn, RGB(255, 255, 255));
  TextOut(prn, 300, 2400, "Light on dark", 13);
  // The font goes out of the context before it is deleted.
  SelectObject(prn, old);
  DeleteObject(font);
  ASSERT_GT(EndPage(prn), 0);
  ASSERT_GT(EndDoc(prn), 0);
  DeleteDC(prn);

  std::string text = TempPath("words.txt");
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
  std::string words = ReadAll(text);
  // The covered words are expected too: a box drawn over a text hides it on the page but does not
  // take it out of the document.
  for (const char* w : {"Shown words", "Covered words", "Light on dark"}) EXPECT_NE(words.find(w), std::string::npos) << w;

  // At 30 dots per inch (a tenth of the page's): dark pixels where each
  // text shows, none where the box covers the second.
  std::string out = TempPath("words");
  ASSERT_EQ(std::system(("pdftoppm -r 30 -gray -singlefile '" + pdf + "' '" + out + "'").c_str()), 0);
  std::string pgm = ReadAll(out + ".pgm");
  std::istringstream header(pgm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  header >> magic >> w >> h >> max;
  // After the last number the stream stands on the single whitespace that ends the header, and the
  // pixels begin one byte later. For "P5", "255 330" and "255" on three lines, tellg gives 14 and
  // the pixels start at 15.
  size_t start = static_cast<size_t>(header.tellg()) + 1;
  ASSERT_EQ(magic, "P5");
  ASSERT_GE(pgm.size(), start + static_cast<size_t>(w * h));
  // Counts pixels in a rectangle whose right and bottom edges are excluded. Greys from 100 to 160
  // count as neither dark nor light, which leaves out the blurred edges of letters.
  auto count = [&](int x0, int y0, int x1, int y1, bool dark) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // char may be signed, so without the cast a light value such as 200 could compare as
        // negative and pass for dark.
        uint8_t v = static_cast<uint8_t>(pgm[start + static_cast<size_t>(y * w + x)]);
        n += dark ? v < 100 : v > 160;
      }
    return n;
  };
  EXPECT_GT(count(30, 30, 100, 40, true), 10) << "the first text shows";
  // The white box is 25 to 150 by 135 to 170 at this scale. The counted area stays one pixel
  // inside it, so that blending at the box's edge cannot upset the exact zero.
  EXPECT_EQ(count(26, 136, 149, 169, true), 0) << "the box covers the second text";
  // This area lies wholly within the black box, so light pixels in it can only come from the text.
  EXPECT_GT(count(30, 240, 100, 250, false), 10) << "the light text shows on the black box";
}

}  // namespace

namespace {

// A program finds its printers as WIN.INI lists them and asks their
// drivers through the driver file's "ExtDeviceMode" entry.
TEST(Printer, DevicesAreListedAndTheirDriversLoadByName) {
  PublishPrinterDevices();
  char value[128] = {};
  GetProfileString("devices", "pdf printer", "", value, sizeof value);  // keys match without case
  ASSERT_STREQ(value, "PDFPRN,FILE:");
  char port[16] = "x";
  // The key is there with an empty value, so the length is 0. A missing key would return the
  // default "None" with a length of 4.
  EXPECT_EQ(GetProfileString("ports", "FILE:", "None", port, sizeof port), 0) << "a port, not the null one";
  // Takes the part before the comma, so "PDFPRN,FILE:" gives "PDFPRN.DRV". The assertion above has
  // already made sure there is a comma to find.
  std::string driverFile = std::string(value, std::strchr(value, ',')) + ".DRV";
  HINSTANCE driver = LoadLibrary(("C:\\WINDOWS\\SYSTEM\\" + driverFile).c_str());
  // LoadLibrary reports failure by a value below 32, not by zero alone.
  ASSERT_GE(driver, 32);
  auto entry = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, "ExtDeviceMode"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(0, driver, nullptr, kPdfPrinterDevice, kPdfPrinterPort, nullptr, nullptr, 0), DEVMODE_BYTES);
  DEVMODE in{}, out{};
  in.dmFields = DM_ORIENTATION;
  in.dmOrientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(entry(0, driver, &out, kPdfPrinterDevice, kPdfPrinterPort, &in, nullptr, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(GetProcAddress(driver, "DeviceMode"), nullptr);
  // Loaded twice, freed twice: its entry goes with the last.
  HINSTANCE again = LoadLibrary(driverFile.c_str());
  EXPECT_EQ(again, driver);
  FreeLibrary(driver);
  // One reference is left after the first FreeLibrary, so the entry still resolves.
  EXPECT_NE(GetProcAddress(driver, "ExtDeviceMode"), nullptr);
  FreeLibrary(again);
  EXPECT_EQ(GetProcAddress(driver, "ExtDeviceMode"), nullptr) << "freed";
  // No such driver: an error below 32.
  EXPECT_LT(LoadLibrary("NOPRINT.DRV"), 32);
  EXPECT_LT(LoadLibrary(""), 32);
}

// Asking the print system is a round trip to its server: one piece of work
// asks once, a set-up naming the built-in printer needs no fresh list, and
// a dialog or a machine printer always asks anew.
TEST(Printer, PrintSystemIsAskedOncePerPieceOfWorkAndAfreshWhereItMatters) {
  PublishPrinterDevices();  // from here on a list is kept
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture and each step builds what it
    // needs.
    void (*run)();
    int asks;
  } steps[] = {
      {"each plain publish asks", [] {
         PublishPrinterDevices();
         PublishPrinterDevices();
       }, 2},
      {"one hold asks once", [] {
         // While this object lives, the first answer serves the calls that follow, even those
         // naming a printer that is not found. The step's scope ends the hold, so it does not
         // reach the next step.
         PrinterListHold held;
         PublishPrinterDevices();
         EnumPrinterDevices();
         DEVMODE m;
         PrinterDefaults("No Such Printer", &m);
         PublishPrinterDevicesFor("No Such Printer");
       }, 1},
      {"the built-in printer publishes the kept list", [] {
         // Costs no ask because of the list kept since the publish at the top; the second call
         // shows that the name matches without regard to case.
         PublishPrinterDevicesFor(kPdfPrinterDevice);
         PublishPrinterDevicesFor("pdf printer");
       }, 0},
      {"a machine printer asks", [] { PublishPrinterDevicesFor("Office Laser"); }, 1},
      {"a dialog asks even inside a hold", [] {
         PrinterListHold held;
         EnumPrinterDevices();
         // Drops the held answer, so the first enumeration and the one after this each ask: 2 in
         // all.
         RefreshPrinterList();
         EnumPrinterDevices();
       }, 2},
      {"the default printer needs no fresh list", [] {
         PRINTDLG pd{};
         pd.lStructSize = sizeof pd;
         pd.Flags = PD_RETURNDEFAULT | PD_RETURNIC;
         ASSERT_TRUE(PrintDlg(&pd));
         DeleteDC(pd.hDC);
         GlobalFree(pd.hDevMode);
         GlobalFree(pd.hDevNames);
       }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The counter is a running total, so each step is measured by the difference across its run.
    const int before = win::testing::PrintSystemAsks();
    step.run();
    EXPECT_EQ(win::testing::PrintSystemAsks() - before, step.asks);
  }
}

// Publishing reads WIN.INI once and changes only what differs: a machine
// printer that is gone leaves, another driver's device and a chosen default
// stay, a wrong line of ours is put right.
TEST(Printer, PublishingDropsGoneMachinePrintersAndKeepsTheRest) {
  // The system driver and port mark this line as a machine printer that was published earlier,
  // which is what lets publishing remove it. Plotter names another driver and must stay.
  WriteProfileString("devices", "Gone Printer", (std::string(kSystemPrinterDriver) + "," + kSystemPrinterPort).c_str());
  WriteProfileString("devices", "Plotter", "PLOT,LPT1:");
  WriteProfileString("devices", kPdfPrinterDevice, "OLD,LPT2:");
  WriteProfileString("windows", "device", "Plotter,PLOT,LPT1:");
  PublishPrinterDevices();
  auto value = [](const char* section, const char* key) {
    char buffer[128] = {};
    // The "(none)" default tells a missing key from one with an empty value, such as the FILE:
    // port below.
    GetProfileString(section, key, "(none)", buffer, sizeof buffer);
    return std::string(buffer);
  };
  EXPECT_EQ(value("devices", "Gone Printer"), "(none)");
  EXPECT_EQ(value("devices", "Plotter"), "PLOT,LPT1:");
  EXPECT_EQ(value("devices", kPdfPrinterDevice), "PDFPRN,FILE:");
  EXPECT_EQ(value("ports", "FILE:"), "");
  EXPECT_EQ(value("windows", "device"), "Plotter,PLOT,LPT1:");
  WriteProfileString("devices", "Plotter", nullptr);
  // A null value deletes the key. With no default chosen, the next publish is expected to name the
  // PDF printer.
  WriteProfileString("windows", "device", nullptr);
  PublishPrinterDevices();
  EXPECT_EQ(value("windows", "device"), "PDF Printer,PDFPRN,FILE:");
}

// A publish that found WIN.INI as it should be leaves it alone, and the
// next one still looks at the file: a line another program took out in
// between is put back, whether or not the file's times alone tell the
// change.
TEST(Printer, PublishingAgainSeesWinIniChangedByAnotherProgram) {
  const std::string path = TempPath("win.ini");
  for (int clockShift : {0, 60}) {
    SCOPED_TRACE(clockShift);
    win::testing::ShiftProfileClock(clockShift);
    PublishPrinterDevices();
    const std::string published = ReadAll(path);
    PublishPrinterDevicesFor(kPdfPrinterDevice);
    // Compares the whole file byte for byte, so even a rewrite that only reordered or reformatted
    // lines would be noticed.
    EXPECT_EQ(ReadAll(path), published);
    const std::string line = std::string(kPdfPrinterDevice) + "=PDFPRN,FILE:";
    const size_t at = published.find(line);
    ASSERT_NE(at, std::string::npos);
    std::string cut = published;
    // Removes the text of the entry but leaves its line break, so an empty line stays behind.
    cut.erase(at, line.size());
    // Writes past the profile functions, as another program would. The temporary stream closes at
    // the end of the statement, so the new contents are in the file before the next publish looks
    // at it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
    PublishPrinterDevicesFor(kPdfPrinterDevice);
    char value[64] = {};
    GetProfileString("devices", kPdfPrinterDevice, "(none)", value, sizeof value);
    EXPECT_STREQ(value, "PDFPRN,FILE:");
  }
  // The shift would otherwise stay in force for whatever uses the profile afterwards.
  win::testing::ShiftProfileClock(0);
}

}  // namespace

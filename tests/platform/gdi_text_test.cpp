// Fonts and text: face substitution, stable metrics, widths and layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"

using namespace win;

namespace {

// The measuring context of the program: 288 units per inch on the printer.
HDC MeasuringContext() {
  // An information context can measure text but not draw, which is all the metrics test needs. The
  // caller owns it and must DeleteDC it.
  HDC ic = CreateIC(nullptr, kPdfPrinterDevice, nullptr, nullptr);
  SetMapMode(ic, MM_ANISOTROPIC);
  // The mapping mode must already be anisotropic here, because fixed modes ignore extent changes.
  // 288 logical units are set against one inch of device pixels, so a unit stays 1/288 inch: on a
  // 600 dpi device, 288 units cover 600 pixels.
  SetWindowExt(ic, 288, 288);
  SetViewportExt(ic, GetDeviceCaps(ic, LOGPIXELSX), GetDeviceCaps(ic, LOGPIXELSY));
  return ic;
}

// One font request and the answers expected for it, in logical units. A negative height asks for a
// character height, a positive one for a cell height: Arial at -40 gives a cell of 45, which is 40
// plus 5 of internal leading, while Times New Roman at 50 gives a cell of exactly 50. In each row
// tmAscent and tmDescent add up to tmHeight.
struct MetricCase {
  const char* face;
  int height;
  int tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
  int tmAveCharWidth, tmMaxCharWidth, widthW, widthEuro;
  // The family sits in the high four bits and the pitch flags in the low four. The lowest bit,
  // despite its name TMPF_FIXED_PITCH, is set for variable pitch: Arial's 39 (0x27) has it,
  // Courier New's 54 (0x36) does not.
  int pitchAndFamily;
  int helloWorld;  // extent of "Hello, World"
  const char* faceName;
};

class MetricsTest : public testing::TestWithParam<MetricCase> {};

// The numbers come from the Liberation font files' own tables, so they are
// the same on every machine that has fonts-liberation2.
TEST_P(MetricsTest, StableOnTheMeasuringContext) {
  const MetricCase& c = GetParam();
  HDC dc = MeasuringContext();
  HFONT f = CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, c.tmHeight);
  EXPECT_EQ(tm.tmAscent, c.tmAscent);
  EXPECT_EQ(tm.tmDescent, c.tmDescent);
  EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading);
  EXPECT_EQ(tm.tmExternalLeading, c.tmExternalLeading);
  EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
  EXPECT_EQ(tm.tmMaxCharWidth, c.tmMaxCharWidth);
  EXPECT_EQ(tm.tmPitchAndFamily, c.pitchAndFamily);
  EXPECT_EQ(tm.tmOverhang, 0);
  // The range 0 to 255 includes both ends, so GetCharWidth fills 256 entries; a shorter array
  // would be overrun.
  int16_t w[256];
  ASSERT_TRUE(GetCharWidth(dc, 0, 255, w));
  EXPECT_EQ(w['W'], c.widthW);
  EXPECT_EQ(w[0x80], c.widthEuro);  // the euro sign of Windows-1252
  // GetTextExtent packs the width in the low word and the height in the high word.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "Hello, World", 12)), c.helloWorld);
  EXPECT_EQ(HIWORD(GetTextExtent(dc, "Hello, World", 12)), c.tmHeight);
  char name[LF_FACESIZE];
  GetTextFace(dc, LF_FACESIZE, name);
  EXPECT_STREQ(name, c.faceName);
  // The font has to leave the DC before it is deleted, so the one found there goes back first.
  SelectObject(dc, old);
  DeleteObject(f);
  DeleteDC(dc);
}

// The "arial" row shows that face names match in any case and come back in their proper spelling.
// MS Sans Serif and System keep their own names and a non-TrueType pitch value, though their
// measurements equal Arial's at the same height. Courier New's extent is simply 12 characters of
// 24, or 288.
INSTANTIATE_TEST_SUITE_P(
    Liberation, MetricsTest,
    testing::Values(
        MetricCase{"Arial", -24, 27, 22, 5, 3, 1, 13, 32, 23, 13, 39, 132, "Arial"},
        MetricCase{"Arial", -40, 45, 36, 9, 5, 1, 23, 54, 38, 22, 39, 218, "Arial"},
        MetricCase{"arial", -60, 67, 55, 12, 7, 2, 36, 81, 57, 34, 39, 329, "Arial"},
        MetricCase{"Times New Roman", -40, 44, 36, 8, 4, 2, 22, 54, 38, 20, 23, 215,
                   "Times New Roman"},
        MetricCase{"Times New Roman", 50, 50, 40, 10, 5, 2, 25, 60, 42, 23, 23, 240,
                   "Times New Roman"},
        MetricCase{"Courier New", -40, 46, 34, 12, 6, 0, 24, 24, 24, 24, 54, 288, "Courier New"},
        MetricCase{"MS Sans Serif", -24, 27, 22, 5, 3, 1, 13, 32, 23, 13, 33, 132,
                   "MS Sans Serif"},
        MetricCase{"System", -40, 45, 36, 9, 5, 1, 23, 54, 38, 22, 33, 218, "System"}));

// The requested face is not a known one, so only the family bits of the last numeric argument can
// steer the substitution. FF_DONTCARE gives no hint and ends at Arial.
TEST(Fonts, UnknownFacesFollowTheirFamily) {
  HDC dc = CreateCompatibleDC(0);
  struct {
    BYTE pitchFamily;
    const char* want;
  } cases[] = {{FF_ROMAN, "Times New Roman"}, {FF_MODERN | FIXED_PITCH, "Courier New"},
               {FF_SWISS, "Arial"}, {FF_DONTCARE, "Arial"}};
  for (auto& c : cases) {
    HFONT f = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, c.pitchFamily, "Nowhere Sans");
    HGDIOBJ old = SelectObject(dc, f);
    char name[LF_FACESIZE];
    GetTextFace(dc, LF_FACESIZE, name);
    EXPECT_STREQ(name, c.want);
    SelectObject(dc, old);
    DeleteObject(f);
  }
  DeleteDC(dc);
}

TEST(Fonts, BoldIsWiderAndWeightIsReported) {
  HDC dc = CreateCompatibleDC(0);
  HFONT normal = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HFONT bold = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(dc, normal);
  DWORD a = GetTextExtent(dc, "Modelling", 9);
  SelectObject(dc, bold);
  DWORD b = GetTextExtent(dc, "Modelling", 9);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_GT(LOWORD(b), LOWORD(a));
  // The bold font is still selected, so a stock font replaces it before both are deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
  DeleteDC(dc);
}

// EnumFonts takes a plain function that cannot capture a local vector, so the callback reaches it
// through this pointer. It must be set before enumerating and is valid only while the test that
// set it runs.
std::vector<std::pair<std::string, int>>* gFaces;
// Returning 0 would stop the enumeration after the first face. EnumFonts hands back the callback's
// last result, which is why the test expects 1 from it.
int CollectFaces(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM) {
  gFaces->emplace_back(lf->lfFaceName, type);
  return 1;
}

TEST(Fonts, EnumeratesTheSameFacesEverywhere) {
  HDC dc = CreateCompatibleDC(0);
  std::vector<std::pair<std::string, int>> faces;
  gFaces = &faces;
  // With no face name, one entry per face is reported; with a name, one per style of that face.
  // The comparison with the wanted list also checks the order.
  EXPECT_EQ(EnumFonts(dc, nullptr, CollectFaces, 0), 1);
  std::vector<std::pair<std::string, int>> want = {
      {"Arial", TRUETYPE_FONTTYPE},       {"Courier New", TRUETYPE_FONTTYPE},
      {"MS Sans Serif", RASTER_FONTTYPE}, {"System", RASTER_FONTTYPE},
      {"Times New Roman", TRUETYPE_FONTTYPE}};
  EXPECT_EQ(faces, want);
  // The callback appends, so without clearing the second count would be 5 + 4 = 9.
  faces.clear();
  EnumFonts(dc, "Arial", CollectFaces, 0);
  EXPECT_EQ(faces.size(), 4u);  // regular, bold, italic, bold italic
  DeleteDC(dc);
}

// The fixture creates no window for this handle; it only keys the surface that the DC draws on.
constexpr HWND kWnd = 0x2001;

// Each test draws with 16-unit Arial on a fresh 200 by 80 surface and judges the result by its
// pixels through Inked(), which relies on an untouched surface being white.
class TextDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    surface::SetWindowSurfaceSize(kWnd, 200, 80);
    dc_ = surface::AcquireWindowDC(kWnd, surface::DcKind::Common, nullptr);
    font_ = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc_, font_);
  }
  void TearDown() override {
    // Teardown undoes the setup in dependency order: the font is deselected, then deleted, and the
    // DC is released before its surface goes.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
    surface::ReleaseWindowDC(kWnd, dc_);
    surface::DestroyWindowSurface(kWnd);
  }
  // The box holding every non-white pixel, or an empty one.
  RECT Inked() {
    int w, h;
    const uint32_t* px;
    surface::ReadWindowSurface(kWnd, &w, &h, &px);
    // The start values are inverted so that the first inked pixel sets all four sides. A blank
    // surface leaves right below left, which gives a negative width.
    RECT r{32767, 32767, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[y * w + x] != 0xFFFFFFFFu) {
          r.left = std::min<int16_t>(r.left, x);
          r.top = std::min<int16_t>(r.top, y);
          // Right and bottom are exclusive, as in any RECT: a last inked column of 12 gives 13.
          r.right = std::max<int16_t>(r.right, x + 1);
          r.bottom = std::max<int16_t>(r.bottom, y + 1);
        }
    return r;
  }
  HDC dc_ = 0;
  HFONT font_ = 0;
};

TEST_F(TextDrawTest, TextOutInksInsideItsCellAndAlignmentMovesIt) {
  SetBkMode(dc_, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc_, &tm);
  DWORD ext = GetTextExtent(dc_, "Hello", 5);
  TextOut(dc_, 10, 10, "Hello", 5);
  RECT r = Inked();
  EXPECT_GE(r.left, 10);
  EXPECT_GE(r.top, 10);
  EXPECT_LE(r.right, 10 + LOWORD(ext) + 1);
  EXPECT_LE(r.bottom, 10 + tm.tmHeight);
  // The bounds above only limit where ink may be; this one demands that a good part of the word
  // was really drawn.
  EXPECT_GT(r.right - r.left, LOWORD(ext) / 2);
  // Right alignment puts the text's end at x.
  RECT all{0, 0, 200, 80};
  // Inked() sees the whole surface, so the first word must be wiped before the second is measured.
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // With TA_BASELINE, y is the baseline instead of the cell's top, so the ink may span from 40 -
  // tmAscent to 40 + tmDescent.
  SetTextAlign(dc_, TA_RIGHT | TA_BASELINE);
  TextOut(dc_, 150, 40, "Hello", 5);
  r = Inked();
  EXPECT_LE(r.right, 151);
  EXPECT_GE(r.left, 150 - LOWORD(ext) - 1);
  EXPECT_LE(r.bottom, 40 + tm.tmDescent);
  EXPECT_GE(r.top, 40 - tm.tmAscent);
}

TEST_F(TextDrawTest, OpaqueBackgroundFillsTheCell) {
  // No background mode is set because a new DC starts out OPAQUE. The red cell is what gets
  // measured, so the box must match the extent exactly.
  SetBkColor(dc_, RGB(255, 0, 0));
  TextOut(dc_, 5, 5, "Ab", 2);
  DWORD ext = GetTextExtent(dc_, "Ab", 2);
  RECT r = Inked();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 5 + LOWORD(ext));
  EXPECT_EQ(r.bottom, 5 + HIWORD(ext));
}

TEST_F(TextDrawTest, ExtTextOutClipsToItsRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  RECT clip{10, 10, 30, 40};
  ExtTextOut(dc_, 10, 10, ETO_CLIPPED, &clip, "WWWWWWWW", 8, nullptr);
  RECT r = Inked();
  EXPECT_GE(r.left, 10);
  EXPECT_LE(r.right, 30);
  int16_t dx[3] = {30, 30, 30};
  // Clearing the clip rectangle is enough, since the clipped text could not ink outside it.
  FillRect(dc_, &clip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ExtTextOut(dc_, 10, 40, 0, nullptr, "iii", 3, dx);
  r = Inked();
  // The third letter starts at 10 + 2 * 30 = 70, so its ink must end at or beyond that.
  EXPECT_GE(r.right, 70);  // spacing of 30 per character
}

TEST_F(TextDrawTest, DrawTextMeasuresAndWraps) {
  TEXTMETRIC tm;
  GetTextMetrics(dc_, &tm);
  RECT r{0, 0, 1000, 0};
  // DT_CALCRECT draws nothing; it stores the measured size in the rectangle and returns the
  // height.
  int h = DrawText(dc_, "One line", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(r.right, LOWORD(GetTextExtent(dc_, "One line", 8)));
  // The width fits "alpha beta" with two pixels to spare but not a third word, so the doubled
  // phrase breaks into two lines.
  RECT narrow{0, 0, static_cast<int16_t>(LOWORD(GetTextExtent(dc_, "alpha beta", 10)) + 2), 0};
  h = DrawText(dc_, "alpha beta alpha beta", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 2 * tm.tmHeight);
  RECT lines{0, 0, 1000, 0};
  // "\r\n" counts as one break and a lone "\n" as another, which makes three lines.
  EXPECT_EQ(DrawText(dc_, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  // Prefix marks are not measured; with DT_NOPREFIX they are.
  RECT p1{0, 0, 1000, 0}, p2{0, 0, 1000, 0};
  DrawText(dc_, "&File", -1, &p1, DT_CALCRECT | DT_SINGLELINE);
  DrawText(dc_, "&File", -1, &p2, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(p1.right, LOWORD(GetTextExtent(dc_, "File", 4)));
  EXPECT_EQ(p2.right, LOWORD(GetTextExtent(dc_, "&File", 5)));
}

TEST_F(TextDrawTest, DrawTextCentresInItsRectangle) {
  SetBkMode(dc_, TRANSPARENT);
  RECT box{0, 0, 200, 80};
  DrawText(dc_, "Mid", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT r = Inked();
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // DrawText centres the text's cell while Inked() measures the glyphs inside it, so the centres
  // may differ by a few pixels.
  EXPECT_NEAR(cx, 100, 4);
  EXPECT_NEAR(cy, 40, 6);
}

}  // namespace

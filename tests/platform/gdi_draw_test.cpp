// Drawing: shapes and their pixels, pens, brushes, raster operations,
// regions, blits and DIBs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

using namespace win;

namespace {

// A memory DC on a white 24-bit bitmap.
class Canvas {
 public:
  // The bitmap is created without initial bits, so it is filled before a test reads from it. The
  // sizes must fit in 16 bits because of the casts for RECT.
  Canvas(int w, int h) : w_(w), h_(h) {
    dc = CreateCompatibleDC(0);
    bm = CreateBitmap(w, h, 1, 24, nullptr);
    old = SelectObject(dc, bm);
    RECT all{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Putting the old bitmap back first frees bm from the DC, so that it can be deleted for good.
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
  }
  // Rows run top to bottom, so pixel (x, y) is element y * w_ + x. Two results can be compared as
  // whole pictures when the canvases have the same size.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (COLORREF p : Pixels()) n += p == c;
    return n;
  }
  // Row y as a string: '#' for black, '.' for white, '?' for others.
  std::string Row(int y, int from, int to) const {
    // The range is half-open: Row(1, 0, 8) gives eight characters, for columns 0 to 7.
    std::string s;
    for (int x = from; x < to; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      s += c == 0 ? '#' : c == 0xFFFFFF ? '.' : '?';
    }
    return s;
  }
  HDC dc;
  HBITMAP bm;
  HGDIOBJ old;

 private:
  int w_, h_;
};

constexpr COLORREF kBlack = 0, kWhite = 0xFFFFFF;

// The DC's default black pen and white brush draw an outline with a white inside. The box 2, 2, 6,
// 5 covers columns 2 to 5 and rows 2 to 4, so row 3 shows just its two side pixels.
TEST(Shapes, RectangleCoversLeftTopButNotRightBottom) {
  Canvas c(10, 10);
  Rectangle(c.dc, 2, 2, 6, 5);
  EXPECT_EQ(c.Row(1, 0, 8), "........");
  EXPECT_EQ(c.Row(2, 0, 8), "..####..");
  EXPECT_EQ(c.Row(3, 0, 8), "..#..#..");
  EXPECT_EQ(c.Row(4, 0, 8), "..####..");
  EXPECT_EQ(c.Row(5, 0, 8), "........");
  // Without a pen the fill is one pixel smaller at the right and bottom.
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  // The box 2, 6, 6, 9 would cover four columns and three rows with a pen; without one, columns 2
  // to 4 and rows 6 and 7 are filled.
  Rectangle(c.dc, 2, 6, 6, 9);
  EXPECT_EQ(c.Row(6, 0, 8), "..###...");
  EXPECT_EQ(c.Row(7, 0, 8), "..###...");
  EXPECT_EQ(c.Row(8, 0, 8), "........");
}

// The current position still moves to (6, 1), the pixel left unpainted. A following LineTo starts
// there, so joined segments paint their shared point once, which matters with XOR drawing.
TEST(Shapes, LineToLeavesOutItsEndPoint) {
  Canvas c(10, 3);
  MoveTo(c.dc, 1, 1);
  LineTo(c.dc, 6, 1);
  EXPECT_EQ(c.Row(1, 0, 8), ".#####..");
  EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(6, 1)));
}

struct PenCase {
  int style;
  const char* row;  // 30 pixels of a horizontal line from x = 0
};

class PenStyleTest : public testing::TestWithParam<PenCase> {};

// The patterns are built from runs of three pixels. A dash is 18 on and 6 off, so it starts again
// at pixel 24; the dash-dot forms also repeat after 24 pixels, and the dot after 6. Starting at x
// = 0 makes the string begin with the first run.
TEST_P(PenStyleTest, DashesFollowTheDisplayPattern) {
  Canvas c(30, 3);
  SetBkMode(c.dc, TRANSPARENT);
  HPEN pen = CreatePen(GetParam().style, 0, kBlack);
  SelectObject(c.dc, pen);
  MoveTo(c.dc, 0, 1);
  LineTo(c.dc, 30, 1);
  EXPECT_EQ(c.Row(1, 0, 30), GetParam().row);
  // The pen is swapped out before it is deleted, since a selected object lives on until it is
  // deselected.
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, PenStyleTest,
    testing::Values(PenCase{PS_SOLID, "##############################"},
                    PenCase{PS_DASH, "##################......######"},
                    PenCase{PS_DOT, "###...###...###...###...###..."},
                    PenCase{PS_DASHDOT, "#########......###......######"},
                    PenCase{PS_DASHDOTDOT, "#########...###...###...######"},
                    PenCase{PS_NULL, ".............................."}));

// A new DC has an opaque background, so the dotted pen paints its first gap, x = 3 to 5, in the
// background colour. The pen five wide is centred on y = 7 and covers rows 5 to 9; rows 3 and 11
// are clear of it. Column 15 is far from both ends, so their shape has no effect.
TEST(Pens, OpaqueBackgroundFillsTheGapsAndWidePensAreWide) {
  Canvas c(30, 12);
  SetBkColor(c.dc, RGB(255, 0, 0));
  HPEN dot = CreatePen(PS_DOT, 0, kBlack);
  SelectObject(c.dc, dot);
  MoveTo(c.dc, 0, 1);
  LineTo(c.dc, 6, 1);
  EXPECT_EQ(GetPixel(c.dc, 3, 1), RGB(255, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 5, kBlack);
  SelectObject(c.dc, wide);
  MoveTo(c.dc, 5, 7);
  LineTo(c.dc, 25, 7);
  for (int y = 5; y <= 9; ++y) EXPECT_EQ(GetPixel(c.dc, 15, y), kBlack) << y;
  EXPECT_EQ(GetPixel(c.dc, 15, 3), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 15, 11), kWhite);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
  DeleteObject(wide);
}

// Each mode undoes itself: d ^ p ^ p is d, inverting twice gives d, and the inverted XOR cancels
// in the same way. This holds for a figure only if both passes touch the same pixels the same
// number of times. A figure that changed its dash phase or its edge between passes would leave
// traces.
TEST(RasterOps, XorFeedbackDrawnTwiceRestoresEveryPixel) {
  Canvas c(60, 40);
  // A busy background: coloured stripes and text.
  for (int x = 0; x < 60; x += 3) {
    // The largest x is 57, so x * 4 reaches 228 and 255 - x * 4 goes down to 27: both stay in the
    // range of a colour byte. The blue part needs the remainder, as 57 * 7 is 399.
    HBRUSH b = CreateSolidBrush(RGB(x * 4, 255 - x * 4, (x * 7) % 256));
    RECT r{static_cast<int16_t>(x), 0, static_cast<int16_t>(x + 3), 40};
    FillRect(c.dc, &r, b);
    DeleteObject(b);
  }
  TextOut(c.dc, 2, 2, "Feedback", 8);
  std::vector<COLORREF> before = c.Pixels();
  HPEN pen = CreatePen(PS_DOT, 0, RGB(90, 200, 17));
  SelectObject(c.dc, pen);
  // With no brush the figures draw just their outlines with the pen.
  SelectObject(c.dc, GetStockObject(NULL_BRUSH));
  for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
    SetROP2(c.dc, rop);
    for (int pass = 0; pass < 2; ++pass) {
      Rectangle(c.dc, 5, 5, 50, 30);
      Ellipse(c.dc, 8, 3, 40, 37);
      POINT pts[4] = {{1, 1}, {55, 20}, {10, 38}, {1, 1}};
      Polyline(c.dc, pts, 4);
      MoveTo(c.dc, 0, 39);
      LineTo(c.dc, 59, 0);
      Arc(c.dc, 10, 10, 50, 35, 50, 10, 10, 10);
      // The focus frame, the inverted rectangle and the DSTINVERT blit do their own inverting, so
      // they must cancel over two passes whatever the mode is.
      RECT f{3, 3, 45, 33};
      DrawFocusRect(c.dc, &f);
      InvertRect(c.dc, &f);
      PatBlt(c.dc, 20, 5, 30, 20, DSTINVERT);
    }
    EXPECT_EQ(c.Pixels(), before) << "rop " << rop;
  }
  SetROP2(c.dc, R2_COPYPEN);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// The hatch cell is 8 pixels wide with its line in column 4, giving lines at 4 and 12. A brush
// origin of 3 moves them to 7 and 15. The canvas is whitened in between because a transparent
// hatch leaves the gaps untouched, and the first lines would remain.
TEST(Brushes, HatchIsAnchoredByTheBrushOrigin) {
  Canvas c(16, 16);
  SetBkMode(c.dc, TRANSPARENT);
  HBRUSH h = CreateHatchBrush(HS_VERTICAL, kBlack);
  RECT r{0, 0, 16, 16};
  FillRect(c.dc, &r, h);
  EXPECT_EQ(c.Row(0, 0, 16), "....#.......#...");
  RECT blank{0, 0, 16, 16};
  FillRect(c.dc, &blank, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBrushOrg(c.dc, 3, 0);
  FillRect(c.dc, &r, h);
  EXPECT_EQ(c.Row(0, 0, 16), ".......#.......#");
  // Opaque: the gaps take the background colour.
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, RGB(0, 0, 255));
  // The brush origin is still 3, so column 0 is a gap and shows the blue background instead of a
  // line.
  FillRect(c.dc, &r, h);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));
  DeleteObject(h);
}

// An 8x8 canvas holds one whole hatch cell, so comparing canvases compares complete patterns. Each
// style is checked against all those before it, which covers every pair.
TEST(Brushes, SixHatchStylesDiffer) {
  std::vector<std::vector<COLORREF>> seen;
  for (int hs = HS_HORIZONTAL; hs <= HS_DIAGCROSS; ++hs) {
    Canvas c(8, 8);
    SetBkMode(c.dc, TRANSPARENT);
    HBRUSH h = CreateHatchBrush(hs, kBlack);
    RECT r{0, 0, 8, 8};
    FillRect(c.dc, &r, h);
    DeleteObject(h);
    std::vector<COLORREF> px = c.Pixels();
    // One straight line through the cell already gives 8 black pixels, so a count of 7 or less
    // means an incomplete hatch.
    EXPECT_GT(c.Count(kBlack), 7) << hs;
    for (const auto& other : seen) EXPECT_NE(px, other) << hs;
    seen.push_back(px);
  }
}

// The leftmost pixel is the highest bit: 0xAA starts with a set bit and 0x55 with a clear one, so
// the first pixel changes from background to text colour between rows 0 and 1. The colours are set
// on the DC after the brush exists, which shows that they are applied when filling.
TEST(Brushes, PatternBrushFromMonochromeBitmapUsesTextAndBackgroundColours) {
  // Rows of 8 bits, padded to 16: a checker of single pixels.
  const uint8_t bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  HBITMAP bm = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH b = CreatePatternBrush(bm);
  DeleteObject(bm);  // the brush keeps its own copy
  Canvas c(8, 2);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT r{0, 0, 8, 2};
  FillRect(c.dc, &r, b);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 255, 0));  // set bit: background colour
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(255, 0, 0));
  DeleteObject(b);
}

struct ArcCase {
  int xs, ys, xe, ye;  // radial points
  int qx, qy;          // a point well inside the quadrant that must be filled
  int ex, ey;          // a point that must stay empty
};

class PieTest : public testing::TestWithParam<ArcCase> {};

// The box is 41 pixels wide so that (20, 20) is its exact centre. The radial points give
// directions: in the first case the pie runs from right to top and fills (30, 10). Run the wrong
// way it would cover the other three quadrants, leaving (30, 10) white and filling (10, 30), so
// both checks would fail.
TEST_P(PieTest, RunsCounterClockwiseFromStartToEnd) {
  const ArcCase& a = GetParam();
  Canvas c(41, 41);
  SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
  Pie(c.dc, 0, 0, 41, 41, a.xs, a.ys, a.xe, a.ye);
  EXPECT_EQ(GetPixel(c.dc, a.qx, a.qy), kBlack);
  EXPECT_EQ(GetPixel(c.dc, a.ex, a.ey), kWhite);
}

// Centre (20, 20); right is 0 degrees, up is 90.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, PieTest,
    testing::Values(ArcCase{40, 20, 20, 0, 30, 10, 10, 30},   // 0 to 90: upper right
                    ArcCase{20, 0, 0, 20, 10, 10, 30, 30},    // 90 to 180: upper left
                    ArcCase{0, 20, 20, 40, 10, 30, 30, 10},   // 180 to 270: lower left
                    ArcCase{20, 40, 40, 20, 30, 30, 10, 10},  // 270 to 360: lower right
                    ArcCase{20, 0, 40, 20, 10, 30, 30, 10})); // 90 round to 0: all but upper right

// The ellipse box 10, 10, 30, 20 has its centre at (20, 15) and its last row at y = 19. The corner
// (10, 10) is in the box but outside the curve, so it stays white.
TEST(Shapes, EllipseChordAndRoundRectStayInTheirBox) {
  Canvas c(40, 40);
  SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
  Ellipse(c.dc, 10, 10, 30, 20);
  EXPECT_EQ(GetPixel(c.dc, 20, 15), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(c.dc, 10, 10), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 20, 10), kBlack);  // top of the outline
  EXPECT_EQ(GetPixel(c.dc, 20, 20), kWhite);  // bottom edge is outside
  // The box centre is (10, 31), so the chord runs counter-clockwise from the right end over the
  // top to the left. (10, 26) is above the cut and grey, (10, 36) below it and untouched.
  Chord(c.dc, 0, 22, 20, 40, 20, 31, 0, 31);  // the upper half
  EXPECT_EQ(GetPixel(c.dc, 10, 26), RGB(128, 128, 128));
  EXPECT_EQ(GetPixel(c.dc, 10, 36), kWhite);
  RoundRect(c.dc, 22, 22, 40, 40, 8, 8);
  EXPECT_EQ(GetPixel(c.dc, 22, 22), kWhite);  // a rounded corner
  EXPECT_EQ(GetPixel(c.dc, 31, 22), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 31, 31), RGB(128, 128, 128));
}

// The points visit every second tip, so the outline goes round the centre twice. Two is even,
// which leaves (20, 20) empty under ALTERNATE, but it is not zero, so WINDING fills it. (20, 5)
// lies in the top tip, enclosed once. Without a pen, the black pixels come from the fill alone.
TEST(Shapes, PolygonFillModes) {
  // A five-pointed star: its centre is filled only with the winding rule.
  POINT star[5] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  Canvas a(41, 41), b(41, 41);
  for (Canvas* c : {&a, &b}) {
    SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c->dc, GetStockObject(NULL_PEN));
  }
  SetPolyFillMode(a.dc, ALTERNATE);
  SetPolyFillMode(b.dc, WINDING);
  Polygon(a.dc, star, 5);
  Polygon(b.dc, star, 5);
  EXPECT_EQ(GetPixel(a.dc, 20, 20), kWhite);
  EXPECT_EQ(GetPixel(b.dc, 20, 20), kBlack);
  EXPECT_EQ(GetPixel(a.dc, 20, 5), kBlack);
}

// The operation, the colours of the source, the destination and the brush before the blit, and the
// colour the destination must have after it.
struct BlitCase {
  DWORD rop;
  COLORREF src, dst, pat, want;
};

class Rop3Test : public testing::TestWithParam<BlitCase> {};

// All three inputs are solid, so one pixel stands for the whole blit. The pattern is the brush
// selected into the destination DC; the source DC supplies pixels only.
TEST_P(Rop3Test, TernaryOperationsCombineSourceDestinationAndPattern) {
  const BlitCase& k = GetParam();
  Canvas s(2, 2), d(2, 2);
  RECT r{0, 0, 2, 2};
  HBRUSH sb = CreateSolidBrush(k.src), db = CreateSolidBrush(k.dst), pb = CreateSolidBrush(k.pat);
  FillRect(s.dc, &r, sb);
  FillRect(d.dc, &r, db);
  SelectObject(d.dc, pb);
  EXPECT_TRUE(BitBlt(d.dc, 0, 0, 2, 2, s.dc, 0, 0, k.rop));
  EXPECT_EQ(GetPixel(d.dc, 1, 1), k.want);
  SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(sb);
  DeleteObject(db);
  DeleteObject(pb);
}

// In the middle byte 0xCC, 0xAA and 0x0F meet in all eight combinations of source, destination and
// pattern bit, so an error in any entry of an operation's truth table shows up. For example, S & D
// is 0x308805, and (S & P) | D is 0x33AE55. DSTINVERT needs the mask because ~D also sets the
// unused high byte.
constexpr COLORREF S = 0x00F0CC0F, D = 0x0033AA55, P = 0x000F0FF0;
INSTANTIATE_TEST_SUITE_P(
    Used, Rop3Test,
    testing::Values(BlitCase{SRCCOPY, S, D, P, S}, BlitCase{SRCAND, S, D, P, S & D},
                    BlitCase{SRCPAINT, S, D, P, S | D}, BlitCase{SRCINVERT, S, D, P, S ^ D},
                    BlitCase{MERGECOPY, S, D, P, S & P}, BlitCase{DSTINVERT, S, D, P, ~D & 0xFFFFFF},
                    BlitCase{PATCOPY, S, D, P, P}, BlitCase{PATINVERT, S, D, P, P ^ D},
                    // DPSoo... 0x00EA02E9: (S & P) | D; 0x00FC008A: P | S.
                    BlitCase{0x00EA02E9, S, D, P, (S & P) | D},
                    BlitCase{0x00FC008A, S, D, P, P | S}));

// A white source pixel becomes the background colour and a black one the text colour. Both colours
// are set on the destination DC, the one that decides the conversion.
TEST(Blits, MonochromeSourceTakesTheDestinationColours) {
  HDC mono = CreateCompatibleDC(0);
  HBITMAP mbm = CreateCompatibleBitmap(mono, 2, 1);  // monochrome: a new memory DC's kind
  HGDIOBJ old = SelectObject(mono, mbm);
  SetPixel(mono, 0, 0, kWhite);
  SetPixel(mono, 1, 0, kBlack);
  Canvas d(2, 1);
  SetBkColor(d.dc, RGB(0, 0, 255));
  SetTextColor(d.dc, RGB(255, 0, 0));
  BitBlt(d.dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(d.dc, 1, 0), RGB(255, 0, 0));
  SelectObject(mono, old);
  DeleteDC(mono);
  DeleteObject(mbm);
}

// Each source pixel becomes a 2x2 block: the black one fills columns 0 and 1 in both rows, the
// white one columns 2 and 3.
TEST(Blits, StretchDoublesPixels) {
  Canvas s(2, 1), d(4, 2);
  SetPixel(s.dc, 0, 0, kBlack);
  StretchBlt(d.dc, 0, 0, 4, 2, s.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(d.Row(0, 0, 4), "##..");
  EXPECT_EQ(d.Row(1, 0, 4), "##..");
}

// Halving the width makes each target pixel stand for two source pixels. The left pair is white
// and black: BLACKONWHITE combines them with AND and keeps black, WHITEONBLACK uses OR and keeps
// white, and COLORONCOLOR drops the second pixel. The right pair is white, so the mode makes no
// difference there. The mode belongs to the destination DC.
TEST(Blits, ShrinkingFollowsTheStretchMode) {
  Canvas s(4, 1);
  SetPixel(s.dc, 1, 0, kBlack);  // . # . .
  struct {
    int mode;
    COLORREF left;
  } cases[] = {{BLACKONWHITE, kBlack}, {WHITEONBLACK, kWhite}, {COLORONCOLOR, kWhite}};
  for (auto& c : cases) {
    Canvas d(2, 1);
    SetStretchBltMode(d.dc, c.mode);
    StretchBlt(d.dc, 0, 0, 2, 1, s.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), c.left) << c.mode;
    EXPECT_EQ(GetPixel(d.dc, 1, 0), kWhite) << c.mode;
  }
}

// Column x holds colour x of the table, which makes the packed bytes predictable. Two pixels share
// a byte with the left one in the high half: pixels 0 and 1 give 0x01, pixels 14 and 15 give 0xEF.
// The values are COLORREFs, so 0x000080 is dark red.
TEST(Dibs, FourBitRoundTripKeepsTheSixteenColours) {
  Canvas c(16, 3);
  const COLORREF vga[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                            0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                            0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 3; ++y) SetPixel(c.dc, x, y, vga[x]);
  SelectObject(c.dc, c.old);  // GetDIBits wants the bitmap free
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[16];
  } info{};
  // The first call gets no buffer and fills in the header from the bitmap; the caller sets just
  // the header size and the colour depth. The second call then copies the bits, and needs the
  // buffer sized from biSizeImage.
  info.h.biSize = 40;
  info.h.biBitCount = 4;
  EXPECT_EQ(GetDIBits(c.dc, c.bm, 0, 3, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 3);
  EXPECT_EQ(info.h.biWidth, 16);
  EXPECT_EQ(info.h.biHeight, 3);
  // 16 pixels of 4 bits take 8 bytes, times 3 rows.
  EXPECT_EQ(info.h.biSizeImage, 24u);  // 8 bytes a row, padded to 4
  std::vector<uint8_t> bits(info.h.biSizeImage);
  EXPECT_EQ(GetDIBits(c.dc, c.bm, 0, 3, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 3);
  EXPECT_EQ(bits[0], 0x01);
  EXPECT_EQ(bits[7], 0xEF);
  HBITMAP back = CreateDIBitmap(c.dc, &info.h, CBM_INIT, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ASSERT_NE(back, 0);
  HGDIOBJ o = SelectObject(c.dc, back);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(c.dc, x, 1), vga[x]) << x;
  SelectObject(c.dc, o);
  DeleteObject(back);
  // The canvas bitmap goes back into its DC so that the canvas is whole again when its destructor
  // runs.
  SelectObject(c.dc, c.bm);
}

// The header starts as a valid 4x4 picture of 24 bits, and every case changes one field of a fresh
// copy: header size, zero width, bit depth, compression or negative width. A refusal can therefore
// be traced to that field.
TEST(Dibs, BadHeadersAreRefused) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 4;
  h.biHeight = 4;
  h.biPlanes = 1;
  h.biBitCount = 24;
  HDC dc = CreateCompatibleDC(0);
  struct Bad {
    DWORD size;
    LONG w;
    WORD bits;
    DWORD compression;
  } bad[] = {{12, 4, 24, BI_RGB}, {40, 0, 24, BI_RGB}, {40, 4, 7, BI_RGB}, {40, 4, 24, BI_RLE8},
             {40, -4, 24, BI_RGB}};
  // A 4x4 picture needs 4 rows of 12 bytes, 48 in all, so the buffer is large enough and is not
  // the reason for a refusal.
  uint8_t bits[64] = {};
  for (const Bad& b : bad) {
    BITMAPINFOHEADER x = h;
    x.biSize = b.size;
    x.biWidth = b.w;
    x.biBitCount = b.bits;
    x.biCompression = b.compression;
    EXPECT_EQ(CreateDIBitmap(dc, &x, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&x), 0), 0);
  }
  DeleteDC(dc);
}

// The squares overlap from 5 to 10. The points are chosen to tell shape from bounding box: for
// RGN_OR, (12, 2) is inside the box 0 to 15 but in neither square. RGN_COPY takes a and ignores b,
// and (10, 10) is outside it because the right and bottom edges do not belong to a region.
TEST(Regions, CombineModesAndQueries) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  struct {
    int mode;
    int kind;
    RECT box;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  for (auto& c : cases) {
    // The same target r is used throughout, so each result must fully replace the one before it.
    EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.kind) << c.mode;
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_TRUE(PtInRegion(r, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(r, c.out.x, c.out.y)) << c.mode;
  }
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // An empty result is still a success and has its own code, apart from the ERROR given for a
  // missing source region.
  EXPECT_EQ(CombineRgn(r, a, empty, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(r, a, 0, RGN_AND), ERROR);
  for (HRGN h : {a, b, r, empty}) DeleteObject(h);
}

TEST(Regions, ClipRegionAndClipRectsLimitDrawing) {
  Canvas c(20, 20);
  HRGN rgn = CreateRectRgn(5, 5, 15, 15);
  SelectClipRgn(c.dc, rgn);
  DeleteObject(rgn);  // the DC keeps its own copy
  // Cutting the inner square out leaves a ring. Its box still runs from 5 to 15, but the kind is
  // now complex.
  ExcludeClipRect(c.dc, 8, 8, 12, 12);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 15);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(c.dc, 5, 5), kBlack);
  EXPECT_EQ(GetPixel(c.dc, 4, 5), CLR_INVALID);  // outside the clip
  EXPECT_EQ(GetPixel(c.dc, 10, 10), CLR_INVALID);
  // GetPixel reads nothing outside the clip, so the clip has to be removed before the untouched
  // pixels can be seen to be white.
  SelectClipRgn(c.dc, 0);
  EXPECT_EQ(GetPixel(c.dc, 10, 10), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 4, 5), kWhite);
  // With no clip region set, the intersection starts from the whole canvas and leaves the 3x3
  // corner.
  IntersectClipRect(c.dc, 0, 0, 3, 3);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 3);
}

TEST(Objects, StockObjectsSelectionAndDeletion) {
  HDC dc = CreateCompatibleDC(0);
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  HGDIOBJ prev = SelectObject(dc, pen);
  EXPECT_EQ(prev, GetStockObject(BLACK_PEN));
  LOGPEN lp;
  // The return value is the number of bytes copied.
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // Deleted while selected: it stays usable until it is deselected.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  // Selecting the old pen takes the deleted one out of the DC, which completes its deletion: the
  // next line finds no object behind the handle.
  EXPECT_EQ(SelectObject(dc, prev), pen);
  EXPECT_EQ(GetObjectType(pen), 0);
  // A saved state keeps its objects alive until it is restored and left.
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  SelectObject(dc, brush);
  SaveDC(dc);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  // The brush is held by the saved state alone at this point. Restoring selects it again, so it
  // must be replaced once more before it is gone.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
  EXPECT_EQ(GetObjectType(brush), 0);
  // Stock objects are shared, so deleting one is refused.
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
  EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
  HBITMAP bm = CreateBitmap(9, 4, 1, 1, nullptr);
  BITMAP info;
  GetObject(bm, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 9);
  // 9 bits need two bytes, and rows of a bitmap are padded to 16 bits, so no more is added.
  EXPECT_EQ(info.bmWidthBytes, 2);
  EXPECT_EQ(info.bmBitsPixel, 1);
  DeleteObject(bm);
  DeleteDC(dc);
}

}  // namespace

namespace {

// A 2x2 24-bit DIB, bottom-up: bottom row red, blue; top row green, white.
std::vector<uint8_t> TinyDib() {
  // A 40-byte header and two rows of 8 bytes: 2 pixels of 3 bytes make 6, padded to a multiple of
  // 4. The header fields are little-endian, so setting the low byte is enough for these small
  // values; fields left at zero include the compression, which means none. Pixels are stored as
  // blue, green, red.
  std::vector<uint8_t> d(40 + 16, 0);
  d[0] = 40;
  d[4] = 2;
  d[8] = 2;
  d[12] = 1;
  d[14] = 24;
  const uint8_t rows[16] = {0, 0, 255, 255, 0, 0, 0, 0,        // red, blue (+pad)
                            0, 255, 0, 255, 255, 255, 0, 0};   // green, white (+pad)
  std::memcpy(d.data() + 40, rows, 16);
  return d;
}

// The second row in memory is the top of the picture, so (0, 0) is green and red lands below it.
// Stretched to 4x4, each pixel becomes a 2x2 block: (3, 0) comes from the white pixel and (3, 3)
// from the blue one.
TEST(Dibs, StretchDibitsAndSetDibitsToDevicePlaceRowsBottomUp) {
  std::vector<uint8_t> dib = TinyDib();
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  Canvas c(4, 4);
  EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 2, 2, 0, 0, 0, 2, dib.data() + 40, info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(c.dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 255));
  EXPECT_GT(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 2, 2, dib.data() + 40, info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(GetPixel(c.dc, 3, 0), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(0, 0, 255));
}

TEST(Dibs, LoadBitmapFindsTheModulesBitmapByName) {
  // The module stays registered when the test ends, so the bytes and the table are static to
  // remain valid after it. The second entry gives 20 bytes, half of the 40-byte header.
  static const std::vector<uint8_t> dib = TinyDib();
  static const DataResource data[] = {{RT_BITMAP, "TOOLS", dib.data(), static_cast<DWORD>(dib.size())},
                                      {RT_BITMAP, MAKEINTRESOURCE(7), dib.data(), 20}};
  HINSTANCE mod = RegisterModule("GDITEST", "gditest.exe");
  AddModuleResources(mod, ResourceTable{nullptr, 0, data, 2});
  HBITMAP bm = LoadBitmap(mod, "tools");  // names are matched without regard to case
  ASSERT_NE(bm, 0);
  BITMAP b;
  GetObject(bm, sizeof b, &b);
  EXPECT_EQ(b.bmWidth, 2);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ o = SelectObject(dc, bm);
  EXPECT_EQ(GetPixel(dc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  SelectObject(dc, o);
  DeleteDC(dc);
  DeleteObject(bm);
  EXPECT_EQ(LoadBitmap(mod, "MISSING"), 0);
  EXPECT_EQ(LoadBitmap(mod, MAKEINTRESOURCE(7)), 0);  // too short for its header
}

}  // namespace

namespace {

// Lines reaching far outside the device are walked only where they cross
// it; the pixels must be those of the whole line.
TEST(Shapes, LongLinesClippedToTheDeviceKeepTheirPixels) {
  // The big canvas maps the logical range -700 to 759, so the lines lie wholly on it and need no
  // clipping; it serves as the reference. The viewport origin shifts the drawing, and since
  // GetPixel takes logical points too, the same x and y name the same pixel on both canvases.
  Canvas small(60, 60), big(1460, 1460);
  SetViewportOrg(big.dc, 700, 700);
  uint32_t seed = 7;
  // A fixed seed and unsigned arithmetic that wraps give the same lines in every run. The results
  // go from -670 to 729, inside the range of the big canvas.
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % 1400) - 670;
  };
  // The dashed style checks the phase as well: the walk must enter the device at the place in the
  // pattern that the skipped pixels would have led to.
  for (int style : {PS_SOLID, PS_DASHDOT}) {
    HPEN a = CreatePen(style, 0, kBlack), b = CreatePen(style, 0, kBlack);
    SelectObject(small.dc, a);
    SelectObject(big.dc, b);
    SetBkMode(small.dc, TRANSPARENT);
    SetBkMode(big.dc, TRANSPARENT);
    for (int i = 0; i < 60; ++i) {
      // The initialisers run from left to right, so the four values come from the sequence in a
      // fixed order.
      int x0 = next(), y0 = next(), x1 = next(), y1 = next();
      if (i % 3 == 0) { x0 = -600; x1 = 650; }  // crossing for sure
      MoveTo(small.dc, x0, y0);
      LineTo(small.dc, x1, y1);
      MoveTo(big.dc, x0, y0);
      LineTo(big.dc, x1, y1);
    }
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(GetPixel(small.dc, x, y), GetPixel(big.dc, x, y)) << style << " " << x << "," << y;
    SelectObject(small.dc, GetStockObject(BLACK_PEN));
    SelectObject(big.dc, GetStockObject(BLACK_PEN));
    DeleteObject(a);
    DeleteObject(b);
  }
  // Two blank canvases would also match, so this makes sure that lines did cross the small one.
  EXPECT_GT(small.Count(kBlack), 100);
}

}  // namespace

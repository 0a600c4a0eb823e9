// Device contexts on window surfaces: surfaces, mapping, raster operations.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"

using namespace win;

namespace {

// Draws through device contexts and checks the result against pixels, mapped points or saved
// state. The surface tests share one window handle: the fixture gives it a 40x30 surface and
// destroys it afterwards, and they acquire a DC, draw, and read the surface memory through Pixel,
// past the DC and its clip. The mapping, save and raster operation tests need no window and work
// on memory DCs. Surface pixels read as 0xFFRRGGBB, while a COLORREF holds red in its lowest byte,
// so the two kinds of expectation differ in byte order.
constexpr HWND kWnd = 0x1234;

// Indexes the surface as rows of w pixels: at width 40, (3, 4) is element 4 * 40 + 3 = 163. A
// failed read gives 0, which differs from drawn black, 0xFF000000. Callers keep x and y inside the
// surface.
uint32_t Pixel(HWND hwnd, int x, int y) {
  int w = 0, h = 0;
  const uint32_t* px = nullptr;
  if (!surface::ReadWindowSurface(hwnd, &w, &h, &px) || !px) return 0;
  return px[y * w + x];
}

class SurfaceTest : public testing::Test {
 protected:
  void SetUp() override { surface::SetWindowSurfaceSize(kWnd, 40, 30); }
  void TearDown() override { surface::DestroyWindowSurface(kWnd); }
};

// (3, 4) lies in both sizes and must survive; (55, 45) lies beyond the old 40x30, so it shows that
// the added area starts white.
TEST_F(SurfaceTest, NewSurfaceIsWhiteAndKeepsPixelsOnResize) {
  EXPECT_EQ(Pixel(kWnd, 0, 0), 0xFFFFFFFFu);
  HDC dc = surface::AcquireWindowDC(kWnd, surface::DcKind::Common, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(surface::WindowFromDC(dc), kWnd);
  SetPixel(dc, 3, 4, RGB(255, 0, 0));
  surface::ReleaseWindowDC(kWnd, dc);
  surface::SetWindowSurfaceSize(kWnd, 60, 50);
  EXPECT_EQ(Pixel(kWnd, 3, 4), 0xFFFF0000u);
  EXPECT_EQ(Pixel(kWnd, 55, 45), 0xFFFFFFFFu);
}

TEST_F(SurfaceTest, OwnDcKeepsStateAndCommonDcStartsFresh) {
  HDC own = surface::AcquireWindowDC(kWnd, surface::DcKind::Own, nullptr);
  SetMapMode(own, MM_ANISOTROPIC);
  SetWindowOrg(own, 100, 200);
  surface::ReleaseWindowDC(kWnd, own);
  HDC again = surface::AcquireWindowDC(kWnd, surface::DcKind::Own, nullptr);
  EXPECT_EQ(again, own);
  EXPECT_EQ(GetMapMode(again), MM_ANISOTROPIC);
  // The origin comes back packed, x in the low word and y in the high one: 0x00C80064.
  EXPECT_EQ(GetWindowOrg(again), static_cast<DWORD>(MAKELONG(100, 200)));
  surface::ReleaseWindowDC(kWnd, again);
  HDC common = surface::AcquireWindowDC(kWnd, surface::DcKind::Common, nullptr);
  EXPECT_EQ(GetMapMode(common), MM_TEXT);
  surface::ReleaseWindowDC(kWnd, common);
}

// The clip is half-open: columns 10 to 19 turn black though the fill spans the surface. The pixel
// pairs 9/10 and 19/20 straddle its left and right edges.
TEST_F(SurfaceTest, ClipGivenOnAcquireLimitsDrawing) {
  RECT clip{10, 10, 20, 20};
  HDC dc = surface::AcquireWindowDC(kWnd, surface::DcKind::Common, &clip);
  RECT all{0, 0, 40, 30};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  surface::ReleaseWindowDC(kWnd, dc);
  EXPECT_EQ(Pixel(kWnd, 9, 10), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(kWnd, 10, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(kWnd, 19, 19), 0xFF000000u);
  EXPECT_EQ(Pixel(kWnd, 20, 19), 0xFFFFFFFFu);
}

TEST_F(SurfaceTest, OwnDcDrawsEverywhereAgainAfterItsPaint) {
  HDC own = surface::AcquireWindowDC(kWnd, surface::DcKind::Own, nullptr);
  RECT paint{0, 0, 5, 5};
  // Acquiring again returns the same handle with a narrower clip, so the state of own itself
  // changes here.
  EXPECT_EQ(surface::AcquireWindowDC(kWnd, surface::DcKind::Own, &paint), own);
  SetPixel(own, 20, 20, RGB(0, 0, 0));
  EXPECT_EQ(Pixel(kWnd, 20, 20), 0xFFFFFFFFu);  // outside the paint
  surface::ReleaseWindowDC(kWnd, own);           // the end of the paint
  SetPixel(own, 20, 20, RGB(0, 0, 0));
  EXPECT_EQ(Pixel(kWnd, 20, 20), 0xFF000000u);
}

TEST_F(SurfaceTest, ScrollMovesPixels) {
  HDC dc = surface::AcquireWindowDC(kWnd, surface::DcKind::Common, nullptr);
  SetPixel(dc, 5, 5, RGB(0, 0, 255));
  SetPixel(dc, 1, 29, RGB(0, 255, 0));
  surface::ReleaseWindowDC(kWnd, dc);
  // (5, 5) moves to (8, 3). The source for (1, 29) would be (-2, 31), outside the surface.
  surface::ScrollWindowSurface(kWnd, 3, -2, nullptr, nullptr);
  EXPECT_EQ(Pixel(kWnd, 8, 3), 0xFF0000FFu);
  EXPECT_EQ(Pixel(kWnd, 5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(kWnd, 1, 29), 0xFF00FF00u);  // uncovered: the old pixels stay
}

// A mapping mode, window origin and extent, viewport origin and extent, then a logical point and
// the device point expected for it.
struct MapCase {
  int mode;
  int wox, woy, wex, wey, vox, voy, vex, vey;
  int lx, ly, dx, dy;
};

class MappingTest : public testing::TestWithParam<MapCase> {};

// The mode goes first because the fixed modes ignore extents, and the window extent precedes the
// viewport extent, as isotropic mapping requires. With extents 288 and 96, 5 becomes 1.67 and
// rounds to 2; with 2 and 1, -3 becomes -1.5 and rounds to -2.
TEST_P(MappingTest, LogicalToDeviceRoundsAsWindows) {
  const MapCase& c = GetParam();
  HDC dc = CreateCompatibleDC(0);
  SetMapMode(dc, c.mode);
  SetWindowExt(dc, c.wex, c.wey);
  SetViewportExt(dc, c.vex, c.vey);
  SetWindowOrg(dc, c.wox, c.woy);
  SetViewportOrg(dc, c.vox, c.voy);
  POINT p{static_cast<int16_t>(c.lx), static_cast<int16_t>(c.ly)};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, c.dx);
  EXPECT_EQ(p.y, c.dy);
  DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MappingTest,
    testing::Values(
        MapCase{MM_TEXT, 10, 20, 0, 0, 5, 5, 0, 0, 10, 20, 5, 5},
        // 288 units per inch onto 96 pixels: thirds round half away from zero.
        MapCase{MM_ANISOTROPIC, 0, 0, 288, 288, 0, 0, 96, 96, 4, 5, 1, 2},
        MapCase{MM_ANISOTROPIC, 0, 0, 288, 288, 0, 0, 96, 96, -4, -5, -1, -2},
        MapCase{MM_ANISOTROPIC, 0, 0, 2, 2, 0, 0, 1, 1, -3, 3, -2, 2},
        MapCase{MM_ANISOTROPIC, 100, 0, 1, 1, 0, 0, -1, 1, 90, 0, 10, 0},
        // Isotropic: the smaller scale wins in both directions.
        MapCase{MM_ISOTROPIC, 0, 0, 100, 100, 0, 0, 200, 50, 100, 100, 50, 50},
        MapCase{MM_LOENGLISH, 0, 0, 0, 0, 0, 0, 0, 0, 100, 100, 96, -96}));

// 10 * 2540 / 288 is 88.19, so 88. A quotient too large for 16 bits and a zero divisor both give
// 32767.
TEST(Mapping, MulDivRoundsAndSaturates) {
  EXPECT_EQ(MulDiv(10, 2540, 288), 88);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(30000, 30000, 1), 32767);
  EXPECT_EQ(MulDiv(1, 1, 0), 32767);
}

// Window units are three to a pixel, so x is 10 * 3 + 30 = 60 and y is 20 * 3 + 60 = 120.
TEST(Mapping, DeviceToLogicalInverts) {
  HDC dc = CreateCompatibleDC(0);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 288, 288);
  SetViewportExt(dc, 96, 96);
  SetWindowOrg(dc, 30, 60);
  POINT p{10, 20};
  DPtoLP(dc, &p, 1);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 120);
  DeleteDC(dc);
}

TEST(SaveRestore, RestoresStateByLevelAndRelative) {
  HDC dc = CreateCompatibleDC(0);
  SetROP2(dc, R2_XORPEN);
  int one = SaveDC(dc);
  SetROP2(dc, R2_NOT);
  SaveDC(dc);
  SetROP2(dc, R2_MASKPEN);
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  // A positive argument names a saved level and drops it with those above it. The stack is then
  // empty, so the later request for level 1 fails.
  EXPECT_TRUE(RestoreDC(dc, one));
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  EXPECT_FALSE(RestoreDC(dc, 1));
  DeleteDC(dc);
}

// A 2x2 grid of destination pixels (black, white, red, blue) under a pen of
// colour 0x00FF00 drawn with each binary raster operation.
class Rop2Test : public testing::TestWithParam<int> {};

TEST_P(Rop2Test, EveryModeCombinesPenAndDestination) {
  int rop = GetParam();
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(2, 2, 1, 24, nullptr);
  SelectObject(dc, bm);
  const COLORREF dst[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 4; ++i) SetPixel(dc, i % 2, i / 2, dst[i]);
  const COLORREF pen = RGB(0, 255, 0);
  HPEN hp = CreatePen(PS_SOLID, 0, pen);
  HGDIOBJ old = SelectObject(dc, hp);
  SetROP2(dc, rop);
  for (int y = 0; y < 2; ++y) {
    MoveTo(dc, 0, y);
    LineTo(dc, 2, y);
  }
  for (int i = 0; i < 4; ++i) {
    // The mode less one is a truth table of four bits, one for each pairing of pen and destination
    // bit. R2_XORPEN is 7, so t is 6 and selects p & ~d and ~p & d. The mask drops the high byte
    // that the complements set.
    uint32_t p = pen, d = dst[i], want = 0;
    unsigned t = static_cast<unsigned>(rop - 1);
    if (t & 8) want |= p & d;
    if (t & 4) want |= p & ~d;
    if (t & 2) want |= ~p & d;
    if (t & 1) want |= ~p & ~d;
    EXPECT_EQ(GetPixel(dc, i % 2, i / 2), want & 0xFFFFFF) << "rop " << rop << " pixel " << i;
  }
  SelectObject(dc, old);
  DeleteObject(hp);
  DeleteDC(dc);
  DeleteObject(bm);
}

// Range leaves out its end, hence the + 1 that brings in R2_WHITE.
INSTANTIATE_TEST_SUITE_P(AllModes, Rop2Test, testing::Range(R2_BLACK, R2_WHITE + 1));

}  // namespace

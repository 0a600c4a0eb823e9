// Scrolling page windows: the scroll-bar decision table, ranges and
// clamping, line, page and thumb scrolling, windows without bars, and
// automatic scrolling on the stepped timer.
#include "shell/scroll.h"
#include "store/utility.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;

// At zoom 100 and 96 pixels per inch one pixel is 3 page units.
constexpr int kUnitsPerPixel = 3;

// MeasureClient has to run before fullW, fullH and bar are read, because they stay 0 until then.
// Tests that use fixed page sizes need no measuring.
class ScrollTest : public PageWindowTest {
 protected:
  // The client area of a 300 by 240 window without bars, in pixels.
  void MeasureClient() {
    // The probe page of 30 by 30 units covers 10 by 10 pixels, so it fits the window without
    // needing a bar.
    win::HWND probe = Open(AddPage(30, 30), 0, 0, 300, 240);
    win::RECT full;
    shell::GetFullClientRect(probe, &full);
    fullW = full.right;
    fullH = full.bottom;
    bar = win::GetSystemMetrics(win::SM_CXVSCROLL);
    // Closing the probe leaves the test free to open its own window at the same place and size.
    shell::ClosePageWindow(shell::GetPageWindowPage(probe));
  }
  int fullW = 0, fullH = 0, bar = 0;
};

// Sizes are pixel differences from the measured client area, so the table holds whatever the
// system's frame and bar sizes are. The last two fields are the expected results of
// IsScrollBarShown.
struct BarCase {
  const char* name;
  int dw, dh;  // page size = full client (units) + d * units per pixel
  bool useBarW, useBarH;  // d counted from the client less a bar instead
  int16_t horizontal, vertical;
};

class ScrollBarDecision : public ScrollTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ScrollBarDecision, BarsShownAsThePageNeedsThem) {
  MeasureClient();
  const BarCase& c = GetParam();
  // A bar's thickness is subtracted when the other direction is expected to need a bar. With dh =
  // 5 and useBarH the height is (fullH - bar + 5) * 3 units: as long as a bar is thicker than 5
  // pixels, that page fits the full client but is 5 pixels too tall once the horizontal bar is
  // there.
  const int w = ((c.useBarW ? fullW - bar : fullW) + c.dw) * kUnitsPerPixel;
  const int h = ((c.useBarH ? fullH - bar : fullH) + c.dh) * kUnitsPerPixel;
  win::HWND window = Open(AddPage(static_cast<int16_t>(w), static_cast<int16_t>(h)), 0, 0, 300, 240);
  ASSERT_TRUE(window);
  EXPECT_EQ(shell::IsScrollBarShown(window, 0), c.horizontal) << c.name;
  EXPECT_EQ(shell::IsScrollBarShown(window, 1), c.vertical) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBarDecision,
    ::testing::Values(BarCase{"fits", -10, -10, false, false, 0, 0},
                      BarCase{"wider only", 50, -10, false, true, 1, 0},
                      // the horizontal bar takes the height the page needed
                      BarCase{"wider, then taller", 50, 5, false, true, 1, 1},
                      BarCase{"taller only", -10, 50, true, false, 0, 1},
                      // the vertical bar takes the width the page needed
                      BarCase{"taller, then wider", 5, 50, true, false, 1, 1},
                      BarCase{"both", 50, 50, false, false, 1, 1}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "wider, then taller" becomes
      // "wider__then_taller". Two rows must still differ after this replacement.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ScrollTest, RangesRunFromThePageEdgeToItsEndLessTheClientAndScrollingIsClamped) {
  store::ObjectId page = AddPage(3000, 2400);
  win::HWND w = Open(page, 0, 0, 300, 240);
  // The page is 1000 by 800 pixels, larger than the window both ways, so this client area is what
  // remains beside both bars.
  win::RECT c = harness::ClientRect(w);
  int lo = 0, hi = 0;
  win::GetScrollRange(w, win::SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3000 - c.right * kUnitsPerPixel);
  win::GetScrollRange(w, win::SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 2400 - c.bottom * kUnitsPerPixel);

  // Far past the right and bottom edges: the view stops at them.
  shell::ScrollPageView(w, -30000, -30000, 1);
  // The origin moves in whole pixels, so the view may stop up to 2 units short of the page end but
  // never beyond it. Negative distances move the view right and down, positive ones back.
  EXPECT_LE(OriginX(w) + c.right * kUnitsPerPixel, 3000);
  EXPECT_GT(OriginX(w) + c.right * kUnitsPerPixel, 3000 - kUnitsPerPixel);
  EXPECT_LE(OriginY(w) + c.bottom * kUnitsPerPixel, 2400);
  EXPECT_EQ(win::GetScrollPos(w, win::SB_HORZ), OriginX(w));
  // And back past the top-left corner.
  shell::ScrollPageView(w, 30000, 30000, 1);
  EXPECT_EQ(OriginX(w), 0);
  EXPECT_EQ(OriginY(w), 0);
}

// The page is 100 pixels wide and 2000 high, so the same call has to move the view down while
// leaving the horizontal origin at 0.
TEST_F(ScrollTest, APageNarrowerThanTheWindowNeverScrollsHorizontally) {
  store::ObjectId page = AddPage(300, 6000);
  win::HWND w = Open(page, 0, 0, 300, 240);
  shell::ScrollPageView(w, -300, -300, 1);
  EXPECT_EQ(OriginX(w), 0);
  EXPECT_GT(OriginY(w), 0);
  shell::HandlePageScroll(w, win::WM_HSCROLL, shell::kScrollPageDown, 0);
  EXPECT_EQ(OriginX(w), 0);
}

TEST_F(ScrollTest, LineScrollsScrollRatePercentPageSixtyFiveAndTheThumbOnlyWhenReleased) {
  store::ObjectId page = AddPage(9000, 9000);
  win::HWND w = Open(page, 0, 0, 300, 240);
  win::RECT visible;
  store::GetVisiblePageRect(w, &visible);
  // The visible rectangle is in pixels, while the scroll steps are compared in page units.
  const int height = (visible.bottom - visible.top) * kUnitsPerPixel;
  // The offset is made whole pixels through the mapping, which rounds.
  auto wholePixels = [](int units) { return (units + kUnitsPerPixel / 2) / kUnitsPerPixel * kUnitsPerPixel; };

  // A line is expected to be 10 percent of the visible height. With 203 visible pixels that is 609
  // units, 60 after the integer division, which is already 20 whole pixels.
  shell::HandlePageScroll(w, win::WM_VSCROLL, shell::kScrollLineDown, 0);
  EXPECT_EQ(OriginY(w), wholePixels(height * 10 / 100));
  const int16_t afterLine = OriginY(w);
  // For the same 609 units a page step is 395 after the division, and rounding to whole pixels
  // makes it 396.
  shell::HandlePageScroll(w, win::WM_VSCROLL, shell::kScrollPageDown, 0);
  EXPECT_EQ(OriginY(w) - afterLine, wholePixels(height * 65 / 100));
  shell::HandlePageScroll(w, win::WM_VSCROLL, shell::kScrollLineUp, 0);
  EXPECT_LT(OriginY(w), afterLine + wholePixels(height * 65 / 100));

  // Tracking the thumb must leave the view alone; the release then moves it to the given position.
  // 900 units are exactly 300 pixels, so no rounding blurs the comparison.
  shell::HandlePageScroll(w, win::WM_HSCROLL, shell::kScrollThumbTrack, 900);
  EXPECT_EQ(OriginX(w), 0);
  shell::HandlePageScroll(w, win::WM_HSCROLL, shell::kScrollThumbPosition, 900);
  EXPECT_EQ(OriginX(w), 900);
  EXPECT_EQ(win::GetScrollPos(w, win::SB_HORZ), 900);
}

TEST_F(ScrollTest, WithScrollBarsOffNoBarIsShownButKeysStillScroll) {
  // The setting is changed before Open, so the style checked below is that of a window created
  // with bars off.
  shell::GetUserSettings().ScrollBars = 0;
  win::HWND w = Open(AddPage(9000, 9000), 0, 0, 300, 240);
  const win::LONG style = win::GetWindowLong(w, win::GWL_STYLE);
  EXPECT_EQ(style & static_cast<win::LONG>(win::WS_HSCROLL | win::WS_VSCROLL), 0);
  EXPECT_EQ(shell::IsScrollBarShown(w, 0), 0);
  EXPECT_EQ(shell::UpdatePageScrollBars(w), 0);
  shell::HandlePageScroll(w, win::WM_VSCROLL, shell::kScrollPageDown, 0);
  EXPECT_GT(OriginY(w), 0);
}

TEST_F(ScrollTest, TheBarsAtCreationShowTheStoredOrigin) {
  store::ObjectId page = AddPage(9000, 9000);
  // The low word holds the vertical origin and the high word the horizontal one: 450 and 1200 pack
  // to 0x04B001C2. It is stored before Open because the window takes its origin from the page.
  store::SetObjectField(page, store::ObjectField::ScrollOrigin, static_cast<int32_t>(450u | (1200u << 16)));
  win::HWND w = Open(page, 0, 0, 300, 240);
  EXPECT_EQ(OriginX(w), 1200);
  EXPECT_EQ(OriginY(w), 450);
  EXPECT_EQ(win::GetScrollPos(w, win::SB_HORZ), 1200);
  EXPECT_EQ(win::GetScrollPos(w, win::SB_VERT), 450);
}

TEST_F(ScrollTest, AnOriginPastTheEndIsBroughtBackWhenTheWindowGrows) {
  store::ObjectId page = AddPage(1200, 9000);
  // The stored horizontal origin of 900 units is 300 pixels into a page 400 pixels wide, so a 300
  // pixel window would look past the page end.
  store::SetObjectField(page, store::ObjectField::ScrollOrigin, static_cast<int32_t>(0u | (900u << 16)));
  win::HWND w = Open(page, 0, 0, 300, 240);
  win::MoveWindow(w, 0, 0, 700, 240, 1);
  harness::PumpUntilIdle();
  // 1200 units are 400 pixels: the wider window needs no horizontal bar.
  EXPECT_EQ(shell::IsScrollBarShown(w, 0), 0);
  EXPECT_EQ(OriginX(w), 0);
}

TEST_F(ScrollTest, AutoScrollRunsOnTheTimerOnlyAfterTheMouseLeftTheWindow) {
  win::HWND w = Open(AddPage(9000, 9000), 0, 0, 300, 240);
  // Timer messages for this window go straight to AutoScrollStep instead of being dispatched. The
  // 16 is the divisor of the expected step computed below.
  harness::SetLoopStep([w](win::MSG& msg) {
    if (msg.message == win::WM_TIMER && msg.hwnd == w)
      shell::AutoScrollStep(w, static_cast<win::UINT>(msg.wParam), 16);
    else {
      win::TranslateMessage(&msg);
      win::DispatchMessage(&msg);
    }
  });
  win::RECT visible;
  store::GetVisiblePageRect(w, &visible);
  win::POINT below{50, static_cast<int16_t>(visible.bottom + 20)};
  win::POINT inside{50, 50};

  // The reset forgets any earlier visit of the pointer, so the first point below the window must
  // not start the timer.
  shell::ResetAutoScroll(w);
  shell::TrackAutoScroll(w, below);  // never inside yet
  EXPECT_EQ(shell::IsAutoScrollTimerRunning(), 0);
  shell::TrackAutoScroll(w, inside);
  shell::TrackAutoScroll(w, below);
  EXPECT_EQ(shell::IsAutoScrollTimerRunning(), 1);

  // AutoScrollStep is given no position, so the cursor itself is placed below the window, in
  // screen coordinates.
  win::POINT screen = below;
  win::ClientToScreen(w, &screen);
  win::SetCursorPos(screen.x, screen.y);
  // No step may happen by 190, yet one must have happened by 210, which brackets the timer's
  // period.
  harness::StepClock(190);
  EXPECT_EQ(OriginY(w), 0);
  harness::StepClock(20);
  // With 200 visible pixels the step is 198 * 3 / 16 = 37 units. Rounding to pixels can make the
  // real move a little smaller, hence the upper bound here and the slack of one pixel later.
  const int step = (visible.bottom - visible.top - 2) * kUnitsPerPixel / 16;
  EXPECT_GT(OriginY(w), 0);
  EXPECT_LE(OriginY(w), step);
  EXPECT_EQ(OriginX(w), 0);
  harness::StepClock(200);
  EXPECT_GT(OriginY(w), step - kUnitsPerPixel);

  shell::TrackAutoScroll(w, inside);
  EXPECT_EQ(shell::IsAutoScrollTimerRunning(), 0);
  const int16_t stopped = OriginY(w);
  // 600 spans at least two periods, so a timer still running would show up as movement.
  harness::StepClock(600);
  EXPECT_EQ(OriginY(w), stopped);
  shell::StopAutoScrollTimer(w);
  // The loop step holds this test's window handle, so it is removed before the test ends.
  harness::SetLoopStep(nullptr);
}

TEST_F(ScrollTest, VisibilityOfRectanglesInAPageWindow) {
  store::ObjectId page = AddPage(9000, 9000);
  store::Rect r{10, 10, 50, 50};
  // 666 is the answer for a page that has no open window, distinct from 1 for visible and 0 for
  // not visible.
  EXPECT_EQ(store::IsRectVisibleInPageWindow(&r, page), 666);
  win::HWND w = Open(page, 0, 0, 300, 240);
  EXPECT_EQ(store::IsRectVisibleInPageWindow(&r, page), 1);
  store::Rect far{5000, 5000, 5100, 5100};
  EXPECT_EQ(store::IsRectVisibleInPageWindow(&far, page), 0);
  // A window pushed partly out of the MDI client is only partly visible.
  win::RECT c = harness::ClientRect(pagetest::g_client);
  // Only 100 pixels of the 300 wide window remain inside the MDI client, so the visible rectangle
  // is cut on the right while its left edge stays at 0.
  win::MoveWindow(w, c.right - 100, 0, 300, 240, 1);
  win::RECT visible;
  store::GetVisiblePageRect(w, &visible);
  win::RECT client = harness::ClientRect(w);
  EXPECT_LT(visible.right, client.right);
  EXPECT_EQ(visible.left, 0);
}

}  // namespace

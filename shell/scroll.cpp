// Scrolling a page window: the scroll-bar messages, clamping an offset to
// the page, moving the window origin, deciding which bars a page needs and
// their ranges, and automatic scrolling while a drag leaves the window.
#include "shell/scroll.h"

#include <algorithm>

#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

// ShowScrollBar changes the client area and can send size messages before it returns. A call of
// UpdatePageScrollBars made from there finds this flag set and returns 0 instead of starting a
// second layout inside the first.
bool g_inUpdateScrollBars = false;
// A drag may begin outside the view, so the timer starts only once the mouse has been inside it.
// TrackAutoScroll sets this and ResetAutoScroll clears it.
bool g_mouseWasInside = false;
// One flag serves every window and does not record which one owns the timer, so the window that
// started it must also be the one passed to StopAutoScrollTimer.
bool g_autoScrollTimer = false;

int16_t Width(const store::Rect& r) { return static_cast<int16_t>(r.right - r.left); }
int16_t Height(const store::Rect& r) { return static_cast<int16_t>(r.bottom - r.top); }

// These window words are what IsScrollBarShown reads back. They must agree with the last
// ShowScrollBar call, because the full and reduced client rectangles are computed from them.
void SetShown(win::HWND window, int16_t horizontal, int16_t vertical) {
  win::SetWindowWord(window, kPageDataHScrollShown, static_cast<win::WORD>(horizontal));
  win::SetWindowWord(window, kPageDataVScrollShown, static_cast<win::WORD>(vertical));
}

void ClientInPage(win::HWND window, win::HDC dc, store::Rect* out) {
  win::RECT c;
  win::GetClientRect(window, &c);
  ClientRectToPage(dc, &c, out);
}

// The visible rectangle inset by one pixel and its right edge by one more.
win::RECT InsetVisibleRect(win::HWND window) {
  win::RECT r;
  store::GetVisiblePageRect(window, &r);
  r.left = static_cast<int16_t>(r.left + 1);
  r.top = static_cast<int16_t>(r.top + 1);
  r.right = static_cast<int16_t>(r.right - 2);
  r.bottom = static_cast<int16_t>(r.bottom - 1);
  return r;
}

}  // namespace

// Both corners go through the context, so the result includes its window origin and scale. With a
// null context the pixel values pass through unchanged. store::Rect lists top and left before
// bottom and right, hence y before x.
void ClientRectToPage(win::HDC dc, const win::RECT* pixels, store::Rect* out) {
  win::POINT p[2] = {{pixels->left, pixels->top}, {pixels->right, pixels->bottom}};
  if (dc) win::DPtoLP(dc, p, 2);
  *out = store::Rect{static_cast<int16_t>(p[0].y), static_cast<int16_t>(p[0].x), static_cast<int16_t>(p[1].y),
                     static_cast<int16_t>(p[1].x)};
}

// An id that yields neither a shape rectangle nor a page gets an empty rectangle, with which
// ClampScrollDelta cancels every scroll.
void GetPageExtent(store::ObjectId page, store::Rect* rect) {
  // A page whose shape code is missing still has its geometry.
  if (store::GetShapeRect(page, rect)) return;
  if (store::IsPage(page))
    store::GetObjectGeometryRect(page, rect);
  else
    *rect = store::Rect{0, 0, 0, 0};
}

void GetPageWindowExtent(win::HWND window, store::Rect* rect) { GetPageExtent(GetPageWindowPage(window), rect); }

int16_t IsScrollBarShown(win::HWND window, int16_t vertical) {
  return static_cast<int16_t>(win::GetWindowWord(window, vertical ? kPageDataVScrollShown : kPageDataHScrollShown));
}

// The client area as it would be with no bars, in pixels: each shown bar's thickness is added
// back. A client 300 wide beside a 16-pixel vertical bar gives 316.
void GetFullClientRect(win::HWND window, win::RECT* rect) {
  win::GetClientRect(window, rect);
  if (IsScrollBarShown(window, 1)) rect->right = static_cast<int16_t>(rect->right + win::GetSystemMetrics(win::SM_CXVSCROLL));
  if (IsScrollBarShown(window, 0)) rect->bottom = static_cast<int16_t>(rect->bottom + win::GetSystemMetrics(win::SM_CYHSCROLL));
}

// The counterpart with both bars present: only the missing ones are subtracted. Neither rectangle
// depends on which bars are shown at the moment, so UpdatePageScrollBars can compare layouts
// before changing anything.
void GetReducedClientRect(win::HWND window, win::RECT* rect) {
  win::GetClientRect(window, rect);
  if (!IsScrollBarShown(window, 1)) rect->right = static_cast<int16_t>(rect->right - win::GetSystemMetrics(win::SM_CXVSCROLL));
  if (!IsScrollBarShown(window, 0)) rect->bottom = static_cast<int16_t>(rect->bottom - win::GetSystemMetrics(win::SM_CYHSCROLL));
}

// ---- Scrolling ----

void HandlePageScroll(win::HWND window, win::UINT message, int16_t code, int16_t thumbPosition) {
  // The view does not follow the thumb while it is dragged; it moves once, when the final thumb
  // position arrives.
  if (code == kScrollThumbTrack || code == kScrollEnd) return;
  const bool horizontal = message == win::WM_HSCROLL;
  int32_t amount = 0;
  if (code == kScrollThumbPosition) {
    // Positive amounts move towards smaller positions. From position 100 to a thumb at 160 the
    // amount is -60, and ScrollPageView subtracts it from the origin, giving 160.
    amount = win::GetScrollPos(window, horizontal ? win::SB_HORZ : win::SB_VERT) - thumbPosition;
  } else if (code >= kScrollLineUp && code <= kScrollPageDown) {
    win::RECT visible;
    store::GetVisiblePageRect(window, &visible);
    store::Rect view;
    ClientRectToPage(TakePageWindowContext(window), &visible, &view);
    const int32_t size = horizontal ? Width(view) : Height(view);
    // A line step is the user's percentage of the visible size, and a page step is 65 percent,
    // which leaves about a third of the old view in sight. For a view 400 wide and a ScrollRate of
    // 10 these are 40 and 260 page units.
    const int32_t percent = (code == kScrollLineUp || code == kScrollLineDown) ? GetUserSettings().ScrollRate : 65;
    amount = size * percent / 100;
    if (code == kScrollLineDown || code == kScrollPageDown) amount = -amount;
  } else {
    return;
  }
  // Limited before narrowing, since a larger value would wrap in 16 bits and could reverse the
  // direction.
  const int16_t a = static_cast<int16_t>(std::clamp<int32_t>(amount, -32767, 32767));
  ScrollPageView(window, horizontal ? a : 0, horizontal ? 0 : a, 1);
}

// Shortens a scroll so that the view stops at the page's edge. With the client's right edge at
// 400, the page's at 1000 and dx = -700, the new edge would be 1100, so dx becomes 400 - 1000 =
// -600.
void ClampScrollDelta(win::HWND window, win::HDC dc, int16_t* dx, int16_t* dy) {
  store::Rect client, page;
  ClientInPage(window, dc, &client);
  GetPageWindowExtent(window, &page);
  // An axis scrolls only if the page exceeds the client by more than one unit: 1000 against 1001
  // stays put. The unsigned comparison keeps extents above 32767 correct, which Width and Height
  // return as negative numbers.
  if (!(static_cast<uint16_t>(Width(client) + 1) < static_cast<uint16_t>(Width(page)))) *dx = 0;
  if (!(static_cast<uint16_t>(Height(client) + 1) < static_cast<uint16_t>(Height(page)))) *dy = 0;
  // A view already past an edge is not pushed further by the clamp.
  if (*dx < 0 && client.right - *dx > page.right) *dx = static_cast<int16_t>(std::min(0, client.right - page.right));
  if (*dx > 0 && client.left - *dx < page.left) *dx = static_cast<int16_t>(std::max(0, client.left - page.left));
  if (*dy < 0 && client.bottom - *dy > page.bottom) *dy = static_cast<int16_t>(std::min(0, client.bottom - page.bottom));
  if (*dy > 0 && client.top - *dy < page.top) *dy = static_cast<int16_t>(std::max(0, client.top - page.top));
}

// Moves the origin against the requested offset, after clamping it and rounding it to pixels, then
// repaints the whole client area. The bars' positions equal the origin, so they are set from the
// same x and y.
void ScrollPageView(win::HWND window, int16_t dx, int16_t dy, int16_t updateNow) {
  win::HDC dc = TakePageWindowContext(window);
  if (!dc) return;
  ClampScrollDelta(window, dc, &dx, &dy);
  if (dx == 0 && dy == 0) return;
  // Whole pixels only, so that repeated scrolls do not drift.
  win::POINT p[2] = {{0, 0}, {dx, dy}};
  // Converting to pixels and back drops the fraction: where a pixel covers 5 page units, 12
  // becomes 2 pixels and then 10 units. Subtracting the converted zero point cancels the window
  // origin, which both points contain.
  win::LPtoDP(dc, p, 2);
  win::DPtoLP(dc, p, 2);
  dx = static_cast<int16_t>(p[1].x - p[0].x);
  dy = static_cast<int16_t>(p[1].y - p[0].y);
  const win::DWORD origin = win::GetWindowOrg(dc);
  // Each half of the packed origin is made signed first, because an origin can be negative.
  const int16_t x = static_cast<int16_t>(static_cast<int16_t>(win::LOWORD(origin)) - dx);
  const int16_t y = static_cast<int16_t>(static_cast<int16_t>(win::HIWORD(origin)) - dy);
  if (GetUserSettings().ScrollBars) {
    if (dx) win::SetScrollPos(window, win::SB_HORZ, x, 1);
    if (dy) win::SetScrollPos(window, win::SB_VERT, y, 1);
  }
  // The selection display and the text's scroll bar are placed according to the old origin. They
  // are taken away before it changes and put back afterwards, when UpdateTextScrollBar computes
  // the new place.
  const bool text = engine::IsTextInEdit() && GetPageWindowPage(window) == engine::GetCurrentPage();
  if (text) {
    engine::ShowEditedTextSelection(0);
    UpdateTextScrollBar(engine::GetCurrentObject(), 0);
  }
  win::SetWindowOrg(dc, x, y);
  win::InvalidateRect(window, nullptr, 1);
  engine::ForgetSelectedBrush();
  if (updateNow) win::UpdateWindow(window);
  if (text) {
    UpdateTextScrollBar(engine::GetCurrentObject(), 1);
    engine::ShowEditedTextSelection(1);
  }
  // A scroll that was clamped to nothing has already returned and does not mark the diagram.
  SetDiagramChanged(1);
}

void InitPageScrollBars(win::HWND window, win::HDC dc, uint32_t origin) {
  if (!GetUserSettings().ScrollBars) return;
  store::Rect client, page;
  ClientInPage(window, dc, &client);
  GetPageWindowExtent(window, &page);
  // The maximum is the origin at which the client's far edge meets the page's: a page from 0 to
  // 1000 in a client 300 wide gives 0 to 700. The ranges are set without redrawing, since setting
  // the positions redraws the bars.
  win::SetScrollRange(window, win::SB_HORZ, page.left, page.right - Width(client), 0);
  win::SetScrollRange(window, win::SB_VERT, page.top, page.bottom - Height(client), 0);
  win::SetScrollPos(window, win::SB_HORZ, static_cast<int16_t>(origin & 0xFFFF), 1);
  win::SetScrollPos(window, win::SB_VERT, static_cast<int16_t>(origin >> 16), 1);
  SetShown(window, 1, 1);
}

// Returns 1 if at least one bar is needed and 0 if none is, or if nothing could be done. The order
// matters: choose the bars, show them, measure the client again, then set ranges and correct the
// origin.
int16_t UpdatePageScrollBars(win::HWND window) {
  if (!GetUserSettings().ScrollBars || g_inUpdateScrollBars || !IsPageWindow(window)) return 0;
  win::HDC dc = TakePageWindowContext(window);
  if (!dc) return 0;
  g_inUpdateScrollBars = true;
  store::Rect page;
  GetPageWindowExtent(window, &page);
  const uint16_t pageWidth = static_cast<uint16_t>(Width(page)), pageHeight = static_cast<uint16_t>(Height(page));
  win::RECT fullPixels, reducedPixels;
  GetFullClientRect(window, &fullPixels);
  GetReducedClientRect(window, &reducedPixels);
  store::Rect full, reduced;
  ClientRectToPage(dc, &fullPixels, &full);
  ClientRectToPage(dc, &reducedPixels, &reduced);

  uint16_t availableWidth = static_cast<uint16_t>(Width(full));
  uint16_t availableHeight = static_cast<uint16_t>(Height(full));
  // Each bar takes room from the other direction. For a page 300 by 290, a full client 300 by 280
  // and a reduced one 284 by 264, the width fits at first; the height does not, and the vertical
  // bar leaves only 284, so both bars are needed.
  bool horizontal = availableWidth < pageWidth;
  if (horizontal) availableHeight = static_cast<uint16_t>(Height(reduced));
  bool vertical = pageHeight > availableHeight;
  if (vertical) {
    availableWidth = static_cast<uint16_t>(Width(reduced));
    if (availableWidth < pageWidth) {
      horizontal = true;
      availableHeight = static_cast<uint16_t>(Height(reduced));
    }
  }
  if (horizontal && vertical) {
    win::ShowScrollBar(window, win::SB_BOTH, 1);
  } else if (!horizontal && !vertical) {
    win::ShowScrollBar(window, win::SB_BOTH, 0);
  } else {
    win::ShowScrollBar(window, win::SB_HORZ, horizontal);
    win::ShowScrollBar(window, win::SB_VERT, vertical);
  }
  SetShown(window, horizontal, vertical);
  // The ranges come from the client area the bars now leave: the bar sizes
  // that predicted it need not be what a shown bar takes from the client
  // (its edge lies on the window's border).
  store::Rect client;
  ClientInPage(window, dc, &client);
  availableWidth = static_cast<uint16_t>(Width(client));
  availableHeight = static_cast<uint16_t>(Height(client));

  const win::DWORD origin = win::GetWindowOrg(dc);
  const int16_t x = static_cast<int16_t>(win::LOWORD(origin)), y = static_cast<int16_t>(win::HIWORD(origin));
  int16_t cx = 0, cy = 0;  // the corrections of the origin
  if (horizontal) {
    // After the window grows, the origin may lie beyond the new maximum. With a page edge at 1000
    // and a client 300 wide the maximum is 700, so an origin of 750 is corrected by -50.
    const int16_t maxX = static_cast<int16_t>(page.right - availableWidth);
    if (x > maxX) cx = static_cast<int16_t>(maxX - x);
    win::SetScrollRange(window, win::SB_HORZ, page.left, maxX, 0);
    win::SetScrollPos(window, win::SB_HORZ, x + cx, 1);
  } else {
    // Without a bar the user could not scroll back, so the origin returns to 0 in this direction.
    cx = static_cast<int16_t>(-x);
  }
  if (vertical) {
    const int16_t maxY = static_cast<int16_t>(page.bottom - availableHeight);
    if (y > maxY) cy = static_cast<int16_t>(maxY - y);
    win::SetScrollRange(window, win::SB_VERT, page.top, maxY, 0);
    win::SetScrollPos(window, win::SB_VERT, y + cy, 1);
  } else {
    cy = static_cast<int16_t>(-y);
  }
  if (cx || cy) {
    win::OffsetWindowOrg(dc, cx, cy);
    win::InvalidateRect(window, nullptr, 1);
  }
  // Every path after the flag is set must reach this line, or later updates would all return 0.
  g_inUpdateScrollBars = false;
  return (horizontal || vertical) ? 1 : 0;
}

void UpdatePageScrollBarsOf(store::ObjectId page) {
  if (win::HWND window = FindPageWindow(page)) UpdatePageScrollBars(window);
}

void EnablePageScrollBars(win::HWND window) {
  // The bars are shown first so that InitPageScrollBars measures the client area they leave.
  win::ShowScrollBar(window, win::SB_BOTH, 1);
  win::HDC dc = TakePageWindowContext(window);
  InitPageScrollBars(window, dc, dc ? win::GetWindowOrg(dc) : 0);
}

void DisablePageScrollBars(win::HWND window) {
  // Recorded before the bars go, so code run by the resulting size messages already sees them as
  // hidden.
  SetShown(window, 0, 0);
  win::ShowScrollBar(window, win::SB_BOTH, 0);
}

// ---- Automatic scrolling ----

void TrackAutoScroll(win::HWND window, win::POINT point) {
  // The inset makes the outermost pixels count as outside, so a drag can scroll even where the
  // window's edge lies on the screen's edge and the mouse can go no further.
  const win::RECT r = InsetVisibleRect(window);
  if (win::PtInRect(&r, point)) {
    g_mouseWasInside = true;
    StopAutoScrollTimer(window);
  } else if (g_mouseWasInside && !g_autoScrollTimer) {
    // If SetTimer fails the flag stays false, and the next mouse move outside tries again.
    g_autoScrollTimer = win::SetTimer(window, kAutoScrollTimerId, kAutoScrollInterval, nullptr) != 0;
  }
}

// One timer tick: scrolls by a divisor-th of the view towards the side where the mouse is. Other
// timer ids are ignored, and a divisor of 0 or less is refused before the division.
void AutoScrollStep(win::HWND window, win::UINT timerId, int16_t divisor) {
  if (timerId != kAutoScrollTimerId || divisor <= 0) return;
  const bool pageWindow = IsPageWindow(window);
  win::RECT pixels = InsetVisibleRect(window);
  win::POINT mouse;
  win::GetCursorPos(&mouse);
  win::ScreenToClient(window, &mouse);
  // These pixel values serve windows that are not page windows; for a page window both are
  // replaced by page units below.
  store::Rect r{pixels.top, pixels.left, pixels.bottom, pixels.right};
  store::Point m{static_cast<int16_t>(mouse.y), static_cast<int16_t>(mouse.x)};
  win::HDC dc = pageWindow ? TakePageWindowContext(window) : 0;
  if (pageWindow) {
    ClientRectToPage(dc, &pixels, &r);
    win::POINT p = mouse;
    win::DPtoLP(dc, &p, 1);
    m = store::Point{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
  }
  // A view 400 wide with a divisor of 8 moves 50 units per tick.
  const int16_t stepX = static_cast<int16_t>(static_cast<uint16_t>(Width(r)) / static_cast<uint16_t>(divisor));
  const int16_t stepY = static_cast<int16_t>(static_cast<uint16_t>(Height(r)) / static_cast<uint16_t>(divisor));
  int16_t dx = 0, dy = 0;
  // A mouse left of the view gives a positive step, which moves the content right and uncovers
  // what lies to the left.
  if (m.h < r.left) dx = stepX;
  else if (m.h > r.right) dx = static_cast<int16_t>(-stepX);
  if (m.v < r.top) dy = stepY;
  else if (m.v > r.bottom) dy = static_cast<int16_t>(-stepY);
  if (pageWindow) {
    ScrollPageView(window, dx, dy, 1);
  } else if (dx || dy) {
    win::HDC own = win::GetDC(window);
    // The origin moves against the pixels: ScrollWindow shifts the picture by dx, and an origin
    // lowered by dx makes later drawing land in the same place.
    win::OffsetWindowOrg(own, -dx, -dy);
    win::ReleaseDC(window, own);
    win::ScrollWindow(window, dx, dy, nullptr, nullptr);
    win::UpdateWindow(window);
  }
}

// Called on its own this leaves a running timer alone; StopAutoScrollTimer ends that.
void ResetAutoScroll(win::HWND) { g_mouseWasInside = false; }

void StopAutoScrollTimer(win::HWND window) {
  if (!g_autoScrollTimer) return;
  win::KillTimer(window, kAutoScrollTimerId);
  g_autoScrollTimer = false;
}

int16_t IsAutoScrollTimerRunning() { return g_autoScrollTimer ? 1 : 0; }

}  // namespace shell

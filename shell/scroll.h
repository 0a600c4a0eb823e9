// The view of each page window: its window origin (the page point at the
// client area's top-left corner, kept in page units), its two scroll bars
// and which of them are shown, scrolling by bar, by key and automatically
// while a drag leaves the window.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// Scroll-bar codes of WM_HSCROLL and WM_VSCROLL.
constexpr int16_t kScrollLineUp = 0;
constexpr int16_t kScrollLineDown = 1;
constexpr int16_t kScrollPageUp = 2;
constexpr int16_t kScrollPageDown = 3;
constexpr int16_t kScrollThumbPosition = 4;
constexpr int16_t kScrollThumbTrack = 5;
constexpr int16_t kScrollEnd = 8;

// The automatic-scroll timer of the window dragged in.
constexpr win::UINT kAutoScrollTimerId = 1;
constexpr win::UINT kAutoScrollInterval = 200;

void HandlePageScroll(win::HWND window, win::UINT message, int16_t code, int16_t thumbPosition);
void ClampScrollDelta(win::HWND window, win::HDC dc, int16_t* dx, int16_t* dy);
// Positive offsets move the page content right and down.
void ScrollPageView(win::HWND window, int16_t dx, int16_t dy, int16_t updateNow);
// origin: x in the low word, y in the high word.
void InitPageScrollBars(win::HWND window, win::HDC dc, uint32_t origin);
int16_t UpdatePageScrollBars(win::HWND window);
void UpdatePageScrollBarsOf(store::ObjectId page);
void EnablePageScrollBars(win::HWND window);
void DisablePageScrollBars(win::HWND window);
void GetPageWindowExtent(win::HWND window, store::Rect* rect);
void GetPageExtent(store::ObjectId page, store::Rect* rect);
int16_t IsScrollBarShown(win::HWND window, int16_t vertical);
void GetFullClientRect(win::HWND window, win::RECT* rect);
void GetReducedClientRect(win::HWND window, win::RECT* rect);
// A client rectangle in pixels converted to page units through the context.
void ClientRectToPage(win::HDC dc, const win::RECT* pixels, store::Rect* out);

// Automatic scrolling while dragging (shared by every drag loop).
void TrackAutoScroll(win::HWND window, win::POINT point);
void AutoScrollStep(win::HWND window, win::UINT timerId, int16_t divisor);
void ResetAutoScroll(win::HWND window);
void StopAutoScrollTimer(win::HWND window);
// Whether the automatic-scroll timer runs.
int16_t IsAutoScrollTimerRunning();

// The text scroll bar of a text in edit longer than its box.
constexpr int kTextScrollBarId = 666;
int16_t UpdateTextScrollBar(store::ObjectId object, int16_t show);
void RefreshTextScrollBar(store::ObjectId object);
void ScrollTextByBar(win::UINT message, int16_t code, int16_t thumbPosition);
int16_t TextScrollBarExists();
win::HWND GetTextScrollBar();

}  // namespace shell

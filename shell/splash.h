// The splash window at start-up and the about box: one window class
// ("QuorvelIntro") in two forms, told apart by bit 0 of the window style.
//
// The splash stays up at least four seconds and until the frame has been
// shown, then enables the frame and goes. The about box shows the release,
// the free memory and the object counts, disables the frame until it is
// closed, and hands its painting and left clicks to the optional credits
// library "RLCREDIT.DLL" when that library is present.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

constexpr win::UINT kSplashTimerId = 1000;
constexpr win::UINT kSplashTimerPeriod = 1000;
// The splash closes no earlier than this after it was created.
constexpr win::DWORD kSplashMinimumTime = 4000;
// The about flag in the window style.
constexpr win::DWORD kAboutStyleBit = 0x0001;

// The credits library's entry points, each looked up when it is used.
using CreditsPaintProc = void (*)(win::HWND window);
using CreditsMouseClickProc = void (*)(win::HWND window, win::LPARAM mouse);
// A nonzero result puts the about box into credits mode for good.
using CreditsMouseDoubleClickProc = int (*)(win::HWND window, win::LPARAM mouse);
using CreditsDestroyProc = void (*)(win::HWND window);

// Creates the splash (about 0) or the about box (1): 1 when shown, 0 when
// the bitmap "LightMask" or the window is missing.
int16_t ShowSplash(int16_t about);

win::LRESULT SplashWindowProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam);

// The about box's figures as it shows them: free memory in kilobytes and
// the objects of the current page and of the diagram.
struct AboutFigures {
  uint32_t freeKilobytes;
  int32_t pageObjects;
  int32_t diagramObjects;
};
AboutFigures GetAboutFigures();

}  // namespace shell

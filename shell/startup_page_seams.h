// The page windows, scrolling and zoom as the start-up, the frame and the
// shell's commands call them, declared as the page window code declares
// them (page_window.h, scroll.h, zoom.h) and with the least bodies
// (startup_page_seams.cpp) until that code is merged: a new page gets a
// plain MDI child of class "Page" that only tracks its activation, and
// nothing is laid out, painted, scrolled or zoomed. When the page window
// code is here, both files go and their callers include its headers.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// The frame and its MDI client, for the page windows (0, 0 when the frame
// is destroyed).
void SetPageWindowParents(win::HWND frame, win::HWND mdiClient);
// Registers the class "Page".
int16_t RegisterPageWindowClass(win::HINSTANCE instance);
// The frame's drawing objects the page windows use.
void SetFrameDrawingObjects(win::HFONT frameFont, win::HPEN pageBreakPen,
                            win::HBRUSH pageBackground, win::HBRUSH outsidePage);
// The page window that last had the focus, and whether one has it now.
win::HWND GetActivePageWindow();
int16_t GetPageFocusFlag();
// Set when a click on a page window's frame hid the edited text's caret.
int16_t GetSelectionHiddenFlag();
void SetSelectionHiddenFlag(int16_t hidden);
// The Windows 3.1 flag: GetDC or GetDCEx for a page window's context.
void SetWindows31Flag(int16_t flag);
win::LRESULT PageWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);
// Opens a window on the page, or with page 0 on a new page (flag 1: the
// new page only, without a window); the page, or 0.
store::ObjectId OpenPageWindow(const store::ObjectGeometry* geometry, const void* pageData,
                               store::ObjectId page, int16_t flags);
int16_t SetToolCursor(int16_t mode);
void UpdateHoverCursor(win::HWND window, int16_t hitCode, win::UINT mouseMessage);
void LayoutFrameChildren(int16_t width, int16_t height);
void RedrawPageCommand(int16_t command);
void ArrangePageWindows(int16_t command);
// After Delete Page: with no page window left, a page to work on, or an
// empty diagram cleared.
void ChooseActivePageAfterDelete();
int16_t UpdatePageScrollBars(win::HWND window);
void ScrollTextByBar(win::UINT message, int16_t code, int16_t thumbPosition);
void OpenZoomDialog(int16_t command);
void StepZoomCommand(int16_t command);
void ApplyZoomCommand(int16_t command);
void ZoomToAreaCommand(int16_t command);

}  // namespace shell

namespace engine {
void ShowSelectionMarks(int16_t visible);
void ScrollToCaret();
void CancelCurrentMode();
}  // namespace engine

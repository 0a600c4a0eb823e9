// The page peek window of Show Page: a window over the MDI client that
// shows the whole current page, with its master page behind it and its
// texts as bars, until the next key or mouse button removes it.
#pragma once

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// Draws the page into the peek window's context over the update
// rectangle (in the window's logical units, which are page units): the
// master page first when the page has one and master pages are shown, then
// the page. Texts are drawn as bars meanwhile. The drawing target the
// renderer had before is given back.
void PaintPeekPage(store::ObjectId page, win::HDC dc, const win::RECT& update);

// The window procedure of the class "ShowPage". Paint: the sheet
// boundaries when the current page's window shows them, then the page. A
// key or a mouse button, in the client or non-client area: the window lets
// the mouse go, is forgotten and destroyed, and the status line cleared.
win::LRESULT PeekWindowProcedure(win::HWND window, win::UINT message, win::WPARAM wParam,
                                 win::LPARAM lParam);

// Lays the page a page window shows out again and redraws it: after a print
// job has laid its texts out for the printer, each window's texts are
// measured for the screen again. Nothing for a window that shows no page.
void RefreshPageWindow(win::HWND window);

}  // namespace engine

namespace shell {
// The start-up registers the class "ShowPage" with this procedure.
inline win::LRESULT PageOverviewWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                           win::LPARAM lParam) {
  return engine::PeekWindowProcedure(window, message, wParam, lParam);
}
}  // namespace shell

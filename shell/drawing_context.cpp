/*
 * Holds the drawing state that its users share through plain getters and setters; contexts and
 * windows are kept as bare handles, which the setters neither create nor release.
 * GetPageWindowContext and DeleteDeviceContext work on the window or context they are given.
 */
#include "shell/drawing_context.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"

namespace shell {

namespace {
win::HDC g_drawingContext = 0;
win::HWND g_drawingWindow = 0;
store::Rect g_updateRect = {0, 0, 0, 0};
win::HDC g_activePageContext = 0;
}  // namespace

win::HDC GetDrawingContext() { return g_drawingContext; }
void SetDrawingContext(win::HDC dc) { g_drawingContext = dc; }
win::HWND GetDrawingWindow() { return g_drawingWindow; }
void SetDrawingWindow(win::HWND window) { g_drawingWindow = window; }
const store::Rect& GetUpdateRect() { return g_updateRect; }
void SetUpdateRect(const store::Rect& rect) { g_updateRect = rect; }
win::HDC GetActivePageContext() { return g_activePageContext; }
void SetActivePageContext(win::HDC dc) { g_activePageContext = dc; }

win::HDC GetPageWindowContext(win::HWND window) {
  // A page window's class keeps one context per window, so asking again
  // hands back the same context with its mapping.
  if (!IsPageWindow(window)) return 0;
  return TakePageWindowContext(window);
}

int16_t DeleteDeviceContext(win::HDC dc) {
  if (dc == 0) return 0;
  // A GDI object should not be deleted while a context holds it, so the stock objects take the
  // place of the caller's font, brush and pen first.
  win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
  win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
  win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  return win::DeleteDC(dc) ? 1 : 0;
}

}  // namespace shell

#include "shell/drawing_context.h"

#include "platform/gdi/gdi.h"

namespace shell {

namespace {
win::HDC g_drawingContext = 0;
}

win::HDC GetDrawingContext() { return g_drawingContext; }
void SetDrawingContext(win::HDC dc) { g_drawingContext = dc; }
win::HDC GetActivePageContext() { return 0; }
win::HDC GetPageWindowContext(win::HWND) { return 0; }

int16_t DeleteDeviceContext(win::HDC dc) {
  if (dc == 0) return 0;
  win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
  win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
  win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  return win::DeleteDC(dc) ? 1 : 0;
}

}  // namespace shell

// Stand-ins for drawing calls while the drawing layer does not define
// them: weak definitions, replaced at link time by the real ones.
#include "platform/gdi/window_surface.h"
#include "platform/user/gdi_calls.h"

namespace win::surface {
__attribute__((weak)) void SetWindowSurfaceSize(HWND, int, int) {}
__attribute__((weak)) void DestroyWindowSurface(HWND) {}
__attribute__((weak)) HDC AcquireWindowDC(HWND hwnd, DcKind, const RECT*) { return hwnd; }
__attribute__((weak)) void ReleaseWindowDC(HWND, HDC) {}
__attribute__((weak)) HWND WindowFromDC(HDC) { return 0; }
__attribute__((weak)) void ScrollWindowSurface(HWND, int, int, const RECT*, const RECT*) {}
__attribute__((weak)) bool ReadWindowSurface(HWND, int*, int*, const uint32_t**) { return false; }
__attribute__((weak)) bool SaveWindowSurfacePng(HWND, const char*) { return false; }
}  // namespace win::surface

namespace win {
__attribute__((weak)) int FillRect(HDC, const RECT*, HBRUSH) { return 1; }
__attribute__((weak)) HBRUSH CreateSolidBrush(COLORREF) { return 0x0F00; }
__attribute__((weak)) BOOL DeleteObject(HGDIOBJ) { return TRUE; }
__attribute__((weak)) COLORREF SetTextColor(HDC, COLORREF) { return 0; }
__attribute__((weak)) COLORREF SetBkColor(HDC, COLORREF) { return 0xFFFFFF; }
__attribute__((weak)) HGDIOBJ GetStockObject(int) { return 0; }
}  // namespace win

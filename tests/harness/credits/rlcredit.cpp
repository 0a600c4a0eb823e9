// A stand-in for the optional credits library the about box loads: it
// paints a band of its own, counts every call, and takes over on a double
// click in the window's left half.
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {
int g_calls[4] = {};  // paint, click, double click, destroy
}

extern "C" {

__attribute__((visibility("default"))) void CreditsPaint(win::HWND window) {
  ++g_calls[0];
  win::HDC dc = win::GetDC(window);
  win::HBRUSH brush = win::CreateSolidBrush(win::RGB(0, 0, 255));
  win::RECT band{100, 100, 300, 140};
  win::FillRect(dc, &band, brush);
  win::DeleteObject(brush);
  win::ReleaseDC(window, dc);
}

__attribute__((visibility("default"))) void CreditsMouseClick(win::HWND, win::LPARAM) {
  ++g_calls[1];
}

__attribute__((visibility("default"))) int CreditsMouseDoubleClick(win::HWND, win::LPARAM mouse) {
  ++g_calls[2];
  return static_cast<int16_t>(mouse & 0xFFFF) < 160 ? 1 : 0;
}

__attribute__((visibility("default"))) void CreditsDestroy(win::HWND) { ++g_calls[3]; }

// For the tests: the counts so far, and a fresh start.
__attribute__((visibility("default"))) const int* CreditsTestCalls() { return g_calls; }
__attribute__((visibility("default"))) void CreditsTestReset() {
  for (int& c : g_calls) c = 0;
}
}

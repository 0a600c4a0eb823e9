/*
 * Clips a page window's client area to that of its parent, and tests a page rectangle against the
 * window's whole client area. The first works in client coordinates, the second in page units.
 */
#include "store/page_visibility.h"

#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "store/geometry.h"

namespace store {

void GetVisiblePageRect(win::HWND window, win::RECT* out) {
  *out = win::RECT{0, 0, 0, 0};
  if (!window || !win::IsWindow(window)) return;
  win::RECT client;
  win::GetClientRect(window, &client);
  win::HWND mdi = win::GetParent(window);
  if (!mdi) {
    *out = client;
    return;
  }
  // The MDI client's client area in the page window's client coordinates.
  win::RECT area;
  win::GetClientRect(mdi, &area);
  win::POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  // A page window moved 20 pixels beyond the parent's left edge gets that edge at x = 20, so the
  // intersection drops its first 20 columns.
  win::MapWindowPoints(mdi, window, corners, 2);
  win::RECT inWindow{static_cast<int16_t>(corners[0].x), static_cast<int16_t>(corners[0].y),
                     static_cast<int16_t>(corners[1].x), static_cast<int16_t>(corners[1].y)};
  if (!win::IntersectRect(out, &client, &inWindow)) *out = win::RECT{0, 0, 0, 0};
}

int16_t IsRectVisibleInPageWindow(const Rect* rect, ObjectId page) {
  win::HWND window = shell::FindPageWindow(page);
  if (!window) return 666;
  win::RECT client;
  win::GetClientRect(window, &client);
  Rect area;
  shell::ClientRectToPage(shell::TakePageWindowContext(window), &client, &area);
  Rect united;
  // A rectangle that reaches past an edge makes the union larger than the window's area, so the
  // comparison fails.
  UniteRects(&area, rect, &united);
  return RectsAreEqual(&united, &area) ? 1 : 0;
}

}  // namespace store

// What part of a page window can be seen: its client area clipped to the
// MDI client, and whether a page rectangle lies wholly inside the window.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

// The part of a page window's client area that lies inside the MDI
// client's client area, in the page window's client coordinates.
void GetVisiblePageRect(win::HWND window, win::RECT* out);
// 666 when the page has no window; otherwise 1 when the rectangle lies
// wholly inside the window's client area (in page units), else 0. Callers
// take every nonzero result as visible.
int16_t IsRectVisibleInPageWindow(const Rect* rect, ObjectId page);

}  // namespace store

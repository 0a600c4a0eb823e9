// Update areas, WM_PAINT, BeginPaint/EndPaint, window DCs and scrolling.
//
// A window's update area is kept as its bounding rectangle. WM_PAINT goes
// to visible windows with a non-empty area, parents before children.
#include <algorithm>

#include "platform/gdi/window_surface.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// CS_OWNDC is tested first, so a class that sets both styles gets an own DC; a window without a
// class record falls back to a common one.
surface::DcKind KindOf(const WindowRecord* w) {
  if (w->cls && (w->cls->style & CS_OWNDC)) return surface::DcKind::Own;
  if (w->cls && (w->cls->style & CS_CLASSDC)) return surface::DcKind::Class;
  return surface::DcKind::Common;
}

// Clips r to the client area and merges it into the one rectangle kept per window. The union is a
// bounding box: {0,0,10,10} joined with {50,50,60,60} gives {0,0,60,60}, so pixels between the two
// are repainted as well. An r wholly outside the client area changes nothing.
void AddUpdate(WindowRecord* w, const RECT& r, bool erase) {
  RECT client{0, 0, static_cast<int16_t>(ClientWidth(w)), static_cast<int16_t>(ClientHeight(w))};
  RECT clipped;
  if (!IntersectRect(&clipped, &r, &client)) return;
  if (w->hasUpdate) {
    UnionRect(&w->update, &w->update, &clipped);
  } else {
    w->update = clipped;
    w->hasUpdate = true;
  }
  // An erase request sticks: a later call with erase false leaves it set until the area is
  // validated or painted.
  if (erase) w->eraseNeeded = true;
  if (Presenter().windowInvalidated) Presenter().windowInvalidated(w->hwnd, clipped);
}

}  // namespace

void InvalidateWindowArea(HWND hwnd, const RECT* rect, bool erase, bool children) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  RECT r;
  if (rect)
    r = *rect;
  else
    SetRect(&r, 0, 0, ClientWidth(w), ClientHeight(w));
  if (hwnd != g_desktop) AddUpdate(w, r, erase);
  // Without WS_CLIPCHILDREN a parent may draw over its children, so they must be repainted along
  // with it even when the caller did not ask for children.
  if (children || !(w->style & WS_CLIPCHILDREN) || hwnd == g_desktop) {
    for (HWND c : w->children) {
      WindowRecord* cw = Find(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      RECT inChild = r;
      if (hwnd == g_desktop && !rect) {
        InvalidateWindowArea(c, nullptr, erase, true);
        continue;
      }
      RECT cr = ClientAreaInWindow(cw);
      // Moves the area from this window's client coordinates into the child's. With the child at
      // left 20 and its client area 3 further in, x = 30 here becomes 7 there.
      OffsetRect(&inChild, -(cw->rect.left + cr.left), -(cw->rect.top + cr.top));
      InvalidateWindowArea(c, children ? nullptr : &inChild, erase, children);
    }
  }
}

// Depth-first search, so a parent is painted before its children. A hidden window ends the search
// of its whole subtree, while one that is in BeginPaint or has redraw off is passed over and its
// children are still tried.
HWND FindWindowToPaint(HWND root) {
  WindowRecord* w = Find(root);
  if (!w) return 0;
  if (root != g_desktop) {
    if (!(w->style & WS_VISIBLE)) return 0;
    if (w->hasUpdate && w->redraw && !w->inPaint && IsReallyVisible(root)) return root;
  }
  for (HWND c : w->children) {
    HWND found = FindWindowToPaint(c);
    if (found) return found;
  }
  return 0;
}

}  // namespace win::detail

namespace win {

using namespace detail;

// A null hwnd stands for the desktop, which keeps no update area itself; the request goes on to
// its visible children.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  EnsureDesktop();
  if (!hwnd) hwnd = g_desktop;
  InvalidateWindowArea(hwnd, rect, erase != 0, false);
}

void InvalidateRgn(HWND hwnd, HRGN, BOOL erase) { InvalidateRect(hwnd, nullptr, erase); }

void ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* w = Find(hwnd);
  if (!w || !w->hasUpdate) return;
  if (!rect) {
    w->hasUpdate = false;
    w->eraseNeeded = false;
    SetRectEmpty(&w->update);
    return;
  }
  RECT left;
  // What remains must again be one rectangle. Taking {0,0,100,40} from {0,0,100,100} leaves
  // {0,40,100,100}, but taking {0,0,50,50} leaves an L shape, so the full area stays pending.
  if (!SubtractRect(&left, &w->update, rect)) {
    w->hasUpdate = false;
    w->eraseNeeded = false;
    SetRectEmpty(&w->update);
  } else {
    w->update = left;
  }
}

// Paints at once by calling the procedure directly, ahead of anything queued.
void UpdateWindow(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w || !w->hasUpdate || !IsReallyVisible(hwnd) || w->inPaint) return;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  // The window is looked up again because its procedure may have destroyed it. An area still
  // pending is dropped, or the message loop would deliver another WM_PAINT for it.
  if ((w = Find(hwnd)) && w->hasUpdate && !w->inPaint) ValidateRect(hwnd, nullptr);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  WindowRecord* w = Find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  if (erase && w->hasUpdate && w->eraseNeeded) {
    HDC dc = surface::AcquireWindowDC(hwnd, KindOf(w), &w->update);
    // Only a nonzero answer counts as erased; otherwise the flag stays set and BeginPaint asks
    // again.
    if (SendMessage(hwnd, WM_ERASEBKGND, dc, 0)) {
      if ((w = Find(hwnd))) w->eraseNeeded = false;
    }
    surface::ReleaseWindowDC(hwnd, dc);
  }
  return (w && w->hasUpdate) ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowRecord* w = Find(hwnd);
  if (!w || !ps) return 0;
  *ps = PAINTSTRUCT{};
  RECT paint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  bool erase = w->eraseNeeded;
  // The area is emptied before any message is sent, so whatever the program invalidates while
  // painting starts a new area and is kept for the next WM_PAINT. The local copy serves the DC and
  // rcPaint.
  w->hasUpdate = false;
  w->eraseNeeded = false;
  SetRectEmpty(&w->update);
  // Keeps FindWindowToPaint and UpdateWindow from starting a second paint of this window before
  // EndPaint clears it.
  w->inPaint = true;
  HideCaret(hwnd);
  HDC dc = surface::AcquireWindowDC(hwnd, KindOf(w), &paint);
  ps->hdc = dc;
  ps->rcPaint = paint;
  ps->fErase = FALSE;
  if (erase && !IsRectEmpty(&paint)) {
    // fErase is TRUE only when an erase was due and the procedure declined it, which leaves the
    // background to the painting code.
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  }
  return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  WindowRecord* w = Find(hwnd);
  if (ps && ps->hdc) surface::ReleaseWindowDC(hwnd, ps->hdc);
  if (!w) return;
  w->inPaint = false;
  ShowCaret(hwnd);
  // The change is reported right below, so the window is taken off the drawn list that the next
  // queue read would report again.
  surface::ForgetDrawnWindow(hwnd);
  if (Presenter().surfaceChanged) Presenter().surfaceChanged(hwnd);
}

HDC GetDC(HWND hwnd) {
  EnsureDesktop();
  if (!hwnd) hwnd = g_desktop;
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  return surface::AcquireWindowDC(hwnd, KindOf(w), nullptr);
}

HDC GetDCEx(HWND hwnd, HRGN, DWORD) { return GetDC(hwnd); }

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc) return 0;
  EnsureDesktop();
  // The owner has to be asked for before the release, while the DC still belongs to a window.
  if (!hwnd) hwnd = surface::WindowFromDC(dc);
  if (!hwnd) hwnd = g_desktop;
  surface::ReleaseWindowDC(hwnd, dc);
  surface::ForgetDrawnWindow(hwnd);
  if (Presenter().surfaceChanged) Presenter().surfaceChanged(hwnd);
  return 1;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  WindowRecord* w = Find(hwnd);
  if (!w || (dx == 0 && dy == 0)) return;
  RECT client{0, 0, static_cast<int16_t>(ClientWidth(w)), static_cast<int16_t>(ClientHeight(w))};
  RECT area = scroll ? *scroll : client;
  RECT limit = clip ? *clip : client;
  IntersectRect(&limit, &limit, &client);
  surface::ScrollWindowSurface(hwnd, dx, dy, scroll, clip);
  // The pending update area moves with the pixels.
  if (w->hasUpdate) OffsetRect(&w->update, dx, dy);
  // The strips the pixels left are repainted.
  RECT moved = area;
  OffsetRect(&moved, dx, dy);
  RECT strip;
  if (dx > 0) {
    // The strip is clamped to the area: for an area 0 to 100 wide, dx = 10 exposes 0 to 10, and dx
    // = 150 exposes all of it.
    SetRect(&strip, area.left, area.top, std::min<int>(area.left + dx, area.right), area.bottom);
  } else if (dx < 0) {
    SetRect(&strip, std::max<int>(area.right + dx, area.left), area.top, area.right, area.bottom);
  }
  if (dx != 0 && IntersectRect(&strip, &strip, &limit)) InvalidateWindowArea(hwnd, &strip, true, false);
  if (dy > 0) {
    SetRect(&strip, area.left, area.top, area.right, std::min<int>(area.top + dy, area.bottom));
  } else if (dy < 0) {
    SetRect(&strip, area.left, std::max<int>(area.bottom + dy, area.top), area.right, area.bottom);
  }
  // A diagonal scroll adds two strips to one bounding rectangle, so dx = dy = 10 on a 100 by 100
  // area marks the whole area for repainting.
  if (dy != 0 && IntersectRect(&strip, &strip, &limit)) InvalidateWindowArea(hwnd, &strip, true, false);
  // Children move only when the whole client area scrolls; with a scroll rectangle they stay where
  // they are.
  if (!scroll) {
    // Child windows move with the contents.
    for (HWND c : w->children) {
      WindowRecord* cw = Find(c);
      if (!cw) continue;
      PlaceWindow(c, 0, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  surface::ForgetDrawnWindow(hwnd);
  if (Presenter().surfaceChanged) Presenter().surfaceChanged(hwnd);
}

}  // namespace win

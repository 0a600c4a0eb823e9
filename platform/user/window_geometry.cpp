// Window geometry: positions, sizes, showing, minimising and maximising,
// the z-order, coordinate mapping and rectangles.
#include <algorithm>
#include <vector>

#include "platform/user/window_internal.h"

namespace win {

using namespace detail;

// Stores the edges exactly as given, without swapping inverted ones. Each is cut to 16 bits, so a
// value past 32767 wraps: 40000 is stored as -25536.
void SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return;
  r->left = static_cast<int16_t>(left);
  r->top = static_cast<int16_t>(top);
  r->right = static_cast<int16_t>(right);
  r->bottom = static_cast<int16_t>(bottom);
}
void SetRectEmpty(RECT* r) { SetRect(r, 0, 0, 0, 0); }
void CopyRect(RECT* d, const RECT* s) {
  if (d && s) *d = *s;
}
// A null, zero-sized or inverted rectangle counts as empty. Right and bottom lie just outside the
// area, hence equality is empty too.
BOOL IsRectEmpty(const RECT* r) {
  return (!r || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE;
}
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  // Takes the larger left and top and the smaller right and bottom, in a local so that d may be
  // the same object as a or b. Ranges 0 to 10 and 20 to 30 give left 20 and right 10, which is
  // inverted and so reads as no overlap.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(d);
    return FALSE;
  }
  *d = r;
  return TRUE;
}
BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  // Empty inputs are left out of the bounding box. Otherwise uniting (0,0,0,0) with (50,50,60,60)
  // would stretch the result to the origin.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(d);
      return FALSE;
    }
    *d = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *d = *a;
    return TRUE;
  }
  *d = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom)};
  return TRUE;
}
// Trims a only where what remains is still one rectangle: the overlap must span a's full width or
// height and touch an edge. Taking (0,0,100,20) from (0,0,100,50) leaves (0,20,100,50); cutting
// out a corner or the middle leaves a unchanged.
BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    if (i.left == r.left && i.right == r.right) {
      // When b covers a completely this moves the top down to the bottom, so the result is empty
      // and the function returns FALSE.
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    } else if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    }
  }
  *d = r;
  return IsRectEmpty(d) ? FALSE : TRUE;
}
// Negative amounts shrink the rectangle, and shrinking past its size leaves it inverted, which
// IsRectEmpty accepts as empty.
void InflateRect(RECT* r, int dx, int dy) {
  if (!r) return;
  SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}
void OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return;
  SetRect(r, r->left + dx, r->top + dy, r->right + dx, r->bottom + dy);
}
// Left and top belong to the rectangle, right and bottom do not, so neighbours sharing an edge
// don't both claim a point on it.
BOOL PtInRect(const RECT* r, POINT p) {
  return (r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE
                                                                                     : FALSE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  return (a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
          a->bottom == b->bottom)
             ? TRUE
             : FALSE;
}

// Grows a client rectangle into the window rectangle around it. For WS_OVERLAPPEDWINDOW with a
// menu, (0,0,200,100) becomes (-4,-4,204,104) from the frame, then the top goes to -23 for the
// caption and -41 for the menu.
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return;
  int frame = 0;
  // The first match wins, so the order matters. A full caption contains both border bits, fails
  // the WS_DLGFRAME comparison and, without a thick frame, falls through to the one-pixel border.
  if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_CAPTION)) == WS_DLGFRAME)
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    frame = GetSystemMetrics(SM_CXBORDER);
  InflateRect(rect, frame, frame);
  // The caption overlaps the border by one pixel, so it adds 20 - 1 = 19. Comparing with the whole
  // mask keeps a window with only WS_BORDER from gaining a caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    rect->top = static_cast<int16_t>(rect->top - GetSystemMetrics(SM_CYCAPTION) +
                                     GetSystemMetrics(SM_CYBORDER));
  if (menu) rect->top = static_cast<int16_t>(rect->top - GetSystemMetrics(SM_CYMENU));
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  AdjustWindowRectEx(rect, style, menu, 0);
}

void GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  EnsureDesktop();
  WindowRecord* w = Find(hwnd);
  if (!w) {
    SetRectEmpty(rect);
    return;
  }
  // The client area is expressed in its own coordinates, so left and top are 0 and right and
  // bottom are its width and height.
  SetRect(rect, 0, 0, ClientWidth(w), ClientHeight(w));
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return;
  WindowRecord* w = Find(hwnd);
  if (!w) {
    SetRectEmpty(rect);
    return;
  }
  POINT o = WindowOrigin(hwnd);
  // The stored rectangle is relative to the parent, so just its width and height are used here,
  // added to the screen origin.
  SetRect(rect, o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top);
}

// An unknown handle leaves the point as it was, so the caller can't tell failure from a client
// area at the screen origin.
void ClientToScreen(HWND hwnd, POINT* p) {
  if (!p || !Find(hwnd)) return;
  POINT o = ClientOrigin(hwnd);
  p->x = static_cast<int16_t>(p->x + o.x);
  p->y = static_cast<int16_t>(p->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* p) {
  if (!p || !Find(hwnd)) return;
  POINT o = ClientOrigin(hwnd);
  p->x = static_cast<int16_t>(p->x - o.x);
  p->y = static_cast<int16_t>(p->y - o.y);
}

// Goes through screen coordinates, with a zero handle standing for the screen. From a client at
// (100,50) to one at (30,20), the point (5,5) becomes (75,35).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if (!points) return;
  POINT a = from ? ClientOrigin(from) : POINT{0, 0};
  POINT b = to ? ClientOrigin(to) : POINT{0, 0};
  for (UINT i = 0; i < count; ++i) {
    points[i].x = static_cast<int16_t>(points[i].x + a.x - b.x);
    points[i].y = static_cast<int16_t>(points[i].y + a.y - b.y);
  }
}

namespace detail {

// The presenter's callbacks are optional, so each is tested before it is called.
static void NotifyMoved(HWND hwnd) {
  if (Presenter().windowMoved) Presenter().windowMoved(hwnd);
}

// Marks the area a child used to cover for repainting in its parent. Top-level windows are
// skipped, as their parent is the desktop.
static void ExposeInParent(WindowRecord* w, const RECT& oldRect) {
  WindowRecord* p = Find(w->parent);
  if (!p || p->hwnd == g_desktop) return;
  // The parent's client coordinates are the window rectangle's.
  InvalidateWindowArea(p->hwnd, &oldRect, true, false);
}

// Does the actual change of geometry, z-order and visibility for SetWindowPos and SetSizeState. It
// sends neither WM_SHOWWINDOW nor activation; SetWindowPos adds those around it.
void PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* w = Find(hwnd);
  if (!w || hwnd == g_desktop) return;
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  // The old rectangle and client size must be taken now, since the repaint decisions below compare
  // them with the new ones.
  RECT old = w->rect;
  int oldCw = ClientWidth(w), oldCh = ClientHeight(w);
  // A move or resize to the present geometry is turned into its NO flag, so it causes no messages
  // or repainting by itself.
  if (!(flags & SWP_NOMOVE) && x == old.left && y == old.top) flags |= SWP_NOMOVE;
  if (!(flags & SWP_NOSIZE) && cx == old.right - old.left && cy == old.bottom - old.top)
    flags |= SWP_NOSIZE;
  // True only for a real change of visibility; showing a window that is already visible is not a
  // change.
  bool show = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
  bool hide = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
  WINDOWPOS wp{hwnd, insertAfter, static_cast<int16_t>(x), static_cast<int16_t>(y),
               static_cast<int16_t>(cx), static_cast<int16_t>(cy), flags};
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, PtrToLParam(&wp));
    // The handler may have destroyed the window, so the record is looked up again instead of using
    // the old pointer.
    w = Find(hwnd);
    if (!w) return;
  }
  // From here on the handler's version of the request counts, as its edits were written into wp.
  flags = wp.flags;
  if (!(flags & SWP_NOMOVE)) {
    int wdt = w->rect.right - w->rect.left, hgt = w->rect.bottom - w->rect.top;
    SetRect(&w->rect, wp.x, wp.y, wp.x + wdt, wp.y + hgt);
  }
  // Runs after the move because right and bottom are computed from the new left and top.
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = static_cast<int16_t>(w->rect.left + wp.cx);
    w->rect.bottom = static_cast<int16_t>(w->rect.top + wp.cy);
  }
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST && !IsChildStyle(w)) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    // HWND_NOTOPMOST is not a place in the list, so once the bit is cleared the window goes to the
    // ordinary top.
    Relink(w, insertAfter == HWND_NOTOPMOST ? HWND_TOP : insertAfter);
  }
  if (show) w->style |= WS_VISIBLE;
  if (hide) w->style &= ~WS_VISIBLE;
  bool changed = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || show || hide ||
                 !(flags & SWP_NOZORDER);
  // A request that altered nothing ends here without WM_WINDOWPOSCHANGED. A z-order request counts
  // as a change even if the window was already in that place.
  if (!changed) return;
  if (!(flags & SWP_NOSIZE)) SyncSurface(w);
  NotifyMoved(hwnd);
  if (show && Presenter().windowShown) Presenter().windowShown(hwnd, true);
  if (hide && Presenter().windowShown) Presenter().windowShown(hwnd, false);

  if (!(flags & SWP_NOREDRAW)) {
    int cw = ClientWidth(w), ch = ClientHeight(w);
    if (show) {
      InvalidateWindowArea(hwnd, nullptr, true, true);
    } else if (!(flags & SWP_NOSIZE) && w->cls &&
               (w->cls->style & (CS_HREDRAW | CS_VREDRAW)) &&
               ((cw != oldCw && (w->cls->style & CS_HREDRAW)) ||
                (ch != oldCh && (w->cls->style & CS_VREDRAW)))) {
      InvalidateWindowArea(hwnd, nullptr, true, false);
    } else if (!(flags & SWP_NOSIZE)) {
      // Only the gained strips need painting. Growing from 100 by 80 to 120 by 90 marks
      // (100,0,120,90) and (0,80,120,90); shrinking marks nothing in the window itself.
      if (cw > oldCw) {
        RECT r{static_cast<int16_t>(oldCw), 0, static_cast<int16_t>(cw), static_cast<int16_t>(ch)};
        InvalidateWindowArea(hwnd, &r, true, false);
      }
      if (ch > oldCh) {
        RECT r{0, static_cast<int16_t>(oldCh), static_cast<int16_t>(cw), static_cast<int16_t>(ch)};
        InvalidateWindowArea(hwnd, &r, true, false);
      }
    }
    if ((hide || !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) && (old.right > old.left))
      ExposeInParent(w, old);
  }

  wp.flags = flags;
  // Kept as the last step because the handler may destroy the window, after which w could not be
  // used.
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, PtrToLParam(&wp));
}

}  // namespace detail

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* w = Find(hwnd);
  if (!w) return FALSE;
  // Activation needs SWP_SHOWWINDOW as well as a window that is not a child, so a plain move or
  // z-order change does not activate here.
  bool activate = !(flags & SWP_NOACTIVATE) && !IsChildStyle(w) && (flags & SWP_SHOWWINDOW);
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && !wasVisible) {
    // Announced before the visibility bit changes, and only if it will change. Either handler may
    // destroy the window, which ends the call with FALSE.
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!Find(hwnd)) return FALSE;
  }
  if ((flags & SWP_HIDEWINDOW) && wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!Find(hwnd)) return FALSE;
  }
  PlaceWindow(hwnd, insertAfter, x, y, cx, cy, flags);
  w = Find(hwnd);
  if (!w) return TRUE;
  if ((flags & SWP_HIDEWINDOW) && wasVisible) {
    HWND focus = GetFocus();
    // A hidden window must not keep the keyboard, nor may a descendant of it. A child hands the
    // focus to its parent; a top-level window clears it.
    if (focus == hwnd || IsChild(hwnd, focus)) {
      if (IsChildStyle(w))
        SetFocus(w->parent);
      else
        SetFocus(0);
    }
    if (!IsChildStyle(w) && GetActiveWindow() == hwnd) {
      // Activation passes to the owner or the next visible top-level window.
      HWND next = 0;
      if (w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) {
        next = w->owner;
      } else {
        // Takes the first other window in the desktop's list that is visible and enabled. If there
        // is none, next stays 0 and no window becomes active.
        for (HWND h : Find(g_desktop)->children) {
          if (h == hwnd) continue;
          WindowRecord* o = Find(h);
          if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
            next = h;
            break;
          }
        }
      }
      ActivateTopLevel(next, false);
    }
  }
  if (activate) ActivateTopLevel(hwnd, false);
  return TRUE;
}

// Width and height are sizes, not a right and bottom edge. The window keeps its z-order and
// activation.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void BringWindowToTop(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!IsChildStyle(w) && (w->style & WS_VISIBLE)) ActivateTopLevel(hwnd, false);
}

namespace {
// One stored SetWindowPos call. The field order matches the braces in DeferWindowPos.
struct DeferredPos {
  HWND hwnd, after;
  int x, y, cx, cy;
  UINT flags;
};
std::vector<std::vector<DeferredPos>>& DeferLists() {
  static std::vector<std::vector<DeferredPos>> lists;
  return lists;
}
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  auto& lists = DeferLists();
  for (size_t i = 0; i < lists.size(); ++i) {
    // Zero capacity marks a free slot. A batch that has begun but holds nothing yet is empty too,
    // yet has reserved memory, which is why at least one entry is reserved even for a count of
    // zero.
    if (lists[i].empty() && lists[i].capacity() == 0) {
      lists[i].reserve(static_cast<size_t>(std::max(1, count)));
      // The handle is 0x7000 plus the slot index, so slot 2 gives 0x7002 and 0 stays free to mean
      // failure.
      return static_cast<HDWP>(0x7000 + i);
    }
  }
  lists.emplace_back();
  lists.back().reserve(static_cast<size_t>(std::max(1, count)));
  return static_cast<HDWP>(0x7000 + lists.size() - 1);
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy,
                    UINT flags) {
  auto& lists = DeferLists();
  size_t i = static_cast<size_t>(dwp) - 0x7000;
  if (dwp < 0x7000 || i >= lists.size() || !IsWindow(hwnd)) return 0;
  lists[i].push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
  auto& lists = DeferLists();
  size_t i = static_cast<size_t>(dwp) - 0x7000;
  if (dwp < 0x7000 || i >= lists.size()) return FALSE;
  std::vector<DeferredPos> items;
  // The batch is moved out before it is applied. Message handlers run by SetWindowPos may begin
  // batches of their own and make the outer vector reallocate, and the swap also leaves the slot
  // with no capacity, ready for reuse.
  items.swap(lists[i]);
  lists[i].shrink_to_fit();
  for (auto& d : items)
    if (IsWindow(d.hwnd)) SetWindowPos(d.hwnd, d.after, d.x, d.y, d.cx, d.cy, d.flags);
  return TRUE;
}

namespace detail {

// The rectangle a maximised window takes: its parent's client area (the
// screen for top-level windows) with its frame outside.
RECT MaximisedRect(WindowRecord* w) {
  WindowRecord* p = Find(w->parent);
  RECT r{0, 0, static_cast<int16_t>(ClientWidth(p)), static_cast<int16_t>(ClientHeight(p))};
  RECT frame{0, 0, 0, 0};
  DWORD style = w->style;
  // The caption bits are removed so that only the frame is measured. A thick-framed window in a
  // 1024 by 768 client area gets (-4,-4,1028,772), pushing its frame out of sight; a captioned
  // child's top then moves up a further 19 to -23.
  AdjustWindowRectEx(&frame, (style & ~WS_CAPTION) | (style & WS_THICKFRAME), FALSE, w->exStyle);
  SetRect(&r, r.left + frame.left, r.top + frame.top, r.right + frame.right,
          r.bottom + frame.bottom);
  // The caption of a maximised window stays visible for top-level windows;
  // an MDI child's caption moves above the client's top edge.
  if ((style & WS_CAPTION) == WS_CAPTION && IsChildStyle(w))
    r.top = static_cast<int16_t>(r.top - GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
  return r;
}

static RECT IconRect(WindowRecord* w) {
  WindowRecord* p = Find(w->parent);
  int ph = ClientHeight(p);
  int spacing = GetSystemMetrics(SM_CXICONSPACING);
  int count = 0;
  for (HWND h : p->children) {
    WindowRecord* s = Find(h);
    // The window itself must be excluded, because SetSizeState sets its minimized flag before
    // asking for this rectangle.
    if (s && s != w && s->minimized) ++count;
  }
  int size = GetSystemMetrics(SM_CXICON);
  RECT r;
  // Icons stand in 64-pixel cells, centred by (64 - 32) / 2 = 16. With two siblings minimised, the
  // next one runs from x 144 to 176.
  SetRect(&r, count * spacing + (spacing - size) / 2, ph - size - 2 - GetSystemMetrics(SM_CYCAPTION),
          count * spacing + (spacing - size) / 2 + size, ph - 2 - GetSystemMetrics(SM_CYCAPTION));
  return r;
}

// Sets the minimised or maximised state and places the window.
bool SetSizeState(HWND hwnd, int state) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  // State codes are 0 for normal, 1 for minimised and 2 for maximised. Minimised is tested first.
  int current = w->minimized ? 1 : w->maximized ? 2 : 0;
  if (current == state) return false;
  // The rectangle is saved only when leaving the normal state. Going from maximised to minimised
  // keeps the earlier normal one, so a later restore does not return to the maximised size.
  if (current == 0) {
    w->restoreRect = w->rect;
    w->restoreValid = true;
  }
  w->minimized = state == 1;
  w->maximized = state == 2;
  RECT r = state == 1 ? IconRect(w) : state == 2 ? MaximisedRect(w) : w->restoreRect;
  if (state == 0) w->restoreValid = false;
  PlaceWindow(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
              SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  w = Find(hwnd);
  if (w) {
    // PlaceWindow may mark just the gained strips, but a change of state alters the whole
    // appearance, so the entire window is invalidated.
    InvalidateWindowArea(hwnd, nullptr, true, true);
    NotifyMoved(hwnd);
  }
  return true;
}

}  // namespace detail

// Returns whether the window was visible before the call, so FALSE is normal for a first showing
// and no sign of failure.
BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool child = IsChildStyle(w);
  UINT showFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  switch (command) {
    case SW_HIDE:
      if (wasVisible) SetWindowPos(hwnd, 0, 0, 0, 0, 0, showFlags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: {
      // Resizing comes before showing, so a hidden window first appears at its final place. The
      // handle is checked again after it because the resize sends messages.
      SetSizeState(hwnd, 1);
      if (!Find(hwnd)) break;
      UINT f = showFlags | SWP_SHOWWINDOW | SWP_NOACTIVATE;
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, f);
      if (command == SW_MINIMIZE && !child && GetActiveWindow() == hwnd) SetFocus(0);
      if (command == SW_SHOWMINIMIZED && !child) ActivateTopLevel(hwnd, false);
      break;
    }
    case SW_SHOWMAXIMIZED:
      SetSizeState(hwnd, 2);
      if (!Find(hwnd)) break;
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      if (!child) ActivateTopLevel(hwnd, false);
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      SetSizeState(hwnd, 0);
      if (!Find(hwnd)) break;
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, showFlags | SWP_SHOWWINDOW);
      if (!child) ActivateTopLevel(hwnd, false);
      break;
    case SW_SHOWNOACTIVATE:
      // Restores the size first and then shares the showing step with SW_SHOWNA, which leaves the
      // size state alone. Neither activates the window.
      SetSizeState(hwnd, 0);
      if (!Find(hwnd)) break;
      [[fallthrough]];
    case SW_SHOWNA:
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, showFlags | SWP_SHOWWINDOW | SWP_NOACTIVATE);
      break;
    case SW_SHOW:
    default:
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, showFlags | SWP_SHOWWINDOW);
      if (!child && Find(hwnd) && GetActiveWindow() != hwnd) ActivateTopLevel(hwnd, false);
      break;
  }
  return wasVisible;
}

BOOL CloseWindow(HWND hwnd) {
  ShowWindow(hwnd, SW_MINIMIZE);
  return TRUE;
}

BOOL OpenIcon(HWND hwnd) {
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

// ---- System metrics and colours ----

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return 1024;
    // The screen height less the 20-pixel caption, so it has to follow if either of those metrics
    // changes.
    case SM_CYFULLSCREEN: return 768 - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    // Zero covers unlisted indexes, so a caller can't tell an unsupported metric from one whose
    // value is zero.
    default: return 0;
  }
}

namespace {
// Indexed by the COLOR_ constants, so the order is fixed. Bytes run blue, green, red: 0x808000 for
// the desktop is blue and green at half strength, a teal.
COLORREF g_sysColors[] = {
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0xFFFFFF,  // inactive caption
    0xFFFFFF,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0xC0C0C0,  // application workspace
    0x800000,  // highlight (dark blue, stored as 0x00BBGGRR)
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
};
}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
  return g_sysColors[index];
}

// Entries with an index outside the table are skipped while the others still apply. Later
// duplicates win, as the pairs are stored in order, and no window is told or repainted here.
void SetSysColors(int count, const int* indexes, const COLORREF* colours) {
  for (int i = 0; i < count; ++i)
    if (indexes[i] >= 0 && indexes[i] <= COLOR_BTNHIGHLIGHT) g_sysColors[indexes[i]] = colours[i];
}

}  // namespace win

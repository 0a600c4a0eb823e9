// Scroll bars: the SCROLLBAR control and the window scroll bars of
// WS_HSCROLL/WS_VSCROLL windows, with the calls that set and read them.
#include <algorithm>

#include "platform/user/control_painting.h"
#include "platform/user/controls_internal.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

struct ScrollBarData : ControlData {
  ScrollBarState state;
  bool tracking = false;  // the button went down on an arrow or the trough
  WPARAM code = 0;        // ... and what it does there, repeated while held
  POINT at{};             // where the mouse is while tracking (client)
  bool dragging = false;  // ... or on the thumb, which follows the mouse
  int grab = 0;           // where in the thumb it was taken
  int16_t trackPos = 0;   // the position the dragged thumb shows
};

ScrollBarData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<ScrollBarData*>(w->control.get()) : nullptr;
}

ScrollBarState* StateOf(HWND hwnd, int bar) {
  WindowRecord* w = Find(hwnd);
  if (!w) return nullptr;
  if (bar == SB_CTL) {
    ScrollBarData* d = Data(hwnd);
    return d ? &d->state : nullptr;
  }
  return bar == SB_VERT ? &w->vbar : (bar == SB_HORZ ? &w->hbar : nullptr);
}

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// EnableScrollBar's arrows (both: the whole bar).
constexpr UINT kUpArrowOff = ESB_DISABLE_LTUP;
constexpr UINT kDownArrowOff = ESB_DISABLE_RTDN;

// An arrow or the trough held down repeats its action: the first time
// after a pause, then quickly, while the mouse stays on that part.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400, kNextRepeat = 50;

// Whether the arrows the model keeps disabled let the code through: the
// up arrow's lines, the down arrow's, nothing at all when both are off.
bool Allowed(const ScrollBarData* d, WPARAM code) {
  UINT off = d->state.disabledArrows;
  if ((off & (kUpArrowOff | kDownArrowOff)) == (kUpArrowOff | kDownArrowOff)) return code == SB_ENDSCROLL;
  if (code == SB_LINEUP) return !(off & kUpArrowOff);
  if (code == SB_LINEDOWN) return !(off & kDownArrowOff);
  return true;
}

void Notify(HWND hwnd, WPARAM code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
              MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
}

// The bar along its direction: its length, the arrow boxes at both ends
// and the square thumb moving over `track` pixels between them.
struct Along {
  int length, arrow, track;
};

Along Measure(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  bool vert = Vertical(hwnd);
  int length = vert ? r.bottom : r.right;
  int arrow = vert ? std::min<int>(r.right, length / 2) : std::min<int>(r.bottom, length / 2);
  return Along{length, arrow, std::max(1, length - 3 * arrow)};
}

int ThumbStart(const ScrollBarData* d, const Along& a, int pos) {
  int range = std::max(1, d->state.maxPos - d->state.minPos);
  return a.arrow + (pos - d->state.minPos) * a.track / range;
}

// The position a thumb starting at `start` stands for (a range that
// runs upwards).
int16_t PositionAt(const ScrollBarData* d, const Along& a, int start) {
  int range = std::max(0, d->state.maxPos - d->state.minPos);
  int offset = std::clamp(start - a.arrow, 0, a.track);
  return static_cast<int16_t>(d->state.minPos + (offset * range + a.track / 2) / a.track);
}

int AlongOf(HWND hwnd, LPARAM lParam) {
  DWORD v = static_cast<DWORD>(lParam);
  return Vertical(hwnd) ? static_cast<int16_t>(HIWORD(v)) : static_cast<int16_t>(LOWORD(v));
}

// The scroll code of a press at `along`; -1 on the thumb.
int CodeAt(HWND hwnd, int along) {
  ScrollBarData* d = Data(hwnd);
  Along a = Measure(hwnd);
  if (along < a.arrow) return SB_LINEUP;
  if (along >= a.length - a.arrow) return SB_LINEDOWN;
  int thumb = ThumbStart(d, a, d->state.pos);
  if (along < thumb) return SB_PAGEUP;
  if (along >= thumb + a.arrow) return SB_PAGEDOWN;
  return -1;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollBarData* d = Data(hwnd);
  if (!d && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto data = std::make_unique<ScrollBarData>();
      data->state.maxPos = 100;
      data->state.shown = true;
      Find(hwnd)->control = std::move(data);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case SBM_USERSCROLL: {
      // A person's action on the bar shown on screen, as a click here
      // would send it: the code (the position in LOWORD(lParam) for the
      // thumb's codes), then SB_ENDSCROLL, unless HIWORD(lParam) says the
      // button is still held (an arrow repeating, the thumb being dragged:
      // SB_ENDSCROLL comes with the release). A drag's SB_THUMBTRACK never
      // ends the action.
      if (!IsWindowEnabled(hwnd) || !Allowed(d, wParam)) return 0;
      bool held = HIWORD(static_cast<DWORD>(lParam)) != 0;
      if (wParam == SB_THUMBPOSITION || wParam == SB_THUMBTRACK)
        Notify(hwnd, wParam, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      else
        Notify(hwnd, wParam, d->state.pos);
      if (IsWindow(hwnd) && !held && wParam != SB_ENDSCROLL && wParam != SB_THUMBTRACK)
        Notify(hwnd, SB_ENDSCROLL, Data(hwnd)->state.pos);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int along = AlongOf(hwnd, lParam);
      int code = CodeAt(hwnd, along);
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      if (!(d = Data(hwnd))) return 0;
      if (code < 0) {
        // The thumb: it follows the mouse (SB_THUMBTRACK) until let go.
        if (!Allowed(d, SB_THUMBTRACK) || d->state.maxPos <= d->state.minPos) return 0;
        d->dragging = true;
        d->grab = along - ThumbStart(d, Measure(hwnd), d->state.pos);
        d->trackPos = d->state.pos;
        SetCapture(hwnd);
        return 0;
      }
      if (Allowed(d, static_cast<WPARAM>(code))) {
        Notify(hwnd, static_cast<WPARAM>(code), d->state.pos);
        if (IsWindow(hwnd)) {
          SetCapture(hwnd);
          if ((d = Data(hwnd))) {
            d->tracking = true;
            d->code = static_cast<WPARAM>(code);
            d->at = POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                          static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
            SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
          }
        }
      }
      return 0;
    }
    case WM_TIMER: {
      if (wParam != kRepeatTimer) return 0;
      if (!d->tracking) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
      // Only while the mouse is on the part pressed: the arrow, or the
      // trough on the same side of the thumb (which stops under it).
      RECT client;
      GetClientRect(hwnd, &client);
      int along = Vertical(hwnd) ? d->at.y : d->at.x;
      if (PtInRect(&client, d->at) && CodeAt(hwnd, along) == static_cast<int>(d->code) && Allowed(d, d->code) &&
          IsWindowEnabled(hwnd))
        Notify(hwnd, d->code, d->state.pos);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->tracking)
        d->at = POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      if (d->dragging) {
        int16_t pos = PositionAt(d, Measure(hwnd), AlongOf(hwnd, lParam) - d->grab);
        if (pos == d->trackPos) return 0;
        d->trackPos = pos;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, SB_THUMBTRACK, pos);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->dragging) {
        d->dragging = false;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        // The program moves the thumb there, or it goes back.
        Notify(hwnd, SB_THUMBPOSITION, d->trackPos);
        if ((d = Data(hwnd))) Notify(hwnd, SB_ENDSCROLL, d->state.pos);
      } else if (d->tracking) {
        d->tracking = false;
        KillTimer(hwnd, kRepeatTimer);
        ReleaseCapture();
        Notify(hwnd, SB_ENDSCROLL, d->state.pos);
      }
      return 0;
    case WM_KEYDOWN: {
      WPARAM code;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      if (Allowed(d, code)) Notify(hwnd, code, d->state.pos);
      return 0;
    }
    case WM_KEYUP:
      if (!Allowed(d, SB_PAGEUP)) return 0;  // the whole bar is off
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT ||
          wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
        Notify(hwnd, SB_ENDSCROLL, d->state.pos);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      bool vert = Vertical(hwnd);
      Along a = Measure(hwnd);
      RECT first = r, second = r;
      if (vert) {
        first.bottom = static_cast<int16_t>(a.arrow);
        second.top = static_cast<int16_t>(r.bottom - a.arrow);
      } else {
        first.right = static_cast<int16_t>(a.arrow);
        second.left = static_cast<int16_t>(r.right - a.arrow);
      }
      DrawArrowBox(dc, first, vert ? 0 : 2);
      DrawArrowBox(dc, second, vert ? 1 : 3);
      if (d->state.maxPos > d->state.minPos && a.length > 3 * a.arrow) {
        int thumb = ThumbStart(d, a, d->dragging ? d->trackPos : d->state.pos);
        RECT t = r;
        if (vert) {
          t.top = static_cast<int16_t>(thumb);
          t.bottom = static_cast<int16_t>(thumb + a.arrow);
        } else {
          t.left = static_cast<int16_t>(thumb);
          t.right = static_cast<int16_t>(thumb + a.arrow);
        }
        DrawButtonFace(dc, t, false, false);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      EraseControl(hwnd, wParam, CTLCOLOR_SCROLLBAR);
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void SetBarShown(HWND hwnd, int bar, bool show) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  int oldW = ClientWidth(w), oldH = ClientHeight(w);
  DWORD bits = 0;
  if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
  if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
  DWORD before = w->style;
  if (show)
    w->style |= bits;
  else
    w->style &= ~bits;
  if (bits & WS_VSCROLL) w->vbar.shown = show;
  if (bits & WS_HSCROLL) w->hbar.shown = show;
  if (before != w->style) FrameChanged(hwnd, oldW, oldH);
}

}  // namespace

// The arrows EnableScrollBar turned off for a scroll-bar control, for the
// host to show them.
UINT ScrollBarDisabledArrows(HWND hwnd) {
  ScrollBarData* d = Data(hwnd);
  return d ? d->state.disabledArrows : 0;
}

void FrameChanged(HWND hwnd, int oldW, int oldH) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  if (Presenter().windowMoved) Presenter().windowMoved(hwnd);
  if (ClientWidth(w) == oldW && ClientHeight(w) == oldH) return;
  SyncSurface(w);
  InvalidateWindowArea(hwnd, nullptr, true, false);
  WPARAM type = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessage(hwnd, WM_SIZE, type,
              MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
}

void RegisterScrollBarClass() {
  RegisterSystemClass("ScrollBar", CS_DBLCLKS | CS_PARENTDC, ScrollBarProc, 0, 0, 0);
}

}  // namespace win::detail

namespace win {

using namespace detail;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (!s) return 0;
  int old = s->pos;
  int lo = std::min(s->minPos, s->maxPos), hi = std::max(s->minPos, s->maxPos);
  s->pos = static_cast<int16_t>(std::clamp(pos, lo, hi));
  if (redraw) {
    if (bar == SB_CTL) Changed(hwnd);
    else if (Presenter().windowMoved) Presenter().windowMoved(hwnd);
  }
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBarState* s = StateOf(hwnd, bar);
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (!s) return;
  s->minPos = static_cast<int16_t>(minPos);
  s->maxPos = static_cast<int16_t>(maxPos);
  int lo = std::min(minPos, maxPos), hi = std::max(minPos, maxPos);
  s->pos = static_cast<int16_t>(std::clamp<int>(s->pos, lo, hi));
  if (bar != SB_CTL) {
    // An empty range hides a window's scroll bar; a real one shows it.
    SetBarShown(hwnd, bar, minPos != maxPos);
  } else if (redraw) {
    Changed(hwnd);
  }
  if (redraw && bar != SB_CTL && Presenter().windowMoved) Presenter().windowMoved(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (minPos) *minPos = s ? s->minPos : 0;
  if (maxPos) *maxPos = s ? s->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  SetBarShown(hwnd, bar, show != 0);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  ScrollBarState* s = StateOf(hwnd, bar);
  if (!s) return FALSE;
  // FALSE when the arrows are already as asked, as Windows answers.
  if (s->disabledArrows == arrows) return FALSE;
  s->disabledArrows = arrows;
  if (bar == SB_CTL) Changed(hwnd);
  return TRUE;
}

}  // namespace win

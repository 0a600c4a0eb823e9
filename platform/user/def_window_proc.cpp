// DefWindowProc: the default handling of every message, as Windows gives it
// to a window procedure that passes a message on.
#include <algorithm>
#include <cstring>

#include "platform/user/gdi_calls.h"
#include "platform/user/window_internal.h"

namespace win::detail {

// Keeps one brush per system colour and makes a new one when that colour has changed. The cache
// owns the brushes: callers must not delete them, nor hold one across a colour change, as the old
// handle is deleted then. An index out of range gives 0.
HBRUSH SysColorBrush(int index) {
  static HBRUSH brushes[COLOR_BTNHIGHLIGHT + 1] = {};
  static COLORREF colours[COLOR_BTNHIGHLIGHT + 1] = {};
  if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
  COLORREF c = GetSysColor(index);
  if (!brushes[index] || colours[index] != c) {
    if (brushes[index]) DeleteObject(brushes[index]);
    brushes[index] = CreateSolidBrush(c);
    colours[index] = c;
  }
  return brushes[index];
}

// Brush values 1..21 in a class stand for system colour + 1.
HBRUSH ResolveBrush(HBRUSH brush) {
  // A class background of COLOR_WINDOW + 1 becomes the COLOR_WINDOW brush. 0 passes through and
  // means no background; larger values are taken as real handles.
  if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) return SysColorBrush(brush - 1);
  return brush;
}

// Tests from the outside in: client area, frame, caption, menu bar, then scroll bars. The order
// matters, as each test relies on the earlier ones having ruled out their areas.
LRESULT HitTest(HWND hwnd, POINT screen) {
  WindowRecord* w = Find(hwnd);
  if (!w) return HTNOWHERE;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  if (!PtInRect(&wr, screen)) return HTNOWHERE;
  if (w->minimized) return HTCAPTION;
  int x = screen.x - wr.left, y = screen.y - wr.top;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  RECT c = ClientAreaInWindow(w);
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  if (PtInRect(&c, p)) return HTCLIENT;
  int frame = 0;
  if (w->style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
    // A maximized window can't be sized by its frame, so its edge falls through to HTBORDER below.
    if (!w->maximized && (x < frame || y < frame || x >= width - frame || y >= height - frame)) {
      // Corners reach a caption height along each edge. With a frame of 4 and a caption of 20,
      // both 10,2 and 2,10 are HTTOPLEFT, while 2,40 in a tall window is HTLEFT.
      int corner = GetSystemMetrics(SM_CYCAPTION);
      bool left = x < corner, right = x >= width - corner;
      bool top = y < corner, bottom = y >= height - corner;
      if (y < frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
      if (y >= height - frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
      if (x < frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
      return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
  } else if ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the masked comparison holds for a
    // dialog frame without the border bit.
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (w->style & WS_BORDER) {
    frame = 1;
  }
  if (x < frame || y < frame || x >= width - frame || y >= height - frame) return HTBORDER;
  int top = frame;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int capH = GetSystemMetrics(SM_CYCAPTION) - 1;
    if (y < top + capH) {
      int box = GetSystemMetrics(SM_CXSIZE);
      if ((w->style & WS_SYSMENU) && x < frame + box) return HTSYSMENU;
      // Buttons are counted from the right. With width 200, frame 4 and box 18, maximize covers x
      // 178 to 195 and minimize 160 to 177; without a maximize box, minimize takes the right-hand
      // place.
      int right = width - frame;
      if (w->style & WS_MAXIMIZEBOX) {
        if (x >= right - box) return HTMAXBUTTON;
        right -= box;
      }
      if ((w->style & WS_MINIMIZEBOX) && x >= right - box) return HTMINBUTTON;
      return HTCAPTION;
    }
    top += capH;
  }
  if (w->menu && !IsChildStyle(w) && y < top + GetSystemMetrics(SM_CYMENU)) return HTMENU;
  // The bars lie just outside the client area. The corner where the two meet belongs to neither
  // and gives HTNOWHERE.
  if ((w->style & WS_VSCROLL) && x >= c.right && y >= c.top && y < c.bottom) return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && y >= c.bottom && x >= c.left && x < c.right) return HTHSCROLL;
  return HTNOWHERE;
}

// A click on a window scroll bar: the scroll code for the point.
static int ScrollCodeAt(HWND hwnd, int bar, POINT screen) {
  WindowRecord* w = Find(hwnd);
  RECT wr;
  GetWindowRect(hwnd, &wr);
  RECT c = ClientAreaInWindow(w);
  ScrollBarState& s = bar == SB_VERT ? w->vbar : w->hbar;
  // The bar runs beside the client area, so the distance is taken from the client's edge, not the
  // window's.
  int along = bar == SB_VERT ? screen.y - wr.top - c.top : screen.x - wr.left - c.left;
  int length = bar == SB_VERT ? c.bottom - c.top : c.right - c.left;
  int arrow = GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL);
  if (along < arrow) return SB_LINEUP;
  if (along >= length - arrow) return SB_LINEDOWN;
  // The thumb is as long as an arrow, so its travel is the length less three arrows. Length 160,
  // arrow 16, position 50 of 0 to 100: track 112, thumb at 72 to 87, page up before it and page
  // down after. The lower limit of 1 on the range avoids a division by zero.
  int track = std::max(1, length - 3 * arrow);
  int range = std::max(1, s.maxPos - s.minPos);
  int thumb = arrow + (s.pos - s.minPos) * track / range;
  if (along < thumb) return SB_PAGEUP;
  if (along >= thumb + arrow) return SB_PAGEDOWN;
  // On the thumb itself: the caller sends no scroll message for a negative code.
  return -1;
}

}  // namespace win::detail

namespace win {

using namespace detail;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = LParamTo<CREATESTRUCT>(lParam);
      // The window's text is first set here, from the creation name. Returning TRUE lets the
      // creation go on.
      if (cs && cs->lpszName) w->text = cs->lpszName;
      if (w->style & WS_VSCROLL) w->vbar.shown = true;
      if (w->style & WS_HSCROLL) w->hbar.shown = true;
      return TRUE;
    }
    case WM_NCDESTROY:
    case WM_NCPAINT:
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NCHITTEST:
      // The screen coordinates are signed 16-bit words: 0xFFFE is -2, a point left of or above the
      // screen's origin.
      return HitTest(hwnd, POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                                 static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
    case WM_NCLBUTTONDOWN: {
      POINT pt{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      switch (static_cast<LRESULT>(wParam)) {
        case HTMINBUTTON: SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); break;
        case HTMAXBUTTON:
          SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
          break;
        case HTVSCROLL:
        case HTHSCROLL: {
          int bar = wParam == HTVSCROLL ? SB_VERT : SB_HORZ;
          int code = ScrollCodeAt(hwnd, bar, pt);
          UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
          if (code >= 0) {
            SendMessage(hwnd, msg, static_cast<WPARAM>(code), 0);
            // The scroll handler may have destroyed the window, so it is checked before the
            // closing SB_ENDSCROLL.
            if (IsWindow(hwnd)) SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
          }
          break;
        }
        default: break;
      }
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, w->maximized || w->minimized ? SC_RESTORE : SC_MAXIMIZE,
                    lParam);
      else if (wParam == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SETCURSOR: {
      if (IsChildStyle(w) && w->parent != g_desktop) {
        // The parent is asked before the child sets its own cursor; a non-zero answer ends the
        // matter. A parent that passes the message on here asks its own parent in turn.
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      // The sign must be kept, because HTERROR is negative and would not match an unsigned word.
      int hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      if (hit == HTCLIENT) {
        if (w->cls && w->cls->cursor) {
          SetCursor(w->cls->cursor);
          return TRUE;
        }
        return FALSE;
      }
      if (hit == HTERROR) {
        UINT mouse = HIWORD(static_cast<DWORD>(lParam));
        // The high word holds the mouse message, so pressing a button beeps and mere movement
        // stays silent.
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) MessageBeep(0);
        return FALSE;
      }
      LPCSTR shape = IDC_ARROW;
      switch (hit) {
        case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
        case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
        case HTTOPLEFT: case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
        case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
        default: break;
      }
      SetCursor(LoadCursor(0, shape));
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if (IsChildStyle(w) && w->parent != g_desktop) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent's non-zero answer decides; 0 leaves the choice to the default below.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) SetFocus(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
      // counts as SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
          // Closing goes through WM_CLOSE, so the window procedure can ask the user or refuse
          // before the default destroys the window.
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_KEYMENU: {
          // A mnemonic of the menu bar: the popup opens (its
          // WM_INITMENUPOPUP arrives); choosing in it is the presenter's.
          HWND top = TopLevelOf(hwnd);
          HMENU bar = GetMenu(top);
          char key = static_cast<char>(std::tolower(LOWORD(static_cast<DWORD>(lParam)) & 0xFF));
          // A zero key, as when the menu is called up without a letter, does nothing and makes no
          // beep.
          if (bar && key) {
            int n = GetMenuItemCount(bar);
            for (int i = 0; i < n; ++i) {
              char text[256];
              GetMenuString(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
              if (MnemonicOf(text) == key) {
                // The first matching item wins. WM_INITMENU goes out before the popup's message,
                // which carries the item's index in its low word; an item without a popup gets
                // just the first.
                SendMessage(top, WM_INITMENU, bar, 0);
                HMENU sub = GetSubMenu(bar, i);
                if (sub) SendMessage(top, WM_INITMENUPOPUP, sub, MAKELPARAM(static_cast<WORD>(i), 0));
                return 0;
              }
            }
            MessageBeep(0);
          }
          return 0;
        }
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam says Alt is down. The close is posted, so this key message is finished
      // before the window can go away.
      if (wParam == VK_F4 && (lParam & 0x20000000)) {
        HWND top = TopLevelOf(hwnd);
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCHAR:
      if (lParam & 0x20000000) {
        HWND top = TopLevelOf(hwnd);
        // Alt+Space is swallowed here; other characters go on to SC_KEYMENU above as menu
        // mnemonics.
        if (wParam == ' ') return 0;
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      }
      return 0;
    case WM_SETTEXT: {
      LPCSTR text = LParamTo<const char>(lParam);
      // A null pointer clears the text.
      w->text = text ? text : "";
      if (Presenter().windowTextChanged) Presenter().windowTextChanged(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = LParamTo<char>(lParam);
      if (!buffer || wParam == 0) return 0;
      // One byte is kept for the terminator: a buffer of 5 gets "Unti" from "Untitled" and the
      // result is 4. The zero size is turned away above, since subtracting 1 from it would wrap.
      size_t n = std::min<size_t>(wParam - 1u, w->text.size());
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair validates the update region; without it Windows would keep sending
      // WM_PAINT.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? ResolveBrush(w->cls->background) : 0;
      // 0 tells the caller that the background was not erased; 1 below says it was.
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 0;
    case WM_CTLCOLOR: {
      HDC dc = static_cast<HDC>(wParam);
      WORD type = HIWORD(static_cast<DWORD>(lParam));
      // Scroll bars get just a brush; the other types also have their text and background colours
      // set in the DC. PrepareControlDC receives this answer when a parent passes WM_CTLCOLOR on.
      if (type == CTLCOLOR_SCROLLBAR) return SysColorBrush(COLOR_SCROLLBAR);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return SysColorBrush(COLOR_WINDOW);
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = LParamTo<WINDOWPOS>(lParam);
      if (!wp) return 0;
      RECT c = ClientAreaInWindow(w);
      if (!(wp->flags & SWP_NOMOVE))
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(w->rect.left + c.left), static_cast<WORD>(w->rect.top + c.top)));
      // The WM_MOVE handler may have destroyed the window, so the record is looked up again before
      // it is used for WM_SIZE.
      if ((w = Find(hwnd)) && !(wp->flags & SWP_NOSIZE)) {
        WPARAM type = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, type,
                    MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
      }
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* mmi = LParamTo<MINMAXINFO>(lParam);
      if (!mmi) return 0;
      int f = GetSystemMetrics(SM_CXFRAME);
      // A maximized window is larger than the screen by a frame on each side, which puts its frame
      // out of sight. A 640 by 480 screen and a frame of 4 give 648 by 488 at -4,-4.
      mmi->ptMaxSize = {static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN) + 2 * f),
                        static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN) + 2 * f)};
      mmi->ptMaxPosition = {static_cast<int16_t>(-f), static_cast<int16_t>(-f)};
      mmi->ptMinTrackSize = {static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)),
                             static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK))};
      mmi->ptMaxTrackSize = mmi->ptMaxSize;
      return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      // TRUE agrees to the session's end or to opening the icon; a window that objects must answer
      // these itself.
      return TRUE;
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      return 0;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
      // -1 tells the list box to carry out its own default action for the key.
      return -1;
    case WM_CANCELMODE:
      // Capture held by another window is left alone.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SHOWWINDOW:
    default:
      return 0;
  }
}

}  // namespace win

// The BUTTON class: push and default push buttons, check boxes, 3-state
// boxes, radio buttons (auto radio buttons clear the rest of their group),
// group boxes and owner-drawn buttons.
#include <cstdlib>

#include "platform/gdi/gdi_text.h"
#include "platform/user/control_painting.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Implements two window classes, buttons and static controls, as window procedures that keep
// state, paint and notify the parent. A button's state lives in a ButtonData attached at
// WM_NCCREATE; mouse and keyboard input changes its pushed flag through BM_SETSTATE, and a
// completed press goes to Click, which updates the check state and then sends BN_CLICKED. Painting
// reads that state back, or hands it to the parent for owner-drawn buttons. Static controls have
// no such record and keep their font in a window property. SendCommandToParent and EraseControl
// are shared with other controls.
struct ButtonData : ControlData {
  int check = 0;
  bool pushed = false;   // highlighted while pressed
  bool focused = false;
  bool tracking = false;
  HFONT font = 0;
};

// Null when the window is gone or its control data is of another kind, so callers can use it to
// find out whether a button survived a message.
ButtonData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<ButtonData*>(w->control.get()) : nullptr;
}

// The low four style bits hold one kind number, not separate flags, so kinds are compared for
// equality.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Repaints without erasing and tells the presenter, if one has hooked controlChanged.
void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
}

void SetCheck(HWND hwnd, int value) {
  ButtonData* d = Data(hwnd);
  if (!d) return;
  DWORD kind = Kind(hwnd);
  if (kind == BS_3STATE || kind == BS_AUTO3STATE) {
    // Three-state kinds keep 0, 1 or 2, so 5 becomes 2; the other kinds turn any nonzero value
    // into 1.
    if (value > 2) value = 2;
  } else if (value) {
    value = 1;
  }
  // An unchanged value causes no repaint and no presenter call.
  if (d->check == value) return;
  d->check = value;
  if (IsRadio(kind)) {
    // A checked radio button is its group's tab stop.
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    if (value) SetWindowLong(hwnd, GWL_STYLE, style | static_cast<LONG>(WS_TABSTOP));
  }
  Changed(hwnd);
}

// What a click does, after the button is released over itself.
void Click(HWND hwnd) {
  DWORD kind = Kind(hwnd);
  ButtonData* d = Data(hwnd);
  if (!d) return;
  // Only the automatic kinds change their own check here. A plain check box or radio button just
  // notifies, and its mark waits for a BM_SETCHECK.
  switch (kind) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, d->check ? 0 : 1); break;
    // Cycles 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: SetCheck(hwnd, (d->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: {
      SetCheck(hwnd, 1);
      // The others of the group, from the WS_GROUP control before it to
      // the next WS_GROUP, are cleared.
      HWND first = hwnd;
      // The test is on `first`, before stepping back, so the walk ends on the WS_GROUP control
      // itself. With A (group), B, C, D (group) and a click on C, `first` goes C, B, A and stops
      // there.
      for (HWND p = GetWindow(hwnd, GW_HWNDPREV); p; p = GetWindow(p, GW_HWNDPREV)) {
        if (GetWindowLong(first, GWL_STYLE) & static_cast<LONG>(WS_GROUP)) break;
        first = p;
      }
      for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        // The group's own first control carries WS_GROUP too and must not end the loop. In the
        // example A and B are cleared and D ends the walk.
        if (s != first && (GetWindowLong(s, GWL_STYLE) & static_cast<LONG>(WS_GROUP))) break;
        if (s != hwnd && Kind(s) == BS_AUTORADIOBUTTON && Data(s)) SetCheck(s, 0);
      }
      break;
    }
    case BS_GROUPBOX: return;
    default: break;
  }
  // Sent last, so a parent that asks for the check state in its handler reads the new value.
  SendCommandToParent(hwnd, BN_CLICKED);
}

void PaintButton(HWND hwnd, HDC dc) {
  ButtonData* d = Data(hwnd);
  DWORD kind = Kind(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = PrepareControlDC(hwnd, dc, CTLCOLOR_BTN, d->font);
  const std::string& text = Find(hwnd)->text;
  bool grayed = !IsWindowEnabled(hwnd);
  switch (kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON: {
      DrawButtonFace(dc, r, d->pushed, kind == BS_DEFPUSHBUTTON);
      RECT t = r;
      // The caption moves one pixel right and down with the pressed face; the focus rectangle is
      // made from the same moved rectangle.
      if (d->pushed) OffsetRect(&t, 1, 1);
      DrawControlText(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, grayed);
      if (d->focused) {
        InflateRect(&t, -4, -4);
        DrawFocusRect(dc, &t);
      }
      break;
    }
    case BS_GROUPBOX: {
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      RECT frame = r;
      // The top line runs through the middle of the caption: with a text height of 16 the frame
      // starts 8 pixels down.
      frame.top = static_cast<int16_t>(frame.top + tm.tmHeight / 2);
      HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
      FrameRect(dc, &frame, ink);
      DeleteObject(ink);
      if (!text.empty()) {
        DWORD ext = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
        // Clears a gap in the frame with 2 pixels to spare on both sides of the caption. A text 40
        // wide clears 8 to 52 and is drawn from 10 to 50.
        RECT t{static_cast<int16_t>(r.left + 8), r.top, static_cast<int16_t>(r.left + 12 + LOWORD(ext)),
               static_cast<int16_t>(r.top + tm.tmHeight)};
        FillRect(dc, &t, brush);
        t.left = static_cast<int16_t>(t.left + 2);
        DrawControlText(dc, text, t, DT_LEFT | DT_SINGLELINE, grayed);
      }
      break;
    }
    default: {
      FillRect(dc, &r, brush);
      bool radio = IsRadio(kind);
      bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
      int size = 12;
      // Centres the 12-pixel mark vertically: in a client area 20 high it covers 4 to 16, and
      // without BS_LEFTTEXT the caption starts at 16, 4 pixels past the mark.
      int top = (r.bottom - size) / 2;
      RECT box = leftText ? RECT{static_cast<int16_t>(r.right - size), static_cast<int16_t>(top), r.right,
                                 static_cast<int16_t>(top + size)}
                          : RECT{0, static_cast<int16_t>(top), static_cast<int16_t>(size), static_cast<int16_t>(top + size)};
      DrawCheckMark(dc, box, d->check, radio);
      RECT t = r;
      if (leftText)
        t.right = static_cast<int16_t>(r.right - size - 4);
      else
        t.left = static_cast<int16_t>(size + 4);
      DrawControlText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, grayed);
      if (d->focused && !text.empty()) {
        DWORD ext = GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()));
        // One pixel outside the text on each side. A text 14 high in a client area 20 high gives 2
        // to 18.
        RECT f{static_cast<int16_t>(t.left - 1), static_cast<int16_t>((r.bottom - HIWORD(ext)) / 2 - 1),
               static_cast<int16_t>(t.left + LOWORD(ext) + 1), static_cast<int16_t>((r.bottom + HIWORD(ext)) / 2 + 1)};
        DrawFocusRect(dc, &f);
      }
      break;
    }
  }
}

// Describes the button to its parent, which does the drawing. The structure is on the stack, so
// the parent may use the pointer only while it handles the message.
void DrawOwner(HWND hwnd, HDC dc, UINT action) {
  ButtonData* d = Data(hwnd);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
  dis.itemAction = action;
  dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  GetClientRect(hwnd, &dis.rcItem);
  SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, PtrToLParam(&dis));
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonData* d = Data(hwnd);
  // Before WM_NCCREATE has attached the data, messages take the default path; past this line the
  // other cases can rely on d being set.
  if (!d && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
  DWORD kind = Kind(hwnd);
  switch (message) {
    case WM_NCCREATE:
      Find(hwnd)->control = std::make_unique<ButtonData>();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETCHECK:
      return d->check;
    case BM_SETCHECK:
      // These kinds have no check mark, so the request is ignored.
      if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_GROUPBOX || kind == BS_OWNERDRAW)
        return 0;
      SetCheck(hwnd, wParam);
      return 0;
    case BM_GETSTATE:
      // Packs the state into bits: 1 or 2 for the check, 4 for pushed, 8 for focus. A checked
      // button that is pressed and has the focus gives 13.
      return d->check | (d->pushed ? 0x0004 : 0) | (d->focused ? 0x0008 : 0);
    case BM_SETSTATE:
      // Acts on a change only, so the mouse moves that repeat the same state during a drag do not
      // redraw.
      if (d->pushed != (wParam != 0)) {
        d->pushed = wParam != 0;
        if (kind == BS_OWNERDRAW) {
          HDC dc = GetDC(hwnd);
          DrawOwner(hwnd, dc, ODA_SELECT);
          ReleaseDC(hwnd, dc);
        }
        Changed(hwnd);
      }
      return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // Replaces just the kind bits; flags above them, such as WS_TABSTOP, stay as they were.
      SetWindowLong(hwnd, GWL_STYLE, (style & ~0x0F) | (wParam & 0x0F));
      if (lParam) Changed(hwnd);
      return 0;
    }
    case WM_GETDLGCODE:
      // Lets the dialog manager tell the default push button from the others and recognise radio
      // buttons and group boxes.
      switch (kind) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that lie inside the group box.
      if (kind == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON || kind == BS_OWNERDRAW || kind == BS_USERBUTTON) {
        SendCommandToParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      // For the remaining kinds the second press of a double click is a press like the first, so
      // two quick clicks give two BN_CLICKED.
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (kind == BS_GROUPBOX) return 0;
      // Capture brings the release here even when the mouse has left the button; without it the
      // button could stay pushed.
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs other windows' handlers, which may destroy this button, so the data is
      // fetched again.
      if ((d = Data(hwnd))) {
        d->tracking = true;
        SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (d->tracking) {
        RECT r;
        GetClientRect(hwnd, &r);
        // The coordinates are signed: during capture a point left of the button arrives as, say,
        // 0xFFF6, which must read as -10.
        POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        // The button pops up when the mouse slides off and goes down again when it returns.
        SendMessage(hwnd, BM_SETSTATE, PtInRect(&r, p), 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!d->tracking) return 0;
      // Cleared before the capture is released, so nothing set off by the release finds a press
      // still in progress.
      d->tracking = false;
      ReleaseCapture();
      RECT r;
      GetClientRect(hwnd, &r);
      POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      // The button comes up before Click, so the parent's BN_CLICKED handler does not see it
      // pushed.
      SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
      if (PtInRect(&r, p)) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX) SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_KEYUP:
      // Requires the space to have gone down here; one pressed while another control had the focus
      // does not click.
      if (wParam == VK_SPACE && d->pushed) {
        SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        // Plus or equals checks and minus unchecks, each only if that changes something. Going
        // through Click keeps the parent notified.
        if ((wParam == '+' || wParam == '=') && !d->check) Click(hwnd);
        else if (wParam == '-' && d->check) Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      d->focused = true;
      if (kind == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        DrawOwner(hwnd, dc, ODA_FOCUS);
        ReleaseDC(hwnd, dc);
      }
      Changed(hwnd);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      // Losing the focus drops a press in progress: the button comes up with no click.
      if (d->tracking) {
        d->tracking = false;
        ReleaseCapture();
      }
      if (d->pushed) SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
      if (kind == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        DrawOwner(hwnd, dc, ODA_FOCUS);
        ReleaseDC(hwnd, dc);
      }
      Changed(hwnd);
      return 0;
    case WM_CANCELMODE:
      // The same as losing the focus, for a mouse press: it ends without a click.
      if (d->tracking) {
        d->tracking = false;
        ReleaseCapture();
        SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Changed(hwnd);
      return r;
    }
    case WM_ENABLE:
      Changed(hwnd);
      return 0;
    case WM_SETFONT:
      // The screen shows the new font whether or not the button redraws
      // at once.
      d->font = wParam;
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return 0;
    case WM_GETFONT:
      return d->font;
    case WM_ERASEBKGND:
      // Claims the background as erased, leaving the filling to WM_PAINT.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (kind == BS_OWNERDRAW)
        DrawOwner(hwnd, dc, ODA_DRAWENTIRE);
      else
        PaintButton(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void PaintStatic(HWND hwnd, HDC dc) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD kind = style & 0x0F;
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH brush = PrepareControlDC(hwnd, dc, CTLCOLOR_STATIC, GetProp(hwnd, "#Font"));
  // Draws the six plain rectangle and frame kinds over the whole client area, freeing its brush
  // each time.
  auto solid = [&](int colour, bool frame) {
    HBRUSH b = CreateSolidBrush(GetSysColor(colour));
    if (frame)
      FrameRect(dc, &r, b);
    else
      FillRect(dc, &r, b);
    DeleteObject(b);
  };
  switch (kind) {
    case SS_BLACKRECT: solid(COLOR_WINDOWFRAME, false); return;
    case SS_GRAYRECT: solid(COLOR_BACKGROUND, false); return;
    case SS_WHITERECT: solid(COLOR_WINDOW, false); return;
    case SS_BLACKFRAME: solid(COLOR_WINDOWFRAME, true); return;
    case SS_GRAYFRAME: solid(COLOR_BACKGROUND, true); return;
    case SS_WHITEFRAME: solid(COLOR_WINDOW, true); return;
    case SS_ICON: return;
    default: break;
  }
  (void)brush;
  // Text wraps at words unless the style is one of the two single-line ones; unknown kinds are
  // drawn as left-aligned text.
  UINT format = DT_EXPANDTABS;
  switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  // Without this style an ampersand marks the next letter as a mnemonic instead of being shown.
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  DrawControlText(dc, Find(hwnd)->text, r, format, !IsWindowEnabled(hwnd));
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      WindowRecord* w = Find(hwnd);
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // Read after DefWindowProc has handled the creation. A text of "#32" loads icon number 32,
      // and any other text is used as the name.
      if ((w->style & 0x0F) == SS_ICON && !w->text.empty()) {
        // The text names the icon; "#n" is a number.
        HINSTANCE inst = w->instance;
        std::string name = w->text;
        HICON icon = name[0] == '#' ? LoadIcon(inst, MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name.c_str() + 1))))
                                    : LoadIcon(inst, name.c_str());
        // The icon handle is kept in two extra window bytes, low byte first, where a word read at
        // offset 0 finds it.
        w->extra.assign(2, 0);
        w->extra[0] = LOBYTE(icon);
        w->extra[1] = HIBYTE(icon);
      }
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Mouse input passes through a static control to what is behind it.
      return HTTRANSPARENT;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return r;
    }
    case WM_SETFONT:
      // The font is kept as a property because no ControlData is attached here; WM_GETFONT and
      // PaintStatic read the same name.
      SetProp(hwnd, "#Font", wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return 0;
    case WM_GETFONT:
      return GetProp(hwnd, "#Font");
    case WM_ERASEBKGND:
      EraseControl(hwnd, wParam, CTLCOLOR_STATIC);
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintStatic(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// The id goes in wParam; lParam carries the control in its low word and the code in its high word.
// The call does nothing when the control is gone or has no parent.
void SendCommandToParent(HWND control, WORD code) {
  WindowRecord* w = Find(control);
  if (!w) return;
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(control, code));
}

// The parent picks the background through WM_CTLCOLOR. Without a parent, or when the answer is 0,
// the system window colour is used.
void EraseControl(HWND control, HDC dc, WORD ctlType) {
  HWND parent = GetParent(control);
  HBRUSH brush = 0;
  if (parent) brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, ctlType)));
  if (!brush) brush = SysColorBrush(COLOR_WINDOW);
  RECT r;
  GetClientRect(control, &r);
  FillRect(dc, &r, brush);
}

void RegisterButtonClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive, which ButtonProc relies on for
  // BN_DOUBLECLICKED.
  RegisterSystemClass("Button", CS_DBLCLKS | CS_PARENTDC, ButtonProc, 0, 0, 0);
}

void RegisterStaticClass() {
  RegisterSystemClass("Static", CS_PARENTDC, StaticProc, 2, 0, 0);
}

}  // namespace win::detail

/*
 * Paints buttons, check and radio marks, arrow boxes and control text with GDI calls into a DC the
 * caller supplies. A caller readies the DC with PrepareControlDC first, since the text functions
 * rely on the font and colours left in it. Shapes take their colours from GetSysColor at each
 * call, so a repaint picks up changed system colours. Pens and brushes made here are deleted
 * before the function returns.
 */
#include "platform/user/control_painting.h"

#include "platform/gdi/gdi_text.h"
#include "platform/user/gdi_calls.h"

namespace win::detail {

namespace {

// LineTo leaves out its end point, so callers pass an end one pixel beyond the last one wanted.
// The old pen goes back first because a selected pen must not be deleted.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(0, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace

HBRUSH PrepareControlDC(HWND control, HDC dc, WORD ctlType, HFONT font) {
  HBRUSH brush = 0;
  HWND parent = GetParent(control);
  if (parent) brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, ctlType)));
  // This fallback is the shared cached brush, so the caller must not delete what it gets.
  if (!brush) brush = SysColorBrush(COLOR_WINDOW);
  if (font) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  return brush;
}

void DrawButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault) {
  RECT inner = r;
  Fill(dc, inner, GetSysColor(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &inner, frame);
  if (isDefault) {
    // The default button's second ring moves the bevel in by one: for 0,0,20,10 it starts at 2,2
    // instead of 1,1.
    InflateRect(&inner, -1, -1);
    FrameRect(dc, &inner, frame);
  }
  DeleteObject(frame);
  InflateRect(&inner, -1, -1);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
  if (pressed) {
    Line(dc, inner.left, inner.bottom - 1, inner.left, inner.top, dark);
    Line(dc, inner.left, inner.top, inner.right, inner.top, dark);
    return;
  }
  Line(dc, inner.left, inner.bottom - 1, inner.left, inner.top, light);
  // Stops a pixel short so that the top right corner belongs to the shadow; the bottom line then
  // takes both lower corners.
  Line(dc, inner.left, inner.top, inner.right - 1, inner.top, light);
  Line(dc, inner.right - 1, inner.top, inner.right - 1, inner.bottom - 1, dark);
  Line(dc, inner.left, inner.bottom - 1, inner.right, inner.bottom - 1, dark);
}

void DrawControlText(HDC dc, const std::string& text, RECT r, UINT format, bool grayed) {
  if (text.empty()) return;
  COLORREF old = 0;
  // The DC's own text colour is put back after drawing, so later text is not gray.
  if (grayed) old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  if (grayed) SetTextColor(dc, old);
}

void DrawCheckMark(HDC dc, const RECT& box, int state, bool radio) {
  COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  if (radio) {
    HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldBrush = SelectObject(dc, white);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    DeleteObject(white);
    if (state) {
      HBRUSH dot = CreateSolidBrush(ink);
      oldBrush = SelectObject(dc, dot);
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
      SelectObject(dc, oldBrush);
      DeleteObject(dot);
    }
    return;
  }
  // State 2 is a gray box without a cross, state 1 a cross on the window colour.
  Fill(dc, box, state == 2 ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
  HBRUSH frame = CreateSolidBrush(ink);
  FrameRect(dc, &box, frame);
  DeleteObject(frame);
  if (state == 1) {
    Line(dc, box.left + 2, box.top + 2, box.right - 2, box.bottom - 2, ink);
    Line(dc, box.right - 3, box.top + 2, box.left + 1, box.bottom - 2, ink);
  }
}

void DrawArrowBox(HDC dc, const RECT& r, int direction) {
  DrawButtonFace(dc, r, false, false);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // Four lines of 1, 3, 5 and 7 pixels form the triangle. Up with cx = cy = 8: the tip is at 8,6
  // and the base covers x 5 to 11 at y 9.
  for (int i = 0; i < 4; ++i) {
    switch (direction) {
      case 0: Line(dc, cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i, ink); break;
      case 1: Line(dc, cx - i, cy + 2 - i, cx + i + 1, cy + 2 - i, ink); break;
      case 2: Line(dc, cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1, ink); break;
      default: Line(dc, cx + 2 - i, cy - i, cx + 2 - i, cy + i + 1, ink); break;
    }
  }
}

}  // namespace win::detail

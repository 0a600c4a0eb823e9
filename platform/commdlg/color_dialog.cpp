// The common colour dialog: its model, its answers and its form. The
// basic and custom colours are list boxes whose items carry the colours,
// shown to a person as swatches; the editor is the six number fields.
#include "platform/commdlg/color_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/commdlg/common_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace win {
namespace {

// Created on first use and deliberately not destroyed, so the queue stays usable while other
// static objects are torn down at exit.
detail::AnswerQueue<ChooseColorAnswer>& Answers() {
  static auto& answers = *new detail::AnswerQueue<ChooseColorAnswer>;
  return answers;
}

// The control numbers must agree with the IDC_COLOR constants the form looks up. ChooseColor
// copies this text with its closing zero into a memory block.
const char kColorTemplate[] = R"(DIALOG 2, 0, 300, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Color"
FONT 8, "Helv"
BEGIN
  LTEXT "&Basic Colors:", -1, 4, 4, 140, 9
  LISTBOX 720, 4, 14, 140, 56, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  LTEXT "&Custom Colors:", -1, 4, 72, 140, 9
  LISTBOX 721, 4, 82, 140, 40, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  PUSHBUTTON "&Define Custom Colors >>", 719, 4, 128, 140, 14, WS_TABSTOP
  LTEXT "Color|Sol&id", 709, 152, 14, 40, 26, SS_LEFT | WS_BORDER
  RTEXT "Hu&e:", -1, 196, 14, 24, 9
  EDITTEXT 703, 222, 12, 18, 12, WS_TABSTOP
  RTEXT "&Sat:", -1, 196, 28, 24, 9
  EDITTEXT 704, 222, 26, 18, 12, WS_TABSTOP
  RTEXT "&Lum:", -1, 196, 42, 24, 9
  EDITTEXT 705, 222, 40, 18, 12, WS_TABSTOP
  RTEXT "&Red:", -1, 246, 14, 24, 9
  EDITTEXT 706, 272, 12, 18, 12, WS_TABSTOP
  RTEXT "&Green:", -1, 246, 28, 24, 9
  EDITTEXT 707, 272, 26, 18, 12, WS_TABSTOP
  RTEXT "Bl&ue:", -1, 246, 42, 24, 9
  EDITTEXT 708, 272, 40, 18, 12, WS_TABSTOP
  PUSHBUTTON "&Add to Custom Colors", 712, 152, 60, 138, 14, WS_TABSTOP
  DEFPUSHBUTTON "OK", 1, 152, 128, 44, 14, WS_GROUP | WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 200, 128, 44, 14, WS_GROUP | WS_TABSTOP
END
)";

// Six rows of eight, from the light tints to the dark ones and the greys.
const COLORREF kBasic[kBasicColorCount] = {
    RGB(255, 128, 128), RGB(255, 255, 232), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 128), RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// Lives on the stack of ChooseColor while the modal dialog runs. The dialog keeps a pointer to it
// in DWL_USER, where FormProc and the sample's painting find it.
struct FormState {
  CHOOSECOLOR* cc = nullptr;
  // A working copy: the caller's array is written on OK, so Cancel leaves it as it was.
  COLORREF custom[16] = {};
  COLORREF current = 0;
  bool updating = false;  // the fields are being set from a colour
  HWND swatches[3] = {};  // over the basic and custom lists and the sample
};

// ---- Swatches ----
// The colours show as swatches a person clicks, painted by a window of our
// own over each list box. The list box stays, hidden, as the model: a
// click on a swatch selects its item and tells the dialog as a click on
// the list would (LBN_SELCHANGE, LBN_DBLCLK), so the dialog, a program's
// hook and a test's answer see the same messages either way. A third
// swatch over the sample (709) shows the colour being made.

const char kSwatchClass[] = "ColorSwatches";
// Sets both the layout and the step of the up and down keys, which must match.
constexpr int kSwatchColumns = 8;

// The list a swatch window shows (window word 0); 0 for the sample.
HWND SwatchList(HWND swatch) { return static_cast<HWND>(GetWindowWord(swatch, 0)); }

// LB_GETCOUNT reports an error as -1, which becomes 0 here so that loops and row counts need no
// extra test.
int ItemCount(HWND list) { return std::max<int>(0, static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0))); }

RECT SwatchCell(HWND swatch, int index, int count) {
  RECT c;
  GetClientRect(swatch, &c);
  // Rows are rounded up: 48 colours give (48 + 7) / 8 = 6 rows, 16 give 2. At least one row is
  // kept, or an empty list would divide by zero below.
  int rows = std::max(1, (count + kSwatchColumns - 1) / kSwatchColumns);
  int col = index % kSwatchColumns, row = index / kSwatchColumns;
  // Each edge is multiplied before it is divided, so neighbours share an edge and rounding leaves
  // no gap. In a width of 100, column 2 runs from 25 to 37 and column 3 starts at 37.
  return RECT{static_cast<int16_t>(c.right * col / kSwatchColumns), static_cast<int16_t>(c.bottom * row / rows),
              static_cast<int16_t>(c.right * (col + 1) / kSwatchColumns),
              static_cast<int16_t>(c.bottom * (row + 1) / rows)};
}

// Uses the same cells as the painting, so a click hits what is drawn there. PtInRect leaves out
// the right and bottom edges, so a shared edge belongs to one cell. Outside all cells the result
// is -1.
int SwatchAt(HWND swatch, POINT p) {
  int count = ItemCount(SwatchList(swatch));
  for (int i = 0; i < count; ++i) {
    RECT cell = SwatchCell(swatch, i, count);
    if (PtInRect(&cell, p)) return i;
  }
  return -1;
}

void PickSwatch(HWND swatch, int index, WORD code) {
  HWND list = SwatchList(swatch);
  // Callers may pass -1 from SwatchAt or a key step beyond the grid; both end here without any
  // message being sent.
  if (!list || index < 0 || index >= ItemCount(list)) return;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  InvalidateRect(swatch, nullptr, FALSE);
  // LB_SETCURSEL sends no notification of its own, so it is made here in the 16-bit form: control
  // id in wParam, list handle in the low word of lParam and the code in the high word, where
  // FormProc reads it.
  SendMessage(GetParent(swatch), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(list)), MAKELPARAM(list, code));
}

void FillColour(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// ---- The sample ----
// The sample shows the colour as the standard display shows it: on the
// left ("Color") dithered from the display's sixteen solid colours, on the
// right ("Solid") the solid colour nearest to it.

const COLORREF kSolid[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// The squared distance is enough for comparing, so no root is taken. Components outside 0 to 255
// are allowed, which DitherPattern relies on.
int Distance(int r, int g, int b, COLORREF c) {
  int dr = r - GetRValue(c), dg = g - GetGValue(c), db = b - GetBValue(c);
  return dr * dr + dg * dg + db * db;
}

COLORREF NearestSolid(int r, int g, int b) {
  COLORREF best = kSolid[0];
  for (COLORREF c : kSolid)
    if (Distance(r, g, b, c) < Distance(r, g, b, best)) best = c;
  return best;
}

// An 8x8 ordered dither: 64 solid colours whose mean is the colour (each
// chosen to make up what the ones before missed), darkest first, placed
// by the threshold of each cell.
void DitherPattern(COLORREF c, COLORREF cells[64]) {
  // Holds each number from 0 to 63 once. Low and high numbers alternate between neighbours, which
  // spreads a mix of colours evenly over the tile.
  static const int kOrder[64] = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                 12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
  COLORREF chosen[64];
  // The running error is what the picks so far have missed. For (64, 0, 0) the first pick is
  // black, leaving 64; the next target is then 128, which dark red meets exactly, leaving 0. The
  // picks go on alternating, 32 of each, with a mean of 64.
  int er = 0, eg = 0, eb = 0;
  for (COLORREF& pick : chosen) {
    pick = NearestSolid(GetRValue(c) + er, GetGValue(c) + eg, GetBValue(c) + eb);
    er += GetRValue(c) - GetRValue(pick);
    eg += GetGValue(c) - GetGValue(pick);
    eb += GetBValue(c) - GetBValue(pick);
  }
  // Weights of 30, 59 and 11 approximate how bright red, green and blue look; the scale does not
  // matter for sorting.
  auto light = [](COLORREF x) { return GetRValue(x) * 30 + GetGValue(x) * 59 + GetBValue(x) * 11; };
  std::stable_sort(std::begin(chosen), std::end(chosen), [&](COLORREF a, COLORREF b) { return light(a) < light(b); });
  // A cell with threshold n gets the n-th darkest pick. With 32 black and 32 dark red picks,
  // thresholds below 32 turn black, which makes a checkerboard.
  for (int i = 0; i < 64; ++i) cells[i] = chosen[kOrder[i]];
}

void PaintSample(HDC dc, const RECT& all, COLORREF c) {
  RECT left = all, right = all;
  // With an odd width the extra pixel goes to the solid half: 81 splits into 40 and 41.
  left.right = right.left = static_cast<int16_t>(all.left + (all.right - all.left) / 2);
  COLORREF cells[64];
  DitherPattern(c, cells);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP tile = CreateCompatibleBitmap(dc, 8, 8);
  HGDIOBJ old = SelectObject(memory, tile);
  for (int i = 0; i < 64; ++i) SetPixel(memory, i % 8, i / 8, cells[i]);
  // The tile must be out of the memory DC before a brush is made from it, and before it is
  // deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  HBRUSH dithered = CreatePatternBrush(tile);
  FillRect(dc, &left, dithered);
  // Deleting a pattern brush does not delete its bitmap, so the tile needs its own DeleteObject.
  DeleteObject(dithered);
  DeleteObject(tile);
  FillColour(dc, right, NearestSolid(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void PaintSwatches(HWND swatch) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(swatch, &ps);
  RECT all;
  GetClientRect(swatch, &all);
  HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HWND list = SwatchList(swatch);
  // No list in the window word marks the sample, which takes its colour from the form's state and
  // is painted white if there is none.
  if (!list) {
    // The sample: the colour being made.
    auto* s = static_cast<FormState*>(LParamToPtr(GetWindowLong(GetParent(swatch), DWL_USER)));
    PaintSample(dc, all, s ? s->current : RGB(255, 255, 255));
    FrameRect(dc, &all, frame);
    EndPaint(swatch, &ps);
    return;
  }
  // The background is asked of the dialog as for a static control, so a hook that colours the
  // dialog colours the space between swatches too. With no brush returned, the system window
  // colour fills it.
  HBRUSH back = static_cast<HBRUSH>(
      SendMessage(GetParent(swatch), WM_CTLCOLOR, dc, MAKELPARAM(swatch, CTLCOLOR_STATIC)));
  if (back) FillRect(dc, &all, back);
  else FillColour(dc, all, GetSysColor(COLOR_WINDOW));
  int count = ItemCount(list);
  // With nothing selected this is LB_ERR, a negative number that matches no index, so no swatch is
  // marked.
  int chosen = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT cell = SwatchCell(swatch, i, count);
    RECT box = cell;
    // The inset of 3 leaves room for the two marking frames, drawn 1 and 2 pixels inside the cell,
    // without covering the colour.
    InflateRect(&box, -3, -3);
    FillColour(dc, box, static_cast<COLORREF>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    FrameRect(dc, &box, frame);
    if (i != chosen) continue;
    // The chosen one is framed twice, and shows the focus when it has it.
    RECT mark = cell;
    InflateRect(&mark, -1, -1);
    FrameRect(dc, &mark, frame);
    InflateRect(&mark, -1, -1);
    FrameRect(dc, &mark, frame);
    if (GetFocus() == swatch) DrawFocusRect(dc, &cell);
  }
  EndPaint(swatch, &ps);
}

// Mouse and keyboard both end in PickSwatch, so the hidden list holds the selection and this
// window keeps none. The sample has no list and ignores both.
LRESULT SwatchProc(HWND swatch, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintSwatches(swatch); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers it all
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!SwatchList(swatch)) return 0;
      // Follows the style copied from the covered control: without a tab stop there, a click does
      // not take the focus.
      if (GetWindowLong(swatch, GWL_STYLE) & WS_TABSTOP) SetFocus(swatch);
      // The casts to int16_t keep the sign of each coordinate, which a plain word would lose.
      POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
              static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      PickSwatch(swatch, SwatchAt(swatch, p), message == WM_LBUTTONDBLCLK ? LBN_DBLCLK : LBN_SELCHANGE);
      return 0;
    }
    // Without DLGC_WANTARROWS the dialog manager would use the arrow keys to move the focus and
    // WM_KEYDOWN would not see them.
    case WM_GETDLGCODE: return SwatchList(swatch) ? DLGC_WANTARROWS : 0;
    case WM_KEYDOWN: {
      HWND list = SwatchList(swatch);
      if (!list) return 0;
      int chosen = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
      int next = chosen;
      switch (wParam) {
        case VK_LEFT: next = chosen - 1; break;
        case VK_RIGHT: next = chosen + 1; break;
        case VK_UP: next = chosen - kSwatchColumns; break;
        case VK_DOWN: next = chosen + kSwatchColumns; break;
        default: return DefWindowProc(swatch, message, wParam, lParam);
      }
      // With nothing chosen, any arrow key starts at the first swatch.
      if (chosen < 0) next = 0;
      // Steps off the grid are dropped by PickSwatch: up from index 3 gives -5. Right from index 7
      // gives 8, the start of the next row.
      if (next != chosen) PickSwatch(swatch, next, LBN_SELCHANGE);
      return 0;
    }
    case WM_SETFOCUS:
    // The focus rectangle is drawn by the painting, so gaining or losing the focus needs a
    // repaint.
    case WM_KILLFOCUS: InvalidateRect(swatch, nullptr, FALSE); return 0;
    default: return DefWindowProc(swatch, message, wParam, lParam);
  }
}

void RegisterSwatchClass() {
  WNDCLASS wc{};
  // Without this style Windows sends no WM_LBUTTONDBLCLK, and a double click could not confirm a
  // colour.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = SwatchProc;
  // Two bytes are room for one window word, the 16-bit handle that SwatchList reads.
  wc.cbWndExtra = 2;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kSwatchClass;
  RegisterClass(&wc);  // nothing when it is there already
}

// A swatch window where the control is, which is hidden under it; list 0
// makes the sample. Null when the template has no such control.
HWND MakeSwatch(HWND dlg, int id, bool isList) {
  HWND control = GetDlgItem(dlg, id);
  if (!control) return 0;
  // A program's own template may use this id for another kind of control. Then no swatch is made
  // and the control stays visible; the class name is compared without regard to case.
  if (isList) {
    char cls[16] = {};
    GetClassName(control, cls, sizeof cls);
    std::string name = cls;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "listbox") return 0;
  }
  RECT r;
  GetWindowRect(control, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(dlg, &corner);
  // Visibility, tab stop and group are copied from the control, so this must be done before the
  // control is hidden below.
  DWORD style = WS_CHILD | (GetWindowLong(control, GWL_STYLE) & (WS_VISIBLE | WS_TABSTOP | WS_GROUP));
  HWND swatch = CreateWindow(kSwatchClass, nullptr, style, corner.x, corner.y, r.right - r.left, r.bottom - r.top,
                             dlg, 0, 0, nullptr);
  if (!swatch) return 0;
  // Set right after creation: until then the window would count as the sample.
  SetWindowWord(swatch, 0, isList ? control : 0);
  // In the tab order where the control was.
  SetWindowPos(swatch, control, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A hidden list box still answers messages, and it keeps its id, so GetDlgItem goes on finding
  // the list and not the swatch.
  ShowWindow(control, SW_HIDE);
  return swatch;
}

void RefreshSwatches(const FormState* s) {
  for (HWND swatch : s->swatches)
    if (swatch) InvalidateRect(swatch, nullptr, FALSE);
}

std::string ColourText(COLORREF c) {
  // RGB(255, 128, 0) gives "255, 128, 0". The longest text, "255, 255, 255", takes 14 bytes with
  // its zero, well within the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%u, %u, %u", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

void FillList(HWND dlg, int id, const COLORREF* colours, int count) {
  HWND list = GetDlgItem(dlg, id);
  if (!list || !IsWindow(list)) return;
  char cls[16] = {};
  GetClassName(list, cls, sizeof cls);
  // A control of another class would not understand the LB messages, so it is left alone.
  if (std::strcmp(cls, "ListBox") != 0 && std::strcmp(cls, "LISTBOX") != 0 && std::strcmp(cls, "listbox") != 0) return;
  // The reset also drops the selection, so a caller that wants to keep it must select again.
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < count; ++i) {
    std::string t = ColourText(colours[i]);
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(t.c_str()));
    // The colour travels as item data. Painting and FormProc read it from there and do not parse
    // the text.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(colours[i]));
  }
}

void ShowColour(HWND dlg, FormState* s, COLORREF c) {
  s->current = c;
  // SetDlgItemInt makes an edit field send EN_CHANGE at once. Without the flag FormProc would
  // compute a colour from fields that are half old and half new.
  s->updating = true;
  int h, sat, l;
  ColorToHsl(c, &h, &sat, &l);
  SetDlgItemInt(dlg, IDC_COLOR_RED, GetRValue(c), FALSE);
  SetDlgItemInt(dlg, IDC_COLOR_GREEN, GetGValue(c), FALSE);
  SetDlgItemInt(dlg, IDC_COLOR_BLUE, GetBValue(c), FALSE);
  SetDlgItemInt(dlg, IDC_COLOR_HUE, static_cast<UINT>(h), FALSE);
  SetDlgItemInt(dlg, IDC_COLOR_SAT, static_cast<UINT>(sat), FALSE);
  SetDlgItemInt(dlg, IDC_COLOR_LUM, static_cast<UINT>(l), FALSE);
  s->updating = false;
  if (HWND sample = GetDlgItem(dlg, IDC_COLOR_CURRENT)) InvalidateRect(sample, nullptr, TRUE);
  RefreshSwatches(s);
}

int Field(HWND dlg, int id, int maxValue, bool* ok) {
  BOOL translated = FALSE;
  // Read as unsigned, so an empty field or a minus sign fails to translate.
  UINT v = GetDlgItemInt(dlg, id, &translated, FALSE);
  // Clears the flag but does not set it, so one flag can collect the result of three calls; the
  // caller starts it as true.
  if (!translated) *ok = false;
  // Too large a number is held at the top of its range: 300 typed for red counts as 255.
  return static_cast<int>(std::min<UINT>(v, static_cast<UINT>(maxValue)));
}

void ShowEditor(HWND dlg, const FormState* s, bool show) {
  for (int id : {IDC_COLOR_HUE, IDC_COLOR_SAT, IDC_COLOR_LUM, IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE,
                 IDC_COLOR_ADD, IDC_COLOR_CURRENT})
    if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, show);
  // The sample's swatch is a separate window and does not follow the control hidden beneath it.
  if (s->swatches[2]) EnableWindow(s->swatches[2], show);
  // The button that opens the editor is usable just while the editor is closed.
  if (HWND mix = GetDlgItem(dlg, IDC_COLOR_MIX)) EnableWindow(mix, !show);
}

// Its first message with a state is WM_INITDIALOG. After that the caller's hook sees each message
// first, and what it does not take is handled here. List picks and typed numbers both end up in
// FormState.current, which OK returns.
BOOL FormProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = static_cast<FormState*>(LParamToPtr(GetWindowLong(dlg, DWL_USER)));
  if (message == WM_INITDIALOG) {
    s = static_cast<FormState*>(LParamToPtr(lParam));
    SetWindowLong(dlg, DWL_USER, lParam);
    FillList(dlg, IDC_COLOR_BASIC, kBasic, kBasicColorCount);
    FillList(dlg, IDC_COLOR_CUSTOM, s->custom, 16);
    s->swatches[0] = MakeSwatch(dlg, IDC_COLOR_BASIC, true);
    s->swatches[1] = MakeSwatch(dlg, IDC_COLOR_CUSTOM, true);
    s->swatches[2] = MakeSwatch(dlg, IDC_COLOR_CURRENT, false);
    // Comes after the swatches are made, since it also refreshes them. Without CC_RGBINIT the
    // dialog starts at black.
    ShowColour(dlg, s, (s->cc->Flags & CC_RGBINIT) ? s->cc->rgbResult : RGB(0, 0, 0));
    // CC_PREVENTFULLOPEN wins when both flags are given.
    bool full = (s->cc->Flags & CC_FULLOPEN) && !(s->cc->Flags & CC_PREVENTFULLOPEN);
    ShowEditor(dlg, s, full);
    // ShowEditor has just enabled this button because the editor is closed, so it has to be
    // disabled after that call.
    if ((s->cc->Flags & CC_PREVENTFULLOPEN))
      if (HWND mix = GetDlgItem(dlg, IDC_COLOR_MIX)) EnableWindow(mix, FALSE);
    // At start the hook gets the CHOOSECOLOR pointer in lParam in place of the form's state, and
    // its answer becomes the result of WM_INITDIALOG.
    if ((s->cc->Flags & CC_ENABLEHOOK) && s->cc->lpfnHook)
      return s->cc->lpfnHook(dlg, WM_INITDIALOG, wParam, PtrToLParam(s->cc)) ? TRUE : FALSE;
    return TRUE;
  }
  // Messages can arrive before WM_INITDIALOG has stored the state; they are left to the default
  // handling.
  if (!s) return FALSE;
  if ((s->cc->Flags & CC_ENABLEHOOK) && s->cc->lpfnHook && s->cc->lpfnHook(dlg, message, wParam, lParam))
    return TRUE;
  if (message == WM_CTLCOLOR && static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))) == GetDlgItem(dlg, IDC_COLOR_CURRENT)) {
    // The sample shows the colour being made.
    static HBRUSH brush = 0;
    if (brush) DeleteObject(brush);
    // The brush is used after this function returns, so it cannot be deleted here. It is kept
    // until the next request replaces it.
    brush = CreateSolidBrush(s->current);
    SetBkColor(static_cast<HDC>(wParam), s->current);
    return static_cast<BOOL>(brush);
  }
  if (message != WM_COMMAND) return FALSE;
  WORD code = HIWORD(static_cast<DWORD>(lParam));
  switch (wParam) {
    case IDC_COLOR_BASIC:
    case IDC_COLOR_CUSTOM: {
      if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return FALSE;
      LRESULT sel = SendDlgItemMessage(dlg, static_cast<int>(wParam), LB_GETCURSEL, 0, 0);
      // Negative means no selection, so there is no item data to read.
      if (sel < 0) return TRUE;
      ShowColour(dlg, s, static_cast<COLORREF>(
                             SendDlgItemMessage(dlg, static_cast<int>(wParam), LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)));
      // Posted, not sent, so the present command finishes before the dialog closes. The OK case
      // then returns the colour just shown.
      if (code == LBN_DBLCLK) PostMessage(dlg, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case IDC_COLOR_RED:
    case IDC_COLOR_GREEN:
    case IDC_COLOR_BLUE:
    case IDC_COLOR_HUE:
    case IDC_COLOR_SAT:
    case IDC_COLOR_LUM: {
      // Ignores the changes the form makes itself and reacts to typing alone.
      if (code != EN_CHANGE || s->updating) return FALSE;
      bool ok = true;
      COLORREF c;
      // Relies on the ids for red, green and blue being higher than those for hue, saturation and
      // luminosity, as in the template with 706 to 708 against 703 to 705.
      if (wParam >= IDC_COLOR_RED)
        c = RGB(static_cast<BYTE>(Field(dlg, IDC_COLOR_RED, 255, &ok)), static_cast<BYTE>(Field(dlg, IDC_COLOR_GREEN, 255, &ok)),
                static_cast<BYTE>(Field(dlg, IDC_COLOR_BLUE, 255, &ok)));
      else
        c = HslToColor(Field(dlg, IDC_COLOR_HUE, 239, &ok), Field(dlg, IDC_COLOR_SAT, 240, &ok),
                       Field(dlg, IDC_COLOR_LUM, 240, &ok));
      if (!ok) return TRUE;  // a field being typed; the colour waits
      // Sets the colour directly instead of through ShowColour, which would rewrite the very field
      // being typed in.
      s->current = c;
      // The other triple follows without echoing back.
      s->updating = true;
      int h, sat, l;
      ColorToHsl(c, &h, &sat, &l);
      // Writes the three fields of the other kind. The typed ones stay as entered, even where
      // Field held a value at its limit.
      if (wParam >= IDC_COLOR_RED) {
        SetDlgItemInt(dlg, IDC_COLOR_HUE, static_cast<UINT>(h), FALSE);
        SetDlgItemInt(dlg, IDC_COLOR_SAT, static_cast<UINT>(sat), FALSE);
        SetDlgItemInt(dlg, IDC_COLOR_LUM, static_cast<UINT>(l), FALSE);
      } else {
        SetDlgItemInt(dlg, IDC_COLOR_RED, GetRValue(c), FALSE);
        SetDlgItemInt(dlg, IDC_COLOR_GREEN, GetGValue(c), FALSE);
        SetDlgItemInt(dlg, IDC_COLOR_BLUE, GetBValue(c), FALSE);
      }
      s->updating = false;
      if (HWND sample = GetDlgItem(dlg, IDC_COLOR_CURRENT)) InvalidateRect(sample, nullptr, TRUE);
      RefreshSwatches(s);
      return TRUE;
    }
    case IDC_COLOR_MIX: ShowEditor(dlg, s, true); return TRUE;
    case IDC_COLOR_ADD: {
      // Into the custom colour selected, else the first one.
      LRESULT sel = SendDlgItemMessage(dlg, IDC_COLOR_CUSTOM, LB_GETCURSEL, 0, 0);
      int slot = sel >= 0 && sel < 16 ? static_cast<int>(sel) : 0;
      s->custom[slot] = s->current;
      // Refilling the list clears its selection, so the slot is selected again below. A second add
      // therefore goes into the same slot unless the user picks another.
      FillList(dlg, IDC_COLOR_CUSTOM, s->custom, 16);
      SendDlgItemMessage(dlg, IDC_COLOR_CUSTOM, LB_SETCURSEL, static_cast<WPARAM>(slot), 0);
      RefreshSwatches(s);
      return TRUE;
    }
    case IDOK:
      // The one place where the caller's structure is written by the form itself. The custom
      // colours are optional, so a null pointer is skipped.
      s->cc->rgbResult = s->current;
      if (s->cc->lpCustColors) std::memcpy(s->cc->lpCustColors, s->custom, sizeof s->custom);
      EndDialog(dlg, IDOK);
      return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// An index out of range gives 0, which is also black, so the result does not tell the two apart.
COLORREF BasicColor(int index) { return index >= 0 && index < kBasicColorCount ? kBasic[index] : 0; }

void ColorToHsl(COLORREF c, int* hue, int* sat, int* lum) {
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  // Luminosity is the mean of the largest and smallest part, scaled from 0-510 to 0-240 and
  // rounded by adding half the divisor. For RGB(255, 128, 0) that is (255 * 240 + 255) / 510 =
  // 120.
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  // Luminosity, saturation and hue on the 0-240 scale.
  *lum = ((mx + mn) * 240 + 255) / 510;
  // Greys must leave here. Their spread is 0, which the hue divides by, and black or white would
  // also make the saturation divide by 0.
  if (mx == mn) {
    *sat = 0;
    *hue = 160;  // grey: the hue the fields show for it
    return;
  }
  int d = mx - mn;
  *sat = *lum <= 120 ? (d * 240 + (mx + mn) / 2) / (mx + mn) : (d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn);
  int h;
  // The largest part picks a third of the circle, centred on 0, 80 or 160, and the other two shift
  // it by up to 40 either way. RGB(255, 128, 0) gives (128 * 40 + 127) / 255 = 20.
  if (r == mx) h = ((g - b) * 40 + d / 2) / d;
  else if (g == mx) h = 80 + ((b - r) * 40 + d / 2) / d;
  else h = 160 + ((r - g) * 40 + d / 2) / d;
  // Reds leaning to blue come out negative and wrap round: RGB(255, 0, 128) gives -19, then 221.
  if (h < 0) h += 240;
  if (h >= 240) h -= 240;
  *hue = h;
}

COLORREF HslToColor(int hue, int sat, int lum) {
  // Gives one colour part at position t of the hue circle, counted in turns: it rises from p to q
  // in the first sixth, stays at q up to a half, falls back by two thirds and then rests at p.
  // Positions outside 0 to 1 are wrapped once, which is enough for offsets of a third.
  auto part = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double h = hue / 240.0, s = sat / 240.0, l = lum / 240.0;
  // Without saturation the hue has no effect and all three parts equal the luminosity.
  if (s == 0) {
    BYTE v = static_cast<BYTE>(l * 255 + 0.5);
    return RGB(v, v, v);
  }
  // Here q is the highest part and p the lowest, with l midway. Hue 20, saturation 240 and
  // luminosity 120 give q = 1 and p = 0.
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double p = 2 * l - q;
  auto byte = [](double v) { return static_cast<BYTE>(std::clamp(v * 255 + 0.5, 0.0, 255.0)); };
  // Red is read a third of a turn ahead of the hue, blue a third behind. For hue 20 (1/12) the
  // positions are 5/12, 1/12 and, wrapped, 3/4, which give 255, 128 and 0.
  return RGB(byte(part(p, q, h + 1.0 / 3)), byte(part(p, q, h)), byte(part(p, q, h - 1.0 / 3)));
}

// A queued answer takes the place of the dialog: ChooseColor calls it with the caller's structure
// and opens no window.
void AnswerChooseColor(ChooseColorAnswer answer, int count) { Answers().Add(std::move(answer), count); }
void ClearChooseColorAnswers() { Answers().Clear(); }

BOOL ChooseColor(CHOOSECOLOR* cc) {
  // Cleared first, so that a later FALSE with error 0 means a cancelled dialog or a null cc, not
  // an old failure.
  detail::SetCommDlgError(0);
  if (!cc) return FALSE;
  // Checked before other fields are read, since a structure of another size may not have them
  // where they are expected.
  if (cc->lStructSize != sizeof(CHOOSECOLOR)) {
    detail::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (ChooseColorAnswer fn; Answers().Take(&fn)) return fn(cc);
  RegisterSwatchClass();
  FormState state;
  state.cc = cc;
  if (cc->lpCustColors) std::memcpy(state.custom, cc->lpCustColors, sizeof state.custom);
  else std::fill(std::begin(state.custom), std::end(state.custom), RGB(255, 255, 255));
  int result;
  HINSTANCE instance = static_cast<HINSTANCE>(cc->hInstance);
  // Both the flag and a name are needed for the program's own template; otherwise the built-in one
  // is used.
  if ((cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName) {
    result = DialogBoxParam(instance, cc->lpTemplateName, cc->hwndOwner, FormProc, PtrToLParam(&state));
  } else {
    // DialogBoxIndirectParam takes a memory handle, not a pointer, so the template goes into a
    // global block. The size includes the closing zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof kColorTemplate);
    if (char* p = static_cast<char*>(GlobalLock(block))) {
      std::memcpy(p, kColorTemplate, sizeof kColorTemplate);
      GlobalUnlock(block);
    }
    // A failed allocation gives the same -1 as a dialog that could not be created, so both report
    // CDERR_INITIALIZATION.
    result = block ? DialogBoxIndirectParam(instance, block, cc->hwndOwner, FormProc, PtrToLParam(&state)) : -1;
    // The call above returns when the dialog has closed, so the block is no longer needed.
    if (block) GlobalFree(block);
  }
  if (result == -1) {
    detail::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace win

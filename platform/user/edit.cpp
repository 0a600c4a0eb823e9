// The EDIT class: single-line and multi-line edits. The text is the
// window's own text; lines of a multi-line edit end in "\r\n". Typing,
// EM_REPLACESEL, WM_SETTEXT, cut, paste and clear send EN_UPDATE then
// EN_CHANGE; EM_SETSEL and EM_LIMITTEXT send nothing.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/gdi/gdi_text.h"
#include "platform/user/control_painting.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Runs an edit control as one window procedure over per-window state: EditProc turns each message
// into a selection change (Select, MoveCaret) or a text change (mostly Replace), and PaintEdit
// draws the result. The text sits in the window record, while the EditData attached at WM_NCCREATE
// holds the selection as byte offsets into it. Drawing, caret placement and clicks work from the
// same line height, so they have to change together. Notifications run the parent's code, which
// may destroy the window, so state is updated before them and a second one is sent only after an
// IsWindow check.
constexpr int kCharWidth = 6;  // for placing the caret from a click

// The selection runs between anchor and caret in either order, so selStart may be the larger one;
// code that needs a range goes through SelLow and SelHigh. Both offsets must stay within the text,
// because Copy and the key handlers index with them directly.
struct EditData : ControlData {
  int selStart = 0;  // the anchor
  int selEnd = 0;    // the caret
  // Counts bytes, with each line break as two. It bounds what Replace inserts; WM_SETTEXT does not
  // check it.
  int limit = 30000;
  bool modified = false;
  bool focused = false;
  HFONT font = 0;
  int lineHeight = 13;
  // The whole text as it was before the last Replace, so there is one level of undo. canUndo is
  // kept apart because an empty string is a valid text to go back to.
  std::string undo;
  bool canUndo = false;
};

// Gives null for a dead window, for one whose control data is not yet attached and for one that
// holds another control's data, so callers can tell all three by a single test.
EditData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<EditData*>(w->control.get()) : nullptr;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
// A live reference into the window record: writing through it changes the window's text. The
// window must exist, and the reference must not be used once a notification may have destroyed it.
std::string& Text(HWND hwnd) { return Find(hwnd)->text; }

void Notify(HWND hwnd, WORD code) { SendCommandToParent(hwnd, code); }

void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
}

// Does nothing without the focus, because there is one caret for all windows and it would move
// another window's. In "ab\r\ncd" with the caret at 5, the last line start is 4 and one '\n' was
// passed, so x is (5 - 4) * 6 + 1 = 7 and y is 1 * 13 + 1 = 14.
void PlaceCaret(HWND hwnd, EditData* d) {
  if (!d->focused) return;
  const std::string& t = Text(hwnd);
  int pos = std::clamp(d->selEnd, 0, static_cast<int>(t.size()));
  int lineStart = 0, line = 0;
  for (int i = 0; i < pos; ++i)
    if (t[static_cast<size_t>(i)] == '\n') {
      lineStart = i + 1;
      ++line;
    }
  SetCaretPos((pos - lineStart) * kCharWidth + 1, line * d->lineHeight + 1);
}

int SelLow(EditData* d) { return std::min(d->selStart, d->selEnd); }
int SelHigh(EditData* d) { return std::max(d->selStart, d->selEnd); }

// Replaces the selection; false when nothing fits within the limit.
bool Replace(HWND hwnd, EditData* d, std::string insert, bool user) {
  // A reference, so t.replace below edits the window's text in place.
  std::string& t = Text(hwnd);
  int lo = SelLow(d), hi = SelHigh(d);
  lo = std::clamp(lo, 0, static_cast<int>(t.size()));
  hi = std::clamp(hi, lo, static_cast<int>(t.size()));
  DWORD style = Style(hwnd);
  // Case is changed on the inserted part only; text already in the edit stays as it is.
  if (style & ES_UPPERCASE)
    for (auto& c : insert) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (style & ES_LOWERCASE)
    for (auto& c : insert) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!Multi(hwnd)) {
    // A single line keeps no line breaks.
    size_t nl = insert.find_first_of("\r\n");
    if (nl != std::string::npos) insert.resize(nl);
  }
  // The selected bytes are about to go, so they count as free space. With a limit of 10, 8 bytes
  // of text and 3 of them selected, room is 10 - (8 - 3) = 5.
  long room = static_cast<long>(d->limit) - static_cast<long>(t.size() - static_cast<size_t>(hi - lo));
  bool truncated = false;
  if (static_cast<long>(insert.size()) > room) {
    // Room is negative when the text is already longer than the limit, for instance after
    // EM_LIMITTEXT lowered it, and is then taken as 0.
    insert.resize(room > 0 ? static_cast<size_t>(room) : 0);
    truncated = true;
  }
  // Nothing fits and nothing is selected, so the text, the undo copy and the modified flag are
  // left alone. With a selection the call goes on, since the selected part is still removed.
  if (truncated && insert.empty() && lo == hi) {
    if (user) MessageBeep(0);
    Notify(hwnd, EN_MAXTEXT);
    return false;
  }
  // Has to be taken before t.replace, which overwrites the old text.
  d->undo = t;
  d->canUndo = true;
  t.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), insert);
  // The selection collapses to a caret just behind the inserted text.
  d->selStart = d->selEnd = lo + static_cast<int>(insert.size());
  d->modified = true;
  if (Presenter().windowTextChanged) Presenter().windowTextChanged(hwnd);
  Changed(hwnd);
  PlaceCaret(hwnd, d);
  Notify(hwnd, EN_UPDATE);
  // The EN_UPDATE handler may have destroyed the window and d with it, so from here on d and t are
  // not touched and each further notification checks the window first.
  if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
  if (truncated && IsWindow(hwnd)) Notify(hwnd, EN_MAXTEXT);
  return true;
}

// A negative start only drops the selection. Otherwise a negative or too large end means the end
// of the text, so 0 and -1 select everything.
void Select(HWND hwnd, EditData* d, int start, int end) {
  int len = static_cast<int>(Text(hwnd).size());
  if (start < 0) {
    // Takes away the selection, the caret stays.
    d->selStart = d->selEnd;
  } else {
    d->selStart = std::clamp(start, 0, len);
    d->selEnd = (end < 0 || end > len) ? len : end;
  }
  Changed(hwnd);
  PlaceCaret(hwnd, d);
}

// Counts '\n' and adds one, so an empty text has 1 line and "a\r\n" has 2, the second one empty.
int LineCount(const std::string& t) {
  return 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
}

int LineStart(const std::string& t, int line) {
  if (line <= 0) return 0;
  int seen = 0;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n' && ++seen == line) return static_cast<int>(i + 1);
  return -1;
}

int LineOf(const std::string& t, int pos) {
  int line = 0;
  for (int i = 0; i < pos && i < static_cast<int>(t.size()); ++i)
    if (t[static_cast<size_t>(i)] == '\n') ++line;
  return line;
}

// Stops at the first '\r' or '\n', so the line break is not counted. The start must not be
// negative: a -1 from LineStart has to be caught before it gets here.
int LineLength(const std::string& t, int start) {
  int end = start;
  while (end < static_cast<int>(t.size()) && t[static_cast<size_t>(end)] != '\r' && t[static_cast<size_t>(end)] != '\n') ++end;
  return end - start;
}

// With extend the anchor stays and the selection grows or shrinks towards pos; without it both
// ends meet at pos. Callers may pass a position one step outside the text, as it is clamped here.
void MoveCaret(HWND hwnd, EditData* d, int pos, bool extend) {
  int len = static_cast<int>(Text(hwnd).size());
  pos = std::clamp(pos, 0, len);
  d->selEnd = pos;
  if (!extend) d->selStart = pos;
  Changed(hwnd);
  PlaceCaret(hwnd, d);
}

bool ReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }

void Paste(HWND hwnd, EditData* d) {
  if (ReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
  HANDLE h = GetClipboardData(CF_TEXT);
  std::string text;
  if (h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // The text ends at its null or at the end of the memory block, whichever comes first, so a
    // block without a null is not read past its size.
    if (p) text.assign(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  // Closed before Replace, whose notifications run the parent's code, and that code may want to
  // open the clipboard itself.
  CloseClipboard();
  if (!text.empty()) Replace(hwnd, d, text, true);
}

void Copy(HWND hwnd, EditData* d) {
  int lo = SelLow(d), hi = SelHigh(d);
  // A password edit gives nothing to the clipboard, just as PaintEdit shows only asterisks for it.
  if (lo == hi || (Style(hwnd) & ES_PASSWORD)) return;
  std::string sel = Text(hwnd).substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(sel.size() + 1));
  if (!h) return;
  char* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, sel.c_str(), sel.size() + 1);
  GlobalUnlock(h);
  if (OpenClipboard(hwnd)) {
    EmptyClipboard();
    // From here the clipboard owns the block, so it is freed only in the branch where the
    // clipboard could not be opened.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
  } else {
    GlobalFree(h);
  }
}

// The text, line by line, with the selection inverted while it shows.
void PaintEdit(HWND hwnd, HDC dc, EditData* d) {
  PrepareControlDC(hwnd, dc, CTLCOLOR_EDIT, d->font);
  // Works on a copy so that the asterisks never reach the real text. The mask has the same length,
  // so selection offsets still fit it.
  std::string t = Text(hwnd);
  if (Style(hwnd) & ES_PASSWORD) t.assign(t.size(), '*');
  bool grayed = !IsWindowEnabled(hwnd);
  COLORREF old = 0;
  if (grayed) old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  bool showSel = (d->focused || (Style(hwnd) & ES_NOHIDESEL)) && SelLow(d) != SelHigh(d);
  int lines = Multi(hwnd) ? LineCount(t) : 1;
  for (int line = 0; line < lines; ++line) {
    int start = Multi(hwnd) ? LineStart(t, line) : 0;
    int len = Multi(hwnd) ? LineLength(t, start) : static_cast<int>(t.size());
    int y = 1 + line * d->lineHeight;
    TextOut(dc, 1, y, t.c_str() + start, len);
    if (!showSel) continue;
    // Cuts the selection down to this line. For a line at 10 with 5 characters and a selection
    // from 12 to 20, a is 12 and b is 15; a line the selection does not touch gives a >= b and is
    // skipped.
    int a = std::max(SelLow(d), start), b = std::min(SelHigh(d), start + len);
    if (a >= b) continue;
    // Measured with the DC's font rather than kCharWidth, so the inverted box follows the drawn
    // glyphs.
    int x0 = 1 + LOWORD(GetTextExtent(dc, t.c_str() + start, a - start));
    int x1 = 1 + LOWORD(GetTextExtent(dc, t.c_str() + start, b - start));
    RECT sel{static_cast<int16_t>(x0), static_cast<int16_t>(y), static_cast<int16_t>(x1),
             static_cast<int16_t>(y + d->lineHeight)};
    // Inverts pixels already drawn, so it has to come after TextOut for the same line.
    InvertRect(dc, &sel);
  }
  if (grayed) SetTextColor(dc, old);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditData* d = Data(hwnd);
  // Messages that arrive before WM_NCCREATE has attached the data get the default handling; below
  // this line d is valid except in WM_NCCREATE itself.
  if (!d && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      Find(hwnd)->control = std::make_unique<EditData>();
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SETTEXT: {
      const char* text = LParamTo<const char>(lParam);
      std::string t = text ? text : "";
      if (!Multi(hwnd)) {
        size_t nl = t.find_first_of("\r\n");
        if (nl != std::string::npos) t.resize(nl);
      }
      Text(hwnd) = t;
      // The old offsets could lie beyond the new text, so the caret goes back to the start. The
      // undo copy belongs to the replaced text and is dropped as well.
      d->selStart = d->selEnd = 0;
      d->modified = false;
      d->canUndo = false;
      if (Presenter().windowTextChanged) Presenter().windowTextChanged(hwnd);
      Changed(hwnd);
      PlaceCaret(hwnd, d);
      Notify(hwnd, EN_UPDATE);
      if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
      return TRUE;
    }
    case EM_GETSEL:
      return MAKELONG(static_cast<WORD>(SelLow(d)), static_cast<WORD>(SelHigh(d)));
    case EM_SETSEL:
      // The casts to 16 signed bits keep -1 negative, which Select needs to see for "no selection"
      // and "to the end".
      Select(hwnd, d, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
             static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
      return TRUE;
    case EM_REPLACESEL: {
      const char* text = LParamTo<const char>(lParam);
      // Passing false suppresses the beep when the text does not fit; EN_MAXTEXT is still sent.
      Replace(hwnd, d, text ? text : "", false);
      return 0;
    }
    case EM_LIMITTEXT:
      d->limit = wParam ? static_cast<int>(wParam) : 65535;
      return 0;
    case EM_GETLINECOUNT:
      return Multi(hwnd) ? LineCount(Text(hwnd)) : 1;
    case EM_GETLINE: {
      char* buffer = LParamTo<char>(lParam);
      if (!buffer) return 0;
      // The caller puts the buffer's size into its first two bytes, low byte first: 0x50 0x00
      // means 80. It has to be read before memcpy overwrites it. No null is added, so the caller
      // must use the returned length.
      WORD size = static_cast<WORD>(static_cast<unsigned char>(buffer[0]) | (static_cast<unsigned char>(buffer[1]) << 8));
      const std::string& t = Text(hwnd);
      int start = Multi(hwnd) ? LineStart(t, wParam) : 0;
      if (start < 0) return 0;
      int len = Multi(hwnd) ? LineLength(t, start) : static_cast<int>(t.size());
      int n = std::min<int>(len, size);
      std::memcpy(buffer, t.data() + start, static_cast<size_t>(n));
      return n;
    }
    case EM_LINEINDEX: {
      const std::string& t = Text(hwnd);
      int line = static_cast<int16_t>(wParam);
      // A negative line number asks for the line that holds the caret.
      if (line < 0) line = LineOf(t, d->selEnd);
      return LineStart(t, line);
    }
    case EM_LINELENGTH: {
      const std::string& t = Text(hwnd);
      int pos = static_cast<int16_t>(wParam);
      if (pos < 0) return 0;
      int line = LineOf(t, pos);
      return LineLength(t, LineStart(t, line));
    }
    case EM_LINEFROMCHAR: {
      int pos = static_cast<int16_t>(wParam);
      if (pos < 0) pos = SelLow(d);
      return LineOf(Text(hwnd), pos);
    }
    case EM_GETMODIFY:
      return d->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      d->modified = wParam != 0;
      return 0;
    case EM_CANUNDO:
      return d->canUndo ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
      if (!d->canUndo) return FALSE;
      {
        // Text and undo copy change places and canUndo stays set, so a second undo brings back
        // what the first one took away.
        std::string before = Text(hwnd);
        Text(hwnd) = d->undo;
        d->undo = before;
        d->selStart = d->selEnd = static_cast<int>(Text(hwnd).size());
        Changed(hwnd);
        Notify(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) Notify(hwnd, EN_CHANGE);
      }
      return TRUE;
    case EM_SETREADONLY: {
      LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // The style bit is the only record of the read-only state; ReadOnly looks it up each time.
      SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
      return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
      return 0;
    case EM_GETRECT: {
      auto* r = LParamTo<RECT>(lParam);
      if (r) GetClientRect(hwnd, r);
      return 0;
    }
    case EM_SETRECT:
    case EM_SCROLL:
    case EM_LINESCROLL:
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      MSG* m = LParamTo<MSG>(lParam);
      // Enter is claimed from the dialog only by a multi-line edit with ES_WANTRETURN; otherwise
      // it stays free for the default button.
      if (Multi(hwnd) && (Style(hwnd) & ES_WANTRETURN) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_CHAR: {
      int ch = static_cast<unsigned char>(wParam);
      if (ReadOnly(hwnd)) {
        if (ch >= 32 || ch == 8) MessageBeep(0);
        return 0;
      }
      if (ch == 8) {
        if (SelLow(d) == SelHigh(d)) {
          if (d->selEnd == 0) return 0;
          int back = 1;
          const std::string& t = Text(hwnd);
          // A line break goes as a whole, so backspace behind "\r\n" selects two bytes for Replace
          // to remove.
          if (d->selEnd >= 2 && t[static_cast<size_t>(d->selEnd - 1)] == '\n' && t[static_cast<size_t>(d->selEnd - 2)] == '\r')
            back = 2;
          d->selStart = d->selEnd - back;
        }
        Replace(hwnd, d, "", true);
        return 0;
      }
      if (ch == 13) {
        if (Multi(hwnd)) Replace(hwnd, d, "\r\n", true);
        return 0;
      }
      if (ch == 9) {
        if (Multi(hwnd)) Replace(hwnd, d, "\t", true);
        return 0;
      }
      if (ch == 3) {  // Ctrl+C, Ctrl+V, Ctrl+X
        Copy(hwnd, d);
        return 0;
      }
      if (ch == 22) {
        Paste(hwnd, d);
        return 0;
      }
      if (ch == 24) {
        Copy(hwnd, d);
        Replace(hwnd, d, "", true);
        return 0;
      }
      // Control codes not handled above, such as Escape (27), insert nothing.
      if (ch < 32) return 0;
      Replace(hwnd, d, std::string(1, static_cast<char>(ch)), true);
      return 0;
    }
    case WM_KEYDOWN: {
      bool shift = GetKeyState(VK_SHIFT) & 0x8000;
      const std::string& t = Text(hwnd);
      int pos = d->selEnd;
      switch (wParam) {
        case VK_LEFT:
          // Without Shift a selection collapses to its near end and the caret does not step
          // further. Otherwise the caret steps one byte, or two across a line break.
          if (!shift && SelLow(d) != SelHigh(d)) MoveCaret(hwnd, d, SelLow(d), false);
          else MoveCaret(hwnd, d, pos - ((pos >= 2 && t[static_cast<size_t>(pos - 1)] == '\n') ? 2 : 1), shift);
          return 0;
        case VK_RIGHT:
          if (!shift && SelLow(d) != SelHigh(d)) MoveCaret(hwnd, d, SelHigh(d), false);
          else MoveCaret(hwnd, d, pos + ((pos < static_cast<int>(t.size()) && t[static_cast<size_t>(pos)] == '\r') ? 2 : 1), shift);
          return 0;
        case VK_HOME:
          MoveCaret(hwnd, d, Multi(hwnd) ? LineStart(t, LineOf(t, pos)) : 0, shift);
          return 0;
        case VK_END: {
          int s = Multi(hwnd) ? LineStart(t, LineOf(t, pos)) : 0;
          MoveCaret(hwnd, d, Multi(hwnd) ? s + LineLength(t, s) : static_cast<int>(t.size()), shift);
          return 0;
        }
        case VK_UP:
        case VK_DOWN: {
          if (!Multi(hwnd)) {
            MoveCaret(hwnd, d, wParam == VK_UP ? pos - 1 : pos + 1, shift);
            return 0;
          }
          int line = LineOf(t, pos);
          // The column comes from the present position and is not remembered: from column 8 onto a
          // line of 3 characters the caret lands at 3, and the next move starts from 3.
          int col = pos - LineStart(t, line);
          int target = line + (wParam == VK_UP ? -1 : 1);
          if (target < 0 || target >= LineCount(t)) return 0;
          int s = LineStart(t, target);
          MoveCaret(hwnd, d, s + std::min(col, LineLength(t, s)), shift);
          return 0;
        }
        case VK_DELETE:
          if (ReadOnly(hwnd)) return 0;
          if (shift) {
            Copy(hwnd, d);
          }
          if (SelLow(d) == SelHigh(d)) {
            if (pos >= static_cast<int>(t.size())) return 0;
            // With no selection the character after the caret is selected first, "\r\n" as one, so
            // that Replace has something to remove.
            d->selEnd = pos + ((t[static_cast<size_t>(pos)] == '\r' && pos + 1 < static_cast<int>(t.size())) ? 2 : 1);
          }
          Replace(hwnd, d, "", true);
          return 0;
        case VK_INSERT:
          if (shift) Paste(hwnd, d);
          else if (GetKeyState(VK_CONTROL) & 0x8000) Copy(hwnd, d);
          return 0;
        default:
          return 0;
      }
    }
    case WM_CUT:
      Copy(hwnd, d);
      if (!ReadOnly(hwnd)) Replace(hwnd, d, "", false);
      return 0;
    case WM_COPY:
      Copy(hwnd, d);
      return 0;
    case WM_PASTE:
      Paste(hwnd, d);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd) && SelLow(d) != SelHigh(d)) Replace(hwnd, d, "", false);
      return 0;
    case WM_SETFOCUS:
      d->focused = true;
      // The order matters: PlaceCaret needs focused to be set and a caret to exist, and a new
      // caret starts hidden until ShowCaret.
      CreateCaret(hwnd, 0, 1, d->lineHeight);
      PlaceCaret(hwnd, d);
      ShowCaret(hwnd);
      Changed(hwnd);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      // SetFocus sends WM_KILLFOCUS before the next window's WM_SETFOCUS, so this removes the
      // edit's own caret and not its successor's.
      DestroyCaret();
      Changed(hwnd);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs focus handlers in this and other windows, and one of them may have destroyed
      // this edit, so the data is looked up again.
      if (!(d = Data(hwnd))) return 0;
      const std::string& t = Text(hwnd);
      int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
      int line = Multi(hwnd) ? std::clamp(y / std::max(1, d->lineHeight), 0, LineCount(t) - 1) : 0;
      int s = LineStart(t, line);
      // Half a character is added so that the click goes to the nearer gap: x = 16 gives (16 + 3)
      // / 6 = 3. A click behind the line's end lands at its end.
      int col = std::clamp((x + kCharWidth / 2) / kCharWidth, 0, LineLength(t, s));
      MoveCaret(hwnd, d, s + col, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // A word is selected.
      const std::string& t = Text(hwnd);
      // Starts from the selection's low end, which the first click of the double click has set,
      // and grows both ways to the nearest white space or end of text.
      int a = SelLow(d), b = a;
      while (a > 0 && !std::isspace(static_cast<unsigned char>(t[static_cast<size_t>(a - 1)]))) --a;
      while (b < static_cast<int>(t.size()) && !std::isspace(static_cast<unsigned char>(t[static_cast<size_t>(b)]))) ++b;
      Select(hwnd, d, a, b);
      return 0;
    }
    case WM_SETFONT:
      d->font = wParam;
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return 0;
    case WM_GETFONT:
      return d->font;
    case WM_ENABLE:
      Changed(hwnd);
      return 0;
    case WM_ERASEBKGND:
      EraseControl(hwnd, wParam, CTLCOLOR_EDIT);
      // Nonzero tells the caller that the background has been erased.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintEdit(hwnd, dc, d);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; without it a double click would be
  // two plain clicks and select no word.
  RegisterSystemClass("Edit", CS_DBLCLKS | CS_PARENTDC, EditProc, 0, LoadCursor(0, IDC_IBEAM), 0);
}

}  // namespace win::detail

// The chart-size grid control.
//
// Its state lives beside the window (keyed by the window) rather than in a
// local heap block: the program's local heaps are the block layer's
// sub-heaps, which a control must not share.
#include "method/grid_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/user.h"

namespace method {

namespace {

// The control-type code the grid asks its parent's WM_CTLCOLOR with.
constexpr win::WORD kGridCtlColorType = 100;

// columns and rows stay at least 1, because the cell arithmetic divides by them, and column and
// row stay zero-based inside them. band is 0 when there is no caption, and a font of 0 leaves the
// device context's own font in use.
struct GridBoxState {
  int16_t tracking;
  int16_t columns, rows;
  int16_t cellWidth, cellHeight;
  int16_t band;
  win::HFONT font;
  int16_t column, row;          // the selection
  int16_t downColumn, downRow;  // the selection when the button went down
  bool sizing;                  // WM_SIZE re-entry guard
};

// Narrows each edge to 16 bits, so a coordinate above 32767 would wrap round to a negative one.
win::RECT MakeRect(int left, int top, int right, int bottom) {
  win::RECT r{};
  r.left = static_cast<int16_t>(left);
  r.top = static_cast<int16_t>(top);
  r.right = static_cast<int16_t>(right);
  r.bottom = static_cast<int16_t>(bottom);
  return r;
}

// Map entries stay put while other windows are added or erased, so a pointer into this map holds
// until its own window's WM_DESTROY erases the entry.
std::map<win::HWND, GridBoxState>& States() {
  static std::map<win::HWND, GridBoxState> states;
  return states;
}

// Null before WM_CREATE has stored the entry and after WM_DESTROY has erased it. Windows sends
// messages at both ends of a window's life, so the handlers test the pointer before using it.
GridBoxState* StateOf(win::HWND window) {
  auto it = States().find(window);
  return it == States().end() ? nullptr : &it->second;
}

uint16_t StyleBits(win::HWND window) {
  return static_cast<uint16_t>(win::GetWindowLong(window, win::GWL_STYLE) & 0xFFFF);
}

// One and a half text lines: a 16-pixel font gives a band of 24. The measure is of whatever font
// is selected in dc, so the caller selects the control's font first. A failed measurement gives 0,
// which DrawLabel takes as no band.
int16_t BandHeight(win::HDC dc) {
  win::TEXTMETRIC tm{};
  if (!win::GetTextMetrics(dc, &tm)) return 0;
  return static_cast<int16_t>(tm.tmHeight * 3 / 2);
}

// The cells share the client area above the band, rounded to the nearest
// pixel; a control smaller than its grid still has cells of one pixel.
void ComputeCells(win::HWND window, GridBoxState* s) {
  win::RECT rc{};
  win::GetClientRect(window, &rc);
  const int width = rc.right - rc.left, height = rc.bottom - rc.top - s->band;
  // Adding half the divisor rounds to nearest: 200 pixels over 3 columns give (200 + 1) / 3 = 67.
  // Three such cells make 201, so cell edges need not meet the client edge, and InvertCells and
  // CellAt treat the last column and row specially. The height can be negative when the band is
  // taller than the control, which the minimum of 1 absorbs.
  s->cellWidth = static_cast<int16_t>(std::max(1, (width + s->columns / 2) / s->columns));
  s->cellHeight = static_cast<int16_t>(std::max(1, (height + s->rows / 2) / s->rows));
}

// The y of the line between cells and caption, held at 0 when the band is taller than the client
// area.
int GridBottom(win::HWND window, const GridBoxState* s) {
  win::RECT rc{};
  win::GetClientRect(window, &rc);
  return std::max<int>(0, rc.bottom - s->band);
}

// The cells from column c0 to c1 and row r0 to r1, inside their grid lines.
void InvertCells(win::HWND window, win::HDC dc, const GridBoxState* s, int c0, int r0, int c1, int r1) {
  win::RECT rc{};
  win::GetClientRect(window, &rc);
  // The 1 added at the left and top skips the grid line, and the right and bottom edges are
  // exclusive, so the next line is spared too. The last column and row run to the frame instead of
  // to a computed edge. With 200 pixels and cells of 67, column 1 covers 68 up to 134, and column
  // 2 covers 135 up to 199, not 201.
  const win::RECT cells = MakeRect(c0 * s->cellWidth + 1, r0 * s->cellHeight + 1,
                                   c1 == s->columns - 1 ? rc.right - 1 : (c1 + 1) * s->cellWidth,
                                   r1 == s->rows - 1 ? GridBottom(window, s) : (r1 + 1) * s->cellHeight);
  // A cell one pixel wide or high is all grid line, so its rectangle comes out empty and is left
  // alone.
  if (cells.right > cells.left && cells.bottom > cells.top) win::InvertRect(dc, &cells);
}

// The marked block of a selection: from the first cell, or the cell alone.
void InvertSelection(win::HWND window, win::HDC dc, const GridBoxState* s, int column, int row) {
  // Inverting twice restores the pixels, so this same call both marks and unmarks. Calls must
  // therefore pair up: the block on screen has to be the one the state names, drawn with the same
  // cell sizes.
  if (StyleBits(window) & kGridSingleCell)
    InvertCells(window, dc, s, column, row, column, row);
  else
    InvertCells(window, dc, s, 0, 0, column, row);
}

// Lets the parent choose the background, as it does for standard controls, and falls back to the
// white stock brush. The brush belongs to the parent or to the system, so callers must not delete
// it.
win::HBRUSH ParentBrush(win::HWND window, win::HDC dc) {
  win::HWND parent = win::GetParent(window);
  win::HBRUSH brush = 0;
  if (parent)
    brush = static_cast<win::HBRUSH>(win::SendMessage(parent, win::WM_CTLCOLOR, dc,
                                                      win::MAKELONG(window, kGridCtlColorType)));
  return brush ? brush : static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH));
}

// The numbers come from the selection in the state, so the state must be updated before this is
// called. The long caption is measured first and the short one replaces it when the long one is
// wider than the client area.
void DrawLabel(win::HWND window, win::HDC dc, const GridBoxState* s) {
  if (s->band <= 0) return;
  win::RECT rc{};
  win::GetClientRect(window, &rc);
  const win::RECT band = MakeRect(rc.left + 1, GridBottom(window, s) + 1, rc.right - 1, rc.bottom - 1);
  if (band.bottom > band.top) win::FillRect(dc, &band, ParentBrush(window, dc));
  // Selected before measuring, so that the width and the drawn text agree.
  win::HGDIOBJ oldFont = s->font ? win::SelectObject(dc, s->font) : 0;
  char text[64];
  FormatGridBoxLabel(text, s->column + 1, s->row + 1, false);
  int width = win::LOWORD(win::GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
  if (width > rc.right - rc.left) {
    FormatGridBoxLabel(text, s->column + 1, s->row + 1, true);
    width = win::LOWORD(win::GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
  }
  win::SetBkMode(dc, win::TRANSPARENT);
  // The text starts five sixths of the band above the bottom edge. With a 16-pixel font and a band
  // of 24 that is 20 pixels up, leaving 4 pixels above the text and 4 below.
  win::TextOut(dc, (rc.right - rc.left - width) / 2, rc.bottom - s->band * 5 / 6, text,
               static_cast<int>(std::strlen(text)));
  if (oldFont) win::SelectObject(dc, oldFont);
}

void Paint(win::HWND window) {
  win::PAINTSTRUCT ps{};
  // BeginPaint and EndPaint run even when there is no state, since they mark the window as
  // painted; otherwise WM_PAINT would keep coming.
  win::HDC dc = win::BeginPaint(window, &ps);
  GridBoxState* s = StateOf(window);
  if (dc && s) {
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    win::SetBkColor(dc, win::GetSysColor(win::COLOR_WINDOW));
    // Rectangle fills with the selected brush, and this is what paints the background: the window
    // class has none.
    win::HGDIOBJ oldBrush = win::SelectObject(dc, ParentBrush(window, dc));
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, win::GetSysColor(win::COLOR_BTNTEXT));
    win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    win::RECT rc{};
    win::GetClientRect(window, &rc);
    win::Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    const int bottom = GridBottom(window, s);
    for (int c = 1; c < s->columns; ++c) {
      win::MoveTo(dc, c * s->cellWidth, 0);
      win::LineTo(dc, c * s->cellWidth, bottom);
    }
    for (int r = 1; r < s->rows; ++r) {
      win::MoveTo(dc, 0, r * s->cellHeight);
      win::LineTo(dc, rc.right, r * s->cellHeight);
    }
    win::MoveTo(dc, rc.right - 1, 0);
    win::LineTo(dc, rc.right - 1, bottom);
    win::MoveTo(dc, 0, bottom);
    win::LineTo(dc, rc.right, bottom);
    DrawLabel(window, dc, s);
    // The mark comes last, over freshly drawn cells. Drawing and inverting share the clip region
    // of BeginPaint, so pixels outside it keep the mark they already had.
    InvertSelection(window, dc, s, s->column, s->row);
    // The old pen goes back first, because a pen still selected in a device context must not be
    // deleted.
    win::SelectObject(dc, oldPen);
    win::SelectObject(dc, oldBrush);
    win::DeleteObject(pen);
  }
  win::EndPaint(window, &ps);
}

// Moves the selection, inverting only what changes: inverting the old
// block and then the new one leaves exactly the difference marked.
void MoveSelection(win::HWND window, GridBoxState* s, int column, int row) {
  // Callers may pass any cell, even a negative one; it is pulled to the nearest cell of the grid.
  column = std::clamp(column, 0, s->columns - 1);
  row = std::clamp(row, 0, s->rows - 1);
  if (column == s->column && row == s->row) return;
  win::HDC dc = win::GetDC(window);
  if (dc) {
    InvertSelection(window, dc, s, s->column, s->row);
    InvertSelection(window, dc, s, column, row);
  }
  // Stored after the old block has been unmarked and before DrawLabel, which reads the new numbers
  // from here. Without a device context the selection still changes.
  s->column = static_cast<int16_t>(column);
  s->row = static_cast<int16_t>(row);
  if (dc) {
    win::SetTextColor(dc, win::GetSysColor(win::COLOR_BTNTEXT));
    DrawLabel(window, dc, s);
    win::ReleaseDC(window, dc);
  }
}

// The caption band counts as outside, so a press there starts no drag and a release there cancels
// one.
bool InGrid(win::HWND window, const GridBoxState* s, int x, int y) {
  win::RECT rc{};
  win::GetClientRect(window, &rc);
  return x >= rc.left && x < rc.right && y >= rc.top && y < GridBottom(window, s);
}

// Rounding can leave pixels past the last whole cell. With 201 pixels over 4 columns the cell is
// 50 wide, and x = 200 divides to 4, which is clamped to column 3.
void CellAt(const GridBoxState* s, int x, int y, int* column, int* row) {
  *column = std::clamp(x / s->cellWidth, 0, s->columns - 1);
  *row = std::clamp(y / s->cellHeight, 0, s->rows - 1);
}

// Mouse positions are signed: with the mouse captured, a point 5 pixels left of the client area
// arrives as 0xFFFB and must read as -5.
int16_t LowSigned(win::LPARAM lParam) { return static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))); }
int16_t HighSigned(win::LPARAM lParam) { return static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(lParam))); }

}  // namespace

// The buffer must hold 64 bytes. The numbers are printed as given, so callers turn zero-based
// cells into counts by adding 1.
void FormatGridBoxLabel(char* out, int columns, int rows, bool shortForm) {
  std::snprintf(out, 64, shortForm ? "%d x %d" : "  %d x %d chart  ", columns, rows);
}

win::LRESULT GridBoxProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  GridBoxState* s = StateOf(window);
  const bool embedded = (StyleBits(window) & kGridEmbedded) != 0;
  switch (message) {
    case win::WM_CREATE: {
      GridBoxState state{};
      // A new grid is 2 by 2 with its last cell selected, so that the caption starts at 2 x 2.
      state.columns = state.rows = 2;
      state.column = state.row = 1;
      if (StyleBits(window) & kGridLabelBand) {
        if (win::HDC dc = win::GetDC(window)) {
          state.band = BandHeight(dc);
          win::ReleaseDC(window, dc);
        }
      }
      States()[window] = state;
      ComputeCells(window, &States()[window]);
      // With the capture taken at once, a click outside the stand-alone grid reaches it too, and
      // its release closes the grid.
      if (!embedded) win::SetCapture(window);
      return 0;
    }
    case win::WM_SIZE:
      if (!s || s->sizing) return 0;
      s->sizing = true;
      // Growing the window sends a nested WM_SIZE, which the sizing flag turns away; without it
      // the band would be added again and again. A control sized to 100 with a band of 24 ends up
      // 124 high, and this happens on every sizing from outside.
      if ((StyleBits(window) & kGridGrowsByBand) && s->band > 0) {
        win::RECT wr{};
        win::GetWindowRect(window, &wr);
        win::SetWindowPos(window, 0, 0, 0, wr.right - wr.left, wr.bottom - wr.top + s->band,
                          win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        // Fetched again, since messages sent during the call could have destroyed the window and
        // its entry.
        s = StateOf(window);
      }
      if (s) {
        ComputeCells(window, s);
        s->sizing = false;
      }
      return 0;
    case win::WM_SETFONT:
      if (!s) return 0;
      s->font = static_cast<win::HFONT>(wParam);
      if (StyleBits(window) & kGridLabelBand) {
        if (win::HDC dc = win::GetDC(window)) {
          win::HGDIOBJ old = s->font ? win::SelectObject(dc, s->font) : 0;
          s->band = BandHeight(dc);
          if (old) win::SelectObject(dc, old);
          win::ReleaseDC(window, dc);
        }
      }
      // A new font changes the band and so the height left for the cells. The window itself is not
      // resized here.
      ComputeCells(window, s);
      if (lParam) win::InvalidateRect(window, nullptr, 1);
      return 0;
    case win::WM_PAINT:
      Paint(window);
      return 0;
    case win::WM_GETDLGCODE:
      // Asks the dialog manager for every key, so Escape arrives at WM_KEYDOWN below.
      return win::DLGC_WANTALLKEYS;
    case kGridBoxSetSize:
      if (!s) return 0;
      // A grid of no columns or rows would leave nothing to choose and
      // nothing to divide the control by.
      s->columns = std::max<int16_t>(1, LowSigned(lParam));
      s->rows = std::max<int16_t>(1, HighSigned(lParam));
      // A shrunken grid pulls the selection in: column 4 becomes 2 when 3 columns remain. A larger
      // grid leaves it where it was.
      s->column = std::min<int16_t>(s->column, static_cast<int16_t>(s->columns - 1));
      s->row = std::min<int16_t>(s->row, static_cast<int16_t>(s->rows - 1));
      ComputeCells(window, s);
      win::InvalidateRect(window, nullptr, 1);
      return 0;
    case kGridBoxSetSelection:
      if (s) MoveSelection(window, s, LowSigned(lParam), HighSigned(lParam));
      return 0;
    case kGridBoxGetSelection:
      // Without state the result is 0, which is also the answer for the first cell.
      return s ? static_cast<win::LRESULT>(win::MAKELONG(s->column, s->row)) : 0;
    case win::WM_LBUTTONDOWN: {
      if (!s || s->tracking) return 0;
      const int x = LowSigned(lParam), y = HighSigned(lParam);
      if (!InGrid(window, s, x, y)) return 0;
      s->tracking = 1;
      win::SetCapture(window);
      // Kept before the selection moves, as the cell to return to when the drag leaves the grid.
      s->downColumn = s->column;
      s->downRow = s->row;
      int c = 0, r = 0;
      CellAt(s, x, y, &c, &r);
      MoveSelection(window, s, c, r);
      return 0;
    }
    case win::WM_MOUSEMOVE: {
      if (!s || !s->tracking) return 0;
      const int x = LowSigned(lParam), y = HighSigned(lParam);
      if (InGrid(window, s, x, y)) {
        int c = 0, r = 0;
        CellAt(s, x, y, &c, &r);
        MoveSelection(window, s, c, r);
      } else {
        // Outside the grid the old selection is shown again, which tells the user that releasing
        // here changes nothing.
        MoveSelection(window, s, s->downColumn, s->downRow);
      }
      return 0;
    }
    case win::WM_LBUTTONUP: {
      if (!s) return 0;
      // A release with no drag begun dismisses the stand-alone grid without notifying the parent.
      if (!s->tracking) {
        if (!embedded) win::DestroyWindow(window);
        return 0;
      }
      const int x = LowSigned(lParam), y = HighSigned(lParam);
      // Cleared before the capture is released and the parent is told, so messages arriving
      // meanwhile find no drag in progress.
      s->tracking = 0;
      if (win::GetCapture() == window) win::ReleaseCapture();
      if (!InGrid(window, s, x, y)) {
        MoveSelection(window, s, s->downColumn, s->downRow);
        return 0;
      }
      // The message carries the window and notification code 1, not the cell. The parent asks for
      // that with kGridBoxGetSelection, so the grid must still exist during this call.
      if (win::HWND parent = win::GetParent(window))
        win::SendMessage(parent, win::WM_COMMAND, 0, win::MAKELONG(window, 1));
      // The parent may already have destroyed the grid while handling the command.
      if (!embedded && win::IsWindow(window)) win::DestroyWindow(window);
      return 0;
    }
    case win::WM_KEYDOWN:
      if (wParam == static_cast<win::WPARAM>(win::VK_ESCAPE) && !embedded) win::DestroyWindow(window);
      return 0;
    case win::WM_DESTROY:
      if (!embedded && win::GetCapture() == window) win::ReleaseCapture();
      // From here s points to an erased entry and must not be used.
      States().erase(window);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

int16_t RegisterGridBoxClass(win::HINSTANCE instance) {
  win::WNDCLASS wc{};
  // Any change of size repaints the whole control, because the cell sizes depend on it.
  wc.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_CLASSDC;
  wc.lpfnWndProc = GridBoxProc;
  wc.cbWndExtra = 2;
  wc.hInstance = instance;
  wc.hCursor = win::LoadCursor(0, win::IDC_ARROW);
  wc.hbrBackground = 0;
  wc.lpszClassName = kGridBoxClassName;
  return win::RegisterClass(&wc) ? 1 : 0;
}

// The control's own bits travel in the low word and further window styles in the high word.
// WM_CREATE runs inside CreateWindow, so the returned grid already has its state.
win::HWND CreateGridBox(win::HWND parent, uint16_t styleLow, uint16_t styleHigh, int x, int y, int width,
                        int height) {
  const win::DWORD style =
      (static_cast<win::DWORD>(styleHigh) << 16) | win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | styleLow;
  win::HINSTANCE instance = parent ? static_cast<win::HINSTANCE>(win::GetWindowWord(parent, win::GWW_HINSTANCE)) : 0;
  return win::CreateWindow(kGridBoxClassName, "", style, x, y, width, height, parent, 0, instance, nullptr);
}

win::HWND CreateEmbeddedGridBox(win::HWND dialog, int frameId, int placeId, int columns, int rows, int column,
                                int row) {
  win::HWND frame = win::GetDlgItem(dialog, frameId);
  win::HWND place = win::GetDlgItem(dialog, placeId);
  if (!frame || !place) return 0;
  win::RECT r{};
  win::GetWindowRect(place, &r);
  // The placeholder's corners are screen coordinates, while the grid is a child of the frame and
  // needs the frame's client coordinates.
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::ScreenToClient(frame, &corners[0]);
  win::ScreenToClient(frame, &corners[1]);
  win::HWND grid = CreateGridBox(frame, kGridEmbedded | kGridLabelBand | kGridGrowsByBand, 0, corners[0].x,
                                 corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y);
  if (!grid) return 0;
  // The size goes first, because a selection is clamped to the grid as it stands. In the initial 2
  // by 2 grid, cell (4, 2) of a 5 by 3 grid would end up as (1, 1).
  win::SendMessage(grid, kGridBoxSetSize, 0,
                   win::MAKELONG(static_cast<uint16_t>(columns), static_cast<uint16_t>(rows)));
  win::SendMessage(grid, kGridBoxSetSelection, 0,
                   win::MAKELONG(static_cast<uint16_t>(column), static_cast<uint16_t>(row)));
  return grid;
}

}  // namespace method

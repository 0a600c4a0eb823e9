// The LISTBOX class: single and multiple selection, sorted, owner-drawn
// with one height or each item its own, in one column or several, with or
// without strings. Programmatic changes notify nothing; clicks, drags with
// the button held, and keys send LBN_ notifications to a LBS_NOTIFY list's
// parent.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_text.h"
#include "platform/user/control_painting.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/list_model.h"

namespace win::detail {

namespace {

// One list box's state, owned by its window record from WM_NCCREATE on. The drag fields matter
// only between the button going down and EndTracking.
struct ListBoxData : ControlData {
  ListModel list;
  HFONT font = 0;
  bool focused = false;
  // Holds back painting and invalidation only; the items and the scroll range go on being updated.
  bool redraw = true;
  bool hasHorzBar = false;  // made with WS_HSCROLL
  bool hasVertBar = false;  // made with WS_VSCROLL
  // The left button went down in the list and is still held: the list has
  // the capture and follows the mouse.
  bool tracking = false;
  // Lets DragTo ignore moves that stay on one item; -1 when the button went down on no item.
  int dragLast = -1;               // the item the mouse was last over
  bool dragAdds = false;           // Ctrl held: the drag adds to `dragBase`
  // One flag per item as counted when the button went down, all false unless Ctrl was held.
  std::vector<bool> dragBase;      // the selection the drag started from
  LPARAM dragPoint = 0;            // where the mouse is while beyond the edge
  // Mirrors the timer's state, so that the timer is set or killed only when the mouse crosses the
  // edge.
  bool autoScrolling = false;      // the drag timer runs
};

// While the held mouse rests beyond the list's edge the list goes on
// scrolling towards it, an item (or a column) a tick.
constexpr UINT kDragTimer = 1;
// In milliseconds, so about ten steps a second.
constexpr UINT kDragInterval = 100;

// Null when the window is gone or has no list box data. Sending a message to the parent can run
// code that destroys the window, so handlers that go on afterwards look the data up again instead
// of keeping the old pointer.
ListBoxData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<ListBoxData*>(w->control.get()) : nullptr;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool OwnerDraw(HWND hwnd) { return (Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Each call comes last on its path, so the list's data is not touched after the parent's code has
// run.
void Notify(HWND hwnd, WORD code) {
  if (Style(hwnd) & LBS_NOTIFY) SendCommandToParent(hwnd, code);
}

struct Area {
  int w, h;
};
// The client area leaves out the scroll bars, so its size changes when a bar appears or goes. That
// is why it is asked for afresh instead of being kept.
Area ClientArea(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

int Visible(HWND hwnd, ListBoxData* d) {
  Area a = ClientArea(hwnd);
  return d->list.VisibleCount(a.w, a.h);
}

bool MultiColumn(HWND hwnd) { return (Style(hwnd) & LBS_MULTICOLUMN) != 0; }

// While redrawing is off (a program filling a long list) nothing shows;
// turning it on again shows it all at once.
void Changed(HWND hwnd, ListBoxData* d) {
  // EnsureVisible and UpdateScroll leave the repainting of items to this function, so code that
  // moves the top calls it afterwards.
  if (!d->redraw) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  // The presenter's hook is optional, hence the test before the call.
  if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
}

// The list's scroll bar shows while there is somewhere to scroll (a list
// made without one never gets one). Showing or hiding it changes the
// client area, and with it the layout, so the range is worked out again once the bar has settled.
void UpdateScroll(HWND hwnd, ListBoxData* d) {
  int bar = MultiColumn(hwnd) ? SB_HORZ : SB_VERT;
  // Without the bar's style there is no range to keep; the top item can still move through keys
  // and messages.
  if (bar == SB_HORZ ? !d->hasHorzBar : !d->hasVertBar) return;
  // The first pass may show or hide the bar, and the second fits the range to the resulting area.
  // Stopping at two keeps a bar that changes its own need from looping forever.
  for (int pass = 0; pass < 2; ++pass) {
    Area a = ClientArea(hwnd);
    if (bar == SB_HORZ) {
      // A multi-column list scrolls sideways, a column at a time.
      int rows = d->list.RowsPerColumn(a.h);
      // A change of height changes the rows per column, so the top is brought back to the start of
      // a column: with 5 rows, top 7 becomes 5.
      d->list.top -= d->list.top % rows;
      // The bar counts columns, not items. MaxTop is a multiple of the rows here, so the division
      // is exact. The range is set without a redraw because the position call that follows draws
      // the bar.
      SetScrollRange(hwnd, SB_HORZ, 0, d->list.MaxTop(a.w, a.h) / rows, FALSE);
      SetScrollPos(hwnd, SB_HORZ, d->list.top / rows, TRUE);
    } else {
      SetScrollRange(hwnd, SB_VERT, 0, d->list.MaxTop(a.w, a.h), FALSE);
      SetScrollPos(hwnd, SB_VERT, d->list.top, TRUE);
    }
    Area now = ClientArea(hwnd);
    // The same size means the range was worked out for the layout now in force.
    if (now.w == a.w && now.h == a.h) break;
  }
}

// Scrolls as little as TopShowing allows and does nothing when the item already shows. It does not
// invalidate the items; callers follow it with Changed.
void EnsureVisible(HWND hwnd, ListBoxData* d, int index) {
  if (!d->list.Valid(index)) return;
  Area a = ClientArea(hwnd);
  int top = d->list.TopShowing(index, a.w, a.h);
  if (top == d->list.top) return;
  d->list.top = top;
  UpdateScroll(hwnd, d);
}

int ItemAtPoint(HWND hwnd, ListBoxData* d, LPARAM lParam) {
  Area a = ClientArea(hwnd);
  // The halves are signed: a point left of or above the area arrives as, say, 0xFFFE and must read
  // as -2, not 65534.
  int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  return d->list.ItemAt(x, y, a.w, a.h);
}

// The owner's measure of a new item of a variable-height list; its data
// is what came with LB_ADDSTRING or LB_INSERTSTRING (the text, for a list
// with strings).
void MeasureItem(HWND hwnd, int index, LPARAM added) {
  ListBoxData* d = Data(hwnd);
  if (!d || !d->list.variable || !d->list.Valid(index)) return;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
  mis.itemID = static_cast<UINT>(index);
  // Filled in beforehand, so an owner that leaves the structure alone gets the list's common
  // height.
  mis.itemHeight = static_cast<UINT>(d->list.itemHeight);
  mis.itemData = static_cast<DWORD>(added);
  SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, PtrToLParam(&mis));
  // The owner's code may have destroyed the window or removed the item, so both are checked again.
  // A height of 0 is ignored and one of 300 is stored as 255, the limit LB_SETITEMHEIGHT also
  // keeps.
  if ((d = Data(hwnd)) && d->list.Valid(index) && mis.itemHeight > 0)
    d->list.items[static_cast<size_t>(index)].height = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
}

// A user's choice of an item: selection and LBN_SELCHANGE.
void UserSelect(HWND hwnd, ListBoxData* d, int index, bool toggle) {
  if (!d->list.Valid(index)) return;
  // In a multiple-selection list each item carries its own flag and `cur` is only the caret.
  // Without `toggle`, a list that is not extended moves the caret and leaves the flags as they
  // are, yet LBN_SELCHANGE is still sent.
  if (d->list.multiple) {
    ListItem& it = d->list.items[static_cast<size_t>(index)];
    if (toggle) {
      it.selected = !it.selected;
    } else if (Style(hwnd) & LBS_EXTENDEDSEL) {
      // Typing or the owner's choice selects the item alone.
      for (auto& other : d->list.items) other.selected = false;
      it.selected = true;
      d->list.anchor = index;
    }
    d->list.cur = index;
    EnsureVisible(hwnd, d, index);
    Changed(hwnd, d);
    Notify(hwnd, LBN_SELCHANGE);
    return;
  }
  // Single selection: choosing the item that is already selected repaints but sends no
  // LBN_SELCHANGE.
  bool changed = d->list.cur != index;
  d->list.cur = index;
  EnsureVisible(hwnd, d, index);
  Changed(hwnd, d);
  if (changed) Notify(hwnd, LBN_SELCHANGE);
}

// A person's choice in an extended-selection list: a plain click selects
// the item alone, Ctrl toggles it, Shift selects from the anchor to it
// (keeping the others with Ctrl as well).
void ExtendedSelect(HWND hwnd, ListBoxData* d, int index, bool shift, bool control) {
  if (!d->list.Valid(index)) return;
  auto& items = d->list.items;
  if (shift) {
    // With no usable anchor the range shrinks to the item itself, which then becomes the anchor.
    int anchor = d->list.Valid(d->list.anchor) ? d->list.anchor : index;
    if (!control)
      for (auto& it : items) it.selected = false;
    // Works in both directions: anchor 5 and item 2 select items 2 to 5.
    for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i) items[static_cast<size_t>(i)].selected = true;
    // The anchor stays put while the caret moves, so a further Shift click measures its range from
    // the same item.
    d->list.anchor = anchor;
  } else if (control) {
    // The item may end up unselected. DragTo reads the anchor's state after this, so a Ctrl drag
    // begun on a selected item clears the items it passes over.
    items[static_cast<size_t>(index)].selected = !items[static_cast<size_t>(index)].selected;
    d->list.anchor = index;
  } else {
    for (auto& it : items) it.selected = false;
    items[static_cast<size_t>(index)].selected = true;
    d->list.anchor = index;
  }
  d->list.cur = index;
  EnsureVisible(hwnd, d, index);
  Changed(hwnd, d);
  Notify(hwnd, LBN_SELCHANGE);
}

bool Extended(HWND hwnd) { return (Style(hwnd) & LBS_EXTENDEDSEL) != 0; }

// Ends a drag however it stopped: button up, WM_CANCELMODE, a move without the button, or
// destruction. The flags are cleared before the capture goes, and the capture is released only if
// this window still holds it, so another window's is left alone.
void EndTracking(HWND hwnd, ListBoxData* d) {
  d->tracking = false;
  if (d->autoScrolling) KillTimer(hwnd, kDragTimer);
  d->autoScrolling = false;
  d->dragBase.clear();
  if (GetCapture() == hwnd) ReleaseCapture();
}

// The mouse moved with the button held: the item under it (the next one
// beyond an edge, scrolling the list) becomes the selection, or the end of
// an extended selection's range from the anchor.
void DragTo(HWND hwnd, ListBoxData* d, LPARAM lParam) {
  int n = d->list.Count();
  if (n == 0) return;
  Area a = ClientArea(hwnd);
  int x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  int y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
  // Read before anything scrolls; the items just outside the edges are counted from it.
  int top = d->list.top;
  // Only the axis the list scrolls along counts; leaving a one-column list sideways starts no
  // timer.
  bool beyond = MultiColumn(hwnd) ? (x < 0 || x >= a.w) : (y < 0 || y >= a.h);
  // A resting mouse sends no moves, so WM_TIMER hands this point back to DragTo to take the next
  // step.
  d->dragPoint = lParam;
  if (beyond != d->autoScrolling) {
    if (beyond) SetTimer(hwnd, kDragTimer, kDragInterval, nullptr);
    else KillTimer(hwnd, kDragTimer);
    d->autoScrolling = beyond;
  }
  int index;
  if (MultiColumn(hwnd)) {
    int rows = d->list.RowsPerColumn(a.h);
    // Keeps the row inside the column when the mouse is above or below it: with 5 rows of 16, y =
    // 200 is cut to 79, which is row 4.
    int row = std::clamp(y, 0, rows * d->list.itemHeight - 1) / std::max(1, d->list.itemHeight);
    int col = top / rows;
    // Past the left edge this names the column before the first one shown, and past the right edge
    // the one after the last whole one. EnsureVisible then scrolls by one column.
    if (x < 0) col -= 1;
    else if (x >= a.w) col += std::max(1, a.w / std::max(1, d->list.columnWidth));
    else col += x / std::max(1, d->list.columnWidth);
    index = col * rows + row;
  } else if (y < 0) {
    // The item just above the view; making it visible scrolls up by one.
    index = top - 1;
  } else if (y >= a.h) {
    // The first item not wholly shown. With top 3 and 5 items visible this is item 8, and
    // EnsureVisible moves the top to 4, one step for each tick.
    index = top + d->list.VisibleCount(a.w, a.h);
  } else {
    index = d->list.ItemAt(x, y, a.w, a.h);
    if (index < 0) index = n - 1;  // below the last item
  }
  // At either end of the list the index stays on the first or last item, where the next test ends
  // the scrolling.
  index = std::clamp(index, 0, n - 1);
  // Without this each small move within an item would repaint the list and notify the parent
  // again.
  if (index == d->dragLast) return;
  d->dragLast = index;
  if (Extended(hwnd)) {
    int anchor = d->list.Valid(d->list.anchor) ? d->list.anchor : index;
    // The whole range takes the anchor's state, so a drag can unselect as well as select.
    bool state = d->list.items[static_cast<size_t>(anchor)].selected;
    // Every item is worked out afresh, so a shrinking range gives back what it had covered. Anchor
    // 2 dragged to 5 and back to 3 returns items 4 and 5 to their state in `dragBase` with Ctrl,
    // or to unselected without it.
    for (int i = 0; i < n; ++i) {
      // Items added since the button went down have no entry in `dragBase` and count as
      // unselected.
      bool base = d->dragAdds && static_cast<size_t>(i) < d->dragBase.size() && d->dragBase[static_cast<size_t>(i)];
      bool inRange = i >= std::min(anchor, index) && i <= std::max(anchor, index);
      d->list.items[static_cast<size_t>(i)].selected = inRange ? state : base;
    }
    d->list.cur = index;
    EnsureVisible(hwnd, d, index);
    Changed(hwnd, d);
    Notify(hwnd, LBN_SELCHANGE);
  } else if (d->list.multiple) {
    // A multiple-selection list moves only its caret while dragging.
    d->list.cur = index;
    EnsureVisible(hwnd, d, index);
    Changed(hwnd, d);
  } else {
    // Single selection: UserSelect notifies only when the item differs from the current one.
    UserSelect(hwnd, d, index, false);
  }
}

void PaintTextItems(HWND hwnd, ListBoxData* d, HDC dc) {
  PrepareControlDC(hwnd, dc, CTLCOLOR_LISTBOX, d->font);
  Area a = ClientArea(hwnd);
  // Starts at the top item, so nothing scrolled off above or to the left is visited.
  for (int i = d->list.top; i < d->list.Count(); ++i) {
    const ListItem& it = d->list.items[static_cast<size_t>(i)];
    RECT r = d->list.ItemRect(i, a.w, a.h);
    // Later items lie in this column or further right, so none of them can show.
    if (r.left >= a.w) break;
    if (r.top >= a.h) {
      // In a single column every later item is lower still. With several columns the next one
      // begins at the top again, so only this item is passed over.
      if (d->list.columnWidth <= 0) break;
      continue;
    }
    // For multiple selection `cur` is just the caret, so the highlight comes from the item's own
    // flag.
    bool sel = d->list.multiple ? it.selected : (i == d->list.cur);
    COLORREF oldText = 0;
    if (sel) {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &r, b);
      DeleteObject(b);
      // The old colour is kept and put back after the text, or the unselected items that follow
      // would be drawn in the highlight colour.
      oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    RECT t = r;
    t.left = static_cast<int16_t>(t.left + 2);
    // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next letter.
    DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (sel) SetTextColor(dc, oldText);
    // Drawn last, over the highlight and the text, and only while the list has the focus.
    if (d->focused && i == d->list.cur) DrawFocusRect(dc, &r);
  }
}

// Lists that are not owner-drawn go to PaintTextItems. For the others the parent gets one
// WM_DRAWITEM for each item in view, and the list draws nothing of the item itself.
void PaintItems(HWND hwnd, ListBoxData* d, HDC dc) {
  if (!OwnerDraw(hwnd)) {
    PaintTextItems(hwnd, d, dc);
    return;
  }
  Area a = ClientArea(hwnd);
  for (int i = d->list.top; i < d->list.Count(); ++i) {
    const ListItem& it = d->list.items[static_cast<size_t>(i)];
    RECT r = d->list.ItemRect(i, a.w, a.h);
    if (r.left >= a.w) break;
    if (r.top >= a.h) {
      if (d->list.columnWidth <= 0) break;
      continue;
    }
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
    dis.itemID = static_cast<UINT>(i);
    // Every paint asks for the whole item; changes of selection or focus are not sent as separate
    // actions, because Changed invalidates the full area.
    dis.itemAction = ODA_DRAWENTIRE;
    bool sel = d->list.multiple ? it.selected : (i == d->list.cur);
    // Selection and focus are separate bits: the caret item of a multiple-selection list can have
    // the focus without being selected.
    dis.itemState = (sel ? ODS_SELECTED : 0) | ((d->focused && i == d->list.cur) ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    // The owner gets the item's data only; the text of a list with strings has to be fetched with
    // LB_GETTEXT.
    dis.itemData = it.data;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, PtrToLParam(&dis));
  }
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBoxData* d = Data(hwnd);
  // Messages that come before WM_NCCREATE or after the data is gone get the default handling, so
  // the cases below can rely on `d`. WM_NCCREATE is let through because it makes the data.
  if (!d && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      WindowRecord* w = Find(hwnd);
      auto data = std::make_unique<ListBoxData>();
      DWORD style = w->style;
      data->list.sorted = (style & LBS_SORT) != 0;
      // Both styles use the per-item flags; Extended tells them apart where clicks and keys
      // differ.
      data->list.multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
      // A plain list has strings in any case; an owner-drawn one holds bare data unless
      // LBS_HASSTRINGS is set.
      data->list.hasStrings = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
      data->list.itemHeight = 16;
      // Columns need one height to divide into rows, so LBS_MULTICOLUMN overrides the variable
      // style.
      data->list.variable = (style & LBS_OWNERDRAWVARIABLE) && !(style & LBS_MULTICOLUMN);
      // Fifteen average characters of the system font, until the program
      // sets a width.
      if (style & LBS_MULTICOLUMN)
        data->list.columnWidth = 15 * std::max(1, static_cast<int>(LOWORD(GetDialogBaseUnits())));
      data->redraw = !(style & LBS_NOREDRAW);
      data->hasHorzBar = (style & WS_HSCROLL) != 0;
      data->hasVertBar = (style & WS_VSCROLL) != 0;
      // Moved into the record before the default handling, so messages sent from there already
      // find the data.
      w->control = std::move(data);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
      // A variable list measures each item as it comes; a multi-column one
      // has one height.
      if ((Style(hwnd) & LBS_OWNERDRAWFIXED) || ((Style(hwnd) & LBS_OWNERDRAWVARIABLE) && MultiColumn(hwnd))) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
        mis.itemHeight = static_cast<UINT>(d->list.itemHeight);
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, PtrToLParam(&mis));
        // The window is looked up again after the parent's code ran, and a height of 0 leaves the
        // default standing.
        if ((d = Data(hwnd)) && mis.itemHeight > 0) d->list.itemHeight = static_cast<int>(mis.itemHeight);
      }
      return 0;
    case WM_DESTROY:
      if (d->tracking) EndTracking(hwnd, d);
      // Sends WM_DELETEITEM for each item while the window still exists, which lets the owner free
      // what the item data refers to. Other lists have nobody to tell.
      if (OwnerDraw(hwnd)) d->list.Reset(hwnd, ODT_LISTBOX, true);
      return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      // The same parameter is a pointer to text for a list with strings and the item's data itself
      // for one without. A null text adds an empty string.
      const char* text = d->list.hasStrings ? LParamTo<const char>(lParam) : nullptr;
      DWORD data = d->list.hasStrings ? 0 : static_cast<DWORD>(lParam);
      int index = message == LB_ADDSTRING
                      ? d->list.Add(hwnd, ODT_LISTBOX, text ? text : "", data)
                      : d->list.Insert(static_cast<int16_t>(wParam), text ? text : "", data);
      // Measured after the insertion, since the request carries the item's final index and the
      // reply is stored in the item.
      MeasureItem(hwnd, index, lParam);
      // The index is still returned if the window went away while the owner was measuring.
      if (!(d = Data(hwnd))) return index;
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return index;
    }
    case LB_DELETESTRING: {
      // Only the low 16 bits count, read as signed, so 0xFFFF is -1 and is refused as invalid.
      int r = d->list.Delete(hwnd, ODT_LISTBOX, OwnerDraw(hwnd), static_cast<int16_t>(wParam));
      // WM_DELETEITEM may have run the parent's code, so the data is fetched again before use.
      if ((d = Data(hwnd))) {
        UpdateScroll(hwnd, d);
        Changed(hwnd, d);
      }
      return r < 0 ? LB_ERR : r;
    }
    case LB_RESETCONTENT:
      d->list.Reset(hwnd, ODT_LISTBOX, OwnerDraw(hwnd));
      if ((d = Data(hwnd))) {
        UpdateScroll(hwnd, d);
        Changed(hwnd, d);
      }
      return 0;
    case LB_GETTEXT:
      return CopyItemText(d->list, static_cast<int16_t>(wParam), LParamTo<char>(lParam));
    case LB_GETTEXTLEN: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return LB_ERR;
      // Four bytes of data, matching what CopyItemText writes for a list without strings.
      return d->list.hasStrings ? static_cast<LRESULT>(d->list.items[static_cast<size_t>(i)].text.size()) : 4;
    }
    case LB_GETCOUNT:
      return d->list.Count();
    case LB_SETCURSEL: {
      // A multiple-selection list changes its selection through LB_SETSEL and LB_SELITEMRANGE.
      if (d->list.multiple) return LB_ERR;
      int i = static_cast<int16_t>(wParam);
      // An index of -1 is the usual way to clear the selection, and it answers LB_ERR although it
      // has done its work.
      if (!d->list.Valid(i)) {
        d->list.cur = -1;
        Changed(hwnd, d);
        return LB_ERR;
      }
      d->list.cur = i;
      EnsureVisible(hwnd, d, i);
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return i;
    }
    case LB_GETCURSEL:
      return d->list.Valid(d->list.cur) ? d->list.cur : LB_ERR;
    case LB_SETSEL: {
      if (!d->list.multiple) return LB_ERR;
      int i = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      // An index of -1 sets or clears all items and leaves the caret where it was; a single item
      // also takes the caret.
      if (i == -1) {
        for (auto& it : d->list.items) it.selected = wParam != 0;
      } else {
        if (!d->list.Valid(i)) return LB_ERR;
        d->list.items[static_cast<size_t>(i)].selected = wParam != 0;
        d->list.cur = i;
      }
      Changed(hwnd, d);
      return 0;
    }
    case LB_SELITEMRANGE: {
      if (!d->list.multiple) return LB_ERR;
      int a = LOWORD(static_cast<DWORD>(lParam)), b = HIWORD(static_cast<DWORD>(lParam));
      // The ends may come in either order, and the part beyond the last item is dropped: 5 and 2
      // cover items 2 to 5, or 2 and 3 in a list of four.
      for (int i = std::min(a, b); i <= std::max(a, b) && i < d->list.Count(); ++i)
        d->list.items[static_cast<size_t>(i)].selected = wParam != 0;
      Changed(hwnd, d);
      return 0;
    }
    case LB_GETSEL: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return LB_ERR;
      return d->list.multiple ? (d->list.items[static_cast<size_t>(i)].selected ? 1 : 0) : (i == d->list.cur ? 1 : 0);
    }
    case LB_GETSELCOUNT: {
      if (!d->list.multiple) return LB_ERR;
      return static_cast<LRESULT>(std::count_if(d->list.items.begin(), d->list.items.end(),
                                                [](const ListItem& it) { return it.selected; }));
    }
    case LB_GETSELITEMS: {
      if (!d->list.multiple) return LB_ERR;
      auto* out = LParamTo<int16_t>(lParam);
      int n = 0;
      // Stops at the caller's limit in wParam, so the buffer needs room for that many 16-bit
      // indexes and no more. A null buffer only counts.
      for (int i = 0; i < d->list.Count() && n < static_cast<int>(wParam); ++i)
        if (d->list.items[static_cast<size_t>(i)].selected) {
          if (out) out[n] = static_cast<int16_t>(i);
          ++n;
        }
      return n;
    }
    case LB_SETTOPINDEX: {
      int i = static_cast<int16_t>(wParam);
      // Index 0 is accepted for an empty list, so a program can reset the view without checking
      // the count first.
      if (!d->list.Valid(i) && !(i == 0 && d->list.Count() == 0)) return LB_ERR;
      // A multi-column list starts its view at a column.
      if (MultiColumn(hwnd)) i -= i % d->list.RowsPerColumn(ClientArea(hwnd).h);
      d->list.top = i;
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return 0;
    }
    case LB_GETTOPINDEX:
      return d->list.top;
    case LB_SETITEMDATA: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return LB_ERR;
      d->list.items[static_cast<size_t>(i)].data = static_cast<DWORD>(lParam);
      return 0;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return LB_ERR;
      return static_cast<LRESULT>(d->list.items[static_cast<size_t>(i)].data);
    }
    case LB_GETITEMHEIGHT: {
      // A variable list answers for the item asked about.
      if (!d->list.variable) return d->list.itemHeight;
      int i = static_cast<int16_t>(wParam);
      // An empty list answers any index with the common height, the one offered to the owner for
      // new items.
      if (!d->list.Valid(i)) return d->list.Count() == 0 ? d->list.itemHeight : LB_ERR;
      return d->list.ItemHeight(i);
    }
    case LB_SETITEMHEIGHT: {
      int height = LOWORD(static_cast<DWORD>(lParam));
      // Keeps heights within 1 to 255; 0 would leave the layout nothing to divide by.
      if (height == 0 || height > 255) return LB_ERR;
      if (d->list.variable) {
        int i = static_cast<int16_t>(wParam);
        if (!d->list.Valid(i)) return LB_ERR;
        d->list.items[static_cast<size_t>(i)].height = height;
      } else {
        // With one height for all, the index in wParam is ignored.
        d->list.itemHeight = height;
      }
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return 0;
    }
    case LB_GETITEMRECT: {
      int i = static_cast<int16_t>(wParam);
      auto* r = LParamTo<RECT>(lParam);
      if (!d->list.Valid(i) || !r) return LB_ERR;
      Area a = ClientArea(hwnd);
      *r = d->list.ItemRect(i, a.w, a.h);
      return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      int start = static_cast<int16_t>(wParam);
      int found = -1;
      if (d->list.hasStrings) {
        const char* text = LParamTo<const char>(lParam);
        found = d->list.Find(start, text ? text : "", message == LB_FINDSTRINGEXACT);
      } else {
        // Without strings lParam is the value to look for in the items' data, so the text search
        // is not used and all three messages compare alike.
        int n = d->list.Count();
        for (int k = 0; k < n && found < 0; ++k) {
          // Goes round from the item after `start`: with 4 items and start 2 the order is 3, 0, 1,
          // 2.
          int i = ((start < 0 || start >= n) ? 0 : start + 1 + k) % std::max(1, n);
          // For an invalid start the expression above gives 0 each time, so the scan takes plain
          // list order instead.
          if (start < 0 || start >= n) i = k;
          if (d->list.items[static_cast<size_t>(i)].data == static_cast<DWORD>(lParam)) found = i;
        }
      }
      if (found < 0) return LB_ERR;
      if (message == LB_SELECTSTRING) {
        if (d->list.multiple) {
          // Adds the found item to the selection; the others keep their flags.
          d->list.items[static_cast<size_t>(found)].selected = true;
        }
        d->list.cur = found;
        EnsureVisible(hwnd, d, found);
        Changed(hwnd, d);
      }
      return found;
    }
    case LB_SETCARETINDEX:
      if (!d->list.Valid(static_cast<int16_t>(wParam))) return LB_ERR;
      d->list.cur = static_cast<int16_t>(wParam);
      EnsureVisible(hwnd, d, d->list.cur);
      Changed(hwnd, d);
      return 0;
    case LB_GETCARETINDEX:
      // With no caret yet the answer is item 0, not an error.
      return d->list.cur < 0 ? 0 : d->list.cur;
    case LB_SETCOLUMNWIDTH:
      if (!MultiColumn(hwnd) || wParam == 0) return TRUE;
      d->list.columnWidth = static_cast<int>(wParam);
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return TRUE;
    case LB_SETTABSTOPS:
    case LB_SETHORIZONTALEXTENT:
      return TRUE;
    case LB_GETHORIZONTALEXTENT:
      return 0;
    case LB_DIR:
      return LB_ERR;
    case WM_SETREDRAW:
      d->redraw = wParam != 0;
      // Changes made while redrawing was off were not shown, so turning it on invalidates
      // everything once.
      if (d->redraw) Changed(hwnd, d);
      return 0;
    case WM_SETFONT: {
      d->font = wParam;
      // Owner-drawn lists keep the height their owner gave them, whatever the font.
      if (!OwnerDraw(hwnd)) {
        // Lines of text are as high as the font's character cell.
        HDC dc = CreateCompatibleDC(0);
        // A memory DC is enough to measure the font. With no font given, the system font sets the
        // height.
        HGDIOBJ old = SelectObject(dc, wParam ? static_cast<HFONT>(wParam) : GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // The font is taken out of the DC before the DC is deleted, so it is not left selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        if (tm.tmHeight > 0) d->list.itemHeight = tm.tmHeight;
        // A new height changes how many items fit, and with it the range and perhaps the bar.
        UpdateScroll(hwnd, d);
      }
      if (!(d = Data(hwnd))) return 0;
      // The low word of lParam says whether the program wants an immediate redraw.
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return 0;
    }
    case WM_GETFONT:
      return d->font;
    case WM_GETDLGCODE:
      // Makes the dialog manager pass arrows and characters to the list instead of using them to
      // move between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      d->focused = true;
      Changed(hwnd, d);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      Changed(hwnd, d);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      // Changing the focus notifies the parent through WM_SETFOCUS, which may destroy the window,
      // so the data is looked up again before the drag is set up.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!(d = Data(hwnd))) return 0;
      // The list follows the mouse until the button comes up.
      SetCapture(hwnd);
      d->tracking = true;
      bool control = (wParam & MK_CONTROL) != 0;
      d->dragAdds = control;
      // Recorded before the click changes anything, so a Ctrl drag can put back items its range no
      // longer covers. Without Ctrl all flags stay false.
      d->dragBase.assign(static_cast<size_t>(d->list.Count()), false);
      if (control)
        for (int i = 0; i < d->list.Count(); ++i)
          d->dragBase[static_cast<size_t>(i)] = d->list.items[static_cast<size_t>(i)].selected;
      int index = ItemAtPoint(hwnd, d, lParam);
      // Set even when no item was hit, so the first move within the clicked item does not select
      // it a second time.
      d->dragLast = index;
      // Tracking stays on after a press on empty space, so dragging from there onto an item still
      // selects it.
      if (!d->list.Valid(index)) return 0;
      if (Extended(hwnd)) ExtendedSelect(hwnd, d, index, (wParam & MK_SHIFT) != 0, control);
      else UserSelect(hwnd, d, index, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!d->tracking) return 0;
      // The button came up without the list hearing of it, so the drag ends here instead of
      // following a free mouse.
      if (!(wParam & MK_LBUTTON)) {
        EndTracking(hwnd, d);
        return 0;
      }
      DragTo(hwnd, d, lParam);
      return 0;
    case WM_TIMER:
      // A tick still queued after the drag has ended is ignored.
      if (wParam == kDragTimer && d->tracking && d->autoScrolling) {
        DragTo(hwnd, d, d->dragPoint);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (d->tracking) EndTracking(hwnd, d);
      return 0;
    case WM_LBUTTONDBLCLK: {
      // Only a double click on an item counts, not one on the empty space below the last.
      if (d->list.Valid(ItemAtPoint(hwnd, d, lParam))) Notify(hwnd, LBN_DBLCLK);
      return 0;
    }
    case WM_HSCROLL: {
      if (!MultiColumn(hwnd)) return 0;
      Area a = ClientArea(hwnd);
      int rows = d->list.RowsPerColumn(a.h);
      int cols = std::max(1, a.w / std::max(1, d->list.columnWidth));
      int col = d->list.top / rows;
      switch (wParam) {
        case SB_LINEUP: --col; break;
        case SB_LINEDOWN: ++col; break;
        case SB_PAGEUP: col -= cols; break;
        case SB_PAGEDOWN: col += cols; break;
        case SB_TOP: col = 0; break;
        // The item count is at least the number of columns, so this overshoots and the clamp below
        // brings it back.
        case SB_BOTTOM: col = d->list.Count(); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: col = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); break;
        // Other codes, such as the end of scrolling, change nothing and cause no repaint.
        default: return 0;
      }
      // MaxTop is a multiple of the rows, so the top stays at a column's start: 5 rows, column 4
      // and a MaxTop of 10 give 20, cut to 10.
      d->list.top = std::clamp(col * rows, 0, d->list.MaxTop(a.w, a.h));
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return 0;
    }
    case WM_KEYDOWN: {
      if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
        // The parent gets the key and the caret's index before the list acts on the key.
        LRESULT r = SendMessage(GetParent(hwnd), WM_VKEYTOITEM, wParam, MAKELPARAM(hwnd, static_cast<WORD>(d->list.cur)));
        if (!(d = Data(hwnd))) return 0;
        // -2 means the parent has dealt with the key, an index of 0 or more selects that item, and
        // any other negative reply lets the list handle the key itself.
        if (r == -2) return 0;
        if (r >= 0) {
          UserSelect(hwnd, d, static_cast<int>(r), false);
          return 0;
        }
      }
      int n = d->list.Count();
      if (n == 0) return 0;
      int cur = d->list.cur;
      int vis = Visible(hwnd, d);
      int next = cur;
      // Sideways in a multi-column list is a column's worth of items.
      int across = MultiColumn(hwnd) ? d->list.RowsPerColumn(ClientArea(hwnd).h) : 1;
      switch (wParam) {
        // With no caret the arrow keys go to the first item, whatever their direction.
        case VK_UP: next = cur < 0 ? 0 : std::max(0, cur - 1); break;
        case VK_DOWN: next = cur < 0 ? 0 : std::min(n - 1, cur + 1); break;
        case VK_LEFT: next = cur < 0 ? 0 : std::max(0, cur - across); break;
        case VK_RIGHT: next = cur < 0 ? 0 : std::min(n - 1, cur + across); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        // A page moves one less than the visible count, so one item stays in view for orientation:
        // from 10 with 5 visible, up goes to 6 and down to 14.
        case VK_PRIOR: next = std::max(0, (cur < 0 ? 0 : cur) - (vis - 1)); break;
        case VK_NEXT: next = std::min(n - 1, (cur < 0 ? 0 : cur) + (vis - 1)); break;
        // Space acts on the caret item where it is: an extended list treats it like a click with
        // the same Shift and Ctrl keys, a multiple one toggles it, and a single one ignores it.
        case VK_SPACE:
          if (Extended(hwnd) && d->list.Valid(cur))
            ExtendedSelect(hwnd, d, cur, GetKeyState(VK_SHIFT) & 0x8000, GetKeyState(VK_CONTROL) & 0x8000);
          else if (d->list.multiple && d->list.Valid(cur))
            UserSelect(hwnd, d, cur, true);
          return 0;
        default: return 0;
      }
      // Moving in an extended-selection list selects, unless Ctrl only
      // moves the caret.
      if (Extended(hwnd) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        // Pressing Down on a last item that is already selected does nothing, while a caret item
        // left unselected by Ctrl becomes selected.
        if (next != cur || !d->list.items[static_cast<size_t>(next)].selected)
          ExtendedSelect(hwnd, d, next, GetKeyState(VK_SHIFT) & 0x8000, false);
      } else if (d->list.multiple) {
        // Only the caret moves, so the parent gets no notification.
        d->list.cur = next;
        EnsureVisible(hwnd, d, next);
        Changed(hwnd, d);
      } else if (next != cur) {
        UserSelect(hwnd, d, next, false);
      }
      return 0;
    }
    case WM_CHAR: {
      // Without strings there is nothing to match a character against, so the owner is asked for
      // an item if it wants keyboard input.
      if (!d->list.hasStrings) {
        if (Style(hwnd) & LBS_WANTKEYBOARDINPUT) {
          LRESULT r = SendMessage(GetParent(hwnd), WM_CHARTOITEM, wParam, MAKELPARAM(hwnd, static_cast<WORD>(d->list.cur)));
          if ((d = Data(hwnd)) && r >= 0) UserSelect(hwnd, d, static_cast<int>(r), false);
        }
        return 0;
      }
      // Control characters such as Enter, Tab and Escape are not searched for.
      if (wParam < 32) return 0;
      std::string prefix(1, static_cast<char>(wParam));
      // Starting after the current item makes a repeated key step through the matches: in Apple,
      // Avocado, Banana with Apple current, "a" goes to Avocado and the next "a" wraps to Apple.
      int found = d->list.Find(d->list.cur, prefix, false);
      if (found >= 0) UserSelect(hwnd, d, found, false);
      return 0;
    }
    case WM_VSCROLL: {
      int n = d->list.Count();
      int vis = Visible(hwnd, d);
      int top = d->list.top;
      switch (wParam) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        // Pages here move by the full visible count, not one less as the page keys do.
        case SB_PAGEUP: top -= vis; break;
        case SB_PAGEDOWN: top += vis; break;
        case SB_TOP: top = 0; break;
        // One past the last item; the clamp turns it into the last useful top.
        case SB_BOTTOM: top = n; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: top = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))); break;
        default: return 0;
      }
      Area a = ClientArea(hwnd);
      // The one place where vertical scrolling is limited, so the cases above may step below 0 or
      // past the end.
      d->list.top = std::clamp(top, 0, d->list.MaxTop(a.w, a.h));
      UpdateScroll(hwnd, d);
      Changed(hwnd, d);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // BeginPaint and EndPaint run even when redrawing is off, because they mark the area as
      // painted; without them WM_PAINT would keep coming back.
      if (d->redraw) PaintItems(hwnd, d, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      EraseControl(hwnd, wParam, CTLCOLOR_LISTBOX);
      // Non-zero tells the system that the background is done.
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterListBoxClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and LBN_DBLCLK depends on it.
  RegisterSystemClass("ListBox", CS_DBLCLKS | CS_PARENTDC, ListBoxProc, 0, 0, 0);
}

}  // namespace win::detail

// The COMBOBOX class: simple, drop-down and drop-down list combo boxes,
// with an EDIT child (id 1001) for the first two. The list is kept in the
// combo box itself; a presenter shows it when dropped.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_text.h"
#include "platform/user/control_painting.h"
#include "platform/user/controls_internal.h"
#include "platform/user/gdi_calls.h"
#include "platform/user/list_model.h"

namespace win::detail {

namespace {

// Runs a combo box as one window that keeps its own list, plus an edit child unless the style is
// the drop-down list. Keys, mouse and messages arrive in ComboProc, or in ComboEditProc for keys
// typed in the edit, and end in a few shared steps: Drop opens and closes the list, SelectQuietly
// changes the selection without notifying, and MoveSelection and UserPick add the notifications.
// All state is in the ComboData attached at WM_NCCREATE. A notification can run program code that
// destroys the window, so the data is often fetched again after one.
constexpr int kEditId = 1001;

// The record lives as long as the window. `suppress` counts nested text changes made by the code,
// so that their EN_CHANGE and EN_UPDATE are not passed on as typing. `droppedHeight` is the field
// and list together, and stays 0 in the simple style, which does not drop.
struct ComboData : ControlData {
  ListModel list;
  HWND edit = 0;
  bool dropped = false;
  bool extendedUi = false;
  bool hasFocus = false;
  int suppress = 0;  // programmatic edit changes in progress
  HFONT font = 0;
  int droppedHeight = 0;
  int fieldHeight = 16;  // the selection field's item (CB_GETITEMHEIGHT -1)
  bool redraw = true;
  // The person's left button is held since a press on the combo box or in
  // its list; the combo box holds the mouse for its shown list.
  bool tracking = false;
  bool captured = false;
  // Past the list's top or bottom with the button held (after the mouse
  // has been in the list), it scrolls on a timer.
  bool enteredList = false;
  bool edgeScrolling = false;
  POINT dragPoint{};
};

constexpr UINT kEdgeTimer = 1;
constexpr UINT kEdgeInterval = 100;

// The edit class's own procedure, taken from the first subclassed edit and shared by every combo
// box, since they all subclass the same class.
WNDPROC g_editProc = nullptr;

// Null when the window is gone or is not a combo box. After a message that may have destroyed the
// window, this call tells whether to go on.
ComboData* Data(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w && w->control ? dynamic_cast<ComboData*>(w->control.get()) : nullptr;
}

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// The low two style bits are a number, not flags: simple, drop-down or drop-down list.
DWORD Kind(HWND hwnd) { return Style(hwnd) & 0x3; }
bool OwnerDraw(HWND hwnd) { return (Style(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

// While redrawing is off nothing shows; turning it on shows it all at once.
void Changed(HWND hwnd) {
  if (ComboData* d = Data(hwnd); d && !d->redraw) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
}

void SetEditText(HWND hwnd, ComboData* d, const std::string& text) {
  if (!d->edit) return;
  // Raised around the WM_SETTEXT so that ComboProc does not report the change as the person's
  // editing.
  ++d->suppress;
  SendMessage(d->edit, WM_SETTEXT, 0, PtrToLParam(text.c_str()));
  // The edit's notifications pass through the combo box, so its data is fetched again before the
  // count is lowered.
  if ((d = Data(hwnd))) {
    // Selects the whole text, so the next typed character replaces it.
    SendMessage(d->edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    --d->suppress;
  }
}

// Where the list shows on the screen: below the field when dropped, below
// the edit in the simple style. Empty when it does not show.
RECT ListArea(HWND hwnd, ComboData* d) {
  RECT r{}, out{};
  GetWindowRect(hwnd, &r);
  if (Kind(hwnd) == CBS_SIMPLE) {
    RECT e{};
    if (d->edit) GetWindowRect(d->edit, &e);
    SetRect(&out, r.left, d->edit ? e.bottom : r.top, r.right, r.bottom);
  } else if (d->dropped) {
    // The list begins at the field's lower edge and ends at the full dropped height. With the
    // field at 100 to 122 and a dropped height of 120 the list is 122 to 220; a dropped height no
    // larger than the field leaves it empty.
    SetRect(&out, r.left, r.bottom, r.right, r.top + std::max<int>(d->droppedHeight, r.bottom - r.top));
  }
  return out;
}

// The list's top item moves as little as it takes to show the selection.
void ShowSelection(HWND hwnd, ComboData* d) {
  RECT a = ListArea(hwnd, d);
  int w = a.right - a.left, h = a.bottom - a.top;
  // A list that is not showing keeps its scroll position; Drop calls this again once it is open.
  if (h <= 0) return;
  d->list.top = std::clamp(d->list.TopShowing(d->list.cur, w, h), 0, std::max(0, d->list.MaxTop(w, h)));
}

// Used for changes the program makes and as the first half of those a person makes. An index
// outside the list clears the selection and empties the edit. No CBN_ message is sent; callers add
// the ones they need.
void SelectQuietly(HWND hwnd, ComboData* d, int index) {
  d->list.cur = d->list.Valid(index) ? index : -1;
  ShowSelection(hwnd, d);
  if (d->edit) {
    std::string text = d->list.Valid(index) && d->list.hasStrings ? d->list.items[static_cast<size_t>(index)].text : "";
    SetEditText(hwnd, d, text);
  }
  Changed(hwnd);
}

// Ends a press, with its edge timer, but leaves the capture to the caller.
void StopTracking(HWND hwnd, ComboData* d) {
  d->tracking = false;
  d->enteredList = false;
  if (d->edgeScrolling) KillTimer(hwnd, kEdgeTimer);
  d->edgeScrolling = false;
}

void Drop(HWND hwnd, bool show) {
  ComboData* d = Data(hwnd);
  // Nothing happens when the list is already in the wanted state, which also stops a handler that
  // closes the list from within a closing notification from looping.
  if (!d || Kind(hwnd) == CBS_SIMPLE || d->dropped == show) return;
  if (show) {
    // Sent before the list shows, so the program can still fill it; the selection is brought into
    // view afterwards.
    SendCommandToParent(hwnd, CBN_DROPDOWN);
    if (!(d = Data(hwnd))) return;
    d->dropped = true;
    ShowSelection(hwnd, d);
    // The shown list has the mouse: a click anywhere else closes it.
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
      SetCapture(hwnd);
      d->captured = true;
    }
  } else {
    // The flag falls before anything is released or sent, so code that runs from here on sees a
    // closed list.
    d->dropped = false;
    StopTracking(hwnd, d);
    // Releases the mouse only if this combo box still holds it, so another window's capture is
    // left alone.
    if (d->captured && GetCapture() == hwnd) ReleaseCapture();
    d->captured = false;
    SendCommandToParent(hwnd, CBN_CLOSEUP);
  }
  if (IsWindow(hwnd)) Changed(hwnd);
}

// A person's choice in the list.
void UserPick(HWND hwnd, int index, bool cancel) {
  ComboData* d = Data(hwnd);
  if (!d) return;
  bool dropdown = Kind(hwnd) != CBS_SIMPLE;
  if (dropdown && !d->dropped) Drop(hwnd, true);
  if (!(d = Data(hwnd))) return;
  if (cancel) {
    // Cancelling reports and closes but leaves the selection as it was.
    SendCommandToParent(hwnd, CBN_SELENDCANCEL);
    if (dropdown) Drop(hwnd, false);
    return;
  }
  if (!d->list.Valid(index)) return;
  // Compared before SelectQuietly overwrites it; choosing the current item again sends no
  // CBN_SELCHANGE.
  bool changed = d->list.cur != index;
  SelectQuietly(hwnd, d, index);
  if (changed) SendCommandToParent(hwnd, CBN_SELCHANGE);
  if (!IsWindow(hwnd)) return;
  SendCommandToParent(hwnd, CBN_SELENDOK);
  if (IsWindow(hwnd) && dropdown) Drop(hwnd, false);
}

// The rows the dropped list shows at once.
int DroppedRows(HWND hwnd, ComboData* d) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // The field's own height comes off first. A dropped height of 120 with a field of 22 leaves 98,
  // and rows of 16 give 6. At least 1 is returned, which keeps page steps above zero.
  int listHeight = d->droppedHeight - (r.bottom - r.top);
  return std::max(1, listHeight / std::max(1, d->list.itemHeight));
}

// Moves the selection to `next` (clamped to the list) as a person's key
// does: the edit shows it and the owner hears CBN_SELCHANGE.
void MoveSelection(HWND hwnd, int next) {
  ComboData* d = Data(hwnd);
  if (!d || d->list.Count() == 0) return;
  next = std::clamp(next, 0, d->list.Count() - 1);
  // At either end the clamp gives back the current item, so a held arrow key sends nothing more.
  if (next == d->list.cur) return;
  SelectQuietly(hwnd, d, next);
  SendCommandToParent(hwnd, CBN_SELCHANGE);
}

void StepSelection(HWND hwnd, int delta) {
  ComboData* d = Data(hwnd);
  if (!d || d->list.Count() == 0) return;
  // With nothing selected, a step in either direction picks the first item.
  MoveSelection(hwnd, d->list.cur < 0 ? 0 : d->list.cur + delta);
}

// Returns true when the key is used up. False lets the caller pass it on: to the edit's own
// procedure from ComboEditProc, or to DefWindowProc from ComboProc.
bool HandleKey(HWND hwnd, WPARAM key) {
  ComboData* d = Data(hwnd);
  if (!d) return false;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  switch (key) {
    case VK_F4:
      // The extended interface has no F4; the down arrow drops instead.
      if (d->extendedUi) return false;
      Drop(hwnd, !d->dropped);
      return true;
    case VK_DOWN:
      // Alt+Down switches the list open or closed; with the extended interface a plain Down opens
      // a closed list. Otherwise it moves the selection, even while the list is closed.
      if (alt || (d->extendedUi && !d->dropped && Kind(hwnd) != CBS_SIMPLE)) {
        Drop(hwnd, !d->dropped);
        return true;
      }
      StepSelection(hwnd, 1);
      return true;
    case VK_UP:
      if (alt) {
        Drop(hwnd, !d->dropped);
        return true;
      }
      StepSelection(hwnd, -1);
      return true;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
      // In the open list (and in a closed drop-down list, which has no
      // edit to take them) they move the selection; a closed edit keeps
      // them for its text.
      if (!d->dropped && Kind(hwnd) != CBS_DROPDOWNLIST) return false;
      if (d->list.Count() == 0) return true;
      // A page is one row less than what shows, so one row stays in view as a guide: 6 rows make a
      // step of 5, and from item 7 Page Down asks for item 12, which MoveSelection clamps to the
      // last one.
      int page = std::max(1, (Kind(hwnd) == CBS_SIMPLE ? d->list.Count() : DroppedRows(hwnd, d)) - 1);
      int cur = d->list.cur < 0 ? 0 : d->list.cur;
      int next = key == VK_HOME ? 0 : key == VK_END ? d->list.Count() - 1 : key == VK_PRIOR ? cur - page : cur + page;
      MoveSelection(hwnd, next);
      return true;
    }
    case VK_RETURN:
      // Used only while the list is open; on a closed one Enter stays available to whoever handles
      // it next.
      if (d->dropped) {
        SendCommandToParent(hwnd, CBN_SELENDOK);
        Drop(hwnd, false);
        return true;
      }
      return false;
    case VK_ESCAPE:
      if (d->dropped) {
        // Closes the list without restoring an earlier selection; the program learns of the cancel
        // from this code.
        SendCommandToParent(hwnd, CBN_SELENDCANCEL);
        Drop(hwnd, false);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// The edit child passes the list keys to its combo box.
LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(hwnd);
  // F4, Up and Down are always offered to the combo box. Enter, Escape and the paging keys are
  // offered only while the list is open, so with it closed Home and End still move the caret.
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
      (wParam == VK_F4 || wParam == VK_UP || wParam == VK_DOWN ||
       ((wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_PRIOR || wParam == VK_NEXT ||
         wParam == VK_HOME || wParam == VK_END) &&
        Data(combo) && Data(combo)->dropped))) {
    // A refused key, such as F4 with the extended interface, goes on to the edit below.
    if (HandleKey(combo, wParam)) return 0;
  }
  if (message == WM_GETDLGCODE) {
    LRESULT code = CallWindowProc(g_editProc, hwnd, message, wParam, lParam);
    ComboData* d = Data(combo);
    // Without this, a dialog would take Enter and Escape for its own buttons while the list is
    // open.
    if (d && d->dropped) code |= DLGC_WANTALLKEYS;
    return code;
  }
  return CallWindowProc(g_editProc, hwnd, message, wParam, lParam);
}

// ---- The mouse ----
// A press on the combo box drops its list and holds the mouse: with the
// button held, the selection follows the mouse over the list; letting go
// over the list chooses, on the combo box leaves the list open for a later
// click, elsewhere cancels. With the list open and the button up, the
// selection stays until a press in the list. The simple style's list
// follows the held button as a single-selection list box does.
enum class Zone { Field, List, Outside };

// Takes a screen point, because the list lies outside the combo box's client area. The list is
// tested first: in the simple style it is inside the window's own rectangle, which would otherwise
// count as the field. The item is filled in only for the list, and callers check it with Valid.
Zone ZoneAt(HWND hwnd, ComboData* d, POINT pt, int* item) {
  *item = -1;
  RECT a = ListArea(hwnd, d);
  if (PtInRect(&a, pt)) {
    *item = d->list.ItemAt(pt.x - a.left, pt.y - a.top, a.right - a.left, a.bottom - a.top);
    return Zone::List;
  }
  RECT r;
  GetWindowRect(hwnd, &r);
  return PtInRect(&r, pt) ? Zone::Field : Zone::Outside;
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
  // Sign extension matters while the mouse is captured: a point 10 pixels above arrives as 0xFFF6
  // and must become -10 before the conversion.
  POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
          static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  ClientToScreen(hwnd, &p);
  return p;
}

// The list closes, chosen from or cancelled.
void EndChoice(HWND hwnd, bool ok) {
  SendCommandToParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) Drop(hwnd, false);
}

void MouseDown(HWND hwnd, POINT pt) {
  ComboData* d = Data(hwnd);
  int item = -1;
  Zone zone = ZoneAt(hwnd, d, pt, &item);
  // The focus moves only if neither the combo box nor its edit has it, so a click on the field
  // does not pull it out of the edit.
  if (zone != Zone::Outside && GetFocus() != hwnd && GetFocus() != d->edit) SetFocus(hwnd);
  // The focus change sends notifications, after which the data may be gone.
  if (!(d = Data(hwnd))) return;
  if (Kind(hwnd) == CBS_SIMPLE) {
    if (zone != Zone::List) return;
    // The simple list has no Drop to take the mouse, so the press captures it here and MouseUp
    // lets it go.
    SetCapture(hwnd);
    d->tracking = true;
    d->enteredList = true;
    if (d->list.Valid(item)) MoveSelection(hwnd, item);
    return;
  }
  if (!d->dropped) {
    Drop(hwnd, true);
    // The program may have destroyed the combo box or closed the list again while handling
    // CBN_DROPDOWN.
    if (!(d = Data(hwnd)) || !d->dropped) return;
    // Drop takes the mouse only for a visible, enabled window, but following a press needs it in
    // any case. `captured` makes Drop release it on closing.
    if (GetCapture() != hwnd) {
      SetCapture(hwnd);
      d->captured = true;
    }
    d->tracking = true;
    return;
  }
  switch (zone) {
    case Zone::List:
      d->tracking = true;
      d->enteredList = true;
      if (d->list.Valid(item)) MoveSelection(hwnd, item);
      return;
    case Zone::Field: Drop(hwnd, false); return;  // a second click closes it again
    case Zone::Outside: EndChoice(hwnd, false); return;
  }
}

void MouseUp(HWND hwnd, POINT pt) {
  ComboData* d = Data(hwnd);
  // A release without a press that began here means nothing.
  if (!d->tracking) return;
  // The press ends before any notification, so a handler or a late timer tick finds no drag in
  // progress.
  StopTracking(hwnd, d);
  int item = -1;
  Zone zone = ZoneAt(hwnd, d, pt, &item);
  if (Kind(hwnd) == CBS_SIMPLE) {
    if (GetCapture() == hwnd) ReleaseCapture();
    // CBN_SELCHANGE has already gone out as the selection followed the mouse; this only confirms
    // the choice.
    if (zone == Zone::List && d->list.Valid(d->list.cur)) SendCommandToParent(hwnd, CBN_SELENDOK);
    return;
  }
  if (zone == Zone::List) EndChoice(hwnd, true);
  else if (zone == Zone::Outside) EndChoice(hwnd, false);
  // On the combo box itself the list stays open, still holding the mouse.
}

// The mouse held above or below the list, once it has been in it: the
// item beyond the edge becomes the selection, the list scrolling to show
// it, and again each tick while the mouse stays there.
void DragPastEdge(HWND hwnd, ComboData* d, POINT pt) {
  RECT a = ListArea(hwnd, d);
  int w = a.right - a.left, h = a.bottom - a.top;
  bool above = pt.y < a.top, below = pt.y >= a.bottom;
  // Until the mouse has been in the list, being outside it is normal: a press on the field starts
  // above a dropped list and must not scroll it.
  bool beyond = d->enteredList && (above || below) && h > 0 && d->list.Count() > 0;
  d->dragPoint = pt;
  // The timer is started or stopped only when the condition changes, so the many moves of a drag
  // do not keep restarting it.
  if (beyond != d->edgeScrolling) {
    if (beyond) SetTimer(hwnd, kEdgeTimer, kEdgeInterval, nullptr);
    else KillTimer(hwnd, kEdgeTimer);
    d->edgeScrolling = beyond;
  }
  if (!beyond) return;
  int first = d->list.top;
  int last = first + d->list.VisibleCount(w, h) - 1;
  // Selects one item past the visible ones. With the top at 3 and 5 rows showing, the last is 7:
  // below the list picks 8 and above it picks 2. Selecting scrolls the list, so the next tick goes
  // one further.
  MoveSelection(hwnd, above ? first - 1 : last + 1);
}

void MouseMove(HWND hwnd, POINT pt, WPARAM keys) {
  ComboData* d = Data(hwnd);
  if (!d->tracking) return;
  if (!(keys & MK_LBUTTON)) {
    // The button came up where the combo box could not see it.
    MouseUp(hwnd, pt);
    return;
  }
  int item = -1;
  if (ZoneAt(hwnd, d, pt, &item) == Zone::List) {
    d->enteredList = true;
    // Back inside the list, the item under the mouse takes over from the timer.
    if (d->edgeScrolling) KillTimer(hwnd, kEdgeTimer);
    d->edgeScrolling = false;
    if (d->list.Valid(item)) MoveSelection(hwnd, item);
    return;
  }
  DragPastEdge(hwnd, d, pt);
}

// The edit child counts as part of the combo box, so focus passing between the two is not reported
// as a loss.
bool FocusInside(HWND combo, HWND focus) { return focus == combo || (focus && GetParent(focus) == combo); }

void FocusEntered(HWND hwnd) {
  ComboData* d = Data(hwnd);
  // hasFocus lets through one CBN_SETFOCUS per stay, however often the focus moves within.
  if (!d || d->hasFocus) return;
  d->hasFocus = true;
  SendCommandToParent(hwnd, CBN_SETFOCUS);
}

void FocusLeft(HWND hwnd, HWND newFocus) {
  ComboData* d = Data(hwnd);
  if (!d || !d->hasFocus || FocusInside(hwnd, newFocus)) return;
  // Cleared before the messages below, so a focus change they cause does not run this twice.
  d->hasFocus = false;
  if (d->dropped) {
    SendCommandToParent(hwnd, CBN_SELENDCANCEL);
    Drop(hwnd, false);
  }
  if (IsWindow(hwnd)) SendCommandToParent(hwnd, CBN_KILLFOCUS);
}

LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboData* d = Data(hwnd);
  // Messages that come before WM_NCCREATE has attached the data get default handling; the other
  // cases can then use d without a check.
  if (!d && message != WM_NCCREATE) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      WindowRecord* w = Find(hwnd);
      // The scroll-bar styles are for the dropped list: the combo box
      // itself has no scroll bars taking room from its client area.
      w->style &= ~(WS_VSCROLL | WS_HSCROLL);
      auto data = std::make_unique<ComboData>();
      data->list.sorted = (w->style & CBS_SORT) != 0;
      // Items hold text unless the list is owner-drawn without CBS_HASSTRINGS; then an item is
      // just the 32-bit value the program passed.
      data->list.hasStrings = !(w->style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ||
                              (w->style & CBS_HASSTRINGS);
      data->list.itemHeight = 16;
      data->list.variable = (w->style & CBS_OWNERDRAWVARIABLE) != 0;
      w->control = std::move(data);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE: {
      if (OwnerDraw(hwnd)) {
        // A variable list measures its selection field now (item -1) and
        // each item as it comes.
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
        mis.itemID = d->list.variable ? 0xFFFFu : 0;
        mis.itemHeight = 16;
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, PtrToLParam(&mis));
        // The parent ran code for WM_MEASUREITEM; if the combo box is gone, creation fails.
        if (!(d = Data(hwnd))) return -1;
        if (mis.itemHeight > 0) d->list.itemHeight = static_cast<int>(mis.itemHeight);
      }
      // The field starts at the list's item height but can be changed on its own later through
      // CB_SETITEMHEIGHT with -1.
      d->fieldHeight = d->list.itemHeight;
      RECT r;
      GetClientRect(hwnd, &r);
      int fieldHeight = d->fieldHeight + 6;
      if (Kind(hwnd) != CBS_DROPDOWNLIST) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ((Style(hwnd) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        // Leaves room for the arrow button, which is as wide as a vertical scroll bar; the simple
        // style has none and gives the edit the full width.
        int editWidth = r.right - (Kind(hwnd) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL));
        HWND edit = CreateWindow("EDIT", "", es, 0, 0, editWidth, fieldHeight, hwnd,
                                 static_cast<HMENU>(kEditId), GetWindowWord(hwnd, GWW_HINSTANCE), nullptr);
        // Creating the child sends messages through the parent, so the data is fetched again
        // before the handle is stored.
        if (!(d = Data(hwnd))) return -1;
        d->edit = edit;
        if (edit) {
          WNDPROC old = SubclassWindow(edit, ComboEditProc);
          if (!g_editProc) g_editProc = old;
        }
      }
      if (Kind(hwnd) != CBS_SIMPLE) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // The height asked for at creation covers field and list. It is remembered before the
        // window shrinks to the field alone: created 120 high with 16-pixel items, the window
        // becomes 22 and keeps 120 for the list.
        d->droppedHeight = wr.bottom - wr.top;
        SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_DESTROY:
      if (OwnerDraw(hwnd)) d->list.Reset(hwnd, ODT_COMBOBOX, true);
      return 0;
    case WM_COMMAND:
      // Edit notifications carry the child in the low word and the code in the high word; a
      // message from another window is ignored.
      if (LOWORD(static_cast<DWORD>(lParam)) == d->edit && d->edit) {
        WORD code = HIWORD(static_cast<DWORD>(lParam));
        switch (code) {
          case EN_CHANGE:
            if (!d->suppress) SendCommandToParent(hwnd, CBN_EDITCHANGE);
            break;
          case EN_UPDATE:
            if (!d->suppress) SendCommandToParent(hwnd, CBN_EDITUPDATE);
            break;
          case EN_SETFOCUS: FocusEntered(hwnd); break;
          case EN_KILLFOCUS: FocusLeft(hwnd, GetFocus()); break;
          case EN_ERRSPACE: SendCommandToParent(hwnd, CBN_ERRSPACE); break;
          default: break;
        }
      }
      return 0;
    case CBM_USERPICK:
      // wParam is the item and lParam 1 means cancel.
      UserPick(hwnd, static_cast<int16_t>(wParam), lParam == 1);
      return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      // A list with strings reads lParam as text, one without keeps it as the item's data.
      const char* text = d->list.hasStrings ? LParamTo<const char>(lParam) : nullptr;
      DWORD data = d->list.hasStrings ? 0 : static_cast<DWORD>(lParam);
      int index = message == CB_ADDSTRING ? d->list.Add(hwnd, ODT_COMBOBOX, text ? text : "", data)
                                          : d->list.Insert(static_cast<int16_t>(wParam), text ? text : "", data);
      // A variable list asks the parent for the height of the new item at the index it was given,
      // starting from the default height.
      if (d->list.variable) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
        mis.itemID = static_cast<UINT>(index);
        mis.itemHeight = static_cast<UINT>(d->list.itemHeight);
        mis.itemData = static_cast<DWORD>(lParam);  // the text, for a list with strings
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, PtrToLParam(&mis));
        // The item is already in the list, so its index is still the right answer even if the
        // window went away while being measured.
        if (!(d = Data(hwnd))) return index;
        // Rechecked because the parent may have changed the list while answering. Heights above
        // 255 are cut to 255, the same limit that CB_SETITEMHEIGHT enforces by refusing.
        if (d->list.Valid(index) && mis.itemHeight > 0)
          d->list.items[static_cast<size_t>(index)].height = static_cast<int>(std::min<UINT>(mis.itemHeight, 255));
      }
      Changed(hwnd);
      return index;
    }
    case CB_DELETESTRING: {
      int r = d->list.Delete(hwnd, ODT_COMBOBOX, OwnerDraw(hwnd), static_cast<int16_t>(wParam));
      if (IsWindow(hwnd)) Changed(hwnd);
      return r < 0 ? CB_ERR : r;
    }
    case CB_RESETCONTENT:
      d->list.Reset(hwnd, ODT_COMBOBOX, OwnerDraw(hwnd));
      if ((d = Data(hwnd)) && d->edit) SetEditText(hwnd, d, "");
      if (IsWindow(hwnd)) Changed(hwnd);
      return CB_OKAY;
    case CB_GETCOUNT:
      return d->list.Count();
    case CB_GETCURSEL:
      return d->list.Valid(d->list.cur) ? d->list.cur : CB_ERR;
    case CB_SETCURSEL: {
      int i = static_cast<int16_t>(wParam);
      SelectQuietly(hwnd, d, i);
      // An index such as -1 clears the selection and still returns CB_ERR.
      return d->list.Valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
      return CopyItemText(d->list, static_cast<int16_t>(wParam), LParamTo<char>(lParam));
    case CB_GETLBTEXTLEN: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return CB_ERR;
      // An item without text counts as 4 bytes, the size of its 32-bit data.
      return d->list.hasStrings ? static_cast<LRESULT>(d->list.items[static_cast<size_t>(i)].text.size()) : 4;
    }
    case CB_SETITEMDATA: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return CB_ERR;
      d->list.items[static_cast<size_t>(i)].data = static_cast<DWORD>(lParam);
      return CB_OKAY;
    }
    case CB_GETITEMDATA: {
      int i = static_cast<int16_t>(wParam);
      if (!d->list.Valid(i)) return CB_ERR;
      return static_cast<LRESULT>(d->list.items[static_cast<size_t>(i)].data);
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
      int start = static_cast<int16_t>(wParam);
      int found = -1;
      if (d->list.hasStrings) {
        const char* text = LParamTo<const char>(lParam);
        found = d->list.Find(start, text ? text : "", message == CB_FINDSTRINGEXACT);
      } else {
        // Without strings there is no text to compare, so the item whose data equals lParam is the
        // match.
        for (int i = 0; i < d->list.Count() && found < 0; ++i)
          if (d->list.items[static_cast<size_t>(i)].data == static_cast<DWORD>(lParam)) found = i;
      }
      if (found < 0) return CB_ERR;
      // No CBN_SELCHANGE follows: the program asked for this change itself.
      if (message == CB_SELECTSTRING) SelectQuietly(hwnd, d, found);
      return found;
    }
    case CB_GETITEMHEIGHT: {
      // -1 is the selection field; a variable list answers per item.
      int i = static_cast<int16_t>(wParam);
      if (i == -1) return d->fieldHeight;
      if (!d->list.variable) return d->list.itemHeight;
      if (!d->list.Valid(i)) return d->list.Count() == 0 ? d->list.itemHeight : CB_ERR;
      return d->list.ItemHeight(i);
    }
    case CB_SETITEMHEIGHT: {
      int i = static_cast<int16_t>(wParam);
      int height = LOWORD(static_cast<DWORD>(lParam));
      if (height == 0 || height > 255) return CB_ERR;
      if (i == -1) {
        d->fieldHeight = height;
      } else if (d->list.variable) {
        if (!d->list.Valid(i)) return CB_ERR;
        d->list.items[static_cast<size_t>(i)].height = height;
      } else {
        d->list.itemHeight = height;
      }
      Changed(hwnd);
      return CB_OKAY;
    }
    case WM_SETREDRAW:
      d->redraw = wParam != 0;
      if (d->redraw) Changed(hwnd);
      return 0;
    case CB_SHOWDROPDOWN:
      Drop(hwnd, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return d->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = LParamTo<RECT>(lParam);
      if (r) {
        GetWindowRect(hwnd, r);
        // Gives the size with the list open whether or not it is. In the simple style the stored
        // height is 0 and the window's own rectangle stands.
        if (d->droppedHeight) r->bottom = static_cast<int16_t>(r->top + d->droppedHeight);
      }
      return CB_OKAY;
    }
    case CB_SETEXTENDEDUI:
      d->extendedUi = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return d->extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT:
      if (!d->edit) return CB_ERR;
      SendMessage(d->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!d->edit) return CB_ERR;
      return SendMessage(d->edit, EM_GETSEL, 0, 0);
    case CB_SETEDITSEL:
      if (!d->edit) return CB_ERR;
      SendMessage(d->edit, EM_SETSEL, 0, lParam);
      return TRUE;
    case CB_DIR:
      return CB_ERR;
    case WM_SETTEXT: {
      const char* text = LParamTo<const char>(lParam);
      if (d->edit) {
        SetEditText(hwnd, d, text ? text : "");
        return TRUE;
      }
      // A drop-down list has no free text, so setting the text selects the item that matches it in
      // full and fails when there is none.
      int found = d->list.Find(-1, text ? text : "", true);
      if (found < 0) return CB_ERR;
      SelectQuietly(hwnd, d, found);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (d->edit) return SendMessage(d->edit, WM_GETTEXT, wParam, lParam);
      char* buffer = LParamTo<char>(lParam);
      if (!buffer || wParam == 0) return 0;
      std::string t = d->list.Valid(d->list.cur) && d->list.hasStrings ? d->list.items[static_cast<size_t>(d->list.cur)].text : "";
      // One byte is kept for the terminator: "Apple" with a wParam of 4 copies "App" and returns
      // 3.
      size_t n = std::min<size_t>(wParam - 1u, t.size());
      std::memcpy(buffer, t.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      if (d->edit) return SendMessage(d->edit, WM_GETTEXTLENGTH, 0, 0);
      return d->list.Valid(d->list.cur) ? static_cast<LRESULT>(d->list.items[static_cast<size_t>(d->list.cur)].text.size()) : 0;
    }
    case WM_SETFOCUS:
      if (d->edit) {
        // The edit takes the focus and its EN_SETFOCUS then reaches FocusEntered, so nothing is
        // reported at this point.
        SetFocus(d->edit);
      } else {
        FocusEntered(hwnd);
        Changed(hwnd);
      }
      return 0;
    case WM_KILLFOCUS:
      FocusLeft(hwnd, wParam);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (d->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (HandleKey(hwnd, wParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      // Typing selects only in a drop-down list with strings; with an edit the characters belong
      // there, and control characters are dropped.
      if (d->edit || !d->list.hasStrings || wParam < 32) return 0;
      // Searches by first letter from the current item, so that repeating a letter can move on to
      // another match.
      int found = d->list.Find(d->list.cur, std::string(1, static_cast<char>(wParam)), false);
      if (found >= 0 && found != d->list.cur) {
        SelectQuietly(hwnd, d, found);
        SendCommandToParent(hwnd, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      MouseDown(hwnd, ScreenPoint(hwnd, lParam));
      return 0;
    case WM_LBUTTONDBLCLK: {
      // A quick second click drops or closes again; on an item of the
      // simple style's list it is a double click on the item.
      POINT pt = ScreenPoint(hwnd, lParam);
      int item = -1;
      // Worked out before MouseDown, which may scroll the list or let the program change it.
      bool onItem = Kind(hwnd) == CBS_SIMPLE && ZoneAt(hwnd, d, pt, &item) == Zone::List && d->list.Valid(item);
      MouseDown(hwnd, pt);
      if (onItem && IsWindow(hwnd)) SendCommandToParent(hwnd, CBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE:
      MouseMove(hwnd, ScreenPoint(hwnd, lParam), wParam);
      return 0;
    case WM_TIMER:
      // A tick that arrives after the drag has ended is ignored.
      if (wParam == kEdgeTimer && d->tracking && d->edgeScrolling) DragPastEdge(hwnd, d, d->dragPoint);
      return 0;
    case WM_LBUTTONUP:
      MouseUp(hwnd, ScreenPoint(hwnd, lParam));
      return 0;
    case WM_CANCELMODE:
      StopTracking(hwnd, d);
      // An open list is cancelled, and Drop releases the mouse; the other branch is for a drag in
      // the simple style's list.
      if (d->dropped) EndChoice(hwnd, false);
      else if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETFONT:
      d->font = wParam;
      if (d->edit) SendMessage(d->edit, WM_SETFONT, wParam, lParam);
      // The edit handled a message in between, so the data is checked before going on.
      if (!(d = Data(hwnd))) return 0;
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      if (Presenter().controlChanged) Presenter().controlChanged(hwnd);
      return 0;
    case WM_GETFONT:
      return d->font;
    case WM_ENABLE:
      if (d->edit) EnableWindow(d->edit, static_cast<BOOL>(wParam));
      Changed(hwnd);
      return 0;
    case WM_ERASEBKGND:
      EraseControl(hwnd, wParam, CTLCOLOR_LISTBOX);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // For an owner-drawn drop-down list the parent paints the field. No selection is passed as
      // item 0xFFFF with data 0, and the rectangle stops short of the arrow button.
      if (OwnerDraw(hwnd) && Kind(hwnd) == CBS_DROPDOWNLIST) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetWindowWord(hwnd, GWW_ID));
        dis.itemID = d->list.Valid(d->list.cur) ? static_cast<UINT>(d->list.cur) : 0xFFFF;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (GetFocus() == hwnd ? (ODS_SELECTED | ODS_FOCUS) : 0) |
                        (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        RECT r;
        GetClientRect(hwnd, &r);
        r.right = static_cast<int16_t>(r.right - GetSystemMetrics(SM_CXVSCROLL));
        dis.rcItem = r;
        dis.itemData = d->list.Valid(d->list.cur) ? d->list.items[static_cast<size_t>(d->list.cur)].data : 0;
        SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, PtrToLParam(&dis));
      } else if (Kind(hwnd) == CBS_DROPDOWNLIST) {
        PrepareControlDC(hwnd, dc, CTLCOLOR_LISTBOX, d->font);
        RECT r;
        GetClientRect(hwnd, &r);
        r.right = static_cast<int16_t>(r.right - GetSystemMetrics(SM_CXVSCROLL));
        if (d->list.Valid(d->list.cur) && d->list.hasStrings) {
          const std::string& t = d->list.items[static_cast<size_t>(d->list.cur)].text;
          bool focused = GetFocus() == hwnd;
          COLORREF old = 0;
          RECT f = r;
          // The highlight and the text stay 2 pixels inside the field's edge.
          InflateRect(&f, -2, -2);
          if (focused) {
            HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &f, b);
            DeleteObject(b);
            // The old colour is put back after the text, so the highlight colour does not carry
            // over to what is drawn next.
            old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
          }
          RECT tr = f;
          tr.left = static_cast<int16_t>(tr.left + 2);
          DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
          if (focused) SetTextColor(dc, old);
        }
      }
      // Drawn last and for both dropping styles; in the plain drop-down the rest of the field is
      // the edit child, which paints itself.
      if (Kind(hwnd) != CBS_SIMPLE) {
        RECT r;
        GetClientRect(hwnd, &r);
        RECT button{static_cast<int16_t>(r.right - GetSystemMetrics(SM_CXVSCROLL)), r.top, r.right, r.bottom};
        DrawArrowBox(dc, button, 1);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Has a side effect: it scrolls the list so that the item shows, then gives its place on the
// screen. It fails for an invalid index or when the list is not showing.
bool ComboListItemScreenRect(HWND combo, int index, RECT* out) {
  ComboData* d = Data(combo);
  if (!d || !out || !d->list.Valid(index)) return false;
  RECT a = ListArea(combo, d);
  int w = a.right - a.left, h = a.bottom - a.top;
  if (h <= 0 || w <= 0) return false;
  d->list.top = std::clamp(d->list.TopShowing(index, w, h), 0, std::max(0, d->list.MaxTop(w, h)));
  RECT r = d->list.ItemRect(index, w, h);
  OffsetRect(&r, a.left, a.top);
  // An item that is only partly visible is cut at the list's lower edge, so the rectangle does not
  // reach past the list.
  r.bottom = std::min(r.bottom, a.bottom);
  *out = r;
  return true;
}

bool ComboListScreenRect(HWND combo, RECT* out) {
  ComboData* d = Data(combo);
  if (!d || !out) return false;
  *out = ListArea(combo, d);
  // A closed list gives an empty rectangle and therefore false.
  return out->bottom > out->top;
}

void RegisterComboBoxClass() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, from which CBN_DBLCLK is made.
  RegisterSystemClass("ComboBox", CS_DBLCLKS | CS_PARENTDC, ComboProc, 0, 0, 0);
}

}  // namespace win::detail

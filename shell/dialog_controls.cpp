/*
 * Lets the code behind a dialog reach its controls by id alone. Dialog takes the window from the
 * current dialog frame, Item finds the control in it, and the calls work on that handle, so they
 * act on whichever dialog is current at that moment. Without a dialog or control, reads give 0, -1
 * or an empty text and changes have no effect. List and combo calls turn the error codes of the
 * messages into 0 or -1. Texts handed out as copies come from malloc and belong to the caller.
 */
#include "shell/dialog_controls.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/user.h"
#include "shell/dialog_runner.h"

namespace shell {

namespace {

using namespace win;

HWND Dialog() {
  DialogFrame* frame = GetCurrentDialogFrame();
  return frame ? frame->dialog : 0;
}

HWND Item(uint16_t id) {
  HWND dialog = Dialog();
  return dialog ? GetDlgItem(dialog, id) : 0;
}

// A missing control gives LB_ERR, so callers handle it by the same test as a message that failed.
LRESULT Send(uint16_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  HWND item = Item(id);
  if (!item) return LB_ERR;
  return SendMessage(item, message, wParam, lParam);
}

// The combo box codes CB_ERR and CB_ERRSPACE have the same values, -1 and -2, so this test serves
// both kinds of control.
bool Failed(LRESULT r) { return r == LB_ERR || r == LB_ERRSPACE; }

// The copy is made with malloc, so it must be released with free; it is null when memory runs out.
char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Quiet for the duration of a programmatic change.
struct Quiet {
  // The flag is not counted: the first Quiet to end switches it off, so two of them should not be
  // nested.
  Quiet() { SetDialogQuiet(true); }
  ~Quiet() { SetDialogQuiet(false); }
};

}  // namespace

void CheckRadioControl(uint16_t first, uint16_t last, uint16_t id) {
  if (HWND d = Dialog()) CheckRadioButton(d, first, last, id);
}

void CheckControl(uint16_t id, uint16_t state) {
  if (HWND d = Dialog()) CheckDlgButton(d, id, state);
}

uint16_t IsControlChecked(uint16_t id) {
  HWND d = Dialog();
  return d ? static_cast<uint16_t>(IsDlgButtonChecked(d, id)) : 0;
}

uint16_t FindCheckedControl(uint16_t first, uint16_t last) {
  // The counter is wider than the ids so that the loop also ends when last is 65535; a 16-bit
  // counter would wrap to 0 and go on.
  for (uint32_t id = first; id <= last; ++id)
    if (Item(static_cast<uint16_t>(id)) && IsControlChecked(static_cast<uint16_t>(id)))
      return static_cast<uint16_t>(id);
  return 0;
}

// The buffer is made an empty string before the dialog is looked up, so it is readable even when 0
// comes back.
int16_t GetControlText(uint16_t id, char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  HWND d = Dialog();
  return d ? static_cast<int16_t>(GetDlgItemText(d, id, buffer, size)) : 0;
}

// The buffer must hold at least 256 bytes, the terminator included.
int16_t GetControlString(uint16_t id, char* buffer) { return GetControlText(id, buffer, 256); }

int16_t GetControlTextLength(uint16_t id) {
  HWND item = Item(id);
  return item ? static_cast<int16_t>(GetWindowTextLength(item)) : 0;
}

// The edit control sends its change notification during the call itself, so the quiet flag covers
// it; SetControlTextNotify lets it through.
int16_t SetControlText(uint16_t id, const char* text) {
  Quiet quiet;
  return SetControlTextNotify(id, text);
}

int16_t SetControlTextNotify(uint16_t id, const char* text) {
  HWND d = Dialog();
  if (!d) return 0;
  SetDlgItemText(d, id, text ? text : "");
  return static_cast<int16_t>(text ? std::strlen(text) : 0);
}

int16_t InsertControlText(uint16_t id, const char* text) {
  HWND edit = Item(id);
  if (!edit || !text) return 0;
  Quiet quiet;
  DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  WORD start = LOWORD(sel), end = HIWORD(sel);
  WORD length = static_cast<WORD>(std::strlen(text));
  // Collapsing the selection to its start makes EM_REPLACESEL insert instead of overwriting. With
  // 3 to 5 selected, inserting "ab" puts it at 3 and then selects 5 to 7, the same characters as
  // before.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start, start));
  SendMessage(edit, EM_REPLACESEL, 0, PtrToLParam(text));
  SendMessage(edit, EM_SETSEL, 0,
              MAKELPARAM(static_cast<WORD>(start + length), static_cast<WORD>(end + length)));
  return static_cast<int16_t>(length);
}

void GetControlSelection(uint16_t id, int16_t* start, int16_t* end) {
  HWND edit = Item(id);
  DWORD sel = edit ? static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)) : 0;
  if (start) *start = static_cast<int16_t>(LOWORD(sel));
  if (end) *end = static_cast<int16_t>(HIWORD(sel));
}

void SelectControlText(uint16_t id, int16_t start, int16_t end) {
  if (HWND edit = Item(id))
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end)));
}

int16_t GetControlInt(uint16_t id) {
  HWND d = Dialog();
  if (!d) return 0;
  BOOL ok = FALSE;
  // A text that is not a number gives 0, and since ok is not passed on, the caller cannot tell it
  // from a real 0.
  return static_cast<int16_t>(GetDlgItemInt(d, id, &ok, TRUE));
}

void SetControlInt(uint16_t id, int16_t value) {
  if (HWND d = Dialog()) SetDlgItemInt(d, id, static_cast<UINT>(static_cast<uint16_t>(value)), TRUE);
}

// EnableWindow reports the earlier state, so 1 means the control was disabled before this call,
// not that enabling it worked.
int16_t EnableControl(uint16_t id) {
  HWND item = Item(id);
  return item ? static_cast<int16_t>(EnableWindow(item, TRUE) ? 1 : 0) : 0;
}

// Here too 1 means that the control was already disabled.
int16_t DisableControl(uint16_t id) {
  HWND item = Item(id);
  return item ? static_cast<int16_t>(EnableWindow(item, FALSE) ? 1 : 0) : 0;
}

int16_t SetControlEnabled(uint16_t id, int16_t enabled) {
  if (enabled)
    EnableControl(id);
  else
    DisableControl(id);
  return 1;
}

void ShowControl(uint16_t id, int16_t show) {
  if (HWND item = Item(id)) ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void FocusControl(uint16_t id) {
  if (HWND item = Item(id)) SetFocus(item);
}

uint16_t GetLastFocusedEdit() {
  DialogFrame* frame = GetCurrentDialogFrame();
  return frame ? frame->lastFocusedEdit : 0;
}

int16_t GetScrollControlPos(uint16_t id) {
  HWND item = Item(id);
  return item ? static_cast<int16_t>(GetScrollPos(item, SB_CTL)) : 0;
}

void SetScrollControlPos(uint16_t id, int16_t position) {
  if (HWND item = Item(id)) SetScrollPos(item, SB_CTL, position, TRUE);
}

void SetScrollControlRange(uint16_t id, int16_t min, int16_t max) {
  if (HWND item = Item(id)) SetScrollRange(item, SB_CTL, min, max, TRUE);
}

void GetScrollControlRange(uint16_t id, int16_t* min, int16_t* max) {
  int lo = 0, hi = 0;
  if (HWND item = Item(id)) GetScrollRange(item, SB_CTL, &lo, &hi);
  if (min) *min = static_cast<int16_t>(lo);
  if (max) *max = static_cast<int16_t>(hi);
}

// Works on the scroll bars that belong to a window, unlike the SB_CTL calls above, which address
// scroll bar controls. For a range both min and max are used; a position travels through max alone
// and min is ignored. Setting with a null pointer uses 0.
void AccessScrollControl(uint16_t id, int16_t set, int16_t vertical, int16_t range, int16_t* min,
                         int16_t* max) {
  HWND item = Item(id);
  if (!item) return;
  int bar = vertical ? SB_VERT : SB_HORZ;
  if (range) {
    if (set) {
      SetScrollRange(item, bar, min ? *min : 0, max ? *max : 0, TRUE);
    } else {
      int lo = 0, hi = 0;
      GetScrollRange(item, bar, &lo, &hi);
      if (min) *min = static_cast<int16_t>(lo);
      if (max) *max = static_cast<int16_t>(hi);
    }
  } else if (set) {
    SetScrollPos(item, bar, max ? *max : 0, TRUE);
  } else if (max) {
    *max = static_cast<int16_t>(GetScrollPos(item, bar));
  }
}

void GetControlClientRect(uint16_t id, RECT* rect) {
  if (!rect) return;
  SetRectEmpty(rect);
  if (HWND item = Item(id)) GetClientRect(item, rect);
}

void MoveCurrentDialog(int16_t dx, int16_t dy) {
  HWND d = Dialog();
  if (!d) return;
  RECT r{};
  GetWindowRect(d, &r);
  MoveWindow(d, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, FALSE);
}

// These accept a call and do nothing. The fixed results let a caller that tests them carry on: 1
// from the setup calls, 0 only from IgnoreDialogCallFalse.
void IgnoreDialogItem(uint16_t) {}
void IgnoreFrameItem(uint16_t) {}
int16_t IgnoreTextFieldSetup(uint16_t) { return 1; }
void IgnoreScrollSetup(uint16_t) {}
int16_t IgnoreListSetup(uint16_t) { return 1; }
int16_t IgnoreListSelectionMode(uint16_t, int16_t) { return 1; }
int16_t IgnoreComboSetup(uint16_t) { return 1; }
int16_t IgnoreDialogCallTrue() { return 1; }
int16_t IgnoreDialogCallFalse() { return 0; }
void IgnoreDialogCall() {}

// ---- List boxes ----

int16_t AddListItem(uint16_t id, const char* text, int16_t mode, int16_t* index) {
  // Mode 1 leaves the place to the list box, which sorts if it has that style. Other modes insert
  // at *index, or at the end when index is null, because -1 means the end. Afterwards *index holds
  // the place the item really got.
  LRESULT r = mode == 1 ? Send(id, LB_ADDSTRING, 0, PtrToLParam(text ? text : ""))
                        : Send(id, LB_INSERTSTRING, static_cast<WPARAM>(index ? *index : -1),
                               PtrToLParam(text ? text : ""));
  if (Failed(r)) return 0;
  if (index) *index = static_cast<int16_t>(r);
  return 1;
}

int16_t DeleteListItem(uint16_t id, int16_t index) {
  return Failed(Send(id, LB_DELETESTRING, static_cast<WPARAM>(index))) ? 0 : 1;
}

// On entry *max is the number of characters wanted without the terminator, so the buffer needs
// *max + 1 bytes. With *max 4, "Region" arrives as "Regi" and *max stays 4, while "Box" sets it to
// 3. A shortened text still returns 1.
int16_t GetListItemText(uint16_t id, int16_t index, int16_t* max, char* buffer) {
  if (!max || !buffer || *max < 0) return 0;
  buffer[0] = 0;
  LRESULT length = Send(id, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (Failed(length)) return 0;
  // LB_GETTEXT takes no size and writes the whole text, so it goes into a string of the full
  // length first and never straight into the caller's buffer.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (Failed(Send(id, LB_GETTEXT, static_cast<WPARAM>(index), PtrToLParam(text.data()))))
    return 0;
  text.resize(static_cast<size_t>(length));
  if (length <= *max) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *max = static_cast<int16_t>(length);
  } else {
    std::memcpy(buffer, text.data(), static_cast<size_t>(*max));
    buffer[*max] = 0;
  }
  return 1;
}

int16_t GetAllListItems(uint16_t id, char*** array) {
  if (!array) return 0;
  *array = nullptr;
  LRESULT count = Send(id, LB_GETCOUNT);
  if (Failed(count)) return 0;
  // The extra zeroed element ends the array with a null pointer, which FreeListItems needs to find
  // the end.
  auto** out = static_cast<char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*)));
  if (!out) return 0;
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = Send(id, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    std::string text(length >= 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (Failed(length) || Failed(Send(id, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(text.data()))) ||
        !(out[i] = CopyText(text.c_str()))) {
      // When item i fails, the copies 0 to i - 1 and the array are released, and the caller's
      // pointer stays null: the result is all items or none.
      for (LRESULT j = 0; j < i; ++j) std::free(out[j]);
      std::free(out);
      return 0;
    }
  }
  *array = out;
  return 1;
}

void FreeListItems(uint16_t, char*** array) {
  if (!array || !*array) return;
  for (char** p = *array; *p; ++p) std::free(*p);
  std::free(*array);
  *array = nullptr;
}

int16_t SelectListItem(uint16_t id, int16_t index, int16_t state) {
  // State -128 is for single-selection lists; other values go to LB_SETSEL, which works only on
  // multiple-selection lists.
  LRESULT r = state == -128
                  ? Send(id, LB_SETCURSEL, static_cast<WPARAM>(index))
                  : Send(id, LB_SETSEL, static_cast<WPARAM>(state),
                         MAKELPARAM(static_cast<WORD>(index), 0));
  // Clearing the selection with index -1 makes LB_SETCURSEL return LB_ERR although it worked, so
  // that case counts as success.
  return Failed(r) && index != -1 ? 0 : 1;
}

int16_t IsListItemSelected(uint16_t id, int16_t index) {
  LRESULT r = Send(id, LB_GETSEL, static_cast<WPARAM>(index));
  return Failed(r) ? 0 : static_cast<int16_t>(r);
}

int16_t GetListItemCount(uint16_t id, int16_t* count) {
  LRESULT r = Send(id, LB_GETCOUNT);
  if (Failed(r)) return 0;
  if (count) *count = static_cast<int16_t>(r);
  return 1;
}

int16_t GetFirstSelectedListItem(uint16_t id) {
  LRESULT count = Send(id, LB_GETCOUNT);
  if (Failed(count)) return -1;
  for (LRESULT i = 0; i < count; ++i)
    if (Send(id, LB_GETSEL, static_cast<WPARAM>(i)) > 0) return static_cast<int16_t>(i);
  return -1;
}

int16_t SetListRedraw(uint16_t id, int16_t redraw) {
  HWND item = Item(id);
  if (!item) return 1;
  SendMessage(item, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
  InvalidateRect(item, nullptr, TRUE);
  return 1;
}

int16_t DeleteAllListItems(uint16_t id) {
  LRESULT count = Send(id, LB_GETCOUNT);
  if (Failed(count)) return 1;
  SetListRedraw(id, 0);
  // Deleting from the end keeps the indexes of the remaining items valid. Redrawing is off
  // meanwhile, so the list is painted once.
  for (LRESULT i = count - 1; i >= 0; --i) Send(id, LB_DELETESTRING, static_cast<WPARAM>(i));
  SetListRedraw(id, 1);
  return 1;
}

int16_t ClearList(uint16_t id) { return DeleteAllListItems(id); }

void SetListTopIndex(uint16_t id, int16_t index) {
  Send(id, LB_SETTOPINDEX, static_cast<WPARAM>(index));
}

int16_t GetListTopIndex(uint16_t id) {
  LRESULT r = Send(id, LB_GETTOPINDEX);
  return Failed(r) ? -1 : static_cast<int16_t>(r);
}

// ---- Combo boxes ----

int16_t AddComboItem(uint16_t id, int16_t* index, const char* text) {
  HWND combo = Item(id);
  if (!combo) return -1;
  LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
  if (Failed(count)) return -1;
  int16_t at = index ? *index : -1;
  LRESULT r;
  // No index, a negative one, or 0 in an empty list leaves the place to the combo box. With three
  // entries, 3 inserts at the end and 4 is refused with -1.
  if (at < 0 || (at == 0 && count == 0))
    r = SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(text ? text : ""));
  else if (at > count)
    return -1;
  else
    r = SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(at), PtrToLParam(text ? text : ""));
  SetFocus(combo);
  return Failed(r) ? -1 : static_cast<int16_t>(r);
}

int16_t AddComboItems(uint16_t id, int16_t* index, const char* const* texts, int16_t count) {
  int16_t result = -1;
  // Only the result of the last text is returned, so an earlier failure does not show; without
  // texts it is -1.
  for (int16_t i = 0; texts && i < count; ++i) result = AddComboItem(id, index, texts[i]);
  return result;
}

int16_t GetComboCount(uint16_t id) {
  HWND combo = Item(id);
  if (!combo) return -1;
  return static_cast<int16_t>(SendMessage(combo, CB_GETCOUNT, 0, 0));
}

int16_t GetComboSelection(uint16_t id) {
  HWND combo = Item(id);
  if (!combo) return -1;
  LRESULT r = SendMessage(combo, CB_GETCURSEL, 0, 0);
  return Failed(r) ? -1 : static_cast<int16_t>(r);
}

// *copy gets an allocated empty string before anything can fail, so the caller frees it after a 0
// as well. Index -1 reads the combo box's own text instead of a list entry. An empty text also
// counts as 0.
int16_t GetComboItemText(uint16_t id, int16_t index, char** copy) {
  if (!copy) return 0;
  *copy = CopyText("");
  HWND combo = Item(id);
  if (!combo) return 0;
  std::string text;
  if (index == -1) {
    int length = GetWindowTextLength(combo);
    text.assign(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(combo, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
  } else {
    LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (Failed(length)) return 0;
    text.assign(static_cast<size_t>(length) + 1, '\0');
    if (Failed(SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), PtrToLParam(text.data()))))
      return 0;
    text.resize(static_cast<size_t>(length));
  }
  if (text.empty()) return 0;
  char* full = CopyText(text);
  if (!full) return 0;
  std::free(*copy);
  *copy = full;
  return 1;
}

int16_t FindComboItem(uint16_t id, const char* text) {
  HWND combo = Item(id);
  if (!combo || !text) return -1;
  LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (Failed(length)) continue;
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), PtrToLParam(entry.data()));
    // The comparison is exact and respects case, which CB_FINDSTRINGEXACT would not do.
    if (std::strcmp(entry.c_str(), text) == 0) return static_cast<int16_t>(i);
  }
  return -1;
}

int16_t SelectComboItem(uint16_t id, int16_t index) {
  HWND combo = Item(id);
  if (!combo) return 0;
  LRESULT r = SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return Failed(r) && index != -1 ? 0 : 1;
}

int16_t DeleteComboItem(uint16_t id, int16_t index) {
  HWND combo = Item(id);
  if (!combo) return 0;
  LRESULT r = SendMessage(combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (Failed(r)) return 0;
  SetFocus(combo);
  // The entry that moved up into the freed place becomes the selected one. After deleting the last
  // entry there is none, and the selection is cleared.
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return 1;
}

int16_t DeleteComboItemByText(uint16_t id, const char* text) {
  int16_t index = FindComboItem(id, text);
  return index < 0 ? 0 : DeleteComboItem(id, index);
}

int16_t ClearCombo(uint16_t id) {
  HWND combo = Item(id);
  if (!combo) return 0;
  while (SendMessage(combo, CB_GETCOUNT, 0, 0) > 0) {
    // If a deletion fails the count no longer falls, so without this exit the loop would never
    // end; the return value then reports 0.
    if (Failed(SendMessage(combo, CB_DELETESTRING, 0, 0))) break;
    SetFocus(combo);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
  }
  return SendMessage(combo, CB_GETCOUNT, 0, 0) == 0 ? 1 : 0;
}

}  // namespace shell

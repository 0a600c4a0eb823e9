// Control operations on the current runner dialog, addressing its items by
// item id alone; the list-box and combo-box operations built on them; and
// the placeholders that accept their calls and do nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// ---- Buttons, texts, numbers ----
void CheckRadioControl(uint16_t first, uint16_t last, uint16_t id);
void CheckControl(uint16_t id, uint16_t state);
uint16_t IsControlChecked(uint16_t id);
uint16_t FindCheckedControl(uint16_t first, uint16_t last);
int16_t GetControlText(uint16_t id, char* buffer, int16_t size);
// At most 255 characters; the buffer holds 256 bytes.
int16_t GetControlString(uint16_t id, char* buffer);
int16_t GetControlTextLength(uint16_t id);
// Sets the text quietly: the handler sees the edit's notifications as 273.
int16_t SetControlText(uint16_t id, const char* text);
int16_t SetControlTextNotify(uint16_t id, const char* text);
// Inserts in front of the edit's selection, which stays selected (moved).
int16_t InsertControlText(uint16_t id, const char* text);
void GetControlSelection(uint16_t id, int16_t* start, int16_t* end);
void SelectControlText(uint16_t id, int16_t start, int16_t end);
int16_t GetControlInt(uint16_t id);
void SetControlInt(uint16_t id, int16_t value);
// The result says whether the item was disabled before.
int16_t EnableControl(uint16_t id);
int16_t DisableControl(uint16_t id);
int16_t SetControlEnabled(uint16_t id, int16_t enabled);
void ShowControl(uint16_t id, int16_t show);
void FocusControl(uint16_t id);
uint16_t GetLastFocusedEdit();

// ---- Scroll bars ----
int16_t GetScrollControlPos(uint16_t id);
void SetScrollControlPos(uint16_t id, int16_t position);
void SetScrollControlRange(uint16_t id, int16_t min, int16_t max);
void GetScrollControlRange(uint16_t id, int16_t* min, int16_t* max);
// The item's own horizontal or vertical bar: its range (range 1) in min and
// max, or its position (range 0) in max; set 1 writes, 0 reads.
void AccessScrollControl(uint16_t id, int16_t set, int16_t vertical, int16_t range, int16_t* min,
                         int16_t* max);
void GetControlClientRect(uint16_t id, win::RECT* rect);
void MoveCurrentDialog(int16_t dx, int16_t dy);

// ---- Placeholders ----
void IgnoreDialogItem(uint16_t id);
void IgnoreFrameItem(uint16_t id);
int16_t IgnoreTextFieldSetup(uint16_t id);
void IgnoreScrollSetup(uint16_t id);
int16_t IgnoreListSetup(uint16_t id);
int16_t IgnoreListSelectionMode(uint16_t id, int16_t mode);
int16_t IgnoreComboSetup(uint16_t id);
int16_t IgnoreDialogCallTrue();
int16_t IgnoreDialogCallFalse();
void IgnoreDialogCall();

// ---- List boxes ----
// Mode 1 appends, else inserts at *index; *index becomes the new position.
int16_t AddListItem(uint16_t id, const char* text, int16_t mode, int16_t* index);
int16_t DeleteListItem(uint16_t id, int16_t index);
// Copies at most *max characters (the buffer holds *max + 1 bytes); when the
// entry fits, *max becomes its length.
int16_t GetListItemText(uint16_t id, int16_t index, int16_t* max, char* buffer);
// A null-terminated array of copies of every entry: 1, 0 when an entry
// cannot be read (nothing is left allocated then).
int16_t GetAllListItems(uint16_t id, char*** array);
void FreeListItems(uint16_t id, char*** array);
// State -128 makes the entry the single selection.
int16_t SelectListItem(uint16_t id, int16_t index, int16_t state);
int16_t IsListItemSelected(uint16_t id, int16_t index);
int16_t GetListItemCount(uint16_t id, int16_t* count);
int16_t GetFirstSelectedListItem(uint16_t id);
int16_t SetListRedraw(uint16_t id, int16_t redraw);
int16_t DeleteAllListItems(uint16_t id);
int16_t ClearList(uint16_t id);
void SetListTopIndex(uint16_t id, int16_t index);
int16_t GetListTopIndex(uint16_t id);

// ---- Combo boxes ----
int16_t AddComboItem(uint16_t id, int16_t* index, const char* text);
int16_t AddComboItems(uint16_t id, int16_t* index, const char* const* texts, int16_t count);
int16_t GetComboCount(uint16_t id);
int16_t GetComboSelection(uint16_t id);
// A new copy (free it with std::free) of an entry's text, or of the edit
// field for index -1; on error an empty copy and 0.
int16_t GetComboItemText(uint16_t id, int16_t index, char** copy);
int16_t FindComboItem(uint16_t id, const char* text);
int16_t SelectComboItem(uint16_t id, int16_t index);
int16_t DeleteComboItem(uint16_t id, int16_t index);
int16_t DeleteComboItemByText(uint16_t id, const char* text);
int16_t ClearCombo(uint16_t id);

}  // namespace shell

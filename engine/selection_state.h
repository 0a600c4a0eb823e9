// The engine's editing state: one current page, one current object and one
// selection list for the whole program, and the operations that change
// them. Every selection change ends by restoring the invariant: with a
// non-empty selection the current object is one of its members (the first
// when the previous one is not among them); with an empty one there is no
// current object.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// SetCurrentObject flags.
constexpr uint16_t kCurrentStoreOnly = 0x8000;
constexpr uint16_t kCurrentEvenIfCurrent = 0x2;
constexpr uint16_t kCurrentNoScroll = 0x1;

// The object the commands act on and the page of the active page window;
// 0 when none.
store::ObjectId GetCurrentObject();
store::ObjectId GetCurrentPage();
// Makes the object current and the whole selection (0 or a hidden
// connector: the page's default object). 1 done, 0 refused.
int16_t SetCurrentObject(store::ObjectId object, uint16_t flags);
// Makes the page current; when it changes, is not 0 and activate is not
// negative, its window is shown. Returns the page.
store::ObjectId MakePageCurrent(store::ObjectId page, int16_t activate);

// The selection list (valid until the next change) and its size.
const store::ObjectId* GetSelectionList();
int16_t GetSelectionCount();
int16_t IsObjectSelected(store::ObjectId object);
void ClearSelection();
// 1 when appended (FilterSelect and a full list may refuse).
int16_t AddToSelection(store::ObjectId object);
void RemoveFromSelection(store::ObjectId object);
void ReplaceSelection(const store::ObjectId* list, int16_t count);
void MergeIntoSelection(const store::ObjectId* list, int16_t count);
void SubtractFromSelection(const store::ObjectId* list, int16_t count);
void ToggleInSelection(const store::ObjectId* list, int16_t count);
// The rubber band: the selection becomes the objects inside the rectangle
// the user drags (toggle: they are toggled in the selection instead).
void SelectInDraggedRect();
void ToggleInDraggedRect();
// The selection becomes every object of the current page in the selection
// domain (at most 200).
void SelectAllOnPage();
void SyncCurrentWithSelection();
// Drops selected objects whose id is free or whose page is not the current
// page; 1 when nothing was dropped.
int16_t ValidateSelection();

// The copy of the selection a click keeps.
void SavePreviousSelection();
void ForgetPreviousSelection();
int16_t HasPreviousSelection();
// The previous selection becomes the selection (Restore Previous).
void RestorePreviousSelection();

// The object that becomes current when none is named.
store::ObjectId GetDefaultCurrentObject(store::ObjectId page, int16_t connectors);

// Text mode (command 140) and the typing undo step it may hold open.
int16_t IsTextMode();
void SetTextMode(int16_t on);
int16_t GetTextUndoOpen();
void SetTextUndoOpen(int16_t open);
// 1 when text searches compare case exactly.
int16_t GetMatchCase();
void SetMatchCase(int16_t on);

// While a picking loop runs nothing is shown selected: the count is set to
// 0 and given back afterwards.
int16_t SuspendSelectionDisplay();
void RestoreSelectionDisplay(int16_t count);

// Closing a diagram: no selection, text mode off, no current object or page.
void ResetSelectionState();

}  // namespace engine

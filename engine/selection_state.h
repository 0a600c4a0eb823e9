// The engine's editing state as the status line and the shell read it: the
// current object, the current page and the selection.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The object the commands act on and the page of the active page window;
// 0 when none.
store::ObjectId GetCurrentObject();
store::ObjectId GetCurrentPage();
// Makes the object current (flags as the selection commands pass them).
int16_t SetCurrentObject(store::ObjectId object, uint16_t flags);
// Makes the page current; activate < 0 does not show its window.
store::ObjectId MakePageCurrent(store::ObjectId page, int16_t activate);

// The number of selected objects, and the selection replaced by a copy of
// the first `count` ids of a list (at most 200).
int16_t GetSelectionCount();
void ReplaceSelection(const store::ObjectId* list, int16_t count);

}  // namespace engine

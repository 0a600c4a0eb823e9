// The rubber-band selection rectangle: the user drags a rectangle out from
// the cursor in the current page's window, and the objects of the page in
// the selection domain that lie inside it are collected.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// Starts a 3-unit rectangle at the cursor's page position and lets the user
// drag it out (no grid snapping). 1 and the rectangle when the left button
// ends the drag, 0 when it was cancelled.
int16_t TrackSelectionRect(Rect* out);
// TrackSelectionRect, then every object of the current page in the
// selection domain that lies inside the rectangle (group members and
// wholly hidden objects left out, each asked to FilterSelect), at most
// ScratchListCapacity; the list needs room for that many. 0 when the drag
// was cancelled.
int16_t CollectObjectsInDraggedRect(ObjectId* list, int16_t* count);
// The same collection for a rectangle already known.
void CollectObjectsInRect(const Rect* rect, ObjectId* list, int16_t* count);

}  // namespace store

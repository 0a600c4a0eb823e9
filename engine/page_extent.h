// Moving objects (and their subtrees) by an offset within the page limits,
// reparenting them on the way, and growing a page in whole printer sheets
// so that it holds its objects.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The largest page in page units: the most sheets across (down) that keep a
// page within 16666 units, times the sheet width (height).
void GetLargestPageSize(int32_t* width, int32_t* height);

// Reduces an offset so that centre - offset stays between 0 and the largest
// page, unless the object carries flag bit 12.
void ClampOffset(store::ObjectId object, store::FixedCoord* dx, store::FixedCoord* dy);

// For each object: invalidate it when asked; with reparent, move it to the
// end of newParent's children; unless it carries flag bit 16 or 17, move a
// node or region (clamped) and its text rectangle by -offset, then every
// descendant without bit 16 or 19, each clamped. The page then grows to
// contain the objects. 0 when a reparenting fails.
int16_t MoveObjectsBy(store::ObjectId newParent, int16_t count, const store::ObjectId* objects,
                      store::FixedCoord dx, store::FixedCoord dy, int16_t reparent,
                      int16_t invalidateFirst);
// Moves every descendant of the listed objects and rebuilds polygon and
// polyline geometry after each move.
void MoveSubtreesBy(const store::ObjectId* objects, int16_t count, store::FixedCoord dx,
                    store::FixedCoord dy);

// Grows the objects' page by whole printer sheets when a tested centre lies
// right of or below it; the chart size never shrinks. 1 when it grew.
int16_t GrowPageToContain(const store::ObjectId* objects, int16_t count);

// Moves nodes to the end of the page's node list and connectors to the end
// of its connector list; the last two moved nodes become the list's most
// recent objects; on another page than the reference object's, the moved
// objects are forgotten from the old lists' recent objects. 0 when a list is
// missing or a move fails.
int16_t MoveIntoPageLists(store::ObjectId reference, store::ObjectId page, int16_t nodeCount,
                          const store::ObjectId* nodes, int16_t connectorCount,
                          const store::ObjectId* connectors);

}  // namespace engine

// Polygons: the outline polygon (PolygonRecord: u16 size in use, the bounds,
// then 16-bit h, v points) and the point list (8-byte FixedCoord points) of
// polygon and polyline objects, and the operations that copy and free them.
#pragma once

#include "store/store_types.h"

namespace store {

// Frees the block.
void DeletePolygon(BlockHandle polygon);

// A new block holding the record's size-word bytes; null for null and when
// the block cannot be had.
BlockHandle CopyPolygon(BlockHandle polygon);

// A new block of the same size with a copy of the contents; null for null
// and when the block cannot be had.
BlockHandle CopyPointList(BlockHandle points);

}  // namespace store

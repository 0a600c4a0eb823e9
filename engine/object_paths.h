// Reaching objects by their place in the tree: a child by its position in
// the child chains, and the node that encloses a region.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// With levels 0 the object itself. Otherwise takes the object's first child
// and walks the chain to the child whose 0-based position is this level's
// bit field of path (path >> ((levels - 1) * bitsPerLevel), masked to
// bitsPerLevel bits), then goes on from that child with one level less; 0
// when the object has no child or the chain ends before the position.
store::ObjectId GetChildByPath(store::ObjectId object, uint32_t path, int16_t levels,
                               int16_t bitsPerLevel);

// The object itself unless it is a region; for a region the nearest object
// above it that is not a region, stepping to the parent of the parent each
// time; 0 for 0.
store::ObjectId GetEnclosingNode(store::ObjectId object);

}  // namespace engine

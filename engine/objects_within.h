// Which objects lie within a node: what the picture of a frame takes in.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Whether inner lies within outer: inner's centre lies strictly inside
// outer's box (less than half the width and half the height from its
// centre), inner is neither wider nor taller, outer is a shape 1 to 7 and,
// for an ellipse or a wedge, inner's centre also lies inside the ellipse
// inscribed in outer's box.
bool IsWithinObject(store::ObjectId inner, store::ObjectId outer);

// The object's siblings that lie within it, in list order: port nodes only
// with withPortNodes, and only those the FilterSelect hook accepts with
// askHook. 1, or 0 when the list of the given capacity is full (what fitted
// is kept and counted).
int16_t ListObjectsWithin(store::ObjectId object, int16_t withPortNodes, int16_t askHook,
                          store::ObjectId* list, int16_t capacity, int16_t* count);

}  // namespace engine

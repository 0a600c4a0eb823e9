// An object's centre and size as FixedCoord values (fields 8, 9 and 11, 10),
// as the edit operations read and write them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// 1 and the centre (for a page half its width and height); 0 for an invalid
// object.
int16_t GetObjectCenterPoint(store::ObjectId object, store::FixedCoord* x, store::FixedCoord* y);
// 1 and width and height; 0 for an invalid object.
int16_t GetObjectDimensions(store::ObjectId object, store::FixedCoord* width,
                            store::FixedCoord* height);
// Writes fields 8 and 9; 0 for the null id.
int16_t SetObjectCenter(store::ObjectId object, store::FixedCoord x, store::FixedCoord y);
// Writes fields 11 and 10 of a valid object, with no layout; 0 otherwise.
int16_t SetObjectExtent(store::ObjectId object, store::FixedCoord width,
                        store::FixedCoord height);

}  // namespace engine

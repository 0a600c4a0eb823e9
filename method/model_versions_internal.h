// What the version checks and the conversions share of the method items'
// reading and writing.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// A 16-bit item of exactly two bytes; `missing` for any other.
int16_t ReadWordItem(store::ObjectId object, store::AttributeTag tag, int16_t missing);
void WriteWordItem(store::ObjectId object, store::AttributeTag tag, int16_t value);
// Passes a two-byte item through the conversion (with its extra value);
// an item of any other size is left alone.
void ConvertWordItem(store::ObjectId object, store::AttributeTag tag,
                     int16_t (*convert)(int16_t value, int16_t extra), int16_t extra);

}  // namespace method

// The glossary item's byte-order conversion: a 104-byte header of 26
// 32-bit values, then entries of a 40-byte header of ten 32-bit values
// (field 1 the entry's type; fields 4, 6, 5 and 7 the lengths of the parts
// A, B, C and D that follow in that order, each raised to even). Part A and
// C are bytes, B a text whose line ends change, D of a type-3 entry a typed
// record whose form depends on the document's method version.
#pragma once

#include <cstdint>
#include <vector>

namespace store {

// 1 and *out the converted item, or 0 when a length does not fit the item
// (nothing is read outside the source).
int16_t ConvertGlossaryBytes(const uint8_t* source, uint32_t size, int16_t sourceOrder,
                             int16_t targetOrder, int16_t methodVersion,
                             std::vector<uint8_t>* out);

}  // namespace store

// What kind of IDEF1X object an object is: entity boxes and relationship
// lines, read from their method code and relationship item.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// The relationship item of an IDEF1X line: a 32-bit code (100 to 104).
constexpr store::AttributeTag kItemRelationshipCode = 63513;

// 1 for an entity box (method code 103 or 106).
int16_t IsEntity(ObjectId object);
// The relationship code of a line; 0 when it carries no whole item.
int32_t GetArrowRelationshipCode(ObjectId arrow);
// 1 for a line that carries a relationship code 100 to 104.
int16_t IsRelationshipLine(ObjectId line);

}  // namespace idef1x

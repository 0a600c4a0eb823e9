// The kinds of IDEF1X objects, told by their method codes, region ids and
// the relationship code of their lines.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// The relationship item of a line and its RelationshipCode values.
constexpr store::AttributeTag kItemRelationshipCode = 63513;
constexpr int32_t kRelationshipIdentifying = 100;
constexpr int32_t kRelationshipNonIdentifying = 101;
constexpr int32_t kRelationshipNonSpecific = 102;
constexpr int32_t kRelationshipToCategorySymbol = 103;
constexpr int32_t kRelationshipToCategoryEntity = 104;

// The line's relationship code; 0 for a plain arrow, for anything but a
// connector and for an item that is not a whole 32-bit value.
int32_t GetArrowRelationshipCode(ObjectId arrow);

int16_t IsEntity(ObjectId object);              // node 103 or 106
int16_t IsCategorySymbol(ObjectId object);      // node 105 or 107
int16_t IsRelationshipMarker(ObjectId object);  // node 108 or 109
int16_t IsRelationshipLine(ObjectId object);    // connector with code 100 to 104
int16_t IsIdef1xAnnotation(ObjectId object);    // region 103, 105 or 114
// Any of the above but an entity's own attribute texts: annotations,
// entities, category symbols, markers and relationship lines.
int16_t IsIdef1xObject(ObjectId object);

}  // namespace idef1x

// The method layer's codes of objects: the number by which it knows what a
// node stands for (101 activity box, 102 port, 103 and 106 entity boxes,
// 104 ICOM label, 105 and 107 category symbols, 108 and 109 relationship
// markers, ...).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

constexpr int32_t kCodeActivityBox = 101;
constexpr int32_t kCodePort = 102;
constexpr int32_t kCodeEntityBox = 103;
constexpr int32_t kCodeIcomLabel = 104;
constexpr int32_t kCodeCategorySymbol = 105;
constexpr int32_t kCodeDependentEntityBox = 106;
constexpr int32_t kCodeCompleteCategorySymbol = 107;
constexpr int32_t kCodeRelationshipMarker = 108;
constexpr int32_t kCodeRelationshipMarker2 = 109;

// The node's code; 0 for the null id and for objects that are not nodes.
int32_t GetMethodObjectCode(store::ObjectId object);

}  // namespace method

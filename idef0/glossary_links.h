// Which kind of glossary entry an object of the model carries.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

// GlossaryType codes.
constexpr int32_t kGlossaryActivity = 0;
constexpr int32_t kGlossaryIcom = 1;
constexpr int32_t kGlossaryEntity = 2;
constexpr int32_t kGlossaryRelationship = 5;
constexpr int32_t kGlossaryNone = 7;

// The kind of entry the object stands for: activity boxes, ICOM labels,
// arrows and code labels, entities and category symbols, relationship
// markers and lines; kGlossaryNone for everything else.
int32_t GetObjectGlossaryType(store::ObjectId object);

}  // namespace idef0

// What the method layer calls of the data dictionary that is not built
// yet. Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace dictionary {

// ---- events ----

// Renames the dictionary record linked to the object (is number: the text
// is a number); nothing when it has none.
void RenameLinkedRecord(store::ObjectId object, const char* text, int16_t is_number);

}  // namespace dictionary

// What the method layer calls of the data dictionary that is not built
// yet. Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include "store/store_types.h"

namespace dictionary {

// ---- rules ----

// Removes the object's link to its dictionary record; nothing for now.
void RemoveObjectFromDictionary(store::ObjectId object);

}  // namespace dictionary

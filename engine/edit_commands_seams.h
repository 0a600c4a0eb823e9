// An operation the edit commands call whose own code is not built yet: the
// master-page copies of text variables. Until then it does nothing.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Makes the master object's copies on the open pages again; 1.
int16_t RecreateMasterObjectCopies(store::ObjectId object);

}  // namespace engine

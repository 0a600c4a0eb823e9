// Operations the edit commands call whose own code is not built yet: group
// stepping in text mode and the master-page copies of text variables. Until
// then they do nothing and answer as the text says.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// In text mode, with a group member current: its group's next or previous
// member becomes current. 1 when done; 0 until groups step.
int16_t NextGroupMember();
int16_t PreviousGroupMember();
// Makes the master object's copies on the open pages again; 1.
int16_t RecreateMasterObjectCopies(store::ObjectId object);

}  // namespace engine

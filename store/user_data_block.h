// The attribute-list block of an object: field 6 (UserData) holds a
// DataHandle while flag USERDATA is set, or else a plain 32-bit value.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// The block in field 6 when the object's kind is valid and USERDATA is set,
// else 0. Records an undo snapshot of the object's owned data first.
DataHandle GetUserDataBlock(ObjectId object);
// Frees an existing block, allocates a new one of n bytes, stores it and
// sets USERDATA; the handle, or 0.
DataHandle CreateUserDataBlock(ObjectId object, uint32_t n);
// Clears USERDATA, frees the block and writes 0 to field 6; 1 if there was
// a block.
int16_t FreeUserDataBlock(ObjectId object);
uint32_t GetUserDataSize(ObjectId object);
// Resizes the block and stores the handle that now holds it; 0 without a
// block or when the resize fails (the block is then unchanged).
int16_t ResizeUserDataBlock(ObjectId object, uint32_t n);
// The plain value of field 6 of an object without an attribute list: 0 and
// nothing written or read when the object has a list.
int16_t SetObjectUserValue(ObjectId object, int32_t value);
int16_t GetObjectUserValue(ObjectId object, int32_t* value);
void* LockUserDataBlock(ObjectId object);  // null when there is none
int16_t UnlockUserDataBlock(ObjectId object);

}  // namespace store

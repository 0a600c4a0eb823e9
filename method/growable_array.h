// Growable array: fixed-size elements in one block handle, with the array's
// bookkeeping in a 6-byte trailer at the very end of the block, so the
// handle is all the state an owner keeps.
//
//   block end - 6: int16 element size
//   block end - 4: int16 capacity (elements the block has room for)
//   block end - 2: int16 count (elements in use)
//
// The block's size is always capacity x element size + 6. An array holds at
// most 32,750 elements and at most 65,500 bytes of elements, and its block
// must also fit a block handle (65,504 bytes with the trailer). The owner
// reaches the elements through GetArrayData while it holds no other call in
// between that could grow the array, and frees the array with FreeHandle.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using GrowableArray = store::BlockHandle;

constexpr int32_t kMaxArrayElements = 32750;
constexpr int32_t kMaxArrayBytes = 65500;
constexpr uint32_t kArrayTrailerSize = 6;

// The capacity to allocate for count elements of the size: size 1 rounds
// the count up to a multiple of 4, size 2 to an even number, size 4 keeps
// it; other sizes by their remainder modulo 4: 1 or 3 multiply it by 4, 2
// by 2, 0 keeps it.
int32_t RoundArrayCapacity(int32_t elementSize, int32_t count);
// A new empty array with room for count elements (at least 1); 0 when the
// elements would reach 65,501 bytes or the block cannot be allocated.
GrowableArray CreateGrowableArray(int16_t elementSize, int32_t count);
// Room for n more elements (n < 0 shrinks the block). 1, or 0 with the
// array unchanged when a limit or the memory layer refuses.
int16_t ReserveArrayElements(GrowableArray array, int32_t n);
// Appends n elements copied from items (room only when items is null).
int16_t AppendArrayElements(GrowableArray array, int32_t n, const void* items);
// Inserts n elements at index (0..count), moving the tail up. 0, with the
// array unchanged, for an index outside 0..count.
int16_t InsertArrayElements(GrowableArray array, int32_t index, int32_t n, const void* items);
// Removes the element at index (0..count-1). 0 for an index outside it.
int16_t RemoveArrayElement(GrowableArray array, int32_t index);
// Moves one element from one index to another, the elements between
// shifting by one. 0 when either index is not below the count.
int16_t MoveArrayElement(GrowableArray array, int32_t from, int32_t to);

// The trailer's fields; 0 for a null or malformed handle.
int16_t GetArrayElementSize(GrowableArray array);
int16_t GetArrayCapacity(GrowableArray array);
int16_t GetArrayCount(GrowableArray array);
// Sets the count (0..capacity); 0 when it lies outside.
int16_t SetArrayCount(GrowableArray array, int32_t count);
// The first element; null for a null handle. Valid until the array grows.
void* GetArrayData(GrowableArray array);

}  // namespace method

/*
 * Keeps a resizable list of equal-sized elements inside a single memory block, with its
 * bookkeeping at the block's end. Operations first read and check that trailer into a local copy,
 * change the elements, and write the copy back. Append and insert go through ReserveArrayElements
 * for room and then read the trailer again, since growing moves it. Failures come back as 0, and
 * no state is kept outside the block.
 */
#include "method/growable_array.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "store/memory_blocks.h"

namespace method {
namespace {

// A local copy of the bookkeeping. Changing it does nothing to the array until WriteTrailer stores
// it.
struct Trailer {
  int16_t elementSize;
  int16_t capacity;
  int16_t count;
};

// The trailer of a well-formed array: its block holds capacity x size + 6
// bytes. False for a null handle or a block that is no array.
bool ReadTrailer(GrowableArray array, Trailer* t) {
  uint32_t size = store::GetHandleSize(array);
  auto* data = static_cast<uint8_t*>(store::GetHandleData(array));
  if (!data || size < kArrayTrailerSize) return false;
  // The trailer need not be aligned, for instance after an odd number of bytes, so it is copied
  // out bytewise.
  const uint8_t* end = data + size;
  std::memcpy(&t->elementSize, end - 6, 2);
  std::memcpy(&t->capacity, end - 4, 2);
  std::memcpy(&t->count, end - 2, 2);
  // The signs are checked before the casts to unsigned. The size must then match exactly: 4
  // elements of 6 bytes need a block of 30.
  return t->elementSize > 0 && t->capacity >= 0 && t->count >= 0 &&
         t->count <= t->capacity &&
         static_cast<uint32_t>(t->capacity) * static_cast<uint32_t>(t->elementSize) +
                 kArrayTrailerSize ==
             size;
}

// Finds the trailer from the block's present size, so after a resize it writes at the new end. The
// handle must already have passed ReadTrailer.
void WriteTrailer(GrowableArray array, const Trailer& t) {
  uint32_t size = store::GetHandleSize(array);
  uint8_t* end = static_cast<uint8_t*>(store::GetHandleData(array)) + size;
  std::memcpy(end - 6, &t.elementSize, 2);
  std::memcpy(end - 4, &t.capacity, 2);
  std::memcpy(end - 2, &t.count, 2);
}

// Whether capacity elements of the size fit the limits and one block.
bool FitsLimits(int32_t capacity, int32_t elementSize) {
  // Computed in 64 bits because the product can pass 32: 32,750 elements of 32,767 bytes are
  // rounded to a capacity of 131,000, over 4 billion bytes. The capacity limit is what the int16
  // field can hold.
  int64_t bytes = static_cast<int64_t>(capacity) * elementSize;
  return capacity <= 0x7FFF && bytes <= kMaxArrayBytes &&
         bytes + kArrayTrailerSize <= store::kMaxBlockSize;
}

uint8_t* ElementAt(GrowableArray array, const Trailer& t, int32_t index) {
  return static_cast<uint8_t*>(store::GetHandleData(array)) +
         static_cast<size_t>(index) * static_cast<size_t>(t.elementSize);
}

}  // namespace

// In each case capacity times element size is a multiple of 4 bytes. Five elements of size 1 get
// room for 8, of size 2 for 6, of size 6 for 10, and of size 3 for 20.
int32_t RoundArrayCapacity(int32_t elementSize, int32_t count) {
  switch (elementSize) {
    case 1: return (count + 3) & ~3;
    case 2: return (count + 1) & ~1;
    case 4: return count;
    default: break;
  }
  switch (elementSize % 4) {
    case 1:
    case 3: return count * 4;
    case 2: return count * 2;
    default: return count;
  }
}

GrowableArray CreateGrowableArray(int16_t elementSize, int32_t count) {
  if (elementSize <= 0 || count < 0 || count > kMaxArrayElements) return 0;
  int32_t capacity = RoundArrayCapacity(elementSize, std::max(count, 1));
  if (capacity <= 0 || !FitsLimits(capacity, elementSize)) return 0;
  GrowableArray array = store::AllocHandle(static_cast<uint32_t>(capacity) * elementSize +
                                           kArrayTrailerSize);
  if (!array) return 0;
  // Clears the initial room along with the trailer. Room gained by later growth is not cleared
  // here.
  std::memset(store::GetHandleData(array), 0, store::GetHandleSize(array));
  WriteTrailer(array, Trailer{elementSize, static_cast<int16_t>(capacity), 0});
  return array;
}

int16_t ReserveArrayElements(GrowableArray array, int32_t n) {
  Trailer t;
  if (!ReadTrailer(array, &t)) return 0;
  if (n == 0) return 1;
  // Grow by at least 32 bytes' worth of elements, never more than doubling.
  if (t.count + n > t.capacity) n = std::max(n, std::min<int32_t>(t.capacity, 32 / t.elementSize));
  // With 4-byte elements, 10 of 10 in use and 1 wanted, n has become min(10, 32 / 4) = 8, so 18
  // are needed. Elements over 32 bytes get no extra, as the division gives 0.
  int32_t needed = t.count + n;
  // This also refuses a shrink that would leave no elements.
  if (needed > kMaxArrayElements || needed <= 0) return 0;
  // A negative n must pass this point although there is room, since it asks for a smaller block.
  if (t.capacity >= needed && n >= 0) return 1;
  int32_t capacity = RoundArrayCapacity(t.elementSize, needed);
  // The block must also fit a block handle; asking the memory layer for more
  // would only fail there, with its out-of-memory message.
  if (capacity <= 0 || !FitsLimits(capacity, t.elementSize)) return 0;
  // Resizing leaves the old trailer bytes in the middle or cuts them off, so until WriteTrailer
  // runs the block is not a valid array.
  store::ResizeHandle(array, static_cast<uint32_t>(capacity) * t.elementSize + kArrayTrailerSize);
  if (store::GetLastMemError() != store::kMemOk) return 0;
  t.capacity = static_cast<int16_t>(capacity);
  // Shrinking can drop elements: 10 in use with n = -4 and 4-byte elements leave a capacity and
  // count of 6.
  if (capacity < t.count) t.count = static_cast<int16_t>(capacity);
  WriteTrailer(array, t);
  return 1;
}

int16_t AppendArrayElements(GrowableArray array, int32_t n, const void* items) {
  // items must not point into this array, because growth can make such a pointer stale. A negative
  // n shrinks the block and returns at the next line.
  if (!ReserveArrayElements(array, n)) return 0;
  if (n <= 0) return 1;
  Trailer t;
  ReadTrailer(array, &t);
  if (items) {
    store::MoveHugeMemory(items, ElementAt(array, t, t.count),
                          static_cast<uint32_t>(n) * t.elementSize);
  }
  t.count = static_cast<int16_t>(t.count + n);
  WriteTrailer(array, t);
  return 1;
}

int16_t InsertArrayElements(GrowableArray array, int32_t index, int32_t n, const void* items) {
  Trailer t;
  // The index is checked before any room is reserved, so a bad one changes nothing.
  if (!ReadTrailer(array, &t) || index < 0 || index > t.count) return 0;
  if (!ReserveArrayElements(array, n)) return 0;
  if (n <= 0) return 1;
  ReadTrailer(array, &t);
  uint8_t* at = ElementAt(array, t, index);
  // Source comes first, then destination, and the two ranges may overlap. With 5 elements,
  // inserting 2 at index 2 moves elements 2 to 4 up to 4 to 6.
  store::MoveHugeMemory(at, ElementAt(array, t, index + n),
                        static_cast<uint32_t>(t.count - index) * t.elementSize);
  if (items) store::MoveHugeMemory(items, at, static_cast<uint32_t>(n) * t.elementSize);
  t.count = static_cast<int16_t>(t.count + n);
  WriteTrailer(array, t);
  return 1;
}

int16_t RemoveArrayElement(GrowableArray array, int32_t index) {
  Trailer t;
  if (!ReadTrailer(array, &t) || index < 0 || index >= t.count) return 0;
  // Closes the gap from above; for the last element zero bytes move. The capacity is left as it
  // was.
  store::MoveHugeMemory(ElementAt(array, t, index + 1), ElementAt(array, t, index),
                        static_cast<uint32_t>(t.count - index - 1) * t.elementSize);
  t.count = static_cast<int16_t>(t.count - 1);
  WriteTrailer(array, t);
  return 1;
}

int16_t MoveArrayElement(GrowableArray array, int32_t from, int32_t to) {
  Trailer t;
  if (!ReadTrailer(array, &t) || from < 0 || from >= t.count || to < 0 || to >= t.count) {
    return 0;
  }
  if (from == to) return 1;
  // Copied out first, because the shift below overwrites its slot.
  std::vector<uint8_t> aside(ElementAt(array, t, from), ElementAt(array, t, from + 1));
  // The elements between shift by one towards from; no growth is needed.
  if (from < to) {
    // Moving 1 to 3 brings elements 2 and 3 down to 1 and 2, leaving slot 3 free.
    store::MoveHugeMemory(ElementAt(array, t, from + 1), ElementAt(array, t, from),
                          static_cast<uint32_t>(to - from) * t.elementSize);
  } else {
    store::MoveHugeMemory(ElementAt(array, t, to), ElementAt(array, t, to + 1),
                          static_cast<uint32_t>(from - to) * t.elementSize);
  }
  std::memcpy(ElementAt(array, t, to), aside.data(), aside.size());
  return 1;
}

int16_t GetArrayElementSize(GrowableArray array) {
  Trailer t;
  return ReadTrailer(array, &t) ? t.elementSize : 0;
}

int16_t GetArrayCapacity(GrowableArray array) {
  Trailer t;
  return ReadTrailer(array, &t) ? t.capacity : 0;
}

int16_t GetArrayCount(GrowableArray array) {
  Trailer t;
  return ReadTrailer(array, &t) ? t.count : 0;
}

// Moves no data: raising the count exposes whatever bytes the spare room holds.
int16_t SetArrayCount(GrowableArray array, int32_t count) {
  Trailer t;
  if (!ReadTrailer(array, &t) || count < 0 || count > t.capacity) return 0;
  t.count = static_cast<int16_t>(count);
  WriteTrailer(array, t);
  return 1;
}

void* GetArrayData(GrowableArray array) { return store::GetHandleData(array); }

}  // namespace method

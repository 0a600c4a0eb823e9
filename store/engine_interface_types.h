// What every member of the engine call interface shares: the result word,
// the id lists it hands out, and the rules for writing a caller's buffer.
//
// The interface lives in its own namespace because its member names are the
// ones the method layer calls, and several of them (GetCurrentPage,
// SetKeepPortNodes, ListPageNodes, ...) are also names of the engine's and
// the store's own operations with other contracts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/store_types.h"

namespace api {

using store::FixedCoord;
using store::ObjectId;

// 1 for success, 0 for failure; a failed call changes nothing and leaves its
// out-parameters untouched unless the member says they are cleared first.
using Result = int16_t;

// A list the interface allocates and the caller frees with FreeIdList. With
// a count of 0 no buffer is held and ids is null.
struct IdList {
  int16_t count = 0;
  ObjectId* ids = nullptr;
};

// Frees the list's buffer and leaves it empty.
void FreeIdList(IdList* list);

// Copies text into a caller's buffer of capacity bytes: cut to capacity - 1
// characters and always terminated. Nothing is written for a null buffer or
// a capacity of 0. The number of characters written, without the end mark.
size_t CopyToCallerBuffer(char* out, size_t capacity, std::string_view text);

}  // namespace api

/*
 * Releases id lists and writes text into caller buffers for the engine call interface.
 */
#include "store/engine_interface_types.h"

#include <cstring>

#include "store/memory_blocks.h"

namespace api {

void FreeIdList(IdList* list) {
  if (list == nullptr) return;
  if (list->ids != nullptr) store::FreeFarBuffer(list->ids);
  list->ids = nullptr;
  list->count = 0;
}

size_t CopyToCallerBuffer(char* out, size_t capacity, std::string_view text) {
  if (out == nullptr || capacity == 0) return 0;
  size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  // memmove allows the text to overlap the caller's own buffer, which memcpy would not.
  if (n > 0) std::memmove(out, text.data(), n);
  out[n] = '\0';
  return n;
}

}  // namespace api

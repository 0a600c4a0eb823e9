// libFuzzer target: the headers of a placeable metafile file from outside.
// Whatever they hold, what is admitted must describe a picture the file
// can hold: a metafile within the bytes after the placeable header and a
// frame of positive 16-bit sides.
#include <cstdint>
#include <cstdlib>

#include "shell/text_picture_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  store::PictureRecord record{};
  if (!shell::CheckPlaceableHeaders(data, size, static_cast<int64_t>(size), &record)) return 0;
  if (record.size < 24 || record.size > size - shell::kPlaceableHeaderSize) std::abort();
  if (record.frame.right <= 0 || record.frame.bottom <= 0 || record.frame.top != 0 || record.frame.left != 0)
    std::abort();
  return 0;
}

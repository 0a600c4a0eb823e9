// The headers of a placeable metafile file, checked before anything of the
// file is read or trusted. Kept apart from the rest of the exchange so that
// the fuzzer can take it alone.
#include <cstdint>

#include "shell/text_picture_exchange.h"

namespace shell {

namespace {

// A metafile holds at least its 9-word header and the 3-word end record.
constexpr uint32_t kSmallestMetafileWords = 12;
constexpr int32_t kPageUnitsPerInch = 288;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Long(const uint8_t* p) { return Word(p) | (static_cast<uint32_t>(Word(p + 2)) << 16); }

// A metafile header the platform can play: type 1 (memory) or 2 (disk), 9
// header words, version 1 or 3, a size that holds the end record.
bool IsMetafileHeader(const uint8_t* h) {
  const uint16_t type = Word(h), headerWords = Word(h + 2), version = Word(h + 4);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300) &&
         Long(h + 6) >= kSmallestMetafileWords;
}

// A frame side in page units, size x 288 / units per inch truncated (a
// 32-bit product: at most 65,535 x 288); false unless it is a positive
// 16-bit value.
bool PageUnits(int32_t size, uint16_t unitsPerInch, int16_t* out) {
  if (size <= 0) return false;
  const int32_t units = size * kPageUnitsPerInch / unitsPerInch;
  if (units <= 0 || units > INT16_MAX) return false;
  *out = static_cast<int16_t>(units);
  return true;
}

}  // namespace

int16_t CheckPlaceableHeaders(const uint8_t* head, size_t available, int64_t fileLength,
                              store::PictureRecord* out) {
  if (head == nullptr || out == nullptr || available < static_cast<size_t>(kPlaceableHeadersSize) ||
      fileLength < kPlaceableHeadersSize || Long(head) != kPlaceableKey)
    return 0;
  const int32_t width = static_cast<int16_t>(Word(head + 10)) - static_cast<int16_t>(Word(head + 6));
  const int32_t height = static_cast<int16_t>(Word(head + 12)) - static_cast<int16_t>(Word(head + 8));
  const uint16_t unitsPerInch = Word(head + 14);
  const uint8_t* meta = head + kPlaceableHeaderSize;
  store::PictureRecord record{};
  if (unitsPerInch == 0 || !PageUnits(width, unitsPerInch, &record.frame.right) ||
      !PageUnits(height, unitsPerInch, &record.frame.bottom) || !IsMetafileHeader(meta))
    return 0;
  const uint64_t bytes = static_cast<uint64_t>(Long(meta + 6)) * 2;
  if (bytes > static_cast<uint64_t>(fileLength - kPlaceableHeaderSize)) return 0;
  record.size = static_cast<uint32_t>(bytes);
  record.width = record.frame.right;
  record.height = record.frame.bottom;
  *out = record;
  return 1;
}

}  // namespace shell

/*
 * Rebuilds a glossary item in the target byte order in one forward pass, appending to a fresh
 * buffer while an offset walks the source. ConvertGlossaryBytes converts the fixed headers through
 * AppendConverted, copies or rewrites the parts behind each entry header, and hands typed records
 * to ConvertTypedRecord. Because texts and records can change length, two length fields of each
 * converted entry header are patched after their parts are written. Any failure drops the buffer,
 * so the caller's vector changes only on success.
 */
#include "store/layout_glossary.h"

#include <new>
#include <string>

#include "store/layout_converter.h"

namespace store {
namespace {

uint32_t ReadU32(const uint8_t* p, int16_t order) {
  if (order == 0)
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<uint32_t>(p[3]) | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[0]) << 24;
}

void WriteU32(uint8_t* p, uint32_t v, int16_t order) {
  for (int i = 0; i < 4; ++i) {
    uint8_t byte = static_cast<uint8_t>(v >> (8 * i));
    p[order == 0 ? i : 3 - i] = byte;
  }
}

uint32_t Even(uint32_t n) { return n + (n & 1u); }

// Appends the conversion of `size` bytes under the layout; false when it
// does not fit.
bool AppendConverted(std::vector<uint8_t>* out, const uint8_t* source, uint32_t size,
                     int16_t from, int16_t to, const char* layout) {
  // Measuring comes first because a conversion may change the length; the same figure then serves
  // as the capacity. After a failed conversion `out` keeps its enlarged tail, so a caller has to
  // give up the whole buffer.
  uint32_t measured = 0;
  if (MeasureWithLayout(source, size, from, to, layout, &measured) != kLayoutOk) return false;
  size_t at = out->size();
  out->resize(at + measured);
  return ConvertWithLayout(source, size, from, to, layout, out->data() + at, measured) ==
         kLayoutOk;
}

void PadToEven(std::vector<uint8_t>* out) {
  // The parity of the whole buffer equals that of the last part, since the headers (104 and 40
  // bytes) are even and each part before it was padded.
  if (out->size() & 1u) out->push_back(0);
}

// The typed record of a glossary entry (part D of an entry of type 3).
bool ConvertTypedRecord(std::vector<uint8_t>* out, const uint8_t* d, uint32_t length,
                        int16_t from, int16_t to, int16_t methodVersion) {
  if (methodVersion < 26) {
    if (length == 55) {
      // The old 55-byte form: the 32-bit value moves from offset 51 to 52
      // behind a zero byte, making the 56-byte record.
      if (!AppendConverted(out, d, 51, from, to, "51c")) return false;
      out->push_back(0);
      return AppendConverted(out, d + 51, 4, from, to, "LW");
    }
    return AppendConverted(out, d, length, from, to, "52c,LW");
  }
  if (length < 12) return false;
  if (!AppendConverted(out, d, 12, from, to, "3LW")) return false;
  // The third value counts the characters that follow.
  uint32_t characters = ReadU32(d + 8, from);
  uint32_t rest = length - 12;
  // The order of the tests matters: the subtraction would wrap for a count above `rest`. With
  // length 30 and 10 characters, `rest` is 18, which leaves 8 bytes, so the layout becomes
  // "10c,2LW".
  if (characters > rest || (rest - characters) % 4 != 0) return false;
  uint32_t longs = (rest - characters) / 4;
  std::string layout;
  if (characters > 0) layout += std::to_string(characters) + "c";
  if (longs > 0) layout += (layout.empty() ? "" : ",") + std::to_string(longs) + "LW";
  if (layout.empty()) return true;
  return AppendConverted(out, d + 12, rest, from, to, layout.c_str());
}

}  // namespace

int16_t ConvertGlossaryBytes(const uint8_t* source, uint32_t size, int16_t from, int16_t to,
                             int16_t methodVersion, std::vector<uint8_t>* out) {
  constexpr uint32_t kHeader = 104;
  constexpr uint32_t kEntryHeader = 40;
  try {
    std::vector<uint8_t> result;
    result.reserve(static_cast<size_t>(size) * 2);
    if (size < kHeader || !AppendConverted(&result, source, kHeader, from, to, "26LW")) return 0;
    uint32_t offset = kHeader;
    while (offset < size) {
      if (size - offset < kEntryHeader) return 0;
      const uint8_t* entry = source + offset;
      // Kept as an index, not a pointer, because later appends may move the buffer before the
      // lengths are patched.
      size_t headerAt = result.size();
      if (!AppendConverted(&result, entry, kEntryHeader, from, to, "10LW")) return 0;
      // The lengths as the file stores them.
      uint32_t type = ReadU32(entry + 4, from);
      uint32_t lengthA = ReadU32(entry + 16, from);
      uint32_t lengthC = ReadU32(entry + 20, from);
      uint32_t lengthB = ReadU32(entry + 24, from);
      uint32_t lengthD = ReadU32(entry + 28, from);
      offset += kEntryHeader;

      // Each part occupies its length raised to even, in the source as in
      // the target; a part that does not fit the item refuses the whole.
      auto take = [&](uint32_t length, const uint8_t** part) {
        // `offset` never passes `size`, so this subtraction cannot wrap.
        if (length > size - offset) return false;
        *part = source + offset;
        uint32_t span = Even(length);
        // The last part may lack its pad byte: with length 5 and 5 bytes left, the span of 6 is
        // cut to 5 and the walk ends exactly at `size`.
        offset += span <= size - offset ? span : size - offset;
        return true;
      };
      const uint8_t* part = nullptr;
      if (!take(lengthA, &part)) return 0;
      result.insert(result.end(), part, part + lengthA);
      PadToEven(&result);

      if (!take(lengthB, &part)) return 0;
      int32_t newB = static_cast<int32_t>(lengthB);
      size_t textAt = result.size();
      if (from == to) {
        result.insert(result.end(), part, part + lengthB);
      } else {
        // Twice the length covers a text made of carriage returns alone. The surplus is cut off
        // below once `newB` holds the bytes really written, which can be fewer than `lengthB` when
        // a zero byte ends the text early.
        result.resize(textAt + static_cast<size_t>(lengthB) * 2);
        if (to == 0) InsertLineFeeds(part, result.data() + textAt, &newB);
        else RemoveLineFeeds(part, result.data() + textAt, &newB);
        result.resize(textAt + static_cast<size_t>(newB));
      }
      PadToEven(&result);
      WriteU32(result.data() + headerAt + 24, static_cast<uint32_t>(newB), to);

      if (!take(lengthC, &part)) return 0;
      result.insert(result.end(), part, part + lengthC);
      PadToEven(&result);

      if (!take(lengthD, &part)) return 0;
      size_t recordAt = result.size();
      // An empty part D skips the typed conversion, which from method version 26 on would refuse
      // it for being under 12 bytes.
      if (type == 3 && lengthD > 0) {
        if (!ConvertTypedRecord(&result, part, lengthD, from, to, methodVersion)) return 0;
      } else {
        result.insert(result.end(), part, part + lengthD);
      }
      // Taken before padding, so the pad byte is not counted; an old 55-byte record is stored here
      // as 56.
      WriteU32(result.data() + headerAt + 28, static_cast<uint32_t>(result.size() - recordAt), to);
      PadToEven(&result);
    }
    *out = std::move(result);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace store

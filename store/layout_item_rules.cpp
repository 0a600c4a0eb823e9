#include "store/layout_item_rules.h"

#include <cstdio>
#include <new>
#include <string>

#include "shell/string_loader.h"
#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/engine_services.h"
#include "store/layout_converter.h"
#include "store/object_table.h"

namespace store {
namespace {

constexpr uint16_t kConversionErrorText = 63753;
constexpr int32_t kKindDiagram = 1;
constexpr int32_t kKindConnector = 8;

bool g_armed = false;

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

uint16_t ReadU16(const uint8_t* p, int16_t order) {
  return order == 0 ? static_cast<uint16_t>(p[0] | p[1] << 8)
                    : static_cast<uint16_t>(p[1] | p[0] << 8);
}

uint32_t Even(uint32_t n) { return n + (n & 1u); }

// Appends the conversion of `size` bytes under the layout; false when it
// does not fit.
bool AppendConverted(std::vector<uint8_t>* out, const uint8_t* source, uint32_t size,
                     int16_t from, int16_t to, const char* layout) {
  uint32_t measured = 0;
  if (MeasureWithLayout(source, size, from, to, layout, &measured) != kLayoutOk) return false;
  size_t at = out->size();
  out->resize(at + measured);
  return ConvertWithLayout(source, size, from, to, layout, out->data() + at, measured) ==
         kLayoutOk;
}

void PadToEven(std::vector<uint8_t>* out) {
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
  if (characters > rest || (rest - characters) % 4 != 0) return false;
  uint32_t longs = (rest - characters) / 4;
  std::string layout;
  if (characters > 0) layout += std::to_string(characters) + "c";
  if (longs > 0) layout += (layout.empty() ? "" : ",") + std::to_string(longs) + "LW";
  if (layout.empty()) return true;
  return AppendConverted(out, d + 12, rest, from, to, layout.c_str());
}

const char* TableLayout(AttributeTag tag) {
  const char* layout = "";
  FindLayoutForTag(tag, &layout);
  return layout;
}

// The arrow network of a file before version 18 may end in a list whose
// count is 0: the layout's default count then reads one entry, which must
// find zeros.
void ClearUnusedNetworkSegments(ObjectId object, AttributeTag tag) {
  std::vector<uint8_t> item;
  if (!ReadVisitedAttributeItem(object, tag, &item) || item.size() < 6) return;
  uint32_t ends = ReadU16(item.data(), 1);
  uint32_t members = ReadU16(item.data() + 2, 1);
  uint32_t segments = ReadU16(item.data() + 4, 1);
  if (segments != 0) return;
  uint64_t start = 16 + 6ull * (ends > 0 ? ends - 1 : 0) + 4ull * (members > 0 ? members - 1 : 0);
  if (start >= item.size()) return;
  bool changed = false;
  for (size_t i = static_cast<size_t>(start); i < item.size(); ++i) {
    changed |= item[i] != 0;
    item[i] = 0;
  }
  if (changed)
    ReplaceVisitedAttributeItem(object, tag, item.data(), static_cast<uint32_t>(item.size()));
}

// The activity duration: 36 bytes in the old form, 12 (a double and a
// 32-bit value) in the current one.
int16_t ConvertActivityDuration(ObjectId object, AttributeTag tag) {
  std::vector<uint8_t> item;
  if (!ReadVisitedAttributeItem(object, tag, &item)) return kLayoutOutOfMemory;
  auto length = static_cast<uint32_t>(item.size());
  if (length == 36) return ConvertAttributeItem(object, tag, "32c,LW");
  if (length == 12) return ConvertAttributeItem(object, tag, "d,LW");
  return kLayoutDoesNotFit;
}

}  // namespace

void ArmObjectPropertyConversion() { g_armed = true; }

void ReportConversionError(ObjectId object, AttributeTag tag) {
  std::string text = shell::LoadResString(kConversionErrorText);
  // Filled in by hand: the text is never used as a format.
  size_t at = text.find("%ld");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(object));
  at = text.find("%X");
  if (at != std::string::npos) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(tag));
    text.replace(at, 2, hex);
  }
  ShowErrorBox(text.c_str());
}

int16_t convert_object_property(ObjectId object, AttributeTag tag, int32_t /*firstPage*/,
                                int32_t version) {
  if (g_armed) {
    g_armed = false;
    int32_t source = 0, target = 0;
    GetConversionOrders(&source, &target);
    if (source == target) {
      SetAttributeItemVisitor(nullptr);
      return 1;
    }
    GetLayoutTable().convertedFile = 1;
  }

  uint32_t size = 0;
  std::vector<uint8_t> item;
  if (!ReadVisitedAttributeItem(object, tag, &item)) return 1;
  size = static_cast<uint32_t>(item.size());
  int32_t kind = GetObjectKind(object);
  const char* layout = TableLayout(tag);
  int16_t result = kLayoutOk;

  switch (tag) {
    case 63488:
      if (size == 6) layout = "MDSW";
      break;
    case kTagArrowNetwork:
      ClearUnusedNetworkSegments(object, tag);
      if (version <= 17) layout = "";
      break;
    case 63506:
      if (size == 4) layout = "MD";
      break;
    case kTagGlossary:
      ConvertGlossaryItem(object);
      return 1;
    case 63520:
      if (!(kind == kKindConnector && size == 4)) layout = "vb";
      break;
    case kTagActivityDuration:
      result = ConvertActivityDuration(object, tag);
      if (result != kLayoutOk) ReportConversionError(object, tag);
      return 1;
    case 63526:
      if (size == 20) layout = GetLayoutTable().base[9];
      else if (size == 26) layout = GetLayoutTable().base[10];
      break;
    case 63569:
      if (kind != kKindDiagram) layout = "LW";
      break;
    case 64512:
      layout = kind == kKindDiagram ? GetLayoutTable().base[6] : GetLayoutTable().base[7];
      break;
    default:
      break;
  }
  if (!layout || !*layout) return 1;
  result = ConvertAttributeItem(object, tag, layout);
  if (result != kLayoutOk) ReportConversionError(object, tag);
  return 1;
}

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
        if (length > size - offset) return false;
        *part = source + offset;
        uint32_t span = Even(length);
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
      if (type == 3 && lengthD > 0) {
        if (!ConvertTypedRecord(&result, part, lengthD, from, to, methodVersion)) return 0;
      } else {
        result.insert(result.end(), part, part + lengthD);
      }
      WriteU32(result.data() + headerAt + 28, static_cast<uint32_t>(result.size() - recordAt), to);
      PadToEven(&result);
    }
    *out = std::move(result);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int16_t ConvertGlossaryItem(ObjectId object) {
  std::vector<uint8_t> item, converted;
  if (!ReadVisitedAttributeItem(object, kTagGlossary, &item)) return 0;
  // The document's method version, as its item stands.
  uint8_t version[2] = {0, 0};
  int16_t methodVersion = 0;
  if (GetAttributeItem(object, kTagMethodVersion, version, 2))
    methodVersion = static_cast<int16_t>(version[0] | version[1] << 8);
  if (!ConvertGlossaryBytes(item.data(), static_cast<uint32_t>(item.size()), 1, 0, methodVersion,
                            &converted)) {
    ReportConversionError(object, kTagGlossary);
    return 0;
  }
  if (!ReplaceVisitedAttributeItem(object, kTagGlossary, converted.data(),
                                   static_cast<uint32_t>(converted.size()))) {
    ReportConversionError(object, kTagGlossary);
    return 0;
  }
  return 1;
}

}  // namespace store

/*
 * Chooses a layout for each attribute item of an object read from a file of the other byte order,
 * and has the item converted where it is stored. The visitor convert_object_property starts from
 * the table's layout for the tag, lets size, object kind or file version override it, and passes
 * the result to ConvertAttributeItem. Glossary and activity duration items leave that path for
 * functions of their own. Arming must come before the read, because the first visit afterwards
 * decides whether the visitor stays installed. Failures are shown to the user but do not stop the
 * visits.
 */
#include "store/layout_item_rules.h"

#include <cstdio>
#include <new>
#include <string>

#include "shell/string_loader.h"
#include "store/attribute_items.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface_services.h"
#include "store/layout_converter.h"
#include "store/layout_glossary.h"
#include "store/object_table.h"

namespace store {
namespace {

constexpr uint16_t kConversionErrorText = 63753;
constexpr int32_t kKindDiagram = 1;
constexpr int32_t kKindConnector = 8;

// One-shot flag: set before an open or insert and cleared by the next visit, so the byte orders
// are compared once per arming and not for each item.
bool g_armed = false;

uint16_t ReadU16(const uint8_t* p, int16_t order) {
  return order == 0 ? static_cast<uint16_t>(p[0] | p[1] << 8)
                    : static_cast<uint16_t>(p[1] | p[0] << 8);
}

const char* TableLayout(AttributeTag tag) {
  // FindLayoutForTag leaves the pointer untouched when no row matches, so it needs a value
  // beforehand.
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
  // The counts are read in order 1 because the item has not been converted yet.
  uint32_t ends = ReadU16(item.data(), 1);
  uint32_t members = ReadU16(item.data() + 2, 1);
  uint32_t segments = ReadU16(item.data() + 4, 1);
  if (segments != 0) return;
  // Both lists occupy at least one entry, even with a count of 0. Three ends and two members give
  // 16 + 12 + 4 = 32; counts of 0 or 1 give 16.
  uint64_t start = 16 + 6ull * (ends > 0 ? ends - 1 : 0) + 4ull * (members > 0 ? members - 1 : 0);
  if (start >= item.size()) return;
  bool changed = false;
  for (size_t i = static_cast<size_t>(start); i < item.size(); ++i) {
    changed |= item[i] != 0;
    item[i] = 0;
  }
  // The item is stored again only if a nonzero byte was found; its size stays the same.
  if (changed)
    ReplaceVisitedAttributeItem(object, tag, item.data(), static_cast<uint32_t>(item.size()));
}

// The activity duration: 36 bytes in the old form, 12 (a double and a
// 32-bit value) in the current one.
int16_t ConvertActivityDuration(ObjectId object, AttributeTag tag) {
  std::vector<uint8_t> item;
  if (!ReadVisitedAttributeItem(object, tag, &item)) return kLayoutOutOfMemory;
  auto length = static_cast<uint32_t>(item.size());
  // The length alone tells the forms apart: 32 + 4 bytes or 8 + 4. Other lengths are refused, and
  // the caller reports the error.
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
    // The tag appears in hexadecimal, so 63511 is shown as F817.
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(tag));
    text.replace(at, 2, hex);
  }
  api::ShowErrorBox(text.c_str());
}

int16_t convert_object_property(ObjectId object, AttributeTag tag, int32_t /*firstPage*/,
                                int32_t version) {
  if (g_armed) {
    g_armed = false;
    int32_t source = 0, target = 0;
    GetConversionOrders(&source, &target);
    if (source == target) {
      // With equal orders there is nothing to convert, so the visitor is removed and the remaining
      // items are not visited.
      SetAttributeItemVisitor(nullptr);
      return 1;
    }
    GetLayoutTable().convertedFile = 1;
  }

  uint32_t size = 0;
  std::vector<uint8_t> item;
  // An item that cannot be read is passed over without a message.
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
      // The clearing goes through the stored item, since ConvertAttributeItem receives the object
      // and tag, not the bytes held in `item`.
      ClearUnusedNetworkSegments(object, tag);
      if (version <= 17) layout = "";
      break;
    case 63506:
      if (size == 4) layout = "MD";
      break;
    case kTagGlossary:
      // The result is ignored here because ConvertGlossaryItem reports a failed conversion itself.
      ConvertGlossaryItem(object);
      return 1;
    case 63520:
      // The table's layout holds only for a connector's 4-byte item; anything else is taken as a
      // run of `b` elements filling the source.
      if (!(kind == kKindConnector && size == 4)) layout = "vb";
      break;
    case kTagActivityDuration:
      result = ConvertActivityDuration(object, tag);
      if (result != kLayoutOk) ReportConversionError(object, tag);
      return 1;
    case 63526:
      // Sizes 20 and 26 select their own base layouts; other sizes keep the table's.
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

int16_t ConvertGlossaryItem(ObjectId object) {
  std::vector<uint8_t> item, converted;
  if (!ReadVisitedAttributeItem(object, kTagGlossary, &item)) return 0;
  // The document's method version, as its item stands.
  uint8_t version[2] = {0, 0};
  // Stays 0 when the object has no method version item, which selects the typed record forms used
  // below version 26.
  int16_t methodVersion = 0;
  if (GetAttributeItem(object, kTagMethodVersion, version, 2))
    methodVersion = static_cast<int16_t>(version[0] | version[1] << 8);
  if (!ConvertGlossaryBytes(item.data(), static_cast<uint32_t>(item.size()), 1, 0, methodVersion,
                            &converted)) {
    ReportConversionError(object, kTagGlossary);
    return 0;
  }
  // The stored item is replaced only after the whole conversion succeeded, and its size may differ
  // from before.
  if (!ReplaceVisitedAttributeItem(object, kTagGlossary, converted.data(),
                                   static_cast<uint32_t>(converted.size()))) {
    ReportConversionError(object, kTagGlossary);
    return 0;
  }
  return 1;
}

}  // namespace store

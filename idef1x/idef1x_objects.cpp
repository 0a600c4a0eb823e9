/*
 * Sorts objects by two marks: an entity by its method code, a relationship line by a 4-byte item
 * stored on it. The line test goes through the item reader, so a missing item reads as 0 and falls
 * outside the range.
 */
#include "idef1x/idef1x_objects.h"

#include "method/method_codes.h"
#include "store/attribute_items.h"

namespace idef1x {

int16_t IsEntity(ObjectId object) {
  const int32_t code = method::GetMethodObjectCode(object);
  return code == method::kCodeEntityBox || code == method::kCodeEntityBoxSecond ? 1 : 0;
}

int32_t GetArrowRelationshipCode(ObjectId arrow) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(arrow, kItemRelationshipCode, &length) || length != 4) return 0;
  uint8_t bytes[4] = {};
  store::GetAttributeItem(arrow, kItemRelationshipCode, bytes, 4);
  // The lowest byte comes first, so the stored bytes 103, 0, 0, 0 give 103 whatever the host's
  // byte order.
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                              (static_cast<uint32_t>(bytes[3]) << 24));
}

int16_t IsRelationshipLine(ObjectId line) {
  const int32_t code = GetArrowRelationshipCode(line);
  return code >= 100 && code <= 104 ? 1 : 0;
}

}  // namespace idef1x

#include "idef0/arrow_labels.h"

#include <cstring>

#include "store/attribute_items.h"

namespace idef0 {

namespace {

// The item's data when it is at least `size` bytes long.
int16_t ReadWholeItem(ObjectId object, store::AttributeTag tag, void* out, uint32_t size) {
  uint32_t length = 0;
  if (!object || !store::GetAttributeItemSize(object, tag, &length) || length < size) return 0;
  return store::GetAttributeItem(object, tag, out, size);
}

}  // namespace

int16_t GetLabelAnchor(ObjectId label, ObjectId* anchor) {
  ObjectId value = 0;
  if (!ReadWholeItem(label, kItemLabelAnchor, &value, sizeof value)) return 0;
  if (anchor) *anchor = value;
  return 1;
}

int16_t GetAnchorLinks(ObjectId anchor, AnchorLinks* links) {
  ObjectId value[3]{};
  if (!ReadWholeItem(anchor, kItemAnchorLinks, value, sizeof value)) return 0;
  if (links) *links = AnchorLinks{value[0], value[1], value[2]};
  return 1;
}

int16_t GetSquiggleAnchor(ObjectId line, ObjectId* anchor) {
  ObjectId value = 0;
  if (!ReadWholeItem(line, kItemSquiggleAnchor, &value, sizeof value)) return 0;
  if (anchor) *anchor = value;
  return 1;
}

int16_t IsSquiggleLine(ObjectId line) {
  uint32_t length = 0;
  return line && store::GetAttributeItemSize(line, kItemSquiggleAnchor, &length) ? 1 : 0;
}

}  // namespace idef0

#include "idef0/arrow_network.h"

#include "store/attribute_items.h"

namespace idef0 {

int16_t GetNetworkRoot(ObjectId arrow, ObjectId* root) {
  uint32_t length = 0;
  ObjectId value = 0;
  if (!arrow || !store::GetAttributeItemSize(arrow, kItemNetworkRootLink, &length) ||
      length < sizeof value || !store::GetAttributeItem(arrow, kItemNetworkRootLink, &value, sizeof value))
    return 0;
  if (root) *root = value;
  return 1;
}

}  // namespace idef0

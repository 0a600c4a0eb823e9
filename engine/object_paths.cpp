/*
 * Climbs and descends the object tree through its Child, Next and Parent fields, without changing
 * anything.
 */
#include "engine/object_paths.h"

#include "store/object_table.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

ObjectId GetChildByPath(ObjectId object, uint32_t path, int16_t levels, int16_t bitsPerLevel) {
  if (bitsPerLevel <= 0 || bitsPerLevel > 31) return levels <= 0 ? object : 0;
  const uint32_t mask = (1u << bitsPerLevel) - 1;
  while (levels > 0) {
    uint32_t shift = static_cast<uint32_t>(levels - 1) * static_cast<uint32_t>(bitsPerLevel);
    // With 4 bits per level, path 0x21 and levels 2 take the third child (position 2), then that
    // child's second. A level whose shift reaches 32 uses position 0, because C++ leaves such a
    // shift undefined.
    uint32_t position = shift < 32 ? (path >> shift) & mask : 0;
    ObjectId child = static_cast<ObjectId>(store::GetObjectField(object, ObjectField::Child));
    for (uint32_t i = 0; i < position && child != 0; ++i)
      child = static_cast<ObjectId>(store::GetObjectField(child, ObjectField::Next));
    if (child == 0) return 0;
    object = child;
    --levels;
  }
  return object;
}

ObjectId GetEnclosingNode(ObjectId object) {
  // Bounded by the table size so that a damaged tree with a cycle cannot
  // hang the climb.
  uint32_t steps = store::GetObjectTableCapacity();
  while (object != 0 && store::IsRegion(object) && steps-- > 0) {
    // A region hangs under a container, and the container's parent is the object above.
    ObjectId container = static_cast<ObjectId>(store::GetObjectField(object, ObjectField::Parent));
    object = static_cast<ObjectId>(store::GetObjectField(container, ObjectField::Parent));
  }
  return object;
}

}  // namespace engine

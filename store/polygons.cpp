#include "store/polygons.h"

#include <algorithm>
#include <cstring>

#include "store/memory_blocks.h"

namespace store {

void DeletePolygon(BlockHandle polygon) { FreeHandle(polygon); }

BlockHandle CopyPolygon(BlockHandle polygon) {
  if (polygon == 0) return 0;
  uint32_t block_size = GetHandleSize(polygon);
  if (block_size < 2) return 0;
  const uint8_t* source = static_cast<const uint8_t*>(GetHandleData(polygon));
  // The size word counts the bytes in use; never read past the block.
  uint32_t used = std::min<uint32_t>(
      block_size, static_cast<uint32_t>(source[0] | (source[1] << 8)));
  BlockHandle copy = AllocHandle(used);
  if (copy == 0) return 0;
  std::memcpy(GetHandleData(copy), source, used);
  return copy;
}

BlockHandle CopyPointList(BlockHandle points) {
  if (points == 0) return 0;
  BlockHandle copy = points;
  if (CopyHandle(&copy) != 0) return 0;
  return copy;
}

}  // namespace store

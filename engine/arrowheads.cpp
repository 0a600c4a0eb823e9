#include "engine/arrowheads.h"

namespace engine {

int16_t ConnectorOrientation(int16_t sourceHead, int16_t destinationHead) {
  return static_cast<int16_t>((destinationHead != 0 ? 1 : 0) | (sourceHead != 0 ? 2 : 0));
}

}  // namespace engine

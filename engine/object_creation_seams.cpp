// What object creation takes from the interactive drawing that is not built
// yet: the vertex entry with the mouse answers "cancelled" until it lands.
#include "engine/object_creation.h"

namespace engine {

int16_t TrackPolygonVertices(int16_t* count, win::POINT*, int16_t, int16_t, int16_t) {
  if (count != nullptr) *count = 0;
  return 0;
}

}  // namespace engine

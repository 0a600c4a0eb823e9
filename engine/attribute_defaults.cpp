#include "engine/attribute_defaults.h"

namespace engine {

// The engine's default visual attributes arrive with attribute application;
// until then new objects take the Document Settings directly.
void RebuildDefaultVisualAttributes() {}

int16_t GetDefaultVisualAttributeValues(int32_t*, int32_t*, int32_t*, uint32_t*) { return 0; }

}  // namespace engine

#include "engine/text_attributes.h"

namespace engine {

// The default text attributes arrive with the text blocks.
int16_t GetDefaultTextAttributeValues(int16_t*, int16_t*, int16_t*, int16_t*) { return 0; }

}  // namespace engine

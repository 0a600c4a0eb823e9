// The default text attributes of new text.
#pragma once

#include <cstdint>

namespace engine {

// Font index, size (quarter points), style bits and justification of new
// text; 0 when the engine keeps none of its own yet.
int16_t GetDefaultTextAttributeValues(int16_t* font, int16_t* size, int16_t* style,
                                      int16_t* justification);

}  // namespace engine

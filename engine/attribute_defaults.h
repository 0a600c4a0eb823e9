// The default visual attributes of new objects, kept by the engine.
#pragma once

#include <cstdint>

namespace engine {

// Rebuilds the defaults from the Document Settings (LineStyle, LineThick,
// FillStyle, and the colour word of LineColor, FillColor and FontColor).
void RebuildDefaultVisualAttributes();

// The defaults in force: line style, thickness (FixedCoord), fill style and
// colour word (byte 3 line, byte 2 fill, byte 1 text colour index, byte 0
// the drawing mode). 0 when the engine keeps none of its own yet.
int16_t GetDefaultVisualAttributeValues(int32_t* lineStyle, int32_t* lineThick,
                                        int32_t* fillStyle, uint32_t* colourWord);

}  // namespace engine

// The font of new text, and the reset of the default text attributes.
#pragma once

#include <cstdint>

namespace engine {

int16_t GetDefaultTextFont();
void SetDefaultTextFont(int16_t index);
// The defaults for new text (at start-up, for a new diagram, after a printer
// change, when a document's default font cannot be mapped): the font is
// FindFont ("Arial"), or the table's default index when it is absent; it is
// measured on the printer with style 0 and the size of the setting FontSize
// (quarter points): line height = cell height + external leading, point
// size = cell height - internal leading. Justification FontJust, style
// FontStyle, colour index 1.
void ResetDefaultTextAttributes();

}  // namespace engine

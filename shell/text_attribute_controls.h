// The text attribute controls: the Text Attributes dialog and the ribbon's
// font, size and style controls build their change records from the font
// metrics here.
#pragma once

#include <cstdint>

namespace shell {

// The line height in page units of a font index, style bits and size
// (character height in page units): the font's height plus its external
// leading on the printer information context, where 288 units make an
// inch. Without that context the size plus a sixth stands in.
int16_t GetFontLineHeight(int16_t font, int16_t style, int16_t size);

}  // namespace shell

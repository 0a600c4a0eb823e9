// The font index of new text, part of the default text attributes.
//
// The text-attribute code that owns the defaults arrives with the text
// editor; until then the index is kept here and a reset takes "Arial" from
// the font table.
#pragma once

#include <cstdint>

namespace engine {

int16_t GetDefaultTextFont();
void SetDefaultTextFont(int16_t index);
// The defaults for new text; the font is FindFont ("Arial"), or the table's
// default index when it is absent.
void ResetDefaultTextAttributes();

}  // namespace engine

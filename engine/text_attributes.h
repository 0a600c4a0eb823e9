// The default attributes of new text: font index, size, style, colour,
// line heights and justification, copied into every new text block.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

struct TextAttributes {
  int16_t font;            // index into the font table
  int16_t charHeight;      // point size: the character height in page units
  int16_t style;           // first style byte: 1 bold, 2 italic, 4 underline, 0x80 strike-out
  int16_t style2;          // second style byte, 0
  int16_t colour;          // text colour index
  int16_t lineHeight;      // the font's line height (height plus external leading)
  int16_t justification;   // 0 left, 1 centre, -1 right
};

// The record for new text (read-write: the attribute dialogs change it).
TextAttributes& GetTextAttributes();

// Copies the defaults into a block: font, style, colour, both line heights,
// justification and character height.
void ApplyTextAttributes(store::BlockHandle block, const TextAttributes& attributes);

// Font index, size (quarter points, which are page units), style bits and
// justification of new text; 1.
int16_t GetDefaultTextAttributeValues(int16_t* font, int16_t* size, int16_t* style,
                                      int16_t* justification);

}  // namespace engine

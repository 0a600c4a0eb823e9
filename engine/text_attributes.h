// Text attributes: the record that carries font, style, line height,
// justification, colour and point size, both as the defaults for new text
// and as a change record for existing texts (where -2 in a 16-bit field
// leaves that attribute as it is).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// -2 in a 16-bit field of a change record: the attribute stays.
constexpr int16_t kTextUnchanged = -2;

struct TextAttributes {
  int16_t font;           // index into the font table
  uint8_t clearStyle;     // style bits to clear: 1 bold, 2 italic, 4 underline, 0x80 strike-out
  uint8_t setStyle;       // style bits to set
  int16_t lineHeight;     // the font's line height (height plus external leading)
  int16_t justification;  // 0 left, 1 centre, -1 right
  int16_t colour;         // palette index
  int16_t pointSize;      // the character height in page units
};

// The record for new text. Its first style byte is the style new text takes;
// the attribute operations keep both bytes equal.
TextAttributes& DefaultTextAttributes();

// Copies a record into a block: font, style (the first style byte), colour,
// both line heights, justification and character height. A field holding
// -2 leaves the block's value, so "unchanged" never reaches a text.
void CopyTextAttributesToBlock(store::BlockHandle block, const TextAttributes& attributes);

// The object's text attributes in the read form (both style bytes the
// style), or the defaults for new text when it has no text. 1.
int16_t GetTextAttributes(store::ObjectId object, TextAttributes* out);

// Font index, size (quarter points, which are page units), style bits and
// justification of new text; 1.
int16_t GetDefaultTextAttributeValues(int16_t* font, int16_t* size, int16_t* style,
                                      int16_t* justification);

}  // namespace engine

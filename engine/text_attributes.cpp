#include "engine/text_attributes.h"

#include "engine/text_block.h"

namespace engine {

namespace {
// Until the first reset: 10 points of the first font, black-on-colour 1.
TextAttributes g_attributes{0, 40, 0, 0, 1, 46, 0};
}  // namespace

TextAttributes& GetTextAttributes() { return g_attributes; }

void ApplyTextAttributes(store::BlockHandle block, const TextAttributes& a) {
  if (block == 0) return;
  SetTextBlockField(block, TextBlockField::Font, a.font);
  SetTextBlockField(block, TextBlockField::Style, a.style);
  SetTextBlockField(block, TextBlockField::Colour, a.colour);
  SetTextBlockField(block, TextBlockField::FontLineHeight, a.lineHeight);
  SetTextBlockField(block, TextBlockField::LineHeight, a.lineHeight);
  SetTextBlockField(block, TextBlockField::Justification, a.justification);
  SetTextBlockField(block, TextBlockField::CharHeight, a.charHeight);
}

int16_t GetDefaultTextAttributeValues(int16_t* font, int16_t* size, int16_t* style,
                                      int16_t* justification) {
  if (font) *font = g_attributes.font;
  if (size) *size = g_attributes.charHeight;
  if (style) *style = g_attributes.style;
  if (justification) *justification = g_attributes.justification;
  return 1;
}

}  // namespace engine

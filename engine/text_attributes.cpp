/*
 * Holds the one record of defaults for new text and carries attributes between such records and
 * text blocks. Writing goes field by field through a filter that drops the "unchanged" marker;
 * reading takes the values from the object's block and falls back to the defaults when there is
 * none.
 */
#include "engine/text_attributes.h"

#include "engine/text_block.h"

namespace engine {

namespace {
// Until the first reset: 10 points of the first font, colour 1.
TextAttributes g_attributes{0, 0, 0, 46, 0, 1, 40};

void CopyUnlessUnchanged(store::BlockHandle block, TextBlockField field, int16_t value) {
  if (value != kTextUnchanged) SetTextBlockField(block, field, value);
}
}  // namespace

TextAttributes& DefaultTextAttributes() { return g_attributes; }

void CopyTextAttributesToBlock(store::BlockHandle block, const TextAttributes& a) {
  if (block == 0) return;
  CopyUnlessUnchanged(block, TextBlockField::Font, a.font);
  // A style byte ranges from 0 to 255 and cannot hold -2, so the style is written every time, even
  // from a change record.
  SetTextBlockField(block, TextBlockField::Style, a.clearStyle);
  CopyUnlessUnchanged(block, TextBlockField::Colour, a.colour);
  // One line height feeds two block fields; GetTextAttributes reads back LineHeight alone.
  CopyUnlessUnchanged(block, TextBlockField::FontLineHeight, a.lineHeight);
  CopyUnlessUnchanged(block, TextBlockField::LineHeight, a.lineHeight);
  CopyUnlessUnchanged(block, TextBlockField::Justification, a.justification);
  CopyUnlessUnchanged(block, TextBlockField::CharHeight, a.pointSize);
}

int16_t GetTextAttributes(store::ObjectId object, TextAttributes* out) {
  // Object 0 counts as an object without text and so yields the defaults.
  const store::BlockHandle block = object ? GetTextBlock(object) : 0;
  if (block == 0) {
    *out = g_attributes;
    // The read form promises equal style bytes, whatever the defaults record holds in its second
    // one.
    out->setStyle = out->clearStyle;
    return 1;
  }
  const auto style = static_cast<uint8_t>(GetTextBlockField(block, TextBlockField::Style));
  out->font = GetTextBlockField(block, TextBlockField::Font);
  out->clearStyle = style;
  out->setStyle = style;
  out->lineHeight = GetTextBlockField(block, TextBlockField::LineHeight);
  out->justification = GetTextBlockField(block, TextBlockField::Justification);
  out->colour = GetTextBlockField(block, TextBlockField::Colour);
  out->pointSize = GetTextBlockField(block, TextBlockField::CharHeight);
  return 1;
}

int16_t GetDefaultTextAttributeValues(int16_t* font, int16_t* size, int16_t* style,
                                      int16_t* justification) {
  // A null output is skipped, so a caller can ask for a single value.
  if (font) *font = g_attributes.font;
  if (size) *size = g_attributes.pointSize;
  if (style) *style = g_attributes.clearStyle;
  if (justification) *justification = g_attributes.justification;
  return 1;
}

}  // namespace engine

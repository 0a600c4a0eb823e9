// The text block: the record behind an object's Text field (field 17).
//
// One resizable memory block holds the packed record: the rectangle the text
// is laid out in (frame), the rectangle through which it is seen (view), the
// font and selection, the handle of the character buffer and the table of
// line starts. The object owns the block; the block owns its text buffer.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The fields of the record, in stored order. The rectangles and the text
// handle have accessors of their own; the rest are 16-bit values except
// Style, a byte.
enum class TextBlockField : int16_t {
  LineHeight,
  CharHeight,
  SelStart,
  SelEnd,
  Active,
  Justification,
  Length,
  MaxLength,
  LineCapacity,
  WrapMode,
  Font,
  Style,
  Colour,
  FontLineHeight,
  Dc,
  Window,
  LineCount,
};

// Byte layout of the record.
constexpr int kTextBlockFrameOffset = 0;
constexpr int kTextBlockViewOffset = 8;
constexpr int kTextBlockTextOffset = 32;
constexpr int kTextBlockLineStartsOffset = 53;
// A new block has room for 4 line starts beyond the first: 63 bytes.
constexpr int16_t kNewLineCapacity = 4;
constexpr uint32_t kNewTextBlockSize =
    kTextBlockLineStartsOffset + 2 * (kNewLineCapacity + 1);
constexpr int16_t kNewLineHeight = 14;

// A new block with an empty text buffer: the header zero-filled, the two
// rectangles copied, line height 14, justification 0, line capacity 4, wrap
// mode 1, the maximum length of the current FontMaxChars, no lines laid out
// and line start 0 = 0. 0 when either allocation fails.
store::BlockHandle NewTextBlock(const store::Rect& frame, const store::Rect& view);

// Frees the text buffer (when any) and the block. Nothing for 0.
void DisposeTextBlock(store::BlockHandle block);

// A new block with the same record and a copy of the text buffer (the copy
// owns its own buffer). 0 for 0, and 0 when either copy cannot be made.
store::BlockHandle CopyTextBlock(store::BlockHandle block);

// The character buffer.
store::BlockHandle GetTextBuffer(store::BlockHandle block);
void SetTextBuffer(store::BlockHandle block, store::BlockHandle text);

// Field access; a null block reads 0 and takes no writes. 16-bit fields are
// sign-extended, Style zero-extended.
int16_t GetTextBlockField(store::BlockHandle block, TextBlockField field);
void SetTextBlockField(store::BlockHandle block, TextBlockField field, int16_t value);

store::Rect GetTextBlockFrame(store::BlockHandle block);
void SetTextBlockFrame(store::BlockHandle block, const store::Rect& frame);
store::Rect GetTextBlockView(store::BlockHandle block);
void SetTextBlockView(store::BlockHandle block, const store::Rect& view);

// lineStarts[index], for index 0 .. lineCapacity; 0 outside.
int16_t GetTextLineStart(store::BlockHandle block, int16_t index);
void SetTextLineStart(store::BlockHandle block, int16_t index, int16_t offset);

}  // namespace engine

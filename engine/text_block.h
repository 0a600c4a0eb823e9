// The text block: the record behind an object's Text field (field 17).
//
// One resizable memory block holds the packed record: the rectangle the text
// is laid out in (frame), the rectangle through which it is seen (view), the
// font and selection, the handle of the character buffer and the table of
// line starts. The object owns the block; the block owns its text buffer.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/win_types.h"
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
// and line start 0 = 0. 0 when either allocation fails. With textBytes the
// buffer is made that large (zero-filled, length still 0) for a caller that
// fills it at once, such as the file reader.
store::BlockHandle NewTextBlock(const store::Rect& frame, const store::Rect& view,
                                uint32_t textBytes = 0);

// The values of a block's record for a caller that knows them all at once
// (the file reader). Active, the line capacity and table, the handles of
// the context and window are those of a new block.
struct TextBlockValues {
  int16_t lineHeight = kNewLineHeight;
  int16_t charHeight = 0;
  int16_t selStart = 0;
  int16_t selEnd = 0;
  int16_t justification = 0;
  int16_t length = 0;
  int16_t maxLength = 0;
  int16_t wrapMode = 1;
  int16_t font = 0;
  uint8_t style = 0;
  int16_t colour = 0;
  int16_t fontLineHeight = 0;
};
// A new block as NewTextBlock makes it, but with these values written in
// the same pass and its buffer `values.length` bytes large; *chars is set
// to the buffer's bytes, for the caller to fill with the text at once. 0
// (and *chars null) when either allocation fails.
store::BlockHandle NewFilledTextBlock(const store::Rect& frame, const store::Rect& view,
                                      const TextBlockValues& values, uint8_t** chars);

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
// Several fields of one block written in order with one lookup of the
// block, as SetTextBlockField would write them one by one.
struct TextBlockFieldValue {
  TextBlockField field;
  int16_t value;
};
void SetTextBlockFields(store::BlockHandle block, std::initializer_list<TextBlockFieldValue> values);

store::Rect GetTextBlockFrame(store::BlockHandle block);
void SetTextBlockFrame(store::BlockHandle block, const store::Rect& frame);
store::Rect GetTextBlockView(store::BlockHandle block);
void SetTextBlockView(store::BlockHandle block, const store::Rect& view);

// A rectangle as the record keeps it: top, left, bottom, right, each a
// 16-bit little-endian value.
inline store::Rect ReadTextBlockRect(const uint8_t* p) {
  auto at = [p](int i) { return static_cast<int16_t>(p[i] | (p[i + 1] << 8)); };
  return store::Rect{at(0), at(2), at(4), at(6)};
}
// The view rectangle as GetTextBlockView reads it, for walks over the
// blocks of many objects: store::PeekHandleData (block, kTextBlockViewEnd)
// looks the block up inline without touching the last memory error, and
// TextBlockViewAt reads the view from what it gave (zeros for null). Such
// a walk sets the last error itself.
constexpr uint32_t kTextBlockViewEnd = kTextBlockViewOffset + 8;
inline store::Rect TextBlockViewAt(const void* data) {
  return data ? ReadTextBlockRect(static_cast<const uint8_t*>(data) + kTextBlockViewOffset)
              : store::Rect{0, 0, 0, 0};
}

// lineStarts[index], for index 0 .. lineCapacity; 0 outside.
int16_t GetTextLineStart(store::BlockHandle block, int16_t index);
void SetTextLineStart(store::BlockHandle block, int16_t index, int16_t offset);

// ---- The characters ----
// The characters of the text buffer (length() of them are valid); a pointer
// to an empty text when the block has no buffer. Valid until the buffer is
// resized.
uint8_t* TextChars(store::BlockHandle block);
// The buffer resized to n characters (at least 1 byte kept); false when
// memory ran short (the buffer is then unchanged).
bool ResizeTextBuffer(store::BlockHandle block, int32_t n);
// Replaces the whole text (no layout); false when memory ran short.
bool SetTextBlockText(store::BlockHandle block, const uint8_t* text, int32_t n);
// The last character of the text, 0 for an empty text.
uint8_t LastTextChar(store::BlockHandle block);

// ---- The block of an object (field 17) ----
// Field 17 without an undo snapshot; 0 for the null id.
store::BlockHandle GetTextBlock(store::ObjectId object);
// Field 17 after recording the object's undo snapshot.
store::BlockHandle GetTextBlockForEdit(store::ObjectId object);
// The object's block, made when missing for nodes, connectors and regions
// (inset text area, the default text attributes, the object's page window
// and the shared drawing context; no layout). 0 for other kinds or when
// memory ran short.
store::BlockHandle GetOrCreateTextBlock(store::ObjectId object);
// A free label: a block that does not wrap (wrap mode -1) on an object with
// both NOBOUND (0x8) and NOSIZING (0x80).
bool IsLabelObject(store::ObjectId object);
// Stores the window and device context into the blocks of the object and of
// all its descendants.
void SetTextWindowForSubtree(store::ObjectId object, win::HWND window, win::HDC dc);

// ---- Text relations ----
constexpr uint32_t kTextChildFlag = 0x10;   // the object's text refers to others
constexpr uint32_t kTextParentFlag = 0x20;  // the object's text is referred to
// Sets TEXTCHILD (0x10) on the object.
void MarkTextParent(store::ObjectId object);
// TEXTPARENT (0x20) set or cleared by whether parent is non-zero; field 19
// := parent.
void SetTextChild(store::ObjectId object, store::ObjectId parent);

// ---- Where the block sits in its owner ----
// The text area of fields 36-39 as a Rect.
store::Rect TextRectFromGeometry(store::ObjectId object);
// Writes fields 36-39 from a Rect.
void SetTextGeometryFromRect(store::ObjectId object, const store::Rect& rect);
// view := area inset by half the line thickness + 8 (AdjustTextPlacement may
// change it), frame := view moved by the text offset; with the flag the block
// is re-laid out. Returns the view (all zero when the object has no block).
store::Rect PlaceTextBlock(store::ObjectId object, const store::Rect& area, int16_t rewrap);
// The text area a shape gives its text: the shape's geometry; for ellipses
// and wedges 4/5 of it; for polygons the bounds of their edge midpoints;
// for polylines the bounds of their points (as a geometry, Fixed centre and
// size).
store::ObjectGeometry TextAreaOfShape(store::ObjectId object, int16_t shape);
// Recomputes the text area from the shape, clears the text offset, places
// and re-lays out.
void ResetTextPlacement(store::ObjectId object, int16_t shape);
// The same inside an undo step; connector shapes centre a text area of the
// connector's default text size on the connector.
void ResetTextPlacementCommand(store::ObjectId object);
// Moves the text area by (-dh, -dv) and places without re-layout.
void MoveTextPlacement(store::ObjectId object, int16_t dh, int16_t dv);
// Text area = object centre + the geometry's centre offset, its size.
void PlaceTextAtOffset(store::ObjectId object, const store::ObjectGeometry& geometry);
// Keeps the text area at the same relative place and size when the owner
// changes from the old to the new geometry.
void ScaleTextPlacement(store::ObjectId object, const store::ObjectGeometry& oldGeometry,
                        const store::ObjectGeometry& newGeometry);

}  // namespace engine

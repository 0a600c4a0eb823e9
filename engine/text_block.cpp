#include "engine/text_block.h"

#include <algorithm>
#include <cstring>

#include "shell/settings_values.h"
#include "store/memory_blocks.h"

namespace engine {

namespace {

struct FieldPlace {
  int16_t offset;
  int16_t width;
};

// Offsets of the 16-bit and 8-bit fields, in TextBlockField order.
constexpr FieldPlace kFieldPlaces[] = {
    {16, 2},  // LineHeight
    {18, 2},  // CharHeight
    {20, 2},  // SelStart
    {22, 2},  // SelEnd
    {24, 2},  // Active
    {26, 2},  // Justification
    {28, 2},  // Length
    {30, 2},  // MaxLength
    {36, 2},  // LineCapacity
    {38, 2},  // WrapMode
    {40, 2},  // Font
    {42, 1},  // Style
    {43, 2},  // Colour
    {45, 2},  // FontLineHeight
    {47, 2},  // Dc
    {49, 2},  // Window
    {51, 2},  // LineCount
};

// The record's bytes when the block holds at least `end` bytes, else null.
uint8_t* RecordBytes(store::BlockHandle block, uint32_t end) {
  if (block == 0 || store::GetHandleSize(block) < end) return nullptr;
  return static_cast<uint8_t*>(store::GetHandleData(block));
}

int16_t ReadI16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}
void WriteI16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

store::Rect ReadRect(const uint8_t* p) {
  return store::Rect{ReadI16(p), ReadI16(p + 2), ReadI16(p + 4), ReadI16(p + 6)};
}
void WriteRect(uint8_t* p, const store::Rect& r) {
  WriteI16(p, r.top);
  WriteI16(p + 2, r.left);
  WriteI16(p + 4, r.bottom);
  WriteI16(p + 6, r.right);
}

// FontMaxChars is a 32-bit setting; the record keeps a 16-bit maximum.
int16_t CurrentMaxChars() {
  int32_t max_chars = shell::GetDocumentSettings().FontMaxChars;
  return static_cast<int16_t>(std::clamp<int32_t>(max_chars, 0, INT16_MAX));
}

}  // namespace

store::BlockHandle NewTextBlock(const store::Rect& frame, const store::Rect& view) {
  store::BlockHandle block = store::AllocHandle(kNewTextBlockSize);
  if (block == 0) return 0;
  store::BlockHandle text = store::AllocHandle(0);
  if (text == 0) {
    store::FreeHandle(block);
    return 0;
  }
  uint8_t* p = static_cast<uint8_t*>(store::GetHandleData(block));
  std::memset(p, 0, kNewTextBlockSize);
  WriteRect(p + kTextBlockFrameOffset, frame);
  WriteRect(p + kTextBlockViewOffset, view);
  WriteU32(p + kTextBlockTextOffset, text);
  SetTextBlockField(block, TextBlockField::LineHeight, kNewLineHeight);
  SetTextBlockField(block, TextBlockField::Justification, 0);
  SetTextBlockField(block, TextBlockField::LineCapacity, kNewLineCapacity);
  SetTextBlockField(block, TextBlockField::WrapMode, 1);
  SetTextBlockField(block, TextBlockField::MaxLength, CurrentMaxChars());
  SetTextBlockField(block, TextBlockField::LineCount, 0);
  SetTextLineStart(block, 0, 0);
  return block;
}

void DisposeTextBlock(store::BlockHandle block) {
  if (block == 0) return;
  store::BlockHandle text = GetTextBuffer(block);
  if (text != 0) store::FreeHandle(text);
  store::FreeHandle(block);
}

store::BlockHandle CopyTextBlock(store::BlockHandle block) {
  if (block == 0) return 0;
  store::BlockHandle copy = block;
  if (store::CopyHandle(&copy) != 0) return 0;
  store::BlockHandle text = GetTextBuffer(block);
  if (text != 0) {
    if (store::CopyHandle(&text) != 0) {
      store::FreeHandle(copy);
      return 0;
    }
  }
  SetTextBuffer(copy, text);
  return copy;
}

store::BlockHandle GetTextBuffer(store::BlockHandle block) {
  const uint8_t* p = RecordBytes(block, kTextBlockTextOffset + 4);
  return p ? ReadU32(p + kTextBlockTextOffset) : 0;
}

void SetTextBuffer(store::BlockHandle block, store::BlockHandle text) {
  if (uint8_t* p = RecordBytes(block, kTextBlockTextOffset + 4))
    WriteU32(p + kTextBlockTextOffset, text);
}

int16_t GetTextBlockField(store::BlockHandle block, TextBlockField field) {
  const FieldPlace& place = kFieldPlaces[static_cast<int>(field)];
  const uint8_t* p = RecordBytes(block, place.offset + place.width);
  if (!p) return 0;
  return place.width == 1 ? p[place.offset] : ReadI16(p + place.offset);
}

void SetTextBlockField(store::BlockHandle block, TextBlockField field, int16_t value) {
  const FieldPlace& place = kFieldPlaces[static_cast<int>(field)];
  uint8_t* p = RecordBytes(block, place.offset + place.width);
  if (!p) return;
  if (place.width == 1) {
    p[place.offset] = static_cast<uint8_t>(value & 0xFF);
  } else {
    WriteI16(p + place.offset, value);
  }
}

store::Rect GetTextBlockFrame(store::BlockHandle block) {
  const uint8_t* p = RecordBytes(block, kTextBlockFrameOffset + 8);
  return p ? ReadRect(p + kTextBlockFrameOffset) : store::Rect{0, 0, 0, 0};
}
void SetTextBlockFrame(store::BlockHandle block, const store::Rect& frame) {
  if (uint8_t* p = RecordBytes(block, kTextBlockFrameOffset + 8))
    WriteRect(p + kTextBlockFrameOffset, frame);
}
store::Rect GetTextBlockView(store::BlockHandle block) {
  const uint8_t* p = RecordBytes(block, kTextBlockViewOffset + 8);
  return p ? ReadRect(p + kTextBlockViewOffset) : store::Rect{0, 0, 0, 0};
}
void SetTextBlockView(store::BlockHandle block, const store::Rect& view) {
  if (uint8_t* p = RecordBytes(block, kTextBlockViewOffset + 8))
    WriteRect(p + kTextBlockViewOffset, view);
}

// The line-start table runs to the end of the block; an index is valid while
// it lies within both the capacity and the block.
int16_t GetTextLineStart(store::BlockHandle block, int16_t index) {
  if (index < 0 || index > GetTextBlockField(block, TextBlockField::LineCapacity))
    return 0;
  uint32_t at = kTextBlockLineStartsOffset + 2u * static_cast<uint32_t>(index);
  const uint8_t* p = RecordBytes(block, at + 2);
  return p ? ReadI16(p + at) : 0;
}

void SetTextLineStart(store::BlockHandle block, int16_t index, int16_t offset) {
  if (index < 0 || index > GetTextBlockField(block, TextBlockField::LineCapacity))
    return;
  uint32_t at = kTextBlockLineStartsOffset + 2u * static_cast<uint32_t>(index);
  if (uint8_t* p = RecordBytes(block, at + 2)) WriteI16(p + at, offset);
}

}  // namespace engine

/*
 * Checks text blocks, which are a packed header with line starts in one handle and the characters
 * in a second handle that the header refers to. The tests go through the field getters and setters
 * and also read the raw bytes, so a change of offset, width or byte order fails here even when
 * getter and setter still agree. Handle counts before and after show that copying and disposing
 * treat the two handles as one unit.
 */
#include "engine/text_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::BlockHandle;
using store::Rect;
using store::testing::CountLiveHandles;

// The document settings outlive a test and one test changes them, so they are put back to defaults
// on both sides of each test.
class TextBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::InitHandleLayer();
    shell::ResetSettingsToDefaults();
  }
  void TearDown() override { shell::ResetSettingsToDefaults(); }
};

TEST_F(TextBlockTest, NewBlockHasTheDocumentedDefaults) {
  // Set before the block is made, so that the MaxLength of 1000 expected below can only have come
  // from this setting.
  shell::GetDocumentSettings().FontMaxChars = 1000;
  BlockHandle block = NewTextBlock(Rect{1, 2, 30, 40}, Rect{5, 6, 25, 35});
  ASSERT_NE(block, 0u);
  // The line starts begin at byte 53 and take two bytes each. A capacity of 4 lines has 5 starts,
  // indexes 0 to 4, so 53 + 5 * 2 = 63.
  EXPECT_EQ(store::GetHandleSize(block), 63u);  // header and 5 line starts
  Rect frame = GetTextBlockFrame(block);
  Rect view = GetTextBlockView(block);
  EXPECT_EQ((std::array<int16_t, 4>{frame.top, frame.left, frame.bottom, frame.right}),
            (std::array<int16_t, 4>{1, 2, 30, 40}));
  EXPECT_EQ((std::array<int16_t, 4>{view.top, view.left, view.bottom, view.right}),
            (std::array<int16_t, 4>{5, 6, 25, 35}));
  struct Expected {
    TextBlockField field;
    int16_t value;
  };
  for (const Expected& e : {Expected{TextBlockField::LineHeight, 14},
                            Expected{TextBlockField::Justification, 0},
                            Expected{TextBlockField::LineCapacity, 4},
                            Expected{TextBlockField::WrapMode, 1},
                            Expected{TextBlockField::MaxLength, 1000},
                            Expected{TextBlockField::Length, 0},
                            Expected{TextBlockField::Active, 0},
                            Expected{TextBlockField::LineCount, 0}}) {
    EXPECT_EQ(GetTextBlockField(block, e.field), e.value) << static_cast<int>(e.field);
  }
  EXPECT_EQ(GetTextLineStart(block, 0), 0);
  BlockHandle text = GetTextBuffer(block);
  ASSERT_NE(text, 0u);
  // An empty block still has a buffer: the handle is non-zero and its size is zero, so text can be
  // added by resizing it.
  EXPECT_EQ(store::GetHandleSize(text), 0u);
  DisposeTextBlock(block);
}

// Pins the byte layout. Fields follow each other without padding, so Colour starts at the odd
// offset 43, and two-byte values are stored low byte first: 0x1234 gives 0x34, 0x12, and -2, which
// is 0xFFFE, gives 0xFE, 0xFF.
TEST_F(TextBlockTest, FieldsArePackedInStoredOrder) {
  BlockHandle block = NewTextBlock(Rect{}, Rect{});
  SetTextBlockField(block, TextBlockField::Style, 0x1FF);  // a byte: 0xFF kept
  SetTextBlockField(block, TextBlockField::Colour, 0x1234);
  SetTextBlockField(block, TextBlockField::LineCount, -2);
  SetTextLineStart(block, 4, 77);
  // Start 5 would lie at 53 + 5 * 2 = 63, the first byte past the block. The write must be
  // dropped, and reading that index gives 0.
  SetTextLineStart(block, 5, 99);  // beyond the capacity: ignored
  const uint8_t* p = static_cast<const uint8_t*>(store::GetHandleData(block));
  EXPECT_EQ(p[42], 0xFF);
  EXPECT_EQ(p[43], 0x34);
  EXPECT_EQ(p[44], 0x12);
  EXPECT_EQ(p[51], 0xFE);
  EXPECT_EQ(p[52], 0xFF);
  // Start 4, the last one, lies at 53 + 4 * 2 = 61.
  EXPECT_EQ(p[61], 77);
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::Style), 0xFF);
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::LineCount), -2);
  EXPECT_EQ(GetTextLineStart(block, 5), 0);
  DisposeTextBlock(block);
  // A zero handle is accepted: fields read as 0 and disposing it does nothing.
  EXPECT_EQ(GetTextBlockField(0, TextBlockField::LineHeight), 0);
  DisposeTextBlock(0);
}

TEST_F(TextBlockTest, FilledBlockIsTheBlockMadeFieldByField) {
  // Every value distinct and with high bits, so that a field written to
  // another's place or with the wrong width shows in the bytes.
  TextBlockValues v;
  v.lineHeight = 0x0102;
  v.charHeight = -3;
  v.selStart = 0x0304;
  v.selEnd = 0x0506;
  v.justification = 0x0708;
  v.length = 9;
  v.maxLength = 0x0A0B;
  v.wrapMode = -1;
  v.font = 0x0C0D;
  v.style = 0xE1;
  v.colour = 0x0F10;
  v.fontLineHeight = -0x1112;
  const Rect frame{1, 2, 30, 40}, view{-5, 6, 25, 35};
  uint8_t* chars = nullptr;
  BlockHandle filled = NewFilledTextBlock(frame, view, v, &chars);
  ASSERT_NE(filled, 0u);
  BlockHandle text = GetTextBuffer(filled);
  // The returned pointer is the start of the new text buffer, already sized to v.length, so a
  // caller can write the characters straight into it.
  ASSERT_EQ(chars, store::GetHandleData(text));
  EXPECT_EQ(store::GetHandleSize(text), 9u);

  // The same values set one by one give the reference block; a new field in TextBlockValues needs
  // a line here too, or the comparison will not cover it.
  BlockHandle made = NewTextBlock(frame, view, 9);
  SetTextBlockFields(made, {{TextBlockField::LineHeight, v.lineHeight},
                            {TextBlockField::CharHeight, v.charHeight},
                            {TextBlockField::SelStart, v.selStart},
                            {TextBlockField::SelEnd, v.selEnd},
                            {TextBlockField::Justification, v.justification},
                            {TextBlockField::Length, v.length},
                            {TextBlockField::MaxLength, v.maxLength},
                            {TextBlockField::WrapMode, v.wrapMode},
                            {TextBlockField::Font, v.font},
                            {TextBlockField::Style, v.style},
                            {TextBlockField::Colour, v.colour},
                            {TextBlockField::FontLineHeight, v.fontLineHeight}});
  ASSERT_EQ(store::GetHandleSize(filled), store::GetHandleSize(made));
  const auto* a = static_cast<const uint8_t*>(store::GetHandleData(filled));
  const auto* b = static_cast<const uint8_t*>(store::GetHandleData(made));
  // Bytes 32-35 hold each block's own buffer handle.
  for (uint32_t i = 0; i < store::GetHandleSize(made); ++i) {
    // Both blocks are alive at once, so their buffer handles differ and these four bytes cannot
    // match.
    if (i >= static_cast<uint32_t>(kTextBlockTextOffset) && i < kTextBlockTextOffset + 4u) continue;
    EXPECT_EQ(a[i], b[i]) << "byte " << i;
  }
  DisposeTextBlock(filled);
  DisposeTextBlock(made);

  // A negative length makes an empty buffer, not a huge one.
  v.length = -4;
  BlockHandle odd = NewFilledTextBlock(frame, view, v, &chars);
  ASSERT_NE(odd, 0u);
  EXPECT_EQ(store::GetHandleSize(GetTextBuffer(odd)), 0u);
  DisposeTextBlock(odd);
}

TEST_F(TextBlockTest, CopyOwnsItsOwnBufferAndDisposeFreesBoth) {
  int before = CountLiveHandles();
  BlockHandle block = NewTextBlock(Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10});
  BlockHandle text = GetTextBuffer(block);
  // The buffer starts at size 0 and must grow before the copy. Length is a separate header field,
  // so it is set by hand to agree with the three bytes.
  store::ResizeHandle(text, 3);
  std::memcpy(store::GetHandleData(text), "abc", 3);
  SetTextBlockField(block, TextBlockField::Length, 3);
  SetTextBlockField(block, TextBlockField::Active, 1);
  BlockHandle copy = CopyTextBlock(block);
  ASSERT_NE(copy, 0u);
  // Each block counts as two handles, its header and its text buffer, so the original and the copy
  // make four.
  EXPECT_EQ(CountLiveHandles(), before + 4);
  BlockHandle copy_text = GetTextBuffer(copy);
  EXPECT_NE(copy_text, text);
  EXPECT_EQ(std::memcmp(store::GetHandleData(copy_text), "abc", 3), 0);
  EXPECT_EQ(GetTextBlockField(copy, TextBlockField::Length), 3);
  EXPECT_EQ(GetTextBlockField(copy, TextBlockField::Active), 1);
  DisposeTextBlock(block);
  // Read after the original is gone: a copy that shared the buffer would have lost its text here.
  EXPECT_EQ(std::memcmp(store::GetHandleData(copy_text), "abc", 3), 0);
  DisposeTextBlock(copy);
  EXPECT_EQ(CountLiveHandles(), before);
  EXPECT_EQ(CopyTextBlock(0), 0u);
}

}  // namespace
}  // namespace engine

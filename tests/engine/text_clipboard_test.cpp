/*
 * Checks the way text travels between a text block's selection, the internal scrap and the system
 * clipboard. The scrap ends lines with a bare carriage return and carries its own length, while
 * the clipboard's CF_TEXT uses CR LF and a closing zero, so import and export convert between the
 * two. The scrap is shared state, which is why it is freed before and after each test.
 */
#include "engine/text_clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text_block.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "store/memory_blocks.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::BlockHandle;

class TextClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::testing::ResetStore(0, 0);
    FreeTextScrap();
    InitTextEditing();
  }
  void TearDown() override { FreeTextScrap(); }

  // Puts `size` bytes on the clipboard as CF_TEXT, exactly as given.
  static void PutClipboard(const char* bytes, uint32_t size) {
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    win::HGLOBAL g = win::GlobalAlloc(win::GMEM_MOVEABLE, size);
    std::memcpy(win::GlobalLock(g), bytes, size);
    // The block must be unlocked before it is handed over. Once SetClipboardData has taken it, it
    // belongs to the clipboard and is not freed here.
    win::GlobalUnlock(g);
    win::SetClipboardData(win::CF_TEXT, g);
    win::CloseClipboard();
  }
  static std::string Scrap() {
    const char* p = static_cast<const char*>(store::GetHandleData(GetTextScrap()));
    return std::string(p, static_cast<size_t>(GetTextScrapLength()));
  }
};

TEST_F(TextClipboardTest, ImportedTextLosesTheLineFeedsOfItsLineEnds) {
  const char text[] = "one\r\ntwo\r\n\r\nthree";
  // sizeof counts the closing zero too, so the comparison below also shows that the zero does not
  // end up in the scrap.
  PutClipboard(text, sizeof text);
  ASSERT_EQ(ImportClipboardText(), 0);
  EXPECT_EQ(Scrap(), "one\rtwo\r\rthree");
  EXPECT_GE(store::GetHandleSize(GetTextScrap()), 128u);
}

TEST_F(TextClipboardTest, ImportStopsAtTheEndOfABlockWithoutItsZero) {
  // The import has to stop at the size of the memory block; looking only for a zero would read
  // past its end.
  PutClipboard("abcdefgh", 5);  // no terminating zero inside the block
  ASSERT_EQ(ImportClipboardText(), 0);
  EXPECT_EQ(Scrap(), "abcde");
}

TEST_F(TextClipboardTest, WithoutTextOnTheClipboardTheScrapStays) {
  ASSERT_TRUE(SetTextScrap(reinterpret_cast<const uint8_t*>("kept"), 4));
  ASSERT_TRUE(win::OpenClipboard(0));
  win::EmptyClipboard();
  win::CloseClipboard();
  EXPECT_EQ(ImportClipboardText(), 1);
  EXPECT_EQ(Scrap(), "kept");
}

TEST_F(TextClipboardTest, ExportedTextGetsCrLfAndAZero) {
  ASSERT_TRUE(SetTextScrap(reinterpret_cast<const uint8_t*>("a\rb\r"), 4));
  ASSERT_EQ(ExportClipboardText(), 0);
  ASSERT_TRUE(win::OpenClipboard(0));
  auto g = static_cast<win::HGLOBAL>(win::GetClipboardData(win::CF_TEXT));
  ASSERT_NE(g, 0);
  // Four characters, plus a line feed for each of the two returns, plus the zero: 4 + 2 + 1 = 7.
  EXPECT_EQ(win::GlobalSize(g), 7u);
  EXPECT_STREQ(static_cast<const char*>(win::GlobalLock(g)), "a\r\nb\r\n");
  win::GlobalUnlock(g);
  win::CloseClipboard();
}

TEST_F(TextClipboardTest, CutCopyAndPasteMoveTheSelection) {
  store::Rect r{0, 0, 100, 1000};
  BlockHandle block = NewTextBlock(r, r);
  ASSERT_TRUE(SetTextBlockText(block, reinterpret_cast<const uint8_t*>("hello world"), 11));
  SetTextBlockField(block, TextBlockField::SelStart, 0);
  // The selection runs from SelStart up to but not including SelEnd, so 0 to 6 takes "hello " with
  // its blank and leaves "world".
  SetTextBlockField(block, TextBlockField::SelEnd, 6);
  CutToTextScrap(block);
  EXPECT_EQ(Scrap(), "hello ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(TextChars(block)), 5), "world");
  // Equal ends make a caret. Pasting six characters at 5 moves it to 11.
  SetTextBlockField(block, TextBlockField::SelStart, 5);
  SetTextBlockField(block, TextBlockField::SelEnd, 5);
  PasteTextScrap(block);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(TextChars(block)), 11), "worldhello ");
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::SelEnd), 11);
  // An empty selection empties the scrap; pasting it still removes a range.
  CutToTextScrap(block);
  EXPECT_EQ(GetTextScrapLength(), 0);
  SetTextBlockField(block, TextBlockField::SelStart, 0);
  SetTextBlockField(block, TextBlockField::SelEnd, 5);
  PasteTextScrap(block);
  // Characters 0 to 5 are replaced by nothing: 11 - 5 = 6.
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::Length), 6);
  DisposeTextBlock(block);
}

}  // namespace
}  // namespace engine

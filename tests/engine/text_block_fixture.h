// A store with the printer's font table and the default text attributes,
// and text blocks in Liberation Sans made from strings, for the text tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "shell/printer_context.h"
#include "tests/store/undo_test_support.h"

namespace engine::testing {

// SetUp readies the fonts, the line cache and the default attributes that Block() relies on. The
// blocks a test makes are kept in blocks_, so TearDown can dispose of them before it frees the
// font table.
class TextBlockFixture : public ::testing::Test {
 protected:
  explicit TextBlockFixture(int16_t frameHeight = 200) : frameHeight_(frameHeight) {}

  void SetUp() override {
    store::testing::ResetStore(0, 0);
    FontTable& t = CurrentFontTable();
    ASSERT_EQ(BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex), 1);
    ForgetSelectedTextFont();
    InitLineCache();
    // Block() copies these attributes into each new block, so resetting them keeps one test's
    // changes out of the next.
    ResetDefaultTextAttributes();
  }
  void TearDown() override {
    // A test must not dispose of a block it got from Block(), because its handle is still in this
    // list.
    for (store::BlockHandle b : blocks_) DisposeTextBlock(b);
    FreeFontTable();
  }

  // A block of Arial at the default size, `width` page units wide, laid out.
  store::BlockHandle Block(const std::string& text, int16_t width, int16_t wrap = 1) {
    store::BlockHandle b = NewTextBlock(store::Rect{0, 0, frameHeight_, width},
                                        store::Rect{0, 0, frameHeight_, width});
    CopyTextAttributesToBlock(b, DefaultTextAttributes());
    SetTextBlockField(b, TextBlockField::WrapMode, wrap);
    SetTextBlockField(b, TextBlockField::Justification, 0);
    SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<int32_t>(text.size()));
    // Runs last, because the line breaks depend on the width, font, wrap mode and text set above.
    RewrapTextBlock(b);
    blocks_.push_back(b);
    return b;
  }

  static std::string Text(store::BlockHandle b) {
    const uint8_t* p = TextChars(b);
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<size_t>(GetTextBlockField(b, TextBlockField::Length)));
  }

  static std::vector<int16_t> Starts(store::BlockHandle b) {
    std::vector<int16_t> out;
    // The loop includes LineCount itself, so the list has one entry more than there are lines and
    // ends with the text's length: "ab\rcd" gives 0, 3, 5.
    for (int16_t i = 0; i <= GetTextBlockField(b, TextBlockField::LineCount); ++i)
      out.push_back(GetTextLineStart(b, i));
    return out;
  }

  std::vector<store::BlockHandle> blocks_;

 private:
  int16_t frameHeight_;
};

}  // namespace engine::testing

/*
 * Checks how text is broken into lines and how offsets, caret points and widths are worked out
 * from those lines. RewrapTextBlock fills the table of line starts and sets the frame's height,
 * and the lookups then read that table together with the character widths. Expected values are
 * sums of the Liberation Sans widths listed below, so another font or default size would change
 * nearly all of them. Points are written v first, then h.
 */
#include "engine/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "tests/engine/text_block_fixture.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::BlockHandle;
using store::Point;
using store::Rect;

class TextLayoutTest : public testing::TextBlockFixture {};


// Liberation Sans at the default 12 points (48 units): line height 56, 'a'
// and 'b' 27, 'c' 24, blank 13, 'm' 40, 'W' 45; a carriage return counts 0.
TEST_F(TextLayoutTest, TheMetricsAreLiberationSans) {
  BlockHandle b = Block("x", 100);
  // TextCharWidth takes no block and measures in the font selected last, so this call has to come
  // first.
  SelectBlockFont(b);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::LineHeight), 56);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::CharHeight), 48);
  EXPECT_EQ(TextCharWidth('a'), 27);
  EXPECT_EQ(TextCharWidth(' '), 13);
  EXPECT_EQ(TextCharWidth('m'), 40);
  EXPECT_EQ(TextCharWidth(13), 0);
}

TEST_F(TextLayoutTest, MoreFontsThanTheCacheHoldsStillMeasureRight) {
  std::vector<int16_t> first;
  // The second round asks for all eleven sizes again after the cache has had to drop some, and
  // must get the same widths.
  for (int round = 0; round < 2; ++round) {
    std::vector<int16_t> widths;
    for (int16_t size = 20; size < 64; size += 4) {  // eleven sizes, eight slots
      BlockHandle b = Block("m", 500);
      SetTextBlockField(b, TextBlockField::CharHeight, size);
      SelectBlockFont(b);
      widths.push_back(TextCharWidth('m'));
    }
    // Neighbouring sizes may round to the same width, so equal values pass here; the next check
    // rules out that all are equal.
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_LT(widths.front(), widths.back());
    if (round == 0) first = widths;
    else EXPECT_EQ(widths, first);
  }
}

// The starts list ends with the text's length, so it has one entry more than there are lines.
struct BreakCase {
  const char* name;
  const char* text;
  int16_t width;
  int16_t wrap;
  std::vector<int16_t> starts;
};

class LineStartsTest : public TextLayoutTest,
                       public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineStartsTest, BreaksAsTheLineRuleSays) {
  const BreakCase& c = GetParam();
  BlockHandle b = Block(c.text, c.width, c.wrap);
  EXPECT_EQ(Starts(b), c.starts);
  Rect frame = GetTextBlockFrame(b);
  // Empty text has the starts 0, 0 and so still counts as one line, 56 high.
  EXPECT_EQ(frame.bottom - frame.top, 56 * (static_cast<int>(c.starts.size()) - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineStartsTest,
    ::testing::Values(
        BreakCase{"EmptyTextIsOneLine", "", 200, 1, {0, 0}},
        BreakCase{"BreaksAfterTheLastBlank", "aaaa bbbb cccc", 250, 1, {0, 10, 14}},
        BreakCase{"ReachingTheWidthExactlyBreaks", "aaaa", 108, 1, {0, 3, 4}},
        BreakCase{"AWordWiderThanTheFrameIsCut", "mmmmm", 100, 1, {0, 2, 4, 5}},
        BreakCase{"AnOverflowingBlankStartsTheNextLine", "aaa bb", 90, 1, {0, 3, 6}},
        BreakCase{"ALineKeepsOneCharacter", "WW", 10, 1, {0, 1, 2}},
        BreakCase{"CarriageReturnsEndLines", "ab\rcd", 500, 1, {0, 3, 5}},
        BreakCase{"AFinalCarriageReturnAddsNoLine", "ab\r", 500, 1, {0, 3}},
        BreakCase{"LabelsNeverWrap", "mmmmmmmm", 50, -1, {0, 8}},
        BreakCase{"LabelsBreakAtCarriageReturns", "mmm\rmm\r\rm", 50, -1, {0, 4, 7, 8, 9}}),
    [](const ::testing::TestParamInfo<BreakCase>& i) { return std::string(i.param.name); });

TEST_F(TextLayoutTest, CaretPointsFollowTheJustification) {
  struct Case {
    int16_t justification;
    int16_t offset;
    Point expected;
  };
  // Line 0 "aaaa bbbb " is 229 wide without its trailing blank; line 1
  // "cccc" 96.
  for (const Case& c : {Case{0, 0, {0, 0}}, Case{0, 2, {0, 54}}, Case{0, 11, {56, 24}},
                        Case{0, 14, {56, 96}}, Case{1, 0, {0, 10}}, Case{1, 10, {56, 77}},
                        Case{-1, 0, {0, 21}}, Case{-1, 14, {56, 250}}}) {
    BlockHandle b = Block("aaaa bbbb cccc", 250);
    SetTextBlockField(b, TextBlockField::Justification, c.justification);
    // The justification changes after Block() has laid out the text, so the line cache is emptied
    // before the caret is asked for.
    ResetLineCache();
    Point p{};
    EXPECT_TRUE(CaretPointOfOffset(b, c.offset, &p));
    EXPECT_EQ(p.v, c.expected.v) << c.justification << " " << c.offset;
    EXPECT_EQ(p.h, c.expected.h) << c.justification << " " << c.offset;
  }
}

TEST_F(TextLayoutTest, TheCaretAfterAFinalReturnStandsOnTheLineBelow) {
  BlockHandle b = Block("ab\r", 500);
  Point p{};
  // The table has just one line here, yet the caret is placed at 56, where the next typed
  // character would go.
  EXPECT_TRUE(CaretPointOfOffset(b, 3, &p));
  EXPECT_EQ(p.v, 56);
  EXPECT_EQ(p.h, 0);
}

TEST_F(TextLayoutTest, CaretPointsOutsideTheViewAreClampedAndNotVisible) {
  BlockHandle b = Block("a\rb\rc\rd", 500);
  SetTextBlockView(b, Rect{50, 10, 50 + 2 * 56 + 20, 400});
  Point p{};
  EXPECT_FALSE(CaretPointOfOffset(b, 0, &p));  // above: the first line in view
  EXPECT_EQ(p.v, 56);
  EXPECT_EQ(p.h, 10);
  EXPECT_FALSE(CaretPointOfOffset(b, 2, &p));  // left of the view
  EXPECT_EQ(p.h, 10);
  SetTextBlockView(b, Rect{50, 0, 50 + 2 * 56 + 20, 400});
  EXPECT_TRUE(CaretPointOfOffset(b, 3, &p));
  EXPECT_EQ(p.h, 27);
  EXPECT_FALSE(CaretPointOfOffset(b, 6, &p));  // below: the last whole line
  EXPECT_EQ(p.v, 112);
  // Below the view h becomes the right edge, although the 'd' itself starts at 0.
  EXPECT_EQ(p.h, 400);
}

TEST_F(TextLayoutTest, PointsMapToTheNearestCharacterBoundary) {
  BlockHandle b = Block("aaaa bbbb cccc", 250);
  struct Case {
    Point point;
    int16_t offset;
    int16_t h;
  };
  for (const Case& c : {Case{{10, -5}, 0, 0}, Case{{10, 13}, 0, 0}, Case{{10, 14}, 0, 0},
                        Case{{10, 15}, 1, 27}, Case{{10, 40}, 1, 27}, Case{{10, 245}, 9, 229},
                        Case{{60, 30}, 11, 24}, Case{{60, 200}, 14, 96},
                        Case{{-20, 30}, 1, 27}, Case{{500, 30}, 14, 96}}) {
    int16_t offset = -1;
    Point caret{};
    OffsetAtPoint(b, c.point, &offset, &caret);
    EXPECT_EQ(offset, c.offset) << c.point.v << "," << c.point.h;
    EXPECT_EQ(caret.h, c.h) << c.point.v << "," << c.point.h;
  }
}

TEST_F(TextLayoutTest, LineLookupsAtTheEdges) {
  BlockHandle b = Block("aaaa bbbb cccc", 250);
  EXPECT_EQ(LineOfOffset(b, 9), 0);
  // The offset where two lines meet counts as the start of the later one, while the end of the
  // text, 14, stays on the last line.
  EXPECT_EQ(LineOfOffset(b, 10), 1);
  EXPECT_EQ(LineOfOffset(b, 14), 1);
  EXPECT_EQ(LineAtOffset(b, 10), 1);
  EXPECT_EQ(LineAtOffset(b, -1), -1);
  EXPECT_EQ(GetWidestLineWidth(b, 0), 229);
  BlockHandle empty = Block("", 250);
  EXPECT_EQ(GetWidestLineWidth(empty, 1), 15);
  EXPECT_EQ(LastTextChar(b), 'c');
  EXPECT_EQ(LastTextChar(empty), 0);
}

TEST_F(TextLayoutTest, TheLineWidthLeavesOutATrailingBlankExceptOnTheLastLine) {
  BlockHandle b = Block("aa bb ", 70);  // "aa " then "bb "
  ASSERT_EQ(Starts(b), (std::vector<int16_t>{0, 3, 6}));
  EXPECT_EQ(LineWidthsOfLine(b, 0)[0], 54);
  EXPECT_EQ(LineWidthsOfLine(b, 1)[0], 67);
  EXPECT_EQ(LineWidthsOfLine(b, 2), nullptr);
}

TEST_F(TextLayoutTest, FitMeasuresTheWidestLine) {
  BlockHandle b = Block("aaaa\rbb", 250);
  int16_t width = -1, height = -1;
  MeasureTextForFit(b, &width, &height);
  EXPECT_EQ(height, 112);
  EXPECT_EQ(width, 28 + 108);  // "aaaa" and its return
  BlockHandle wide = Block("mmmmmm", 250);  // the widest line fills the frame
  MeasureTextForFit(wide, &width, &height);
  EXPECT_EQ(width, 0);
}

TEST_F(TextLayoutTest, ALongTextsFrameIsClampedInsteadOfWrappingAround) {
  std::string text;
  for (int i = 0; i < 700; ++i) text += "a\r";  // 700 lines of 56 units
  BlockHandle b = Block(text, 500);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::LineCount), 700);
  // 700 * 56 = 39200 is more than an int16_t can hold and would wrap to -26336. The frame stops at
  // 32767, while the line count stays exact.
  EXPECT_EQ(GetTextBlockFrame(b).bottom, 32767);
}

TEST_F(TextLayoutTest, AFrameWithoutWidthIsRepaired) {
  BlockHandle b = NewTextBlock(Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0});
  // This block was not made by Block(), so it is added by hand for TearDown to dispose of.
  blocks_.push_back(b);
  CopyTextAttributesToBlock(b, DefaultTextAttributes());
  // The repair happens during the rewrap: the frame gets a width, and frame and view both get the
  // height of the one line that empty text has.
  RewrapTextBlock(b);
  Rect frame = GetTextBlockFrame(b);
  EXPECT_EQ(frame.right - frame.left, 112);
  EXPECT_EQ(frame.bottom - frame.top, 56);
  EXPECT_EQ(GetTextBlockView(b).bottom, 56);
}

}  // namespace
}  // namespace engine

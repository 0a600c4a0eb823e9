/*
 * Drives the editing functions on laid-out blocks: typing, inserting, clearing, searching,
 * selecting a word, scrolling to the caret and ending an edit. Most of them work through the
 * block's SelStart and SelEnd, where equal values stand for a caret, and an edit leaves the caret
 * behind what it inserted. The last tests go through the active block instead: ActivateTextBlock
 * ties a block to its object, and EndTextEdit releases it, reports to a hook and cleans up if the
 * text is empty.
 */
#include "engine/text_editing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "shell/printer_context.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/text_block_fixture.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::BlockHandle;
using store::Rect;

class TextEditingTest : public testing::TextBlockFixture {
 protected:
  TextEditingTest() : TextBlockFixture(400) {}
  // Writes the two fields as given, without ordering them, so a test can also set up an inverted
  // selection.
  static void Select(BlockHandle b, int16_t start, int16_t end) {
    SetTextBlockField(b, TextBlockField::SelStart, start);
    SetTextBlockField(b, TextBlockField::SelEnd, end);
  }
};

// Typing re-lays out only the lines it touches; whatever is typed, the
// table must equal a full layout of the same text.
TEST_F(TextEditingTest, IncrementalRelayoutAlwaysEqualsAFullRewrap) {
  // Mixes wide, narrow and repeated letters with blanks and a return, so that edits keep moving
  // the line breaks.
  const char alphabet[] = "aab mmW  i\r";
  // 1 wraps at the frame's width; -1 breaks at carriage returns alone.
  for (int16_t wrap : {1, -1}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      // A fixed seed gives the same sequence on each run, so the seed and step in a failure
      // message are enough to repeat it.
      std::mt19937 rng(seed);
      // The seed also picks one of five widths from 150 to 310; seed 1 gives 190.
      BlockHandle b = Block("", static_cast<int16_t>(150 + 40 * (seed % 5)), wrap);
      for (int step = 0; step < 400; ++step) {
        int16_t length = GetTextBlockField(b, TextBlockField::Length);
        // About one step in ten moves the caret and one in ten selects a range. The others carry
        // on where the last keystroke left off.
        int action = static_cast<int>(rng() % 10);
        if (action == 0) {
          auto at = static_cast<int16_t>(rng() % (length + 1));
          Select(b, at, at);
        } else if (action == 1 && length > 0) {
          auto a = static_cast<int16_t>(rng() % (length + 1));
          auto e = static_cast<int16_t>(rng() % (length + 1));
          Select(b, std::min(a, e), std::max(a, e));
        }
        // About a quarter of the keys are backspaces (8). The - 1 keeps the string's closing zero
        // from being typed.
        uint8_t c = (rng() % 4 == 0) ? 8 : static_cast<uint8_t>(alphabet[rng() % (sizeof alphabet - 1)]);
        // Text, line starts and caret are saved before the key is typed, because the failure
        // message needs the state that led to the error. Returns are shown as bars to keep it on
        // one line.
        std::string before = Text(b);
        for (char& ch : before)
          if (ch == '\r') ch = '|';
        std::vector<int16_t> startsBefore = Starts(b);
        int16_t caretBefore = GetTextBlockField(b, TextBlockField::SelEnd);
        TypeCharacter(c, b, 0);
        // The full layout is done on a copy. The block itself keeps its incrementally updated
        // table from step to step, so an error in it would carry on into later steps.
        BlockHandle full = CopyTextBlock(b);
        RewrapTextBlock(full);
        ASSERT_EQ(Starts(b), Starts(full))
            << "seed " << seed << " step " << step << " wrap " << wrap << " typed " << int(c)
            << " into \"" << before << "\" at " << caretBefore << " lines "
            << ::testing::PrintToString(startsBefore);
        EXPECT_EQ(GetTextBlockFrame(b).bottom, GetTextBlockFrame(full).bottom);
        // The copy is not in blocks_, so it is disposed of here; the loops make 2 * 20 * 400 =
        // 16000 of them.
        DisposeTextBlock(full);
      }
    }
  }
}

TEST_F(TextEditingTest, BackspaceDeletesTheCharacterBeforeTheCaretOrTheSelection) {
  struct Case {
    const char* text;
    int16_t start, end;
    const char* expected;
    int16_t caret;
  };
  // At offset 0 there is nothing to delete. A caret at 2 in "abc" removes 'b' and steps back to 1;
  // the selection 1 to 4 in "abcdef" removes "bcd" and no further character.
  for (const Case& c : {Case{"abc", 0, 0, "abc", 0}, Case{"abc", 2, 2, "ac", 1},
                        Case{"abcdef", 1, 4, "aef", 1}, Case{"abc", 3, 3, "ab", 2}}) {
    BlockHandle b = Block(c.text, 300);
    Select(b, c.start, c.end);
    TypeCharacter(8, b, 0);
    EXPECT_EQ(Text(b), c.expected);
    EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), c.caret);
    EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelEnd), c.caret);
  }
}

TEST_F(TextEditingTest, TypingReplacesTheSelectionAndHonoursTheMaximumLength) {
  BlockHandle b = Block("hello", 300);
  Select(b, 1, 4);
  TypeCharacter('X', b, 0);
  EXPECT_EQ(Text(b), "hXo");
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelEnd), 2);
  SetTextBlockField(b, TextBlockField::MaxLength, 4);  // 3 characters: one more is too many
  TypeCharacter('Y', b, 0);
  EXPECT_EQ(Text(b), "hXo");
  // The refused 'Y' left the caret at 2, so it is 'X' that goes.
  TypeCharacter(8, b, 0);  // backspace is still accepted
  EXPECT_EQ(Text(b), "ho");
}

TEST_F(TextEditingTest, InsertAndClearWorkOnTheSelection) {
  BlockHandle b = Block("one three", 500);
  Select(b, 4, 4);
  const uint8_t two[] = {'t', 'w', 'o', ' '};
  InsertTextAtSelection(two, 4, b);
  EXPECT_EQ(Text(b), "one two three");
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), 8);
  Select(b, 0, 4);
  ClearTextSelection(b);
  EXPECT_EQ(Text(b), "two three");
  Select(b, 5, 2);  // an inverted selection is left alone
  InsertTextAtSelection(two, 4, b);
  EXPECT_EQ(Text(b), "two three");
}

TEST_F(TextEditingTest, ReplaceInBufferSearchesInsertsAndReplaces) {
  BlockHandle b = Block("a cat and a cat", 500);
  const uint8_t cat[] = {'c', 'a', 't'};
  const uint8_t dog[] = {'d', 'o', 'g', 's'};
  // With a null replacement the call just searches from the offset and returns where the match
  // starts, or -1 if there is none or the length is negative.
  EXPECT_EQ(ReplaceInBuffer(b, 0, cat, 3, nullptr, 0), 2);
  EXPECT_EQ(ReplaceInBuffer(b, 3, cat, 3, nullptr, 0), 12);
  EXPECT_EQ(ReplaceInBuffer(b, 13, cat, 3, nullptr, 0), -1);
  EXPECT_EQ(ReplaceInBuffer(b, 0, cat, -1, nullptr, 0), -1);
  // With a replacement it returns the offset behind the new text: the match at 12 becomes four
  // characters, so 16. A caller can continue the search from there.
  EXPECT_EQ(ReplaceInBuffer(b, 3, cat, 3, dog, 4), 16);
  EXPECT_EQ(Text(b), "a cat and a dogs");
  EXPECT_EQ(ReplaceInBuffer(b, 0, nullptr, 0, dog, 1), 1);  // insert at the offset
  EXPECT_EQ(Text(b), "da cat and a dogs");
  const uint8_t xy[] = {'X', 'Y'};
  // A null pattern with a length compares nothing: the three characters at offset 3 are replaced
  // whatever they are.
  EXPECT_EQ(ReplaceInBuffer(b, 3, nullptr, 3, xy, 2), 5);  // replace 3 at the offset
  EXPECT_EQ(Text(b), "da XY and a dogs");
}

TEST_F(TextEditingTest, ADoubleClickSelectsTheWordUnderThePoint) {
  BlockHandle b = Block("aa bbb\rcc", 500);
  // Points are given as v, h. "aa" and the blank take 2 * 27 + 13 = 67 units, so h 70 lies in the
  // first 'b', while 58 below lies in the blank. The word ends before the return at 6.
  SelectWordAtPoint(b, store::Point{10, 70});  // inside "bbb"
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), 3);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelEnd), 6);
  Select(b, 1, 1);
  SelectWordAtPoint(b, store::Point{10, 58});  // on the blank: unchanged
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), 1);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelEnd), 1);
}

TEST_F(TextEditingTest, ScrollingToTheCaretMovesByWholeLines) {
  BlockHandle b = Block("1\r2\r3\r4\r5\r6", 500);
  SetTextBlockView(b, Rect{0, 0, 120, 500});  // two whole lines of 56
  Select(b, 8, 8);                              // line 4
  ScrollToCaret(0, b);
  EXPECT_EQ(GetTextBlockFrame(b).top, -3 * 56);  // lines 3 and 4 in view
  Select(b, 0, 0);
  ScrollToCaret(0, b);
  EXPECT_EQ(GetTextBlockFrame(b).top, 0);
}

// The hooks are plain functions and record into these globals. The starting values 99 and -1
// differ from what the first pass expects, so a hook that was not called shows up.
store::ObjectId g_hookObject = 99;
int16_t g_hookTyped = -1;
std::vector<store::ObjectId> g_deleted;
int16_t RecordAfterTextEdit(store::ObjectId object, int16_t changed) {
  g_hookObject = object;
  g_hookTyped = changed;
  return 1;
}
void RecordDelete(store::ObjectId object) {
  g_deleted.push_back(object);
  // The node is really deleted as well, so EndTextEdit runs on with the label gone.
  store::testing::DeleteObject(object);
}

TEST_F(TextEditingTest, EndingAnEmptyEditDeletesAFreeLabelButOnlyTheBlockOfABox) {
  store::SetAfterTextEditHook(RecordAfterTextEdit);
  GetTextObjectServices().deleteNode = RecordDelete;
  // The first pass makes the node a free label through its flags and wrap mode -1, and the whole
  // object goes. The second leaves a plain box, which loses its text block but stays.
  for (bool label : {true, false}) {
    g_deleted.clear();
    store::ObjectId node = store::testing::MakeNode();
    store::testing::SetText(node, "");
    BlockHandle block = GetTextBlock(node);
    if (label) {
      store::SetObjectFlags(node, 0x8 | 0x80, 1);
      SetTextBlockField(block, TextBlockField::WrapMode, -1);
    }
    ActivateTextBlock(block, node);
    SetTextTyped(true);
    EXPECT_EQ(ActiveTextBlock(), block);
    EndTextEdit();
    EXPECT_EQ(ActiveTextBlock(), 0u);
    EXPECT_FALSE(TextWasTyped());
    // The typed mark set above reaches the hook as 1 and is cleared by the time the edit has
    // ended.
    EXPECT_EQ(g_hookTyped, 1);
    if (label) {
      EXPECT_EQ(g_deleted, std::vector<store::ObjectId>{node});
      EXPECT_EQ(g_hookObject, 0u);  // the label is gone: no id for the hook
    } else {
      EXPECT_TRUE(g_deleted.empty());
      EXPECT_EQ(store::GetObjectField(node, store::ObjectField::Text), 0);
      EXPECT_EQ(g_hookObject, node);
    }
  }
  // The services outlive this test, so the recording function is taken out again.
  GetTextObjectServices().deleteNode = nullptr;
}

TEST_F(TextEditingTest, EndingAnEditKeepsAText) {
  store::ObjectId node = store::testing::MakeNode();
  store::testing::SetText(node, "kept");
  BlockHandle block = GetTextBlock(node);
  ActivateTextBlock(block, node);
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::Active), 1);
  EndTextEdit();
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::Active), 0);
  // The object still has the very same block, not a copy of it.
  EXPECT_EQ(GetTextBlock(node), block);
}

}  // namespace
}  // namespace engine

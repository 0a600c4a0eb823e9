/*
 * Checks the calls that fit boxes and labels to their text, move text into linked objects and
 * back, split a text at delimiters, and search within one block. A test builds its objects with
 * Box, calls the engine on an object and its block, then reads text, geometry or fields back. New
 * boxes and deletions go through TextObjectServices, which the fixture fills with callbacks that
 * record the ids in g_made and g_deleted for comparison. SetUp has to prepare the store and the
 * fonts before Box runs, because Box lays its text out at once.
 */
#include "engine/text_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "platform/user/message_box.h"
#include "shell/printer_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::BlockHandle;
using store::ObjectId;

// These are globals because the service callbacks capture nothing. SetUp empties both lists, so
// ids from one test do not reach the next.
std::vector<ObjectId> g_made;
std::vector<ObjectId> g_deleted;

// A box of width x height page units centred at (x, y), its text area the
// same, with a text.
ObjectId Box(int16_t x, int16_t y, int16_t width, int16_t height, const std::string& text) {
  ObjectId id = store::testing::MakeNode();
  // ObjectGeometry takes centre x, centre y, height, width, so the last two values go in the
  // reverse of this function's order. Box(0, 0, 400, 200, ...) gives height 200 and width 400.
  store::ObjectGeometry g{store::IntToFixedCoord(x), store::IntToFixedCoord(y),
                          store::IntToFixedCoord(height), store::IntToFixedCoord(width)};
  store::WriteShapeGeometry(id, &g);
  store::SetTextGeometry(id, &g);
  BlockHandle b = GetOrCreateTextBlock(id);
  SetTextBlockField(b, TextBlockField::Justification, 0);
  SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  // The layout comes last, since the lines depend on the text area, the justification and the
  // characters set above.
  RewrapTextBlock(b);
  return id;
}

std::string Text(ObjectId id) { return store::testing::TextOf(id); }

std::string Ref(ObjectId id) {
  uint8_t r[16];
  int16_t n = FormatTextReference(id, r);
  // The string is cut to the returned length, so the unused rest of the buffer never gets into a
  // comparison.
  return std::string(reinterpret_cast<char*>(r), static_cast<size_t>(n));
}

class TextObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::testing::ResetStore(0, 0);
    FontTable& t = CurrentFontTable();
    // A fatal failure here leaves SetUp before the services are installed; gtest then skips the
    // test body but still runs TearDown. The table lives for one test: built here, freed there.
    ASSERT_EQ(BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex), 1);
    ForgetSelectedTextFont();
    InitLineCache();
    ResetDefaultTextAttributes();
    g_made.clear();
    g_deleted.clear();
    TextObjectServices& s = GetTextObjectServices();
    // Starting from a default value drops earlier settings, so a service other than the two below
    // stays at its default.
    s = TextObjectServices{};
    s.deleteNode = [](ObjectId id) {
      g_deleted.push_back(id);
      store::testing::DeleteObject(id);
    };
    s.createBox = []() -> ObjectId {
      ObjectId id = Box(0, 0, 160, 160, "");
      g_made.push_back(id);
      return id;
    };
  }
  void TearDown() override {
    GetTextObjectServices() = TextObjectServices{};
    FreeFontTable();
  }
};

TEST_F(TextObjectsTest, FitBoxToTextSurvivesATextAreaWithoutSize) {
  ObjectId box = Box(0, 0, 400, 200, "hello");
  store::ObjectGeometry zero{0, 0, 0, 0};
  store::SetTextGeometry(box, &zero);  // no text area: nothing to scale from
  // The text area is what the scaling measures against, and a ratio to a side of zero cannot be
  // formed. The call must still succeed and make the box larger in both directions.
  EXPECT_EQ(FitBoxToText(box, GetTextBlock(box)), 1);
  store::ObjectGeometry g{};
  store::ReadShapeGeometry(box, &g);
  EXPECT_GT(g.height, store::IntToFixedCoord(200));
  EXPECT_GT(g.width, store::IntToFixedCoord(400));
}

TEST_F(TextObjectsTest, FitBoxToTextScalesTheBoxToItsText) {
  ObjectId box = Box(0, 0, 400, 400, "hello");
  EXPECT_EQ(FitBoxToText(box, GetTextBlock(box)), 1);
  store::ObjectGeometry g{};
  store::ReadShapeGeometry(box, &g);
  // One line of 56 needs 56 + 19 (thickness 0) of text area: the box
  // shrinks to that.
  EXPECT_EQ(store::FixedCoordToInt(g.height), 75);
  EXPECT_EQ(FitBoxToText(box, GetTextBlock(box)), 1);  // nothing more to change
  store::ReadShapeGeometry(box, &g);
  EXPECT_EQ(store::FixedCoordToInt(g.height), 75);
  // An empty text gives 0. The repeated call above gave 1 although the height was already 75, so
  // the result does not tell whether the size changed.
  ObjectId empty = Box(0, 0, 100, 100, "");
  EXPECT_EQ(FitBoxToText(empty, GetTextBlock(empty)), 0);
}

TEST_F(TextObjectsTest, DissolveTakesInTheTextOfARealChild) {
  ObjectId child = Box(0, 0, 300, 100, "inner");
  ObjectId owner = Box(0, 200, 300, 100, "a" + Ref(child) + "b");
  SetTextChild(child, owner);
  MarkTextParent(owner);
  BlockHandle block = GetTextBlock(owner);
  // The reference starts at offset 1, after "a", so a caret at 2 stands inside its opening marks.
  // The call gets no id of the child; it finds the reference from the selection.
  SetTextBlockField(block, TextBlockField::SelStart, 2);
  SetTextBlockField(block, TextBlockField::SelEnd, 2);
  ASSERT_EQ(DissolveTextReference(block, owner, 0), 1);
  EXPECT_EQ(Text(owner), "ainnerb");
  EXPECT_EQ(g_deleted, std::vector<ObjectId>{child});
  // The flag is checked on the text that holds the reference, not on the child. It must be gone
  // once the owner's one child has been taken in.
  EXPECT_FALSE(store::HasAnyObjectFlag(owner, 0, kTextChildFlag));
}

TEST_F(TextObjectsTest, DissolveOnlyRemovesAMarkerThatNamesAnUnrelatedObject) {
  ObjectId stranger = Box(0, 0, 300, 100, "not yours");
  ObjectId owner = Box(0, 200, 300, 100, "x" + Ref(stranger) + "y");
  // The owner's text names the stranger, but no SetTextChild call ties the two. Without that link
  // the marker goes and the other object keeps its text and its existence.
  BlockHandle block = GetTextBlock(owner);
  SetTextBlockField(block, TextBlockField::SelStart, 3);
  SetTextBlockField(block, TextBlockField::SelEnd, 3);
  ASSERT_EQ(DissolveTextReference(block, owner, 0), 1);
  EXPECT_EQ(Text(owner), "xy");
  EXPECT_EQ(Text(stranger), "not yours");
  EXPECT_TRUE(g_deleted.empty());
}

TEST_F(TextObjectsTest, MoveTextToChildInsertsAReferenceAndLinksBothWays) {
  ObjectId owner = Box(0, 0, 300, 100, "ab");
  ObjectId target = Box(0, 200, 300, 100, "t");
  BlockHandle block = GetTextBlock(owner);
  // The selection covers "b", yet "b" survives behind the new reference: the call inserts at the
  // selection start and does not replace what is selected.
  SetTextBlockField(block, TextBlockField::SelStart, 1);
  SetTextBlockField(block, TextBlockField::SelEnd, 2);
  EXPECT_EQ(MoveTextToChild(0, block, owner, target), target);
  EXPECT_EQ(Text(owner), "a" + Ref(target) + "b");
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(target, store::ObjectField::TextParent)), owner);
  EXPECT_TRUE(store::HasAnyObjectFlag(owner, 0, kTextChildFlag));
  // A text child cannot take another child's reference.
  ObjectId other = Box(0, 400, 300, 100, "o");
  // The answer is set up before the call that raises the message. By now target has owner as its
  // text parent, so the second attempt ends with 0.
  win::AnswerMessageBox("Cannot attach text to a text child.", win::IDOK, 1);
  EXPECT_EQ(MoveTextToChild(0, GetTextBlock(other), other, target), 0u);
}

TEST_F(TextObjectsTest, SplittingMakesInnerBoxesFirstAndAnIndexBox) {
  std::string text = "intro [aa] mid [bb] end";
  BlockHandle h = store::AllocHandle(static_cast<uint32_t>(text.size()));
  std::memcpy(store::GetHandleData(h), text.data(), text.size());
  int32_t end = static_cast<int32_t>(text.size());
  ObjectId index = SplitTextIntoBlocks(h, 0, &end, "[", "]", 0);
  ASSERT_NE(index, 0u);
  ASSERT_EQ(g_made.size(), 3u);
  // The later fragment is made first: "[bb]" at offset 15 comes before "[aa]" at offset 6. In that
  // order, putting a reference in place of a fragment does not shift the ones still to be handled.
  // The delimiters stay with the inner text.
  EXPECT_EQ(Text(g_made[0]), "[bb]");
  EXPECT_EQ(Text(g_made[1]), "[aa]");
  EXPECT_EQ(g_made[2], index);
  EXPECT_EQ(Text(index), "intro " + Ref(g_made[1]) + " mid " + Ref(g_made[0]) + " end");
  store::FreeHandle(h);
}

TEST_F(TextObjectsTest, AnUnmatchedDelimiterLeavesNoBoxBehind) {
  win::AnswerMessageBox("Unmatched open bracket", win::IDOK, 1);
  std::string text = "x [a] [b";
  BlockHandle h = store::AllocHandle(static_cast<uint32_t>(text.size()));
  std::memcpy(store::GetHandleData(h), text.data(), text.size());
  int32_t end = static_cast<int32_t>(text.size());
  EXPECT_EQ(SplitTextIntoBlocks(h, 0, &end, "[", "]", 0), 0u);
  // The two lists must agree in content and order: a box made before the missing bracket was
  // noticed has to be deleted again.
  EXPECT_EQ(g_deleted, g_made);
  store::FreeHandle(h);
}

TEST_F(TextObjectsTest, LabelsGrowFromTheEdgeTheirJustificationKeeps) {
  struct Case {
    int16_t justification;
    int side;  // -1 left edge kept, 0 centre, 1 right edge
  };
  for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{-1, 1}}) {
    // A height of 80 is one line of 56 plus 24, so typing on one line has no reason to change it.
    // The width of 40 is too small for three characters of 40 each, which need 120 + 24 = 144.
    ObjectId label = Box(0, 0, 40, 80, "");
    store::SetObjectFlags(label, 0x8 | 0x80, 1);
    BlockHandle b = GetTextBlock(label);
    SetTextBlockField(b, TextBlockField::WrapMode, -1);
    SetTextBlockField(b, TextBlockField::Justification, c.justification);
    // Box laid the text out under the earlier wrap mode and justification, so it is laid out again
    // before the first measurement.
    RewrapTextBlock(b);
    store::ObjectGeometry before{};
    store::ReadShapeGeometry(label, &before);
    for (uint8_t ch : {'m', 'm', 'm'}) FitLabelToText(label, b, ch);
    store::ObjectGeometry after{};
    store::ReadShapeGeometry(label, &after);
    EXPECT_EQ(Text(label), "mmm");
    EXPECT_EQ(store::FixedCoordToInt(after.width), 120 + 24);
    EXPECT_EQ(after.height, before.height);  // typing only widens
    // Geometry stores the centre, so a kept edge means a moved centre: growing from 40 to 144 with
    // the left edge fixed at -20 shifts the centre right by 52.
    auto left = [](const store::ObjectGeometry& g) { return g.centerX - g.width / 2; };
    auto right = [](const store::ObjectGeometry& g) { return g.centerX + g.width / 2; };
    if (c.side < 0) {
      EXPECT_EQ(left(after), left(before));
    } else if (c.side == 0) {
      EXPECT_EQ(after.centerX, before.centerX);
    } else {
      EXPECT_EQ(right(after), right(before));
    }
  }
}

TEST_F(TextObjectsTest, AReturnAddsALineBelowAndKeepsTheTopEdge) {
  ObjectId label = Box(0, 0, 200, 80, "ab");
  store::SetObjectFlags(label, 0x8 | 0x80, 1);
  BlockHandle b = GetTextBlock(label);
  SetTextBlockField(b, TextBlockField::WrapMode, -1);
  RewrapTextBlock(b);
  // The caret goes behind "b", so the return is added at the end and opens an empty second line.
  SetTextBlockField(b, TextBlockField::SelStart, 2);
  SetTextBlockField(b, TextBlockField::SelEnd, 2);
  store::ObjectGeometry before{};
  store::ReadShapeGeometry(label, &before);
  FitLabelToText(label, b, 13);
  store::ObjectGeometry after{};
  store::ReadShapeGeometry(label, &after);
  EXPECT_EQ(Text(label), "ab\r");
  EXPECT_EQ(store::FixedCoordToInt(after.height), 2 * 56 + 24);
  // The height grows from 80 to 136, so the centre has to move down by half of the 56 added for
  // the top edge to stay.
  EXPECT_EQ(after.centerY - after.height / 2, before.centerY - before.height / 2);
  // Fitted again with no character: the empty line after the return counts.
  FitLabelToText(label, b, 0);
  store::ReadShapeGeometry(label, &after);
  EXPECT_EQ(store::FixedCoordToInt(after.height), 2 * 56 + 24);
  EXPECT_EQ(store::FixedCoordToInt(after.width), 54 + 24);  // "ab"
}

TEST_F(TextObjectsTest, FindsOccurrencesForwardAndBackwardIgnoringCase) {
  ObjectId box = Box(0, 0, 800, 100, "Cat cat CAT");
  BlockHandle b = GetTextBlock(box);
  // The matches start at 0, 4 and 8. A caret at 1 is already past the first start, so the forward
  // search gives 4, and the backward search from there gives 0.
  SetTextBlockField(b, TextBlockField::SelStart, 1);
  SetTextBlockField(b, TextBlockField::SelEnd, 1);
  ASSERT_EQ(SelectNextOccurrence(box, b, "cat", 1), 1);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), 4);
  ASSERT_EQ(SelectNextOccurrence(box, b, "cat", 0), 1);
  EXPECT_EQ(GetTextBlockField(b, TextBlockField::SelStart), 0);
  EXPECT_EQ(SelectNextOccurrence(box, b, "dog", 1), 0);
  EXPECT_EQ(FindNextRequest(), 0);  // no Find before
}

}  // namespace
}  // namespace engine

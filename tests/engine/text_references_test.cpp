// Text references read from their bytes, the enclosing test, the walks
// along references, and the bracket search on the [Brackets] rows.
#include "engine/text_references.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/text_block.h"
#include "engine/text_search.h"
#include "shell/settings_values.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/text_block_fixture.h"

namespace engine {
namespace {

using store::ObjectId;

const std::string kOpen = "\xAB\xAB";
const std::string kClose = "\xBB\xBB";

std::string Ref(const std::string& content) { return kOpen + content + kClose; }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

class TextReferencesTest : public testing::TextBlockFixture {
 protected:
  void SetUp() override {
    TextBlockFixture::SetUp();
    shell::GetBracketSettings() = shell::DefaultBracketSettings();
  }
  // A node with the text; TEXTCHILD when asked.
  ObjectId Node(const std::string& text, bool textChild = false) {
    ObjectId id = store::testing::MakeNode();
    store::testing::SetText(id, text);
    if (textChild) MarkTextParent(id);
    return id;
  }
  static int16_t Sel(store::BlockHandle b, TextBlockField f) { return GetTextBlockField(b, f); }
  static void Caret(store::BlockHandle b, int16_t start, int16_t end) {
    SetTextBlockField(b, TextBlockField::SelStart, start);
    SetTextBlockField(b, TextBlockField::SelEnd, end);
  }
};

TEST_F(TextReferencesTest, TheNumberIsReadAfterTheLastBlank) {
  struct Case {
    std::string content;
    ObjectId number;
  };
  const Case cases[] = {
      {"Chapter 12", 12},   {"12", 12},           {"Chapter", 0},         {"-5", 0},
      {"+7", 7},            {"\t42x", 42},       {"12345678901", 0},     {"4294967295", 4294967295u},
      {"see 2147483647", 2147483647}, {"Part 1 of 3", 3}, {"", 0},        {"123456789012", 0},
  };
  for (const Case& c : cases) {
    const std::string text = "ab" + Ref(c.content) + "cd";
    ObjectId number = 99;
    int32_t start = -1, end = -1;
    ASSERT_EQ(FindTextReference(Bytes(text), 0, static_cast<int32_t>(text.size()), &number, &start, &end), 1)
        << c.content;
    EXPECT_EQ(number, c.number) << c.content;
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, static_cast<int32_t>(text.size()) - 2);
  }
  // Only references lying wholly in the range count; an opening mark
  // without a closing one is none.
  const std::string two = Ref("1") + "x" + Ref("2");
  ObjectId number = 0;
  int32_t start = 0, end = 0;
  ASSERT_EQ(FindTextReference(Bytes(two), 1, static_cast<int32_t>(two.size()), &number, &start, &end), 1);
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(FindTextReference(Bytes(two), 0, static_cast<int32_t>(two.size()) - 1, &number, &start, &end), 1);
  EXPECT_EQ(number, 1u);
  EXPECT_EQ(FindTextReference(Bytes(two), 6, static_cast<int32_t>(two.size()) - 1, &number, &start, &end), 0);
  const std::string open = "x" + kOpen + "12";
  EXPECT_EQ(FindTextReference(Bytes(open), 0, static_cast<int32_t>(open.size()), &number, &start, &end), 0);
}

TEST_F(TextReferencesTest, EveryInsidePositionOfAReferenceToA32BitIdIsEnclosed) {
  for (const std::string content : {"12", "123456", "2147483647", "-2147483647"}) {
    const std::string text = "a " + Ref(content) + " b";
    store::BlockHandle b = Block(text, 4000);
    const int16_t start = 2;
    const auto end = static_cast<int16_t>(start + content.size() + 4);
    for (int16_t a = 0; a <= static_cast<int16_t>(text.size()); ++a) {
      const bool inside = a > start && a < end;
      EXPECT_EQ(ReferenceEnclosingOffset(b, a), inside ? start + 1 : 0) << content << " at " << a;
    }
  }
  // The test looks 15 characters either way: a caret further from the marks
  // of a long reference is not recognised.
  store::BlockHandle b = Block(Ref("a very long title 12"), 4000);
  EXPECT_EQ(ReferenceEnclosingOffset(b, 15), 1);
  EXPECT_EQ(ReferenceEnclosingOffset(b, 16), 0);
}

TEST_F(TextReferencesTest, TypingTouchesAReferenceOnlyInATextChild) {
  const std::string text = "ab" + Ref("7") + "cd";  // reference at 2..7
  ObjectId child = Node(text, true);
  ObjectId plain = Node(text, false);
  store::BlockHandle b = GetTextBlock(child);
  struct Case {
    int16_t start, end;
    bool touches;
  };
  for (const Case& c : {Case{1, 1, false}, Case{2, 2, false}, Case{3, 3, true}, Case{6, 6, true},
                        Case{7, 7, false}, Case{0, 9, true}, Case{1, 2, false}, Case{7, 9, false}}) {
    Caret(b, c.start, c.end);
    EXPECT_EQ(TypingTouchesReference(b, child), c.touches) << c.start << ".." << c.end;
  }
  Caret(GetTextBlock(plain), 3, 3);
  EXPECT_FALSE(TypingTouchesReference(GetTextBlock(plain), plain));
}

TEST_F(TextReferencesTest, CollectingFollowsReferencesInTextOrderAndEntersEachObjectOnce) {
  ObjectId a = Node("");
  ObjectId b = Node("");
  ObjectId c = Node("leaf");
  ObjectId d = Node("leaf");
  // a -> b, d; b -> c, a (a cycle, as typed marks can make), and a number
  // that names nothing.
  store::testing::SetText(a, Ref(std::to_string(b)) + " and " + Ref("Part " + std::to_string(d)));
  store::testing::SetText(b, Ref(std::to_string(c)) + Ref(std::to_string(a)) + Ref("999999"));
  store::InitScratchListPool();
  ObjectId* list = TakeClearedScratchList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[store::kScratchListCapacity - 1], 0u);
  int16_t count = 0;
  CollectReferencedObjects(a, &count, list);
  EXPECT_EQ(std::vector<ObjectId>(list, list + count), (std::vector<ObjectId>{a, b, c, d}));
  EXPECT_TRUE(ReferenceTreeContains(b, d));
  EXPECT_FALSE(ReferenceTreeContains(c, a));
  store::ReturnScratchList(list);
  store::FreeScratchListPool();
}

TEST_F(TextReferencesTest, BracketRowsMatchNestedPairsAndSkipAnEmptyEnd) {
  struct Case {
    std::string text;
    int16_t caret;
    int16_t found, end;
  };
  const Case cases[] = {
      {"x(a(b)c)y", 1, 1, 8},                     // nested parentheses: the last closing one
      {"begin x begin y end end.", 0, 1, 23},     // the first begin takes the last end
      {"begin x END", 0, 1, 11},                  // the end string in any case
      {"BEGIN x end", 0, 0, 0},                   // the begin string exactly
      {"{a[b}c]", 0, 1, 5},                       // other rows do not nest
      {"[a}b]", 0, 1, 5},                         // "]" is not "}"
      {"(a(b)", 0, 0, 0},                         // no end closes it
      {"a(b)", 0, 0, 0},                          // no begin at the caret
  };
  for (const Case& c : cases) {
    store::BlockHandle b = Block(c.text, 4000);
    Caret(b, c.caret, c.caret);
    EXPECT_EQ(SelectToMatchingBracket(b), c.found) << c.text;
    EXPECT_EQ(Sel(b, TextBlockField::SelStart), c.caret) << c.text;
    EXPECT_EQ(Sel(b, TextBlockField::SelEnd), c.found ? c.end : c.caret) << c.text;
  }
  // A row with an empty end string would match at once: it is passed over
  // for the next row that begins at the caret.
  shell::BracketSettings& rows = shell::GetBracketSettings();
  std::strcpy(rows.BracketBegin[0], "<");
  rows.BracketEnd[0][0] = '\0';
  std::strcpy(rows.BracketBegin[1], "<");
  std::strcpy(rows.BracketEnd[1], ">");
  store::BlockHandle b = Block("<a<b>>c", 4000);
  Caret(b, 0, 0);
  EXPECT_EQ(SelectToMatchingBracket(b), 1);
  EXPECT_EQ(Sel(b, TextBlockField::SelEnd), 6);
  // An empty begin string ends the table.
  rows.BracketBegin[0][0] = '\0';
  Caret(b, 0, 0);
  EXPECT_EQ(SelectToMatchingBracket(b), 0);
}

TEST_F(TextReferencesTest, TheBlockSearchIgnoresLetterCaseOnly) {
  store::BlockHandle b = Block("x{y Abc abc", 4000);
  Caret(b, 0, 0);
  EXPECT_EQ(FindTextInBlock(b, "[", 0), 0);
  EXPECT_EQ(FindTextInBlock(b, "aBC", 0), 1);
  EXPECT_EQ(Sel(b, TextBlockField::SelStart), 4);
  EXPECT_EQ(Sel(b, TextBlockField::SelEnd), 7);
  Caret(b, 1, 1);
  EXPECT_EQ(FindTextInBlock(b, "abc", 1), 1);  // the start kept
  EXPECT_EQ(Sel(b, TextBlockField::SelStart), 1);
  EXPECT_EQ(Sel(b, TextBlockField::SelEnd), 7);
  Caret(b, 11, 11);
  EXPECT_EQ(FindTextInBlock(b, "c", 0), 0);  // at the end: nothing
  EXPECT_EQ(FindTextInBlock(b, "", 0), 0);
  const std::string text = "aXa";
  EXPECT_EQ(SearchTextBackward(Bytes(text), 3, 0, 3, Bytes("a"), 1), 2);
  EXPECT_EQ(SearchTextBackward(Bytes(text), 3, 0, 2, Bytes("x"), 1), -1);  // exact
}

}  // namespace
}  // namespace engine

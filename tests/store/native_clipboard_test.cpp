// The clipboard block at the byte level: blocks built here from the block's
// layout (16-bit ids, each object's record with the copy's adjustments at
// their offsets, then its data) must equal the writer's output byte for
// byte, paste into the expected objects, and every malformed variant must
// be refused with nothing of it left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/font_table.h"
#include "engine/palette_pick.h"
#include "engine/text_block.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/memory_blocks.h"
#include "store/native_clipboard.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "tests/engine/font_test_support.h"
#include "tests/store/native_file_fixtures.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

using fixtures::Gen;

// Offsets of the stored record.
constexpr int kChild = 0, kNext = 4, kParent = 8, kKind = 12, kFlags = 16, kUserData = 24,
              kShape = 44, kText = 60, kTextParent = 84, kNodeState = 88, kPointList = 90,
              kRefine = 98, kOwned = 102, kOwnedEnd = 106, kPageNameSlot = 92,
              kPageNumber = 104, kConnectorPoints = 116;

// Stores the low `width` bytes of v, least significant first, so a negative value comes out in
// two's complement: -5 in 2 bytes becomes FB FF. The bytes must already exist, because nothing
// here grows the vector.
void Put(std::vector<uint8_t>& r, int off, int width, int64_t v) {
  for (int i = 0; i < width; ++i) r[static_cast<size_t>(off + i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Reads from the top byte down and extends with zeros, so a stored negative does not come back
// negative: FF FF FF FF read as 4 bytes gives 4294967295. That suits its uses here, which are ids,
// lengths and flag words with one bit masked off.
int64_t Get(const std::vector<uint8_t>& r, int off, int width) {
  int64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | r[static_cast<size_t>(off + i)];
  return v;
}

// Gives the object a text whose field values are the ones TextBytes spells out again as stored
// bytes, so a change in one needs the same change in the other. The selection is fixed at 2 to 3,
// which means the text needs at least three characters to hold it.
void SetText(ObjectId object, const std::string& text, int16_t maxLength) {
  Rect r{0, 0, 20, 100};
  BlockHandle block = engine::NewTextBlock(r, r, static_cast<uint32_t>(text.size()));
  // Only the characters are copied, with no terminator, so readers must go by the Length field.
  std::memcpy(GetHandleData(engine::GetTextBuffer(block)), text.data(), text.size());
  using F = engine::TextBlockField;
  engine::SetTextBlockFields(block, {{F::Length, static_cast<int16_t>(text.size())},
                                     {F::MaxLength, maxLength},
                                     {F::LineHeight, 48},
                                     {F::CharHeight, 40},
                                     {F::Font, 0},
                                     {F::Style, 1},
                                     {F::Colour, 3},
                                     {F::FontLineHeight, 44},
                                     {F::SelStart, 2},
                                     {F::SelEnd, 3}});
  // The object refers to its text by handle. The stored block cannot carry that handle, which is
  // why the expected records hold 1 in this slot and the text follows the record.
  SetObjectField(object, ObjectField::Text, static_cast<int32_t>(block));
}

std::string TextOf(ObjectId object) {
  auto block = static_cast<BlockHandle>(GetObjectField(object, ObjectField::Text));
  if (!block) return "<none>";
  int16_t n = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  return std::string(static_cast<const char*>(GetHandleData(engine::GetTextBuffer(block))),
                     static_cast<size_t>(n));
}

// The form in which a text names another object: the id in decimal between two AB bytes and two BB
// bytes. The number is part of the characters, so a paste that changes ids has to rewrite the text
// as well.
std::string Ref(ObjectId id) { return "\xAB\xAB" + std::to_string(id) + "\xBB\xBB"; }

// Builds a block from the layout: header, font table, then objects.
struct BlockGen {
  // The bytes so far. Object appends to them, so the order of its calls is the order of the
  // objects in the block.
  Gen g;
  // The largest id passed to Object, kept for the header. It is not a count, as ids may have gaps.
  int32_t highest = 0;

  // Writes the fixed header: 10 characters at 0, the version at 10, the highest id at 12 and the
  // font table's length at 16. The rows start at 20, and the objects follow them directly. The
  // table is the one current at construction, so a test that needs other fonts must set them
  // first.
  BlockGen() {
    g.text("RLPCPG35  ");
    g.i16(35);
    g.i32(0);  // highest, patched by Finish
    const engine::FontTable& fonts = engine::CurrentFontTable();
    // Each font row takes 35 bytes, so two fonts give 70. Without rows the length is still
    // written, as 0, and the first object then starts at 20.
    int32_t length = fonts.rows && fonts.count > 0 ? fonts.count * 35 : 0;
    g.i32(length);
    if (length) {
      auto* p = static_cast<const uint8_t*>(LockDataBlock(fonts.rows));
      g.b.insert(g.b.end(), p, p + length);
      UnlockDataBlock(fonts.rows);
    }
  }
  // The object's own record with the copy's changes, then `tail`.
  void Object(ObjectId id, const std::function<void(std::vector<uint8_t>&)>& adjust,
              const std::vector<uint8_t>& tail = {}) {
    // Works on a copy, so `adjust` changes the expected bytes and leaves the store's object as it
    // was. The record is read at the time of the call, so the store must already be in the state
    // the writer will see.
    std::vector<uint8_t> r(GetObjectRecord(id)->bytes, GetObjectRecord(id)->bytes + 132);
    adjust(r);
    // The id precedes the 132-byte record and is cut to 16 bits, so this builder suits only ids
    // that fit in them.
    g.i16(static_cast<int>(id));
    g.b.insert(g.b.end(), r.begin(), r.end());
    g.b.insert(g.b.end(), tail.begin(), tail.end());
    if (static_cast<int32_t>(id) > highest) highest = static_cast<int32_t>(id);
  }
  std::vector<uint8_t> Finish() {
    // The highest id is known only after the last object, so the zero at offset 12 is replaced
    // here.
    Put(g.b, 12, 4, highest);
    return g.b;
  }
};

// The 21-byte text header of the texts SetText makes, then the characters.
std::vector<uint8_t> TextBytes(const std::string& chars, int16_t maxLength, int16_t selStart,
                               int16_t selEnd) {
  // Within these 21 bytes the character count is at 6, the maximum length at 8, and the selection
  // at 17 and 19. The malformed cases damage the text through these offsets.
  Gen t;
  t.i16(48);
  t.i16(40);
  t.i16(0);
  t.i16(static_cast<int>(chars.size()));
  t.i16(maxLength);
  t.i16(0);
  t.u8(1);
  t.i16(3);
  t.i16(44);
  t.i16(selStart);
  t.i16(selEnd);
  t.text(chars);
  return t.b;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Makes the object at `object` a picture: its shape 6 and, after its
// record, the 18-byte picture record and 24 metafile bytes whose header
// gives `words` 16-bit words.
void WithPicture(std::vector<uint8_t>& b, size_t object, int words) {
  // `object` is the offset of the object's 2-byte id, so the record starts 2 bytes later.
  Put(b, static_cast<int>(object + 2 + kShape), 2, ShapeCode::Picture);
  Put(b, static_cast<int>(object + 2 + kPointList), 4, 1);
  Gen p;
  // The picture record is this 4-byte metafile size plus seven 16-bit values, 18 bytes in all.
  p.i32(24);
  for (int v : {0, 0, 30, 30, 0, 30, 30}) p.i16(v);
  const uint8_t meta[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
  p.b.insert(p.b.end(), meta, meta + sizeof meta);
  // The metafile header keeps its size in words at offset 6, behind the 18 bytes of the picture
  // record. 12 words match the 24 bytes present; 13 do not. Only the low byte is replaced, so
  // `words` must stay below 256.
  p.b[18 + 6] = static_cast<uint8_t>(words);
  // The picture goes directly behind the record and so ahead of any text the object has.
  // Everything after it moves by 42 bytes, so offsets of later objects taken before the call no
  // longer hold.
  b.insert(b.begin() + static_cast<long>(object + 2 + 132), p.b.begin(), p.b.end());
}

// Sets up one page whose objects cover the cases a copy must treat specially: a text naming
// another object, linked texts, an attribute item, a region inside a node, and connectors with and
// without points. The expected blocks are built from these live objects, so changing SetUp changes
// both sides of each comparison, while the literal bytes and sizes in the tests must be changed by
// hand.
class NativeClipboardFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = ResetStoreWithRoot();
    page_ = AddTestPage(tree_);
    shell::SetPageNameAndNumber(page_, "Alpha", 5);
    n1_ = AddTestNode(page_, 100, 100, 60, 40);
    n2_ = AddTestNode(page_, 300, 100, 60, 40);
    n3_ = AddTestNode(page_, 500, 100, 60, 40);
    region_ = AddTestRegion(n3_);
    c1_ = AddTestConnector(page_);
    SetObjectField(c1_, ObjectField::SourceEnd, static_cast<int32_t>(n1_));
    SetObjectField(c1_, ObjectField::DestinationEnd, static_cast<int32_t>(n2_));
    // Two points of two 32-bit coordinates make the 16 bytes. Coordinates are shifted left by 13,
    // and x runs from 130 to 270: n1's 100 plus half its width of 60, to n2's 300 minus the same
    // half.
    BlockHandle route = AllocHandle(16);
    const int32_t xy[] = {130 << 13, 100 << 13, 270 << 13, 100 << 13};
    std::memcpy(GetHandleData(route), xy, sizeof xy);
    SetObjectField(c1_, ObjectField::ConnectorPoints, static_cast<int32_t>(route));
    c2_ = AddTestConnector(page_);
    SetObjectField(c2_, ObjectField::SourceEnd, static_cast<int32_t>(n1_));
    SetObjectField(c2_, ObjectField::DestinationEnd, static_cast<int32_t>(n3_));
    // n3 is left out of the selection copy but included in the page copy, so this one reference
    // shows both outcomes: cut from the text, or carried over to the pasted object.
    SetText(n1_, "See " + Ref(n3_) + " now", 100);
    SetObjectFlags(n1_, ObjectFlag::TEXTCHILD, 1);
    SetText(n2_, "Two", 50);
    // The text link is recorded in three places: this field and a flag on each of the two nodes. A
    // selection copy has to clear all three.
    SetObjectField(n2_, ObjectField::TextParent, static_cast<int32_t>(n1_));
    SetObjectFlags(n2_, ObjectFlag::TEXTPARENT, 1);
    SetAttributeItem(n2_, 40001, "abc", 3);
  }

  // The selection {n1, n2, c1, region} as the copy writes it: the page,
  // its heads, the listed nodes then the region made a node, the listed
  // connector; references cut.
  std::vector<uint8_t> SelectionBlock() {
    // Neither n3 nor c2 is selected, so the sibling links around them are rewritten to skip them.
    // Links between copied objects keep the diagram's ids, which the reader later maps to new
    // ones.
    BlockGen b;
    const ObjectId own = GetFirstChild(page_), nodes = GetNodeHeader(page_),
                   conns = GetConnectorHeader(page_), regions = GetRegionHeader(page_);
    // The page is cut off from its siblings, and its name slot holds 1 to show that a name
    // follows: a length byte of 5, then the characters.
    b.Object(page_, [](auto& r) { Put(r, kNext, 4, 0); Put(r, kPageNameSlot, 4, 1); },
             {5, 'A', 'l', 'p', 'h', 'a'});
    b.Object(own, [](auto&) {});
    b.Object(nodes, [&](auto& r) { Put(r, kChild, 4, n1_); });
    // Cutting the reference turns the text into "See  now", 8 characters with both spaces kept,
    // and its selection is reset to 0. The text of n2 loses nothing, so its selection stays at 2
    // to 3.
    b.Object(n1_, [&](auto& r) {
      Put(r, kNext, 4, n2_);
      Put(r, kText, 4, 1);
      Put(r, kFlags, 4, Get(r, kFlags, 4) & ~int64_t{ObjectFlag::TEXTCHILD});
    }, TextBytes("See  now", 100, 0, 0));
    // Attribute list: tag, length, data padded to even.
    std::vector<uint8_t> item = {0x41, 0x9C, 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The user-data slot holds the byte length of the attribute list behind the text: a 2-byte
    // tag, a 4-byte length, 3 data bytes and 1 of padding make 10. The tag 40001 is 0x9C41, stored
    // low byte first.
    b.Object(n2_, [&](auto& r) {
      Put(r, kNext, 4, region_);
      Put(r, kText, 4, 1);
      Put(r, kTextParent, 4, 0);
      Put(r, kUserData, 4, static_cast<int64_t>(item.size()));
      Put(r, kFlags, 4, Get(r, kFlags, 4) & ~int64_t{ObjectFlag::TEXTPARENT});
    }, Concat(TextBytes("Two", 50, 2, 3), item));
    // The region's parent in the diagram lies inside n3, which is not copied. It is therefore hung
    // under the page's node head as the last node, with its kind and node state changed to match.
    b.Object(region_, [&](auto& r) {
      Put(r, kParent, 4, nodes);
      Put(r, kKind, 4, ObjectKind::Node);
      Put(r, kNext, 4, 0);
      Put(r, kNodeState, 2, 0);
    });
    b.Object(conns, [&](auto& r) { Put(r, kChild, 4, c1_); });
    Gen route;
    // The point list starts with its length in bytes, not in points: 16 for two points.
    route.i16(16);
    for (int v : {130 << 13, 100 << 13, 270 << 13, 100 << 13}) route.i32(v);
    b.Object(c1_, [&](auto& r) { Put(r, kNext, 4, 0); Put(r, kConnectorPoints, 4, 1); },
             route.b);
    b.Object(regions, [](auto&) {});
    return b.Finish();
  }

  // An empty list is passed as a null pointer with count 0, which asks for the whole page instead
  // of a selection.
  std::vector<uint8_t> Written(ObjectId page, std::vector<ObjectId> list) {
    std::vector<uint8_t> out;
    EXPECT_EQ(WriteClipboardBlock(page, list.empty() ? nullptr : list.data(),
                                  static_cast<int32_t>(list.size()), &out), 1);
    return out;
  }

  ObjectId PastedPage() { return engine::GetCopyBufferPage(); }
  // Follows the sibling links until 0 and returns the children in their stored order, so tests can
  // address them by position.
  std::vector<ObjectId> Children(ObjectId head) {
    std::vector<ObjectId> out;
    for (ObjectId c = GetFirstChild(head); c != 0; c = GetNextSibling(c)) out.push_back(c);
    return out;
  }

  // The objects of the diagram. SetUp fills them anew for each test, and the expected blocks use
  // their ids directly.
  StoreTree tree_;
  ObjectId page_ = 0, n1_ = 0, n2_ = 0, n3_ = 0, region_ = 0, c1_ = 0, c2_ = 0;
};

TEST_F(NativeClipboardFormatTest, SelectionBlockMatchesLayoutAndPastes) {
  std::vector<uint8_t> expected = SelectionBlock();
  EXPECT_EQ(Written(page_, {n1_, n2_, c1_, region_}), expected);

  // The paste goes into the same store the block came from, where the original ids are still in
  // use, so the pasted page must be a different object.
  ASSERT_EQ(ReadNativeBlock(expected.data(), expected.size()), 1);
  ObjectId pasted = PastedPage();
  ASSERT_NE(pasted, 0u);
  EXPECT_NE(pasted, page_);
  // The page's number 5 is taken by the page it came from.
  EXPECT_EQ(GetObjectField(pasted, ObjectField::PageNumber), 1);
  std::vector<ObjectId> nodes = Children(GetNodeHeader(pasted));
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(TextOf(nodes[0]), "See  now");
  EXPECT_EQ(GetObjectField(nodes[0], ObjectField::Flags) & ObjectFlag::TEXTCHILD, 0);
  EXPECT_EQ(TextOf(nodes[1]), "Two");
  EXPECT_EQ(GetObjectField(nodes[1], ObjectField::Flags) & ObjectFlag::TEXTPARENT, 0);
  uint8_t item[8] = {};
  EXPECT_EQ(GetAttributeItem(nodes[1], 40001, item, sizeof item), 1);
  EXPECT_EQ(GetObjectKind(nodes[2]), ObjectKind::Node);  // the region
  std::vector<ObjectId> connectors = Children(GetConnectorHeader(pasted));
  ASSERT_EQ(connectors.size(), 1u);
  // The stored connector still names the original n1 and n2. These checks show that its ends were
  // mapped to the pasted nodes and do not point back into the diagram.
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(connectors[0], ObjectField::SourceEnd)), nodes[0]);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(connectors[0], ObjectField::DestinationEnd)),
            nodes[1]);
}

// A block of a program version without a font table (19 or older) has its
// objects right after the highest id.
TEST_F(NativeClipboardFormatTest, AnOlderBlockWithoutAFontTableReads) {
  std::vector<uint8_t> block = SelectionBlock();
  // With a length of 0 there are no rows to remove, so erasing the 4-byte length field alone
  // yields the older layout.
  ASSERT_EQ(Get(block, 16, 4), 0);
  Put(block, 10, 2, 19);
  block.erase(block.begin() + 16, block.begin() + 20);
  ASSERT_EQ(ReadNativeBlock(block.data(), block.size()), 1);
  EXPECT_EQ(Children(GetNodeHeader(PastedPage())).size(), 3u);
}

// A block whose fonts differ from the program's has its texts' font
// indexes mapped onto the program's table.
TEST_F(NativeClipboardFormatTest, TextsOfABlockWithOtherFontsAreMapped) {
  using engine::testing::Row;
  // The table must be in place before SelectionBlock, which copies it into the block. The texts
  // use font index 0, which is Arial here.
  engine::testing::UseTable({Row("Arial", 0x22), Row("Courier New", 0x31)}, 0);
  std::vector<uint8_t> block = SelectionBlock();
  EXPECT_EQ(Written(page_, {n1_, n2_, c1_, region_}), block);
  // The block's own table holds Courier New alone, as its row 0.
  engine::FontEntry courier = Row("Courier New", 0x31);
  std::vector<uint8_t> table(reinterpret_cast<uint8_t*>(&courier),
                             reinterpret_cast<uint8_t*>(&courier) + 35);
  // Removes both 35-byte rows and puts the single Courier New row in their place; the length at
  // offset 16 has to follow. The texts keep index 0, which now means Courier New in the block but
  // row 1 in the program's table.
  block.erase(block.begin() + 20, block.begin() + 20 + 70);
  block.insert(block.begin() + 20, table.begin(), table.end());
  Put(block, 16, 4, 35);
  ASSERT_EQ(ReadNativeBlock(block.data(), block.size()), 1);
  ObjectId first = GetFirstChild(GetNodeHeader(PastedPage()));
  auto text = static_cast<BlockHandle>(GetObjectField(first, ObjectField::Text));
  EXPECT_EQ(engine::GetTextBlockField(text, engine::TextBlockField::Font), 1);
  engine::FontTable& t = engine::CurrentFontTable();
  // The font table is shared by the whole program, so it is emptied again; other tests here rely
  // on blocks without font rows.
  FreeDataBlock(t.rows);
  t = engine::FontTable{};
}

TEST_F(NativeClipboardFormatTest, PageCopyKeepsTextsAndMasterPageAndMakesNodesPlain) {
  // A master page behind the page, and a port node with its links.
  ObjectId master = AddTestPage(tree_);
  shell::SetPageNameAndNumber(master, "M", 10000);
  ObjectId stamp = AddTestNode(master, 50, 50, 20, 20);
  SetObjectField(page_, ObjectField::MasterPage, static_cast<int32_t>(master));
  // Makes n3 a port node tied to n1 and c2. The expected record has these links set to zero,
  // although both objects are part of the copy.
  SetObjectField(n3_, ObjectField::NodeState, NodeState::Port);
  SetObjectField(n3_, ObjectField::RepId, static_cast<int32_t>(n1_));
  SetObjectField(n3_, ObjectField::Owned, static_cast<int32_t>(c2_));

  BlockGen b;
  auto same = [](auto&) {};
  // Appends one page in writing order: the page, its first head, the node head and nodes, the
  // connector head and connectors, then the region head. An object's children follow it directly,
  // ahead of its next sibling.
  auto pageTree = [&](ObjectId page, const std::string& name, std::vector<ObjectId> nodes,
                      bool withConnectors) {
    std::vector<uint8_t> nameBytes{static_cast<uint8_t>(name.size())};
    nameBytes.insert(nameBytes.end(), name.begin(), name.end());
    b.Object(page, [](auto& r) { Put(r, kNext, 4, 0); Put(r, kPageNameSlot, 4, 1); }, nameBytes);
    b.Object(GetFirstChild(page), same);
    b.Object(GetNodeHeader(page), same);
    for (ObjectId n : nodes) {
      if (n == n1_) {
        // Unlike in a selection copy, the reference, the selection and the text-link flag stay.
        b.Object(n, [](auto& r) { Put(r, kText, 4, 1); }, TextBytes("See " + Ref(n3_) + " now", 100, 2, 3));
      } else if (n == n2_) {
        std::vector<uint8_t> item = {0x41, 0x9C, 3, 0, 0, 0, 'a', 'b', 'c', 0};
        b.Object(n, [&](auto& r) { Put(r, kText, 4, 1); Put(r, kUserData, 4, 10); },
                 Concat(TextBytes("Two", 50, 2, 3), item));
      } else if (n == n3_) {
        b.Object(n, [](auto& r) {
          Put(r, kNodeState, 2, 0);
          Put(r, kRefine, 4, 0);
          Put(r, kOwned, 4, 0);
          Put(r, kOwnedEnd, 2, 0);
        });
        b.Object(GetFirstChild(n3_), same);
        b.Object(region_, same);
      } else {
        b.Object(n, same);
      }
    }
    b.Object(GetConnectorHeader(page), same);
    if (withConnectors) {
      Gen route;
      route.i16(16);
      for (int v : {130 << 13, 100 << 13, 270 << 13, 100 << 13}) route.i32(v);
      b.Object(c1_, [](auto& r) { Put(r, kConnectorPoints, 4, 1); }, route.b);
      // A connector without points still writes its 2-byte list length, as 0.
      b.Object(c2_, same, {0, 0});
    }
    b.Object(GetRegionHeader(page), same);
  };
  pageTree(page_, "Alpha", {n1_, n2_, n3_}, true);
  // The master page follows the page that uses it, as a second top-level object, so the page's
  // link to it can be resolved within the block.
  pageTree(master, "M", {stamp}, false);
  std::vector<uint8_t> expected = b.Finish();
  EXPECT_EQ(Written(page_, {}), expected);

  // Page numbers that are free stay: move the diagram's pages out of the way.
  shell::SetPageNameAndNumber(page_, "Alpha", 8);
  shell::SetPageNameAndNumber(master, "M", 10001);
  ASSERT_EQ(ReadNativeBlock(expected.data(), expected.size()), 1);
  std::vector<ObjectId> pages = Children(engine::GetCopyBuffer());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(GetObjectField(pages[0], ObjectField::PageNumber), 5);
  EXPECT_EQ(GetObjectField(pages[1], ObjectField::PageNumber), 10000);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(pages[0], ObjectField::MasterPage)), pages[1]);
  std::vector<ObjectId> nodes = Children(GetNodeHeader(pages[0]));
  ASSERT_EQ(nodes.size(), 3u);
  // The reference follows the pasted object; the port node is plain.
  EXPECT_EQ(TextOf(nodes[0]), "See " + Ref(nodes[2]) + " now");
  EXPECT_EQ(GetObjectField(nodes[2], ObjectField::NodeState), NodeState::Plain);
  EXPECT_EQ(GetObjectField(nodes[2], ObjectField::Owned), 0);
  EXPECT_EQ(static_cast<ObjectId>(GetObjectField(nodes[1], ObjectField::TextParent)), nodes[0]);
}

TEST_F(NativeClipboardFormatTest, IdsBeyondSixteenBitsAreRenumberedInWritingOrder) {
  // 39000 is above 32767, the largest signed 16-bit value, so the id cannot be stored as it is.
  // The table has to grow before such an id can be marked as used.
  GrowObjectTable(40000);
  const ObjectId high = 39000;
  MarkObjectIdUsed(high);
  ClearObjectRecord(high);
  SetObjectField(high, ObjectField::Kind, ObjectKind::Node);
  SetObjectField(high, ObjectField::Shape, ShapeCode::Box);
  InsertObject(high, GetNodeHeader(page_), kInsertLast);
  std::vector<uint8_t> block = Written(page_, {n1_, high});
  // Skips the 20 header bytes and any font rows, which leaves `at` on the first object's id.
  size_t at = 20 + static_cast<size_t>(Get(block, 16, 4));
  // The page is 1, its first head 2, ...; the highest is the object count.
  EXPECT_EQ(Get(block, static_cast<int>(at), 2), 1);
  EXPECT_EQ(Get(block, 12, 4), 7);  // the page, its 4 heads, n1 and high
  ASSERT_EQ(ReadNativeBlock(block.data(), block.size()), 1);
  EXPECT_EQ(Children(GetNodeHeader(PastedPage())).size(), 2u);
}

// Each malformed variant of the selection block is refused: the copy
// buffer stays empty and every id taken for it is free again.
TEST_F(NativeClipboardFormatTest, MalformedBlocksAreRefusedWithNothingLeft) {
  const std::vector<uint8_t> good = SelectionBlock();
  const size_t objects = 20;  // no font table in the test's document
  ASSERT_EQ(Get(good, 16, 4), 0);
  // Offsets of the objects in the stream: page, own head, node head, n1 ...
  std::vector<size_t> starts;
  {
    size_t at = objects;
    // The bytes behind each record, in stream order: the page name with its length byte, n1's
    // text, n2's text and attribute list, and c1's point list. The heads and the region have none.
    // The first offsets are 20 for the page, 160 for its own head, 294 for the node head and 428
    // for n1.
    std::vector<size_t> tails = {6, 0, 0, 21 + 8, 21 + 3 + 10, 0, 0, 2 + 16, 0};
    for (size_t t : tails) {
      starts.push_back(at);
      at += 2 + 132 + t;
    }
    ASSERT_EQ(at, good.size());
  }
  const size_t page = starts[0], n1 = starts[3], n2 = starts[4], c1 = starts[7];
  // Turns a record offset into a block offset by skipping the id. Offsets from 132 on reach the
  // data behind the record.
  auto rec = [](size_t object, int off) { return object + 2 + static_cast<size_t>(off); };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Each value is chosen to break one rule while meeting its neighbours. A point list of 32000
  // bytes is a whole number of 8-byte points, so only the block's end rules it out, while 12 fits
  // but is one and a half points. For n1's 8 characters, a maximum of 7 is one too small and a
  // selection end of 9 one too large. The name length 0x85 is negative as a signed byte.
  const std::vector<Case> cases = {
      {"diagram magic", [](auto& b) { std::memcpy(b.data(), "RLPCDG35  ", 10); }},
      {"other trailing characters", [](auto& b) { std::memcpy(b.data(), "RLPCPG35xy", 10); }},
      {"highest beyond 16 bits", [](auto& b) { Put(b, 12, 4, 40000); }},
      {"negative highest", [](auto& b) { Put(b, 12, 4, -1); }},
      {"font table not whole rows", [](auto& b) {
         // One byte short of a 35-byte row.
         Put(b, 16, 4, 34);
       }},
      {"font table beyond the block", [&](auto& b) { Put(b, 16, 4, 35 * 1000); }},
      {"id 0", [&](auto& b) { Put(b, static_cast<int>(n1), 2, 0); }},
      {"id above the highest", [&](auto& b) { Put(b, static_cast<int>(n1), 2, Get(b, 12, 4) + 1); }},
      {"negative id", [&](auto& b) { Put(b, static_cast<int>(n1), 2, -5); }},
      {"duplicate id", [&](auto& b) { Put(b, static_cast<int>(n2), 2, Get(b, static_cast<int>(n1), 2)); }},
      {"negative page-name length", [&](auto& b) { b[rec(page, 132)] = 0x85; }},
      {"point list not whole points", [&](auto& b) { Put(b, static_cast<int>(rec(c1, 132)), 2, 12); }},
      {"point list beyond the block", [&](auto& b) { Put(b, static_cast<int>(rec(c1, 132)), 2, 32000); }},
      {"text beyond its maximum", [&](auto& b) { Put(b, static_cast<int>(rec(n1, 132 + 8)), 2, 7); }},
      {"negative maximum", [&](auto& b) { Put(b, static_cast<int>(rec(n1, 132 + 8)), 2, -1); }},
      {"selection outside the text", [&](auto& b) { Put(b, static_cast<int>(rec(n1, 132 + 19)), 2, 9); }},
      {"attribute list beyond the block", [&](auto& b) { Put(b, static_cast<int>(rec(n2, kUserData)), 4, 5000); }},
      {"picture whose header disagrees", [&](auto& b) { WithPicture(b, n1, 13); }},
      {"picture beyond the block", [&](auto& b) {
         // Starts from the picture that agrees with its header, so the stated size of 1048576
         // bytes is the only thing wrong.
         WithPicture(b, n1, 12);
         Put(b, static_cast<int>(rec(n1, 132)), 4, 1 << 20);
       }},
      {"trailing bytes not zero", [](auto& b) { b.insert(b.end(), {0, 0, 7}); }},
      {"child not in the block", [&](auto& b) { Put(b, static_cast<int>(rec(n1, kChild)), 4, 30000); }},
      {"parent disagrees", [&](auto& b) {
         // n1 is reached through the node head, but its record now names the page as its parent.
         Put(b, static_cast<int>(rec(n1, kParent)), 4, Get(b, static_cast<int>(page), 2));
       }},
      {"cycle", [&](auto& b) { Put(b, static_cast<int>(rec(n1, kChild)), 4, Get(b, static_cast<int>(page), 2)); }},
      {"top that is not a page", [&](auto& b) { Put(b, static_cast<int>(rec(page, kKind)), 4, ObjectKind::Node); }},
      {"object read twice through links", [&](auto& b) {
         // n2's next sibling becomes n1, so the sibling chain would run n1, n2, n1 without end.
         Put(b, static_cast<int>(rec(n2, kNext)), 4, Get(b, static_cast<int>(n1), 2));
       }},
  };
  // The picture variants' sound form reads.
  {
    std::vector<uint8_t> picture = good;
    WithPicture(picture, n1, 12);
    ASSERT_EQ(ReadNativeBlock(picture.data(), picture.size()), 1);
    // The pasted objects are removed before the free ids are counted below; otherwise the baseline
    // would include them.
    EmptyClipboardCopyBuffer();
  }
  // Trailing zeros are the block's padding and harmless.
  {
    std::vector<uint8_t> padded = good;
    // 133 zeros are one byte less than the smallest object, a 2-byte id with its 132-byte record.
    padded.insert(padded.end(), 133, 0);
    ASSERT_EQ(ReadNativeBlock(padded.data(), padded.size()), 1);
    EmptyClipboardCopyBuffer();
  }
  // The baseline for every refusal. A refused block that kept even one id would lower the count
  // and fail its own check as well as the ones after it.
  const uint32_t freeBefore = CountFreeObjectIds();
  auto refused = [&](const std::vector<uint8_t>& b) {
    return ReadNativeBlock(b.data(), b.size()) == 0 && GetFirstChild(engine::GetCopyBuffer()) == 0 &&
           CountFreeObjectIds() == freeBefore;
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the offsets in `starts` hold and no damage carries over
    // to the next case.
    std::vector<uint8_t> b = good;
    c.damage(b);
    EXPECT_TRUE(refused(b)) << c.what;
  }
  // Cut at and inside every object.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    if (cut == objects) continue;  // no objects at all: an empty paste
    std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_TRUE(refused(b)) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace store

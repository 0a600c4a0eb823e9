/*
 * Exercises the list of tagged items that an object can carry, through the calls that set, read,
 * find and delete items. An item is a 2-byte tag, a 4-byte length, both low byte first, then the
 * data and a pad byte if the length is odd; items follow one another without gaps. The fixture
 * supplies a node without a list, and the tests compare either single items or the raw bytes. Some
 * tests write the bytes themselves to get lists that the setter would not produce. The last test
 * runs without the fixture and checks that undo restores items together with object fields.
 */
#include "store/attribute_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/memory_testing.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/user_data_block.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

class AttributeItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreTree tree = ResetStoreWithRoot();
    object_ = AddTestNode(AddTestPage(tree), 0, 0, 10, 10);
  }
  // Allocation faults outlive a test that stops early at a failed ASSERT, so they are reset here
  // and cannot reach the next one.
  void TearDown() override { win::testing::ResetMemoryTesting(); }

  // The list's bytes as they are stored.
  std::vector<uint8_t> ListBytes() const {
    // The bytes are copied while the block is locked. The result is therefore a snapshot, which
    // the out-of-memory test can compare with the list after later calls.
    DataHandle h = PeekAttributeList(object_);
    uint32_t n = PeekAttributeListSize(object_);
    const auto* p = static_cast<const uint8_t*>(LockDataBlock(h));
    std::vector<uint8_t> out(p, p + n);
    UnlockDataBlock(h);
    return out;
  }
  // The size is asked first and the string made to match. A missing item gives a marker text, so
  // it can be told from an item of length 0, which gives an empty string.
  std::string Item(AttributeTag tag) const {
    uint32_t n = 0;
    if (!GetAttributeItemSize(object_, tag, &n)) return "<absent>";
    std::string s(n, '\0');
    GetAttributeItem(object_, tag, s.data(), n);
    return s;
  }

  ObjectId object_ = 0;
};

TEST_F(AttributeItemsTest, ItemsArePaddedToEvenLengths) {
  ASSERT_EQ(SetAttributeItem(object_, 0x1234, "abc", 3), 1);
  // The first item creates the list and also sets the USERDATA flag on the object.
  EXPECT_NE(GetObjectField(object_, ObjectField::Flags) & ObjectFlag::USERDATA, 0);
  ASSERT_EQ(SetAttributeItem(object_, 0x0005, "wxyz", 4), 1);
  const std::vector<uint8_t> expected = {
      0x34, 0x12, 3, 0, 0, 0, 'a', 'b', 'c', 0,   // 10 bytes for length 3
      0x05, 0x00, 4, 0, 0, 0, 'w', 'x', 'y', 'z',  // starts at an even offset
  };
  EXPECT_EQ(ListBytes(), expected);
  EXPECT_EQ(Item(0x1234), "abc");
  EXPECT_EQ(Item(0x0005), "wxyz");
  EXPECT_EQ(Item(0x0006), "<absent>");
}

TEST_F(AttributeItemsTest, ReplacementMovesTheFollowingItemsOnlyWhenTheEvenSizeChanges) {
  // The list starts at 20 bytes, two items of 10 each. The second stays at 10, and the first takes
  // its 6-byte header plus the padded data: "abcde" needs 6 + 5 + 1 = 12, "a" needs 8 and the
  // empty string 6, which gives 22, 18 and 16.
  const struct {
    std::string replacement;
    uint32_t listSize;
  } cases[] = {
      {"abcd", 20},   // 3 -> 4: both occupy 10 bytes, rewritten in place
      {"abcde", 22},  // grows by 2, the next item moves up
      {"a", 18},      // shrinks, the next item moves down
      {"", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replacement);
    ASSERT_EQ(SetAttributeItem(object_, 1, "xyz", 3), 1);
    ASSERT_EQ(SetAttributeItem(object_, 2, "next", 4), 1);
    DataHandle before = PeekAttributeList(object_);
    ASSERT_EQ(SetAttributeItem(object_, 1, c.replacement.data(),
                               static_cast<uint32_t>(c.replacement.size())), 1);
    EXPECT_EQ(PeekAttributeListSize(object_), c.listSize);
    EXPECT_EQ(Item(1), c.replacement);
    EXPECT_EQ(Item(2), "next");
    // At an equal padded size the list keeps its block, so the handle is the same as before.
    if (c.listSize == 20) {
      EXPECT_EQ(PeekAttributeList(object_), before);
    }
    // Dropping the list lets the next case start again from two fresh items.
    FreeUserDataBlock(object_);
  }
}

TEST_F(AttributeItemsTest, DeletingItems) {
  EXPECT_EQ(DeleteAttributeItem(object_, 1), 0);  // no list
  SetAttributeItem(object_, 1, "one", 3);
  SetAttributeItem(object_, 2, "two!", 4);
  SetAttributeItem(object_, 3, "three", 5);
  EXPECT_EQ(DeleteAttributeItem(object_, 9), 0);
  EXPECT_EQ(DeleteAttributeItem(object_, 2), 1);
  // "one" takes 6 + 3 + 1 = 10 bytes and "three" 6 + 5 + 1 = 12, so the 10 bytes of the deleted
  // item between them are gone.
  EXPECT_EQ(PeekAttributeListSize(object_), 10u + 12u);
  EXPECT_EQ(Item(1), "one");
  EXPECT_EQ(Item(3), "three");
  EXPECT_EQ(DeleteAttributeItem(object_, 1), 1);
  EXPECT_EQ(DeleteAttributeItem(object_, 3), 1);
  // The last item gone: the list is freed and USERDATA cleared.
  uint32_t n = 77;
  // n holds 77 beforehand, so the 0 shows that a failed lookup clears the caller's size.
  EXPECT_EQ(GetAttributeItemSize(object_, 3, &n), 0);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetObjectField(object_, ObjectField::Flags) & ObjectFlag::USERDATA, 0);
  EXPECT_EQ(GetObjectField(object_, ObjectField::UserData), 0);
}

TEST_F(AttributeItemsTest, DuplicateTagsActOnTheFirst) {
  SetAttributeItem(object_, 7, "first", 5);
  SetAttributeItem(object_, 8, "x", 1);
  // A second item with tag 7 can only come from outside (a file); build it.
  std::vector<uint8_t> list = ListBytes();
  // Tag 7, length 6, low bytes first. The length is even, so no pad byte follows.
  const uint8_t second[] = {7, 0, 6, 0, 0, 0, 's', 'e', 'c', 'o', 'n', 'd'};
  list.insert(list.end(), second, second + sizeof second);
  // The new block takes the place of the object's list, which is why the old bytes were copied out
  // and extended first.
  DataHandle h = CreateUserDataBlock(object_, static_cast<uint32_t>(list.size()));
  std::memcpy(LockDataBlock(h), list.data(), list.size());
  UnlockDataBlock(h);

  EXPECT_EQ(Item(7), "first");
  // Setting an existing tag rewrites the first match and adds nothing. Once that one is deleted,
  // the second becomes the item that lookups find.
  ASSERT_EQ(SetAttributeItem(object_, 7, "FIRST", 5), 1);
  EXPECT_EQ(Item(7), "FIRST");
  ASSERT_EQ(DeleteAttributeItem(object_, 7), 1);
  EXPECT_EQ(Item(7), "second");
}

TEST_F(AttributeItemsTest, NullDataOnlyMakesRoom) {
  SetAttributeItem(object_, 1, "ab", 2);
  // Without data the item still gets its full length, and its contents are for the caller to fill
  // in. The list grows by 6 + 8 = 14 bytes.
  ASSERT_EQ(SetAttributeItem(object_, 2, nullptr, 8), 1);
  uint32_t n = 0;
  EXPECT_EQ(GetAttributeItemSize(object_, 2, &n), 1);
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(PeekAttributeListSize(object_), 8u + 14u);
  // Filled in place through FindAttributeItem.
  uint8_t* data = nullptr;
  // The pointer leads into the list itself, so the write below changes the stored item. It should
  // be used before the next change to the list, which may move items or the whole block. A miss
  // sets the pointer to null.
  ASSERT_EQ(FindAttributeItem(object_, 2, &data, &n), 1);
  std::memcpy(data, "12345678", 8);
  EXPECT_EQ(Item(2), "12345678");
  EXPECT_EQ(FindAttributeItem(object_, 3, &data, &n), 0);
  EXPECT_EQ(data, nullptr);
}

TEST_F(AttributeItemsTest, GetAttributeItemCopiesAtMostTheCallersCapacity) {
  SetAttributeItem(object_, 1, "0123456789", 10);
  char buffer[8];
  // The filler shows where the copy stops: four bytes are written and the other four stay '#'. The
  // call still returns 1 for a shortened copy, so the full length has to come from
  // GetAttributeItemSize.
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(GetAttributeItem(object_, 1, buffer, 4), 1);
  EXPECT_EQ(std::string(buffer, 8), "0123####");
  EXPECT_EQ(GetAttributeItem(object_, 2, buffer, sizeof buffer), 0);
}

TEST_F(AttributeItemsTest, ListsGrowPastSixtyFourKilobytes) {
  std::vector<uint8_t> big(40000);
  // The pattern repeats every 253 bytes, which does not divide 65536, so data that wrapped around
  // at 64 KB would not match.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 253);
  ASSERT_EQ(SetAttributeItem(object_, 1, big.data(), 40000), 1);
  ASSERT_EQ(SetAttributeItem(object_, 2, big.data(), 40000), 1);
  // Each item takes 6 + 40000 bytes. The sum of 80012 no longer fits in 16 bits.
  EXPECT_EQ(PeekAttributeListSize(object_), 2u * 40006u);
  EXPECT_FALSE(IsBlockHandle(PeekAttributeList(object_)));  // now a global block
  std::vector<uint8_t> back(40000);
  ASSERT_EQ(GetAttributeItem(object_, 2, back.data(), 40000), 1);
  EXPECT_EQ(back, big);
  // The first item shrinks from 40006 to 10 bytes, so the second has to move down by 39996 bytes
  // and arrive intact.
  ASSERT_EQ(SetAttributeItem(object_, 1, "tiny", 4), 1);
  ASSERT_EQ(GetAttributeItem(object_, 2, back.data(), 40000), 1);
  EXPECT_EQ(back, big);
}

TEST_F(AttributeItemsTest, OutOfMemoryLeavesTheListUnchanged) {
  MessageBoxRecorder boxes;
  SetAttributeItem(object_, 1, "keep", 4);
  std::vector<uint8_t> before = ListBytes();
  // From here on the next global allocation fails. Adding an item and enlarging an existing one
  // both need such a block, so both must return 0 before they touch the old list.
  win::testing::FailGlobalAllocAfter(0);
  // Past a block handle's limit the list must move to a global block.
  std::vector<uint8_t> big(70000);
  EXPECT_EQ(SetAttributeItem(object_, 2, big.data(), 70000), 0);
  EXPECT_EQ(SetAttributeItem(object_, 1, big.data(), 70000), 0);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(ListBytes(), before);
  EXPECT_EQ(boxes.count(), 0);  // the data-handle layer shows no message
}

TEST_F(AttributeItemsTest, MalformedLists) {
  // An item whose length runs past the end of the list.
  const uint8_t overrun[] = {1, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0,
                             2, 0, 50, 0, 0, 0, 'x', 'y'};
  DataHandle h = CreateUserDataBlock(object_, sizeof overrun);
  std::memcpy(LockDataBlock(h), overrun, sizeof overrun);
  UnlockDataBlock(h);

  // Reads stay inside the list.
  uint32_t n = 0;
  EXPECT_EQ(GetAttributeItemSize(object_, 2, &n), 1);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(Item(2), "xy");
  // A scan for a tag that is not there overshoots: refused.
  EXPECT_EQ(SetAttributeItem(object_, 3, "new", 3), 0);
  EXPECT_EQ(PeekAttributeListSize(object_), sizeof overrun);
  // The overrunning item itself: cut back to the end, then replaced.
  ASSERT_EQ(SetAttributeItem(object_, 2, "pqrs", 4), 1);
  EXPECT_EQ(Item(2), "pqrs");
  EXPECT_EQ(Item(1), "abc");
  // The repaired list has 10 bytes for the first item and 6 + 4 for the second.
  EXPECT_EQ(PeekAttributeListSize(object_), 20u);

  // A header cut off by the end of the list.
  FreeUserDataBlock(object_);
  // The first item has length 0 and ends at offset 6. The remaining 3 bytes are too few for a
  // 6-byte header, so tag 9 counts as absent and nothing can be appended after it.
  const uint8_t cut[] = {1, 0, 0, 0, 0, 0, 9, 0, 1};
  h = CreateUserDataBlock(object_, sizeof cut);
  std::memcpy(LockDataBlock(h), cut, sizeof cut);
  UnlockDataBlock(h);
  EXPECT_EQ(Item(1), "");
  EXPECT_EQ(Item(9), "<absent>");
  EXPECT_EQ(SetAttributeItem(object_, 9, "z", 1), 0);
}

TEST_F(AttributeItemsTest, ObjectsWithoutAListAnswerZero) {
  uint8_t* data = nullptr;
  uint32_t n = 0;
  char buffer[4];
  EXPECT_EQ(GetAttributeItem(object_, 1, buffer, 4), 0);
  EXPECT_EQ(GetAttributeItemSize(object_, 1, &n), 0);
  EXPECT_EQ(FindAttributeItem(object_, 1, &data, &n), 0);
  EXPECT_EQ(DeleteAttributeItem(object_, 1), 0);
  EXPECT_EQ(SetAttributeItem(0, 1, "a", 1), 0);  // no object
}

}  // namespace
}  // namespace store

namespace store {
namespace {

// Field writes and attribute-item changes record their undo snapshots, so one
// undo step takes them back.
TEST(StoreUndo, FieldAndAttributeChangesAreUndone) {
  StoreTree tree = ResetStoreWithRoot();
  ObjectId node = AddTestNode(AddTestPage(tree), 0, 0, 10, 10);
  // This item is set before recording starts, so it is the state that undo must return to.
  SetAttributeItem(node, 1, "old", 3);
  ASSERT_EQ(ConfigureUndo(3, 1), 1);
  EnableUndoRecording(1);

  // The four changes between opening and closing form one step, and the single Undo below takes
  // all of them back, including the new object, whose id becomes free again.
  OpenUndoStep(0);
  SetObjectField(node, ObjectField::ObjectCode, 101);
  SetAttributeItem(node, 1, "newer", 5);
  SetAttributeItem(node, 2, "two", 3);
  ObjectId added = CreateChildObject(GetParent(node), kInsertLast);
  CloseUndoStep();
  EXPECT_EQ(GetObjectField(node, ObjectField::ObjectCode), 101);
  EXPECT_TRUE(IsValidObject(added));

  ASSERT_TRUE(Undo());
  EXPECT_EQ(GetObjectField(node, ObjectField::ObjectCode), 0);
  char buffer[8] = {};
  uint32_t n = 0;
  ASSERT_EQ(GetAttributeItemSize(node, 1, &n), 1);
  EXPECT_EQ(n, 3u);
  GetAttributeItem(node, 1, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, 3), "old");
  EXPECT_EQ(GetAttributeItemSize(node, 2, &n), 0);
  EXPECT_TRUE(IsObjectIdFree(added));
  // There is no fixture to clean up, so the test itself sets the undo configuration back to zeros.
  ConfigureUndo(0, 0);
}

}  // namespace
}  // namespace store

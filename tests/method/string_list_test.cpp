/*
 * Tests a list of strings packed into one block, where an item is a four-byte length, low byte
 * first, then its text and one or two zeros that keep the size even. Each test gets a list of its
 * own and looks at it through the item calls or, where the layout matters, through the raw bytes.
 * Stored on an object the list has another form, texts ended by a zero with no lengths, and the
 * last test follows it there and back. The handle layer is set up before a list is made.
 */
#include "method/string_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {
namespace {

class StringListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    list_ = CreateStringList();
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override { FreeStringList(list_); }

  std::vector<std::string> Items() const { return ItemsOf(list_); }
  static std::vector<std::string> ItemsOf(StringList list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < CountStringListItems(list); ++i) {
      // The item comes back as a buffer the caller owns, so it is copied and freed on each turn.
      char* item = GetStringListItem(list, i);
      out.emplace_back(item);
      store::FreeFarBuffer(item);
    }
    return out;
  }
  std::vector<uint8_t> Bytes() const {
    // The list pointer leads to a data handle, not to the text, so the handle is copied out first.
    // An empty block returns before the lock.
    store::DataHandle h;
    std::memcpy(&h, list_, sizeof h);
    uint32_t n = store::GetDataHandleSize(h);
    if (n == 0) return {};
    const auto* p = static_cast<const uint8_t*>(store::LockDataHandle(h));
    std::vector<uint8_t> out(p, p + n);
    store::UnlockDataHandle(h);
    return out;
  }
  StringList list_ = nullptr;
};

TEST_F(StringListTest, ItemsAreCountedPaddedToEvenAndTerminated) {
  AppendStringListItem(list_, "abc");
  AppendStringListItem(list_, "abcd");
  AppendStringListItem(list_, "");
  // 3 -> 4 + 4 bytes; 4 -> 4 + 6; 0 -> 4 + 2.
  const std::vector<uint8_t> expected = {3, 0, 0, 0, 'a', 'b', 'c', 0,
                                         4, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0,
                                         0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(), expected);
  EXPECT_EQ(CountStringListItems(list_), 3);
  EXPECT_EQ(Items(), (std::vector<std::string>{"abc", "abcd", ""}));
  EXPECT_EQ(GetStringListItem(list_, 3), nullptr);
  EXPECT_EQ(GetStringListItem(list_, -1), nullptr);
}

TEST_F(StringListTest, SetAndDeleteMoveTheOtherItems) {
  for (const char* t : {"one", "two", "three"}) AppendStringListItem(list_, t);
  SetStringListItem(list_, 1, "TWO");  // same length: in place
  SetStringListItem(list_, 0, "a much longer first item");
  SetStringListItem(list_, 2, "3");
  // Index 3 equals the count, so it lies past the end and nothing is appended.
  SetStringListItem(list_, 3, "ignored");
  EXPECT_EQ(Items(), (std::vector<std::string>{"a much longer first item", "TWO", "3"}));
  size_t before = Bytes().size();
  DeleteStringListItem(list_, 1);
  DeleteStringListItem(list_, 5);
  EXPECT_EQ(Items(), (std::vector<std::string>{"a much longer first item", "3"}));
  // TWO took 4 length bytes, 3 letters and 1 zero, hence 8; deleting index 5 changed nothing.
  EXPECT_EQ(Bytes().size(), before - 8);
  ClearStringList(list_);
  EXPECT_EQ(CountStringListItems(list_), 0);
}

TEST_F(StringListTest, FindIsCaseSensitiveAndSortIsByBytes) {
  for (const char* t : {"ICOM", "arrow", "Box", "\xe9t\xe9", "box"}) AppendStringListItem(list_, t);
  EXPECT_EQ(FindStringListItem(list_, "Icom"), -1);
  EXPECT_EQ(FindStringListItem(list_, "ICOM"), 0);
  EXPECT_EQ(FindStringListItem(list_, "box"), 4);
  EXPECT_EQ(FindStringListItem(list_, "bo"), -1);
  EXPECT_EQ(SortStringList(list_), 5);
  // Bytes compare as unsigned: B is 66, I 73, a 97, b 98, and 0xe9 is 233 and comes last; as a
  // signed char it would be -23 and come first.
  EXPECT_EQ(Items(), (std::vector<std::string>{"Box", "ICOM", "arrow", "box", "\xe9t\xe9"}));
}

TEST_F(StringListTest, AttributeItemRoundTrip) {
  store::ResetObjectStore();
  store::ObjectId object = store::CreateChildObject(1, store::kInsertLast);
  ASSERT_NE(object, 0u);
  store::SetObjectField(object, store::ObjectField::Kind, store::ObjectKind::Node);
  for (const char* t : {"first", "", "third"}) AppendStringListItem(list_, t);
  ASSERT_NE(WriteStringListAttribute(object, 700, list_), 0) << object;
  uint32_t length = 0;
  ASSERT_NE(store::GetAttributeItemSize(object, 700, &length), 0);
  std::string stored(length, '\0');
  store::GetAttributeItem(object, 700, stored.data(), length);
  // The length 13 is 6 + 1 + 6 and is given outright, because the text has zeros inside it.
  EXPECT_EQ(stored, std::string("first\0\0third\0", 13));

  // An item from a file whose last text lacks its zero still reads whole.
  ASSERT_NE(store::SetAttributeItem(object, 701, "ab\0cd", 5), 0);
  struct Case {
    store::AttributeTag tag;
    std::vector<std::string> items;
  };
  // Tag 702 is not written in this test and reads as a list without items.
  for (const Case& c : {Case{700, {"first", "", "third"}}, Case{701, {"ab", "cd"}},
                        Case{702, {}}}) {
    StringList back = ReadStringListAttribute(object, c.tag);
    EXPECT_EQ(ItemsOf(back), c.items) << c.tag;
    FreeStringList(back);
  }
}

}  // namespace
}  // namespace method

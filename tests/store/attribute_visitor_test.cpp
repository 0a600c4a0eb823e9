/*
 * Checks the conversion of attribute lists that were written in the other byte order.
 * VisitAttributeItems first tests whether the headers make sense in that order, swaps them, and
 * then calls the installed visitor for the items one after another; the visitor converts or
 * replaces the data. The tests build lists byte by byte, install them on a node and compare the
 * stored bytes afterwards. The visitors are plain functions, so they record their calls in
 * file-level variables that the fixture clears before each test.
 */
#include "store/attribute_visitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/user/message_box.h"
#include "store/attribute_items.h"
#include "store/hook_table.h"
#include "store/layout_converter.h"
#include "store/memory_blocks.h"
#include "store/user_data_block.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

// An item as a file of the other byte order stores it: tag and length most
// significant byte first, the data, a pad byte after odd data.
Bytes ForeignItem(uint16_t tag, const Bytes& data) {
  // The upper two bytes of the 4-byte length are fixed at 0, so the data must be shorter than
  // 65536 bytes. The pad byte is not counted in the length.
  Bytes b = {static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(tag), 0, 0,
             static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())};
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() & 1) b.push_back(0);
  return b;
}
Bytes NativeItem(uint16_t tag, const Bytes& data) {
  Bytes b = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
             static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8), 0, 0};
  b.insert(b.end(), data.begin(), data.end());
  if (data.size() & 1) b.push_back(0);
  return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Visit {
  ObjectId object;
  AttributeTag tag;
  int32_t first, second;
};
std::vector<Visit> g_visits;
// When set, SwapLongs uninstalls itself during its first call, which must end the visit.
bool g_stopAfterFirst = false;

// Reverses every item's data as 4-byte values, through the converter.
int16_t SwapLongs(ObjectId object, AttributeTag tag, int32_t first, int32_t second) {
  g_visits.push_back({object, tag, first, second});
  ConvertAttributeItem(object, tag, "vLW");
  if (g_stopAfterFirst) SetAttributeItemVisitor(nullptr);
  // 7 has no meaning of its own. It lets the first test see that the visitor's result comes back
  // through the hook.
  return 7;
}

// Makes the visited item 6 bytes longer.
int16_t GrowItem(ObjectId object, AttributeTag tag, int32_t, int32_t) {
  g_visits.push_back({object, tag, 0, 0});
  Bytes data;
  // The visited-item calls work on the item being visited, not on the first one with its tag, so
  // GrowItem can also be used on lists with duplicate tags.
  ReadVisitedAttributeItem(object, tag, &data);
  data.insert(data.end(), 6, 0xAB);
  ReplaceVisitedAttributeItem(object, tag, data.data(), static_cast<uint32_t>(data.size()));
  return 1;
}

class AttributeVisitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreTree tree = ResetStoreWithRoot();
    object_ = AddTestNode(AddTestPage(tree), 0, 0, 10, 10);
    g_visits.clear();
    g_stopAfterFirst = false;
  }
  // The visitor and the hook table outlive the fixture, so both are cleared for the next test.
  void TearDown() override {
    SetAttributeItemVisitor(nullptr);
    ClearHookTable();
  }
  void Install(const Bytes& list) {
    ASSERT_NE(CreateUserDataBlock(object_, static_cast<uint32_t>(list.size())), 0u);
    auto* p = static_cast<uint8_t*>(LockUserDataBlock(object_));
    std::memcpy(p, list.data(), list.size());
    UnlockUserDataBlock(object_);
  }
  Bytes List() {
    DataHandle h = PeekAttributeList(object_);
    uint32_t n = PeekAttributeListSize(object_);
    const auto* p = static_cast<const uint8_t*>(LockDataBlock(h));
    Bytes out(p, p + n);
    UnlockDataBlock(h);
    return out;
  }
  ObjectId object_ = 0;
};

TEST_F(AttributeVisitorTest, DuplicateTagsAreVisitedOnceEachAndConverted) {
  Install(Cat({ForeignItem(100, {1, 2, 3, 4}), ForeignItem(100, {5, 6, 7, 8}),
               ForeignItem(200, {9, 10, 11, 12, 13, 14, 15, 16})}));
  SetAttributeItemVisitor(SwapLongs);
  // Installing a visitor places VisitAttributeItems in the hook table. The call through the hook
  // then hands 11 and 35 on to the visitor unchanged.
  EXPECT_EQ(GetHookTable().ConvertObjectData, &VisitAttributeItems);
  EXPECT_EQ(CallConvertObjectDataHook(object_, 11, 35), 7);
  ASSERT_EQ(g_visits.size(), 3u);
  EXPECT_EQ(g_visits[0].tag, 100);
  EXPECT_EQ(g_visits[1].tag, 100);
  EXPECT_EQ(g_visits[2].tag, 200);
  EXPECT_EQ(g_visits[2].first, 11);
  EXPECT_EQ(g_visits[2].second, 35);
  // Both items with tag 100 are reversed once. Had the second visit gone to the first item again,
  // that one would be back at 1, 2, 3, 4 and the second would still read 5, 6, 7, 8.
  EXPECT_EQ(List(), Cat({NativeItem(100, {4, 3, 2, 1}), NativeItem(100, {8, 7, 6, 5}),
                         NativeItem(200, {12, 11, 10, 9, 16, 15, 14, 13})}));
}

TEST_F(AttributeVisitorTest, OddLengthsArePaddedAndTheVisitStopsWhenAsked) {
  // An odd-length item (3 bytes and a pad byte) between two others.
  Bytes list = Cat({ForeignItem(300, {1, 2, 3}), ForeignItem(301, {1, 2, 3, 4})});
  EXPECT_EQ(list.size(), 20u);
  EXPECT_TRUE(CheckSwappedAttributeList(list.data(), static_cast<uint32_t>(list.size())));
  // This call swaps tags and lengths and leaves the data as it is. It steps over the pad byte to
  // find the second header at offset 10.
  SwapAttributeHeaders(list.data(), static_cast<uint32_t>(list.size()));
  EXPECT_EQ(list, Cat({NativeItem(300, {1, 2, 3}), NativeItem(301, {1, 2, 3, 4})}));

  Install(Cat({ForeignItem(100, {1, 2, 3, 4}), ForeignItem(101, {5, 6, 7, 8})}));
  g_stopAfterFirst = true;
  SetAttributeItemVisitor(SwapLongs);
  VisitAttributeItems(object_, 0, 0);
  EXPECT_EQ(g_visits.size(), 1u);
  EXPECT_EQ(GetHookTable().ConvertObjectData, nullptr);
  // The headers were all converted; only the first item's data.
  EXPECT_EQ(List(), Cat({NativeItem(100, {4, 3, 2, 1}), NativeItem(101, {5, 6, 7, 8})}));
}

TEST_F(AttributeVisitorTest, ListsOfThisOrderAreLeftAlone) {
  Bytes native = Cat({NativeItem(100, {1, 2, 3, 4}), NativeItem(101, {5, 6})});
  Install(native);
  SetAttributeItemVisitor(SwapLongs);
  // Read in the other order, the first length of 4 would be 0x04000000, far past the end, so the
  // list is taken as already converted and the visitor is not called.
  EXPECT_EQ(VisitAttributeItems(object_, 0, 0), 0);
  EXPECT_TRUE(g_visits.empty());
  EXPECT_EQ(List(), native);
  // Headers that chain past the end, or a list of 4 bytes, are not foreign.
  Bytes cut = ForeignItem(100, {1, 2, 3, 4});
  // One byte is missing: header and data need 10 bytes and the list has 9.
  cut.pop_back();
  EXPECT_FALSE(CheckSwappedAttributeList(cut.data(), static_cast<uint32_t>(cut.size())));
  EXPECT_FALSE(CheckSwappedAttributeList(cut.data(), 4));
  // The length reads as 0xFFFFFFF0, which is -16 as a signed number. The bounds check must refuse
  // it and not step backwards.
  Bytes huge = {0, 1, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0};
  EXPECT_FALSE(CheckSwappedAttributeList(huge.data(), static_cast<uint32_t>(huge.size())));
}

TEST_F(AttributeVisitorTest, AVisitorMayResizeTheItemItVisits) {
  Install(Cat({ForeignItem(100, {1, 2}), ForeignItem(100, {3}), ForeignItem(102, {4, 5})}));
  SetAttributeItemVisitor(GrowItem);
  VisitAttributeItems(object_, 0, 0);
  // Three visits show that the walk continues after the enlarged item, although every replacement
  // moves the items behind it.
  ASSERT_EQ(g_visits.size(), 3u);
  EXPECT_EQ(List(), Cat({NativeItem(100, {1, 2, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}),
                         NativeItem(100, {3, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}),
                         NativeItem(102, {4, 5, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB})}));
}

TEST_F(AttributeVisitorTest, ConvertAttributeItemOutsideAVisit) {
  Install(NativeItem(100, {1, 2, 3, 4}));
  // Without a visitor installed, the converter finds the item by its tag.
  EXPECT_EQ(ConvertAttributeItem(object_, 100, "LW"), kLayoutOk);
  EXPECT_EQ(List(), NativeItem(100, {4, 3, 2, 1}));
  // A layout that does not match the 4 bytes is refused, and an absent item shares its result code
  // with a lack of memory. Neither call changes the list.
  EXPECT_EQ(ConvertAttributeItem(object_, 100, "SW"), kLayoutDoesNotFit);
  EXPECT_EQ(ConvertAttributeItem(object_, 999, "SW"), kLayoutOutOfMemory);  // absent
  EXPECT_EQ(List(), NativeItem(100, {4, 3, 2, 1}));
}

}  // namespace
}  // namespace store

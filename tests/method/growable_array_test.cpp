/*
 * Exercises arrays held in one memory block each, with the elements first and a six-byte trailer
 * of element size, capacity and count at the end. Tests build an array through the fixture, change
 * it by appending, inserting, removing, moving or reserving, then read it back through the
 * accessors. Callers keep using the same handle after a growth, while the data pointer is fetched
 * anew for each reading. Refused calls return 0 and must leave elements, count and block size as
 * they were, because the trailer is found from the block's size.
 */
#include "method/growable_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "platform/kernel/memory_testing.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace method {
namespace {

class GrowableArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
  }
  // Runs even when an ASSERT leaves a test early, so arrays made through Make are still freed.
  void TearDown() override {
    for (GrowableArray a : arrays_) store::FreeHandle(a);
    win::testing::ResetMemoryTesting();
  }
  // A refused creation gives 0, which is returned to the test but kept off the list of handles to
  // free.
  GrowableArray Make(int16_t size, int32_t count) {
    GrowableArray a = CreateGrowableArray(size, count);
    if (a) arrays_.push_back(a);
    return a;
  }
  // An array of 4-byte elements holding the values given.
  GrowableArray Ints(const std::vector<int32_t>& values) {
    // Starts with room for one element, so a longer list also goes through the growth path.
    GrowableArray a = Make(4, 1);
    EXPECT_EQ(AppendArrayElements(a, static_cast<int32_t>(values.size()), values.data()), 1);
    return a;
  }
  // Copies the elements out, so the result stays valid when a later call resizes the block.
  static std::vector<int32_t> Values(GrowableArray a) {
    const auto* p = static_cast<const int32_t*>(GetArrayData(a));
    return std::vector<int32_t>(p, p + GetArrayCount(a));
  }
  std::vector<GrowableArray> arrays_;
};

TEST_F(GrowableArrayTest, CreationRoundsTheCapacityAndKeepsTheTrailerAtTheBlockEnd) {
  struct Case {
    int16_t size;
    int32_t count;
    int16_t capacity;
  };
  // In each row the element bytes come to a multiple of four: five 1-byte elements become 8, and
  // five 3-byte elements become 20, which is 60 bytes. Asking for none still gives room for one.
  for (Case c : {Case{4, 0, 1}, Case{1, 5, 8}, Case{3, 5, 20}, Case{6, 5, 10}, Case{2, 3, 4},
                 Case{8, 7, 7}, Case{4, 10, 10}}) {
    GrowableArray a = Make(c.size, c.count);
    ASSERT_NE(a, 0u) << c.size << "/" << c.count;
    EXPECT_EQ(GetArrayCapacity(a), c.capacity) << c.size << "/" << c.count;
    EXPECT_EQ(GetArrayCount(a), 0);
    EXPECT_EQ(GetArrayElementSize(a), c.size);
    // The trailer is read from the block's end, so the block's size is fixed.
    EXPECT_EQ(store::GetHandleSize(a), static_cast<uint32_t>(c.capacity * c.size + 6));
    int16_t trailer[3];
    std::memcpy(trailer, static_cast<uint8_t*>(GetArrayData(a)) + store::GetHandleSize(a) - 6, 6);
    EXPECT_EQ(trailer[0], c.size);
    EXPECT_EQ(trailer[1], c.capacity);
    EXPECT_EQ(trailer[2], 0);
  }
  // 65,501 bytes of elements are refused at creation.
  EXPECT_EQ(CreateGrowableArray(1, 65501), 0u);
  EXPECT_EQ(CreateGrowableArray(4, 16376), 0u);
}

TEST_F(GrowableArrayTest, GrowthStepsByThirtyTwoBytesWithoutMoreThanDoubling) {
  struct Case {
    int16_t size;
    int32_t start;
    int16_t after;
  };
  // The step is 32 bytes' worth of elements, at least one and at most the present capacity. So 16
  // four-byte elements gain 8, a single one gains only 1, and three 64-byte elements gain 1. The
  // starting counts already fill multiples of four bytes, so creation does not round them.
  for (Case c : {Case{4, 1, 2}, Case{4, 16, 24}, Case{2, 2, 4}, Case{1, 40, 72}, Case{64, 3, 4}}) {
    GrowableArray a = Make(c.size, c.start);
    ASSERT_EQ(GetArrayCapacity(a), c.start);
    std::vector<uint8_t> fill(static_cast<size_t>(c.size) * c.start, 7);
    ASSERT_EQ(AppendArrayElements(a, c.start, fill.data()), 1);
    EXPECT_EQ(GetArrayCapacity(a), c.start) << "no growth while there is room";
    std::vector<uint8_t> one(static_cast<size_t>(c.size), 9);
    ASSERT_EQ(AppendArrayElements(a, 1, one.data()), 1);
    EXPECT_EQ(GetArrayCapacity(a), c.after) << c.size << "/" << c.start;
    EXPECT_EQ(GetArrayCount(a), c.start + 1);
    // The new element begins at byte size * start, directly after the old ones.
    EXPECT_EQ(static_cast<uint8_t*>(GetArrayData(a))[c.size * c.start], 9);
  }
}

TEST_F(GrowableArrayTest, LimitsRefuseGrowthAndLeaveTheArrayAsItWas) {
  // The block with its trailer must fit a block handle (65,504 bytes), so
  // 2-byte elements stop at 32,748 (an even capacity) and 4-byte ones at
  // 16,374; 1-byte ones stop at 32,750 elements.
  struct Case {
    int16_t size;
    int32_t most;
  };
  for (Case c : {Case{2, 32748}, Case{4, 16374}, Case{1, 32750}}) {
    GrowableArray a = Make(c.size, 1);
    // The null source supplies no values, so only the count and the block size are checked. Going
    // to the limit in one call also avoids the step overshoot shown further down.
    ASSERT_EQ(AppendArrayElements(a, c.most, nullptr), 1) << c.size;
    EXPECT_EQ(GetArrayCount(a), c.most);
    uint32_t block = store::GetHandleSize(a);
    EXPECT_EQ(AppendArrayElements(a, 1, nullptr), 0) << c.size;
    EXPECT_EQ(GetArrayCount(a), c.most);
    EXPECT_EQ(store::GetHandleSize(a), block);
  }
  // One at a time the step overshoots the limit first: the last growth that
  // fits is the last one made.
  GrowableArray ints = Make(4, 1);
  int32_t appended = 0;
  while (AppendArrayElements(ints, 1, &appended)) ++appended;
  // Capacity doubles from 1 to 16 and then rises by 8, reaching 16,368. The next step, 16,376
  // elements, would need 65,510 bytes with the trailer and is refused, although one large append
  // can reach 16,374. The source is the counter itself, so each element holds its own index and
  // the last is 16,367.
  EXPECT_EQ(appended, 16368);
  EXPECT_EQ(Values(ints).back(), 16367);
}

TEST_F(GrowableArrayTest, AGrowthTheMemoryLayerRefusesChangesNothing) {
  GrowableArray a = Ints({1, 2, 3, 4});
  int16_t capacity = GetArrayCapacity(a);
  // Fill the block, then refuse the next allocation of any size.
  ASSERT_EQ(AppendArrayElements(a, capacity - 4, nullptr), 1);
  // The limit equals what is in use now, leaving no allowance for further global memory.
  win::testing::SetGlobalByteLimit(win::testing::LiveGlobalBytes());
  int32_t five = 5;
  int16_t ok = 1;
  // The sub-heap may still have room: grow until the memory layer refuses.
  for (int i = 0; i < 100000 && ok; ++i) ok = AppendArrayElements(a, 1, &five);
  ASSERT_EQ(ok, 0);
  win::testing::ClearGlobalAllocFaults();
  std::vector<int32_t> v = Values(a);
  EXPECT_EQ(std::vector<int32_t>(v.begin(), v.begin() + 4), (std::vector<int32_t>{1, 2, 3, 4}));
  // A refused growth that had already changed either the block or the stored capacity would break
  // this equality.
  EXPECT_EQ(store::GetHandleSize(a), static_cast<uint32_t>(GetArrayCapacity(a) * 4 + 6));
}

TEST_F(GrowableArrayTest, InsertRemoveAndMoveKeepTheOtherElementsInOrder) {
  GrowableArray a = Ints({10, 20, 30, 40, 50});
  int32_t two[] = {1, 2};
  // The elements from index 2 onwards shift up by two. An index equal to the count is accepted
  // too, and then acts as an append.
  ASSERT_EQ(InsertArrayElements(a, 2, 2, two), 1);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{10, 20, 1, 2, 30, 40, 50}));
  ASSERT_EQ(InsertArrayElements(a, 7, 1, two), 1);  // at the end
  EXPECT_EQ(Values(a), (std::vector<int32_t>{10, 20, 1, 2, 30, 40, 50, 1}));
  ASSERT_EQ(RemoveArrayElement(a, 0), 1);
  ASSERT_EQ(RemoveArrayElement(a, 6), 1);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{20, 1, 2, 30, 40, 50}));
  // The target is the element's final index once it has been taken out: 20 leaves index 0, the
  // others close up, and it ends at index 5. Moving to the same index succeeds and changes
  // nothing.
  ASSERT_EQ(MoveArrayElement(a, 0, 5), 1);  // to the most recently used end
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 30, 40, 50, 20}));
  ASSERT_EQ(MoveArrayElement(a, 4, 1), 1);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 50, 2, 30, 40, 20}));
  ASSERT_EQ(MoveArrayElement(a, 3, 3), 1);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 50, 2, 30, 40, 20}));
}

TEST_F(GrowableArrayTest, ABadIndexDoesNothing) {
  GrowableArray a = Ints({1, 2, 3});
  uint32_t block = store::GetHandleSize(a);
  int32_t x = 9;
  struct Case {
    const char* what;
    int16_t result;
  };
  // The calls run while this list is being built, before the first check. Index 3 equals the
  // count, which is refused for removing and moving, while inserting is refused only from 4 on.
  for (Case c : {Case{"remove -1", RemoveArrayElement(a, -1)},
                 Case{"remove count", RemoveArrayElement(a, 3)},
                 Case{"move from count", MoveArrayElement(a, 3, 0)},
                 Case{"move to count", MoveArrayElement(a, 0, 3)},
                 Case{"move from -1", MoveArrayElement(a, -1, 1)},
                 Case{"insert past count", InsertArrayElements(a, 4, 1, &x)},
                 Case{"insert -1", InsertArrayElements(a, -1, 1, &x)}}) {
    EXPECT_EQ(c.result, 0) << c.what;
  }
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(store::GetHandleSize(a), block);
  // A null handle is no array.
  EXPECT_EQ(AppendArrayElements(0, 1, &x), 0);
  EXPECT_EQ(GetArrayCount(0), 0);
}

TEST_F(GrowableArrayTest, ANegativeReservationShrinksTheBlockAndCutsTheCount) {
  GrowableArray a = Make(4, 1);
  std::vector<int32_t> v(40);
  std::iota(v.begin(), v.end(), 0);
  ASSERT_EQ(AppendArrayElements(a, 40, v.data()), 1);
  // A negative amount takes room away: 40 less 30 leaves 10. The count may not exceed the
  // capacity, so it drops to 10 as well and the first ten values survive. Taking away 10 more
  // would leave no room and is refused, while a change of 0 succeeds.
  ASSERT_EQ(ReserveArrayElements(a, -30), 1);  // room for 10
  EXPECT_EQ(GetArrayCapacity(a), 10);
  EXPECT_EQ(GetArrayCount(a), 10);
  EXPECT_EQ(Values(a), std::vector<int32_t>(v.begin(), v.begin() + 10));
  EXPECT_EQ(ReserveArrayElements(a, -10), 0) << "no room for nothing";
  EXPECT_EQ(ReserveArrayElements(a, 0), 1);
}

}  // namespace
}  // namespace method

/*
 * Checks the memory layer through its public calls: block handles, data blocks that may be block
 * handles or global blocks, far buffers, and plain byte and file helpers. Tests write known bytes,
 * resize, copy, free or force an allocation failure, then read back bytes, sizes and the last
 * error. The layer's state is global (sub-heap switch, fill byte, injected faults, last error), so
 * a test that changes it must put it back, and the last error must be read before another memory
 * call replaces it. Parameterized tests leave that reset to the fixture, while the plain tests
 * choose the sub-heap mode themselves.
 */
#include "store/memory_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <numeric>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "resources/program_resources.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

// Every test runs with sub-heaps on and again with them off: the observable
// contract must not depend on where block data lives.
class MemoryBlocksTest : public ::testing::TestWithParam<bool> {
 protected:
  // The handle layer is initialized before the sub-heap mode is chosen, so the test's own
  // allocations all happen in the mode given by the parameter.
  void SetUp() override {
    resources::InstallProgramResources();
    ASSERT_TRUE(InitHandleLayer());
    SetLocalHeapsForTesting(GetParam());
  }
  // Runs even when an assertion ends the test early, so an injected allocation fault or fill byte
  // does not leak into the next test. Sub-heaps go back on because the switch outlives the
  // fixture.
  void TearDown() override {
    win::testing::ResetMemoryTesting();
    SetUnclearedFillForTesting(-1);
    SetLocalHeapsForTesting(true);
  }
  MessageBoxRecorder boxes_;
};

// The name generator turns the bool into a readable suffix, so a failure shows as
// SubHeaps/MemoryBlocksTest.AllocHandleLimits/Off when sub-heaps were off.
INSTANTIATE_TEST_SUITE_P(SubHeaps, MemoryBlocksTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

struct LimitCase {
  uint32_t size;
  bool succeeds;
  int16_t error;
};

TEST_P(MemoryBlocksTest, AllocHandleLimits) {
  const LimitCase cases[] = {
      {0, true, kMemOk},
      {1, true, kMemOk},
      {65504, true, kMemOk},
      // Too large: null and no message, but the caller must see the failure.
      {65505, false, kMemOutOfMemory},
      {0xFFFFFFFFu, false, kMemOutOfMemory},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.size);
    // A failing row must set the error itself: without this successful call, an error left by the
    // previous row could satisfy the check. The row for 65505 follows a success, but 0xFFFFFFFF
    // follows a failure.
    BlockHandle ok = AllocHandle(4);  // leaves error 0 behind
    ASSERT_EQ(GetLastMemError(), kMemOk);
    BlockHandle h = AllocHandle(c.size);
    EXPECT_EQ(h != 0, c.succeeds);
    EXPECT_EQ(GetLastMemError(), c.error);
    if (h) {
      // Block handles lie above 16 bits, which keeps them apart from global handles. Data block
      // calls take either kind in one value.
      EXPECT_GT(h, 0xFFFFu);
      EXPECT_EQ(GetHandleSize(h), c.size);
      // Zero-filled.
      const auto* p = static_cast<const uint8_t*>(GetHandleData(h));
      ASSERT_NE(p, nullptr);
      // Samples every 997th byte, which is 66 probes for 65504 bytes. For size 0 the loop does
      // nothing, but the pointer must still be non-null.
      for (uint32_t i = 0; i < c.size; i += 997) EXPECT_EQ(p[i], 0);
      FreeHandle(h);
    }
    FreeHandle(ok);
  }
  EXPECT_EQ(boxes_.count(), 0);
}

TEST_P(MemoryBlocksTest, NullAndFreedHandlesSetError109) {
  BlockHandle freed = AllocHandle(8);
  FreeHandle(freed);
  // Zero, a handle already freed and a number that was never handed out must all be answered the
  // same way, so a double free ends in an error code.
  for (BlockHandle h : {BlockHandle{0}, freed, BlockHandle{0x12345678}}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(GetHandleSize(h), 0u);
    EXPECT_EQ(GetLastMemError(), kMemNullHandle);
    ResizeHandle(h, 10);
    EXPECT_EQ(GetLastMemError(), kMemNullHandle);
    EXPECT_EQ(LockHandle(h), 0);
    EXPECT_EQ(UnlockHandle(h), 0);
    FreeHandle(h);
    EXPECT_EQ(GetLastMemError(), kMemNullHandle);
  }
}

TEST_P(MemoryBlocksTest, FreedDescriptorIsReused) {
  // Reuse means a stale handle can become valid again for another block: here the value freed at
  // 16 bytes comes back naming a block of 32. Callers must drop their copies of a handle when they
  // free it.
  BlockHandle a = AllocHandle(16);
  FreeHandle(a);
  EXPECT_EQ(AllocHandle(32), a);
  EXPECT_EQ(GetHandleSize(a), 32u);
  FreeHandle(a);
}

// An uncleared block is a block like any other but for its first bytes:
// the same handles, sizes and room as AllocHandle, while AllocHandle still
// zero-fills a block whose bytes an uncleared one left dirty.
TEST_P(MemoryBlocksTest, UnclearedBlocksDifferOnlyInTheirFirstBytes) {
  for (uint32_t size : {0u, 1u, 16u, 63u, 20000u, kMaxBlockSize}) {
    // A fixed fill byte makes the otherwise unspecified contents testable; -1 turns the fill off
    // again.
    SetUnclearedFillForTesting(0xCC);
    BlockHandle uncleared = AllocUnclearedHandle(size);
    ASSERT_NE(uncleared, 0u) << size;
    EXPECT_EQ(GetHandleSize(uncleared), size);
    const auto* p = static_cast<const uint8_t*>(GetHandleData(uncleared));
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0xCC) << size << " byte " << i;
    FreeHandle(uncleared);
    SetUnclearedFillForTesting(-1);
    // Getting the same handle back shows the descriptor was recycled, and the zero check then
    // proves that AllocHandle clears room just filled with 0xCC.
    BlockHandle cleared = AllocHandle(size);
    EXPECT_EQ(cleared, uncleared) << size;
    EXPECT_EQ(GetHandleSize(cleared), size);
    const auto* q = static_cast<const uint8_t*>(GetHandleData(cleared));
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(q[i], 0) << size << " byte " << i;
    FreeHandle(cleared);
  }
  // Data blocks of either kind.
  for (uint32_t size : {12u, kMaxSmallDataSize + 1}) {
    DataHandle d = AllocUnclearedDataBlock(size);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(IsBlockHandle(d), size <= kMaxSmallDataSize);
    EXPECT_EQ(GetDataBlockSize(d), size);
    FreeDataBlock(d);
  }
}

TEST_P(MemoryBlocksTest, ResizeKeepsContentsAndZeroFillsGrowth) {
  BlockHandle h = AllocHandle(100);
  auto* p = static_cast<uint8_t*>(GetHandleData(h));
  // Values start at 1, so none of the 100 bytes can be mistaken for zero fill.
  for (int i = 0; i < 100; ++i) p[i] = static_cast<uint8_t>(i + 1);
  // Same size: nothing moves (with sub-heaps this is the documented rule).
  ResizeHandle(h, 100);
  EXPECT_EQ(GetLastMemError(), kMemOk);
  if (GetParam()) {
    EXPECT_EQ(GetHandleData(h), p);
  }
  // Grows up to the block limit and then shrinks to 30. The first 30 bytes are the ones that
  // survive every step, so they are compared each time.
  for (uint32_t n : {5000u, 40000u, 65504u, 30u}) {
    SCOPED_TRACE(n);
    ResizeHandle(h, n);
    ASSERT_EQ(GetLastMemError(), kMemOk);
    ASSERT_EQ(GetHandleSize(h), n);
    p = static_cast<uint8_t*>(GetHandleData(h));
    for (uint32_t i = 0; i < std::min(n, 30u); ++i) ASSERT_EQ(p[i], i + 1);
  }
  // Bytes 30 to 99 once held 31 to 100. Growing again from 30 must clear them, so data cut off by
  // a shrink does not reappear.
  ResizeHandle(h, 1000);
  p = static_cast<uint8_t*>(GetHandleData(h));
  for (int i = 30; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
  // The lock flag does not prevent a resize.
  LockHandle(h);
  ResizeHandle(h, 2000);
  EXPECT_EQ(GetLastMemError(), kMemOk);
  EXPECT_EQ(GetBlockDescriptor(h)->lockFlag, 1);
  FreeHandle(h);
}

TEST_P(MemoryBlocksTest, OutOfMemoryShowsMessage247AndKeepsTheBlock) {
  boxes_.Expect(247);
  BlockHandle h = AllocHandle(10);
  std::memcpy(GetHandleData(h), "abcdefghij", 10);
  // From here on the next global allocation fails, until the faults are cleared below.
  win::testing::FailGlobalAllocAfter(0);
  // Only a new global block can hold 65,504 bytes, and none can be had.
  ResizeHandle(h, 65504);
  EXPECT_EQ(GetLastMemError(), kMemOutOfMemory);
  EXPECT_EQ(GetHandleSize(h), 10u);
  EXPECT_EQ(std::memcmp(GetHandleData(h), "abcdefghij", 10), 0);
  EXPECT_EQ(AllocHandle(65504), 0u);
  EXPECT_EQ(GetLastMemError(), kMemOutOfMemory);
  // One message for the failed resize and one for the failed allocation. A size over the limit, by
  // contrast, is refused without a message.
  EXPECT_EQ(boxes_.count(), 2);
  win::testing::ClearGlobalAllocFaults();
  FreeHandle(h);
}

TEST_P(MemoryBlocksTest, CopyHandleReplacesTheCallersHandle) {
  BlockHandle original = AllocHandle(5);
  std::memcpy(GetHandleData(original), "hello", 5);
  // CopyHandle overwrites the variable it is given and does not free the old block, so the caller
  // needs a second copy of the handle to release the original.
  BlockHandle h = original;
  ASSERT_EQ(CopyHandle(&h), 0);
  EXPECT_NE(h, original);
  EXPECT_EQ(GetHandleSize(h), 5u);
  EXPECT_EQ(std::memcmp(GetHandleData(h), "hello", 5), 0);
  EXPECT_EQ(std::memcmp(GetHandleData(original), "hello", 5), 0);
  FreeHandle(h);
  FreeHandle(original);
}

TEST_P(MemoryBlocksTest, DataBlocksSwitchKindAt20000Bytes) {
  DataHandle small = AllocDataBlock(20000);
  EXPECT_TRUE(IsBlockHandle(small));
  DataHandle large = AllocDataBlock(20001);
  ASSERT_NE(large, 0u);
  EXPECT_LE(large, 0xFFFFu);
  EXPECT_EQ(GetDataBlockSize(large), 20001u);
  // A large data block keeps its size in the first 4 bytes, and LockDataBlock returns the address
  // just after them. Locking the raw global handle exposes that prefix; both locks are undone
  // before the free.
  auto* base = static_cast<uint8_t*>(win::GlobalLock(static_cast<win::HGLOBAL>(large)));
  EXPECT_EQ(LockDataBlock(large), base + 4);
  uint32_t prefix;
  std::memcpy(&prefix, base, 4);
  EXPECT_EQ(prefix, 20001u);
  UnlockDataBlock(large);
  win::GlobalUnlock(static_cast<win::HGLOBAL>(large));
  FreeDataBlock(large);
  FreeDataBlock(small);
}

TEST_P(MemoryBlocksTest, GrowingABlockHandlePast65504MovesItToAGlobalBlock) {
  DataHandle h = AllocDataBlock(20000);
  auto* p = static_cast<uint8_t*>(LockDataBlock(h));
  for (int i = 0; i < 20000; ++i) p[i] = static_cast<uint8_t>(i * 7);
  UnlockDataBlock(h);

  // 70000 exceeds what a block handle can hold, so the data moves and the result is a different
  // handle. The caller must use the returned one from now on.
  DataHandle g = ResizeDataBlock(h, 70000);
  ASSERT_NE(g, 0u);
  EXPECT_LE(g, 0xFFFFu);
  EXPECT_EQ(GetDataBlockSize(g), 70000u);
  p = static_cast<uint8_t*>(LockDataBlock(g));
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(p[i], static_cast<uint8_t>(i * 7)) << i;
  UnlockDataBlock(g);
  // The old handle is gone.
  EXPECT_EQ(GetHandleSize(h), 0u);
  EXPECT_EQ(GetLastMemError(), kMemNullHandle);

  // A global block never turns back into a block handle.
  DataHandle shrunk = ResizeDataBlock(g, 10);
  EXPECT_LE(shrunk, 0xFFFFu);
  EXPECT_EQ(GetDataBlockSize(shrunk), 10u);
  FreeDataBlock(shrunk);

  // Within the limit the same handle stays.
  DataHandle b = AllocDataBlock(100);
  // The 20000-byte threshold decides the kind at allocation only. Growth from 100 to 65504 passes
  // it and still keeps the block handle.
  EXPECT_EQ(ResizeDataBlock(b, 65504), b);
  FreeDataBlock(b);
}

TEST_P(MemoryBlocksTest, FailedMoveToAGlobalBlockKeepsTheOldHandle) {
  DataHandle h = AllocDataBlock(3);
  std::memcpy(LockDataBlock(h), "xyz", 3);
  UnlockDataBlock(h);
  win::testing::FailGlobalAllocAfter(0);
  // Zero means failure with the old block intact, so a caller that stores the result straight over
  // its handle would lose the block.
  EXPECT_EQ(ResizeDataBlock(h, 70000), 0u);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(GetDataBlockSize(h), 3u);
  EXPECT_EQ(std::memcmp(LockDataBlock(h), "xyz", 3), 0);
  UnlockDataBlock(h);
  FreeDataBlock(h);
}

TEST_P(MemoryBlocksTest, ManyHandlesSpanPoolsAndStayDistinct) {
  std::vector<BlockHandle> handles;
  for (int i = 0; i < 2500; ++i) {
    BlockHandle h = AllocHandle(24);
    ASSERT_NE(h, 0u);
    ASSERT_GT(h, 0xFFFFu);
    *static_cast<uint32_t*>(GetHandleData(h)) = static_cast<uint32_t>(i);
    handles.push_back(h);
  }
  EXPECT_GE(CountDescriptorPools(), 3u);
  // Reading back waits until every block exists, so two handles sharing room, or a descriptor
  // disturbed when a pool was added, would show up as a wrong index.
  for (int i = 0; i < 2500; ++i)
    ASSERT_EQ(*static_cast<uint32_t*>(GetHandleData(handles[i])), static_cast<uint32_t>(i));
  for (BlockHandle h : handles) FreeHandle(h);
}

TEST(MemoryBlocksSubHeaps, SmallBlocksShareFewGlobalHandles) {
  ASSERT_TRUE(InitHandleLayer());
  SetLocalHeapsForTesting(true);
  size_t before = win::testing::LiveGlobalBlockCount();
  std::vector<BlockHandle> handles;
  // 5000 times 40 is 200000 bytes, slightly more than three times 65536, so at least four
  // sub-heaps are needed before any overhead.
  for (int i = 0; i < 5000; ++i) handles.push_back(AllocHandle(40));
  // 5,000 blocks of 40 bytes fit in a handful of 64 KB sub-heaps (plus a few
  // descriptor pools), not 5,000 global blocks.
  EXPECT_LT(win::testing::LiveGlobalBlockCount() - before, 20u);
  for (BlockHandle h : handles) FreeHandle(h);
}

TEST(MemoryBlocksSubHeaps, WithoutSubHeapsEveryBlockIsAGlobalBlock) {
  ASSERT_TRUE(InitHandleLayer());
  SetLocalHeapsForTesting(false);
  // Allocated before counting, since a new descriptor pool would itself add to the global block
  // count and spoil the exact 50.
  BlockHandle warm = AllocHandle(1);  // a descriptor pool exists
  size_t before = win::testing::LiveGlobalBlockCount();
  std::vector<BlockHandle> handles;
  for (int i = 0; i < 50; ++i) handles.push_back(AllocHandle(40));
  EXPECT_EQ(win::testing::LiveGlobalBlockCount() - before, 50u);
  EXPECT_EQ(GetBlockDescriptor(handles[0])->localHandle, 0);
  for (BlockHandle h : handles) FreeHandle(h);
  EXPECT_EQ(win::testing::LiveGlobalBlockCount(), before);
  FreeHandle(warm);
  SetLocalHeapsForTesting(true);
}

TEST(MemoryBlocksSubHeaps, FreedRoomIsReusedBeforeNewSubHeapsAreMade) {
  ASSERT_TRUE(InitHandleLayer());
  SetLocalHeapsForTesting(true);
  std::vector<BlockHandle> handles;
  for (int i = 0; i < 10; ++i) {
    BlockHandle h = AllocHandle(30000);
    ASSERT_NE(h, 0u);
    std::memset(GetHandleData(h), i + 1, 30000);
    handles.push_back(h);
  }
  uint32_t heaps = CountSubHeaps();
  // Two blocks take 60000 of 65536 bytes and a third would need 90000, so ten blocks need at least
  // five sub-heaps.
  EXPECT_GE(heaps, 5u);  // two such blocks per 64 KB sub-heap at most
  for (int i = 0; i < 10; ++i) {
    const auto* p = static_cast<const uint8_t*>(GetHandleData(handles[i]));
    ASSERT_EQ(p[0], i + 1);
    ASSERT_EQ(p[29999], i + 1);
  }
  // Frees every other block to leave gaps of exactly the size requested next.
  for (int i = 0; i < 10; i += 2) FreeHandle(handles[i]);
  for (int i = 0; i < 10; i += 2) {
    handles[i] = AllocHandle(30000);
    ASSERT_NE(handles[i], 0u);
  }
  EXPECT_EQ(CountSubHeaps(), heaps);
  for (BlockHandle h : handles) FreeHandle(h);
}

TEST(MemoryBlocksSubHeaps, ABlockMovedByAResizeIsFreedWhereItNowLives) {
  ASSERT_TRUE(InitHandleLayer());
  SetLocalHeapsForTesting(true);
  // A block that cannot grow in place moves, often to another sub-heap;
  // freeing it afterwards must give its room back there, or every round
  // would leave a block's room behind and take new sub-heaps.
  uint32_t heaps = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    BlockHandle a = AllocHandle(30000);
    BlockHandle b = AllocHandle(30000);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    std::memset(GetHandleData(b), 0xB2, 30000);
    // With b still at 30000, a grown to 40000 would need 70000 bytes, so the two cannot share one
    // 64 KB sub-heap.
    ResizeHandle(a, 40000);
    ASSERT_EQ(GetLastMemError(), kMemOk);
    ResizeHandle(b, 20000);
    ASSERT_EQ(GetLastMemError(), kMemOk);
    FreeHandle(a);
    const auto* p = static_cast<const uint8_t*>(GetHandleData(b));
    ASSERT_EQ(p[0], 0xB2);
    ASSERT_EQ(p[19999], 0xB2);
    FreeHandle(b);
    // The baseline is taken after the second round, once the sub-heaps this pattern needs have
    // been made. Later rounds must not add to it.
    if (round == 1) heaps = CountSubHeaps();
    if (round > 1) {
      EXPECT_EQ(CountSubHeaps(), heaps);
    }
  }
}

TEST_P(MemoryBlocksTest, FarBuffers) {
  // Size 0 gives null here, unlike AllocHandle, and reallocating null does not allocate, unlike
  // the C library's realloc.
  EXPECT_EQ(AllocFar(0), nullptr);
  EXPECT_EQ(ReallocFar(nullptr, 10), nullptr);
  EXPECT_EQ(GetFarBufferSize(nullptr), 0u);
  FreeFar(nullptr);
  auto* p = static_cast<uint8_t*>(AllocFar(10));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetFarBufferSize(p), 10u);
  std::memcpy(p, "0123456789", 10);
  p = static_cast<uint8_t*>(ReallocFar(p, 100000));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetFarBufferSize(p), 100000u);
  EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0);
  EXPECT_EQ(p[99999], 0);
  win::testing::FailGlobalAllocAfter(0);
  // The result is not assigned to p, because a failed reallocation returns null and leaves the old
  // buffer to be freed.
  EXPECT_EQ(ReallocFar(p, 200000), nullptr);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(GetFarBufferSize(p), 100000u);  // the old block stays
  FreeFar(p);
}

TEST_P(MemoryBlocksTest, MoveHugeMemoryHandlesOverlapAcrossSegmentEnds) {
  // 200,000 bytes moved by 10 within one buffer: both ranges cross many
  // 64 KB boundaries and overlap.
  const uint32_t n = 200000;
  auto* buffer = static_cast<uint8_t*>(AllocFar(n + 10));
  for (uint32_t i = 0; i < n; ++i) buffer[i] = static_cast<uint8_t>(i % 251);
  // The source comes first, the reverse of memmove. Moving up by 10 must not overwrite source
  // bytes before they are read, and the move back down tests the opposite direction. The pattern
  // repeats every 251 bytes, which does not divide 65536, so a copy off by a whole segment would
  // be noticed.
  MoveHugeMemory(buffer, buffer + 10, n);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(buffer[i + 10], static_cast<uint8_t>(i % 251)) << i;
  MoveHugeMemory(buffer + 10, buffer, n);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(buffer[i], static_cast<uint8_t>(i % 251)) << i;
  FreeFar(buffer);
}

TEST(MemoryServices, FillAndCompareBytes) {
  uint8_t a[4] = {1, 2, 3, 4};
  uint8_t b[4] = {1, 2, 0xF0, 4};
  // The count comes before the value, the reverse of memset, and the destination is returned.
  // Afterwards a holds 9, 9, 3, 4, which the comparisons below rely on.
  EXPECT_EQ(FillBytes(a, 2, 9), a);
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(a[1], 9);
  EXPECT_EQ(a[2], 3);
  EXPECT_EQ(CompareBytes(a, a, 4), 0);
  EXPECT_LT(CompareBytes(b, a, 1), 0);  // 1 < 9
  // Bytes compare as unsigned, like the standard comparison.
  EXPECT_GT(CompareBytes(b + 2, a + 2, 1), 0);
}

}  // namespace
}  // namespace store

namespace store {
namespace {

TEST(MemoryServices, ReadAndWriteFileBytes) {
  std::string path = std::string(std::getenv("QUORVEL_WINDIR")) + "/bytes.bin";
  win::HFILE f = win::_lcreat(path.c_str(), 0);
  ASSERT_NE(f, win::HFILE_ERROR);
  // Writing reports success as 0, while ReadFileBytes reports it as 1, so the two results cannot
  // be tested the same way.
  EXPECT_EQ(WriteFileBytes(f, "abcdef", 6), 0);
  EXPECT_EQ(WriteFileBytes(f, "", 0), 0);
  win::_lclose(f);

  f = win::_lopen(path.c_str(), win::READ);
  char buffer[16] = {};
  // The count goes in as the bytes wanted and comes back as the bytes read, so it must be set
  // again before each call.
  uint32_t count = 4;
  EXPECT_EQ(ReadFileBytes(f, buffer, &count), 1);
  EXPECT_EQ(count, 4u);
  count = 10;
  // Only "ef" is left, so 10 wanted gives 2 read and still counts as success. Callers detect a
  // short read or the end of the file by the count.
  EXPECT_EQ(ReadFileBytes(f, buffer + 4, &count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::string(buffer), "abcdef");
  count = 10;
  EXPECT_EQ(ReadFileBytes(f, buffer, &count), 1);  // end of file
  EXPECT_EQ(count, 0u);
  // Writing to a file opened for reading is an I/O error.
  EXPECT_EQ(WriteFileBytes(f, "x", 1), -36);
  win::_lclose(f);
  count = 4;
  EXPECT_EQ(ReadFileBytes(f, buffer, &count), 0);  // closed
}

}  // namespace
}  // namespace store

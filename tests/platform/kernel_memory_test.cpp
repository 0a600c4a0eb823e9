#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_internal.h"
#include "platform/kernel/memory_testing.h"

using namespace win;

namespace {

class GlobalMemory : public ::testing::Test {
 protected:
  void TearDown() override { win::testing::ResetMemoryTesting(); }
};

TEST_F(GlobalMemory, HandlesAreNonZeroSixteenBitAndReused) {
  std::set<HGLOBAL> seen;
  std::vector<HGLOBAL> handles;
  for (int i = 0; i < 50; ++i) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(seen.insert(h).second);
    handles.push_back(h);
  }
  HGLOBAL freed = handles[20];
  EXPECT_EQ(GlobalFree(freed), 0);
  EXPECT_EQ(GlobalSize(freed), 0u);  // invalid now
  HGLOBAL again = GlobalAlloc(GMEM_FIXED, 5);
  EXPECT_EQ(again, freed);
  handles[20] = again;
  for (HGLOBAL h : handles) EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemory, SizeIsTheSizeAskedForAndZeroInit) {
  HGLOBAL h = GlobalAlloc(GHND, 37);
  EXPECT_EQ(GlobalSize(h), 37u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(p[i], 0);
  GlobalUnlock(h);
  GlobalFree(h);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0x01000000), 0);
}

TEST_F(GlobalMemory, LockCountsOfMoveableBlocks) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  void* a = GlobalLock(h);
  void* b = GlobalLock(h);
  EXPECT_EQ(a, b);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_NE(GlobalFree(h), 0);  // locked blocks are not freed
  EXPECT_NE(GlobalUnlock(h), 0);   // still locked
  EXPECT_EQ(GlobalUnlock(h), 0);   // now unlocked
  EXPECT_EQ(GlobalUnlock(h), 0);   // already unlocked
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(GlobalLock(h), nullptr);
}

TEST_F(GlobalMemory, FixedBlockPointerIsStableAndMapsBackFromInside) {
  HGLOBAL h = GlobalAlloc(GPTR, 100);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(LOWORD(GlobalHandle(p)), h);
  EXPECT_EQ(LOWORD(GlobalHandle(p + 99)), h);
  // Without GMEM_MOVEABLE a fixed block only resizes in place.
  EXPECT_EQ(GlobalReAlloc(h, 4000, GMEM_ZEROINIT), 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  EXPECT_EQ(GlobalReAlloc(h, 50, 0), h);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(LOWORD(GlobalHandle(p)), 0);
}

TEST_F(GlobalMemory, ReAllocKeepsContentsAndZeroesGrowth) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  std::memcpy(GlobalLock(h), "abcdefgh", 8);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 3, GMEM_MOVEABLE), h);
  ASSERT_EQ(GlobalReAlloc(h, 70000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 70000u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
  for (int i = 3; i < 70000; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(LOWORD(GlobalHandle(p + 65536)), h);
  // A locked moveable block does not move unless GMEM_MOVEABLE is passed.
  EXPECT_EQ(GlobalReAlloc(h, 200000, 0), 0);
  EXPECT_EQ(GlobalReAlloc(h, 200000, GMEM_MOVEABLE), h);
  GlobalUnlock(h);
  GlobalFree(h);
}

// An uncleared block keeps what its memory held (the fill stands for it),
// but growing it in place or by a move still shows zeros past the old size,
// and every other allocation is cleared as before.
TEST_F(GlobalMemory, AnUnclearedBlockLeavesOnlyItsAskedBytesAsTheyWere) {
  win::testing::SetUnclearedGlobalFill(0xA5);
  HGLOBAL h = detail::GlobalAllocUncleared(GMEM_MOVEABLE, 37);  // capacity 64
  HGLOBAL cleared = GlobalAlloc(GHND, 37);
  ASSERT_NE(h, 0);
  ASSERT_NE(cleared, 0);
  EXPECT_EQ(GlobalSize(h), 37u);
  const auto* c = static_cast<const BYTE*>(GlobalLock(cleared));
  for (int i = 0; i < 37; ++i) ASSERT_EQ(c[i], 0) << i;
  GlobalUnlock(cleared);
  GlobalFree(cleared);
  for (DWORD size : {DWORD{64}, DWORD{5000}}) {
    ASSERT_EQ(GlobalReAlloc(h, size, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    for (int i = 0; i < 37; ++i) ASSERT_EQ(p[i], 0xA5) << size << " " << i;
    for (DWORD i = 37; i < size; ++i) ASSERT_EQ(p[i], 0) << size << " " << i;
    GlobalUnlock(h);
  }
  GlobalFree(h);
}

TEST_F(GlobalMemory, ModifyAndDiscard) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), h);
  EXPECT_EQ(GlobalSize(h), 10u);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);  // discard
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), h);  // memory again
  EXPECT_NE(GlobalLock(h), nullptr);
  GlobalUnlock(h);
  GlobalFree(h);
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_TRUE(GlobalFlags(empty) & GMEM_DISCARDED);
  EXPECT_TRUE(GlobalFlags(empty) & GMEM_DDESHARE);
  GlobalFree(empty);
}

TEST_F(GlobalMemory, InjectedFailures) {
  size_t before = win::testing::LiveGlobalBlockCount();
  win::testing::FailGlobalAllocAfter(2);
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 10);
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 10);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 10), 0);
  EXPECT_EQ(GlobalReAlloc(a, 20, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(a), 10u);  // unchanged by the failure
  EXPECT_EQ(win::testing::LiveGlobalBlockCount(), before + 2);
  win::testing::ClearGlobalAllocFaults();

  win::testing::SetGlobalByteLimit(win::testing::LiveGlobalBytes() + 100);
  EXPECT_EQ(GlobalReAlloc(a, 100, GMEM_MOVEABLE), a);
  EXPECT_EQ(GlobalReAlloc(b, 101, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 11), 0);
  EXPECT_EQ(GlobalReAlloc(a, 5, GMEM_MOVEABLE), a);  // shrinking always works
  win::testing::ClearGlobalAllocFaults();
  GlobalFree(a);
  GlobalFree(b);
  EXPECT_EQ(win::testing::LiveGlobalBlockCount(), before);
}

TEST_F(GlobalMemory, FreeSpaceFigureIsInjectable) {
  win::testing::SetFreeSpace(12345);
  EXPECT_EQ(GetFreeSpace(0), 12345u);
  EXPECT_EQ(GlobalCompact(0), 12345u);
  win::testing::ClearFreeSpace();
  EXPECT_GT(GetFreeSpace(0), 0u);
}

TEST_F(GlobalMemory, HmemcpyHandlesOverlap) {
  char buffer[] = "0123456789";
  hmemcpy(buffer + 2, buffer, 5);
  EXPECT_STREQ(buffer, "0101234789");
  hmemcpy(buffer, "x", 0);
  EXPECT_EQ(buffer[0], '0');
}

// ---- Local heaps ----

class LocalHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    segment_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 65504);
    ASSERT_NE(segment_, 0);
    base_ = static_cast<BYTE*>(GlobalLock(segment_));
    ASSERT_TRUE(LocalInit(segment_, 0, 65503));
    previous_ = SetDataSegment(segment_);
  }
  void TearDown() override {
    SetDataSegment(previous_);
    GlobalUnlock(segment_);
    GlobalFree(segment_);
  }
  HGLOBAL segment_ = 0;
  HGLOBAL previous_ = 0;
  BYTE* base_ = nullptr;
};

TEST_F(LocalHeapTest, FixedBlocksLiveInsideTheSegment) {
  HLOCAL a = LocalAlloc(LPTR, 10);
  HLOCAL b = LocalAlloc(LPTR, 0);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  auto* p = static_cast<BYTE*>(LocalLock(a));
  EXPECT_EQ(p, base_ + a);  // a fixed handle is the offset of its bytes
  EXPECT_EQ(LocalSize(a), 10u);
  EXPECT_EQ(LocalSize(b), 0u);
  std::memset(p, 0xAB, 10);
  EXPECT_EQ(LocalFree(a), 0);
  EXPECT_EQ(LocalSize(a), 0u);
  EXPECT_EQ(LocalFree(a), a);  // twice is an error
  HLOCAL c = LocalAlloc(LPTR, 10);
  auto* q = static_cast<BYTE*>(LocalLock(c));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(q[i], 0);
  LocalFree(b);
  LocalFree(c);
}

TEST_F(LocalHeapTest, CompactReportsLargestFreeBlockAndHeapFills) {
  UINT largest = LocalCompact(0);
  EXPECT_GT(largest, 65000u);
  EXPECT_LT(largest, 65504u);
  std::vector<HLOCAL> blocks;
  while (HLOCAL h = LocalAlloc(LPTR, 1000)) blocks.push_back(h);
  EXPECT_EQ(blocks.size(), 65u);
  EXPECT_LT(LocalCompact(0), 1000u);
  LocalFree(blocks[10]);
  EXPECT_GE(LocalCompact(0), 1000u);
  // Two neighbours freed merge into one block.
  LocalFree(blocks[11]);
  EXPECT_GE(LocalCompact(0), 2000u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i != 10 && i != 11) {
      EXPECT_EQ(LocalFree(blocks[i]), 0);
    }
  }
  EXPECT_EQ(LocalCompact(0), largest);
}

TEST_F(LocalHeapTest, ReAllocInPlaceWhenThereIsRoom) {
  HLOCAL a = LocalAlloc(LPTR, 100);
  HLOCAL b = LocalAlloc(LPTR, 100);
  std::memcpy(LocalLock(a), "hello", 5);
  // Shrink and grow again in place: the handle and data stay.
  EXPECT_EQ(LocalReAlloc(a, 20, LMEM_ZEROINIT), a);
  EXPECT_EQ(LocalReAlloc(a, 100, LMEM_ZEROINIT), a);
  EXPECT_EQ(std::memcmp(LocalLock(a), "hello", 5), 0);
  // No room behind a: a fixed block fails without LMEM_MOVEABLE...
  EXPECT_EQ(LocalReAlloc(a, 500, LMEM_ZEROINIT), 0);
  EXPECT_EQ(LocalSize(a), 100u);
  // ...and moves with it, to a new handle.
  HLOCAL moved = LocalReAlloc(a, 500, LMEM_MOVEABLE | LMEM_ZEROINIT);
  ASSERT_NE(moved, 0);
  EXPECT_NE(moved, a);
  auto* p = static_cast<BYTE*>(LocalLock(moved));
  EXPECT_EQ(std::memcmp(p, "hello", 5), 0);
  for (int i = 5; i < 500; ++i) ASSERT_EQ(p[i], 0) << i;
  // b grows in place into the space a left.
  LocalFree(moved);
  HLOCAL c = LocalAlloc(LPTR, 50);
  (void)c;
  EXPECT_EQ(LocalReAlloc(b, 3000, 0), b);
  EXPECT_EQ(LocalSize(b), 3000u);
}

TEST_F(LocalHeapTest, MoveableBlocksCompactAndKeepTheirHandle) {
  std::vector<HLOCAL> blocks;
  for (int i = 0; i < 30; ++i) {
    HLOCAL h = LocalAlloc(LHND, 1000);
    ASSERT_NE(h, 0);
    EXPECT_EQ(h & 3, 2);  // moveable handles differ from fixed ones
    std::memset(LocalLock(h), i, 1000);
    LocalUnlock(h);
    blocks.push_back(h);
  }
  std::vector<HLOCAL> fixed;
  while (HLOCAL h = LocalAlloc(LPTR | LMEM_NOCOMPACT, 1000)) fixed.push_back(h);
  for (int i = 0; i < 30; i += 2) EXPECT_EQ(LocalFree(blocks[i]), 0);
  // The freed holes are merged by sliding the moveable blocks down.
  EXPECT_GE(LocalCompact(0), 15000u);
  for (int i = 1; i < 30; i += 2) {
    auto* p = static_cast<BYTE*>(LocalLock(blocks[i]));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], i);
    EXPECT_EQ(p[999], i);
    EXPECT_EQ(LocalUnlock(blocks[i]), 0);
  }
  // A locked moveable block stays where it is and cannot be freed.
  void* locked = LocalLock(blocks[1]);
  LocalFree(blocks[3]);
  LocalCompact(0);
  EXPECT_EQ(LocalLock(blocks[1]), locked);
  EXPECT_NE(LocalFree(blocks[1]), 0);
  EXPECT_NE(LocalUnlock(blocks[1]), 0);
  EXPECT_EQ(LocalUnlock(blocks[1]), 0);
  EXPECT_EQ(LocalFree(blocks[1]), 0);
  // Discarding keeps the handle; it gets memory again on resize.
  EXPECT_EQ(LocalReAlloc(blocks[5], 0, LMEM_MOVEABLE), blocks[5]);
  EXPECT_EQ(LocalLock(blocks[5]), nullptr);
  EXPECT_EQ(LocalReAlloc(blocks[5], 40, LMEM_MOVEABLE), blocks[5]);
  EXPECT_EQ(LocalSize(blocks[5]), 40u);
}

// Random allocations, resizes and frees of fixed and moveable blocks, each
// filled with its own byte: contents survive every move and compaction and
// the heap stays sound.
TEST_F(LocalHeapTest, RandomWorkloadKeepsContentsAndStructure) {
  struct Live {
    HLOCAL h;
    UINT size;
    BYTE fill;
    bool moveable;
  };
  const UINT emptyHeap = win::testing::LocalHeapFreeBytes(segment_);
  std::vector<Live> live;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  auto check = [&](const Live& l) {
    auto* p = static_cast<BYTE*>(LocalLock(l.h));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(LocalSize(l.h), l.size);
    for (UINT i = 0; i < l.size; ++i) ASSERT_EQ(p[i], l.fill) << "block " << l.h;
    if (l.moveable) LocalUnlock(l.h);
  };
  for (int step = 0; step < 3000; ++step) {
    uint32_t op = next(10);
    if (op < 5 || live.empty()) {
      bool moveable = next(2) == 0;
      UINT size = static_cast<UINT>(next(600));
      HLOCAL h = LocalAlloc(moveable ? LHND : LPTR, size);
      if (h == 0) continue;
      auto fill = static_cast<BYTE>(next(255) + 1);
      std::memset(LocalLock(h), fill, size);
      if (moveable) LocalUnlock(h);
      live.push_back({h, size, fill, moveable});
    } else if (op < 8) {
      Live& l = live[next(static_cast<uint32_t>(live.size()))];
      // (Size 0 would discard a moveable block.)
      UINT size = static_cast<UINT>(next(900)) + (l.moveable ? 1 : 0);
      HLOCAL h = LocalReAlloc(l.h, size, LMEM_MOVEABLE | LMEM_ZEROINIT);
      if (h == 0) continue;
      if (!l.moveable) {
        l.h = h;
      } else {
        ASSERT_EQ(h, l.h);
      }
      auto* p = static_cast<BYTE*>(LocalLock(l.h));
      for (UINT i = std::min(size, l.size); i < size; ++i) ASSERT_EQ(p[i], 0);
      std::memset(p, l.fill, size);
      if (l.moveable) LocalUnlock(l.h);
      l.size = size;
    } else if (op < 9) {
      size_t i = next(static_cast<uint32_t>(live.size()));
      check(live[i]);
      ASSERT_EQ(LocalFree(live[i].h), 0);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      LocalCompact(0);
    }
    ASSERT_TRUE(win::testing::LocalHeapIsConsistent(segment_)) << "step " << step;
  }
  for (const Live& l : live) check(l);
  for (const Live& l : live) ASSERT_EQ(LocalFree(l.h), 0);
  EXPECT_TRUE(win::testing::LocalHeapIsConsistent(segment_));
  // All is free again but for at most one handle table kept for reuse.
  // (A table is 132 bytes, a few more when it took a block a little larger.)
  EXPECT_GE(win::testing::LocalHeapFreeBytes(segment_), emptyHeap - 140);
}

TEST_F(LocalHeapTest, HeapsAreSelectedByDataSegment) {
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4096);
  ASSERT_TRUE(LocalInit(other, 0, 4095));
  HLOCAL inFirst = LocalAlloc(LPTR, 10);
  HGLOBAL was = SetDataSegment(other);
  EXPECT_EQ(was, segment_);
  EXPECT_LT(LocalCompact(0), 4096u);
  EXPECT_EQ(LocalAlloc(LPTR, 5000), 0);
  HLOCAL inOther = LocalAlloc(LPTR, 10);
  EXPECT_NE(inOther, 0);
  SetDataSegment(segment_);
  EXPECT_EQ(LocalSize(inFirst), 10u);
  LocalFree(inFirst);
  GlobalFree(other);
  SetDataSegment(other);
  EXPECT_EQ(LocalAlloc(LPTR, 10), 0);  // its heap went with the segment
  SetDataSegment(segment_);
}

TEST_F(LocalHeapTest, TheHeapFollowsItsSegmentWhenTheSegmentMovesOrShrinks) {
  // An unlocked moveable segment moves when it grows past its room; the
  // heap must then find its blocks at the new place, and none once the
  // segment is cut below the heap's end.
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
  ASSERT_TRUE(LocalInit(other, 0, 4095));
  SetDataSegment(other);
  HLOCAL fixed = LocalAlloc(LPTR, 16);
  ASSERT_NE(fixed, 0);
  std::memset(LocalLock(fixed), 0x5A, 16);
  auto* before = static_cast<BYTE*>(GlobalLock(other));
  GlobalUnlock(other);
  ASSERT_EQ(GlobalReAlloc(other, 8192, GMEM_MOVEABLE), other);
  auto* after = static_cast<BYTE*>(GlobalLock(other));
  GlobalUnlock(other);
  ASSERT_NE(after, before);
  auto* p = static_cast<BYTE*>(LocalLock(fixed));
  EXPECT_EQ(p, after + fixed);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(p[i], 0x5A);
  HLOCAL fresh = LocalAlloc(LPTR, 8);
  ASSERT_NE(fresh, 0);
  EXPECT_EQ(static_cast<BYTE*>(LocalLock(fresh)), after + fresh);
  ASSERT_EQ(GlobalReAlloc(other, 1024, GMEM_MOVEABLE), other);
  EXPECT_EQ(LocalLock(fixed), nullptr);
  SetDataSegment(segment_);
  GlobalFree(other);
}

TEST_F(LocalHeapTest, AHeapFreedWhileInUseIsGoneAtOnce) {
  // The segment's heap is the one used last when the segment goes.
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 4096);
  ASSERT_TRUE(LocalInit(other, 0, 4095));
  SetDataSegment(other);
  ASSERT_NE(LocalAlloc(LPTR, 10), 0);
  GlobalFree(other);
  EXPECT_EQ(LocalAlloc(LPTR, 10), 0);
  EXPECT_EQ(LocalCompact(0), 0u);
  SetDataSegment(segment_);
  EXPECT_NE(LocalAlloc(LPTR, 10), 0);
}

// A run's hold: the holding thread's calls go on as usual, holds nest, and
// another thread's call waits until the last hold ends, then goes ahead.
TEST_F(LocalHeapTest, AHoldKeepsOtherThreadsWaitingUntilItsLastRelease) {
  detail::HoldLocalHeaps();
  detail::HoldLocalHeaps();
  HLOCAL mine = detail::LocalAllocFixedIn(segment_, 10, true);
  ASSERT_NE(mine, 0);
  EXPECT_EQ(detail::LocalFreeIn(segment_, mine), 0);
  std::atomic<bool> done{false};
  HLOCAL theirs = 0;
  std::thread other([&] {
    theirs = detail::LocalAllocFixedIn(segment_, 10, true);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  detail::ReleaseLocalHeaps();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);  // one hold is left
  detail::ReleaseLocalHeaps();
  other.join();
  EXPECT_TRUE(done);
  ASSERT_NE(theirs, 0);
  EXPECT_EQ(detail::LocalFreeIn(segment_, theirs), 0);
  // A release without a hold changes nothing: the lock is free for others.
  detail::ReleaseLocalHeaps();
  std::thread again([&] { EXPECT_EQ(detail::LocalFreeIn(segment_, detail::LocalAllocFixedIn(segment_, 4, true)), 0); });
  again.join();
}

}  // namespace

// The same run of calls on a heap that keeps two free blocks apart from its
// tree of free blocks and on one that keeps every free block in the tree:
// both must hand out the same blocks and answer the same sizes and free
// space at every step. On the first, every new block reads as zeros and no
// live block overlaps another (each holds its own byte throughout).
TEST(LocalHeapIndex, KeepingFreeBlocksApartHandsOutTheSameBlocks) {
  struct Case {
    const char* name;
    uint32_t seed;
    UINT maxSize;     // sizes 0 .. maxSize - 1
    int moveable;     // percent of new blocks that are moveable
    int reallocs;     // percent of steps that resize
    int frees;        // percent of steps that free
    int compacts;     // percent of steps that compact
  };
  const Case cases[] = {
      // Small blocks of few footprints: many holes of one size (ties).
      {"small fixed blocks until full", 11, 64, 0, 0, 30, 0},
      {"fixed blocks grown and cut", 22, 600, 0, 25, 35, 0},
      {"moveable blocks and compaction", 33, 600, 50, 20, 35, 5},
      {"frees outweigh allocations", 44, 200, 20, 10, 55, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL segments[2];
    for (int k = 0; k < 2; ++k) {
      win::testing::SetLocalHeapBlocksApart(k == 0);
      segments[k] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 65504);
      ASSERT_NE(GlobalLock(segments[k]), nullptr);
      ASSERT_TRUE(LocalInit(segments[k], 0, 65503));
    }
    win::testing::SetLocalHeapBlocksApart(true);
    const HGLOBAL previous = SetDataSegment(segments[0]);
    const UINT emptyRoom = LocalCompact(0);
    struct Live {
      HLOCAL h;
      UINT size;
      BYTE fill;
      bool moveable;
    };
    std::vector<Live> live;
    uint32_t seed = c.seed;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    // Runs one call on both heaps; the two answers, which must agree.
    auto both = [&](auto call) {
      SetDataSegment(segments[1]);
      const auto other = call();
      SetDataSegment(segments[0]);
      const auto mine = call();
      EXPECT_EQ(mine, other);
      return mine;
    };
    auto bytesOf = [](HLOCAL h) { return static_cast<BYTE*>(LocalLock(h)); };
    auto done = [](const Live& l) {
      if (l.moveable) LocalUnlock(l.h);
    };
    auto holds = [&](const Live& l) {
      const BYTE* p = bytesOf(l.h);
      bool same = p != nullptr;
      for (UINT i = 0; same && i < l.size; ++i) same = p[i] == l.fill;
      done(l);
      return same;
    };
    for (int step = 0; step < 2500; ++step) {
      const int roll = static_cast<int>(next(100));
      if (roll < c.compacts) {
        both([] { return LocalCompact(0); });
      } else if (!live.empty() && roll < c.compacts + c.frees) {
        const size_t i = next(static_cast<uint32_t>(live.size()));
        const HLOCAL h = live[i].h;
        ASSERT_EQ(both([h] { return LocalFree(h); }), 0);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (!live.empty() && roll < c.compacts + c.frees + c.reallocs) {
        Live& l = live[next(static_cast<uint32_t>(live.size()))];
        const UINT size = static_cast<UINT>(next(c.maxSize)) + (l.moveable ? 1 : 0);
        const HLOCAL h = l.h;
        const HLOCAL r = both([h, size] { return LocalReAlloc(h, size, LMEM_MOVEABLE | LMEM_ZEROINIT); });
        if (r == 0) continue;
        l.h = r;
        BYTE* p = bytesOf(l.h);
        for (UINT i = std::min(size, l.size); i < size; ++i) ASSERT_EQ(p[i], 0) << "step " << step;
        std::memset(p, l.fill, size);
        done(l);
        l.size = size;
      } else {
        const bool moveable = static_cast<int>(next(100)) < c.moveable;
        const UINT size = static_cast<UINT>(next(c.maxSize));
        const UINT flags = moveable ? LHND : LPTR;
        const HLOCAL h = both([flags, size] { return LocalAlloc(flags, size); });
        if (h == 0) continue;
        const Live l{h, size, static_cast<BYTE>(next(255) + 1), moveable};
        BYTE* p = bytesOf(h);
        for (UINT i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << "step " << step;
        std::memset(p, l.fill, size);
        done(l);
        live.push_back(l);
      }
      if (step % 10 == 0) {
        for (const Live& l : live) {
          const HLOCAL h = l.h;
          ASSERT_EQ(both([h] { return LocalSize(h); }), l.size);
        }
      }
      ASSERT_EQ(win::testing::LocalHeapFreeBytes(segments[0]),
                win::testing::LocalHeapFreeBytes(segments[1]))
          << "step " << step;
      ASSERT_TRUE(win::testing::LocalHeapIsConsistent(segments[0])) << "step " << step;
      ASSERT_TRUE(win::testing::LocalHeapIsConsistent(segments[1])) << "step " << step;
      if (step % 100 == 0) {
        for (const Live& l : live) ASSERT_TRUE(holds(l)) << "step " << step;
      }
    }
    for (const Live& l : live) ASSERT_TRUE(holds(l));
    for (const Live& l : live) {
      const HLOCAL h = l.h;
      ASSERT_EQ(both([h] { return LocalFree(h); }), 0);
    }
    const UINT room = both([] { return LocalCompact(0); });
    if (c.moveable == 0) {
      EXPECT_EQ(room, emptyRoom);
    }
    SetDataSegment(previous);
    for (int k = 0; k < 2; ++k) {
      GlobalUnlock(segments[k]);
      GlobalFree(segments[k]);
    }
  }
  win::testing::ResetMemoryTesting();
}

// Global memory with 16-bit handles.
//
// Each block is a native allocation behind a handle from a table of 65,535
// slots; freed handles are handed out again, most recently freed first. A
// block keeps the size its owner asked for (GlobalSize reports that) and a
// capacity rounded up to 32 bytes, so small growth happens in place.
//
// Moving follows Windows 3.1: a fixed block never moves unless the resize
// passes GMEM_MOVEABLE; a moveable block moves when it is unlocked (or when
// GMEM_MOVEABLE is passed) and does not fit its capacity. Pointers of a moved
// block are gone for good, as on Windows, and the sanitizers catch stale use.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_internal.h"
#include "platform/kernel/memory_testing.h"

namespace win {
namespace {

// The largest block Windows 3.1 in enhanced mode hands out.
constexpr DWORD kMaxBlockBytes = 0x00FF0000;
constexpr DWORD kGranule = 32;

struct GlobalBlock {
  bool live = false;
  bool moveable = false;
  bool discardable = false;
  bool shared = false;
  bool discarded = false;  // moveable with no memory
  WORD locks = 0;
  DWORD size = 0;          // as asked
  DWORD capacity = 0;
  std::unique_ptr<BYTE[]> bytes;
};

struct GlobalState {
  std::mutex mutex;
  std::vector<GlobalBlock> blocks = std::vector<GlobalBlock>(1);  // slot 0 unused
  std::vector<HGLOBAL> freeHandles;
  std::map<uintptr_t, HGLOBAL> byAddress;  // start of each block's bytes
  size_t liveCount = 0;
  DWORD liveBytes = 0;
  // Test hooks.
  bool freeSpaceSet = false;
  DWORD freeSpace = 0;
  long successesLeft = -1;  // -1: no fault
  bool byteLimitSet = false;
  DWORD byteLimit = 0;
  int unclearedFill = -1;  // -1: uncleared blocks keep what they are given
};

// Bumped on every change that may move or shrink a block's bytes.
std::atomic<uint64_t> g_generation{1};

void BytesMayMove() { g_generation.fetch_add(1, std::memory_order_acq_rel); }

GlobalState& State() {
  static GlobalState* state = new GlobalState;  // lives to the very end
  return *state;
}

GlobalBlock* Find(GlobalState& s, HGLOBAL h) {
  if (h == 0 || h >= s.blocks.size() || !s.blocks[h].live) return nullptr;
  return &s.blocks[h];
}

DWORD RoundCapacity(DWORD bytes) {
  DWORD c = (bytes + kGranule - 1) / kGranule * kGranule;
  return c == 0 ? kGranule : c;
}

// Whether an allocation that changes the live total by `growth` bytes may
// go ahead under the injected faults; counts it as a success when it may.
bool MayAllocate(GlobalState& s, DWORD growth) {
  if (s.successesLeft == 0) return false;
  if (s.byteLimitSet && static_cast<uint64_t>(s.liveBytes) + growth > s.byteLimit) {
    return false;
  }
  if (s.successesLeft > 0) --s.successesLeft;
  return true;
}

std::unique_ptr<BYTE[]> NewBytes(DWORD capacity) {
  // Every byte starts as zero, asked for or not: a program can never rely on
  // the garbage Windows would leave, and repeatable runs are worth more.
  return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[capacity]());
}

// The same for a caller that writes the first `size` bytes itself: only the
// bytes past them are cleared, which growing the block in place shows.
std::unique_ptr<BYTE[]> NewUnclearedBytes(const GlobalState& s, DWORD size, DWORD capacity) {
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[capacity]);
  if (!bytes) return bytes;
  if (s.unclearedFill >= 0) std::memset(bytes.get(), s.unclearedFill, size);
  std::memset(bytes.get() + size, 0, capacity - size);
  return bytes;
}

void Unindex(GlobalState& s, GlobalBlock& b) {
  if (b.bytes) s.byAddress.erase(reinterpret_cast<uintptr_t>(b.bytes.get()));
}

void Index(GlobalState& s, GlobalBlock& b, HGLOBAL h) {
  if (b.bytes) s.byAddress[reinterpret_cast<uintptr_t>(b.bytes.get())] = h;
}

HGLOBAL AllocBlock(UINT flags, DWORD bytes, bool zero) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  bool moveable = (flags & GMEM_MOVEABLE) != 0;
  if (bytes > kMaxBlockBytes) return 0;
  // A moveable block of 0 bytes is a handle to a discarded block, to be
  // given memory by GlobalReAlloc later; a fixed one of 0 bytes is refused.
  if (bytes == 0 && !moveable) return 0;
  if (s.freeHandles.empty() && s.blocks.size() > 0xFFFF) return 0;
  if (!MayAllocate(s, bytes)) return 0;

  GlobalBlock b;
  b.live = true;
  b.moveable = moveable;
  b.discardable = (flags & GMEM_DISCARDABLE) != 0 && moveable;
  b.shared = (flags & GMEM_DDESHARE) != 0;
  if (bytes == 0) {
    b.discarded = true;
  } else {
    b.capacity = RoundCapacity(bytes);
    b.bytes = zero ? NewBytes(b.capacity) : NewUnclearedBytes(s, bytes, b.capacity);
    if (!b.bytes) return 0;
    b.size = bytes;
  }

  HGLOBAL h;
  if (!s.freeHandles.empty()) {
    h = s.freeHandles.back();
    s.freeHandles.pop_back();
  } else {
    h = static_cast<HGLOBAL>(s.blocks.size());
    s.blocks.emplace_back();
  }
  s.blocks[h] = std::move(b);
  Index(s, s.blocks[h], h);
  ++s.liveCount;
  s.liveBytes += bytes;
  return h;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return AllocBlock(flags, bytes, true); }

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, mem);
  if (!b) return 0;
  if ((flags & GMEM_MODIFY) == 0) BytesMayMove();

  if (flags & GMEM_MODIFY) {
    // Only the attributes change: discardable, and fixed to moveable.
    if (flags & GMEM_MOVEABLE) b->moveable = true;
    b->discardable = (flags & GMEM_DISCARDABLE) != 0 && b->moveable;
    return mem;
  }

  if (bytes == 0) {
    // Size 0 discards a moveable block that nobody has locked.
    if (!b->moveable || b->locks != 0) return 0;
    Unindex(s, *b);
    s.liveBytes -= b->size;
    b->bytes.reset();
    b->size = 0;
    b->capacity = 0;
    b->discarded = true;
    return mem;
  }
  if (bytes > kMaxBlockBytes) return 0;

  DWORD growth = bytes > b->size ? bytes - b->size : 0;
  if (!MayAllocate(s, growth)) return 0;

  if (!b->discarded && bytes <= b->capacity) {
    // In place. Bytes past the new size are cleared so that growing again
    // shows zeros, not what was cut off.
    if (bytes < b->size) std::memset(b->bytes.get() + bytes, 0, b->size - bytes);
    s.liveBytes = s.liveBytes - b->size + bytes;
    b->size = bytes;
    return mem;
  }

  bool mayMove = b->discarded || (flags & GMEM_MOVEABLE) != 0 ||
                 (b->moveable && b->locks == 0);
  if (!mayMove) return 0;
  DWORD capacity = RoundCapacity(bytes);
  std::unique_ptr<BYTE[]> fresh = NewBytes(capacity);
  if (!fresh) return 0;
  if (b->bytes) std::memcpy(fresh.get(), b->bytes.get(), std::min(b->size, bytes));
  Unindex(s, *b);
  s.liveBytes = s.liveBytes - b->size + bytes;
  b->bytes = std::move(fresh);
  b->capacity = capacity;
  b->size = bytes;
  b->discarded = false;
  Index(s, *b, mem);
  return mem;
}

void* GlobalLock(HGLOBAL mem) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, mem);
  if (!b || b->discarded) return nullptr;
  // Only moveable blocks count locks; a fixed block is always "locked".
  if (b->moveable && b->locks < 0xFF) ++b->locks;
  return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, mem);
  if (!b || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks != 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL mem) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, mem);
  return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  GlobalState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    GlobalBlock* b = Find(s, mem);
    // A locked block cannot be freed.
    if (!b || b->locks != 0) return mem;
    BytesMayMove();
    Unindex(s, *b);
    s.liveBytes -= b->size;
    --s.liveCount;
    *b = GlobalBlock();
    s.freeHandles.push_back(mem);
  }
  detail::DropLocalHeap(mem);
  return 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, mem);
  if (!b) return 0;
  UINT flags = b->locks & GMEM_LOCKCOUNT;
  if (b->discardable) flags |= GMEM_DISCARDABLE;
  if (b->discarded) flags |= GMEM_DISCARDED;
  if (b->shared) flags |= GMEM_DDESHARE;
  return flags;
}

DWORD GlobalHandle(const void* ptr) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  uintptr_t p = reinterpret_cast<uintptr_t>(ptr);
  auto it = s.byAddress.upper_bound(p);
  if (it == s.byAddress.begin()) return 0;
  --it;
  const GlobalBlock& b = s.blocks[it->second];
  if (p - it->first >= b.capacity) return 0;
  // Low word the handle, high word the selector; here they are one value.
  return static_cast<DWORD>(MAKELONG(it->second, it->second));
}

DWORD GetFreeSpace(UINT) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (s.freeSpaceSet) return s.freeSpace;
  if (s.byteLimitSet) return s.byteLimit > s.liveBytes ? s.byteLimit - s.liveBytes : 0;
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0x7FFFFFFF;
  uint64_t bytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}

DWORD GlobalCompact(DWORD) {
  // Nothing needs moving on a flat address space; the answer is the largest
  // block that could be had, which is at most what one block may hold.
  DWORD free = GetFreeSpace(0);
  return free < kMaxBlockBytes ? free : kMaxBlockBytes;
}

void hmemcpy(void* dest, const void* src, LONG bytes) {
  if (bytes > 0) std::memmove(dest, src, static_cast<size_t>(bytes));
}

namespace detail {
HGLOBAL GlobalAllocUncleared(UINT flags, DWORD bytes) { return AllocBlock(flags, bytes, false); }

uint64_t SegmentGeneration() { return g_generation.load(std::memory_order_acquire); }

BYTE* SegmentBytes(HGLOBAL segment, DWORD* size) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  GlobalBlock* b = Find(s, segment);
  if (!b || b->discarded) return nullptr;
  if (size) *size = b->size;
  return b->bytes.get();
}
}  // namespace detail

namespace testing {

void SetFreeSpace(DWORD bytes) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.freeSpaceSet = true;
  s.freeSpace = bytes;
}

void ClearFreeSpace() {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.freeSpaceSet = false;
}

void FailGlobalAllocAfter(long successes) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.successesLeft = successes < 0 ? -1 : successes;
}

void SetGlobalByteLimit(DWORD bytes) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.byteLimitSet = true;
  s.byteLimit = bytes;
}

void SetUnclearedGlobalFill(int fill) {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.unclearedFill = fill < 0 ? -1 : fill & 0xFF;
}

void ClearGlobalAllocFaults() {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.successesLeft = -1;
  s.byteLimitSet = false;
}

size_t LiveGlobalBlockCount() {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.liveCount;
}

DWORD LiveGlobalBytes() {
  GlobalState& s = State();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.liveBytes;
}

void ResetMemoryTesting() {
  ClearFreeSpace();
  ClearGlobalAllocFaults();
  SetUnclearedGlobalFill(-1);
  SetLocalHeapBlocksApart(true);
}

}  // namespace testing
}  // namespace win

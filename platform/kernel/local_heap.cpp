// Local heaps inside global segments.
//
// The bytes of every local block live in the segment, between the start and
// end given to LocalInit; the heap's bookkeeping (which ranges are used, lock
// counts, the handle table of moveable blocks) is kept beside it, so a
// program that writes past its block cannot corrupt the heap's structure.
// Space is still accounted as a Windows heap does: every block costs a
// 4-byte header plus its bytes rounded up to 4, and a moveable block also
// costs a 4-byte handle-table entry in the heap. Entries come 32 at a time
// in a fixed block, as Windows makes them, placed as low in the heap as they
// fit so that they do not pin the moveable blocks apart; a table whose
// entries are all unused is given back.
//
// Handles are offsets in the segment, as on Windows: a fixed block's handle
// is the offset of its bytes (a multiple of 4, so LocalLock of a fixed
// handle is segment + handle); a moveable block's handle is the offset of
// its table entry plus 2, which tells the two kinds apart.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_internal.h"
#include "platform/kernel/memory_testing.h"

namespace win {
namespace {

constexpr UINT kHeader = 4;
constexpr UINT kMinFootprint = 8;
// Windows keeps the first 16 bytes of a data segment for itself; a heap
// asked to start at 0 starts after them, so no handle is ever 0.
constexpr UINT kReservedStart = 16;
constexpr UINT kEntriesPerTable = 32;

// What the heap knows of its blocks is kept in one 32-bit slot per 4 bytes
// of heap (offset / 4), so a handle is checked with one indexed load and a
// block's neighbours are found without a search. A block's first slot says
// where it ends and what it is; the last slot of a free block (one that
// does not reach the end of the heap) names the block's start, so that a
// block freed after it can merge with it. Every other slot is 0.
constexpr uint32_t kSlotStart = 1u << 31;
constexpr uint32_t kSlotTail = 1u << 30;   // the last slot of a free block
constexpr uint32_t kUnitsMask = 0x3FFF;    // footprint / 4, or a tail's start / 4
constexpr uint32_t kSlotUsed = 1u << 14;
constexpr uint32_t kSlotMoveable = 1u << 15;
constexpr uint32_t kSlotEntry = 1u << 16;  // a handle table
constexpr int kSlackShift = 17;            // footprint - header - size asked, 0..15
constexpr uint32_t kSlackMask = 0xF;

// A block as its first slot describes it.
struct LocalBlock {
  uint32_t footprint = 0;  // header and bytes
  bool used = false;
  bool moveable = false;
  bool entry = false;      // a moveable block's handle-table entry
  uint32_t asked = 0;      // used data blocks only
};

struct MoveableEntry {
  UINT dataOffset = 0;  // header of the data block; 0 when discarded
  BYTE locks = 0;
};

// A free block as the index of free blocks knows it, ordered by size and
// then by `order`, which counts the entries made into the index: of two
// free blocks of one size the one entered first is taken first.
struct FreeKey {
  uint32_t footprint = 0;  // 0: no block
  uint64_t order = 0;
  uint32_t offset = 0;
  bool operator<(const FreeKey& o) const {
    return footprint != o.footprint ? footprint < o.footprint : order < o.order;
  }
};
using FreeSet = std::set<FreeKey>;

struct LocalHeap {
  uint32_t start = 0;  // first header, a multiple of 4
  uint32_t end = 0;    // one past the last byte
  // Block slots by offset / 4, grown as blocks start higher in the heap.
  std::vector<uint32_t> slots;
  // The index of free blocks: a tree, and beside it two blocks that are
  // taken out and put back far more often than the rest: the one that
  // reaches the end of the heap (the top), from whose bottom most blocks
  // are carved, and the one entered last elsewhere, which is most often the
  // one a block being freed merges with, or the hole the next block of its
  // size fills. Moving those two moves no tree node; every answer counts
  // them as entries of the index.
  FreeSet freeBySize;
  bool keepApart = true;
  FreeKey top;
  FreeKey recent;
  uint64_t entries = 0;  // entries made into the index so far
  std::map<HLOCAL, MoveableEntry> moveables;     // by handle
  std::vector<HLOCAL> freeEntries;               // unused table entries
  std::map<UINT, int> tables;                    // handle tables: entries in use
  size_t movedCandidates = 0;                    // moveable data blocks
  // The segment's bytes as last looked up, good while the global blocks
  // have not changed since (see SegmentGeneration).
  BYTE* base = nullptr;
  uint64_t baseGeneration = 0;
};

using FreeNode = FreeSet::node_type;

// Whether heaps made from now on keep two free blocks apart from the tree
// (tests compare the two ways).
std::atomic<bool> g_keepApart{true};

struct LocalState {
  // Guards everything below but `current`, which SetDataSegment swaps on
  // its own: a call reads it once, so a switch made by another thread
  // takes effect before or after that call, never in the middle of it.
  std::mutex mutex;
  std::unordered_map<HGLOBAL, LocalHeap> heaps;
  std::atomic<HGLOBAL> current{0};
  HGLOBAL defaultSegment = 0;
  // The heap found last and its segment: most calls come in runs on one
  // segment. Elements of the map keep their address until erased.
  HGLOBAL cachedSegment = 0;
  LocalHeap* cachedHeap = nullptr;
};

LocalState& State() {
  static LocalState* state = new LocalState;
  return *state;
}

// How many holds of the heaps' lock this thread has (see HoldLocalHeaps):
// while it has one, its calls find the lock already theirs. Every heap call
// reads it; the library is loaded with the program, never opened later, so
// the count can sit at a fixed place in the thread's block rather than be
// looked up through the loader on each read.
[[gnu::tls_model("initial-exec")]] thread_local int t_holds = 0;

// The heaps' lock for one call: taken unless this thread holds it already.
class HeapLock {
 public:
  explicit HeapLock(LocalState& s) : mutex_(t_holds == 0 ? &s.mutex : nullptr) {
    if (mutex_) mutex_->lock();
  }
  ~HeapLock() {
    if (mutex_) mutex_->unlock();
  }
  HeapLock(const HeapLock&) = delete;
  HeapLock& operator=(const HeapLock&) = delete;

 private:
  std::mutex* mutex_;
};

UINT Footprint(UINT bytes) {
  UINT rounded = (static_cast<uint32_t>(bytes) + 3u) & ~3u;
  uint32_t f = kHeader + (rounded == 0 ? 4 : rounded);
  return f > 0xFFFF ? 0xFFFF : static_cast<UINT>(f);
}

bool IsStart(const LocalHeap& heap, uint32_t offset) {
  return offset / 4 < heap.slots.size() && (heap.slots[offset / 4] & kSlotStart) != 0;
}

// The block starting at `offset`, which must be one.
LocalBlock Load(const LocalHeap& heap, uint32_t offset) {
  const uint32_t slot = heap.slots[offset / 4];
  LocalBlock b;
  b.footprint = (slot & kUnitsMask) * 4;
  b.used = (slot & kSlotUsed) != 0;
  b.moveable = (slot & kSlotMoveable) != 0;
  b.entry = (slot & kSlotEntry) != 0;
  if (b.used && !b.entry) b.asked = b.footprint - kHeader - ((slot >> kSlackShift) & kSlackMask);
  return b;
}

uint32_t FootprintAt(const LocalHeap& heap, uint32_t offset) {
  return (heap.slots[offset / 4] & kUnitsMask) * 4;
}
bool UsedAt(const LocalHeap& heap, uint32_t offset) {
  return (heap.slots[offset / 4] & kSlotUsed) != 0;
}

[[gnu::noinline]] void GrowSlots(LocalHeap& heap, size_t need) {
  const size_t whole = heap.end / 4 + 1;
  heap.slots.resize(std::min(whole, std::max(need, 2 * heap.slots.size())));
}

// Makes room for a block starting at `offset`.
inline void Reach(LocalHeap& heap, uint32_t offset) {
  if (offset / 4 >= heap.slots.size()) GrowSlots(heap, offset / 4 + 1);
}

// Writes the first slot of a block. A used data block's footprint exceeds
// its header and size asked by at most 8 (blocks are split whenever 8 bytes
// or more would be left over), which the 4 bits of slack hold.
inline uint32_t SlotOf(const LocalBlock& b) {
  uint32_t slot = kSlotStart | (b.footprint / 4);
  if (b.used) slot |= kSlotUsed;
  if (b.moveable) slot |= kSlotMoveable;
  if (b.entry) slot |= kSlotEntry;
  if (b.used && !b.entry) slot |= ((b.footprint - kHeader - b.asked) & kSlackMask) << kSlackShift;
  return slot;
}

inline void Store(LocalHeap& heap, uint32_t offset, const LocalBlock& b) {
  Reach(heap, offset);
  heap.slots[offset / 4] = SlotOf(b);
}

void ClearSlot(LocalHeap& heap, uint32_t offset) {
  if (offset / 4 < heap.slots.size()) heap.slots[offset / 4] = 0;
}

// The last slot of the block [offset, offset + footprint); none for a
// block that reaches the end of the heap.
bool HasTail(const LocalHeap& heap, uint32_t offset, uint32_t footprint) {
  return offset + footprint < heap.end;
}
void WriteTail(LocalHeap& heap, uint32_t offset, uint32_t footprint) {
  if (!HasTail(heap, offset, footprint)) return;
  const uint32_t last = offset + footprint - 4;
  Reach(heap, last);
  heap.slots[last / 4] = kSlotTail | (offset / 4);
}
void ClearTail(LocalHeap& heap, uint32_t offset, uint32_t footprint) {
  if (HasTail(heap, offset, footprint)) ClearSlot(heap, offset + footprint - 4);
}

// The free block ending where `offset` starts, or `offset` itself when the
// block before is used (or there is none).
uint32_t FreeBlockBefore(const LocalHeap& heap, uint32_t offset) {
  if (offset <= heap.start) return offset;
  const uint32_t tag = heap.slots[offset / 4 - 1];
  if ((tag & (kSlotStart | kSlotTail)) != kSlotTail) return offset;
  const uint32_t before = (tag & kUnitsMask) * 4;
  if (before >= offset || !IsStart(heap, before) || UsedAt(heap, before) ||
      before + FootprintAt(heap, before) != offset)
    return offset;
  return before;
}

// Takes a free block out of the index; its tree node, for reuse, when it
// had one.
FreeNode ExtractFree(LocalHeap& heap, uint32_t offset, uint32_t footprint) {
  for (FreeKey* apart : {&heap.top, &heap.recent}) {
    if (apart->footprint != 0 && apart->offset == offset) {
      apart->footprint = 0;
      return {};
    }
  }
  for (auto it = heap.freeBySize.lower_bound(FreeKey{footprint, 0, 0});
       it != heap.freeBySize.end() && it->footprint == footprint; ++it)
    if (it->offset == offset) return heap.freeBySize.extract(it);
  return {};
}

void IntoTree(LocalHeap& heap, const FreeKey& key, FreeNode node) {
  if (node.empty()) {
    heap.freeBySize.insert(key);
  } else {
    node.value() = key;
    heap.freeBySize.insert(std::move(node));
  }
}

// Enters a free block into the index, using a tree node taken out before
// when one is needed.
void InsertFree(LocalHeap& heap, uint32_t offset, uint32_t footprint, FreeNode node = {}) {
  const FreeKey key{footprint, ++heap.entries, offset};
  if (!heap.keepApart) {
    IntoTree(heap, key, std::move(node));
  } else if (offset + footprint == heap.end) {
    heap.top = key;
  } else {
    if (heap.recent.footprint != 0) IntoTree(heap, heap.recent, std::move(node));
    heap.recent = key;
  }
}

void ClearFreeIndex(LocalHeap& heap) {
  heap.freeBySize.clear();
  heap.top.footprint = 0;
  heap.recent.footprint = 0;
}

// The smallest free block of at least `footprint` bytes, the one entered
// first of those of its size, and where it is kept.
struct FreeChoice {
  enum Where { kNone, kTree, kTop, kRecent } where = kNone;
  FreeKey key;
  FreeSet::iterator node;
};

FreeChoice BestFit(LocalHeap& heap, uint32_t footprint) {
  FreeChoice c;
  c.node = heap.freeBySize.lower_bound(FreeKey{footprint, 0, 0});
  if (c.node != heap.freeBySize.end()) {
    c.where = FreeChoice::kTree;
    c.key = *c.node;
  }
  auto consider = [&](const FreeKey& k, FreeChoice::Where where) {
    if (k.footprint != 0 && k.footprint >= footprint && (c.where == FreeChoice::kNone || k < c.key)) {
      c.where = where;
      c.key = k;
    }
  };
  consider(heap.top, FreeChoice::kTop);
  consider(heap.recent, FreeChoice::kRecent);
  return c;
}

// Takes the chosen block out of the index; its tree node, for reuse, when
// it had one.
FreeNode TakeChoice(LocalHeap& heap, const FreeChoice& c) {
  switch (c.where) {
    case FreeChoice::kTree:
      return heap.freeBySize.extract(c.node);
    case FreeChoice::kTop:
      heap.top.footprint = 0;
      break;
    case FreeChoice::kRecent:
      heap.recent.footprint = 0;
      break;
    case FreeChoice::kNone:
      break;
  }
  return {};
}

size_t FreeBlockCount(const LocalHeap& heap) {
  return heap.freeBySize.size() + (heap.top.footprint != 0 ? 1 : 0) +
         (heap.recent.footprint != 0 ? 1 : 0);
}

uint32_t LargestFreeFootprint(const LocalHeap& heap) {
  uint32_t largest = std::max(heap.top.footprint, heap.recent.footprint);
  if (!heap.freeBySize.empty()) largest = std::max(largest, heap.freeBySize.rbegin()->footprint);
  return largest;
}

void EraseFree(LocalHeap& heap, uint32_t offset, uint32_t footprint) {
  ExtractFree(heap, offset, footprint);
}

// Marks the block at `offset` free and merges it with free neighbours. The
// tree node of a merged neighbour, if it had one, is reused.
void Release(LocalHeap& heap, uint32_t offset) {
  uint32_t start = offset;
  uint32_t footprint = FootprintAt(heap, offset);
  FreeNode entry;
  const uint32_t next = offset + footprint;
  if (next < heap.end && !UsedAt(heap, next)) {
    // The block behind's tail, if any, becomes the merged block's tail.
    const uint32_t nextFootprint = FootprintAt(heap, next);
    entry = ExtractFree(heap, next, nextFootprint);
    footprint += nextFootprint;
    ClearSlot(heap, next);
  }
  const uint32_t before = FreeBlockBefore(heap, offset);
  if (before != offset) {
    const uint32_t beforeFootprint = FootprintAt(heap, before);
    FreeNode merged = ExtractFree(heap, before, beforeFootprint);
    if (entry.empty()) entry = std::move(merged);
    ClearSlot(heap, offset - 4);  // the tail of the block before
    ClearSlot(heap, offset);
    start = before;
    footprint += beforeFootprint;
  }
  Store(heap, start, LocalBlock{footprint});
  WriteTail(heap, start, footprint);
  InsertFree(heap, start, footprint, std::move(entry));
}

// Cuts a used block at `offset` down to `footprint` (the footprint of
// `asked` bytes), freeing the rest when it is big enough to be a block of
// its own, and records the size asked.
void Trim(LocalHeap& heap, uint32_t offset, uint32_t footprint, uint32_t asked) {
  LocalBlock b = Load(heap, offset);
  const uint32_t whole = b.footprint;
  b.asked = asked;
  if (whole < footprint + kMinFootprint) {
    Store(heap, offset, b);
    return;
  }
  b.footprint = footprint;
  Store(heap, offset, b);
  const uint32_t restOffset = offset + footprint;
  LocalBlock rest{whole - footprint, true};
  rest.asked = rest.footprint - kHeader;
  Store(heap, restOffset, rest);
  Release(heap, restOffset);
}

BYTE* HeapBase(HGLOBAL segment, LocalHeap& heap) {
  const uint64_t generation = detail::SegmentGeneration();
  if (heap.base != nullptr && heap.baseGeneration == generation) return heap.base;
  DWORD size = 0;
  BYTE* base = detail::SegmentBytes(segment, &size);
  if (!base || size < heap.end) return nullptr;  // the segment shrank under it
  heap.base = base;
  heap.baseGeneration = generation;
  return base;
}

// Moves every unlocked moveable block down over the free space before it.
void Compact(HGLOBAL segment, LocalHeap& heap) {
  if (heap.movedCandidates == 0) return;
  BYTE* base = HeapBase(segment, heap);
  if (!base) return;
  // The handle of each moveable data block, by where its data is.
  std::unordered_map<uint32_t, HLOCAL> handleAt;
  for (const auto& [h, e] : heap.moveables)
    if (e.dataOffset != 0) handleAt[e.dataOffset] = h;
  std::vector<uint32_t> old = std::move(heap.slots);
  heap.slots.assign(old.size(), 0);
  ClearFreeIndex(heap);
  auto placeFree = [&heap](uint32_t offset, uint32_t footprint) {
    Store(heap, offset, LocalBlock{footprint});
    WriteTail(heap, offset, footprint);
    InsertFree(heap, offset, footprint);
  };
  uint32_t cursor = heap.start;
  for (uint32_t offset = heap.start; offset < heap.end;) {
    const uint32_t slot = old[offset / 4];
    const uint32_t footprint = (slot & kUnitsMask) * 4;
    if (slot & kSlotUsed) {
      uint32_t at = offset;
      const bool moveableData = (slot & kSlotMoveable) != 0 && (slot & kSlotEntry) == 0;
      const auto owner = moveableData ? handleAt.find(offset) : handleAt.end();
      if (owner != handleAt.end() && offset > cursor) {
        MoveableEntry& e = heap.moveables[owner->second];
        if (e.locks == 0) {
          std::memmove(base + cursor, base + offset, footprint);
          at = cursor;
          e.dataOffset = static_cast<UINT>(at);
        }
      }
      if (at > cursor) placeFree(cursor, at - cursor);
      heap.slots[at / 4] = slot;
      cursor = at + footprint;
    }
    offset += footprint;
  }
  if (cursor < heap.end) placeFree(cursor, heap.end - cursor);
}

UINT LargestFree(const LocalHeap& heap) {
  const uint32_t largest = LargestFreeFootprint(heap);
  return largest == 0 ? 0 : static_cast<UINT>(largest - kHeader);
}

// Takes the free block of `footprint` bytes lowest in the heap for a handle
// table; 0 when none.
UINT CarveLowest(HGLOBAL segment, LocalHeap& heap, UINT footprint, bool mayCompact) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (uint32_t offset = heap.start; offset < heap.end; offset += FootprintAt(heap, offset)) {
      LocalBlock b = Load(heap, offset);
      if (b.used || b.footprint < footprint) continue;
      EraseFree(heap, offset, b.footprint);
      ClearTail(heap, offset, b.footprint);
      b.used = true;
      b.entry = true;
      Store(heap, offset, b);
      Trim(heap, offset, footprint, 0);
      return static_cast<UINT>(offset);
    }
    if (!mayCompact) break;
    Compact(segment, heap);
  }
  return 0;
}

// The handle table holding an entry.
UINT TableOf(const LocalHeap& heap, HLOCAL h) {
  auto it = heap.tables.upper_bound(h);
  return std::prev(it)->first;
}

// Gives a handle table back to the heap when none of its entries is used.
// The lowest table stays, so that one moveable block allocated and freed
// over and over does not make and drop a table each time.
void DropTableIfUnused(LocalHeap& heap, UINT table) {
  if (heap.tables[table] != 0 || table == heap.tables.begin()->first) return;
  UINT first = table + kHeader;
  UINT last = first + 4 * kEntriesPerTable;
  auto& entries = heap.freeEntries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](HLOCAL e) { return e >= first && e < last; }),
                entries.end());
  heap.tables.erase(table);
  Release(heap, table);
}

// Carve's usual case: when no block but the top fits, the block comes
// from the bottom of the top block, which stays apart and only moves up.
// 0 when that is not the case.
inline uint32_t CarveFromTop(LocalHeap& heap, uint32_t footprint, LocalBlock& taken) {
  if (heap.top.footprint < footprint + kMinFootprint || heap.recent.footprint >= footprint ||
      (!heap.freeBySize.empty() && heap.freeBySize.rbegin()->footprint >= footprint))
    return 0;
  const uint32_t offset = heap.top.offset;
  const uint32_t rest = offset + footprint;
  heap.top.offset = rest;
  heap.top.footprint -= footprint;
  heap.top.order = ++heap.entries;
  Reach(heap, rest);
  heap.slots[rest / 4] = kSlotStart | (heap.top.footprint / 4);
  taken.footprint = footprint;
  taken.used = true;
  heap.slots[offset / 4] = SlotOf(taken);
  return offset;
}

// Takes a block of `footprint` bytes (best fit) and marks it used as
// `taken` says, which receives its footprint; 0 when none is free. What is
// left of the free block stays free in place: its neighbour behind is used
// (free blocks are always merged), so it needs no merging, keeps the free
// block's tail and reuses its tree node, if it had one.
uint32_t Carve(HGLOBAL segment, LocalHeap& heap, uint32_t footprint, bool mayCompact,
               LocalBlock& taken) {
  if (const uint32_t offset = CarveFromTop(heap, footprint, taken)) return offset;
  FreeChoice choice = BestFit(heap, footprint);
  if (choice.where == FreeChoice::kNone && mayCompact) {
    Compact(segment, heap);
    choice = BestFit(heap, footprint);
  }
  if (choice.where == FreeChoice::kNone) return 0;
  const uint32_t offset = choice.key.offset;
  const uint32_t whole = FootprintAt(heap, offset);
  FreeNode entry = TakeChoice(heap, choice);
  taken.footprint = whole;
  taken.used = true;
  if (whole >= footprint + kMinFootprint) {
    const uint32_t restOffset = offset + footprint;
    taken.footprint = footprint;
    Store(heap, restOffset, LocalBlock{whole - footprint});
    WriteTail(heap, restOffset, whole - footprint);
    InsertFree(heap, restOffset, whole - footprint, std::move(entry));
  } else {
    ClearTail(heap, offset, whole);
  }
  Store(heap, offset, taken);
  return offset;
}

void Zero(HGLOBAL segment, LocalHeap& heap, uint32_t from, uint32_t count) {
  if (count == 0) return;
  if (BYTE* base = HeapBase(segment, heap)) std::memset(base + from, 0, count);
}

BOOL InitHeap(LocalState& s, HGLOBAL segment, UINT start, UINT end);

LocalHeap* HeapOf(LocalState& s, HGLOBAL segment) {
  if (segment != 0 && segment == s.cachedSegment) return s.cachedHeap;
  auto it = s.heaps.find(segment);
  if (it == s.heaps.end()) return nullptr;
  s.cachedSegment = segment;
  s.cachedHeap = &it->second;
  return &it->second;
}

LocalHeap* CurrentHeap(LocalState& s, HGLOBAL* segment) {
  const HGLOBAL current = s.current.load(std::memory_order_acquire);
  if (current == 0 && s.defaultSegment == 0) {
    // The program's own heap, made when it is first used.
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0xFFF0);
    if (seg == 0) return nullptr;
    s.defaultSegment = seg;
    InitHeap(s, seg, 0, 0xFFEF);
  }
  HGLOBAL seg = current == 0 ? s.defaultSegment : current;
  *segment = seg;
  return HeapOf(s, seg);
}

// The heap of the segment named, or of the data segment for 0.
LocalHeap* NamedHeap(LocalState& s, HGLOBAL* segment) {
  return *segment == 0 ? CurrentHeap(s, segment) : HeapOf(s, *segment);
}

// The header offset of a fixed block's handle, or of a moveable block's
// data; `entry` receives the moveable entry. 0 when the handle is unknown.
uint32_t Resolve(LocalHeap& heap, HLOCAL h, MoveableEntry** entry) {
  *entry = nullptr;
  if ((h & 3) == 2) {
    auto it = heap.moveables.find(h);
    if (it == heap.moveables.end()) return 0;
    *entry = &it->second;
    return it->second.dataOffset;
  }
  if ((h & 3) != 0 || h < kHeader) return 0;
  const uint32_t offset = static_cast<uint32_t>(h - kHeader);
  if (!IsStart(heap, offset)) return 0;
  const uint32_t slot = heap.slots[offset / 4];
  if ((slot & (kSlotUsed | kSlotMoveable | kSlotEntry)) != kSlotUsed) return 0;
  return offset;
}

uint32_t AllocData(HGLOBAL segment, LocalHeap& heap, UINT bytes, bool moveable, bool mayCompact) {
  LocalBlock b;
  b.moveable = moveable;
  b.asked = bytes;
  const uint32_t offset = Carve(segment, heap, Footprint(bytes), mayCompact, b);
  if (offset == 0) return 0;
  if (moveable) ++heap.movedCandidates;
  Zero(segment, heap, offset + kHeader, b.footprint - kHeader);
  return offset;
}

void FreeData(LocalHeap& heap, uint32_t offset) {
  if (heap.slots[offset / 4] & kSlotMoveable) --heap.movedCandidates;
  Release(heap, offset);
}

}  // namespace

namespace {

// LocalInit with the lock held and the segment named.
BOOL InitHeap(LocalState& s, HGLOBAL segment, UINT start, UINT end) {
  DWORD size = 0;
  if (segment == 0 || !detail::SegmentBytes(segment, &size)) return FALSE;
  uint32_t first = start == 0 ? kReservedStart : (start + 3u) & ~3u;
  uint32_t last = std::min<uint32_t>(end, size - 1);       // inclusive
  // Offsets are 16-bit: the heap ends by 0xFFFC at the latest.
  uint32_t stop = std::min<uint32_t>((last + 1) & ~3u, 0xFFFCu);
  if (stop <= first || stop - first < 2 * kMinFootprint) return FALSE;
  LocalHeap& heap = s.heaps[segment];
  heap = LocalHeap{};
  heap.keepApart = g_keepApart.load(std::memory_order_relaxed);
  heap.start = first;
  heap.end = stop;
  Reach(heap, first);
  Store(heap, first, LocalBlock{stop - first});
  InsertFree(heap, first, stop - first);
  return TRUE;
}

}  // namespace

HGLOBAL SetDataSegment(HGLOBAL segment) {
  // A load and a store rather than one exchange: the exchange is a full
  // fence, which the store layer pays twice for every block it allocates.
  // Two threads switching at the same moment could see the same previous
  // segment, but such switches have no sound meaning either way, since each
  // thread's next calls would use the other's segment.
  std::atomic<HGLOBAL>& current = State().current;
  const HGLOBAL previous = current.load(std::memory_order_acquire);
  current.store(segment, std::memory_order_release);
  return previous;
}

BOOL LocalInit(HGLOBAL segment, UINT start, UINT end) {
  LocalState& s = State();
  HeapLock guard(s);
  if (segment == 0) {
    const HGLOBAL current = s.current.load(std::memory_order_acquire);
    segment = current == 0 ? s.defaultSegment : current;
  }
  return InitHeap(s, segment, start, end);
}

namespace {

// LocalAlloc, LocalFree and LocalCompact with the lock held, in the heap
// of `seg` (null when it has none).
HLOCAL AllocIn(HGLOBAL seg, LocalHeap* heap, UINT flags, UINT bytes) {
  if (!heap) return 0;
  bool mayCompact = (flags & LMEM_NOCOMPACT) == 0;
  if ((flags & LMEM_MOVEABLE) == 0) {
    const uint32_t offset = AllocData(seg, *heap, bytes, false, mayCompact);
    return offset == 0 ? 0 : static_cast<HLOCAL>(offset + kHeader);
  }
  if (heap->freeEntries.empty()) {
    UINT table = CarveLowest(seg, *heap, Footprint(4 * kEntriesPerTable), mayCompact);
    if (table == 0) return 0;
    heap->tables[table] = 0;
    for (UINT i = kEntriesPerTable; i-- > 0;) {
      heap->freeEntries.push_back(static_cast<HLOCAL>(table + kHeader + 4 * i + 2));
    }
  }
  HLOCAL h = heap->freeEntries.back();
  const auto data = static_cast<UINT>(AllocData(seg, *heap, bytes, true, mayCompact));
  if (data == 0) {
    DropTableIfUnused(*heap, TableOf(*heap, h));
    return 0;
  }
  heap->freeEntries.pop_back();
  ++heap->tables[TableOf(*heap, h)];
  heap->moveables[h] = MoveableEntry{data, 0};
  return h;
}

HLOCAL FreeIn(LocalHeap* heap, HLOCAL mem) {
  if (!heap) return mem;
  MoveableEntry* entry = nullptr;
  const uint32_t offset = Resolve(*heap, mem, &entry);
  if (offset == 0 && !entry) return mem;
  if (entry) {
    if (entry->locks != 0) return mem;
    if (offset != 0) FreeData(*heap, offset);
    heap->moveables.erase(mem);
    heap->freeEntries.push_back(mem);
    UINT table = TableOf(*heap, mem);
    --heap->tables[table];
    DropTableIfUnused(*heap, table);
    return 0;
  }
  FreeData(*heap, offset);
  return 0;
}

UINT CompactIn(HGLOBAL seg, LocalHeap* heap) {
  if (!heap) return 0;
  Compact(seg, *heap);
  return LargestFree(*heap);
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  return AllocIn(seg, heap, flags, bytes);
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  MoveableEntry* entry = nullptr;
  uint32_t offset = Resolve(*heap, mem, &entry);
  if (offset == 0 && !entry) return 0;
  if (flags & LMEM_MODIFY) return mem;
  bool mayCompact = (flags & LMEM_NOCOMPACT) == 0;

  if (entry && offset == 0) {
    // A discarded moveable block gets memory again.
    if (bytes == 0) return mem;
    const auto data = static_cast<UINT>(AllocData(seg, *heap, bytes, true, mayCompact));
    if (data == 0) return 0;
    heap->moveables[mem].dataOffset = data;
    return mem;
  }
  if (entry && bytes == 0) {
    // Size 0 discards an unlocked moveable block; its handle stays valid.
    if (entry->locks != 0) return 0;
    FreeData(*heap, offset);
    heap->moveables[mem].dataOffset = 0;
    return mem;
  }

  const uint32_t need = Footprint(bytes);
  LocalBlock b = Load(*heap, offset);
  const uint32_t oldAsked = b.asked;
  if (need <= b.footprint) {
    // Shrinking: cut off the tail; the bytes past the new size read as
    // zeros when the block grows again.
    if (bytes < oldAsked) Zero(seg, *heap, offset + kHeader + bytes, oldAsked - bytes);
    Trim(*heap, offset, need, bytes);
    return mem;
  }
  const uint32_t next = offset + b.footprint;
  if (next < heap->end && !UsedAt(*heap, next) && b.footprint + FootprintAt(*heap, next) >= need) {
    // Grows into the free block behind it, whose tail (if any) falls
    // inside the grown block.
    const uint32_t nextFootprint = FootprintAt(*heap, next);
    EraseFree(*heap, next, nextFootprint);
    ClearTail(*heap, next, nextFootprint);
    ClearSlot(*heap, next);
    b.footprint += nextFootprint;
    b.asked = b.footprint - kHeader;  // until Trim records the size asked
    Store(*heap, offset, b);
    Trim(*heap, offset, need, bytes);
    Zero(seg, *heap, offset + kHeader + oldAsked, FootprintAt(*heap, offset) - kHeader - oldAsked);
    return mem;
  }

  bool mayMove = entry ? (entry->locks == 0 || (flags & LMEM_MOVEABLE) != 0)
                       : (flags & LMEM_MOVEABLE) != 0;
  if (!mayMove) return 0;
  const bool moveable = b.moveable;
  const uint32_t fresh = AllocData(seg, *heap, bytes, moveable, mayCompact);
  if (fresh == 0) return 0;
  // The allocation may have compacted the heap and moved this very block.
  if (entry) offset = heap->moveables[mem].dataOffset;
  BYTE* base = HeapBase(seg, *heap);
  if (base) std::memcpy(base + fresh + kHeader, base + offset + kHeader, std::min<uint32_t>(oldAsked, bytes));
  FreeData(*heap, offset);
  if (entry) {
    heap->moveables[mem].dataOffset = fresh;
    return mem;
  }
  return static_cast<HLOCAL>(fresh + kHeader);
}

HLOCAL LocalFree(HLOCAL mem) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  return FreeIn(CurrentHeap(s, &seg), mem);
}

void* LocalLock(HLOCAL mem) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return nullptr;
  MoveableEntry* entry = nullptr;
  const uint32_t offset = Resolve(*heap, mem, &entry);
  if (offset == 0) return nullptr;
  BYTE* base = HeapBase(seg, *heap);
  if (!base) return nullptr;
  if (entry && entry->locks < 0xFF) ++entry->locks;
  return base + offset + kHeader;
}

BOOL LocalUnlock(HLOCAL mem) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return FALSE;
  MoveableEntry* entry = nullptr;
  Resolve(*heap, mem, &entry);
  if (!entry || entry->locks == 0) return FALSE;
  --entry->locks;
  return entry->locks != 0 ? TRUE : FALSE;
}

UINT LocalSize(HLOCAL mem) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  MoveableEntry* entry = nullptr;
  const uint32_t offset = Resolve(*heap, mem, &entry);
  if (offset == 0) return 0;
  return Load(*heap, offset).asked;
}

UINT LocalCompact(UINT) {
  LocalState& s = State();
  HeapLock guard(s);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  return CompactIn(seg, heap);
}

namespace testing {
bool LocalHeapIsConsistent(HGLOBAL segment) {
  LocalState& s = State();
  HeapLock guard(s);
  auto it = s.heaps.find(segment);
  if (it == s.heaps.end()) return false;
  const LocalHeap& heap = it->second;
  // The blocks tile the heap; each free block short of the end names its
  // start in its last slot; no other slot is marked.
  uint32_t at = heap.start;
  bool previousFree = false;
  size_t freeCount = 0;
  size_t marked = 0;
  while (at < heap.end) {
    if (!IsStart(heap, at)) return false;
    const LocalBlock b = Load(heap, at);
    if (b.footprint < kMinFootprint || at + b.footprint > heap.end) return false;
    if (b.used && !b.entry && (b.asked > b.footprint - kHeader || Footprint(static_cast<UINT>(b.asked)) > b.footprint))
      return false;
    ++marked;
    if (!b.used) {
      if (previousFree) return false;
      ++freeCount;
      bool indexed = false;
      for (const FreeKey& apart : {heap.top, heap.recent})
        indexed |= apart.footprint == b.footprint && apart.offset == at;
      for (auto k = heap.freeBySize.lower_bound(FreeKey{b.footprint, 0, 0});
           k != heap.freeBySize.end() && k->footprint == b.footprint; ++k)
        indexed |= k->offset == at;
      if (!indexed) return false;
      if (HasTail(heap, at, b.footprint)) {
        const uint32_t last = at + b.footprint - 4;
        if (last / 4 >= heap.slots.size() || heap.slots[last / 4] != (kSlotTail | (at / 4))) return false;
        ++marked;
      }
    }
    previousFree = !b.used;
    at += b.footprint;
  }
  if (at != heap.end || freeCount != FreeBlockCount(heap)) return false;
  // The block that reaches the end is the top exactly when the heap keeps
  // blocks apart; the last one entered elsewhere is never the top.
  if (!heap.keepApart && (heap.top.footprint != 0 || heap.recent.footprint != 0)) return false;
  if (heap.recent.footprint != 0 && heap.recent.offset + heap.recent.footprint == heap.end) return false;
  for (const FreeKey& k : heap.freeBySize)
    if (heap.keepApart && k.offset + k.footprint == heap.end) return false;
  size_t nonZero = 0;
  for (uint32_t slot : heap.slots) nonZero += slot != 0 ? 1 : 0;
  if (nonZero != marked) return false;
  std::unordered_map<uint32_t, int> owners;
  for (const auto& [h, e] : heap.moveables) {
    if (e.dataOffset == 0) continue;
    if (!IsStart(heap, e.dataOffset) || ++owners[e.dataOffset] > 1) return false;
    const LocalBlock b = Load(heap, e.dataOffset);
    if (!b.used || !b.moveable || b.entry) return false;
  }
  return true;
}

void SetLocalHeapBlocksApart(bool apart) { g_keepApart.store(apart, std::memory_order_relaxed); }

UINT LocalHeapFreeBytes(HGLOBAL segment) {
  LocalState& s = State();
  HeapLock guard(s);
  auto it = s.heaps.find(segment);
  if (it == s.heaps.end()) return 0;
  const LocalHeap& heap = it->second;
  uint32_t total = heap.top.footprint + heap.recent.footprint;
  for (const FreeKey& k : heap.freeBySize) total += k.footprint;
  return static_cast<UINT>(total);
}
}  // namespace testing

namespace detail {
HLOCAL LocalFreeIn(HGLOBAL segment, HLOCAL mem) {
  LocalState& s = State();
  HeapLock guard(s);
  return FreeIn(NamedHeap(s, &segment), mem);
}

void HoldLocalHeaps() {
  if (t_holds++ == 0) State().mutex.lock();
}

void ReleaseLocalHeaps() {
  if (t_holds > 0 && --t_holds == 0) State().mutex.unlock();
}

HLOCAL LocalAllocFixedIn(HGLOBAL segment, UINT bytes, bool zero) {
  LocalState& s = State();
  HeapLock guard(s);
  LocalHeap* heap = HeapOf(s, segment);
  if (!heap) return 0;
  LocalBlock b;
  b.asked = bytes;
  const uint32_t offset = Carve(segment, *heap, Footprint(bytes), true, b);
  if (offset == 0) return 0;
  if (zero) Zero(segment, *heap, offset + kHeader, b.footprint - kHeader);
  return static_cast<HLOCAL>(offset + kHeader);
}

UINT LocalCompactIn(HGLOBAL segment, UINT) {
  LocalState& s = State();
  HeapLock guard(s);
  return CompactIn(segment, NamedHeap(s, &segment));
}

void DropLocalHeap(HGLOBAL segment) {
  LocalState& s = State();
  HeapLock guard(s);
  s.heaps.erase(segment);
  if (s.cachedSegment == segment) {
    s.cachedSegment = 0;
    s.cachedHeap = nullptr;
  }
  if (s.defaultSegment == segment) s.defaultSegment = 0;
}
}  // namespace detail

}  // namespace win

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
#include <cstring>
#include <map>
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

struct LocalBlock {
  UINT footprint = 0;  // header and bytes
  bool used = false;
  bool moveable = false;
  bool entry = false;   // a moveable block's handle-table entry
  BYTE locks = 0;
  UINT asked = 0;
  HLOCAL handle = 0;    // moveable data: its handle
};

struct MoveableEntry {
  UINT dataOffset = 0;  // header of the data block; 0 when discarded
  BYTE locks = 0;
};

using BlockMap = std::map<UINT, LocalBlock>;

struct LocalHeap {
  UINT start = 0;  // first header, a multiple of 4
  UINT end = 0;    // one past the last byte
  BlockMap blocks;                               // by header offset
  // Free blocks by footprint, each naming its entry in `blocks` (which
  // lives as long as the block is free), so taking one needs no search.
  std::multimap<UINT, BlockMap::iterator> freeBySize;
  std::map<HLOCAL, MoveableEntry> moveables;     // by handle
  std::vector<HLOCAL> freeEntries;               // unused table entries
  std::map<UINT, int> tables;                    // handle tables: entries in use
  size_t movedCandidates = 0;                    // moveable data blocks
};

struct LocalState {
  std::recursive_mutex mutex;
  std::unordered_map<HGLOBAL, LocalHeap> heaps;
  HGLOBAL current = 0;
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

UINT Footprint(UINT bytes) {
  UINT rounded = (static_cast<uint32_t>(bytes) + 3u) & ~3u;
  uint32_t f = kHeader + (rounded == 0 ? 4 : rounded);
  return f > 0xFFFF ? 0xFFFF : static_cast<UINT>(f);
}

void EraseFree(LocalHeap& heap, UINT offset, UINT footprint) {
  auto range = heap.freeBySize.equal_range(footprint);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->first == offset) {
      heap.freeBySize.erase(it);
      return;
    }
  }
}

// Takes the index entry of a free block out of the index, for reuse.
std::multimap<UINT, BlockMap::iterator>::node_type ExtractFree(LocalHeap& heap, UINT offset,
                                                               UINT footprint) {
  auto range = heap.freeBySize.equal_range(footprint);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->first == offset) return heap.freeBySize.extract(it);
  return {};
}

// Marks the block at `offset` free and merges it with free neighbours. The
// index entry of a merged neighbour is reused for the merged block.
void Release(LocalHeap& heap, UINT offset) {
  auto it = heap.blocks.find(offset);
  it->second = LocalBlock{it->second.footprint};
  std::multimap<UINT, BlockMap::iterator>::node_type entry;
  auto next = std::next(it);
  if (next != heap.blocks.end() && !next->second.used) {
    entry = ExtractFree(heap, next->first, next->second.footprint);
    it->second.footprint = static_cast<UINT>(it->second.footprint + next->second.footprint);
    heap.blocks.erase(next);
  }
  if (it != heap.blocks.begin()) {
    auto prev = std::prev(it);
    if (!prev->second.used) {
      auto merged = ExtractFree(heap, prev->first, prev->second.footprint);
      if (entry.empty()) entry = std::move(merged);
      prev->second.footprint = static_cast<UINT>(prev->second.footprint + it->second.footprint);
      heap.blocks.erase(it);
      it = prev;
    }
  }
  if (entry.empty()) {
    heap.freeBySize.emplace(it->second.footprint, it);
  } else {
    entry.key() = it->second.footprint;
    entry.mapped() = it;
    heap.freeBySize.insert(std::move(entry));
  }
}

// Cuts a used block at `offset` down to `footprint`, freeing the rest when
// it is big enough to be a block of its own.
void Trim(LocalHeap& heap, UINT offset, UINT footprint) {
  LocalBlock& b = heap.blocks[offset];
  if (b.footprint < footprint + kMinFootprint) return;
  UINT restOffset = static_cast<UINT>(offset + footprint);
  UINT rest = static_cast<UINT>(b.footprint - footprint);
  b.footprint = footprint;
  heap.blocks[restOffset] = LocalBlock{rest, true};
  Release(heap, restOffset);
}

BYTE* HeapBase(HGLOBAL segment, const LocalHeap& heap) {
  DWORD size = 0;
  BYTE* base = detail::SegmentBytes(segment, &size);
  if (!base || size < heap.end) return nullptr;  // the segment shrank under it
  return base;
}

// Moves every unlocked moveable block down over the free space before it.
void Compact(HGLOBAL segment, LocalHeap& heap) {
  if (heap.movedCandidates == 0) return;
  BYTE* base = HeapBase(segment, heap);
  if (!base) return;
  std::map<UINT, LocalBlock> placed;
  UINT cursor = heap.start;
  for (auto& [offset, b] : heap.blocks) {
    if (!b.used) continue;
    bool canMove = b.moveable && !b.entry && heap.moveables[b.handle].locks == 0;
    UINT at = offset;
    if (canMove && offset > cursor) {
      std::memmove(base + cursor, base + offset, b.footprint);
      at = cursor;
      heap.moveables[b.handle].dataOffset = at;
    }
    if (at > cursor) placed[cursor] = LocalBlock{static_cast<UINT>(at - cursor)};
    placed[at] = b;
    cursor = static_cast<UINT>(at + b.footprint);
  }
  if (cursor < heap.end) placed[cursor] = LocalBlock{static_cast<UINT>(heap.end - cursor)};
  heap.blocks = std::move(placed);
  heap.freeBySize.clear();
  for (auto it = heap.blocks.begin(); it != heap.blocks.end(); ++it) {
    if (!it->second.used) heap.freeBySize.emplace(it->second.footprint, it);
  }
}

UINT LargestFree(const LocalHeap& heap) {
  if (heap.freeBySize.empty()) return 0;
  return static_cast<UINT>(heap.freeBySize.rbegin()->first - kHeader);
}

// Takes the free block of `footprint` bytes lowest in the heap; 0 when none.
UINT CarveLowest(HGLOBAL segment, LocalHeap& heap, UINT footprint, bool mayCompact) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (auto& [offset, b] : heap.blocks) {
      if (b.used || b.footprint < footprint) continue;
      UINT at = offset;
      EraseFree(heap, at, b.footprint);
      b.used = true;
      Trim(heap, at, footprint);
      return at;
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

// Takes a block of `footprint` bytes (best fit); 0 when none is free. The
// block is returned in *taken. What is left of the free block stays free
// in place: its neighbour behind is used (free blocks are always merged),
// so it needs no merging, and it reuses the free block's index entry.
UINT Carve(HGLOBAL segment, LocalHeap& heap, UINT footprint, bool mayCompact, LocalBlock** taken) {
  auto it = heap.freeBySize.lower_bound(footprint);
  if (it == heap.freeBySize.end() && mayCompact) {
    Compact(segment, heap);
    it = heap.freeBySize.lower_bound(footprint);
  }
  if (it == heap.freeBySize.end()) return 0;
  const auto block = it->second;
  const UINT offset = block->first;
  auto entry = heap.freeBySize.extract(it);
  LocalBlock& b = block->second;
  b.used = true;
  if (b.footprint >= footprint + kMinFootprint) {
    const auto restOffset = static_cast<UINT>(offset + footprint);
    const auto rest = static_cast<UINT>(b.footprint - footprint);
    b.footprint = footprint;
    auto restBlock = heap.blocks.emplace_hint(std::next(block), restOffset, LocalBlock{rest});
    entry.key() = rest;
    entry.mapped() = restBlock;
    heap.freeBySize.insert(std::move(entry));
  }
  *taken = &b;
  return offset;
}

void Zero(HGLOBAL segment, const LocalHeap& heap, UINT from, UINT count) {
  if (count == 0) return;
  if (BYTE* base = HeapBase(segment, heap)) std::memset(base + from, 0, count);
}

LocalHeap* CurrentHeap(LocalState& s, HGLOBAL* segment) {
  if (s.current == 0 && s.defaultSegment == 0) {
    // The program's own heap, made when it is first used.
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0xFFF0);
    if (seg == 0) return nullptr;
    s.defaultSegment = seg;
    HGLOBAL previous = s.current;
    s.current = seg;
    LocalInit(seg, 0, 0xFFEF);
    s.current = previous;
  }
  HGLOBAL seg = s.current == 0 ? s.defaultSegment : s.current;
  *segment = seg;
  if (seg != 0 && seg == s.cachedSegment) return s.cachedHeap;
  auto it = s.heaps.find(seg);
  if (it == s.heaps.end()) return nullptr;
  s.cachedSegment = seg;
  s.cachedHeap = &it->second;
  return &it->second;
}

// The header offset of a fixed block's handle, or of a moveable block's
// data; `entry` receives the moveable entry. 0 when the handle is unknown.
UINT Resolve(LocalHeap& heap, HLOCAL h, MoveableEntry** entry) {
  *entry = nullptr;
  if ((h & 3) == 2) {
    auto it = heap.moveables.find(h);
    if (it == heap.moveables.end()) return 0;
    *entry = &it->second;
    return it->second.dataOffset;
  }
  if ((h & 3) != 0 || h < kHeader) return 0;
  auto it = heap.blocks.find(static_cast<UINT>(h - kHeader));
  if (it == heap.blocks.end() || !it->second.used || it->second.moveable || it->second.entry) {
    return 0;
  }
  return it->first;
}

UINT AllocData(HGLOBAL segment, LocalHeap& heap, UINT bytes, bool moveable, HLOCAL handle,
               bool mayCompact) {
  LocalBlock* taken = nullptr;
  UINT offset = Carve(segment, heap, Footprint(bytes), mayCompact, &taken);
  if (offset == 0) return 0;
  LocalBlock& b = *taken;
  b.moveable = moveable;
  b.asked = bytes;
  b.handle = handle;
  if (moveable) ++heap.movedCandidates;
  Zero(segment, heap, offset + kHeader, b.footprint - kHeader);
  return offset;
}

void FreeData(LocalHeap& heap, UINT offset) {
  if (heap.blocks[offset].moveable) --heap.movedCandidates;
  Release(heap, offset);
}

}  // namespace

HGLOBAL SetDataSegment(HGLOBAL segment) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL previous = s.current;
  s.current = segment;
  return previous;
}

BOOL LocalInit(HGLOBAL segment, UINT start, UINT end) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (segment == 0) segment = s.current == 0 ? s.defaultSegment : s.current;
  DWORD size = 0;
  if (segment == 0 || !detail::SegmentBytes(segment, &size)) return FALSE;
  uint32_t first = start == 0 ? kReservedStart : (start + 3u) & ~3u;
  uint32_t last = std::min<uint32_t>(end, size - 1);       // inclusive
  // Offsets are 16-bit: the heap ends by 0xFFFC at the latest.
  uint32_t stop = std::min<uint32_t>((last + 1) & ~3u, 0xFFFCu);
  if (stop <= first || stop - first < 2 * kMinFootprint) return FALSE;
  // Made in place: the index of free blocks holds positions in `blocks`.
  LocalHeap& heap = s.heaps[segment];
  heap = LocalHeap{};
  heap.start = static_cast<UINT>(first);
  heap.end = static_cast<UINT>(stop);
  auto whole = heap.blocks.emplace(heap.start, LocalBlock{static_cast<UINT>(stop - first)}).first;
  heap.freeBySize.emplace(stop - first, whole);
  return TRUE;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  bool mayCompact = (flags & LMEM_NOCOMPACT) == 0;
  if ((flags & LMEM_MOVEABLE) == 0) {
    UINT offset = AllocData(seg, *heap, bytes, false, 0, mayCompact);
    return offset == 0 ? 0 : static_cast<HLOCAL>(offset + kHeader);
  }
  if (heap->freeEntries.empty()) {
    UINT table = CarveLowest(seg, *heap, Footprint(4 * kEntriesPerTable), mayCompact);
    if (table == 0) return 0;
    heap->blocks[table].entry = true;
    heap->tables[table] = 0;
    for (UINT i = kEntriesPerTable; i-- > 0;) {
      heap->freeEntries.push_back(static_cast<HLOCAL>(table + kHeader + 4 * i + 2));
    }
  }
  HLOCAL h = heap->freeEntries.back();
  UINT data = AllocData(seg, *heap, bytes, true, h, mayCompact);
  if (data == 0) {
    DropTableIfUnused(*heap, TableOf(*heap, h));
    return 0;
  }
  heap->freeEntries.pop_back();
  ++heap->tables[TableOf(*heap, h)];
  heap->moveables[h] = MoveableEntry{data, 0};
  return h;
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  MoveableEntry* entry = nullptr;
  UINT offset = Resolve(*heap, mem, &entry);
  if (offset == 0 && !entry) return 0;
  if (flags & LMEM_MODIFY) return mem;
  bool mayCompact = (flags & LMEM_NOCOMPACT) == 0;

  if (entry && offset == 0) {
    // A discarded moveable block gets memory again.
    if (bytes == 0) return mem;
    UINT data = AllocData(seg, *heap, bytes, true, mem, mayCompact);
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

  LocalBlock& b = heap->blocks[offset];
  UINT need = Footprint(bytes);
  UINT oldAsked = b.asked;
  if (need <= b.footprint) {
    // Shrinking: cut off the tail; the bytes past the new size read as
    // zeros when the block grows again.
    if (bytes < oldAsked) Zero(seg, *heap, offset + kHeader + bytes, oldAsked - bytes);
    b.asked = bytes;
    Trim(*heap, offset, need);
    return mem;
  }
  auto next = std::next(heap->blocks.find(offset));
  if (next != heap->blocks.end() && !next->second.used &&
      static_cast<uint32_t>(b.footprint) + next->second.footprint >= need) {
    // Grows into the free block behind it.
    EraseFree(*heap, next->first, next->second.footprint);
    b.footprint = static_cast<UINT>(b.footprint + next->second.footprint);
    heap->blocks.erase(next);
    b.asked = bytes;
    Trim(*heap, offset, need);
    Zero(seg, *heap, offset + kHeader + oldAsked, heap->blocks[offset].footprint - kHeader - oldAsked);
    return mem;
  }

  bool mayMove = entry ? (entry->locks == 0 || (flags & LMEM_MOVEABLE) != 0)
                       : (flags & LMEM_MOVEABLE) != 0;
  if (!mayMove) return 0;
  bool moveable = b.moveable;
  UINT fresh = AllocData(seg, *heap, bytes, moveable, moveable ? mem : 0, mayCompact);
  if (fresh == 0) return 0;
  // The allocation may have compacted the heap and moved this very block.
  if (entry) offset = heap->moveables[mem].dataOffset;
  BYTE* base = HeapBase(seg, *heap);
  if (base) std::memcpy(base + fresh + kHeader, base + offset + kHeader, std::min(oldAsked, bytes));
  FreeData(*heap, offset);
  if (entry) {
    heap->moveables[mem].dataOffset = fresh;
    return mem;
  }
  return static_cast<HLOCAL>(fresh + kHeader);
}

HLOCAL LocalFree(HLOCAL mem) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return mem;
  MoveableEntry* entry = nullptr;
  UINT offset = Resolve(*heap, mem, &entry);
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

void* LocalLock(HLOCAL mem) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return nullptr;
  MoveableEntry* entry = nullptr;
  UINT offset = Resolve(*heap, mem, &entry);
  if (offset == 0) return nullptr;
  BYTE* base = HeapBase(seg, *heap);
  if (!base) return nullptr;
  if (entry && entry->locks < 0xFF) ++entry->locks;
  return base + offset + kHeader;
}

BOOL LocalUnlock(HLOCAL mem) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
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
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  MoveableEntry* entry = nullptr;
  UINT offset = Resolve(*heap, mem, &entry);
  if (offset == 0) return 0;
  return heap->blocks[offset].asked;
}

UINT LocalCompact(UINT) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  HGLOBAL seg = 0;
  LocalHeap* heap = CurrentHeap(s, &seg);
  if (!heap) return 0;
  Compact(seg, *heap);
  return LargestFree(*heap);
}

namespace testing {
bool LocalHeapIsConsistent(HGLOBAL segment) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  auto it = s.heaps.find(segment);
  if (it == s.heaps.end()) return false;
  const LocalHeap& heap = it->second;
  UINT at = heap.start;
  bool previousFree = false;
  size_t freeCount = 0;
  for (const auto& [offset, b] : heap.blocks) {
    if (offset != at || b.footprint < kMinFootprint || b.footprint % 4 != 0) return false;
    if (!b.used) {
      if (previousFree) return false;
      ++freeCount;
      bool indexed = false;
      auto range = heap.freeBySize.equal_range(b.footprint);
      for (auto f = range.first; f != range.second; ++f) indexed |= f->second->first == offset;
      if (!indexed) return false;
    }
    previousFree = !b.used;
    at = static_cast<UINT>(at + b.footprint);
  }
  if (at != heap.end || freeCount != heap.freeBySize.size()) return false;
  for (const auto& [h, e] : heap.moveables) {
    if (e.dataOffset == 0) continue;
    auto b = heap.blocks.find(e.dataOffset);
    if (b == heap.blocks.end() || !b->second.used || b->second.handle != h) return false;
  }
  return true;
}

UINT LocalHeapFreeBytes(HGLOBAL segment) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  auto it = s.heaps.find(segment);
  if (it == s.heaps.end()) return 0;
  uint32_t total = 0;
  for (const auto& [size, offset] : it->second.freeBySize) total += size;
  return static_cast<UINT>(total);
}
}  // namespace testing

namespace detail {
void DropLocalHeap(HGLOBAL segment) {
  LocalState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  s.heaps.erase(segment);
  if (s.cachedSegment == segment) {
    s.cachedSegment = 0;
    s.cachedHeap = nullptr;
  }
  if (s.defaultSegment == segment) s.defaultSegment = 0;
}
}  // namespace detail

}  // namespace win

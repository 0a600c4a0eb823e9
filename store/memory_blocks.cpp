#include "store/memory_blocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_internal.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "store/utility.h"

namespace store {

namespace detail {
DescriptorPools g_descriptorPools;
}  // namespace detail

namespace {

constexpr uint16_t kStrNoMoreHandles = 247;  // "No more handles left (Out of Memory)"

// A handle is not an address here (pointers are 64-bit): it names a
// descriptor as (pool number + 1) in the high word and the slot in the low
// word, so every handle is above 0xFFFF and a DataHandle can tell it from a
// 16-bit global handle.
constexpr uint32_t MakeHandle(uint32_t pool, uint32_t slot) {
  return ((pool + 1) << 16) | slot;
}

struct PoolEntry {
  BlockDescriptor* pool;
  win::HGLOBAL handle;
  uint16_t inUse;  // descriptors taken, so that full pools are skipped at once
};

// One bit per descriptor of a pool, set while it is free: the first free
// descriptor is found a word at a time, however the pool was freed.
using FreeDescriptorBits = std::array<uint64_t, (kDescriptorsPerPool + 63) / 64>;

struct HandleLayer {
  bool started = false;
  bool localHeaps = true;
  int16_t lastError = kMemOk;
  // Descriptor pools.
  win::HGLOBAL directoryHandle = 0;
  PoolEntry* directory = nullptr;
  uint32_t poolCount = 0;
  int32_t currentPool = -1;
  // No pool below this one has a free descriptor, so a scan of the pools in
  // directory order may start here.
  uint32_t firstOpenPool = 0;
  std::vector<FreeDescriptorBits> freeDescriptors;  // by pool
  // By pool, a word of its bits below which none is set: a pool filled
  // from its start is not searched from its start again for each handle.
  std::vector<uint8_t> firstFreeWord;
  // Sub-heaps.
  win::HGLOBAL subHeapListHandle = 0;
  win::HGLOBAL* subHeaps = nullptr;
  uint32_t subHeapCount = 0;
  int32_t lastSubHeap = -1;
  // Where each sub-heap's segment lies; it stays locked for life.
  std::vector<uint8_t*> subHeapBases;
  // Per sub-heap, the smallest size it refused since it last gave space
  // back (kNoneRefused when none): sub-heaps hold fixed blocks only, so
  // their room shrinks only by allocations, and a heap that refused n bytes
  // refuses every size from n on without being asked again.
  std::vector<uint32_t> subHeapRefused;
  // The largest block a fresh sub-heap can hold (measured on the first one);
  // larger blocks go to plain global blocks instead of wasting sub-heaps.
  uint32_t emptySubHeapRoom = 0;
  // Sizes below this go straight to the last-used sub-heap: it folds the
  // tests of the usual case (sub-heaps on, a sub-heap used last, the size
  // one a sub-heap can hold and that one has not refused) into one.
  // Kept by NoteFastPath whenever one of them changes.
  uint32_t fastBelow = 0;
};

constexpr uint32_t kNoneRefused = UINT32_MAX;

// A plain global rather than a function's static: every handle call reads
// it, and a static's guard would be tested on each of them.
constinit HandleLayer g_layer;
HandleLayer& Layer() { return g_layer; }

// Tests only: the byte uncleared blocks are filled with, or -1.
int g_unclearedFill = -1;

void* LockedPointer(win::HGLOBAL h) {
  // The blocks of this layer stay locked for life: fetching the address
  // again after a reallocation must not pile up lock counts.
  void* p = win::GlobalLock(h);
  if (p) win::GlobalUnlock(h);
  return p;
}

win::HGLOBAL HandleOfPointer(const void* p) {
  return p ? win::LOWORD(win::GlobalHandle(p)) : 0;
}

// ---- Descriptor pools ----

bool GrowPoolDirectory(HandleLayer& s, win::HGLOBAL pool, BlockDescriptor* p) {
  uint32_t bytes = (s.poolCount + 1) * sizeof(PoolEntry);
  win::HGLOBAL h;
  if (s.directoryHandle == 0) {
    h = win::GlobalAlloc(win::GHND, bytes);
    if (!h) return false;
    if (!win::GlobalLock(h)) {
      win::GlobalFree(h);
      return false;
    }
  } else {
    h = win::GlobalReAlloc(s.directoryHandle, bytes, win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
    if (!h) return false;
  }
  s.directoryHandle = h;
  s.directory = static_cast<PoolEntry*>(LockedPointer(h));
  s.directory[s.poolCount] = PoolEntry{p, pool, 0};
  ++s.poolCount;
  // The inline lookups' copy of the pool addresses. Never destroyed, so
  // that a lookup made while the process ends stays sound.
  static auto* pools = new std::vector<BlockDescriptor*>;
  pools->push_back(p);
  detail::g_descriptorPools = detail::DescriptorPools{s.poolCount, pools->data()};
  return true;
}

// A new zero-filled pool, locked, appended to the directory; its index or -1.
int32_t AddDescriptorPool(HandleLayer& s) {
  if (s.poolCount >= 0xFFFF) return -1;
  win::HGLOBAL h = win::GlobalAlloc(win::GHND, kDescriptorsPerPool * sizeof(BlockDescriptor));
  if (!h) return -1;
  auto* p = static_cast<BlockDescriptor*>(win::GlobalLock(h));
  if (!p || !GrowPoolDirectory(s, h, p)) {
    if (p) win::GlobalUnlock(h);
    win::GlobalFree(h);
    return -1;
  }
  FreeDescriptorBits bits;
  bits.fill(~uint64_t{0});
  if (kDescriptorsPerPool % 64 != 0) bits.back() = (uint64_t{1} << (kDescriptorsPerPool % 64)) - 1;
  s.freeDescriptors.push_back(bits);
  s.firstFreeWord.push_back(0);
  return static_cast<int32_t>(s.poolCount - 1);
}

void MarkDescriptorFree(HandleLayer& s, uint32_t pool, uint32_t slot, bool free) {
  uint64_t& word = s.freeDescriptors[pool][slot / 64];
  const uint64_t bit = uint64_t{1} << (slot % 64);
  word = free ? word | bit : word & ~bit;
  if (free) s.firstFreeWord[pool] = std::min<uint8_t>(s.firstFreeWord[pool], static_cast<uint8_t>(slot / 64));
}

// The first free descriptor of a pool, -1 when it has none.
int32_t ScanPool(HandleLayer& s, uint32_t pool) {
  if (s.directory[pool].inUse >= kDescriptorsPerPool) return -1;
  const FreeDescriptorBits& bits = s.freeDescriptors[pool];
  for (size_t w = s.firstFreeWord[pool]; w < bits.size(); ++w) {
    if (bits[w] != 0) {
      s.firstFreeWord[pool] = static_cast<uint8_t>(w);
      return static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits[w])));
    }
  }
  return -1;
}

// A free descriptor as its handle, 0 when none can be had; *pool receives
// the number of its pool.
BlockHandle FindFreeDescriptor(HandleLayer& s, uint32_t* pool) {
  if (s.currentPool >= 0) {
    *pool = static_cast<uint32_t>(s.currentPool);
    int32_t slot = ScanPool(s, *pool);
    if (slot >= 0) return MakeHandle(*pool, static_cast<uint32_t>(slot));
  }
  for (uint32_t i = s.firstOpenPool; i < s.poolCount; ++i) {
    s.currentPool = static_cast<int32_t>(i);
    *pool = i;
    s.firstOpenPool = i;
    int32_t slot = ScanPool(s, i);
    if (slot >= 0) return MakeHandle(i, static_cast<uint32_t>(slot));
  }
  s.firstOpenPool = s.poolCount;
  int32_t added = AddDescriptorPool(s);
  if (added < 0) {
    s.currentPool = -1;
    return 0;
  }
  s.currentPool = added;
  *pool = static_cast<uint32_t>(added);
  return MakeHandle(*pool, 0);
}

BlockDescriptor* Decode(const HandleLayer& s, BlockHandle h, PoolEntry** entry = nullptr) {
  uint32_t pool = h >> 16;
  uint32_t slot = h & 0xFFFF;
  if (pool == 0 || pool > s.poolCount || slot >= static_cast<uint32_t>(kDescriptorsPerPool))
    return nullptr;
  if (entry) *entry = &s.directory[pool - 1];
  return &s.directory[pool - 1].pool[slot];
}

// ---- Sub-heaps ----

// Makes a sub-heap's segment the data segment of the local-heap calls for the
// life of this object. The calls the layer makes most (allocating, freeing,
// asking for room) name the segment instead, which needs no switch.
class SwitchDataSegment {
 public:
  explicit SwitchDataSegment(win::HGLOBAL segment) : previous_(win::SetDataSegment(segment)) {}
  ~SwitchDataSegment() { win::SetDataSegment(previous_); }
  SwitchDataSegment(const SwitchDataSegment&) = delete;
  SwitchDataSegment& operator=(const SwitchDataSegment&) = delete;

 private:
  win::HGLOBAL previous_;
};

// The room a block of n bytes needs in a sub-heap. The platform's
// LocalCompact reports the largest block that can still be allocated (its
// own block header already taken off), so n itself is the figure; adding a
// header again would leave the exact room of a freed block of the same size
// unused for ever.
uint32_t RoomNeeded(uint32_t n) { return n; }

void NoteFastPath(HandleLayer& s) {
  if (!s.localHeaps || s.lastSubHeap < 0) {
    s.fastBelow = 0;
    return;
  }
  const uint32_t refused = s.subHeapRefused[static_cast<size_t>(s.lastSubHeap)];
  // Before the first sub-heap is measured no size is known to be too large.
  const uint32_t tooLarge = s.emptySubHeapRoom == 0 ? kNoneRefused : s.emptySubHeapRoom + 1;
  s.fastBelow = std::min(refused, tooLarge);
}

bool SubHeapHasRoom(win::HGLOBAL segment, uint32_t n) {
  return win::detail::LocalCompactIn(segment, 0) >= RoomNeeded(n);
}

// A new sub-heap appended to the list (and made the last-used one); its
// index or -1, with nothing kept on failure.
int32_t AddSubHeap(HandleLayer& s) {
  // A block's descriptor names its sub-heap in 16 bits.
  if (s.subHeapCount >= 0xFFFF) return -1;
  win::HGLOBAL seg = win::GlobalAlloc(win::GHND, kSubHeapSize);
  if (!seg) return -1;
  auto* base = static_cast<uint8_t*>(win::GlobalLock(seg));
  if (!base) {
    win::GlobalFree(seg);
    return -1;
  }
  if (!win::LocalInit(seg, 0, kSubHeapSize - 1)) {
    win::GlobalUnlock(seg);
    win::GlobalFree(seg);
    return -1;
  }
  uint32_t bytes = (s.subHeapCount + 1) * sizeof(win::HGLOBAL);
  win::HGLOBAL list = s.subHeapListHandle == 0
                          ? win::GlobalAlloc(win::GHND, bytes)
                          : win::GlobalReAlloc(s.subHeapListHandle, bytes,
                                               win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
  if (!list) {
    win::GlobalUnlock(seg);
    win::GlobalFree(seg);
    return -1;
  }
  if (s.subHeapListHandle == 0) win::GlobalLock(list);
  s.subHeapListHandle = list;
  s.subHeaps = static_cast<win::HGLOBAL*>(LockedPointer(list));
  s.subHeaps[s.subHeapCount] = seg;
  s.subHeapBases.push_back(base);
  s.subHeapRefused.push_back(kNoneRefused);
  if (s.emptySubHeapRoom == 0) s.emptySubHeapRoom = win::detail::LocalCompactIn(seg, 0);
  s.lastSubHeap = static_cast<int32_t>(s.subHeapCount);
  ++s.subHeapCount;
  NoteFastPath(s);
  return s.lastSubHeap;
}

void NoteRefused(HandleLayer& s, int32_t heap, uint32_t n) {
  uint32_t& refused = s.subHeapRefused[static_cast<size_t>(heap)];
  refused = std::min(refused, n);
  if (heap == s.lastSubHeap) NoteFastPath(s);
}

bool MayHaveRoom(const HandleLayer& s, int32_t heap, uint32_t n) {
  return n < s.subHeapRefused[static_cast<size_t>(heap)];
}

// Asks a sub-heap for room it may have, remembering a refusal.
bool AskForRoom(HandleLayer& s, int32_t heap, uint32_t n) {
  if (!MayHaveRoom(s, heap, n)) return false;
  if (SubHeapHasRoom(s.subHeaps[heap], n)) return true;
  NoteRefused(s, heap, n);
  return false;
}

// A sub-heap gave space back: it may hold any size again.
void NoteSpaceBack(HandleLayer& s, uint32_t heap) {
  s.subHeapRefused[heap] = kNoneRefused;
  if (static_cast<int32_t>(heap) == s.lastSubHeap) NoteFastPath(s);
}

// Where a block's data lives: its local handle and sub-heap as a
// descriptor keeps them.
struct BlockPlace {
  uint16_t localHandle = 0;
  uint16_t subHeap = 0;
};

int32_t FindSubHeap(HandleLayer& s, uint32_t n) {
  if (s.lastSubHeap >= 0 && AskForRoom(s, s.lastSubHeap, n)) return s.lastSubHeap;
  for (uint32_t i = 0; i < s.subHeapCount; ++i) {
    if (static_cast<int32_t>(i) == s.lastSubHeap) continue;
    if (AskForRoom(s, static_cast<int32_t>(i), n)) {
      s.lastSubHeap = static_cast<int32_t>(i);
      NoteFastPath(s);
      return s.lastSubHeap;
    }
  }
  return AddSubHeap(s);
}

void* SubHeapAlloc(HandleLayer& s, int32_t heap, uint32_t n, BlockPlace* place, bool zero) {
  if (!MayHaveRoom(s, heap, n)) return nullptr;
  win::HLOCAL h = win::detail::LocalAllocFixedIn(s.subHeaps[heap], static_cast<win::UINT>(n), zero);
  if (!h) {
    NoteRefused(s, heap, n);
    return nullptr;
  }
  // A fixed local block's handle is the offset of its bytes in the segment,
  // which stays locked where it is: no lock call is needed to find them.
  place->localHandle = h;
  place->subHeap = static_cast<uint16_t>(heap + 1);
  return s.subHeapBases[static_cast<size_t>(heap)] + h;
}

void* GlobalBlockData(uint32_t n, BlockPlace* place) {
  win::HGLOBAL h = win::GlobalAlloc(win::GPTR, n);
  if (!h) return nullptr;
  void* p = win::GlobalLock(h);
  if (!p) {
    win::GlobalFree(h);
    return nullptr;
  }
  *place = BlockPlace{};
  return p;
}

// ---- Block data ----

// With `zero` false the bytes of a sub-heap block are left as they were,
// for a caller that writes them all at once.
void* AllocBlockData(HandleLayer& s, BlockPlace* place, uint32_t n, bool zero = true) {
  if (n == 0) n = 1;
  if (n < s.fastBelow) {
    if (void* p = SubHeapAlloc(s, s.lastSubHeap, n, place, zero)) return p;
  }
  if (!s.localHeaps) return GlobalBlockData(n, place);
  // A block no sub-heap could ever hold lives in a global block of its own.
  if (s.emptySubHeapRoom != 0 && RoomNeeded(n) > s.emptySubHeapRoom)
    return GlobalBlockData(n, place);
  // Sub-heaps hold fixed blocks only, so nothing there ever compacts: a
  // plain attempt in the sub-heap used last answers what asking for its
  // room first would, with one call instead of two.
  if (s.lastSubHeap >= 0) {
    if (void* p = SubHeapAlloc(s, s.lastSubHeap, n, place, zero)) return p;
  }
  int32_t heap = FindSubHeap(s, n);
  if (heap >= 0) {
    if (void* p = SubHeapAlloc(s, heap, n, place, zero)) return p;
  }
  heap = AddSubHeap(s);
  if (heap >= 0) {
    if (void* p = SubHeapAlloc(s, heap, n, place, zero)) return p;
  }
  if (s.emptySubHeapRoom != 0 && RoomNeeded(n) > s.emptySubHeapRoom)
    return GlobalBlockData(n, place);
  return nullptr;
}

void FreeBlockData(HandleLayer& s, const BlockPlace& place, void* data) {
  if (place.localHandle == 0) {
    win::HGLOBAL seg = HandleOfPointer(data);
    if (!seg) return;
    win::GlobalUnlock(seg);
    win::GlobalFree(seg);
    return;
  }
  const uint32_t heap = place.subHeap - 1u;
  win::detail::LocalFreeIn(s.subHeaps[heap], place.localHandle);
  NoteSpaceBack(s, heap);
}

void* ResizeGlobalData(void* data, uint32_t n) {
  win::HGLOBAL h = HandleOfPointer(data);
  if (!h) return nullptr;
  win::HGLOBAL r = win::GlobalReAlloc(h, n, win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
  if (!r) return nullptr;
  return LockedPointer(r);
}

// The new data pointer (and *place), or null with the old block intact.
void* ResizeBlockData(HandleLayer& s, BlockPlace* place, void* data, uint32_t newSize,
                      uint32_t oldSize) {
  if (s.localHeaps && newSize == oldSize) return data;
  uint32_t n = newSize == 0 ? 1 : newSize;
  if (place->localHandle == 0) {
    // A plain global block (sub-heaps off, or a block too large for one)
    // stays a global block.
    return ResizeGlobalData(data, n);
  }
  const uint32_t heap = place->subHeap - 1u;
  {
    SwitchDataSegment use(s.subHeaps[heap]);
    win::HLOCAL r = win::LocalReAlloc(place->localHandle, static_cast<win::UINT>(n),
                                      win::LMEM_ZEROINIT | win::LMEM_NOCOMPACT);
    // A block cut down gives space back; one that grew in place took only
    // free space behind it, which a refusal already left out of account.
    if (r && newSize < oldSize) NoteSpaceBack(s, heap);
    if (r) {
      place->localHandle = r;
      return win::LocalLock(r);
    }
  }
  BlockPlace fresh;
  void* freshData = AllocBlockData(s, &fresh, n);
  if (!freshData) return nullptr;
  std::memcpy(freshData, data, std::min(oldSize, newSize));
  FreeBlockData(s, *place, data);
  *place = fresh;
  return freshData;
}

void ShowOutOfMemory() { ShowErrorMessage(kStrNoMoreHandles); }

}  // namespace

// ---- Layer life ----

int16_t InitHandleLayer() {
  HandleLayer& s = Layer();
  if (s.started) return 1;
  if (AddDescriptorPool(s) < 0) return 0;
  s.currentPool = 0;
  s.localHeaps = shell::ReadSettingInt(shell::kSectionDebug, shell::kKeyLocalHeaps, 1) != 0;
  NoteFastPath(s);
  s.started = true;
  return 1;
}

bool UsingLocalHeaps() { return Layer().localHeaps; }

void SetLocalHeapsForTesting(bool on) {
  InitHandleLayer();
  Layer().localHeaps = on;
  NoteFastPath(Layer());
}


uint32_t CountDescriptorPools() { return Layer().poolCount; }
uint32_t CountSubHeaps() { return Layer().subHeapCount; }

// ---- Handle operations ----

namespace {

BlockHandle NewHandle(uint32_t n, bool zero) {
  HandleLayer& s = Layer();
  if (n > kMaxBlockSize) {
    // No message for an impossible size, but callers that test the last
    // error must see the failure.
    s.lastError = kMemOutOfMemory;
    return 0;
  }
  if (!s.started) InitHandleLayer();
  uint32_t pool = 0;
  const BlockHandle h = FindFreeDescriptor(s, &pool);
  BlockPlace place;
  void* data = h ? AllocBlockData(s, &place, n, zero) : nullptr;
  if (!data) {
    ShowOutOfMemory();
    s.lastError = kMemOutOfMemory;
    return 0;
  }
  PoolEntry& entry = s.directory[pool];
  BlockDescriptor* d = &entry.pool[h & 0xFFFF];
  *d = BlockDescriptor{data, n, place.localHandle, kDescriptorInUse, 0, place.subHeap};
  ++entry.inUse;
  MarkDescriptorFree(s, pool, h & 0xFFFF, false);
  s.lastError = kMemOk;
  if (!zero && g_unclearedFill >= 0) std::memset(data, g_unclearedFill, n);
  return h;
}

}  // namespace

BlockRunHold::BlockRunHold() { win::detail::HoldLocalHeaps(); }
BlockRunHold::~BlockRunHold() { win::detail::ReleaseLocalHeaps(); }

BlockHandle AllocHandle(uint32_t n) { return NewHandle(n, true); }
BlockHandle AllocUnclearedHandle(uint32_t n) { return NewHandle(n, false); }

void SetUnclearedFillForTesting(int fill) { g_unclearedFill = fill; }

void FreeHandle(BlockHandle h) {
  HandleLayer& s = Layer();
  PoolEntry* entry = nullptr;
  BlockDescriptor* d = Decode(s, h, &entry);
  // A freed or made-up handle is treated as null: freeing its data again
  // would free someone else's block.
  if (!d || d->inUseMark != kDescriptorInUse) {
    s.lastError = kMemNullHandle;
    return;
  }
  s.lastError = kMemOk;
  FreeBlockData(s, BlockPlace{d->localHandle, d->subHeap}, d->data);
  d->data = nullptr;
  d->inUseMark = 0;
  --entry->inUse;
  const uint32_t pool = (h >> 16) - 1;
  MarkDescriptorFree(s, pool, h & 0xFFFF, true);
  s.firstOpenPool = std::min(s.firstOpenPool, pool);
}

uint32_t GetHandleSize(BlockHandle h) {
  const BlockDescriptor* d = ExamineHandle(h);
  return d ? d->size : 0;
}

void ResizeHandle(BlockHandle h, uint32_t n) {
  HandleLayer& s = Layer();
  BlockDescriptor* d = GetBlockDescriptor(h);
  if (!d) {
    s.lastError = kMemNullHandle;
    return;
  }
  BlockPlace place{d->localHandle, d->subHeap};
  void* data = n > kMaxBlockSize ? nullptr : ResizeBlockData(s, &place, d->data, n, d->size);
  if (!data) {
    ShowOutOfMemory();
    s.lastError = kMemOutOfMemory;
    return;
  }
  d->data = data;
  d->size = n;
  d->localHandle = place.localHandle;
  d->subHeap = place.subHeap;
  s.lastError = kMemOk;
}

int16_t LockHandle(BlockHandle h) {
  BlockDescriptor* d = GetBlockDescriptor(h);
  if (!d) {
    Layer().lastError = kMemNullHandle;
    return 0;
  }
  d->lockFlag = 1;
  return 1;
}

int16_t UnlockHandle(BlockHandle h) {
  BlockDescriptor* d = GetBlockDescriptor(h);
  if (!d) {
    Layer().lastError = kMemNullHandle;
    return 0;
  }
  d->lockFlag = 0;
  return 1;
}

int16_t GetLastMemError() { return Layer().lastError; }


BlockDescriptor* ExamineHandle(BlockHandle h) {
  BlockDescriptor* d = GetBlockDescriptor(h);
  Layer().lastError = d ? kMemOk : kMemNullHandle;
  return d;
}

int16_t CopyHandle(BlockHandle* h) {
  BlockDescriptor* d = GetBlockDescriptor(*h);
  uint32_t size = d ? d->size : 0;
  BlockHandle copy = AllocHandle(size);
  if (!copy) return kMemOutOfMemory;
  d = GetBlockDescriptor(*h);  // the pool directory may have moved
  if (d && size) std::memcpy(GetHandleData(copy), d->data, size);
  *h = copy;
  return 0;
}

// ---- Data handles ----

namespace {

DataHandle NewDataBlock(uint32_t n, bool zero) {
  if (n <= kMaxSmallDataSize) return NewHandle(n, zero);
  if (n > 0xFFFFFFFFu - 4) return 0;
  win::HGLOBAL h = win::GlobalAlloc(win::GHND, n + 4);
  if (!h) return 0;
  auto* p = static_cast<uint8_t*>(win::GlobalLock(h));
  if (!p) {
    win::GlobalFree(h);
    return 0;
  }
  std::memcpy(p, &n, 4);
  win::GlobalUnlock(h);
  return h;
}

}  // namespace

DataHandle AllocDataBlock(uint32_t n) { return NewDataBlock(n, true); }
DataHandle AllocUnclearedDataBlock(uint32_t n) { return NewDataBlock(n, false); }

void* LockDataBlock(DataHandle h) {
  if (IsBlockHandle(h)) {
    if (!LockHandle(h)) return nullptr;
    return GetHandleData(h);
  }
  if (h == 0) return nullptr;
  auto* p = static_cast<uint8_t*>(win::GlobalLock(static_cast<win::HGLOBAL>(h)));
  return p ? p + 4 : nullptr;
}

void UnlockDataBlock(DataHandle h) {
  if (IsBlockHandle(h)) {
    UnlockHandle(h);
  } else if (h != 0) {
    win::GlobalUnlock(static_cast<win::HGLOBAL>(h));
  }
}

void FreeDataBlock(DataHandle h) {
  if (IsBlockHandle(h)) {
    FreeHandle(h);
  } else if (h != 0) {
    win::GlobalFree(static_cast<win::HGLOBAL>(h));
  }
}

uint32_t GetDataBlockSize(DataHandle h) {
  if (IsBlockHandle(h)) return GetHandleSize(h);
  if (h == 0) return 0;
  auto g = static_cast<win::HGLOBAL>(h);
  auto* p = static_cast<uint8_t*>(win::GlobalLock(g));
  if (!p) return 0;
  uint32_t n;
  std::memcpy(&n, p, 4);
  win::GlobalUnlock(g);
  return n;
}

DataHandle ResizeDataBlock(DataHandle h, uint32_t n) {
  if (h == 0) return 0;
  if (n > 0xFFFFFFFFu - 4) return 0;
  if (!IsBlockHandle(h)) {
    auto g = static_cast<win::HGLOBAL>(h);
    win::HGLOBAL r = win::GlobalReAlloc(g, n + 4, win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
    if (!r) return 0;
    auto* p = static_cast<uint8_t*>(win::GlobalLock(r));
    if (!p) return 0;
    std::memcpy(p, &n, 4);
    win::GlobalUnlock(r);
    return r;
  }
  if (n <= kMaxBlockSize) {
    ResizeHandle(h, n);
    return GetLastMemError() == kMemOk ? h : 0;
  }
  // Growing past a block handle's limit: the data moves to a global block.
  BlockDescriptor* d = GetBlockDescriptor(h);
  if (!d) return 0;
  win::HGLOBAL g = win::GlobalAlloc(win::GHND, n + 4);
  if (!g) return 0;
  auto* p = static_cast<uint8_t*>(win::GlobalLock(g));
  if (!p) {
    win::GlobalFree(g);
    return 0;
  }
  std::memcpy(p, &n, 4);
  std::memcpy(p + 4, d->data, std::min(d->size, n));
  win::GlobalUnlock(g);
  FreeHandle(h);
  return g;
}

// ---- Far buffers ----

void* AllocFar(uint32_t n) {
  if (n == 0) return nullptr;
  win::HGLOBAL h = win::GlobalAlloc(win::GPTR, n);
  if (!h) return nullptr;
  void* p = win::GlobalLock(h);
  if (!p) win::GlobalFree(h);
  return p;
}

void FreeFar(void* p) {
  win::HGLOBAL h = HandleOfPointer(p);
  if (!h) return;
  win::GlobalUnlock(h);
  win::GlobalFree(h);
}

void* ReallocFar(void* p, uint32_t n) {
  win::HGLOBAL h = HandleOfPointer(p);
  if (!h) return nullptr;
  win::HGLOBAL r = win::GlobalReAlloc(h, n, win::GMEM_MOVEABLE | win::GMEM_ZEROINIT);
  if (!r) return nullptr;
  return LockedPointer(r);
}

uint32_t GetFarBufferSize(const void* p) {
  win::HGLOBAL h = HandleOfPointer(p);
  return h ? win::GlobalSize(h) : 0;
}

void MoveHugeMemory(const void* source, void* destination, uint32_t n) {
  // Memory is flat here, so no range ever crosses a segment end: one
  // overlap-safe move covers every case.
  if (n == 0 || source == destination) return;
  std::memmove(destination, source, n);
}

// ---- Entry points the method layer calls ----

void* AllocFarBuffer(uint32_t n) { return AllocFar(n); }
void FreeFarBuffer(void* p) { FreeFar(p); }
void* ReallocFarBuffer(void* p, uint32_t n) { return ReallocFar(p, n); }
DataHandle AllocDataHandle(uint32_t n) { return AllocDataBlock(n); }
DataHandle ResizeDataHandle(DataHandle h, uint32_t n) { return ResizeDataBlock(h, n); }
void* LockDataHandle(DataHandle h) { return LockDataBlock(h); }
void UnlockDataHandle(DataHandle h) { UnlockDataBlock(h); }
void FreeDataHandle(DataHandle h) { FreeDataBlock(h); }
uint32_t GetDataHandleSize(DataHandle h) { return GetDataBlockSize(h); }

void* FillBytes(void* pointer, uint16_t count, uint8_t value) {
  if (pointer && count) std::memset(pointer, value, count);
  return pointer;
}

int32_t CompareBytes(const void* a, const void* b, uint32_t count) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (uint32_t i = 0; i < count; ++i) {
    if (x[i] != y[i]) return static_cast<int32_t>(x[i]) - static_cast<int32_t>(y[i]);
  }
  return 0;
}

int16_t ReadFileBytes(int16_t file, void* buffer, uint32_t* count) {
  if (*count == 0) return 1;
  if (*count > 0x7FFFFFFFu) *count = 0x7FFFFFFFu;
  win::LONG n = win::_hread(file, buffer, static_cast<win::LONG>(*count));
  if (n < 0) {
    *count = 0;
    return 0;
  }
  *count = static_cast<uint32_t>(n);
  return 1;
}

int16_t WriteFileBytes(int16_t file, const void* buffer, uint32_t count) {
  if (count == 0) return 0;
  if (count > 0x7FFFFFFFu) return -36;
  win::LONG n = win::_hwrite(file, buffer, static_cast<win::LONG>(count));
  if (n < 0) return -36;
  return static_cast<uint32_t>(n) < count ? -34 : 0;
}

}  // namespace store

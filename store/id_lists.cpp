/*
 * Edits arrays of object ids in place, with the caller holding both the buffer and its count, and
 * lends out fixed-size temporary buffers. Single additions go through AppendToIdList, which
 * applies the hook and the capacity; merging and toggling build on it, except that an empty list
 * takes a bulk copy. Page collection feeds the same append from a callback. The scratch pool is
 * one shared static state: InitScratchListPool must succeed before GetScratchList can lend
 * anything, and FreeScratchListPool ends every loan.
 */
#include "store/id_lists.h"

#include <algorithm>
#include <cstring>

#include "engine/selection_domain.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace store {

int16_t ScratchListCapacity() { return kScratchListCapacity; }

ObjectId* AllocIdList(int32_t n) {
  if (n <= 0) return nullptr;
  return static_cast<ObjectId*>(AllocFar(static_cast<uint32_t>(n) * sizeof(ObjectId)));
}

void FreeIdList(ObjectId* list) { FreeFar(list); }

void CopyIdList(ObjectId* destination, int16_t* count, const ObjectId* source, int16_t n) {
  // memmove lets the two ranges overlap. The count below takes n as given, even when negative, so
  // CopyIntoEmpty clamps it beforehand.
  if (n > 0) std::memmove(destination, source, static_cast<size_t>(n) * sizeof(ObjectId));
  if (count) *count = n;
}

ObjectId* DuplicateIdList(const ObjectId* source, int32_t n) {
  ObjectId* copy = AllocIdList(n);
  if (copy) std::memcpy(copy, source, static_cast<size_t>(n) * sizeof(ObjectId));
  return copy;
}

bool IdListContains(const ObjectId* list, int32_t count, ObjectId id) {
  return IdListIndexOf(list, count, id) >= 0;
}

int32_t IdListIndexOf(const ObjectId* list, int32_t count, ObjectId id) {
  // A null list is searched as if empty, whatever count says.
  for (int32_t i = 0; list && i < count; ++i)
    if (list[i] == id) return i;
  return -1;
}

int16_t AppendToIdList(ObjectId* list, int16_t* count, ObjectId id) {
  // The hook is asked before the capacity test, so it runs even when the list is full.
  if (!CallFilterSelectHook(id)) return 0;
  if (*count >= ScratchListCapacity()) return 0;
  list[(*count)++] = id;
  return 1;
}

int16_t AddUniqueToIdList(ObjectId* list, int16_t* count, ObjectId id) {
  // Testing for a duplicate first means the hook is not asked about an id already present.
  if (IdListContains(list, *count, id)) return 0;
  return AppendToIdList(list, count, id);
}

int16_t RemoveFromIdList(ObjectId* list, int16_t* count, ObjectId id) {
  int32_t i = IdListIndexOf(list, *count, id);
  if (i < 0) return 0;
  // With 5 ids and i = 1, the 3 ids from slot 2 move down to slot 1; for the last id the length is
  // 0.
  std::memmove(list + i, list + i + 1, static_cast<size_t>(*count - i - 1) * sizeof(ObjectId));
  --*count;
  return 1;
}

void RemoveIdsFromIdList(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n) {
  if (!list || *count <= 0) return;
  const bool same = list == ids;
  for (int16_t i = 0; i < n && *count > 0; ++i) {
    // Removing from the list itself shifts it under the reader: each step
    // then takes the current first id, so the list ends empty.
    RemoveFromIdList(list, count, same ? list[0] : ids[i]);
  }
}

namespace {
// The plain copy into an empty list, which asks no hook but still keeps to
// the capacity every list filled this way is sized for.
int16_t CopyIntoEmpty(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n) {
  // An n of 250 becomes 200 and -3 becomes 0. Duplicates within ids survive this copy, unlike in
  // the merge loop.
  int16_t k = std::min<int16_t>(std::max<int16_t>(n, 0), ScratchListCapacity());
  CopyIdList(list, count, ids, k);
  return *count;
}
}  // namespace

int16_t MergeIdLists(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n) {
  if (*count == 0) return CopyIntoEmpty(list, count, ids, n);
  for (int16_t i = 0; i < n; ++i) AddUniqueToIdList(list, count, ids[i]);
  return *count;
}

int16_t ToggleIdsInIdList(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n) {
  if (*count == 0) return CopyIntoEmpty(list, count, ids, n);
  for (int16_t i = 0; i < n; ++i) {
    // An id given twice cancels itself: toggling {7, 7} on {5} appends 7, then removes it,
    // provided the hook accepts it and there is room.
    if (!RemoveFromIdList(list, count, ids[i])) AppendToIdList(list, count, ids[i]);
  }
  return *count;
}

namespace {
struct Collector {
  ObjectId* list;
  int16_t* count;
};

int16_t CollectOne(ObjectId object, void* data) {
  auto* c = static_cast<Collector*>(data);
  auto flags = static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags));
  constexpr uint32_t kWhollyHidden = ObjectFlag::OMIT | ObjectFlag::MASK | ObjectFlag::INVISIBLE;
  // All three bits must be set to exclude an object; one with just OMIT and MASK is still
  // collected.
  if (!(flags & ObjectFlag::GROUPMEMBER) && (flags & kWhollyHidden) != kWhollyHidden)
    AppendToIdList(c->list, c->count, object);
  return *c->count < ScratchListCapacity() ? 1 : 0;
}
}  // namespace

void CollectAllPageObjects(ObjectId* list, int16_t* count) {
  *count = 0;
  ObjectId page = engine::GetCurrentMarkPage();
  if (page == 0) return;
  Collector c{list, count};
  ForEachPageObject(page, static_cast<uint16_t>(engine::GetSelectionDomainBits()), CollectOne, &c);
}

// ---- Scratch lists ----

namespace {
// Entries 0-8 keep their pointer into the block for the pool's lifetime; later ones own a buffer
// only while taken and hold null when free.
struct ScratchEntry {
  ObjectId* list;
  int16_t free;  // 1 = free
};

struct ScratchPool {
  ScratchEntry* entries = nullptr;
  ObjectId* block = nullptr;  // the buffers of entries 0-8
};

ScratchPool& Pool() {
  static ScratchPool pool;
  return pool;
}

constexpr uint32_t kListBytes = kScratchListCapacity * sizeof(ObjectId);
}  // namespace

int16_t InitScratchListPool() {
  ScratchPool& p = Pool();
  if (p.entries) return 1;
  p.entries = static_cast<ScratchEntry*>(AllocFar(kScratchListPoolSize * sizeof(ScratchEntry)));
  p.block = static_cast<ObjectId*>(AllocFar(kPreallocatedScratchLists * kListBytes));
  // Both allocations stand or fall together, since a non-null entries is the sign of a ready pool
  // everywhere else.
  if (!p.entries || !p.block) {
    FreeFar(p.entries);
    FreeFar(p.block);
    p.entries = nullptr;
    p.block = nullptr;
    return 0;
  }
  for (int i = 0; i < kScratchListPoolSize; ++i) {
    p.entries[i].list = i < kPreallocatedScratchLists ? p.block + i * kScratchListCapacity : nullptr;
    p.entries[i].free = 1;
  }
  return 1;
}

ObjectId* GetScratchList() {
  ScratchPool& p = Pool();
  if (!p.entries) return nullptr;
  for (int i = 0; i < kScratchListPoolSize; ++i) {
    ScratchEntry& e = p.entries[i];
    if (e.free != 1) continue;
    if (i >= kPreallocatedScratchLists) {
      e.list = static_cast<ObjectId*>(AllocFar(kListBytes));
      // The entry is still marked free here, so a failed allocation doesn't lose the slot.
      if (!e.list) return nullptr;
    }
    e.free = 0;
    // Nothing is cleared on reuse, so a preallocated list may still hold its last user's ids.
    return e.list;
  }
  return nullptr;
}

int16_t ReturnScratchList(ObjectId* list) {
  ScratchPool& p = Pool();
  if (!p.entries || !list) return 0;
  for (int i = 0; i < kScratchListPoolSize; ++i) {
    ScratchEntry& e = p.entries[i];
    // Free entries 0-8 still hold their pointers, so the free test is what makes a second return
    // of the same list yield 0.
    if (e.free == 1 || e.list != list) continue;
    if (i >= kPreallocatedScratchLists) {
      FreeFar(e.list);
      e.list = nullptr;
    }
    e.free = 1;
    return 1;
  }
  return 0;
}

void FreeScratchListPool() {
  ScratchPool& p = Pool();
  if (!p.entries) return;
  for (int i = kPreallocatedScratchLists; i < kScratchListPoolSize; ++i) {
    // Only lists still on loan have a buffer here; their holders' pointers are dead afterwards.
    if (p.entries[i].free != 1) FreeFar(p.entries[i].list);
  }
  FreeFar(p.block);
  FreeFar(p.entries);
  p.entries = nullptr;
  p.block = nullptr;
}

}  // namespace store

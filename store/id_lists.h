// Object-id lists: arrays of ObjectIds in far buffers, with the count kept by
// their owner beside them. Lists filled one by one hold at most
// ScratchListCapacity (200) ids, and the method layer may refuse an id
// through the FilterSelect hook. A pool of 100 scratch lists of 200 ids
// serves the engine's temporary sets.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

constexpr int16_t kScratchListCapacity = 200;
constexpr int kScratchListPoolSize = 100;
constexpr int kPreallocatedScratchLists = 9;

// The capacity of lists filled one by one (and of the selection).
int16_t ScratchListCapacity();

// A zero-filled list of n ids; null for n <= 0 or when it cannot be had.
ObjectId* AllocIdList(int32_t n);
void FreeIdList(ObjectId* list);  // null is ignored
// Copies n ids and sets *count to n when count is given.
void CopyIdList(ObjectId* destination, int16_t* count, const ObjectId* source, int16_t n);
// A new list holding a copy; null for n <= 0.
ObjectId* DuplicateIdList(const ObjectId* source, int32_t n);
bool IdListContains(const ObjectId* list, int32_t count, ObjectId id);
int32_t IdListIndexOf(const ObjectId* list, int32_t count, ObjectId id);

// Appends unless FilterSelect refuses the id or the list is full: 0 then,
// and the list is left alone.
int16_t AppendToIdList(ObjectId* list, int16_t* count, ObjectId id);
int16_t AddUniqueToIdList(ObjectId* list, int16_t* count, ObjectId id);
// Removes the first occurrence and closes the gap; 1 if removed.
int16_t RemoveFromIdList(ObjectId* list, int16_t* count, ObjectId id);
void RemoveIdsFromIdList(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n);
// Into an empty list: a plain copy of (at most ScratchListCapacity of) the
// ids, asking no hook. Otherwise each id is added unless present. The new
// count.
int16_t MergeIdLists(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n);
// Into an empty list: a plain copy as above. Otherwise each id is removed
// when present and appended (hook and capacity apply) when absent. The new
// count.
int16_t ToggleIdsInIdList(ObjectId* list, int16_t* count, const ObjectId* ids, int16_t n);

// Every object of the current page in the selection domain, group members
// and wholly hidden objects (OMIT, MASK and INVISIBLE) left out, each asked
// to FilterSelect, at most ScratchListCapacity. The list needs room for that
// many.
void CollectAllPageObjects(ObjectId* list, int16_t* count);

// ---- Scratch lists ----
int16_t InitScratchListPool();
// A free scratch list of ScratchListCapacity ids, now taken; null when all
// are taken or its buffer cannot be had.
ObjectId* GetScratchList();
// Gives a scratch list back: the preallocated ones are only marked free,
// later ones are freed. 0 when the list is not one of the pool's.
int16_t ReturnScratchList(ObjectId* list);
void FreeScratchListPool();

}  // namespace store

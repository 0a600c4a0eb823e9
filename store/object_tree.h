// The object tree: navigation, linking, the flag word, walks and bounds.
//
// Objects are linked through Child, Next and Parent. An object's own
// sub-objects (the regions of a node, the members of a group) are the
// children of a list head, and that head is the object's first child; every
// walk relies on that rule. The root (id 1) has four children: the holder of
// the cached picture, the diagram object (whose children are the pages), the
// copy-buffer head and the undo-buffer head. A page has four children: its
// own sub-object head, the node list head, the connector list head and the
// region head (kind 256).
//
// The walks copy each child chain before visiting it, so a callback may
// relink or delete the object it is given.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace store {

// ---- Navigation ----
ObjectId GetFirstChild(ObjectId id);
ObjectId GetNextSibling(ObjectId id);
ObjectId GetParent(ObjectId id);
int32_t CountChildren(ObjectId id);
// The child before the object in its parent's chain; 0 for the first child,
// for an object without parent, and for an object its parent's chain does
// not hold.
ObjectId GetPreviousSibling(ObjectId id);
bool IsChildOf(ObjectId parent, ObjectId id);

// The list heads of a page (its second, third and fourth child), and the
// second child of an object (for the root: the diagram object).
ObjectId GetNodeHeader(ObjectId page);
ObjectId GetConnectorHeader(ObjectId page);
ObjectId GetRegionHeader(ObjectId page);
ObjectId GetPageListHeader(ObjectId object);

// ---- Linking ----
constexpr int32_t kInsertFirst = -2;
constexpr int32_t kInsertLast = -1;
// Links an unlinked object under the parent: first (-2), last (-1) or after
// the parent's child whose id is given. 0 without change for a bad parent or
// position.
int16_t InsertObject(ObjectId object, ObjectId parent, int32_t position);
// A new object linked under the parent; 0 when no id can be had or the
// insertion fails (the id is then taken all the same).
ObjectId CreateChildObject(ObjectId parent, int32_t position);

// ---- Flag word ----
// Sets (set != 0) or clears the mask's bits. Whenever the result has
// INVISIBLE set, bits 0x800 and 0x400000 are cleared too. Returns 1.
int16_t SetObjectFlags(ObjectId object, uint32_t mask, int16_t set);
// The same on a record given by address: mask sign-extended, no INVISIBLE
// rule, no snapshot.
struct ObjectRecord;
void SetRecordFlags(ObjectRecord* record, int16_t mask, int16_t set);
int16_t HasAnyObjectFlag(ObjectId object, uint16_t highMask, uint16_t lowMask);

// ---- Walks ----
// The callback gets the object and the caller's data; nonzero goes on.
using ObjectWalkFn = int16_t (*)(ObjectId object, void* data);

// An id list of the children in chain order (freed with FreeIdList); count
// 0 and no list when there are none (result 1); 0 when the list cannot be
// allocated.
int16_t ListChildren(ObjectId parent, int32_t* count, ObjectId** list);
// Visits the object's sub-objects, depth first (with heads: each sub-object
// list head before its members). 0 as soon as fn returns 0, else 1.
int16_t WalkSubtree(ObjectId object, int16_t withHeads, ObjectWalkFn fn, void* data);

// ForEachPageObject flags.
constexpr uint16_t kWalkNodes = 0x1;
constexpr uint16_t kWalkConnectors = 0x2;
constexpr uint16_t kWalkNodeSubtrees = 0x4;
constexpr uint16_t kWalkConnectorSubtrees = 0x8;
constexpr uint16_t kWalkRegionList = 0x10;
int16_t ForEachPageObject(ObjectId page, uint16_t flags, ObjectWalkFn fn, void* data);
int16_t ForEachPage(ObjectWalkFn fn, void* data);
int16_t ForEachDocumentObject(int16_t objectsOnly, ObjectId firstPage, ObjectWalkFn fn,
                              void* data);

int16_t ListAllPages(int32_t* count, ObjectId** list);
int16_t ListPagesFrom(ObjectId page, int32_t* count, ObjectId** list);
int16_t ListPageNodes(ObjectId page, int32_t* count, ObjectId** list);
int16_t ListPageConnectors(ObjectId page, int32_t* count, ObjectId** list);
int16_t ListPageRegions(ObjectId page, int32_t* count, ObjectId** list);
// The records a page uses: 5 for the page and its four heads, plus its
// nodes and connectors with everything under them (heads included).
int32_t CountPageObjects(ObjectId page);

// ---- Bounds ----
int16_t GetShapeRect(ObjectId object, Rect* out);
// The same for a record given by address (one lookup serving many reads).
struct ObjectRecord;
int16_t GetRecordShapeRect(const ObjectRecord* record, Rect* out);
int16_t GetObjectExtent(ObjectId object, Rect* out);
void AccumulateObjectBounds(ObjectId object, Rect* bounds, int16_t includePages);
void GetObjectListBounds(const ObjectId* ids, int32_t count, Rect* out);

}  // namespace store

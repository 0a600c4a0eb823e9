// Taking objects out of the object tree: unlinking, freeing an object with
// its subtree and everything it owns, deleting nodes, regions and pages with
// their confirmations, hooks and effects on connectors, port nodes,
// refinements and master pages; hiding regions, making objects regions of
// a container and regions nodes again. Every field change goes through the
// object store and so records its undo snapshot; only a page deletion drops
// the undo history.
#pragma once

#include <cstdint>

#include "engine/object_paths.h"  // GetEnclosingNode
#include "store/store_types.h"

namespace engine {

// DeleteNode flags: any bit suppresses the question.
constexpr int16_t kDeleteQuiet = 0x1;
constexpr int16_t kDeleteKeepBoundaryConnector = 0x40;

int16_t UnlinkObject(store::ObjectId object);
// Position: -2 first child, -1 last, else after that sibling.
int16_t MoveObjectInTree(store::ObjectId object, store::ObjectId parent, int32_t position);
int16_t DeleteObjectTree(store::ObjectId object);
// Frees this record only: not unlinked, children untouched.
int16_t DiscardObject(store::ObjectId object);
int16_t FreeObject(store::ObjectId object, int16_t withSubtree);
int16_t FreeObjectData(store::ObjectId object);

// 1 deleted (or a kept port node, or a node without parent), 0 refused or
// failed.
int16_t DeleteNode(store::ObjectId node, int16_t flags);
int16_t DeleteRegion(store::ObjectId region, int16_t quiet);
// Deletes a page with its contents (and, with subpages, its subpages).
// 1 deleted, 0 cancelled.
int16_t DeletePage(store::ObjectId page, int16_t confirm, int16_t withSubpages);
void DeleteConnectorList(const store::ObjectId* list, int16_t count);

// Hides (OMIT and MASK) or shows the region list of each object.
void SetRegionsHidden(const store::ObjectId* list, int16_t count, int16_t hide);
// Commands 171 Hide Regions and 172 Show Regions (the command table's
// handler); 1.
int16_t HideRegionsCommand(uint16_t command);

// Makes each object a region of the container; without a container the
// user picks one. 1 done, 0 nothing picked.
int16_t ContainObjectsInRegion(store::ObjectId container, int16_t count,
                               const store::ObjectId* objects);
int16_t RegionToNode(store::ObjectId region);
void RegionsToNodes(store::ObjectId object);

int16_t IsInsideContainer(store::ObjectId object, store::ObjectId container);
store::ObjectId GetOtherConnectorEnd(store::ObjectId node, store::ObjectId connector);
int16_t FreeCachedPicture(store::ObjectId root);
// Gives scratch lists back to the pool (count 1 to 8).
void ReleaseScratchLists(int16_t count, store::ObjectId* const* lists);

// Gives the text editor the object code's services it uses: deleting a
// node quietly, picking a text's destination, and the selection. Called at
// start-up.
void InstallObjectTextServices();

// The engine switches: deleting a port node may delete its boundary
// connector (on at start), and port nodes may be kept on deletion (off).
void SetDeleteAttachedConnectors(int16_t on);
int16_t GetDeleteAttachedConnectors();
void SetKeepPortNodes(int16_t on);
int16_t GetKeepPortNodes();
// While a whole diagram is discarded ids stay marked and links and text
// references are left alone.
void SetBulkDiscardMode(int16_t on);
int16_t GetBulkDiscardMode();

}  // namespace engine

// Refining a coarse node: the detail drawn on its subpage comes back onto
// the node's page, the hidden cross connectors become the visible arrows
// between the returned nodes and their neighbours, and the coarse arrows,
// port nodes, port arrows and the subpage go. The inverse of decomposing.
#pragma once

#include <cstdint>

#include "store/store_types.h"
#include "store/undo.h"

namespace engine {

// One hierarchy operation that either completes or leaves the document as
// it found it: the undo mark set on construction is rolled back by Fail and
// given up when the holder goes. Works inside a command's undo step and
// with recording off.
class HierarchyChange {
 public:
  HierarchyChange() : started_(store::SetUndoMark(&mark_)) {}
  ~HierarchyChange() {
    if (started_) store::ReleaseUndoMark(&mark_);
  }
  HierarchyChange(const HierarchyChange&) = delete;
  HierarchyChange& operator=(const HierarchyChange&) = delete;
  bool Started() const { return started_ != 0; }
  // Rolls everything since the mark back; 0, the failed operation's result.
  int16_t Fail() {
    if (started_) store::RollBackToUndoMark(&mark_);
    return 0;
  }
  // 1, the completed operation's result.
  int16_t Done() const { return 1; }

 private:
  store::UndoMark mark_{};
  int16_t started_;
};

// Folds the coarse node's subpage back onto its page. Any failure shows
// its message and puts the document back as it was before the call; 1 done.
int16_t RefineNode(store::ObjectId page, store::ObjectId node);

// The subpage's nodes that are not port nodes, into the list (capacity
// 200). 0 when a port node stands for a node that does not lie on the page,
// or when the list would overflow.
int16_t CollectSubpageNodes(store::ObjectId nodeHeader, store::ObjectId page, int16_t* count,
                            store::ObjectId* list);

// Sorts the subpage's connectors: those between nodes of the detail are
// inner; a port arrow (one with a cross link) goes to portArrows with its
// cross connector at the same index of cross. Connectors at a region of a
// port node, and port arrows without a cross link, are passed over. 0 when
// a port arrow is itself hidden (a deeper decomposition hides it) or a list
// would overflow.
int16_t ClassifySubpageArrows(store::ObjectId connectorHeader, int16_t* innerCount,
                              store::ObjectId* inner, int16_t* crossCount, store::ObjectId* cross,
                              store::ObjectId* portArrows);

// 1 when an end of the connector lies on a region of a port node.
int16_t IsAttachedToPortRegion(store::ObjectId connector);
// 1 when an end node of the connector is a port node.
int16_t TouchesPortNode(store::ObjectId connector);

// For each connector of the header with a cross link that joins a coarse
// node to a port node, the first port node in the coarse node's refinement
// that stands for that port node stands for the port node's rep instead.
int16_t RetargetNestedPortNodes(store::ObjectId connectorHeader);

// Each cross connector takes the look of its port arrow and becomes
// visible (INVISIBLE only when the port arrow carries one of the flags
// 0x8F), its orientation turned to run like the port arrow; one whose end
// node does not lie on the page is deleted. 1.
int16_t RevealCrossConnectors(store::ObjectId page, int16_t count, const store::ObjectId* cross,
                              const store::ObjectId* portArrows);

// Deletes every connector of the page whose coarse link is the subpage;
// "Unable to remove coarse arrows." and 0 when one cannot be deleted.
int16_t RemoveCoarseArrows(store::ObjectId page, store::ObjectId subpage);

// Shows a refine failure by its message number.
void ShowRefineError(uint16_t message);

}  // namespace engine

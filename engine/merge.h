// Merging nodes of a page into a target node: their arrows move to the
// target or join parallel arrows it already has, their regions and
// (optionally) their texts move to it, and the merged nodes are deleted.
#pragma once

#include <cstdint>

#include "store/object_table.h"  // ConnectorData
#include "store/store_types.h"

namespace engine {

// Merges the nodes into the target. The target itself and nodes of other
// pages are left out of the list. Any failure, or a veto of the hooks,
// puts the document back as it was before the call (0); 1 done, the target
// then the only selected object.
int16_t MergeNodes(store::ObjectId page, const store::ObjectId* nodes, int16_t count,
                   store::ObjectId target, int16_t mergeText, int16_t mergeConnectorText);

// The connectors with one end in the merged set move that end to the target
// (unless they join a parallel arrow of the target, which then takes their
// text with mergeConnectorText). 0 on the hook's veto, a full list or a
// failed text merge.
int16_t RedirectMergedArrows(store::ObjectId page, const store::ObjectId* nodes, int16_t count,
                             store::ObjectId target, int16_t mergeConnectorText);
// The connectors inside the merged set that survive it (one end on a region
// of a merged node) become the target's, or join a parallel arrow of it.
int16_t RedirectInternalArrows(store::ObjectId page, const store::ObjectId* nodes, int16_t count,
                               store::ObjectId target, int16_t mergeConnectorText);

// The first candidate that runs parallel to a boundary connector of the
// merged set (direction 1: its source lies in the set) once that connector
// ends at the target: same far end, heads the same way. byEndNode compares
// the candidates' source end nodes with the target instead of their source
// end objects.
store::ObjectId FindParallelBoundaryArrow(int16_t direction, const store::ConnectorData& data,
                                          const store::ObjectId* candidates, int16_t count,
                                          store::ObjectId target, int16_t byEndNode);
// The first candidate with the same two end objects and heads (either way
// round).
store::ObjectId FindParallelArrow(const store::ConnectorData& data, const store::ObjectId* candidates,
                                  int16_t count);

// Each merged node with regions is moved onto the target's centre and its
// regions become the target's, keeping their places relative to it.
void MoveRegionsToTarget(const store::ObjectId* nodes, int16_t count, store::ObjectId target);
// Appends the texts of the objects to the target's, a carriage return
// between texts; the text children follow. 0 when a text child cannot
// follow or the result would pass the target's maximum text length (the
// target's text is then as before).
int16_t MergeObjectTexts(const store::ObjectId* objects, int16_t count, store::ObjectId target);
// The text children of the object's text become the target's (a reference
// to the target itself is removed when the target is a text child). 0 when
// such a reference cannot be removed.
int16_t TransferTextChildren(store::ObjectId object, store::ObjectId target);
// On the page, each port node that stands for one of the nodes stands for
// the target instead.
void RetargetPortNodeReps(store::ObjectId page, const store::ObjectId* nodes, int16_t count,
                          store::ObjectId target);

}  // namespace engine

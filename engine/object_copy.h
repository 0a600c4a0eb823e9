// Copying objects: one record with everything it owns, a whole subtree, and
// a group of nodes with the connectors among them re-aimed at the copies.
// A copy that fails part-way is deleted; nothing half-made stays behind.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The copy of the object and all its descendants, inserted under the new
// parent at the position (-2 first, -1 last, else after that sibling); 0 on
// failure.
store::ObjectId CopyObjectTree(store::ObjectId object, store::ObjectId parent, int32_t position);
// Copies the record and duplicates what the source owns into the
// destination. The links that must stay unique are dropped. 0 when a
// duplication failed (the destination then owns only what was duplicated).
int16_t CopyObjectContents(store::ObjectId source, store::ObjectId destination);
// The source block's text without its text references into the destination
// block. 0 when memory fails (the destination keeps its text).
int16_t CopyTextWithoutReferences(store::BlockHandle source, store::BlockHandle destination);

// Copies the nodes (under the node header), the inner connectors and the
// further connectors (under the connector header), replacing each id in
// the lists by its copy's, and re-aims copied connector ends that lay on a
// source node (or inside one) at the copy. The further list loses its
// INVISIBLE connectors first (furtherCount is updated). 0 after message 170.
int16_t DuplicateObjectGroup(store::ObjectId nodeHeader, store::ObjectId connectorHeader,
                             int16_t nodeCount, store::ObjectId* nodes, int16_t innerCount,
                             store::ObjectId* inner, int16_t* furtherCount,
                             store::ObjectId* further);
// Re-aims one end (0 source, 1 destination) of a copied connector that lies
// on or inside `sourceNode` at the same place in copies[index].
void RemapConnectorEnd(store::ObjectId connector, int16_t end, store::ObjectId sourceNode,
                       int16_t index, const store::ObjectId* copies);

}  // namespace engine

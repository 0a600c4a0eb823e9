// Regions: sub-objects of a node, region or connector that move and are
// deleted with their container and whose connectors count as the
// container's node's. Each object's regions hang under its region-list
// header, the object's first child.
#pragma once

#include <cstdint>
#include <vector>

#include "store/object_fields.h"
#include "store/store_types.h"

namespace engine {

// The object's region-list header, made (with empty recent-object slots)
// when it has none; 0 with a message when it cannot be made.
store::ObjectId GetOrCreateRegionList(store::ObjectId object);

// Makes the object a region of the container. Refused (0) for a coarse,
// attached or port node, a node with connectors under a connector, a
// container that is the object or lies inside it, an object of another
// page, and on the hook's veto; any failure leaves the tree as it was.
// 1 done.
int16_t MakeRegion(store::ObjectId object, store::ObjectId container);

// Port nodes in the refinements at the far ends of the object's connectors
// that stand for the old node stand for the new one, and the cross
// connectors at them follow. Without whole only the port nodes owned by
// those connectors change. Each changed field is logged (object, field,
// value before) when a log is given, for a caller that may go back.
struct FieldChange {
  store::ObjectId object;
  store::ObjectField field;
  int32_t before;
};
void RetargetPortNodes(store::ObjectId oldNode, store::ObjectId newNode, store::ObjectId object,
                       int16_t whole, std::vector<FieldChange>* log = nullptr);

// Where an object hangs, so that a failed operation can put it back
// exactly: its parent, the sibling before it (0: first), its kind and node
// state and the parent's four recent-object slots.
struct ObjectPlace {
  store::ObjectId object, parent, before;
  int32_t kind, nodeState;
  int32_t recent[4];
};
ObjectPlace PlaceOf(store::ObjectId object);
// Puts objects back in the reverse of the order they were taken, so that
// each one's sibling before it is already in place.
void RestorePlaces(const std::vector<ObjectPlace>& places);

}  // namespace engine

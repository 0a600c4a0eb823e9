// Groups: a group node holds grouped nodes as its members; each member and
// everything below it carries GROUPMEMBER. The members are the regions of
// the group node, so they move, scale and delete with it. The collections
// here find the objects that move or scale along with a set of nodes; the
// commands make and dissolve groups and step from member to member while
// their texts are edited.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace engine {

// Every descendant of the listed objects (not the listed objects
// themselves) that is not already a group member, in walk order, appended
// to out. 1; 0 when the list is empty.
int16_t CollectSubtrees(const store::ObjectId* list, int32_t count,
                        std::vector<store::ObjectId>* out);

// The group members (GROUPMEMBER set) among the descendants of the listed
// objects, in walk order, appended to out. 0 only when count is 0.
int16_t CollectGroupMembers(const store::ObjectId* list, int32_t count,
                            std::vector<store::ObjectId>* out);

// Grows the rectangle by the object's extent; an empty rectangle becomes
// the extent. Objects without a shape leave it as it is.
void AddObjectExtent(store::ObjectId object, store::Rect* rect);

// Make Group (166): the selected nodes (no connectors, coarse or port
// nodes, no regions; at least two) become the members of a new group node
// around them, which is then the only selected object. One undo step; a
// failure leaves the page as it was. 1 when a group was made.
int16_t MakeGroup();
// Unmake Group (167): the one selected group node lets its members go (a
// nested group keeps its own), they become the selection, the first of
// them current, and the group node is deleted. One undo step; a refusal
// puts everything back. 1 when the group was dissolved.
int16_t Ungroup();

// The first object of the group's subtree, in walk order, that is neither
// a group node nor masked; 0 when none.
store::ObjectId FirstGroupMember(store::ObjectId group);
// In text mode, with a group member current: the next (previous) object of
// its enclosing node's subtree that is neither a group node nor masked
// becomes current. 1 when it moved; 0 outside text mode, off a member, or
// at the end.
int16_t NextGroupMember();
int16_t PreviousGroupMember();

// Commands 166 Make Group, 167 Unmake Group and 253 (whichever of the two
// the menu state enables, Make Group first). 0.
int16_t HandleGroupCommand(uint16_t command);

}  // namespace engine

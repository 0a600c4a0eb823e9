// Groups: a group node holds grouped nodes as its members; each member and
// everything below it carries GROUPMEMBER. The collections here find the
// objects that move or scale along with a set of nodes.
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

}  // namespace engine

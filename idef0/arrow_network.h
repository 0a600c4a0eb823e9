// The arrow network's stored records: the network item on its root end
// point and the root link every member arrow carries.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

constexpr store::AttributeTag kItemNetworkRootLink = 63498;  // 4 bytes: the root
constexpr store::AttributeTag kItemArrowNetwork = 63499;

// 1 with the root when the arrow carries a whole root link.
int16_t GetNetworkRoot(ObjectId arrow, ObjectId* root);

// 1 with the label attached to the arrow's network on the segments reached
// from that end point of a member arrow; 0 when none.
int16_t FindSegmentLabel(ObjectId arrow, ObjectId end_point, ObjectId* label);

}  // namespace idef0

// ICOM lists and codes: the arrows at a box by side, numbered I1, C2..., and the code labels of boundary port nodes.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// The port node's ICOM code label (region 109); 0 when it has none.
ObjectId GetIcomCodeLabel(ObjectId port_node);

}  // namespace idef0

// An inserted IDEF0 page taken into the hierarchy under a node number, or left as a hierarchy of its own.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

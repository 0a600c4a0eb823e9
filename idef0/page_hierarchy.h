// The page hierarchy kept in node-number order, and the parent diagrams and raised labels built over it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

// Tunnelled arrow ends: the symbol at a box or at an open boundary end, and what it does to the decomposition.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

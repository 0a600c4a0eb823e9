// Ports on the sides of boxes and the connection of arrows to them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;


}  // namespace idef0

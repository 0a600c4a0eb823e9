// Push Down: selected boxes become the decomposition of a new box.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

// The bends that the arrows of one network share follow a dragged bend of any of them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

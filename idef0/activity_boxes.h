// Activity boxes: placement, numbering and reference labels.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;


}  // namespace idef0

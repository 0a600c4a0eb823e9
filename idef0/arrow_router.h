// Automatic routing of arrows around the page's boxes, the deferred rebuild queue and the page's arrow curvature.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;


}  // namespace idef0

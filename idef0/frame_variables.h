// The diagram form's fields: the values of the frame text variables for each page.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

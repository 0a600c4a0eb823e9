// Texts linked to each other (a child page's boundary label and the parent's arrow label) carry one text.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

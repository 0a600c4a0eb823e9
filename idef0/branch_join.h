// Forks and merges of arrows: Branch, Join and Link Arrows make an arrow that shares its trunk with another.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

// The ids of objects that entered the document from a file or the clipboard, and the method data rewritten to them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

}  // namespace idef0

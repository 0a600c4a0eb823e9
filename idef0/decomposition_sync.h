// Decompositions kept in step with their parent boxes: the port nodes of a
// child page that stand for the arrows at the box.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

// 1 with the port node of the page whose owned arrow starts or ends at the
// end object; 0 when none does.
int16_t FindPortNodeByArrowEnd(ObjectId page, ObjectId end_object, ObjectId* port);

}  // namespace idef0

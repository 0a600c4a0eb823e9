// The method layer's object event services that are not built yet; each
// keeps the least body that leaves its callers sound until the object hooks
// arrive (object_hooks_seams.cpp).
#pragma once

#include "store/store_types.h"

namespace method {

// After an object's text changed: carries it along the object's text links
// to the objects that share it. Nothing yet: no object has text links until
// the decomposition code makes them.
void PropagateObjectText(store::ObjectId object);

}  // namespace method

// What the event hooks' two files share.
#pragma once

#include "store/store_types.h"

namespace method {

// The point of the last mouse message in page coordinates, snapped to the
// grid as the engine's own mouse-up is.
void LastMousePoint(store::FixedCoord* x, store::FixedCoord* y);

}  // namespace method

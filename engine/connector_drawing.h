// Drawing a connector's route as a shape: the routed connector (shape 20)
// and the arc connectors (21, 22) traced with the normal drawing callbacks,
// or with the outline callbacks when only the frame is wanted.
//
// The connector geometry that traces routes arrives later; until then these
// draw nothing.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// 1 when the connector was traced.
int16_t DrawRoutedConnectorShape(store::ObjectId connector, int16_t frameOnly);
int16_t DrawArcConnectorShape(store::ObjectId connector, int16_t frameOnly);

}  // namespace engine

#include "engine/connector_drawing.h"

namespace engine {

// Connector routes are traced once the connector geometry exists.
int16_t DrawRoutedConnectorShape(store::ObjectId, int16_t) { return 0; }
int16_t DrawArcConnectorShape(store::ObjectId, int16_t) { return 0; }

}  // namespace engine

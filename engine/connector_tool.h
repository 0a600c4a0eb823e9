// Drawing a connector with the Arrow tools: pressed on a node or region,
// the user draws the connector vertex by vertex with rubber-band lines
// until a release over another node or region; drawn from (or to) one of
// several selected objects, it fans out into one connector per selected
// object.
#pragma once

#include "store/store_types.h"

namespace engine {

// The most points a drawn connector keeps: its start and 60 vertices.
constexpr int16_t kMaxDrawnConnectorPoints = 61;

// Draws a connector on the page from the node or region under the cursor
// of the last message, with the current connector settings. The new
// connector; 0 when nothing lay under the press, when the user cancelled
// (Escape, the right button) and after a fan-out (whose connectors are
// made, none of them returned).
store::ObjectId DrawConnectorInteractively(store::ObjectId page);

}  // namespace engine

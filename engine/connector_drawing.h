// Drawing a connector's route as a shape: the routed connector (shape 20)
// and the arc connectors (21, 22), and the crossings of routed connectors
// computed once per paint for their bridge hops.
//
// Routing, bridges and heads arrive with the connector geometry; until then
// a routed connector is traced as the polyline of its route and an arc
// connector as the quarter of its ellipse, without heads or bridges.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// 1 when the connector was traced.
int16_t DrawRoutedConnectorShape(store::ObjectId connector, int16_t frameOnly);
int16_t DrawArcConnectorShape(store::ObjectId connector, int16_t frameOnly);

// The crossings of a routed connector with the other connectors inside the
// paint rectangle, kept until DropCrossingCache.
void BuildCrossingCache(store::ObjectId connector, const store::Rect* paint);
void DropCrossingCache();

}  // namespace engine

// Push Down: selected boxes become the decomposition of a new box.
//
// The selected objects move onto the child page of a new activity box that
// takes their place; arrows crossing the selection's border end at ports of
// the new box on the parent page and continue from the child page's
// boundary ports to the objects they served, and arrow labels stay on the
// segments they named.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// Command 10700 on the selection of the current page (more than one
// object). 1.
int16_t PushDown();
// 1 while Push Down restructures the page (the router leaves its arrows
// alone meanwhile).
int16_t IsPushDownActive();

// For x and for y: the midpoint between the smallest and the largest centre
// coordinate of the listed objects; both 0 for an empty list.
void SelectionCentre(int16_t count, const ObjectId* selection, FixedCoord* x, FixedCoord* y);
// Keeps the segment from point to next orthogonal at a port: when it is at
// least as wide as high the point takes the end point's x, otherwise its y.
// 1 when the point changed.
int16_t AlignPointToNeighbour(store::RoutePoint* point, const store::RoutePoint* next,
                              const store::RoutePoint* end);

}  // namespace idef0

// The bends that the arrows of one network share follow a dragged bend of any of them.
//
// The engine reports a dragged bend twice (where it was, where it went) and
// then asks the route hook to adjust the dragged arrow's route. While right
// angles are locked, every other member of the arrow's network that had a
// bend at the old place gets it at the new one, its neighbours straightened.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

// The OnVertexMoved hook: the dragged vertex's position before the drag.
// The OnSegmentVertexMoved hook: its position after the drag. Both 1.
int16_t OnVertexMoved(int16_t vertex, FixedCoord* point);
int16_t OnSegmentVertexMoved(int16_t vertex, FixedCoord* point);
// The AdjustConnectorRoute hook: queues the arrow's network for a rebuild
// and, with right angles locked after a reported drag, moves the shared bend
// of the other members. Clears the drag record. 1.
int16_t AdjustArrowRoute(ObjectId arrow, int16_t* count, FixedCoord* points);

// A dragged vertex as the two hooks report it: index (2 per point, -1 for
// none), its place before and after the drag, and whether each was reported.
struct DraggedVertex {
  int16_t index = -1;
  RoutePoint before{};
  RoutePoint after{};
  int16_t beforeReported = 0;
  int16_t afterReported = 0;
};
// The record the hooks have filled since the last route adjustment.
const DraggedVertex& CurrentDraggedVertex();

// Moves the first interior bend of every other member of the arrow's
// network that lies on the dragged bend's old place (whole points) to its
// new place, straightening around it.
void FollowSharedVertex(ObjectId arrow, const DraggedVertex& drag);
// Puts right angles back around interior vertex `vertex` of the points,
// already moved from `before` to its new place; the end points stay.
void StraightenAroundVertex(int16_t count, RoutePoint* points, int16_t vertex, const RoutePoint& before);

}  // namespace idef0

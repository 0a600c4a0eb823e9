// Orthogonal routes: a locked routed connector keeps horizontal and vertical
// segments. After each kind of edit the repair moves the points the user did
// not touch, then merges points between segments of one direction.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The direction class of a segment: mostly vertical, or mostly horizontal
// (a 45-degree or zero-length segment included).
constexpr int16_t kSegmentVertical = 1;
constexpr int16_t kSegmentHorizontal = 666;

// The kinds of edit the repair is told about.
enum RouteEdit : int16_t {
  kRouteVertexMoved = 1,     // handle 2k, point: the vertex's previous place
  kRouteVertexInserted = 2,  // handle 2k + 1: the new vertex is point k + 1
  kRouteVertexDeleted = 3,
  kRouteRebuilt = 4,
  kRouteEndMoved = 5,        // point: the end's previous place
  kRouteEndDropped = 6,      // on one of its own end objects
  kRouteEndAttached = 7,     // to a new object
};

int16_t GetSegmentDirection(const store::RoutePoint& a, const store::RoutePoint& b);

// Repairs a locked routed connector's route after an edit of the kind; other
// connectors are left alone. 0 when the connector has no route, else 1.
int16_t StraightenConnectorRoute(store::ObjectId connector, int16_t kind, int16_t handle,
                                 const store::RoutePoint* point);

void AlignMovedVertex(store::ObjectId connector, int32_t count, store::RoutePoint* points,
                      int16_t handle, const store::RoutePoint* previous);
int16_t AlignInsertedVertex(store::ObjectId connector, int32_t count, store::RoutePoint* points,
                            int16_t handle);
// Squares every slanted segment from the source end on; point 0 never
// moves. 1 when a segment changed (and for fewer than 3 points), else 0.
int16_t AlignRouteSegments(store::ObjectId connector, int32_t count, store::RoutePoint* points,
                           const store::RoutePoint& reference);
int16_t IsRouteOrthogonal(int32_t count, const store::RoutePoint* points);
// Every coordinate to the nearest whole page unit, halves upward.
void SnapRouteToUnits(int32_t count, store::RoutePoint* points);
// Drops each point between two segments of one direction class; the new
// count, the points compacted in place.
int32_t MergeCollinearPoints(int32_t* count, store::RoutePoint* points);

}  // namespace engine

// Forks and merges of arrows: Branch, Join and Link Arrows make an arrow that shares its trunk with another.
//
// The arrow made from an existing (base) arrow is a connector of its own
// that shares one end point with the base arrow; the arrow network records
// the stretch they run along together.
#pragma once

#include <cstdint>
#include <vector>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

// The end points (ports) at the arrow's tail and head: with the arrowhead at
// the destination only, the tail is the source end; with any other head code
// the two are swapped. 0 when the arrow has no such end.
ObjectId GetArrowTailEnd(ObjectId arrow);
ObjectId GetArrowHeadEnd(ObjectId arrow);

// 1 when both arrows leave their source boxes on the same side and enter
// their destination boxes on the same side.
int16_t SameSideShape(ObjectId base, ObjectId arrow);

// A new arrow from the base arrow's tail end point to the port (branch), or
// from the port to the base arrow's head end point (join), with the base
// arrow's heads and curvature, routed after it and joined to its network.
// The new arrow, or 0 when the grammar refused it (it is deleted again).
ObjectId CreateBranchArrow(ObjectId page, ObjectId tail_end, ObjectId port, ObjectId base);
ObjectId CreateJoinArrow(ObjectId page, ObjectId port, ObjectId head_end, ObjectId base);

// The route of a branch shaped after the base route (whole points, collinear
// points merged) to the new end: it follows the base path and then runs
// parallel to it to the end. A join's route from the new start repeats the
// base pieces until one reaches the base path, then ends on the base route's
// last point. Empty when the base route has fewer than 2 points.
std::vector<RoutePoint> ShapeBranchRoute(std::vector<RoutePoint> base, RoutePoint end);
std::vector<RoutePoint> ShapeJoinRoute(std::vector<RoutePoint> base, RoutePoint start);

// The commands Branch (Ctrl+Y), Join (Ctrl+J) and Link Arrows on the current
// object: nothing unless it is an arrow; the user picks the box or label
// (Branch, Join) or the arrow to connect to (Link); Esc cancels.
int16_t BranchCommand(ObjectId current);
int16_t JoinCommand(ObjectId current);
int16_t LinkArrowsCommand(ObjectId current);

}  // namespace idef0

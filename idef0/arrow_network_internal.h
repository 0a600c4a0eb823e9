// What the two halves of the arrow network share: the stored record read
// and written whole, snapped geometry, and walks over the segments.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"

namespace idef0::network_detail {

// Points that enter a network go to the nearest whole point, halves up.
RoutePoint SnapPoint(RoutePoint point);
bool SamePoint(const RoutePoint& a, const RoutePoint& b);
// 1 toward larger x, 2 smaller x, 3 larger y, 4 smaller y (and no length),
// 0 oblique.
int16_t DirectionCode(const RoutePoint& a, const RoutePoint& b);

// The root's whole record; false when it holds none or a malformed one.
bool ReadNetwork(ObjectId root, NetworkRecord* out);
bool StoreNetwork(ObjectId root, const NetworkRecord& record);
// The arrow's route snapped to whole points; false without a route.
bool ReadSnappedRoute(ObjectId arrow, std::vector<RoutePoint>* out);
// The objects the arrow's ends are attached to (its ports).
bool ArrowEndPoints(ObjectId arrow, ObjectId* source, ObjectId* destination);
// The object's centre snapped to whole points.
bool SnappedCentre(ObjectId object, RoutePoint* out);
// The connectors attached to an end point.
std::vector<ObjectId> ArrowsAt(ObjectId end_point);

// The place of the point on a path: the first piece it lies beside (the
// point moved onto it), that piece's first index and the offset along it.
bool PlaceOnPath(const std::vector<RoutePoint>& points, FixedCoord* x, FixedCoord* y,
                 int16_t* point, int32_t* offset);
// Whether the end object's centre lies on the path.
bool ObjectOnPath(ObjectId object, const std::vector<RoutePoint>& points);

std::vector<NetworkLabelRecord> LabelsOf(const NetworkRecord& record);
// The segments from the rows of `from` to a segment with a row for `to`,
// depth first in list order, each segment once; empty when there is none.
std::vector<int16_t> SegmentPath(const NetworkRecord& record, ObjectId from, ObjectId to);

// Takes the attach point's label off its arrow (the label objects' side).
void DetachLabelObjects(ObjectId attach_point);
// Moves the attach point to the place when it is elsewhere and lays its
// squiggle again.
void MoveAttachPoint(ObjectId attach_point, FixedCoord x, FixedCoord y);

}  // namespace idef0::network_detail

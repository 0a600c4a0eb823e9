// Whether a point lies on a drawn path or inside a curved shape: the one
// line-hit routine that hit testing, picking and the selection rules share.
//
// The tolerance of a path is its hit width: the larger of the line thickness
// and 1/16 inch, both measured in device pixels of the active page window
// and converted back to page units, so that a thin line stays as easy to hit
// at every zoom. A point hits a path when its perpendicular foot on one of
// the path's segments lies within that segment and is at most half the hit
// width from the point.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// The hit width, in page units, of a line of the given thickness (field 15;
// the standard hairline 0x4000 counts as 0). Without an active page window
// the page is taken at 100 percent on a 96 dpi screen.
int16_t HitWidthForThickness(store::FixedCoord thickness);

// 1 when (x, y) lies within `halfWidth` of the segment a-b, its foot on the
// segment (a zero-length segment is hit within halfWidth of its point).
int16_t PointNearSegment(double x, double y, double ax, double ay, double bx, double by,
                         double halfWidth);

// 1 when (x, y) lies within halfWidth of one of the count - 1 segments.
int16_t PointNearPolyline(const win::POINT* points, int32_t count, int16_t x, int16_t y,
                          double halfWidth);

// Even-odd test: the segment from (x, y) to (farX, farY) crosses the closed
// polygon's edges an odd number of times.
int16_t PointInPolygon(const win::POINT* points, int32_t count, int16_t x, int16_t y,
                       int32_t farX, int32_t farY);

// 1 when (x, y) lies inside the ellipse of the given centre and full axes
// (all FixedCoord).
int16_t PointInEllipse(store::FixedCoord centerX, store::FixedCoord centerY,
                       store::FixedCoord height, store::FixedCoord width, store::FixedCoord x,
                       store::FixedCoord y);

// The points of a connector's route (field 23), rounded to page units; at
// most `capacity`. Their number.
int32_t GetRoutePoints(store::ObjectId connector, win::POINT* out, int32_t capacity);
// The rectangle of the ellipse a quarter-arc connector (shapes 21, 22) is a
// quarter of, and the quarter's start angle (clockwise from twelve o'clock),
// as the connector is drawn (GetArcGeometry). 0 without three route points.
int16_t GetArcEllipseRect(store::ObjectId connector, store::Rect* out, int16_t* start = nullptr);

// 1 when the point lies within half the object's hit width of its path:
// the outline of a polygon or polyline (field 21), the route of a routed
// connector, or, for the arc connectors 21 and 22, the ring between the
// arc's ellipse shrunk and grown by half the hit width.
int16_t PointOnPath(store::ObjectId object, int16_t x, int16_t y);

}  // namespace engine

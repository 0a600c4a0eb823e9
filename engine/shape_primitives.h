// Shape primitives the shape drawing and the polygon code use: mapping a
// point between rectangles, the bounds, scaling and transformation of point
// lists and rectangles, drawing outline polygons, polylines, quarter arcs,
// arcs, pies and wedges, and pen moves that a polygon recording can take
// instead of the device.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/geometry.h"
#include "store/store_types.h"

namespace engine {

// v = (v - source top) x destination height / source height + destination
// top, and h likewise; 32-bit products and quotients truncating toward 0; a
// source height or width of 0 counts as 1.
void MapPointBetweenRects(store::Point* point, const store::Rect* source,
                          const store::Rect* destination);

// The bounding box of `count` points: width and height at least 1/8192 page
// unit, centre (least + greatest) >> 1. Count 0 leaves the outputs as they
// are. Result 1.
int16_t ComputePointListBounds(int32_t count, const store::RoutePoint* points,
                               store::FixedCoord* width, store::FixedCoord* height,
                               store::FixedCoord* centerX, store::FixedCoord* centerY);

// For every point: x = FixedMultiply (x factor, x) when the factor is not 0,
// then x -= x offset when it is not 0; y likewise. A null list does nothing.
// Result 1.
int16_t TransformPointList(store::DataHandle list, store::ScaleFactor xFactor,
                           store::ScaleFactor yFactor, store::FixedCoord xOffset,
                           store::FixedCoord yOffset);

// The platform polygon (polyline) function over the (size - 10) / 4 points of
// a PolygonRecord. Nothing for a null or malformed record.
int16_t DrawPolygonRecord(win::HDC dc, store::BlockHandle polygon);
int16_t DrawPolylineRecord(win::HDC dc, store::BlockHandle polygon);

// A pie (the object has a fill) or an arc over rect from start + 270 degrees
// for `sweep` degrees. Result 1.
int16_t DrawWedge(store::ObjectId object, win::HDC dc, const store::Rect* rect, int16_t start,
                  int16_t sweep);

// Angles run clockwise from 12 o'clock. A negative sweep moves the start
// back by it. Only starts of 0, 90, 180 and 270 draw: the quarter of the
// ellipse from that angle (an arc when the rectangle is more than 2 units
// wide and high, else a straight line between the quarter's end points).
// 1 when something was drawn.
int16_t DrawQuarterArc(win::HDC dc, const store::Rect* rect, int16_t start, int16_t sweep);
// The arc (or pie when filled) of the ellipse from start for sweep degrees,
// clockwise from 12 o'clock.
int16_t DrawArcOrPie(win::HDC dc, const store::Rect* rect, int16_t start, int16_t sweep,
                     int16_t filled);

// Rounds the FixedCoord point to whole units; while a polygon is recorded
// the point is appended to it, otherwise the drawing context's pen moves
// (draws) there.
void MoveToFixed(const store::RoutePoint& point);
void LineToFixed(const store::RoutePoint& point);

int16_t PointsEqual(store::Point a, store::Point b);
// Each value times a 16.16 factor.
void ScaleRect(store::ScaleFactor factor, store::Rect* rect);
// ScaleRect, and a side that became 0 long is made 1 unit.
void ScaleTextFrame(store::ScaleFactor factor, store::Rect* rect);
// The same operation as TransformPointList, under the name the resize code
// uses.
inline int16_t ScaleAndShiftPoints(store::DataHandle list, store::ScaleFactor xFactor,
                                   store::ScaleFactor yFactor, store::FixedCoord xShift,
                                   store::FixedCoord yShift) {
  return TransformPointList(list, xFactor, yFactor, xShift, yShift);
}
// Scales the polygon's bounds and maps every point into the new bounds.
void ScalePolygon(store::ScaleFactor factor, store::BlockHandle polygon);
// One 32-bit field times the factor, written back (undo recorded).
void ScaleObjectField(store::ObjectId object, int32_t field, store::ScaleFactor factor);

}  // namespace engine

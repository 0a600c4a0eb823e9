// Shape primitives the shape drawing and the polygon code use: mapping a
// point between rectangles, the bounds and transformation of point lists,
// and drawing outline polygons, polylines and wedges.
//
// The drawing-resource code that owns these arrives with the renderer; the
// bodies here already follow the contract its callers rely on.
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

}  // namespace engine

// Selection handles: the small squares at the corners, sides and vertices
// of selected objects, drawn by inversion so that drawing them twice
// removes them. Points are {v, h} in page coordinates.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// The most handles an object has: a 61-point route gives 121.
constexpr int16_t kMaxHandlePoints = 124;
constexpr int16_t kModifyPolygonTool = 161;

// The 8 handles of a rectangle clockwise from the top-left corner:
// top-left, top-middle, top-right, right-middle, bottom-right,
// bottom-middle, bottom-left, left-middle.
void GetRectHandlePoints(store::Point* points, int16_t* count, const store::Rect* rect);
// Vertex handles: vertex and edge midpoint alternating; an open list of n
// points gives 2n - 1, a closed one (last point repeating the first) 2n - 2.
void GetVertexHandlePoints(store::ObjectId object, store::Point* points, int16_t* count,
                           int16_t open);
// The handles of a curved connector: its two ends and the point on its arc.
void GetArcHandlePoints(store::ObjectId connector, store::Point* points, int16_t* count);
// The handles DrawObjectHandles draws for the object.
void GetObjectHandlePoints(store::ObjectId object, store::Point* points, int16_t* count);

// Inverts a square of 1/10 inch of the current page window's device on each
// point; without solid the inside (one pixel in) is inverted back, leaving
// a frame.
void DrawHandleMarks(const store::Point* points, int16_t count, int16_t solid);

// The drawers: with recompute the points are filled first, then drawn.
void DrawRectHandles(store::Point* points, int16_t* count, const store::Rect* rect,
                     int16_t recompute, int16_t solid);
void DrawConnectorHandles(store::Point* points, int16_t* count, store::ObjectId connector,
                          int16_t recompute, int16_t solid);
void DrawObjectHandles(store::Point* points, int16_t* count, store::ObjectId object,
                       int16_t recompute, int16_t solid);
void DrawVertexHandles(store::Point* points, int16_t* count, store::ObjectId object,
                       int16_t recompute, int16_t solid);
void DrawArcHandles(store::Point* points, int16_t* count, store::ObjectId connector,
                    int16_t recompute, int16_t solid);

}  // namespace engine

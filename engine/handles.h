// Drawing the selection handles of an object or a rectangle: the handle
// points come from the renderer's builders (hit_testing.h), which also keep
// the list that FindSelectionHandle searches; the marks are drawn by
// inversion, so drawing them twice removes them.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

constexpr int16_t kModifyPolygonTool = 161;

// Each drawer takes (points, in/out count, object or rectangle, recompute,
// solid): with recompute the points are filled first, then all are drawn.
// Rectangle handles: the 8 points of a rectangle (text boxes, geometry).
void DrawRectHandles(store::Point* points, int16_t* count, const store::Rect* rect,
                     int16_t recompute, int16_t solid);
// The points met along the connector's route.
void DrawConnectorHandles(store::Point* points, int16_t* count, store::ObjectId connector,
                          int16_t recompute, int16_t solid);
// The 8 points of the object's shape rectangle; for a connector, or for a
// polygon while Modify Polygon (tool 161) is active, its vertices.
void DrawObjectHandles(store::Point* points, int16_t* count, store::ObjectId object,
                       int16_t recompute, int16_t solid);
// The vertices and edge midpoints of a polyline (open) or polygon (closed).
void DrawVertexHandles(store::Point* points, int16_t* count, store::ObjectId object,
                       int16_t recompute, int16_t solid);
// The 3 points of a curved connector: its ends and the handle on the arc.
void DrawArcHandles(store::Point* points, int16_t* count, store::ObjectId connector,
                    int16_t recompute, int16_t solid);

}  // namespace engine

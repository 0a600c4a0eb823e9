// Which objects lie under a point, and the selection handles: the exact
// shape test of one object, the candidates of a subtree, the selectability
// of regions, the handle points of every shape, the handle list of the marks
// shown last, the handle found under a point and its kind.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// ---- Objects under a point ----
// The exact test of one object's shape: boxes and rounded boxes by their
// geometry rectangle, ellipses and wedges by the ellipse with both axes
// enlarged by the line thickness, polygons by their outline or inside,
// pictures by their rectangle, polylines and connectors by their path.
int16_t ObjectContainsPoint(store::Point point, store::ObjectId object);

// Appends to a growable id list (AppendToIdArray) every object of the
// container's subtree that the point hits, each before its children: kind
// mask 0 or less accepts every kind; OMIT skips a subtree; HIDE objects and
// objects without shape rectangle are not tested, their children are. The
// FilterHitObject hook may reject a hit. 0 only when the list cannot grow.
int16_t CollectHitCandidates(store::ObjectId container, int32_t kindMask, store::Point point,
                             store::DataHandle* list, int32_t* count, int32_t* capacity);

// For a region, steps to its owner two levels up: 1 when flags2 has 0x100
// and the owner carries flag bit 25, or flags has 0x2 and the owner carries
// flag bit 20; otherwise goes on from the owner; 0 at the first non-region.
int16_t IsInUnselectableRegion(store::ObjectId object, uint32_t flags, uint32_t flags2);

// ---- Handle points ----
constexpr int kMaxHandles = 124;
constexpr int kMaxHandlePoints = 61;
// The 8 handles of a rectangle clockwise from the top-left corner.
void RectHandlePoints(store::Point* out, int16_t* count, const store::Rect* rect);
// Each route point with the midpoint of each segment: 2n - 1.
void GetRouteHandlePoints(store::ObjectId connector, store::Point* out, int16_t* count);
// Vertex handles of the point list (field 22): open 2n - 1, closed (last
// point repeating the first) 2n - 2 ending with the closing edge's midpoint.
void GetVertexHandlePoints(store::ObjectId object, store::Point* out, int16_t* count,
                           int16_t open);
// Route start, arc middle, route end.
void GetArcHandlePoints(store::Point* out, int16_t* count, store::ObjectId connector);
// The handles of an object by its shape (none for an unknown shape).
void GetObjectHandlePoints(store::ObjectId object, store::Point* out, int16_t* count);

// ---- The handle list of the marks shown ----
void SetHandleList(const store::Point* points, int16_t count);
int16_t GetHandleList(store::Point* out, int16_t capacity);
void ClearHandleList();

// The handle of the handle list under the point (a square of 1/24 inch on
// the active page window each side of it); index -1 and 0 without. With a
// hit 1, or, when askHook and the FilterHandleHit hook is set, its answer
// for (current object, handle kind).
int16_t FindSelectionHandle(store::Point point, int16_t* index, int16_t askHook);

// The kind of handle `index` of an object with `handleCount` handles, and
// the index the kind refers to (a vertex or segment number). 0 for shapes
// without handles.
int16_t GetHandleKind(store::ObjectId object, int16_t index, int16_t handleCount, int16_t* kind,
                      int16_t* kindIndex);

// Inverts a square of 1/10 inch (device pixels) on each handle of the
// active page window; a hollow mark inverts its interior back.
void DrawHandleMarks(const store::Point* points, int16_t count, int16_t solid);

}  // namespace engine

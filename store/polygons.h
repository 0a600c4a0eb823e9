// Polygons: the outline polygon (PolygonRecord) and the point list of
// polygon and polyline objects, recording an outline point by point, the
// copy, offset and mapping operations, recomputing a polygon object's
// geometry, and DrawObjectShape, the shape dispatch of the renderer.
//
// PolygonRecord (field 21), little-endian and packed:
//   u16 size     bytes in use: 10 + 4 per point (while recording: the
//                block's size)
//   Rect bounds  top = least v, left = least h, bottom = greatest v,
//                right = greatest h
//   points       int16 h, int16 v each: the platform's point order
// The block may be larger than size; copies take size bytes.
//
// Point list (field 22): n points of two FixedCoord, x then y, in page
// coordinates; n = block size / 8. A polygon's list repeats its first point
// at the end.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace store {

constexpr uint16_t kPolygonHeaderSize = 10;
constexpr uint16_t kPolygonFirstBlockSize = 58;  // the header and 12 point slots
constexpr uint16_t kPolygonGrowStep = 16;        // 4 more slots

// ---- Reading a record (never beyond its block) ----
// The size word; 0 for null.
uint16_t GetPolygonSize(BlockHandle polygon);
// (size - 10) / 4, limited to the points the block holds.
int32_t GetPolygonPointCount(BlockHandle polygon);
Rect GetPolygonBounds(BlockHandle polygon);
// Copies up to `capacity` points in the platform's order; the number copied.
int32_t GetPolygonPoints(BlockHandle polygon, win::POINT* out, int32_t capacity);

// ---- Recording ----
// Starts recording: a 58-byte block (size word 58, bounds zero) that
// belongs to the caller; null when it cannot be had (the memory layer has
// shown its message) and nothing is recorded then.
BlockHandle BeginPolygon();
// Appends a point; ignored while no polygon is recorded. A point that no
// longer fits because the block cannot grow is dropped.
void AddPolygonPoint(int16_t h, int16_t v);
// Finishes: the bounds of the points (all zeros without points) and the
// size word 10 + 4 x points. The block is not shrunk.
void EndPolygon();
// The polygon being recorded; null when none.
BlockHandle GetRecordingPolygon();

// ---- Copies and changes ----
void DeletePolygon(BlockHandle polygon);
// A new block holding the record's size-word bytes; null for null and when
// the block cannot be had.
BlockHandle CopyPolygon(BlockHandle polygon);
// A new block of the same size with a copy of the contents; null for null
// and when the block cannot be had.
DataHandle CopyPointList(DataHandle points);
// Moves every point; the bounds stay (for copies drawn while dragging).
void OffsetPolygon(BlockHandle polygon, int16_t dh, int16_t dv);
// Maps every point from source to destination and sets the bounds from the
// mapped points.
void MapPolygon(BlockHandle polygon, const Rect* source, const Rect* destination);

// ---- Polygon objects ----
// Records a new outline polygon from a point list (points rounded to page
// units) into *out; 1, with *out null when the block could not be had.
int16_t BuildOutlinePolygon(uint16_t shape, DataHandle pointList, BlockHandle* out);
// Scales and moves the object's point list so that its bounds match the
// object's centre and size. 1; 0 without a point list.
int16_t FitPointListToGeometry(ObjectId object);
// Shapes 3 and 7: an existing outline is first stretched to the present
// geometry; then a new outline from the point list and the geometry from the
// points' bounds. Any object: its text block is bound to its page window.
void RecomputePolygonGeometry(ObjectId object);

// ---- Shape dispatch ----
// Draws one shape into the drawing context with the selected pen and brush.
// a and b: the corner sizes of a rounded box (FixedCoord), or the start and
// sweep of a wedge.
void DrawObjectShape(int16_t frameOnly, uint16_t shape, const Rect* rect, int32_t a, int32_t b,
                     ObjectId object);

}  // namespace store

/*
 * Measures, maps and scales rectangles and point lists, and turns outlines, arcs and pies into
 * platform drawing calls. Polygon records are decoded into a list of points first and drawn from
 * that copy, while arcs are reduced to a rectangle and two end points before the device sees them.
 * Pen moves ask the store on each call whether a polygon is being recorded, and go either there or
 * to the shell's drawing context. Scaling works on edges or coordinates relative to the origin, so
 * positions change along with sizes. Stored fixed-point geometry is computed in 64 bits where sums
 * could leave the 32-bit range.
 */
#include "engine/shape_primitives.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/memory_blocks.h"
#include "store/polygons.h"
#include "store/object_table.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;

namespace {

// Geometry from a file may lie anywhere in the 32-bit range: what is
// computed from it is taken in 64 bits and held to the range it is stored
// in.
FixedCoord HeldToStoredRange(int64_t v) {
  return static_cast<FixedCoord>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void MapPointBetweenRects(store::Point* point, const store::Rect* source,
                          const store::Rect* destination) {
  int32_t sourceHeight = source->bottom - source->top;
  int32_t sourceWidth = source->right - source->left;
  // An empty source extent would divide by zero below; counted as 1, a point on the source's edge
  // still lands exactly on the destination's edge.
  if (sourceHeight == 0) sourceHeight = 1;
  if (sourceWidth == 0) sourceWidth = 1;
  int32_t destinationHeight = destination->bottom - destination->top;
  int32_t destinationWidth = destination->right - destination->left;
  // Multiplying before dividing keeps the fraction: with a source from 0 to 100 and a destination
  // from 50 to 250, a coordinate of 30 gives 30 x 200 / 100 + 50 = 110. A point outside the source
  // is carried on in proportion, not held to the edge.
  int32_t v = (point->v - source->top) * destinationHeight / sourceHeight + destination->top;
  int32_t h = (point->h - source->left) * destinationWidth / sourceWidth + destination->left;
  point->v = static_cast<int16_t>(v);
  point->h = static_cast<int16_t>(h);
}

int16_t ComputePointListBounds(int32_t count, const store::RoutePoint* points,
                               FixedCoord* width, FixedCoord* height, FixedCoord* centerX,
                               FixedCoord* centerY) {
  // The result is 1 here too, so a caller has to look at its own count to know whether the outputs
  // were written.
  if (count <= 0 || points == nullptr) return 1;
  FixedCoord minX = points[0].x, maxX = points[0].x;
  FixedCoord minY = points[0].y, maxY = points[0].y;
  for (int32_t i = 1; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  // A flat extent is widened by one at its upper end, in 64 bits because the greatest value may
  // already be INT32_MAX. If all x are 100, the width is 1 and the centre (100 + 101) >> 1 = 100.
  int64_t hiX = maxX == minX ? int64_t{maxX} + 1 : maxX;
  int64_t hiY = maxY == minY ? int64_t{maxY} + 1 : maxY;
  *width = HeldToStoredRange(hiX - minX);
  *height = HeldToStoredRange(hiY - minY);
  *centerX = HeldToStoredRange((minX + hiX) >> 1);
  *centerY = HeldToStoredRange((minY + hiY) >> 1);
  return 1;
}

int16_t TransformPointList(store::DataHandle list, store::ScaleFactor xFactor,
                           store::ScaleFactor yFactor, FixedCoord xOffset, FixedCoord yOffset) {
  if (list == 0) return 1;
  // A point is two 32-bit coordinates; bytes left over after the last whole point stay untouched.
  uint32_t count = store::GetDataBlockSize(list) / 8;
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    auto* point = reinterpret_cast<store::RoutePoint*>(bytes + i * 8);
    FixedCoord x = point->x, y = point->y;
    // Scaling comes before the shift, so the offset is in scaled units: x 100 with factor 2.0 and
    // offset 30 gives 170, not 140. A factor of 0 means no scaling here; it does not collapse the
    // list to 0.
    if (xFactor != 0) x = store::FixedMultiply(xFactor, x);
    if (xOffset != 0) x = HeldToStoredRange(int64_t{x} - xOffset);
    if (yFactor != 0) y = store::FixedMultiply(yFactor, y);
    if (yOffset != 0) y = HeldToStoredRange(int64_t{y} - yOffset);
    point->x = x;
    point->y = y;
  }
  store::UnlockDataBlock(list);
  return 1;
}

namespace {

// The points of a PolygonRecord in the platform's order, never read beyond
// the block.
std::vector<win::POINT> RecordPoints(store::BlockHandle polygon) {
  std::vector<win::POINT> points;
  uint32_t blockSize = store::GetHandleSize(polygon);
  const auto* p = static_cast<const uint8_t*>(store::GetHandleData(polygon));
  if (p == nullptr || blockSize < 10) return points;
  // The record's first two bytes give its size, low byte first, and the smaller of that and the
  // block's real size counts. A size of 26 means (26 - 10) / 4 = 4 points.
  uint32_t used = std::min<uint32_t>(blockSize, static_cast<uint32_t>(p[0] | (p[1] << 8)));
  if (used < 10) return points;
  uint32_t count = (used - 10) / 4;
  points.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The coordinates are put together byte by byte and cast to 16 bits, which restores the sign:
    // FF FF becomes -1.
    const uint8_t* q = p + 10 + 4 * i;
    points[i].x = static_cast<int16_t>(q[0] | (q[1] << 8));
    points[i].y = static_cast<int16_t>(q[2] | (q[3] << 8));
  }
  return points;
}

}  // namespace

int16_t DrawPolygonRecord(win::HDC dc, store::BlockHandle polygon) {
  std::vector<win::POINT> points = RecordPoints(polygon);
  if (points.empty()) return 0;
  return win::Polygon(dc, points.data(), static_cast<int>(points.size())) ? 1 : 0;
}

int16_t DrawPolylineRecord(win::HDC dc, store::BlockHandle polygon) {
  std::vector<win::POINT> points = RecordPoints(polygon);
  if (points.empty()) return 0;
  return win::Polyline(dc, points.data(), static_cast<int>(points.size())) ? 1 : 0;
}

int16_t DrawWedge(store::ObjectId object, win::HDC dc, const store::Rect* rect, int16_t start,
                  int16_t sweep) {
  // Start counts from 12 o'clock and the platform point from 3 o'clock: 90 becomes 360 and wraps
  // to 0.
  int16_t a = store::PositiveModulo(static_cast<int16_t>(start + 270), 360);
  win::POINT first, second;
  store::AngleToPoint(rect, a, &first);
  store::AngleToPoint(rect, static_cast<int16_t>(a + sweep), &second);
  if (store::GetObjectField(object, store::ObjectField::Fill) != 0) {
    // The end point goes first because the platform draws arcs counter-clockwise by default;
    // running back from the end to the start covers the clockwise sweep. Swapped, the rest of the
    // ellipse would be drawn.
    win::Pie(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  } else {
    win::Arc(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  }
  return 1;
}

int16_t DrawQuarterArc(win::HDC dc, const store::Rect* rect, int16_t start, int16_t sweep) {
  if (rect == nullptr) return 0;
  // The sweep matters only when negative, to find the quarter's lower angle: start 0 with sweep
  // -90 becomes -90 and then 270. One turn is added at most, so a sum below -360 stays negative
  // and ends in the default case.
  if (sweep < 0) {
    start = static_cast<int16_t>(start + sweep);
    if (start < 0) start = static_cast<int16_t>(start + 360);
  }
  const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  // The quarter's end points in drawing order (counter-clockwise on the
  // device, as arcs are drawn) and the quarter's end points clockwise.
  win::POINT from, to;
  switch (start) {
    // In a rectangle from (0, 0) to (100, 60) this quarter runs from (100, 30) to (50, 0), that is
    // from 3 o'clock back to 12.
    case 0: from = {static_cast<int16_t>(r), static_cast<int16_t>(cy)};
            to = {static_cast<int16_t>(cx), static_cast<int16_t>(t)}; break;
    case 90: from = {static_cast<int16_t>(cx), static_cast<int16_t>(b)};
             to = {static_cast<int16_t>(r), static_cast<int16_t>(cy)}; break;
    case 180: from = {static_cast<int16_t>(l), static_cast<int16_t>(cy)};
              to = {static_cast<int16_t>(cx), static_cast<int16_t>(b)}; break;
    case 270: from = {static_cast<int16_t>(cx), static_cast<int16_t>(t)};
              to = {static_cast<int16_t>(l), static_cast<int16_t>(cy)}; break;
    default: return 0;
  }
  // The line branch leaves the device's current position at `from`, whereas Arc neither uses nor
  // moves it, so what is drawn next should begin with its own move.
  if (r - l > 2 && b - t > 2) {
    win::Arc(dc, l, t, r, b, from.x, from.y, to.x, to.y);
  } else {
    win::MoveTo(dc, to.x, to.y);
    win::LineTo(dc, from.x, from.y);
  }
  return 1;
}

int16_t DrawArcOrPie(win::HDC dc, const store::Rect* rect, int16_t start, int16_t sweep,
                     int16_t filled) {
  if (rect == nullptr) return 0;
  const double pi = 3.14159265358979323846;
  double cx = (rect->left + rect->right) / 2.0, cy = (rect->top + rect->bottom) / 2.0;
  double rx = (rect->right - rect->left) / 2.0, ry = (rect->bottom - rect->top) / 2.0;
  // Clockwise from 12 o'clock into the device's angles (from 3 o'clock).
  int a = ((start + 270) % 360 + 360) % 360;
  // The angle is the ellipse's parameter, scaled by the two radii, so it equals the visible angle
  // only in a square or on the axes. Sine is added towards the bottom, which makes growing angles
  // run clockwise.
  auto at = [&](double degrees) {
    double radians = degrees * pi / 180.0;
    return win::POINT{static_cast<int16_t>(std::lround(cx + rx * std::cos(radians))),
                      static_cast<int16_t>(std::lround(cy + ry * std::sin(radians)))};
  };
  // For a square from 0 to 100, start 0 and sweep 90, a is 270: first is (50, 0) and second, at
  // 360, is (100, 50). The sum needs no wrapping because sine and cosine repeat.
  win::POINT first = at(a), second = at(a + sweep);
  if (filled) {
    win::Pie(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  } else {
    win::Arc(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  }
  return 1;
}

void MoveToFixed(const store::RoutePoint& point) {
  int16_t h = store::FixedCoordToInt(point.x), v = store::FixedCoordToInt(point.y);
  // A recording gets the same call for a move as for a line, so a move in the middle of an outline
  // adds a vertex and leaves no gap.
  if (store::GetRecordingPolygon() != 0) {
    store::AddPolygonPoint(h, v);
    return;
  }
  win::MoveTo(shell::GetDrawingContext(), h, v);
}

void LineToFixed(const store::RoutePoint& point) {
  int16_t h = store::FixedCoordToInt(point.x), v = store::FixedCoordToInt(point.y);
  if (store::GetRecordingPolygon() != 0) {
    store::AddPolygonPoint(h, v);
    return;
  }
  // Draws from the context's current position, so a MoveToFixed on the same context has to come
  // first.
  win::LineTo(shell::GetDrawingContext(), h, v);
}

int16_t PointsEqual(store::Point a, store::Point b) { return a.v == b.v && a.h == b.h ? 1 : 0; }

void ScaleRect(store::ScaleFactor factor, store::Rect* rect) {
  if (rect == nullptr) return;
  // Edges are scaled from the origin, not from the rectangle's corner: 10 to 30 times 1.5 becomes
  // 15 to 45.
  auto scale = [factor](int16_t v) { return static_cast<int16_t>(store::FixedMultiply(factor, v)); };
  rect->top = scale(rect->top);
  rect->left = scale(rect->left);
  rect->bottom = scale(rect->bottom);
  rect->right = scale(rect->right);
}

void ScaleTextFrame(store::ScaleFactor factor, store::Rect* rect) {
  if (rect == nullptr) return;
  ScaleRect(factor, rect);
  // A small factor can bring two edges together; with factor 0 all edges are 0 and the frame
  // becomes 1 by 1.
  if (rect->bottom == rect->top) rect->bottom = static_cast<int16_t>(rect->top + 1);
  if (rect->right == rect->left) rect->right = static_cast<int16_t>(rect->left + 1);
}

void ScalePolygon(store::ScaleFactor factor, store::BlockHandle polygon) {
  if (polygon == 0 || store::GetPolygonPointCount(polygon) <= 0) return;
  // The old bounds must stay unscaled, since MapPolygon needs them as the source; that is why the
  // scaling is done on a copy.
  store::Rect before = store::GetPolygonBounds(polygon);
  store::Rect after = before;
  ScaleRect(factor, &after);
  store::MapPolygon(polygon, &before, &after);
}

void ScaleObjectField(store::ObjectId object, int32_t field, store::ScaleFactor factor) {
  auto f = static_cast<store::ObjectField>(field);
  int32_t value = store::GetObjectField(object, f);
  // Unlike in TransformPointList, a factor of 0 is applied here and writes 0 into the field.
  store::SetObjectField(object, f, store::FixedMultiply(factor, value));
}

}  // namespace engine

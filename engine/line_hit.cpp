/*
 * Tests whether a point touches a drawn line or lies inside a closed shape. PointOnPath serves
 * whole objects: it derives half the hit width from the thickness, then uses the shape code to
 * choose the arc test, the route points or the outline points. Both point lists end in the same
 * segment test, run over consecutive pairs. The polygon and ellipse tests stand apart, taking
 * plain geometry without a tolerance. Nothing is stored between calls, but the hit width follows
 * the active page window's current mapping.
 */
#include "engine/line_hit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/connector_drawing.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/polygons.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;

namespace {

constexpr FixedCoord kStandardThickness = 0x4000;
// A page at 100 percent on a 96 dpi screen: 3 page units to the pixel.
constexpr int kFallbackUnitsPerPixel = 3;
constexpr int kFallbackPixelsPerInch = 96;

// FixedCoord carries 13 fraction bits, so adding half a unit before the shift rounds to the
// nearest: 0x3000 (1.5) becomes 2. The 64-bit sum cannot overflow near the 32-bit limit.
int32_t RoundFixed(FixedCoord value) {
  return static_cast<int32_t>((static_cast<int64_t>(value) + (1 << 12)) >> 13);
}

}  // namespace

int16_t HitWidthForThickness(FixedCoord thickness) {
  int32_t units = thickness == kStandardThickness ? 0 : std::abs(RoundFixed(thickness));
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) {
    int32_t minimum = kFallbackPixelsPerInch / 16 * kFallbackUnitsPerPixel;
    return static_cast<int16_t>(std::min<int32_t>(std::max(units, minimum), 0x7FFF));
  }
  // Measure both lengths in device pixels, keep the larger, convert back.
  win::POINT line[2] = {{0, 0}, {static_cast<int16_t>(std::min<int32_t>(units, 0x7FFF)), 0}};
  // Both ends are converted and subtracted, so the window's origin drops out and only its scale
  // counts.
  win::LPtoDP(dc, line, 2);
  int32_t linePixels = std::abs(line[1].x - line[0].x);
  int32_t minimumPixels = win::GetDeviceCaps(dc, win::LOGPIXELSX) / 16;
  int32_t pixels = std::max(linePixels, minimumPixels);
  win::POINT back[2] = {{0, 0}, {static_cast<int16_t>(std::min<int32_t>(pixels, 0x7FFF)), 0}};
  win::DPtoLP(dc, back, 2);
  int32_t width = std::abs(back[1].x - back[0].x);
  return static_cast<int16_t>(std::clamp<int32_t>(width, 1, 0x7FFF));
}

// The foot's position t runs from 0 at a to 1 at b; the cross product over the length is the
// distance. For a = (0, 0), b = (10, 0) and the point (4, 3), t is 0.4 and the distance 3. Beyond
// either end a point misses however close it is.
int16_t PointNearSegment(double x, double y, double ax, double ay, double bx, double by,
                         double halfWidth) {
  double dx = bx - ax, dy = by - ay;
  double length2 = dx * dx + dy * dy;
  if (length2 == 0.0) return std::hypot(x - ax, y - ay) <= halfWidth ? 1 : 0;
  double t = ((x - ax) * dx + (y - ay) * dy) / length2;
  if (t < 0.0 || t > 1.0) return 0;
  double distance = std::fabs((x - ax) * dy - (y - ay) * dx) / std::sqrt(length2);
  return distance <= halfWidth ? 1 : 0;
}

int16_t PointNearPolyline(const win::POINT* points, int32_t count, int16_t x, int16_t y,
                          double halfWidth) {
  if (points == nullptr) return 0;
  // A single point becomes a zero-length segment, hit as a disc; with no points the loop does not
  // run and the answer is 0.
  if (count == 1) return PointNearSegment(x, y, points[0].x, points[0].y, points[0].x,
                                          points[0].y, halfWidth);
  for (int32_t i = 0; i + 1 < count; ++i)
    if (PointNearSegment(x, y, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                         halfWidth))
      return 1;
  return 0;
}

// An odd count means inside only if (farX, farY) lies outside the polygon, which the caller must
// ensure.
int16_t PointInPolygon(const win::POINT* points, int32_t count, int16_t x, int16_t y,
                       int32_t farX, int32_t farY) {
  if (points == nullptr || count < 3) return 0;
  // Counts proper crossings of the test segment with each edge, the edge
  // closing back to the first point included.
  auto side = [](double ax, double ay, double bx, double by, double px, double py) {
    double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
  };
  int crossings = 0;
  for (int32_t i = 0; i < count; ++i) {
    const win::POINT& a = points[i];
    const win::POINT& b = points[(i + 1) % count];
    if (a.x == b.x && a.y == b.y) continue;
    int s1 = side(x, y, farX, farY, a.x, a.y);
    int s2 = side(x, y, farX, farY, b.x, b.y);
    int s3 = side(a.x, a.y, b.x, b.y, x, y);
    int s4 = side(a.x, a.y, b.x, b.y, farX, farY);
    // A vertex on the test line counts for the edge that leaves it upward
    // only, so that passing through a vertex counts once.
    if (s1 == 0 || s2 == 0) {
      // Both ends of the test segment lie on one side of this edge's line, so the segment does not
      // reach the vertex.
      if (s3 * s4 > 0) continue;
      // An outline passing through the line at a vertex counts 0 + 1 = 1; a tip touching it from
      // the positive side counts 1 + 1 = 2 and leaves the parity alone. An edge lying along the
      // line has both signs 0 and adds nothing.
      if ((s1 == 0 && s2 > 0) || (s2 == 0 && s1 > 0)) ++crossings;
      continue;
    }
    if (s1 != s2 && s3 != s4 && s3 != 0 && s4 != 0) ++crossings;
  }
  return (crossings & 1) ? 1 : 0;
}

// Height comes before width in the parameters. A point on the boundary counts as inside, and an
// ellipse with a zero or negative axis contains nothing.
int16_t PointInEllipse(FixedCoord centerX, FixedCoord centerY, FixedCoord height,
                       FixedCoord width, FixedCoord x, FixedCoord y) {
  double a = static_cast<double>(width) / 2.0, b = static_cast<double>(height) / 2.0;
  if (a <= 0.0 || b <= 0.0) return 0;
  double dx = (static_cast<double>(x) - centerX) / a;
  double dy = (static_cast<double>(y) - centerY) / b;
  return dx * dx + dy * dy <= 1.0 ? 1 : 0;
}

int32_t GetRoutePoints(store::ObjectId connector, win::POINT* out, int32_t capacity) {
  auto route = static_cast<store::DataHandle>(
      store::GetObjectField(connector, ObjectField::ConnectorPoints));
  if (route == 0 || out == nullptr || capacity <= 0) return 0;
  uint32_t count = store::GetDataBlockSize(route) / 8;
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(route));
  if (bytes == nullptr) return 0;
  int32_t n = static_cast<int32_t>(std::min<uint32_t>(count, static_cast<uint32_t>(capacity)));
  for (int32_t i = 0; i < n; ++i) {
    const auto* point = reinterpret_cast<const store::RoutePoint*>(bytes + 8 * i);
    out[i].x = store::FixedCoordToInt(point->x);
    out[i].y = store::FixedCoordToInt(point->y);
  }
  store::UnlockDataBlock(route);
  return n;
}

int16_t GetArcEllipseRect(store::ObjectId connector, store::Rect* out, int16_t* start) {
  int16_t s = 0, sweep = 0;
  store::Rect r{};
  // Filled through a local, so out and start keep their old values on failure.
  if (out == nullptr || !GetConnectorArcGeometry(connector, &r, &s, &sweep)) return 0;
  *out = r;
  if (start != nullptr) *start = s;
  return 1;
}

namespace {

int16_t PointOnArc(store::ObjectId connector, int16_t x, int16_t y, double half) {
  store::Rect r;
  int16_t start = 0;
  if (!GetArcEllipseRect(connector, &r, &start)) return 0;
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
  // Only the quarter drawn counts (clockwise from twelve o'clock: 0 the
  // upper right, 90 the lower right, 180 the lower left, 270 the upper left).
  const bool right = start == 0 || start == 90, lower = start == 90 || start == 180;
  // The quarter's box grows by half on each side, past the centre lines too. With the rectangle
  // (0, 0)-(100, 60), start 0 and half 9, x may run from 41 to 109 and y from -9 to 39.
  const double minX = right ? cx - half : r.left - half, maxX = right ? r.right + half : cx + half;
  const double minY = lower ? cy - half : r.top - half, maxY = lower ? r.bottom + half : cy + half;
  if (x < minX || x > maxX || y < minY || y > maxY) return 0;
  if (a <= 0.0 || b <= 0.0) {
    // Degenerate: drawn as the straight line between the quarter's ends.
    const double x0 = right ? r.right : r.left, y1 = lower ? r.bottom : r.top;
    return PointNearSegment(x, y, x0, cy, cx, y1, half);
  }
  // An ellipse shrunk to nothing contains no point, so for a very small arc the ring becomes a
  // filled ellipse.
  auto inside = [&](double ra, double rb) {
    if (ra <= 0.0 || rb <= 0.0) return false;
    double dx = (x - cx) / ra, dy = (y - cy) / rb;
    return dx * dx + dy * dy <= 1.0;
  };
  return inside(a + half, b + half) && !inside(a - half, b - half) ? 1 : 0;
}

}  // namespace

int16_t PointOnPath(store::ObjectId object, int16_t x, int16_t y) {
  if (!store::IsValidObject(object)) return 0;
  double half = HitWidthForThickness(store::GetObjectField(object, ObjectField::Thickness)) / 2.0;
  auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  switch (shape) {
    case store::ShapeCode::CurvedTopConnector:
    case store::ShapeCode::CurvedSideConnector:
      return PointOnArc(object, x, y, half);
    case store::ShapeCode::StraightConnector: {
      // The buffer bounds the test: route points past the 61st take no part in it.
      win::POINT points[61];
      int32_t n = GetRoutePoints(object, points, 61);
      return PointNearPolyline(points, n, x, y, half);
    }
    default: {
      auto outline =
          static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::OutlinePoints));
      int32_t n = store::GetPolygonPointCount(outline);
      if (n <= 0) return 0;
      std::vector<win::POINT> points(static_cast<size_t>(n));
      n = store::GetPolygonPoints(outline, points.data(), n);
      return PointNearPolyline(points.data(), n, x, y, half);
    }
  }
}

}  // namespace engine

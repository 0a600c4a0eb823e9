/*
 * Walks a connector's stored route and hands its straight pieces, corners, arc and heads to
 * callbacks, which draw them on the device context their data points to. Straight connectors go
 * through TraceRoutedConnector, curved ones through TraceArcConnector; both shorten the line ends
 * to make room for the heads. Bridges depend on shared state, a table of the horizontal pieces in
 * the painted area: BuildCrossingTable must run before the vertical pieces are drawn, and
 * FreeCrossingTable before the table can be built again. The rest derives bounds, paint margins
 * and ends from the same route, and erases an object by drawing it once more.
 */
#include "engine/connector_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/arrowheads.h"
#include "engine/connector_geometry.h"
#include "engine/drawing_resources.h"
#include "engine/orthogonal_route.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

// The rounded walk's working copy holds as many points as an edited route
// can have; longer routes from files are drawn by the plain walk.
constexpr int32_t kMaxRoundedPoints = 61;
// Limits for the radius of a corner's circle, in page units with 13 fraction bits (8 and 500
// units). Outside them DrawRoundedCorner draws the straight line from A to B.
constexpr FixedCoord kMinCornerCircle = 8 << 13;
constexpr FixedCoord kMaxCornerCircle = 500 << 13;
// Any one of these bits keeps a connector out of the crossing table, so no visible line makes a
// bridge over one that is not seen.
constexpr uint32_t kHiddenBits = store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK |
                                 store::ObjectFlag::OMIT;

FixedCoord Saturate(int64_t v) { return SaturateFixed(v); }
// Whole page units, clamped to the 16-bit range of device coordinates.
int16_t Unit(FixedCoord v) { return FixedToUnit16(v); }
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// The callbacks' data is the address of the caller's HDC, not the handle itself, so that variable
// must outlive the walk.
win::HDC ContextOf(void* data) { return data ? *static_cast<const win::HDC*>(data) : 0; }

// Copies the route, so the block is already unlocked when callbacks run. present tells a missing
// or unlockable block (false) from an empty route (true with no points).
std::vector<RoutePoint> ReadRoute(ObjectId connector, bool* present) {
  const auto route =
      static_cast<store::DataHandle>(store::GetObjectField(connector, ObjectField::ConnectorPoints));
  *present = route != 0;
  std::vector<RoutePoint> points;
  if (route == 0) return points;
  // A point takes 8 bytes; a remainder at the end of the block is ignored.
  const uint32_t n = store::GetDataBlockSize(route) / 8;
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(route));
  if (bytes == nullptr) {
    *present = false;
    return points;
  }
  points.resize(n);
  if (n) std::memcpy(points.data(), bytes, static_cast<size_t>(n) * 8);
  store::UnlockDataBlock(route);
  return points;
}

FixedCoord CornerRadius(ObjectId connector) {
  const auto curvature = static_cast<uint32_t>(store::GetObjectField(connector, ObjectField::Curvature));
  // The flag bit shares the field with the radius and must be masked off. Without it the radius is
  // 0, which selects the plain walk.
  return (curvature & kRoundedCornersBit) ? static_cast<FixedCoord>(curvature & ~kRoundedCornersBit) : 0;
}

FixedCoord HeadLengthFor(ObjectId connector, int16_t style) {
  return ScaledHeadLength(
      static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::HeadLength)), style);
}

// A piece to the segment callback, or through the bridges.
int16_t Piece(ObjectId connector, int32_t bridges, const RoutePoint& from, const RoutePoint& to,
              SegmentCallback segment, void* segmentData, CornerCallback corner, void* cornerData) {
  // When both bridge bits are set the arc wins; the space style is what remains.
  if (bridges)
    return DrawSegmentWithBridges(connector, (bridges & kBridgeArc) ? 1 : 0, from, to, segment,
                                  segmentData, corner, cornerData);
  return segment(connector, &from, &to, segmentData);
}

// ---- The crossing table ----
struct CrossingRow {
  // One horizontal piece of a route, with a and b in route order. The table is sorted and searched
  // by a.y alone.
  ObjectId connector;
  RoutePoint a;
  RoutePoint b;
};
std::vector<CrossingRow> g_rows;
// The value -1 also keeps BuildCrossingTable from searching the page again when nothing was found.
int32_t g_rowCount = 0;  // 0 not built, -1 built and empty
// The largest difference in y between the two ends of a row. Crossings widens its search by it,
// because b may lie above or below the a.y the rows are sorted by.
int64_t g_tallestRow = 0;

int16_t CompareY(const RoutePoint& p, const RoutePoint& q) {
  return static_cast<int16_t>(p.y < q.y ? -1 : (p.y > q.y ? 1 : 0));
}

bool SameUnits(const RoutePoint& p, const RoutePoint& q) {
  // In the whole units the crossing was rounded to.
  auto unit = [](FixedCoord v) { return std::floor(static_cast<double>(v) / 8191.0 + 0.5); };
  return unit(p.x) == unit(q.x) && unit(p.y) == unit(q.y);
}

std::vector<RoutePoint> Crossings(ObjectId connector, const RoutePoint& upper,
                                  const RoutePoint& lower) {
  std::vector<RoutePoint> found;
  if (g_rowCount <= 0) return found;
  Segment piece;
  MakeSegment(&piece, upper, lower);
  // With a piece from y 100 to 300 and a tallest row of 2, the rows whose a.y lies between 98 and
  // 302 are tested. Without the margin a slanting row that starts just outside the span would be
  // missed.
  const int64_t top = std::min<int64_t>(upper.y, lower.y) - g_tallestRow;
  const int64_t bottom = std::max<int64_t>(upper.y, lower.y) + g_tallestRow;
  // The binary search relies on the order BuildCrossingTable gave the rows.
  auto first = std::lower_bound(g_rows.begin(), g_rows.end(), top,
                                [](const CrossingRow& r, int64_t y) { return r.a.y < y; });
  for (auto it = first; it != g_rows.end() && it->a.y <= bottom; ++it) {
    // A connector makes no bridge over its own pieces.
    if (it->connector == connector) continue;
    Segment row;
    MakeSegment(&row, it->a, it->b);
    RoutePoint x;
    if (!SegmentsIntersect(piece, row, &x)) continue;
    // Connectors meeting end to end make no bridge.
    if (SameUnits(x, it->a) || SameUnits(x, it->b)) continue;
    // Two connectors lying on each other would give the same point twice, and so two bridges in
    // one place.
    if (!found.empty() && SameUnits(found.back(), x)) continue;
    found.push_back(x);
  }
  // The rows came in order of a.y, but on slanting rows the crossings themselves may not.
  // DrawSegmentWithBridges needs them from top to bottom.
  std::stable_sort(found.begin(), found.end(), [](const RoutePoint& p, const RoutePoint& q) {
    return CompareCrossingPoints(p, q) < 0;
  });
  return found;
}

// Draws counter-clockwise about the centre. The two points only give the directions at which the
// arc begins and ends; r sets its size.
void HopArc(win::HDC dc, const RoutePoint& centre, int16_t r, const RoutePoint& from,
            const RoutePoint& to) {
  if (dc == 0) return;
  const int cx = Unit(centre.x), cy = Unit(centre.y);
  win::Arc(dc, cx - r, cy - r, cx + r, cy + r, Unit(from.x), Unit(from.y), Unit(to.x), Unit(to.y));
}

// ---- Bounds ----
struct Box {
  bool any = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

int16_t AccumulateRouteBounds(ObjectId, const RoutePoint* point, const RoutePoint*, void* data) {
  auto* box = static_cast<Box*>(data);
  const int32_t x = Unit(point->x), y = Unit(point->y);
  // The first point starts the box; otherwise the origin would be counted in for a route that lies
  // far from it.
  if (!box->any) {
    *box = {true, x, y, x, y};
  } else {
    box->left = std::min(box->left, x);
    box->right = std::max(box->right, x);
    box->top = std::min(box->top, y);
    box->bottom = std::max(box->bottom, y);
  }
  return 1;
}

}  // namespace

// Finds the point that lies distance before to on the line from from. The angle is the direction
// of travel in degrees, counter-clockwise as seen, which is why y is negated. From (0,0) to
// (0,100) with distance 10 the angle is -90 and the point (0,90). A distance longer than the
// segment passes beyond from, so callers must limit it where that matters.
int16_t PointBackAlongSegment(double* angle, RoutePoint* out, const RoutePoint& from,
                              const RoutePoint& to, FixedCoord distance) {
  const double a = std::atan2(static_cast<double>(from.y) - to.y, static_cast<double>(to.x) - from.x) *
                   180.0 / M_PI;
  const double t = a * M_PI / 180.0;
  if (angle) *angle = a;
  // Truncation drops the tiny remainder that the cosine of 90 degrees leaves, so vertical pieces
  // stay exactly vertical.
  out->x = Saturate(static_cast<int64_t>(to.x) - static_cast<int64_t>(std::trunc(distance * std::cos(t))));
  out->y = Saturate(static_cast<int64_t>(to.y) + static_cast<int64_t>(std::trunc(distance * std::sin(t))));
  return 1;
}

// Reports the lines first and the heads last. A missing route or segment callback gives 0, an
// empty route 1 without any callback.
int16_t TraceRoutedConnector(ObjectId connector, SegmentCallback segment, void* segmentData,
                             HeadCallback head, void* headData, CornerCallback corner,
                             void* cornerData) {
  bool present = false;
  std::vector<RoutePoint> route = ReadRoute(connector, &present);
  if (!present || segment == nullptr) return 0;
  const int32_t n = static_cast<int32_t>(route.size());
  if (n == 0) return 1;
  const auto sourceStyle = static_cast<int16_t>(GetSourceHead(connector));
  const auto destinationStyle = static_cast<int16_t>(GetDestinationHead(connector));
  const FixedCoord radius = CornerRadius(connector);
  const int32_t bridges =
      store::GetObjectField(connector, ObjectField::ConnectorFlags) & (kBridgeSpace | kBridgeArc);

  // The ends pulled back for the heads, from the stored points.
  RoutePoint sourceBase = route[0], destinationBase = route[n - 1];
  double sourceAngle = 0, destinationAngle = 0;
  // Measured from the second point towards the first, so the angle points out of the route, the
  // way the head does. One point alone has no direction and gets no head.
  if (n >= 2 && sourceStyle != 0)
    PointBackAlongSegment(&sourceAngle, &sourceBase, route[1], route[0],
                          HeadLengthFor(connector, sourceStyle));
  if (n >= 2 && destinationStyle != 0)
    PointBackAlongSegment(&destinationAngle, &destinationBase, route[n - 2], route[n - 1],
                          HeadLengthFor(connector, destinationStyle));

  int16_t result = 1;
  // Rounding needs at least one inner point, a corner callback and a route that fits the fixed
  // copy; anything else is walked with its corners left sharp.
  if (radius != 0 && n >= 3 && n <= kMaxRoundedPoints && corner != nullptr) {
    RoutePoint copy[kMaxRoundedPoints];
    std::copy(route.begin(), route.end(), copy);
    copy[0] = sourceBase;
    copy[n - 1] = destinationBase;
    RoutePoint pen = copy[0];
    for (int32_t i = 1; i <= n - 2; ++i) {
      const RoutePoint& v = copy[i];
      const RoutePoint& next = copy[i + 1];
      const FixedCoord d1 = PointDistance(pen, v), d2 = PointDistance(v, next);
      // A corner may use up at most half of the line on either side, so that neighbouring corners
      // cannot overlap. With radius 20, 30 units up to the corner and 100 after it, r is min(20,
      // 15, 50) = 15. The first distance counts from where the previous corner ended.
      const FixedCoord r = std::min({radius, d1 / 2, d2 / 2});
      RoutePoint a, b;
      double alpha = 0, beta = 0;
      // A lies r before the corner and B lies r after it. Both are measured towards V, so both
      // angles point at the corner.
      PointBackAlongSegment(&alpha, &a, pen, v, r);
      PointBackAlongSegment(&beta, &b, next, v, r);
      if (!corner(connector, &a, &v, &b, alpha, beta, r, cornerData)) break;
      if (!Piece(connector, bridges, pen, a, segment, segmentData, corner, cornerData)) break;
      // The next straight piece starts where this corner's curve ends.
      pen = b;
    }
    result = Piece(connector, bridges, pen, copy[n - 1], segment, segmentData, corner, cornerData);
  } else {
    RoutePoint pen = sourceBase;
    for (int32_t i = 1; i < n; ++i) {
      // Only the last point is replaced by its pulled-back one, so the line stops at the base of
      // the head and does not run on to its tip.
      const RoutePoint& to = i == n - 1 ? destinationBase : route[i];
      if (!Piece(connector, bridges, pen, to, segment, segmentData, corner, cornerData)) {
        result = 0;
        break;
      }
      pen = to;
    }
  }
  if (n >= 2 && head != nullptr) {
    // The head gets the stored end as its tip and the pulled-back point as its base. A failing
    // source head does not keep the destination head from being drawn.
    if (sourceStyle != 0 &&
        !head(connector, &route[0], &sourceBase, sourceAngle, sourceStyle, headData))
      result = 0;
    if (destinationStyle != 0 &&
        !head(connector, &route[n - 1], &destinationBase, destinationAngle, destinationStyle, headData))
      result = 0;
  }
  return result;
}

// Turns start, corner point K and end into the full ellipse whose quarter joins the two ends. For
// a shape other than CurvedTopConnector, the points (0,0), (100,0), (100,50) give the rectangle
// -100,0,100,100 with start 0: the quarter from the ellipse's right side at (100,50) to its top at
// (0,0).
int16_t GetArcGeometry(ObjectId connector, store::Rect* rect, int16_t* start, int16_t* sweep,
                       const RoutePoint* points) {
  const int32_t x0 = Unit(points[0].x), y0 = Unit(points[0].y);
  const int32_t kx = Unit(points[1].x), ky = Unit(points[1].y);
  const int32_t x2 = Unit(points[2].x), y2 = Unit(points[2].y);
  // A quarter covers half the ellipse's width and half its height, hence the doubling.
  const int32_t dx2 = 2 * std::abs(x2 - x0), dy2 = 2 * std::abs(y2 - y0);
  const bool top = store::GetObjectField(connector, ObjectField::Shape) == store::ShapeCode::CurvedTopConnector;
  const bool right = x2 >= x0, down = y2 >= y0;
  // Which side of K the rectangle lies on, and the quarter touching K.
  bool leftOfK, aboveK;
  int16_t s;
  // Start angles are degrees counter-clockwise from the right. The two shapes bend to opposite
  // sides of the line between their ends, so for the same direction the rectangle lies on the
  // other side of K and the start differs by 180.
  if (!top) {
    leftOfK = right;
    aboveK = !down;
    s = right ? (down ? 0 : 90) : (down ? 270 : 180);
  } else {
    leftOfK = !right;
    aboveK = down;
    s = right ? (down ? 180 : 270) : (down ? 90 : 0);
  }
  rect->left = Clamp16(leftOfK ? kx - dx2 : kx);
  rect->right = Clamp16(leftOfK ? kx : kx + dx2);
  rect->top = Clamp16(aboveK ? ky - dy2 : ky);
  rect->bottom = Clamp16(aboveK ? ky : ky + dy2);
  *start = s;
  *sweep = 90;
  return 1;
}

// Works on the stored ends, without the shortening for heads that TraceArcConnector applies. With
// fewer than three points it returns 0 and leaves the outputs as they were.
int16_t GetConnectorArcGeometry(ObjectId connector, store::Rect* rect, int16_t* start,
                                int16_t* sweep) {
  bool present = false;
  std::vector<RoutePoint> route = ReadRoute(connector, &present);
  if (route.size() < 3) return 0;
  return GetArcGeometry(connector, rect, start, sweep, route.data());
}

int16_t TraceArcConnector(ObjectId connector, ArcCallback arc, void* arcData, HeadCallback head,
                          void* headData) {
  bool present = false;
  std::vector<RoutePoint> route = ReadRoute(connector, &present);
  // Unlike the routed walk, a missing route counts as success here.
  if (!present || route.size() < 3) return 1;
  // Only the two ends are pulled back, each along its line from K. K stays, so the arc shrinks to
  // end at the bases of the heads.
  RoutePoint copy[3] = {route[0], route[1], route[2]};
  const auto sourceStyle = static_cast<int16_t>(GetSourceHead(connector));
  const auto destinationStyle = static_cast<int16_t>(GetDestinationHead(connector));
  double sourceAngle = 0, destinationAngle = 0;
  if (sourceStyle != 0)
    PointBackAlongSegment(&sourceAngle, &copy[0], route[1], route[0],
                          HeadLengthFor(connector, sourceStyle));
  if (destinationStyle != 0)
    PointBackAlongSegment(&destinationAngle, &copy[2], route[1], route[2],
                          HeadLengthFor(connector, destinationStyle));
  store::Rect rect{};
  int16_t start = 0, sweep = 0;
  GetArcGeometry(connector, &rect, &start, &sweep, copy);
  int16_t result = 1;
  // The start goes in the low 16 bits and the sweep in the high 16: start 270 and sweep 90 give 90
  // * 65536 + 270 = 5898510. DrawArcPiece takes them apart again.
  const int32_t packed = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(sweep)) << 16) |
                                              static_cast<uint16_t>(start));
  if (arc != nullptr && !arc(connector, &rect, packed, arcData)) result = 0;
  if (head != nullptr) {
    if (sourceStyle != 0 && !head(connector, &route[0], &copy[0], sourceAngle, sourceStyle, headData))
      result = 0;
    if (destinationStyle != 0 &&
        !head(connector, &route[2], &copy[2], destinationAngle, destinationStyle, headData))
      result = 0;
  }
  return result;
}

int16_t DrawStraightPiece(ObjectId, const RoutePoint* from, const RoutePoint* to, void* data) {
  const win::HDC dc = ContextOf(data);
  // Without a context there is nothing to draw, but 1 lets the walk go on to its other callbacks.
  if (dc == 0) return 1;
  win::MoveTo(dc, Unit(from->x), Unit(from->y));
  win::LineTo(dc, Unit(to->x), Unit(to->y));
  return 1;
}

// The straight pieces stop at A and resume at B, so the sharp corner has to be drawn through V to
// close the gap.
int16_t FrameCorner(ObjectId, const RoutePoint* a, const RoutePoint* v, const RoutePoint* b,
                    double, double, FixedCoord, void* data) {
  const win::HDC dc = ContextOf(data);
  if (dc == 0) return 1;
  win::MoveTo(dc, Unit(a->x), Unit(a->y));
  win::LineTo(dc, Unit(v->x), Unit(v->y));
  win::LineTo(dc, Unit(b->x), Unit(b->y));
  return 1;
}

int16_t DrawRoundedCorner(ObjectId, const RoutePoint* a, const RoutePoint* v, const RoutePoint* b,
                          double, double, FixedCoord, void* data) {
  const win::HDC dc = ContextOf(data);
  if (dc == 0) return 1;
  // The circle tangent to both segments: its centre lies on the normals
  // through A and B.
  Segment normalA, normalB;
  // Each normal is the direction of its segment turned by a right angle. For A (90,0), V (100,0)
  // and B (100,10) they run through (90,0)-(90,10) and (100,10)-(90,10) and meet at the centre
  // (90,10), 10 from both ends.
  MakeSegment(&normalA, *a,
              {Saturate(static_cast<int64_t>(a->x) - (static_cast<int64_t>(v->y) - a->y)),
               Saturate(static_cast<int64_t>(a->y) + (static_cast<int64_t>(v->x) - a->x))});
  MakeSegment(&normalB, *b,
              {Saturate(static_cast<int64_t>(b->x) - (static_cast<int64_t>(b->y) - v->y)),
               Saturate(static_cast<int64_t>(b->y) + (static_cast<int64_t>(b->x) - v->x))});
  RoutePoint o;
  const bool meet = IntersectLines(normalA, normalB, &o) != 0;
  const FixedCoord rho = meet ? PointDistance(*a, o) : 0;
  // The normals do not meet when the route runs straight on through V. A straight line then joins
  // A and B, as it does for a circle outside the limits.
  if (!meet || rho < kMinCornerCircle || rho > kMaxCornerCircle) {
    win::MoveTo(dc, Unit(a->x), Unit(a->y));
    win::LineTo(dc, Unit(b->x), Unit(b->y));
    return 1;
  }
  // Arcs run counter-clockwise as seen: start at whichever end makes that
  // the short way round.
  auto seen = [&](const RoutePoint& p) {
    return std::atan2(static_cast<double>(o.y) - p.y, static_cast<double>(p.x) - o.x) * 180.0 / M_PI;
  };
  // Adding 720 keeps the argument of fmod positive, since the difference can be as low as -360.
  // With A seen at 90 degrees and B at 0 the sweep is 630 mod 360 = 270, over 180, so the arc runs
  // from B to A instead.
  const double sweep = std::fmod(seen(*b) - seen(*a) + 720.0, 360.0);
  const RoutePoint& first = sweep <= 180.0 ? *a : *b;
  const RoutePoint& last = sweep <= 180.0 ? *b : *a;
  const int ox = Unit(o.x), oy = Unit(o.y), r = Unit(rho);
  win::Arc(dc, ox - r, oy - r, ox + r, oy + r, Unit(first.x), Unit(first.y), Unit(last.x),
           Unit(last.y));
  return 1;
}

int16_t DrawArcPiece(ObjectId, const store::Rect* rect, int32_t startAndSweep, void* data) {
  const win::HDC dc = ContextOf(data);
  if (dc == 0) return 1;
  DrawQuarterArc(dc, rect, static_cast<int16_t>(startAndSweep & 0xFFFF),
                 static_cast<int16_t>((startAndSweep >> 16) & 0xFFFF));
  return 1;
}

// Draws with whatever pen and brush the context holds. With frameOnly the corners stay sharp and
// the other head callback is used, but the lines still end at the head bases, because the walks
// shorten them by head style. Other shapes draw nothing.
void DrawConnectorShape(ObjectId connector, int16_t frameOnly) {
  win::HDC dc = shell::GetDrawingContext();
  const auto shape = static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::Shape));
  const HeadCallback head = frameOnly ? SkipConnectorHead : DrawConnectorHead;
  if (shape == store::ShapeCode::StraightConnector) {
    TraceRoutedConnector(connector, DrawStraightPiece, &dc, head, &dc,
                         frameOnly ? FrameCorner : DrawRoundedCorner, &dc);
  } else if (shape == store::ShapeCode::CurvedTopConnector ||
             shape == store::ShapeCode::CurvedSideConnector) {
    TraceArcConnector(connector, DrawArcPiece, &dc, head, &dc);
  }
}

// ---- Crossings and bridges ----

int16_t AppendCrossingRow(ObjectId connector, const RoutePoint& a, const RoutePoint& b) {
  // Running out of memory is reported as 0 and leaves the rows already stored usable.
  try {
    g_rows.push_back({connector, a, b});  // grows geometrically
  } catch (const std::bad_alloc&) {
    return 0;
  }
  g_tallestRow = std::max<int64_t>(g_tallestRow, std::abs(static_cast<int64_t>(b.y) - a.y));
  return 1;
}

// Collects the horizontal pieces of the connector and its siblings. It returns 0 whether or not a
// table was built; g_rowCount holds the outcome. A table already standing is kept, so it must be
// freed before another area is painted.
int16_t BuildCrossingTable(ObjectId connector, const store::Rect* painted) {
  if (g_rowCount != 0 || painted == nullptr || !store::IsValidObject(connector)) return 0;
  g_rows.clear();
  g_tallestRow = 0;
  const ObjectId parent = store::GetParent(connector);
  uint32_t steps = store::GetObjectTableCapacity();
  // A connector without a parent has no siblings to cross and is searched alone.
  for (ObjectId c = parent ? store::GetFirstChild(parent) : connector; c != 0 && steps-- > 0;
       c = parent ? store::GetNextSibling(c) : 0) {
    if (store::GetObjectField(c, ObjectField::Shape) != store::ShapeCode::StraightConnector) continue;
    if (static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Flags)) & kHiddenBits) continue;
    store::Rect shapeRect{}, common{};
    store::GetShapeRect(c, &shapeRect);
    // Connectors outside the painted area are left out, which keeps the table short.
    if (!store::IntersectRects(&shapeRect, painted, &common)) continue;
    bool present = false;
    const std::vector<RoutePoint> route = ReadRoute(c, &present);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      // Only vertical pieces get bridges, so only horizontal ones need to be found; that way a
      // crossing is bridged on one of its two lines, not on both.
      if (GetSegmentDirection(route[i], route[i + 1]) != kSegmentHorizontal) continue;
      if (!AppendCrossingRow(c, route[i], route[i + 1])) break;
    }
  }
  if (g_rows.empty()) {
    g_rowCount = -1;
  } else {
    std::stable_sort(g_rows.begin(), g_rows.end(), [](const CrossingRow& p, const CrossingRow& q) {
      return CompareCrossingRows(p.a, q.a) < 0;
    });
    g_rowCount = static_cast<int32_t>(std::min<size_t>(g_rows.size(), 0x7FFFFFFF));
  }
  return 0;
}

int16_t FreeCrossingTable() {
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<CrossingRow>().swap(g_rows);
  g_rowCount = 0;
  g_tallestRow = 0;
  return 1;
}

// Gives the caller its own array, to be released with FreeCrossingList. No crossings and no memory
// both return 0 with a null list and count 0.
int16_t FindCrossings(RoutePoint** list, int32_t* count, ObjectId connector,
                      const RoutePoint& upper, const RoutePoint& lower) {
  *list = nullptr;
  *count = 0;
  const std::vector<RoutePoint> found = Crossings(connector, upper, lower);
  if (found.empty()) return 0;
  *list = new (std::nothrow) RoutePoint[found.size()];
  if (*list == nullptr) return 0;
  std::copy(found.begin(), found.end(), *list);
  *count = static_cast<int32_t>(found.size());
  return 1;
}

void FreeCrossingList(RoutePoint* list) { delete[] list; }

int16_t CompareCrossingRows(const RoutePoint& aOfFirst, const RoutePoint& aOfSecond) {
  return CompareY(aOfFirst, aOfSecond);
}
int16_t CompareCrossingPoints(const RoutePoint& first, const RoutePoint& second) {
  return CompareY(first, second);
}

// Draws a vertical piece from top to bottom, whichever way the route runs, and leaves a gap or a
// half circle to the right at each crossing. Take r 5, x 50, y 0 to 200 and crossings at 100 and
// 103. The line runs to 95 and a quarter leads out to (55,100). A side line goes on to (55,103), a
// quarter leads back to (50,108), and the line runs on to 200.
int16_t DrawSegmentWithBridges(ObjectId connector, int16_t arcStyle, const RoutePoint& from,
                               const RoutePoint& to, SegmentCallback segment, void* segmentData,
                               CornerCallback, void*) {
  if (GetSegmentDirection(from, to) != kSegmentVertical)
    return segment(connector, &from, &to, segmentData);
  const RoutePoint& upper = from.y <= to.y ? from : to;
  const RoutePoint& lower = from.y <= to.y ? to : from;
  const std::vector<RoutePoint> crossings = Crossings(connector, upper, lower);
  if (crossings.empty()) return segment(connector, &from, &to, segmentData);
  const win::HDC dc = shell::GetDrawingContext();
  const int16_t r = arcStyle ? kArcBridgeRadius : kSpaceBridgeRadius;
  const FixedCoord rf = static_cast<FixedCoord>(r) << 13;
  // cur is where the line resumes below the last crossing, and side is the outermost point of its
  // half circle.
  RoutePoint cur = upper, side = upper, previous{};
  bool firstCrossing = true;
  for (const RoutePoint& x : crossings) {
    const bool close = PointDistance(cur, x) < rf;
    // The lower quarter of the previous hop waits until now, because it is only wanted when the
    // next crossing leaves room to return to the line.
    if (arcStyle && !firstCrossing && !close) HopArc(dc, previous, r, cur, side);
    RoutePoint g;
    // Measured from the top of the piece, not from cur, which may already lie below a crossing
    // that follows closely.
    PointBeforeEnd(&g, upper, x, rf);
    if (!close) segment(connector, &cur, &g, segmentData);
    const int64_t dx = static_cast<int64_t>(x.x) - g.x, dy = static_cast<int64_t>(x.y) - g.y;
    const RoutePoint side0 = side;
    // The step from g to the crossing, turned by a right angle. With g (50,95) and the crossing
    // (50,100) it gives side (55,100), and cur below becomes (50,105).
    side = {Saturate(x.x + dy), Saturate(x.y - dx)};
    if (arcStyle) {
      if (!close) {
        // Upper quarter of the hop, counter-clockwise from the side back up to the line.
        HopArc(dc, x, r, side, g);
      } else {
        segment(connector, &side0, &side, segmentData);
      }
    }
    cur = {Saturate(x.x + dx), Saturate(x.y + dy)};
    previous = x;
    firstCrossing = false;
  }
  // Room is left below the last crossing, so the open hop is closed and the rest drawn. Otherwise
  // the arc style joins its side point straight to the end, and the space style lets the gap reach
  // it.
  if (cur.y < lower.y) {
    if (arcStyle) HopArc(dc, previous, r, cur, side);
    segment(connector, &cur, &lower, segmentData);
  } else if (arcStyle) {
    segment(connector, &side, &lower, segmentData);
  }
  return 1;
}

// How far arc bridges reach beyond the route itself: the radius, half the pen and one unit for
// rounding. A pen of 4 units gives the radius plus 3. Gaps do not stick out and need no margin.
int16_t ConnectorPaintMargin(ObjectId connector) {
  if (!store::IsValidObject(connector) ||
      store::GetObjectField(connector, ObjectField::Shape) != store::ShapeCode::StraightConnector ||
      !(store::GetObjectField(connector, ObjectField::ConnectorFlags) & kBridgeArc))
    return 0;
  const FixedCoord thickness = store::GetObjectField(connector, ObjectField::Thickness);
  const int32_t pen = std::abs(static_cast<int32_t>(Unit(thickness)));
  return static_cast<int16_t>(std::min<int32_t>(kArcBridgeRadius + pen / 2 + 1, 0x7FFF));
}

// ---- Routes, bounds and ends ----

int16_t ForEachRoutePoint(ObjectId connector, RoutePointCallback callback, void* data) {
  bool present = false;
  const std::vector<RoutePoint> route = ReadRoute(connector, &present);
  // The first point has no predecessor and gets null. A connector without a route makes no calls
  // and still returns 1.
  for (size_t i = 0; i < route.size(); ++i)
    if (!callback(connector, &route[i], i ? &route[i - 1] : nullptr, data)) return 0;
  return 1;
}

int16_t GetConnectorBounds(ObjectId connector, store::ObjectGeometry* out) {
  Box box;
  ForEachRoutePoint(connector, AccumulateRouteBounds, &box);
  // Without any points there are no bounds, and out is left untouched.
  if (!box.any) return 0;
  const auto sourceStyle = static_cast<int16_t>(GetSourceHead(connector));
  const auto destinationStyle = static_cast<int16_t>(GetDestinationHead(connector));
  FixedCoord length = static_cast<FixedCoord>(
      static_cast<int64_t>(static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::HeadLength)))
      << 13);
  FixedCoord scaled = length;
  // The destination style is tried only when scaling by the source style returns 0, and it starts
  // again from the unscaled length.
  if (!ScaleHeadLength(&scaled, sourceStyle)) {
    scaled = length;
    ScaleHeadLength(&scaled, destinationStyle);
  }
  const int64_t width = static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::HeadWidth));
  // The larger of head width and head length is added on all four sides. Adding 4096, half a unit,
  // rounds the length: 7.5 units are 61440, and (61440 + 4096) >> 13 is 8.
  const int64_t margin = std::max<int64_t>(width, (static_cast<int64_t>(scaled) + 4096) >> 13);
  // Computed wide, then clamped to the 16-bit rectangle the bounds are.
  const int64_t left = std::clamp<int64_t>(box.left - margin, -32768, 32767);
  const int64_t right = std::clamp<int64_t>(box.right + margin, -32768, 32767);
  const int64_t top = std::clamp<int64_t>(box.top - margin, -32768, 32767);
  const int64_t bottom = std::clamp<int64_t>(box.bottom + margin, -32768, 32767);
  // The centre is a whole unit, so an odd sum loses its half: edges 10 and 25 give centre 17 and
  // width 15.
  out->centerX = static_cast<FixedCoord>(((left + right) / 2) << 13);
  out->centerY = static_cast<FixedCoord>(((top + bottom) / 2) << 13);
  out->width = static_cast<FixedCoord>((right - left) << 13);
  out->height = static_cast<FixedCoord>((bottom - top) << 13);
  return 1;
}

// Stores the bounds as the connector's geometry. When none can be computed the old geometry
// stands, and the result is 1 either way.
int16_t UpdateConnectorBounds(ObjectId connector) {
  store::ObjectGeometry g;
  if (store::IsValidObject(connector) && GetConnectorBounds(connector, &g))
    store::WriteShapeGeometry(connector, &g);
  return 1;
}

// The label goes to the middle of the bounds, which need not lie on the line. The stored geometry
// serves when there is no route.
void GetConnectorLabelPoint(ObjectId connector, RoutePoint* out) {
  store::ObjectGeometry g{};
  if (!GetConnectorBounds(connector, &g)) store::ReadShapeGeometry(connector, &g);
  out->x = g.centerX;
  out->y = g.centerY;
}

int16_t LookupConnectorEnds(ObjectId connector, int16_t attached, ObjectId* source,
                            ObjectId* destination) {
  // On failure neither output is written, so callers must test the result before using the ends.
  if (!store::IsValidObject(connector)) return 0;
  if (attached) {
    *source = static_cast<ObjectId>(store::GetObjectField(connector, ObjectField::SourceEnd));
    *destination = static_cast<ObjectId>(store::GetObjectField(connector, ObjectField::DestinationEnd));
  } else {
    store::GetConnectorEnds(connector, source, destination);
  }
  return 1;
}

// Positions count from 1, so that 0 can mean not found. In {7, 9, 7} the id 9 gives 2 and 7 gives
// 1, its first place.
int32_t FindIdPosition(ObjectId id, int32_t count, const ObjectId* list) {
  for (int32_t i = 0; list != nullptr && i < count; ++i)
    if (list[i] == id) return i + 1;
  return 0;
}

int16_t GetSourceHead(ObjectId connector) {
  return static_cast<int16_t>(store::GetObjectField(connector, ObjectField::HeadAtSource));
}
int16_t GetDestinationHead(ObjectId connector) {
  return static_cast<int16_t>(store::GetObjectField(connector, ObjectField::HeadAtDestination));
}

void EraseObject(ObjectId object) {
  win::HDC dc = shell::GetDrawingContext();
  if (dc == 0 || !store::IsValidObject(object)) return;
  const auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  const bool routed = shape == store::ShapeCode::StraightConnector;
  // A table built by a paint in progress is used and left alone, even one that is built and empty.
  // Only a table built here is freed at the end.
  const bool ownTable = routed && g_rowCount == 0;
  // The bridges depend on the table, so erasing without it would follow a plain line where one
  // with bridges had been drawn.
  if (ownTable) BuildCrossingTable(object, &shell::GetUpdateRect());
  const FixedCoord thickness = store::GetObjectField(object, ObjectField::Thickness);
  // A thickness of 0x4000, two units, is passed on as width 0; other values become whole units
  // without their sign.
  const int16_t width =
      thickness == 0x4000 ? 0 : static_cast<int16_t>(std::abs(static_cast<int32_t>(Unit(thickness))));
  const auto fill = static_cast<int16_t>(store::GetObjectField(object, ObjectField::Fill));
  SetTransferMode(dc, 8);
  SelectPen(dc, static_cast<int16_t>(store::GetObjectField(object, ObjectField::LineType)), -1, width);
  SelectFillBrush(dc, fill != 0 ? 1 : 0, -1);
  store::Rect geometry{};
  store::GetObjectGeometryRect(object, &geometry);
  // The mode is shared state, so it has to be switched back after the drawing or later heads would
  // be drawn in it too.
  SetHeadEraseMode(1);
  if (shape == store::ShapeCode::Picture) {
    win::Rectangle(dc, geometry.left, geometry.top, geometry.right, geometry.bottom);
  } else {
    int32_t a = 0, b = 0;
    store::GetNodeShapeParameters(object, &a, &b);
    store::DrawObjectShape(0, shape, &geometry, a, b, object);
  }
  SetHeadEraseMode(0);
  if (ownTable) FreeCrossingTable();
}

}  // namespace engine

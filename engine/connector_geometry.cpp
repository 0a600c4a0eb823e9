/*
 * Finds where lines cross each other and the outlines of stored objects, and uses this to put the
 * ends of lines on node borders. ClipToOutline picks a routine by shape: boxes and polygons become
 * point runs searched edge by edge in NearestCrossing, while ellipses are solved as a quadratic.
 * Coordinates arrive and leave as FixedCoord, but slopes and crossings are worked out in doubles
 * of whole units. The snapping functions look up or check an object, choose an inner point and
 * clip it toward the neighbouring point. The remaining functions draw the tracking line, build
 * rectangles and create polyline or picture objects.
 */
#include "engine/connector_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/attribute_defaults.h"
#include "engine/hit_testing.h"
#include "engine/object_creation.h"
#include "engine/node_creation.h"
#include "engine/picking.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr double kToUnits = 1.0 / 8191.0;
constexpr double kToFixed = 8191.0;
// Two different coordinates lie at least 1/8191, about 0.00012, apart, so in SegmentSlope only
// differences of equal coordinates fall below this.
constexpr double kTiny = 0.00001;
constexpr double kDivisionFloor = 0.00000001;
constexpr FixedCoord kStandardThickness = 0x4000;
constexpr uint16_t kIdFewerThanThreeVertices = 53;
constexpr int32_t kLineTrackLimit = 61;

double Units(FixedCoord v) { return static_cast<double>(v) * kToUnits; }

// A double of whole units back to FixedCoord; false when it does not fit.
bool ToFixed(double units, FixedCoord* out) {
  double v = units * kToFixed;
  // The range is tested before the cast because converting a double that does not fit into an
  // int32 is undefined in C++. NaN and infinity from earlier divisions stop here too, and out
  // stays untouched.
  if (!std::isfinite(v) || v < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      v > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return false;
  *out = static_cast<FixedCoord>(v);
  return true;
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
double RoundUnit(double v) { return std::floor(v + 0.5); }

// SegmentSlope gives a vertical segment a negative marker when it runs toward smaller y, hence the
// absolute value.
bool IsVertical(const Slope& s) { return std::fabs(s.value) == kVerticalSlope; }

// q / d, or the vertical marker when d is all but 0.
double Divide(double q, double d) { return std::fabs(d) <= kDivisionFloor ? kVerticalSlope : q / d; }

// Thin or unset borders count as kStandardThickness, so box and ellipse outlines are widened by at
// least that much.
FixedCoord Thickness(ObjectId object) {
  FixedCoord t = store::GetObjectField(object, ObjectField::Thickness);
  return std::max(t, kStandardThickness);
}

int64_t Half(int64_t v) { return v / 2; }

FixedCoord Clamp32(int64_t v) { return SaturateFixed(v); }

}  // namespace

FixedCoord SaturateFixed(int64_t value) {
  return static_cast<FixedCoord>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// Widening to 64 bits before adding 4096 keeps the sum from overflowing near the int32 maximum.
// Results outside the 16-bit range stick at its ends.
int16_t FixedToUnit16(FixedCoord value) {
  return static_cast<int16_t>(
      std::clamp<int64_t>((static_cast<int64_t>(value) + 4096) >> store::kFixedFractionBits, -32768, 32767));
}

void MakeSegment(Segment* out, const RoutePoint& start, const RoutePoint& end) {
  out->start = start;
  out->end = end;
}

// The sign is taken from the directions before both differences are made absolute, and put back at
// the end. From (0,0) to (2,1) the value is 0.5; to (2,-1) it is -0.5. A segment of no length
// fails the dx test first and so comes out as vertical.
Slope SegmentSlope(const Segment& segment) {
  double dx = Units(segment.end.x) - Units(segment.start.x);
  double dy = Units(segment.end.y) - Units(segment.start.y);
  const bool negative = (dx < 0 && dy >= 0) || (dx >= 0 && dy < 0);
  dx = std::fabs(dx);
  dy = std::fabs(dy);
  if (dx < kTiny && dy < kTiny) {
    dx *= 100000.0;
    dy *= 100000.0;
  }
  Slope s{0.0, 0, 0};
  if (dx < kTiny) {
    s = {kVerticalSlope, 0, 1};
  } else if (dy < kTiny) {
    s = {0.0, 1, 0};
  } else {
    s.value = dx > kDivisionFloor ? dy / dx : kVerticalSlope;
    s.steep = s.value >= 10000.0 ? 1 : 0;
  }
  if (negative) s.value = -s.value;
  return s;
}

// Treats both segments as endless lines; callers that need the crossing within a segment test it
// with PointInSegmentBox. Horizontal and vertical lines get their own branches, which take one
// coordinate directly from the line. out is written only on success.
int16_t IntersectLines(const Segment& a, const Segment& b, RoutePoint* out) {
  const Slope sa = SegmentSlope(a), sb = SegmentSlope(b);
  if (sa.value == sb.value) return 0;
  const double ax = Units(a.start.x), ay = Units(a.start.y);
  const double bx = Units(b.start.x), by = Units(b.start.y);
  double x, y;
  if (sa.horizontal) {
    if (IsVertical(sb)) {
      x = bx;
    } else {
      x = Divide(ay - by, sb.value) + bx;
    }
    y = ay;
  } else if (IsVertical(sa)) {
    x = ax;
    y = by + sb.value * (ax - bx);
  } else if (sb.horizontal) {
    y = by;
    x = Divide(by - ay, sa.value) + ax;
  } else if (IsVertical(sb)) {
    x = bx;
    y = ay + sa.value * (bx - ax);
  } else {
    // Sets the two line equations equal. With a through (0,0) at slope 1 and b through (0,4) at
    // slope -1, x = (4 + 0 - 0 - 0) / 2 = 2 and y = 2.
    x = Divide(by + sa.value * ax - sb.value * bx - ay, sa.value - sb.value);
    y = ay + sa.value * (x - ax);
  }
  RoutePoint p;
  // The crossing is rounded to whole units, which is why the box test rounds its own values as
  // well.
  if (!ToFixed(RoundUnit(x), &p.x) || !ToFixed(RoundUnit(y), &p.y)) return 0;
  *out = p;
  return 1;
}

// Tests only the bounding box, so it proves a point is on the segment only when the point already
// lies on the segment's line. Without the rounding, a crossing at an end of 10.4, stored as 10,
// would be rejected; here both sides become 10.
int16_t PointInSegmentBox(const RoutePoint& point, const Segment& segment) {
  auto within = [](FixedCoord v, FixedCoord e1, FixedCoord e2) {
    double r = RoundUnit(Units(v)), a = RoundUnit(Units(e1)), b = RoundUnit(Units(e2));
    return r >= std::min(a, b) && r <= std::max(a, b);
  };
  return within(point.x, segment.start.x, segment.end.x) &&
                 within(point.y, segment.start.y, segment.end.y)
             ? 1
             : 0;
}

int16_t SegmentsIntersect(const Segment& a, const Segment& b, RoutePoint* out) {
  RoutePoint p;
  if (!IntersectLines(a, b, &p) || !PointInSegmentBox(p, a) || !PointInSegmentBox(p, b)) return 0;
  *out = p;
  return 1;
}

int16_t LineMeetsSegment(const Segment& line, const Segment& segment, RoutePoint* out) {
  RoutePoint p;
  if (!IntersectLines(line, segment, &p) || !PointInSegmentBox(p, segment)) return 0;
  *out = p;
  return 1;
}

// Gives y = slope * x + intercept in whole units. Slopes of 10000 or more in size are refused with
// the outputs untouched, and the caller must then treat the line as vertical.
int16_t LineInterceptForm(const Segment& segment, double* intercept, double* slope) {
  const Slope s = SegmentSlope(segment);
  if (std::fabs(s.value) >= 10000.0) return 0;
  *slope = s.value;
  *intercept = Units(segment.start.y) - s.value * Units(segment.start.x);
  return 1;
}

// The differences are taken in doubles because two int32 coordinates can lie further apart than an
// int32 holds; the result is saturated for the same reason.
FixedCoord PointDistance(const RoutePoint& a, const RoutePoint& b) {
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  return Clamp32(static_cast<int64_t>(std::hypot(dx, dy)));
}

// Degrees from -180 to 180. Start y minus end y flips the axis, since y grows downward: a segment
// going straight up gives 90.
double SegmentAngle(const Segment& segment) {
  return std::atan2(static_cast<double>(segment.start.y) - segment.end.y,
                    static_cast<double>(segment.end.x) - segment.start.x) *
         180.0 / M_PI;
}

// Steps back from end toward start by distance. From (0,0) to (300,400) with distance 50, the
// length is 500 and the offsets are 30 and 40, giving (270,360). A distance above the length lands
// beyond start.
void PointBeforeEnd(RoutePoint* out, const RoutePoint& start, const RoutePoint& end,
                    FixedCoord distance) {
  const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) {
    *out = end;
    return;
  }
  const double ox = std::trunc(distance * dx / length), oy = std::trunc(distance * dy / length);
  out->x = Clamp32(static_cast<int64_t>(end.x) - static_cast<int64_t>(ox));
  out->y = Clamp32(static_cast<int64_t>(end.y) - static_cast<int64_t>(oy));
}

int16_t SolveQuadratic(double a, double b, double c, double* root1, double* root2) {
  const double discriminant = b * b - 4.0 * a * c;
  // Written as a negated comparison so that a NaN discriminant is refused along with negative
  // ones. A zero a would divide by zero below.
  if (!(discriminant >= 0.0) || a == 0.0) return 0;
  const double root = std::sqrt(discriminant);
  *root1 = (-b + root) / (2.0 * a);
  *root2 = (-b - root) / (2.0 * a);
  return std::isfinite(*root1) && std::isfinite(*root2) ? 1 : 0;
}

// Tests the count - 1 edges between neighbouring points, so a closed outline must repeat its first
// point at the end. Nearest means nearest to segment.start, and on a tie the earlier edge wins.
// Unbounded, the segment counts as an endless line and the crossing may lie behind its start. out
// keeps its value when nothing is hit.
int16_t NearestCrossing(const Segment& segment, const RoutePoint* points, int32_t count,
                        RoutePoint* out, int16_t bounded) {
  if (points == nullptr) return 0;
  int16_t found = 0;
  FixedCoord best = 0;
  for (int32_t i = 0; i + 1 < count; ++i) {
    Segment edge;
    MakeSegment(&edge, points[i], points[i + 1]);
    RoutePoint p;
    const int16_t hit =
        bounded ? SegmentsIntersect(segment, edge, &p) : LineMeetsSegment(segment, edge, &p);
    if (!hit) continue;
    const FixedCoord d = PointDistance(segment.start, p);
    if (!found || d < best) {
      best = d;
      *out = p;
      found = 1;
    }
  }
  return found;
}

int16_t ClipToBoxOutline(const RoutePoint& inner, const RoutePoint& outer, ObjectId object,
                         RoutePoint* out, int16_t bounded) {
  store::ObjectGeometry g;
  store::ReadShapeGeometry(object, &g);
  // The outline is the outer edge of the border, half the thickness outside the shape: width
  // 0x50000 with thickness 0x4000 gives hw = 0x28000 + 0x2000 = 0x2A000. Rounded boxes and
  // pictures are clipped to this same square-cornered rectangle.
  const int64_t halfThickness = Half(Thickness(object));
  const FixedCoord hw = Clamp32(Half(g.width) + halfThickness);
  const FixedCoord hh = Clamp32(Half(g.height) + halfThickness);
  const FixedCoord left = Clamp32(static_cast<int64_t>(g.centerX) - hw);
  const FixedCoord right = Clamp32(static_cast<int64_t>(g.centerX) + hw);
  const FixedCoord top = Clamp32(static_cast<int64_t>(g.centerY) - hh);
  const FixedCoord bottom = Clamp32(static_cast<int64_t>(g.centerY) + hh);
  const RoutePoint outline[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  Segment s;
  MakeSegment(&s, inner, outer);
  return NearestCrossing(s, outline, 5, out, bounded);
}

int16_t ClipToPolygonOutline(const RoutePoint& inner, const RoutePoint& outer, ObjectId object,
                             RoutePoint* out, int16_t bounded) {
  const store::DataHandle list = store::GetPointListHandle(object);
  if (list == 0) return 0;
  // Each stored point takes 8 bytes. The points are copied out so the block can be unlocked before
  // the search, and an empty list simply yields no crossing.
  const uint32_t n = store::GetDataBlockSize(list) / 8;
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return 0;
  std::vector<RoutePoint> points(n);
  if (n) std::memcpy(points.data(), bytes, n * 8);
  store::UnlockDataBlock(list);
  Segment s;
  MakeSegment(&s, inner, outer);
  return NearestCrossing(s, points.data(), static_cast<int32_t>(n), out, bounded);
}

int16_t ClipToEllipseOutline(const RoutePoint& inner, const RoutePoint& outer, ObjectId object,
                             RoutePoint* out, int16_t bounded) {
  store::ObjectGeometry g;
  store::ReadShapeGeometry(object, &g);
  const FixedCoord t = Thickness(object);
  // The full thickness added to the diameter moves the outline out by half of it on each side.
  g.width = Clamp32(static_cast<int64_t>(g.width) + t);
  g.height = Clamp32(static_cast<int64_t>(g.height) + t);
  Segment s;
  MakeSegment(&s, inner, outer);
  return ClipLineToEllipse(s, g, out, bounded);
}

int16_t ClipLineToEllipse(const Segment& segment, const store::ObjectGeometry& ellipse,
                          RoutePoint* out, int16_t bounded) {
  // An ellipse this small is treated as a point: the segment's start is returned as a hit, which
  // also keeps a zero width out of the divisions below.
  if (ellipse.width < 0x8000 || ellipse.height < 0x8000) {
    *out = segment.start;
    return 1;
  }
  // Centred on the ellipse, in hundreds of units.
  constexpr double kIn = 0.01, kOut = 100.0;
  const double cx = Units(ellipse.centerX), cy = Units(ellipse.centerY);
  const double sx = (Units(segment.start.x) - cx) * kIn, sy = (Units(segment.start.y) - cy) * kIn;
  const double ex = (Units(segment.end.x) - cx) * kIn, ey = (Units(segment.end.y) - cy) * kIn;
  const double w = Units(ellipse.width) * kIn, h = Units(ellipse.height) * kIn;
  const double w2 = w * w, h2 = h * h;
  double x1, y1, x2, y2;
  Segment moved;
  FixedCoord fsx, fsy, fex, fey;
  if (!ToFixed(sx, &fsx) || !ToFixed(sy, &fsy) || !ToFixed(ex, &fex) || !ToFixed(ey, &fey))
    return 0;
  MakeSegment(&moved, {fsx, fsy}, {fex, fey});
  double k, m;
  if (LineInterceptForm(moved, &k, &m)) {
    // Puts y = m*x + k into h2*x*x + w2*y*y = w2*h2/4. For w = h = 2 and the line y = 0 this is
    // 4*x*x - 4 = 0, so x is 1 or -1. A negative discriminant means the line misses the ellipse.
    if (!SolveQuadratic(h2 + m * m * w2, 2.0 * m * k * w2, k * k * w2 - 0.25 * w2 * h2, &x1, &x2))
      return 0;
    y1 = m * x1 + k;
    y2 = m * x2 + k;
  } else {
    // For a nearly vertical line x is fixed at sx, and the ellipse equation is solved for y
    // instead, giving one point above and one below the centre.
    const double under = 0.25 * h2 - h2 * sx * sx / w2;
    if (!(under >= 0.0)) return 0;  // the line passes beside the ellipse
    x1 = x2 = sx;
    y1 = std::sqrt(under);
    y2 = -y1;
  }
  RoutePoint r1, r2;
  if (!ToFixed(x1 * kOut + cx, &r1.x) || !ToFixed(y1 * kOut + cy, &r1.y) ||
      !ToFixed(x2 * kOut + cx, &r2.x) || !ToFixed(y2 * kOut + cy, &r2.y))
    return 0;
  if (bounded) {
    // Both points lie on the line already, so the box test is enough to tell whether the segment
    // reaches them. Unbounded, the one nearer to the start is taken.
    if (PointInSegmentBox(r1, segment)) {
      *out = r1;
    } else if (PointInSegmentBox(r2, segment)) {
      *out = r2;
    } else {
      return 0;
    }
  } else {
    *out = PointDistance(segment.start, r1) <= PointDistance(segment.start, r2) ? r1 : r2;
  }
  return 1;
}

// Clips the line from inner toward outer and moves inner to the outline. On 0 inner is unchanged,
// whether the line missed, the object is invalid or its shape has no outline routine here.
int16_t ClipToOutline(const RoutePoint* outer, RoutePoint* inner, ObjectId object,
                      int16_t bounded) {
  if (outer == nullptr || inner == nullptr || !store::IsValidObject(object)) return 0;
  RoutePoint p = *inner;
  int16_t moved = 0;
  switch (store::GetObjectField(object, ObjectField::Shape)) {
    case store::ShapeCode::Ellipse:
    case store::ShapeCode::Wedge:
      moved = ClipToEllipseOutline(*inner, *outer, object, &p, bounded);
      break;
    case store::ShapeCode::Polygon:
    case store::ShapeCode::Polyline:
      moved = ClipToPolygonOutline(*inner, *outer, object, &p, bounded);
      break;
    case store::ShapeCode::Box:
    case store::ShapeCode::RoundedBox:
    case store::ShapeCode::Picture:
      moved = ClipToBoxOutline(*inner, *outer, object, &p, bounded);
      break;
    default:
      return 0;
  }
  if (moved) *inner = p;
  return moved;
}

namespace {

RoutePoint CentreOf(ObjectId object) {
  return {store::GetObjectField(object, ObjectField::CenterX),
          store::GetObjectField(object, ObjectField::CenterY)};
}

RoutePoint RoundedToUnits(const RoutePoint& p) {
  return {store::IntToFixedCoord(store::FixedCoordToInt(p.x)),
          store::IntToFixedCoord(store::FixedCoordToInt(p.y))};
}

}  // namespace

// Returns the node or region under start, or 0 when there is none or it is the excluded one. The
// object is returned even if clipping finds no crossing; start then stays where it was. A clipped
// start is rounded to whole units.
ObjectId SnapStartToNode(int16_t enabled, int16_t flags, RoutePoint* start, const RoutePoint& next,
                         ObjectId excluded, ObjectId container) {
  if (!enabled || start == nullptr) return 0;
  ObjectId found = 0;
  FindObjectAtPoint(container, static_cast<int16_t>(store::ObjectKind::Node | store::ObjectKind::Region),
                    store::FixedCoordToInt(start->x), store::FixedCoordToInt(start->y), &found, 0, 0);
  if (found == 0 || found == excluded) return 0;
  RoutePoint p = (flags & kClipDestination) ? *start : CentreOf(found);
  if (ClipToOutline(&next, &p, found, 1)) *start = RoundedToUnits(p);
  return found;
}

void SnapEndToNode(int16_t enabled, int16_t flags, const RoutePoint& previous, RoutePoint* end,
                   ObjectId endObject, ObjectId) {
  if (!enabled || endObject == 0 || end == nullptr || !store::IsValidObject(endObject)) return;
  const store::Point at{store::FixedCoordToInt(previous.y), store::FixedCoordToInt(previous.x)};
  // With the previous point inside the object, the last segment need not cross the outline at all,
  // so the end is left alone. Point takes y before x.
  if (ObjectContainsPoint(at, endObject)) return;
  RoutePoint p = (flags & kClipSource) ? *end : CentreOf(endObject);
  if (ClipToOutline(&previous, &p, endObject, 1)) *end = p;
}

void DrawRubberBand(const win::POINT& from, const win::POINT& middle, const win::POINT* to) {
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) return;
  win::MoveTo(dc, from.x, from.y);
  // Legs of no length are skipped. If from equals middle the pen is already at the middle, so the
  // second leg still starts in the right place.
  if (from.x != middle.x || from.y != middle.y) win::LineTo(dc, middle.x, middle.y);
  if (to != nullptr && (to->x != middle.x || to->y != middle.y)) win::LineTo(dc, to->x, to->y);
}

// Each side is rounded separately and held to the 16-bit range; the 64-bit sums keep a centre near
// the int32 limits from wrapping.
void RectFromCenterSize(store::Rect* out, FixedCoord centerX, FixedCoord centerY, FixedCoord width,
                        FixedCoord height) {
  auto unit = [](int64_t v) {
    const int64_t r = (v + (1 << 12)) >> store::kFixedFractionBits;
    return static_cast<int16_t>(std::clamp<int64_t>(r, -32768, 32767));
  };
  out->left = unit(static_cast<int64_t>(centerX) - width / 2);
  out->top = unit(static_cast<int64_t>(centerY) - height / 2);
  out->right = unit(static_cast<int64_t>(centerX) + width / 2);
  out->bottom = unit(static_cast<int64_t>(centerY) + height / 2);
}

// With the Picture shape set, ClipToOutline treats the object as a box.
void MakePictureObject(ObjectId object, store::DataHandle picture) {
  store::SetObjectField(object, ObjectField::Picture, static_cast<int32_t>(picture));
  store::SetObjectField(object, ObjectField::Shape, store::ShapeCode::Picture);
}

ObjectId CreateLineFromPoints(ObjectId page, const win::POINT* points, int32_t count) {
  std::vector<RoutePoint> kept;
  for (int32_t i = 0; points != nullptr && i < count; ++i) {
    // Drops repeats that follow each other, such as those of a double click, but keeps later
    // returns to a point: A A B A becomes A B A. At least two points must remain.
    if (i > 0 && points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) continue;
    kept.push_back({store::IntToFixedCoord(points[i].x), store::IntToFixedCoord(points[i].y)});
  }
  if (kept.size() < 2) {
    store::ShowErrorMessage(kIdFewerThanThreeVertices);
    return 0;
  }
  store::VisualAttributes v{};
  FillDefaultVisualAttributes(&v);
  // Set after the defaults are filled in, so that they cannot replace the shape.
  v.shape = store::ShapeCode::Polyline;
  ComputePointListBounds(static_cast<int32_t>(kept.size()), kept.data(), &v.geometry.width,
                         &v.geometry.height, &v.geometry.centerX, &v.geometry.centerY);
  return AllocateNode(page, &v, nullptr, 0, static_cast<int16_t>(kept.size()), kept.data(),
                      kRedrawNewNode);
}

ObjectId CreateLineObject(ObjectId page, int16_t segmented) {
  win::POINT points[kLineTrackLimit];
  int16_t count = 0;
  if (!TrackPolygonVertices(&count, points, kLineTrackLimit, 0, segmented)) return 0;
  // The count is held to the size of the local array so that no point beyond it is read.
  return CreateLineFromPoints(page, points, std::min<int32_t>(count, kLineTrackLimit));
}

}  // namespace engine

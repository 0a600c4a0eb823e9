/*
 * Keeps the routes of locked connectors made of horizontal and vertical segments after an edit.
 * StraightenConnectorRoute copies the stored points, puts the ends on their objects' centres where
 * that applies, and snaps everything to whole units. A route that is still slanted then goes to
 * the align function for its kind of edit and through a merge that drops needless points. The
 * result is written back last, after the data block has been shrunk to the new count. The align
 * functions work on plain arrays and leave the two end points where they are.
 */
#include "engine/orthogonal_route.h"

#include <cstring>
#include <vector>

#include "engine/object_geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace engine {

using store::ObjectField;
using store::RoutePoint;

namespace {

constexpr int32_t kLockedBit = 0x08;
constexpr int32_t kClipBits = 0x03;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

double Distance(const RoutePoint& a, const RoutePoint& b) {
  const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;  // compared only, so squared
}

}  // namespace

// The differences are taken in 64 bits because two 32-bit coordinates can lie further apart than
// 32 bits hold.
int16_t GetSegmentDirection(const RoutePoint& a, const RoutePoint& b) {
  return Abs64(static_cast<int64_t>(b.y) - a.y) > Abs64(static_cast<int64_t>(b.x) - a.x)
             ? kSegmentVertical
             : kSegmentHorizontal;
}

// Tests for exact equality, so coordinates that differ by a fraction of a unit count as slanted. A
// route of fewer than two points passes.
int16_t IsRouteOrthogonal(int32_t count, const RoutePoint* points) {
  for (int32_t i = 0; i + 1 < count; ++i)
    if (points[i].x != points[i + 1].x && points[i].y != points[i + 1].y) return 0;
  return 1;
}

void SnapRouteToUnits(int32_t count, RoutePoint* points) {
  auto snap = [](store::FixedCoord v) {
    // One unit is 8192, so adding half of it and clearing the low 13 bits rounds to the nearest
    // unit: 12288 (1.5) becomes 16384 (2), and -12288 (-1.5) becomes -8192 (-1).
    const uint32_t u = static_cast<uint32_t>(v) + 4096u;  // wraps like the stored 32 bits
    return static_cast<store::FixedCoord>(u & ~0x1FFFu);
  };
  for (int32_t i = 0; i < count; ++i) {
    points[i].x = snap(points[i].x);
    points[i].y = snap(points[i].y);
  }
}

int32_t MergeCollinearPoints(int32_t* count, RoutePoint* points) {
  const int32_t n = *count;
  if (n <= 0) return 0;
  // Directions are read from this copy because the compaction overwrites points that later steps
  // still compare. For (0,0) (5,0) (9,0) (9,4) the third point replaces the second, leaving (0,0)
  // (9,0) (9,4). A zero-length segment counts as horizontal, so a doubled point between two
  // vertical segments stays.
  const std::vector<RoutePoint> copy(points, points + n);
  int32_t written = 1;
  for (int32_t i = 1; i < n; ++i) {
    if (i >= 2 && GetSegmentDirection(copy[i - 2], copy[i - 1]) ==
                      GetSegmentDirection(copy[i - 1], copy[i])) {
      points[written - 1] = copy[i];
    } else {
      points[written++] = copy[i];
    }
  }
  *count = written;
  return written;
}

void AlignMovedVertex(store::ObjectId, int32_t count, RoutePoint* points, int16_t handle,
                      const RoutePoint* previous) {
  // Handle 2k names point k, which must have a neighbour on both sides.
  const int32_t k = handle / 2;
  if (previous == nullptr || k < 1 || k > count - 2) return;
  RoutePoint& a = points[k - 1];
  RoutePoint& v = points[k];
  RoutePoint& b = points[k + 1];
  const bool firstIsA = k == 1, lastIsB = k == count - 2;
  // The vertex's previous place tells which way the segment from a ran; the segment to b is taken
  // to run the other way. An inner neighbour follows the vertex, while a route end stays and the
  // vertex gives way. With end a (0,0), previous (0,10), vertex now (3,12) and inner b (20,10),
  // the vertex becomes (0,12) and b becomes (20,12).
  if (GetSegmentDirection(a, *previous) == kSegmentVertical) {
    if (firstIsA) v.x = a.x; else a.x = v.x;
    if (lastIsB) v.y = b.y; else b.y = v.y;
  } else {
    if (firstIsA) v.y = a.y; else a.y = v.y;
    if (lastIsB) v.x = b.x; else b.x = v.x;
  }
}

int16_t AlignInsertedVertex(store::ObjectId, int32_t count, RoutePoint* points, int16_t handle) {
  const int32_t k = handle / 2;
  if (k < 0 || k > count - 3) return 1;
  RoutePoint& a = points[k];
  RoutePoint& v = points[k + 1];
  RoutePoint& b = points[k + 2];
  const bool aIsFirst = k == 0, bIsLast = k + 2 == count - 1;
  // The nearer neighbour decides the direction and the vertex is squared to it; a tie goes to b.
  // The farther neighbour then follows, unless it is a route end, in which case the vertex takes
  // its coordinate. For a (0,0), new vertex (2,5) and inner b (10,0), a is nearer and the segment
  // vertical, giving (0,5) and (10,5).
  if (Distance(v, a) < Distance(v, b)) {
    if (GetSegmentDirection(a, v) == kSegmentVertical) {
      v.x = a.x;
      // When v and b already share x their segment is vertical, so b is left alone.
      if (bIsLast) v.y = b.y; else if (v.x != b.x) b.y = v.y;
    } else {
      v.y = a.y;
      if (bIsLast) v.x = b.x; else if (v.y != b.y) b.x = v.x;
    }
  } else {
    if (GetSegmentDirection(b, v) == kSegmentVertical) {
      v.x = b.x;
      if (aIsFirst) v.y = a.y; else if (v.x != a.x) a.y = v.y;
    } else {
      v.y = b.y;
      if (aIsFirst) v.x = a.x; else if (v.y != a.y) a.x = v.x;
    }
  }
  return 1;
}

int16_t AlignRouteSegments(store::ObjectId, int32_t count, RoutePoint* points,
                           const RoutePoint& reference) {
  // Two points have no inner vertex to move. From three on, the last segment has a point before
  // it, which the branch for the destination end reads.
  if (count < 3) return 1;
  int16_t changed = 0;
  for (int32_t i = 0; i + 1 < count; ++i) {
    RoutePoint& p = points[i];
    RoutePoint& q = points[i + 1];
    if (p.x == q.x || p.y == q.y) continue;
    changed = 1;
    if (i == count - 2) {
      // The destination end stays: the vertex before it gives way.
      if (GetSegmentDirection(p, points[i - 1]) == kSegmentVertical) {
        p.y = q.y;
      } else {
        p.x = q.x;
      }
      continue;
    }
    // For the first segment the direction is judged from the reference, the end's place before the
    // edit, so a moved end does not turn it. With reference (0,0), p (6,0) and q (0,5) it stays
    // vertical and q becomes (6,5); judged from p it would turn horizontal.
    const RoutePoint& from = i == 0 ? reference : p;
    const int64_t dx = Abs64(static_cast<int64_t>(from.x) - q.x);
    const int64_t dy = Abs64(static_cast<int64_t>(from.y) - q.y);
    if (dy > dx) {
      q.x = p.x;
    } else {
      q.y = p.y;
    }
  }
  return changed;
}

int16_t StraightenConnectorRoute(store::ObjectId connector, int16_t kind, int16_t handle,
                                 const RoutePoint* point) {
  if (!store::IsValidObject(connector)) return 0;
  if (store::GetObjectField(connector, ObjectField::Shape) != store::ShapeCode::StraightConnector ||
      !(store::GetObjectField(connector, ObjectField::ConnectorFlags) & kLockedBit))
    return 1;
  const auto route =
      static_cast<store::DataHandle>(store::GetObjectField(connector, ObjectField::ConnectorPoints));
  if (route == 0) return 0;
  // A point takes 8 bytes, two 32-bit coordinates, and the block's size is the sole record of how
  // many there are.
  const int32_t n = static_cast<int32_t>(store::GetDataBlockSize(route) / 8);
  if (n < 3) return 1;
  // The repair works on a copy of the route's own size; the route changes
  // only once the result fits.
  std::vector<RoutePoint> points(static_cast<size_t>(n));
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(route));
  if (bytes == nullptr) return 0;
  std::memcpy(points.data(), bytes, static_cast<size_t>(n) * 8);
  store::UnlockDataBlock(route);

  // With either of these bits set the stored end points are kept. Otherwise the ends are taken
  // afresh from the objects, before snapping, so that the repair works towards their current
  // centres.
  if (!(store::GetObjectField(connector, ObjectField::ConnectorFlags) & kClipBits)) {
    const auto source = static_cast<store::ObjectId>(store::GetObjectField(connector, ObjectField::SourceEnd));
    const auto destination =
        static_cast<store::ObjectId>(store::GetObjectField(connector, ObjectField::DestinationEnd));
    if (store::IsValidObject(source)) GetObjectCenterPoint(source, &points[0].x, &points[0].y);
    if (store::IsValidObject(destination))
      GetObjectCenterPoint(destination, &points[n - 1].x, &points[n - 1].y);
  }
  // Snapping comes before the orthogonality test, so that differences of less than a unit do not
  // set off a repair. A route that passes the test is still written back snapped, with its count
  // unchanged.
  SnapRouteToUnits(n, points.data());
  int32_t count = n;
  if (!IsRouteOrthogonal(n, points.data())) {
    const RoutePoint first = points[0];
    switch (kind) {
      case kRouteVertexMoved:
        // A handle from a caller that names an end or lies past the route
        // leaves only the merge.
        if (handle % 2 == 0 && handle / 2 >= 1 && handle / 2 <= n - 2)
          AlignMovedVertex(connector, n, points.data(), handle, point);
        break;
      case kRouteVertexInserted:
        if (handle > 0 && handle % 2 == 1 && handle / 2 <= n - 3)
          AlignInsertedVertex(connector, n, points.data(), handle);
        break;
      case kRouteVertexDeleted:
      case kRouteRebuilt:
        AlignRouteSegments(connector, n, points.data(), first);
        break;
      case kRouteEndMoved:
      case kRouteEndDropped:
      case kRouteEndAttached:
        AlignRouteSegments(connector, n, points.data(), point ? *point : first);
        break;
      default:
        break;
    }
    MergeCollinearPoints(&count, points.data());
  }
  store::DataHandle target = route;
  if (count < n) {
    target = store::ResizeDataBlock(route, static_cast<uint32_t>(count) * 8);
    if (target == 0) return 1;  // a failed shrink leaves the route as it was
    // Resizing may return another handle, and the connector must then name the new block.
    if (target != route)
      store::SetObjectField(connector, ObjectField::ConnectorPoints, static_cast<int32_t>(target));
  }
  bytes = static_cast<uint8_t*>(store::LockDataBlock(target));
  if (bytes == nullptr) return 1;
  std::memcpy(bytes, points.data(), static_cast<size_t>(count) * 8);
  store::UnlockDataBlock(target);
  return 1;
}

}  // namespace engine

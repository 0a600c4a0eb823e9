#include "idef0/shared_vertices.h"

#include <cmath>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_settings.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr int16_t kLockRightAngles = 12;
constexpr int16_t kRouteRoom = 64;
constexpr int16_t kVertical = 2;

DraggedVertex g_drag;

RoutePoint Snapped(const RoutePoint& p) { return {SnapToWholePoint(p.x), SnapToWholePoint(p.y)}; }

double Length(const RoutePoint& a, const RoutePoint& b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

}  // namespace

namespace {

int16_t Report(int16_t vertex, const FixedCoord* point, RoutePoint* place, int16_t* reported) {
  if (!point) return 1;
  g_drag.index = vertex;
  *place = {point[0], point[1]};
  *reported = 1;
  return 1;
}

}  // namespace

int16_t OnVertexMoved(int16_t vertex, FixedCoord* point) {
  return Report(vertex, point, &g_drag.before, &g_drag.beforeReported);
}

int16_t OnSegmentVertexMoved(int16_t vertex, FixedCoord* point) {
  return Report(vertex, point, &g_drag.after, &g_drag.afterReported);
}

int16_t AdjustArrowRoute(ObjectId arrow, int16_t* count, FixedCoord* points) {
  // The record is taken and cleared first: storing a member's points below
  // comes back through this hook, and a record still set there would make
  // the members follow one another.
  const DraggedVertex drag = g_drag;
  g_drag = DraggedVertex{};
  if (IsSquiggleLine(arrow)) return 1;
  QueueNetworkRebuild(arrow);
  if (!method::GetOption(kLockRightAngles)) return 1;
  if (count && *count > 2 && drag.beforeReported && drag.afterReported) FollowSharedVertex(arrow, drag);
  if (count && points && idef1x::IsRelationshipLine(arrow))
    idef1x::RelationshipLineAdjust(arrow, count, points);
  return 1;
}

void FollowSharedVertex(ObjectId arrow, const DraggedVertex& drag) {
  int16_t memberCount = 0;
  const ObjectId* table = LoadNetworkMembers(arrow, &memberCount);
  if (!table) return;
  // Storing a member's points runs the engine's hooks, which may load a
  // working copy of their own: the members are copied out first.
  const std::vector<ObjectId> members(table, table + memberCount);
  ReleaseNetworkBlob();
  const RoutePoint before = Snapped(drag.before);
  for (ObjectId member : members) {
    if (member == arrow || api::QueryObjectKind(member) != store::ObjectKind::Connector) continue;
    RoutePoint p[kRouteRoom]{};
    int16_t n = 0;
    if (!api::GetConnectorPoints(member, &n, p, kRouteRoom) || n < 3) continue;
    for (int16_t i = 0; i < n; ++i) p[i] = Snapped(p[i]);
    for (int16_t i = 1; i + 1 < n; ++i) {
      if (p[i].x != before.x || p[i].y != before.y) continue;
      const RoutePoint old = p[i];
      p[i] = drag.after;
      StraightenAroundVertex(n, p, i, old);
      api::SetConnectorPoints(member, n, p);
      break;
    }
  }
}

void StraightenAroundVertex(int16_t count, RoutePoint* p, int16_t i, const RoutePoint& before) {
  if (!p || count < 3 || i < 1 || i > count - 2) return;
  const int16_t last = static_cast<int16_t>(count - 1);
  if (count == 3) {
    // One bend: the longer of its two segments keeps its direction, and the
    // bend goes to the corner of the ends' rectangle that gives it.
    const RoutePoint &a = p[0], &c = p[2];
    const bool keepLast = Length(before, c) <= Length(a, before);
    const bool vertical = keepLast ? SegmentOrientation(before, c) == kVertical
                                   : SegmentOrientation(a, before) == kVertical;
    const bool cornerAtLastX = keepLast ? vertical : !vertical;
    p[1] = cornerAtLastX ? RoutePoint{c.x, a.y} : RoutePoint{a.x, c.y};
    return;
  }
  // Along a vertical segment from point i - 1 the x is shared, and the next
  // segment shares the y; the converse for a horizontal one.
  const bool vertical = SegmentOrientation(p[i - 1], before) == kVertical;
  FixedCoord RoutePoint::*const along = vertical ? &RoutePoint::x : &RoutePoint::y;
  FixedCoord RoutePoint::*const across = vertical ? &RoutePoint::y : &RoutePoint::x;
  if (i == 1)
    p[i].*along = p[0].*along;
  else
    p[i - 1].*along = p[i].*along;
  if (i == count - 2)
    p[i].*across = p[last].*across;
  else
    p[i + 1].*across = p[i].*across;
}

}  // namespace idef0

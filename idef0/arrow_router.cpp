// The orthogonal router of method arrows.
//
// All geometry is FixedCoord (one point is 0x8000); sums and differences are
// taken in 64 bits so that coordinates near the ends of the range cannot
// overflow.
#include "idef0/arrow_router.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "idef0/arrow_network.h"
#include "idef0/idef0.h"
#include "method/deferred_task.h"
#include "method/growable_array.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/undo_groups.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"

namespace idef0 {

namespace {

using store::RoutePoint;

constexpr FixedCoord kPoint = 0x8000;
constexpr FixedCoord kStartOffset = 3 * kPoint;     // the start leaves the port by 3 points
constexpr FixedCoord kUBeyond = 10 * kPoint;        // a U runs this far beyond both boxes
constexpr FixedCoord kMaxGrowStep = 10 * kPoint;    // later growth steps are at most this
constexpr FixedCoord kLabelTolerance = 0xC8000;     // 25 points
constexpr int kPathCapacity = 10;                   // points of one end's partial path
constexpr int kMaxTries = 10;
constexpr int16_t kRouteCapacity = 61;

// The minimum offset is set at the start of every routing call; a piece that
// strays this far across its axis is not orthogonal.
FixedCoord g_minimumOffset = kPoint;

int64_t Coord(const RoutePoint& p, int axis) { return axis == 0 ? p.x : p.y; }
void SetCoord(RoutePoint* p, int axis, int64_t value) {
  (axis == 0 ? p->x : p->y) = static_cast<FixedCoord>(value);
}
int SignOf(int64_t v) { return v < 0 ? -1 : 1; }  // level counts as +

struct Obstacle {
  FixedCoord cx, cy, w, h;
  int64_t Low(int axis) const { return (axis == 0 ? cx : cy) - static_cast<int64_t>(axis == 0 ? w : h) / 2; }
  int64_t High(int axis) const { return (axis == 0 ? cx : cy) + static_cast<int64_t>(axis == 0 ? w : h) / 2; }
};

struct RouteEnd {
  Obstacle box{};
  int axis = 0, sign = 1;              // the exit now
  int firstAxis = 0, firstSign = 1;    // the exit as first chosen
  bool fixed = false;
  int64_t clearance = 0;
  int64_t head = 0;
  std::array<RoutePoint, kPathCapacity> path{};
  int count = 0;
  int grown = 0;                       // growth steps taken

  const RoutePoint& Last() const { return path[count - 1]; }
  // False when the path is full: the variant that needs the point fails.
  bool Add(const RoutePoint& p) {
    if (count >= kPathCapacity) return false;
    path[count++] = p;
    return true;
  }
  bool Step(int64_t length) {
    RoutePoint p = Last();
    SetCoord(&p, axis, Coord(p, axis) + sign * length);
    return Add(p);
  }
  // The outer side of the box in the direction of the exit.
  int64_t Side() const { return sign > 0 ? box.High(axis) : box.Low(axis); }
};

using Route = std::vector<RoutePoint>;

bool ReadRoute(ObjectId arrow, Route* route) {
  RoutePoint points[kRouteCapacity];
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, points, kRouteCapacity) || count < 0) return false;
  route->assign(points, points + count);
  return true;
}

bool BoxOf(ObjectId object, Obstacle* box) {
  FixedCoord x = 0, y = 0, w = 0, h = 0;
  if (!api::GetObjectCenter(object, &x, &y) || !api::GetObjectSize(object, &w, &h)) return false;
  *box = Obstacle{x, y, w, h};
  return true;
}

// The end's box is the container of its end point (a port's node); an end
// attached to a node itself has that node as its box.
bool PrepareEnd(ObjectId endPoint, int64_t head, RouteEnd* end) {
  const ObjectId box =
      api::QueryObjectKind(endPoint) == store::ObjectKind::Region ? api::GetContainer(endPoint) : endPoint;
  FixedCoord px = 0, py = 0;
  if (!BoxOf(box, &end->box) || !api::GetObjectCenter(endPoint, &px, &py)) return false;
  const RoutePoint centre{px, py};
  // The nearest side gives the exit; left, right, top, bottom in that order,
  // the first smallest winning.
  const int64_t distances[4] = {std::llabs(px - end->box.Low(0)), std::llabs(end->box.High(0) - px),
                                std::llabs(py - end->box.Low(1)), std::llabs(end->box.High(1) - py)};
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (distances[i] < distances[best]) best = i;
  end->axis = end->firstAxis = best / 2;
  end->sign = end->firstSign = (best % 2) ? 1 : -1;
  end->head = head;
  // The clearance is measured from the end point as it sits on its box (a
  // port 2 points inside the side), so that the first step clears the side
  // by the port's inset and the arrowhead.
  const int64_t half = static_cast<int64_t>(end->axis == 0 ? end->box.w : end->box.h) / 2;
  const int64_t centreOnAxis = end->axis == 0 ? end->box.cx : end->box.cy;
  end->clearance = half - std::llabs(Coord(centre, end->axis) - centreOnAxis) + head;
  end->count = 0;
  end->grown = 0;
  end->Add(centre);
  SetCoord(&end->path[0], end->axis, Coord(centre, end->axis) + end->sign * kStartOffset);
  return true;
}

// -1, 0 or +1: where this box lies against the other on the axis.
int Beyond(const Obstacle& own, const Obstacle& other, int axis) {
  if (own.Low(axis) > other.High(axis)) return 1;
  if (own.High(axis) < other.Low(axis)) return -1;
  return 0;
}

// The exit-fixing table: only a box lying wholly beyond the other on both
// axes, leaving toward +x while the other leaves toward -x, +x or +y, has
// its exit fixed; every other entry is free.
bool ExitIsFixed(const RouteEnd& own, const RouteEnd& other) {
  static const std::array<uint8_t, 144> kTable = [] {
    std::array<uint8_t, 144> t{};
    t[132] = t[133] = t[135] = 1;
    return t;
  }();
  const int rx = Beyond(own.box, other.box, 0), ry = Beyond(own.box, other.box, 1);
  const int index = 48 * rx + 16 * ry + 8 * own.axis + 4 * (own.sign > 0) + 2 * other.axis + (other.sign > 0) + 64;
  return index >= 0 && index < 144 && kTable[static_cast<size_t>(index)] != 0;
}

// ---- the crossing test ----

// Drops repeated points and the middle points of straight runs, so that the
// pieces of an orthogonal route alternate between the axes.
Route Normalised(const Route& route) {
  Route out;
  for (const RoutePoint& p : route) {
    if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
    if (out.size() >= 2) {
      const RoutePoint& a = out[out.size() - 2];
      const RoutePoint& b = out.back();
      if ((a.x == b.x && b.x == p.x) || (a.y == b.y && b.y == p.y)) out.pop_back();
    }
    out.push_back(p);
  }
  return out;
}

bool PieceCrossesBox(const RoutePoint& from, const RoutePoint& to, int axis, const Obstacle& box) {
  const int across = 1 - axis;
  const int64_t c = Coord(from, across);
  if (c < box.Low(across) || c > box.High(across)) return false;
  const int64_t lo = std::min(Coord(from, axis), Coord(to, axis));
  const int64_t hi = std::max(Coord(from, axis), Coord(to, axis));
  const int64_t e0 = box.Low(axis), e1 = box.High(axis);
  return (lo <= e0 && e0 <= hi) || (lo <= e1 && e1 <= hi);
}

bool RouteCrosses(const Route& route, int firstAxis, const std::vector<Obstacle>& obstacles) {
  int axis = firstAxis;
  for (size_t i = 0; i + 1 < route.size(); ++i, axis = 1 - axis) {
    const RoutePoint& a = route[i];
    const RoutePoint& b = route[i + 1];
    if (std::llabs(Coord(b, 1 - axis) - Coord(a, 1 - axis)) >= g_minimumOffset) return true;
    for (const Obstacle& box : obstacles)
      if (PieceCrossesBox(a, b, axis, box)) return true;
  }
  return false;
}

// ---- the search ----

struct Search {
  std::vector<Obstacle> obstacles;
  RouteEnd prepared[2];
  RouteEnd ends[2];
  Route fallback;

  Route Joined() const {
    Route r(ends[0].path.begin(), ends[0].path.begin() + ends[0].count);
    for (int i = ends[1].count - 1; i >= 0; --i) r.push_back(ends[1].path[static_cast<size_t>(i)]);
    return Normalised(r);
  }

  bool Crosses(const Route& r) const { return RouteCrosses(r, prepared[0].firstAxis, obstacles); }

  // Joins the two partial paths when their exits allow; false when they do
  // not (or a path is full).
  bool Join() {
    RouteEnd& a = ends[0];
    RouteEnd& b = ends[1];
    const RoutePoint A = a.Last(), B = b.Last();
    if (a.axis != b.axis) {
      const bool aToward = (Coord(B, a.axis) - Coord(A, a.axis)) * a.sign > 0;
      const bool bToward = (Coord(A, b.axis) - Coord(B, b.axis)) * b.sign > 0;
      if (!aToward || !bToward) return false;
      RoutePoint corner = A;
      SetCoord(&corner, a.axis, Coord(B, a.axis));
      return a.Add(corner);
    }
    const int axis = a.axis, across = 1 - axis;
    if (a.sign != b.sign) {
      if (std::llabs(Coord(A, across) - Coord(B, across)) < g_minimumOffset) return true;  // straight
      const int64_t middle = Coord(A, axis) + (Coord(B, axis) - Coord(A, axis)) / 2;
      RoutePoint pa = A, pb = B;
      SetCoord(&pa, axis, middle);
      SetCoord(&pb, axis, middle);
      return a.Add(pa) && b.Add(pb);
    }
    // Both leave the same way: a U beyond both boxes and both last points.
    const int sign = a.sign;
    int64_t far = a.Side() + sign * a.clearance;
    for (int64_t v : {b.Side() + sign * b.clearance, Coord(A, axis), Coord(B, axis)})
      far = sign > 0 ? std::max(far, v) : std::min(far, v);
    far += sign * kUBeyond;
    RoutePoint pa = A, pb = B;
    SetCoord(&pa, axis, far);
    SetCoord(&pb, axis, far);
    return a.Add(pa) && b.Add(pb);
  }

  void TurnToward(RouteEnd* end, const RouteEnd& other, bool away) {
    end->axis = 1 - end->axis;
    const int toward = SignOf(Coord(other.Last(), end->axis) - Coord(end->Last(), end->axis));
    end->sign = away ? -toward : toward;
  }

  bool ApplyVariant(int which, int variant) {
    RouteEnd& end = ends[which];
    if (variant == 0) return true;
    if (!end.Step(end.clearance)) return false;
    if (variant == 3) {
      end.axis = 1 - end.axis;
      end.sign = 1;
    } else {
      TurnToward(&end, ends[1 - which], variant == 2);
    }
    return true;
  }

  // One growth: the route it found, empty when none.
  Route Grow(int tries) {
    for (int t = 0; t < tries; ++t) {
      const RouteEnd saved[2] = {ends[0], ends[1]};
      if (Join()) {
        Route r = Joined();
        if (!Crosses(r)) return r;
        if (fallback.empty()) fallback = r;
      }
      ends[0] = saved[0];
      ends[1] = saved[1];
      if (tries == 1) break;
      RouteEnd& end = ends[t % 2];
      const RouteEnd& other = ends[1 - t % 2];
      int64_t step = 0;
      if (end.count == 2) {
        step = std::max<int64_t>(0, (end.Side() - Coord(end.Last(), end.axis)) * end.sign) + end.clearance;
      } else {
        step = std::min<int64_t>(std::llabs(Coord(other.Last(), end.axis) - Coord(end.Last(), end.axis)) / 2,
                                 kMaxGrowStep);
      }
      if (!end.Step(step)) return {};  // a full end stops growing: the variant fails
      // Each end turns on its first, third, ... step.
      if (++end.grown % 2 == 1) TurnToward(&end, other, false);
    }
    return {};
  }

  Route Run() {
    Route best;
    std::vector<int> variants[2];
    for (int i = 0; i < 2; ++i) {
      if (prepared[i].fixed) variants[i] = {3};
      else variants[i] = {0, 1, 2};
    }
    for (int v0 : variants[0]) {
      for (int v1 : variants[1]) {
        ends[0] = prepared[0];
        ends[1] = prepared[1];
        if (!ApplyVariant(0, v0) || !ApplyVariant(1, v1)) continue;
        Route r = Grow(v0 != 0 && v1 != 0 ? kMaxTries : 1);
        if (!r.empty() && (best.empty() || r.size() < best.size())) best = r;
      }
    }
    return best.empty() ? fallback : best;
  }
};

std::vector<Obstacle> PageObstacles(ObjectId arrow) {
  std::vector<Obstacle> out;
  api::IdList nodes;
  // The arrow's own page: arrows are routed on pages that are not current
  // too (a child page being set up, the queue after a page change, imports).
  if (!api::ListPageNodes(api::GetContainer(arrow), &nodes)) return out;
  for (int16_t i = 0; i < nodes.count; ++i) {
    Obstacle box{};
    if (method::IsActivityBox(nodes.ids[i]) && BoxOf(nodes.ids[i], &box)) out.push_back(box);
  }
  api::FreeIdList(&nodes);
  return out;
}

// The heads' lengths and the two prepared ends; false when an end has no
// geometry.
bool PrepareSearch(ObjectId arrow, ObjectId* from, ObjectId* to, Search* search) {
  ObjectId source = 0, destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 1, &source, &destination)) return false;
  if (!*from) *from = source;
  if (!*to) *to = destination;
  int32_t headWidth = 0, headLength = 0, shape = 0;
  int16_t labelWidth = 0, labelHeight = 0;
  api::GetConnectorStyle(arrow, &headWidth, &headLength, &shape, &labelWidth, &labelHeight);
  const int16_t code = api::GetConnectorHeads(arrow);
  const int64_t length = api::IntToFixed(headLength);
  const int64_t destinationHead = (code == 1 || code == 3) ? length : 0;
  const int64_t sourceHead = (code == 2 || code == 3) ? length : 0;
  if (!PrepareEnd(*from, sourceHead, &search->prepared[0]) || !PrepareEnd(*to, destinationHead, &search->prepared[1]))
    return false;
  search->prepared[0].fixed = ExitIsFixed(search->prepared[0], search->prepared[1]);
  search->prepared[1].fixed = ExitIsFixed(search->prepared[1], search->prepared[0]);
  return true;
}

// Whole points, halves going up.
FixedCoord SnapToPoint(FixedCoord v) {
  return static_cast<FixedCoord>((static_cast<int64_t>(v) + 0x4000) & ~static_cast<int64_t>(0x7FFF));
}

// Snaps the route and makes each oblique piece orthogonal; the last piece
// keeps its end point and moves the point before it instead.
bool SquareUp(Route* route) {
  Route& r = *route;
  const Route before = r;
  for (RoutePoint& p : r) p = RoutePoint{SnapToPoint(p.x), SnapToPoint(p.y)};
  const size_t n = r.size();
  for (size_t i = 0; i + 2 < n; ++i) {
    const int64_t dx = std::llabs(static_cast<int64_t>(r[i + 1].x) - r[i].x);
    const int64_t dy = std::llabs(static_cast<int64_t>(r[i + 1].y) - r[i].y);
    if (dx == 0 || dy == 0) continue;
    if (dx >= dy) r[i + 1].y = r[i].y;
    else r[i + 1].x = r[i].x;
  }
  if (n >= 3) {
    RoutePoint& p = r[n - 2];
    const RoutePoint& last = r[n - 1];
    if (p.x != last.x && p.y != last.y) {
      const RoutePoint& q = r[n - 3];
      const bool beforeIsVertical = std::llabs(static_cast<int64_t>(p.y) - q.y) > std::llabs(static_cast<int64_t>(p.x) - q.x);
      if (beforeIsVertical) p.y = last.y;
      else p.x = last.x;
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (r[i].x != before[i].x || r[i].y != before[i].y) return true;
  return false;
}

bool SameRoute(const Route& a, const Route& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

}  // namespace

int16_t AutoRouteArrow(ObjectId arrow, ObjectId from, ObjectId to, int16_t tryLabels, int16_t force) {
  g_minimumOffset = kPoint;
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  Route route;
  if (!ReadRoute(arrow, &route)) return 0;
  if (!force && route.size() >= 3) {
    if (!SquareUp(&route)) return 0;
    return api::SetConnectorPoints(arrow, static_cast<int16_t>(route.size()), route.data());
  }
  Search search;
  if (!PrepareSearch(arrow, &from, &to, &search)) return 0;
  if (tryLabels && route.size() == 2 && StraightenLabelArrow(arrow, route.data(), kLabelTolerance)) return 1;
  search.obstacles = PageObstacles(arrow);
  const Route found = search.Run();
  if (found.size() < 2 || found.size() > static_cast<size_t>(kRouteCapacity)) return 0;
  Route old = route;
  if (!api::SetConnectorPoints(arrow, static_cast<int16_t>(found.size()), found.data())) return 0;
  Route now;
  return ReadRoute(arrow, &now) && !SameRoute(now, old) ? 1 : 0;
}

int16_t RouteCrossesBoxes(ObjectId arrow, ObjectId from, ObjectId to) {
  g_minimumOffset = kPoint;
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  Route route;
  Search search;
  if (!ReadRoute(arrow, &route) || route.size() < 2 || !PrepareSearch(arrow, &from, &to, &search)) return 0;
  // The route's ends sit on the ports; the router's start points lie just
  // outside the boxes, where the test begins.
  route.front() = search.prepared[0].path[0];
  route.back() = search.prepared[1].path[0];
  search.obstacles = PageObstacles(arrow);
  return search.Crosses(Normalised(route)) ? 1 : 0;
}

// ---- the deferred rebuild queue ----

namespace {

constexpr int16_t kQueueGrowth = 8;

bool HoldsNetwork(ObjectId object) {
  uint32_t length = 0;
  return store::GetAttributeItemSize(object, kItemArrowNetwork, &length) != 0;
}

// A port's own network, else the network of its first arrow; 0 when none.
ObjectId PortRoot(ObjectId port) {
  if (HoldsNetwork(port)) return port;
  api::IdList arrows;
  ObjectId root = 0;
  if (api::ListNodeConnectors(port, &arrows) && arrows.count > 0) GetNetworkRoot(arrows.ids[0], &root);
  api::FreeIdList(&arrows);
  return root;
}

void QueueRoot(ObjectId root) {
  if (!root) return;
  method::MethodSettings& settings = method::GetMethodSettings();
  if (!settings.ArrowRebuildQueue) {
    settings.ArrowRebuildQueue = method::CreateGrowableArray(sizeof(ObjectId), kQueueGrowth);
    if (!settings.ArrowRebuildQueue) return;
  }
  const method::GrowableArray queue = settings.ArrowRebuildQueue;
  const int16_t count = method::GetArrayCount(queue);
  const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
  if (std::find(ids, ids + count, root) != ids + count) return;
  if (method::GetArrayCapacity(queue) == count && !method::ReserveArrayElements(queue, kQueueGrowth)) return;
  method::AppendArrayElements(queue, 1, &root);
}

// The queue task goes into the timer slot when the slot is free or holds
// only the text-edit follow job; any other job keeps it, and the scheduler
// takes a waiting queue first when that job ends.
void ArmQueueTask() {
  const store::OnTimerHook slot = store::GetHookTable().OnTimer;
  if (slot == nullptr || slot == method::FollowTextEditJob) api::SetOnTimerHook(RunRebuildQueueTask);
}

}  // namespace

void QueueNetworkRebuild(ObjectId object) {
  const int32_t kind = api::QueryObjectKind(object);
  if (kind == store::ObjectKind::Region) {
    QueueRoot(PortRoot(object));
  } else if (kind == store::ObjectKind::Node) {
    api::IdList regions;
    if (api::ListSubObjects(object, &regions)) {
      for (int16_t i = 0; i < regions.count; ++i) {
        uint32_t code = 0;
        if (api::GetRegionId(regions.ids[i], &code) && code == method::kRegionPort) QueueRoot(PortRoot(regions.ids[i]));
      }
    }
    api::FreeIdList(&regions);
  } else if (kind == store::ObjectKind::Connector) {
    ObjectId root = 0;
    if (GetNetworkRoot(object, &root)) QueueRoot(root);
  } else {
    return;
  }
  if (method::GetMethodSettings().ArrowRebuildQueue) ArmQueueTask();
}

void UnqueueNetworkRebuild(ObjectId root) {
  method::MethodSettings& settings = method::GetMethodSettings();
  const method::GrowableArray queue = settings.ArrowRebuildQueue;
  if (!queue) return;
  const int16_t count = method::GetArrayCount(queue);
  const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
  const auto* at = std::find(ids, ids + count, root);
  if (at != ids + count) method::RemoveArrayElement(queue, static_cast<int32_t>(at - ids));
  if (method::GetArrayCount(queue) == 0) {
    api::FreeHandle(queue);
    settings.ArrowRebuildQueue = 0;
  }
}

int16_t RunRebuildQueueTask() {
  // Push Down moves ports and arrows between pages; the queue waits for it
  // and the task stays in the slot for the next tick.
  if (IsPushDownActive()) return 1;
  method::MethodSettings& settings = method::GetMethodSettings();
  const ObjectId current = api::GetCurrentObjectId();
  // The queue is taken off the settings before the rebuilds, so that a
  // rebuild that queues again starts a fresh queue for the next tick.
  const method::GrowableArray queue = settings.ArrowRebuildQueue;
  settings.ArrowRebuildQueue = 0;
  std::vector<ObjectId> roots;
  if (queue) {
    const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
    roots.assign(ids, ids + method::GetArrayCount(queue));
    api::FreeHandle(queue);
  }
  method::ContinueUndoGroup();
  for (ObjectId root : roots)
    if (api::QueryObjectKind(root) != 0) RebuildArrowNetwork(root);
  method::EndUndoGroup();
  if (!api::HasMultipleSelection() && api::GetCurrentObjectId() != current &&
      (current == 0 || api::QueryObjectKind(current) != 0))
    api::MakeCurrentObject(current);
  method::ScheduleDeferredTask();
  return 1;
}

}  // namespace idef0

// Building and changing arrow networks: joining an arrow by laying its
// route along the segments it shares, taking it out again, rebuilding a
// network from its members and regrouping the arrows connected with one.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_internal.h"
#include "idef0/command_guards.h"
#include "idef0/idef0.h"
#include "method/delete_rules.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace detail = network_detail;
using detail::SamePoint;

namespace {

// Decodes the whole item, so one that does not hold together counts as no network. A network that
// has no segments yet does count, and AddArrowToNetwork relies on that to fill it.
bool HoldsNetwork(ObjectId object) {
  NetworkRecord record;
  return detail::ReadNetwork(object, &record);
}

// Horizontal plus vertical distance, which is the true length of a piece along one axis; an
// oblique piece from (0,0) to (30,40) gives 70, not 50. Widening to 64 bits before subtracting
// keeps coordinates at opposite ends of the range from overflowing.
int64_t PieceLength(const RoutePoint& a, const RoutePoint& b) {
  return std::llabs(static_cast<int64_t>(b.x) - a.x) + std::llabs(static_cast<int64_t>(b.y) - a.y);
}

// A labelPoint of -1 marks the segment as having no labelled piece, which ReverseSegment tests
// before it computes a new piece index.
void ClearLabel(NetworkSegmentRecord* s) {
  s->label = 0;
  s->labelOffset = 0;
  s->labelPoint = -1;
}

// The segment's path turned round; its neighbour lists stay with the ends
// they belong to and its label with its place.
void ReverseSegment(NetworkSegmentRecord* s) {
  const auto n = static_cast<int16_t>(s->points.size());
  std::reverse(s->points.begin(), s->points.end());
  std::swap(s->sink, s->source);
  // The label must keep its place on the page while the path is counted from the other end. With 4
  // points, a label on piece 0 moves to piece 4 - 2 - 0 = 2, and offset 30 on a piece of length
  // 100 becomes 70. The length is read after the points are reversed, so the new index is the
  // right one to use.
  if (s->label && s->labelPoint >= 0 && s->labelPoint + 1 < n) {
    const int16_t piece = static_cast<int16_t>(n - 2 - s->labelPoint);
    const int64_t length = PieceLength(s->points[piece], s->points[piece + 1]);
    s->labelPoint = piece;
    s->labelOffset = static_cast<int32_t>(std::max<int64_t>(0, length - s->labelOffset));
  }
}

void Rename(std::vector<int16_t>* list, int16_t from, int16_t to) {
  std::replace(list->begin(), list->end(), from, to);
}

// Where a piece of P ends compared with the same piece of g along their
// common direction: 1 further, 0 at the same point, -1 before.
int Compare(int16_t direction, const RoutePoint& p, const RoutePoint& g) {
  if (SamePoint(p, g)) return 0;
  // The codes are 1 for x growing, 2 for x falling, 3 for y growing and otherwise y falling, so
  // "further" flips with the sign. In direction 2, p.x = 100 against g.x = 150 is further and
  // gives 1.
  switch (direction) {
    case 1: return p.x > g.x ? 1 : -1;
    case 2: return p.x < g.x ? 1 : -1;
    case 3: return p.y > g.y ? 1 : -1;
    default: return p.y < g.y ? 1 : -1;
  }
}

// One arrow being laid along a network.
struct Layer {
  NetworkRecord* net;
  ObjectId start;  // s: the end object the laying starts from
  ObjectId other;  // o: the arrow's end object at the far end
  // Taken from the starting segment before laying can reverse it, so it tells how the segment was
  // stored. Split consults it only when it splits segment 0.
  bool firstListIsSource;
  std::vector<ObjectId>* detached;  // attach points whose label lost its place
};

// Splits segment g at its point k (with x, a point inserted inside the
// piece that ends at k). The segment that holds the first part is returned.
int16_t Split(Layer& L, int16_t g, size_t k, const RoutePoint* x) {
  // Both halves keep the junction point. For points A B C D and k = 2 without x, the halves are A
  // B C and C D; with x between B and C they are A B x and x C D.
  NetworkRecord& net = *L.net;
  const auto fresh = static_cast<int16_t>(net.segments.size());
  std::vector<RoutePoint> first, far;
  {
    const std::vector<RoutePoint>& pts = net.segments[g].points;
    if (x) {
      first.assign(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(k));
      first.push_back(*x);
      far.push_back(*x);
    } else {
      first.assign(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    }
    far.insert(far.end(), pts.begin() + static_cast<std::ptrdiff_t>(k), pts.end());
  }
  bool startOnG = false;
  for (const NetworkEndRow& row : net.ends) startOnG |= row.object == L.start && row.segment == g;
  // Decides which half keeps index g. When the start object has an end row on g, the first half
  // gets the new index and g stays on the far half; otherwise g stays on the first half, apart
  // from the segment 0 case. Callers must therefore use the returned index, not g, as the place to
  // branch from.
  const bool newTakesFirst = startOnG || (g == 0 && L.firstListIsSource);
  NetworkSegmentRecord part;
  {
    NetworkSegmentRecord& seg = net.segments[g];
    if (newTakesFirst) {
      part.points = first;
      part.source = seg.source;
      part.sink = {g};
      seg.points = far;
      seg.source = {fresh};
    } else {
      part.points = far;
      part.sink = seg.sink;
      part.source = {g};
      seg.points = first;
      seg.sink = {fresh};
    }
  }
  // Neighbours at the end that went to the new segment still name g. Both of their lists are
  // searched, because a neighbour may be stored in either direction and so can meet this end with
  // its source or its sink.
  for (int16_t n : newTakesFirst ? part.source : part.sink) {
    if (n == g || n < 0 || static_cast<size_t>(n) >= net.segments.size()) continue;
    Rename(&net.segments[n].sink, g, fresh);
    Rename(&net.segments[n].source, g, fresh);
  }
  net.segments.push_back(part);
  // References are taken again only now, since the push_back above may move all the segments in
  // memory.
  NetworkSegmentRecord& seg = net.segments[g];
  NetworkSegmentRecord& added = net.segments[fresh];
  // A row moves only if its object has left g's path and lies on the new one. An object on both
  // halves, or on neither, keeps its row on g.
  for (NetworkEndRow& row : net.ends)
    if (row.segment == g && !detail::ObjectOnPath(row.object, seg.points) &&
        detail::ObjectOnPath(row.object, added.points))
      row.segment = fresh;
  // The label follows its attach point's centre: first onto what is left of g, then onto the new
  // half. The second try starts again from the centre, as the first may have changed px and py. If
  // neither half takes it, the attach point is queued and the label detached once the record is
  // stored.
  if (seg.label) {
    RoutePoint c{};
    FixedCoord px = 0, py = 0;
    int16_t point = -1;
    int32_t offset = 0;
    const bool located = detail::SnappedCentre(seg.label, &c);
    px = c.x;
    py = c.y;
    if (located && detail::PlaceOnPath(seg.points, &px, &py, &point, &offset)) {
      seg.labelPoint = point;
      seg.labelOffset = offset;
    } else if (px = c.x, py = c.y;
               located && detail::PlaceOnPath(added.points, &px, &py, &point, &offset)) {
      added.label = seg.label;
      added.labelPoint = point;
      added.labelOffset = offset;
      ClearLabel(&seg);
    } else {
      L.detached->push_back(seg.label);
      ClearLabel(&seg);
    }
  }
  return newTakesFirst ? fresh : g;
}

// The rest of the route becomes a segment of its own that leaves `from` at
// its far end, with an end row for the arrow's far end object.
bool Branch(Layer& L, int16_t from, std::vector<RoutePoint> rest) {
  NetworkRecord& net = *L.net;
  const auto fresh = static_cast<int16_t>(net.segments.size());
  NetworkSegmentRecord branch;
  branch.points = std::move(rest);
  branch.source = {from};
  net.segments.push_back(std::move(branch));
  // The link is recorded on both sides, by index rather than by reference because the push_back
  // may have moved the segments. Other segments at the junction do not list the branch; they reach
  // it through `from`.
  net.segments[from].sink.push_back(fresh);
  net.ends.push_back({L.other, fresh});
  return true;
}

bool LayAlong(Layer& L, int16_t g, std::vector<RoutePoint> p, std::vector<char>* seen);

// P has run along all of g and now starts at g's far end: it goes on along
// one of the segments there, or leaves there as a new branch.
bool LayBeyond(Layer& L, int16_t g, const std::vector<RoutePoint>& p, std::vector<char>* seen) {
  if (p.size() < 2) return false;
  // A copy, because laying along a neighbour can reverse or split segments and move the vector
  // this list lives in.
  const std::vector<int16_t> far = L.net->segments[g].sink;
  for (int16_t h : far) {
    // A failed try may already have turned segments round, so the record and the list of detached
    // labels go back to their state before it. The seen flags are not put back, so a segment that
    // failed once is not tried again in this laying.
    const NetworkRecord before = *L.net;
    const size_t detachedBefore = L.detached->size();
    if (LayAlong(L, h, p, seen)) return true;
    *L.net = before;
    L.detached->resize(detachedBefore);
  }
  // With no neighbour at g's far end there is no junction to leave from, and the laying fails.
  // Otherwise a new branch is made only when the first neighbour, as stored, begins at the very
  // point where the route now starts.
  if (far.empty()) return false;
  const std::vector<RoutePoint>& next = L.net->segments[far.front()].points;
  if (next.empty() || !SamePoint(p.front(), next.front())) return false;
  return Branch(L, g, p);
}

// Lays route p along segment g. Both are first turned to start at a shared point, then compared
// piece by piece until they part, one runs further than the other, or one ends. The route is taken
// by value because it is turned and trimmed here. A false return can leave segments reversed, so
// callers restore their own copy.
bool LayAlong(Layer& L, int16_t g, std::vector<RoutePoint> p, std::vector<char>* seen) {
  NetworkRecord& net = *L.net;
  // The flag stops the recursion through LayBeyond from going round a loop of segments for ever.
  if (g < 0 || static_cast<size_t>(g) >= net.segments.size() || (*seen)[g]) return false;
  (*seen)[g] = 1;
  if (net.segments[g].points.size() < 2 || p.size() < 2) return false;
  {
    NetworkSegmentRecord& seg = net.segments[g];
    // The four ways the two can share an end. The segment is turned when its last point is the
    // shared one, and the route when its last point is; in this first case both already start
    // there. No shared end means nothing can be laid.
    if (SamePoint(p.front(), seg.points.front())) {
    } else if (SamePoint(p.front(), seg.points.back())) {
      ReverseSegment(&seg);
    } else if (SamePoint(p.back(), seg.points.front())) {
      std::reverse(p.begin(), p.end());
    } else if (SamePoint(p.back(), seg.points.back())) {
      ReverseSegment(&seg);
      std::reverse(p.begin(), p.end());
    } else {
      return false;
    }
  }
  const std::vector<RoutePoint> gp = net.segments[g].points;
  // A common starting point is not enough: the first pieces must also run the same way, or the
  // route shares no stretch with g.
  if (detail::DirectionCode(p[0], p[1]) != detail::DirectionCode(gp[0], gp[1])) return false;
  size_t k = 1;
  // On entering each step p[k-1] and gp[k-1] are the same point, since the loop goes on only after
  // equal ends. That is what makes comparing just the directions and the end points of the two
  // pieces sufficient.
  for (; k < p.size() && k < gp.size(); ++k) {
    const int16_t dp = detail::DirectionCode(p[k - 1], p[k]);
    const int16_t dg = detail::DirectionCode(gp[k - 1], gp[k]);
    const bool departs = (k >= 2 && dp != dg) || (dp == 0 && !SamePoint(p[k], gp[k]));
    if (departs) {
      if (k == 1) return false;  // an oblique start that shares nothing
      // They part at the previous point, so g is split there. With p (0,0) (100,0) (100,50) and g
      // (0,0) (100,0) (100,-40), they part at k = 2: g is split at (100,0) and the route left to
      // branch is (100,0) (100,50).
      const int16_t first = Split(L, g, k - 1, nullptr);
      p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k - 1));
      return Branch(L, first, std::move(p));
    }
    const int along = Compare(dp, p[k], gp[k]);
    if (along == 0) continue;
    // The route runs on past the end of g's piece. If g's piece ends at x = 100 and the route's at
    // 160, the rest starts at 100 and then goes to 160. At g's last point it continues among the
    // neighbours there; anywhere earlier, g is split at its own corner.
    if (along > 0) {
      std::vector<RoutePoint> rest{gp[k]};
      rest.insert(rest.end(), p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
      if (k + 1 == gp.size()) return LayBeyond(L, g, rest, seen);
      const int16_t first = Split(L, g, k, nullptr);
      return Branch(L, first, std::move(rest));
    }
    // The route's piece is the shorter one, so its end falls inside g's piece and becomes a new
    // point of g. If the route stops at x = 60 on a piece from 0 to 100, g is split into 0 to 60
    // and 60 to 100, and the branch starts at 60.
    const RoutePoint junction = p[k];
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k));
    const int16_t first = Split(L, g, k, &junction);
    return Branch(L, first, std::move(p));
  }
  // P ended on g without leaving it: nothing of its own to lay.
  if (k >= p.size()) return false;
  // Every point of g matched, so k equals g's point count and the route left over starts at g's
  // last point, as LayBeyond expects.
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k - 1));
  return LayBeyond(L, g, p, seen);
}

void AddSeparateSegment(NetworkRecord* net, const std::vector<RoutePoint>& route, ObjectId source,
                        ObjectId destination) {
  const auto fresh = static_cast<int16_t>(net->segments.size());
  NetworkSegmentRecord segment;
  segment.points = route;
  net->segments.push_back(std::move(segment));
  // The source row must come before the destination row, because GetSegmentSourceEnd reads the
  // first row that names a segment and GetSegmentSinkEnd the last.
  net->ends.push_back({source, fresh});
  net->ends.push_back({destination, fresh});
}

// Detaches the labels whose place went while the record changed, after the
// record is stored, so that the label code meets the item as it now is.
void DetachAll(const std::vector<ObjectId>& anchors) {
  for (ObjectId anchor : anchors) detail::DetachLabelObjects(anchor);
}

// The laying of the arrow into the root's network; the root, or 0.
ObjectId Merge(ObjectId root, ObjectId arrow, ObjectId start_object) {
  NetworkRecord net;
  if (!detail::ReadNetwork(root, &net)) return 0;
  ObjectId current = 0;
  if (GetNetworkRoot(arrow, &current)) {
    if (current == root) return 0;
    RemoveArrowFromNetwork(arrow, 1);
    // Taking the arrow out of its other network regroups arrows and may rewrite this root's item
    // too, so the copy read above can no longer be used.
    if (!detail::ReadNetwork(root, &net)) return 0;
  }
  std::vector<RoutePoint> route;
  ObjectId source = 0, destination = 0;
  if (!detail::ReadSnappedRoute(arrow, &route) || !detail::ArrowEndPoints(arrow, &source, &destination))
    return 0;
  std::vector<ObjectId> detached;
  if (!net.segments.empty()) {
    ObjectId s = start_object;
    if (!s) {
      // With no start object given, laying starts from the arrow's source if the network already
      // has a row for it, and otherwise from its destination.
      bool sourceHasRow = false;
      for (const NetworkEndRow& row : net.ends) sourceHasRow |= row.object == source;
      s = sourceHasRow ? source : destination;
    }
    const ObjectId o = s == destination ? source : destination;
    // An end object can have rows on several segments. Each distinct one is tried in row order,
    // and the first that shares a stretch with the route wins. An object without any row ends the
    // merge with 0.
    std::vector<int16_t> starts;
    for (const NetworkEndRow& row : net.ends)
      if (row.object == s && std::find(starts.begin(), starts.end(), row.segment) == starts.end())
        starts.push_back(row.segment);
    if (starts.empty()) return 0;
    bool laid = false;
    for (int16_t g : starts) {
      const NetworkRecord before = net;
      Layer L{&net, s, o, !net.segments[g].source.empty(), &detached};
      // The flags are sized before laying begins, with spare room for segments that splitting and
      // branching add.
      std::vector<char> seen(net.segments.size() + 64, 0);
      if (LayAlong(L, g, route, &seen)) {
        laid = true;
        break;
      }
      net = before;
      detached.clear();
      detail::ReadSnappedRoute(arrow, &route);
    }
    // No starting segment shares a stretch with the route, so the arrow still joins the group but
    // with an unconnected segment of its own.
    if (!laid) AddSeparateSegment(&net, route, source, destination);
  } else {
    AddSeparateSegment(&net, route, source, destination);
  }
  net.members.push_back(arrow);
  detail::StoreNetwork(root, net);
  DetachAll(detached);
  return root;
}


// The labels' saved places put back on the root's rebuilt network.
void RestoreLabels(ObjectId root, std::vector<NetworkLabelRecord> records, bool unchanged,
                   const NetworkRecord* old);

// Tries three places in turn: where the attach point's centre already lies, the saved offset on
// the saved piece, and the middle of that piece. The caller must have checked that the segment is
// free, and must store the record, as only the copy in memory is changed here.
bool PlaceLabel(NetworkRecord* net, int16_t k, const NetworkLabelRecord& rec) {
  NetworkSegmentRecord& segment = net->segments[k];
  RoutePoint centre{};
  if (!detail::SnappedCentre(rec.attachPoint, &centre)) return false;
  FixedCoord x = centre.x, y = centre.y;
  int16_t point = -1;
  int32_t offset = 0;
  bool found = detail::PlaceOnPath(segment.points, &x, &y, &point, &offset);
  if (!found && segment.points.size() >= 2) {
    // The saved offset from the saved point along its piece, else the
    // piece's middle.
    const auto last = static_cast<int16_t>(segment.points.size() - 2);
    // The rebuilt segment may have fewer pieces than the old one. With 3 points the pieces are 0
    // and 1, so a saved piece 4 becomes 1.
    point = std::clamp<int16_t>(rec.point, 0, last);
    const std::vector<RoutePoint> piece{segment.points[point], segment.points[point + 1]};
    const RoutePoint a = piece[0];
    const RoutePoint b = piece[1];
    const int16_t direction = detail::DirectionCode(a, b);
    // The offset counts from the piece's first point, so it is subtracted where the coordinate
    // falls: from x = 500 in direction 2, offset 120 gives 380. PlaceOnPath then checks the result
    // against this one piece, and the index it returns is ignored because `point` already holds
    // the index within the segment.
    const int64_t sign = direction == 2 || direction == 4 ? -1 : 1;
    int16_t ignored = 0;
    if (direction == 1 || direction == 2) {
      x = static_cast<FixedCoord>(std::clamp<int64_t>(a.x + sign * rec.offset, INT32_MIN, INT32_MAX));
      y = a.y;
      found = detail::PlaceOnPath(piece, &x, &y, &ignored, &offset);
    } else if (direction != 0) {
      x = a.x;
      y = static_cast<FixedCoord>(std::clamp<int64_t>(a.y + sign * rec.offset, INT32_MIN, INT32_MAX));
      found = detail::PlaceOnPath(piece, &x, &y, &ignored, &offset);
    }
    if (!found) {
      x = static_cast<FixedCoord>((static_cast<int64_t>(a.x) + b.x) / 2);
      y = static_cast<FixedCoord>((static_cast<int64_t>(a.y) + b.y) / 2);
      offset = static_cast<int32_t>(PieceLength(a, b) / 2);
      found = direction == 0 || detail::PlaceOnPath(piece, &x, &y, &ignored, &offset);
    }
  }
  if (!found) return false;
  segment.label = rec.attachPoint;
  segment.labelPoint = point;
  segment.labelOffset = offset;
  detail::MoveAttachPoint(rec.attachPoint, x, y);
  return true;
}

// An unchanged network goes straight to the last pass, where the saved indexes still fit. A
// changed one is matched first by end object, then by where each centre lies, and only what is
// left by nearest index. Each pass takes free segments only, so no label pushes out another.
void RestoreLabels(ObjectId root, std::vector<NetworkLabelRecord> records, bool unchanged,
                   const NetworkRecord* old) {
  NetworkRecord net;
  if (!detail::ReadNetwork(root, &net)) {
    for (const NetworkLabelRecord& r : records) detail::DetachLabelObjects(r.attachPoint);
    return;
  }
  // An attach point that has lost its links no longer carries a label, so it must not take up a
  // segment.
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const NetworkLabelRecord& r) {
                                 return !GetAnchorLinks(r.attachPoint, nullptr);
                               }),
                records.end());
  auto isFree = [&](int16_t k) { return net.segments[k].label == 0; };
  std::vector<NetworkLabelRecord> left;
  if (!unchanged && old) {
    for (const NetworkLabelRecord& r : records) {
      // Segment numbers can differ after a rebuild, but an end object stays the same, so it
      // identifies the segment. A segment between two junctions has no end row; its label is left
      // for the next pass.
      ObjectId end = 0;
      for (const NetworkEndRow& row : old->ends)
        if (row.segment == r.segment) {
          end = row.object;
          break;
        }
      int16_t target = -1;
      for (const NetworkEndRow& row : net.ends)
        if (end && row.object == end) {
          target = row.segment;
          break;
        }
      if (target >= 0 && isFree(target) && PlaceLabel(&net, target, r)) continue;
      left.push_back(r);
    }
    records.swap(left);
    left.clear();
  }
  if (!unchanged) {
    for (const NetworkLabelRecord& r : records) {
      RoutePoint c{};
      bool placed = false;
      for (size_t k = 0; !placed && k < net.segments.size() && detail::SnappedCentre(r.attachPoint, &c); ++k) {
        FixedCoord x = c.x, y = c.y;
        int16_t point = -1;
        int32_t offset = 0;
        if (!isFree(static_cast<int16_t>(k)) ||
            !detail::PlaceOnPath(net.segments[k].points, &x, &y, &point, &offset))
          continue;
        net.segments[k].label = r.attachPoint;
        net.segments[k].labelPoint = point;
        net.segments[k].labelOffset = offset;
        detail::MoveAttachPoint(r.attachPoint, x, y);
        placed = true;
      }
      if (!placed) left.push_back(r);
    }
    records.swap(left);
  }
  std::vector<ObjectId> detached;
  const auto n = static_cast<int32_t>(net.segments.size());
  for (const NetworkLabelRecord& r : records) {
    bool placed = false;
    if (n > 0) {
      // Searches outwards from the saved index, lower side first. With 5 segments and base 3 the
      // order is 3, 2, 4, 1, 0, with indexes outside the table skipped; the limit of 2n steps
      // reaches the far end from any base.
      const int32_t base = std::clamp<int32_t>(r.segment, 0, n - 1);
      for (int32_t step = 0; !placed && step <= 2 * n; ++step) {
        const int32_t delta = (step + 1) / 2;
        const int32_t k = step == 0 ? base : (step % 2 ? base - delta : base + delta);
        if (k < 0 || k >= n || !isFree(static_cast<int16_t>(k))) continue;
        placed = PlaceLabel(&net, static_cast<int16_t>(k), r);
        break;
      }
    }
    if (!placed) detached.push_back(r.attachPoint);
  }
  detail::StoreNetwork(root, net);
  DetachAll(detached);
}

// Compares the counts and the sink lists but not the points, so a network whose routes moved while
// its junctions stayed the same counts as unchanged and its labels return by index.
bool SameStructure(const NetworkRecord& a, const NetworkRecord& b) {
  if (a.members.size() != b.members.size() || a.segments.size() != b.segments.size()) return false;
  for (size_t k = 0; k < a.segments.size(); ++k)
    if (a.segments[k].sink != b.segments[k].sink) return false;
  return true;
}

void SyncMembers(const std::vector<ObjectId>& members) {
  for (ObjectId arrow : members) {
    ObjectId source = 0, destination = 0;
    if (!api::GetConnectorEndObjects(arrow, 0, &source, &destination)) continue;
    SyncIcomsForArrow(source, destination, arrow, 0);
    SyncIcomsForArrow(destination, source, arrow, 0);
  }
}

// Walks depth first from one arrow to all it meets. Direction 1 goes on at both ends, 2 at the
// tail only, 3 at the head only. An arrow that shares this tail is followed from its head, and one
// that shares this head from its tail, which leads away from the meeting point.
void Regroup(ObjectId arrow, int16_t direction, ObjectId* root, std::set<ObjectId>* seen) {
  if (!seen->insert(arrow).second) return;
  const ObjectId tail = GetArrowTailEnd(arrow), head = GetArrowHeadEnd(arrow);
  for (ObjectId end : {tail, head})
    if (end && end != *root) store::DeleteAttributeItem(end, kItemArrowNetwork);
  // The old link must go before the arrow is added, or Merge would take it for a member already or
  // start removing it from its old network.
  store::DeleteAttributeItem(arrow, kItemNetworkRootLink);
  // The first arrow fixes the root for the whole walk. Its head is chosen only when several arrows
  // meet there and no more than one at the tail: 1 at the tail and 3 at the head gives the head,
  // while 2 and 3, or 1 and 1, give the tail.
  if (!*root)
    *root = (detail::ArrowsAt(tail).size() > 1 || detail::ArrowsAt(head).size() <= 1) ? tail : head;
  AddArrowToNetwork(*root, arrow, 0);
  auto visit = [&](ObjectId end, int16_t onward) {
    for (ObjectId other : detail::ArrowsAt(end)) {
      if (other == arrow || seen->count(other) || IsSquiggleLine(other)) continue;
      // An arrow with the same two ends is added at once without recursion, as it leads to no end
      // that this arrow does not have.
      if (GetArrowTailEnd(other) == tail && GetArrowHeadEnd(other) == head) {
        seen->insert(other);
        store::DeleteAttributeItem(other, kItemNetworkRootLink);
        AddArrowToNetwork(*root, other, 0);
      } else {
        Regroup(other, onward, root, seen);
      }
    }
  };
  if (direction == 1 || direction == 2) visit(tail, 3);
  if (direction == 1 || direction == 3) visit(head, 2);
}

}  // namespace

int16_t AddArrowToNetwork(ObjectId end_point, ObjectId arrow, ObjectId connected) {
  if (api::QueryObjectKind(arrow) != 8) return 0;
  WaitCursor wait;
  ObjectId root = 0;
  // An arrow given as connected that is in no network itself leaves the
  // end point as the root, rather than making an empty network there that
  // nothing joins.
  if (!(connected && GetNetworkRoot(connected, &root))) {
    root = end_point;
    if (!root) return 0;
    if (!HoldsNetwork(root)) {
      const std::vector<uint8_t> empty = WriteNetworkRecord(NetworkRecord{});
      if (!store::SetAttributeItem(root, kItemArrowNetwork, empty.data(),
                                   static_cast<uint32_t>(empty.size())))
        return 0;
    }
  }
  // The end point is passed as the place to start laying only when a connected arrow was given.
  // The root link is written last, so an arrow that could not be merged is not marked as a member.
  if (!Merge(root, arrow, connected ? end_point : 0)) return 0;
  store::SetAttributeItem(arrow, kItemNetworkRootLink, &root, sizeof root);
  return 1;
}

void RemoveArrowFromNetwork(ObjectId arrow, int16_t with_link) {
  ObjectId root = 0;
  const bool alive = api::QueryObjectKind(arrow) != 0;
  // An existing arrow that should use its link but has none is in no network, so nothing is done.
  // In the other cases the root comes from the method settings.
  if (!with_link || !alive || !GetNetworkRoot(arrow, &root)) {
    if (with_link && alive) return;
    root = static_cast<ObjectId>(method::GetMethodSettings().NetworkRoot);
  }
  NetworkRecord net;
  if (!detail::ReadNetwork(root, &net)) return;
  const auto at = std::find(net.members.begin(), net.members.end(), arrow);
  if (at == net.members.end()) return;
  if (net.segments.size() == 1) {
    if (const ObjectId anchor = net.segments[0].label) {
      ClearLabel(&net.segments[0]);
      detail::StoreNetwork(root, net);
      detail::DetachLabelObjects(anchor);
    }
    if (alive) store::DeleteAttributeItem(arrow, kItemNetworkRootLink);
    return;
  }
  net.members.erase(at);
  if (alive) store::DeleteAttributeItem(arrow, kItemNetworkRootLink);
  // Members and labels are copied out before the item and all root links are deleted, so that the
  // arrows left are added again as if new.
  const std::vector<ObjectId> members = net.members;
  const std::vector<NetworkLabelRecord> labels = detail::LabelsOf(net);
  store::DeleteAttributeItem(root, kItemArrowNetwork);
  for (ObjectId member : members) store::DeleteAttributeItem(member, kItemNetworkRootLink);
  for (ObjectId member : members) {
    ObjectId source = 0, destination = 0;
    if (!detail::ArrowEndPoints(member, &source, &destination)) continue;
    // An arrow with an end on a page other than its own is left out of the regrouping.
    const ObjectId page = method::GetObjectPage(member);
    if (method::GetObjectPage(source) != page || method::GetObjectPage(destination) != page) continue;
    const std::vector<ObjectId> arrows = detail::ArrowsAt(source);
    // Each member looks for a network it can reach before starting one at its own source. If A and
    // C were connected only through the removed arrow, they end up in two networks; if they still
    // meet, C finds the one A started.
    const ObjectId found =
        FindArrowNetworkRoot(source, static_cast<int16_t>(arrows.size()), arrows.data());
    AddArrowToNetwork(found, member, 0);
  }
  for (const NetworkLabelRecord& label : labels) {
    if (ReattachLabelToNetwork(label.attachPoint, members.data(), static_cast<int16_t>(members.size())))
      continue;
    // No segment took the label. Its line and attach point are deleted, while the label object
    // stays and loses only the items that tied it to them. The links are read first, because they
    // hang on the attach point about to go.
    AnchorLinks links{};
    GetAnchorLinks(label.attachPoint, &links);
    if (links.line && api::QueryObjectKind(links.line)) method::DeleteObjectWithoutArrowHooks(links.line);
    if (api::QueryObjectKind(label.attachPoint)) method::DeleteObjectWithoutArrowHooks(label.attachPoint);
    if (links.label) {
      store::DeleteAttributeItem(links.label, kItemLabelAnchor);
      store::DeleteAttributeItem(links.label, kItemTextLink);
    }
  }
}

void RebuildArrowNetwork(ObjectId root) {
  NetworkRecord old;
  if (!detail::ReadNetwork(root, &old)) return;
  store::DeleteAttributeItem(root, kItemArrowNetwork);
  if (old.members.empty()) return;
  const std::vector<NetworkLabelRecord> labels = detail::LabelsOf(old);
  for (ObjectId member : old.members) {
    // Without this, Merge would see the arrow as already belonging to this root and refuse it.
    // Members are added in their stored order, which helps an unchanged network get the same
    // segment numbers back.
    store::DeleteAttributeItem(member, kItemNetworkRootLink);
    AddArrowToNetwork(root, member, 0);
  }
  if (labels.empty()) return;
  NetworkRecord rebuilt;
  const bool unchanged = detail::ReadNetwork(root, &rebuilt) && SameStructure(old, rebuilt);
  RestoreLabels(root, labels, unchanged, &old);
  if (!unchanged) SyncMembers(rebuilt.members);
}

void RebuildNetworkAround(ObjectId object) {
  ObjectId arrow = 0;
  uint32_t region = 0;
  if (api::QueryObjectKind(object) == 8) {
    if (IsSquiggleLine(object)) return;
    arrow = object;
  } else if (api::GetRegionId(object, &region) && region == method::kRegionPort) {
    arrow = method::GetFirstArrow(object);
  }
  if (!arrow) return;
  ObjectId oldRoot = 0;
  NetworkRecord old;
  const bool hadNetwork = GetNetworkRoot(arrow, &oldRoot) && detail::ReadNetwork(oldRoot, &old);
  // The labels must be read before Regroup, which deletes the old items as it walks.
  const std::vector<NetworkLabelRecord> labels =
      hadNetwork ? detail::LabelsOf(old) : std::vector<NetworkLabelRecord>{};
  ObjectId root = 0;
  std::set<ObjectId> seen;
  Regroup(arrow, 1, &root, &seen);
  // Never treated as unchanged, because the walk may add arrows in another order and number the
  // segments differently.
  if (!labels.empty()) RestoreLabels(root, labels, false, hadNetwork ? &old : nullptr);
}

ObjectId ChooseNetworkRoot(ObjectId arrow) {
  ObjectId sourceNode = 0, destinationNode = 0, source = 0, destination = 0;
  if (!api::GetConnectorEndObjects(arrow, 0, &sourceNode, &destinationNode) ||
      !detail::ArrowEndPoints(arrow, &source, &destination))
    return 0;
  return method::GetMethodObjectCode(sourceNode) == method::kCodeLabelNode ? source : destination;
}

ObjectId FindArrowNetworkRoot(ObjectId end_point, int16_t count, const ObjectId* arrows) {
  if (HoldsNetwork(end_point)) return end_point;
  ObjectId root = 0;
  for (int16_t i = 0; arrows && i < count; ++i)
    if (GetNetworkRoot(arrows[i], &root)) return root;
  std::set<ObjectId> seenEnds{end_point};
  std::set<ObjectId> seenArrows;
  std::vector<ObjectId> stack;
  // Pushed in reverse so that the first arrow given is the first one taken from the stack.
  for (int16_t i = count - 1; arrows && i >= 0; --i) stack.push_back(arrows[i]);
  while (!stack.empty()) {
    const ObjectId arrow = stack.back();
    stack.pop_back();
    if (!seenArrows.insert(arrow).second) continue;
    ObjectId source = 0, destination = 0;
    if (!detail::ArrowEndPoints(arrow, &source, &destination)) continue;
    // Each end is tested once; the given end point was put in the set beforehand because it has
    // already been tested. Marking both ends and arrows lets the search finish when arrows form a
    // loop.
    for (ObjectId end : {source, destination}) {
      if (!end || !seenEnds.insert(end).second) continue;
      if (HoldsNetwork(end)) return end;
      for (ObjectId next : detail::ArrowsAt(end))
        if (!seenArrows.count(next)) stack.push_back(next);
    }
  }
  return end_point;
}

}  // namespace idef0

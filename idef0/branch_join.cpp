#include "idef0/branch_join.h"

#include <algorithm>
#include <set>
#include <vector>

#include "exports/exports_seams.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_network_internal.h"
#include "idef0/arrow_router.h"
#include "idef0/glossary_links.h"
#include "idef0/idef0.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace detail = network_detail;

namespace {

constexpr uint16_t kBranchPrompt = 63764;
constexpr uint16_t kJoinPrompt = 63765;
constexpr uint16_t kLinkPrompt = 63766;
constexpr int16_t kPickNodes = 4;
constexpr int16_t kPickConnectors = 8;
constexpr int16_t kPickNodesOrRegions = 20;
constexpr uint32_t kPickFlags = 0x2802;  // no masked objects, no groups
constexpr int16_t kRouteRoom = 64;

// The end points the arrow is attached at: source and destination.
void EndPoints(ObjectId arrow, ObjectId* source, ObjectId* destination) {
  *source = *destination = 0;
  detail::ArrowEndPoints(arrow, source, destination);
}

bool HeadsForward(ObjectId arrow) { return api::GetConnectorHeads(arrow) == 1; }

std::vector<RoutePoint> ReadRoute(ObjectId arrow) {
  RoutePoint points[kRouteRoom]{};
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, points, kRouteRoom) || count < 0) return {};
  return {points, points + count};
}

// Drops each point that lies between two pieces running along one axis.
void MergeCollinear(std::vector<RoutePoint>* route) {
  std::vector<RoutePoint>& r = *route;
  std::vector<RoutePoint> out;
  for (const RoutePoint& p : r) {
    if (!out.empty() && detail::SamePoint(out.back(), p)) continue;
    while (out.size() >= 2) {
      const RoutePoint& a = out[out.size() - 2];
      const RoutePoint& b = out.back();
      const bool alongX = a.y == b.y && b.y == p.y;
      const bool alongY = a.x == b.x && b.x == p.x;
      if (!alongX && !alongY) break;
      out.pop_back();
    }
    out.push_back(p);
  }
  r = std::move(out);
}

std::vector<RoutePoint> Prepared(std::vector<RoutePoint> route) {
  for (RoutePoint& p : route) p = detail::SnapPoint(p);
  MergeCollinear(&route);
  return route;
}

FixedCoord Midpoint(FixedCoord a, FixedCoord b) {
  return static_cast<FixedCoord>(static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)) >> 1);
}

// The side of its owning node that the end point lies on.
int16_t EndSide(ObjectId end_point) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(end_point, &x, &y);
  return method::NearestBoxSide(x, y, api::GetOwningNode(end_point));
}

ObjectId RepIdOf(ObjectId node) {
  ObjectId link = 0;
  return api::GetObjectRepId(node, &link) ? link : 0;
}

// A port node on the box's child page that already stands for the new
// arrow, at the given end, is left over from the engine's mirroring of the
// connection: the decomposition sync makes the one that belongs there.
void DeleteMirroredPortNode(ObjectId box, ObjectId far_box, ObjectId arrow, int16_t owned_end) {
  const ObjectId child = api::GetObjectRefineId(box);
  if (api::QueryObjectKind(child) != store::ObjectKind::Page) return;
  api::IdList nodes{};
  if (!api::ListConnectorsWithRepId(child, &nodes)) return;
  std::vector<ObjectId> doomed;
  for (int16_t i = 0; i < nodes.count; ++i)
    if (api::GetNodeOwnedId(nodes.ids[i]) == arrow && RepIdOf(nodes.ids[i]) == far_box &&
        api::GetPortNodeOwnedEnd(nodes.ids[i]) == owned_end)
      doomed.push_back(nodes.ids[i]);
  api::FreeIdList(&nodes);
  for (ObjectId node : doomed) api::DeleteDiagramObject(node);
}

// A free ICOM label with the standard look at the new arrow's source gets
// its glossary entry.
void GiveLabelSourceAnEntry(ObjectId source_node) {
  if (method::GetMethodObjectCode(source_node) != method::kCodeLabelNode || RepIdOf(source_node) != 0 ||
      !api::HasStandardLook(source_node) || GetObjectGlossaryId(source_node) != 0)
    return;
  CreateObjectGlossaryEntry(source_node, static_cast<int16_t>(kGlossaryIcom));
}

// The base route seen from the end the new arrow shares: from the tail for
// a branch, toward the head for a join.
std::vector<RoutePoint> BaseRouteFrom(ObjectId base, ObjectId shared, bool toward) {
  std::vector<RoutePoint> route = ReadRoute(base);
  ObjectId source = 0, destination = 0;
  EndPoints(base, &source, &destination);
  const bool reverse = toward ? shared == source && shared != destination : shared == destination && shared != source;
  if (reverse) std::reverse(route.begin(), route.end());
  return route;
}

// Steps shared by branch and join: connect, heads, snap the picked port,
// the grammar, curvature; the new arrow or 0 (deleted again).
ObjectId ConnectLike(ObjectId page, ObjectId from, ObjectId to, ObjectId base, int16_t picked_end,
                     ObjectId picked) {
  const ObjectId arrow = api::ConnectNodes(page, from, to);
  if (!arrow) return 0;
  api::SetConnectorClipped(arrow, 0);
  api::SetConnectorHeads(arrow, api::GetConnectorHeads(base));
  api::SetConnectorHeadAtEnd(arrow, 1, api::GetConnectorHeadAtEnd(base, 1));
  api::SetConnectorHeadAtEnd(arrow, 0, api::GetConnectorHeadAtEnd(base, 0));
  {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(picked, &x, &y);
    int16_t& flag = method::GetMethodSettings().BranchJoinFlag;
    flag = 1;
    SnapArrowEndPort(arrow, picked_end, x, y);
    flag = 0;
  }
  if (!IsValidArrow(arrow)) {
    api::DeleteDiagramObject(arrow);
    // A port made for the click alone goes with the refused arrow.
    DeletePortIfUnused(picked);
    return 0;
  }
  api::SetConnectorCurvature(arrow, api::GetConnectorCurvature(base));
  return arrow;
}

// Routes the new arrow: after the base arrow's route when the two have the
// same shape, forced around boxes when that shape crosses one.
void RouteLike(ObjectId arrow, ObjectId base, ObjectId from, ObjectId to, bool branch, ObjectId shared) {
  bool crossing = false;
  if (SameSideShape(base, arrow)) {
    FixedCoord x = 0, y = 0;
    const ObjectId other = branch ? to : from;
    api::GetObjectCenter(other, &x, &y);
    const RoutePoint there{x, y};
    const std::vector<RoutePoint> baseRoute = BaseRouteFrom(base, shared, !branch);
    RoutePoint meeting{};
    bool meetsInStartBox = false;
    std::vector<RoutePoint> shaped;
    if (branch) {
      shaped = ShapeBranchRoute(baseRoute, there);
    } else {
      meeting = there;
      shaped = ShapeJoinRoute(baseRoute, there, &meeting);
      FixedCoord top = 0, left = 0, bottom = 0, right = 0;
      method::GetObjectRect(api::GetOwningNode(from), &top, &left, &bottom, &right);
      meetsInStartBox = shaped.size() > 2 && meeting.x > left && meeting.x < right && meeting.y > top &&
                        meeting.y < bottom;
    }
    if (shaped.size() >= 2 && shaped.size() <= static_cast<size_t>(kRouteRoom - 3) && !meetsInStartBox) {
      api::SetConnectorPoints(arrow, static_cast<int16_t>(shaped.size()), shaped.data());
      crossing = RouteCrossesBoxes(arrow, from, to) != 0;
    } else {
      crossing = true;
    }
  }
  AutoRouteArrow(arrow, from, to, 1, crossing ? 1 : 0);
}

void Finish(ObjectId arrow) {
  method::ApplyArrowStyle(arrow);
  api::RedrawObject(arrow);
  api::MakeCurrentObject(arrow);
}

ObjectId SourceBox(ObjectId arrow) {
  ObjectId s = 0, d = 0;
  api::GetConnectorEndObjects(arrow, 0, &s, &d);
  return s;
}
ObjectId DestinationBox(ObjectId arrow) {
  ObjectId s = 0, d = 0;
  api::GetConnectorEndObjects(arrow, 0, &s, &d);
  return d;
}

// The box or label the user picks for a branch or join, and its port moved
// to the click; 0 when the pick was cancelled or no port could be had.
ObjectId PickPortAtClick(uint16_t prompt) {
  const int16_t mode = method::IsIdef0Page(api::GetCurrentPage()) ? kPickNodes : kPickNodesOrRegions;
  api::ShowStatusMessage(api::GetStringResource(prompt));
  const ObjectId picked = api::PickObjectOnPage(mode, kPickFlags);
  api::ClearStatusMessage();
  ObjectId port = 0;
  if (!picked || !GetOrCreatePort(picked, &port, 1) || !port) return 0;
  store::Point click{};
  shell::GetCursorPagePoint(&click, 1, 1);
  api::MoveObjectTo(port, store::IntToFixedCoord(click.h), store::IntToFixedCoord(click.v));
  return port;
}

bool IsArrow(ObjectId object) { return object && api::QueryObjectKind(object) == store::ObjectKind::Connector; }

std::vector<ObjectId> NetworkMembers(ObjectId arrow) {
  int16_t count = 0;
  const ObjectId* members = LoadNetworkMembers(arrow, &count);
  std::vector<ObjectId> out;
  if (members) out.assign(members, members + count);
  ReleaseNetworkBlob();
  return out;
}

}  // namespace

ObjectId GetArrowTailEnd(ObjectId arrow) {
  ObjectId source = 0, destination = 0;
  EndPoints(arrow, &source, &destination);
  return HeadsForward(arrow) ? source : destination;
}

ObjectId GetArrowHeadEnd(ObjectId arrow) {
  ObjectId source = 0, destination = 0;
  EndPoints(arrow, &source, &destination);
  return HeadsForward(arrow) ? destination : source;
}

int16_t SameSideShape(ObjectId base, ObjectId arrow) {
  ObjectId bs = 0, bd = 0, as = 0, ad = 0;
  EndPoints(base, &bs, &bd);
  EndPoints(arrow, &as, &ad);
  if (!bs || !bd || !as || !ad) return 0;
  return EndSide(bs) == EndSide(as) && EndSide(bd) == EndSide(ad) ? 1 : 0;
}

std::vector<RoutePoint> ShapeBranchRoute(std::vector<RoutePoint> base, RoutePoint end) {
  const std::vector<RoutePoint> b = Prepared(std::move(base));
  if (b.size() < 2) return {};
  const RoutePoint n = detail::SnapPoint(end);
  if (b.size() == 2) {
    const RoutePoint o0 = b[0], o1 = b[1];
    if (o0.y == o1.y) {
      const FixedCoord x = IsBetween(n.x, o0.x, o1.x) ? Midpoint(o0.x, n.x) : Midpoint(o0.x, o1.x);
      return {o0, {x, o0.y}, {x, n.y}, n};
    }
    if (o0.x == o1.x) {
      const FixedCoord y = IsBetween(n.y, o0.y, o1.y) ? Midpoint(o0.y, n.y) : Midpoint(o0.y, o1.y);
      return {o0, {o0.x, y}, {n.x, y}, n};
    }
    return {o0, n};
  }
  std::vector<RoutePoint> r = b;
  r.back() = n;
  for (size_t k = b.size() - 2; k >= 1; --k) {
    const RoutePoint &from = b[k], &to = b[k + 1], &before = b[k - 1];
    if (from.y == to.y && from.x != to.x) {
      const bool reached = to.x > from.x ? r[k + 1].x >= before.x : r[k + 1].x < before.x;
      if (reached) {
        r[k] = {from.x, r[k + 1].y};
        break;
      }
      r[k] = {from.x + r[k + 1].x - to.x, r[k + 1].y};
    } else if (from.x == to.x && from.y != to.y) {
      const bool reached = to.y > from.y ? r[k + 1].y >= before.y : r[k + 1].y < before.y;
      if (reached) {
        r[k] = {r[k + 1].x, from.y};
        break;
      }
      r[k] = {r[k + 1].x, from.y + r[k + 1].y - to.y};
    }
  }
  MergeCollinear(&r);
  return r;
}

std::vector<RoutePoint> ShapeJoinRoute(std::vector<RoutePoint> base, RoutePoint start, RoutePoint* meeting) {
  const std::vector<RoutePoint> b = Prepared(std::move(base));
  if (b.size() < 2) return {};
  const RoutePoint n = detail::SnapPoint(start);
  if (b.size() == 2) {
    const RoutePoint o1 = b[1];
    if (b[0].y == o1.y) {
      const FixedCoord x = Midpoint(n.x, o1.x);
      return {n, {x, n.y}, {x, o1.y}, o1};
    }
    if (b[0].x == o1.x) {
      const FixedCoord y = Midpoint(n.y, o1.y);
      return {n, {n.x, y}, {o1.x, y}, o1};
    }
    return {n, o1};
  }
  // Repeat the base pieces from the new start until a repeated piece ends on
  // a base piece at or after its own; from there on the base path is taken.
  std::vector<RoutePoint> r{n};
  for (size_t i = 1; i < b.size(); ++i) {
    RoutePoint next{r.back().x + b[i].x - b[i - 1].x, r.back().y + b[i].y - b[i - 1].y};
    for (size_t j = i - 1; j + 1 < b.size(); ++j) {
      FixedCoord x = next.x, y = next.y;
      if (!PointOnArrowPiece(b[j], b[j + 1], &x, &y)) continue;
      r.push_back(detail::SnapPoint({x, y}));
      if (meeting) *meeting = r.back();
      r.insert(r.end(), b.begin() + static_cast<std::ptrdiff_t>(j + 1), b.end());
      MergeCollinear(&r);
      return r;
    }
    r.push_back(next);
  }
  return {};
}

namespace {

// Branch (from the shared tail end to the picked port) and join (from the
// picked port to the shared head end) differ only in which end is shared.
ObjectId MakeForkArrow(ObjectId page, ObjectId from, ObjectId to, ObjectId base, bool branch) {
  const ObjectId shared = branch ? from : to, picked = branch ? to : from;
  const ObjectId arrow = ConnectLike(page, from, to, base, branch ? 1 : 0, picked);
  if (!arrow) return 0;
  RouteLike(arrow, base, from, to, branch, shared);
  Finish(arrow);
  const ObjectId source = SourceBox(arrow), destination = DestinationBox(arrow);
  if (branch)
    DeleteMirroredPortNode(source, destination, arrow, 1);
  else
    DeleteMirroredPortNode(destination, source, arrow, 0);
  AddArrowToNetwork(shared, arrow, base);
  if (branch) {
    SyncIcomsForArrow(destination, source, arrow, 1);
    SyncIcomsForArrow(source, DestinationBox(base), base, 0);
  } else {
    SyncIcomsForArrow(source, destination, arrow, 1);
    SyncIcomsForArrow(source, destination, base, 0);
  }
  SyncIcomsForArrow(destination, source, base, 0);
  if (method::IsIdef0Page(page)) GiveLabelSourceAnEntry(source);
  exports::FreeBranchJoinTable();
  return arrow;
}

}  // namespace

ObjectId CreateBranchArrow(ObjectId page, ObjectId tail_end, ObjectId port, ObjectId base) {
  return MakeForkArrow(page, tail_end, port, base, true);
}

ObjectId CreateJoinArrow(ObjectId page, ObjectId port, ObjectId head_end, ObjectId base) {
  return MakeForkArrow(page, port, head_end, base, false);
}

int16_t BranchCommand(ObjectId current) {
  if (!IsArrow(current)) return 1;
  const ObjectId port = PickPortAtClick(kBranchPrompt);
  if (!port) return 1;
  CreateBranchArrow(api::GetCurrentPage(), GetArrowTailEnd(current), port, current);
  return 1;
}

int16_t JoinCommand(ObjectId current) {
  if (!IsArrow(current)) return 1;
  const ObjectId port = PickPortAtClick(kJoinPrompt);
  if (!port) return 1;
  CreateJoinArrow(api::GetCurrentPage(), port, GetArrowHeadEnd(current), current);
  return 1;
}

int16_t LinkArrowsCommand(ObjectId current) {
  if (!IsArrow(current)) return 1;
  api::ShowStatusMessage(api::GetStringResource(kLinkPrompt));
  const ObjectId picked = api::PickObjectOnPage(kPickConnectors, kPickFlags);
  api::ClearStatusMessage();
  if (!IsArrow(picked) || picked == current) return 1;
  std::vector<ObjectId> before = NetworkMembers(current);
  if (std::find(before.begin(), before.end(), picked) != before.end()) return 1;

  const ObjectId link = CreateBranchArrow(api::GetCurrentPage(), GetArrowTailEnd(current),
                                          GetArrowHeadEnd(picked), current);
  if (!link) return 1;

  // The picked arrow's network is taken apart; its labels are placed again
  // on the merged network afterwards.
  std::vector<NetworkLabelRecord> labels;
  ObjectId oldRoot = 0;
  if (GetNetworkRoot(picked, &oldRoot)) {
    int16_t count = 0;
    if (LoadNetworkMembers(picked, &count)) {
      int16_t labelCount = 0;
      if (const method::GrowableArray list = ListNetworkLabels(&labelCount)) {
        const auto* rows = static_cast<const NetworkLabelRecord*>(method::GetArrayData(list));
        labels.assign(rows, rows + labelCount);
        api::FreeHandle(list);
      }
    }
    ReleaseNetworkBlob();
    store::DeleteAttributeItem(oldRoot, kItemArrowNetwork);
  }

  // Every arrow reached from the link's head end joins the link's network,
  // each once: networks read from files may connect back on themselves.
  std::set<ObjectId> seen(before.begin(), before.end());
  seen.insert(current);
  seen.insert(link);
  std::vector<std::pair<ObjectId, ObjectId>> work;  // (end point, arrow)
  auto reach = [&](ObjectId end_point) {
    for (ObjectId arrow : detail::ArrowsAt(end_point))
      if (!IsSquiggleLine(arrow) && seen.insert(arrow).second) work.emplace_back(end_point, arrow);
  };
  reach(GetArrowHeadEnd(link));
  while (!work.empty()) {
    const auto [end_point, arrow] = work.back();
    work.pop_back();
    store::DeleteAttributeItem(arrow, kItemNetworkRootLink);
    AddArrowToNetwork(end_point, arrow, link);
    ObjectId source = 0, destination = 0;
    EndPoints(arrow, &source, &destination);
    reach(source == end_point ? destination : source);
  }

  if (!labels.empty()) {
    const std::vector<ObjectId> members = NetworkMembers(link);
    for (const NetworkLabelRecord& label : labels)
      if (!ReattachLabelToNetwork(label.attachPoint, members.data(), static_cast<int16_t>(members.size())))
        DetachAnchorLabel(label.attachPoint);
  }
  return 1;
}

}  // namespace idef0

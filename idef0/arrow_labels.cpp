/*
 * Ties a label to an arrow by means of a small attach-point node on the arrow and a squiggle line
 * from the label to that node. Attribute items link the three: label and line hold the attach
 * point's id, and the attach point holds the network root, the label and the line. The command
 * detaches an attached label; otherwise it picks an arrow, finds a point on its route and attaches
 * there. The arrow's network must match its route by then, because the label's place is looked up
 * in it. Detaching removes the items before the attach point is deleted.
 */
#include "idef0/arrow_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/glossary_links.h"
#include "idef0/idef0.h"
#include "method/delete_rules.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/style_record.h"
#include "shell/page_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/service_entry_points.h"

namespace idef0 {

namespace {

constexpr FixedCoord kPoint = 0x8000;
constexpr FixedCoord kPieceTolerance = 5 * kPoint;
constexpr FixedCoord kAnchorSize = 4 * kPoint;
constexpr FixedCoord kSquigglePen = 0x2000;
// Pieces of the arrow 1,000 points or more from the label are not considered when the nearest one
// is sought.
constexpr int64_t kNearestLimit = int64_t{1000} * kPoint;
constexpr int32_t kCloseDistance = 9;   // points
constexpr int32_t kCurveOffset = 4;     // points
// Bit 31 marks the value as a length, and the remaining 0x18000 is 3 points.
constexpr uint32_t kSquiggleCurvature = 0x80018000u;
constexpr int16_t kMaxRoutePoints = 61;

constexpr uint16_t kSelectArrowPrompt = 63767;
constexpr uint16_t kCannotAttachAtClick = 63768;
constexpr uint16_t kNoSegmentNearLabel = 63769;
constexpr uint16_t kSegmentHasLabel = 63770;
constexpr int16_t kPickConnectors = 8;
constexpr uint32_t kPickArrowFlags = 0x2802;  // no masked objects, no groups

// Items hold their ids little-endian, field by field.
void WriteIds(ObjectId object, store::AttributeTag tag, const ObjectId* ids, int count) {
  // Room for three ids, the largest item here, so count must not exceed 3. The id 0x01020304 is
  // stored as 04 03 02 01.
  uint8_t bytes[12]{};
  for (int i = 0; i < count; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(ids[i] >> (8 * b));
  store::SetAttributeItem(object, tag, bytes, static_cast<uint32_t>(4 * count));
}

uint32_t ReadLittle32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The item's ids when it holds at least `count` of them.
int16_t ReadIds(ObjectId object, store::AttributeTag tag, ObjectId* ids, int count) {
  uint32_t length = 0;
  const uint32_t size = static_cast<uint32_t>(4 * count);
  // A longer item is accepted and its first ids are used; a shorter one is refused. On failure the
  // caller's ids stay as they were.
  if (!object || !store::GetAttributeItemSize(object, tag, &length) || length < size) return 0;
  uint8_t bytes[12]{};
  if (!store::GetAttributeItem(object, tag, bytes, size)) return 0;
  for (int i = 0; i < count; ++i) ids[i] = ReadLittle32(bytes + 4 * i);
  return 1;
}

// Copies the ids and frees the engine's list at once, so callers can return from the middle of a
// loop or delete objects while going through it. A negative count gives an empty list.
std::vector<ObjectId> TakeIds(api::IdList* list) {
  std::vector<ObjectId> ids(list->ids, list->ids + std::max<int16_t>(list->count, 0));
  api::FreeIdList(list);
  return ids;
}

}  // namespace

// Network points are whole points: 0x4000 added and the fraction cleared.
// Clamped, so that a coordinate near the end of the range stays whole
// instead of wrapping round.
FixedCoord SnapToWholePoint(FixedCoord value) {
  // A value of 0x14000, or 2.5 points, becomes 0x18000, which is 3 points; 0x13FFF becomes
  // 0x10000, which is 2. The sum is made in 64 bits so that it can't overflow.
  const int64_t snapped = (static_cast<int64_t>(value) + 0x4000) & ~int64_t{0x7FFF};
  return static_cast<FixedCoord>(std::clamp<int64_t>(snapped, INT32_MIN, INT32_MAX & ~0x7FFF));
}

namespace {

// The arrow's route snapped to whole points.
std::vector<store::RoutePoint> SnappedRoute(ObjectId arrow) {
  store::RoutePoint buffer[kMaxRoutePoints]{};
  int16_t count = 0;
  // Failure gives an empty route, and the searches over its pieces then simply find nothing.
  if (!api::GetConnectorPoints(arrow, &count, buffer, kMaxRoutePoints) || count < 0) return {};
  std::vector<store::RoutePoint> route(buffer, buffer + count);
  for (store::RoutePoint& p : route) p = {SnapToWholePoint(p.x), SnapToWholePoint(p.y)};
  return route;
}

// ICOMs of every member of the network, in step with the child pages.
void ResyncMembers(ObjectId arrow) {
  int16_t count = 0;
  const ObjectId* table = LoadNetworkMembers(arrow, &count);
  // The members are copied before the network data is released, as the table must not be read
  // after that.
  const std::vector<ObjectId> members(table, table + (table ? count : 0));
  ReleaseNetworkBlob();
  for (size_t i = 0; i < members.size(); ++i) {
    ObjectId source = 0, destination = 0;
    // A member whose ends can't be read is passed over and the rest are still brought into step.
    if (!api::GetConnectorEndObjects(members[i], 0, &source, &destination)) continue;
    SyncIcomsForArrow(source, destination, members[i], 0);
    SyncIcomsForArrow(destination, source, members[i], 0);
  }
}

// A member of the network rooted at the end point: one of its arrows that
// names it as root.
ObjectId FirstMemberAt(ObjectId root) {
  api::IdList arrows{};
  api::ListNodeConnectors(root, &arrows);
  for (ObjectId arrow : TakeIds(&arrows)) {
    ObjectId own = 0;
    // An arrow that merely touches this node may belong to a network with another root, so its own
    // root is compared.
    if (GetNetworkRoot(arrow, &own) && own == root) return arrow;
  }
  return 0;
}

// Detaching, for a line the engine may be deleting at this moment: such a
// line is moved off the attach point first, so that deleting the attach
// point does not delete it a second time under the engine's hands.
void DetachLabelFrom(ObjectId label, ObjectId anchor, ObjectId dyingLine) {
  if (!anchor) return;
  AnchorLinks links{};
  // If the attach point has no links item, the ids stay 0 and the steps for the line and the
  // network are skipped.
  GetAnchorLinks(anchor, &links);
  const ObjectId line = links.line;
  // Once its item is gone the line no longer counts as a squiggle, so a further
  // DetachSquiggleLabel on it returns 0 at once.
  if (line) store::DeleteAttributeItem(line, kItemSquiggleAnchor);
  if (links.root) DetachSegmentLabel(anchor, links.root);
  store::DeleteAttributeItem(anchor, kItemAnchorLinks);
  if (line && line == dyingLine && api::QueryObjectKind(label) == store::ObjectKind::Node)
    api::SetConnectorEndObjects(line, label, label, label, label);
  if (api::QueryObjectKind(anchor) == store::ObjectKind::Node)
    method::DeleteObjectWithoutArrowHooks(anchor);
  if (label) {
    store::DeleteAttributeItem(label, kItemLabelAnchor);
    store::DeleteAttributeItem(label, kItemTextLink);
  }
  // The ICOMs are brought into step last, when the label no longer has its links. One member is
  // enough to reach the whole network.
  if (links.root)
    if (const ObjectId member = FirstMemberAt(links.root)) ResyncMembers(member);
  // What was dealt with here is taken off the delete list. A line the engine is deleting stays on
  // it.
  method::RemoveFromDeleteList(anchor);
  if (line != dyingLine) method::RemoveFromDeleteList(line);
}

// No head style at either end (the head code follows), for a connector or
// the defaults of new ones (0).
void SetNoHeads(ObjectId connector) {
  api::SetConnectorHeadAtEnd(connector, 1, 0);
  api::SetConnectorHeadAtEnd(connector, 0, 0);
}

// The line's two ends clipped onto the outlines of the objects they join,
// in whole points.
bool ClippedEnds(ObjectId line, const std::vector<store::RoutePoint>& route, int32_t* x0, int32_t* y0,
                 int32_t* x3, int32_t* y3) {
  // A route without two points has no ends to clip, and the caller's coordinates stay untouched.
  if (route.size() < 2) return false;
  store::RoutePoint ends[2] = {route.front(), route.back()};
  api::ClipConnectorEndPoints(line, 0, 2, ends);
  *x0 = ends[0].x >> 15;
  *y0 = ends[0].y >> 15;
  *x3 = ends[1].x >> 15;
  *y3 = ends[1].y >> 15;
  return true;
}

// The distance to the nearest whole point, halves going down.
int32_t RoundedDistance(int32_t dx, int32_t dy) {
  // Doubles keep the squares from overflowing. For dx 3 and dy 9 the root is about 9.49 and the
  // result 9; exactly 9.5 also gives 9.
  const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  return static_cast<int32_t>(std::ceil(d - 0.5));
}

// Hiding sets the line type of both objects and the fill of the attach point to 0. The objects and
// their links remain, so they can be shown again.
void ShowLine(ObjectId line, ObjectId anchor, bool shown) {
  api::SetObjectLineType(line, shown ? 1 : 0);
  api::SetObjectLineType(anchor, shown ? 1 : 0);
  api::SetObjectFillPattern(anchor, shown ? 1 : 0);
}

void Straighten(ObjectId line, const std::vector<store::RoutePoint>& route) {
  if (route.size() <= 2) return;
  const store::RoutePoint ends[2] = {route.front(), route.back()};
  api::SetConnectorPoints(line, 2, ends);
}

// The two middle points of the curve: 4 points either side of M along the
// normal of P0-P3, the one with the larger x first.
void CurvePoints(int32_t x0, int32_t y0, int32_t x3, int32_t y3, int32_t out[4]) {
  const int32_t mx = (x0 + x3) / 2, my = (y0 + y3) / 2;
  int32_t dx = 0, dy = 0;
  // Vertical and horizontal lines are handled apart because the slope below divides by y3 - y0.
  // Coinciding ends also land here, so they cause no division by zero.
  if (x0 == x3) {
    dx = kCurveOffset;
  } else if (y0 == y3) {
    dy = kCurveOffset;
  } else {
    // The normal's slope is the negative inverse of the line's. From (0, 0) to (30, 40) the middle
    // is (15, 20), the slope -0.75 and the step 3.2, which rounds to dx 3 and dy -2. The points
    // are then (18, 18) and (12, 22).
    const double slope = -static_cast<double>(x3 - x0) / static_cast<double>(y3 - y0);
    const double step = kCurveOffset / std::sqrt(1.0 + slope * slope);
    dx = static_cast<int32_t>(std::lround(step));
    dy = static_cast<int32_t>(std::lround(step * slope));
  }
  int32_t ax = mx + dx, ay = my + dy, bx = mx - dx, by = my - dy;
  if (bx > ax) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  out[0] = ax;
  out[1] = ay;
  out[2] = bx;
  out[3] = by;
}

}  // namespace

int16_t GetLabelAnchor(ObjectId label, ObjectId* anchor) {
  ObjectId value = 0;
  if (!ReadIds(label, kItemLabelAnchor, &value, 1)) return 0;
  if (anchor) *anchor = value;
  return 1;
}

int16_t GetAnchorLinks(ObjectId anchor, AnchorLinks* links) {
  // The order is root, label, line, the same as AttachLabelToArrow writes. The result pointer may
  // be null when the caller just wants to know whether the item exists.
  ObjectId value[3]{};
  if (!ReadIds(anchor, kItemAnchorLinks, value, 3)) return 0;
  if (links) *links = AnchorLinks{value[0], value[1], value[2]};
  return 1;
}

int16_t GetSquiggleAnchor(ObjectId line, ObjectId* anchor) {
  ObjectId value = 0;
  if (!ReadIds(line, kItemSquiggleAnchor, &value, 1)) return 0;
  if (anchor) *anchor = value;
  return 1;
}

// The presence of the item is what counts; the id in it is not read or checked.
int16_t IsSquiggleLine(ObjectId line) {
  uint32_t length = 0;
  return line && store::GetAttributeItemSize(line, kItemSquiggleAnchor, &length) ? 1 : 0;
}

// ---- finding the attach point ----

int16_t IsBetween(int32_t value, int32_t bound1, int32_t bound2) {
  // The bounds may come in either order and both count as inside, so a piece drawn right to left
  // needs no special case.
  return (value >= bound1 && value <= bound2) || (value >= bound2 && value <= bound1) ? 1 : 0;
}

int16_t PointOnArrowPiece(const store::RoutePoint& from, const store::RoutePoint& to, FixedCoord* x,
                     FixedCoord* y) {
  // A horizontal piece takes points up to 5 points above or below it and moves y onto the piece:
  // on a piece at y 100 from x 20 to 80, a click at (50, 103) becomes (50, 100). Along the piece
  // there is no tolerance. Slanted pieces do not match.
  if (from.y == to.y) {
    if (std::llabs(int64_t{*y} - from.y) > kPieceTolerance || !IsBetween(*x, from.x, to.x)) return 0;
    *y = from.y;
    return 1;
  }
  if (from.x == to.x) {
    if (std::llabs(int64_t{*x} - from.x) > kPieceTolerance || !IsBetween(*y, from.y, to.y)) return 0;
    *x = from.x;
    return 1;
  }
  return 0;
}

int16_t FindClickAttachPoint(ObjectId arrow, FixedCoord* x, FixedCoord* y) {
  const std::vector<store::RoutePoint> route = SnappedRoute(arrow);
  // The first matching piece in route order wins, so close to a bend it may not be the nearest
  // one.
  for (size_t i = 1; i < route.size(); ++i)
    if (PointOnArrowPiece(route[i - 1], route[i], x, y)) return 1;
  return 0;
}

int16_t FindNearestAttachPoint(ObjectId arrow, ObjectId label, FixedCoord* x, FixedCoord* y) {
  FixedCoord cx = 0, cy = 0;
  if (!api::GetObjectCenter(label, &cx, &cy)) return 0;
  const std::vector<store::RoutePoint> route = SnappedRoute(arrow);
  int64_t best = kNearestLimit;
  bool found = false;
  for (size_t i = 1; i < route.size(); ++i) {
    const store::RoutePoint& a = route[i - 1];
    const store::RoutePoint& b = route[i];
    FixedCoord fx = 0, fy = 0;
    // A piece takes part if the label's centre lies straight above, below or beside it; the point
    // is then the foot of the perpendicular. Slanted pieces and those the centre does not face are
    // skipped.
    if (a.y == b.y && IsBetween(cx, a.x, b.x)) {
      fx = cx;
      fy = a.y;
    } else if (a.x == b.x && IsBetween(cy, a.y, b.y)) {
      fx = a.x;
      fy = cy;
    } else {
      continue;
    }
    // One of the two terms is zero here, so the sum is the true distance. With equal distances the
    // earlier piece is kept.
    const int64_t distance = std::llabs(int64_t{cx} - fx) + std::llabs(int64_t{cy} - fy);
    if (distance < best) {
      best = distance;
      *x = fx;
      *y = fy;
      found = true;
    }
  }
  return found ? 1 : 0;
}

// ---- attaching and detaching ----

int16_t AttachLabelToArrow(ObjectId arrow, ObjectId label, FixedCoord* x, FixedCoord* y,
                           int16_t resync) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector ||
      api::QueryObjectKind(label) != store::ObjectKind::Node)
    return 0;
  NetworkLabelRecord place{};
  // An attach point already recorded at this place means the segment has its label, and a second
  // one is refused. Nothing has been created yet at this stage.
  if (!FindLabelPlace(arrow, x, y, &place) || place.attachPoint != 0) return 0;
  ObjectId root = 0;
  GetNetworkRoot(arrow, &root);
  const ObjectId page = api::GetContainer(arrow);
  const ObjectId anchor = api::CreateNode(page, *x, *y, kAnchorSize, kAnchorSize, store::ShapeCode::Ellipse);
  if (!anchor) return 0;
  // Connector 0 stands for the defaults of new connectors. They are set to no heads while the
  // squiggle is made, then put back before the result is tested, so a failure does not leave later
  // arrows without heads.
  const int16_t headAtDestination = api::GetConnectorHeadAtEnd(0, 1);
  const int16_t headAtSource = api::GetConnectorHeadAtEnd(0, 0);
  SetNoHeads(0);
  const ObjectId line = api::ConnectNodes(page, label, anchor);
  api::SetConnectorHeadAtEnd(0, 1, headAtDestination);
  api::SetConnectorHeadAtEnd(0, 0, headAtSource);
  if (!line) {
    // No squiggle: the attach point must not stay behind on the arrow.
    method::DeleteObjectWithoutArrowHooks(anchor);
    return 0;
  }
  api::SetConnectorClipped(line, 0);
  api::SetConnectorLocked(line, 0);
  SetNoHeads(line);
  // The mask also keeps the squiggle from being picked as the arrow when a label is attached,
  // since that pick leaves out masked objects.
  api::SetObjectFlagAndRedraw(line, store::ObjectFlag::MASK, 1);
  // The attach point refers to the other objects and the label and line refer back to it. These
  // three items must agree, because detaching and the cleanup after a paste rely on them.
  const ObjectId links[3] = {root, label, line};
  WriteIds(anchor, kItemAnchorLinks, links, 3);
  WriteIds(label, kItemLabelAnchor, &anchor, 1);
  WriteIds(line, kItemSquiggleAnchor, &anchor, 1);
  ReattachLabelToNetwork(anchor, &arrow, 1);
  // Shaping waits until label, line and attach point are in place, as it measures the finished
  // line.
  ShapeSquiggle(line, label, anchor);
  if (resync) ResyncMembers(arrow);
  return 1;
}

void DetachLabel(ObjectId label, ObjectId anchor) { DetachLabelFrom(label, anchor, 0); }

int16_t DetachSquiggleLabel(ObjectId line) {
  if (!IsSquiggleLine(line)) return 0;
  ObjectId anchor = 0;
  AnchorLinks links{};
  // Passes the line on as the one being deleted. A squiggle with broken links still gives 1,
  // though nothing is detached.
  if (GetSquiggleAnchor(line, &anchor) && GetAnchorLinks(anchor, &links) && links.label)
    DetachLabelFrom(links.label, anchor, line);
  return 1;
}

int16_t DetachAnchorLabel(ObjectId anchor) {
  AnchorLinks links{};
  ObjectId own = 0;
  // The label must point back to this attach point. Otherwise the link is stale, and the label may
  // belong to another attach point that must not be disturbed.
  if (!GetAnchorLinks(anchor, &links) || !GetLabelAnchor(links.label, &own) || own != anchor) return 0;
  DetachLabel(links.label, anchor);
  return 1;
}

void ShapeSquiggle(ObjectId line, ObjectId label, ObjectId anchor) {
  if (api::QueryObjectKind(line) != store::ObjectKind::Connector) return;
  const bool inside = api::ContainsObjectCorners(label, anchor) != 0;
  store::RoutePoint buffer[kMaxRoutePoints]{};
  int16_t count = 0;
  if (!api::GetConnectorPoints(line, &count, buffer, kMaxRoutePoints)) count = 0;
  const std::vector<store::RoutePoint> route(buffer, buffer + std::max<int16_t>(count, 0));
  int32_t x0 = 0, y0 = 0, x3 = 0, y3 = 0;
  const bool ends = ClippedEnds(line, route, &x0, &y0, &x3, &y3);
  // A line whose ends can't be read is treated as close, so it is straightened and no curve is
  // worked out from missing coordinates.
  const bool close = !ends || RoundedDistance(x3 - x0, y3 - y0) <= kCloseDistance;
  api::SetObjectLineThickness(line, kSquigglePen);
  if (close || inside) {
    Straighten(line, route);
    // A close squiggle is shown if option 7 is on; one whose attach point lies inside the label is
    // hidden in either case.
    ShowLine(line, anchor, !inside && method::GetOption(7) != 0);
    return;
  }
  ShowLine(line, anchor, true);
  // With option 8 off, or with both ends on the same point, no curve is made. Existing bends are
  // then kept unless a style reshape is running.
  if (method::GetOption(8) == 0 || (x0 == x3 && y0 == y3)) {
    if (method::IsStyleReshapeActive()) Straighten(line, route);
    return;
  }
  int32_t middle[4]{};
  CurvePoints(x0, y0, x3, y3, middle);
  // Back from whole points to fixed coordinates: the two ends with the two offset points between
  // them, which gives the bend that the curvature then rounds.
  const store::RoutePoint curve[4] = {{x0 * kPoint, y0 * kPoint},
                                      {middle[0] * kPoint, middle[1] * kPoint},
                                      {middle[2] * kPoint, middle[3] * kPoint},
                                      {x3 * kPoint, y3 * kPoint}};
  api::SetConnectorPoints(line, 4, curve);
  api::SetConnectorCurvature(line, static_cast<int32_t>(kSquiggleCurvature));
}

void CleanUpPastedLabels(ObjectId page) {
  // A root of 0 counts as elsewhere too, so a label without a network is detached as well.
  const auto elsewhere = [page](ObjectId root) { return !root || method::GetObjectPage(root) != page; };
  api::IdList nodes{};
  api::ListPageNodes(page, &nodes);
  for (ObjectId node : TakeIds(&nodes)) {
    // The ids were copied before the loop, and an earlier round may have deleted an attach point
    // among them, so each one is checked again.
    if (api::QueryObjectKind(node) != store::ObjectKind::Node) continue;
    ObjectId anchor = 0;
    AnchorLinks links{};
    if (GetLabelAnchor(node, &anchor)) {
      // The label names an attach point that has no links, so there is nothing to detach and the
      // item alone is dropped.
      if (!GetAnchorLinks(anchor, &links)) store::DeleteAttributeItem(node, kItemLabelAnchor);
      else if (elsewhere(links.root)) DetachLabel(node, anchor);
    } else if (GetAnchorLinks(node, &links)) {
      ObjectId own = 0;
      // An attach point whose label does not point back to it is a leftover. It is deleted, and
      // its line loses the squiggle item so that it no longer refers to a deleted node.
      if (!GetLabelAnchor(links.label, &own) || own != node) {
        store::DeleteAttributeItem(node, kItemAnchorLinks);
        if (links.line) store::DeleteAttributeItem(links.line, kItemSquiggleAnchor);
        method::DeleteObjectWithoutArrowHooks(node);
      } else if (elsewhere(links.root)) {
        DetachLabel(links.label, node);
      }
    }
  }
}

ObjectId FindRegionById(ObjectId object, uint32_t code) {
  api::IdList regions{};
  api::ListSubObjects(object, &regions);
  for (ObjectId region : TakeIds(&regions)) {
    uint32_t id = 0;
    if (api::GetRegionId(region, &id) && id == code) return region;
  }
  return 0;
}

// ---- the command ----

namespace {

// A re-route queues the arrow's network for the next tick; until then the
// network still holds the old path, so a point on the arrow as it now runs
// lies on no segment and the attach would fail. The queued rebuild is done
// now instead.
void BringNetworkUpToDate(ObjectId arrow) {
  ObjectId root = 0;
  const method::GrowableArray queue = method::GetMethodSettings().ArrowRebuildQueue;
  // Without a queue or a root no rebuild can be waiting for this arrow.
  if (!queue || !GetNetworkRoot(arrow, &root)) return;
  const int16_t count = method::GetArrayCount(queue);
  const auto* ids = static_cast<const ObjectId*>(method::GetArrayData(queue));
  if (std::find(ids, ids + count, root) == ids + count) return;
  RebuildArrowNetwork(root);
  // Taken off the queue after the rebuild, so that the next tick does not repeat it.
  UnqueueNetworkRebuild(root);
}

}  // namespace

int16_t AttachLabelCommand(ObjectId object) {
  store::InvalidateMenuState();
  ObjectId anchor = 0;
  // The same command works both ways: a label that has an attach point is detached and no arrow is
  // asked for.
  if (GetLabelAnchor(object, &anchor)) {
    DetachLabel(object, anchor);
    return 1;
  }
  if (api::QueryObjectKind(object) != store::ObjectKind::Node) return 0;
  api::ShowStatusMessage(api::GetStringResource(kSelectArrowPrompt));
  const ObjectId arrow = api::PickObjectOnPage(kPickConnectors, kPickArrowFlags);
  api::ClearStatusMessage();
  // Ending the pick without an arrow counts as handled, so the result is 1 and no message appears.
  if (!arrow) return 1;
  // Must come before the point is sought and the label attached, since both depend on the route
  // and the network agreeing.
  BringNetworkUpToDate(arrow);
  FixedCoord x = 0, y = 0;
  int16_t found = 0;
  // Option 6 chooses between the place that was clicked and the place nearest the label. The
  // message for a failed search differs to match.
  const bool atClick = method::GetOption(6) != 0;
  if (atClick) {
    // The click that ended the pick, snapped to the grid.
    store::Point click{};
    shell::GetCursorPagePoint(&click, 1, 1);
    x = store::IntToFixedCoord(click.h);
    y = store::IntToFixedCoord(click.v);
    found = FindClickAttachPoint(arrow, &x, &y);
  } else {
    found = FindNearestAttachPoint(arrow, object, &x, &y);
  }
  if (!found) {
    api::ShowErrorBox(api::GetStringResource(atClick ? kCannotAttachAtClick : kNoSegmentNearLabel));
  } else if (!AttachLabelToArrow(arrow, object, &x, &y, 1)) {
    api::ShowErrorBox(api::GetStringResource(kSegmentHasLabel));
  } else if (!GetObjectGlossaryId(object)) {
    CreateObjectGlossaryEntry(object, static_cast<int16_t>(kGlossaryIcom));
  }
  // Reached after a failed attach too, so the label gets its default style either way.
  method::ApplyDefaultStyle(object);
  return 1;
}

}  // namespace idef0

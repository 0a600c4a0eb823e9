/*
 * Reads, rewrites and repairs the stored routes of connectors, both when their settings change and
 * when the objects at their ends move. A route is a data block of points held in a field of the
 * connector. Each edit copies it into a vector, changes the copy and stores it as a new block.
 * Straightening, the hook and the bounds then work from the stored route, so the new one must be
 * stored before they run. The usual order is store, straighten, clip the ends to the outlines,
 * offer the route to the hook, measure the bounds, then carry text and sub-objects along.
 */
#include "engine/connector_editing.h"

#include <algorithm>
#include <cstring>

#include "engine/arrowheads.h"
#include "engine/attribute_defaults.h"
#include "engine/connector_drawing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/orthogonal_route.h"
#include "engine/page_extent.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/text_block.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::ConnectorData;
using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr uint16_t kMessageCannotUpdateHistory = 104;
constexpr uint16_t kMessageCannotAllocateArrow = 148;
constexpr uint16_t kMessageCannotAllocateHead = 150;
constexpr uint16_t kMessageNoArrowBetweenPorts = 1807;

// A connector counts as hidden only when all three flags are set together; one or two of them are
// not enough.
constexpr uint32_t kHiddenFlags =
    store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK | store::ObjectFlag::OMIT;

ObjectId IdField(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

int32_t Field(ObjectId object, ObjectField field) { return store::GetObjectField(object, field); }

bool IsArc(int32_t shape) { return shape == 21 || shape == 22; }

RoutePoint CentreOf(ObjectId object) {
  RoutePoint p{0, 0};
  GetObjectCenterPoint(object, &p.x, &p.y);
  return p;
}

// The corner of a quarter arc from its two ends.
RoutePoint ArcCorner(int32_t shape, const RoutePoint& first, const RoutePoint& last) {
  // For ends (0,0) and (10,20), shape 21 gives the corner (0,20) and shape 22 gives (10,0). The
  // corner depends on both ends, so it has to be worked out again whenever either of them moves.
  return shape == 21 ? RoutePoint{first.x, last.y} : RoutePoint{last.x, first.y};
}

// Wrapping arithmetic: routes read from files may hold any coordinates.
FixedCoord Minus(FixedCoord a, FixedCoord b) {
  // The subtraction is done unsigned because signed overflow is undefined in C++, while unsigned
  // arithmetic wraps.
  return static_cast<FixedCoord>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The offsets are old position minus new, so they are subtracted: a dx of -30 moves the text 30 to
// the right. The geometry is stored before the block is placed because the rectangle is derived
// from the stored values.
void MoveTextBy(ObjectId object, FixedCoord dx, FixedCoord dy) {
  store::ObjectGeometry g{};
  store::GetTextGeometry(object, &g);
  g.centerX = Minus(g.centerX, dx);
  g.centerY = Minus(g.centerY, dy);
  store::SetTextGeometry(object, &g);
  PlaceTextBlock(object, TextRectFromGeometry(object), 0);
}

// These are the stored centre fields, not a measurement of the route. After a route change they
// stay old until the bounds are updated.
RoutePoint ConnectorCentre(ObjectId connector) {
  return {Field(connector, ObjectField::CenterX), Field(connector, ObjectField::CenterY)};
}

// Bounds from the route, then the text and sub-objects follow the move of
// the centre.
void RecomputeAndCarry(ObjectId connector, const RoutePoint& oldCentre) {
  // The caller must have read oldCentre before changing the route, because this call overwrites
  // the stored centre. If the centre went from 100 to 130, dx becomes -30 and the text moves by
  // +30.
  UpdateConnectorBounds(connector);
  const RoutePoint now = ConnectorCentre(connector);
  const FixedCoord dx = Minus(oldCentre.x, now.x), dy = Minus(oldCentre.y, now.y);
  if (dx == 0 && dy == 0) return;
  MoveTextBy(connector, dx, dy);
  MoveSubtreesBy(&connector, 1, dx, dy);
}


bool SameRoute(const std::vector<RoutePoint>& a, const std::vector<RoutePoint>& b) {
  // The sizes are compared first because std::equal takes its length from the first range alone
  // and would read past a shorter second one.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](const RoutePoint& p, const RoutePoint& q) { return p.x == q.x && p.y == q.y; });
}

}  // namespace

// ---- Routes ----

int16_t ReadWholeRoute(ObjectId connector, std::vector<RoutePoint>* out) {
  // The vector is emptied before any check, so after a failure the caller finds it empty and not
  // holding an earlier route.
  out->clear();
  if (!store::IsValidObject(connector)) return 0;
  const auto route = static_cast<store::DataHandle>(Field(connector, ObjectField::ConnectorPoints));
  if (route == 0) return 0;
  // The division rounds down, so bytes left over after the last whole point are ignored.
  const uint32_t n = store::GetDataBlockSize(route) / sizeof(RoutePoint);
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(route));
  if (bytes == nullptr) return 0;
  out->resize(n);
  if (n) std::memcpy(out->data(), bytes, n * sizeof(RoutePoint));
  store::UnlockDataBlock(route);
  // An empty block counts as failure. After a result of 1 there is at least one point, and callers
  // rely on that when they use front() and back().
  return n ? 1 : 0;
}

int16_t ReadConnectorRoute(ObjectId connector, ConnectorData* data, RoutePoint* points,
                           int16_t capacity, int16_t* count) {
  *count = 0;
  // A count of 0 with result 1 means a connector without a readable route, since the result of
  // ReadWholeRoute is not passed on. The data is filled in even when the route is then refused for
  // its length.
  if (!store::IsConnector(connector)) return 0;
  store::ReadConnectorData(connector, data);
  std::vector<RoutePoint> route;
  ReadWholeRoute(connector, &route);
  // A route from a file may be longer than the caller's room: refused whole
  // rather than copied past it.
  if (route.size() > static_cast<size_t>(std::max<int16_t>(capacity, 0))) return 0;
  // The size check above also makes the narrowing of the count sound: a size within capacity fits
  // in 16 bits. A negative capacity is taken as 0, so only an empty route passes.
  std::copy(route.begin(), route.end(), points);
  *count = static_cast<int16_t>(route.size());
  return 1;
}

int16_t SetConnectorRoute(ObjectId connector, int32_t count, const RoutePoint* points) {
  if (count <= 0 || points == nullptr) return 0;
  // The new block is allocated and filled before the connector is touched, so each failure up to
  // the field write leaves the old route in place.
  store::DataHandle block = store::AllocDataBlock(static_cast<uint32_t>(count) * sizeof(RoutePoint));
  if (block == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(block));
  if (bytes == nullptr) {
    store::FreeDataBlock(block);
    return 0;
  }
  std::memcpy(bytes, points, static_cast<size_t>(count) * sizeof(RoutePoint));
  store::UnlockDataBlock(block);
  const auto old = static_cast<store::DataHandle>(Field(connector, ObjectField::ConnectorPoints));
  // The snapshot taken by the field write keeps its own copy of the old
  // route, so the old block can go.
  store::SetObjectField(connector, ObjectField::ConnectorPoints, static_cast<int32_t>(block));
  // The old block is freed only once the field names the new one, so the field never holds a freed
  // handle.
  if (old != 0 && old != block) store::FreeDataBlock(old);
  return 1;
}

void DropConnectorRoute(ObjectId connector, int16_t invalidate) {
  if (!store::IsValidObject(connector)) return;
  // Invalidation comes first, while the connector still has the route that it was drawn from.
  if (invalidate) InvalidateObject(connector);
  const auto old = static_cast<store::DataHandle>(Field(connector, ObjectField::ConnectorPoints));
  // The field is cleared before the block is freed, so the connector does not point at a released
  // block in between.
  store::SetObjectField(connector, ObjectField::ConnectorPoints, 0);
  if (old != 0) store::FreeDataBlock(old);
}

int16_t ApplyRouteHook(ObjectId connector) {
  // With no hook installed there is nothing to adjust, which counts as success. A result of 0
  // means no route, a refused count or a failed store; the stored route is unchanged in these
  // cases.
  if (store::GetHookTable().AdjustConnectorRoute == nullptr) return 1;
  std::vector<RoutePoint> route;
  if (!ReadWholeRoute(connector, &route)) return 0;
  // The hook works on room for 61 points; a longer route is not offered.
  if (route.size() > static_cast<size_t>(kMaxRoutePoints)) return 1;
  // Two coordinates for each point, so 61 points take 122 values. The hook may return more points
  // than it was given, which is why the full room is provided and not just the route's length.
  FixedCoord work[kMaxRoutePoints * 2] = {};
  std::memcpy(work, route.data(), route.size() * sizeof(RoutePoint));
  int16_t count = static_cast<int16_t>(route.size());
  store::CallAdjustConnectorRouteHook(connector, &count, work);
  // A count the room cannot hold, or no segment at all, is refused.
  if (count < 2 || count > kMaxRoutePoints) return 0;
  std::vector<RoutePoint> adjusted(static_cast<size_t>(count));
  std::memcpy(adjusted.data(), work, adjusted.size() * sizeof(RoutePoint));
  // An unchanged route is not stored again, which spares a new block and a field write.
  if (SameRoute(adjusted, route)) return 1;
  return SetConnectorRoute(connector, count, adjusted.data());
}

int16_t IsHiddenConnector(ObjectId object) {
  if (!store::IsConnector(object)) return 0;
  return (static_cast<uint32_t>(Field(object, ObjectField::Flags)) & kHiddenFlags) == kHiddenFlags
             ? 1
             : 0;
}

// Returns 1 even when nothing is attached, and 0 when the object, its page or the connector list
// is not as expected. A connector with both ends on the object is listed once.
int16_t CollectConnectorsOf(ObjectId object, std::vector<ObjectId>* out) {
  out->clear();
  if (!object || !store::IsValidObject(object)) return 0;
  const ObjectId node = GetEnclosingNode(object);
  // The page is two levels above the enclosing node, the same step of parent of parent that the
  // climb below uses.
  const ObjectId page = store::GetParent(store::GetParent(node));
  if (!page || !store::IsPage(page)) return 0;
  const bool isNode = !store::IsRegion(object);
  const uint32_t limit = store::GetObjectTableCapacity();
  // A region counts the connectors that end on anything inside it: both end
  // chains climb parent of parent, in step, until one meets the region.
  auto chainMeets = [object, limit](ObjectId end) {
    // The step limit is the capacity of the object table, so a loop in the parent links cannot
    // keep the climb going for ever.
    for (uint32_t steps = 0; end && steps < limit; ++steps) {
      // The match is tested before the kind, so an end that is the object itself counts whatever
      // its kind.
      if (end == object) return true;
      if (!store::IsRegion(end) && store::GetObjectKind(end) != store::ObjectKind::Node) return false;
      end = store::GetParent(store::GetParent(end));
    }
    return false;
  };
  for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c;
       c = store::GetNextSibling(c)) {
    // A child that is no connector stops the scan with 0; connectors found before it remain in the
    // list.
    if (!store::IsConnector(c)) return 0;
    const ObjectId s = IdField(c, ObjectField::SourceEnd), d = IdField(c, ObjectField::DestinationEnd);
    const bool taken = isNode ? (GetEnclosingNode(s) == object || GetEnclosingNode(d) == object)
                              : (chainMeets(s) || chainMeets(d));
    if (taken) out->push_back(c);
  }
  return 1;
}

// ---- Clipping ----

void ClipEndPoint(ObjectId endObject, const RoutePoint& neighbour, RoutePoint* end,
                  int16_t edgeClip) {
  // Without a valid end object the point stays where it is, so a loose end keeps its position.
  if (!store::IsValidObject(endObject)) return;
  // Without edgeClip the line is aimed at the object's centre and the old end position is dropped.
  // With edgeClip the current end is tried first, and the centre serves only as the fallback when
  // that finds no outline crossing.
  if (!edgeClip) {
    *end = CentreOf(endObject);
    if (ClipToOutline(&neighbour, end, endObject, 1)) return;
  } else if (ClipToOutline(&neighbour, end, endObject, 0)) {
    return;
  }
  *end = CentreOf(endObject);
  ClipToOutline(&neighbour, end, endObject, 1);
}

// Changes only the vector; storing the result is left to the caller.
void ClipRouteEnds(ObjectId connector, std::vector<RoutePoint>* points) {
  std::vector<RoutePoint>& p = *points;
  if (p.size() < 2) return;
  const ObjectId source = IdField(connector, ObjectField::SourceEnd);
  const ObjectId destination = IdField(connector, ObjectField::DestinationEnd);
  const int32_t clip = Field(connector, ObjectField::ConnectorFlags) & kConnectorClipBits;
  const int16_t sourceEdge = (clip & kClipSource) ? 1 : 0;
  const int16_t destinationEdge = (clip & kClipDestination) ? 1 : 0;
  const int32_t shape = Field(connector, ObjectField::Shape);
  const size_t m = p.size() - 1;
  if (IsArc(shape) && p.size() == 3) {
    // Both ends are copied before clipping, because the first call overwrites p[0] and the second
    // may still need the unclipped source. An end with its clip bit set aims at the opposite end,
    // the other kind at the corner.
    const RoutePoint first = p[0], last = p[2];
    ClipEndPoint(source, sourceEdge ? last : p[1], &p[0], sourceEdge);
    ClipEndPoint(destination, destinationEdge ? first : p[1], &p[2], destinationEdge);
    // Clipping moved the ends, so the old corner may no longer line up with them. For shape 21, a
    // source moved from x 0 to x 3 takes the corner to x 3 as well.
    p[1] = ArcCorner(shape, p[0], p[2]);
    return;
  }
  // On a straight two-point route each end is the other's neighbour. Both go to their centres
  // before either is clipped, so the source aims at the destination's centre and not at its old
  // clipped point.
  if (clip == 0 && p.size() == 2) {
    if (store::IsValidObject(source)) p[0] = CentreOf(source);
    if (store::IsValidObject(destination)) p[1] = CentreOf(destination);
  }
  ClipEndPoint(source, p[1], &p[0], sourceEdge);
  // With two points, m - 1 is 0, so the destination is aimed at the source point that was just
  // clipped.
  ClipEndPoint(destination, p[m - 1], &p[m], destinationEdge);
}

int16_t ClipConnectorEnds(ObjectId connector) {
  std::vector<RoutePoint> p;
  if (!ReadWholeRoute(connector, &p)) return 0;
  const std::vector<RoutePoint> before = p;
  ClipRouteEnds(connector, &p);
  // Ends that were already in place count as success without a store.
  if (SameRoute(p, before)) return 1;
  return SetConnectorRoute(connector, static_cast<int32_t>(p.size()), p.data());
}

// ---- Settings ----

int16_t ReshapeConnector(ObjectId connector) {
  std::vector<RoutePoint> p;
  if (!ReadWholeRoute(connector, &p)) return 0;
  const int32_t shape = Field(connector, ObjectField::Shape);
  if (IsArc(shape)) {
    // An arc keeps just its first and last points; points in between, such as those of an earlier
    // routed shape, are dropped for a single corner.
    const RoutePoint first = p.front(), last = p.back();
    const RoutePoint three[3] = {first, ArcCorner(shape, first, last), last};
    if (!SetConnectorRoute(connector, 3, three)) return 0;
    StraightenConnectorRoute(connector, kRouteRebuilt, 0, nullptr);
    ClipConnectorEnds(connector);
    return 1;
  }
  // The snapshot is recorded before the steps below change the route.
  store::RecordUndoSnapshot(connector, store::kSnapshotFieldsChanged);
  StraightenConnectorRoute(connector, kRouteRebuilt, 0, nullptr);
  ClipConnectorEnds(connector);
  ApplyRouteHook(connector);
  // The bounds are measured last because straightening, clipping and the hook can each still move
  // points.
  UpdateConnectorBounds(connector);
  return 1;
}

// A setting of -1 leaves the stored value as it is. Flag changes are gathered in a local and
// written once, and only when they differ. Lock, clip mode and shape affect the route itself, so
// setting one of them also rebuilds it, even to the same value.
int16_t ApplyConnectorSettings(ObjectId connector, const ConnectorSettings& s) {
  if (!store::IsConnector(connector)) return 0;
  auto set = [connector](ObjectField f, int32_t v) { store::SetObjectField(connector, f, v); };
  bool reshape = false;
  if (s.headAtSource != -1) set(ObjectField::HeadAtSource, s.headAtSource);
  if (s.headAtDestination != -1) set(ObjectField::HeadAtDestination, s.headAtDestination);
  // The orientation depends on both heads. They are read back from the fields, so a head that was
  // not set here contributes its stored value.
  if (s.headAtSource != -1 || s.headAtDestination != -1)
    set(ObjectField::Orientation,
        ConnectorOrientation(static_cast<int16_t>(Field(connector, ObjectField::HeadAtSource)),
                             static_cast<int16_t>(Field(connector, ObjectField::HeadAtDestination))));
  int32_t flags = Field(connector, ObjectField::ConnectorFlags);
  if (s.standard != -1)
    flags = s.standard ? (flags | kConnectorStandardHeads) : (flags & ~kConnectorStandardHeads);
  if (s.locked != -1) {
    flags = s.locked ? (flags | kConnectorLocked) : (flags & ~kConnectorLocked);
    reshape = true;
  }
  // The mask on both sides keeps a bridge setting from touching other flag bits.
  if (s.bridge != -1) flags = (flags & ~kConnectorBridgeBits) | (s.bridge & kConnectorBridgeBits);
  if (s.clipMode != -1) {
    flags = (flags & ~kConnectorClipBits) | (s.clipMode & kConnectorClipBits);
    reshape = true;
  }
  if (flags != Field(connector, ObjectField::ConnectorFlags)) set(ObjectField::ConnectorFlags, flags);
  // Values the fields cannot hold are ignored like unset ones.
  if (s.curvature == 0) {
    set(ObjectField::Curvature, 0);
  } else if (s.curvature > 0 && s.curvature <= kMaxCurvaturePoints) {
    // Four units to the point: a curvature of 5 becomes 20 units, converted to FixedCoord with bit
    // 31 set to mark rounded corners. The arithmetic is unsigned because that bit is the sign bit
    // of the stored field.
    const uint32_t units = static_cast<uint32_t>(s.curvature) * 4u;
    set(ObjectField::Curvature,
        static_cast<int32_t>(0x80000000u | (units * static_cast<uint32_t>(store::IntToFixedCoord(1)))));
  }
  if (s.headWidth >= 0 && s.headWidth <= kMaxHeadPoints) set(ObjectField::HeadWidth, s.headWidth * 4);
  if (s.headLength >= 0 && s.headLength <= kMaxHeadPoints) set(ObjectField::HeadLength, s.headLength * 4);
  if ((s.labelWidth >= 0) || (s.labelHeight >= 0)) {
    // The current geometry is read first, so setting only the width or only the height keeps the
    // other, along with the position.
    store::ObjectGeometry g{};
    store::GetTextGeometry(connector, &g);
    if (s.labelWidth >= 0) g.width = store::IntToFixedCoord(s.labelWidth);
    if (s.labelHeight >= 0) g.height = store::IntToFixedCoord(s.labelHeight);
    store::SetTextGeometry(connector, &g);
    PlaceTextBlock(connector, TextRectFromGeometry(connector), 1);
  }
  if (s.shape >= 20 && s.shape <= 22) {
    set(ObjectField::Shape, s.shape);
    reshape = true;
  }
  // A failure here only shows a message; the settings already written stay and the work goes on.
  if (!PushRecentObject(store::GetParent(connector), connector))
    store::ShowErrorMessage(kMessageCannotUpdateHistory);
  // Invalidated before the reshape and again after it, so that both the old and the new place are
  // repainted.
  InvalidateObject(connector);
  if (reshape) {
    ReshapeConnector(connector);
    InvalidateObject(connector);
  }
  return 1;
}

int16_t BuildConnectorGeometry(const store::VisualAttributes& visuals, const ConnectorData& data,
                               ObjectId connector, int32_t count, const RoutePoint* points,
                               const store::ObjectGeometry& textOffset, int16_t editKind,
                               int16_t pointIndex, const RoutePoint* oldPoint) {
  if (count < 2 || points == nullptr) return 0;
  std::vector<RoutePoint> p(points, points + count);
  const ObjectId source = data.sourceEnd, destination = data.destinationEnd;
  // An end without its clip bit starts from its object's centre; one with the bit keeps the point
  // that the caller gave. Both are settled before the corner and the clipping, which are computed
  // from them.
  if (!(data.connectorFlags & kClipSource) && store::IsValidObject(source)) p.front() = CentreOf(source);
  if (!(data.connectorFlags & kClipDestination) && store::IsValidObject(destination))
    p.back() = CentreOf(destination);
  const int32_t shape = visuals.shape;
  if (IsArc(shape)) {
    const RoutePoint first = p.front(), last = p.back();
    p = {first, ArcCorner(shape, first, last), last};
    // The outline is sought along the line from the corner, which is the neighbour of both ends in
    // a three-point arc.
    ClipToOutline(&p[1], &p[0], source, 1);
    ClipToOutline(&p[1], &p[2], destination, 1);
  } else {
    ClipToOutline(&p[1], &p[0], source, 1);
    ClipToOutline(&p[p.size() - 2], &p[p.size() - 1], destination, 1);
  }
  // The route is stored first: when it cannot be, the connector keeps its
  // old route and data.
  if (!SetConnectorRoute(connector, static_cast<int32_t>(p.size()), p.data())) return 0;
  ConnectorData d = data;
  // The caller's data carries its own route handle. Writing it unchanged would replace the handle
  // just stored, so the copy takes the new one from the field.
  d.connectorPoints = static_cast<store::DataHandle>(Field(connector, ObjectField::ConnectorPoints));
  store::WriteConnectorData(connector, &d);
  store::WriteObjectVisuals(connector, &visuals);
  store::SetObjectField(connector, ObjectField::Kind, store::ObjectKind::Connector);
  if (IsArc(shape)) {
    ClipConnectorEnds(connector);
  } else {
    StraightenConnectorRoute(connector, editKind, pointIndex, oldPoint);
    // Straightening may have moved the ends of a locked connector, so they are clipped once more
    // when neither clip bit is set.
    if ((data.connectorFlags & kConnectorLocked) && !(data.connectorFlags & kConnectorClipBits))
      ClipConnectorEnds(connector);
    ApplyRouteHook(connector);
  }
  UpdateConnectorBounds(connector);
  PlaceTextAtOffset(connector, textOffset);
  return 1;
}

// ---- Following nodes ----

RoutePoint MapPoint(const PointTransform& t, const RoutePoint& p) {
  auto map = [](FixedCoord v, FixedCoord from, FixedCoord to, int32_t scale) {
    // The scale is in 1/65536, so 65536 keeps the size. With v 300, from 100, to 50 and scale
    // 32768, the result is 200 / 2 + 50 = 150. The product is formed in 64 bits because it can
    // exceed 32, and the sum is then saturated and not wrapped.
    const int64_t scaled = (static_cast<int64_t>(v) - from) * scale / 65536 + to;
    return SaturateFixed(scaled);
  };
  return {map(p.x, t.fromX, t.toX, t.scaleX), map(p.y, t.fromY, t.toY, t.scaleY)};
}

// For connectors whose two ends move together. The shape of the route is kept, so it is neither
// straightened nor clipped again. The offsets are old minus new.
void MoveConnectorsBy(const ObjectId* connectors, int32_t count, FixedCoord dx, FixedCoord dy) {
  std::vector<ObjectId> moved;
  for (int32_t i = 0; i < count; ++i) {
    const ObjectId c = connectors[i];
    std::vector<RoutePoint> p;
    if (!ReadWholeRoute(c, &p)) continue;
    for (RoutePoint& q : p) q = {Minus(q.x, dx), Minus(q.y, dy)};
    if (!SetConnectorRoute(c, static_cast<int32_t>(p.size()), p.data())) continue;
    ApplyRouteHook(c);
    UpdateConnectorBounds(c);
    MoveTextBy(c, dx, dy);
    // Only connectors whose route was really stored are listed, so the sub-objects of a skipped
    // one stay where they are.
    moved.push_back(c);
  }
  // MoveSubtreesBy is given at most kScratchListCapacity connectors at a time; one more than that
  // takes a second call with a single entry.
  for (size_t at = 0; at < moved.size(); at += store::kScratchListCapacity) {
    const auto n = static_cast<int16_t>(std::min<size_t>(store::kScratchListCapacity, moved.size() - at));
    MoveSubtreesBy(moved.data() + at, n, dx, dy);
  }
}

namespace {

// One end of a connector moved to where `place` puts it, then the route
// repaired, clipped, offered to the hook and measured again.
template <typename Place>
void MoveOneEnd(ObjectId c, int16_t sourceMoves, Place place) {
  std::vector<RoutePoint> p;
  if (!ReadWholeRoute(c, &p)) return;
  // Read before the route changes, since the move of the centre decides how far text and
  // sub-objects are carried.
  const RoutePoint oldCentre = ConnectorCentre(c);
  RoutePoint& end = sourceMoves ? p.front() : p.back();
  // A copy, because end refers into the vector and is overwritten on the next line. Straightening
  // is given this old position to repair the route from.
  const RoutePoint old = end;
  end = place(end);
  const int32_t shape = Field(c, ObjectField::Shape);
  if (IsArc(shape) && p.size() == 3) p[1] = ArcCorner(shape, p[0], p[2]);
  if (!SetConnectorRoute(c, static_cast<int32_t>(p.size()), p.data())) return;
  // The index passed is twice the point's position in the route: 0 for the source, and 6 for the
  // last of four points.
  StraightenConnectorRoute(c, kRouteEndMoved, sourceMoves ? 0 : static_cast<int16_t>(2 * (p.size() - 1)),
                           &old);
  ClipConnectorEnds(c);
  ApplyRouteHook(c);
  RecomputeAndCarry(c, oldCentre);
}

}  // namespace

// sourceMoves runs parallel to connectors: a nonzero entry moves the first point of that route, 0
// the last.
void MoveConnectorEnds(const ObjectId* connectors, int32_t count, const int16_t* sourceMoves,
                       FixedCoord dx, FixedCoord dy) {
  for (int32_t i = 0; i < count; ++i)
    MoveOneEnd(connectors[i], sourceMoves[i],
               [dx, dy](const RoutePoint& q) { return RoutePoint{Minus(q.x, dx), Minus(q.y, dy)}; });
}

void MapConnectorsWithNodes(const ObjectId* oneEnd, int32_t oneEndCount, const int16_t* sourceMoves,
                            const ObjectId* bothEnds, int32_t bothEndCount,
                            const PointTransform& transform) {
  for (int32_t i = 0; i < oneEndCount; ++i)
    MoveOneEnd(oneEnd[i], sourceMoves[i],
               [&transform](const RoutePoint& q) { return MapPoint(transform, q); });
  for (int32_t i = 0; i < bothEndCount; ++i) {
    const ObjectId c = bothEnds[i];
    std::vector<RoutePoint> p;
    if (!ReadWholeRoute(c, &p)) continue;
    const RoutePoint oldCentre = ConnectorCentre(c);
    // Every point is mapped, so the route scales along with its nodes. The ends are then clipped
    // again, because the mapping rounds and the outlines may not meet the mapped points exactly.
    for (RoutePoint& q : p) q = MapPoint(transform, q);
    if (!SetConnectorRoute(c, static_cast<int32_t>(p.size()), p.data())) continue;
    ClipConnectorEnds(c);
    ApplyRouteHook(c);
    RecomputeAndCarry(c, oldCentre);
  }
}

int16_t MoveNodeTo(ObjectId node, FixedCoord x, FixedCoord y) {
  // Cleared first, so the early returns for an invalid node or a move of nothing leave a
  // displacement of zero.
  SetLastDisplacement(0, 0);
  if (!store::IsValidObject(node)) return 1;
  const RoutePoint before = CentreOf(node);
  // The move is passed as old minus new: going from x 100 to x 130 gives -30.
  MoveObjectsBy(0, 1, &node, Minus(before.x, x), Minus(before.y, y), 0, 1);
  RelayoutObject(node, 0);
  // The page limits may have held the node back: the connectors follow the
  // move that happened.
  const RoutePoint after = CentreOf(node);
  const FixedCoord dx = Minus(before.x, after.x), dy = Minus(before.y, after.y);
  SetLastDisplacement(dx, dy);
  if (dx == 0 && dy == 0) return 1;
  std::vector<ObjectId> attached;
  CollectConnectorsOf(node, &attached);
  std::vector<ObjectId> both, one;
  std::vector<int16_t> sourceMoves;
  for (ObjectId c : attached) {
    // The enclosing nodes are compared because an end may be attached to something inside the node
    // and not to the node itself.
    const bool s = GetEnclosingNode(IdField(c, ObjectField::SourceEnd)) == node;
    const bool d = GetEnclosingNode(IdField(c, ObjectField::DestinationEnd)) == node;
    // A connector from the node back to itself moves as a whole. Moving its ends one at a time
    // would make straightening repair a route whose shape has not changed.
    if (s && d) {
      both.push_back(c);
    } else {
      one.push_back(c);
      sourceMoves.push_back(s ? 1 : 0);
    }
  }
  // Invalidated at the old place here, and at the new place after the moves.
  for (ObjectId c : attached) InvalidateObject(c);
  MoveConnectorsBy(both.data(), static_cast<int32_t>(both.size()), dx, dy);
  MoveConnectorEnds(one.data(), static_cast<int32_t>(one.size()), sourceMoves.data(), dx, dy);
  for (ObjectId c : attached) InvalidateObject(c);
  return 1;
}

// ---- Connecting ----

store::VisualAttributes DefaultConnectorVisuals(uint16_t shape) {
  store::VisualAttributes visuals{};
  FillDefaultVisualAttributes(&visuals);
  // Set after the defaults are filled in, which would otherwise overwrite the shape.
  visuals.shape = shape;
  return visuals;
}

ObjectId CreateConnectorObject(ObjectId page, const store::VisualAttributes& visuals,
                               const ConnectorData& data, int32_t count, const RoutePoint* points,
                               int16_t invalidate) {
  const ObjectId header = store::GetConnectorHeader(page);
  // A page without a connector header ends in the same error as a failed allocation.
  const ObjectId c = header ? store::CreateChildObject(header, store::kInsertLast) : 0;
  if (c == 0) {
    store::ShowErrorMessage(kMessageCannotAllocateArrow);
    return 0;
  }
  ConnectorSettings s{};
  GetCurrentConnectorSettings(&s);
  // The fields go centre x, centre y, height, width, so the label's height comes before its width.
  const store::ObjectGeometry text{0, 0, store::IntToFixedCoord(s.labelHeight),
                                   store::IntToFixedCoord(s.labelWidth)};
  if (!BuildConnectorGeometry(visuals, data, c, count, points, text, kRouteRebuilt, 0, nullptr)) {
    store::ShowErrorMessage(kMessageCannotAllocateHead);
    // The new object is deleted again, so a failed build leaves no connector without a route on
    // the page.
    DeleteObjectTree(c);
    return 0;
  }
  // Unlike a change of settings, a failure here undoes the creation.
  if (!PushRecentObject(header, c)) {
    store::ShowErrorMessage(kMessageCannotUpdateHistory);
    DeleteObjectTree(c);
    return 0;
  }
  if (invalidate) InvalidateObject(c);
  return c;
}

ObjectId ConnectObjects(ObjectId page, ObjectId source, ObjectId destination, int32_t count,
                        const RoutePoint* points) {
  ConnectorSettings s{};
  GetCurrentConnectorSettings(&s);
  ConnectorData data{};
  PackConnectorData(&data);
  // The ends are filled in after PackConnectorData has written the current settings into the
  // record.
  data.sourceEnd = source;
  data.destinationEnd = destination;
  const store::VisualAttributes visuals = DefaultConnectorVisuals(static_cast<uint16_t>(s.shape));
  const ObjectId sourceNode = GetEnclosingNode(source), destinationNode = GetEnclosingNode(destination);
  // Refused before the hook is called and before anything is created, so there is nothing to undo.
  if (store::IsPortNode(sourceNode) && store::IsPortNode(destinationNode)) {
    store::ShowErrorMessage(kMessageNoArrowBetweenPorts);
    return 0;
  }
  // Two values share 16 bits, flags in the high byte: flags 0x30 with orientation 2 gives 0x3002.
  // The heads are packed alike, with the destination high, so destination 3 and source 1 give
  // 0x0301.
  const auto flagsAndOrientation =
      static_cast<int16_t>((data.connectorFlags << 8) | data.orientation);
  const auto heads = static_cast<int16_t>((data.headAtDestination << 8) | data.headAtSource);
  // A result of 0 from the hook cancels the connection without a message from here, before an
  // object exists.
  if (!store::CallBeforeConnectHook(sourceNode, destinationNode, flagsAndOrientation, heads, source,
                                    destination))
    return 0;
  const ObjectId c = CreateConnectorObject(page, visuals, data, count, points, 1);
  if (c == 0) return 0;
  // Linked last, once the connector is complete, so a failed creation leaves no link to a deleted
  // object.
  LinkNewConnector(c, source, destination);
  return c;
}

}  // namespace engine

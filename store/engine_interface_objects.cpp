// The object members of the engine call interface: kinds, identity and
// links, geometry and point lists, and the empty picture of a node.
#include "store/engine_interface_objects.h"

#include <algorithm>
#include <cstring>

#include "engine/connector_editing.h"
#include "engine/frame_picture.h"
#include "engine/node_resize.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/shape_primitives.h"
#include "shell/settings_values.h"
#include "store/engine_interface_objects_internal.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/polygons.h"

namespace api {

using store::ObjectField;
using store::RoutePoint;

namespace detail {

// Validity is tested before the kind is read, so a dead id never reaches the record. The answer 0
// has no kind bit set and therefore fails any mask test, which is what lets SetObjectSize test its
// kind with a bare "&".
int32_t LiveKind(ObjectId id) { return store::IsValidObject(id) ? store::GetObjectKind(id) : 0; }

void RefreshRibbonFor(ObjectId id) {
  // A change to an object that is not current cannot alter what the bars show, so it costs no
  // refresh. Id 0 counts because it stands for the defaults of new objects.
  if (id == 0 || id == engine::GetCurrentObject()) engine::RequestMenuRefresh();
}

}  // namespace detail

namespace {

using detail::IsLiveKind;
using detail::kConnector;
using detail::kNode;
using detail::kNodeOrRegion;
using detail::kPage;
using detail::kRegion;
using detail::LiveKind;

// Reads without checking the id or whether the field suits the object's kind. Callers test the
// kind first, except the members declared as unchecked.
int32_t Field(ObjectId id, ObjectField f) { return store::GetObjectField(id, f); }
ObjectId IdField(ObjectId id, ObjectField f) { return static_cast<ObjectId>(Field(id, f)); }
uint16_t ShapeOf(ObjectId id) { return static_cast<uint16_t>(Field(id, ObjectField::Shape)); }

// The four shapes whose shape data is plain numbers (corner sizes, wedge
// angles) rather than owned blocks.
bool IsSimpleShape(int32_t shape) {
  return shape == store::ShapeCode::Box || shape == store::ShapeCode::Ellipse ||
         shape == store::ShapeCode::RoundedBox || shape == store::ShapeCode::Wedge;
}

// The sweep from start to end, within 0 to 359.
int32_t SweepOf(int32_t start, int32_t end) {
  // From 350 to 10 the difference is -340, which becomes 20. From 30 to 90 it stays 60, and equal
  // angles give 0. One correction is enough only while both angles lie within 0 to 359.
  int32_t sweep = end - start;
  return sweep < 0 ? sweep + 360 : sweep;
}

// A page's size stays within what its 16-bit page rectangle can hold, as
// grown pages do.
constexpr FixedCoord kLeastPageSize = 8192;            // 1 page unit
// The product is 268,427,264, which still fits a 32-bit FixedCoord.
constexpr FixedCoord kGreatestPageSize = 32767 * 8192;  // 32,767 page units
FixedCoord ClampPageSize(FixedCoord v) { return std::clamp(v, kLeastPageSize, kGreatestPageSize); }

constexpr uint16_t kRegularPolygon = 9;

// The point count of a polygon (3) or polyline (7) object.
// A regular polygon (9) is stored as a polygon; a 9 met in a record counts
// as one too.
bool HasPointShape(ObjectId id, uint16_t shape) {
  const uint16_t stored = ShapeOf(id);
  // The extra match works for polygons only: asking for a polyline does not accept a stored 9.
  return stored == shape || (shape == store::ShapeCode::Polygon && stored == kRegularPolygon);
}

// The count is not stored but derived from the size of the block. An object of the right shape
// without a list succeeds with 0, and a longer list is reported as 32,767.
Result PointCountOf(ObjectId id, uint16_t shape, int16_t* count) {
  if (!IsLiveKind(id, kNodeOrRegion) || !HasPointShape(id, shape) || count == nullptr) return 0;
  const store::DataHandle list = store::GetPointListHandle(id);
  const uint32_t n = list ? store::GetDataBlockSize(list) / sizeof(RoutePoint) : 0;
  *count = static_cast<int16_t>(std::min<uint32_t>(n, INT16_MAX));
  return 1;
}

int16_t CopyPointsOf(ObjectId id, uint16_t shape, RoutePoint* buffer, int16_t capacity) {
  int16_t count = 0;
  // The fit is tested before anything is copied, because GetObjectPoints is not told the buffer's
  // capacity. A list of 5 points with capacity 4 gives 0, not the first 4 points.
  if (buffer == nullptr || !PointCountOf(id, shape, &count) || count == 0 || count > capacity) return 0;
  int16_t copied = 0;
  store::GetObjectPoints(id, &copied, buffer);
  return copied;
}

// Replaces the point list; the object takes the points' bounds as its
// geometry, its outline is built from them and it is laid out again.
Result ReplacePointsOf(ObjectId id, uint16_t shape, int16_t count, const RoutePoint* points) {
  if (!IsLiveKind(id, kNodeOrRegion) || !HasPointShape(id, shape) || count < 1 || points == nullptr) return 0;
  const uint32_t bytes = static_cast<uint32_t>(count) * sizeof(RoutePoint);
  // The new block is allocated and filled before the object is touched, so running out of memory
  // leaves the old list and geometry in place.
  const store::DataHandle list = store::AllocDataBlock(bytes);
  if (list == 0) return 0;
  void* data = store::LockDataBlock(list);
  if (data == nullptr) {
    store::FreeDataBlock(list);
    return 0;
  }
  std::memcpy(data, points, bytes);
  store::UnlockDataBlock(list);

  // Marks the area of the old outline while the object still has it. The second call at the end
  // covers the new outline, and both are needed when the points move.
  engine::InvalidateObject(id);
  const store::DataHandle old = store::GetPointListHandle(id);
  // Written first, so that the undo snapshot holds its own copy of the old
  // list before it is freed.
  store::SetPointListHandle(id, list);
  // The old block has no owner once the new handle is stored, so it is released here.
  if (old != 0 && old != list) store::FreeDataBlock(old);
  store::ObjectGeometry g{};
  // The present geometry is read first because the bounds replace just the size and centre; the
  // other members go back as they were.
  store::ReadShapeGeometry(id, &g);
  engine::ComputePointListBounds(count, points, &g.width, &g.height, &g.centerX, &g.centerY);
  store::GetObjectFieldForEdit(id, ObjectField::CenterX, 1);
  store::WriteShapeGeometry(id, &g);
  // Comes after the list and the geometry are stored, since the outline is derived from them, and
  // before the new layout.
  store::RecomputePolygonGeometry(id);
  engine::RelayoutObject(id, 0);
  engine::InvalidateObject(id);
  return 1;
}

// Nodes and connectors keep their links in fields of their own.
Result SetLinkField(ObjectId id, ObjectField nodeField, ObjectField connectorField, ObjectId link) {
  // The kind picks the field. Writing the node's field on a connector would change an unrelated
  // value, so other kinds are refused before any write.
  const int32_t kind = LiveKind(id);
  if (kind != kNode && kind != kConnector) return 0;
  store::SetObjectField(id, kind == kNode ? nodeField : connectorField, static_cast<int32_t>(link));
  return 1;
}

}  // namespace

// ---- Kinds, identity and links (reading) ----

int32_t QueryObjectKind(ObjectId id) { return LiveKind(id); }

Result IsObjectIdSet(ObjectId id) { return id != 0 ? 1 : 0; }

int32_t GetObjectShape(ObjectId id) { return LiveKind(id) ? ShapeOf(id) : 0; }

ObjectId GetDiagramObject() {
  // Takes its id from the page list's header, not from a search. Although it is a reading member,
  // it can write to the store when the kind or shape differs.
  const ObjectId diagram = store::GetPageListHeader(1);
  // Only a difference is written: a plain read must not put a snapshot of
  // the diagram object into an open undo step.
  if (diagram != 0 && Field(diagram, ObjectField::Kind) != store::ObjectKind::Diagram)
    store::SetObjectField(diagram, ObjectField::Kind, store::ObjectKind::Diagram);
  if (diagram != 0 && Field(diagram, ObjectField::Shape) != store::ShapeCode::Box)
    store::SetObjectField(diagram, ObjectField::Shape, store::ShapeCode::Box);
  return diagram;
}

ObjectId GetContainer(ObjectId id) {
  if (id == 0) return 0;
  // Two steps up, because the direct parent is an intermediate object and not the container
  // itself.
  return store::GetParent(store::GetParent(id));
}

ObjectId GetOwningNode(ObjectId id) { return engine::GetEnclosingNode(id); }

Result GetRegionId(ObjectId region, uint32_t* code) {
  if (!IsLiveKind(region, kRegion) || code == nullptr) return 0;
  *code = static_cast<uint32_t>(Field(region, ObjectField::ObjectCode));
  return 1;
}

uint32_t GetNetNodeId(ObjectId id) {
  // Preset to 1 so that anything other than a node or region answers the bare transition bit.
  int16_t bit = 1;
  if (!IsLiveKind(id, kNodeOrRegion)) return 1;
  store::GetNetNodeType(id, &bit);
  // With method code 5 a place gives 10 and a transition 11. The shift pushes out the code's top
  // bit, so just its low 31 bits survive.
  return (static_cast<uint32_t>(Field(id, ObjectField::ObjectCode)) << 1) | static_cast<uint32_t>(bit & 1);
}

uint32_t GetObjectNetCode(ObjectId id) { return GetNetNodeId(id); }

Result QueryObjectFlags(ObjectId id, uint16_t lowMask, uint16_t highMask, int16_t* any) {
  if (id == 0 || LiveKind(id) == 0 || any == nullptr) return 0;
  // The two halves form one 32-bit mask: low 4 and high 1 give 0x00010004. One matching bit is
  // enough, and a mask of 0 always answers 0.
  const uint32_t mask = (static_cast<uint32_t>(highMask) << 16) | lowMask;
  *any = (static_cast<uint32_t>(Field(id, ObjectField::Flags)) & mask) != 0 ? 1 : 0;
  return 1;
}

ObjectId GetLabelledObject(ObjectId id) {
  if (!IsLiveKind(id, detail::kTextObject)) return 0;
  // The flag decides whether the link counts. Without it the stored value is ignored, unlike in
  // GetTextParent, which returns the field as it is.
  if (!(static_cast<uint32_t>(Field(id, ObjectField::Flags)) & store::ObjectFlag::TEXTPARENT)) return 0;
  return IdField(id, ObjectField::TextParent);
}

ObjectId GetTextParent(ObjectId id) { return IdField(id, ObjectField::TextParent); }

store::BlockHandle GetObjectPolygon(ObjectId id) {
  return static_cast<store::BlockHandle>(Field(id, ObjectField::OutlinePoints));
}

ObjectId GetObjectRefineId(ObjectId id) {
  switch (LiveKind(id)) {
    case kNode:
      return engine::GetNodeRefinement(id);
    case kConnector:
      return IdField(id, ObjectField::CRefineId);
    default:
      return 0;
  }
}

// A node that is not a port succeeds with link 0, so callers must tell "no link" from failure by
// the result and not by the link.
Result GetObjectRepId(ObjectId id, ObjectId* link) {
  if (link == nullptr) return 0;
  switch (LiveKind(id)) {
    case kNode:
      *link = store::IsPortNode(id) ? IdField(id, ObjectField::RepId) : 0;
      return 1;
    case kConnector:
      *link = IdField(id, ObjectField::CRepId);
      return 1;
    default:
      return 0;
  }
}

Result GetNodeOwnership(ObjectId id, ObjectId* owner) {
  // For a dead id the caller's owner is left untouched; it is cleared only once the object is
  // known to be live.
  if (owner == nullptr || LiveKind(id) == 0) return 0;
  *owner = 0;
  if (LiveKind(id) != kNode) return 0;
  if (store::IsPortNode(id)) {
    *owner = IdField(id, ObjectField::Owned);
  } else if (store::IsAttachedNode(id)) {
    *owner = 1;
  }
  // A plain or coarse node also succeeds, with owner 0. An owner of 1 is a marker for "attached"
  // and must not be used as an object id.
  return 1;
}

ObjectId GetNodeOwnedId(ObjectId id) {
  ObjectId owner = 0;
  // Failure and a node without an owner both come out as 0 here; a caller that must tell them
  // apart uses GetNodeOwnership.
  return GetNodeOwnership(id, &owner) ? owner : 0;
}

int16_t GetPortNodeOwnedEnd(ObjectId id) {
  if (!IsLiveKind(id, kNode) || !store::IsPortNode(id)) return 0;
  return static_cast<int16_t>(Field(id, ObjectField::OwnedEnd));
}

ObjectId GetPageParentNode(ObjectId page) {
  if (!IsLiveKind(page, kPage)) return 0;
  const ObjectId node = IdField(page, ObjectField::ParentCoarseNode);
  // The link is checked again on reading, so one that still names a deleted node, or an object of
  // another kind, comes back as 0.
  return IsLiveKind(node, kNode) ? node : 0;
}

Result IsObjectFixedInPlace(ObjectId) { return 0; }

// ---- Kinds, identity and links (writing) ----

void SetObjectCodeField(ObjectId id, uint32_t value) {
  if (LiveKind(id) == 0) return;
  // The bit shifted out is the net type, which GetNetNodeId works out from the object again: 10
  // and 11 both store code 5.
  store::SetObjectField(id, ObjectField::ObjectCode, static_cast<int32_t>(value >> 1));
}

Result SetRegionId(ObjectId region, uint32_t code) {
  if (!IsLiveKind(region, kRegion)) return 0;
  store::SetObjectField(region, ObjectField::ObjectCode, static_cast<int32_t>(code));
  return 1;
}

Result SetObjectRefineId(ObjectId id, ObjectId page) {
  if (!SetLinkField(id, ObjectField::RefineId, ObjectField::CRefineId, page)) return 0;
  // The state is overwritten whatever it was, so a port or attached node stops being one here. To
  // attach a node to a page, set this link first and then call SetNodeOwnedId with 1, which
  // changes the state and keeps the link.
  if (LiveKind(id) == kNode)
    store::SetObjectField(id, ObjectField::NodeState, page ? store::NodeState::Coarse : store::NodeState::Plain);
  return 1;
}

Result SetObjectRepId(ObjectId id, ObjectId link) {
  return SetLinkField(id, ObjectField::RepId, ObjectField::CRepId, link);
}

Result SetNodeOwnedId(ObjectId node, ObjectId owner) {
  if (!IsLiveKind(node, kNode)) return 0;
  // Owner 1 is tested before the general non-zero case, or the marker would be stored as if it
  // were an arrow's id.
  if (owner == 1) {
    store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Attached);
  } else if (owner != 0) {
    store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(node, ObjectField::Owned, static_cast<int32_t>(owner));
  } else if (!store::IsCoarseNode(node)) {
    // The old Owned value stays in the record, but GetNodeOwnership reads it for port nodes alone.
    // A coarse node keeps its state and the call still succeeds.
    store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Plain);
  }
  return 1;
}

Result SetPortNodeOwnedEnd(ObjectId node, int16_t end) {
  // The node must already be a port, so SetNodeOwnedId with the arrow has to come before this
  // call.
  if (!IsLiveKind(node, kNode) || !store::IsPortNode(node)) return 0;
  store::SetObjectField(node, ObjectField::OwnedEnd, end);
  return 1;
}

void SetTextParent(ObjectId id, ObjectId parent) {
  if (LiveKind(id) == 0) return;
  store::SetObjectField(id, ObjectField::TextParent, static_cast<int32_t>(parent));
}

Result SetPageParentNode(ObjectId page, ObjectId node) {
  if (!IsLiveKind(page, kPage)) return 0;
  store::SetObjectField(page, ObjectField::ParentCoarseNode, static_cast<int32_t>(node));
  return 1;
}

// ---- Geometry ----

Result GetObjectSize(ObjectId id, FixedCoord* width, FixedCoord* height) {
  if (!IsLiveKind(id, kPage | kNodeOrRegion) || width == nullptr || height == nullptr) return 0;
  *width = Field(id, ObjectField::Width);
  *height = Field(id, ObjectField::Height);
  return 1;
}

Result GetObjectCenter(ObjectId id, FixedCoord* x, FixedCoord* y) {
  if (!IsLiveKind(id, kPage | kNodeOrRegion) || x == nullptr || y == nullptr) return 0;
  // Local variables take the result, so the caller's values stay unchanged if the engine finds no
  // centre.
  FixedCoord cx = 0, cy = 0;
  if (!engine::GetObjectCenterPoint(id, &cx, &cy)) return 0;
  *x = cx;
  *y = cy;
  return 1;
}

Result GetObjectBounds(ObjectId id, FixedCoord* left, FixedCoord* right, FixedCoord* top,
                       FixedCoord* bottom) {
  FixedCoord x = 0, y = 0, w = 0, h = 0;
  // Both queries must succeed before any output is written. Halves are whole-number divisions:
  // width 5 about centre 100 gives 98 and 102, one unit less than the width.
  if (!left || !right || !top || !bottom || !GetObjectCenter(id, &x, &y) || !GetObjectSize(id, &w, &h))
    return 0;
  *left = x - w / 2;
  *right = x + w / 2;
  *top = y - h / 2;
  *bottom = y + h / 2;
  return 1;
}

Result MoveObjectTo(ObjectId id, FixedCoord x, FixedCoord y) {
  if (!IsLiveKind(id, kNodeOrRegion)) return 0;
  return engine::MoveNodeTo(id, x, y) ? 1 : 0;
}

Result SetObjectSize(ObjectId id, FixedCoord width, FixedCoord height) {
  const int32_t kind = LiveKind(id);
  if (kind == kPage) {
    // Out-of-range sizes are adjusted, not refused: 0 becomes 8192, and 40,000 page units become
    // 32,767.
    store::SetObjectField(id, ObjectField::Width, ClampPageSize(width));
    store::SetObjectField(id, ObjectField::Height, ClampPageSize(height));
    engine::RelayoutObject(id, 0);
    return 1;
  }
  // This also turns away ids that name no live object, whose kind is 0.
  if (!(kind & kNodeOrRegion)) return 0;
  FixedCoord x = 0, y = 0;
  // The present centre is handed back to ResizeNode as the new one, which is what keeps the object
  // in place while it grows or shrinks.
  engine::GetObjectCenterPoint(id, &x, &y);
  return engine::ResizeNode(id, x, y, width, height, 1) ? 1 : 0;
}

Result SetObjectShape(ObjectId id, int16_t shape) {
  // Polygons, polylines and pictures keep owned blocks where these shapes
  // keep corner sizes and angles: a change between them here would leave
  // numbers read as handles, so only the four plain shapes trade places.
  if (!IsLiveKind(id, kNodeOrRegion) || !IsSimpleShape(ShapeOf(id)) || !IsSimpleShape(shape)) return 0;
  const shell::DocumentSettings& settings = shell::GetDocumentSettings();
  engine::InvalidateObject(id);
  store::SetObjectField(id, ObjectField::Shape, shape);
  if (shape == store::ShapeCode::RoundedBox) {
    // The one default OvalW serves both directions, so a new rounded box starts with equal corner
    // sizes.
    store::SetObjectField(id, ObjectField::CornerWidth, settings.OvalW);
    store::SetObjectField(id, ObjectField::CornerHeight, settings.OvalW);
  } else if (shape == store::ShapeCode::Wedge) {
    store::SetObjectField(id, ObjectField::WedgeStart, settings.WedgeStart);
    // The object's WedgeEnd field holds the sweep, while the setting of that name holds the end
    // angle. Defaults of 300 and 60 are therefore stored as 300 and 120.
    store::SetObjectField(id, ObjectField::WedgeEnd, SweepOf(settings.WedgeStart, settings.WedgeEnd));
  }
  engine::InvalidateObject(id);
  return 1;
}

Result GetRoundedBoxCorner(ObjectId id, FixedCoord* width, FixedCoord* height) {
  if (!IsLiveKind(id, kNodeOrRegion) || ShapeOf(id) != store::ShapeCode::RoundedBox || !width || !height)
    return 0;
  *width = Field(id, ObjectField::CornerWidth);
  *height = Field(id, ObjectField::CornerHeight);
  return 1;
}

Result SetRoundedBoxCorner(ObjectId id, FixedCoord width, FixedCoord height) {
  if (!IsLiveKind(id, kNodeOrRegion) || ShapeOf(id) != store::ShapeCode::RoundedBox) return 0;
  // The sizes are stored as given, with no range check and no redraw, so the caller must
  // invalidate the object to show them.
  store::SetObjectField(id, ObjectField::CornerWidth, width);
  store::SetObjectField(id, ObjectField::CornerHeight, height);
  return 1;
}

Result GetWedgeAngles(ObjectId id, int16_t* start, int16_t* end) {
  if (start == nullptr || end == nullptr) return 0;
  if (id == 0) {
    const shell::DocumentSettings& settings = shell::GetDocumentSettings();
    *start = settings.WedgeStart;
    *end = settings.WedgeEnd;
    return 1;
  }
  if (!IsLiveKind(id, kNodeOrRegion) || ShapeOf(id) != store::ShapeCode::Wedge) return 0;
  const int32_t s = Field(id, ObjectField::WedgeStart);
  // Turns the stored sweep back into an end angle: start 300 and sweep 120 make 420, which gives
  // 60. The remainder keeps the sign of a negative sum, hence the correction after it.
  const int32_t e = (s + Field(id, ObjectField::WedgeEnd)) % 360;
  *start = static_cast<int16_t>(s);
  *end = static_cast<int16_t>(e < 0 ? e + 360 : e);
  return 1;
}

Result SetWedgeAngles(ObjectId id, int16_t start, int16_t end) {
  if (id == 0) {
    shell::DocumentSettings& settings = shell::GetDocumentSettings();
    // The defaults keep the end angle itself, not a sweep; SetObjectShape converts it when a shape
    // becomes a wedge.
    settings.WedgeStart = start;
    settings.WedgeEnd = end;
    return 1;
  }
  if (!IsLiveKind(id, kNodeOrRegion) || ShapeOf(id) != store::ShapeCode::Wedge) return 0;
  store::SetObjectField(id, ObjectField::WedgeStart, start);
  // Start 300 and end 60 are stored as sweep 120, which GetWedgeAngles reads back as end 60. Equal
  // angles store a sweep of 0, not a full turn.
  store::SetObjectField(id, ObjectField::WedgeEnd, SweepOf(start, end));
  return 1;
}

Result GetPolygonPointCount(ObjectId id, int16_t* count) {
  return PointCountOf(id, store::ShapeCode::Polygon, count);
}
Result GetPolylinePointCount(ObjectId id, int16_t* count) {
  return PointCountOf(id, store::ShapeCode::Polyline, count);
}
// Ask GetPolygonPointCount first to size the buffer, since a result of 0 does not say whether the
// list was empty or too long.
int16_t GetPolygonPoints(ObjectId id, RoutePoint* buffer, int16_t capacity) {
  return CopyPointsOf(id, store::ShapeCode::Polygon, buffer, capacity);
}
int16_t GetPolylinePoints(ObjectId id, RoutePoint* buffer, int16_t capacity) {
  return CopyPointsOf(id, store::ShapeCode::Polyline, buffer, capacity);
}
// The points are copied into a new block, so the caller keeps its own array.
Result SetPolygonPoints(ObjectId id, int16_t count, const RoutePoint* points) {
  return ReplacePointsOf(id, store::ShapeCode::Polygon, count, points);
}
Result SetPolylinePoints(ObjectId id, int16_t count, const RoutePoint* points) {
  return ReplacePointsOf(id, store::ShapeCode::Polyline, count, points);
}

// ---- Pictures ----

Result ClearNodePicture(ObjectId node) {
  // A polygon's or polyline's point list sits where a picture goes.
  if (!IsLiveKind(node, kNodeOrRegion) || ShapeOf(node) == store::ShapeCode::Polygon ||
      ShapeOf(node) == store::ShapeCode::Polyline)
    return 0;
  // Allocated before the node is touched, so failure leaves its shape and contents as they were.
  const store::BlockHandle picture = store::AllocHandle(store::kPictureRecordSize);
  if (picture == 0) return 0;
  // The record is filled with default values before the node gets the handle, so the node never
  // refers to a picture whose fields are unset.
  store::WritePictureRecord(picture, store::PictureRecord{});
  engine::InvalidateObject(node);
  engine::SetObjectPicture(node, picture);
  // The second call marks the node's area as it is after the change; the first marked it with its
  // old look.
  engine::InvalidateObject(node);
  return 1;
}

}  // namespace api

/*
 * Gives a node a new centre and size and carries its text, descendants and connectors along by one
 * shared change. ResizeNode turns the old and new geometry into a map per axis, writes the node,
 * then hands that map to ScaleTextArea, ScaleSubObjects and FollowConnectors. A descendant derives
 * a map of its own for its text, because clamping and flags can make its real move differ from the
 * mapped one. Geometry has to be stored before outlines and text are rebuilt, since both are
 * worked out from the object. The commands at the end start from the selection and change shapes
 * with the mouse or after a model object.
 */
#include "engine/node_resize.h"

#include <algorithm>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_classes.h"
#include "engine/connector_links.h"
#include "engine/groups.h"
#include "engine/handle_dragging.h"
#include "engine/tools.h"
#include "engine/hit_testing.h"
#include "engine/object_geometry.h"
#include "engine/object_utilities.h"
#include "engine/page_extent.h"
#include "engine/rendering.h"
#include "engine/resize_tracking.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_objects.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kMessageCannotClassifyArrows = 121;
// Either of these two bits makes ScaleOne leave a descendant's centre where it is; its size may
// still be scaled.
constexpr uint32_t kFlagKeepsCentre = 0x10000;
constexpr uint32_t kFlagKeepsCentreToo = 0x80000;
// Holds a descendant's size just as NOSIZING does. ResizeNode tests NOSIZING alone for the node it
// is asked to resize.
constexpr uint32_t kFlagKeepsSize = 0x800000;
constexpr int32_t kUnitScale = 0x10000;
constexpr int16_t kModifyPolygonTool = 161;
constexpr uint16_t kFilterNoConnectors = 0x2;
constexpr uint16_t kPolygonPickKinds = 4 | 16;  // nodes and regions

// Pins a 64-bit result to the coordinate range instead of letting it wrap: 0x40000000 scaled by
// 4.0 ends as INT32_MAX.
FixedCoord Saturate(int64_t v) {
  return static_cast<FixedCoord>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The division drops the fraction: size 100 with factor 98304 (1.5) gives 150, but size 3 with
// factor 21845 (just under 1/3) gives 0.
FixedCoord Scaled(FixedCoord size, int32_t factor) {
  return Saturate(static_cast<int64_t>(size) * factor / kUnitScale);
}

uint32_t FlagsOf(ObjectId o) { return static_cast<uint32_t>(store::GetObjectField(o, ObjectField::Flags)); }

bool HasGeometry(ObjectId o) {
  const int32_t kind = store::GetObjectKind(o);
  return kind == store::ObjectKind::Node || kind == store::ObjectKind::Region;
}

bool SameGeometry(const store::ObjectGeometry& a, const store::ObjectGeometry& b) {
  return a.centerX == b.centerX && a.centerY == b.centerY && a.width == b.width && a.height == b.height;
}

void WriteGeometry(ObjectId o, const store::ObjectGeometry& g) {
  // The result is dropped: the call is made for its effect on the object, and it has to come
  // before the write.
  store::GetObjectFieldForEdit(o, ObjectField::CenterX, 1);
  store::WriteShapeGeometry(o, &g);
}

// Polygons and polylines take their points to the new geometry and build
// their outline from them; the geometry asked for stands (the points'
// rounded bounds would otherwise creep). Every object's text is bound to
// its page window on the way.
void RebuildOutline(ObjectId o, const store::ObjectGeometry& g) {
  // The geometry g must already be stored in the object, because the point fitting is given
  // nothing but the object's id.
  const auto shape = static_cast<uint16_t>(store::GetObjectField(o, ObjectField::Shape));
  const bool points = shape == store::ShapeCode::Polygon || shape == store::ShapeCode::Polyline;
  if (points) store::FitPointListToGeometry(o);
  store::RecomputePolygonGeometry(o);
  if (points) {
    store::ObjectGeometry now{};
    store::ReadShapeGeometry(o, &now);
    if (!SameGeometry(now, g)) store::WriteShapeGeometry(o, &g);
  }
}

struct Walk {
  const ScaleRecord* record;
};

// Handles one object of the walk and returns 1 even for one it skips. With a map from centre 100
// to 200 at scale 2.0, a descendant at 130 with width 20 goes to (130 - 100) x 2 + 200 = 260 and
// gets width 40. Centre and size are held by separate flags, so either can change without the
// other.
int16_t ScaleOne(ObjectId o, void* data) {
  if (!HasGeometry(o)) return 1;
  const ScaleRecord& r = *static_cast<Walk*>(data)->record;
  const uint32_t flags = FlagsOf(o);
  store::ObjectGeometry old{};
  store::ReadShapeGeometry(o, &old);
  store::ObjectGeometry now = old;
  if (!(flags & (kFlagKeepsCentre | kFlagKeepsCentreToo))) {
    store::RoutePoint c = MapPoint(r.map, {old.centerX, old.centerY});
    if (r.clamp) ClampToDrawingArea(o, &c.x, &c.y);
    now.centerX = c.x;
    now.centerY = c.y;
  }
  const bool sizable = !(flags & (store::ObjectFlag::NOSIZING | kFlagKeepsSize));
  if (sizable) {
    now.width = Scaled(old.width, r.map.scaleX);
    now.height = Scaled(old.height, r.map.scaleY);
  }
  // An unchanged object is not written, yet its outline and text are still refreshed below.
  if (!SameGeometry(now, old)) WriteGeometry(o, now);
  RebuildOutline(o, now);
  // The text follows its own object: moved with its centre, scaled when the
  // object is.
  ScaleRecord own;
  own.clamp = 0;
  // Uses the centre the object really got, after flags and clamping, so its text stays with it
  // even where it did not land on the mapped point.
  own.map = PointTransform{old.centerX, old.centerY, now.centerX, now.centerY,
                           sizable ? r.map.scaleX : kUnitScale, sizable ? r.map.scaleY : kUnitScale};
  ScaleTextArea(o, own, sizable);
  return 1;
}

}  // namespace

int32_t ScaleFactor(FixedCoord newSize, FixedCoord oldSize) {
  if (oldSize == 0) return kUnitScale;
  // Widened before the shift so that no high bits are lost. Going from 200 to 300 gives 98304
  // (1.5), from 200 to 50 gives 16384 (0.25).
  const int64_t factor = (static_cast<int64_t>(newSize) << 16) / oldSize;
  return static_cast<int32_t>(std::clamp<int64_t>(factor, 0, kMaxScaleFactor));
}

void ClampToDrawingArea(ObjectId object, FixedCoord* x, FixedCoord* y) {
  if (FlagsOf(object) & store::ObjectFlag::GROUPMEMBER) return;
  int32_t width = 0, height = 0;
  GetLargestPageSize(&width, &height);
  const FixedCoord unit = store::IntToFixedCoord(1);
  auto clamp = [unit](FixedCoord* v, int32_t extentUnits) {
    const int64_t extent = static_cast<int64_t>(extentUnits) << store::kFixedFractionBits;
    // Only values strictly outside are moved; 0 and the extent itself stand. On a page 10 units
    // wide, -3 becomes 1 and 10.5 becomes 9.
    if (*v < 0) *v = unit;
    else if (*v > extent) *v = Saturate(extent - unit);
  };
  clamp(x, width);
  clamp(y, height);
}

void ScaleTextArea(ObjectId object, const ScaleRecord& record, bool sizable) {
  store::ObjectGeometry t{};
  store::GetTextGeometry(object, &t);
  const store::RoutePoint c = MapPoint(record.map, {t.centerX, t.centerY});
  t.centerX = c.x;
  t.centerY = c.y;
  if (sizable) {
    t.width = Scaled(t.width, record.map.scaleX);
    t.height = Scaled(t.height, record.map.scaleY);
  }
  const auto shape = static_cast<int16_t>(store::GetObjectField(object, ObjectField::Shape));
  // Reached for instance when the object's new width is 0, which makes the factor and so the text
  // width 0. The mapped centre is then discarded as well.
  if (t.width <= 0 || t.height <= 0) {
    ResetTextPlacement(object, shape);
    return;
  }
  // Stored first, because TextRectFromGeometry takes its rectangle from the object.
  store::SetTextGeometry(object, &t);
  PlaceTextBlock(object, TextRectFromGeometry(object), 1);
}

void ScaleSubObjects(ObjectId object, const ScaleRecord& record) {
  Walk walk{&record};
  store::WalkSubtree(object, 0, ScaleOne, &walk);
}

int16_t FollowConnectors(ObjectId page, const ObjectId* objects, int32_t count, const PointTransform& transform) {
  const ObjectId header = page ? store::GetConnectorHeader(page) : 0;
  // A page without connectors has nothing to classify.
  if (header == 0 || count <= 0 || store::GetFirstChild(header) == 0) return 1;
  ConnectorClasses classes;
  if (!classes.Take() || !classes.Classify(header, count, objects, 0)) {
    store::ShowErrorMessage(kMessageCannotClassifyArrows);
    return 0;
  }
  auto invalidateAll = [&] {
    for (int16_t i = 0; i < classes.innerCount; ++i) InvalidateObject(classes.inner[i]);
    for (int16_t i = 0; i < classes.boundaryCount; ++i) InvalidateObject(classes.boundary[i]);
  };
  // Done here for the old routes and again after the mapping for the new ones, so that both areas
  // are redrawn.
  invalidateAll();
  std::vector<int16_t> sourceMoves(static_cast<size_t>(classes.boundaryCount));
  // A boundary connector has one end among the listed objects; a nonzero direction is passed on as
  // 1, meaning its source end is the one that moves.
  for (int16_t i = 0; i < classes.boundaryCount; ++i) sourceMoves[static_cast<size_t>(i)] = classes.directions[i] ? 1 : 0;
  MapConnectorsWithNodes(classes.boundary, classes.boundaryCount, sourceMoves.data(), classes.inner,
                         classes.innerCount, transform);
  invalidateAll();
  return 1;
}

int16_t ResizeNode(ObjectId node, FixedCoord centreX, FixedCoord centreY, FixedCoord width, FixedCoord height,
                   int16_t invalidate) {
  if (!store::IsValidObject(node)) return 0;
  const ObjectId page = store::GetPageOfObject(node);
  ObjectId header = page ? store::GetConnectorHeader(page) : 0;
  if (header && store::GetFirstChild(header) == 0) header = 0;
  {
    // Classifies once before anything is changed, so that a failure here returns with the node as
    // it was. The lists also supply the connectors to invalidate on their old routes.
    ConnectorClasses before;
    if (header && (!before.Take() || !before.Classify(header, 1, &node, 0))) {
      store::ShowErrorMessage(kMessageCannotClassifyArrows);
      return 0;
    }
    if (invalidate) {
      InvalidateObject(node);
      for (int16_t i = 0; i < before.innerCount; ++i) InvalidateObject(before.inner[i]);
      for (int16_t i = 0; i < before.boundaryCount; ++i) InvalidateObject(before.boundary[i]);
    }
  }
  const store::BlockHandle block = GetTextBlockForEdit(node);
  // Read before the text is placed again, for the comparison near the end.
  const int16_t linesBefore = block ? GetTextBlockField(block, TextBlockField::LineCount) : 0;

  // Clamped before the map is built, so that text, descendants and connectors follow the centre
  // the node really gets.
  ClampToDrawingArea(node, &centreX, &centreY);
  store::ObjectGeometry old{};
  store::ReadShapeGeometry(node, &old);
  store::ObjectGeometry now = old;
  now.centerX = centreX;
  now.centerY = centreY;
  ScaleRecord record;
  record.map = PointTransform{old.centerX, old.centerY, centreX, centreY, kUnitScale, kUnitScale};
  // A node that keeps its size hands on no scaling: its text and its
  // sub-objects keep their sizes and offsets.
  const bool sizable = !(FlagsOf(node) & store::ObjectFlag::NOSIZING);
  if (sizable) {
    // Resizing 200 x 100 to 300 x 50 gives factors 1.5 and 0.5, so a scalable 40 x 40 descendant
    // becomes 60 x 20.
    record.map.scaleX = ScaleFactor(width, old.width);
    record.map.scaleY = ScaleFactor(height, old.height);
    now.width = width;
    now.height = height;
  }
  // The node takes the width and height as given, not through the truncating factors, so its own
  // size is exact.
  WriteGeometry(node, now);
  RebuildOutline(node, now);
  ScaleTextArea(node, record, sizable);
  ScaleSubObjects(node, record);

  // The connectors of the node and of everything now below it.
  std::vector<ObjectId> set{node};
  CollectSubtrees(&node, 1, &set);
  CollectGroupMembers(&node, 1, &set);
  FollowConnectors(page, set.data(), static_cast<int32_t>(set.size()), record.map);
  InvalidateObject(node);

  // The handle is compared too, since the count of a different block would say nothing against
  // linesBefore.
  if (block && GetTextBlock(node) == block && GetTextBlockField(block, TextBlockField::LineCount) != linesBefore)
    FitTextAdjust(0, node);
  // Comes last because fitting a label may have changed its size once more.
  GrowPageToContain(&node, 1);
  return 1;
}

void FitTextAdjust(int16_t, ObjectId object) {
  if (!IsLabelObject(object)) return;
  if (const store::BlockHandle block = GetTextBlock(object)) FitLabelToText(object, block, 0);
}

// ---- Commands ----

int16_t AdjustSizeCommand(uint16_t) {
  // With several objects selected, none current, or a connector current, this returns 0 before any
  // undo step is opened.
  const ObjectId object = GetCurrentObject();
  if (GetSelectionCount() > 1 || object == 0) return 0;
  const int32_t kind = store::GetObjectKind(object);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Region) return 0;
  store::OpenUndoStep(0);
  DragObjectHandle(object, kHandleWholeObject, 0);
  store::CloseUndoStep();
  return 1;
}

int16_t ModifyPolygonCommand(uint16_t) {
  // ModifyPolygonClick drags handles only while exactly one object is selected, so the current
  // object is made current anew even though it already is.
  if (GetSelectionCount() > 1) SetCurrentObject(GetCurrentObject(), kCurrentEvenIfCurrent);
  shell::ClearTools(0);
  shell::SetCurrentTool(kModifyPolygonTool);
  return 1;
}

int16_t SameShapeCommand(uint16_t) {
  const ObjectId model = GetCurrentObject();
  if (GetSelectionCount() <= 1 || model == 0) return 0;
  const int32_t kind = store::GetObjectKind(model);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Region) return 0;
  // The connectors are left out in a list of its own, which ChangeShapesLike then works through
  // with the current object as model.
  std::vector<ObjectId> list;
  FilterObjectList(&list, GetSelectionList(), GetSelectionCount(), kFilterNoConnectors);
  store::OpenUndoStep(0);
  ChangeShapesLike(list.data(), static_cast<int16_t>(list.size()), model, 0);
  store::CloseUndoStep();
  return 1;
}

int16_t ModifyPolygonClick() {
  store::Point at{};
  shell::GetCursorPagePoint(&at, 1, 1);
  int16_t handle = -1;
  // Handles are tried before picking, so a handle lying over another polygon is dragged and that
  // polygon is not picked.
  if (GetSelectionCount() == 1 && FindSelectionHandle(at, &handle, 1)) {
    store::OpenUndoStep(0);
    DragObjectHandle(GetCurrentObject(), handle, 0);
    store::CloseUndoStep();
    return 1;
  }
  return PickOrPutToolDown(at, kPolygonPickKinds, [](ObjectId o) {
    return store::GetObjectField(o, ObjectField::Shape) == store::ShapeCode::Polygon;
  });
}

}  // namespace engine

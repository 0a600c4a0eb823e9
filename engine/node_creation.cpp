/*
 * Creates nodes and labels on a page with the current default look and sizes. Box, ellipse,
 * rounded box and wedge go through CreateSized to MakeNode, which places them at the cursor when
 * interactive and leaves the place to AllocateNode otherwise. CreatePolygon instead builds its
 * vertex list first, from the settings or from mouse tracking, and derives size and place from it.
 * A placement or first segment that ends without a result gives 0 and no node. The text area is
 * reset only after allocation, as it belongs to the finished node.
 */
#include "engine/node_creation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/attribute_defaults.h"
#include "engine/handle_dragging.h"
#include "engine/object_creation.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/resize_tracking.h"
#include "engine/shape_primitives.h"
#include "engine/selection_state.h"
#include "engine/text_objects.h"
#include "engine/text_block.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

namespace {

constexpr uint16_t kIdFewerThanThreeVertices = 53;
constexpr uint16_t kIdClickToSetVertex = 182;
// Size of the vertex arrays used here; with this limit tracking stops one short of it, at 60
// vertices.
constexpr int16_t kPolygonVertexLimit = 61;
int16_t g_interactiveSizing = 1;

// The current default visual attributes with the shape.
void DefaultVisuals(store::VisualAttributes* v, uint16_t shape) {
  FillDefaultVisualAttributes(v);
  v->shape = shape;
}

// Steps 2 and 3 of every creation: placed by the mouse or by the page's
// recent objects, allocated, redrawn, its text area following its shape.
store::ObjectId MakeNode(store::ObjectId page, store::VisualAttributes* v, store::NodeData* data,
                         int16_t interactive, int16_t pointCount,
                         const store::RoutePoint* points) {
  if (interactive && !PlaceAtCursor(page, v, data)) return 0;
  store::ObjectId node =
      AllocateNode(page, v, data, interactive ? 0 : 1, pointCount, points, kRedrawNewNode);
  if (node) ResetTextPlacement(node, static_cast<int16_t>(v->shape));
  return node;
}

store::ObjectId CreateSized(store::ObjectId page, int16_t interactive, uint16_t shape,
                            store::FixedCoord width, store::FixedCoord height,
                            store::NodeData* data) {
  store::VisualAttributes v{};
  DefaultVisuals(&v, shape);
  v.geometry.width = width;
  v.geometry.height = height;
  return MakeNode(page, &v, data, interactive, 0, nullptr);
}

}  // namespace

void SetInteractiveSizing(int16_t on) { g_interactiveSizing = on ? 1 : 0; }

store::ObjectId CreateBox(store::ObjectId page, int16_t interactive) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  return CreateSized(page, interactive, store::ShapeCode::Box, d.RectW, d.RectH, nullptr);
}

store::ObjectId CreateEllipse(store::ObjectId page, int16_t interactive) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  return CreateSized(page, interactive, store::ShapeCode::Ellipse, d.EllipW, d.EllipH, nullptr);
}

store::ObjectId CreateRoundedBox(store::ObjectId page, int16_t interactive) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  store::NodeData data{};
  // One setting fills both slots, and the outer size is that of the box defaults, so a change to
  // the box size reaches new rounded boxes too.
  data.shapeSlotA = d.OvalW;
  data.shapeSlotB = d.OvalW;
  return CreateSized(page, interactive, store::ShapeCode::RoundedBox, d.RectW, d.RectH, &data);
}

store::ObjectId CreateWedge(store::ObjectId page, int16_t interactive) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  store::NodeData data{};
  // The settings hold two angles but the node takes a start and a sweep. Start 0 and end 270 give
  // 270; start 300 and end 30 give -270, and adding 360 makes 90.
  int32_t sweep = d.WedgeEnd - d.WedgeStart;
  if (sweep < 0) sweep += 360;
  data.shapeSlotA = d.WedgeStart;
  data.shapeSlotB = sweep;
  return CreateSized(page, interactive, store::ShapeCode::Wedge, d.EllipW, d.EllipH, &data);
}

int16_t RegularPolygonSides() {
  int16_t n = shell::GetDocumentSettings().RegPolySides;
  // The count comes from the settings file; a count out of range would
  // divide by zero or overrun the point list.
  return n < kMinPolygonSides || n > kMaxPolygonSides ? kMinPolygonSides : n;
}

void RegularPolygonPoints(store::FixedCoord size, int16_t* count, store::RoutePoint* points,
                          int16_t atCursor) {
  // size is the full diameter, hence the half. The same 8191 divides here and multiplies at the
  // end, so it cancels out of the result.
  const double r = static_cast<double>(size) / 8191.0 * 0.5;
  double cx = 0, cy = 0;
  if (atCursor) {
    store::Point p{};
    shell::GetCursorPagePoint(&p, 1, 1);
    cx = static_cast<double>(store::IntToFixedCoord(p.h)) / 8191.0;
    cy = static_cast<double>(store::IntToFixedCoord(p.v)) / 8191.0;
  }
  const int16_t n = RegularPolygonSides();
  const double step = 360.0 / n;
  // With y growing downwards, -90 degrees is straight up. A triangle has a step of 120, so it
  // starts at -90 with a vertex on top, or at -30 with a flat edge on top.
  const double start = shell::GetDocumentSettings().RegPolyVertex == 0 ? -90.0 : step / 2 - 90.0;
  for (int16_t i = 0; i < n; ++i) {
    const double a = (i * step + start) * std::numbers::pi / 180.0;
    points[i].x = static_cast<store::FixedCoord>((std::cos(a) * r + cx) * 8191.0);
    points[i].y = static_cast<store::FixedCoord>((std::sin(a) * r + cy) * 8191.0);
  }
  *count = n;
}

// Works in place, since kept never passes i. Only neighbours are compared: A, A, B, A becomes A,
// B, A.
void RemoveDuplicatePoints(int16_t* count, win::POINT* points) {
  int16_t kept = 0;
  for (int16_t i = 0; i < *count; ++i) {
    if (kept > 0 && points[i].x == points[kept - 1].x && points[i].y == points[kept - 1].y)
      continue;
    points[kept++] = points[i];
  }
  *count = kept;
}

// Coordinates are narrowed to int16_t first, so they must lie in that range; out needs room for
// count points.
void PointsToFixed(int16_t count, const win::POINT* points, store::RoutePoint* out) {
  for (int16_t i = 0; i < count; ++i) {
    out[i].x = store::IntToFixedCoord(static_cast<int16_t>(points[i].x));
    out[i].y = store::IntToFixedCoord(static_cast<int16_t>(points[i].y));
  }
}

namespace {

// The accepted edges, drawn by inversion: drawing them again erases them.
void InvertEdges(const win::POINT* points, int16_t count) {
  // store::Point takes the vertical value first, so y and x change places below. count may not
  // exceed the array's 61.
  store::Point chain[kPolygonVertexLimit];
  for (int16_t i = 0; i < count; ++i)
    chain[i] = store::Point{static_cast<int16_t>(points[i].y), static_cast<int16_t>(points[i].x)};
  DrawHandleChain(chain, 0, static_cast<int16_t>(count - 1));
}

// One rubber-band segment from the anchor; 1 with its end, 0 when the
// tracking ended without one (double click, Escape, right button).
int16_t TrackSegment(win::POINT anchor, const win::POINT* closing, win::POINT* end) {
  win::POINT shownAnchor{};
  return TrackRubberBand(anchor, &shownAnchor, anchor, end, closing, 0, 1, 0, 0, 0, 0) != 0 ? 1
                                                                                            : 0;
}

}  // namespace

int16_t TrackPolygonVertices(int16_t* count, win::POINT* points, int16_t limit, int16_t closed,
                             int16_t open) {
  *count = 0;
  // A limit outside 3 to 61 turns into 61, so points must then have room for that many.
  if (limit < 3 || limit > kPolygonVertexLimit) limit = kPolygonVertexLimit;
  store::Point at{};
  shell::GetCursorPagePoint(&at, 1, 1);
  const win::POINT start{at.h, at.v};
  // With neither flag set, exactly one segment is tracked and two points come back.
  const bool many = closed || open;
  if (many) shell::ShowStatusText(kIdClickToSetVertex);
  win::POINT end = start;
  // A click without moving sets nothing: the first segment is tracked again.
  do {
    if (!TrackSegment(start, nullptr, &end)) {
      if (many) shell::ClearStatusText();
      return 0;
    }
  } while (end.x == start.x && end.y == start.y);
  points[0] = start;
  points[1] = end;
  *count = 2;
  InvertEdges(points, *count);
  while (many && *count < limit - 1) {
    const win::POINT last = points[*count - 1];
    // The first vertex is offered as a closing target only once three vertices stand, as fewer do
    // not enclose an area.
    const win::POINT* closing = closed && *count > 2 ? &points[0] : nullptr;
    // Ending the tracking here is not a failure: the vertices set so far are kept.
    if (!TrackSegment(last, closing, &end)) break;
    if (end.x == last.x && end.y == last.y) continue;
    // The old chain is erased before the new point joins, and the longer one is drawn after.
    // Drawing the longer chain straight over the old would invert the shared edges twice and wipe
    // them out.
    InvertEdges(points, *count);
    points[(*count)++] = end;
    InvertEdges(points, *count);
  }
  InvertEdges(points, *count);
  if (many) shell::ClearStatusText();
  return 1;
}

store::ObjectId CreatePolygon(store::ObjectId page, int16_t atCursor, int16_t regular) {
  store::RoutePoint fixed[kPolygonVertexLimit];
  int16_t count = 0;
  if (regular) {
    RegularPolygonPoints(shell::GetDocumentSettings().RectH, &count, fixed, atCursor);
  } else {
    win::POINT typed[kPolygonVertexLimit];
    if (!TrackPolygonVertices(&count, typed, kPolygonVertexLimit, 1, 1)) return 0;
    RemoveDuplicatePoints(&count, typed);
    // Checked after the duplicates are gone, since a repeated click must not count as a vertex.
    if (count < 3) {
      store::ShowErrorMessage(kIdFewerThanThreeVertices);
      return 0;
    }
    PointsToFixed(count, typed, fixed);
  }
  store::VisualAttributes v{};
  DefaultVisuals(&v, store::ShapeCode::Polygon);
  ComputePointListBounds(count, fixed, &v.geometry.width, &v.geometry.height,
                         &v.geometry.centerX, &v.geometry.centerY);
  // The points already say where the polygon lies: it is not placed again.
  store::ObjectId node = AllocateNode(page, &v, nullptr, 0, count, fixed, kRedrawNewNode);
  if (node) ResetTextPlacement(node, store::ShapeCode::Polygon);
  return node;
}

store::ObjectId CreateLabel(store::Point point, int16_t interactive) {
  store::VisualAttributes v{};
  DefaultVisuals(&v, store::ShapeCode::Box);
  v.thickness = 0x4000;  // the thinnest pen
  if (interactive) {
    // Without interactive the centre stays 0 here and AllocateNode is told to find the place.
    v.geometry.centerX = store::IntToFixedCoord(point.h);
    v.geometry.centerY = store::IntToFixedCoord(point.v);
  }
  // A starting size only, which FitLabelToText adjusts to the text; if no text block can be had,
  // the label is still returned with this size.
  v.geometry.width = store::IntToFixedCoord(16);
  v.geometry.height = store::IntToFixedCoord(16);
  store::NodeData data{};
  const store::ObjectId label =
      AllocateNode(GetCurrentPage(), &v, &data, interactive ? 0 : 1, 0, nullptr, 0);
  if (!label) return 0;
  store::SetObjectFlags(label, store::ObjectFlag::NOBOUND | store::ObjectFlag::NOSIZING |
                                   store::ObjectFlag::NO_TEXT_WRAP, 1);
  if (store::BlockHandle block = GetOrCreateTextBlock(label)) {
    // Lines break only where the user types a carriage return.
    SetTextBlockField(block, TextBlockField::WrapMode, -1);
    FitLabelToText(label, block, 0);
  }
  return label;
}

int16_t PlaceAtCursor(store::ObjectId page, store::VisualAttributes* visuals,
                      const store::NodeData* shapeData) {
  store::Point cursor{};
  shell::GetCursorPagePoint(&cursor, 1, 1);
  store::ObjectGeometry& g = visuals->geometry;
  // The cursor marks the top-left corner, so half the size is added: at 100 with a width of 40 the
  // centre is 120. The caller must have set width and height already.
  g.centerX = store::IntToFixedCoord(cursor.h) + g.width / 2;
  g.centerY = store::IntToFixedCoord(cursor.v) + g.height / 2;
  // With sizing switched off the node takes its default size at once and no tracking is done.
  if (!g_interactiveSizing) return 1;
  // The bottom-right corner is dragged out, snapped, the aspect free; a
  // click without a drag leaves the default size.
  return ResizeGeometry(page, 0, visuals, kHandleBottomRight, 0, 1, shapeData);
}

}  // namespace engine

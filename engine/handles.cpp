/*
 * Selection handles are drawn in two steps: an optional refill of the caller's point buffer, then
 * one marking pass over whatever the buffer holds. The drawers differ just in which builder does
 * the refill. Because a second inversion erases the first, a caller removes marks by calling again
 * with recompute 0 and the same buffer and count; refilling after the object has moved would leave
 * the old marks on the page.
 */
#include "engine/handles.h"

#include "engine/hit_testing.h"
#include "shell/page_window_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Shape = store::ShapeCode;

void DrawRectHandles(store::Point* points, int16_t* count, const store::Rect* rect,
                     int16_t recompute, int16_t solid) {
  if (recompute) RectHandlePoints(points, count, rect);
  DrawHandleMarks(points, *count, solid);
}

void DrawConnectorHandles(store::Point* points, int16_t* count, ObjectId connector,
                          int16_t recompute, int16_t solid) {
  if (recompute) GetRouteHandlePoints(connector, points, count);
  DrawHandleMarks(points, *count, solid);
}

void DrawObjectHandles(store::Point* points, int16_t* count, ObjectId object, int16_t recompute,
                       int16_t solid) {
  // The count is zeroed first because the rectangle branch fills nothing when GetShapeRect fails;
  // the marking pass then draws nothing instead of reusing an old count.
  if (recompute) {
    *count = 0;
    auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    if (store::IsConnector(object) || (shape == Shape::Polygon && GetActiveTool() == kModifyPolygonTool)) {
      GetObjectHandlePoints(object, points, count);
    } else {
      store::Rect r{};
      if (store::GetShapeRect(object, &r)) RectHandlePoints(points, count, &r);
    }
  }
  DrawHandleMarks(points, *count, solid);
}

void DrawVertexHandles(store::Point* points, int16_t* count, ObjectId object, int16_t recompute,
                       int16_t solid) {
  if (recompute) {
    auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    // A closed list repeats its first point, so its last handle is dropped: a triangle stored as 4
    // points alternates into 7 handles and keeps 6.
    GetVertexHandlePoints(object, points, count, shape == Shape::Polygon ? 0 : 1);
  }
  DrawHandleMarks(points, *count, solid);
}

void DrawArcHandles(store::Point* points, int16_t* count, ObjectId connector, int16_t recompute,
                    int16_t solid) {
  if (recompute) GetArcHandlePoints(points, count, connector);
  DrawHandleMarks(points, *count, solid);
}

}  // namespace engine

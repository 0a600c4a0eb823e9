#include "engine/connector_drawing.h"

#include "engine/line_hit.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"

namespace engine {

int16_t DrawRoutedConnectorShape(store::ObjectId connector, int16_t) {
  win::POINT points[61];
  int32_t n = GetRoutePoints(connector, points, 61);
  if (n < 2) return 0;
  return win::Polyline(shell::GetDrawingContext(), points, n) ? 1 : 0;
}

int16_t DrawArcConnectorShape(store::ObjectId connector, int16_t) {
  store::Rect ellipse;
  win::POINT points[61];
  int32_t n = GetRoutePoints(connector, points, 61);
  if (n < 2 || !GetArcEllipseRect(connector, &ellipse)) return 0;
  int32_t cx = (ellipse.left + ellipse.right) / 2, cy = (ellipse.top + ellipse.bottom) / 2;
  int32_t mx = (points[0].x + points[n - 1].x) / 2 - cx;
  int32_t my = (points[0].y + points[n - 1].y) / 2 - cy;
  int16_t start = my <= 0 ? (mx >= 0 ? 0 : 270) : (mx >= 0 ? 90 : 180);
  return DrawQuarterArc(shell::GetDrawingContext(), &ellipse, start, 90);
}

// Bridges are drawn by the connector geometry; nothing to cache before it.
void BuildCrossingCache(store::ObjectId, const store::Rect*) {}
void DropCrossingCache() {}

}  // namespace engine

#include "engine/handles.h"

#include <cmath>
#include <vector>

#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Shape = store::ShapeCode;

namespace {

int16_t Round(double v) { return static_cast<int16_t>(std::lround(v)); }

std::vector<store::RoutePoint> PointsOf(ObjectId object) {
  std::vector<store::RoutePoint> out;
  store::DataHandle h = store::GetPointListHandle(object);
  if (!h) return out;
  uint32_t n = store::GetDataHandleSize(h) / sizeof(store::RoutePoint);
  if (n == 0 || n > 16384) return out;
  out.resize(n);
  int16_t count = 0;
  store::GetObjectPoints(object, &count, out.data());
  out.resize(count < 0 ? 0 : static_cast<size_t>(count));
  // Handles are computed on at most a route's 61 points.
  if (out.size() > 61) out.resize(61);
  return out;
}

store::Point PagePoint(double x, double y) { return store::Point{Round(y), Round(x)}; }

// Vertices and midpoints alternating over the list.
void Alternate(const std::vector<store::RoutePoint>& pts, store::Point* points, int16_t* count,
               bool closed) {
  *count = 0;
  size_t n = pts.size();
  if (closed && n >= 2) --n;  // the repeated first point is not a vertex of its own
  for (size_t i = 0; i < n; ++i) {
    double x = pts[i].x / 8192.0, y = pts[i].y / 8192.0;
    points[(*count)++] = PagePoint(x, y);
    size_t j = i + 1;
    if (j >= pts.size() || (!closed && j >= n)) break;
    double x2 = pts[j].x / 8192.0, y2 = pts[j].y / 8192.0;
    points[(*count)++] = PagePoint((x + x2) / 2, (y + y2) / 2);
  }
}

}  // namespace

void GetRectHandlePoints(store::Point* points, int16_t* count, const store::Rect* r) {
  auto midH = static_cast<int16_t>((r->left + r->right) / 2);
  auto midV = static_cast<int16_t>((r->top + r->bottom) / 2);
  points[0] = {r->top, r->left};
  points[1] = {r->top, midH};
  points[2] = {r->top, r->right};
  points[3] = {midV, r->right};
  points[4] = {r->bottom, r->right};
  points[5] = {r->bottom, midH};
  points[6] = {r->bottom, r->left};
  points[7] = {midV, r->left};
  *count = 8;
}

void GetVertexHandlePoints(ObjectId object, store::Point* points, int16_t* count, int16_t open) {
  Alternate(PointsOf(object), points, count, !open);
}

void GetArcHandlePoints(ObjectId connector, store::Point* points, int16_t* count) {
  *count = 0;
  std::vector<store::RoutePoint> pts = PointsOf(connector);
  if (pts.size() < 2) return;
  double x0 = pts.front().x / 8192.0, y0 = pts.front().y / 8192.0;
  double x1 = pts.back().x / 8192.0, y1 = pts.back().y / 8192.0;
  // The arc bends round the corner the two ends share: the 45-degree point
  // of the quarter ellipse lies 1/sqrt(2) of each radius from that corner.
  constexpr double k = 0.70710678;
  double mx, my;
  if (static_cast<uint16_t>(store::GetObjectField(connector, ObjectField::Shape)) ==
      Shape::CurvedTopConnector) {
    mx = x0 + (x1 - x0) * k;
    my = y1 + (y0 - y1) * k;
  } else {
    mx = x1 + (x0 - x1) * k;
    my = y0 + (y1 - y0) * k;
  }
  points[0] = PagePoint(x0, y0);
  points[1] = PagePoint(mx, my);
  points[2] = PagePoint(x1, y1);
  *count = 3;
}

void GetObjectHandlePoints(ObjectId object, store::Point* points, int16_t* count) {
  *count = 0;
  auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  if (shape == Shape::CurvedTopConnector || shape == Shape::CurvedSideConnector) {
    GetArcHandlePoints(object, points, count);
  } else if (shape == Shape::StraightConnector) {
    GetVertexHandlePoints(object, points, count, 1);
  } else if (shape == Shape::Polyline) {
    GetVertexHandlePoints(object, points, count, 1);
  } else if (shape == Shape::Polygon && (CurrentToolSeam() == kModifyPolygonTool ||
                                         store::IsConnector(object))) {
    GetVertexHandlePoints(object, points, count, 0);
  } else {
    store::Rect r{};
    if (store::GetShapeRect(object, &r)) GetRectHandlePoints(points, count, &r);
  }
}

void DrawHandleMarks(const store::Point* points, int16_t count, int16_t solid) {
  win::HWND window = shell::FindObjectPageWindow(GetCurrentPage());
  if (!window || count <= 0) return;
  win::HDC dc = win::GetDC(window);
  if (!dc) return;
  int w = win::GetDeviceCaps(dc, win::LOGPIXELSX) / 10;
  int h = win::GetDeviceCaps(dc, win::LOGPIXELSY) / 10;
  std::vector<win::POINT> device(static_cast<size_t>(count));
  for (int16_t i = 0; i < count; ++i) device[i] = win::POINT{points[i].h, points[i].v};
  win::LPtoDP(dc, device.data(), count);
  int saved = win::SaveDC(dc);
  win::SetMapMode(dc, win::MM_TEXT);
  win::SetWindowOrg(dc, 0, 0);
  win::SetViewportOrg(dc, 0, 0);
  for (const win::POINT& p : device) {
    auto left = static_cast<int16_t>(p.x - w / 2), top = static_cast<int16_t>(p.y - h / 2);
    win::RECT r{left, top, static_cast<int16_t>(left + w), static_cast<int16_t>(top + h)};
    win::InvertRect(dc, &r);
    if (!solid) {
      win::RECT inner{static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1),
                      static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1)};
      win::InvertRect(dc, &inner);
    }
  }
  win::RestoreDC(dc, saved);
  win::ReleaseDC(window, dc);
}

void DrawRectHandles(store::Point* points, int16_t* count, const store::Rect* rect,
                     int16_t recompute, int16_t solid) {
  if (recompute) GetRectHandlePoints(points, count, rect);
  DrawHandleMarks(points, *count, solid);
}

void DrawConnectorHandles(store::Point* points, int16_t* count, ObjectId connector,
                          int16_t recompute, int16_t solid) {
  if (recompute) GetVertexHandlePoints(connector, points, count, 1);
  DrawHandleMarks(points, *count, solid);
}

void DrawObjectHandles(store::Point* points, int16_t* count, ObjectId object, int16_t recompute,
                       int16_t solid) {
  if (recompute) {
    auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    if (store::IsConnector(object) || (shape == Shape::Polygon && CurrentToolSeam() == kModifyPolygonTool)) {
      GetObjectHandlePoints(object, points, count);
    } else {
      store::Rect r{};
      *count = 0;
      if (store::GetShapeRect(object, &r)) GetRectHandlePoints(points, count, &r);
    }
  }
  DrawHandleMarks(points, *count, solid);
}

void DrawVertexHandles(store::Point* points, int16_t* count, ObjectId object, int16_t recompute,
                       int16_t solid) {
  if (recompute) {
    auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    GetVertexHandlePoints(object, points, count, shape == Shape::Polygon ? 0 : 1);
  }
  DrawHandleMarks(points, *count, solid);
}

void DrawArcHandles(store::Point* points, int16_t* count, ObjectId connector, int16_t recompute,
                    int16_t solid) {
  if (recompute) GetArcHandlePoints(connector, points, count);
  DrawHandleMarks(points, *count, solid);
}

}  // namespace engine

#include "engine/shape_primitives.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;

void MapPointBetweenRects(store::Point* point, const store::Rect* source,
                          const store::Rect* destination) {
  int32_t sourceHeight = source->bottom - source->top;
  int32_t sourceWidth = source->right - source->left;
  if (sourceHeight == 0) sourceHeight = 1;
  if (sourceWidth == 0) sourceWidth = 1;
  int32_t destinationHeight = destination->bottom - destination->top;
  int32_t destinationWidth = destination->right - destination->left;
  int32_t v = (point->v - source->top) * destinationHeight / sourceHeight + destination->top;
  int32_t h = (point->h - source->left) * destinationWidth / sourceWidth + destination->left;
  point->v = static_cast<int16_t>(v);
  point->h = static_cast<int16_t>(h);
}

int16_t ComputePointListBounds(int32_t count, const store::RoutePoint* points,
                               FixedCoord* width, FixedCoord* height, FixedCoord* centerX,
                               FixedCoord* centerY) {
  if (count <= 0 || points == nullptr) return 1;
  FixedCoord minX = points[0].x, maxX = points[0].x;
  FixedCoord minY = points[0].y, maxY = points[0].y;
  for (int32_t i = 1; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  if (maxX == minX) ++maxX;
  if (maxY == minY) ++maxY;
  *width = maxX - minX;
  *height = maxY - minY;
  // The sum is taken in 32 bits, as the stored geometry is.
  *centerX = static_cast<FixedCoord>(static_cast<uint32_t>(minX) + static_cast<uint32_t>(maxX)) >> 1;
  *centerY = static_cast<FixedCoord>(static_cast<uint32_t>(minY) + static_cast<uint32_t>(maxY)) >> 1;
  return 1;
}

int16_t TransformPointList(store::DataHandle list, store::ScaleFactor xFactor,
                           store::ScaleFactor yFactor, FixedCoord xOffset, FixedCoord yOffset) {
  if (list == 0) return 1;
  uint32_t count = store::GetDataBlockSize(list) / 8;
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    auto* point = reinterpret_cast<store::RoutePoint*>(bytes + i * 8);
    FixedCoord x = point->x, y = point->y;
    if (xFactor != 0) x = store::FixedMultiply(xFactor, x);
    if (xOffset != 0) x -= xOffset;
    if (yFactor != 0) y = store::FixedMultiply(yFactor, y);
    if (yOffset != 0) y -= yOffset;
    point->x = x;
    point->y = y;
  }
  store::UnlockDataBlock(list);
  return 1;
}

namespace {

// The points of a PolygonRecord in the platform's order, never read beyond
// the block.
std::vector<win::POINT> RecordPoints(store::BlockHandle polygon) {
  std::vector<win::POINT> points;
  uint32_t blockSize = store::GetHandleSize(polygon);
  const auto* p = static_cast<const uint8_t*>(store::GetHandleData(polygon));
  if (p == nullptr || blockSize < 10) return points;
  uint32_t used = std::min<uint32_t>(blockSize, static_cast<uint32_t>(p[0] | (p[1] << 8)));
  if (used < 10) return points;
  uint32_t count = (used - 10) / 4;
  points.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* q = p + 10 + 4 * i;
    points[i].x = static_cast<int16_t>(q[0] | (q[1] << 8));
    points[i].y = static_cast<int16_t>(q[2] | (q[3] << 8));
  }
  return points;
}

}  // namespace

int16_t DrawPolygonRecord(win::HDC dc, store::BlockHandle polygon) {
  std::vector<win::POINT> points = RecordPoints(polygon);
  if (points.empty()) return 0;
  return win::Polygon(dc, points.data(), static_cast<int>(points.size())) ? 1 : 0;
}

int16_t DrawPolylineRecord(win::HDC dc, store::BlockHandle polygon) {
  std::vector<win::POINT> points = RecordPoints(polygon);
  if (points.empty()) return 0;
  return win::Polyline(dc, points.data(), static_cast<int>(points.size())) ? 1 : 0;
}

int16_t DrawWedge(store::ObjectId object, win::HDC dc, const store::Rect* rect, int16_t start,
                  int16_t sweep) {
  int16_t a = store::PositiveModulo(static_cast<int16_t>(start + 270), 360);
  win::POINT first, second;
  store::AngleToPoint(rect, a, &first);
  store::AngleToPoint(rect, static_cast<int16_t>(a + sweep), &second);
  if (store::GetObjectField(object, store::ObjectField::Fill) != 0) {
    win::Pie(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  } else {
    win::Arc(dc, rect->left, rect->top, rect->right, rect->bottom, second.x, second.y, first.x,
             first.y);
  }
  return 1;
}

}  // namespace engine

/*
 * Keeps outline polygons as packed little-endian records in resizable blocks and rebuilds and
 * draws objects from them. Recording runs in a fixed order, BeginPolygon, AddPolygonPoint for each
 * point, then EndPolygon, and the three share one static state, so one polygon can be recorded at
 * a time. BuildOutlinePolygon drives that sequence from an object's fixed-point list.
 * RecomputePolygonGeometry stores the result in the object's OutlinePoints field, from which
 * DrawObjectShape later takes it for polygons and polylines.
 */
#include "store/polygons.h"

#include <algorithm>
#include <cstring>

#include "engine/connector_drawing.h"
#include "engine/object_geometry.h"
#include "engine/shape_primitives.h"
#include "engine/text_block.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/pictures.h"

namespace store {

namespace {

// Putting the value together from single bytes makes it independent of the host's byte order and
// of the address's alignment.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t ReadI16(const uint8_t* p) { return static_cast<int16_t>(ReadU16(p)); }
void WriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Writing starts at offset 2, so the size word stays as it is. The arguments go vertical first,
// whereas points are stored horizontal first.
void WriteBounds(uint8_t* p, int16_t top, int16_t left, int16_t bottom, int16_t right) {
  WriteU16(p + 2, static_cast<uint16_t>(top));
  WriteU16(p + 4, static_cast<uint16_t>(left));
  WriteU16(p + 6, static_cast<uint16_t>(bottom));
  WriteU16(p + 8, static_cast<uint16_t>(right));
}

// The bytes of a record that are both in use and inside the block.
uint32_t UsedBytes(BlockHandle polygon) {
  uint32_t blockSize = GetHandleSize(polygon);
  const auto* p = static_cast<const uint8_t*>(GetHandleData(polygon));
  if (p == nullptr || blockSize < 2) return 0;
  // The smaller value wins: a size word of 58 in a 30-byte block gives 30, so readers stay inside
  // the block.
  return std::min<uint32_t>(blockSize, ReadU16(p));
}

// The polygon being recorded.
struct PolygonRecording {
  BlockHandle polygon = 0;
  // Starts at -1 because AddPolygonPoint increments it before use, which puts the first point in
  // slot 0.
  int32_t lastIndex = -1;
  // The slot index at which AddPolygonPoint tries to grow the block, not the number of slots.
  int32_t capacity = 0;
  int16_t leastH = 32767, leastV = 32767;
  int16_t greatestH = -32767, greatestV = -32767;
};
// Only refers to the block; the handle belongs to whoever called BeginPolygon.
PolygonRecording g_recording;

}  // namespace

// Returns the stored word without limiting it to the block, unlike UsedBytes.
uint16_t GetPolygonSize(BlockHandle polygon) {
  const auto* p = static_cast<const uint8_t*>(GetHandleData(polygon));
  if (p == nullptr || GetHandleSize(polygon) < 2) return 0;
  return ReadU16(p);
}

int32_t GetPolygonPointCount(BlockHandle polygon) {
  uint32_t used = UsedBytes(polygon);
  // The division drops an incomplete last point: 26 used bytes give (26 - 10) / 4 = 4 points, and
  // so do 29. During recording the size word covers the whole block, so this counts slots rather
  // than points added.
  return used < kPolygonHeaderSize ? 0 : static_cast<int32_t>((used - kPolygonHeaderSize) / 4);
}

// Returns the stored rectangle without looking at the points, so after OffsetPolygon it still
// describes the old position.
Rect GetPolygonBounds(BlockHandle polygon) {
  Rect r{0, 0, 0, 0};
  const auto* p = static_cast<const uint8_t*>(GetHandleData(polygon));
  if (p == nullptr || GetHandleSize(polygon) < kPolygonHeaderSize) return r;
  r.top = ReadI16(p + 2);
  r.left = ReadI16(p + 4);
  r.bottom = ReadI16(p + 6);
  r.right = ReadI16(p + 8);
  return r;
}

int32_t GetPolygonPoints(BlockHandle polygon, win::POINT* out, int32_t capacity) {
  // A null or too short record gives a count of 0 and a negative capacity gives a negative n;
  // either way the loop is skipped and the data pointer is not used.
  int32_t n = std::min(GetPolygonPointCount(polygon), capacity);
  const auto* p = static_cast<const uint8_t*>(GetHandleData(polygon));
  for (int32_t i = 0; i < n; ++i) {
    out[i].x = ReadI16(p + kPolygonHeaderSize + 4 * i);
    out[i].y = ReadI16(p + kPolygonHeaderSize + 4 * i + 2);
  }
  return n < 0 ? 0 : n;
}

// ---- Recording ----

BlockHandle BeginPolygon() {
  BlockHandle polygon = AllocHandle(kPolygonFirstBlockSize);
  // Reset even when the allocation failed, so that later AddPolygonPoint and EndPolygon calls do
  // nothing instead of writing into an earlier polygon.
  g_recording = PolygonRecording{};
  if (polygon == 0) return 0;
  auto* p = static_cast<uint8_t*>(GetHandleData(polygon));
  std::memset(p, 0, kPolygonFirstBlockSize);
  WriteU16(p, kPolygonFirstBlockSize);
  g_recording.polygon = polygon;
  // One less than the 12 slots, so growth is tried while the last slot is still free. If it fails
  // at index 11, that point needs 10 + 4 * 12 = 58 bytes and is still stored; the next would need
  // 62 and is dropped.
  g_recording.capacity = 11;
  return polygon;
}

void AddPolygonPoint(int16_t h, int16_t v) {
  PolygonRecording& r = g_recording;
  if (r.polygon == 0) return;
  ++r.lastIndex;
  if (r.lastIndex >= r.capacity) {
    uint32_t oldSize = GetHandleSize(r.polygon);
    uint32_t newSize = oldSize + kPolygonGrowStep;
    if (newSize <= kMaxBlockSize) {
      ResizeHandle(r.polygon, newSize);
    }
    // Success is judged by the block's actual size, which also covers the case where the limit
    // kept the resize from being tried. The first growth takes the block and size word from 58 to
    // 74 bytes and the threshold from 11 to 15, again one below the 16 slots.
    if (GetHandleSize(r.polygon) == newSize) {
      auto* p = static_cast<uint8_t*>(GetHandleData(r.polygon));
      WriteU16(p, static_cast<uint16_t>(ReadU16(p) + kPolygonGrowStep));
      r.capacity += 4;
    } else if (static_cast<uint32_t>(kPolygonHeaderSize + 4 * (r.lastIndex + 1)) > oldSize) {
      // The block could not grow and the slot lies beyond it: the point is
      // dropped and recording goes on with the points it has.
      --r.lastIndex;
      return;
    }
  }
  // Fetched after any resize, so that the slot is worked out from the block's present address.
  auto* p = static_cast<uint8_t*>(GetHandleData(r.polygon));
  uint8_t* slot = p + kPolygonHeaderSize + 4 * r.lastIndex;
  WriteU16(slot, static_cast<uint16_t>(h));
  WriteU16(slot + 2, static_cast<uint16_t>(v));
  r.leastH = std::min(r.leastH, h);
  r.leastV = std::min(r.leastV, v);
  r.greatestH = std::max(r.greatestH, h);
  r.greatestV = std::max(r.greatestV, v);
}

void EndPolygon() {
  PolygonRecording& r = g_recording;
  if (r.polygon == 0) return;
  auto* p = static_cast<uint8_t*>(GetHandleData(r.polygon));
  int32_t points = r.lastIndex + 1;
  // A polygon of a single point has that point as its bounds; one without
  // points keeps the all-zero rectangle it started with.
  if (points >= 1) WriteBounds(p, r.leastV, r.leastH, r.greatestV, r.greatestH);
  // Replaces the block size kept here during recording with the bytes really used: three points
  // give 10 + 12 = 22. Readers rely on this to ignore the spare slots.
  WriteU16(p, static_cast<uint16_t>(kPolygonHeaderSize + 4 * points));
  g_recording = PolygonRecording{};
}

BlockHandle GetRecordingPolygon() { return g_recording.polygon; }

// ---- Copies and changes ----

void DeletePolygon(BlockHandle polygon) { FreeHandle(polygon); }

BlockHandle CopyPolygon(BlockHandle polygon) {
  if (polygon == 0) return 0;
  uint32_t used = UsedBytes(polygon);
  if (used == 0) return 0;
  // Only the used part is allocated, so a three-point polygon in a 58-byte block is copied into 22
  // bytes.
  BlockHandle copy = AllocHandle(used);
  if (copy == 0) return 0;
  std::memcpy(GetHandleData(copy), GetHandleData(polygon), used);
  return copy;
}

DataHandle CopyPointList(DataHandle points) {
  if (points == 0) return 0;
  // A list may sit behind either kind of handle. Block handles are duplicated by CopyHandle, which
  // replaces the handle passed in; the other kind must be locked to reach its bytes.
  if (IsBlockHandle(points)) {
    BlockHandle copy = points;
    if (CopyHandle(&copy) != 0) return 0;
    return copy;
  }
  uint32_t size = GetDataBlockSize(points);
  DataHandle copy = AllocDataBlock(size);
  if (copy == 0) return 0;
  const void* from = LockDataBlock(points);
  void* to = LockDataBlock(copy);
  if (from != nullptr && to != nullptr) std::memcpy(to, from, size);
  UnlockDataBlock(copy);
  UnlockDataBlock(points);
  return copy;
}

void OffsetPolygon(BlockHandle polygon, int16_t dh, int16_t dv) {
  int32_t n = GetPolygonPointCount(polygon);
  auto* p = static_cast<uint8_t*>(GetHandleData(polygon));
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* q = p + kPolygonHeaderSize + 4 * i;
    // The sum is narrowed to 16 bits, so 32760 moved by 10 wraps to -32766.
    WriteU16(q, static_cast<uint16_t>(ReadI16(q) + dh));
    WriteU16(q + 2, static_cast<uint16_t>(ReadI16(q + 2) + dv));
  }
}

void MapPolygon(BlockHandle polygon, const Rect* source, const Rect* destination) {
  int32_t n = GetPolygonPointCount(polygon);
  // Without points the stored bounds are left alone, since the starting extremes would otherwise
  // be written as a rectangle.
  if (n == 0) return;
  auto* p = static_cast<uint8_t*>(GetHandleData(polygon));
  int16_t leastH = 32767, leastV = 32767, greatestH = -32767, greatestV = -32767;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t* q = p + kPolygonHeaderSize + 4 * i;
    // The record holds h before v but Point holds v first, hence the crossed offsets.
    Point point{ReadI16(q + 2), ReadI16(q)};
    engine::MapPointBetweenRects(&point, source, destination);
    WriteU16(q, static_cast<uint16_t>(point.h));
    WriteU16(q + 2, static_cast<uint16_t>(point.v));
    leastH = std::min(leastH, point.h);
    leastV = std::min(leastV, point.v);
    greatestH = std::max(greatestH, point.h);
    greatestV = std::max(greatestV, point.v);
  }
  WriteBounds(p, leastV, leastH, greatestV, greatestH);
}

// ---- Polygon objects ----

int16_t BuildOutlinePolygon(uint16_t, DataHandle pointList, BlockHandle* out) {
  // A polygon's list already ends with its first point, so the outline
  // closes by itself whatever the shape.
  *out = BeginPolygon();
  if (*out == 0) return 1;
  // Each RoutePoint takes 8 bytes. A null list counts as empty and still yields a valid record of
  // just the 10-byte header.
  uint32_t count = pointList ? GetDataBlockSize(pointList) / 8 : 0;
  const auto* points = static_cast<const RoutePoint*>(pointList ? LockDataBlock(pointList) : nullptr);
  for (uint32_t i = 0; points != nullptr && i < count; ++i) {
    AddPolygonPoint(FixedCoordToInt(points[i].x), FixedCoordToInt(points[i].y));
  }
  if (points != nullptr) UnlockDataBlock(pointList);
  EndPolygon();
  return 1;
}

int16_t FitPointListToGeometry(ObjectId object) {
  DataHandle list = GetPointListHandle(object);
  uint32_t count = list ? GetDataBlockSize(list) / 8 : 0;
  if (count == 0) return 0;
  FixedCoord cx = 0, cy = 0, width = 0, height = 0;
  engine::GetObjectCenterPoint(object, &cx, &cy);
  engine::GetObjectDimensions(object, &width, &height);
  FixedCoord w = 1, h = 1, pcx = 0, pcy = 0;
  const auto* points = static_cast<const RoutePoint*>(LockDataBlock(list));
  engine::ComputePointListBounds(static_cast<int32_t>(count), points, &w, &h, &pcx, &pcy);
  UnlockDataBlock(list);
  ScaleFactor sx = FixedRatio(w, width);
  ScaleFactor sy = FixedRatio(h, height);
  // The first pass brings the points' own centre to the origin and the second scales them there
  // before moving them to the object's centre, so that scaling does not shift the centre.
  engine::TransformPointList(list, 0, 0, pcx, pcy);
  engine::TransformPointList(list, sx, sy, -cx, -cy);
  return 1;
}

void RecomputePolygonGeometry(ObjectId object) {
  uint16_t shape = static_cast<uint16_t>(GetObjectField(object, ObjectField::Shape));
  if ((shape == ShapeCode::Polygon || shape == ShapeCode::Polyline) &&
      GetPointListHandle(object) != 0) {
    BlockHandle outline =
        static_cast<BlockHandle>(GetObjectFieldForEdit(object, ObjectField::OutlinePoints, 1));
    if (outline != 0) {
      // Must come before the rebuild: the centre and extent are set from the list's bounds further
      // down, and an unfitted list would overwrite the object's present size and position.
      FitPointListToGeometry(object);
      DeletePolygon(outline);
    }
    DataHandle list = GetPointListHandle(object);
    BlockHandle rebuilt = 0;
    BuildOutlinePolygon(shape, list, &rebuilt);
    // Stored even when null, so that the field does not keep the handle of the outline just
    // deleted.
    SetObjectField(object, ObjectField::OutlinePoints, static_cast<int32_t>(rebuilt));
    uint32_t count = GetDataBlockSize(list) / 8;
    FixedCoord w = 0, h = 0, cx = 0, cy = 0;
    const auto* points = static_cast<const RoutePoint*>(LockDataBlock(list));
    engine::ComputePointListBounds(static_cast<int32_t>(count), points, &w, &h, &cx, &cy);
    UnlockDataBlock(list);
    engine::SetObjectCenter(object, cx, cy);
    engine::SetObjectExtent(object, w, h);
  }
  if (object == 0) return;
  BlockHandle text = static_cast<BlockHandle>(GetObjectFieldForEdit(object, ObjectField::Text, 1));
  if (text == 0) return;
  win::HWND window = shell::FindObjectPageWindow(object);
  engine::SetTextBlockField(text, engine::TextBlockField::Window, static_cast<int16_t>(window));
  // Without a page window the text's Window field becomes 0 and its Dc field keeps its value.
  if (window != 0) {
    engine::SetTextBlockField(text, engine::TextBlockField::Dc,
                              static_cast<int16_t>(shell::GetPageWindowContext(window)));
  }
}

// ---- Shape dispatch ----

void DrawObjectShape(int16_t frameOnly, uint16_t shape, const Rect* rect, int32_t a, int32_t b,
                     ObjectId object) {
  win::HDC dc = shell::GetDrawingContext();
  switch (shape) {
    case ShapeCode::Box:
      win::Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
      break;
    case ShapeCode::Ellipse:
      win::Ellipse(dc, rect->left, rect->top, rect->right, rect->bottom);
      break;
    case ShapeCode::Polygon:
      // Drawn from the stored outline; rect has no part in it, nor for polylines and connectors.
      engine::DrawPolygonRecord(
          dc, static_cast<BlockHandle>(GetObjectField(object, ObjectField::OutlinePoints)));
      break;
    case ShapeCode::RoundedBox:
      // The corner sizes are fixed point with 13 fraction bits: a = 81920 is 10 units and gives a
      // corner width of 15.
      win::RoundRect(dc, rect->left, rect->top, rect->right, rect->bottom,
                     FixedCoordToInt(a) + 5, FixedCoordToInt(b) + 5);
      break;
    case ShapeCode::Wedge:
      // Here a and b are plain integers in their low 16 bits, not fixed-point values as for the
      // rounded box.
      engine::DrawWedge(object, dc, rect, static_cast<int16_t>(a & 0xFFFF),
                        static_cast<int16_t>(b & 0xFFFF));
      break;
    case ShapeCode::Picture:
      // In frame mode a plain rectangle stands in for the picture, and the metafile is not played.
      if (frameOnly) {
        win::Rectangle(dc, rect->left, rect->top, rect->right, rect->bottom);
      } else {
        DrawPictureMetafile(static_cast<BlockHandle>(GetObjectField(object, ObjectField::Picture)),
                            rect);
      }
      break;
    case ShapeCode::Polyline:
      engine::DrawPolylineRecord(
          dc, static_cast<BlockHandle>(GetObjectField(object, ObjectField::OutlinePoints)));
      break;
    case ShapeCode::StraightConnector:
    case ShapeCode::CurvedTopConnector:
    case ShapeCode::CurvedSideConnector:
      engine::DrawConnectorShape(object, frameOnly);
      break;
    default:
      break;
  }
}

}  // namespace store

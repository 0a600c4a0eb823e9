// Outline polygons and point lists: the recorded record byte for byte, its
// growth, copies, offset and mapping, outlines built from point lists, the
// geometry of polygon objects, and the shape dispatch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/polygons.h"
#include "undo_test_support.h"

namespace store {
namespace {

using testing::ResetStore;

// These tests check polygon blocks, lists of fixed-point points, and the objects that own them. A
// polygon is recorded by BeginPolygon, AddPolygonPoint and EndPolygon, where the points go to the
// one polygon being recorded and not to a handle passed in. The result is a block with a 10-byte
// head, holding a size word and four bounds, followed by 4 bytes for each point. Object tests
// start from a point list in 1/8192 units, from which RecomputePolygonGeometry derives centre,
// extent and an outline polygon. The drawing tests then compare DrawObjectShape with direct GDI
// calls, pixel by pixel.
std::vector<uint8_t> Bytes(BlockHandle h, uint32_t n) {
  const auto* p = static_cast<const uint8_t*>(GetHandleData(h));
  return std::vector<uint8_t>(p, p + n);
}

// BeginPolygon and EndPolygon must enclose the points, since a point added outside them is
// ignored. The size word and bounds describe the finished polygon only after EndPolygon.
BlockHandle Record(const std::vector<win::POINT>& points) {
  BlockHandle polygon = BeginPolygon();
  for (const win::POINT& p : points) AddPolygonPoint(p.x, p.y);
  EndPolygon();
  return polygon;
}

// The store is reset before each test, so no polygon from an earlier one is still being recorded.
class PolygonTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStore(0, 0); }
};

// Three points give 10 + 3 * 4 = 22 bytes in use. The negative h of -5 checks the sign: it is
// stored as FB FF and must become the left bound.
TEST_F(PolygonTest, RecordedPolygonMatchesTheHandBuiltRecord) {
  BlockHandle polygon = Record({{10, 20}, {-5, 40}, {30, 7}});
  // size 22; bounds top 7, left -5, bottom 40, right 30; points h, v.
  const std::vector<uint8_t> expected = {22, 0,  7, 0,  0xFB, 0xFF, 40, 0, 30, 0, 10, 0,
                                         20, 0,  0xFB, 0xFF, 40, 0, 30, 0, 7, 0};
  EXPECT_EQ(Bytes(polygon, 22), expected);
  EXPECT_EQ(GetHandleSize(polygon), kPolygonFirstBlockSize);  // never shrunk
  EXPECT_EQ(GetRecordingPolygon(), 0u);
  AddPolygonPoint(1, 1);  // no polygon is being recorded: ignored
  EXPECT_EQ(GetPolygonSize(polygon), 22);
  DeletePolygon(polygon);
}

// The first block of 58 bytes has (58 - 10) / 4 = 12 slots. It grows as the twelfth point arrives,
// although that point would just fit, and the added 16 bytes are the four new slots. The handle
// stays the same through the growth.
TEST_F(PolygonTest, BlockGrowsByFourSlotsWhenTheTwelfthPointArrives) {
  BlockHandle polygon = BeginPolygon();
  ASSERT_NE(polygon, 0u);
  EXPECT_EQ(GetPolygonSize(polygon), 58);  // the block's size while recording
  for (int i = 0; i < 11; ++i) AddPolygonPoint(static_cast<int16_t>(i), 0);
  EXPECT_EQ(GetHandleSize(polygon), 58u);
  AddPolygonPoint(11, 0);
  EXPECT_EQ(GetHandleSize(polygon), 74u);
  EXPECT_EQ(GetPolygonSize(polygon), 74);
  EndPolygon();
  // EndPolygon replaces the block size in the size word with the bytes in use: 10 + 12 * 4 = 58,
  // while the block stays at 74.
  EXPECT_EQ(GetPolygonSize(polygon), 58);
  EXPECT_EQ(GetPolygonPointCount(polygon), 12);

  std::vector<win::POINT> thirteen;
  for (int i = 0; i < 13; ++i) thirteen.push_back({static_cast<int16_t>(i), static_cast<int16_t>(2 * i)});
  BlockHandle bigger = Record(thirteen);
  // Thirteen points lie beyond the first block: 10 + 13 * 4 = 62. Reading back the last one, (12,
  // 24), shows that the points survive the growth and the new slots are used.
  EXPECT_EQ(GetPolygonSize(bigger), 62);
  win::POINT out[13];
  ASSERT_EQ(GetPolygonPoints(bigger, out, 13), 13);
  EXPECT_EQ(out[12].x, 12);
  EXPECT_EQ(out[12].y, 24);
  DeletePolygon(polygon);
  DeletePolygon(bigger);
}

TEST_F(PolygonTest, PointsBeyondTheLargestBlockAreDroppedNotStoredPastIt) {
  BlockHandle polygon = BeginPolygon();
  // The index is split into column and row to keep each coordinate small: point 16371, the last
  // one kept, is (371, 16).
  for (int i = 0; i < 17000; ++i) AddPolygonPoint(static_cast<int16_t>(i % 1000), static_cast<int16_t>(i / 1000));
  EndPolygon();
  // 58 + 16 x 4090 bytes is the last size the block can grow to.
  EXPECT_EQ(GetHandleSize(polygon), 65498u);
  EXPECT_EQ(GetPolygonSize(polygon), 65498);
  // (65498 - 10) / 4 = 16372, so at the limit every slot is filled and the other 628 of the 17000
  // points are dropped. The size must be read as unsigned, since 65498 doesn't fit a signed word.
  EXPECT_EQ(GetPolygonPointCount(polygon), 16372);
  Rect r = GetPolygonBounds(polygon);
  EXPECT_EQ(r.right, 999);
  EXPECT_EQ(r.bottom, 16);  // the points kept reach row 16 only
  DeletePolygon(polygon);
}

TEST_F(PolygonTest, DegeneratePolygonsHaveSoundBounds) {
  // With no points there is only the 10-byte head, and the bounds must be zeros rather than
  // leftover starting values of a minimum and maximum search.
  BlockHandle none = Record({});
  EXPECT_EQ(GetPolygonSize(none), 10);
  Rect r = GetPolygonBounds(none);
  EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
            (std::vector<int16_t>{0, 0, 0, 0}));
  // The bounds are the extreme coordinates themselves with nothing added, so a single point gives
  // top equal to bottom and left equal to right.
  BlockHandle one = Record({{5, 9}});
  r = GetPolygonBounds(one);
  EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
            (std::vector<int16_t>{9, 5, 9, 5}));
  DeletePolygon(none);
  DeletePolygon(one);
}

TEST_F(PolygonTest, CopiesTakeTheBytesInUseAndNeverReadPastTheBlock) {
  BlockHandle polygon = Record({{1, 2}, {3, 4}});
  BlockHandle copy = CopyPolygon(polygon);
  ASSERT_NE(copy, 0u);
  // The copy gets a block of just 10 + 2 * 4 = 18 bytes, not the 58 of the source.
  EXPECT_EQ(GetHandleSize(copy), 18u);
  EXPECT_EQ(Bytes(copy, 18), Bytes(polygon, 18));
  EXPECT_EQ(CopyPolygon(0), 0u);

  // A size word larger than its block (a damaged record) is held to the block.
  BlockHandle damaged = AllocHandle(14);
  // The size word says 0x7FFF, or 32767 bytes, but the block holds the head and one point. The
  // count must therefore come from the block: (14 - 10) / 4 = 1.
  std::vector<uint8_t> bytes = {0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0};
  std::memcpy(GetHandleData(damaged), bytes.data(), bytes.size());
  EXPECT_EQ(GetPolygonPointCount(damaged), 1);
  BlockHandle held = CopyPolygon(damaged);
  EXPECT_EQ(GetHandleSize(held), 14u);
  OffsetPolygon(damaged, 1, 1);  // touches only the one point inside
  // Byte 10 is the low byte of the point's h, which goes from 1 to 2.
  EXPECT_EQ(Bytes(damaged, 14)[10], 2);

  // A point list has no head or size word, so its length is that of its block. These 24 bytes have
  // room for three 8-byte points, and the rising values would reveal a shifted or shortened copy.
  BlockHandle points = AllocHandle(24);
  for (int i = 0; i < 24; ++i) static_cast<uint8_t*>(GetHandleData(points))[i] = static_cast<uint8_t>(i);
  DataHandle listCopy = CopyPointList(points);
  ASSERT_NE(listCopy, 0u);
  EXPECT_EQ(GetHandleSize(listCopy), 24u);
  EXPECT_EQ(Bytes(listCopy, 24), Bytes(points, 24));
  EXPECT_EQ(CopyPointList(0), 0u);
  for (BlockHandle h : {polygon, copy, damaged, held, points, listCopy}) FreeHandle(h);
}

// Code that needs current bounds after an offset can't take them from the polygon: the points move
// by (5, -5) while the bounds still read 20, 10, 40, 30. MapPolygon differs in that it updates
// both.
TEST_F(PolygonTest, OffsetMovesThePointsButNotTheBounds) {
  BlockHandle polygon = Record({{10, 20}, {30, 40}});
  OffsetPolygon(polygon, 5, -5);
  win::POINT out[2];
  GetPolygonPoints(polygon, out, 2);
  EXPECT_EQ(out[0].x, 15);
  EXPECT_EQ(out[0].y, 15);
  EXPECT_EQ(out[1].x, 35);
  EXPECT_EQ(out[1].y, 35);
  Rect r = GetPolygonBounds(polygon);
  EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
            (std::vector<int16_t>{20, 10, 40, 30}));
  DeletePolygon(polygon);
}

// Rectangles are given as top, left, bottom, right but points as x, y, so the two orders are
// easily mixed up when adding a case. Both point vectors must have the same length, as the test
// indexes one by the size of the other.
struct MapCase {
  const char* name;
  Rect source, destination;
  std::vector<win::POINT> in, out;
  Rect bounds;
};

class PolygonMapTest : public PolygonTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(PolygonMapTest, MapsEveryPointAndTheBoundsFollow) {
  const MapCase& c = GetParam();
  BlockHandle polygon = Record(c.in);
  MapPolygon(polygon, &c.source, &c.destination);
  std::vector<win::POINT> out(c.in.size());
  GetPolygonPoints(polygon, out.data(), static_cast<int32_t>(out.size()));
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].x, c.out[i].x) << i;
    EXPECT_EQ(out[i].y, c.out[i].y) << i;
  }
  Rect r = GetPolygonBounds(polygon);
  EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
            (std::vector<int16_t>{c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right}));
  DeletePolygon(polygon);
}

// In Scale, (10, 20) becomes (10 * 200 / 100, 20 * 50 / 100) = (20, 10). In ZeroHeight, v = 12
// becomes (12 - 10) * 50 / 1 = 100, which lies outside the destination, and in Shift h = -3
// becomes 197. Points outside the source are mapped like the others, not clipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonMapTest,
    ::testing::Values(
        // Halves every v and doubles every h.
        MapCase{"Scale", {0, 0, 100, 100}, {0, 0, 50, 200},
                {{10, 20}, {50, 100}, {0, 0}}, {{20, 10}, {100, 50}, {0, 0}}, {0, 0, 50, 100}},
        // A source of zero height maps v as if the height were 1.
        MapCase{"ZeroHeight", {10, 0, 10, 100}, {0, 0, 50, 100},
                {{10, 11}, {20, 12}}, {{10, 50}, {20, 100}}, {50, 10, 100, 20}},
        MapCase{"Shift", {0, 0, 10, 10}, {100, 200, 110, 210},
                {{-3, 4}}, {{197, 104}}, {104, 197, 104, 197}}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

// A point list of FixedCoord points.
DataHandle PointList(const std::vector<std::pair<double, double>>& points) {
  DataHandle list = AllocHandle(static_cast<uint32_t>(points.size() * 8));
  auto* p = static_cast<RoutePoint*>(GetHandleData(list));
  for (size_t i = 0; i < points.size(); ++i) {
    // One page unit is 8192 steps. The cast drops the remainder, so 10.4 is stored as 85196, while
    // halves such as 20.5 are exact.
    p[i].x = static_cast<FixedCoord>(points[i].first * 8192);
    p[i].y = static_cast<FixedCoord>(points[i].second * 8192);
  }
  return list;
}

TEST_F(PolygonTest, OutlineFromAPointListRoundsToPageUnits) {
  // The last point repeats the first, which closes the outline; the repeated point is kept as a
  // third one in the polygon.
  DataHandle list = PointList({{10.4, 20.5}, {30.6, 40}, {10.4, 20.5}});
  BlockHandle outline = 0;
  EXPECT_EQ(BuildOutlinePolygon(ShapeCode::Polygon, list, &outline), 1);
  ASSERT_NE(outline, 0u);
  win::POINT out[3];
  ASSERT_EQ(GetPolygonPoints(outline, out, 3), 3);
  EXPECT_EQ(out[0].x, 10);
  EXPECT_EQ(out[0].y, 21);  // a half goes up
  EXPECT_EQ(out[1].x, 31);
  EXPECT_EQ(out[2].x, 10);
  DeletePolygon(outline);
  // The outline is a block of its own, so the list is freed separately.
  FreeHandle(list);
}

ObjectId MakeShape(uint16_t shape) {
  ObjectId id = testing::MakeNode();
  SetObjectField(id, ObjectField::Shape, shape);
  return id;
}

// Only the points are set beforehand. They span h 10 to 50 and v 20 to 60, which gives centre (30,
// 40) and an extent of 40 by 40, all stored in 1/8192 units. The outline holds page units and
// counts the closing point, hence 4.
TEST_F(PolygonTest, NewPolygonTakesItsGeometryFromItsPoints) {
  ObjectId id = MakeShape(ShapeCode::Polygon);
  SetPointListHandle(id, PointList({{10, 20}, {50, 20}, {50, 60}, {10, 20}}));
  RecomputePolygonGeometry(id);
  EXPECT_EQ(GetObjectField(id, ObjectField::CenterX), 30 * 8192);
  EXPECT_EQ(GetObjectField(id, ObjectField::CenterY), 40 * 8192);
  EXPECT_EQ(GetObjectField(id, ObjectField::Width), 40 * 8192);
  EXPECT_EQ(GetObjectField(id, ObjectField::Height), 40 * 8192);
  BlockHandle outline = static_cast<BlockHandle>(GetObjectField(id, ObjectField::OutlinePoints));
  EXPECT_EQ(GetPolygonPointCount(outline), 4);
  Rect r = GetPolygonBounds(outline);
  EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
            (std::vector<int16_t>{20, 10, 60, 50}));
}

// The first recompute takes the geometry from the points; the second works the other way and fits
// the points to the changed geometry. Each h keeps its relative distance from the centre: 100 +
// (10 - 30) * 80 / 40 = 60. The height is still 40, so v only moves: 100 + (20 - 40) = 80.
TEST_F(PolygonTest, ResizedPolygonStretchesItsPointsToTheNewGeometry) {
  ObjectId id = MakeShape(ShapeCode::Polyline);
  SetPointListHandle(id, PointList({{10, 20}, {50, 60}}));
  RecomputePolygonGeometry(id);
  // The object is resized and moved: twice as wide, centred at (100, 100).
  SetObjectField(id, ObjectField::Width, 80 * 8192);
  SetObjectField(id, ObjectField::CenterX, 100 * 8192);
  SetObjectField(id, ObjectField::CenterY, 100 * 8192);
  RecomputePolygonGeometry(id);
  // GetObjectPoints is not told how large the array is, so it must have room for all points of the
  // object.
  RoutePoint points[2];
  int16_t count = 0;
  GetObjectPoints(id, &count, points);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(points[0].x, 60 * 8192);
  EXPECT_EQ(points[0].y, 80 * 8192);
  EXPECT_EQ(points[1].x, 140 * 8192);
  EXPECT_EQ(points[1].y, 120 * 8192);
  win::POINT out[2];
  GetPolygonPoints(static_cast<BlockHandle>(GetObjectField(id, ObjectField::OutlinePoints)), out, 2);
  EXPECT_EQ(out[1].x, 140);
  EXPECT_EQ(GetObjectField(id, ObjectField::Width), 80 * 8192);
}

// The odd values 12345 and 999 would not survive any recalculation, and the outline field must
// stay 0 because a box has no points to build one from.
TEST_F(PolygonTest, RecomputingABoxLeavesItsGeometry) {
  ObjectId id = MakeShape(ShapeCode::Box);
  SetObjectField(id, ObjectField::Width, 12345);
  SetObjectField(id, ObjectField::CenterX, 999);
  RecomputePolygonGeometry(id);
  EXPECT_EQ(GetObjectField(id, ObjectField::Width), 12345);
  EXPECT_EQ(GetObjectField(id, ObjectField::CenterX), 999);
  EXPECT_EQ(GetObjectField(id, ObjectField::OutlinePoints), 0);
}

// ---- Shape dispatch ----

class ShapeDrawingTest : public PolygonTest {
 protected:
  void SetUp() override {
    // The store is reset first, and the context is handed to the shell only once its bitmap is
    // selected and white.
    PolygonTest::SetUp();
    dc_ = win::CreateCompatibleDC(0);
    bitmap_ = win::CreateCompatibleBitmap(dc_, 60, 60);
    old_ = win::SelectObject(dc_, bitmap_);
    Clear();
    shell::SetDrawingContext(dc_);
  }
  void TearDown() override {
    // The shell lets go of the context before it is deleted. The old bitmap is then selected back,
    // so that the test's own one is free to be deleted.
    shell::SetDrawingContext(0);
    win::SelectObject(dc_, old_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  void Clear() { win::PatBlt(dc_, 0, 0, 60, 60, win::WHITENESS); }
  std::vector<win::COLORREF> Pixels() {
    std::vector<win::COLORREF> p;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) p.push_back(win::GetPixel(dc_, x, y));
    return p;
  }
  win::HDC dc_ = 0;
  win::HBITMAP bitmap_ = 0;
  win::HGDIOBJ old_ = 0;
};

TEST_F(ShapeDrawingTest, FrameOnlyPictureIsAPlainRectangleAndUnknownShapesDrawNothing) {
  Rect rect{10, 10, 40, 50};
  // Rect lists top, left, bottom, right, while Rectangle takes left, top, right, bottom. The rect
  // {10, 10, 40, 50} is therefore drawn as 10, 10, 50, 40.
  win::Rectangle(dc_, 10, 10, 50, 40);
  std::vector<win::COLORREF> box = Pixels();
  Clear();
  ObjectId picture = MakeShape(ShapeCode::Picture);
  // The first argument of 1 asks for the frame only, so a picture object without a picture still
  // draws its rectangle. With 0, further down, it draws nothing.
  DrawObjectShape(1, ShapeCode::Picture, &rect, 0, 0, picture);
  EXPECT_EQ(Pixels(), box);
  Clear();
  // The object is still a picture, but the shape code passed in decides what is drawn, so a box
  // appears.
  DrawObjectShape(0, ShapeCode::Box, &rect, 0, 0, picture);
  EXPECT_EQ(Pixels(), box);
  Clear();
  std::vector<win::COLORREF> blank = Pixels();
  DrawObjectShape(0, 99, &rect, 0, 0, picture);
  DrawObjectShape(0, ShapeCode::Picture, &rect, 0, 0, picture);  // no picture: nothing
  EXPECT_EQ(Pixels(), blank);
}

TEST_F(ShapeDrawingTest, PolygonsWedgesAndRoundedBoxesDrawLikeTheirPrimitives) {
  // The object serves all the drawings below. Its own points matter only for the first; the wedge
  // calls use it for its Fill field.
  ObjectId polygon = MakeShape(ShapeCode::Polygon);
  SetPointListHandle(polygon, PointList({{5, 5}, {50, 10}, {20, 50}, {5, 5}}));
  RecomputePolygonGeometry(polygon);
  Rect rect{5, 5, 50, 50};
  DrawObjectShape(0, ShapeCode::Polygon, &rect, 0, 0, polygon);
  std::vector<win::COLORREF> drawn = Pixels();
  Clear();
  win::POINT points[] = {{5, 5}, {50, 10}, {20, 50}, {5, 5}};
  win::Polygon(dc_, points, 4);
  EXPECT_EQ(Pixels(), drawn);

  // A wedge is a pie with a fill and an arc without one; only the low words
  // of a and b count.
  Clear();
  SetObjectField(polygon, ObjectField::Fill, 1);
  // The extra 0x10000 sits above the low word, so the angle still counts as 0. The arc below does
  // the same with 90.
  DrawObjectShape(0, ShapeCode::Wedge, &rect, 0x10000 + 0, 90, polygon);
  int pie = 0;
  for (win::COLORREF c : Pixels()) pie += c != win::RGB(255, 255, 255);
  Clear();
  SetObjectField(polygon, ObjectField::Fill, 0);
  DrawObjectShape(0, ShapeCode::Wedge, &rect, 0, 0x10000 + 90, polygon);
  int arc = 0;
  for (win::COLORREF c : Pixels()) arc += c != win::RGB(255, 255, 255);
  EXPECT_GT(arc, 0);
  // The pie has two straight edges in addition to the arc, so it colours more pixels even if its
  // inside is white.
  EXPECT_GT(pie, arc);

  Clear();
  // Here the two values are in 1/8192 units, 3 and 7, unlike the plain angles of a wedge. With
  // this rectangle they must give the same corners as an ellipse 8 wide and 12 high.
  DrawObjectShape(0, ShapeCode::RoundedBox, &rect, 3 * 8192, 7 * 8192, polygon);
  drawn = Pixels();
  Clear();
  win::RoundRect(dc_, 5, 5, 50, 50, 8, 12);
  EXPECT_EQ(Pixels(), drawn);
}

}  // namespace
}  // namespace store

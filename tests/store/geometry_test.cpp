/*
 * Tests the store's coordinate arithmetic, rectangle operations, angle conversion and grid
 * functions with small worked values. The grid functions read their pitch and on/off switch from
 * the shared settings, so the base fixture resets these around each test. Two derived fixtures
 * build on it: one adds the object table for snap offsets of stored shapes, the other a memory
 * bitmap on which grid dots can be counted. Both run the base set-up first and the base tear-down
 * last.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace {

using store::Point;
using store::Rect;

// The settings outlive a test, so a GridSize changed in one would otherwise alter the results of
// the next.
class GeometryTest : public testing::Test {
 protected:
  void SetUp() override { shell::ResetSettingsToDefaults(); }
  void TearDown() override { shell::ResetSettingsToDefaults(); }
};

TEST_F(GeometryTest, FixedCoordRoundsHalfUp) {
  struct Case { int32_t in; int16_t out; };
  // One unit is 8192, so 4096 is exactly one half. Halves go towards the larger value: 0.5 gives
  // 1, -0.5 gives 0, and only just beyond it does -4097 give -1.
  for (Case c : {Case{4096, 1}, Case{4095, 0}, Case{-4096, 0}, Case{-4097, -1},
                 Case{8192 * 5, 5}, Case{-8192 * 5, -5}}) {
    EXPECT_EQ(store::FixedCoordToInt(c.in), c.out) << c.in;
  }
  EXPECT_EQ(store::IntToFixedCoord(-3), -3 * 8192);
}

TEST_F(GeometryTest, QuarterUnitsRoundOnlyPositiveValues) {
  struct Case { int16_t in, out; };
  // Four quarters make a unit. A positive value gets 2 added before the division, so 6 gives 8 / 4
  // = 2; a negative one is just truncated, so -7 gives -1.
  for (Case c : {Case{6, 2}, Case{5, 1}, Case{7, 2}, Case{4, 1}, Case{-6, -1}, Case{-7, -1},
                 Case{0, 0}}) {
    EXPECT_EQ(store::QuarterUnitsToInt(c.in), c.out) << c.in;
  }
  EXPECT_EQ(store::IntToQuarterUnits(12), 48);
  // 0x4000 times 4 is 0x10000, whose low 16 bits are 0.
  EXPECT_EQ(store::IntToQuarterUnits(0x4000), 0);  // kept in 16 bits
}

TEST_F(GeometryTest, FixedMultiplyTruncatesTowardZeroExceptForOneHalf) {
  // The scale has 16 fraction bits, so 0x8000 is one half. That exact scale is handled by a shift,
  // which takes -1.5 to -2, while the general path takes it to -1.
  EXPECT_EQ(store::FixedMultiply(0x8000, -3), -2);   // the shift rounds down
  EXPECT_EQ(store::FixedMultiply(0x8001, -3), -1);   // truncated toward zero
  EXPECT_EQ(store::FixedMultiply(0x10000, -7), -7);
  EXPECT_EQ(store::FixedMultiply(0x20000, 21), 42);
  EXPECT_EQ(store::FixedMultiply(0x18000, 3), 4);
  EXPECT_EQ(store::FixedMultiply(-0x18000, 3), -4);
  EXPECT_EQ(store::FixedMultiply(0x30000, 1 << 20), 3 << 20);
  // 4 times -2^30 is -2^32, which leaves nothing in the low 32 bits.
  EXPECT_EQ(store::FixedMultiply(0x10000 * 4, INT32_MIN / 2), 0);  // low 32 bits
}

TEST_F(GeometryTest, FixedRatio) {
  // The denominator comes first: this is 1 / 2. The next line is -1 / 3, where -65536 / 3 is
  // truncated to -21845.
  EXPECT_EQ(store::FixedRatio(2, 1), 0x8000);
  EXPECT_EQ(store::FixedRatio(3, -1), -21845);
  EXPECT_EQ(store::FixedRatio(1, 3), 0x30000);
  // No ratio without a denominator: 1.0 leaves what it scales unchanged.
  EXPECT_EQ(store::FixedRatio(0, 5), store::kScaleOne);
  EXPECT_EQ(store::FixedRatio(0, 0), store::kScaleOne);
}

TEST_F(GeometryTest, RectangleOperations) {
  // Rect lists top, left, bottom, right, so b lies to the right of a and they touch at h 10. The
  // shared edge counts as an intersection of width 0.
  Rect a{0, 0, 10, 10}, b{0, 10, 10, 20}, out{};
  EXPECT_EQ(store::IntersectRects(&a, &b, &out), 1);  // only an edge shared
  EXPECT_EQ(out.left, 10);
  EXPECT_EQ(out.right, 10);
  Rect far{0, 11, 10, 20};
  // Old values are put in first to show that a failed intersection clears the output.
  out = Rect{1, 2, 3, 4};
  EXPECT_EQ(store::IntersectRects(&a, &far, &out), 0);
  Rect allZero{0, 0, 0, 0};
  EXPECT_TRUE(store::RectsAreEqual(&out, &allZero));
  Rect c{5, 5, 15, 15};
  EXPECT_EQ(store::IntersectRects(&a, &c, &a), 1);  // out may be an input
  Rect expected{5, 5, 10, 10};
  EXPECT_TRUE(store::RectsAreEqual(&a, &expected));

  Rect u{};
  Rect empty{100, 100, 100, 100};
  store::UniteRects(&c, &empty, &u);  // an empty rectangle still counts
  Rect united{5, 5, 100, 100};
  EXPECT_TRUE(store::RectsAreEqual(&u, &united));

  Rect inset{0, 0, 10, 20};
  // The horizontal inset comes first. The height would still run from 2 to 18, but a width of 0
  // clears all four sides.
  store::InsetRectSides(&inset, 10, 2);  // width exactly 0
  Rect zeros{0, 0, 0, 0};
  EXPECT_TRUE(store::RectsAreEqual(&inset, &zeros));
  Rect grow{10, 10, 20, 20};
  // Negative insets enlarge: 2 on the left and right, 3 at the top and bottom.
  store::InsetRectSides(&grow, -2, -3);
  Rect grown{7, 8, 23, 22};
  EXPECT_TRUE(store::RectsAreEqual(&grow, &grown));

  Rect r{10, 20, 30, 40};  // top, left, bottom, right
  // Top and left edges belong to the rectangle, bottom and right edges do not: 29, 39 is inside,
  // while v 30 or h 40 is outside.
  Point inside[] = {{10, 20}, {29, 39}};
  Point outside[] = {{30, 20}, {10, 40}, {9, 25}};
  for (Point p : inside) EXPECT_EQ(store::RectContainsPoint(&p, &r), 1);
  for (Point p : outside) EXPECT_EQ(store::RectContainsPoint(&p, &r), 0);

  // Each side is 65535 long, which 16 bits would hold as -1 and so make the rectangle look empty.
  Rect huge{-32768, -32768, 32767, 32767};
  EXPECT_EQ(store::RectIsEmpty(&huge), 0);  // no 16-bit overflow
  Rect flat{5, 0, 5, 10};
  EXPECT_EQ(store::RectIsEmpty(&flat), 1);

  win::RECT w{};
  store::RectToWindowsRect(&w, &r);
  EXPECT_EQ(w.left, 20);
  EXPECT_EQ(w.top, 10);
  EXPECT_EQ(w.right, 40);
  EXPECT_EQ(w.bottom, 30);
  Rect back{};
  store::RectFromWindowsRect(&back, &w);
  EXPECT_TRUE(store::RectsAreEqual(&back, &r));

  // The horizontal shift comes first, so left goes from 20 to 25 and top from 10 to 5.
  store::MoveRectBy(&back, 5, -5);
  Rect moved{5, 25, 25, 45};
  EXPECT_TRUE(store::RectsAreEqual(&back, &moved));
  // Takes left, top, right, bottom, unlike the member order of Rect.
  store::SetRectCorners(&back, 1, 2, 3, 4);
  Rect set{2, 1, 4, 3};
  EXPECT_TRUE(store::RectsAreEqual(&back, &set));
}

TEST_F(GeometryTest, PointToAngleFoldsTheLowerHalf) {
  Rect r{0, 0, 100, 200};  // centre (v 50, h 100)
  struct Case { Point p; int16_t angle; };
  // 0 is to the right of the centre and 180 to the left. Points mirrored above and below it, such
  // as v 25 and v 75, give the same angle, so the result cannot tell the halves apart.
  for (Case c : {Case{{50, 150}, 0}, Case{{50, 50}, 180}, Case{{90, 100}, 90},
                 Case{{10, 100}, 90}, Case{{25, 150}, 13}, Case{{75, 150}, 13}}) {
    int16_t angle = -1;
    store::PointToAngle(&r, c.p, &angle);
    EXPECT_EQ(angle, c.angle) << c.p.v << "," << c.p.h;
  }
}

TEST_F(GeometryTest, PointToAngleOnAZeroWidthRectangleDoesNotDivide) {
  // The centre is v 50, h 10. The first point is straight above it, the second level with it on
  // the right.
  Rect line{0, 10, 100, 10};
  int16_t angle = -1;
  store::PointToAngle(&line, Point{20, 10}, &angle);
  EXPECT_EQ(angle, 90);
  store::PointToAngle(&line, Point{50, 30}, &angle);
  EXPECT_EQ(angle, 0);
}

TEST_F(GeometryTest, AngleToPointCoversTheWholeCircle) {
  Rect r{0, 0, 100, 200};
  struct Case { int16_t angle; int16_t x, y; };
  // With y growing downwards, 90 is the bottom of the ellipse and 270 the top, so angles run
  // clockwise on the screen.
  for (Case c : {Case{0, 200, 50}, Case{90, 100, 100}, Case{180, 0, 50}, Case{270, 100, 0}}) {
    win::POINT p{};
    store::AngleToPoint(&r, c.angle, &p);
    EXPECT_NEAR(p.x, c.x, 1) << c.angle;
    EXPECT_NEAR(p.y, c.y, 1) << c.angle;
  }
}

TEST_F(GeometryTest, RoundToGridGoesHalfwayUp) {
  shell::GetDocumentSettings().GridSize = 10;  // pitch 40
  struct Case { int16_t in, out; };
  // The pitch is four times GridSize. Halfway values go to the larger multiple: 20 gives 40, but
  // -20 gives 0 and -60 gives -40.
  for (Case c : {Case{20, 40}, Case{19, 0}, Case{-20, 0}, Case{-21, -40}, Case{0, 0},
                 Case{60, 80}, Case{-60, -40}, Case{-61, -80}}) {
    int16_t out[2] = {};
    store::RoundToGrid(out, c.in, 0);
    EXPECT_EQ(out[0], c.out) << c.in;
  }
}

TEST_F(GeometryTest, GridWithoutAUsablePitchKeepsValues) {
  // A pitch of zero or less has no multiples to round to, so both values must come through
  // unchanged.
  for (int16_t size : {int16_t{0}, int16_t{-3}}) {
    shell::GetDocumentSettings().GridSize = size;
    int16_t out[2] = {};
    store::RoundToGrid(out, 21, -59);
    EXPECT_EQ(out[0], 21);
    EXPECT_EQ(out[1], -59);
  }
}

TEST_F(GeometryTest, SnapToGridFollowsObjectGrid) {
  shell::GetDocumentSettings().GridSize = 10;
  int16_t pair[2] = {21, 59};
  shell::GetUserSettings().ObjectGrid = 0;
  store::SnapToGrid(pair, 21, 59);
  EXPECT_EQ(pair[0], 21);
  EXPECT_EQ(pair[1], 59);
  shell::GetUserSettings().ObjectGrid = 1;
  store::SnapToGrid(pair, 21, 59);
  // With the switch on, both values lie nearest to 40: 21 is 19 below it and 59 is 19 above.
  EXPECT_EQ(pair[0], 40);
  EXPECT_EQ(pair[1], 40);
}

}  // namespace

namespace {

// The handle layer is started before the object table and the id bitmap; tear-down releases the
// last two in reverse. A failed ASSERT in SetUp keeps the test body from running.
class GridSnapOffsetTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    store::InitHandleLayer();
    ASSERT_EQ(store::CreateObjectTable(), 1);
    ASSERT_EQ(store::InitFreeIdBitmap(), 1);
    shell::GetDocumentSettings().GridSize = 10;  // pitch 40
    shell::GetUserSettings().ObjectGrid = 1;
  }
  void TearDown() override {
    store::ResetFreeIdBitmap();
    store::DestroyObjectTable();
    GeometryTest::TearDown();
  }
  // Sets only the kind and the shape. A test that needs geometry or an outline must store it
  // itself.
  static store::ObjectId Node(uint16_t shape) {
    store::ObjectId id = store::NewObjectId();
    store::SetObjectField(id, store::ObjectField::Kind, 4);
    store::SetObjectField(id, store::ObjectField::Shape, shape);
    return id;
  }
};

TEST_F(GridSnapOffsetTest, BoxCornerOffsetFromTheNearestGridPoint) {
  store::ObjectId box = Node(store::ShapeCode::Box);
  store::ObjectGeometry g{};
  // Centre 100, 100 with width 50 and height 30, so the left edge is 100 - 25 = 75 and the top is
  // 100 - 15 = 85.
  store::MakeGeometry(&g, store::IntToFixedCoord(100), store::IntToFixedCoord(100),
                      store::IntToFixedCoord(50), store::IntToFixedCoord(30));
  store::WriteShapeGeometry(box, &g);
  Rect r{};
  store::GetObjectGeometryRect(box, &r);
  ASSERT_EQ(r.left, 75);
  ASSERT_EQ(r.top, 85);
  int16_t dh = 0, dv = 0;
  store::GetGridSnapOffset(&dh, &dv, box);
  // The offset is the corner minus its nearest grid point, hence negative when the corner rounds
  // up.
  EXPECT_EQ(dh, -5);  // 75 rounds to 80
  EXPECT_EQ(dv, 5);   // 85 rounds to 80

  shell::GetUserSettings().ObjectGrid = 0;
  dh = dv = 0;
  store::GetGridSnapOffset(&dh, &dv, box);
  EXPECT_EQ(dh, 0);
  EXPECT_EQ(dv, 0);
}

TEST_F(GridSnapOffsetTest, PolygonUsesItsOutlineBounds) {
  store::ObjectId polygon = Node(store::ShapeCode::Polygon);
  // Nonzero markers distinguish outputs left untouched from outputs set to 0.
  int16_t dh = 7, dv = 7;
  store::GetGridSnapOffset(&dh, &dv, polygon);  // no outline yet: nothing written
  EXPECT_EQ(dh, 7);
  EXPECT_EQ(dv, 7);

  // size 10, bounds top 41, left 13, bottom 90, right 60, no points
  const uint8_t bytes[10] = {10, 0, 41, 0, 13, 0, 90, 0, 60, 0};
  store::BlockHandle outline = store::AllocHandle(sizeof bytes);
  std::memcpy(store::GetHandleData(outline), bytes, sizeof bytes);
  // The field holds the block's handle as an integer, not a pointer to the bytes.
  store::SetObjectField(polygon, store::ObjectField::OutlinePoints,
                        static_cast<int32_t>(outline));
  store::GetGridSnapOffset(&dh, &dv, polygon);
  // Left 13 rounds to 0 and leaves 13; top 41 rounds to 40 and leaves 1.
  EXPECT_EQ(dh, 13);
  EXPECT_EQ(dv, 1);

  store::ObjectId connector = Node(store::ShapeCode::StraightConnector);
  dh = dv = 3;
  store::GetGridSnapOffset(&dh, &dv, connector);
  EXPECT_EQ(dh, 3);
  EXPECT_EQ(dv, 3);
}

}  // namespace

namespace {

// A 100 x 100 white colour bitmap in a memory DC, one unit a pixel.
class GridDotsTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    dc_ = win::CreateCompatibleDC(0);
    // The depth is given explicitly because a new memory DC starts with a one-pixel monochrome
    // bitmap.
    bitmap_ = win::CreateBitmap(100, 100, 1, 32, nullptr);
    old_ = win::SelectObject(dc_, bitmap_);
    win::RECT all{0, 0, 100, 100};
    win::HBRUSH white = win::CreateSolidBrush(win::RGB(255, 255, 255));
    win::FillRect(dc_, &all, white);
    win::DeleteObject(white);
  }
  void TearDown() override {
    // The first bitmap goes back in before the deletion, since GDI does not delete a bitmap still
    // selected into a DC.
    win::SelectObject(dc_, old_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
    GeometryTest::TearDown();
  }
  // Scans the whole bitmap for black pixels, so dots drawn outside the requested area are counted
  // too.
  int Dots() {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (win::GetPixel(dc_, x, y) == 0) ++n;
    return n;
  }
  win::HDC dc_ = 0;
  win::HBITMAP bitmap_ = 0;
  win::HGDIOBJ old_ = 0;
};

TEST_F(GridDotsTest, DotsAtEveryGridPointOfTheRectangle) {
  shell::GetDocumentSettings().GridSize = 10;  // every 40 units
  win::RECT area{5, 0, 99, 90};
  store::DrawGridDots(dc_, &area);
  EXPECT_EQ(win::GetPixel(dc_, 40, 40), 0u);
  EXPECT_EQ(win::GetPixel(dc_, 80, 80), 0u);
  EXPECT_EQ(win::GetPixel(dc_, 41, 40), win::RGB(255, 255, 255));
  EXPECT_EQ(Dots(), 9);  // h 0, 40, 80 (5 rounds to 0) by v 0, 40, 80
}

TEST_F(GridDotsTest, NothingWhenTheDotsWouldLieTooClose) {
  shell::GetDocumentSettings().GridSize = 1;  // 4 pixels apart, threshold 5
  win::RECT area{0, 0, 99, 99};
  store::DrawGridDots(dc_, &area);
  EXPECT_EQ(Dots(), 0);
  // A pitch of 0 gives no step to advance by, so this must also draw nothing.
  shell::GetDocumentSettings().GridSize = 0;
  store::DrawGridDots(dc_, &area);
  EXPECT_EQ(Dots(), 0);
}

}  // namespace

// Plane geometry of connectors: slopes, intersections, clipping by shape,
// end snapping and line objects from clicked points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/connector_geometry.h"
#include "platform/user/message_box.h"
#include "tests/engine/connector_fixture.h"

namespace engine {
namespace {

using namespace testing_support;
namespace ShapeCode = store::ShapeCode;

// Exact whole units in the floating-point work's own scale.
RoutePoint Q(double x, double y) {
  return {static_cast<store::FixedCoord>(x * 8191), static_cast<store::FixedCoord>(y * 8191)};
}
int Unit(store::FixedCoord v) { return store::FixedCoordToInt(v); }

TEST(ConnectorSlope, SignsFlagsAndTheVerticalMarker) {
  struct Case {
    RoutePoint a, b;
    double value;
    int horizontal, steep;
  } cases[] = {
      {Q(0, 0), Q(10, 5), 0.5, 0, 0},
      {Q(0, 0), Q(-10, 5), -0.5, 0, 0},
      {Q(0, 0), Q(10, -5), -0.5, 0, 0},
      {Q(0, 0), Q(0, 7), kVerticalSlope, 0, 1},
      {Q(0, 0), Q(0, -7), -kVerticalSlope, 0, 1},
      {Q(0, 0), Q(9, 0), 0.0, 1, 0},
      {Q(0, 0), {8, 20 * 8191}, 20.0 * 8191 / 8, 0, 1},
  };
  for (const Case& c : cases) {
    Segment s;
    MakeSegment(&s, c.a, c.b);
    Slope slope = SegmentSlope(s);
    EXPECT_NEAR(slope.value, c.value, std::fabs(c.value) * 1e-6) << c.b.x << "," << c.b.y;
    EXPECT_EQ(slope.horizontal, c.horizontal);
    EXPECT_EQ(slope.steep, c.steep);
  }
}

TEST(ConnectorIntersection, LinesAndBoundedSegments) {
  struct Case {
    RoutePoint a0, a1, b0, b1;
    int lines, segments;
    int x, y;
  } cases[] = {
      // Parallel segments never meet.
      {Q(0, 0), Q(10, 10), Q(0, 5), Q(10, 15), 0, 0, 0, 0},
      // A vertical and a horizontal segment meet at the exact corner.
      {Q(10, 0), Q(10, 20), Q(0, 20), Q(10, 20), 1, 1, 10, 20},
      // 2.5 units rounds to 3.
      {Q(0, -10), Q(0, 10), Q(-1, 0), Q(1, 5), 1, 1, 0, 3},
      // The lines cross outside the second segment.
      {Q(0, 0), Q(0, 10), Q(5, 0), Q(15, 10), 1, 0, 0, -5},
      // Both general.
      {Q(0, 0), Q(10, 10), Q(0, 10), Q(10, 0), 1, 1, 5, 5},
  };
  for (const Case& c : cases) {
    Segment a, b;
    MakeSegment(&a, c.a0, c.a1);
    MakeSegment(&b, c.b0, c.b1);
    RoutePoint p{-1, -1};
    ASSERT_EQ(IntersectLines(a, b, &p), c.lines);
    if (c.lines) {
      EXPECT_EQ(Unit(p.x), c.x);
      EXPECT_EQ(Unit(p.y), c.y);
    }
    EXPECT_EQ(SegmentsIntersect(a, b, &p), c.segments);
  }
  // An end coordinate lies in the box, inclusive, either order.
  Segment s;
  MakeSegment(&s, Q(10, 20), Q(0, 0));
  EXPECT_EQ(PointInSegmentBox(Q(10, 0), s), 1);
  EXPECT_EQ(PointInSegmentBox(Q(10.6, 0), s), 0);
}

TEST(ConnectorIntersection, OutOfRangeCrossingsCountAsNone) {
  // Nearly parallel lines whose crossing lies far beyond any coordinate.
  Segment a, b;
  MakeSegment(&a, {0, 0}, {1 << 30, 1});
  MakeSegment(&b, {0, 8191}, {1 << 30, 8193});
  RoutePoint p{7, 7};
  EXPECT_EQ(IntersectLines(a, b, &p), 0);
  EXPECT_EQ(p.x, 7);
}

TEST(ConnectorDistances, DistanceAngleAndPointBeforeEnd) {
  EXPECT_EQ(PointDistance(P(0, 0), P(30, 40)), U(50));
  Segment s;
  MakeSegment(&s, P(0, 0), P(10, -10));  // up and to the right on the page
  EXPECT_DOUBLE_EQ(SegmentAngle(s), 45.0);
  RoutePoint before;
  PointBeforeEnd(&before, P(0, 0), P(0, 100), U(18));
  EXPECT_EQ(before.x, 0);
  EXPECT_EQ(before.y, U(82));
  double r1 = 0, r2 = 0;
  EXPECT_EQ(SolveQuadratic(1, 0, 1, &r1, &r2), 0) << "no real roots";
}

class ClipTest : public ConnectorPage {};

TEST_F(ClipTest, ClipsByShape) {
  // A box straight to the right: half width plus half thickness.
  ObjectId box = Node(ShapeCode::Box, 100, 100, 40, 20, U(4));
  RoutePoint inner = P(100, 100), outer = P(300, 100);
  ASSERT_EQ(ClipToOutline(&outer, &inner, box, 1), 1);
  EXPECT_EQ(Unit(inner.x), 122);
  EXPECT_EQ(Unit(inner.y), 100);
  // Upward from a rounded box and a picture: their rectangles, with half
  // the standard thickness (2 units) at least.
  for (uint16_t shape : {ShapeCode::RoundedBox, ShapeCode::Picture}) {
    ObjectId n = Node(shape, 100, 100, 40, 20);
    RoutePoint in = P(100, 100), out = P(100, 0);
    ASSERT_EQ(ClipToOutline(&out, &in, n, 1), 1);
    EXPECT_EQ(Unit(in.y), 89);
  }
  // An ellipse 3 units wide gives the inner point.
  Segment toRight;
  MakeSegment(&toRight, P(100, 100), P(300, 100));
  RoutePoint kept{};
  EXPECT_EQ(ClipLineToEllipse(toRight, {U(100), U(100), U(50), U(3)}, &kept, 1), 1);
  EXPECT_EQ(kept.x, U(100));
  // An ellipse 40 by 20 with the thickness added to each axis.
  ObjectId ellipse = Node(ShapeCode::Ellipse, 100, 100, 40, 20, U(2));
  inner = P(100, 100);
  outer = P(300, 100);
  ASSERT_EQ(ClipToOutline(&outer, &inner, ellipse, 1), 1);
  EXPECT_EQ(Unit(inner.x), 121);
  inner = P(100, 100);
  outer = P(100, 300);
  ASSERT_EQ(ClipToOutline(&outer, &inner, ellipse, 1), 1);
  EXPECT_EQ(Unit(inner.y), 111);
  // A connector has no outline.
  ObjectId connector = Connector(ShapeCode::StraightConnector, {P(0, 0), P(1, 1)});
  inner = P(5, 5);
  EXPECT_EQ(ClipToOutline(&outer, &inner, connector, 1), 0);
  EXPECT_EQ(inner.x, U(5));
}

TEST_F(ClipTest, ConcavePolygonTakesTheCrossingNearestItsCentre) {
  // A U open at the top: the segment from the bottom bar upward leaves the
  // outline first at the bar, then crosses the arm tops.
  ObjectId u = PolygonNode({P(0, 0), P(30, 0), P(30, 100), P(70, 100), P(70, 0), P(100, 0),
                            P(100, 120), P(0, 120), P(0, 0)});
  RoutePoint inner = P(50, 110), outer = P(50, -50);
  ASSERT_EQ(ClipToOutline(&outer, &inner, u, 1), 1);
  EXPECT_EQ(Unit(inner.y), 100);
  // A segment that never meets an edge leaves the point alone.
  inner = P(50, 50);
  outer = P(50, 60);
  EXPECT_EQ(ClipToOutline(&outer, &inner, u, 1), 0);
  EXPECT_EQ(inner.y, U(50));
}

TEST_F(ClipTest, ALineBesideAnEllipseMissesIt) {
  ObjectId ellipse = Node(ShapeCode::Ellipse, 50, 100, 20, 20);
  for (RoutePoint outer : {P(100, 0), P(0, 50)}) {
    RoutePoint inner = P(0, 0);
    EXPECT_EQ(ClipToOutline(&outer, &inner, ellipse, 0), 0);
    EXPECT_EQ(inner.x, 0);
    EXPECT_EQ(inner.y, 0);
  }
}

TEST_F(ClipTest, SnappingTheEndsOfANewConnector) {
  ObjectId left = Node(ShapeCode::Box, 100, 100, 40, 40);
  ObjectId right = Node(ShapeCode::Box, 300, 100, 40, 40);
  // Start from the centre of the box under the point, or (destination bit)
  // from the point itself.
  RoutePoint start = P(90, 110);
  EXPECT_EQ(SnapStartToNode(1, 0, &start, P(300, 100), 0, page_), left);
  EXPECT_EQ(start.x, U(121)) << "rounded to whole units";
  EXPECT_EQ(start.y, U(100));
  start = P(90, 110);
  EXPECT_EQ(SnapStartToNode(1, kClipDestination, &start, P(300, 110), 0, page_), left);
  EXPECT_EQ(Unit(start.x), 121);
  EXPECT_EQ(Unit(start.y), 110);
  // Excluded, disabled, or nothing under the point: the start stays.
  start = P(90, 110);
  EXPECT_EQ(SnapStartToNode(1, 0, &start, P(300, 100), left, page_), 0u);
  EXPECT_EQ(SnapStartToNode(0, 0, &start, P(300, 100), 0, page_), 0u);
  RoutePoint nowhere = P(600, 600);
  EXPECT_EQ(SnapStartToNode(1, 0, &nowhere, P(300, 100), 0, page_), 0u);
  EXPECT_EQ(start.x, U(90));
  // The end: from the end object's centre, or (source bit) from the end.
  RoutePoint end = P(310, 90);
  SnapEndToNode(1, 0, P(100, 100), &end, right, page_);
  EXPECT_EQ(Unit(end.x), 279);
  EXPECT_EQ(Unit(end.y), 100);
  end = P(310, 90);
  SnapEndToNode(1, kClipSource, P(100, 90), &end, right, page_);
  EXPECT_EQ(Unit(end.x), 279);
  EXPECT_EQ(Unit(end.y), 90);
  // A previous point inside the end object changes nothing.
  end = P(310, 90);
  SnapEndToNode(1, 0, P(295, 100), &end, right, page_);
  EXPECT_EQ(end.x, U(310));
}

TEST_F(ClipTest, RectanglesFromCentreAndSize) {
  store::Rect r;
  RectFromCenterSize(&r, U(100), U(50), U(41), U(20));
  EXPECT_EQ(r.left, 80);  // 79.5 rounds up
  EXPECT_EQ(r.right, 121);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.bottom, 60);
}

TEST_F(ClipTest, LineObjectsFromTrackedPoints) {
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  size_t boxes = win::MessageBoxLog().size();
  const win::POINT single[] = {{10, 10}, {10, 10}};
  EXPECT_EQ(CreateLineFromPoints(page_, single, 2), 0u);
  ASSERT_EQ(win::MessageBoxLog().size(), boxes + 1);
  EXPECT_EQ(win::MessageBoxLog().back().text, "Polygon removed; fewer than 3 vertices.");
  EXPECT_EQ(store::GetFirstChild(nodes_), 0u);

  const win::POINT clicked[] = {{10, 10}, {10, 10}, {110, 60}, {110, 60}, {50, 90}};
  ObjectId line = CreateLineFromPoints(page_, clicked, 5);
  ASSERT_NE(line, 0u);
  EXPECT_EQ(store::GetObjectField(line, ObjectField::Shape), ShapeCode::Polyline);
  EXPECT_EQ(store::GetDataBlockSize(store::GetPointListHandle(line)) / 8, 3u);
  EXPECT_EQ(store::GetObjectField(line, ObjectField::CenterX), U(60));
  EXPECT_EQ(store::GetObjectField(line, ObjectField::Width), U(100));
  EXPECT_EQ(store::GetObjectField(line, ObjectField::Height), U(80));
  // Until the mouse entry lands the tools see a cancelled entry.
  EXPECT_EQ(CreateLineObject(page_, 1), 0u);
}

TEST_F(ClipTest, PictureObjects) {
  ObjectId n = Node(ShapeCode::Box, 0, 0, 10, 10);
  MakePictureObject(n, 0x12345);
  EXPECT_EQ(store::GetObjectField(n, ObjectField::Shape), ShapeCode::Picture);
  EXPECT_EQ(store::GetObjectField(n, ObjectField::Picture), 0x12345);
}

}  // namespace
}  // namespace engine

// Connector drawing: sharp and rounded corners, arc and space bridges,
// heads pulled back from the ends, the quarter arcs of curved connectors,
// bounds with room for the heads, and erasing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/arrowheads.h"
#include "engine/connector_drawing.h"
#include "engine/connector_geometry.h"
#include "engine/drawing_resources.h"
#include "engine/line_hit.h"
#include "engine/rendering.h"
#include "platform/gdi/gdi_bitmap.h"
#include "tests/engine/connector_fixture.h"
#include "tests/engine/metafile_records.h"

namespace engine {
namespace {

using namespace testing_support;
namespace ShapeCode = store::ShapeCode;

constexpr int32_t kRounded = static_cast<int32_t>(kRoundedCornersBit);

bool Has(const std::vector<std::string>& records, const std::string& record) {
  return std::find(records.begin(), records.end(), record) != records.end();
}

class ConnectorDrawingTest : public ConnectorPage {
 protected:
  std::vector<std::string> PaintPage() {
    return RecordDrawing([&](win::HDC dc) {
      shell::SetDrawingContext(dc);
      shell::SetUpdateRect(store::Rect{0, 0, 1000, 1000});
      ForgetPenAndBrush();
      PaintObject(page_);
      shell::SetDrawingContext(0);
    });
  }
  ObjectId Horizontal(double y, double x0, double x1) {
    return Connector(ShapeCode::StraightConnector, {P(x0, y), P(x1, y)});
  }
};

TEST_F(ConnectorDrawingTest, CornersSharpRoundedAndTooSmall) {
  // Radius bits without bit 31: sharp corners.
  Connector(ShapeCode::StraightConnector, {P(20, 20), P(120, 20), P(120, 120)});
  ObjectId sharp = Connector(ShapeCode::StraightConnector, {P(20, 220), P(120, 220), P(120, 320)});
  store::SetObjectField(sharp, ObjectField::Curvature, U(30));
  // Radius 30 cut to half the 40-unit second segment: a corner circle of 20.
  ObjectId round = Connector(ShapeCode::StraightConnector, {P(200, 20), P(300, 20), P(300, 60)});
  store::SetObjectField(round, ObjectField::Curvature, kRounded | U(30));
  // Half the 14-unit first segment is 7: straight from A to B.
  ObjectId small = Connector(ShapeCode::StraightConnector, {P(400, 20), P(414, 20), P(414, 100)});
  store::SetObjectField(small, ObjectField::Curvature, kRounded | U(30));
  // Two points with a radius: one straight piece.
  ObjectId two = Connector(ShapeCode::StraightConnector, {P(500, 20), P(600, 20)});
  store::SetObjectField(two, ObjectField::Curvature, kRounded | U(30));
  std::vector<std::string> r = PaintPage();
  EXPECT_TRUE(Has(r, "0213 220 120")) << "the sharp corner's first piece ends at the vertex";
  // The rounded corner: the arc of the circle centred (280, 40), from B
  // (300, 40) counter-clockwise to A (280, 20), between the pieces.
  EXPECT_TRUE(Has(r, "0817 20 280 40 300 60 300 20 260"));
  EXPECT_TRUE(Has(r, "0213 20 280"));
  EXPECT_TRUE(Has(r, "0214 40 300"));
  // The small corner: a straight line from (407, 20) to (414, 27).
  EXPECT_TRUE(Has(r, "0214 20 407"));
  EXPECT_TRUE(Has(r, "0213 27 414"));
  EXPECT_TRUE(Has(r, "0213 20 600"));
  ExpectGoldenLines(DrawingRecords(r), "connector_corners_records.txt");
}

TEST_F(ConnectorDrawingTest, BridgesOverOtherConnectorsCrossings) {
  // Arc style: crossings 10 apart make one hop.
  ObjectId arc = Connector(ShapeCode::StraightConnector, {P(500, 0), P(500, 200)}, kBridgeArc);
  Horizontal(100, 450, 550);
  Horizontal(110, 450, 550);
  Horizontal(150, 400, 500);  // ends on the piece: no bridge
  // Space style: one gap from 12 above the first to 12 below the second.
  Connector(ShapeCode::StraightConnector, {P(700, 0), P(700, 200)}, kBridgeSpace);
  Horizontal(100, 650, 750);
  Horizontal(110, 650, 750);
  // Its own horizontal piece makes no bridge; neither does a 45-degree one.
  Connector(ShapeCode::StraightConnector,
            {P(300, 300), P(300, 400), P(350, 400), P(350, 350), P(250, 350)}, kBridgeArc);
  Connector(ShapeCode::StraightConnector, {P(800, 300), P(900, 400)}, kBridgeArc);
  Horizontal(350, 780, 920);
  std::vector<std::string> r = PaintPage();
  // The hop: down to 18 before the first crossing, the upper quarter around
  // it from its side point, a line 18 to the right, the lower quarter around
  // the second, then on down.
  EXPECT_TRUE(Has(r, "0214 0 500"));
  EXPECT_TRUE(Has(r, "0213 82 500"));
  EXPECT_TRUE(Has(r, "0817 82 500 100 518 118 518 82 482"));
  EXPECT_TRUE(Has(r, "0214 100 518"));
  EXPECT_TRUE(Has(r, "0213 110 518"));
  EXPECT_TRUE(Has(r, "0817 110 518 128 500 128 518 92 482"));
  EXPECT_TRUE(Has(r, "0214 128 500"));
  EXPECT_TRUE(Has(r, "0213 200 500"));
  // The gap.
  EXPECT_TRUE(Has(r, "0213 88 700"));
  EXPECT_TRUE(Has(r, "0214 122 700"));
  // No bridge at all on the other two.
  EXPECT_TRUE(Has(r, "0213 400 300"));
  EXPECT_TRUE(Has(r, "0213 400 900"));
  size_t arcs = static_cast<size_t>(std::count_if(r.begin(), r.end(), [](const std::string& s) {
    return s.rfind("0817", 0) == 0;
  }));
  EXPECT_EQ(arcs, 2u);
  ExpectGoldenLines(DrawingRecords(r), "connector_bridges_records.txt");

  // A hop whose lower half would pass the piece's end ends with a line from
  // its side point to the end.
  store::SetObjectField(arc, ObjectField::ConnectorPoints,
                        static_cast<int32_t>(Points({P(500, 0), P(500, 105)})));
  r = PaintPage();
  EXPECT_TRUE(Has(r, "0214 100 518"));
  EXPECT_TRUE(Has(r, "0213 105 500"));
}

TEST_F(ConnectorDrawingTest, OutlinesFrameTheCornersAndSkipTheHeads) {
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(20, 20), P(120, 20), P(120, 120)});
  store::SetObjectField(c, ObjectField::Curvature, kRounded | U(20));
  store::SetObjectField(c, ObjectField::HeadAtDestination, 1);
  std::vector<std::string> r = DrawingRecords(RecordDrawing([&](win::HDC dc) {
    shell::SetDrawingContext(dc);
    DrawConnectorShape(c, 1);
    shell::SetDrawingContext(0);
  }));
  EXPECT_EQ(r, (std::vector<std::string>{"0214 20 100", "0213 20 120", "0213 40 120",  // the corner
                                          "0214 20 20", "0213 20 100",                 // to A
                                          "0214 40 120", "0213 112 120"}));            // to the base
}

TEST_F(ConnectorDrawingTest, TheCrossingTableOfAPaintingPass) {
  ObjectId down = Connector(ShapeCode::StraightConnector, {P(50, 0), P(50, 100)});
  Horizontal(70, 0, 100);
  Horizontal(30, 0, 100);
  Horizontal(30, 200, 300);  // beside the piece
  RoutePoint* list = nullptr;
  int32_t count = -1;
  EXPECT_EQ(FindCrossings(&list, &count, down, P(50, 0), P(50, 100)), 0) << "no table yet";
  const store::Rect painted{0, 0, 1000, 1000};
  EXPECT_EQ(BuildCrossingTable(down, &painted), 0);
  ASSERT_EQ(FindCrossings(&list, &count, down, P(50, 0), P(50, 100)), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(store::FixedCoordToInt(list[0].y), 30);
  EXPECT_EQ(store::FixedCoordToInt(list[1].y), 70);
  FreeCrossingList(list);
  EXPECT_EQ(FreeCrossingTable(), 1);
  EXPECT_EQ(FindCrossings(&list, &count, down, P(50, 0), P(50, 100)), 0);
  EXPECT_EQ(CompareCrossingPoints(P(0, 1), P(5, 2)), -1);
  EXPECT_EQ(CompareCrossingRows(P(9, 2), P(0, 2)), 0);
}

TEST_F(ConnectorDrawingTest, RubberBandSegments) {
  std::vector<std::string> r = RecordDrawing([&](win::HDC dc) {
    shell::SetActivePageContext(dc);
    const win::POINT from{10, 10}, to{50, 60};
    DrawRubberBand(from, from, &to);                  // the first segment only
    DrawRubberBand(from, {30, 10}, nullptr);          // no last point
    shell::SetActivePageContext(0);
  });
  EXPECT_EQ(r, (std::vector<std::string>{"0214 10 10", "0213 60 50", "0214 10 10", "0213 10 30"}));
}

TEST_F(ConnectorDrawingTest, HopsBeyondTheBoundsAreNotCulled) {
  // Without heads the bounds hug the vertical route; the hop reaches 18
  // units to its right, into a paint rectangle the bounds miss.
  ObjectId arc = Connector(ShapeCode::StraightConnector, {P(500, 0), P(500, 200)}, kBridgeArc);
  store::SetObjectField(arc, ObjectField::HeadWidth, 0);
  store::SetObjectField(arc, ObjectField::HeadLength, 0);
  UpdateConnectorBounds(arc);
  Horizontal(100, 450, 550);
  std::vector<std::string> r = RecordDrawing([&](win::HDC dc) {
    shell::SetDrawingContext(dc);
    shell::SetUpdateRect(store::Rect{0, 512, 300, 600});
    PaintObject(page_);
    shell::SetDrawingContext(0);
  });
  EXPECT_TRUE(Has(r, "0817 82 500 100 518 118 518 82 482"));
}

TEST_F(ConnectorDrawingTest, HeadsPullBothEndsBack) {
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(20, 300), P(120, 300)});
  store::SetObjectField(c, ObjectField::HeadAtSource, 1);
  store::SetObjectField(c, ObjectField::HeadAtDestination, 5);  // twice as long
  std::vector<std::string> r = PaintPage();
  EXPECT_TRUE(Has(r, "0214 300 28"));
  EXPECT_TRUE(Has(r, "0213 300 104"));
  // The source head points left from its base, the destination head right.
  EXPECT_TRUE(Has(r, "0324 3 28 296 28 304 20 300"));
  EXPECT_TRUE(Has(r, "0214 300 104"));
  EXPECT_TRUE(Has(r, "0213 300 120"));
  // A head longer than the connector makes the line run beyond its start.
  store::SetObjectField(c, ObjectField::HeadLength, 60);
  store::SetObjectField(c, ObjectField::HeadAtSource, 0);
  r = PaintPage();
  EXPECT_TRUE(Has(r, "0213 300 0"));
}

TEST(ArcGeometry, TheQuarterTouchingTheCorner) {
  struct Case {
    uint16_t shape;
    RoutePoint p0, p2;
    store::Rect rect;  // top, left, bottom, right
    int16_t start;
  } cases[] = {
      {22, P(0, 100), P(100, 0), {-100, -100, 100, 100}, 90},
      {22, P(0, 0), P(100, 100), {0, -100, 200, 100}, 0},
      {22, P(100, 100), P(0, 0), {-100, 0, 100, 200}, 180},
      {22, P(100, 0), P(0, 100), {0, 0, 200, 200}, 270},
      {21, P(0, 100), P(100, 0), {0, 0, 200, 200}, 270},
      {21, P(0, 0), P(100, 100), {-100, 0, 100, 200}, 180},
      {21, P(100, 100), P(0, 0), {0, -100, 200, 100}, 0},
      {21, P(300, 300), P(200, 400), {200, 100, 400, 300}, 90},
  };
  store::ResetObjectStore();
  for (const Case& c : cases) {
    ObjectId connector = store::CreateChildObject(1, store::kInsertLast);
    store::SetObjectField(connector, ObjectField::Shape, c.shape);
    // The corner at its standard place.
    const RoutePoint k = c.shape == 22 ? RoutePoint{c.p2.x, c.p0.y} : RoutePoint{c.p0.x, c.p2.y};
    const RoutePoint points[3] = {c.p0, k, c.p2};
    store::Rect rect{};
    int16_t start = -1, sweep = 0;
    EXPECT_EQ(GetArcGeometry(connector, &rect, &start, &sweep, points), 1);
    EXPECT_EQ(rect.left, c.rect.left) << c.shape << " start " << c.start;
    EXPECT_EQ(rect.top, c.rect.top) << c.shape << " start " << c.start;
    EXPECT_EQ(rect.right, c.rect.right) << c.shape << " start " << c.start;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.shape << " start " << c.start;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(sweep, 90);
  }
  // Coordinates far apart: twice the distance is clamped, not wrapped.
  ObjectId wide = store::CreateChildObject(1, store::kInsertLast);
  store::SetObjectField(wide, ObjectField::Shape, 22);
  const RoutePoint far[3] = {P(-30000, 0), P(30000, 0), P(30000, 30000)};
  store::Rect rect{};
  int16_t start = 0, sweep = 0;
  GetArcGeometry(wide, &rect, &start, &sweep, far);
  EXPECT_EQ(rect.left, -32768);
  EXPECT_EQ(rect.right, 30000);
}

TEST_F(ConnectorDrawingTest, CurvedConnectorsDrawTheirQuarterAndHeads) {
  ObjectId side = Connector(ShapeCode::CurvedSideConnector, {P(0, 100), P(100, 100), P(100, 0)});
  ObjectId top = Connector(ShapeCode::CurvedTopConnector, {P(300, 300), P(300, 400), P(200, 400)});
  store::SetObjectField(top, ObjectField::HeadAtDestination, 1);
  Connector(ShapeCode::CurvedSideConnector, {P(400, 300), P(400, 300), P(400, 400)});
  std::vector<std::string> r = PaintPage();
  // Shape 22: the lower right quarter of the ellipse centred (0, 0), from
  // (100, 0) to (0, 100).
  EXPECT_TRUE(Has(r, "0817 0 100 100 0 100 100 -100 -100"));
  // The head shortens the arc's end: the rectangle follows its base (208,
  // 400), the head points left into the end.
  EXPECT_TRUE(Has(r, "0817 300 300 400 208 400 300 200 116"));
  EXPECT_TRUE(Has(r, "0324 3 208 396 208 404 200 400"));
  // Ends sharing an x: a rectangle of zero width, drawn as a line.
  EXPECT_TRUE(Has(r, "0214 300 400"));
  EXPECT_TRUE(Has(r, "0213 400 400"));
  ExpectGoldenLines(DrawingRecords(r), "connector_arcs_records.txt");
  // Nothing to draw without a route.
  store::SetObjectField(side, ObjectField::ConnectorPoints, 0);
  EXPECT_EQ(TraceArcConnector(side, DrawArcPiece, nullptr, SkipConnectorHead, nullptr), 1);
  EXPECT_EQ(TraceRoutedConnector(side, DrawStraightPiece, nullptr, SkipConnectorHead, nullptr,
                                 FrameCorner, nullptr),
            0);
}

TEST_F(ConnectorDrawingTest, BoundsLeaveRoomForTheHeads) {
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(100, 50), P(300, 50), P(300, 150)});
  store::SetObjectField(c, ObjectField::HeadAtSource, 0);
  store::SetObjectField(c, ObjectField::HeadAtDestination, 23);  // length x3: 24
  store::SetObjectField(c, ObjectField::HeadWidth, 10);
  ASSERT_EQ(UpdateConnectorBounds(c), 1);
  EXPECT_EQ(store::GetObjectField(c, ObjectField::CenterX), U(200));
  EXPECT_EQ(store::GetObjectField(c, ObjectField::CenterY), U(100));
  EXPECT_EQ(store::GetObjectField(c, ObjectField::Width), U(200 + 48));
  EXPECT_EQ(store::GetObjectField(c, ObjectField::Height), U(100 + 48));
  // Heads from a file far larger than the page: the bounds are clamped to
  // the 16-bit rectangle instead of wrapping.
  store::SetObjectField(c, ObjectField::HeadLength, 60000);
  UpdateConnectorBounds(c);
  EXPECT_EQ(store::GetObjectField(c, ObjectField::Width), U(32767 + 32768));
  RoutePoint label;
  GetConnectorLabelPoint(c, &label);
  EXPECT_EQ(label.x, store::GetObjectField(c, ObjectField::CenterX));
}

TEST_F(ConnectorDrawingTest, LongRoutesFromFilesAreDrawnWithoutOverrun) {
  std::vector<RoutePoint> route;
  for (int i = 0; i < 80; ++i) route.push_back(P(10 + 5 * i, i % 2 ? 10 : 20));
  ObjectId c = Connector(ShapeCode::StraightConnector, route);
  store::SetObjectField(c, ObjectField::Curvature, kRounded | U(10));
  std::vector<std::string> r = PaintPage();
  EXPECT_TRUE(Has(r, "0213 10 405")) << "the plain walk reaches the last point";
}

// Routes, heads and curvatures as a hostile file may give them: painting,
// bounds and hit tests stay within their ranges (the sanitizers watch).
TEST_F(ConnectorDrawingTest, HostileRoutesAndHeadsStayInRange) {
  const store::FixedCoord far = 0x7FFFFFF0;
  const std::vector<std::vector<RoutePoint>> routes = {
      {{-far, -far}, {far, -far}, {far, far}, {-far, far}},
      {{0, 0}},
      {{0, 0}, {0, 0}, {0, 0}},
      {{far, 0}, {-far, 1}, {far, 2}, {-far, 3}},
  };
  for (uint16_t shape : {ShapeCode::StraightConnector, ShapeCode::CurvedTopConnector,
                         ShapeCode::CurvedSideConnector})
    for (const std::vector<RoutePoint>& route : routes) {
      ObjectId c = Connector(shape, route, kBridgeArc | kBridgeSpace);
      store::SetObjectField(c, ObjectField::Curvature, static_cast<int32_t>(0xFFFFFFFFu));
      store::SetObjectField(c, ObjectField::HeadAtSource, 23);
      store::SetObjectField(c, ObjectField::HeadAtDestination, 200);
      store::SetObjectField(c, ObjectField::HeadLength, 0xFFFF);
      store::SetObjectField(c, ObjectField::HeadWidth, 0xFFFF);
      UpdateConnectorBounds(c);
      PointOnPath(c, 10, 10);
    }
  Horizontal(5, -30000, 30000);
  std::vector<std::string> r = PaintPage();
  EXPECT_FALSE(r.empty());
}

TEST_F(ConnectorDrawingTest, EraseObjectRestoresTheBackground) {
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(20, 20), P(120, 20), P(120, 120)});
  store::SetObjectField(c, ObjectField::Curvature, kRounded | U(20));
  store::SetObjectField(c, ObjectField::HeadAtSource, 2);
  store::SetObjectField(c, ObjectField::HeadAtDestination, 1);
  store::SetObjectField(c, ObjectField::Fill, 1);
  store::SetObjectField(c, ObjectField::Thickness, U(3));
  store::SetObjectField(c, ObjectField::Color, static_cast<int32_t>(0x0C0C0000u));
  win::HDC memory = win::CreateCompatibleDC(0);
  win::HBITMAP bitmap = win::CreateBitmap(200, 200, 1, 24, nullptr);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  win::PatBlt(memory, 0, 0, 200, 200, win::WHITENESS);
  shell::SetDrawingContext(memory);
  shell::SetUpdateRect(store::Rect{0, 0, 200, 200});
  ForgetPenAndBrush();
  PaintObject(page_);
  auto inked = [&] {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) n += win::GetPixel(memory, x, y) != win::RGB(255, 255, 255);
    return n;
  };
  EXPECT_GT(inked(), 200);
  EraseObject(c);
  EXPECT_EQ(inked(), 0);
  shell::SetDrawingContext(0);
  win::SelectObject(memory, old);
  win::DeleteObject(bitmap);
  win::DeleteDC(memory);
}

}  // namespace
}  // namespace engine

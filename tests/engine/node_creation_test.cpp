// The geometry of new polygons: regular corners against points worked out
// by hand, the side count read from the settings kept in range, and the
// bounds and clean-up of typed vertices.
#include <gtest/gtest.h>

#include <vector>

#include "engine/node_creation.h"
#include "engine/shape_primitives.h"
#include "shell/settings_values.h"

namespace {

using store::RoutePoint;

// Corners writes the side count and turn straight into the live document settings, since
// RegularPolygonPoints is not given them as arguments. The copy taken in SetUp and put back in
// TearDown keeps those values from reaching later tests.
class RegularPolygonTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = shell::GetDocumentSettings(); }
  void TearDown() override { shell::GetDocumentSettings() = saved; }
  std::vector<RoutePoint> Corners(int16_t sides, int16_t vertex) {
    shell::GetDocumentSettings().RegPolySides = sides;
    shell::GetDocumentSettings().RegPolyVertex = vertex;
    // The count is known only after the call, so the list starts at the largest size and is cut to
    // n afterwards.
    std::vector<RoutePoint> p(engine::kMaxPolygonSides);
    int16_t n = 0;
    engine::RegularPolygonPoints(0x00140000, &n, p.data(), 0);  // 160 units across
    p.resize(static_cast<size_t>(n));
    return p;
  }
  shell::DocumentSettings saved{};
};

TEST_F(RegularPolygonTest, CornersLieOnTheCircleFromTheTopOrTurnedByHalfASide) {
  // Radius 80 units = 655360; cos 30 = 0.866..., cos 45 = 0.7071...
  struct Case {
    int16_t sides, vertex;
    std::vector<RoutePoint> expected;
  } cases[] = {
      {3, 0, {{0, -655360}, {567558, 327680}, {-567558, 327680}}},
      {4, 0, {{0, -655360}, {655360, 0}, {0, 655360}, {-655360, 0}}},  // a diamond
      {4, 1, {{463409, -463409}, {463409, 463409}, {-463409, 463409}, {-463409, -463409}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sides << " sides, vertex " << c.vertex);
    const std::vector<RoutePoint> got = Corners(c.sides, c.vertex);
    // This has to stop the test on a mismatch, because the loop below indexes the expected list
    // with the positions of the other.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // One step is 1/8192 unit, which leaves room for rounding of the sines and cosines.
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1) << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1) << i;
    }
  }
}

TEST_F(RegularPolygonTest, ASideCountOutOfRangeInTheSettingsMakesATriangle) {
  // 0 would divide by zero and more than 60 overrun the point list.
  for (int16_t sides : {int16_t{0}, int16_t{-4}, int16_t{2}, int16_t{61}, int16_t{1000}})
    EXPECT_EQ(Corners(sides, 0).size(), 3u) << sides;
  // 60 is the last count accepted, so the limit itself must not fall back to a triangle.
  EXPECT_EQ(Corners(60, 0).size(), 60u);
}

TEST(PolygonVertices, RepeatedClicksAreDroppedAndAFlatPolygonKeepsAnExtent) {
  // The second, fourth and fifth clicks repeat the one before them and go. The last equals the
  // first but follows {50, 10}, so it stays: six become three.
  win::POINT clicks[] = {{10, 10}, {10, 10}, {50, 10}, {50, 10}, {50, 10}, {10, 10}};
  int16_t n = 6;
  engine::RemoveDuplicatePoints(&n, clicks);
  ASSERT_EQ(n, 3) << "only repeats of the point before go";
  EXPECT_EQ(clicks[1].x, 50);
  EXPECT_EQ(clicks[2].x, 10);

  RoutePoint fixed[3];
  engine::PointsToFixed(n, clicks, fixed);
  EXPECT_EQ(fixed[1].x, 50 * 8192);
  EXPECT_EQ(fixed[1].y, 10 * 8192);
  store::FixedCoord w = 0, h = 0, cx = 0, cy = 0;
  // x runs from 10 to 50, giving width 40 and centre 30. Every y is 10, so the height would be 0.
  engine::ComputePointListBounds(n, fixed, &w, &h, &cx, &cy);
  EXPECT_EQ(w, 40 * 8192);
  EXPECT_EQ(h, 1) << "a zero extent becomes 1/8192 unit";
  EXPECT_EQ(cx, 30 * 8192);
  EXPECT_EQ(cy, 10 * 8192);
}

}  // namespace

// The routes of branches and joins shaped after their base arrow, and the
// right angles put back around a bend that followed a shared bend.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "idef0/branch_join.h"
#include "idef0/shared_vertices.h"

namespace {

using store::RoutePoint;

// Whole points.
struct P {
  int x, y;
  bool operator==(const P&) const = default;
};
// Lets a failed comparison of two routes print as (x, y) pairs instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const P& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// Route coordinates per whole point: 8192 to a page unit, four page units to a point.
constexpr int kPoint = 32768;

std::vector<RoutePoint> Fixed(const std::vector<P>& points) {
  std::vector<RoutePoint> out;
  for (const P& p : points) out.push_back({p.x * kPoint, p.y * kPoint});
  return out;
}
// The division drops what is left below a whole point, towards zero: a coordinate one unit short
// of 40 points reads as 39.
std::vector<P> Points(const std::vector<RoutePoint>& route) {
  std::vector<P> out;
  for (const RoutePoint& p : route) out.push_back({p.x / kPoint, p.y / kPoint});
  return out;
}

TEST(BranchShapes, ABranchFollowsTheBasePathThenRunsParallelToItsEnd) {
  // A straight base is left at half the shorter of its own length and the distance to the end
  // along it: an end at 40 turns at 20, an end at 150 turns at 50, half of 100. With bends, the
  // last corner slides to line up with the end, so the Z keeps its bend at x 50 and drops its last
  // piece from y 100 to 150.
  struct Case {
    const char* what;
    std::vector<P> base;
    P end;
    std::vector<P> route;
  } cases[] = {
      {"straight, end beside the middle", {{0, 0}, {100, 0}}, {40, 50}, {{0, 0}, {20, 0}, {20, 50}, {40, 50}}},
      {"straight, end past it", {{0, 0}, {100, 0}}, {150, 50}, {{0, 0}, {50, 0}, {50, 50}, {150, 50}}},
      {"vertical, end beside it", {{0, 0}, {0, 100}}, {60, 40}, {{0, 0}, {0, 20}, {60, 20}, {60, 40}}},
      {"one bend, end beyond the bend", {{0, 0}, {100, 0}, {100, 100}}, {150, 100}, {{0, 0}, {150, 0}, {150, 100}}},
      {"Z, end below the last piece", {{0, 0}, {50, 0}, {50, 100}, {200, 100}}, {200, 150},
       {{0, 0}, {50, 0}, {50, 150}, {200, 150}}},
      {"collinear points merged first", {{0, 0}, {30, 0}, {100, 0}}, {150, 50},
       {{0, 0}, {50, 0}, {50, 50}, {150, 50}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Points(idef0::ShapeBranchRoute(Fixed(c.base), {c.end.x * kPoint, c.end.y * kPoint})), c.route)
        << c.what;
  // Coordinates off whole points are snapped before the shape is taken.
  const std::vector<RoutePoint> off{{100, -200}, {100 * kPoint + 300, 0}};
  // The end lies 100 units short of 40 points, which would read back as 39 had it not been
  // snapped.
  EXPECT_EQ(Points(idef0::ShapeBranchRoute(off, {40 * kPoint - 100, 50 * kPoint})),
            (std::vector<P>{{0, 0}, {20, 0}, {20, 50}, {40, 50}}));
  // A single point has no piece to take a direction from, so no route comes back.
  EXPECT_TRUE(idef0::ShapeBranchRoute(Fixed({{0, 0}}), {0, 0}).empty());
}

TEST(BranchShapes, AJoinRepeatsTheBasePiecesUntilOneMeetsTheBasePath) {
  // Each base piece is repeated from the new start. In the Z row, (-100, 0) goes 50 right to (-50,
  // 0), 100 down to (-50, 100), then 150 right to (100, 100), which lies on the base's last piece;
  // from there the route runs on to the base's end.
  struct Case {
    const char* what;
    std::vector<P> base;
    P start;
    std::vector<P> route;  // empty: no shape, routed afresh
    P meeting;
  } cases[] = {
      {"straight", {{0, 0}, {100, 0}}, {0, 50}, {{0, 50}, {50, 50}, {50, 0}, {100, 0}}, {}},
      {"vertical", {{0, 0}, {0, 100}}, {50, 0}, {{50, 0}, {50, 50}, {0, 50}, {0, 100}}, {}},
      {"one bend, met on the second piece", {{0, 0}, {100, 0}, {100, 100}}, {0, 50},
       {{0, 50}, {100, 50}, {100, 100}}, {100, 50}},
      {"Z, met on the last piece", {{0, 0}, {50, 0}, {50, 100}, {200, 100}}, {-100, 0},
       {{-100, 0}, {-50, 0}, {-50, 100}, {200, 100}}, {100, 100}},
      {"never meeting", {{0, 0}, {100, 0}, {100, 100}}, {0, -300}, {}, {}},
  };
  for (const Case& c : cases) {
    RoutePoint meeting{};
    const std::vector<RoutePoint> route =
        idef0::ShapeJoinRoute(Fixed(c.base), {c.start.x * kPoint, c.start.y * kPoint}, &meeting);
    EXPECT_EQ(Points(route), c.route) << c.what;
    // The straight rows leave the meeting point blank in the table, so it is compared only for
    // bases with a bend that gave a route.
    if (c.base.size() > 2 && !c.route.empty()) {
      EXPECT_EQ(Points({meeting})[0], c.meeting) << c.what;
    }
  }
}

// The member's bend i moved from `before` to the place already stored at i.
TEST(SharedBends, RightAnglesComeBackAroundAMovedBendAndTheEndsStay) {
  struct Case {
    const char* what;
    std::vector<P> points;  // with the moved bend in place
    int16_t vertex;
    // The moved bend leaves slanted segments, so which of them ran level or upright is read from
    // this old place.
    P before;
    std::vector<P> straightened;
  } cases[] = {
      {"one bend, the shorter last segment keeps its direction", {{0, 0}, {80, 20}, {100, 50}}, 1, {100, 0},
       {{0, 0}, {100, 0}, {100, 50}}},
      {"one bend, the longer last segment: the first keeps its direction", {{0, 0}, {20, 45}, {100, 30}}, 1,
       {0, 30}, {{0, 0}, {0, 30}, {100, 30}}},
      {"first bend after a horizontal start", {{0, 0}, {80, 20}, {90, 100}, {150, 100}}, 1, {90, 0},
       {{0, 0}, {80, 0}, {80, 100}, {150, 100}}},
      {"middle bend: both neighbours follow", {{0, 0}, {50, 0}, {60, 70}, {100, 50}, {100, 100}}, 2, {50, 50},
       {{0, 0}, {60, 0}, {60, 70}, {100, 70}, {100, 100}}},
      {"last bend keeps the end's line", {{0, 0}, {50, 0}, {60, 70}, {100, 50}}, 2, {50, 50},
       {{0, 0}, {60, 0}, {60, 50}, {100, 50}}},
  };
  for (const Case& c : cases) {
    std::vector<RoutePoint> p = Fixed(c.points);
    // Works in place on a fixed number of points. In the middle bend row, (60, 70) stays put while
    // its neighbours take over its x and y, becoming (60, 0) and (100, 70).
    idef0::StraightenAroundVertex(static_cast<int16_t>(p.size()), p.data(), c.vertex,
                                  {c.before.x * kPoint, c.before.y * kPoint});
    EXPECT_EQ(Points(p), c.straightened) << c.what;
  }
}

}  // namespace

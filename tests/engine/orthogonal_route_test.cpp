// Orthogonal routes of locked connectors: the repair after each kind of
// edit, the merging of collinear points and the handle's size.
#include <gtest/gtest.h>

#include <random>

#include "engine/orthogonal_route.h"
#include "tests/engine/connector_fixture.h"

namespace engine {
namespace {

using namespace testing_support;
namespace ShapeCode = store::ShapeCode;

// The tests rely on two effects: without kLocked a route is left untouched, and without kClipped
// its ends are first moved to the centres of the joined nodes.
constexpr int32_t kLocked = 0x08, kClipped = 0x03;

using Path = std::vector<RoutePoint>;

class OrthogonalTest : public ConnectorPage {
 protected:
  // Each call makes a new connector, so no case sees the route of an earlier one. The answer 1 is
  // expected even when the route is left as it was; 0 is kept for a connector without a route. The
  // previous point is where the edited vertex or end stood before the edit, and is null for cases
  // that pass none.
  Path Straighten(const Path& route, int16_t kind, int16_t handle, const RoutePoint* previous,
                   int32_t flags = kLocked | kClipped) {
    ObjectId c = Connector(ShapeCode::StraightConnector, route, flags);
    EXPECT_EQ(StraightenConnectorRoute(c, kind, handle, previous), 1);
    return Route(c);
  }
};

// Exact comparison in fixed-point steps, so a vertex that is off by 1/8192 unit counts as
// different.
bool Same(const Path& a, const Path& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

std::string Show(const Path& r) {
  std::string s;
  for (const RoutePoint& p : r)
    s += "(" + std::to_string(p.x / 8192.0) + "," + std::to_string(p.y / 8192.0) + ")";
  return s;
}

TEST_F(OrthogonalTest, RepairsByKindOfEdit) {
  // The old position tells which way the first segment ran. From (0, 0), wasBelow makes it
  // vertical, so the dragged vertex goes to (0, 100); wasRight makes it horizontal, giving (100,
  // 0). With farBelow the segment to (60, 50) spans 5 by 150 and counts as vertical, so the vertex
  // goes to (0, 50); measured from the new end it would span 60 by 50 and count as horizontal.
  const RoutePoint wasBelow = P(0, 100), wasRight = P(100, 0), farBelow = P(55, 200);
  struct Case {
    const char* what;
    Path route;
    int16_t kind, handle;
    const RoutePoint* previous;
    Path expected;
  } cases[] = {
      {"middle vertex dragged, first segment was vertical",
       {P(0, 0), P(70, 30), P(100, 100)}, 1, 2, &wasBelow, {P(0, 0), P(0, 100), P(100, 100)}},
      {"middle vertex dragged, first segment was horizontal",
       {P(0, 0), P(70, 30), P(100, 100)}, 1, 2, &wasRight, {P(0, 0), P(100, 0), P(100, 100)}},
      {"a handle naming an end only merges",
       {P(0, 0), P(70, 30), P(100, 100)}, 1, 4, &wasRight, {P(0, 0), P(70, 30), P(100, 100)}},
      {"a handle past the route only merges",
       {P(0, 0), P(70, 30), P(100, 100)}, 2, 9, nullptr, {P(0, 0), P(70, 30), P(100, 100)}},
      {"an inserted vertex follows its nearer neighbour",
       {P(0, 0), P(40, 5), P(100, 0), P(100, 100)}, 2, 1, nullptr, {P(0, 0), P(100, 0), P(100, 100)}},
      {"rebuilt: a tall first segment becomes vertical",
       {P(0, 0), P(10, 100), P(200, 100)}, 4, 0, nullptr, {P(0, 0), P(0, 100), P(200, 100)}},
      {"rebuilt: 45 degrees counts as horizontal",
       {P(0, 0), P(50, 50), P(100, 60)}, 4, 0, nullptr, {P(0, 0), P(100, 0), P(100, 60)}},
      {"rebuilt: the last slanted segment moves the vertex before the end",
       {P(0, 0), P(0, 50), P(100, 120)}, 4, 0, nullptr, {P(0, 0), P(0, 120), P(100, 120)}},
      {"rebuilt and merged: the handle shrinks",
       {P(0, 0), P(0, 50), P(3, 100), P(100, 100)}, 3, 0, nullptr, {P(0, 0), P(0, 100), P(100, 100)}},
      {"an end moved: the first segment measured from its previous place",
       {P(0, 0), P(60, 50), P(100, 50)}, 5, 0, &farBelow, {P(0, 0), P(0, 50), P(100, 50)}},
      {"already orthogonal after snapping: collinear points stay",
       {P(0, 0), P(0, 50.3), P(0.2, 100)}, 4, 0, nullptr, {P(0, 0), P(0, 50), P(0, 100)}},
      {"an unknown kind only merges",
       {P(0, 0), P(0, 50), P(10, 100), P(100, 100)}, 9, 0, nullptr, {P(0, 0), P(10, 100), P(100, 100)}},
  };
  for (const Case& c : cases) {
    Path out = Straighten(c.route, c.kind, c.handle, c.previous);
    EXPECT_TRUE(Same(out, c.expected)) << c.what << ": " << Show(out);
  }
}

TEST_F(OrthogonalTest, WhatIsLeftAlone) {
  // The 0.3 is there to show snapping: a route that was only snapped would already differ from
  // this one.
  const Path slanted = {P(0.3, 0), P(70, 30), P(100, 100)};
  // Unlocked, curved and two-point routes: not even snapped.
  EXPECT_TRUE(Same(Straighten(slanted, 4, 0, nullptr, kClipped), slanted));
  ObjectId curved = Connector(ShapeCode::CurvedTopConnector, slanted, kLocked);
  EXPECT_EQ(StraightenConnectorRoute(curved, 4, 0, nullptr), 1);
  EXPECT_TRUE(Same(Route(curved), slanted));
  const Path two = {P(0.3, 0), P(70, 30)};
  EXPECT_TRUE(Same(Straighten(two, 4, 0, nullptr), two));
  // No route at all.
  ObjectId bare = Connector(ShapeCode::StraightConnector, {}, kLocked);
  // With the points field cleared there is nothing to repair, and this is the one case that must
  // answer 0.
  store::SetObjectField(bare, ObjectField::ConnectorPoints, 0);
  EXPECT_EQ(StraightenConnectorRoute(bare, 4, 0, nullptr), 0);
}

TEST_F(OrthogonalTest, UnclippedEndsGoToTheCentresFirst) {
  // The nodes are 10 wide, so the route starts and stops on their edges at x 15 and 205. Once the
  // ends are at the centres, x 10 and 210, the middle vertex at (10, 120) already makes both
  // segments straight and stays put.
  ObjectId a = Node(ShapeCode::Box, 10, 20, 10, 10), b = Node(ShapeCode::Box, 210, 120, 10, 10);
  ObjectId c = Connector(ShapeCode::StraightConnector, {P(15, 20), P(10, 120), P(205, 120)}, kLocked, a, b);
  StraightenConnectorRoute(c, 4, 0, nullptr);
  EXPECT_TRUE(Same(Route(c), (Path{P(10, 20), P(10, 120), P(210, 120)}))) << Show(Route(c));
}

TEST(MergeCollinear, DropsPointsBetweenSegmentsOfOneClass) {
  // The path goes down to 100 and back to 50. Both segments are vertical, whatever their
  // direction, so the turning point is dropped and the end at 50 moves into its slot.
  Path r = {P(0, 0), P(0, 100), P(0, 50)};
  int32_t n = 3;
  EXPECT_EQ(MergeCollinearPoints(&n, r.data()), 2);
  EXPECT_EQ(r[1].y, U(50));
  // Horizontal and vertical alternate here, so no vertex lies between two segments of one class.
  Path zigzag = {P(0, 0), P(10, 0), P(10, 10), P(20, 10)};
  n = 4;
  EXPECT_EQ(MergeCollinearPoints(&n, zigzag.data()), 4);
}

// Random locked, orthogonal routes edited in every way: the repair leaves
// them orthogonal, never moves the ends and never adds points.
TEST_F(OrthogonalTest, EditedRoutesStayOrthogonalWithTheirEnds) {
  // The fixed seed repeats the same draws on each run, so the trial number in a failure message
  // leads back to the same route.
  std::mt19937 random(1234);
  // Whole units from 0 to 499, which snapping leaves unchanged; the exact comparison of the ends
  // below depends on that.
  auto coordinate = [&] { return static_cast<double>(random() % 500); };
  for (int trial = 0; trial < 400; ++trial) {
    // Three to ten points. At least one inner vertex is needed, or the n - 2 used as a divisor
    // below would be 0.
    const int n = 3 + static_cast<int>(random() % 8);
    Path route{P(coordinate(), coordinate())};
    for (int i = 1; i < n; ++i) {
      RoutePoint last = route.back();
      // Alternate horizontal and vertical pieces.
      route.push_back(i % 2 ? RoutePoint{U(coordinate()), last.y} : RoutePoint{last.x, U(coordinate())});
    }
    const int16_t kind = static_cast<int16_t>(1 + random() % 7);
    int16_t handle = 0;
    RoutePoint previous{};
    Path edited = route;
    if (kind == 1) {
      const int k = 1 + static_cast<int>(random() % (n - 2));
      // Even handles name vertices, twice their index, and k runs from 1 to n - 2 so that neither
      // end is dragged.
      handle = static_cast<int16_t>(2 * k);
      previous = edited[k];
      edited[k] = P(coordinate(), coordinate());
    } else if (kind == 2) {
      const int k = static_cast<int>(random() % (n - 1));
      // Odd handles name the piece between vertices k and k + 1. The new vertex goes in at index k
      // + 1; with k = 0 the handle is 1.
      handle = static_cast<int16_t>(2 * k + 1);
      edited.insert(edited.begin() + k + 1, P(coordinate(), coordinate()));
    } else if (kind == 3) {
      // Only an inner vertex is erased, so the ends survive. A route of three points is left with
      // two.
      edited.erase(edited.begin() + 1 + static_cast<int>(random() % (n - 2)));
    } else {
      // The old place of the first point has to be saved before it is overwritten, as the repair
      // judges the first segment from it.
      previous = edited[0];
      edited[0] = P(coordinate(), coordinate());
    }
    Path out = Straighten(edited, kind, handle, &previous);
    const std::string where = "trial " + std::to_string(trial) + " kind " + std::to_string(kind) +
                              " " + Show(edited) + " -> " + Show(out);
    // Stops the test here, because front and back below must not be called on an empty route.
    ASSERT_GE(out.size(), 2u) << where;
    EXPECT_LE(out.size(), edited.size()) << where;
    // Two points left after a deletion are a single piece, slanted or not.
    if (out.size() >= 3) {
      EXPECT_EQ(IsRouteOrthogonal(static_cast<int32_t>(out.size()), out.data()), 1) << where;
    }
    // The ends are compared with the edited route, not the original, since the last branch moves
    // the first point on purpose.
    EXPECT_TRUE(out.front().x == edited.front().x && out.front().y == edited.front().y) << where;
    EXPECT_TRUE(out.back().x == edited.back().x && out.back().y == edited.back().y) << where;
  }
}

}  // namespace
}  // namespace engine

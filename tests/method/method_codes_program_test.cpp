// Method codes, box sides and port nodes on the running program's pages.
#include <gtest/gtest.h>

#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "store/engine_interface.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;
using store::ObjectId;

// Page units, as the boxes are placed.
constexpr store::FixedCoord P(int units) { return units * 8192; }

TEST_F(MethodProgramTest, CodesLiveOnNodesAndKeepTheNetBit) {
  const ObjectId box = AddBox(300, 300);
  const uint32_t netBit = api::GetNetNodeId(box) & 1u;
  EXPECT_EQ(method::SetMethodObjectCode(box, method::kCodeActivityBox), 0);
  EXPECT_EQ(method::GetMethodObjectCode(box), method::kCodeActivityBox);
  EXPECT_EQ(api::GetNetNodeId(box) & 1u, netBit);
  EXPECT_EQ(method::IsActivityBox(box), 1);

  const ObjectId region = Part(box, 300, 300, method::kRegionPort);
  EXPECT_EQ(method::GetMethodObjectCode(region), 0);
  EXPECT_EQ(method::SetMethodObjectCode(page, 101), store::ObjectKind::Page);
  EXPECT_EQ(method::GetMethodObjectCode(0), 0);
}

TEST_F(MethodProgramTest, NearestSideTiesGoToTopThenLeftThenBottom) {
  // A box 100 x 60 about (300, 300): top 270, left 250, bottom 330, right 350.
  const ObjectId box = AddBox(300, 300);
  struct Case {
    int x, y, side;
  } cases[] = {
      {300, 260, 1}, {240, 300, 2}, {300, 340, 3}, {360, 300, 4},
      {250, 270, 1},  // top and left corner
      {260, 300, 2},  // left and... only left nearest
      {250, 330, 2},  // left and bottom corner
      {350, 330, 3},  // bottom and right corner
      {350, 270, 1},  // top and right corner
      {300, 300, 1},  // centre: top and bottom equal, left and right farther
  };
  for (const Case& c : cases)
    EXPECT_EQ(method::NearestBoxSide(P(c.x), P(c.y), box), c.side) << c.x << "," << c.y;
}

TEST_F(MethodProgramTest, EntrySideFollowsPortNodesAndStopsOnALoop) {
  const ObjectId box = CodedBox(page, 500, 300, method::kCodeActivityBox);
  const ObjectId topPort = Part(box, 500, 272, method::kRegionPort);
  const ObjectId from = AddBox(500, 100, 20, 20);
  const ObjectId direct = Arrow(from, topPort);
  EXPECT_EQ(method::GetArrowEntrySide(direct), method::kSideTop);

  // An arrow into a port node is followed through the arrow it stands for.
  const ObjectId portNode = AddBox(200, 500, 20, 20);
  const ObjectId start = AddBox(100, 500, 20, 20);
  const ObjectId chained = Arrow(start, portNode);
  api::SetObjectRepId(portNode, box);
  api::SetNodeOwnedId(portNode, direct);
  EXPECT_EQ(method::GetArrowEntrySide(chained), method::kSideTop);

  // Two port nodes standing for each other's arrows, as a damaged file can
  // have them: the walk ends.
  const ObjectId a = AddBox(100, 700, 20, 20), b = AddBox(300, 700, 20, 20);
  const ObjectId c = AddBox(100, 800, 20, 20), d = AddBox(300, 800, 20, 20);
  const ObjectId ab = Arrow(a, b), cd = Arrow(c, d);
  api::SetObjectRepId(b, a);
  api::SetNodeOwnedId(b, cd);
  api::SetObjectRepId(d, c);
  api::SetNodeOwnedId(d, ab);
  EXPECT_EQ(method::GetArrowEntrySide(ab), method::kSideRight);
}

TEST_F(MethodProgramTest, PortNodeOwnsTheArrowAndStandsOnTheMatchingEdge) {
  const ObjectId box = CodedBox(page, 400, 300, method::kCodeActivityBox, 100, 60);
  const ObjectId outPort = Part(box, 450, 290, method::kRegionPort);  // right side
  const ObjectId inPort = Part(box, 380, 270, method::kRegionPort);   // top side
  const ObjectId sink = AddBox(700, 290, 20, 20), spring = AddBox(380, 100, 20, 20);
  const ObjectId leaving = Arrow(outPort, sink), entering = Arrow(spring, inPort);

  const ObjectId child = NewPage("A1");
  const ObjectId outNode = engine::testing::AddBoxToPage(child, 10, 10, 20, 20);
  const ObjectId inNode = engine::testing::AddBoxToPage(child, 10, 10, 20, 20);
  method::SetupPortNode(outNode, box, leaving);
  method::SetupPortNode(inNode, box, entering);
  EXPECT_EQ(api::GetNodeOwnedId(outNode), leaving);
  EXPECT_EQ(method::ReadRepId(outNode), box);
  EXPECT_EQ(api::GetPortNodeOwnedEnd(outNode), 1);  // the arrow leaves the box
  EXPECT_EQ(api::GetPortNodeOwnedEnd(inNode), 0);
  EXPECT_EQ(api::HasStandardLook(outNode), 1);
  // What each port node stands for lies at the arrow's other end.
  EXPECT_EQ(method::GetPortArrowFarEnd(outNode), sink);
  EXPECT_EQ(method::GetPortArrowFarEnd(inNode), spring);

  // The engine places port nodes by its own rules; a twin port node moved
  // to the expected point shows where the node must end.
  store::FixedCoord pageWidth = 0, pageHeight = 0;
  api::GetObjectSize(child, &pageWidth, &pageHeight);
  auto expectAt = [&](ObjectId node, int64_t x, int64_t y) {
    const ObjectId twin = engine::testing::AddBoxToPage(child, 10, 10, 20, 20);
    method::SetupPortNode(twin, box, api::GetNodeOwnedId(node));
    api::MoveObjectTo(twin, static_cast<store::FixedCoord>(x), static_cast<store::FixedCoord>(y));
    store::FixedCoord nx = 0, ny = 0, tx = 0, ty = 0;
    api::GetObjectCenter(node, &nx, &ny);
    api::GetObjectCenter(twin, &tx, &ty);
    EXPECT_EQ(nx, tx);
    EXPECT_EQ(ny, ty);
  };
  ASSERT_EQ(method::PlacePortNodeOnBoundary(outNode, box), 1);
  const int64_t rowFactor = (int64_t{pageHeight} + P(60)) / P(60);
  expectAt(outNode, pageWidth, rowFactor * (P(290) - P(270)));  // the right edge
  ASSERT_EQ(method::PlacePortNodeOnBoundary(inNode, box), 1);
  const int64_t columnFactor = (int64_t{pageWidth} + P(100)) / P(100);
  expectAt(inNode, columnFactor * (P(380) - P(350)), 0);  // the top edge
}

TEST_F(MethodProgramTest, ABoxOfSizeZeroLeavesThePortNodeWhereItIs) {
  const ObjectId box = CodedBox(page, 400, 300, method::kCodeActivityBox);
  const ObjectId port = Part(box, 400, 270, method::kRegionPort);
  const ObjectId arrow = Arrow(AddBox(400, 100, 20, 20), port);
  const ObjectId child = NewPage("A1");
  const ObjectId node = engine::testing::AddBoxToPage(child, 123, 45, 20, 20);
  method::SetupPortNode(node, box, arrow);
  store::SetObjectField(box, store::ObjectField::Width, 0);
  store::SetObjectField(box, store::ObjectField::Height, 0);
  store::FixedCoord before[2] = {}, after[2] = {};
  api::GetObjectCenter(node, &before[0], &before[1]);
  EXPECT_EQ(method::PlacePortNodeOnBoundary(node, box), 0);
  api::GetObjectCenter(node, &after[0], &after[1]);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
}

}  // namespace

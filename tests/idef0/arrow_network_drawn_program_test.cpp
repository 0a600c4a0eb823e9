// An arrow drawn as a person draws it, with the connector tool from one
// activity box to another on an IDEF0 page, is a network of its own rooted
// at its port on the box it enters; deleting it takes it out again.
#include <gtest/gtest.h>

#include <cstring>

#include "idef0/arrow_network.h"
#include "idef0/arrow_network_item.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

class DrawnArrowNetworkTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ConnectorGrid = 0;
    harness::StepClock(400);
  }
  ObjectId ActivityBox(int16_t cx, int16_t cy) {
    const ObjectId box = AddBox(cx, cy, 200, 120);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
};

TEST_F(DrawnArrowNetworkTest, ADrawnArrowIsANetworkRootedAtThePortItEnters) {
  const ObjectId from = ActivityBox(300, 400);
  const ObjectId to = ActivityBox(900, 400);
  idef0_test::DrawWithConnectorTool(window, page, 390, 400, 810, 400);
  const ObjectId arrow = method::GetFirstArrow(from);
  ASSERT_NE(arrow, 0u);
  ObjectId source = 0, destination = 0, root = 0;
  ASSERT_TRUE(api::GetConnectorEndObjects(arrow, 1, &source, &destination));
  ASSERT_EQ(api::GetContainer(destination), to);
  ASSERT_EQ(idef0::GetNetworkRoot(arrow, &root), 1);
  EXPECT_EQ(root, destination);

  uint32_t size = 0;
  ASSERT_EQ(idef0::GetNetworkBlobSize(root, &size), 1);
  const uint8_t* blob = idef0::LoadNetworkBlob(size);
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(idef0::GetEndPointSegment(source, blob), 0);
  EXPECT_EQ(idef0::GetEndPointSegment(destination, blob), 0);
  EXPECT_EQ(idef0::GetSegmentSourceEnd(0, blob), source);
  EXPECT_EQ(idef0::GetSegmentSinkEnd(0, blob), destination);
  ASSERT_NE(idef0::GetNetworkSegment(blob, 0), nullptr);
  EXPECT_EQ(idef0::GetNetworkSegment(blob, 1), nullptr);
  EXPECT_EQ(idef0::NetworkMemberTable(blob), blob + 6 + 2 * 6);
  // The segment's path is the arrow's route.
  const uint8_t* segment = idef0::GetNetworkSegment(blob, 0);
  int16_t points = 0;
  std::memcpy(&points, segment + 14, 2);
  int16_t count = 0;
  store::RoutePoint route[64];
  ASSERT_TRUE(api::GetConnectorPoints(arrow, &count, route, 64));
  ASSERT_EQ(points, count);
  store::RoutePoint first{};
  std::memcpy(&first, idef0::SegmentPoints(segment), sizeof first);
  EXPECT_EQ(first.x, (route[0].x + 0x4000) & ~0x7FFF);
  idef0::ReleaseNetworkBlob();

  // Delete as a person gives it: the arrow leaves, its unused ports go.
  api::MakeCurrentObject(arrow);
  harness::PumpUntilIdle();
  Command(125);
  EXPECT_EQ(api::QueryObjectKind(arrow), 0);
  EXPECT_EQ(api::QueryObjectKind(destination), 0);
}

}  // namespace

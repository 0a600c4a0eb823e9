// Which of a node's siblings lie within it: the centre strictly inside,
// no wider and no taller, and inside the inscribed ellipse of an ellipse or
// a wedge; the list leaves port nodes and hook refusals out when asked.
#include <gtest/gtest.h>

#include "engine/objects_within.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class ObjectsWithinTest : public engine::testing::PageProgramTest {
 protected:
  void TearDown() override {
    store::SetFilterSelectHook(nullptr);
    PageProgramTest::TearDown();
  }
};

TEST_F(ObjectsWithinTest, CentreSizeAndShapeDecide) {
  struct Case {
    const char* what;
    uint16_t outerShape;
    int16_t cx, cy, w, h;  // the inner box; the outer is 200 x 100 at (300, 300)
    bool within;
  };
  const Case cases[] = {
      {"well inside", store::ShapeCode::Box, 300, 300, 50, 30, true},
      {"centre on the right edge", store::ShapeCode::Box, 400, 300, 10, 10, false},
      {"centre just inside the edge", store::ShapeCode::Box, 399, 300, 10, 10, true},
      {"sticking out but centred inside", store::ShapeCode::Box, 380, 300, 60, 20, true},
      {"as wide, not wider", store::ShapeCode::Box, 300, 300, 200, 20, true},
      {"wider", store::ShapeCode::Box, 300, 300, 201, 20, false},
      {"taller", store::ShapeCode::Box, 300, 300, 20, 101, false},
      {"in the ellipse", store::ShapeCode::Ellipse, 350, 320, 10, 10, true},
      {"in the box's corner, outside the ellipse", store::ShapeCode::Ellipse, 390, 340, 10, 10, false},
      {"wedge: the inscribed ellipse too", store::ShapeCode::Wedge, 390, 340, 10, 10, false},
      {"rounded box corner counts as the box", store::ShapeCode::RoundedBox, 390, 340, 10, 10, true},
      {"a picture outer takes all within its box", store::ShapeCode::Picture, 390, 340, 10, 10, true},
  };
  for (const Case& c : cases) {
    const ObjectId outer = AddBox(300, 300, 200, 100);
    store::SetObjectField(outer, ObjectField::Shape, c.outerShape);
    const ObjectId inner = AddBox(c.cx, c.cy, c.w, c.h);
    EXPECT_EQ(engine::IsWithinObject(inner, outer), c.within) << c.what;
    EXPECT_FALSE(engine::IsWithinObject(outer, outer)) << c.what;
  }
  // A connector shape is no outer at all.
  const ObjectId outer = AddBox(300, 300, 200, 100);
  const ObjectId inner = AddBox(300, 300, 10, 10);
  store::SetObjectField(outer, ObjectField::Shape, store::ShapeCode::StraightConnector);
  EXPECT_FALSE(engine::IsWithinObject(inner, outer));
}

TEST_F(ObjectsWithinTest, TheListTakesSiblingsInOrderAndLeavesOutWhatItIsAskedTo) {
  const ObjectId frame = AddBox(500, 500, 400, 400);
  const ObjectId a = AddBox(450, 450, 40, 40);
  const ObjectId outside = AddBox(900, 900, 40, 40);
  const ObjectId port = AddBox(550, 550, 40, 40);
  const ObjectId b = AddBox(520, 480, 40, 40);
  store::SetObjectField(port, ObjectField::NodeState, 1);
  ASSERT_TRUE(store::IsPortNode(port));
  (void)outside;

  ObjectId list[8] = {};
  int16_t count = -1;
  EXPECT_EQ(engine::ListObjectsWithin(frame, 1, 0, list, 8, &count), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], port);
  EXPECT_EQ(list[2], b);

  EXPECT_EQ(engine::ListObjectsWithin(frame, 0, 0, list, 8, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[1], b);

  static ObjectId refused;
  refused = a;
  store::SetFilterSelectHook([](ObjectId o) -> int16_t { return o == refused ? 0 : 1; });
  EXPECT_EQ(engine::ListObjectsWithin(frame, 1, 0, list, 8, &count), 1);
  EXPECT_EQ(count, 3) << "the hook is asked only when told";
  EXPECT_EQ(engine::ListObjectsWithin(frame, 1, 1, list, 8, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], port);

  // A full list: what fitted is kept, and the answer says it is cut.
  EXPECT_EQ(engine::ListObjectsWithin(frame, 1, 0, list, 2, &count), 0);
  EXPECT_EQ(count, 2);
}

}  // namespace

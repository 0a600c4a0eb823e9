/*
 * Checks where a text sits in its object: the inset of a new block, the text area derived from a
 * shape or its points, and the shift of the frame against the view. Node creates an object whose
 * text area equals its shape, and SetPoints adds an outline where the shape needs one. The tests
 * then create the block, place it, and compare the stored frame or text geometry with numbers
 * worked out by hand. Object fields and points have to be set before the placement call that reads
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "shell/printer_context.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "tests/store/undo_test_support.h"

namespace engine {
namespace {

using store::FixedCoord;
using store::ObjectId;

FixedCoord Fx(int16_t v) { return store::IntToFixedCoord(v); }

class TextPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::testing::ResetStore(0, 0);
    FontTable& t = CurrentFontTable();
    ASSERT_EQ(BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex), 1);
    ForgetSelectedTextFont();
    InitLineCache();
    ResetDefaultTextAttributes();
  }
  void TearDown() override { FreeFontTable(); }

  ObjectId Node(int16_t shape, int16_t cx, int16_t cy, int16_t w, int16_t h) {
    ObjectId id = store::testing::MakeNode();
    store::SetObjectField(id, store::ObjectField::Shape, shape);
    // Height goes before width in ObjectGeometry, the reverse of the parameter order here.
    store::ObjectGeometry g{Fx(cx), Fx(cy), Fx(h), Fx(w)};
    store::WriteShapeGeometry(id, &g);
    store::SetTextGeometry(id, &g);
    return id;
  }
  static void SetPoints(ObjectId id, const std::vector<std::pair<int16_t, int16_t>>& points) {
    // Each point takes 8 bytes, for its two coordinates. The pointer is used only between lock and
    // unlock, and the handle is then attached to the object rather than freed here.
    store::DataHandle h = store::AllocDataHandle(static_cast<uint32_t>(points.size() * 8));
    auto* p = static_cast<store::RoutePoint*>(store::LockDataHandle(h));
    for (size_t i = 0; i < points.size(); ++i) p[i] = store::RoutePoint{Fx(points[i].first), Fx(points[i].second)};
    store::UnlockDataHandle(h);
    store::SetPointListHandle(id, h);
  }
  static store::ObjectGeometry TextGeometry(ObjectId id) {
    store::ObjectGeometry g{};
    store::GetTextGeometry(id, &g);
    return g;
  }
};

TEST_F(TextPlacementTest, ANewBlockIsInsetByHalfTheLineAndEightUnits) {
  ObjectId node = Node(1, 0, 0, 200, 100);
  // The thickness is set before the block exists, because the frame is worked out at creation.
  // Half of 4 plus 8 gives an inset of 10, so the frame runs from -40 to 40 and from -90 to 90.
  store::SetObjectField(node, store::ObjectField::Thickness, Fx(4));
  store::BlockHandle block = GetOrCreateTextBlock(node);
  ASSERT_NE(block, 0u);
  store::Rect f = GetTextBlockFrame(block);
  EXPECT_EQ(f.top, -50 + 10);
  EXPECT_EQ(f.left, -100 + 10);
  EXPECT_EQ(f.bottom, 50 - 10);
  EXPECT_EQ(f.right, 100 - 10);
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::LineCount), 0);  // no layout yet
  EXPECT_EQ(GetOrCreateTextBlock(node), block);
  ObjectId page = store::testing::MakeNode();
  // An object of this kind gets no text block, and the call answers 0.
  store::SetObjectField(page, store::ObjectField::Kind, 2);
  EXPECT_EQ(GetOrCreateTextBlock(page), 0u);
}

TEST_F(TextPlacementTest, TheTextAreaOfEachShape) {
  struct Case {
    int16_t shape;
    std::vector<std::pair<int16_t, int16_t>> points;
    store::ObjectGeometry expected;  // centre x, centre y, height, width
  };
  const std::vector<Case> cases = {
      {1, {}, {Fx(0), Fx(0), Fx(250), Fx(500)}},
      {2, {}, {Fx(0), Fx(0), Fx(200), Fx(400)}},  // four fifths
      {5, {}, {Fx(0), Fx(0), Fx(200), Fx(400)}},
      // Midpoints of the edges of a 200 x 100 rectangle.
      {3, {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}, {Fx(100), Fx(50), Fx(100), Fx(200)}},
      // A flat polyline is raised to half as high as it is wide.
      {7, {{0, 0}, {400, 0}, {400, 40}}, {Fx(200), Fx(20), Fx(200), Fx(400)}},
  };
  for (const Case& c : cases) {
    ObjectId node = Node(c.shape, 0, 0, 500, 250);
    // The two shapes with points take their area from the point list, not from the 500 x 250
    // geometry of the node. For shape 3 the edge midpoints (100, 0), (200, 50), (100, 100) and (0,
    // 50) span 200 x 100 around (100, 50).
    if (!c.points.empty()) SetPoints(node, c.points);
    GetOrCreateTextBlock(node);
    ResetTextPlacement(node, c.shape);
    store::ObjectGeometry g = TextGeometry(node);
    EXPECT_EQ(g.centerX, c.expected.centerX) << c.shape;
    EXPECT_EQ(g.centerY, c.expected.centerY) << c.shape;
    EXPECT_EQ(g.width, c.expected.width) << c.shape;
    EXPECT_EQ(g.height, c.expected.height) << c.shape;
  }
}

TEST_F(TextPlacementTest, TheFrameMovesAgainstTheViewByTheTextOffset) {
  ObjectId node = Node(1, 0, 0, 216, 116);
  store::BlockHandle block = GetOrCreateTextBlock(node);
  // The high word shifts horizontally and the low word vertically, here by 5 and -10. The cast to
  // 16 unsigned bits keeps the sign of -10 out of the high word.
  store::SetObjectField(node, store::ObjectField::TextOffset,
                        static_cast<int32_t>((5u << 16) | static_cast<uint16_t>(-10)));
  // Taking 8 units off each side of 216 x 116 leaves a view of 200 x 100. The view ignores the
  // offset; the frame follows it, from -50 to -60 at the top and from -100 to -95 at the left.
  store::Rect view = PlaceTextBlock(node, TextRectFromGeometry(node), 1);
  EXPECT_EQ(view.top, -50);
  EXPECT_EQ(view.left, -100);
  store::Rect frame = GetTextBlockFrame(block);
  EXPECT_EQ(frame.top, -60);
  EXPECT_EQ(frame.left, -95);
  EXPECT_EQ(frame.right, 105);
  // Even an empty text counts as one line once it is laid out; a block that was only created
  // reports 0.
  EXPECT_EQ(GetTextBlockField(block, TextBlockField::LineCount), 1);
}

}  // namespace
}  // namespace engine

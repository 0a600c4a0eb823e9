// The sizing drag point by point (handles, flips, Ctrl and Shift, the
// whole-object drag) and the writing of a dragged rectangle back into
// fixed-point geometry; the scale factor a resize hands on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/node_resize.h"
#include "engine/resize_tracking.h"
#include "store/geometry.h"
#include "store/object_table.h"

namespace engine {
namespace {

using store::Rect;

// Converts whole page units to the fixed-point form. The argument passes through int16_t, so it
// must lie within -32768 to 32767. Raw numbers added to the result, as in U(200) + 7, are
// fractions of a unit.
store::FixedCoord U(int units) { return store::IntToFixedCoord(static_cast<int16_t>(units)); }

// One cursor position and the keys held there. Both keys default to up, so a step that names none
// releases whatever the step before it held.
struct Step {
  int h, v;
  bool ctrl = false, shift = false;
};

// The steps run in order through a single drag, and only its end state is compared. finalHandle
// differs from handle when the cursor crossed an opposite side.
struct DragCase {
  const char* name;
  int16_t handle;
  std::vector<Step> steps;
  Rect expected;  // top, left, bottom, right
  int16_t finalHandle;
};

// A 200 x 120 rectangle (left 200, top 240) dragged at a handle; after a
// modifier change the cursor is back on the handle, as the loop puts it.
TEST(ResizeDragTest, HandlesFlipKeepTheRatioMoveAndNeverCollapse) {
  const Rect start{240, 200, 360, 400};
  // In the first case the corner (200, 240) stays fixed: with the cursor at (100, 140) it becomes
  // the bottom right, giving left 100, top 140 and handle 0. Releasing Shift continues from the
  // moved rectangle, so 440 to 460 adds 20 to its right side only. With Shift and Ctrl the first
  // step merely presses the keys on the handle; the second is 80 across and 20 down, so just the
  // 80 counts. The whole object has its centre at (300, 300), and a corner at (440, 400) is
  // mirrored to (160, 200).
  const DragCase cases[] = {
      {"corner past the opposite corner mirrors", 4, {{300, 300}, {100, 140}}, {140, 100, 240, 200}, 0},
      {"past only the left side flips horizontally", 4, {{150, 380}}, {240, 150, 380, 200}, 6},
      {"top side past the bottom flips to the bottom handle", 1, {{260, 400}}, {360, 200, 400, 400}, 5},
      // Ratio 0.6 taken when Ctrl goes down: 300 wide is 180 high.
      {"Ctrl at a corner keeps the ratio", 4, {{420, 360, true}, {500, 380, true}}, {240, 200, 420, 500}, 4},
      {"Ctrl at the top-left corner keeps the bottom", 0, {{100, 240, true}}, {180, 100, 360, 400}, 0},
      {"Ctrl holds a side handle", 3, {{450, 300, true}}, start, 3},
      {"Shift moves the whole rectangle", 4, {{440, 400, false, true}}, {280, 240, 400, 440}, 4},
      {"releasing Shift goes on sizing from there", 4,
       {{440, 400, false, true}, {460, 400}}, {280, 240, 400, 460}, 4},
      {"Shift with Ctrl moves along the larger axis only", 4,
       {{400, 360, true, true}, {480, 380, true, true}}, {240, 280, 360, 480}, 4},
      {"a side dragged onto the other keeps width 1", 3, {{200, 300}}, {240, 200, 360, 201}, 3},
      {"a top dragged onto the bottom keeps height 1", 1, {{300, 360}}, {359, 200, 360, 400}, 1},
      {"a side handle moves only its side", 7, {{140, 340}}, {240, 140, 360, 400}, 7},
      {"the whole object changes about its centre", -1, {{440, 400}}, {200, 160, 400, 440}, -1},
      {"Ctrl on the whole object keeps the ratio", -1, {{500, 360, true}}, {180, 100, 420, 500}, -1},
      {"the whole object dragged past its centre keeps two units", -1, {{250, 260}}, {299, 299, 301, 301}, -1},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResizeDrag d;
    // Each case gets a fresh drag with default switches, so no key state or flipped handle carries
    // over from the case before.
    StartResizeDrag(&d, start, c.handle, 0, false, false, DragSwitches{});
    for (const Step& s : c.steps) {
      const win::POINT p{static_cast<int16_t>(s.h), static_cast<int16_t>(s.v)};
      // The keys go in before the movement, so that the same step already moves or sizes in the
      // new mode. A nonzero result means that the cursor belongs back on the handle.
      const int16_t changed = UpdateDragModifiers(&d, s.ctrl, s.shift, p);
      ApplyDragMovement(&d, p, nullptr);
      // Stands in for putting the cursor back: the next step is measured from the handle and not
      // from where the cursor was. It has to follow the movement, which may change both the
      // rectangle and the handle.
      if (changed) d.last = ResizeHandlePoint(d.rect, d.handle);
    }
    EXPECT_EQ(d.rect.left, c.expected.left);
    EXPECT_EQ(d.rect.top, c.expected.top);
    EXPECT_EQ(d.rect.right, c.expected.right);
    EXPECT_EQ(d.rect.bottom, c.expected.bottom);
    EXPECT_EQ(d.handle, c.finalHandle);
  }
}

// Traces one drag through three key states: Shift down from the start, released, and pressed
// again. Only the second press may turn sizing into moving.
TEST(ResizeDragTest, AShiftHeldAtTheStartCountsOnlyOnceReleased) {
  const Rect start{0, 0, 100, 100};
  DragSwitches switches;
  switches.shiftAfterRelease = 1;
  switches.ctrlKeepsAnchor = 1;
  ResizeDrag d;
  StartResizeDrag(&d, start, 4, 0, false, true, switches);
  UpdateDragModifiers(&d, false, true, {120, 120});
  ApplyDragMovement(&d, {120, 120}, nullptr);
  EXPECT_EQ(d.rect.left, 0) << "the held Shift sizes, it does not move";
  EXPECT_EQ(d.rect.right, 120);
  // The release makes the next press count. This step still sizes and takes the right side to 130.
  UpdateDragModifiers(&d, false, false, {130, 130});
  ApplyDragMovement(&d, {130, 130}, nullptr);
  // From (130, 130) to (150, 150) is a move by 20, so left goes from 0 to 20 and right from 130 to
  // 150.
  UpdateDragModifiers(&d, false, true, {150, 150});
  ApplyDragMovement(&d, {150, 150}, nullptr);
  EXPECT_EQ(d.rect.left, 20) << "pressed again it moves";
  EXPECT_EQ(d.rect.right, 150);
  // Ctrl leaves the anchor alone and asks nothing of the cursor.
  EXPECT_EQ(UpdateDragModifiers(&d, true, false, {160, 160}), 0);
}

// The ratio is height over width with 0x10000 as 1.0: 50 high by 100 wide gives 0x8000. A zero
// height or width gives 1.0, which also avoids a division by zero. The result is held at 512, and
// a width of -10 against a height of 100 ends at that limit too.
TEST(ResizeDragTest, TheRatioIsSaneForEmptyAndExtremeRectangles) {
  EXPECT_EQ(AspectRatioOf(Rect{0, 0, 0, 100}), 0x10000);
  EXPECT_EQ(AspectRatioOf(Rect{0, 0, 100, 0}), 0x10000);
  EXPECT_EQ(AspectRatioOf(Rect{0, 0, 50, 100}), 0x8000);
  EXPECT_EQ(AspectRatioOf(Rect{0, 0, 30000, 1}), 512 * 0x10000);
  EXPECT_EQ(AspectRatioOf(Rect{0, 10, 100, 0}), 512 * 0x10000) << "negative";
}

// A rectangle before and after a drag, with the expected shift of the centre (dcx, dcy) and growth
// of the size (dw, dh).
struct RectChange {
  const char* name;
  int16_t handle;
  Rect before, after;
  int dcx, dcy, dw, dh;  // units
};

// The centre moves by half of what a single side moves: the right side going from 300 to 340 adds
// 40 to the width and 20 to the centre. In the flipped case left and right go from 100 and 300 to
// 40 and 100, so the width falls from 200 to 60 and the centre from 200 to 70.
TEST(ApplyRectChangeTest, TheCentreMovesByTheMovedSidesAndKeepsItsFraction) {
  const Rect r{100, 100, 200, 300};  // 200 x 100, centre (200, 150)
  const RectChange cases[] = {
      {"right side", 3, r, {100, 100, 200, 340}, 20, 0, 40, 0},
      {"left side", 7, r, {100, 60, 200, 300}, -20, 0, 40, 0},
      {"top side", 1, r, {80, 100, 200, 300}, 0, -10, 0, 20},
      {"bottom-right corner", 4, r, {100, 100, 230, 330}, 15, 15, 30, 30},
      {"top-left corner", 0, r, {90, 80, 200, 300}, -10, -5, 20, 10},
      {"moved, same size", 4, r, {110, 130, 210, 330}, 30, 10, 0, 0},
      {"about the centre", -1, r, {90, 80, 210, 320}, 0, 0, 40, 20},
      {"flipped to the left of where it was", 0, r, {100, 40, 200, 100}, -130, 0, -140, 0},
  };
  for (const RectChange& c : cases) {
    SCOPED_TRACE(c.name);
    // A centre with a fraction of a unit, as nodes have.
    store::ObjectGeometry g{U(200) + 7, U(150) + 3, U(100), U(200)};
    EXPECT_EQ(ApplyRectChange(&g, c.after, c.before, c.handle), 1);
    // The odd 7 survives only if the shift is added to the old centre. A centre recomputed from
    // the whole-unit rectangle would lose it.
    EXPECT_EQ(g.centerX, U(200 + c.dcx) + 7);
    EXPECT_EQ(g.centerY, U(150 + c.dcy) + 3);
    EXPECT_EQ(g.width, U(200 + c.dw));
    EXPECT_EQ(g.height, U(100 + c.dh));
  }
  // This geometry deliberately does not match r, so writing the rectangle back despite equal
  // before and after would show.
  store::ObjectGeometry g{U(1), U(2), U(3), U(4)};
  const store::ObjectGeometry same = g;
  EXPECT_EQ(ApplyRectChange(&g, r, r, 4), 0);
  EXPECT_EQ(g.centerX, same.centerX);
  EXPECT_EQ(g.width, same.width);
}

// The factor is new size over old size, with 0x10000 as 1.0, and is kept between 0 and
// kMaxScaleFactor.
TEST(ScaleFactorTest, ZeroOldSizeIsIdentityAndLargeFactorsDoNotWrap) {
  EXPECT_EQ(ScaleFactor(U(200), U(100)), 0x20000);
  EXPECT_EQ(ScaleFactor(U(50), U(100)), 0x8000);
  EXPECT_EQ(ScaleFactor(U(100), 0), 0x10000) << "nothing to scale from";
  EXPECT_EQ(ScaleFactor(0, U(100)), 0);
  // 16000 units over 1/8192 unit: far past 32 bits, held at the largest.
  EXPECT_EQ(ScaleFactor(U(16000), 1), kMaxScaleFactor);
  EXPECT_EQ(ScaleFactor(-U(10), U(10)), 0) << "a negative size does not mirror";
}

// Handles run clockwise from the top left: 0, 2, 4 and 6 are corners, 1, 3, 5 and 7 the sides
// between them. A horizontal flip leaves 1 and 5 alone, a vertical one 3 and 7. Both flips
// together take 4 to 6 and then to 0.
TEST(ResizeHandleTest, FlipTablesAndHandlePoints) {
  const int16_t horizontal[] = {2, 1, 0, 7, 6, 5, 4, 3};
  const int16_t vertical[] = {6, 5, 4, 3, 2, 1, 0, 7};
  for (int16_t h = 0; h < 8; ++h) {
    EXPECT_EQ(FlipHandleHorizontally(h), horizontal[h]) << h;
    EXPECT_EQ(FlipHandleVertically(h), vertical[h]) << h;
  }
  const Rect r{10, 20, 30, 60};
  // Pairs of x and y. Side handles sit halfway, so the top one is at (20 + 60) / 2 = 40.
  const int expected[8][2] = {{20, 10}, {40, 10}, {60, 10}, {60, 20}, {60, 30}, {40, 30}, {20, 30}, {20, 20}};
  for (int16_t h = 0; h < 8; ++h) {
    EXPECT_EQ(ResizeHandlePoint(r, h).x, expected[h][0]) << h;
    EXPECT_EQ(ResizeHandlePoint(r, h).y, expected[h][1]) << h;
  }
  // A handle of -2 yields the bottom-right corner, the same point as handle 4.
  EXPECT_EQ(ResizeHandlePoint(r, -2).x, 60);
  EXPECT_EQ(ResizeHandlePoint(r, -2).y, 30);
}

}  // namespace
}  // namespace engine

// Placing the parent node of a coarsening with a click in the page window.
#include <gtest/gtest.h>

#include "engine/object_utilities.h"
#include "platform/kernel/clock.h"
#include "platform/user/input_feed.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using store::ObjectField;

// Both tests supply the input before they call PickParentNodeLocation, because the call returns
// only once the pick has ended. The first queues mouse steps and checks the node returned; the
// second posts a cancelling message and expects 0.
class ParentNodePickTest : public pagetest::PageWindowTest {};

// Global because a timer callback is a plain function and can't capture a test's locals; each case
// resets it.
int g_otherTicks = 0;
void CountTick(win::HWND, win::UINT, win::UINT, win::DWORD) { ++g_otherTicks; }

// The press places the node as the Box and Ellipse tools do: its top-left
// corner on the snapped press, its default size for a click, sized by a
// drag. Ticks of other timers wait while the user picks.
TEST_F(ParentNodePickTest, APressMakesTheNodeWithTheMouseAsItsToolDoes) {
  store::ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 600, 500);
  ASSERT_TRUE(w);
  engine::MakePageCurrent(page, -1);
  shell::GetUserSettings().ObjectGrid = 1;
  shell::GetDocumentSettings().GridSize = 5;  // a 20-unit pitch
  shell::GetDocumentSettings().RectW = shell::GetDocumentSettings().RectH = 0x00140000;
  shell::GetDocumentSettings().EllipW = shell::GetDocumentSettings().EllipH = 0x00140000;
  // Turns page units into the screen position FeedMouse is given: the window's mapping first, then
  // its client origin.
  auto screen = [w](int16_t h, int16_t v) {
    win::POINT q{h, v};
    win::LPtoDP(shell::TakePageWindowContext(w), &q, 1);
    win::ClientToScreen(w, &q);
    return q;
  };
  const struct {
    const char* name;
    int16_t kind;
    bool drag;
    uint16_t shape;
    // Expected far corner. The click gives 100 + 160 = 260 from the default size; the drag's end
    // at (318, 222) snaps to the 20-unit grid at (320, 220).
    int right, bottom;
  } cases[] = {
      {"box, clicked", 1, false, store::ShapeCode::Box, 260, 260},
      {"ellipse, dragged", 2, true, store::ShapeCode::Ellipse, 320, 220},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_otherTicks = 0;
    win::SetTimer(w, 7, 20, CountTick);
    const win::POINT press = screen(103, 97), end = c.drag ? screen(318, 222) : press;
    // Moves the clock 100 ms on, past the 20 ms period, so the other timer is already due during
    // the pick; without this a zero count would prove nothing.
    harness::QueueInput([] { win::AdvanceClock(100); });
    harness::QueueInput([press] { win::FeedMouse(win::WM_LBUTTONDOWN, press); });
    if (c.drag) harness::QueueInput([end] { win::FeedMouse(win::WM_MOUSEMOVE, end); });
    harness::QueueInput([end] { win::FeedMouse(win::WM_LBUTTONUP, end); });
    store::ObjectId node = engine::PickParentNodeLocation(page, c.kind);
    EXPECT_EQ(g_otherTicks, 0) << "the pick and the sizing serve no other timer";
    win::KillTimer(w, 7);
    ASSERT_NE(node, 0u);
    EXPECT_EQ(store::GetObjectField(node, ObjectField::Shape), c.shape);
    store::ObjectGeometry g;
    store::ReadShapeGeometry(node, &g);
    // The geometry holds a centre and a size, so each corner is the centre less or plus half the
    // size. The press at (103, 97) snaps to (100, 100).
    EXPECT_EQ(store::FixedCoordToInt(g.centerX - g.width / 2), 100);
    EXPECT_EQ(store::FixedCoordToInt(g.centerY - g.height / 2), 100);
    EXPECT_EQ(store::FixedCoordToInt(g.centerX + g.width / 2), c.right);
    EXPECT_EQ(store::FixedCoordToInt(g.centerY + g.height / 2), c.bottom);
    EXPECT_EQ(store::GetParent(node), store::GetNodeHeader(page));
    EXPECT_EQ(win::GetCapture(), 0);
    EXPECT_EQ(shell::GetCurrentTool(), 0) << "the tools are cleared";
    harness::PumpUntilIdle();
    // Both cases press at the same point with little clock time between them, so the second press
    // could otherwise count as a double click.
    win::testing::ForgetDoubleClick();
  }
}

TEST_F(ParentNodePickTest, EscapeOrTheRightButtonCancels) {
  store::ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 400, 300);
  // Posted ahead of the call, the key waits in the queue until the pick reads it.
  win::PostMessage(w, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
  EXPECT_EQ(engine::PickParentNodeLocation(page, 1), 0u);
  win::PostMessage(w, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(50, 40));
  EXPECT_EQ(engine::PickParentNodeLocation(page, 1), 0u);
  // Checked after both cancels, so a node left behind by either one would show here.
  EXPECT_EQ(store::GetFirstChild(store::GetNodeHeader(page)), 0u);
}

}  // namespace

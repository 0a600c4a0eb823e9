// Picking and selecting in a real page window: the modal pick loop with
// Space, Escape and the left button, and a click that selects.
#include "engine/picking.h"
#include "engine/selection_state.h"
#include "platform/user/input_feed.h"
#include "store/id_lists.h"
#include "store/selection_rect.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using pagetest::PageWindowTest;
using store::ObjectField;
using store::ObjectId;

class PickWindowTest : public PageWindowTest {
 protected:
  // The selection state belongs to the engine and outlives a test, so it is cleared before and
  // after each one. The page has to exist before a window can open on it, and it becomes current
  // last.
  void SetUp() override {
    PageWindowTest::SetUp();
    engine::ResetSelectionState();
    page = AddPage(1200, 900);
    window = Open(page, 0, 0, 400, 300);
    engine::MakePageCurrent(page, -1);
  }
  void TearDown() override {
    engine::ResetSelectionState();
    PageWindowTest::TearDown();
  }
  // Each box is inserted last and so lies above those added before it. With fill 0 it does not
  // hide what is beneath.
  ObjectId AddBox(int16_t cx, int16_t cy, int16_t size, uint16_t fill) {
    ObjectId node = store::CreateChildObject(store::GetNodeHeader(page), store::kInsertLast);
    store::SetObjectField(node, ObjectField::Kind, store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(node, ObjectField::Fill, fill);
    store::ObjectGeometry g{store::IntToFixedCoord(cx), store::IntToFixedCoord(cy),
                            store::IntToFixedCoord(size), store::IntToFixedCoord(size)};
    store::WriteShapeGeometry(node, &g);
    return node;
  }
  // The screen point of a page point in the window.
  win::POINT Screen(int16_t h, int16_t v) {
    // The window's own mapping turns page units into client pixels, and ClientToScreen then gives
    // the screen position that FeedMouse is handed.
    win::POINT p{h, v};
    win::LPtoDP(shell::TakePageWindowContext(window), &p, 1);
    win::ClientToScreen(window, &p);
    return p;
  }
  void Queue(win::UINT message, win::POINT p) {
    // The values are captured by copy because the input is fed later, inside the modal loop, when
    // the caller's variables may have changed.
    harness::QueueInput([message, p] { win::FeedMouse(message, p); });
  }
  void QueueKey(int key) {
    harness::QueueInput([key] {
      win::FeedKey(win::WM_KEYDOWN, key);
      win::FeedKey(win::WM_KEYUP, key);
    });
  }
  ObjectId page = 0;
  win::HWND window = 0;
};

TEST_F(PickWindowTest, SpaceHidesTheObjectUnderTheMouseAndTheClickTakesWhatLiesBelow) {
  ObjectId lower = AddBox(200, 150, 100, 0);
  ObjectId upper = AddBox(200, 150, 100, 1);
  ObjectId other = AddBox(600, 150, 50, 0);
  // A selection made beforehand lets the test see that the pick puts it back.
  engine::SetCurrentObject(other, 0);
  win::POINT p = Screen(200, 150);
  // PickObject returns only when the pick has ended, so all its input must be queued before the
  // call.
  Queue(win::WM_MOUSEMOVE, p);
  QueueKey(win::VK_SPACE);
  // One pixel aside makes this a real change of position after the upper box was hidden.
  Queue(win::WM_MOUSEMOVE, win::POINT{static_cast<int16_t>(p.x + 1), p.y});
  Queue(win::WM_LBUTTONDOWN, p);
  Queue(win::WM_LBUTTONUP, p);
  EXPECT_EQ(engine::PickObject(28, page, engine::kPickClick), lower);
  // Every way out shows the hidden objects again and gives back the mouse
  // and the selection.
  EXPECT_FALSE(store::HasAnyObjectFlag(upper, 0, store::ObjectFlag::HIDE));
  EXPECT_EQ(win::GetCapture(), static_cast<win::HWND>(0));
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  EXPECT_EQ(engine::GetCurrentObject(), other);
}

TEST_F(PickWindowTest, EscapeAndTheRightButtonCancel) {
  ObjectId box = AddBox(200, 150, 100, 1);
  win::POINT p = Screen(200, 150);
  Queue(win::WM_MOUSEMOVE, p);
  // Space hides the box first, so that Escape has something to restore.
  QueueKey(win::VK_SPACE);
  QueueKey(win::VK_ESCAPE);
  EXPECT_EQ(engine::PickObject(28, page, engine::kPickClick), 0u);
  EXPECT_FALSE(store::HasAnyObjectFlag(box, 0, store::ObjectFlag::HIDE));

  // The first pick has used up its input, so the second needs its own.
  Queue(win::WM_MOUSEMOVE, p);
  Queue(win::WM_RBUTTONDOWN, p);
  Queue(win::WM_RBUTTONUP, p);
  EXPECT_EQ(engine::PickObject(28, page, engine::kPickClick), 0u);
  EXPECT_EQ(win::GetCapture(), static_cast<win::HWND>(0));
}

TEST_F(PickWindowTest, PickObjectsCollectsEverythingUnderTheClick) {
  ObjectId a = AddBox(200, 150, 200, 0);
  ObjectId b = AddBox(200, 150, 100, 0);
  win::POINT p = Screen(200, 150);
  Queue(win::WM_MOUSEMOVE, p);
  Queue(win::WM_LBUTTONDOWN, p);
  Queue(win::WM_LBUTTONUP, p);
  ObjectId* list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(engine::PickObjects(&list, &count, 28, page, engine::kPickClick), 1);
  ASSERT_EQ(count, 2);
  // The list runs from bottom to top, and the caller frees it.
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  store::FreeIdList(list);
}

TEST_F(PickWindowTest, AClickInThePageWindowSelects) {
  ObjectId box = AddBox(200, 150, 100, 0);
  // The box is unfilled and spans 150 to 250, so the click falls 10 units inside its left edge.
  win::POINT p = Screen(160, 150);
  // Click takes client coordinates, so the screen conversion is undone.
  win::ScreenToClient(window, &p);
  harness::Click(window, p.x, p.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetCurrentObject(), box);
  EXPECT_EQ(engine::IsObjectSelected(box), 1);
}

}  // namespace

namespace {

class RubberBandTest : public PickWindowTest {
 protected:
  // The band from one page point to another: the cursor stands at the
  // first when the drag starts.
  void QueueDrag(int16_t h0, int16_t v0, int16_t h1, int16_t v1) {
    // This move is fed and handled at once, because the drag starts from where the cursor already
    // is. The rest waits in the queue for the tracking loop. No button press is queued, as the
    // drag functions take over after it.
    win::FeedMouse(win::WM_MOUSEMOVE, Screen(h0, v0));
    harness::PumpUntilIdle();
    Queue(win::WM_MOUSEMOVE, Screen(h1, v1));
    Queue(win::WM_LBUTTONUP, Screen(h1, v1));
  }
};

TEST_F(RubberBandTest, TheBandSelectsWhatLiesInsideAndShiftToggles) {
  ObjectId inside = AddBox(200, 150, 40, 0);
  ObjectId second = AddBox(300, 150, 40, 0);
  ObjectId large = AddBox(250, 150, 400, 0);  // its centre is covered, but it is larger
  // The band covers h 100 to 350 and v 50 to 250. The small boxes span 180 to 220 and 280 to 320,
  // the large one 50 to 450.
  QueueDrag(100, 50, 350, 250);
  engine::SelectInDraggedRect();
  EXPECT_EQ(engine::GetSelectionCount(), 2);
  EXPECT_EQ(engine::IsObjectSelected(inside), 1);
  EXPECT_EQ(engine::IsObjectSelected(second), 1);
  EXPECT_EQ(engine::IsObjectSelected(large), 0);

  // Over one selected and one unselected object the toggle deselects the
  // first and selects the second.
  ObjectId third = AddBox(450, 150, 40, 0);
  // Starting from one selected object gives the toggle one of each kind. The band from h 260 to
  // 500 leaves out the first box, which ends at 220.
  engine::ReplaceSelection(&second, 1);
  QueueDrag(260, 50, 500, 250);
  engine::ToggleInDraggedRect();
  EXPECT_EQ(engine::IsObjectSelected(second), 0);
  EXPECT_EQ(engine::IsObjectSelected(third), 1);

  // Escape cancels: the selection stays.
  win::FeedMouse(win::WM_MOUSEMOVE, Screen(100, 50));
  harness::PumpUntilIdle();
  QueueKey(win::VK_ESCAPE);
  store::Rect r{};
  // Tracking is called directly here to see its own result: 0 means cancelled, and the mouse
  // capture must be released as well.
  EXPECT_EQ(store::TrackSelectionRect(&r), 0);
  EXPECT_EQ(engine::IsObjectSelected(third), 1);
  EXPECT_EQ(win::GetCapture(), static_cast<win::HWND>(0));
}

}  // namespace

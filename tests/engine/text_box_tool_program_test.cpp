// The Modify Text Box tool in the running program: chosen from the Modify
// menu, it shows the handles of the selected object's text box; a handle
// sizes the box, a press inside drags it, each one Undo step, the object's
// own shape untouched; a press elsewhere picks another object or puts the
// tool down.
#include <gtest/gtest.h>

#include <vector>

#include "engine/hit_testing.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_box_tool.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/drawing_context.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class TextBoxToolTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ObjectGrid = 1;
    shell::GetDocumentSettings().GridSize = 5;  // a 20-unit pitch
    harness::StepClock(400);
  }
  // The tool chosen from the menu with the object selected; the handles
  // the selection shows then.
  std::vector<store::Point> ChooseToolOn(ObjectId object) {
    engine::SetCurrentObject(object, 0);
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), engine::kToolModifyTextBox));
    harness::PumpUntilIdle();
    engine::SetCurrentObject(0, 0);
    engine::SetCurrentObject(object, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    std::vector<store::Point> table(64);
    table.resize(static_cast<size_t>(engine::GetHandleList(table.data(), 64)));
    return table;
  }
  // A press at the page point, one move per look for input, the release.
  void Drag(store::Point press, store::Point to) {
    win::POINT end = Client(to.h, to.v);
    win::ClientToScreen(window, &end);
    harness::QueueInput([end] { win::FeedMouse(win::WM_MOUSEMOVE, end); });
    harness::QueueInput([end] { win::FeedMouse(win::WM_LBUTTONUP, end); });
    const win::POINT at = Client(press.h, press.v);
    harness::MouseDown(window, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  void Click(store::Point p) {
    const win::POINT at = Client(p.h, p.v);
    harness::QueueInput([at, this] {
      win::POINT s = at;
      win::ClientToScreen(window, &s);
      win::FeedMouse(win::WM_LBUTTONUP, s);
    });
    harness::MouseDown(window, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  static store::Rect ShapeRect(ObjectId o) {
    store::ObjectGeometry g{};
    store::ReadShapeGeometry(o, &g);
    store::Rect r{};
    store::GeometryToRect(&g, &r);
    return r;
  }
};

bool Same(const store::Rect& a, const store::Rect& b) { return store::RectsAreEqual(&a, &b); }

TEST_F(TextBoxToolTest, AHandleSizesTheTextBoxAndAPressInsideMovesIt) {
  const ObjectId box = AddBox(300, 300, 200, 120);
  const store::Rect shape = ShapeRect(box);
  const store::Rect text = engine::TextRectFromGeometry(box);
  const std::vector<store::Point> handles = ChooseToolOn(box);
  ASSERT_EQ(handles.size(), 8u);
  EXPECT_EQ(handles[0].h, text.left) << "the marks are the text box's, not the shape's";
  EXPECT_EQ(handles[4].v, text.bottom);

  // The bottom-right handle pulled 40 units right and down: the box grows
  // by that, on the grid, and the shape stays.
  Drag(handles[4], {static_cast<int16_t>(handles[4].v + 40), static_cast<int16_t>(handles[4].h + 40)});
  const store::Rect sized = engine::TextRectFromGeometry(box);
  EXPECT_EQ(sized.left, text.left);
  EXPECT_EQ(sized.top, text.top);
  EXPECT_EQ(sized.right, text.right + 40);
  EXPECT_EQ(sized.bottom, text.bottom + 40);
  EXPECT_TRUE(Same(ShapeRect(box), shape));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::TextOffset), 0);
  ASSERT_TRUE(store::CanUndo());
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_TRUE(Same(engine::TextRectFromGeometry(box), text)) << "one step takes the sizing back";

  // A press inside the box drags it by the cursor's movement.
  const std::vector<store::Point> again = ChooseToolOn(box);
  ASSERT_EQ(again.size(), 8u);
  const store::Point inside{static_cast<int16_t>((text.top + text.bottom) / 2),
                            static_cast<int16_t>((text.left + text.right) / 2)};
  Drag(inside, {static_cast<int16_t>(inside.v + 20), static_cast<int16_t>(inside.h + 60)});
  const store::Rect moved = engine::TextRectFromGeometry(box);
  EXPECT_EQ(moved.right - moved.left, text.right - text.left);
  EXPECT_EQ(moved.bottom - moved.top, text.bottom - text.top);
  EXPECT_EQ(moved.left - text.left, 60);
  EXPECT_EQ(moved.top - text.top, 20);
  EXPECT_TRUE(Same(ShapeRect(box), shape));
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_TRUE(Same(engine::TextRectFromGeometry(box), text));
  EXPECT_EQ(win::GetCapture(), 0u);
}

TEST_F(TextBoxToolTest, APressElsewherePicksAnObjectOrPutsTheToolDown) {
  const ObjectId a = AddBox(300, 300, 200, 120), b = AddBox(700, 300, 200, 120);
  ChooseToolOn(a);
  Click({300, 700});
  EXPECT_EQ(engine::GetCurrentObject(), b) << "the object under the press becomes current";
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolModifyTextBox);
  Click({700, 1000});
  EXPECT_EQ(shell::GetCurrentTool(), 0) << "nothing there: back to the pointer";

  // A box that keeps its size keeps its text box too: the press only
  // picks what lies under it.
  store::SetObjectFlags(b, store::ObjectFlag::NOSIZING, 1);
  const store::Rect text = engine::TextRectFromGeometry(b);
  const std::vector<store::Point> handles = ChooseToolOn(b);
  ASSERT_FALSE(handles.empty());
  Drag(handles[4], {static_cast<int16_t>(handles[4].v + 40), static_cast<int16_t>(handles[4].h + 40)});
  EXPECT_TRUE(Same(engine::TextRectFromGeometry(b), text));
}

}  // namespace

// Placing the parent node of a coarsening with a click in the page window.
#include <gtest/gtest.h>

#include "engine/object_utilities.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using store::ObjectField;

class ParentNodePickTest : public pagetest::PageWindowTest {};

TEST_F(ParentNodePickTest, AClickPlacesAnEllipseOfTheDefaultSize) {
  store::ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 400, 300);
  ASSERT_TRUE(w);
  win::PostMessage(w, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(40, 30));
  win::PostMessage(w, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(50, 40));
  store::ObjectId node = engine::PickParentNodeLocation(page, 2);
  ASSERT_NE(node, 0u);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::Shape), store::ShapeCode::Ellipse);
  win::POINT p{50, 40};
  win::DPtoLP(shell::GetPageWindowContext(w), &p, 1);
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterX), store::IntToFixedCoord(p.x));
  EXPECT_EQ(store::GetObjectField(node, ObjectField::CenterY), store::IntToFixedCoord(p.y));
  EXPECT_EQ(store::GetObjectField(node, ObjectField::Width), shell::GetDocumentSettings().EllipW);
  EXPECT_EQ(store::GetParent(node), store::GetNodeHeader(page));
  EXPECT_EQ(win::GetCapture(), 0);
}

TEST_F(ParentNodePickTest, EscapeOrTheRightButtonCancels) {
  store::ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 400, 300);
  win::PostMessage(w, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
  EXPECT_EQ(engine::PickParentNodeLocation(page, 1), 0u);
  win::PostMessage(w, win::WM_RBUTTONDOWN, 0, win::MAKELPARAM(50, 40));
  EXPECT_EQ(engine::PickParentNodeLocation(page, 1), 0u);
  EXPECT_EQ(store::GetFirstChild(store::GetNodeHeader(page)), 0u);
}

}  // namespace

// Invalidating objects in their page window.
#include <gtest/gtest.h>

#include "engine/rendering.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/page_window_harness_test.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Each test opens its own page window through the base fixture, paints it once so nothing is
// pending, and then measures what a single InvalidateObject call adds to the window's update
// region.
class RenderInvalidateTest : public pagetest::PageWindowTest {
 protected:
  // Coordinates are the centre and size in whole page units, so a box at 300, 200 of 100 by 60
  // covers 250 to 350 across and 170 to 230 down. Values pass through int16_t and must fit in it.
  ObjectId Box(ObjectId parent, int kind, int cx, int cy, int w, int h, int thickness) {
    ObjectId o = store::CreateChildObject(parent, store::kInsertLast);
    store::SetObjectField(o, ObjectField::Kind, kind);
    store::SetObjectField(o, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(o, ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(cx)));
    store::SetObjectField(o, ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(cy)));
    store::SetObjectField(o, ObjectField::Width, store::IntToFixedCoord(static_cast<int16_t>(w)));
    store::SetObjectField(o, ObjectField::Height, store::IntToFixedCoord(static_cast<int16_t>(h)));
    store::SetObjectField(o, ObjectField::Thickness, store::IntToFixedCoord(static_cast<int16_t>(thickness)));
    store::SetObjectField(o, ObjectField::LineType, 1);
    store::SetObjectField(o, ObjectField::Fill, 1);
    return o;
  }
  // The update rectangle in page units.
  store::Rect Pending(win::HWND w) {
    win::RECT r{};
    // The last argument 0 asks for no background erase, so reading the rectangle leaves the update
    // region as it was.
    win::GetUpdateRect(w, &r, 0);
    win::POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    win::DPtoLP(shell::GetPageWindowContext(w), p, 2);
    // store::Rect lists top, left, bottom, right, while the points hold x before y, hence the
    // swapped order.
    return store::Rect{p[0].y, p[0].x, p[1].y, p[1].x};
  }
};

TEST_F(RenderInvalidateTest, TheAreaIsTheShapeGrownByHalfTheLineAndMargins) {
  ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 400, 300);
  ObjectId node = Box(store::GetNodeHeader(page), store::ObjectKind::Node, 300, 200, 100, 60, 20);
  // Paints what opening the window and adding the node left pending. Without it the update
  // rectangle could already cover the node and the test would prove nothing.
  win::UpdateWindow(w);
  // Cleared here so that the 1 expected at the end can only come from InvalidateObject.
  shell::SetDiagramChanged(0);
  engine::InvalidateObject(node);
  store::Rect r = Pending(w);
  // 10 (half the line) + 8, then 4 more: 22 units beyond the shape.
  EXPECT_LE(r.left, 250 - 22);
  EXPECT_LE(r.top, 170 - 22);
  EXPECT_GE(r.right, 350 + 22);
  EXPECT_GE(r.bottom, 230 + 22);
  EXPECT_GT(r.left, 250 - 22 - 6);  // no more than a pixel's rounding
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
}

TEST_F(RenderInvalidateTest, RegionsOfTheFirstSubListAreInvalidatedWithTheirNode) {
  ObjectId page = AddPage(3000, 3000);
  win::HWND w = Open(page, 0, 0, 400, 300);
  ObjectId node = Box(store::GetNodeHeader(page), store::ObjectKind::Node, 300, 200, 40, 40, 0);
  ObjectId head = store::CreateChildObject(node, store::kInsertLast);
  // The region reaches 620 and 520, far past the node's own 320 and 220, so the expected edges are
  // met only when the sub-list is walked too.
  Box(head, store::ObjectKind::Region, 600, 500, 40, 40, 0);  // a region outside its node
  win::UpdateWindow(w);
  engine::InvalidateObject(node);
  store::Rect r = Pending(w);
  EXPECT_GE(r.right, 620);
  EXPECT_GE(r.bottom, 520);
}

}  // namespace

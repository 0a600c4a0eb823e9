// The chart-size grid control: its messages, sizes that would leave no
// cell, the caption, and choosing a chart with the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "method/grid_box.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "tests/harness/harness.h"

namespace {

// ParentProc is a plain function with no access to the fixture, so the notices it records live
// outside the class. SetUp empties the list, otherwise counts from one test would carry into the
// next.
std::vector<win::LPARAM> g_notices;

win::LRESULT ParentProc(win::HWND hwnd, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
  if (m == win::WM_COMMAND && wp == 0) g_notices.push_back(lp);
  return win::DefWindowProc(hwnd, m, wp, lp);
}

class GridBoxTest : public ::testing::Test {
 protected:
  // Both window classes have to be registered before a window is made from them. A failed ASSERT
  // here keeps the test body from running at all.
  void SetUp() override {
    instance = resources::InstallProgramResources();
    ASSERT_EQ(method::RegisterGridBoxClass(instance), 1);
    win::WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance;
    wc.lpszClassName = "GridParent";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    parent = win::CreateWindow("GridParent", "", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                               instance, nullptr);
    g_notices.clear();
  }
  static win::DWORD Selection(win::HWND grid) {
    return static_cast<win::DWORD>(win::SendMessage(grid, method::kGridBoxGetSelection, 0, 0));
  }
  // The low word carries the column and the high word the row, both counted from zero. The casts
  // keep the sixteen bits of a negative index, so -1 travels as 0xFFFF and clamps to 0 only if the
  // control reads it as signed.
  static void Select(win::HWND grid, int column, int row) {
    win::SendMessage(grid, method::kGridBoxSetSelection, 0,
                     win::MAKELONG(static_cast<uint16_t>(column), static_cast<uint16_t>(row)));
  }

  harness::Session session;
  win::HINSTANCE instance = 0;
  win::HWND parent = 0;
};

TEST_F(GridBoxTest, SelectionIsClampedToTheGridAndSizesLeaveACellAtLeast) {
  win::HWND grid = method::CreateGridBox(parent, method::kGridEmbedded | method::kGridLabelBand, 0, 10, 10, 120, 80);
  ASSERT_NE(grid, 0);
  EXPECT_EQ(Selection(grid), win::MAKELONG(1, 1)) << "two by two, the last cell chosen";
  win::SendMessage(grid, method::kGridBoxSetSize, 0, win::MAKELONG(3, 2));
  // With three columns and two rows the last cell is (2, 1), so column 7 comes back as 2 and row
  // -1 as 0. The label takes counts, one more than each index, hence 3 and 1 below.
  Select(grid, 7, -1);
  EXPECT_EQ(Selection(grid), win::MAKELONG(2, 0)) << "a 3 by 1 chart";
  char label[64];
  method::FormatGridBoxLabel(label, 3, 1, false);
  EXPECT_STREQ(label, "  3 x 1 chart  ");
  method::FormatGridBoxLabel(label, 3, 1, true);
  EXPECT_STREQ(label, "3 x 1");

  // No columns or rows: one of each, the selection inside it.
  win::SendMessage(grid, method::kGridBoxSetSize, 0, 0);
  EXPECT_EQ(Selection(grid), win::MAKELONG(0, 0));
  Select(grid, 4, 4);
  EXPECT_EQ(Selection(grid), win::MAKELONG(0, 0));
  win::UpdateWindow(grid);

  // A control narrower and lower than its cells still paints and picks.
  win::HWND narrow = method::CreateGridBox(parent, method::kGridEmbedded, 0, 200, 10, 6, 5);
  // Twenty columns across 4 client pixels would give a cell width of 0 by whole-number division.
  // The expected pick needs a minimum of one pixel, which puts the click at x 3, y 2 in column 3,
  // row 2.
  win::SendMessage(narrow, method::kGridBoxSetSize, 0, win::MAKELONG(20, 30));
  win::InvalidateRect(narrow, nullptr, 1);
  win::UpdateWindow(narrow);
  ASSERT_EQ(harness::ClientRect(narrow).right, 4);
  harness::Click(narrow, 3, 2);
  EXPECT_EQ(Selection(narrow), win::MAKELONG(3, 2)) << "cells of one pixel";
  EXPECT_EQ(win::SendMessage(narrow, win::WM_GETDLGCODE, 0, 0), win::DLGC_WANTALLKEYS);
}

TEST_F(GridBoxTest, DraggingChoosesAChartAndTellsTheParent) {
  // 4 x 4 cells of 25 pixels.
  win::HWND grid = method::CreateGridBox(parent, method::kGridEmbedded, 0, 10, 10, 102, 102);
  win::SendMessage(grid, method::kGridBoxSetSize, 0, win::MAKELONG(4, 4));
  const win::RECT c = harness::ClientRect(grid);
  ASSERT_EQ(c.right, 100);
  // The release point decides: 60 / 25 is column 2 and 85 / 25 is row 3. The whole drag yields a
  // single notice, with the grid's handle in the low word and 1 in the high word.
  harness::Drag(grid, 10, 10, 60, 85);
  EXPECT_EQ(Selection(grid), win::MAKELONG(2, 3));
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0], static_cast<win::LPARAM>(win::MAKELONG(grid, 1)));
  // A release outside the grid puts the earlier choice back, untold.
  harness::Drag(grid, 10, 10, 150, 150);
  EXPECT_EQ(Selection(grid), win::MAKELONG(2, 3));
  EXPECT_EQ(g_notices.size(), 1u);
  EXPECT_TRUE(win::IsWindow(grid)) << "embedded grids stay";

  // Standing alone it takes the mouse at once and goes with the choice.
  win::HWND popup = method::CreateGridBox(parent, 0, 0, 150, 10, 102, 102);
  EXPECT_EQ(win::GetCapture(), popup);
  harness::Click(popup, 30, 30);
  EXPECT_FALSE(win::IsWindow(popup));
  EXPECT_EQ(g_notices.size(), 2u);
  win::HWND escaped = method::CreateGridBox(parent, 0, 0, 150, 10, 102, 102);
  // Key presses go to the window with the focus, so the grid needs it before Escape. The grid took
  // the mouse when it was created, and closing must give it up again.
  win::SetFocus(escaped);
  harness::PressKey(win::VK_ESCAPE);
  EXPECT_FALSE(win::IsWindow(escaped));
  EXPECT_EQ(win::GetCapture(), 0);
}

}  // namespace

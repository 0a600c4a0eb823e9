// Picking on a palette page in the running program: a click on a palette
// window's node puts a copy of it, with the nodes connected to it, in the
// copy buffer and selects the placing tool; Escape drops the copy; a
// refusal by the FilterCrossPageClick hook leaves the buffer empty.
#include <gtest/gtest.h>

#include <vector>

#include "engine/palette_pick.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;

class PalettePickProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    // A palette page in its own window beside the page being drawn on.
    shell::GetUserSettings().MaxPageWindows = 4;
    palette = shell::OpenPageWindow(nullptr, nullptr, 0, 0);
    ASSERT_NE(palette, 0u);
    harness::PumpUntilIdle();
    store::SetObjectFlags(palette, store::ObjectFlag::TEMPLATE, 1);
    paletteWindow = shell::FindPageWindow(palette);
    ASSERT_TRUE(paletteWindow);
    window = shell::FindPageWindow(page);
    ASSERT_TRUE(window);
    win::ShowWindow(window, win::SW_RESTORE);
    win::ShowWindow(paletteWindow, win::SW_RESTORE);
    win::MoveWindow(window, 0, 0, 500, 500, 1);
    win::MoveWindow(paletteWindow, 500, 0, 500, 500, 1);
    shape = engine::testing::AddBoxToPage(palette, 200, 200, 100, 60);
    partner = engine::testing::AddBoxToPage(palette, 400, 200, 100, 60);
    loner = engine::testing::AddBoxToPage(palette, 200, 400, 100, 60);
    engine::testing::ConnectCentres(palette, shape, partner);
    shell::ActivatePageWindow(page);
    engine::MakePageCurrent(page, -1);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    ASSERT_EQ(engine::GetCurrentPage(), page);
  }
  void ClickOnPalette(int x, int y) {
    win::POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    win::LPtoDP(shell::TakePageWindowContext(paletteWindow), &p, 1);
    win::ClientToScreen(paletteWindow, &p);
    // The press, a move while it is held (the palette reads the button on
    // its hit test), the release.
    win::FeedMouse(win::WM_MOUSEMOVE, p);
    win::FeedMouse(win::WM_LBUTTONDOWN, p);
    harness::PumpUntilIdle();
    win::FeedMouse(win::WM_MOUSEMOVE, p);
    harness::PumpUntilIdle();
    win::FeedMouse(win::WM_LBUTTONUP, p);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  static size_t Count(ObjectId header) {
    size_t n = 0;
    for (ObjectId o = header ? store::GetFirstChild(header) : 0; o; o = store::GetNextSibling(o)) ++n;
    return n;
  }
  ObjectId palette = 0, shape = 0, partner = 0, loner = 0;
  win::HWND paletteWindow = 0;
};

TEST_F(PalettePickProgramTest, APickCopiesTheConnectedNodesIntoTheBufferAndEscapeDropsThem) {
  ClickOnPalette(200, 200);
  EXPECT_EQ(engine::GetPendingPaletteObject(), shape);
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolPlaceCopyBuffer) << "message 1030 chose the placing tool";
  const ObjectId held = engine::GetCopyBufferPage();
  ASSERT_NE(held, 0u);
  EXPECT_EQ(Count(store::GetNodeHeader(held)), 2u) << "the node and its partner, not the loner";
  EXPECT_EQ(Count(store::GetConnectorHeader(held)), 1u);
  EXPECT_EQ(Count(store::GetNodeHeader(palette)), 3u) << "the palette keeps its own";
  EXPECT_EQ(Count(engine::GetCopyBuffer()), 1u) << "one placement";
  // A second pick replaces the first.
  ClickOnPalette(200, 400);
  EXPECT_EQ(engine::GetPendingPaletteObject(), loner);
  ASSERT_EQ(Count(engine::GetCopyBuffer()), 1u);
  EXPECT_EQ(Count(store::GetNodeHeader(engine::GetCopyBufferPage())), 1u);
  harness::PressKey(win::VK_ESCAPE);
  EXPECT_EQ(engine::GetPendingPaletteObject(), 0u);
  EXPECT_EQ(Count(engine::GetCopyBuffer()), 0u);
  EXPECT_EQ(shell::GetCurrentTool(), 0);
}

TEST_F(PalettePickProgramTest, ARefusedPickLeavesTheBufferEmptyAndChoosesNoTool) {
  store::SetFilterCrossPageClickHook([](ObjectId, int16_t*) -> int16_t { return 0; });
  ClickOnPalette(400, 200);
  EXPECT_EQ(engine::GetPendingPaletteObject(), 0u);
  EXPECT_EQ(Count(engine::GetCopyBuffer()), 0u);
  EXPECT_EQ(shell::GetCurrentTool(), 0) << "nothing was posted";
  // A refusal after a pick also takes the earlier copy away.
  store::SetFilterCrossPageClickHook(nullptr);
  ClickOnPalette(200, 200);
  ASSERT_NE(engine::GetCopyBufferPage(), 0u);
  store::SetFilterCrossPageClickHook([](ObjectId, int16_t*) -> int16_t { return 0; });
  ClickOnPalette(400, 200);
  EXPECT_EQ(engine::GetPendingPaletteObject(), 0u);
  EXPECT_EQ(Count(engine::GetCopyBuffer()), 0u);
  // Without the copy bit the object is only marked.
  store::SetFilterCrossPageClickHook([](ObjectId, int16_t* mode) -> int16_t {
    *mode = 4;
    return 1;
  });
  ClickOnPalette(400, 200);
  EXPECT_EQ(engine::GetMarkedPaletteObject(), partner);
  EXPECT_EQ(engine::GetPendingPaletteObject(), 0u);
  EXPECT_EQ(Count(engine::GetCopyBuffer()), 0u);
  store::SetFilterCrossPageClickHook(nullptr);
}

}  // namespace

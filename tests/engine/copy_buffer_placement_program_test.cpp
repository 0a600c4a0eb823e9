// Placing what the copy buffer holds, in the running program: Paste puts the
// objects around the mouse (or the middle of the view when the mouse is
// elsewhere) and never past the page's top or left edge, every object is
// placed and the first 200 selected; a received page is moved onto a page
// whole.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/copy_buffer_placement.h"
#include "engine/connector_links.h"
#include "engine/edit_commands.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/palette_pick.h"
#include "engine/selection_state.h"
#include "engine/view_helpers.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;

FixedCoord U(int v) { return store::IntToFixedCoord(static_cast<int16_t>(v)); }

ObjectId g_refused = 0;
int16_t RefuseOne(ObjectId o) { return o == g_refused ? 0 : 1; }

class CopyBufferPlacementProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // A page in the copy buffer, as a paste leaves it.
  ObjectId BufferPage() {
    store::ObjectAppearance look{};
    store::ReadObjectAppearance(page, &look);
    const ObjectId diagram = store::GetPageListHeader(1);
    ObjectId made = engine::CreatePage(1, &look.visuals, nullptr);
    engine::MoveObjectInTree(made, engine::GetCopyBuffer(), store::kInsertFirst);
    engine::RemoveRecentObject(diagram, made);
    engine::MakePageCurrent(page, 1);
    harness::PumpUntilIdle();
    return made;
  }
  static std::pair<FixedCoord, FixedCoord> CentreOf(ObjectId o) {
    FixedCoord x = 0, y = 0;
    engine::GetObjectCenterPoint(o, &x, &y);
    return {x, y};
  }
  // Paste's placing step on the buffer built here (the command itself
  // first reads the clipboard into the buffer: clipboard_program_test).
  void Paste() {
    engine::PlaceCopyBuffer(page, 0);
    harness::PumpUntilIdle();
  }
  void PasteCommand() {
    shell::DispatchCommand(engine::kCommandPaste, 0, 0);
    harness::PumpUntilIdle();
  }
};

// With the mouse in the view the box's centre goes to the mouse, except
// that its left edge would come to -30 and is held at 0.
TEST_F(CopyBufferPlacementProgramTest, PasteAtTheMouseKeepsTheLeftEdgeOnThePage) {
  ObjectId buffer = BufferPage();
  engine::testing::AddBoxToPage(buffer, 500, 500, 100, 60);
  shell::SetCursorPagePoint(store::Point{300, 20});
  Paste();
  ASSERT_EQ(Nodes().size(), 1u);
  const ObjectId placed = Nodes()[0];
  store::Rect extent{};
  store::GetObjectExtent(placed, &extent);
  EXPECT_EQ(extent.left, 0) << "the outline included";
  EXPECT_EQ(CentreOf(placed).second, U(300));
  EXPECT_EQ(engine::GetCurrentObject(), placed);
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  EXPECT_EQ(engine::GetCopyBufferPage(), 0);
  EXPECT_EQ(store::GetFirstChild(engine::GetCopyBuffer()), 0);
}

// With the mouse outside the window the objects go to the middle of the
// view, on the grid.
TEST_F(CopyBufferPlacementProgramTest, PasteWithTheMouseElsewhereGoesToTheSnappedViewCentre) {
  ObjectId buffer = BufferPage();
  engine::testing::AddBoxToPage(buffer, 600, 600, 40, 40);
  win::RECT client = harness::ClientRect(window);
  win::POINT outside{static_cast<int16_t>(client.right + 50), static_cast<int16_t>(client.bottom + 50)};
  win::ClientToScreen(window, &outside);
  win::SetCursorPos(outside.x, outside.y);
  store::Point centre{};
  engine::ViewCentrePoint(&centre);
  const int pitch = shell::GetDocumentSettings().GridSize * 4;
  ASSERT_GT(pitch, 1);
  auto snap = [pitch](int v) { return static_cast<int>(std::floor(static_cast<double>(v) / pitch + 0.5)) * pitch; };
  Paste();
  ASSERT_EQ(Nodes().size(), 1u);
  EXPECT_EQ(CentreOf(Nodes()[0]), std::make_pair(U(snap(centre.h)), U(snap(centre.v))));
}

// Every node of the buffer that FilterSelect accepts is placed, with the
// connector between two of them; the selection takes the first 200 and the
// refused node goes with the buffer.
TEST_F(CopyBufferPlacementProgramTest, AllOfManyNodesArePlacedAndTheFirst200Selected) {
  ObjectId buffer = BufferPage();
  std::vector<ObjectId> made;
  for (int i = 0; i < 251; ++i)
    made.push_back(engine::testing::AddBoxToPage(buffer, static_cast<int16_t>(100 + (i % 25) * 30),
                                                 static_cast<int16_t>(100 + (i / 25) * 30), 20, 20));
  ASSERT_TRUE(engine::testing::ConnectCentres(buffer, made[0], made[1]));
  g_refused = made[7];
  store::SetFilterSelectHook(RefuseOne);
  shell::SetCursorPagePoint(store::Point{400, 500});
  Paste();
  store::SetFilterSelectHook(nullptr);
  EXPECT_FALSE(store::IsValidObject(made[7]));
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 250u);
  EXPECT_EQ(Connectors().size(), 1u);
  ASSERT_EQ(engine::GetSelectionCount(), engine::kPlacedSelectionLimit);
  EXPECT_EQ(std::vector<ObjectId>(engine::GetSelectionList(), engine::GetSelectionList() + 200),
            std::vector<ObjectId>(nodes.begin(), nodes.begin() + 200));
  EXPECT_EQ(engine::GetCurrentObject(), nodes[0]);
  EXPECT_EQ(store::GetFirstChild(engine::GetCopyBuffer()), 0);
}

// The placing tool's form keeps the buffer filled and places copies.
TEST_F(CopyBufferPlacementProgramTest, KeepPlacesCopiesAndLeavesTheBuffer) {
  ObjectId buffer = BufferPage();
  ObjectId original = engine::testing::AddBoxToPage(buffer, 300, 300, 40, 40);
  shell::SetCursorPagePoint(store::Point{200, 200});
  store::Point mouse{};  // as near as the screen's pixels allow
  shell::GetCursorPagePoint(&mouse, 0, 0);
  const ObjectId first = engine::PlaceCopyBuffer(page, 1);
  ASSERT_EQ(Nodes(), std::vector<ObjectId>{first});
  EXPECT_NE(first, original);
  EXPECT_EQ(CentreOf(first), std::make_pair(U(mouse.h), U(mouse.v)));
  EXPECT_EQ(engine::GetCopyBufferPage(), buffer);
  EXPECT_EQ(Children(store::GetNodeHeader(buffer)), std::vector<ObjectId>{original});
}

// An empty buffer places nothing.
TEST_F(CopyBufferPlacementProgramTest, WithoutABufferPageNothingHappens) {
  EXPECT_EQ(engine::PlaceCopyBuffer(page, 0), 0);
  EXPECT_EQ(engine::PlaceReceivedPage(page), 0);
  ObjectId box = AddBox(300, 300);
  engine::ReplaceSelection(&box, 1);
  PasteCommand();
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{box});
}

// A received page's nodes and connectors go to the end of the target's
// lists as they are, and the emptied page goes.
TEST_F(CopyBufferPlacementProgramTest, AReceivedPageMovesOntoTheTarget) {
  ObjectId existing = AddBox(100, 100);
  ObjectId buffer = BufferPage();
  ObjectId a = engine::testing::AddBoxToPage(buffer, 300, 300, 40, 40);
  ObjectId b = engine::testing::AddBoxToPage(buffer, 600, 300, 40, 40);
  ObjectId c = engine::testing::ConnectCentres(buffer, a, b);
  ASSERT_TRUE(c);
  ASSERT_EQ(engine::PlaceReceivedPage(page), 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{existing, a, b}));
  EXPECT_EQ(Connectors(), std::vector<ObjectId>{c});
  EXPECT_EQ(CentreOf(a), std::make_pair(U(300), U(300)));
  EXPECT_FALSE(store::IsValidObject(buffer));
  EXPECT_EQ(store::GetFirstChild(engine::GetCopyBuffer()), 0);
  EXPECT_EQ(store::GetPageOfObject(a), page);
}

}  // namespace

// Decompose And Move To followed by Refine (Shift+PgUp) gives back the page
// as it was drawn, picture for picture, also when the decomposed diagram
// was saved and opened again in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object_geometry.h"
#include "engine/selection_state.h"
#include "platform/commdlg/file_dialog.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/refine_merge_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// The command works on the whole selection: the node clicked last becomes the coarse one, and the
// others move to its subpage.
constexpr win::UINT kDecomposeAndMoveTo = 242;

// The document settings are program-wide and handed out by reference, so the fixture keeps a copy
// and puts it back; otherwise later tests in the same process would run with the values set here.
class RefineRoundTripTest : public engine::testing::HierarchyProgramTest {
 protected:
  void SetUp() override {
    HierarchyProgramTest::SetUp();
    saved_ = shell::GetDocumentSettings();
    // Both are forced on so that the decomposed page does not depend on the default settings.
    shell::GetDocumentSettings().CreatePortNodes = 1;
    shell::GetDocumentSettings().CreateCrossConns = 1;
  }
  void TearDown() override {
    shell::GetDocumentSettings() = saved_;
    HierarchyProgramTest::TearDown();
  }
  // The page's node whose centre is at the point.
  ObjectId NodeAt(int x, int y) {
    // Looks a node up by position, compared in whole units, so the test need not rely on an id
    // taken before the diagram was reopened. The result is 0 when no centre matches.
    for (ObjectId n : Nodes()) {
      store::FixedCoord cx = 0, cy = 0;
      engine::GetObjectCenterPoint(n, &cx, &cy);
      if (store::FixedCoordToInt(cx) == x && store::FixedCoordToInt(cy) == y) return n;
    }
    return 0;
  }
  // The diagram saved, a new one made, and the saved one opened again.
  void SaveAndReopen() {
    const std::string path = startup_test::WindowsDirectory() + "/roundtrip.qvd";
    // The answer has to be in place before the command, because the dialog opens while the command
    // runs.
    win::AnswerFileDialog(path);
    shell::DispatchCommand(105, 0, 0);  // Save As
    harness::PumpUntilIdle();
    // A new diagram in between makes Open rebuild everything from the file rather than find it
    // still in memory.
    shell::DispatchCommand(101, 0, 0);  // New
    harness::PumpUntilIdle();
    win::AnswerFileDialog(path);
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 102));  // Open
    harness::PumpUntilIdle();
    // The page and window members still refer to the diagram that was closed, so both are looked
    // up afresh before anything else uses them.
    page = store::GetFirstChild(store::GetPageListHeader(1));
    if (engine::GetCurrentPage() != page) engine::MakePageCurrent(page, -1);
    window = shell::FindPageWindow(page);
    if (!window) {
      shell::ShowPageWindow(page);
      harness::PumpUntilIdle();
      window = shell::FindPageWindow(page);
    }
    ASSERT_TRUE(window);
    win::SetFocus(window);
    harness::StepClock(400);
  }
  shell::DocumentSettings saved_{};
};

TEST_F(RefineRoundTripTest, DecomposeThenRefineGivesThePageAsDrawnAlsoAfterSaveAndReload) {
  // The second round draws the same boxes again, which needs the empty page that ClearPage leaves
  // at the end of the first.
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "after save and reload" : "at once");
    const ObjectId a = AddBox(100, 300), b = AddBox(300, 300), c = AddBox(500, 300), d = AddBox(700, 300);
    const ObjectId k = AddBox(400, 700, 40, 300);
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}})
      ASSERT_TRUE(engine::testing::ConnectCentres(page, from, to));
    const std::string drawn = Picture("roundtrip_before.png");

    // k is clicked last and so becomes coarse while b and c move. The arrows a-b and c-d then
    // cross the boundary, and b-c lies wholly inside the subpage.
    SelectByClicks({b, c, k});
    harness::StepClock(400);
    ASSERT_TRUE(harness::ChooseMenu(Frame(), kDecomposeAndMoveTo));
    harness::PumpUntilIdle();
    ASSERT_TRUE(store::IsCoarseNode(k));
    EXPECT_FALSE(Picture("roundtrip_decomposed.png") == drawn);
    if (reload) SaveAndReopen();

    const ObjectId coarse = NodeAt(400, 700);
    ASSERT_TRUE(store::IsCoarseNode(coarse));
    SelectByClicks({coarse});
    harness::PressKey(win::VK_PRIOR, harness::kShift);
    harness::StepClock(400);
    EXPECT_EQ(store::GetNodeState(coarse), store::NodeState::Plain);
    // Five nodes are a, b, c, d and k, and three connectors are the ones drawn. A port node or
    // coarse arrow left behind would raise a count even where the picture hides it.
    EXPECT_EQ(Nodes().size(), 5u);
    EXPECT_EQ(Connectors().size(), 3u);
    EXPECT_TRUE(Picture(reload ? "roundtrip_reloaded.png" : "roundtrip_after.png") == drawn)
        << "the refined page differs from the page as drawn";
    ClearPage();
  }
}

}  // namespace

/*
 * Checks the text the status line composes from the engine's current object, selection and page,
 * and when that text is painted again. The fixture builds a bare object table without any window,
 * so the shell's recorded state (texts drawn, zoom and draw count) serves in place of the screen.
 * Some tests call the formatter directly; others go through the update calls, where a fixed text
 * takes precedence over the composed one until it is cleared. Selection, page, hooks and status
 * state are global, so they are reset for each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/selection_state.h"
#include "resources/program_resources.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class StatusLineTest : public testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    // The handle layer comes first and the table before its bitmap of free ids; without these
    // MakeObject could not get an id.
    ASSERT_EQ(store::CreateObjectTable(), 1);
    ASSERT_EQ(store::InitFreeIdBitmap(), 1);
    shell::ResetStatusLine();
    engine::SetCurrentObject(0, 0);
    engine::MakePageCurrent(0, -1);
    engine::ReplaceSelection(nullptr, 0);
    store::ClearHookTable();
  }
  void TearDown() override {
    store::ClearHookTable();
    // Selection and page are emptied while the object table still exists, so the engine keeps no
    // id of an object that is about to go.
    engine::SetCurrentObject(0, 0);
    engine::MakePageCurrent(0, -1);
    engine::ReplaceSelection(nullptr, 0);
    store::ResetFreeIdBitmap();
    store::DestroyObjectTable();
  }

  // The object is not linked into the tree, since the status text depends only on its fields. The
  // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
  // value.
  static ObjectId MakeObject(int32_t kind, int32_t nodeState = 0) {
    ObjectId id = store::NewObjectId();
    EXPECT_NE(id, 0u);
    store::SetObjectField(id, ObjectField::Kind, kind);
    store::SetObjectField(id, ObjectField::NodeState, nodeState);
    return id;
  }
  // The first id becomes the current object as well. An empty list leaves neither a selection nor
  // a current object.
  static void Select(std::initializer_list<ObjectId> ids) {
    engine::ReplaceSelection(ids.begin(), static_cast<int16_t>(ids.size()));
    engine::SetCurrentObject(ids.size() ? *ids.begin() : 0, 0);
  }
  // Returns the composed text without drawing it and drops the zoom text.
  static std::string Line() {
    std::string line, zoom;
    shell::FormatNormalStatus(&line, &zoom);
    return line;
  }
};

TEST_F(StatusLineTest, NamesTheKindOfTheCurrentObject) {
  struct Case { int32_t kind, state; const char* line; };
  // The node state is varied only for kind 4, where it selects the wording. The last case, kind 1,
  // reads as no current object even though one is set.
  for (Case c : {Case{16, 0, "Type: Region"}, Case{2, 0, "Type: Page"},
                 Case{4, 0, "Type: Node"}, Case{4, 1, "Type: Port Node"},
                 Case{4, 2, "Type: Coarse Node"}, Case{4, 3, "Type: Attached Node"},
                 Case{8, 0, "Type: Arrow"}, Case{1, 0, "Type: No Current Object"}}) {
    Select({MakeObject(c.kind, c.state)});
    EXPECT_EQ(Line(), c.line) << c.kind << "/" << c.state;
  }
  Select({});
  EXPECT_EQ(Line(), "Type: No Current Object");
}

TEST_F(StatusLineTest, CountsAMultipleSelection) {
  Select({MakeObject(4), MakeObject(8), MakeObject(16)});
  EXPECT_EQ(Line(), "Type: Multiple Selection of 3 Objects");
}

// Writes its text into the caller's buffer whatever is selected; with the result 1 that text is
// used in place of the built-in one.
int16_t NameEverythingWidget(void* status) {
  std::strcpy(static_cast<char*>(status), "Activity Box");
  return 1;
}

TEST_F(StatusLineTest, MethodLayerDescriptionReplacesTheKindAndTheCount) {
  store::SetFormatStatusTextHook(&NameEverythingWidget);
  Select({MakeObject(4)});
  EXPECT_EQ(Line(), "Type: Activity Box");
  Select({MakeObject(4), MakeObject(4)});
  EXPECT_EQ(Line(), "Type: Activity Box");
}

TEST_F(StatusLineTest, ZoomTextFollowsTheCurrentPage) {
  // The zoom starts as "x" so that the check for an empty text proves the call clears it.
  std::string line, zoom = "x";
  shell::FormatNormalStatus(&line, &zoom);
  EXPECT_EQ(zoom, "");
  ObjectId page = MakeObject(2);
  // The field packs two 16-bit values. Both are 400 here, giving 26,214,800 in all, and the text
  // is "400%" whichever half is read.
  store::SetObjectField(page, ObjectField::Zoom, (400 << 16) | 400);
  engine::MakePageCurrent(page, -1);
  shell::FormatNormalStatus(&line, &zoom);
  EXPECT_EQ(zoom, "400%");

  // Without a current page the zoom box is still drawn, empty.
  engine::MakePageCurrent(0, -1);
  shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);
  EXPECT_TRUE(shell::GetStatusLineState().drawnWithZoomBox);
  EXPECT_EQ(shell::GetStatusLineState().drawnZoom, "");
}

TEST_F(StatusLineTest, FixedTextStaysUntilCleared) {
  shell::ShowStatusString("Remapping Fonts...");
  // A reference to the live state, not a copy, so the checks further down see each later update.
  const shell::StatusLineState& s = shell::GetStatusLineState();
  EXPECT_EQ(s.drawnText, "Remapping Fonts...");
  EXPECT_FALSE(s.drawnWithZoomBox);

  Select({MakeObject(8)});
  // The selection has changed to an arrow, yet the refresh must leave the fixed text alone.
  shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);  // the timer's refresh
  EXPECT_EQ(s.drawnText, "Remapping Fonts...");

  shell::ClearStatusString();
  EXPECT_FALSE(s.fixed);
  EXPECT_EQ(s.drawnText, "Type: Arrow");
  EXPECT_TRUE(s.drawnWithZoomBox);
}

TEST_F(StatusLineTest, UnchangedStatusIsNotPaintedAgainButClearingRepaints) {
  Select({MakeObject(8)});
  shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);
  const shell::StatusLineState& s = shell::GetStatusLineState();
  // Counted from here: a refresh with the same text adds nothing, the fixed text adds one,
  // clearing it adds a second and the forced repaint a third, although the text is again "Type:
  // Arrow".
  int painted = s.drawCount;
  shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);
  EXPECT_EQ(s.drawCount, painted);

  shell::ShowStatusString("Select active page by clicking in page window.");
  shell::ClearStatusText();
  EXPECT_EQ(s.drawCount, painted + 2);
  EXPECT_EQ(s.drawnText, "Type: Arrow");

  shell::UpdateStatusLine(shell::kStatusRepaint, nullptr);  // the bar's paint
  EXPECT_EQ(s.drawCount, painted + 3);
  EXPECT_EQ(s.drawnText, "Type: Arrow");
}

TEST_F(StatusLineTest, ShowStatusTextLoadsTheString) {
  shell::ShowStatusText(21);
  // The string goes in as the fixed text, so it follows the same rules as one given to
  // ShowStatusString.
  EXPECT_EQ(shell::GetStatusLineState().fixedText, "Multiple Selection");
}

TEST_F(StatusLineTest, WithoutAStatusCellNothingIsPaintedButTextsAreKept) {
  Select({MakeObject(16)});
  // The result 0 reports that nothing was painted; the description is still composed and
  // remembered.
  EXPECT_EQ(shell::UpdateStatusLine(shell::kStatusRefresh, nullptr), 0);
  EXPECT_EQ(shell::GetStatusLineState().lastDescription, "Type: Region");
}

TEST(LoadResString, EachCallOwnsItsText) {
  resources::InstallProgramResources();
  // Both results are alive in one expression. If the calls shared a buffer, the second would
  // overwrite the first and the joined text would be wrong.
  EXPECT_EQ(shell::LoadResString(20) + shell::LoadResString(16), "Type: Arrow");
  // An id that has no string gives an empty text.
  EXPECT_EQ(shell::LoadResString(65000), "");
}

}  // namespace

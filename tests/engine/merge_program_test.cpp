// Merge in the running program: Modify > Merge... asks the Merge Nodes
// dialog for the text options, then folds the selected nodes into the
// current one: their arrows move to it or join its parallel arrows (with
// their texts when asked), and the merged nodes go, in one undo step. A
// veto or a failure leaves the saved document as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/merge.h"
#include "engine/merge_nodes.h"
#include "engine/object_creation.h"
#include "engine/object_paths.h"  // GetEnclosingNode
#include "engine/regions.h"
#include "engine/object_utilities.h"  // ReplaceObjectText, ObjectTextLength
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/user/dialog_answers.h"
#include "shell/command_router.h"
#include "platform/kernel/memory_testing.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/refine_merge_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class MergeProgramTest : public engine::testing::HierarchyProgramTest {
 protected:
  void TearDown() override {
    engine::SetMergeOptions(1, 1, 1);
    store::SetBeforeMergeNodesHook(nullptr);
    HierarchyProgramTest::TearDown();
  }

  // Two nodes with an arrow each to the same outside node, a target above.
  struct Fixture {
    ObjectId target, first, second, outside, firstArrow, secondArrow, between;
  };
  Fixture Build() {
    Fixture f{};
    f.target = AddBox(400, 150);
    f.first = AddBox(250, 400);
    f.second = AddBox(550, 400);
    f.outside = AddBox(400, 650);
    f.firstArrow = engine::testing::ConnectCentres(page, f.first, f.outside);
    f.secondArrow = engine::testing::ConnectCentres(page, f.second, f.outside);
    f.between = engine::testing::ConnectCentres(page, f.first, f.second);
    engine::ReplaceObjectText(f.firstArrow, "a");
    engine::ReplaceObjectText(f.secondArrow, "b");
    engine::ReplaceObjectText(f.first, "one");
    engine::ReplaceObjectText(f.second, "two");
    harness::PumpUntilIdle();
    return f;
  }

  // The merged nodes selected with the target current, as Shift-clicks
  // leave them.
  void SelectForMerge(const Fixture& f) {
    SelectByClicks({f.first, f.second, f.target});
    ASSERT_EQ(engine::GetSelectionCount(), 3);
    ASSERT_EQ(engine::GetCurrentObject(), f.target);
  }

  // Modify > Merge... with the dialog answered.
  void ChooseMerge(std::function<void(win::HWND)> answer) {
    harness::AnswerDialog(win::MAKEINTRESOURCE(616), answer, 1);
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 173));
    harness::PumpUntilIdle();
  }

  static std::string TextOf(ObjectId object) {
    const int16_t n = engine::ObjectTextLength(object);
    if (n <= 0) return {};
    const uint8_t* chars = engine::TextChars(engine::GetObjectTextBlockHandle(object));
    return std::string(reinterpret_cast<const char*>(chars), static_cast<size_t>(n));
  }
};

TEST_F(MergeProgramTest, TheDialogWithCurrentClearAndFutureSetStoresTheOptionsAndMergesNothing) {
  const Fixture f = Build();
  SelectForMerge(f);
  const std::vector<ObjectId> nodes = Nodes();
  ChooseMerge([](win::HWND dlg) {
    harness::ClickButton(dlg, 1041);  // Merge Connector Text off
    harness::ClickButton(dlg, 1042);  // Current off
    harness::ClickButton(dlg, 1043);  // Future on
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(Nodes(), nodes);
  int16_t text = -1, connectorText = -1, parallel = -1;
  engine::GetMergeOptions(&text, &connectorText, &parallel);
  EXPECT_EQ(text, 1);
  EXPECT_EQ(connectorText, 0);
  EXPECT_EQ(parallel, 1);
}

// Two arrows to one outside node end up as one arrow from the target; the
// arrow between the merged nodes dies with them.
TEST_F(MergeProgramTest, ParallelArrowsBecomeOneWithAndWithoutTheirTexts) {
  struct Case {
    bool connectorText;
    const char* arrowText;
  };
  for (const Case c : {Case{true, "a\rb"}, Case{false, "a"}}) {
    SCOPED_TRACE(c.connectorText ? "with connector text" : "without");
    const Fixture f = Build();
    // The diagram beside the test's pictures, to merge on a real screen.
    if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS"))
      std::ofstream(std::filesystem::path(dir) / "merge.qvd", std::ios::binary) << SavedBytes();
    SelectForMerge(f);
    ChooseMerge([&](win::HWND dlg) {
      if (!c.connectorText) harness::ClickButton(dlg, 1041);
      harness::Press(dlg, win::IDOK);
    });
    EXPECT_EQ(Nodes(), (std::vector<ObjectId>{f.target, f.outside}));
    ASSERT_EQ(Connectors(), (std::vector<ObjectId>{f.firstArrow}));
    ObjectId source = 0, destination = 0;
    store::GetConnectorEnds(f.firstArrow, &source, &destination);
    EXPECT_EQ(source, f.target);
    EXPECT_EQ(destination, f.outside);
    EXPECT_EQ(TextOf(f.firstArrow), c.arrowText);
    EXPECT_EQ(TextOf(f.target), "one\rtwo");
    EXPECT_EQ(engine::GetSelectionCount(), 1);
    EXPECT_EQ(engine::GetCurrentObject(), f.target);
    // One undo step takes the whole merge back.
    harness::StepClock(400);  // the menu state follows on the frame timer
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 120));
    harness::PumpUntilIdle();
    EXPECT_EQ(Nodes().size(), 4u);
    EXPECT_EQ(Connectors().size(), 3u);
    ClearPage();
  }
}

// An arrow between two merged nodes dies with them; one from a region of a
// merged node becomes an arrow of the target, whose region it now is.
TEST_F(MergeProgramTest, ArrowsFromRegionsOfMergedNodesSurviveOnTheTarget) {
  const Fixture f = Build();
  const ObjectId region = AddBox(250, 400, 30, 20);
  ASSERT_EQ(engine::MakeRegion(region, f.first), 1);
  const ObjectId fromRegion = engine::testing::ConnectCentres(page, region, f.second);
  ASSERT_TRUE(fromRegion);
  const ObjectId merged[] = {f.first, f.second};
  ASSERT_EQ(engine::MergeNodes(page, merged, 2, f.target, 0, 0), 1);
  EXPECT_FALSE(store::IsValidObject(f.between) && store::GetParent(f.between) != 0);
  EXPECT_EQ(engine::GetEnclosingNode(region), f.target);
  EXPECT_EQ(store::GetObjectField(fromRegion, ObjectField::SourceEnd), static_cast<int32_t>(region));
  EXPECT_EQ(store::GetObjectField(fromRegion, ObjectField::DestinationEnd), static_cast<int32_t>(f.target));
  EXPECT_EQ(store::GetPageOfObject(fromRegion), page);
}

TEST_F(MergeProgramTest, TheTargetAndNodesOfOtherPagesAreLeftOutOfTheMerge) {
  const Fixture f = Build();
  const ObjectId other = engine::CreatePage(1, nullptr, nullptr);
  const ObjectId elsewhere = engine::testing::AddBoxToPage(other, 200, 200, 80, 60);
  const ObjectId list[] = {f.target, f.first, elsewhere};
  ASSERT_EQ(engine::MergeNodes(page, list, 3, f.target, 1, 1), 1);
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{f.target, f.second, f.outside}));
  EXPECT_EQ(store::GetPageOfObject(elsewhere), other);
  EXPECT_EQ(TextOf(f.target), "one");
}

// A veto before anything changed, or a text the target cannot hold after
// the arrows were already moved, leaves the document as saved.
TEST_F(MergeProgramTest, AVetoOrAFailureLeavesTheDocumentAsSaved) {
  struct Case {
    const char* what;
    bool veto;
  };
  for (const Case c : {Case{"BeforeMergeNodes", true}, Case{"a text past the target's maximum", false}}) {
    SCOPED_TRACE(c.what);
    const Fixture f = Build();
    if (c.veto) {
      store::SetBeforeMergeNodesHook([](ObjectId, int16_t, ObjectId*, int16_t, ObjectId*, int16_t, ObjectId*,
                                        ObjectId*, ObjectId*, ObjectId*) -> int16_t { return 0; });
    } else {
      engine::ReplaceObjectText(f.target, "target");
      engine::SetTextBlockField(engine::GetTextBlock(f.target), engine::TextBlockField::MaxLength, 12);
    }
    SelectForMerge(f);
    const std::string before = SavedBytes();
    EXPECT_TRUE(MessagesOf([&] { ChooseMerge([](win::HWND dlg) { harness::Press(dlg, win::IDOK); }); }).empty());
    store::SetBeforeMergeNodesHook(nullptr);
    // Saved within the same second: a save stamps every page with the time.
    EXPECT_TRUE(SavedBytes() == before) << "the document changed";
    EXPECT_EQ(TextOf(f.target), c.veto ? "" : "target");
    ClearPage();
  }
}

// Running out of memory anywhere in a merge of arrows and nodes puts
// everything back.
TEST_F(MergeProgramTest, AnAllocationFailureWhileMovingArrowsAndNodesLeavesTheDocumentAsSaved) {
  const Fixture f = Build();
  const ObjectId merged[] = {f.first, f.second};
  const std::string before = SavedBytes();
  const int answer = win::AnswerMessageBox("", win::IDOK);
  store::SetLocalHeapsForTesting(false);
  int failures = 0, done = 0;
  for (long n = 0; n < 400 && !done; ++n) {
    win::testing::FailGlobalAllocAfter(n);
    done = engine::MergeNodes(page, merged, 2, f.target, 0, 0);
    win::testing::ClearGlobalAllocFaults();
    if (done) break;
    ++failures;
    ASSERT_TRUE(SavedBytes() == before) << "failing after " << n << " allocations";
  }
  store::SetLocalHeapsForTesting(true);
  win::RemoveMessageBoxAnswer(answer);
  EXPECT_GT(failures, 0);
  EXPECT_EQ(done, 1) << "with memory enough it succeeds";
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{f.target, f.outside}));
}

}  // namespace

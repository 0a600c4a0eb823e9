// Refine in the running program: Shift+PgUp on a coarse node folds its
// subpage back onto the page (the cross connectors become the visible
// arrows, coarse arrows, port nodes and the subpage go) in one undo step;
// every refusal and every failure leaves the saved document as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/object_creation.h"
#include "engine/page_extent.h"  // MoveIntoPageLists
#include "engine/refine.h"
#include "engine/object_utilities.h"  // ReplaceObjectText
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "platform/kernel/memory_testing.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/engine/refine_merge_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class RefineProgramTest : public engine::testing::HierarchyProgramTest {
 protected:
  using Decomposed = engine::testing::Decomposed;
};

TEST_F(RefineProgramTest, ShiftPageUpFoldsTheSubpageBackAndUndoTakesItBack) {
  Decomposed d = DrawChain();
  const std::string drawn = Picture("refine_before.png");
  d = Decompose(d);
  // The decomposed diagram beside the pictures, to refine on a real screen.
  if (const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS")) {
    std::ofstream(std::filesystem::path(dir) / "decomposed.qvd", std::ios::binary) << SavedBytes();
  }
  ASSERT_TRUE(store::IsPage(d.subpage));
  EXPECT_FALSE(Picture("refine_decomposed.png") == drawn);

  SelectAlone(d.k);
  harness::PressKey(win::VK_PRIOR, harness::kShift);
  harness::StepClock(400);

  EXPECT_FALSE(store::IsValidObject(d.subpage) && store::IsPage(d.subpage));
  EXPECT_EQ(store::GetNodeState(d.k), store::NodeState::Plain);
  EXPECT_EQ(store::GetObjectField(d.k, ObjectField::RefineId), 0);
  for (ObjectId n : {d.b, d.c}) EXPECT_EQ(store::GetPageOfObject(n), page);
  // The cross connectors are the arrows again, as drawn; the coarse arrows
  // are gone, and so is everything on the subpage.
  EXPECT_EQ(Connectors(), (std::vector<ObjectId>{d.ab, d.cd, d.bc}));
  for (ObjectId c : {d.ab, d.cd})
    EXPECT_EQ(store::GetObjectField(c, ObjectField::Flags) & 7, 0) << c;
  for (ObjectId n : Nodes()) EXPECT_FALSE(store::IsPortNode(n)) << n;
  EXPECT_TRUE(Picture("refine_after.png") == drawn) << "the refined page differs from the page as drawn";

  ASSERT_TRUE(harness::ChooseMenu(Frame(), 120));  // Edit > Undo
  harness::StepClock(400);
  EXPECT_EQ(store::GetNodeState(d.k), store::NodeState::Coarse);
  ASSERT_TRUE(store::IsPage(d.subpage));
  for (ObjectId n : {d.b, d.c}) EXPECT_EQ(store::GetPageOfObject(n), d.subpage);
  EXPECT_EQ(store::GetObjectField(d.ab, ObjectField::Flags) & 7, 7);
}

TEST_F(RefineProgramTest, APortArrowWithAHiddenLookRevealsItsConnectorInvisibleOnly) {
  Decomposed d = DecomposeByHand();
  store::SetObjectFlags(d.portAb, 0x08, 1);
  store::SetObjectFlags(d.ab, 0x400 | 0x10, 1);
  ASSERT_EQ(engine::RefineNode(page, d.k), 1);
  // Flags 8 to 512 stay; INVISIBLE is the port arrow's look; MASK, OMIT and
  // everything above 512 belonged to the hidden state.
  EXPECT_EQ(store::GetObjectField(d.ab, ObjectField::Flags), 0x10 | 0x1);
}

// Each refusal names its cause and changes nothing.
TEST_F(RefineProgramTest, RefusalsShowTheirMessageAndLeaveTheDocumentAsSaved) {
  struct Case {
    const char* what;
    const char* message;
    void (*spoil)(const Decomposed&, ObjectId page);
    bool refineK;
  };
  const Case cases[] = {
      {"a plain node", "Node is not a coarse node.", [](const Decomposed&, ObjectId) {}, false},
      {"an attached node", "Node does not own the refinement.",
       [](const Decomposed& d, ObjectId) {
         store::SetObjectField(d.a, ObjectField::NodeState, store::NodeState::Attached);
         store::SetObjectField(d.a, ObjectField::AttachId, static_cast<int32_t>(d.subpage));
       },
       false},
      {"a port node for a node of a third page", "Refine a neighbor or containing node first.",
       [](const Decomposed& d, ObjectId) {
         const ObjectId third = engine::CreatePage(1, nullptr, nullptr);
         const ObjectId elsewhere = engine::testing::AddBoxToPage(third, 200, 200, 80, 60);
         store::SetObjectField(d.pa, ObjectField::RepId, static_cast<int32_t>(elsewhere));
       },
       true},
      {"a port arrow hidden by a deeper decomposition", "Refine a contained subpage first.",
       [](const Decomposed& d, ObjectId) { store::SetObjectFlags(d.portAb, store::ObjectFlag::INVISIBLE, 1); },
       true},
      {"a subpage attached elsewhere", "Detach attached pages first.",
       [](const Decomposed& d, ObjectId) { store::SetObjectField(d.subpage, ObjectField::AttachCount, 1); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Decomposed d = DecomposeByHand();
    c.spoil(d, page);
    const ObjectId node = c.refineK ? d.k : d.a;
    SelectAlone(node);
    const std::string before = SavedBytes();
    EXPECT_EQ(MessagesOf([&] { EXPECT_EQ(engine::RefineNode(page, node), 0); }),
              std::vector<std::string>{c.message});
    EXPECT_TRUE(SavedBytes() == before);
    ClearPage();
  }
}

// A veto at the start, or a coarse arrow the method layer will not let go
// after the first one went, puts everything back.
TEST_F(RefineProgramTest, AVetoAtAnyStepLeavesTheDocumentAsSaved) {
  struct Case {
    const char* what;
    std::vector<std::string> messages;
  };
  static int deletions = 0;
  const Case cases[] = {
      {"BeforeRefine", {}},
      {"the second coarse arrow", {"Unable to remove coarse arrows.", "Morphism failed to remove coarse arrows."}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Decomposed d = DecomposeByHand();
    SelectAlone(d.k);
    const std::string before = SavedBytes();
    deletions = 0;
    if (c.messages.empty()) {
      store::SetBeforeRefineHook([](ObjectId) -> int16_t { return 0; });
    } else {
      store::SetBeforeDeleteConnectorHook([](ObjectId) -> int16_t { return ++deletions < 2; });
    }
    EXPECT_EQ(MessagesOf([] { harness::PressKey(win::VK_PRIOR, harness::kShift); }), c.messages);
    store::SetBeforeRefineHook(nullptr);
    store::SetBeforeDeleteConnectorHook(nullptr);
    EXPECT_EQ(store::GetNodeState(d.k), store::NodeState::Coarse);
    EXPECT_TRUE(SavedBytes() == before) << "the document changed";
    ClearPage();
  }
}

}  // namespace

namespace {

// Running out of memory anywhere in a refinement puts everything back.
TEST_F(RefineProgramTest, AnAllocationFailureAtAnyPointLeavesTheDocumentAsSaved) {
  Decomposed d = DecomposeByHand();
  SelectAlone(d.k);
  const std::string before = SavedBytes();
  const int answer = win::AnswerMessageBox("", win::IDOK);
  store::SetLocalHeapsForTesting(false);
  int failures = 0, refined = 0;
  for (long n = 0; n < 400 && !refined; ++n) {
    win::testing::FailGlobalAllocAfter(n);
    refined = engine::RefineNode(page, d.k);
    win::testing::ClearGlobalAllocFaults();
    if (refined) break;
    ++failures;
    ASSERT_TRUE(SavedBytes() == before) << "failing after " << n << " allocations";
    ASSERT_EQ(store::GetNodeState(d.k), store::NodeState::Coarse);
  }
  store::SetLocalHeapsForTesting(true);
  win::RemoveMessageBoxAnswer(answer);
  EXPECT_GT(failures, 0);
  EXPECT_EQ(refined, 1) << "with memory enough it succeeds";
}

}  // namespace

namespace {

// While a text is edited, Refine takes the text a reference at the caret
// names into the text, or says the text cannot hold it.
TEST_F(RefineProgramTest, InATextEditShiftPageUpExpandsTheReferenceAtTheCaret) {
  struct Case {
    const char* what;
    int16_t maxLength;
    const char* text;
    std::vector<std::string> messages;
  };
  const std::string chapter = "chapter";
  const Case cases[] = {
      {"a text that holds it", 200, "see chapter now", {}},
      {"a text too short for it", 14, nullptr, {"Text child too large to refine."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectId child = AddBox(300, 500);
    const ObjectId owner = AddBox(300, 200);
    const std::string reference = "\xAB\xAB" + std::to_string(child) + "\xBB\xBB";
    engine::ReplaceObjectText(child, chapter.c_str());
    const std::string before = "see " + reference + " now";
    engine::ReplaceObjectText(owner, before.c_str());
    engine::MarkTextParent(owner);
    engine::SetTextChild(child, owner);
    engine::SetTextBlockField(engine::GetTextBlock(owner), engine::TextBlockField::MaxLength, c.maxLength);

    SelectAlone(owner);
    shell::DispatchCommand(140, 0, 0);  // Turn On Text
    harness::PumpUntilIdle();
    ASSERT_EQ(engine::ActiveTextObject(), owner);
    engine::SetTextBlockSelection(6, 6, engine::ActiveTextBlock());  // inside the reference
    harness::StepClock(400);
    EXPECT_EQ(MessagesOf([] { harness::PressKey(win::VK_PRIOR, harness::kShift); }), c.messages);
    const store::BlockHandle block = engine::GetTextBlock(owner);
    const std::string text(reinterpret_cast<const char*>(engine::TextChars(block)),
                           static_cast<size_t>(engine::GetTextBlockField(block, engine::TextBlockField::Length)));
    EXPECT_EQ(text, c.text ? c.text : before);
    EXPECT_EQ(Nodes().size(), c.text ? 1u : 2u);
    shell::DispatchCommand(140, 0, 0);  // Turn Off Text
    harness::PumpUntilIdle();
    ClearPage();
  }
}

}  // namespace

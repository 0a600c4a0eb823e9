/*
 * Exercises deletion of nodes, regions and pages, together with the conversions, hiding, text
 * services and scratch lists that work on the same objects. The fixture clears a shared call log
 * before each test; tests that install the recording hooks then compare the whole log, which
 * checks the order of events as well as their presence. Replies to confirmation boxes and dialogs
 * are supplied before the delete call that asks the question. Page tests build on the same fixture
 * and add a second page that refines a node of the first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/text_block.h"
#include "engine/text_objects.h"
#include "shell/settings_values.h"
#include "store/id_lists.h"
#include "store/undo.h"
#include "tests/engine/selection_fixture_test.h"
#include "tests/harness/harness.h"

namespace engine::testing {
namespace {

namespace Flag = store::ObjectFlag;

// At namespace scope because the hook lambdas capture nothing and still have to append to it. A
// test with two phases clears it between them so that each phase is compared alone.
std::vector<std::string> g_calls;

class DeleteTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    g_calls.clear();
    shell::GetUserSettings().IncludeAttachments = 0;
  }
  // The setting lives outside the fixture, so it is put back here; otherwise a test that sets it
  // to 1 would change what later tests delete.
  void TearDown() override {
    shell::GetUserSettings().IncludeAttachments = 0;
    DocumentTest::TearDown();
  }
  // Called only by tests that check hook order. Each hook returns 1, and deletions go ahead under
  // that value. The after-node hook also logs the result it is handed, so a successful deletion
  // leaves "after node 1".
  static void RecordHooks() {
    store::SetBeforeDeleteNodeHook([](ObjectId) -> int16_t {
      g_calls.push_back("before node");
      return 1;
    });
    store::SetAfterDeleteNodeHook([](ObjectId, int16_t r) -> int16_t {
      g_calls.push_back("after node " + std::to_string(r));
      return 1;
    });
    store::SetBeforeDeleteRegionHook([](ObjectId) -> int16_t {
      g_calls.push_back("before region");
      return 1;
    });
    store::SetBeforeDeleteConnectorHook([](ObjectId c) -> int16_t {
      // The entry depends on whether the connector still exists at the moment of the call. A plain
      // "connector" in the expected list therefore also proves that the hook ran before the
      // connector was freed.
      g_calls.push_back(std::string("connector") + (store::IsValidObject(c) ? "" : " gone"));
      return 1;
    });
  }
  // Builds a text block holding exactly these bytes, with no terminator. The length is stored as a
  // 16-bit signed value, so the text must not exceed 32767 bytes.
  store::BlockHandle MakeText(const std::string& bytes) {
    store::BlockHandle block = NewTextBlock(store::Rect{0, 0, 10, 10}, store::Rect{0, 0, 10, 10});
    store::BlockHandle text = store::AllocHandle(static_cast<uint32_t>(bytes.size()));
    std::memcpy(store::GetHandleData(text), bytes.data(), bytes.size());
    // The new block already has a buffer; it is released before its handle is overwritten, as
    // nothing would refer to it afterwards.
    store::FreeHandle(GetTextBuffer(block));
    SetTextBuffer(block, text);
    SetTextBlockField(block, TextBlockField::Length, static_cast<int16_t>(bytes.size()));
    return block;
  }
  // Reads as many bytes as the Length field says, so a deletion that shortens the text must update
  // that field as well as the buffer. The object must already have a text block.
  static std::string TextOf(ObjectId object) {
    auto block = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Text));
    store::BlockHandle text = GetTextBuffer(block);
    int16_t n = GetTextBlockField(block, TextBlockField::Length);
    return std::string(static_cast<const char*>(store::GetHandleData(text)), static_cast<size_t>(n));
  }
};

TEST_F(DeleteTest, NoKeepsTheNodeAndCallsNoHook) {
  RecordHooks();
  ObjectId node = AddNode(100, 100, 50, 50);
  SetCurrentObject(node, 0);
  win::AnswerMessageBox(Text(171), win::IDNO, 1);
  EXPECT_EQ(DeleteNode(node, 0), 0);
  EXPECT_TRUE(store::IsValidObject(node));
  EXPECT_FALSE(store::HasAnyObjectFlag(node, 0, Flag::OMIT));  // drawn again
  EXPECT_TRUE(g_calls.empty());
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].caption, "Confirm");
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Delete the Node?");
  EXPECT_EQ(IsObjectSelected(node), 1);
}

TEST_F(DeleteTest, YesDeletesTheNodeAfterItsConnectors) {
  RecordHooks();
  ObjectId node = AddNode(100, 100, 50, 50), other = AddNode(400, 100, 50, 50);
  ObjectId region = AddRegion(node, 100, 100, 10, 10);
  ObjectId c1 = AddConnector(node, other, {{100, 100}, {400, 100}});
  // Of the three connectors, c1 ends on the node itself, c2 ends on its region, and the third
  // touches neither. The first two must go with the node, which gives the two "connector" entries
  // in the log.
  ObjectId c2 = AddConnector(other, region, {{400, 100}, {100, 100}});
  ObjectId unrelated = AddConnector(other, other, {{400, 100}, {420, 100}});
  SetCurrentObject(node, 0);
  // Puts the node in the page's recent list first, so that the empty slot 0 checked at the end
  // shows that deletion removed it.
  PushRecentObject(store::GetNodeHeader(page_), node);
  win::AnswerMessageBox(Text(171), win::IDYES, 1);
  EXPECT_EQ(DeleteNode(node, 0), 1);
  EXPECT_FALSE(store::IsValidObject(node));
  EXPECT_FALSE(store::IsValidObject(region));
  EXPECT_FALSE(store::IsValidObject(c1));
  EXPECT_FALSE(store::IsValidObject(c2));
  EXPECT_TRUE(store::IsValidObject(unrelated));
  // The region is deleted with its node, yet no "before region" entry appears: that hook is not
  // called for regions that go along with their node.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before node", "connector", "connector", "after node 1"}));
  EXPECT_EQ(GetSelectionCount(), 0);
  ExpectInvariant();
  ObjectId recent[5] = {};
  store::GetRecentObjects(store::GetNodeHeader(page_), recent);
  EXPECT_EQ(recent[0], 0u);
}

TEST_F(DeleteTest, QuietCasesThatDeleteNothing) {
  ObjectId loose = store::NewObjectId();
  store::SetObjectField(loose, ObjectField::Kind, store::ObjectKind::Node);
  EXPECT_EQ(DeleteNode(loose, 0), 1);  // no parent: nothing to do, no question
  ObjectId port = AddNode(100, 100, 10, 10);
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  SetKeepPortNodes(1);
  // A result of 1 does not mean that the node is gone: with port nodes kept, the call reports 1
  // and leaves the port in place.
  EXPECT_EQ(DeleteNode(port, 0), 1);
  EXPECT_TRUE(store::IsValidObject(port));
  SetKeepPortNodes(0);
  EXPECT_TRUE(win::MessageBoxLog().empty());
  EXPECT_EQ(FreeObject(0, 1), 0);
  // The capacity itself is already out of range, so a usable id is above 0 and below the capacity.
  EXPECT_EQ(FreeObject(store::GetObjectTableCapacity(), 1), 0);
  EXPECT_EQ(DeleteObjectTree(0), 0);
}

TEST_F(DeleteTest, ThePortsBoundaryConnectorFollowsTheSwitches) {
  ObjectId box = AddNode(100, 100, 50, 50), far = AddNode(400, 100, 50, 50);
  ObjectId sub = AddPage();
  ObjectId boundary = AddConnector(box, far, {{100, 100}, {400, 100}});
  store::SetObjectField(boundary, ObjectField::CRefineId, static_cast<int32_t>(sub));
  // Each deletion uses up its port, so every case needs a new one. RepId ties the port to box, and
  // the connector's CRefineId names the port's page; together they make this connector the port's
  // counterpart one level up.
  auto makePort = [&] {
    ObjectId port = AddNode(50, 50, 10, 10, sub);
    store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(box));
    return port;
  };
  EXPECT_EQ(DeleteNode(makePort(), kDeleteQuiet | kDeleteKeepBoundaryConnector), 1);
  EXPECT_TRUE(store::IsValidObject(boundary));
  SetDeleteAttachedConnectors(0);
  EXPECT_EQ(DeleteNode(makePort(), kDeleteQuiet), 1);
  EXPECT_TRUE(store::IsValidObject(boundary));
  SetDeleteAttachedConnectors(1);
  // The case that really deletes the connector comes last, because all three share it.
  EXPECT_EQ(DeleteNode(makePort(), kDeleteQuiet), 1);
  EXPECT_FALSE(store::IsValidObject(boundary));
}

TEST_F(DeleteTest, TheRegionHookComesBeforeTheQuestion) {
  RecordHooks();
  ObjectId node = AddNode(100, 100, 50, 50), other = AddNode(400, 100, 50, 50);
  ObjectId region = AddRegion(node, 100, 100, 10, 10);
  ObjectId c = AddConnector(region, other, {{100, 100}, {400, 100}});
  win::AnswerMessageBox(Text(173), win::IDNO, 1);
  EXPECT_EQ(DeleteRegion(region, 0), 0);
  // The hook has run although the answer was No, so a before-region hook must not assume that the
  // region will be deleted.
  EXPECT_EQ(g_calls, std::vector<std::string>{"before region"});
  EXPECT_TRUE(store::IsValidObject(region));
  EXPECT_FALSE(store::HasAnyObjectFlag(region, 0, Flag::OMIT));
  g_calls.clear();
  // The unary plus turns the lambda into a plain function pointer, which reinterpret_cast
  // requires. The cast hides the signature from the compiler, so the parameters must match what
  // the store passes for this slot.
  store::set_hook(86, reinterpret_cast<store::HookFunction>(+[](ObjectId, int16_t r) -> int16_t {
    g_calls.push_back("after region " + std::to_string(r));
    return 1;
  }));
  EXPECT_EQ(DeleteRegion(region, 1), 1);
  // The region goes first, its connectors after it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before region", "after region 1", "connector"}));
  EXPECT_FALSE(store::IsValidObject(c));
}

TEST_F(DeleteTest, FreeingATextChildRepairsItsParentsText) {
  ObjectId parent = AddNode(100, 100, 50, 50);
  ObjectId child = AddNode(300, 100, 50, 50);
  ObjectId child2 = AddNode(500, 100, 50, 50);
  // A child is named in the text by its decimal id between two 0xAB bytes and two 0xBB bytes; id
  // 12 would give AB AB 31 32 BB BB, six bytes. The digits are joined on at run time, since digits
  // written straight after \xAB in a literal would be read as part of the escape.
  std::string c1 = "\xAB\xAB" + std::to_string(child) + "\xBB\xBB";
  std::string c2 = "\xAB\xAB" + std::to_string(child2) + "\xBB\xBB";
  store::SetObjectField(parent, ObjectField::Text, static_cast<int32_t>(MakeText("a" + c1 + "b" + c2)));
  store::SetObjectFlags(parent, Flag::TEXTCHILD, 1);
  for (ObjectId c : {child, child2}) {
    store::SetObjectFlags(c, Flag::TEXTPARENT, 1);
    store::SetObjectField(c, ObjectField::TextParent, static_cast<int32_t>(parent));
  }
  ASSERT_EQ(DeleteNode(child, kDeleteQuiet), 1);
  EXPECT_EQ(TextOf(parent), "ab" + c2);
  // The parent's text still names child2, so the flag has to stay. It is cleared only when the
  // last reference is cut out and "ab" remains.
  EXPECT_TRUE(store::HasAnyObjectFlag(parent, 0, Flag::TEXTCHILD));
  ASSERT_EQ(DeleteNode(child2, kDeleteQuiet), 1);
  EXPECT_EQ(TextOf(parent), "ab");
  EXPECT_FALSE(store::HasAnyObjectFlag(parent, 0, Flag::TEXTCHILD));
  // Freeing the parent clears TEXTPARENT on the children its text names.
  ObjectId child3 = AddNode(700, 100, 50, 50);
  std::string c3 = "\xAB\xAB" + std::to_string(child3) + "\xBB\xBB";
  ObjectId owner = AddNode(100, 300, 50, 50);
  store::SetObjectField(owner, ObjectField::Text, static_cast<int32_t>(MakeText(c3)));
  store::SetObjectFlags(owner, Flag::TEXTCHILD, 1);
  // TextParent is not set on child3 here; the link to it is the id inside the owner's text.
  store::SetObjectFlags(child3, Flag::TEXTPARENT, 1);
  ASSERT_EQ(DeleteNode(owner, kDeleteQuiet), 1);
  EXPECT_FALSE(store::HasAnyObjectFlag(child3, 0, Flag::TEXTPARENT));
}

class DeletePageTest : public DeleteTest {
 protected:
  // page_ holds a coarse node refining `sub_`, whose port node represents
  // that node's connector end; `sub_` has a connector with a representation
  // link.
  void SetUp() override {
    DeleteTest::SetUp();
    coarse_ = AddNode(100, 100, 50, 50);
    sub_ = AddPage();
    store::SetObjectField(coarse_, ObjectField::NodeState, store::NodeState::Coarse);
    store::SetObjectField(coarse_, ObjectField::RefineId, static_cast<int32_t>(sub_));
    // The refinement link is stored at both ends, RefineId on the node and ParentCoarseNode on the
    // page, so deleting either side has to deal with the other.
    store::SetObjectField(sub_, ObjectField::ParentCoarseNode, static_cast<int32_t>(coarse_));
    port_ = AddNode(50, 50, 10, 10, sub_);
    store::SetObjectField(port_, ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(port_, ObjectField::RepId, static_cast<int32_t>(coarse_));
    ObjectId inside = AddNode(200, 200, 10, 10, sub_);
    subConnector_ = AddConnector(port_, inside, {{50, 50}, {200, 200}}, sub_);
    // Any non-zero value would serve; the test only needs to see it become 0.
    store::SetObjectField(subConnector_, ObjectField::CRepId, 77);
  }
  ObjectId coarse_ = 0, sub_ = 0, port_ = 0, subConnector_ = 0;
};

TEST_F(DeletePageTest, KeptSubpagesBecomeIndependent) {
  // With subpages the question is the Delete Page dialog, "This page only"
  // proposed.
  std::string caption;
  // Starts at -1 so that a dialog that never opened differs from an unchecked button, which reads
  // 0.
  int proposed = -1;
  win::AnswerDialog(win::MAKEINTRESOURCE(615), [&](win::HWND dlg) {
    caption = harness::Text(dlg);
    proposed = static_cast<int>(win::IsDlgButtonChecked(dlg, 1056));
    harness::Press(dlg, win::IDOK);
  }, 1);
  store::ConfigureUndo(5, 1);
  store::OpenUndoStep(1);
  // Records one undoable step first. Without it the later check that nothing can be undone would
  // pass on an empty history.
  AddNode(600, 600, 10, 10);
  store::CloseUndoStep();
  ASSERT_EQ(DeletePage(page_, 1, 0), 1);
  EXPECT_FALSE(store::IsValidObject(page_));
  EXPECT_FALSE(store::IsValidObject(coarse_));
  EXPECT_EQ(Chain(diagram_), std::vector<ObjectId>{sub_});
  // The port and the connector stood for things on the deleted page. Their links are reset along
  // with the state, or they would keep ids of freed objects.
  EXPECT_EQ(store::GetNodeState(port_), store::NodeState::Plain);
  EXPECT_EQ(store::GetObjectField(port_, ObjectField::RepId), 0);
  EXPECT_EQ(store::GetObjectField(subConnector_, ObjectField::CRepId), 0);
  EXPECT_EQ(store::GetObjectField(sub_, ObjectField::ParentCoarseNode), 0);
  EXPECT_EQ(store::CanUndo(), 0);  // a page deletion cannot be undone
  EXPECT_EQ(GetCurrentPage(), 0u);
  EXPECT_EQ(caption, "Delete Page");
  EXPECT_EQ(proposed, 1);
  store::ConfigureUndo(0, 0);
}

TEST_F(DeletePageTest, CancelDeletesNothing) {
  win::AnswerDialog(win::MAKEINTRESOURCE(615), [](win::HWND dlg) { harness::Press(dlg, win::IDCANCEL); }, 1);
  // The third argument is 1, as in the test where the subpage is deleted too, but cancelling still
  // wins: the result is 0 and the port keeps its state.
  EXPECT_EQ(DeletePage(page_, 1, 1), 0);
  EXPECT_TRUE(store::IsValidObject(page_));
  EXPECT_EQ(store::GetNodeState(port_), store::NodeState::Port);
}

TEST_F(DeletePageTest, WithSubpagesTheRefinementGoesToo) {
  ASSERT_EQ(DeletePage(page_, 0, 1), 1);
  EXPECT_FALSE(store::IsValidObject(sub_));
  EXPECT_TRUE(Chain(diagram_).empty());
}

TEST_F(DeletePageTest, AttachedPagesCountAsSubpagesOnlyWhenImportExportSaysSo) {
  ObjectId attachedPage = AddPage();
  ObjectId attached = AddNode(300, 300, 10, 10);
  store::SetObjectField(attached, ObjectField::NodeState, store::NodeState::Attached);
  store::SetObjectField(attached, ObjectField::AttachId, static_cast<int32_t>(attachedPage));
  store::SetObjectField(attachedPage, ObjectField::AttachCount, 1);
  shell::GetUserSettings().IncludeAttachments = 1;
  ASSERT_EQ(DeletePage(page_, 0, 1), 1);
  EXPECT_FALSE(store::IsValidObject(attachedPage));

  // The first round deleted page_, so the second needs pages of its own. With the setting at 0,
  // the attached page outlives the page whose node refers to it.
  ObjectId keep = AddPage();
  ObjectId page2 = AddPage();
  ObjectId attached2 = AddNode(300, 300, 10, 10, page2);
  store::SetObjectField(attached2, ObjectField::NodeState, store::NodeState::Attached);
  store::SetObjectField(attached2, ObjectField::AttachId, static_cast<int32_t>(keep));
  shell::GetUserSettings().IncludeAttachments = 0;
  ASSERT_EQ(DeletePage(page2, 0, 1), 1);
  EXPECT_TRUE(store::IsValidObject(keep));
}

TEST_F(DeleteTest, RegionsAndNodesTurnIntoEachOther) {
  ObjectId container = AddNode(500, 500, 200, 200);
  ObjectId a = AddNode(100, 100, 10, 10), b = AddNode(150, 100, 10, 10);
  ObjectId both[] = {a, b};
  ASSERT_EQ(ContainObjectsInRegion(container, 2, both), 1);
  EXPECT_TRUE(store::IsRegion(a));
  EXPECT_EQ(Chain(store::GetFirstChild(container)), (std::vector<ObjectId>{a, b}));

  // A hook that returns 0 vetoes the conversion and the region stays as it was. It has to be
  // removed before the next call can succeed.
  store::SetBeforeUnmakeRegionHook([](ObjectId, int16_t, ObjectId*) -> int16_t { return 0; });
  EXPECT_EQ(RegionToNode(a), 0);
  EXPECT_TRUE(store::IsRegion(a));
  store::SetBeforeUnmakeRegionHook(nullptr);
  ASSERT_EQ(RegionToNode(a), 1);
  EXPECT_TRUE(store::IsNode(a));
  // A region that becomes a node joins the end of the page's chain, and takes slot 1 of the recent
  // list rather than slot 0.
  EXPECT_EQ(Chain(store::GetNodeHeader(page_)).back(), a);
  ObjectId recent[5] = {};
  store::GetRecentObjects(store::GetNodeHeader(page_), recent);
  EXPECT_EQ(recent[1], a);

  SetRegionsHidden(&container, 1, 1);
  // The first child is now b, because a has left the container.
  EXPECT_TRUE(store::HasAnyObjectFlag(store::GetFirstChild(container), 0, Flag::OMIT));
  EXPECT_TRUE(store::HasAnyObjectFlag(store::GetFirstChild(container), 0, Flag::MASK));
  SetRegionsHidden(&container, 1, 0);
  EXPECT_FALSE(store::HasAnyObjectFlag(store::GetFirstChild(container), 0, Flag::OMIT | Flag::MASK));
  RegionsToNodes(container);
  EXPECT_TRUE(store::IsNode(b));

  ObjectId c = AddConnector(a, b, {{100, 100}, {150, 100}});
  EXPECT_EQ(GetOtherConnectorEnd(a, c), b);
  EXPECT_EQ(GetOtherConnectorEnd(b, c), a);
  // An object counts as being inside itself.
  EXPECT_EQ(IsInsideContainer(a, a), 1);
}

TEST_F(DeleteTest, TheTextEditorDeletesAndReadsTheSelectionThroughTheObjectCode) {
  InstallObjectTextServices();
  ObjectId node = AddNode(100, 100, 50, 50);
  SetCurrentObject(node, 0);
  const ObjectId* ids = nullptr;
  ASSERT_EQ(GetTextObjectServices().getSelection(&ids), 1);
  EXPECT_EQ(ids[0], node);
  GetTextObjectServices().deleteNode(node);  // quietly: no question
  EXPECT_FALSE(store::IsValidObject(node));
  EXPECT_TRUE(win::MessageBoxLog().empty());
  // Puts back an empty service table so that later tests do not run with these functions
  // installed.
  GetTextObjectServices() = TextObjectServices{};
}

TEST_F(DeleteTest, HideAndShowRegionsActOnSelectedObjectsWithRegions) {
  ObjectId withRegions = AddNode(100, 100, 50, 50);
  AddRegion(withRegions, 100, 100, 10, 10);
  ObjectId plain = AddNode(300, 100, 50, 50);
  ObjectId both[] = {withRegions, plain};
  ReplaceSelection(both, 2);
  ObjectId head = store::GetFirstChild(withRegions);
  EXPECT_EQ(HideRegionsCommand(171), 1);
  // The flag test is true if either bit is set, so here it proves at least one of them. The same
  // test expected false after showing proves that both are cleared.
  EXPECT_TRUE(store::HasAnyObjectFlag(head, 0, Flag::OMIT | Flag::MASK));
  EXPECT_EQ(store::GetFirstChild(plain), 0u);  // nothing made for an object without regions
  SetTextMode(1);
  HideRegionsCommand(172);  // refused while text mode is on
  EXPECT_TRUE(store::HasAnyObjectFlag(head, 0, Flag::OMIT));
  SetTextMode(0);
  HideRegionsCommand(172);
  EXPECT_FALSE(store::HasAnyObjectFlag(head, 0, Flag::OMIT | Flag::MASK));
}

TEST_F(DeleteTest, ScratchListsGoBackToThePool) {
  ASSERT_EQ(store::InitScratchListPool(), 1);
  ObjectId* first = store::GetScratchList();
  ObjectId* second = store::GetScratchList();
  ASSERT_NE(first, nullptr);
  ObjectId* lists[] = {first, second};
  ReleaseScratchLists(2, lists);
  // Lists released together come back in the order in which they stood in the array. They are
  // released once more before the pool is freed.
  EXPECT_EQ(store::GetScratchList(), first);
  EXPECT_EQ(store::GetScratchList(), second);
  ReleaseScratchLists(2, lists);
  store::FreeScratchListPool();
}

}  // namespace
}  // namespace engine::testing

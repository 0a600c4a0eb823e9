/*
 * Checks how the current object and the selection list change together, through direct calls and
 * through SelectCommand. Each test builds nodes, regions, connectors or pages in the fixture's
 * fresh document, acts on them, and reads back the current object, the current page or the ordered
 * list. The selection is state shared by the whole process, so the tests depend on the fixture's
 * reset. A second group gives nodes text blocks and checks the commands that act inside text; its
 * fixture ends any text edit before the common cleanup.
 */
#include <gtest/gtest.h>

#include "engine/select_commands.h"
#include "engine/selection_domain.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"

#include <cstring>
#include "store/id_lists.h"
#include "tests/engine/selection_fixture_test.h"

namespace engine::testing {
namespace {

namespace Flag = store::ObjectFlag;

class SelectionTest : public DocumentTest {};

TEST_F(SelectionTest, SetCurrentObjectSelectsItAlone) {
  ObjectId a = AddNode(100, 100, 50, 50), b = AddNode(300, 100, 50, 50);
  EXPECT_EQ(SetCurrentObject(a, 0), 1);
  EXPECT_EQ(GetCurrentObject(), a);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{a});
  // Adding leaves the current object alone: a stays current and b joins behind it.
  AddToSelection(b);
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{a, b}));
  ExpectInvariant();
  // Already current: nothing changes without 0x2.
  EXPECT_EQ(SetCurrentObject(a, 0), 1);
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{a, b}));
  // With the flag, naming the object that is already current still cuts the selection down to it,
  // and b drops out.
  EXPECT_EQ(SetCurrentObject(a, kCurrentEvenIfCurrent), 1);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{a});
  // Store only: neither the selection nor anything else.
  EXPECT_EQ(SetCurrentObject(b, kCurrentStoreOnly), 1);
  // Now b is current but not selected, so ExpectInvariant would fail at this point and is not
  // called.
  EXPECT_EQ(GetCurrentObject(), b);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{a});
}

TEST_F(SelectionTest, RefusedObjects) {
  ObjectId a = AddNode(100, 100, 50, 50);
  SetCurrentObject(a, 0);
  EXPECT_EQ(SetCurrentObject(store::NewObjectId(), 0), 0);  // not linked: not valid
  ObjectId locked = AddNode(200, 100, 50, 50);
  // This flag bars the object that carries it.
  store::SetObjectFlags(locked, 0x1000000, 1);
  EXPECT_EQ(SetCurrentObject(locked, 0), 0);
  ObjectId owner = AddNode(400, 100, 50, 50);
  ObjectId region = AddRegion(owner, 400, 100, 10, 10);
  // This one is set on the owner and bars the region inside it.
  store::SetObjectFlags(owner, 0x2000000, 1);
  EXPECT_EQ(SetCurrentObject(region, 0), 0);
  // A refused call returns 0 and leaves the earlier current object in place.
  EXPECT_EQ(GetCurrentObject(), a);
}

TEST_F(SelectionTest, AHiddenConnectorGivesWayToTheMostRecentNode) {
  ObjectId a = AddNode(100, 100, 50, 50), b = AddNode(300, 100, 50, 50);
  ObjectId c = AddConnector(a, b, {{100, 100}, {300, 100}});
  store::SetObjectFlags(c, Flag::INVISIBLE | Flag::MASK | Flag::OMIT, 1);
  // Puts b in front of the slots. Without it the fallback would be a, the first child of the node
  // list.
  PushRecentObject(store::GetNodeHeader(page_), b);
  SetCurrentObject(c, 0);
  EXPECT_EQ(GetCurrentObject(), b);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{b});

  // A port node in the slots is passed over; the list's first child is the
  // fallback, unless it is omitted.
  store::SetObjectField(b, ObjectField::NodeState, store::NodeState::Port);
  EXPECT_EQ(GetDefaultCurrentObject(page_, 0), a);
  store::SetObjectFlags(a, Flag::OMIT, 1);
  EXPECT_EQ(GetDefaultCurrentObject(page_, 0), 0u);

  // A page without nodes has nothing to fall back on, so both the current object and the selection
  // end up empty.
  ObjectId empty = AddPage();
  MakePageCurrent(empty, -1);
  SetCurrentObject(0, kCurrentEvenIfCurrent);
  EXPECT_EQ(GetCurrentObject(), 0u);
  EXPECT_EQ(GetSelectionCount(), 0);
}

// Follows one selection through replace, merge, subtract, toggle and remove, each starting from
// the result of the step before.
TEST_F(SelectionTest, ListOperationsKeepTheInvariant) {
  ObjectId n[4];
  for (int i = 0; i < 4; ++i) n[i] = AddNode(static_cast<int16_t>(100 * i + 50), 50, 20, 20);
  ObjectId ab[] = {n[0], n[1]};
  ObjectId bc[] = {n[1], n[2]};
  ReplaceSelection(ab, 2);
  EXPECT_EQ(GetCurrentObject(), n[0]);
  ExpectInvariant();
  // n[1] is in both lists and must appear just once. New objects go to the end.
  MergeIntoSelection(bc, 2);
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{n[0], n[1], n[2]}));
  ExpectInvariant();
  SubtractFromSelection(ab, 2);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{n[2]});
  EXPECT_EQ(GetCurrentObject(), n[2]);  // the old current object went: the first takes over
  // Of the pair, n[2] is selected and goes, while n[1] is not and comes in. The current object has
  // to change with them.
  ToggleInSelection(bc, 2);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{n[1]});
  ExpectInvariant();
  // Removing the last object must also clear the current object to 0.
  RemoveFromSelection(n[1]);
  EXPECT_EQ(GetSelectionCount(), 0);
  ExpectInvariant();
  // A refusing FilterSelect keeps an object out.
  store::SetFilterSelectHook([](ObjectId) -> int16_t { return 0; });
  EXPECT_EQ(AddToSelection(n[3]), 0);
  EXPECT_EQ(GetSelectionCount(), 0);
}

TEST_F(SelectionTest, SelectAllTakesTheFirstTwoHundredInTreeOrder) {
  std::vector<ObjectId> nodes;
  // Five more than the limit, so that one excluded node still leaves 204 candidates for 200
  // places.
  for (int i = 0; i < 205; ++i) nodes.push_back(AddNode(static_cast<int16_t>(i * 4 + 2), 10, 2, 2));
  store::SetObjectFlags(nodes[0], Flag::GROUPMEMBER, 1);
  SelectCommand(kCommandSelectAll);
  ASSERT_EQ(GetSelectionCount(), 200);
  EXPECT_EQ(GetSelectionList()[0], nodes[1]);  // group members are left out
  // With nodes[0] skipped, the 200 places run from nodes[1] to nodes[200].
  EXPECT_EQ(GetSelectionList()[199], nodes[200]);
  ExpectInvariant();
}

TEST_F(SelectionTest, RestorePreviousAfterDeletions) {
  ObjectId a = AddNode(100, 100, 50, 50), b = AddNode(300, 100, 50, 50), c = AddNode(500, 100, 50, 50);
  ObjectId abc[] = {a, b, c};
  ReplaceSelection(abc, 3);
  // Saves all three before the next line narrows the selection to c.
  SavePreviousSelection();
  SetCurrentObject(c, kCurrentEvenIfCurrent);
  EXPECT_TRUE(HasPreviousSelection());
  ASSERT_EQ(DeleteNode(a, kDeleteQuiet), 1);
  // New objects on another page come between the deletion and the restore; none of them may turn
  // up in the restored list.
  ObjectId other = AddPage();
  ObjectId elsewhere = AddNode(100, 100, 10, 10, other);
  (void)elsewhere;
  SelectCommand(kCommandRestorePreviousSelection);
  // The deleted a is dropped and the others keep their order. The saved list is used up by the
  // restore.
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{b, c}));
  EXPECT_FALSE(HasPreviousSelection());
  ExpectInvariant();
}

TEST_F(SelectionTest, ValidateDropsObjectsOfOtherPagesAndFreedIds) {
  ObjectId a = AddNode(100, 100, 50, 50);
  ObjectId other = AddPage();
  ObjectId far = AddNode(100, 100, 10, 10, other);
  ObjectId both[] = {a, far};
  // ReplaceSelection accepts the object of another page; sorting it out is left to
  // ValidateSelection.
  ReplaceSelection(both, 2);
  // The result is 0 when something had to be dropped and 1 when the selection was already valid,
  // as the second call shows.
  EXPECT_EQ(ValidateSelection(), 0);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{a});
  EXPECT_EQ(ValidateSelection(), 1);
  // Everything gone: the page's default object takes over.
  ObjectId b = AddNode(300, 100, 50, 50);
  store::SetObjectField(b, ObjectField::Parent, 0);  // as a freed record reads
  ObjectId justB[] = {b};
  ReplaceSelection(justB, 1);
  EXPECT_EQ(ValidateSelection(), 0);
  EXPECT_EQ(GetCurrentObject(), a);
  ExpectInvariant();
}

// Turning text on narrows the selection to the group's first member. Turning it off selects the
// group alone: the second node, selected before, does not come back.
TEST_F(SelectionTest, TextModeTakesAGroupsFirstMemberAndGivesTheGroupBack) {
  ObjectId group = AddNode(500, 500, 200, 200);
  store::SetObjectFlags(group, Flag::GROUP, 1);
  ObjectId m1 = AddRegion(group, 450, 500, 50, 50);
  ObjectId m2 = AddRegion(group, 550, 500, 50, 50);
  // The members are regions under the group's head; the flag is what marks them as belonging to a
  // group.
  for (ObjectId m : {m1, m2}) store::SetObjectFlags(m, Flag::GROUPMEMBER, 1);
  ObjectId other = AddNode(100, 100, 10, 10);
  SetCurrentObject(group, 0);
  AddToSelection(other);
  SelectCommand(kCommandTurnOnText);
  EXPECT_EQ(IsTextMode(), 1);
  EXPECT_EQ(GetCurrentObject(), m1);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{m1});
  SelectCommand(kCommandTurnOnText);
  EXPECT_EQ(IsTextMode(), 0);
  EXPECT_EQ(GetCurrentObject(), group);
  EXPECT_EQ(Selection(), std::vector<ObjectId>{group});
}

TEST_F(SelectionTest, ParentAndChildSteps) {
  ObjectId node = AddNode(500, 500, 200, 200);
  ObjectId region = AddRegion(node, 500, 500, 50, 50);
  SetCurrentObject(node, 0);
  // The step skips the list head between node and region and lands on the region itself.
  SelectCommand(kCommandSelectChild);
  EXPECT_EQ(GetCurrentObject(), region);
  SelectCommand(kCommandSelectParent);
  EXPECT_EQ(GetCurrentObject(), node);
  // A hidden region list is not entered.
  store::SetObjectFlags(store::GetFirstChild(node), Flag::OMIT, 1);
  // The flag goes on the list head, not on the region.
  SelectCommand(kCommandSelectChild);
  EXPECT_EQ(GetCurrentObject(), node);
  // A coarse node's child is its refinement page; the page's parent is the
  // node again.
  ObjectId sub = AddPage();
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Coarse);
  // The link runs both ways: RefineId leads from the node down to the page, ParentCoarseNode from
  // the page back up. Each of the two commands below needs its own direction.
  store::SetObjectField(node, ObjectField::RefineId, static_cast<int32_t>(sub));
  store::SetObjectField(sub, ObjectField::ParentCoarseNode, static_cast<int32_t>(node));
  SelectCommand(kCommandSelectChild);
  EXPECT_EQ(GetCurrentPage(), sub);
  SelectCommand(kCommandSelectParent);
  // Going up changes the page as well as the current object.
  EXPECT_EQ(GetCurrentPage(), page_);
  EXPECT_EQ(GetCurrentObject(), node);
}

// Mark page and current page are one value: setting either is seen through the other.
TEST_F(SelectionTest, TheMarkPageIsTheCurrentPage) {
  ObjectId other = AddPage();
  SetCurrentMarkPage(other);
  EXPECT_EQ(GetCurrentPage(), other);
  MakePageCurrent(page_, -1);
  EXPECT_EQ(GetCurrentMarkPage(), page_);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

class SelectTextCommandsTest : public DocumentTest {
 protected:
  void TearDown() override {
    // The edit must end while the document and its text blocks are still in place, hence before
    // the base class cleans up.
    CancelTextEdit();
    DocumentTest::TearDown();
  }
  // Gives the object exactly these bytes as its text and returns the text block, whose handle
  // stays the same.
  store::BlockHandle TextOf(ObjectId object, const std::string& bytes) {
    store::BlockHandle block = GetOrCreateTextBlock(object);
    store::BlockHandle text = store::AllocHandle(static_cast<uint32_t>(bytes.size()));
    std::memcpy(store::GetHandleData(text), bytes.data(), bytes.size());
    // The old buffer is freed before its handle is overwritten, since nothing else here keeps it.
    store::FreeHandle(GetTextBuffer(block));
    SetTextBuffer(block, text);
    // The buffer has no terminating zero, so the length must be stored separately and match it.
    SetTextBlockField(block, TextBlockField::Length, static_cast<int16_t>(bytes.size()));
    return block;
  }
};

TEST_F(SelectTextCommandsTest, ParentSelectsTheReferenceAndChildFollowsIt) {
  ObjectId parent = AddNode(100, 100, 200, 100);
  ObjectId child = AddNode(400, 100, 100, 100);
  // A reference is the child's id in decimal between two 0xAB bytes and two 0xBB bytes.
  std::string ref = "\xAB\xAB" + std::to_string(child) + "\xBB\xBB";
  store::BlockHandle parentText = TextOf(parent, "see " + ref + " here");
  store::BlockHandle childText = TextOf(child, "detail");
  store::SetObjectField(child, ObjectField::TextParent, static_cast<int32_t>(parent));
  SetCurrentObject(child, 0);
  SetActiveTextBlock(childText);
  ASSERT_EQ(GetActiveTextBlock(), childText);
  SelectCommand(kCommandSelectParent);
  EXPECT_EQ(GetCurrentObject(), parent);
  // "see " takes four bytes, so the reference starts at 4 and ends at 4 plus its own length.
  // Parent selects precisely that span.
  EXPECT_EQ(GetTextBlockField(parentText, TextBlockField::SelStart), 4);
  EXPECT_EQ(GetTextBlockField(parentText, TextBlockField::SelEnd), static_cast<int16_t>(4 + ref.size()));

  // In the parent's text, Child follows the reference at the caret.
  SetActiveTextBlock(parentText);
  // Offset 6 lies inside the reference, after the four bytes of "see " and the two 0xAB bytes.
  // Start and end are equal, which makes it a caret.
  SetTextBlockSelection(6, 6, parentText);
  SelectCommand(kCommandSelectChild);
  EXPECT_EQ(GetCurrentObject(), child);
}

// The command reaches the text of both nodes, not just the current one. Each selection runs from 0
// to that text's own length, 5 for "alpha" and 2 for "be".
TEST_F(SelectTextCommandsTest, SelectAllTextOfEverySelectedObject) {
  ObjectId a = AddNode(100, 100, 200, 100), b = AddNode(400, 100, 200, 100);
  store::BlockHandle ta = TextOf(a, "alpha");
  store::BlockHandle tb = TextOf(b, "be");
  ObjectId both[] = {a, b};
  ReplaceSelection(both, 2);
  SelectCommand(kCommandSelectAllText);
  EXPECT_EQ(GetTextBlockField(ta, TextBlockField::SelEnd), 5);
  EXPECT_EQ(GetTextBlockField(tb, TextBlockField::SelEnd), 2);
  EXPECT_EQ(GetTextBlockField(tb, TextBlockField::SelStart), 0);
}

}  // namespace
}  // namespace engine::testing

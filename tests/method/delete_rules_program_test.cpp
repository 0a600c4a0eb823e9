// The delete rules in the running program: Delete as the command hooks run
// it (the rules, then the engine's Delete, then the group closed), one
// question for a whole selection, port nodes left out, the renumbering the
// next tick does after a single box went, and the network roots of arrows
// deleted inside one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/delete_rules.h"
#include "method/method_scratch.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "store/attribute_items.h"
#include "store/hook_table.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;
using store::ObjectId;

constexpr int16_t kCommandDelete = 125;

class DeleteRulesProgramTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    api::SetBeforeDeleteNodeHook(method::PrepareNodeDelete);
    api::SetBeforeDeleteConnectorHook(method::PrepareArrowDelete);
    api::SetAfterDeleteConnectorHook(method::HandleArrowDeleted);
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    api::SetBeforeDeleteNodeHook(nullptr);
    api::SetBeforeDeleteConnectorHook(nullptr);
    api::SetAfterDeleteConnectorHook(nullptr);
    method::SetOption(11, 0);
    method::GetDeletedBoxRecord() = {};
    MethodProgramTest::TearDown();
  }
  static void Select(std::vector<ObjectId> list) {
    engine::ReplaceSelection(list.data(), static_cast<int16_t>(list.size()));
    harness::PumpUntilIdle();
  }
  // Delete with several objects selected, as its before and after hooks
  // run it; whether the engine got to delete.
  static bool DeleteSelection() {
    if (!method::DeleteSelectionWithRules()) return false;
    shell::DispatchCommand(kCommandDelete, 0, 0);
    api::EndUndoableChange();
    harness::PumpUntilIdle();
    return true;
  }
  static int Asked(const std::string& text) {
    const auto& log = win::MessageBoxLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& record) {
      return record.text.find(text) != std::string::npos;
    }));
  }
  static bool Alive(ObjectId id) { return api::QueryObjectKind(id) != 0; }
  static std::vector<ObjectId> Selection() {
    int16_t count = 0;
    const ObjectId* list = nullptr;
    api::GetSelection(&count, &list);
    return list ? std::vector<ObjectId>(list, list + count) : std::vector<ObjectId>{};
  }
};

// Three decomposed boxes ask "Box has a decomposition diagram." once; No
// keeps all three selected, Yes deletes all three.
TEST_F(DeleteRulesProgramTest, DecomposedBoxesAskOnceForTheWholeSelection) {
  std::vector<ObjectId> boxes;
  for (int16_t x : {150, 400, 650}) {
    const ObjectId box = CodedBox(page, x, 300, method::kCodeActivityBox);
    api::SetObjectRefineId(box, NewPage());
    boxes.push_back(box);
  }
  Select(boxes);
  harness::AnswerMessageBox("Box has a decomposition diagram. Proceed?", win::IDNO, 1);
  EXPECT_FALSE(DeleteSelection());
  EXPECT_EQ(Asked("Box has a decomposition diagram. Proceed?"), 1);
  EXPECT_EQ(Selection(), boxes);
  EXPECT_TRUE(std::all_of(boxes.begin(), boxes.end(), Alive));
  EXPECT_EQ(api::IsUndoStepOpen(), 0);

  win::ClearMessageBoxLog();
  harness::AnswerMessageBox("Box has a decomposition diagram. Proceed?", win::IDYES, 1);
  EXPECT_TRUE(DeleteSelection());
  EXPECT_EQ(Asked("Box has a decomposition diagram. Proceed?"), 1);
  EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(), Alive));
  EXPECT_EQ(method::GetDeletedBoxRecord().SortAfterDelete, 1);
  EXPECT_EQ(method::GetDeletedBoxRecord().DeletedBox, 0u);  // several went: no renumbering
}

// Under arrow grammar 0 a box goes and the port nodes selected with it
// stay; a port node alone is refused without a question. Grammar 3 asks
// before a port node goes.
TEST_F(DeleteRulesProgramTest, PortNodesStayUnlessTheGrammarAllowsThem) {
  const ObjectId a = CodedBox(page, 150, 300, method::kCodeActivityBox);
  const ObjectId b = CodedBox(page, 500, 300, method::kCodeActivityBox);
  const ObjectId arrow = Arrow(a, b);
  ASSERT_TRUE(arrow);
  std::vector<ObjectId> ports;
  for (int16_t y : {100, 500}) {
    const ObjectId port = AddBox(800, y, 20, 20);
    api::SetNodeOwnedId(port, arrow);
    api::SetObjectRepId(port, a);
    ports.push_back(port);
  }
  ASSERT_EQ(api::GetKeepPortNodes(), 0);  // the engine alone would delete them
  Select({a, ports[0], ports[1]});
  EXPECT_TRUE(DeleteSelection());
  EXPECT_FALSE(Alive(a));
  EXPECT_TRUE(Alive(ports[0]) && Alive(ports[1]));
  EXPECT_EQ(win::MessageBoxLog().size(), 0u);

  EXPECT_EQ(method::DeleteObjectWithRules(ports[0]), 0);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
  EXPECT_EQ(win::MessageBoxLog().size(), 0u);

  method::SetOption(11, 3);
  harness::AnswerMessageBox("Deleting the port will break the text link. Proceed?", win::IDNO, 1);
  EXPECT_EQ(method::DeleteObjectWithRules(ports[0]), 0);
  EXPECT_EQ(Asked("Deleting the port will break the text link."), 1);
}

// Box 3 of five deleted alone: the next tick moves boxes 4 and 5 down; of
// two boxes showing 9 only the first; with ten or more boxes a page (wide
// numbering) nothing is renumbered.
TEST_F(DeleteRulesProgramTest, ASingleDeletedBoxRenumbersTheHigherOnesAtTheNextTick) {
  std::vector<ObjectId> boxes;
  for (int16_t i = 1; i <= 5; ++i)
    boxes.push_back(NumberedBox(page, static_cast<int16_t>(120 * i), std::to_string(i).c_str()));
  api::MakeCurrentObject(boxes[2]);
  ASSERT_EQ(method::DeleteObjectWithRules(boxes[2]), 1);
  shell::DispatchCommand(kCommandDelete, 0, 0);
  api::EndUndoableChange();
  harness::PumpUntilIdle();
  ASSERT_FALSE(Alive(boxes[2]));
  const method::DeletedBoxRecord record = method::GetDeletedBoxRecord();
  EXPECT_EQ(record.DeletedBoxNumber, 3);
  EXPECT_EQ(record.DeletedBox, boxes[2]);
  EXPECT_EQ(method::ListBoxesToRenumber(page, 3), (std::vector<ObjectId>{boxes[3], boxes[4]}));

  const ObjectId nineA = NumberedBox(page, 800, "9");
  NumberedBox(page, 900, "9");
  EXPECT_EQ(method::ListBoxesToRenumber(page, 5), std::vector<ObjectId>{nineA});

  method::SetOption(4, 10);
  method::RenumberAfterDeleteJob();
  EXPECT_EQ(method::GetDeletedBoxRecord().DeletedBoxNumber, 3);  // wide numbering: left alone
  method::SetOption(4, 6);
  method::RenumberAfterDeleteJob();  // the tick after the delete
  EXPECT_EQ(method::GetDeletedBoxRecord().DeletedBoxNumber, 0);
  EXPECT_EQ(method::GetDeletedBoxRecord().DeletedBox, 0u);
  EXPECT_EQ(api::IsUndoStepOpen(), 0);
}

// A hidden arrow deleted while a normal one is being deleted: each after
// hook takes back its own arrow's root (0 for the hidden one), and the
// stack is gone when both are done.
TEST_F(DeleteRulesProgramTest, HiddenArrowsPairTheirRootsInNestedDeletes) {
  const ObjectId a = AddBox(150, 300), b = AddBox(500, 300), c = AddBox(500, 500);
  const ObjectId normal = engine::testing::ConnectCentres(page, a, b);
  const ObjectId hidden = engine::testing::ConnectCentres(page, a, c);
  const ObjectId root = a;
  store::SetAttributeItem(normal, 63498, &root, sizeof root);
  api::SetObjectFlagAndRedraw(hidden, 7, 1);
  ObjectId ends[4]{};
  api::GetConnectorEndObjects(normal, 1, &ends[0], &ends[1]);
  api::GetConnectorEndObjects(hidden, 1, &ends[2], &ends[3]);

  method::PrepareArrowDelete(normal);
  method::PrepareArrowDelete(hidden);
  method::HandleArrowDeleted(hidden, a, c, 0, ends[2], ends[3], page);
  EXPECT_EQ(method::GetMethodSettings().NetworkRoot, 0);
  method::HandleArrowDeleted(normal, a, b, 0, ends[0], ends[1], page);
  EXPECT_EQ(method::GetMethodSettings().NetworkRoot, static_cast<int32_t>(root));
  EXPECT_EQ(method::GetMethodScratch().DeletedArrowRoots, 0u);

  // Through the engine: the box takes both arrows with it.
  api::DeleteDiagramObject(a);
  EXPECT_FALSE(Alive(normal) || Alive(hidden));
  EXPECT_EQ(method::GetMethodScratch().DeletedArrowRoots, 0u);
}

// Deleting without the arrow hooks runs neither connector hook for the
// arrows that go with the object, and gives both slots back afterwards.
TEST_F(DeleteRulesProgramTest, DeletingWithoutArrowHooksLeavesTheirSlotsAsTheyWere) {
  const ObjectId a = AddBox(150, 300), b = AddBox(500, 300);
  const ObjectId arrow = engine::testing::ConnectCentres(page, a, b);
  const ObjectId root = b;
  store::SetAttributeItem(arrow, 63498, &root, sizeof root);
  method::GetMethodSettings().NetworkRoot = -1;
  method::DeleteObjectWithoutArrowHooks(a);
  EXPECT_FALSE(Alive(a) || Alive(arrow));
  EXPECT_EQ(method::GetMethodSettings().NetworkRoot, -1);
  EXPECT_EQ(store::GetHookTable().BeforeDeleteConnector, &method::PrepareArrowDelete);
  EXPECT_EQ(store::GetHookTable().AfterDeleteConnector, &method::HandleArrowDeleted);
}

// Cut of a label with its attach point: the squiggle between them joins
// the selection for the command and leaves it again afterwards; a label
// whose attach point is not selected brings no squiggle.
TEST_F(DeleteRulesProgramTest, CutCarriesTheSquiggleOfASelectedLabelAndAnchor) {
  const ObjectId label = AddBox(300, 400, 60, 20);
  const ObjectId anchor = AddBox(300, 200, 4, 4);
  const ObjectId other = AddBox(600, 400);
  const ObjectId line = engine::testing::ConnectCentres(page, label, anchor);
  store::SetAttributeItem(label, 63500, &anchor, sizeof anchor);
  store::SetAttributeItem(line, 63502, &anchor, sizeof anchor);

  Select({label, other});
  method::AddSquigglesToSelection();
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{label, other}));

  Select({label, anchor});
  method::AddSquigglesToSelection();
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{label, anchor, line}));
  method::RemoveSquigglesFromSelection();
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{label, anchor}));
}

// A deleted frame-field object clears its own slot of the page's title
// data and no other; one past the 18 slots clears nothing.
TEST_F(DeleteRulesProgramTest, AFrameFieldObjectClearsItsTitleDataSlot) {
  const ObjectId first = CodedBox(page, 200, 200, method::kCodeFirstFrameField + 2);
  const ObjectId beyond = CodedBox(page, 400, 200, method::kCodeFirstFrameField + 18);
  ObjectId slots[18]{};
  for (int i = 0; i < 18; ++i) slots[i] = 1000 + i;
  store::SetAttributeItem(page, 63491, slots, sizeof slots);
  api::DeleteDiagramObject(beyond);
  api::DeleteDiagramObject(first);
  ObjectId after[18]{};
  ASSERT_TRUE(store::GetAttributeItem(page, 63491, after, sizeof after));
  for (int i = 0; i < 18; ++i) EXPECT_EQ(after[i], i == 2 ? 0u : slots[i]) << i;
}

// A text link whose count runs past its item is read only as far as the
// item goes.
TEST_F(DeleteRulesProgramTest, AShortTextLinkIsReadWithinItsItem) {
  const ObjectId a = AddBox(150, 300), b = AddBox(500, 300);
  const ObjectId arrow = engine::testing::ConnectCentres(page, a, b);
  const uint8_t link[10] = {0, 0, 0, 0, 0x10, 0x27, 5, 0, 0, 0};  // master 0, count 10000, one copy
  store::SetAttributeItem(arrow, 63488, link, sizeof link);
  EXPECT_EQ(method::PrepareObjectDelete(arrow), 1);
}

}  // namespace

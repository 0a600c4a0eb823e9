// The paste rules in the running program: Copy and Paste as a person runs
// them with the one-shot AfterPaste callback the command hooks install;
// what a pasted object loses, what becomes of a label that came without
// its arrow, the code of a pasted free label, and which pages renumber.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/selection_state.h"
#include "idef0/arrow_labels.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "method/paste_rules.h"
#include "shell/command_router.h"
#include "store/attribute_items.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;
using store::ObjectId;

constexpr int16_t kCommandCopy = 123;
constexpr int16_t kCommandPaste = 124;

bool Has(ObjectId object, store::AttributeTag tag) {
  uint32_t length = 0;
  return store::GetAttributeItemSize(object, tag, &length) != 0;
}

class PasteRulesProgramTest : public MethodProgramTest {
 protected:
  void TearDown() override {
    method::MethodSettings& settings = method::GetMethodSettings();
    store::FreeFarBuffer(settings.RefineList);
    settings.RefineList = nullptr;
    settings.RefineListCount = 0;
    MethodProgramTest::TearDown();
  }
  // Copy of the objects, then Paste with the rules armed as the before
  // hook arms them; the nodes the paste added to the page.
  std::vector<ObjectId> CopyAndPaste(std::vector<ObjectId> objects) {
    engine::ReplaceSelection(objects.data(), static_cast<int16_t>(objects.size()));
    shell::DispatchCommand(kCommandCopy, 0, 0);
    const std::vector<ObjectId> before = Nodes();
    api::SetAfterPasteHook(method::HandleAfterPaste);
    shell::DispatchCommand(kCommandPaste, 0, 0);
    harness::PumpUntilIdle();
    EXPECT_EQ(store::GetHookTable().AfterPaste, nullptr);  // one-shot
    std::vector<ObjectId> added;
    for (ObjectId node : Nodes())
      if (std::find(before.begin(), before.end(), node) == before.end()) added.push_back(node);
    return added;
  }
};

// A pasted box has none of the dictionary, text and glossary links of the
// box it was copied from, nor has its number label; the original keeps
// them, and the copy waits for its number.
TEST_F(PasteRulesProgramTest, APastedBoxLosesTheLinksOfItsOriginal) {
  const ObjectId box = NumberedBox(page, 300, "1");
  const ObjectId label = store::GetFirstChild(store::GetFirstChild(box));
  const uint8_t link[10] = {1, 0, 0, 0, 1, 0, 2, 0, 0, 0};
  for (store::AttributeTag tag : {store::AttributeTag{0xFC00}, store::AttributeTag{63488},
                                  store::AttributeTag{63527}}) {
    store::SetAttributeItem(box, tag, link, sizeof link);
    store::SetAttributeItem(label, tag, link, sizeof link);
  }
  const std::vector<ObjectId> pasted = CopyAndPaste({box});
  ASSERT_EQ(pasted.size(), 1u);
  const ObjectId copy = pasted[0];
  const ObjectId copyLabel = store::GetFirstChild(store::GetFirstChild(copy));
  ASSERT_TRUE(copyLabel);
  for (store::AttributeTag tag : {store::AttributeTag{0xFC00}, store::AttributeTag{63488},
                                  store::AttributeTag{63527}}) {
    SCOPED_TRACE(tag);
    EXPECT_FALSE(Has(copy, tag));
    EXPECT_FALSE(Has(copyLabel, tag));
    EXPECT_TRUE(Has(box, tag));
  }
  const method::MethodSettings& settings = method::GetMethodSettings();
  ASSERT_EQ(settings.RefineListCount, 1);
  EXPECT_EQ(settings.RefineList[0], copy);
}

// On FEO and Text pages pasted boxes keep their numbers: nothing is queued.
TEST_F(PasteRulesProgramTest, BoxesPastedOnFeoAndTextPagesAreNotRenumbered) {
  for (const char* label : {"FEO", "Text"}) {
    SCOPED_TRACE(label);
    method::SetPageNodeLabel(page, label);
    ASSERT_EQ(CopyAndPaste({NumberedBox(page, 300, "1")}).size(), 1u);
    EXPECT_EQ(method::GetMethodSettings().RefineListCount, 0);
  }
}

// A label pasted with its squiggle and attach point but without its arrow
// becomes a free label; the squiggle and the attach point go.
TEST_F(PasteRulesProgramTest, ALabelWithoutItsArrowBecomesFree) {
  const ObjectId a = AddBox(150, 200), b = AddBox(600, 200);
  Arrow(a, b);
  const ObjectId label = AddBox(375, 400, 60, 20);
  const ObjectId anchor = AddBox(375, 200, 4, 4);
  const ObjectId line = engine::testing::ConnectCentres(page, label, anchor);
  const ObjectId links[3] = {a, label, line};
  store::SetAttributeItem(label, idef0::kItemLabelAnchor, &anchor, sizeof anchor);
  store::SetAttributeItem(anchor, idef0::kItemAnchorLinks, links, sizeof links);
  store::SetAttributeItem(line, idef0::kItemSquiggleAnchor, &anchor, sizeof anchor);
  const size_t connectorsBefore = Connectors().size();

  const std::vector<ObjectId> pasted = CopyAndPaste({label, anchor});
  ASSERT_EQ(pasted.size(), 1u);  // the attach point is gone again
  EXPECT_FALSE(idef0::GetLabelAnchor(pasted[0], nullptr));
  EXPECT_EQ(Connectors().size(), connectorsBefore);
  EXPECT_TRUE(idef0::GetLabelAnchor(label, nullptr));  // the original is untouched
}

// A pasted free label is a label node, except on a master page.
TEST_F(PasteRulesProgramTest, APastedFreeLabelIsALabelNodeExceptOnAMasterPage) {
  const struct {
    const char* pageLabel;
    int32_t code;
  } cases[] = {{"A0", method::kCodeLabelNode}, {"Master", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageLabel);
    method::SetPageNodeLabel(page, c.pageLabel);
    const ObjectId text = api::CreateNodeWithText(page, api::IntToFixed(300), api::IntToFixed(300),
                                                  api::IntToFixed(60), api::IntToFixed(20), "input");
    method::SetMethodObjectCode(text, method::kCodeActivityBox + 50);
    const std::vector<ObjectId> pasted = CopyAndPaste({text});
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(method::GetMethodObjectCode(pasted[0]), c.code);
  }
}

// Duplicate: the arrows among the copies and those joining them to the rest
// lose their dictionary links alike.
TEST_F(PasteRulesProgramTest, DuplicateStripsBothListsOfArrows) {
  const ObjectId a = AddBox(150, 200), b = AddBox(450, 200), c = AddBox(450, 500);
  const uint8_t link[4] = {7, 0, 0, 0};
  for (ObjectId arrow : {Arrow(a, b), Arrow(a, c)}) store::SetAttributeItem(arrow, 0xFC00, link, sizeof link);
  const std::vector<ObjectId> before = Connectors();
  std::vector<ObjectId> selection{a, b};
  engine::ReplaceSelection(selection.data(), 2);
  api::SetAfterDuplicateHook(method::HandleAfterDuplicate);
  shell::DispatchCommand(126, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetHookTable().AfterDuplicate, nullptr);
  int copies = 0;
  for (ObjectId arrow : Connectors()) {
    if (std::find(before.begin(), before.end(), arrow) != before.end()) continue;
    ++copies;
    EXPECT_FALSE(Has(arrow, 0xFC00));
  }
  EXPECT_GT(copies, 0);
}

// Objects moved to another page keep their dictionary links but lose their
// text links, their parts' too.
TEST_F(PasteRulesProgramTest, MovedObjectsLoseOnlyTheirTextLinks) {
  const ObjectId box = NumberedBox(page, 300, "1");
  const ObjectId label = store::GetFirstChild(store::GetFirstChild(box));
  const uint8_t link[10] = {1, 0, 0, 0, 1, 0, 2, 0, 0, 0};
  for (ObjectId o : {box, label}) {
    store::SetAttributeItem(o, 63488, link, sizeof link);
    store::SetAttributeItem(o, 0xFC00, link, 4);
  }
  ObjectId nodes[1] = {box};
  api::SetAfterMoveToPageHook(method::HandleAfterMoveToPage);
  store::CallAfterMoveToPageHook(nodes, 1, nullptr, 0);
  EXPECT_EQ(store::GetHookTable().AfterMoveToPage, nullptr);
  for (ObjectId o : {box, label}) {
    EXPECT_FALSE(Has(o, 63488));
    EXPECT_TRUE(Has(o, 0xFC00));
  }
}

}  // namespace

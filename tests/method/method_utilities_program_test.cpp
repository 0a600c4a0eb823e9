// The shared method utilities on the running program's pages: page
// subtrees and rep chains as damaged files can loop them, boxes sorted by
// number, arrow directions, the scope visitor and the text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/growable_array.h"
#include "method/method_utilities.h"
#include "store/attribute_items.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "tests/method/method_codes_test_fixture.h"

namespace {

using method::testing::MethodProgramTest;
using store::ObjectId;

// Checks the shared method utilities on real pages: each test builds its boxes, ports, arrows and
// pages through the fixture, calls the helpers and compares ids, counts or text. The listing
// helpers hand back a buffer the caller owns, and Taken copies it into a vector and frees it, so a
// list must not be read again afterwards. Expected vectors carry the order too, not just the
// members.
std::vector<ObjectId> Taken(int32_t count, ObjectId* ids) {
  std::vector<ObjectId> out(ids, ids + count);
  store::FreeFarBuffer(ids);
  return out;
}

// Makes the box refine the page.
void Refine(ObjectId box, ObjectId child) {
  // The link is kept on both sides: the box names the page that refines it, and that page names
  // the box as its parent node.
  api::SetObjectRefineId(box, child);
  api::SetPageParentNode(child, box);
}

TEST_F(MethodProgramTest, SubtreeListsEachPageOnceDepthFirst) {
  const ObjectId q = NewPage(), r = NewPage(), s = NewPage();
  const ObjectId b1 = AddBox(200, 200), b2 = AddBox(500, 200);
  Refine(b1, q);
  Refine(b2, r);
  const ObjectId b3 = engine::testing::AddBoxToPage(q, 200, 200, 100, 60);
  // The pages now form a tree: page has q and r under it, and q has s. Depth first gives page, q,
  // s, r, while the direct children are just q and r.
  Refine(b3, s);
  int32_t count = 0;
  ObjectId* ids = nullptr;
  ASSERT_EQ(method::ListPageSubtree(page, &count, &ids), 1);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{page, q, s, r}));
  ASSERT_EQ(method::ListChildPages(page, &count, &ids), 1);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{q, r}));

  // A refinement back to the top page, as a damaged file can hold.
  const ObjectId back = engine::testing::AddBoxToPage(s, 200, 200, 100, 60);
  // Only the downward link is set, so the top page gains no parent node. Following refinements now
  // runs page, q, s and back to page, and the walk must end by leaving out pages already listed.
  api::SetObjectRefineId(back, page);
  ASSERT_EQ(method::ListPageSubtree(page, &count, &ids), 1);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{page, q, s, r}));
  std::vector<ObjectId> visited;
  // Static, because a lambda passed as a plain function pointer cannot capture the local vector.
  static std::vector<ObjectId>* sink;
  sink = &visited;
  method::ForEachPageInSubtree(
      q, [](ObjectId id, void*) -> int16_t { sink->push_back(id); return 1; }, 0);
  // Starting at q, the walk goes down to s, through the looping box to page, and from there to r.
  // The box on page that refines to q adds nothing, as q was visited first.
  EXPECT_EQ(visited, (std::vector<ObjectId>{q, s, page, r}));
}

TEST_F(MethodProgramTest, RepresentedBoxFollowsRepIdsAndStopsOnALoop) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId arrowEnd = AddBox(600, 300, 20, 20);
  const ObjectId arrow = Arrow(box, arrowEnd);
  const ObjectId child = NewPage();
  const ObjectId near = engine::testing::AddBoxToPage(child, 50, 50, 20, 20);
  const ObjectId far = engine::testing::AddBoxToPage(child, 90, 50, 20, 20);
  api::SetObjectRepId(near, box);
  api::SetNodeOwnedId(near, arrow);
  // The chain has two steps: far stands for near, and near stands for the activity box. Both nodes
  // own the same arrow.
  api::SetObjectRepId(far, near);
  api::SetNodeOwnedId(far, arrow);
  EXPECT_EQ(method::FindRepresentedBox(far), box);
  EXPECT_EQ(method::FindRepresentedBox(box), box);

  // With near and far naming each other the chain never reaches the activity box, so the result is
  // 0 rather than an endless walk.
  api::SetObjectRepId(near, far);  // a loop of two port nodes
  EXPECT_EQ(method::FindRepresentedBox(far), 0u);
  EXPECT_EQ(method::FindRepresentedBox(AddBox(100, 600)), 0u);
}

TEST_F(MethodProgramTest, BoxesSortByNumberAndNoneIsLostOrTwice) {
  struct Case {
    std::vector<const char*> numbers;
    std::vector<int> order;  // indexes into the boxes
  } cases[] = {
      {{"3", "1", "2"}, {1, 2, 0}},
      {{"1", "1", "3"}, {0, 2, 1}},  // the repeated 1 follows in its old place
      {{"9", "2"}, {1, 0}},          // the limit is at least 9
  };
  for (const Case& c : cases) {
    std::vector<ObjectId> boxes;
    for (const char* n : c.numbers) boxes.push_back(NumberedBox(page, 100, n));
    std::vector<ObjectId> ids = boxes;
    // For numbers 1, 1, 3 the first 1 and the 3 take their places, and the second 1, whose number
    // is already used, goes to the end: indexes 0, 2, 1. Each id given must come out exactly once.
    method::SortBoxesByNumber(ids.data(), static_cast<int32_t>(ids.size()));
    std::vector<ObjectId> expected;
    for (int i : c.order) expected.push_back(boxes[static_cast<size_t>(i)]);
    EXPECT_EQ(ids, expected) << c.numbers[0] << c.numbers[1];
  }
}

TEST_F(MethodProgramTest, ArrowEndsFollowTheHeadAndPortsAreFoundByEnd) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId port = Part(box, 350, 300, method::kRegionPort);
  const ObjectId other = AddBox(600, 300, 20, 20);
  const ObjectId arrow = Arrow(port, other);
  // The arrow is attached to the port, but the source is reported as the box that holds it;
  // GetEndPortAt gives the port itself.
  EXPECT_EQ(method::GetArrowSource(arrow), box);
  EXPECT_EQ(method::GetArrowTarget(arrow), other);
  EXPECT_EQ(method::GetEndPortAt(arrow, box), port);
  EXPECT_EQ(method::GetOtherEndPort(arrow, other), port);
  EXPECT_EQ(method::GetFirstArrow(port), arrow);
  EXPECT_EQ(method::CountAttachedArrows(other), 1);
  api::SetConnectorHeads(arrow, 2);  // the head at the source turns it round
  EXPECT_EQ(method::GetArrowSource(arrow), other);
  EXPECT_EQ(method::GetArrowTarget(arrow), box);
}

TEST_F(MethodProgramTest, ScopeVisitorKindsCodesAndMasterPagesSkipped) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  Part(box, 300, 300, method::kRegionPort);
  const ObjectId plain = AddBox(600, 300, 20, 20);
  Arrow(box, plain);
  const ObjectId master = NewPage("Master");
  store::SetObjectField(master, store::ObjectField::PageNumber, 10000);
  engine::testing::AddBoxToPage(master, 100, 100, 20, 20);

  // Static for the same reason as a captureless callback needs: it has no other way to reach the
  // counter. Returning ++calls also gives a nonzero result at each visit.
  static int calls;
  auto count = [](int16_t scope, int16_t mask, int32_t code) {
    calls = 0;
    method::ForEachObjectInScope(scope, mask, code, [](ObjectId, void*) -> int16_t { return ++calls; }, 0);
    return calls;
  };
  EXPECT_EQ(count(2, 15, 0), 5);    // page, two nodes, the port, the arrow
  // The code test touches nodes only, so page, port and arrow still count beside the coded box.
  EXPECT_EQ(count(2, 15, 101), 4);  // the plain node left out
  EXPECT_EQ(count(2, 4, 0), 2);
  EXPECT_EQ(count(2, 2, 0), 1);
  EXPECT_EQ(count(2, 8, 0), 1);
  EXPECT_EQ(count(2, 16, 0), 1);
  // The wider scope finds no more than the page scope, since the page numbered 10000 and its box
  // are skipped.
  EXPECT_EQ(count(1, 15, 0), 5);
  engine::SetCurrentObject(0, 0);
  // Both the selection and the current object must be empty, because the visitor falls back to the
  // current object when nothing is selected.
  engine::ReplaceSelection(nullptr, 0);
  EXPECT_EQ(count(0, 15, 0), 0);
  EXPECT_EQ(method::ForEachSelected([](ObjectId, void*) -> int16_t { return 7; }, 0), 0);
  engine::SetCurrentObject(plain, 0);
  // The result is what the callback returned, or 0 when there was no object to call it for.
  EXPECT_EQ(method::ForEachSelected([](ObjectId, void*) -> int16_t { return 7; }, 0), 7);
}

TEST_F(MethodProgramTest, PageFlagsVersionsAndTextHelpers) {
  // A page without a flag of its own reads as option 19.
  EXPECT_EQ(method::GetPageFlag(page), method::GetOption(19));
  method::SetPageFlag(page, 0x1234);
  EXPECT_EQ(method::GetPageFlag(page), 0x1234);
  // Starts at -1 to show that the call writes 0 even when it reports that no version is stored.
  int16_t version = -1;
  EXPECT_EQ(method::GetMethodVersion(page, &version), 0);
  EXPECT_EQ(version, 0);
  method::SetMethodVersion(page);
  EXPECT_EQ(method::GetMethodVersion(page, &version), 1);
  EXPECT_EQ(version, 26);

  store::FixedCoord width = 0, height = 0;
  method::EstimateTextSize("ab", &width, &height);
  // The figures fit 9 units a character plus 17, and 14 a line plus 4: two characters give 35 by
  // 18. In the second text the longest line, defgh, gives 62, and two lines give 32.
  EXPECT_EQ(width, 35 * 32768);
  EXPECT_EQ(height, 18 * 32768);
  method::EstimateTextSize("abc\rdefgh", &width, &height);
  EXPECT_EQ(width, 62 * 32768);
  EXPECT_EQ(height, 32 * 32768);

  const ObjectId node = AddBox(300, 300);
  std::string text;
  method::GetShortObjectText(node, &text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(method::GetObjectTextLine(node, &text), 0);
  // The text is 30 + 1 + 29 = 60 characters. The short form keeps 52 and adds three dots, 55 in
  // all, with the line break at index 30 turned into a space; the text line keeps all 60.
  engine::ReplaceObjectText(node, (std::string(30, 'x') + "\r" + std::string(29, 'y')).c_str());
  method::GetShortObjectText(node, &text);
  EXPECT_EQ(text.size(), 55u);
  EXPECT_EQ(text.substr(28, 4), "xx y");
  EXPECT_EQ(text.substr(52), "...");
  EXPECT_EQ(method::GetObjectTextLine(node, &text), 1);
  EXPECT_EQ(text.size(), 60u);

  int32_t index = -1;
  EXPECT_EQ(method::FindCharInString("A1.2", '.', &index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(method::FindCharInString("A12", '.', &index), 0);
  int32_t value = 50;
  method::ClampToRange(&value, 0, 10);
  EXPECT_EQ(value, 10);
}

TEST_F(MethodProgramTest, IdListsByCodeRefinementItemAndPort) {
  const ObjectId box = CodedBox(page, 300, 300, method::kCodeActivityBox);
  const ObjectId port = Part(box, 350, 300, method::kRegionPort);
  const ObjectId entity = CodedBox(page, 600, 300, method::kCodeEntityBox);
  const ObjectId child = NewPage();
  Refine(box, child);
  const ObjectId portNode = engine::testing::AddBoxToPage(page, 100, 600, 20, 20);
  const ObjectId arrow = Arrow(port, entity);
  api::SetObjectRepId(portNode, box);
  api::SetNodeOwnedId(portNode, arrow);
  method::SetStringAttribute(entity, 63513, "R1");

  int32_t count = 0;
  ObjectId* ids = nullptr;
  method::ListPageObjectsByKind(page, method::kCodeEntityBox, &count, &ids);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{entity}));
  method::ListAllActivityBoxes(&count, &ids);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{box}));
  method::ListDecomposedObjects(page, &count, &ids);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{box}));
  ids = method::ListPageNodesWithItem(page, 63513, &count);
  EXPECT_EQ(Taken(count, ids), (std::vector<ObjectId>{entity}));
  method::ListPageObjectsByKind(page, 999, &count, &ids);
  // No match leaves a null list, so there is no buffer to free and Taken is not called.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);

  method::GrowableArray set = 0;
  ASSERT_EQ(method::CollectPagePorts(page, &count, &set, 0), 1);
  ASSERT_EQ(count, 1);
  // The array comes back locked, so its data can be read directly; it has to be unlocked before it
  // is freed.
  EXPECT_EQ(static_cast<const ObjectId*>(method::GetArrayData(set))[0], port);
  EXPECT_EQ(method::RemoveIdFromLockedArray(set, port), 1);
  EXPECT_EQ(method::GetArrayCount(set), 0);
  store::UnlockHandle(set);
  store::FreeHandle(set);
  ASSERT_EQ(method::CollectPagePorts(page, &count, &set, 1), 1);  // no network roots
  EXPECT_EQ(count, 0);
  // The handle freed above is overwritten with 0 when nothing is collected, so there is nothing to
  // release here.
  EXPECT_EQ(set, 0u);

  std::string name;
  // Returns 0 for an arrow without a name but still fills in the placeholder text.
  EXPECT_EQ(method::GetArrowName(arrow, &name), 0);
  EXPECT_EQ(name, "(Not Named)");
}

TEST_F(MethodProgramTest, ARevertedPortNodeTakesBackItsIcomCodeText) {
  const ObjectId node = AddBox(300, 300, 40, 20);
  Part(node, 300, 300, method::kRegionIcomCode, "C1");
  method::SetStringAttribute(node, method::kItemIcomMark, "x");
  // Reverting moves the text of the code region into the node, removes that region and the mark
  // item, and gives the node its standard look.
  method::RevertPortNode(node);
  uint32_t length = 0;
  EXPECT_EQ(store::GetAttributeItemSize(node, method::kItemIcomMark, &length), 0);
  std::string text;
  method::GetShortObjectText(node, &text);
  EXPECT_EQ(text, "C1");
  EXPECT_EQ(store::GetFirstChild(store::GetFirstChild(node)), 0u);
  EXPECT_EQ(api::HasStandardLook(node), 1);
}

TEST_F(MethodProgramTest, GoingToAnObjectShowsItsPageAndTheWorkAreaIsThePageWithoutAMaster) {
  const ObjectId other = NewPage();
  const ObjectId node = engine::testing::AddBoxToPage(other, 200, 200, 40, 20);
  EXPECT_EQ(method::GoToObject(node), 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetCurrentPage(), other);
  EXPECT_EQ(engine::GetCurrentObject(), node);
  // Given a page, the call returns the page kind; for a node it returned 0.
  EXPECT_EQ(method::GoToObject(other), store::ObjectKind::Page);

  store::FixedCoord x = 0, y = 0, w = 0, h = 0, pw = 0, ph = 0;
  method::GetWorkArea(page, &x, &y, &w, &h);
  api::GetObjectSize(page, &pw, &ph);
  EXPECT_EQ(w, pw);
  EXPECT_EQ(h, ph);
  // The x given back is the centre of the work area, not its left edge, hence half the page width.
  EXPECT_EQ(x, pw / 2);
}

}  // namespace

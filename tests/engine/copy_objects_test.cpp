/*
 * Builds small documents and copies parts of them at three levels: a text block, an object with
 * its regions, and a group of nodes with their connectors. The text helpers of the fixture put
 * exact bytes into a block and read them back, so that dropped references can be compared
 * literally. The tree tests then check that source and copy share no handle, also when memory runs
 * out midway. The group test follows connector ends from the old objects to the new ones.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/object_copy.h"
#include "engine/text_block.h"
#include "store/user_data_block.h"
#include "tests/engine/selection_fixture_test.h"

namespace engine::testing {
namespace {

namespace Flag = store::ObjectFlag;

class CopyTest : public DocumentTest {
 protected:
  // The new block's own buffer is freed before the replacement is set, or its handle would be
  // lost. With length left at -1 the block states the true byte count; a larger value makes a
  // block that claims more text than its buffer holds. The length is a parameter of its own for
  // that case.
  store::BlockHandle MakeText(const std::string& bytes, int16_t length = -1) {
    store::BlockHandle block = NewTextBlock(store::Rect{0, 0, 10, 10}, store::Rect{0, 0, 10, 10});
    store::BlockHandle text = store::AllocHandle(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(store::GetHandleData(text), bytes.data(), bytes.size());
    store::FreeHandle(GetTextBuffer(block));
    SetTextBuffer(block, text);
    SetTextBlockField(block, TextBlockField::Length,
                      length < 0 ? static_cast<int16_t>(bytes.size()) : length);
    return block;
  }
  // Takes the block's length field at its word, so it suits only blocks whose stated length fits
  // their buffer, not a source made with an excessive length.
  static std::string TextOf(store::BlockHandle block) {
    store::BlockHandle text = GetTextBuffer(block);
    int16_t n = GetTextBlockField(block, TextBlockField::Length);
    return std::string(static_cast<const char*>(store::GetHandleData(text)), static_cast<size_t>(n));
  }
  static std::string Ref(const char* id) { return std::string("\xAB\xAB") + id + "\xBB\xBB"; }
};

TEST_F(CopyTest, CopyingDropsTextReferences) {
  // The literals are split after \xAB because a hex escape takes in every hex digit that follows:
  // written in one piece, the 1 and 2 of "12" would become part of the escape.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"A" + Ref("12") + "B", "AB"},
      {Ref("1") + Ref("2"), ""},
      {"x\xAB" "y", "x\xAB" "y"},          // a single opening byte stays with its successor
      {"x\xAB\xAB" "12", "x"},             // a reference the text ends inside
      {"x\xAB\xAB" "12\xBB", "x"},         // ends on its first closing byte
      {"tail\xAB", "tail\xAB"},
  };
  for (const Case& c : cases) {
    store::BlockHandle source = MakeText(c.in);
    // The destination starts with other text, so a result of "" for two adjacent references also
    // shows that the old content was replaced, not merely left alone or appended to.
    store::BlockHandle destination = MakeText("old");
    ASSERT_EQ(CopyTextWithoutReferences(source, destination), 1);
    EXPECT_EQ(TextOf(destination), c.out) << c.in;
    DisposeTextBlock(source);
    DisposeTextBlock(destination);
  }
  // A length beyond the buffer is read only as far as the buffer goes.
  store::BlockHandle source = MakeText("abc", 400);
  // The destination starts with a buffer of zero bytes, so the three copied bytes cannot fit into
  // what it already has.
  store::BlockHandle destination = MakeText("");
  ASSERT_EQ(CopyTextWithoutReferences(source, destination), 1);
  EXPECT_EQ(TextOf(destination), "abc");
  DisposeTextBlock(source);
  DisposeTextBlock(destination);
}

// The source is given one of each kind of attached data: points, text, user data, regions and a
// link to a subpage. The handles must differ between source and copy while the contents agree,
// except for the page link, the text flags and the text reference, which the copy loses.
TEST_F(CopyTest, ACopyOwnsItsOwnDataAndDropsUniqueLinks) {
  ObjectId sub = AddPage();
  ObjectId node = AddNode(300, 300, 100, 100, 0, store::ShapeCode::Polygon);
  SetPoints(node, {{250, 250}, {350, 250}, {350, 350}, {250, 250}});
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(node, ObjectField::RefineId, static_cast<int32_t>(sub));
  store::SetObjectField(node, ObjectField::Text, static_cast<int32_t>(MakeText("see " + Ref("12"))));
  store::SetObjectFlags(node, Flag::TEXTCHILD | Flag::TEXTPARENT, 1);
  store::DataHandle items = store::CreateUserDataBlock(node, 6);
  std::memcpy(store::LockUserDataBlock(node), "\x01\x02\x03\x04\x05\x06", 6);
  store::UnlockUserDataBlock(node);
  ObjectId r1 = AddRegion(node, 280, 300, 10, 10);
  ObjectId r2 = AddRegion(node, 320, 300, 10, 10);

  ObjectId copy = CopyObjectTree(node, store::GetNodeHeader(page_), store::kInsertLast);
  ASSERT_NE(copy, 0u);
  EXPECT_EQ(store::GetNodeState(copy), store::NodeState::Coarse);  // still coarse...
  EXPECT_EQ(store::GetObjectField(copy, ObjectField::RefineId), 0);  // ...refining no page
  EXPECT_FALSE(store::HasAnyObjectFlag(copy, 0, Flag::TEXTCHILD | Flag::TEXTPARENT));
  auto text = static_cast<store::BlockHandle>(store::GetObjectField(copy, ObjectField::Text));
  ASSERT_NE(text, 0u);
  EXPECT_NE(text, static_cast<store::BlockHandle>(store::GetObjectField(node, ObjectField::Text)));
  EXPECT_EQ(TextOf(text), "see ");
  EXPECT_NE(store::GetPointListHandle(copy), store::GetPointListHandle(node));
  // Four points of eight bytes each: the repeated first point is copied like the others.
  EXPECT_EQ(store::GetDataHandleSize(store::GetPointListHandle(copy)), 32u);
  ASSERT_NE(store::GetUserDataBlock(copy), 0u);
  EXPECT_NE(store::GetUserDataBlock(copy), items);
  // The lock gives the address of the bytes and is held only for the comparison; the unlock below
  // pairs with it.
  EXPECT_EQ(std::memcmp(store::LockUserDataBlock(copy), "\x01\x02\x03\x04\x05\x06", 6), 0);
  store::UnlockUserDataBlock(copy);
  // The regions are copied in order under the copy's own head.
  std::vector<ObjectId> regions = Chain(store::GetFirstChild(copy));
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_NE(regions[0], r1);
  EXPECT_EQ(store::GetObjectField(regions[0], ObjectField::CenterX),
            store::GetObjectField(r1, ObjectField::CenterX));
  EXPECT_EQ(store::GetObjectField(regions[1], ObjectField::CenterX),
            store::GetObjectField(r2, ObjectField::CenterX));
  // Freeing the copy leaves the source whole.
  ASSERT_EQ(DeleteObjectTree(copy), 1);
  // If the copy shared a handle with its source, deleting the copy would have released it here.
  // The text also still contains its reference, so the stripping was done on the copy's text
  // alone.
  EXPECT_EQ(store::GetDataHandleSize(store::GetPointListHandle(node)), 32u);
  EXPECT_EQ(TextOf(static_cast<store::BlockHandle>(store::GetObjectField(node, ObjectField::Text))),
            "see " + Ref("12"));
}

// Repeats the same copy while letting k allocations succeed before the failure, so that each round
// breaks off at a later step. Once k exceeds what a copy needs, the rounds succeed and must give
// all three regions.
TEST_F(CopyTest, AFailedCopyLeavesNothingBehind) {
  // Failed allocations may raise message boxes; each is answered with OK so that the loop runs
  // unattended.
  win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  ObjectId node = AddNode(300, 300, 100, 100, 0, store::ShapeCode::Polyline);
  SetPoints(node, {{250, 250}, {350, 350}});
  store::SetObjectField(node, ObjectField::Text, static_cast<int32_t>(MakeText("hello")));
  for (int i = 0; i < 3; ++i) AddRegion(node, 300, 300, 10, 10);
  store::SetLocalHeapsForTesting(false);
  int failures = 0;
  for (long k = 0; k < 30; ++k) {
    // Each round gets its own holder, made before the fault is set. An empty chain under it then
    // proves that this round left nothing, whatever earlier successful rounds placed elsewhere.
    ObjectId holder = Child(store::GetNodeHeader(page_), 0);
    win::testing::FailGlobalAllocAfter(k);
    ObjectId copy = CopyObjectTree(node, holder, store::kInsertLast);
    // Cleared before the checks, because these build vectors and walk the tree and must not run
    // under the injected fault.
    win::testing::ClearGlobalAllocFaults();
    if (copy) {
      EXPECT_EQ(Chain(store::GetFirstChild(copy)).size(), 3u);
    } else {
      ++failures;
      EXPECT_TRUE(Chain(holder).empty()) << "after " << k;
    }
  }
  // Without this the test would pass even if no injected fault ever reached the copy.
  EXPECT_GT(failures, 0);
  EXPECT_EQ(Chain(store::GetFirstChild(node)).size(), 3u);
}

TEST_F(CopyTest, DuplicatedGroupsKeepTheirConnectorsAttached) {
  ObjectId a = AddNode(100, 100, 100, 100), b = AddNode(400, 100, 100, 100);
  // This first region is there so that the connected one is second: an end mapped to the first
  // region, or to the node itself, would be noticed below.
  AddRegion(a, 80, 100, 10, 10);
  ObjectId port = AddRegion(a, 120, 100, 10, 10);
  ObjectId outside = AddNode(700, 100, 50, 50);
  ObjectId inner = AddConnector(port, b, {{120, 100}, {400, 100}});
  ObjectId further = AddConnector(b, outside, {{400, 100}, {700, 100}});
  // Like the connector before it, this one joins a copied node to the outside node; the INVISIBLE
  // flag set next is what keeps it from being copied.
  ObjectId hidden = AddConnector(a, outside, {{100, 100}, {700, 100}});
  store::SetObjectFlags(hidden, Flag::INVISIBLE, 1);
  // The three arrays are both input and output: the call overwrites the ids with those of the
  // copies, so the originals must be kept in variables of their own. The count of further
  // connectors is likewise passed by address and comes back as the number copied, here 1 of 2.
  ObjectId nodes[] = {a, b};
  ObjectId inners[] = {inner};
  ObjectId furthers[] = {further, hidden};
  int16_t furtherCount = 2;
  ASSERT_EQ(DuplicateObjectGroup(store::GetNodeHeader(page_), store::GetConnectorHeader(page_), 2,
                                 nodes, 1, inners, &furtherCount, furthers),
            1);
  EXPECT_EQ(furtherCount, 1);  // the invisible connector is not copied
  ObjectId a2 = nodes[0], b2 = nodes[1], inner2 = inners[0], further2 = furthers[0];
  EXPECT_NE(a2, a);
  EXPECT_NE(inner2, inner);
  // The inner connector runs from the copy's second region to b's copy.
  ObjectId port2 = Chain(store::GetFirstChild(a2))[1];
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(inner2, ObjectField::SourceEnd)), port2);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(inner2, ObjectField::DestinationEnd)), b2);
  // The further connector keeps its outer end.
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(further2, ObjectField::SourceEnd)), b2);
  EXPECT_EQ(static_cast<ObjectId>(store::GetObjectField(further2, ObjectField::DestinationEnd)),
            outside);
  // Three original connectors plus the copies of the inner and the further one.
  EXPECT_EQ(Chain(store::GetConnectorHeader(page_)).size(), 5u);
}

}  // namespace
}  // namespace engine::testing

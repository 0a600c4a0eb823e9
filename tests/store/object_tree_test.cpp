#include "store/object_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/selection_domain.h"
#include "engine/text_block.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/undo.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

class ObjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = ResetStoreWithRoot();
    page_ = AddTestPage(tree_);
  }
  void TearDown() override { ClearHookTable(); }

  StoreTree tree_;
  ObjectId page_ = 0;
};

std::vector<ObjectId> Chain(ObjectId parent) {
  std::vector<ObjectId> out;
  for (ObjectId c = GetFirstChild(parent); c; c = GetNextSibling(c)) out.push_back(c);
  return out;
}

void ExpectRect(const Rect& r, int top, int left, int bottom, int right) {
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.bottom, bottom);
  EXPECT_EQ(r.right, right);
}

int16_t Record(ObjectId id, void* data) {
  static_cast<std::vector<ObjectId>*>(data)->push_back(id);
  return 1;
}

TEST_F(ObjectTreeTest, InsertObjectPositions) {
  ObjectId parent = CreateChildObject(1, kInsertLast);
  ObjectId a = NewObjectId(), b = NewObjectId(), c = NewObjectId(), d = NewObjectId();
  EXPECT_EQ(InsertObject(a, parent, kInsertLast), 1);  // into an empty chain
  EXPECT_EQ(InsertObject(b, parent, kInsertFirst), 1);
  EXPECT_EQ(InsertObject(c, parent, static_cast<int32_t>(b)), 1);  // after b
  EXPECT_EQ(InsertObject(d, parent, kInsertLast), 1);
  EXPECT_EQ(Chain(parent), (std::vector<ObjectId>{b, c, a, d}));
  for (ObjectId x : {a, b, c, d}) EXPECT_EQ(GetParent(x), parent);
  EXPECT_EQ(CountChildren(parent), 4);

  // A position that is not one of the parent's children, or a bad parent,
  // changes nothing.
  ObjectId e = NewObjectId();
  ObjectId stranger = CreateChildObject(1, kInsertLast);
  EXPECT_EQ(InsertObject(e, parent, static_cast<int32_t>(stranger)), 0);
  EXPECT_EQ(InsertObject(e, 0, kInsertLast), 0);
  EXPECT_EQ(InsertObject(e, GetObjectTableCapacity(), kInsertLast), 0);
  EXPECT_EQ(Chain(parent), (std::vector<ObjectId>{b, c, a, d}));
  EXPECT_EQ(GetParent(e), 0u);
}

TEST_F(ObjectTreeTest, PreviousSibling) {
  ObjectId parent = CreateChildObject(1, kInsertLast);
  ObjectId a = CreateChildObject(parent, kInsertLast);
  ObjectId b = CreateChildObject(parent, kInsertLast);
  ObjectId c = CreateChildObject(parent, kInsertLast);
  EXPECT_EQ(GetPreviousSibling(a), 0u);
  EXPECT_EQ(GetPreviousSibling(b), a);
  EXPECT_EQ(GetPreviousSibling(c), b);
  EXPECT_EQ(GetPreviousSibling(NewObjectId()), 0u);  // no parent
  // An object whose parent field names a chain that does not hold it: no
  // sibling (not the chain's last child, which an unlink would cut off).
  ObjectId stray = NewObjectId();
  SetObjectField(stray, ObjectField::Parent, static_cast<int32_t>(parent));
  EXPECT_EQ(GetPreviousSibling(stray), 0u);
  EXPECT_TRUE(IsChildOf(parent, b));
  EXPECT_FALSE(IsChildOf(parent, stray));
}

TEST_F(ObjectTreeTest, RootAndPageHeads) {
  EXPECT_EQ(GetPageListHeader(1), tree_.diagram);
  std::vector<ObjectId> heads = Chain(page_);
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ(GetNodeHeader(page_), heads[1]);
  EXPECT_EQ(GetConnectorHeader(page_), heads[2]);
  EXPECT_EQ(GetRegionHeader(page_), heads[3]);
  EXPECT_EQ(GetObjectKind(heads[3]), ObjectKind::RegionHead);
}

TEST_F(ObjectTreeTest, FlagWord) {
  ObjectId node = AddTestNode(page_, 0, 0, 10, 10);
  SetObjectField(node, ObjectField::Flags, 0x00400801);  // invisible, 0x800, 0x400000
  EXPECT_EQ(SetObjectFlags(node, ObjectFlag::HIDE, 1), 1);
  EXPECT_EQ(static_cast<uint32_t>(GetObjectField(node, ObjectField::Flags)), 0x101u);
  SetObjectFlags(node, ObjectFlag::INVISIBLE, 0);
  SetObjectFlags(node, 0x00400800, 1);  // visible: the bits stay
  EXPECT_EQ(static_cast<uint32_t>(GetObjectField(node, ObjectField::Flags)), 0x00400900u);
  EXPECT_EQ(HasAnyObjectFlag(node, 0x40, 0), 1);
  EXPECT_EQ(HasAnyObjectFlag(node, 0, 0x1), 0);

  // The record form: mask sign-extended, no INVISIBLE rule.
  ObjectRecord* r = GetObjectRecord(node);
  SetRecordField(r, ObjectField::Flags, 0);
  SetRecordFlags(r, static_cast<int16_t>(0x8001), 1);
  EXPECT_EQ(static_cast<uint32_t>(GetObjectField(node, ObjectField::Flags)), 0xFFFF8001u);
  SetRecordFlags(r, 0x0001, 0);
  EXPECT_EQ(static_cast<uint32_t>(GetObjectField(node, ObjectField::Flags)), 0xFFFF8000u);
}

TEST_F(ObjectTreeTest, WalkSubtreeOrder) {
  ObjectId plain = AddTestNode(page_, 0, 0, 10, 10);
  std::vector<ObjectId> seen;
  EXPECT_EQ(WalkSubtree(plain, 1, Record, &seen), 1);
  EXPECT_TRUE(seen.empty());

  ObjectId node = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId r1 = AddTestRegion(node);
  ObjectId r2 = AddTestRegion(node);
  ObjectId r1a = AddTestRegion(r1);
  ObjectId head = GetFirstChild(node);
  ObjectId r1Head = GetFirstChild(r1);
  EXPECT_EQ(WalkSubtree(node, 1, Record, &seen), 1);
  EXPECT_EQ(seen, (std::vector<ObjectId>{head, r1, r1Head, r1a, r2}));
  seen.clear();
  WalkSubtree(node, 0, Record, &seen);
  EXPECT_EQ(seen, (std::vector<ObjectId>{r1, r1a, r2}));

  // Stops at the first 0.
  struct StopAt {
    ObjectId target;
    std::vector<ObjectId> seen;
  } stop{r1a, {}};
  auto stopAtTarget = [](ObjectId id, void* data) -> int16_t {
    auto* s = static_cast<StopAt*>(data);
    s->seen.push_back(id);
    return id == s->target ? 0 : 1;
  };
  EXPECT_EQ(WalkSubtree(node, 0, stopAtTarget, &stop), 0);
  EXPECT_EQ(stop.seen, (std::vector<ObjectId>{r1, r1a}));
}

TEST_F(ObjectTreeTest, WalkSurvivesACallbackThatUnlinksItsObject) {
  ObjectId node = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId r1 = AddTestRegion(node);
  ObjectId r2 = AddTestRegion(node);
  ObjectId r3 = AddTestRegion(node);
  auto unlink = [](ObjectId id, void* data) -> int16_t {
    static_cast<std::vector<ObjectId>*>(data)->push_back(id);
    ObjectId prev = GetPreviousSibling(id);
    ObjectId next = GetNextSibling(id);
    if (prev) {
      SetObjectField(prev, ObjectField::Next, static_cast<int32_t>(next));
    } else {
      SetObjectField(GetParent(id), ObjectField::Child, static_cast<int32_t>(next));
    }
    SetObjectField(id, ObjectField::Next, 0);
    SetObjectField(id, ObjectField::Parent, 0);
    return 1;
  };
  std::vector<ObjectId> seen;
  EXPECT_EQ(WalkSubtree(node, 0, unlink, &seen), 1);
  EXPECT_EQ(seen, (std::vector<ObjectId>{r1, r2, r3}));
  EXPECT_EQ(CountChildren(GetFirstChild(node)), 0);
}

TEST_F(ObjectTreeTest, PageWalksAndCounts) {
  EXPECT_EQ(CountPageObjects(page_), 5);
  ObjectId n1 = AddTestNode(page_, 0, 0, 10, 10);
  EXPECT_EQ(CountPageObjects(page_), 6);
  ObjectId r = AddTestRegion(n1);
  EXPECT_EQ(CountPageObjects(page_), 8);  // the node's head and the region
  ObjectId n2 = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId c = AddTestConnector(page_);
  ObjectId cr = AddTestRegion(c);
  ObjectId free1 = CreateChildObject(GetRegionHeader(page_), kInsertLast);
  EXPECT_EQ(CountPageObjects(page_), 12);  // the region list is not counted
  EXPECT_EQ(CountPageObjects(0), 0);

  const struct {
    uint16_t flags;
    std::vector<ObjectId> expected;
  } cases[] = {
      {kWalkNodes, {n1, n2}},
      {kWalkNodes | kWalkNodeSubtrees, {n1, r, n2}},
      {kWalkNodeSubtrees, {r}},
      {kWalkConnectors | kWalkConnectorSubtrees, {c, cr}},
      {kWalkNodes | kWalkConnectors | kWalkRegionList, {n1, n2, c, free1}},
      {0x1F, {n1, r, n2, c, cr, free1}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.flags);
    std::vector<ObjectId> seen;
    EXPECT_EQ(ForEachPageObject(page_, k.flags, Record, &seen), 1);
    EXPECT_EQ(seen, k.expected);
  }

  int32_t count = -1;
  ObjectId* list = nullptr;
  EXPECT_EQ(ListPageNodes(page_, &count, &list), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[1], n2);
  FreeIdList(list);
  EXPECT_EQ(ListPageConnectors(n1, &count, &list), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ListPageRegions(page_, &count, &list), 1);
  EXPECT_EQ(count, 1);
  FreeIdList(list);
  EXPECT_EQ(ListChildren(n2, &count, &list), 1);  // no children
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(ObjectTreeTest, PageListsAndDocumentWalk) {
  ObjectId page2 = AddTestPage(tree_);
  ObjectId page3 = AddTestPage(tree_);
  ObjectId n = AddTestNode(page2, 0, 0, 10, 10);
  ObjectId r = AddTestRegion(n);
  ObjectId c = AddTestConnector(page3);

  int32_t count = 0;
  ObjectId* list = nullptr;
  EXPECT_EQ(ListAllPages(&count, &list), 1);
  EXPECT_EQ(count, 3);
  FreeIdList(list);
  EXPECT_EQ(ListPagesFrom(page2, &count, &list), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], page2);
  EXPECT_EQ(list[1], page3);
  FreeIdList(list);
  EXPECT_EQ(ListPagesFrom(n, &count, &list), 0);
  EXPECT_EQ(count, 0);

  std::vector<ObjectId> seen;
  EXPECT_EQ(ForEachDocumentObject(1, page2, Record, &seen), 1);
  EXPECT_EQ(seen, (std::vector<ObjectId>{n, r, c}));
  seen.clear();
  EXPECT_EQ(ForEachDocumentObject(0, 0, Record, &seen), 1);
  std::vector<ObjectId> expected{1, tree_.diagram};
  for (ObjectId p : {page_, page2, page3}) {
    expected.push_back(p);
    expected.push_back(GetNodeHeader(p));
    expected.push_back(GetConnectorHeader(p));
    if (p == page2) {
      expected.push_back(n);
      expected.push_back(GetFirstChild(n));
      expected.push_back(r);
    }
    if (p == page3) expected.push_back(c);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(ForEachDocumentObject(0, n, Record, &seen), 0);  // not a page

  // Results are ignored by the document walk but stop ForEachPage.
  seen.clear();
  auto stop = [](ObjectId id, void* data) -> int16_t {
    static_cast<std::vector<ObjectId>*>(data)->push_back(id);
    return 0;
  };
  EXPECT_EQ(ForEachPage(stop, &seen), 0);
  EXPECT_EQ(seen, (std::vector<ObjectId>{page_}));
}

TEST_F(ObjectTreeTest, ExtentsAndBounds) {
  ObjectId node = AddTestNode(page_, 100, 100, 40, 20);  // 80,90 - 120,110
  SetObjectField(node, ObjectField::Thickness, IntToFixedCoord(4));
  Rect r;
  EXPECT_EQ(GetShapeRect(node, &r), 1);
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(GetObjectExtent(node, &r), 1);
  EXPECT_EQ(r.left, 78);
  EXPECT_EQ(r.bottom, 112);
  SetObjectField(node, ObjectField::Shape, ShapeCode::Polyline);  // no widening
  GetObjectExtent(node, &r);
  EXPECT_EQ(r.left, 80);
  SetObjectField(node, ObjectField::Shape, 9);
  EXPECT_EQ(GetShapeRect(node, &r), 0);
  SetObjectField(node, ObjectField::Shape, ShapeCode::Box);
  SetObjectField(node, ObjectField::Thickness, 0);

  ObjectId region = AddTestRegion(node);  // inside, widening the bounds
  SetObjectField(region, ObjectField::CenterX, IntToFixedCoord(200));
  SetObjectField(region, ObjectField::CenterY, IntToFixedCoord(100));
  SetObjectField(region, ObjectField::Width, IntToFixedCoord(20));
  SetObjectField(region, ObjectField::Height, IntToFixedCoord(20));

  Rect bounds{0, 0, 0, 0};
  AccumulateObjectBounds(node, &bounds, 0);
  ExpectRect(bounds, 90, 80, 110, 210);

  // NOBOUND leaves out the object's own box but not its text view.
  SetObjectFlags(node, ObjectFlag::NOBOUND, 1);
  BlockHandle text = engine::NewTextBlock(Rect{0, 0, 10, 10}, Rect{50, 60, 70, 90});
  SetObjectField(node, ObjectField::Text, static_cast<int32_t>(text));
  bounds = Rect{0, 0, 0, 0};
  AccumulateObjectBounds(node, &bounds, 0);
  EXPECT_EQ(bounds.top, 50);
  EXPECT_EQ(bounds.left, 60);
  EXPECT_EQ(bounds.right, 210);
  SetObjectField(node, ObjectField::Text, 0);
  engine::DisposeTextBlock(text);

  // OMIT drops the object with its subtree; HIDE only its own part.
  SetObjectFlags(node, ObjectFlag::NOBOUND, 0);
  SetObjectFlags(node, ObjectFlag::HIDE, 1);
  bounds = Rect{0, 0, 0, 0};
  AccumulateObjectBounds(node, &bounds, 0);
  EXPECT_EQ(bounds.left, 190);
  SetObjectFlags(node, ObjectFlag::OMIT, 1);
  bounds = Rect{0, 0, 0, 0};
  AccumulateObjectBounds(node, &bounds, 0);
  EXPECT_EQ(bounds.right, 0);

  ObjectId other = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId ids[] = {region, other};
  GetObjectListBounds(ids, 2, &r);
  EXPECT_EQ(r.left, -5);
  EXPECT_EQ(r.right, 210);
  GetObjectListBounds(ids, 0, &r);
  EXPECT_EQ(r.right, 0);
}

// The bounds walk steps from record to record where sibling ids follow
// each other: every member must be read as itself, at a chunk's end, after
// a jump back and on a chain that runs in a circle.
TEST_F(ObjectTreeTest, BoundsWalkReadsEveryMemberOfAChain) {
  ObjectId head = GetNodeHeader(page_);
  std::vector<ObjectId> nodes;
  for (int i = 0; i < 601; ++i) nodes.push_back(AddTestNode(page_, 100, 100, 10, 10));
  // The newest node put first: the chain jumps back after it.
  const ObjectId late = nodes.back();
  nodes.pop_back();
  SetObjectField(head, ObjectField::Child, static_cast<int32_t>(late));
  SetObjectField(late, ObjectField::Next, static_cast<int32_t>(nodes.front()));
  SetObjectField(nodes.back(), ObjectField::Next, 0);
  auto at = std::find_if(nodes.begin(), nodes.end(), [](ObjectId id) { return id % kObjectTableChunk == 0; });
  ASSERT_NE(at, nodes.end());  // the nodes run across a chunk's end
  const ObjectId probes[] = {late, nodes.front(), *(at - 1), *at, *(at + 1), nodes.back()};
  auto check = [&](const char* what) {
    for (ObjectId probe : probes) {
      SCOPED_TRACE(::testing::Message() << what << ", node " << probe);
      SetObjectField(probe, ObjectField::CenterX, IntToFixedCoord(900));
      SetObjectField(probe, ObjectField::CenterY, IntToFixedCoord(20));
      Rect bounds{0, 0, 0, 0};
      AccumulateObjectBounds(page_, &bounds, 0);
      ExpectRect(bounds, 15, 95, 105, 905);
      SetObjectField(probe, ObjectField::CenterX, IntToFixedCoord(100));
      SetObjectField(probe, ObjectField::CenterY, IntToFixedCoord(100));
    }
  };
  check("a chain");
  SetObjectField(nodes.back(), ObjectField::Next, static_cast<int32_t>(late));  // round in a circle
  check("a circle");
  SetObjectField(nodes.back(), ObjectField::Next, 0);
}

// The walk reads text views through an inline lookup that must answer as
// the accessors do: a view for a good block, zeros for a freed or made-up
// handle and for a block too short to hold one; and after the walk the last
// memory error is what the accessor of the last view would leave.
TEST_F(ObjectTreeTest, BoundsWalkReadsTextViewsAsTheAccessorsDo) {
  const ObjectId node = AddTestNode(page_, 100, 100, 10, 10);  // 95..105 both ways
  const BlockHandle good = engine::NewTextBlock(Rect{0, 0, 10, 10}, Rect{30, 40, 50, 300});
  const BlockHandle tooShort = AllocHandle(engine::kTextBlockViewEnd - 1);
  const BlockHandle freed = AllocHandle(64);  // freed last: no block takes its place
  FreeHandle(freed);
  struct Case {
    const char* what;
    BlockHandle text;
    Rect bounds;
  };
  const Rect withZeroView{0, 0, 105, 105};
  const Case cases[] = {
      {"good block", good, Rect{30, 40, 105, 300}},
      {"freed handle", freed, withZeroView},
      {"unknown pool", 0x12345678u, withZeroView},
      {"slot beyond its pool", (1u << 16) | kDescriptorsPerPool, withZeroView},
      {"block too short", tooShort, withZeroView},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BlockDescriptor* d = ExamineHandle(c.text);
    const void* expected = d != nullptr && d->size >= engine::kTextBlockViewEnd ? d->data : nullptr;
    const int16_t errorBefore = GetLastMemError();
    EXPECT_EQ(PeekHandleData(c.text, engine::kTextBlockViewEnd), expected);
    EXPECT_EQ(GetLastMemError(), errorBefore);  // the lookup leaves it alone

    engine::GetTextBlockView(c.text);
    const int16_t errorAfterView = GetLastMemError();
    // The last error set the other way first, so the walk must set it.
    GetHandleSize(errorAfterView == kMemOk ? freed : good);
    ASSERT_NE(GetLastMemError(), errorAfterView);
    SetObjectField(node, ObjectField::Text, static_cast<int32_t>(c.text));
    Rect bounds{0, 0, 0, 0};
    AccumulateObjectBounds(page_, &bounds, 0);
    ExpectRect(bounds, c.bounds.top, c.bounds.left, c.bounds.bottom, c.bounds.right);
    EXPECT_EQ(GetLastMemError(), errorAfterView);
  }
  SetObjectField(node, ObjectField::Text, 0);
  engine::DisposeTextBlock(good);
  FreeHandle(tooShort);
}

// In a large table the walk reads the records and texts of ids ahead of it
// to have them fetched, ids it may never visit: records beyond the table's
// last and records off the tree whose texts are freed, made up or too
// short must leave the bounds those of the objects walked.
TEST_F(ObjectTreeTest, BoundsWalkIsNotLedAstrayByTheRecordsAheadOfIt) {
  // Only the walks of a large table fetch ahead: ids off the tree fill it.
  while (GetObjectTableCapacity() < 40000) ASSERT_NE(NewObjectId(), 0u);
  const ObjectId first = AddTestNode(page_, 100, 100, 10, 10);  // 95..105 both ways
  const BlockHandle tooShort = AllocHandle(engine::kTextBlockViewEnd - 1);
  const BlockHandle freed = AllocHandle(64);
  FreeHandle(freed);
  std::vector<ObjectId> loose;
  for (BlockHandle text : {freed, BlockHandle{0x12345678u}, BlockHandle{(1u << 16) | kDescriptorsPerPool}, tooShort}) {
    loose.push_back(NewObjectId());  // on no chain: only read ahead
    ASSERT_GT(loose.back(), first);
    SetObjectField(loose.back(), ObjectField::Kind, ObjectKind::Node);
    SetObjectField(loose.back(), ObjectField::Text, static_cast<int32_t>(text));
  }
  // Nodes up to the table's last id, so that the ids ahead run past it.
  ObjectId last = AddTestNode(page_, 100, 100, 10, 10);
  while (last + 1 < GetObjectTableCapacity()) last = AddTestNode(page_, 100, 100, 10, 10);
  ASSERT_EQ(last + 1, GetObjectTableCapacity());
  SetObjectField(last, ObjectField::CenterX, IntToFixedCoord(300));
  const BlockHandle view = engine::NewTextBlock(Rect{0, 0, 10, 10}, Rect{20, 290, 40, 310});
  SetObjectField(last, ObjectField::Text, static_cast<int32_t>(view));
  // Twice: the second walk starts where the first left the fetches.
  for (int pass = 0; pass < 2; ++pass) {
    Rect bounds{0, 0, 0, 0};
    AccumulateObjectBounds(page_, &bounds, 0);
    ExpectRect(bounds, 20, 95, 105, 310);
  }
  for (ObjectId id : loose) SetObjectField(id, ObjectField::Text, 0);
  SetObjectField(last, ObjectField::Text, 0);
  engine::DisposeTextBlock(view);
  FreeHandle(tooShort);
}

TEST_F(ObjectTreeTest, IdListEditing) {
  ObjectId list[kScratchListCapacity + 5] = {};
  int16_t count = 0;
  for (ObjectId id = 10; id < 10 + kScratchListCapacity; ++id)
    ASSERT_EQ(AppendToIdList(list, &count, id), 1);
  EXPECT_EQ(AppendToIdList(list, &count, 999), 0);  // the 201st
  EXPECT_EQ(count, kScratchListCapacity);

  EXPECT_EQ(RemoveFromIdList(list, &count, 12), 1);
  EXPECT_EQ(RemoveFromIdList(list, &count, 12), 0);
  EXPECT_EQ(list[2], 13u);
  EXPECT_EQ(AddUniqueToIdList(list, &count, 13), 0);
  EXPECT_EQ(AddUniqueToIdList(list, &count, 12), 1);
  EXPECT_EQ(IdListIndexOf(list, count, 12), count - 1);
  EXPECT_EQ(IdListIndexOf(list, count, 5), -1);

  // Removing a list from itself empties it.
  RemoveIdsFromIdList(list, &count, list, count);
  EXPECT_EQ(count, 0);

  ObjectId* dup = DuplicateIdList(list, 0);
  EXPECT_EQ(dup, nullptr);
  ObjectId src[] = {1, 2, 3};
  dup = DuplicateIdList(src, 3);
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup[2], 3u);
  FreeIdList(dup);
  FreeIdList(nullptr);
}

int16_t RefuseOdd(ObjectId id) { return id % 2 == 0 ? 1 : 0; }

TEST_F(ObjectTreeTest, MergeAndToggle) {
  SetFilterSelectHook(RefuseOdd);
  ObjectId list[kScratchListCapacity] = {};
  int16_t count = 0;
  ObjectId ids[] = {1, 2, 3, 4};
  // Into an empty list: a plain copy, the hook not asked.
  EXPECT_EQ(MergeIdLists(list, &count, ids, 4), 4);
  EXPECT_EQ(list[0], 1u);
  ObjectId more[] = {4, 5, 6};
  EXPECT_EQ(MergeIdLists(list, &count, more, 3), 5);  // 4 present, 5 refused
  EXPECT_EQ(list[4], 6u);

  ObjectId toggles[] = {2, 8, 9};
  EXPECT_EQ(ToggleIdsInIdList(list, &count, toggles, 3), 5);  // -2, +8, 9 refused
  EXPECT_EQ(IdListIndexOf(list, count, 2), -1);
  EXPECT_EQ(list[count - 1], 8u);
  ClearHookTable();

  // The plain copy keeps to the capacity the list is sized for.
  std::vector<ObjectId> many(300);
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<ObjectId>(i + 1);
  std::vector<ObjectId> target(kScratchListCapacity + 100, 0);
  count = 0;
  EXPECT_EQ(MergeIdLists(target.data(), &count, many.data(), 300), kScratchListCapacity);
  EXPECT_EQ(target[kScratchListCapacity], 0u);
  count = 0;
  EXPECT_EQ(ToggleIdsInIdList(target.data(), &count, many.data(), 300), kScratchListCapacity);
}

TEST_F(ObjectTreeTest, CollectAllPageObjects) {
  ObjectId n1 = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId n2 = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId member = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId hidden = AddTestNode(page_, 0, 0, 10, 10);
  ObjectId r = AddTestRegion(n1);
  ObjectId c = AddTestConnector(page_);
  SetObjectFlags(member, ObjectFlag::GROUPMEMBER, 1);
  SetObjectFlags(hidden, ObjectFlag::OMIT | ObjectFlag::MASK | ObjectFlag::INVISIBLE, 1);
  engine::SetCurrentMarkPage(page_);

  ObjectId list[kScratchListCapacity];
  int16_t count = -1;
  engine::SetSelectionDomainBits(3);
  CollectAllPageObjects(list, &count);
  EXPECT_EQ(std::vector<ObjectId>(list, list + count), (std::vector<ObjectId>{n1, n2, c}));
  engine::SetSelectionDomainBits(0x5);
  CollectAllPageObjects(list, &count);
  EXPECT_EQ(std::vector<ObjectId>(list, list + count), (std::vector<ObjectId>{n1, r, n2}));

  engine::SetSelectionDomainBits(1);
  for (int i = 0; i < kScratchListCapacity + 10; ++i) AddTestNode(page_, 0, 0, 1, 1);
  CollectAllPageObjects(list, &count);
  EXPECT_EQ(count, kScratchListCapacity);
  engine::SetSelectionDomainBits(engine::kDefaultSelectionDomain);
  engine::SetCurrentMarkPage(0);
  CollectAllPageObjects(list, &count);
  EXPECT_EQ(count, 0);
}

TEST(ScratchLists, PoolOfOneHundred) {
  ASSERT_TRUE(InitHandleLayer());
  ASSERT_EQ(InitScratchListPool(), 1);
  std::vector<ObjectId*> taken;
  for (int i = 0; i < kScratchListPoolSize; ++i) {
    ObjectId* l = GetScratchList();
    ASSERT_NE(l, nullptr) << i;
    l[kScratchListCapacity - 1] = 7;  // room for 200 ids
    taken.push_back(l);
  }
  EXPECT_EQ(GetScratchList(), nullptr);
  EXPECT_EQ(ReturnScratchList(taken[50]), 1);
  EXPECT_EQ(ReturnScratchList(taken[50]), 0);
  ObjectId* again = GetScratchList();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again[kScratchListCapacity - 1], 0u);  // a fresh zero-filled buffer
  EXPECT_EQ(ReturnScratchList(taken[3]), 1);
  EXPECT_EQ(GetScratchList(), taken[3]);  // preallocated ones are kept
  FreeScratchListPool();
  EXPECT_EQ(GetScratchList(), nullptr);
}


// Appending remembers the last child of the lists it appended to, so that a
// long list is not walked for each object. Whatever changed the lists in
// between (unlinks that leave the object's parent behind, moves, deletes,
// chains cut or rewritten in place, undo and redo), an object appended
// lands at the end of its list as a walk finds it, and nothing already in
// the list is lost.
TEST(ObjectTreeTails, AppendsLandAtTheWalkedEndWhateverChangedTheLists) {
  ResetStoreWithRoot();
  ConfigureUndo(8, 1);
  EnableUndoRecording(1);
  const ObjectId lists[] = {CreateChildObject(1, kInsertLast), CreateChildObject(1, kInsertLast),
                            CreateChildObject(1, kInsertLast)};
  std::vector<ObjectId> loose;  // unlinked, their parent field left as it was
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto member = [&](ObjectId list) -> ObjectId {
    const std::vector<ObjectId> chain = Chain(list);
    return chain.empty() ? 0 : chain[next(static_cast<uint32_t>(chain.size()))];
  };
  auto append = [&](ObjectId list, ObjectId object, bool fresh) {
    const std::vector<ObjectId> before = Chain(list);
    if (fresh) object = CreateChildObject(list, kInsertLast);
    else ASSERT_TRUE(InsertObject(object, list, kInsertLast));
    std::vector<ObjectId> expected = before;
    expected.push_back(object);
    ASSERT_EQ(Chain(list), expected);
  };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const ObjectId list = lists[next(3)];
    const int op = static_cast<int>(next(12));
    if (op <= 2) {
      append(list, 0, true);
    } else if (op == 3 && !loose.empty()) {
      const size_t i = next(static_cast<uint32_t>(loose.size()));
      const ObjectId object = loose[i];
      loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(i));
      append(list, object, false);
    } else if (op == 4) {
      if (ObjectId m = member(list); m && engine::UnlinkObject(m)) loose.push_back(m);
    } else if (op == 5) {
      if (ObjectId m = member(list)) {
        const ObjectId to = lists[next(3)];
        const std::vector<ObjectId> before = Chain(to);
        ASSERT_TRUE(engine::MoveObjectInTree(m, to, kInsertLast));
        std::vector<ObjectId> chain = Chain(to);
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back(), m);
      }
    } else if (op == 6) {
      ASSERT_NE(CreateChildObject(list, kInsertFirst), 0u);
    } else if (op == 7) {
      // The chain cut after one of its members, as a writer of the links
      // would: the rest is loose, still naming the list as its parent.
      if (ObjectId m = member(list)) {
        for (ObjectId c = GetNextSibling(m); c; c = GetNextSibling(c)) loose.push_back(c);
        SetObjectField(m, ObjectField::Next, 0);
      }
    } else if (op == 8) {
      // The chain rewritten in place, reversed.
      std::vector<ObjectId> chain = Chain(list);
      std::reverse(chain.begin(), chain.end());
      SetObjectField(list, ObjectField::Child, chain.empty() ? 0 : static_cast<int32_t>(chain[0]));
      for (size_t i = 0; i < chain.size(); ++i)
        SetObjectField(chain[i], ObjectField::Next, i + 1 < chain.size() ? static_cast<int32_t>(chain[i + 1]) : 0);
    } else if (op == 9) {
      if (ObjectId m = member(list)) engine::DeleteObjectTree(m);
    } else if (op == 10) {
      // A step of appends and an unlink, undone, sometimes redone.
      OpenUndoStep(1);
      append(list, 0, true);
      if (ObjectId m = member(list)) engine::UnlinkObject(m);
      append(list, 0, true);
      CloseUndoStep();
      if (CanUndo()) Undo();
      if (next(2) && CanRedo()) Redo();
      loose.clear();  // what undo brought back or freed is not known here
    } else {
      append(list, 0, true);
      append(list, 0, true);
    }
    for (ObjectId l : lists)
      for (ObjectId c : Chain(l)) ASSERT_EQ(GetParent(c), l);
  }
  ConfigureUndo(0, 0);
}

}  // namespace
}  // namespace store

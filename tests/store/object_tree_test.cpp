#include "store/object_tree.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/selection_domain.h"
#include "engine/text_block.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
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
  EXPECT_EQ(bounds.left, 80);
  EXPECT_EQ(bounds.right, 210);
  EXPECT_EQ(bounds.top, 90);
  EXPECT_EQ(bounds.bottom, 110);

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

}  // namespace
}  // namespace store

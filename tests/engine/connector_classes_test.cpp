// Classifying a page's connectors against a set of nodes, and collecting
// the objects below a set.
#include <gtest/gtest.h>

#include <vector>

#include "engine/connector_classes.h"
#include "engine/groups.h"
#include "store/id_lists.h"
#include "tests/engine/connector_fixture.h"

namespace engine {
namespace {

using store::ObjectId;
using testing_support::ConnectorPage;
using testing_support::P;

// Builds small pages of nodes and straight connectors and checks how Classify sorts the
// connectors: those with both ends in the set are inner, those with one end in it are boundary.
// SetUp fills the scratch list pool before any connector is classified. The last test builds a
// small tree instead and checks that CollectGroupMembers and CollectSubtrees divide a node's
// descendants between them without overlap.
class ConnectorClassesTest : public ConnectorPage {
 protected:
  void SetUp() override {
    ConnectorPage::SetUp();
    store::InitScratchListPool();
  }
  ObjectId Link(ObjectId s, ObjectId d) {
    return Connector(store::ShapeCode::StraightConnector, {P(0, 0), P(10, 10)}, 0, s, d);
  }
  // The region hangs below the container's first child, not the container itself. That child is
  // made when missing and used again by a later call.
  ObjectId RegionOf(ObjectId container) {
    ObjectId head = store::GetFirstChild(container);
    if (!head) head = Child(container, 0);
    return Child(head, store::ObjectKind::Region);
  }
};

TEST_F(ConnectorClassesTest, SortsInnerBoundaryAndUnrelated) {
  const ObjectId a = Node(1, 100, 100, 50, 50), b = Node(1, 300, 100, 50, 50),
                 c = Node(1, 500, 100, 50, 50);
  const ObjectId ra = RegionOf(a);
  const ObjectId ab = Link(a, b), ac = Link(a, c), cRegion = Link(c, ra), cb = Link(c, b);
  const ObjectId hidden = Link(b, c);
  store::SetObjectFlags(hidden, store::ObjectFlag::INVISIBLE, 1);
  (void)cb;

  const ObjectId set[] = {a, b};
  // The hidden connector has only one end in the set. With 0 it comes last among the boundary
  // ones; with 1 it counts as inner although c lies outside.
  for (int16_t hiddenAsInner : {0, 1}) {
    ConnectorClasses k;
    ASSERT_EQ(k.Classify(connectors_, 2, set, hiddenAsInner), 1);
    std::vector<ObjectId> inner(k.inner, k.inner + k.innerCount);
    std::vector<ObjectId> boundary(k.boundary, k.boundary + k.boundaryCount);
    if (hiddenAsInner) {
      EXPECT_EQ(inner, (std::vector<ObjectId>{ab, hidden}));
      EXPECT_EQ(boundary, (std::vector<ObjectId>{ac, cRegion, cb}));
    } else {
      EXPECT_EQ(inner, std::vector<ObjectId>{ab});
      // This has to stop the test on a mismatch, as index 3 of the parallel arrays is read next.
      ASSERT_EQ(boundary, (std::vector<ObjectId>{ac, cRegion, cb, hidden}));
      // The hidden one runs from b (in the set) to c.
      EXPECT_EQ(k.directions[3], 1u);
      EXPECT_EQ(k.outerEnds[3], c);
      EXPECT_EQ(k.innerEnds[3], b);
    }
    // a -> c leaves the set at its source; c -> region of a enters it at
    // the region, which counts through its node but is named itself.
    EXPECT_EQ(k.directions[0], 1u);
    EXPECT_EQ(k.outerEnds[0], c);
    EXPECT_EQ(k.innerEnds[0], a);
    EXPECT_EQ(k.directions[1], 0u);
    EXPECT_EQ(k.outerEnds[1], c);
    EXPECT_EQ(k.innerEnds[1], ra);
  }
}

TEST_F(ConnectorClassesTest, AFullListStopsTheClassification) {
  const ObjectId a = Node(1, 100, 100, 50, 50), b = Node(1, 300, 100, 50, 50);
  for (int i = 0; i < store::kScratchListCapacity; ++i) Link(a, b);
  const ObjectId set[] = {a, b};
  ConnectorClasses k;
  EXPECT_EQ(k.Classify(connectors_, 2, set, 0), 1);
  EXPECT_EQ(k.innerCount, store::kScratchListCapacity);
  // A list filled exactly to capacity still succeeds; this one more inner connector has no room,
  // so the next call answers 0.
  Link(b, a);
  ConnectorClasses full;
  EXPECT_EQ(full.Classify(connectors_, 2, set, 0), 0);
}

TEST_F(ConnectorClassesTest, ListsGoBackToThePool) {
  const ObjectId a = Node(1, 100, 100, 50, 50);
  // Each round's lists must be returned when k goes out of scope, or three times the pool size
  // would use the pool up before the loop ends.
  for (int round = 0; round < 3 * store::kScratchListPoolSize; ++round) {
    ConnectorClasses k;
    ASSERT_EQ(k.Classify(connectors_, 1, &a, 0), 1) << round;
  }
}

TEST_F(ConnectorClassesTest, SubtreesAndGroupMembersSplitTheDescendants) {
  const ObjectId group = Node(1, 100, 100, 200, 200);
  const ObjectId head = Child(group, 0);
  const ObjectId member = Child(head, store::ObjectKind::Node);
  const ObjectId memberPart = Child(Child(member, 0), store::ObjectKind::Region);
  const ObjectId region = Child(head, store::ObjectKind::Region);
  store::SetObjectFlags(member, store::ObjectFlag::GROUPMEMBER, 1);
  store::SetObjectFlags(memberPart, store::ObjectFlag::GROUPMEMBER, 1);

  std::vector<ObjectId> members, others;
  // The answer is 1 although two objects are collected, so it is no count.
  EXPECT_EQ(CollectGroupMembers(&group, 1, &members), 1);
  EXPECT_EQ(members, (std::vector<ObjectId>{member, memberPart}));
  EXPECT_EQ(CollectSubtrees(&group, 1, &others), 1);
  EXPECT_EQ(others, std::vector<ObjectId>{region});
  // An empty set answers 0, even with a valid pointer and a vector still holding earlier results.
  EXPECT_EQ(CollectGroupMembers(&group, 0, &members), 0);
}

}  // namespace
}  // namespace engine

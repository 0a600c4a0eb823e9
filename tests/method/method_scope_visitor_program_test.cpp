// The visitor over a scope on a page of the running program: which objects
// each kind mask and method code admit, in what order, and which pages the
// page scopes leave out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/regions.h"
#include "engine/selection_state.h"
#include "method/method_codes.h"
#include "method/method_utilities.h"
#include "store/object_table.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Runs the scope visitor over a small page and compares the ids handed to its callback with an
// expected list, so a wrong order fails as well as a missing object. SetUp builds the page anew
// for each test, and Visit clears g_visited, passes Record as the callback and returns a copy of
// what was gathered. Record gets a null context and reaches the list as a global, so Visit must
// clear it before each run.
std::vector<ObjectId> g_visited;
int16_t Record(ObjectId object, void*) {
  g_visited.push_back(object);
  return 1;
}

class MethodScopeVisitorProgramTest : public engine::testing::PageProgramTest {
 protected:
  // A box (101) holding a region, an entity box (103) and a connector
  // between them.
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    box = AddBox(200, 200, 200, 160);
    region = AddBox(200, 200, 60, 40);
    // Turns the second box, placed inside the first, into its region, which is why the expected
    // lists have it right after its box.
    ASSERT_TRUE(engine::MakeRegion(region, box));
    entity = AddBox(600, 200);
    connector = engine::testing::ConnectCentres(page, box, entity);
    ASSERT_TRUE(connector);
    store::SetObjectField(box, ObjectField::ObjectCode, method::kCodeActivityBox);
    store::SetObjectField(entity, ObjectField::ObjectCode, method::kCodeEntityBox);
    // Nothing may be current at the start, as the selection scope would visit the current object
    // where its first check expects an empty list.
    engine::SetCurrentObject(0, 0);
  }
  static std::vector<ObjectId> Visit(int16_t scope, uint16_t mask, int32_t code = 0) {
    g_visited.clear();
    method::ForEachObjectInScope(scope, mask, code, Record, nullptr);
    return g_visited;
  }
  ObjectId box = 0, region = 0, entity = 0, connector = 0;
};

TEST_F(MethodScopeVisitorProgramTest, KindMasksAndCodesChooseTheObjectsOfAPage) {
  struct Case {
    uint16_t mask;
    int32_t code;
    std::vector<ObjectId> visited;
  } cases[] = {
      {15, 0, {page, box, region, entity, connector}},
      {15, method::kCodeEntityBox, {page, region, entity, connector}},
      {2, 0, {page}},
      {4, 0, {box, entity}},
      {4, method::kCodeActivityBox, {box}},
      {4 | 16, 0, {box, region, entity}},
      {8, 0, {connector}},
      {16, 0, {region}},
  };
  // Mask 4 alone leaves the region out, yet 15 includes it without bit 16. A code filters nodes
  // only: with the entity code the box goes, but its region, the page and the connector stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " code " << c.code);
    EXPECT_EQ(Visit(method::kScopePage, c.mask, c.code), c.visited);
  }
}

TEST_F(MethodScopeVisitorProgramTest, TheSelectionScopeFallsBackToTheCurrentObject) {
  EXPECT_TRUE(Visit(method::kScopeSelection, 15).empty());
  engine::SetCurrentObject(box, 0);
  EXPECT_EQ(Visit(method::kScopeSelection, 15), (std::vector<ObjectId>{box, region}));
  const ObjectId both[] = {entity, box};
  // The visit follows the order of the given array, entity first, though the box comes first on
  // the page.
  engine::ReplaceSelection(both, 2);
  EXPECT_EQ(Visit(method::kScopeSelection, 4), (std::vector<ObjectId>{entity, box}));
}

TEST_F(MethodScopeVisitorProgramTest, PageScopesLeaveOutMasterPages) {
  EXPECT_EQ(Visit(method::kScopeModel, 2), std::vector<ObjectId>{page});
  store::SetObjectField(page, ObjectField::PageNumber, 10000);
  EXPECT_TRUE(Visit(method::kScopeModel, 15).empty());
  EXPECT_TRUE(Visit(method::kScopePage, 15).empty());
}

TEST_F(MethodScopeVisitorProgramTest, RepIdsAndPagesOfObjects) {
  EXPECT_EQ(method::ReadRepId(box), 0u);
  store::SetObjectField(entity, ObjectField::NodeState, store::NodeState::Port);
  // A node keeps its rep id in RepId and a connector in CRepId; ReadRepId picks the field by the
  // object.
  store::SetObjectField(entity, ObjectField::RepId, static_cast<int32_t>(box));
  EXPECT_EQ(method::ReadRepId(entity), box);
  store::SetObjectField(connector, ObjectField::CRepId, 77);
  EXPECT_EQ(method::ReadRepId(connector), 77u);
  EXPECT_EQ(method::GetObjectPage(region), page);
  EXPECT_EQ(method::GetMethodObjectCode(region), 0);
  EXPECT_EQ(method::GetMethodObjectCode(box), method::kCodeActivityBox);
}

}  // namespace

// Groups in the running program: boxes selected with the mouse become a
// group through the menu, the group is dragged as one, dissolved again
// (nested groups keep their members), and text mode walks its members.
#include <gtest/gtest.h>

#include <vector>

#include "engine/groups.h"
#include "engine/object_geometry.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;
namespace Flag = store::ObjectFlag;

// Drives groups as a user does: boxes are clicked, command 166 binds the selection under a new
// node, command 167 dissolves it, and a single undo reverts either. Grouping turns the chosen
// nodes into regions beneath the group node and marks them with both bits of kMember, so the tests
// check tree, flags and selection together. GroupOfThree and NestedGroups build the starting
// states through the menu. The clock has to be stepped between clicks and menu commands, since the
// menu state follows on a timer.
constexpr uint32_t kMember = Flag::GROUPMEMBER | Flag::GROUPMEMBER_HIT;

class GroupsProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // A test that stops early could leave its refusing hook or text mode in place, so both end
  // before the page goes.
  void TearDown() override {
    store::SetBeforeUnmakeRegionHook(nullptr);
    EndTextMode();
    PageProgramTest::TearDown();
  }
  win::POINT CentreOnScreen(ObjectId object) {
    store::FixedCoord x = 0, y = 0;
    engine::GetObjectCenterPoint(object, &x, &y);
    return Client(store::FixedCoordToInt(x), store::FixedCoordToInt(y));
  }
  // Empty page clicked, then the objects with Shift after the first.
  void SelectByClicks(const std::vector<ObjectId>& objects) {
    // The click on bare page drops the old selection, so no box of a test may cover 700, 700.
    const win::POINT empty = Client(700, 700);
    harness::Click(window, empty.x, empty.y);
    for (size_t i = 0; i < objects.size(); ++i) {
      const win::POINT p = CentreOnScreen(objects[i]);
      harness::Click(window, p.x, p.y, harness::Button::Left, i == 0 ? 0 : harness::kShift);
    }
    harness::StepClock(340);
  }
  bool Choose(win::UINT command) {
    harness::StepClock(340);  // the menu state catches up on the timer
    const bool chosen = harness::ChooseMenu(Frame(), command);
    harness::PumpUntilIdle();
    return chosen;
  }
  static uint32_t FlagsOf(ObjectId o) {
    return static_cast<uint32_t>(store::GetObjectField(o, store::ObjectField::Flags));
  }
  static std::vector<ObjectId> Members(ObjectId group) { return Children(store::GetFirstChild(group)); }
  struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
  };
  static Box BoxOf(ObjectId o) {
    store::Rect r{};
    store::GetObjectGeometryRect(o, &r);
    return Box{r.left, r.top, r.right, r.bottom};
  }
  // Copies the list, so that a later command cannot change what the test compares.
  std::vector<ObjectId> Selection() {
    const ObjectId* s = engine::GetSelectionList();
    return std::vector<ObjectId>(s, s + engine::GetSelectionCount());
  }
  // Boxes a and b grouped as inner, then inner and c as the group returned.
  ObjectId NestedGroups(ObjectId* a, ObjectId* b, ObjectId* c, ObjectId* inner) {
    *a = AddBox(200, 200);
    *b = AddBox(400, 200);
    *c = AddBox(300, 400);
    SelectByClicks({*a, *b});
    if (!Choose(166)) return 0;
    *inner = engine::GetCurrentObject();
    const ObjectId both[] = {*inner, *c};
    // The centre of inner is near 300, 200, in the gap between a and b, where a click would meet
    // neither box; the pair is selected directly.
    engine::ReplaceSelection(both, 2);
    if (!Choose(166)) return 0;
    return engine::GetCurrentObject();
  }
  // Three boxes made one group through the menu.
  ObjectId GroupOfThree(ObjectId* a, ObjectId* b, ObjectId* c) {
    *a = AddBox(200, 200);
    *b = AddBox(400, 220, 80, 40);
    *c = AddBox(300, 400, 60, 100);
    SelectByClicks({*a, *b, *c});
    EXPECT_TRUE(Choose(166));
    return engine::GetCurrentObject();
  }
};

TEST_F(GroupsProgramTest, MakeGroupBindsTheBoxesUnderANewGroupNodeInOneUndoStep) {
  ObjectId a, b, c;
  // This box lies within a, but clear of the centre that is clicked: it spans 185 to 195 down the
  // page, and the click is at 200. It stays unselected, which shows that position alone does not
  // make a member.
  const ObjectId region = AddBox(200, 190, 20, 10);
  const ObjectId group = GroupOfThree(&a, &b, &c);
  ASSERT_NE(group, a);
  ASSERT_TRUE(store::IsNode(group));

  // The extents (half of the 2-unit outline outside each box) united.
  EXPECT_EQ(BoxOf(group), (Box{149, 169, 441, 451}));
  EXPECT_EQ(FlagsOf(group) & (Flag::GROUP | Flag::NOBOUND), Flag::GROUP | Flag::NOBOUND);
  EXPECT_EQ(store::GetObjectField(group, store::ObjectField::Shape), store::ShapeCode::Box);
  EXPECT_EQ(static_cast<uint32_t>(store::GetObjectField(group, store::ObjectField::Color)), 0x0F000F08u);
  EXPECT_EQ(Members(group), (std::vector<ObjectId>{a, b, c}));
  for (ObjectId m : {a, b, c}) {
    EXPECT_TRUE(store::IsRegion(m));
    EXPECT_EQ(FlagsOf(m) & kMember, kMember);
  }
  EXPECT_EQ(FlagsOf(region) & kMember, 0u) << "the box left out is no member";
  EXPECT_EQ(Selection(), std::vector<ObjectId>{group});
  // The members are regions now and drop out of this list until the undo, which restores their old
  // order.
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{region, group}));

  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{region, a, b, c}));
  for (ObjectId m : {a, b, c}) EXPECT_EQ(FlagsOf(m) & kMember, 0u);
  EXPECT_FALSE(store::IsValidObject(group));
}

TEST_F(GroupsProgramTest, MakeGroupNeedsTwoNodesAfterTheFilter) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  const ObjectId connector = engine::testing::ConnectCentres(page, a, b);
  ASSERT_TRUE(connector);
  const ObjectId part = AddBox(200, 200, 20, 10);
  ASSERT_TRUE(engine::MakeRegion(part, a));
  struct Case {
    const char* what;
    std::vector<ObjectId> selection;
  } cases[] = {
      {"a node and its own region", {a, part}},
      {"a node and a connector", {a, connector}},
  };
  for (const Case& k : cases) {
    engine::ReplaceSelection(k.selection.data(), static_cast<int16_t>(k.selection.size()));
    const std::vector<ObjectId> before = Nodes();
    // Both selections shrink to a alone once the region or connector is filtered out, and one node
    // makes no group. The command is dispatched past the menu, so the refusal is its own.
    shell::DispatchCommand(166, 0, 0);
    EXPECT_EQ(Nodes(), before) << k.what;
    EXPECT_EQ(FlagsOf(a) & kMember, 0u) << k.what;
  }
}

TEST_F(GroupsProgramTest, DraggingTheGroupMovesItsMembersAndTheirConnectors) {
  ObjectId a, b, c;
  const ObjectId outside = AddBox(700, 220);
  const ObjectId group = GroupOfThree(&a, &b, &c);
  const ObjectId toOutside = engine::testing::ConnectCentres(page, b, outside);
  ASSERT_TRUE(toOutside);
  const Box before[] = {BoxOf(group), BoxOf(a), BoxOf(b), BoxOf(c)};
  store::RoutePoint route[4]{};
  // The count goes in as the room in route and may come back changed, so it is set to 4 again
  // before the second call.
  int16_t n = 4;
  store::GetObjectPoints(toOutside, &n, route);
  const store::FixedCoord startX = route[0].x;

  engine::SetCurrentObject(group, 0);
  // The press lands on the member a, not on bare group area, and still the whole group has to
  // move.
  const win::POINT from = CentreOnScreen(a), to = Client(200 + 40, 200 + 30);
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::StepClock(340);

  // The drag's 40 x 30 units, as the window's pixels give them back.
  const int dx = BoxOf(group).left - before[0].left, dy = BoxOf(group).top - before[0].top;
  EXPECT_NEAR(dx, 40, 2);
  EXPECT_NEAR(dy, 30, 2);
  const ObjectId moved[] = {group, a, b, c};
  // The group's measured shift is the yardstick: the drag may be off by up to 2 units, but each
  // member must move by exactly as much as the group.
  for (int i = 1; i < 4; ++i) {
    const Box r = BoxOf(moved[i]);
    EXPECT_EQ((Box{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy}), before[i]) << i;
  }
  // This rectangle leaves out the outline, so the left edge is 700 - 50 = 650.
  EXPECT_EQ(BoxOf(outside).left, 650) << "the box outside stays";
  n = 4;
  store::GetObjectPoints(toOutside, &n, route);
  EXPECT_NE(route[0].x, startX) << "the connector's member end followed";
}

TEST_F(GroupsProgramTest, UnmakeGroupFreesTheMembersAndANestedGroupKeepsItsOwn) {
  ObjectId a, b, c, inner;
  const ObjectId outer = NestedGroups(&a, &b, &c, &inner);
  ASSERT_TRUE(outer);
  ASSERT_EQ(Members(outer), (std::vector<ObjectId>{inner, c}));
  EXPECT_EQ(FlagsOf(a) & kMember, kMember);

  // One group selected: the item reads Unmake Group and carries 167.
  harness::StepClock(340);
  ASSERT_TRUE(Choose(167));
  EXPECT_FALSE(store::IsValidObject(outer));
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{inner, c}));
  EXPECT_EQ(engine::GetCurrentObject(), inner);
  EXPECT_TRUE(store::IsNode(inner));
  // The mask covers both kinds of bit: inner must lose its member bits while its group bit stays.
  EXPECT_EQ(FlagsOf(inner) & (kMember | Flag::GROUP), Flag::GROUP);
  EXPECT_EQ(FlagsOf(c) & kMember, 0u);
  EXPECT_EQ(Members(inner), (std::vector<ObjectId>{a, b}));
  for (ObjectId m : {a, b}) EXPECT_EQ(FlagsOf(m) & kMember, kMember) << "still the inner group's";

  ASSERT_TRUE(store::Undo());
  EXPECT_TRUE(store::IsValidObject(outer));
  EXPECT_EQ(Members(outer), (std::vector<ObjectId>{inner, c}));
  EXPECT_EQ(FlagsOf(c) & kMember, kMember);
}

TEST_F(GroupsProgramTest, ARefusedMemberPutsTheWholeGroupBack) {
  ObjectId a, b, c;
  const ObjectId group = GroupOfThree(&a, &b, &c);
  // A lambda passed as a plain hook function cannot capture, so the id is kept in a static.
  static ObjectId refused = 0;
  refused = b;
  // Returning 0 refuses b. It is the middle member, so a may already be free by then and has to be
  // bound again.
  store::SetBeforeUnmakeRegionHook([](ObjectId region, int16_t, ObjectId*) -> int16_t { return region != refused; });
  shell::DispatchCommand(167, 0, 0);
  EXPECT_TRUE(store::IsValidObject(group));
  EXPECT_EQ(Members(group), (std::vector<ObjectId>{a, b, c}));
  for (ObjectId m : {a, b, c}) {
    EXPECT_TRUE(store::IsRegion(m));
    EXPECT_EQ(FlagsOf(m) & kMember, kMember);
  }
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{group});
  EXPECT_EQ(Selection(), std::vector<ObjectId>{group});
}

TEST_F(GroupsProgramTest, CommandTwoFiftyThreeTogglesTheGroup) {
  const ObjectId a = AddBox(200, 200), b = AddBox(400, 200);
  SelectByClicks({a, b});
  shell::DispatchCommand(253, 0, 0);
  const ObjectId group = engine::GetCurrentObject();
  ASSERT_TRUE(FlagsOf(group) & Flag::GROUP);
  harness::StepClock(340);
  // The same command that grouped the two boxes dissolves the group now that it is the current
  // object.
  shell::DispatchCommand(253, 0, 0);
  EXPECT_FALSE(store::IsValidObject(group));
  EXPECT_EQ(Selection(), (std::vector<ObjectId>{a, b}));
}

TEST_F(GroupsProgramTest, TextModeWalksTheMembersAndStopsAtTheEnds) {
  ObjectId a, b, c, inner;
  const ObjectId outer = NestedGroups(&a, &b, &c, &inner);
  ASSERT_TRUE(outer);
  ASSERT_EQ(engine::FirstGroupMember(outer), a) << "the nested group node is passed over";

  ASSERT_TRUE(Choose(140));  // Turn On Text
  ASSERT_TRUE(engine::IsTextMode());
  EXPECT_EQ(engine::GetCurrentObject(), a);
  // The walk runs through both levels in order: a and b from the inner group, then c from the
  // outer one.
  const ObjectId next[] = {b, c, c};  // Next on the last member stays on it
  for (ObjectId expected : next) {
    ASSERT_TRUE(Choose(191));  // Select > Next
    EXPECT_EQ(engine::GetCurrentObject(), expected);
  }
  const ObjectId previous[] = {b, a, a};
  for (ObjectId expected : previous) {
    shell::DispatchCommand(192, 0, 0);
    EXPECT_EQ(engine::GetCurrentObject(), expected);
  }
  ASSERT_TRUE(Choose(140));  // Turn Off Text: the group is current again
  EXPECT_EQ(engine::GetCurrentObject(), outer);
}

}  // namespace

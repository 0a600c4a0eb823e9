// Regions in the running program: Modify > Make Region puts the selected
// boxes under the current one (their connectors then count as the
// container's), Unmake Region and Unmake Regions free them, each one undo
// step; refusals leave the tree as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_drawing.h"
#include "engine/object_creation.h"
#include "engine/object_geometry.h"
#include "engine/regions.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Selections are made in two ways: SelectByClicks goes through the mouse and the window, while
// Select sets the list directly where the clicking is not under test. Choose then runs the command
// through the real menu.
class RegionsProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  void TearDown() override {
    // The hook is global and a failed ASSERT leaves the test body early, so the veto is removed
    // here too, before it can reach another test.
    store::SetBeforeUnmakeRegionHook(nullptr);
    PageProgramTest::TearDown();
  }
  win::POINT CentreOnScreen(ObjectId object) {
    store::FixedCoord x = 0, y = 0;
    engine::GetObjectCenterPoint(object, &x, &y);
    win::POINT q{static_cast<int16_t>(store::FixedCoordToInt(x)), static_cast<int16_t>(store::FixedCoordToInt(y))};
    // Object centres are in page coordinates, but clicks are given in device pixels, so the point
    // goes through the mapping of the window's own context.
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  // The objects clicked, Shift after the first: the last one is current.
  void SelectByClicks(const std::vector<ObjectId>& objects) {
    for (size_t i = 0; i < objects.size(); ++i) {
      const win::POINT p = CentreOnScreen(objects[i]);
      // A click without Shift starts a new selection, and each later one with Shift adds to it.
      harness::Click(window, p.x, p.y, harness::Button::Left, i == 0 ? 0 : harness::kShift);
    }
    harness::StepClock(340);
  }
  void Select(const std::vector<ObjectId>& objects) {
    engine::ReplaceSelection(objects.data(), static_cast<int16_t>(objects.size()));
  }
  bool Choose(win::UINT command) {
    harness::StepClock(340);  // the menu state catches up on the timer
    const bool chosen = harness::ChooseMenu(Frame(), command);
    harness::PumpUntilIdle();
    return chosen;
  }
  // Regions are not direct children of their container: its first child is a list object, and they
  // hang under that. A container that never had a region has no such list, and the result is
  // empty.
  static std::vector<ObjectId> Regions(ObjectId container) { return Children(store::GetFirstChild(container)); }
  // The ends are resolved by lookup, not read from the connector's field, so a connector drawn
  // from a region reports the region's container.
  static ObjectId SourceNode(ObjectId connector) {
    ObjectId s = 0, d = 0;
    engine::LookupConnectorEnds(connector, 0, &s, &d);
    return s;
  }
  // Copies the list, so later changes to the selection do not alter a result already taken.
  std::vector<ObjectId> Selection() {
    return std::vector<ObjectId>(engine::GetSelectionList(), engine::GetSelectionList() + engine::GetSelectionCount());
  }
};

TEST_F(RegionsProgramTest, MakeRegionPutsTheSelectionUnderTheCurrentObjectInOneUndoStep) {
  // b covers 230 to 270 across and 225 to 255 down, so it lies inside a but clear of a's centre at
  // (200, 200), where the last click must hit a. c lies far outside, which shows that a region
  // need not be within its container's outline.
  const ObjectId a = AddBox(200, 200, 200, 160), b = AddBox(250, 240, 40, 30), c = AddBox(600, 500);
  const ObjectId bc = engine::testing::ConnectCentres(page, b, c);
  ASSERT_TRUE(bc);
  ASSERT_EQ(SourceNode(bc), b);
  // b is clicked first; the last click (a) makes the container current.
  SelectByClicks({b, c, a});
  ASSERT_EQ(engine::GetCurrentObject(), a);
  ASSERT_TRUE(Choose(168));

  EXPECT_EQ(Regions(a), (std::vector<ObjectId>{b, c}));
  for (ObjectId r : {b, c}) EXPECT_TRUE(store::IsRegion(r));
  // Nodes lists just the nodes directly on the page, so both boxes drop out of it once they are
  // regions.
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{a});
  EXPECT_EQ(Selection(), std::vector<ObjectId>{a});
  EXPECT_EQ(SourceNode(bc), a) << "the region's connector counts as the container's";

  // A single Undo must free both boxes and give the connector its old source, which proves that
  // the command recorded one step and not one for each box.
  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b, c}));
  EXPECT_TRUE(Regions(a).empty());
  EXPECT_EQ(SourceNode(bc), b);
}

TEST_F(RegionsProgramTest, UnmakeRegionFreesOneAndUnmakeRegionsFreesAll) {
  const ObjectId a = AddBox(200, 200, 200, 160), b = AddBox(180, 190, 40, 30), c = AddBox(240, 230, 40, 30);
  SelectByClicks({b, c, a});
  ASSERT_TRUE(Choose(168));
  ASSERT_EQ(Regions(a), (std::vector<ObjectId>{b, c}));

  // This command acts on the selected region itself, whereas the one further down is given the
  // container and frees everything under it.
  Select({b});
  ASSERT_TRUE(Choose(169));
  EXPECT_EQ(Regions(a), std::vector<ObjectId>{c});
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b}));
  EXPECT_EQ(store::GetObjectKind(b), store::ObjectKind::Node);
  // The lists are compared in order, so undo must put b back in front of c and not just somewhere
  // under a.
  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(Regions(a), (std::vector<ObjectId>{b, c}));

  Select({a});
  ASSERT_TRUE(Choose(170));
  EXPECT_TRUE(Regions(a).empty());
  EXPECT_EQ(Nodes(), (std::vector<ObjectId>{a, b, c}));
  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(Regions(a), (std::vector<ObjectId>{b, c}));
  EXPECT_EQ(Nodes(), std::vector<ObjectId>{a});
}

TEST_F(RegionsProgramTest, RefusalsLeaveTheTreeAsItWas) {
  const ObjectId a = AddBox(200, 200, 200, 160), inner = AddBox(200, 200, 60, 40), deep = AddBox(200, 200, 20, 10);
  // The order builds three levels, with deep inside inner inside a, which the cycle cases below
  // need.
  ASSERT_TRUE(engine::MakeRegion(inner, a));
  ASSERT_TRUE(engine::MakeRegion(deep, inner));
  const ObjectId coarse = AddBox(500, 200), port = AddBox(500, 400), arrowEnd = AddBox(700, 400);
  // Setting the state field is enough to make these nodes count as coarse and port here; no
  // subpage is needed for the refusal.
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
  const ObjectId arrow = engine::testing::ConnectCentres(page, port, arrowEnd);
  const ObjectId withArrow = AddBox(700, 600);
  ASSERT_TRUE(engine::testing::ConnectCentres(page, withArrow, arrowEnd));
  ASSERT_TRUE(arrow);
  // An empty message stands for a silent refusal: the cases that would form a cycle return 0 and
  // must show no box at all.
  struct Case {
    const char* what;
    ObjectId object, container;
    std::string message;  // "" none
  } cases[] = {
      {"a container inside the object", a, inner, ""},
      {"a container two levels inside", a, deep, ""},
      {"the object itself", inner, inner, ""},
      {"a coarse node", coarse, a, "Node is already a coarse node."},
      {"a port node", port, a, "Port Node cannot be made into a Region."},
      {"a node with arrows under an arrow", withArrow, arrow, "Node cannot be made a Region of an Arrow; it has Arrows."},
  };
  for (const Case& k : cases) {
    // The log is emptied for each case, so the count of one below belongs to this case alone.
    win::ClearMessageBoxLog();
    if (!k.message.empty()) harness::AnswerMessageBox(k.message, win::IDOK, 1);
    const std::vector<ObjectId> nodes = Nodes();
    const ObjectId parent = store::GetParent(k.object);
    // The node list and the parent are both compared, because an object could keep its place on
    // the page's list and still have been given another parent, or the reverse.
    EXPECT_EQ(engine::MakeRegion(k.object, k.container), 0) << k.what;
    EXPECT_EQ(Nodes(), nodes) << k.what;
    EXPECT_EQ(store::GetParent(k.object), parent) << k.what;
    if (k.message.empty()) {
      EXPECT_TRUE(win::MessageBoxLog().empty()) << k.what;
    } else {
      ASSERT_EQ(win::MessageBoxLog().size(), 1u) << k.what;
      EXPECT_EQ(win::MessageBoxLog()[0].text, k.message) << k.what;
    }
  }
  // After all the refusals the three levels must still stand as they were built.
  EXPECT_EQ(Regions(a), std::vector<ObjectId>{inner});
  EXPECT_EQ(Regions(inner), std::vector<ObjectId>{deep});

  // Through the menu the cycle is refused as well: the current region keeps
  // its place and its container stays a node.
  Select({a, inner});
  engine::SetCurrentObject(inner, engine::kCurrentEvenIfCurrent);
  engine::AddToSelection(a);
  // inner must be current for the command to try to put its own container a beneath it.
  ASSERT_EQ(engine::GetCurrentObject(), inner);
  // The result is ignored on purpose: whether the menu offers the command does not matter, only
  // that the tree stays the same.
  Choose(168);
  EXPECT_EQ(store::GetObjectKind(a), store::ObjectKind::Node);
  EXPECT_EQ(Regions(a), std::vector<ObjectId>{inner});
}

// A return of 0 from the hook refuses the unmaking.
int16_t VetoUnmake(ObjectId, int16_t, ObjectId*) { return 0; }

TEST_F(RegionsProgramTest, ALateVetoPutsEverythingBack) {
  const ObjectId a = AddBox(200, 200, 200, 160), b = AddBox(500, 200, 200, 160), r = AddBox(200, 200, 40, 30);
  const ObjectId other = AddBox(200, 500);
  // r gets an arrow before it becomes a region, so the move has a connector to deal with as well
  // as the box.
  ASSERT_TRUE(engine::testing::ConnectCentres(page, r, other));
  ASSERT_TRUE(engine::MakeRegion(r, a));
  // b must start without a region list, or its absence after the refused move would prove nothing.
  ASSERT_EQ(store::GetFirstChild(b), 0u);
  // Freeing the region from its old container is refused after the new
  // container's region list was made: the list goes again.
  store::SetBeforeUnmakeRegionHook(VetoUnmake);
  EXPECT_EQ(engine::MakeRegion(r, b), 0);
  EXPECT_EQ(Regions(a), std::vector<ObjectId>{r});
  EXPECT_TRUE(store::IsRegion(r));
  EXPECT_EQ(store::GetFirstChild(b), 0u);
  store::SetBeforeUnmakeRegionHook(nullptr);
  // The same move succeeds once the hook is gone, so the refusal left nothing behind that blocks a
  // second try.
  ASSERT_EQ(engine::MakeRegion(r, b), 1);
  EXPECT_TRUE(Regions(a).empty());
  EXPECT_EQ(Regions(b), std::vector<ObjectId>{r});
}


// The source holds one object for each distinction the flags make: a plain, coarse, port and
// attached node, a node with two nested regions, a connector without a region and one with the
// region rc, and a page.
TEST_F(RegionsProgramTest, TheSelectionFilterHonoursEveryFlag) {
  const ObjectId n = AddBox(100, 100), k = AddBox(300, 100), p = AddBox(500, 100), t = AddBox(700, 100);
  const ObjectId nr = AddBox(100, 400, 200, 160), r1 = AddBox(100, 400, 80, 60), r2 = AddBox(100, 400, 20, 10);
  const ObjectId c = engine::testing::ConnectCentres(page, n, k), cr = engine::testing::ConnectCentres(page, p, t);
  const ObjectId rc = AddBox(600, 300, 20, 10);
  ASSERT_TRUE(c && cr);
  ASSERT_TRUE(engine::MakeRegion(r1, nr));
  ASSERT_TRUE(engine::MakeRegion(r2, r1));
  ASSERT_TRUE(engine::MakeRegion(rc, cr));
  store::SetObjectField(k, ObjectField::NodeState, store::NodeState::Coarse);
  store::SetObjectField(p, ObjectField::NodeState, store::NodeState::Port);
  store::SetObjectField(t, ObjectField::NodeState, store::NodeState::Attached);
  const std::vector<ObjectId> source{n, k, p, t, nr, r1, r2, c, cr, rc, page};
  Select({n});  // the current object
  using List = std::vector<ObjectId>;
  // Each set bit removes one group and the groups add up. For example 538 is 0x0200 + 0x0010 +
  // 0x0008 + 0x0002, which drops the current n, the port node p, the coarse node k and the
  // connectors c and cr, leaving t, nr, r1, r2 and rc. Likewise 8288 is 0x2000 + 0x0040 + 0x0020,
  // which drops whatever has no region of its own, so nr, r1 and cr remain. What passes keeps the
  // order of the source.
  struct Case {
    uint16_t flags;
    List expected;
  } cases[] = {
      {0, {n, k, p, t, nr, r1, r2, c, cr, rc}},
      {0x0001, {r1, r2, c, cr, rc}},
      {0x0002, {n, k, p, t, nr, r1, r2, rc}},
      {0x0008, {n, p, t, nr, r1, r2, c, cr, rc}},
      {0x0010, {n, k, t, nr, r1, r2, c, cr, rc}},
      {0x0020, {nr, r1, r2, c, cr, rc}},
      {0x0040, {n, k, p, t, nr, r1, r2, cr, rc}},
      {0x0080, {n, k, p, t, nr, c, cr}},
      {0x0100, {n, k, p, t, nr, c, cr}},
      // The climb goes through regions to the first container that is not
      // one: r1 stays (its node is filtered out), r2 goes (r1 is kept).
      {0x0081, {r1, c, cr}},
      {0x0200, {k, p, t, nr, r1, r2, c, cr, rc}},
      {0x0400, {n, k, p, nr, r1, r2, c, cr, rc}},
      {0x0800, {n, k, p, t, nr, c, cr, rc}},
      {0x1000, {n, k, p, t, nr, r1, r2, c, cr}},
      {0x2000, {n, k, p, t, nr, r1, c, cr}},
      {538, {t, nr, r1, r2, rc}},  // Make Region
      {3, {r1, r2, rc}},           // Unmake Region
      {8288, {nr, r1, cr}},        // Unmake Regions
  };
  for (const Case& k2 : cases) {
    // The list starts with a stray entry to show that the filter replaces the contents and does
    // not append to them.
    List out{999};
    const int16_t passed = engine::FilterObjectList(&out, source.data(), static_cast<int32_t>(source.size()), k2.flags);
    EXPECT_EQ(out, k2.expected) << "flags " << k2.flags;
    EXPECT_EQ(passed, k2.expected.empty() ? 0 : 1) << "flags " << k2.flags;
  }
  List out;
  // The table has no case with an empty result, so the return of 0 is checked here, first with no
  // input and then with input that is all filtered out.
  EXPECT_EQ(engine::FilterObjectList(&out, source.data(), 0, 0), 0);
  EXPECT_EQ(engine::FilterObjectList(&out, &page, 1, 0), 0) << "a page never passes";
  // n was dropped by 0x0200 in the table while it was selected; with the selection empty, the same
  // flag lets it through.
  engine::ClearSelection();
  ASSERT_EQ(engine::FilterObjectList(&out, &n, 1, 0x0200), 1) << "without a selection the current object passes";
}


// A port node standing for the region's old node, in the subpage of a
// coarse node at the region's connector, follows the region to its new
// container; a refused move leaves it standing for the old node.
TEST_F(RegionsProgramTest, PortNodesForTheRegionFollowItToTheNewContainer) {
  const ObjectId x = AddBox(200, 200, 200, 160), r = AddBox(200, 200, 40, 30), a = AddBox(200, 500, 200, 160);
  const ObjectId coarse = AddBox(600, 200);
  ASSERT_TRUE(engine::MakeRegion(r, x));
  // Both connectors count as x's, but only this one starts at the region r. The other starts at x
  // itself, so it has no reason of its own to move when r does.
  const ObjectId arrow = engine::testing::ConnectCentres(page, r, coarse);
  const ObjectId cross = engine::testing::ConnectCentres(page, x, coarse);
  ASSERT_TRUE(arrow && cross);
  const ObjectId subpage = engine::CreatePage(1, nullptr, nullptr);
  ASSERT_TRUE(subpage);
  store::SetObjectField(coarse, ObjectField::NodeState, store::NodeState::Coarse);
  // These two fields make by hand the link between a decomposed node and its subpage, by which the
  // port nodes can be reached from the coarse end of the arrow.
  store::SetObjectField(coarse, ObjectField::RefineId, static_cast<int32_t>(subpage));
  const ObjectId owned = engine::testing::AddBoxToPage(subpage, 100, 300, 64, 64);
  const ObjectId other = engine::testing::AddBoxToPage(subpage, 100, 500, 64, 64);
  const ObjectId inner = engine::testing::AddBoxToPage(subpage, 400, 300, 100, 60);
  const ObjectId portArrow = engine::testing::ConnectCentres(subpage, owned, inner);
  ASSERT_TRUE(portArrow);
  // Both port nodes stand for x at first. They differ only in the Owned field set below, which
  // ties one of them to the region's arrow.
  for (ObjectId port : {owned, other}) {
    store::SetObjectField(port, ObjectField::NodeState, store::NodeState::Port);
    store::SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(x));
  }
  store::SetObjectField(owned, ObjectField::Owned, static_cast<int32_t>(arrow));
  // This ties the arrow at the port node to the cross connector on the outer page, so a change of
  // the port node can be carried over to it.
  store::SetObjectField(portArrow, ObjectField::CRepId, static_cast<int32_t>(cross));
  auto rep = [](ObjectId port) { return static_cast<ObjectId>(store::GetObjectField(port, ObjectField::RepId)); };
  // The stored end is read directly, because a lookup could resolve it to a container and hide
  // which object the connector really names.
  auto crossSource = [&] { return static_cast<ObjectId>(store::GetObjectField(cross, ObjectField::SourceEnd)); };

  // The refused move comes first, while everything still names x, so a change that was not taken
  // back would show at once.
  store::SetBeforeUnmakeRegionHook(VetoUnmake);
  EXPECT_EQ(engine::MakeRegion(r, a), 0);
  EXPECT_EQ(rep(owned), x);
  EXPECT_EQ(crossSource(), x);
  store::SetBeforeUnmakeRegionHook(nullptr);

  ASSERT_EQ(engine::MakeRegion(r, a), 1);
  // The change runs along the links set above: from r's arrow to the coarse node's subpage, to the
  // port node that arrow owns, whose RepId goes from x to a, and through the port arrow to the
  // cross connector, whose source goes from x to a as well.
  EXPECT_EQ(rep(owned), a);
  EXPECT_EQ(crossSource(), a) << "the cross connector follows its port node";
  EXPECT_EQ(rep(other), x) << "a port node owned by no connector of the region stays";
}

}  // namespace

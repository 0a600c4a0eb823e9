// Branch, Join and Link Arrows as a person uses them on an IDEF0 page: the
// arrow selected, the command from the menu, a click on a box; and the
// bends the arrows of one network share, dragged with the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/handles.h"
#include "engine/selection_state.h"
#include "idef0/arrow_network.h"
#include "idef0/branch_join.h"
#include "idef0/icom_codes.h"
#include "idef0/ports.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "platform/user/message_box.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using method::SetOption;
using store::FixedCoord;
using store::ObjectId;
using store::RoutePoint;

constexpr FixedCoord U(int n) { return n * 8192; }

struct At {
  int h, v;
  bool operator==(const At&) const = default;
};

std::ostream& operator<<(std::ostream& out, const At& a) { return out << "(" << a.h << ", " << a.v << ")"; }

std::vector<At> Route(ObjectId arrow) {
  std::vector<At> out;
  for (const RoutePoint& p : idef0_test::RouteOf(arrow)) out.push_back({p.x / 8192, p.y / 8192});
  return out;
}

// Page units, 4 to a point. Boxes of 100 x 60 points: `left` and `right` in
// a row, `lower` below the gap between them.
constexpr int kW = 400, kH = 240;
constexpr At kLeft{600, 600}, kRight{1400, 600}, kLower{1040, 1100};

class BranchJoinTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
    shell::GetUserSettings().ConnectorGrid = 0;
    SetOption(11, 0);  // the IDEF0 grammar
    SetOption(12, 1);
    SetOption(13, 1);
    SetOption(18, 0);  // ports stay where they are drawn
    harness::AnswerMessageBox("Invalid IDEF arrow.", win::IDOK);
    ResetPage();
  }
  // The page with the three boxes alone.
  void ResetPage() {
    for (ObjectId c : idef0_test::PageConnectors(page)) api::DeleteDiagramObject(c);
    api::IdList nodes{};
    api::ListPageNodes(page, &nodes);
    for (int16_t i = 0; i < nodes.count; ++i) api::DeleteDiagramObject(nodes.ids[i]);
    api::FreeIdList(&nodes);
    left = Box(kLeft);
    right = Box(kRight);
    lower = Box(kLower);
    harness::PumpUntilIdle();
  }
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    MethodProgramTest::TearDown();
  }
  ObjectId Box(At at) {
    const ObjectId box = AddBox(static_cast<int16_t>(at.h), static_cast<int16_t>(at.v), kW, kH);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    return box;
  }
  // The base arrow: from the left box's output to the right box's input at
  // the height given.
  ObjectId Base(int v = 600) { return idef0_test::DrawWithConnectorTool(window, page, 790, 600, 1210, v); }
  // The command on the arrow from the menu, ended by a click; the new
  // arrow (0 when none came) and the error text.
  ObjectId Run(uint16_t command, ObjectId arrow, At click, std::string* error = nullptr) {
    const std::vector<ObjectId> before = idef0_test::PageConnectors(page);
    SelectForMenu(arrow);
    const std::string text = idef0_test::CommandThenClick(window, arrow, command, click.h, click.v, true);
    if (error) *error = text;
    for (ObjectId c : idef0_test::PageConnectors(page))
      if (std::find(before.begin(), before.end(), c) == before.end()) return c;
    return 0;
  }
  // The arrow current, and the menu items following it at the next
  // frame-timer tick.
  static void SelectForMenu(ObjectId arrow) {
    engine::SetCurrentObject(arrow, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    harness::PumpUntilIdle();
  }
  static At Centre(ObjectId object) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(object, &x, &y);
    return {x / 8192, y / 8192};
  }
  static ObjectId Root(ObjectId arrow) {
    ObjectId root = 0;
    return idef0::GetNetworkRoot(arrow, &root) ? root : 0;
  }
  static int Segments(ObjectId root) {
    uint32_t size = 0;
    if (!idef0::GetNetworkBlobSize(root, &size)) return 0;
    const uint8_t* blob = idef0::LoadNetworkBlob(size);
    int n = 0;
    while (blob && idef0::GetNetworkSegment(blob, static_cast<int16_t>(n))) ++n;
    idef0::ReleaseNetworkBlob();
    return n;
  }
  // The ICOM code of the port in the box's list from its sides, empty when
  // the port is not listed.
  static std::string IcomAt(ObjectId box, ObjectId port) {
    int16_t count = 0;
    idef0::IcomEntry* rows = idef0::ListIcoms(box, &count, 1);
    std::string code;
    for (int16_t i = 0; i < count; ++i)
      if (rows[i].port == port) code = rows[i].code;
    if (rows) store::FreeFarBuffer(rows);
    return code;
  }
  // One frame-timer period: the queued network rebuilds run.
  static void Tick() {
    harness::StepClock(340);
    harness::PumpUntilIdle();
  }
  ObjectId left = 0, right = 0, lower = 0;
};

// A branch to the left side of the box below the base arrow's middle
// leaves the base arrow halfway between its start and the new end: four
// points, a network of three segments, and each box lists the new arrow.
TEST_F(BranchJoinTest, ABranchToABoxBelowLeavesHalfwayAndSharesTheNetwork) {
  const ObjectId base = Base();
  ASSERT_NE(base, 0u);
  const ObjectId branch = Run(10012, base, {850, 1100});
  ASSERT_NE(branch, 0u);
  const At tail = Centre(idef0::GetArrowTailEnd(base)), end = Centre(idef0::GetArrowHeadEnd(branch));
  EXPECT_EQ(idef0::GetArrowTailEnd(branch), idef0::GetArrowTailEnd(base));
  EXPECT_EQ(api::GetOwningNode(idef0::GetArrowHeadEnd(branch)), lower);
  EXPECT_EQ(end.h, 848);
  EXPECT_NEAR(end.v, 1100, 2);
  const int mid = (tail.h + end.h) / 2;
  EXPECT_EQ(Route(branch), (std::vector<At>{tail, {mid, tail.v}, {mid, end.v}, end}));
  EXPECT_EQ(api::GetConnectorHeads(branch), api::GetConnectorHeads(base));
  EXPECT_EQ(api::GetCurrentObjectId(), branch);
  ASSERT_NE(Root(branch), 0u);
  EXPECT_EQ(Root(branch), Root(base));
  EXPECT_EQ(Segments(Root(base)), 3);
  EXPECT_EQ(IcomAt(lower, idef0::GetArrowHeadEnd(branch)), "I1");
  EXPECT_EQ(IcomAt(left, idef0::GetArrowTailEnd(branch)), "O1");
  EXPECT_EQ(IcomAt(right, idef0::GetArrowHeadEnd(base)), "I1");
}

// Branch and Join to a side the grammar forbids are refused with the
// message and leave no arrow or port; with the grammar off (option 11 = 3)
// both are made.
TEST_F(BranchJoinTest, TheGrammarDecidesBranchesAndJoinsUnlessItIsOff) {
  struct Case {
    const char* what;
    uint16_t command;
    At click;
    int grammar;
    bool made;
  } cases[] = {
      {"branch into an output", 10012, {1230, 1100}, 0, false},
      {"branch into an output, no grammar", 10012, {1230, 1100}, 3, true},
      {"branch into a control", 10012, {900, 990}, 0, true},
      {"join out of an input", 10013, {850, 1100}, 0, false},
      {"join out of an input, no grammar", 10013, {850, 1100}, 3, true},
      {"join out of an output", 10013, {1230, 1100}, 0, true},
  };
  for (const Case& c : cases) {
    ResetPage();
    SetOption(11, 0);
    const ObjectId base = Base();
    ASSERT_NE(base, 0u) << c.what;
    const ObjectId head = idef0::GetArrowHeadEnd(base), tail = idef0::GetArrowTailEnd(base);
    SetOption(11, c.grammar);
    std::string error;
    const ObjectId made = Run(c.command, base, c.click, &error);
    EXPECT_EQ(made != 0, c.made) << c.what;
    EXPECT_EQ(error, c.made ? "" : "Invalid IDEF arrow.") << c.what;
    if (!made) {
      EXPECT_EQ(idef0_test::PortCount(lower), 0) << c.what;
      EXPECT_EQ(idef0_test::PageConnectors(page).size(), 1u) << c.what;
      continue;
    }
    EXPECT_EQ(c.command == 10012 ? idef0::GetArrowTailEnd(made) : idef0::GetArrowHeadEnd(made),
              c.command == 10012 ? tail : head)
        << c.what;
    EXPECT_EQ(Root(made), Root(base)) << c.what;
  }
}

// Esc during the pick of Branch, Join or Link ends the command with
// nothing made.
TEST_F(BranchJoinTest, EscapeDuringThePickChangesNothing) {
  const ObjectId base = Base();
  ASSERT_NE(base, 0u);
  for (uint16_t command : {10012, 10013, 10014}) {
    SelectForMenu(base);
    harness::QueueInput([] {
      win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE);
      win::FeedKey(win::WM_KEYUP, win::VK_ESCAPE);
    });
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command)) << command;
    harness::PumpUntilIdle();
    EXPECT_EQ(idef0_test::PageConnectors(page), std::vector<ObjectId>{base}) << command;
    EXPECT_EQ(idef0_test::PortCount(lower), 0) << command;
  }
}

// Link within one network changes nothing; Link to an arrow of another
// network draws the linking arrow to that arrow's head and merges the two
// networks into one.
TEST_F(BranchJoinTest, LinkMergesAnotherNetworkAndLeavesItsOwnAlone) {
  const ObjectId base = Base();
  const ObjectId branch = Run(10012, base, {850, 1100});
  ASSERT_NE(branch, 0u);
  const auto before = idef0_test::PageConnectors(page);
  const At onBranch = Route(branch)[2];
  EXPECT_EQ(Run(10014, base, {onBranch.h, onBranch.v - 20}), 0u);
  EXPECT_EQ(idef0_test::PageConnectors(page), before);
  EXPECT_EQ(Segments(Root(base)), 3);

  // An arrow of its own from the lower box's output to the right box's
  // mechanism side.
  const ObjectId other = idef0_test::DrawWithConnectorTool(window, page, 1230, 1100, 1450, 710);
  ASSERT_NE(other, 0u);
  ASSERT_NE(Root(other), Root(base));
  const At onOther = Route(other)[1];
  const ObjectId link = Run(10014, base, {(onOther.h + Route(other)[0].h) / 2, onOther.v});
  ASSERT_NE(link, 0u);
  EXPECT_EQ(idef0::GetArrowTailEnd(link), idef0::GetArrowTailEnd(base));
  EXPECT_EQ(idef0::GetArrowHeadEnd(link), idef0::GetArrowHeadEnd(other));
  for (ObjectId arrow : {branch, link, other}) EXPECT_EQ(Root(arrow), Root(base));
}

// A bend that arrows of one network share, dragged on one of them with the
// mouse: with right angles locked the others' bend follows and their
// segments stay straight, their ends in place.
TEST_F(BranchJoinTest, ASharedBendDraggedOnOneArrowMovesOnTheOthers) {
  // Stands for the x the dragged bend was dropped at (within a unit of the
  // page point the mouse was released over).
  constexpr int kMoved = -1;
  struct Member {
    At click;                 // where the branch is made
    std::vector<At> before;   // its route before the drag
    std::vector<At> after;    // and after
  };
  const Member four{{850, 1100},
                    {{792, 600}, {900, 600}, {900, 1100}, {848, 1100}},
                    {{792, 600}, {kMoved, 600}, {kMoved, 1100}, {848, 1100}}};
  const Member three{{900, 990}, {{792, 600}, {900, 600}, {900, 988}}, {{792, 600}, {900, 600}, {900, 988}}};
  struct Case {
    const char* what;
    bool locked;
    std::vector<Member> members;
  } cases[] = {
      {"lock off: only the dragged arrow", false, {{four.click, four.before, four.before}}},
      {"four points: first segment stays, second bend moves", true, {four}},
      {"half a point off still follows", true,
       {{four.click, {{792, 600}, {901, 600}, {901, 1100}, {848, 1100}}, four.after}}},
      {"three points: the bend at a corner of its ends", true, {three}},
      {"every member of the network follows", true, {three, four}},
  };
  for (const Case& c : cases) {
    ResetPage();
    SetOption(12, 1);
    const ObjectId base = Base(640);
    ASSERT_NE(base, 0u) << c.what;
    const std::vector<At> trunk{{792, 600}, {900, 600}, {900, 640}, {1208, 640}};
    std::vector<ObjectId> branches;
    for (const Member& m : c.members) {
      branches.push_back(Run(10012, base, m.click));
      ASSERT_NE(branches.back(), 0u) << c.what;
    }
    // The ports exactly where the routes below end (a click lands within a
    // unit of its page point).
    api::MoveObjectTo(idef0::GetArrowHeadEnd(base), U(1208), U(640));
    std::vector<std::pair<ObjectId, std::vector<At>>> routes{{base, trunk}};
    for (size_t i = 0; i < branches.size(); ++i) {
      const At end = c.members[i].before.back();
      api::MoveObjectTo(idef0::GetArrowHeadEnd(branches[i]), U(end.h), U(end.v));
      routes.emplace_back(branches[i], c.members[i].before);
    }
    for (const auto& [arrow, route] : routes) {
      std::vector<RoutePoint> points;
      for (const At& a : route) points.push_back({U(a.h), U(a.v)});
      api::SetConnectorPoints(arrow, static_cast<int16_t>(points.size()), points.data());
    }
    Tick();
    for (const auto& [arrow, route] : routes) {
      ASSERT_EQ(Route(arrow), route) << c.what;
      ASSERT_EQ(Root(arrow), Root(base)) << c.what;
    }
    SetOption(12, c.locked ? 1 : 0);

    // The base arrow selected, its first bend dragged left and down.
    engine::SetCurrentObject(base, 0);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    std::vector<store::Point> handles(64);
    handles.resize(static_cast<size_t>(engine::GetHandleList(handles.data(), 64)));
    ASSERT_GE(handles.size(), 3u) << c.what;
    const win::POINT from = idef0_test::PageToClient(window, handles[2].h, handles[2].v);
    const win::POINT to = idef0_test::PageToClient(window, 880, 610);
    harness::Drag(window, from.x, from.y, to.x, to.y);
    harness::PumpUntilIdle();
    const std::vector<At> dragged = Route(base);
    ASSERT_EQ(dragged.size(), 4u) << c.what;
    EXPECT_NEAR(dragged[1].h, 880, 2) << c.what;
    for (size_t i = 0; i < branches.size(); ++i) {
      std::vector<At> want = c.members[i].after;
      for (At& a : want)
        if (a.h == kMoved) a.h = dragged[1].h;
      EXPECT_EQ(Route(branches[i]), want) << c.what;
    }
  }
}

}  // namespace

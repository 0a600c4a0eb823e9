// Moving objects with the mouse in the running program: the outlines
// follow the pointer (Ctrl keeps one axis and a second Ctrl re-anchors,
// the page limit holds a centre back on one axis only), a drop moves the
// objects with their connectors in one Undo step, a cancel moves nothing
// and keeps the last displacement; a group's members' connectors follow;
// a cancelled duplicate drag leaves selected copies on the originals;
// Displace reuses the last drag; Move To Page's checks and its connectors.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/object_creation.h"
#include "engine/object_deletion.h"
#include "engine/object_moving.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/drawing_context.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using Pair = std::pair<int, int>;

class MoveProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ObjectGrid = 0;
    harness::StepClock(400);
  }
  // Steps a person takes once the press is being tracked, each read when
  // the program next looks for input.
  void MoveTo(int x, int y) {
    const win::POINT p = Screen(x, y);
    harness::QueueInput([p] { win::FeedMouse(win::WM_MOUSEMOVE, p); });
  }
  void Key(win::UINT message, int key) {
    harness::QueueInput([message, key] { win::FeedKey(message, key); });
  }
  void ReleaseAt(int x, int y) {
    const win::POINT p = Screen(x, y);
    harness::QueueInput([p] { win::FeedMouse(win::WM_LBUTTONUP, p); });
  }
  // The press that starts it all; the queued steps follow.
  void PressAt(int x, int y) {
    const win::POINT p = Client(x, y);
    harness::MouseDown(window, p.x, p.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  void DragFromTo(int x0, int y0, int x1, int y1, int modifiers = 0) {
    const win::POINT a = Client(x0, y0), b = Client(x1, y1);
    harness::Drag(window, a.x, a.y, b.x, b.y, modifiers);
  }
  ObjectId ConnectBoxes(ObjectId from, ObjectId to) { return engine::testing::ConnectCentres(page, from, to); }
  static Pair Centre(ObjectId o) {
    return {store::FixedCoordToInt(store::GetObjectField(o, ObjectField::CenterX)),
            store::FixedCoordToInt(store::GetObjectField(o, ObjectField::CenterY))};
  }
  static Pair RouteEnd(ObjectId c, bool last) {
    std::vector<store::RoutePoint> p;
    engine::ReadWholeRoute(c, &p);
    const store::RoutePoint q = last ? p.back() : p.front();
    return {store::FixedCoordToInt(q.x), store::FixedCoordToInt(q.y)};
  }
  static Pair LastDisplacement() {
    FixedCoord dx = 0, dy = 0;
    engine::GetLastDisplacement(&dx, &dy);
    return {store::FixedCoordToInt(dx), store::FixedCoordToInt(dy)};
  }
  std::vector<ObjectId> Children(ObjectId header) {
    std::vector<ObjectId> out;
    for (ObjectId o = store::GetFirstChild(header); o; o = store::GetNextSibling(o)) out.push_back(o);
    return out;
  }
  static void ExpectNear(Pair actual, Pair expected, const char* what) {
    EXPECT_NEAR(actual.first, expected.first, 2) << what;
    EXPECT_NEAR(actual.second, expected.second, 2) << what;
  }
};

TEST_F(MoveProgramTest, CtrlKeepsOneAxisAndASecondCtrlTakesTheCurrentPointAsOrigin) {
  const ObjectId box = AddBox(200, 200);
  Key(win::WM_KEYDOWN, win::VK_CONTROL);
  // A repaint asked for mid-drag waits for the drop and is not lost.
  win::HWND w = window;
  bool pendingMidDrag = false;
  const win::POINT first = Screen(260, 215);  // mostly across: stays on the horizontal
  harness::QueueInput([w, first] {
    win::InvalidateRect(w, nullptr, 0);
    win::FeedMouse(win::WM_MOUSEMOVE, first);
  });
  harness::QueueInput([w, &pendingMidDrag, p = Screen(280, 220)] {
    pendingMidDrag = win::GetUpdateRect(w, nullptr, 0) != 0;
    win::FeedMouse(win::WM_MOUSEMOVE, p);
  });
  MoveTo(300, 280);  // still farther across than down from the origin
  Key(win::WM_KEYUP, win::VK_CONTROL);
  Key(win::WM_KEYDOWN, win::VK_CONTROL);  // the origin is now (300, 200)
  MoveTo(310, 290);                       // mostly down from there
  ReleaseAt(310, 290);
  Key(win::WM_KEYUP, win::VK_CONTROL);
  PressAt(200, 200);
  ExpectNear(Centre(box), {300, 290}, "moved by the constrained drop");
  ExpectNear(LastDisplacement(), {-100, -90}, "start minus end");
  EXPECT_TRUE(pendingMidDrag);
  EXPECT_FALSE(win::GetUpdateRect(window, nullptr, 0)) << "painted after the drag";
  ASSERT_TRUE(store::CanUndo());
  store::Undo();
  EXPECT_EQ(Centre(box), Pair(200, 200));
}

TEST_F(MoveProgramTest, ACentreHeldAtTheLimitStillFollowsTheOtherAxis) {
  // The limit comes from the method's hook, in points: 260 units at the
  // right.
  store::SetTrackDragOutlineHook([](store::Rect* limit, ObjectId*, int16_t, int16_t, int16_t) -> int16_t {
    limit->right = 65;
    return 1;
  });
  const ObjectId box = AddBox(200, 200);
  DragFromTo(200, 200, 300, 250);
  // The moves of 25 and 50 fit; at 75 the centre would pass 260.
  ExpectNear(Centre(box), {250, 250}, "held across, followed down");
  store::SetTrackDragOutlineHook(nullptr);
  // Without the hook the limit is the page itself: its right edge, shown
  // by scrolling the page to its end.
  shell::ScrollPageView(window, -30000, 0, 1);
  harness::PumpUntilIdle();
  store::Rect extent{};
  shell::GetPageWindowExtent(window, &extent);
  const ObjectId edge = AddBox(static_cast<int16_t>(extent.right - 30), 300, 40, 40);
  DragFromTo(extent.right - 30, 300, extent.right + 30, 350);
  ExpectNear(Centre(edge), {extent.right, 350}, "held at the right edge, followed down");
}

enum class Ending { Drop, Escape, Space, RightButton, Quit };

TEST_F(MoveProgramTest, OnlyADropMovesACancelKeepsTheLastDisplacementAndAQuitIsHandedOn) {
  const struct {
    Ending ending;
    bool moves;
  } cases[] = {{Ending::Drop, true}, {Ending::Escape, false}, {Ending::Space, false},
               {Ending::RightButton, false}, {Ending::Quit, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    const ObjectId box = AddBox(200, 400);
    engine::SetLastDisplacement(store::IntToFixedCoord(7), store::IntToFixedCoord(-3));
    MoveTo(260, 430);
    const win::POINT at = Screen(260, 430);
    switch (c.ending) {
      case Ending::Drop: break;
      case Ending::Escape: Key(win::WM_KEYDOWN, win::VK_ESCAPE); break;
      case Ending::Space: Key(win::WM_KEYDOWN, win::VK_SPACE); break;
      case Ending::RightButton:
        harness::QueueInput([at] { win::FeedMouse(win::WM_RBUTTONDOWN, at); });
        break;
      case Ending::Quit:
        // Quitting while input keeps coming, as from closing the session.
        harness::QueueInput([at] {
          win::PostQuitMessage(3);
          win::FeedMouse(win::WM_MOUSEMOVE, at);
        });
        break;
    }
    ReleaseAt(260, 430);
    PressAt(200, 400);
    if (c.moves) {
      ExpectNear(Centre(box), {260, 430}, "dropped");
      ExpectNear(LastDisplacement(), {-60, -30}, "stored");
    } else {
      EXPECT_EQ(Centre(box), Pair(200, 400));
      EXPECT_EQ(LastDisplacement(), Pair(7, -3));
    }
    EXPECT_EQ(win::GetCapture(), win::HWND{0}) << "the capture is given back";
    if (c.ending == Ending::Quit) {
      EXPECT_TRUE(harness::QuitSeen()) << "the main loop still sees the quit";
      EXPECT_EQ(harness::QuitCode(), 3);
    }
    engine::DeleteObjectTree(box);
  }
}

// Whether a vertical line through the page point is drawn there: some
// point a unit or two around it, up to ten units down (a dotted line has
// gaps), is not white.
bool Inked(win::HWND window, win::POINT page) {
  win::HDC dc = shell::TakePageWindowContext(window);
  bool inked = false;
  for (int dy = 0; dy <= 10; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      inked = inked || win::GetPixel(dc, page.x + dx, page.y + dy) != win::RGB(255, 255, 255);
  return inked;
}

TEST_F(MoveProgramTest, TheOutlineFollowsThePointerAndLeavesNoTrace) {
  AddBox(200, 400);
  // The box's left edge, 50 units left of its centre, once displaced by
  // (+60, +30); and the text box's left edge displaced by (+40, 0).
  const win::POINT boxEdge{210, 430}, textEdge{140, 130};
  bool boxShown = false, textShown = false;
  MoveTo(260, 430);
  harness::QueueInput([&, w = window, boxEdge, esc = win::VK_ESCAPE] {
    boxShown = Inked(w, boxEdge);
    win::FeedKey(win::WM_KEYDOWN, esc);
  });
  ReleaseAt(260, 430);
  PressAt(200, 400);
  EXPECT_TRUE(boxShown) << "the outline was drawn where the pointer took it";
  EXPECT_FALSE(Inked(window, boxEdge)) << "and taken away";
  // A text box's dotted outline is dragged the same way.
  const store::Rect rect{100, 100, 160, 200};
  store::Point start{130, 150}, end{};
  MoveTo(190, 130);
  harness::QueueInput([&, w = window, textEdge, p = Screen(190, 130)] {
    textShown = Inked(w, textEdge);
    win::FeedMouse(win::WM_LBUTTONUP, p);
  });
  EXPECT_EQ(engine::DragTextBoxOutline(0, rect, &start, &end), 1);
  EXPECT_TRUE(textShown);
  EXPECT_FALSE(Inked(window, textEdge));
  EXPECT_NEAR(end.h, 190, 2);
  EXPECT_NEAR(end.v, 130, 2);
}

TEST_F(MoveProgramTest, APointerHeldBelowTheWindowScrollsThePageAndTheObjectFollows) {
  const ObjectId box = AddBox(300, 200);
  const win::RECT client = harness::ClientRect(window);
  win::POINT below = Client(300, 260);
  below.y = static_cast<int16_t>(client.bottom + 20);
  auto pageY = [&](win::POINT c) {
    win::DPtoLP(shell::TakePageWindowContext(window), &c, 1);
    return static_cast<int>(c.y);
  };
  const int before = pageY(below);
  win::POINT screen = below;
  win::ClientToScreen(window, &screen);
  MoveTo(300, 260);  // inside first, so that leaving starts the scrolling
  harness::QueueInput([screen] { win::FeedMouse(win::WM_MOUSEMOVE, screen); });
  for (int tick = 0; tick < 3; ++tick)
    harness::QueueInput([] { win::AdvanceClock(250); });  // the scrolling timer comes due
  harness::QueueInput([screen] { win::FeedMouse(win::WM_LBUTTONUP, screen); });
  PressAt(300, 200);
  const int after = pageY(below);
  EXPECT_GT(after, before) << "the page scrolled up under the pointer";
  // Within a pixel (a few units at this zoom).
  EXPECT_NEAR(Centre(box).second, after, 6) << "the box followed to the point now under the pointer";
  EXPECT_EQ(win::GetCapture(), win::HWND{0});
}

TEST_F(MoveProgramTest, AMovedGroupTakesTheConnectorsOfItsMembers) {
  const ObjectId group = AddBox(300, 300, 200, 120);
  const ObjectId member = AddBox(240, 300, 60, 40);
  const ObjectId outside = AddBox(700, 300);
  // Members lie in the list head that holds the group's sub-objects.
  ObjectId members = engine::GetObjectContainer(group, 0);
  if (!members) members = store::CreateChildObject(group, store::kInsertFirst);
  ASSERT_EQ(engine::GetObjectContainer(group, 0), members);
  ASSERT_TRUE(engine::MoveObjectInTree(member, members, store::kInsertLast));
  store::SetObjectFlags(group, store::ObjectFlag::GROUP, 1);
  store::SetObjectFlags(member, store::ObjectFlag::GROUPMEMBER, 1);
  const ObjectId c = ConnectBoxes(member, outside);
  ASSERT_NE(c, 0u);
  const Pair from = RouteEnd(c, false), to = RouteEnd(c, true);
  engine::SetCurrentObject(group, 0);
  harness::PumpUntilIdle();
  DragFromTo(360, 330, 360, 430);  // pressed on the group beside the member
  ExpectNear(Centre(group), {300, 400}, "group");
  ExpectNear(Centre(member), {240, 400}, "member");
  ExpectNear(RouteEnd(c, false), {from.first, from.second + 100}, "the member's end followed");
  EXPECT_EQ(RouteEnd(c, true), to) << "the outside end stays";
  EXPECT_FALSE(store::HasAnyObjectFlag(group, 0, store::ObjectFlag::OMIT)) << "outlined by its frame only while dragged";
}

TEST_F(MoveProgramTest, ACancelledDuplicateDragLeavesSelectedCopiesOnTheOriginalsAndUndoTakesThem) {
  const ObjectId a = AddBox(200, 200), b = AddBox(450, 200), outside = AddBox(300, 450);
  ConnectBoxes(a, b);
  ConnectBoxes(outside, a);
  const size_t nodes = Children(store::GetNodeHeader(page)).size();
  const size_t connectors = Children(store::GetConnectorHeader(page)).size();
  MoveTo(260, 260);
  Key(win::WM_KEYDOWN, win::VK_ESCAPE);
  ReleaseAt(260, 260);
  const ObjectId list[] = {a, b};
  ASSERT_EQ(engine::DuplicateObjectList(page, 2, list, 1), 1);
  harness::PumpUntilIdle();
  const std::vector<ObjectId> after = Children(store::GetNodeHeader(page));
  ASSERT_EQ(after.size(), nodes + 2);
  const ObjectId copyA = after[nodes], copyB = after[nodes + 1];
  EXPECT_EQ(Centre(copyA), Centre(a));
  EXPECT_EQ(Centre(copyB), Centre(b));
  ASSERT_EQ(engine::GetSelectionCount(), 2);
  EXPECT_TRUE(engine::IsObjectSelected(copyA) && engine::IsObjectSelected(copyB));
  // The connector between them and the one from outside came along.
  const std::vector<ObjectId> lines = Children(store::GetConnectorHeader(page));
  ASSERT_EQ(lines.size(), connectors + 2);
  ObjectId s = 0, d = 0;
  store::GetConnectorEnds(lines[connectors], &s, &d);
  EXPECT_EQ(std::make_pair(s, d), std::make_pair(copyA, copyB));
  store::GetConnectorEnds(lines[connectors + 1], &s, &d);
  EXPECT_EQ(std::make_pair(s, d), std::make_pair(outside, copyA));
  ASSERT_TRUE(store::CanUndo());
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(Children(store::GetNodeHeader(page)).size(), nodes) << "Undo removes the copies";
  EXPECT_EQ(Children(store::GetConnectorHeader(page)).size(), connectors);
}

TEST_F(MoveProgramTest, DisplaceRepeatsTheLastDragAndShiftTurnsItRound) {
  const ObjectId box = AddBox(200, 200);
  DragFromTo(200, 200, 260, 200);
  const int x = Centre(box).first;
  ASSERT_NEAR(x, 260, 2);
  harness::StepClock(400);  // the menus follow the selection
  auto displace = [&](bool shift) {
    if (shift) win::FeedKey(win::WM_KEYDOWN, win::VK_SHIFT);
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 159));
    if (shift) win::FeedKey(win::WM_KEYUP, win::VK_SHIFT);
    harness::PumpUntilIdle();
  };
  displace(true);
  EXPECT_EQ(Centre(box).first, 200) << "back by the drag";
  displace(false);
  EXPECT_EQ(Centre(box).first, 200 - (x - 200)) << "the turned displacement stays";
  displace(true);
  EXPECT_EQ(Centre(box).first, 200) << "turned round again";
  EXPECT_EQ(Centre(box).second, 200);
}

TEST_F(MoveProgramTest, DragFromTheMenuMakesTheNextPressDragTheSelection) {
  const ObjectId box = AddBox(200, 200);
  engine::SetCurrentObject(box, 0);
  harness::StepClock(400);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), engine::kToolDrag));
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolDrag);
  DragFromTo(500, 500, 540, 560);  // pressed away from the box
  ExpectNear(Centre(box), {240, 260}, "the selection followed");
}

class MoveToPageTest : public MoveProgramTest {
 protected:
  void SetUp() override {
    MoveProgramTest::SetUp();
    other = NewPage();
  }
  static ObjectId NewPage() {
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, store::IntToFixedCoord(1224), store::IntToFixedCoord(1584),
                        store::IntToFixedCoord(2448), store::IntToFixedCoord(3168));
    v.shape = store::ShapeCode::Box;
    return engine::CreatePage(1, &v, nullptr);
  }
  static void SetField(ObjectId o, ObjectField f, ObjectId value) {
    store::SetObjectField(o, f, static_cast<int32_t>(value));
  }
  ObjectId PageOf(ObjectId o) { return store::GetPageOfObject(o); }
  ObjectId other = 0;
};

TEST_F(MoveToPageTest, PortNodesAndOwnRefinementsAreRefusedAndNothingMoves) {
  const ObjectId port = AddBox(200, 200), representative = AddBox(400, 200);
  store::SetObjectField(port, ObjectField::NodeState, 1);
  SetField(port, ObjectField::RepId, representative);
  // `coarse` refines `other`; `below` is refined by a page under a node of
  // `other`.
  const ObjectId coarse = AddBox(200, 400);
  store::SetObjectField(coarse, ObjectField::NodeState, 2);
  SetField(coarse, ObjectField::RefineId, other);
  const ObjectId inner = engine::testing::AddBoxToPage(other, 300, 300, 100, 60);
  const ObjectId under = NewPage();
  SetField(under, ObjectField::ParentCoarseNode, inner);
  const struct {
    ObjectId node, destination;
    const char* message;
  } cases[] = {{port, other, "Cannot move a port node."},
               {coarse, other, "Cannot make a page contain its own refinement."},
               {coarse, under, "Cannot make a page contain its own refinement."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    win::ClearMessageBoxLog();
    harness::AnswerMessageBox(c.message, win::IDOK, 1);
    EXPECT_EQ(engine::MoveNodesToPage(page, 1, &c.node, c.destination, 0), 0);
    ASSERT_FALSE(win::MessageBoxLog().empty());
    EXPECT_EQ(win::MessageBoxLog().back().text, c.message);
    EXPECT_EQ(PageOf(c.node), page);
  }
  EXPECT_EQ(engine::MoveNodesToPage(page, 1, &port, other, 1), 1) << "the checks can be skipped";
}

TEST_F(MoveToPageTest, MoveToPageFromTheMenuSendsTheSelectionToThePickedPage) {
  const ObjectId a = AddBox(200, 200), b = AddBox(450, 200);
  const ObjectId ab = ConnectBoxes(a, b);
  static ObjectId answer;
  answer = other;
  // The page picker answers as a person clicking the other page would.
  store::SetOverridePagePickerHook([](int16_t, ObjectId* page) -> int16_t {
    *page = answer;
    return 0;
  });
  engine::SetCurrentObject(a, 0);
  engine::AddToSelection(b);
  engine::AddToSelection(ab);
  harness::StepClock(400);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 160));
  EXPECT_EQ(PageOf(a), other);
  EXPECT_EQ(PageOf(b), other);
  EXPECT_EQ(PageOf(ab), other) << "the connector went with both its ends";
  EXPECT_EQ(engine::GetSelectionCount(), 0);
  ASSERT_TRUE(store::CanUndo());
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(PageOf(a), page) << "one Undo step";
  // Picking the page itself does nothing.
  answer = page;
  engine::SetCurrentObject(a, 0);
  harness::StepClock(400);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 160));
  EXPECT_EQ(PageOf(a), page);
  store::SetOverridePagePickerHook(nullptr);
}

TEST_F(MoveToPageTest, ConnectorsAmongTheNodesGoAlongAndThoseLosingAnEndAreDeleted) {
  const ObjectId a = AddBox(200, 200), b = AddBox(450, 200), c = AddBox(300, 450);
  const ObjectId ab = ConnectBoxes(a, b), bc = ConnectBoxes(b, c);
  static int16_t movedCount, connectorCount;
  movedCount = connectorCount = -1;
  store::SetAfterMoveToPageHook([](ObjectId*, int16_t n, ObjectId*, int16_t m) -> int16_t {
    movedCount = n;
    connectorCount = m;
    return 1;
  });
  const ObjectId list[] = {a, b};
  ASSERT_EQ(engine::MoveNodesToPage(page, 2, list, other, 0), 1);
  EXPECT_EQ(PageOf(a), other);
  EXPECT_EQ(PageOf(b), other);
  EXPECT_EQ(PageOf(ab), other) << "the connector between them went along";
  EXPECT_FALSE(store::IsValidObject(bc)) << "the one that lost its end is gone";
  EXPECT_EQ(PageOf(c), page);
  EXPECT_EQ(movedCount, 2);
  EXPECT_EQ(connectorCount, 1);
  EXPECT_TRUE(engine::IsObjectSelected(a) && engine::IsObjectSelected(b));
  store::SetAfterMoveToPageHook(nullptr);
}

TEST_F(MoveToPageTest, ACycleOfParentPagesEndsTheClimb) {
  // `other` lies under a node of `third`, and `third` under a node of
  // `other`: a damaged file.
  const ObjectId third = NewPage();
  const ObjectId onOther = engine::testing::AddBoxToPage(other, 300, 300, 100, 60);
  const ObjectId onThird = engine::testing::AddBoxToPage(third, 300, 300, 100, 60);
  SetField(other, ObjectField::ParentCoarseNode, onThird);
  SetField(third, ObjectField::ParentCoarseNode, onOther);
  const ObjectId coarse = AddBox(200, 400);
  store::SetObjectField(coarse, ObjectField::NodeState, 2);
  SetField(coarse, ObjectField::RefineId, NewPage());
  EXPECT_EQ(engine::MoveNodesToPage(page, 1, &coarse, other, 0), 1);
  EXPECT_EQ(PageOf(coarse), other);
}

}  // namespace

namespace {

TEST_F(MoveToPageTest, ATransferredCopyLeavesNoCopiedConnectorBehindButTakesHiddenOnes) {
  const ObjectId a = AddBox(200, 200), b = AddBox(450, 200), hiddenEnd = AddBox(200, 450);
  const ObjectId ab = ConnectBoxes(a, b);
  const ObjectId hidden = ConnectBoxes(a, hiddenEnd);
  store::SetObjectFlags(hidden, store::ObjectFlag::INVISIBLE, 1);
  const size_t before = Children(store::GetConnectorHeader(page)).size();
  ASSERT_EQ(engine::TransferObjectsToPage(page, 1, &a, other, store::IntToFixedCoord(-100), 0, 1), 1);
  const std::vector<ObjectId> placed = Children(store::GetNodeHeader(other));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(Centre(placed[0]), Pair(300, 200)) << "displaced by minus (dx, dy)";
  EXPECT_EQ(Centre(a), Pair(200, 200)) << "the original stays";
  EXPECT_EQ(Children(store::GetConnectorHeader(page)).size(), before)
      << "no copy of the boundary connector stays on the source page";
  ObjectId s = 0, d = 0;
  store::GetConnectorEnds(ab, &s, &d);
  EXPECT_EQ(std::make_pair(s, d), std::make_pair(a, b));
  // The hidden connector counts as inner: its copy went with the node.
  const std::vector<ObjectId> moved = Children(store::GetConnectorHeader(other));
  ASSERT_EQ(moved.size(), 1u);
  store::GetConnectorEnds(moved[0], &s, &d);
  EXPECT_EQ(s, placed[0]);
}

}  // namespace

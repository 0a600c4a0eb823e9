// Sizing nodes in the running program: a selected box pulled at its
// handles (past the opposite corner it mirrors, Ctrl keeps the ratio,
// Shift moves it, a side dragged onto the other leaves one unit, Escape
// leaves it and a polygon's outline as they were), each drag one Undo
// step; the connectors and sub-objects that follow a resize; a quit during
// a drag; Adjust Size, Modify Polygon and Same Shape from their menu items;
// a regular polygon sized as it is made.
#include <gtest/gtest.h>

#include <vector>

#include "engine/connector_editing.h"
#include "engine/groups.h"
#include "engine/hit_testing.h"
#include "engine/node_resize.h"
#include "engine/object_creation.h"
#include "engine/rendering.h"
#include "engine/resize_tracking.h"
#include "engine/shape_primitives.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/drawing_context.h"
#include "shell/frame_window.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/page_visibility.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/polygons.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
namespace ShapeCode = store::ShapeCode;

// Narrows to 16 bits before the conversion, so page units must stay within -32768 to 32767; the
// tallest page here uses 12000.
FixedCoord U(int units) { return store::IntToFixedCoord(static_cast<int16_t>(units)); }

// Edges in whole page units, in the order left, top, right, bottom, which differs from store::Rect
// with its top first.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

// Lets the test library print the edges when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}

// Works from the stored centre and size, so it shows what the object holds and not what is drawn.
// A centre of 300 with width 200 gives the edges 200 and 400.
Box BoxOf(ObjectId o) {
  store::ObjectGeometry g;
  store::ReadShapeGeometry(o, &g);
  return {store::FixedCoordToInt(g.centerX - g.width / 2), store::FixedCoordToInt(g.centerY - g.height / 2),
          store::FixedCoordToInt(g.centerX + g.width / 2), store::FixedCoordToInt(g.centerY + g.height / 2)};
}

// The flags say which keys are down during this move. They are states, not key presses; Gesture
// compares neighbouring moves to find when a key has to be pressed or released.
struct Move {
  int h, v;
  bool ctrl = false, shift = false;
};

// A drag runs its own input loop inside the mouse press, so these tests queue the rest of the
// input first and press the button last. Anything to be seen during a drag is read from a queued
// function.
class ResizeProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    // With the grid on, dragged points snap to multiples of 20. Most gestures therefore name
    // multiples of 20, and the expected edges come out exact.
    shell::GetUserSettings().ObjectGrid = 1;
    shell::GetDocumentSettings().GridSize = 5;  // a 20-unit pitch
    harness::StepClock(400);
  }
  // A press at the page point, the moves one per look for input (the keys
  // pressed and released as each move says), then Escape or the release.
  void Gesture(store::Point press, const std::vector<Move>& moves, bool escape = false) {
    bool ctrl = false, shift = false;
    for (const Move& m : moves) {
      const win::POINT s = Screen(m.h, m.v);
      // The previous state is copied into the queued function, because ctrl and shift will already
      // hold later values when the function runs.
      const bool wasCtrl = ctrl, wasShift = shift;
      harness::QueueInput([s, m, wasCtrl, wasShift] {
        // The key change is fed before the mouse move, so the drag sees the new key state when it
        // handles that move.
        if (m.ctrl != wasCtrl) win::FeedKey(m.ctrl ? win::WM_KEYDOWN : win::WM_KEYUP, win::VK_CONTROL);
        if (m.shift != wasShift) win::FeedKey(m.shift ? win::WM_KEYDOWN : win::WM_KEYUP, win::VK_SHIFT);
        win::FeedMouse(win::WM_MOUSEMOVE, s);
      });
      ctrl = m.ctrl;
      shift = m.shift;
    }
    // With no moves the button is released where it was pressed.
    const win::POINT end = moves.empty() ? Screen(press.h, press.v) : Screen(moves.back().h, moves.back().v);
    if (escape) {
      harness::QueueInput([] {
        win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE);
        win::FeedKey(win::WM_KEYUP, win::VK_ESCAPE);
      });
    }
    // Keys still held are released before the button, so none stays down for the next gesture.
    // After Escape this release is fed as well, which leaves the button up.
    harness::QueueInput([end, ctrl, shift] {
      if (ctrl) win::FeedKey(win::WM_KEYUP, win::VK_CONTROL);
      if (shift) win::FeedKey(win::WM_KEYUP, win::VK_SHIFT);
      win::FeedMouse(win::WM_LBUTTONUP, end);
    });
    // The press goes to the window in client coordinates, while the fed moves use screen
    // coordinates; Client and Screen convert the same page point for either use.
    const win::POINT at = Client(press.h, press.v);
    // From here the drag reads what was queued above. If the press came first, the loop would find
    // no input to follow.
    harness::MouseDown(window, at.x, at.y);
    harness::PumpUntilIdle();
    // Keeps the next gesture's press, perhaps at the same handle, from being taken as the second
    // half of a double click.
    win::testing::ForgetDoubleClick();
  }
  win::HWND frame() { return shell::GetFrameWindow(); }
  ObjectId Region(ObjectId owner, int cx, int cy, int w, int h, uint32_t flags = 0) {
    // Regions hang below the owner's first child. The head is created once, in first place, and
    // later regions of the same owner share it and are added in the order of the calls.
    ObjectId head = store::GetFirstChild(owner);
    if (head == 0) head = store::CreateChildObject(owner, store::kInsertFirst);
    ObjectId r = store::CreateChildObject(head, store::kInsertLast);
    store::SetObjectField(r, ObjectField::Kind, store::ObjectKind::Region);
    store::SetObjectField(r, ObjectField::Shape, ShapeCode::Box);
    // The structure takes height before width, the other way round from this function's
    // parameters.
    store::ObjectGeometry g{U(cx), U(cy), U(h), U(w)};
    store::WriteShapeGeometry(r, &g);
    // The text area starts out equal to the shape, so a test can tell whether a resize scales it
    // along.
    store::SetTextGeometry(r, &g);
    if (flags) store::SetObjectField(r, ObjectField::Flags, static_cast<int32_t>(flags));
    return r;
  }
  ObjectId Polygon() {
    store::VisualAttributes v{};
    v.shape = ShapeCode::Polygon;
    v.lineType = 1;
    v.thickness = 0x4000;
    const store::RoutePoint points[] = {{U(200), U(200)}, {U(400), U(240)}, {U(300), U(360)}};
    // The bounds come first because AllocateNode takes the geometry from the attributes. The three
    // points span 200 to 400 by 200 to 360, which makes the centre 300, 280.
    engine::ComputePointListBounds(3, points, &v.geometry.width, &v.geometry.height, &v.geometry.centerX,
                                   &v.geometry.centerY);
    ObjectId p = engine::AllocateNode(page, &v, nullptr, 0, 3, points, engine::kRedrawNewNode);
    harness::PumpUntilIdle();
    return p;
  }
};

// A 200 x 120 box (left 200, top 240) pulled at a handle; the grid pitch is
// 20 units, so every point lies where it was asked for.
TEST_F(ResizeProgramTest, HandleDragsWithAndWithoutKeysAreOneUndoStepEach) {
  // Handle 4 is the bottom right corner, 3 the right side and 7 the left side. The opposite corner
  // 200, 240 stays put. In the Ctrl case the pointer ends 300 right of it and 140 below; the width
  // grew more, by 1.5, so the height becomes 180 and the bottom 420. In the Shift case the corner
  // goes from 400, 360 to 440, 400, so the box moves by 40 each way.
  struct Case {
    const char* name;
    int handle;
    std::vector<Move> moves;
    bool escape;
    Box expected;
  } cases[] = {
      {"past the opposite corner the handle mirrors", 4, {{300, 300}, {100, 140}}, false, {100, 140, 200, 240}},
      {"Ctrl at a corner keeps the ratio", 4, {{420, 360, true}, {500, 380, true}}, false, {200, 240, 500, 420}},
      {"Shift moves the box", 4, {{440, 400, false, true}}, false, {240, 280, 440, 400}},
      {"a side dragged onto the other keeps width 1", 3, {{200, 300}}, false, {200, 240, 201, 360}},
      {"a side handle moves its side only", 7, {{140, 340}}, false, {140, 240, 400, 360}},
      {"Escape leaves the box as it was", 4, {{500, 500}}, true, {200, 240, 400, 360}},
  };
  // All cases share this one box, so each has to leave it as it found it, either by its undo or by
  // Escape.
  const ObjectId box = AddBox(300, 300, 200, 120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Handles are read anew for each case, since they are the points where the press has to land.
    const std::vector<store::Point> handles = Select(box);
    ASSERT_EQ(handles.size(), 8u);
    const Box before = BoxOf(box);
    ASSERT_EQ(before, (Box{200, 240, 400, 360}));
    Gesture(handles[static_cast<size_t>(c.handle)], c.moves, c.escape);
    EXPECT_EQ(BoxOf(box), c.expected);
    EXPECT_EQ(win::GetCapture(), 0u) << "the capture goes with the drag";
    // The flag must not stay set on the box once the drag is over.
    EXPECT_FALSE(store::HasAnyObjectFlag(box, 0, store::ObjectFlag::OMIT));
    // The Escape case changes nothing, so there is no drag to take back and no undo is tried.
    if (!(c.expected == before)) {
      ASSERT_TRUE(store::CanUndo());
      store::Undo();
      harness::PumpUntilIdle();
      EXPECT_EQ(BoxOf(box), before) << "one step takes the drag back";
    }
  }
}

TEST_F(ResizeProgramTest, EscapeAfterStretchingAPolygonLeavesItsOutlineBounds) {
  const ObjectId polygon = Polygon();
  // Reads the handle from the object on each call instead of keeping it, so the bounds are those
  // of the outline the polygon holds at that moment.
  const auto outline = [&] {
    return store::GetPolygonBounds(static_cast<store::BlockHandle>(store::GetObjectField(polygon, ObjectField::OutlinePoints)));
  };
  const store::Rect bounds = outline();
  const Box before = BoxOf(polygon);
  const std::vector<store::Point> handles = Select(polygon);
  ASSERT_EQ(handles.size(), 8u) << "outside Modify Polygon a polygon has box handles";
  // Two moves come before Escape, so the polygon has been stretched at least once when the drag is
  // given up.
  Gesture(handles[4], {{600, 500}, {700, 600}}, true);
  EXPECT_EQ(BoxOf(polygon), before);
  const store::Rect after = outline();
  EXPECT_TRUE(store::RectsAreEqual(&after, &bounds));

  // Let go instead, the points are stretched with the box.
  Gesture(handles[4], {{600, 480}});
  // The handles from before still fit, because Escape restored the box. With 200, 200 fixed, the
  // width doubles from 200 to 400 and the height grows from 160 to 280.
  EXPECT_EQ(BoxOf(polygon), (Box{200, 200, 600, 480}));
  const store::Rect stretched = outline();
  // The vertex at x 400 was the rightmost and lies at 200 + 200 * 2 = 600 now; the lowest one goes
  // from 360 to 480. Object bounds and outline thus agree.
  EXPECT_EQ(stretched.right, 600);
  EXPECT_EQ(stretched.bottom, 480);
}

TEST_F(ResizeProgramTest, ConnectorsFollowTheResizedBoxAndUndoTogether) {
  const ObjectId a = AddBox(300, 300, 200, 120), b = AddBox(800, 300, 200, 120);
  const ObjectId c = engine::testing::ConnectCentres(page, a, b);
  ASSERT_NE(c, 0u);
  std::vector<store::RoutePoint> route;
  engine::ReadWholeRoute(c, &route);
  // A copy is needed, because the same vector is filled again after the drag and after the undo.
  const std::vector<store::RoutePoint> before = route;
  const std::vector<store::Point> handles = Select(a);
  Gesture(handles[3], {{500, 300}});  // the right side from 400 to 500
  EXPECT_EQ(BoxOf(a), (Box{200, 240, 500, 360}));
  engine::ReadWholeRoute(c, &route);
  ASSERT_GE(route.size(), 2u);
  // The route was made between the centres but ends at the box's side; 2 units allow for the
  // rounding of that cut.
  EXPECT_NEAR(store::FixedCoordToInt(route.front().x), 500, 2) << "the end is on the new right side";
  // The second box was not touched, so the far end must keep its x.
  EXPECT_EQ(store::FixedCoordToInt(route.back().x), store::FixedCoordToInt(before.back().x));
  // One undo has to bring back both the box and the connector's end.
  store::Undo();
  harness::PumpUntilIdle();
  engine::ReadWholeRoute(c, &route);
  EXPECT_EQ(route.front().x, before.front().x);
}

TEST_F(ResizeProgramTest, AQuitDuringADragEndsItAndStillQuits) {
  const ObjectId box = AddBox(300, 300, 200, 120);
  const std::vector<store::Point> handles = Select(box);
  const win::POINT mid = Screen(450, 400);
  harness::QueueInput([mid] { win::FeedMouse(win::WM_MOUSEMOVE, mid); });
  // The quit comes together with a further move while the button is still down. No release is
  // queued, so it must be the quit that ends the drag.
  harness::QueueInput([mid] {
    win::PostQuitMessage(3);
    win::FeedMouse(win::WM_MOUSEMOVE, mid);
  });
  const win::POINT at = Client(handles[4].h, handles[4].v);
  harness::MouseDown(window, at.x, at.y);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen()) << "the quit read by the drag is posted again";
  EXPECT_EQ(harness::QuitCode(), 3);
  EXPECT_EQ(BoxOf(box), (Box{200, 240, 400, 360})) << "a drag cut short changes nothing";
  EXPECT_EQ(win::GetCapture(), 0u);
  win::RECT clip{};
  win::GetClipCursor(&clip);
  // The clip rectangle must be about as wide as the screen again; a narrower one would mean the
  // cursor is still confined by the drag.
  EXPECT_GE(clip.right - clip.left, win::GetSystemMetrics(win::SM_CXSCREEN) - 1) << "the cursor is free again";
}

TEST_F(ResizeProgramTest, APaintDueDuringADragIsDoneThereAndTheOutlineStays) {
  const ObjectId box = AddBox(300, 300, 200, 120);
  const std::vector<store::Point> handles = Select(box);
  const win::POINT a = Screen(440, 400), b = Screen(460, 400);
  // Starts as true, and the two colours below start at values their checks reject, so the test
  // fails if the queued function never runs.
  bool pendingAfter = true;
  harness::QueueInput([this, a] {
    win::InvalidateRect(window, nullptr, 0);
    win::FeedMouse(win::WM_MOUSEMOVE, a);
  });
  // A look at the queue that brings no input finds the paint.
  harness::QueueInput([] {});
  win::COLORREF onOutline = 0xFFFFFF, beside = 0;
  // The outline exists only while the drag lasts, so both pixels are read from inside a queued
  // function, before the next move shifts the outline.
  harness::QueueInput([this, b, &pendingAfter, &onOutline, &beside] {
    win::RECT r{};
    pendingAfter = win::GetUpdateRect(window, &r, 0) != 0;
    // The outline's right side, the pixel column just inside x = 440,
    // drawn again over the repaint.
    win::HDC dc = shell::TakePageWindowContext(window);
    onOutline = win::GetPixel(dc, 438, 320);

    // A point 10 units inside the dragged side must be white, so the dark pixel is the thin
    // outline and not a filled area.
    beside = win::GetPixel(dc, 430, 320);
    win::FeedMouse(win::WM_MOUSEMOVE, b);
  });
  harness::QueueInput([b] { win::FeedMouse(win::WM_LBUTTONUP, b); });
  const win::POINT at = Client(handles[4].h, handles[4].v);
  harness::MouseDown(window, at.x, at.y);
  harness::PumpUntilIdle();
  EXPECT_FALSE(pendingAfter) << "the window was repainted while the drag went on";
  // The mask keeps the three colour bytes and ignores the high byte of the value.
  EXPECT_EQ(onOutline & 0xFFFFFF, 0u) << "the outline is drawn again after the paint";
  EXPECT_EQ(beside & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(BoxOf(box), (Box{200, 240, 460, 400}));
}

// ResizeNode: what follows a node that doubles its width.
TEST_F(ResizeProgramTest, DescendantsScaleAndMoveByTheirFlags) {
  const ObjectId box = AddBox(300, 300, 100, 60);
  const ObjectId plain = Region(box, 320, 310, 20, 10);
  const ObjectId fixedSize = Region(box, 280, 290, 20, 10, store::ObjectFlag::NOSIZING);
  const ObjectId keepsSize = Region(box, 290, 320, 20, 10, 0x800000);
  const ObjectId keepsPlace = Region(box, 310, 300, 20, 10, 0x10000);
  const ObjectId keepsPlaceToo = Region(box, 270, 300, 20, 10, 0x80000);
  // The width goes from 100 to 200 about an unchanged centre, so the horizontal factor is 2 and
  // the vertical one 1. The plain region sits 20 right of the centre and goes to 340, with its
  // width going from 20 to 40: edges 320 and 360.
  ASSERT_EQ(engine::ResizeNode(box, U(300), U(300), U(200), U(60), 1), 1);
  EXPECT_EQ(BoxOf(box), (Box{200, 270, 400, 330}));
  // Offsets from the centre and widths double; heights stay.
  EXPECT_EQ(BoxOf(plain), (Box{320, 305, 360, 315}));
  // Its centre was 20 left of the node's and is 40 left now, at 260; with the old width of 20 the
  // edges are 250 and 270.
  EXPECT_EQ(BoxOf(fixedSize), (Box{250, 285, 270, 295})) << "NOSIZING: moved, not sized";
  EXPECT_EQ(BoxOf(keepsSize), (Box{270, 315, 290, 325})) << "0x800000: moved, not sized";
  // The centre stays at 310 while the width doubles to 40, hence 290 to 330.
  EXPECT_EQ(BoxOf(keepsPlace), (Box{290, 295, 330, 305})) << "0x10000: sized in place";
  EXPECT_EQ(BoxOf(keepsPlaceToo), (Box{250, 295, 290, 305})) << "0x80000: sized in place";
  store::ObjectGeometry text;
  store::GetTextGeometry(plain, &text);
  EXPECT_EQ(text.width, U(40)) << "a region's text area scales with it";
}

TEST_F(ResizeProgramTest, ANodeThatKeepsItsSizeKeepsItsTextAndChildren) {
  const ObjectId node = AddBox(300, 300, 100, 60);
  store::SetObjectFlags(node, store::ObjectFlag::NOSIZING, 1);
  // The text block is made before the text geometry is read, so that both readings are of a node
  // that has its text.
  ASSERT_NE(engine::GetOrCreateTextBlock(node), 0u);
  store::ObjectGeometry textBefore;
  store::GetTextGeometry(node, &textBefore);
  const ObjectId child = Region(node, 320, 310, 20, 10);
  // A new centre and a new size are both asked for; NOSIZING lets only the centre through. The
  // move of 100 to the right is what text and child are expected to follow.
  ASSERT_EQ(engine::ResizeNode(node, U(400), U(300), U(300), U(200), 1), 1);
  EXPECT_EQ(BoxOf(node), (Box{350, 270, 450, 330})) << "moved to the new centre, its size kept";
  store::ObjectGeometry text;
  store::GetTextGeometry(node, &text);
  EXPECT_EQ(text.width, textBefore.width);
  EXPECT_EQ(text.height, textBefore.height);
  EXPECT_EQ(text.centerX, textBefore.centerX + U(100));
  EXPECT_EQ(BoxOf(child), (Box{410, 305, 430, 315})) << "moved along at its size";
}

TEST_F(ResizeProgramTest, ZeroSizesAndGroupMembersAreHandledSafely) {
  // A node of no width: nothing to scale from, the sub-object only moves.
  const ObjectId flat = AddBox(300, 300, 100, 60);
  // Width is written directly to the field, so the resize starts from 0, where a factor of new
  // width over old would divide by zero.
  store::SetObjectField(flat, ObjectField::Width, 0);
  const ObjectId inside = Region(flat, 300, 310, 20, 10);
  ASSERT_EQ(engine::ResizeNode(flat, U(300), U(300), U(80), U(60), 1), 1);
  EXPECT_EQ(BoxOf(flat), (Box{260, 270, 340, 330}));
  EXPECT_EQ(BoxOf(inside), (Box{290, 305, 310, 315}));
  ASSERT_EQ(engine::ResizeNode(flat, U(300), U(300), 0, 0, 1), 1);
  // The region's offset of 10 and its size are both multiplied by 0, so it shrinks to a point at
  // the node's centre.
  EXPECT_EQ(BoxOf(inside), (Box{300, 300, 300, 300})) << "sized down to nothing, no fault";

  // A group node four times as wide: its member may leave the page's left
  // edge, a plain sub-object is held on it.
  const ObjectId group = AddBox(100, 500, 100, 100);
  store::SetObjectFlags(group, store::ObjectFlag::GROUP, 1);
  const ObjectId member = Region(group, 60, 500, 20, 20, store::ObjectFlag::GROUPMEMBER);
  const ObjectId other = Region(group, 60, 520, 20, 20);
  // The factor is 400 / 100 = 4. Both regions lie 40 left of the centre and would go to 100 - 160
  // = -60. The member does so; the plain region is held at 1.
  ASSERT_EQ(engine::ResizeNode(group, U(100), U(500), U(400), U(100), 1), 1);
  store::FixedCoord x = 0, y = 0;
  engine::GetObjectCenterPoint(member, &x, &y);
  EXPECT_EQ(store::FixedCoordToInt(x), -60) << "members are not clamped";
  engine::GetObjectCenterPoint(other, &x, &y);
  EXPECT_EQ(x, U(1));
}

TEST_F(ResizeProgramTest, ABoxWhoseTextRewrapsKeepsItsNewSize) {
  const ObjectId box = AddBox(300, 300, 400, 100);
  const store::BlockHandle block = engine::GetOrCreateTextBlock(box);
  ASSERT_NE(block, 0u);
  const char text[] = "several words that wrap into more lines";
  // One less than the array's size leaves out the terminating zero, which is not part of the text.
  engine::ReplaceTextSelection(block, reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
  harness::PumpUntilIdle();
  // Counted while the box is still 400 wide; at 80 the same text must need more lines.
  const int16_t lines = engine::GetTextBlockField(block, engine::TextBlockField::LineCount);
  ASSERT_EQ(engine::ResizeNode(box, U(300), U(300), U(80), U(100), 1), 1);
  EXPECT_GT(engine::GetTextBlockField(engine::GetTextBlock(box), engine::TextBlockField::LineCount), lines);
  EXPECT_EQ(BoxOf(box), (Box{260, 250, 340, 350})) << "only a free label is fitted to its text";
}

TEST_F(ResizeProgramTest, AdjustSizeStretchesTheCurrentBoxAboutItsCentre) {
  const ObjectId box = AddBox(300, 300, 200, 120);
  Select(box);
  // The drag starts on the bottom-right corner; the click ends it.
  const win::POINT to = Screen(440, 400);
  // The menu command runs the drag itself, so the moves and the closing click have to be queued
  // before the command is chosen.
  harness::QueueInput([to] { win::FeedMouse(win::WM_MOUSEMOVE, to); });
  harness::QueueInput([to] {
    win::FeedMouse(win::WM_LBUTTONDOWN, to);
    win::FeedMouse(win::WM_LBUTTONUP, to);
  });
  ASSERT_TRUE(harness::ChooseMenu(frame(), 157));
  harness::PumpUntilIdle();
  // The corner is 140 right of the centre 300, 300 and 100 below it. The opposite sides move out
  // equally, which gives 160 to 440 and 200 to 400.
  EXPECT_EQ(BoxOf(box), (Box{160, 200, 440, 400}));
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(BoxOf(box), (Box{200, 240, 400, 360}));
}

TEST_F(ResizeProgramTest, ModifyPolygonDragsAVertex) {
  const ObjectId polygon = Polygon();
  const ObjectId other = AddBox(700, 300);
  engine::SetCurrentObject(other, 0);
  // Two objects are selected now, with the box current, so the count of 1 after the command shows
  // that the polygon was dropped.
  engine::AddToSelection(polygon);
  harness::PumpUntilIdle();
  ASSERT_TRUE(harness::ChooseMenu(frame(), 161));
  EXPECT_EQ(shell::GetCurrentTool(), 161);
  EXPECT_EQ(engine::GetSelectionCount(), 1) << "only the current object stays selected";
  // A click on the polygon makes it current; a press on its first vertex
  // then drags the vertex.
  const win::POINT inside = Client(300, 260);
  harness::Click(window, inside.x, inside.y);
  // The vertex drag below needs the polygon to be the current object, so the test stops here if
  // the click missed it.
  ASSERT_EQ(engine::GetCurrentObject(), polygon);
  harness::StepClock(400);
  Gesture({200, 200}, {{160, 180}, {140, 160}});
  // The point list is read from the object after the drag, and it has to be locked while the
  // points are looked at. The first point follows the last move, to 140, 160.
  const auto list = static_cast<store::DataHandle>(store::GetObjectField(polygon, ObjectField::PointList));
  const auto* p = static_cast<const store::RoutePoint*>(store::LockDataHandle(list));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(store::FixedCoordToInt(p[0].x), 140);
  EXPECT_EQ(store::FixedCoordToInt(p[0].y), 160);
  store::UnlockDataHandle(list);
  // A press on empty page puts the tool down.
  const win::POINT empty = Client(1000, 900);
  harness::Click(window, empty.x, empty.y);
  EXPECT_EQ(shell::GetCurrentTool(), 0);
}

TEST_F(ResizeProgramTest, SameShapeGivesTheOthersTheCurrentObjectsShape) {
  const ObjectId box = AddBox(300, 300, 200, 120);
  store::VisualAttributes v{};
  v.shape = ShapeCode::Ellipse;
  v.lineType = 1;
  v.thickness = 0x4000;
  v.geometry = {U(700), U(300), U(80), U(80)};
  const ObjectId ellipse = engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, engine::kRedrawNewNode);
  const win::POINT b = Client(300, 300), e = Client(700, 300);
  harness::Click(window, b.x, b.y);
  // The shifted click adds the ellipse to the selection and makes it current, so the ellipse gives
  // the shape and the box receives it.
  harness::Click(window, e.x, e.y, harness::Button::Left, harness::kShift);
  ASSERT_EQ(engine::GetSelectionCount(), 2);
  ASSERT_EQ(engine::GetCurrentObject(), ellipse);
  harness::StepClock(400);
  ASSERT_TRUE(harness::ChooseMenu(frame(), 239));
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Shape), ShapeCode::Ellipse);
  // The ellipse is 80 by 80 and the box 200 by 120; only the shape may be handed over, not the
  // size.
  EXPECT_EQ(BoxOf(box), (Box{200, 240, 400, 360})) << "the box keeps its size";
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(box, ObjectField::Shape), ShapeCode::Box);
}

TEST_F(ResizeProgramTest, ANewDiamondIsSizedAboutItsCentreAsItIsDrawn) {
  ASSERT_TRUE(harness::ChooseMenu(frame(), engine::kToolRegularPolygon));
  // A reference into the document's settings, so the assignment below changes the value the tool
  // works with in the drag.
  int16_t& sides = shell::GetDocumentSettings().RegPolySides;
  sides = 4;
  const win::POINT a = Client(400, 400), b = Client(500, 500);
  // The press marks the centre and the release a corner of the bounds: from 400 to 500 is half the
  // size, so the diamond covers 300 to 500 both ways.
  harness::Drag(window, a.x, a.y, b.x, b.y);
  // The page has no other nodes, so the first child is the new one, and after the undo there must
  // be none.
  const ObjectId node = store::GetFirstChild(store::GetNodeHeader(page));
  ASSERT_NE(node, 0u);
  const Box made = BoxOf(node);
  EXPECT_NEAR(made.left, 300, 1);
  EXPECT_NEAR(made.top, 300, 1);
  EXPECT_NEAR(made.right, 500, 1);
  EXPECT_NEAR(made.bottom, 500, 1);
  store::Undo();
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetFirstChild(store::GetNodeHeader(page)), 0u) << "made and sized in one step";
}

TEST_F(ResizeProgramTest, ALabelGrowingAsItIsTypedTakesItsConnectorAlong) {
  const ObjectId box = AddBox(900, 300, 100, 60);
  ASSERT_TRUE(harness::ChooseMenu(frame(), engine::kToolLabel));
  const win::POINT at = Client(300, 300);
  harness::Click(window, at.x, at.y);
  const ObjectId label = engine::GetCurrentObject();
  ASSERT_TRUE(engine::IsLabelObject(label));
  const ObjectId c = engine::testing::ConnectCentres(page, label, box);
  ASSERT_NE(c, 0u);
  std::vector<store::RoutePoint> route;
  engine::ReadWholeRoute(c, &route);
  // The route starts at the label, so its front point is the end that has to move when the label
  // grows.
  const int endBefore = store::FixedCoordToInt(route.front().x);
  EXPECT_NEAR(endBefore, BoxOf(label).right, 2) << "clipped to the label's right side";
  harness::Type("a wider label");
  // Growth of more than 20 units is far above the tolerance of 2 below, so an end left behind
  // could not pass by chance.
  ASSERT_GT(BoxOf(label).right, endBefore + 20) << "the label grew to the right";
  engine::ReadWholeRoute(c, &route);
  EXPECT_NEAR(store::FixedCoordToInt(route.front().x), BoxOf(label).right, 2) << "the end went with it";
}

TEST_F(ResizeProgramTest, ACornerHeldBelowTheWindowScrollsAndGrowsTheBoxOnTheClock) {
  // Without the grid the corner follows the pointer exactly and does not jump in steps of 20.
  shell::GetUserSettings().ObjectGrid = 0;
  // Centre 6000 and height 12000 make the page run from 0 to 12000, which leaves room to scroll
  // down. The scroll bars are updated afterwards because their range depends on these values.
  store::SetObjectField(page, ObjectField::CenterY, U(6000));
  store::SetObjectField(page, ObjectField::Height, U(12000));
  shell::UpdatePageScrollBars(window);
  const ObjectId box = AddBox(300, 300, 200, 120);
  const std::vector<store::Point> handles = Select(box);
  win::RECT visible;
  store::GetVisiblePageRect(window, &visible);
  const win::POINT corner = Client(handles[4].h, handles[4].v);
  win::POINT below{corner.x, static_cast<int16_t>(visible.bottom + 20)};
  win::POINT lastShown{0, static_cast<int16_t>(visible.bottom - 1)};
  // The last visible row is turned into page units before the drag scrolls the window; afterwards
  // the same row would stand for a point further down the page.
  win::DPtoLP(shell::TakePageWindowContext(window), &lastShown, 1);
  win::POINT inside{corner.x, static_cast<int16_t>(corner.y + 10)};
  win::ClientToScreen(window, &below);
  win::ClientToScreen(window, &inside);
  // The first move stays inside the window, so the drag is under way before the pointer leaves it
  // at the bottom.
  harness::QueueInput([inside] { win::FeedMouse(win::WM_MOUSEMOVE, inside); });
  harness::QueueInput([below] { win::FeedMouse(win::WM_MOUSEMOVE, below); });
  // The held mouse does nothing more while the clock runs on by a timer
  // period at each look the loop takes at its queue.
  int marksShown = 0;
  for (int tick = 0; tick < 8; ++tick)
    harness::QueueInput([&marksShown] {
      // Adds up over all eight looks, so the 0 expected at the end means the marks were hidden at
      // each one.
      marksShown += engine::AreSelectionMarksShown();
      // Time moves only when the test moves it. Each step makes the scroll timer due once more
      // while the mouse stays where it is.
      win::AdvanceClock(shell::kAutoScrollInterval);
    });
  harness::QueueInput([below] { win::FeedMouse(win::WM_LBUTTONUP, below); });
  harness::MouseDown(window, corner.x, corner.y);
  harness::PumpUntilIdle();
  // Without scrolling, the corner could not get this far beyond what the window first showed.
  EXPECT_GT(BoxOf(box).bottom, lastShown.y + 100) << "the corner followed the view down";
  // The top edge is fixed to the page, not to the window, so it keeps its place while the view
  // moves.
  EXPECT_EQ(BoxOf(box).top, 240);
  EXPECT_EQ(marksShown, 0) << "no selection marks across the outline";
  // The timer must stop with the drag, or the page would go on scrolling after the release.
  EXPECT_EQ(shell::IsAutoScrollTimerRunning(), 0);
}

}  // namespace

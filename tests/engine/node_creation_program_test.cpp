// Drawing nodes with the Draw menu's tools in the running program: a tool
// chosen from the menu takes its cursor; a click makes the shape at its
// default size with its top-left corner on the grid, a drag sizes it to
// the grid point under the mouse, Shift makes it at once at its default
// size; Escape or the right button mid-drag makes nothing. Each new node is
// the whole selection and one Undo step.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/node_creation.h"
#include "engine/text_block.h"
#include "engine/text_objects.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "shell/frame_window.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;
namespace ShapeCode = store::ShapeCode;

// The two Shift gestures differ in when the key is down: during the click on the page, or while
// the tool is being chosen, in which case no click follows.
enum class Gesture { Click, Drag, ShiftClick, ShiftCommand, EscapeMidDrag, RightButtonMidDrag };

struct Case {
  const char* name;
  int16_t tool;
  Gesture gesture;
  uint16_t shape;     // 0: nothing is made
  // A negative left means that only the size is checked, as the program picks the place.
  int left, top, right, bottom;  // page units; left < 0: placed anywhere, 160 x 160
  // A count above zero also loosens the position check to one unit and turns on the check of the
  // point list's size.
  int16_t vertices;              // polygons: the corners of the point list
};

class NodeCreationProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::UserSettings& u = shell::GetUserSettings();
    // The positions expected in these tests rely on snapping, so the grid is switched on here and
    // not left to the defaults.
    u.ObjectGrid = 1;
    shell::GetDocumentSettings().GridSize = 5;  // a 20-unit pitch
    harness::StepClock(400);
  }
  win::POINT Client(int16_t h, int16_t v) {
    win::POINT q{h, v};
    // Goes through the page's own mapping, so tests can name points in page units whatever the
    // scale or scroll position.
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  void Key(int key) {
    // The key is queued, not fed at once, so that it arrives while the drag is already following
    // the mouse.
    harness::QueueInput([key] {
      win::FeedKey(win::WM_KEYDOWN, key);
      win::FeedKey(win::WM_KEYUP, key);
    });
  }
  // The Draw menu's item, or the tool bar's button for the diamond, which
  // has no menu item.
  void Choose(int16_t tool) {
    if (tool == engine::kToolDiamond) {
      win::SendMessage(frame(), win::WM_COMMAND, static_cast<win::WPARAM>(tool), 0);
      harness::PumpUntilIdle();
    } else {
      ASSERT_TRUE(harness::ChooseMenu(frame(), static_cast<win::UINT>(tool)));
    }
  }
  void Perform(const Case& c) {
    // Neither point is on the grid, so a shape made from the raw mouse position would miss the
    // expected edges.
    const win::POINT a = Client(103, 97), b = Client(318, 222);
    if (c.gesture == Gesture::ShiftCommand) {
      // Shift is held down across the choice of the tool and released after it. The shape is made
      // by the command itself, so this path returns before the checks on tool and cursor and sends
      // no mouse input.
      win::FeedKey(win::WM_KEYDOWN, win::VK_SHIFT);
      Choose(c.tool);
      win::FeedKey(win::WM_KEYUP, win::VK_SHIFT);
      harness::PumpUntilIdle();
      return;
    }
    Choose(c.tool);
    EXPECT_EQ(shell::GetCurrentTool(), c.tool);
    EXPECT_EQ(shell::GetCursorMode(), c.tool) << "the tool shows its own cursor";
    switch (c.gesture) {
      case Gesture::Click: harness::Click(window, a.x, a.y); break;
      case Gesture::ShiftClick: harness::Click(window, a.x, a.y, harness::Button::Left, harness::kShift); break;
      case Gesture::Drag: harness::Drag(window, a.x, a.y, b.x, b.y); break;
      case Gesture::EscapeMidDrag:
      case Gesture::RightButtonMidDrag: {
        const win::POINT screen = [&] { win::POINT s = b; win::ClientToScreen(window, &s); return s; }();
        // The press at the end of this branch starts a drag that takes its input from the queue.
        // The move, the cancelling key or button, and the release must therefore be queued first,
        // in that order.
        harness::QueueInput([screen] { win::FeedMouse(win::WM_MOUSEMOVE, screen); });
        if (c.gesture == Gesture::EscapeMidDrag) {
          Key(win::VK_ESCAPE);
        } else {
          harness::QueueInput([screen] {
            win::FeedMouse(win::WM_RBUTTONDOWN, screen);
            win::FeedMouse(win::WM_RBUTTONUP, screen);
          });
        }
        // The left button is released after the cancel too, so it does not stay down into the next
        // case.
        harness::QueueInput([screen] { win::FeedMouse(win::WM_LBUTTONUP, screen); });
        harness::MouseDown(window, a.x, a.y);
        break;
      }
      // Already dealt with above; listed so that the switch names every gesture.
      case Gesture::ShiftCommand: break;
    }
    harness::PumpUntilIdle();
  }
  win::HWND frame() { return shell::GetFrameWindow(); }
};

TEST_F(NodeCreationProgramTest, EachToolAndGestureMakesItsShapeOnTheGridAsOneUndoStep) {
  // Defaults: boxes and ellipses 160 x 160; the click at (103, 97) snaps to
  // (100, 100), the drag's end at (318, 222) to (320, 220).
  const Case cases[] = {
      {"box click", 131, Gesture::Click, ShapeCode::Box, 100, 100, 260, 260, 0},
      {"box drag", 131, Gesture::Drag, ShapeCode::Box, 100, 100, 320, 220, 0},
      {"box shift-click", 131, Gesture::ShiftClick, ShapeCode::Box, -1, 0, 0, 0, 0},
      {"box shift command", 131, Gesture::ShiftCommand, ShapeCode::Box, -1, 0, 0, 0, 0},
      {"rounded box drag", 132, Gesture::Drag, ShapeCode::RoundedBox, 100, 100, 320, 220, 0},
      {"ellipse click", 133, Gesture::Click, ShapeCode::Ellipse, 100, 100, 260, 260, 0},
      {"ellipse drag", 133, Gesture::Drag, ShapeCode::Ellipse, 100, 100, 320, 220, 0},
      {"wedge click", 136, Gesture::Click, ShapeCode::Wedge, 100, 100, 260, 260, 0},
      {"wedge shift command", 136, Gesture::ShiftCommand, ShapeCode::Wedge, -1, 0, 0, 0, 0},
      // A regular polygon of diameter 160 round the snapped click: a
      // triangle with a corner straight above (100, 100).
      {"regular polygon click", 135, Gesture::Click, ShapeCode::Polygon, 31, 20, 169, 140, 3},
      {"diamond click", 250, Gesture::Click, ShapeCode::Polygon, 20, 20, 180, 180, 4},
      {"box escape", 131, Gesture::EscapeMidDrag, 0, 0, 0, 0, 0, 0},
      {"ellipse right button", 133, Gesture::RightButtonMidDrag, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The diamond is a polygon with four corners while the default is three sides. Making it must
    // not leave a changed side count in the settings.
    const int16_t sides = shell::GetDocumentSettings().RegPolySides;
    Perform(c);
    EXPECT_EQ(shell::GetDocumentSettings().RegPolySides, sides);
    const std::vector<ObjectId> nodes = Nodes();
    if (c.shape == 0) {
      EXPECT_TRUE(nodes.empty());
      EXPECT_EQ(engine::GetSelectionCount(), 0);
      // A tool stays chosen after use or after a cancelled drag, so it is cleared before the next
      // case.
      shell::ClearTools(1);
      continue;
    }
    ASSERT_EQ(nodes.size(), 1u);
    const ObjectId node = nodes[0];
    EXPECT_EQ(store::GetObjectField(node, ObjectField::Shape), c.shape);
    ASSERT_EQ(engine::GetSelectionCount(), 1);
    EXPECT_EQ(engine::GetSelectionList()[0], node);
    EXPECT_EQ(engine::GetCurrentObject(), node);
    store::ObjectGeometry g;
    store::ReadShapeGeometry(node, &g);
    // The geometry is stored as centre and size. The edges are worked out in fixed point and only
    // then turned into units, so that half a size is not rounded early.
    const int left = store::FixedCoordToInt(g.centerX - g.width / 2);
    const int top = store::FixedCoordToInt(g.centerY - g.height / 2);
    const int right = store::FixedCoordToInt(g.centerX + g.width / 2);
    const int bottom = store::FixedCoordToInt(g.centerY + g.height / 2);
    if (c.left < 0) {
      EXPECT_EQ(right - left, 160);
      EXPECT_EQ(bottom - top, 160);
    } else {
      // Polygon corners are computed in floating point: within a unit.
      const int slack = c.vertices ? 1 : 0;
      // For the triangle the radius is 80 round (100, 100). The top corner is at 20, the lower two
      // at 100 + 40 = 140, and the sides lie about 69 units out, at 31 and 169.
      EXPECT_NEAR(left, c.left, slack);
      EXPECT_NEAR(top, c.top, slack);
      EXPECT_NEAR(right, c.right, slack);
      EXPECT_NEAR(bottom, c.bottom, slack);
    }
    if (c.shape == ShapeCode::RoundedBox) {
      const int32_t oval = shell::GetDocumentSettings().OvalW;
      // Width and height of the corner both come from OvalW.
      EXPECT_EQ(store::GetObjectField(node, ObjectField::CornerWidth), oval);
      EXPECT_EQ(store::GetObjectField(node, ObjectField::CornerHeight), oval);
    }
    if (c.shape == ShapeCode::Wedge) {
      EXPECT_EQ(store::GetObjectField(node, ObjectField::WedgeStart), 0);
      // This is the default sweep, measured from the start of 0.
      EXPECT_EQ(store::GetObjectField(node, ObjectField::WedgeEnd), 270);
    }
    if (c.vertices) {
      const auto list = static_cast<store::DataHandle>(store::GetObjectField(node, ObjectField::PointList));
      // The list repeats its first point at the end, and a point takes 8 bytes: 4 * 8 = 32 for the
      // triangle, 5 * 8 = 40 for the diamond.
      EXPECT_EQ(store::GetDataHandleSize(list), static_cast<uint32_t>(c.vertices + 1) * 8);
    }
    // One step: Undo takes the node away, Redo brings it back.
    ASSERT_TRUE(store::CanUndo());
    store::Undo();
    harness::PumpUntilIdle();
    EXPECT_TRUE(Nodes().empty());
    ASSERT_TRUE(store::CanRedo());
    store::Redo();
    harness::PumpUntilIdle();
    EXPECT_EQ(Nodes().size(), 1u);
    // The node is back after Redo, so it is undone once more. The next case counts the nodes on
    // the page and needs it to be empty.
    store::Undo();
    harness::PumpUntilIdle();
    shell::ClearTools(1);
    engine::SetCurrentObject(0, 0);
  }
}

TEST_F(NodeCreationProgramTest, TheToolStaysForTheNextClickUntilAnotherToolIsChosen) {
  ASSERT_TRUE(harness::ChooseMenu(frame(), engine::kToolBox));
  // Chosen with nothing drawn in between, to see that the second tool takes the place of one that
  // was never used.
  harness::ChooseMenu(frame(), engine::kToolEllipse);
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolEllipse) << "the new tool replaces the old";
  EXPECT_EQ(shell::GetActiveTool(), engine::kToolEllipse);
  const win::POINT at = Client(400, 300);
  harness::Click(window, at.x, at.y);
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolEllipse) << "the tool stays for the next click";
  // Goes to the command dispatcher directly, without the menu, and must switch the tool in the
  // same way.
  shell::DispatchCommand(131, 0, 0);
  EXPECT_EQ(shell::GetCurrentTool(), engine::kToolBox);
  const win::POINT b = Client(700, 300), e = Client(900, 400);
  harness::Drag(window, b.x, b.y, e.x, e.y);
  Choose(engine::kToolDiamond);
  const win::POINT d = Client(500, 600);
  harness::Click(window, d.x, d.y);
  // One ellipse, one box and one diamond, so no change of tool made or lost a node.
  EXPECT_EQ(Nodes().size(), 3u);
}

TEST_F(NodeCreationProgramTest, TheLabelToolPutsAnEmptyLabelOnTheGridReadyForTyping) {
  ASSERT_TRUE(harness::ChooseMenu(frame(), engine::kToolLabel));
  const win::POINT at = Client(203, 197);
  harness::Click(window, at.x, at.y);
  const std::vector<ObjectId> nodes = Nodes();
  ASSERT_EQ(nodes.size(), 1u);
  const ObjectId label = nodes[0];
  const auto flags = static_cast<uint32_t>(store::GetObjectField(label, ObjectField::Flags));
  // All three bits must be set together; other flags may be set as well.
  EXPECT_EQ(flags & 0x488u, 0x488u) << "no border, no sizing, no wrapping";
  EXPECT_TRUE(engine::IsLabelObject(label));
  store::ObjectGeometry g;
  store::ReadShapeGeometry(label, &g);
  // Made 16 units square round the snapped (200, 200), then fitted to its
  // empty text: the middle and the top stay.
  EXPECT_EQ(store::FixedCoordToInt(g.centerX), 200);
  // Half of 16 above the centre: 200 - 8 = 192. The top stays there however tall the empty text
  // turns out to be.
  EXPECT_EQ(store::FixedCoordToInt(g.centerY - g.height / 2), 192);
  EXPECT_EQ(engine::GetCurrentObject(), label);
  EXPECT_TRUE(engine::IsTextMode());
  // No click comes before the typing, so both letters reach the label only if the tool has already
  // put it in text mode.
  harness::Type("Ab");
  EXPECT_EQ(engine::GetTextBlockField(engine::GetTextBlock(label), engine::TextBlockField::Length), 2);
}

// Vertex entry: the tool's press starts at the snapped cursor, each click
// sets a vertex, a double click ends; lines take one dragged segment.
TEST_F(NodeCreationProgramTest, PolygonsAndLinesAreEnteredVertexByVertex) {
  struct Case {
    const char* name;
    int16_t tool;
    // The last position is given twice, which makes the double click that ends the entry. The
    // repeat adds no corner to the result.
    std::vector<std::pair<int16_t, int16_t>> clicks;  // after the press at (103, 97)
    uint16_t shape;                                   // 0: nothing is made
    // With the snapped start, the polygon has three corners and its first one again, four entries
    // in all. The line is left open and has three.
    std::vector<std::pair<int, int>> corners;         // the stored points, closed for polygons
  } cases[] = {
      {"polygon", engine::kToolPolygon, {{301, 99}, {299, 243}, {299, 243}}, ShapeCode::Polygon,
       {{100, 100}, {300, 100}, {300, 240}, {100, 100}}},
      {"polygon of two vertices", engine::kToolPolygon, {{301, 99}, {301, 99}}, 0, {}},
      {"segmented line", engine::kToolSegmentedLine, {{301, 99}, {299, 243}, {299, 243}},
       ShapeCode::Polyline, {{100, 100}, {300, 100}, {300, 240}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness::ChooseMenu(frame(), static_cast<win::UINT>(c.tool)));
    const win::POINT a = Client(103, 97);
    auto screen = [&](std::pair<int16_t, int16_t> p) {
      win::POINT q = Client(p.first, p.second);
      win::ClientToScreen(window, &q);
      return q;
    };
    win::POINT start = a;
    win::ClientToScreen(window, &start);
    // Releases the press that starts the entry. It is queued ahead of the clicks, because
    // MouseDown comes last and the entry then runs on what is waiting.
    harness::QueueInput([start] { win::FeedMouse(win::WM_LBUTTONUP, start); });
    for (const auto& click : c.clicks) {
      const win::POINT q = screen(click);
      harness::QueueInput([q] {
        win::FeedMouse(win::WM_MOUSEMOVE, q);
        win::FeedMouse(win::WM_LBUTTONDOWN, q);
        win::FeedMouse(win::WM_LBUTTONUP, q);
      });
    }
    // Set up before the press, since the message appears while the entry is still running and must
    // be answered for it to return.
    if (c.shape == 0) harness::AnswerMessageBox("Polygon removed; fewer than 3 vertices.", win::IDOK, 1);
    harness::MouseDown(window, a.x, a.y);
    harness::PumpUntilIdle();
    // Otherwise the first press of the next case could be paired with the last click here and
    // taken for a double click.
    win::testing::ForgetDoubleClick();
    const std::vector<ObjectId> nodes = Nodes();
    if (c.shape == 0) {
      EXPECT_TRUE(nodes.empty());
    } else {
      ASSERT_EQ(nodes.size(), 1u);
      EXPECT_EQ(store::GetObjectField(nodes[0], ObjectField::Shape), c.shape);
      EXPECT_EQ(engine::GetCurrentObject(), nodes[0]);
      const auto list = static_cast<store::DataHandle>(store::GetObjectField(nodes[0], ObjectField::PointList));
      // Fatal on purpose: the loop below reads as many points as are expected, and a shorter list
      // would be read past its end.
      ASSERT_EQ(store::GetDataHandleSize(list), c.corners.size() * 8);
      // The pointer is used only between the lock and the unlock, and the list is released before
      // Undo takes the node away.
      const auto* p = static_cast<const store::RoutePoint*>(store::LockDataHandle(list));
      for (size_t i = 0; i < c.corners.size(); ++i) {
        EXPECT_EQ(store::FixedCoordToInt(p[i].x), c.corners[i].first) << i;
        EXPECT_EQ(store::FixedCoordToInt(p[i].y), c.corners[i].second) << i;
      }
      store::UnlockDataHandle(list);
      store::Undo();
      harness::PumpUntilIdle();
      EXPECT_TRUE(Nodes().empty()) << "one undo step";
    }
    shell::ClearTools(1);
    engine::SetCurrentObject(0, 0);
  }
}

// Text split into boxes takes them from box creation: the default size,
// placed beside the page's recent objects, nothing asked of the mouse.
TEST_F(NodeCreationProgramTest, TextOperationsMakeDefaultBoxesWithoutTheMouse) {
  // The service is a pointer filled in elsewhere, so it is checked before being called.
  ASSERT_NE(engine::GetTextObjectServices().createBox, nullptr);
  const ObjectId first = engine::GetTextObjectServices().createBox();
  const ObjectId second = engine::GetTextObjectServices().createBox();
  // The page must list the boxes in the order they were made, with nothing else on it.
  ASSERT_EQ(Nodes(), (std::vector<ObjectId>{first, second}));
  store::ObjectGeometry a, b;
  store::ReadShapeGeometry(first, &a);
  store::ReadShapeGeometry(second, &b);
  EXPECT_EQ(store::GetObjectField(first, ObjectField::Shape), ShapeCode::Box);
  EXPECT_EQ(a.width, shell::GetDocumentSettings().RectW);
  EXPECT_EQ(a.height, shell::GetDocumentSettings().RectH);
  // Being apart in one direction is enough; the test does not fix on which side the second box
  // goes.
  EXPECT_TRUE(a.centerX != b.centerX || a.centerY != b.centerY) << "the second is put beside the first";
}

}  // namespace

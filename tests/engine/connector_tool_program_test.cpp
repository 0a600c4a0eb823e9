// Drawing connectors with the Arrow tools in the running program: pressed
// on a box, each release over empty page space sets a vertex and the
// release over another box ends the connector; Escape or the right button
// makes nothing; drawn from one of several selected boxes, one connector
// is made from each of them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/connector_settings.h"
#include "engine/object_deletion.h"
#include "engine/tools.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "shell/zoom.h"
#include "store/object_fields.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using Points = std::vector<std::pair<int, int>>;

class ConnectorToolProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    shell::GetUserSettings().ConnectorGrid = 0;
    harness::StepClock(400);
  }
  win::POINT Screen(int h, int v) {
    win::POINT q{static_cast<int16_t>(h), static_cast<int16_t>(v)};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    win::ClientToScreen(window, &q);
    return q;
  }
  Points Route(ObjectId c) {
    std::vector<store::RoutePoint> p;
    engine::ReadWholeRoute(c, &p);
    Points out;
    for (const store::RoutePoint& q : p) out.emplace_back(store::FixedCoordToInt(q.x), store::FixedCoordToInt(q.y));
    return out;
  }
  // Chooses the tool as a person does: the Draw menu's Arrow, the tool
  // bar's buttons (commands without a menu item) for the curved arrows.
  void Choose(int16_t tool) {
    if (tool == engine::kToolArrow) {
      ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), static_cast<win::UINT>(tool)));
    } else {
      win::SendMessage(shell::GetFrameWindow(), win::WM_COMMAND, static_cast<win::WPARAM>(tool), 0);
      harness::PumpUntilIdle();
    }
    ASSERT_EQ(shell::GetCurrentTool(), tool);
  }
  // Presses at the first point and, for each further point, moves there and
  // releases (a click after the first release); `end` then ends it with a
  // key or the right button. Before each step the connectors made so far
  // are counted into `seen`.
  enum class End { None, Escape, RightButton };
  void Draw(const Points& path, End end = End::None) {
    seen.clear();
    for (size_t i = 1; i < path.size(); ++i) {
      const win::POINT q = Screen(path[i].first, path[i].second);
      const bool first = i == 1;
      harness::QueueInput([this, q, first] {
        seen.push_back(Connectors().size());
        win::FeedMouse(win::WM_MOUSEMOVE, q);
        if (!first) win::FeedMouse(win::WM_LBUTTONDOWN, q);
        win::FeedMouse(win::WM_LBUTTONUP, q);
      });
    }
    if (end != End::None) {
      const win::POINT q = Screen(path.back().first, path.back().second);
      harness::QueueInput([this, q, end] {
        seen.push_back(Connectors().size());
        if (end == End::Escape) {
          win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE);
          win::FeedKey(win::WM_KEYUP, win::VK_ESCAPE);
        } else {
          win::FeedMouse(win::WM_RBUTTONDOWN, q);
          win::FeedMouse(win::WM_RBUTTONUP, q);
        }
      });
    }
    win::POINT press = Screen(path[0].first, path[0].second);
    win::ScreenToClient(window, &press);
    harness::MouseDown(window, press.x, press.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
  }
  void Reset() {
    shell::ClearTools(1);
    engine::SetCurrentObject(0, 0);
    for (ObjectId c : Connectors()) engine::DeleteConnector(c, 1);
    harness::PumpUntilIdle();
  }
  std::vector<size_t> seen;
};

TEST_F(ConnectorToolProgramTest, EachArrowToolDrawsVertexByVertexAsOneUndoStep) {
  // Boxes 100 x 60 round (200, 200) and (600, 200); empty page at (400, 400).
  const ObjectId a = AddBox(200, 200), b = AddBox(600, 200);
  struct Case {
    const char* name;
    int16_t tool;
    int16_t clip;  // the clip field of the connector settings
    Points path;
    End end;
    uint16_t shape;  // 0: nothing is made
    Points route;    // {} : not compared point by point
  } const cases[] = {
      // Clip 0 aims the ends at the centres: each end lies where the line
      // from its neighbour to the box's centre leaves the box.
      {"node, empty, node", engine::kToolArrow, 0, {{210, 205}, {400, 400}, {590, 195}}, End::None, 20,
       {{230, 230}, {400, 400}, {570, 230}}},
      {"node to node, aimed at the centres", engine::kToolArrow, 0, {{230, 215}, {580, 190}}, End::None, 20,
       {{250, 200}, {550, 200}}},
      // Clipped at the outline: the ends lie on the line between the presses.
      {"node to node, clipped where pressed", engine::kToolArrow, 3, {{230, 215}, {580, 190}}, End::None, 20,
       {{250, 214}, {550, 192}}},
      {"a release on the start box is no vertex", engine::kToolArrow, 0,
       {{210, 205}, {220, 210}, {400, 400}, {590, 195}}, End::None, 20, {{230, 230}, {400, 400}, {570, 230}}},
      {"Escape after a vertex", engine::kToolArrow, 0, {{210, 205}, {400, 400}}, End::Escape, 0, {}},
      {"right button after a vertex", engine::kToolArrow, 0, {{210, 205}, {400, 400}}, End::RightButton, 0, {}},
      {"pressed on empty page", engine::kToolArrow, 0, {{400, 500}, {590, 195}}, End::None, 0, {}},
      {"curved top arrow", engine::kToolCurvedTopArrow, 0, {{210, 205}, {590, 195}}, End::None, 21, {}},
      {"curved side arrow", engine::kToolCurvedSideArrow, 0, {{210, 205}, {590, 195}}, End::None, 22, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ConnectorSettings* settings = engine::EditCurrentConnectorSettings();
    settings->clipMode = c.clip;
    const int16_t shape = settings->shape;
    Choose(c.tool);
    Draw(c.path, c.end);
    EXPECT_EQ(engine::EditCurrentConnectorSettings()->shape, shape) << "the tool's shape lasts for the drawing";
    for (size_t n : seen) EXPECT_EQ(n, 0u) << "nothing is made while the connector is drawn";
    const std::vector<ObjectId> made = Connectors();
    if (c.shape == 0) {
      EXPECT_TRUE(made.empty());
      EXPECT_FALSE(store::IsConnector(engine::GetCurrentObject()));
      Reset();
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    const ObjectId connector = made[0];
    EXPECT_EQ(store::GetObjectField(connector, ObjectField::Shape), c.shape);
    EXPECT_EQ(store::GetObjectField(connector, ObjectField::SourceEnd), static_cast<int32_t>(a));
    EXPECT_EQ(store::GetObjectField(connector, ObjectField::DestinationEnd), static_cast<int32_t>(b));
    EXPECT_EQ(engine::GetCurrentObject(), connector);
    EXPECT_EQ(shell::GetCurrentTool(), c.tool) << "the tool stays for the next connector";
    if (!c.route.empty()) {
      const Points route = Route(connector);
      ASSERT_EQ(route.size(), c.route.size());
      for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].first, c.route[i].first, 2) << i;
        EXPECT_NEAR(route[i].second, c.route[i].second, 2) << i;
      }
    }
    ASSERT_TRUE(store::CanUndo());
    store::Undo();
    harness::PumpUntilIdle();
    EXPECT_TRUE(Connectors().empty()) << "one undo step";
    Reset();
  }
}

// A thin box's left or top edge is drawn on the pixel it falls in, but that
// pixel's page point can lie a unit or two outside the box: pressed or
// released there, the connector still starts or ends at the box, at every
// zoom, instead of the drawing waiting for a further click.
TEST_F(ConnectorToolProgramTest, APressOrReleaseOnABoxEdgeMeetsTheBox) {
  struct Case {
    const char* name;
    int16_t zoom;
    int16_t cx, cy, w, h;  // the far box, line thickness 0
    std::pair<int, int> edge;
    bool pressed;  // drawn from the edge to the near box, else to the edge
  } const cases[] = {
      {"released on the left edge", 100, 600, 200, 100, 62, {550, 200}, false},
      {"released on the top edge", 100, 600, 200, 100, 62, {600, 169}, false},
      {"pressed on the left edge", 100, 600, 200, 100, 62, {550, 200}, true},
      {"released on the left edge at 50 %", 50, 600, 200, 92, 62, {554, 200}, false},
      {"pressed on the top edge at 50 %", 50, 600, 200, 92, 62, {600, 169}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectId near = AddBox(200, 200), far = AddBox(c.cx, c.cy, c.w, c.h);
    store::SetObjectField(far, ObjectField::Thickness, 0);
    shell::ApplyPageZoom(page, c.zoom);
    harness::PumpUntilIdle();
    Choose(engine::kToolArrow);
    Draw(c.pressed ? Points{c.edge, {200, 200}} : Points{{200, 200}, c.edge});
    const std::vector<ObjectId> made = Connectors();
    EXPECT_EQ(made.size(), 1u);
    if (made.size() == 1) {
      EXPECT_EQ(store::GetObjectField(made[0], ObjectField::SourceEnd),
                static_cast<int32_t>(c.pressed ? far : near));
      EXPECT_EQ(store::GetObjectField(made[0], ObjectField::DestinationEnd),
                static_cast<int32_t>(c.pressed ? near : far));
    }
    Reset();
    for (ObjectId box : {near, far}) engine::DeleteObjectTree(box);
    harness::PumpUntilIdle();
  }
}

// Drawn from or to one of three selected boxes with an unselected box at
// the other end, one connector per selected box, all through the drawn
// vertex; none of them becomes current.
TEST_F(ConnectorToolProgramTest, DrawnFromASelectedBoxItFansOutFromEverySelectedBox) {
  const ObjectId s1 = AddBox(200, 200), s2 = AddBox(200, 400), s3 = AddBox(200, 600), other = AddBox(700, 400);
  const std::vector<ObjectId> selected{s1, s2, s3};
  for (bool fromSelected : {true, false}) {
    SCOPED_TRACE(fromSelected ? "from a selected box" : "to a selected box");
    engine::SetCurrentObject(s1, 0);
    for (ObjectId s : {s2, s3}) {
      win::POINT q = Screen(store::FixedCoordToInt(store::GetObjectField(s, ObjectField::CenterX)),
                            store::FixedCoordToInt(store::GetObjectField(s, ObjectField::CenterY)));
      win::ScreenToClient(window, &q);
      harness::Click(window, q.x, q.y, harness::Button::Left, harness::kShift);
      win::testing::ForgetDoubleClick();
    }
    ASSERT_EQ(engine::GetSelectionCount(), 3);
    const ObjectId current = engine::GetCurrentObject();
    Choose(engine::kToolArrow);
    engine::EditCurrentConnectorSettings()->clipMode = 0;
    if (fromSelected) {
      Draw({{205, 405}, {450, 800}, {690, 395}});
    } else {
      Draw({{690, 395}, {450, 800}, {205, 405}});
    }
    const std::vector<ObjectId> made = Connectors();
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
      const ObjectId from = fromSelected ? selected[i] : other, to = fromSelected ? other : selected[i];
      EXPECT_EQ(store::GetObjectField(made[i], ObjectField::SourceEnd), static_cast<int32_t>(from)) << i;
      EXPECT_EQ(store::GetObjectField(made[i], ObjectField::DestinationEnd), static_cast<int32_t>(to)) << i;
      const Points route = Route(made[i]);
      ASSERT_EQ(route.size(), 3u) << i;
      EXPECT_NEAR(route[1].first, 450, 2) << "the drawn vertex is shared";
      EXPECT_NEAR(route[1].second, 800, 2);
      // Aimed from the vertex below at the selected box's centre, its end
      // leaves that box through the bottom edge.
      const auto& end = fromSelected ? route.front() : route.back();
      EXPECT_NEAR(end.second, store::FixedCoordToInt(store::GetObjectField(selected[i], ObjectField::CenterY)) + 30, 1);
      EXPECT_NE(engine::GetCurrentObject(), made[i]);
    }
    EXPECT_EQ(engine::GetCurrentObject(), current) << "no connector becomes current";
    store::Undo();
    harness::PumpUntilIdle();
    EXPECT_TRUE(Connectors().empty()) << "the fan-out is one undo step";
    Reset();
  }
}

// A selected group takes part only through the member the connector was
// drawn from; another selected group is passed over.
TEST_F(ConnectorToolProgramTest, AGroupFansOutThroughTheMemberItWasDrawnFrom) {
  const ObjectId group = AddBox(200, 400, 200, 200), member = AddBox(200, 400);
  const ObjectId otherGroup = AddBox(200, 800, 200, 200), otherMember = AddBox(200, 800);
  const ObjectId single = AddBox(500, 800), target = AddBox(800, 400);
  for (auto [g, m] : {std::pair{group, member}, std::pair{otherGroup, otherMember}}) {
    ASSERT_EQ(engine::ContainObjectsInRegion(g, 1, &m), 1);
    store::SetObjectFlags(g, store::ObjectFlag::GROUP, 1);
    store::SetObjectFlags(m, store::ObjectFlag::GROUPMEMBER | store::ObjectFlag::GROUPMEMBER_HIT, 1);
  }
  harness::PumpUntilIdle();
  engine::SetCurrentObject(group, 0);
  engine::AddToSelection(otherGroup);
  engine::AddToSelection(single);
  ASSERT_EQ(engine::GetSelectionCount(), 3);
  Choose(engine::kToolArrow);
  Draw({{205, 405}, {500, 600}, {795, 395}});
  const std::vector<ObjectId> made = Connectors();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(store::GetObjectField(made[0], ObjectField::SourceEnd), static_cast<int32_t>(member));
  EXPECT_EQ(store::GetObjectField(made[1], ObjectField::SourceEnd), static_cast<int32_t>(single));
  for (ObjectId c : made)
    EXPECT_EQ(store::GetObjectField(c, ObjectField::DestinationEnd), static_cast<int32_t>(target));
}

// The rubber lines are drawn by inversion: once the drawing ends, made or
// cancelled, the window shows exactly what a fresh paint shows.
TEST_F(ConnectorToolProgramTest, NoRubberLineIsLeftOnTheWindow) {
  AddBox(200, 200);
  AddBox(600, 200);
  auto painted = [this] {
    std::vector<win::COLORREF> out;
    win::HDC dc = shell::TakePageWindowContext(window);
    for (int v = 150; v < 450; ++v)
      for (int h = 150; h < 650; ++h) out.push_back(win::GetPixel(dc, h, v));
    return out;
  };
  for (End end : {End::None, End::Escape}) {
    SCOPED_TRACE(end == End::None ? "made" : "cancelled");
    Choose(engine::kToolArrow);
    Points path{{210, 205}, {300, 420}, {480, 300}};
    if (end == End::None) path.push_back({590, 195});
    Draw(path, end);
    EXPECT_EQ(Connectors().size(), end == End::None ? 1u : 0u);
    engine::ClearSelection();
    harness::PumpUntilIdle();
    const std::vector<win::COLORREF> left = painted();
    win::InvalidateRect(window, nullptr, 1);
    win::UpdateWindow(window);
    EXPECT_TRUE(left == painted());
    Reset();
  }
}

// Space sets a vertex where the cursor is, as a release there would.
TEST_F(ConnectorToolProgramTest, SpaceSetsAVertexWhereTheCursorIs) {
  const ObjectId a = AddBox(200, 200), b = AddBox(600, 200);
  Choose(engine::kToolArrow);
  engine::EditCurrentConnectorSettings()->clipMode = 0;
  const win::POINT vertex = Screen(400, 400), onB = Screen(590, 195);
  harness::QueueInput([vertex] {
    win::FeedMouse(win::WM_MOUSEMOVE, vertex);
    win::FeedKey(win::WM_KEYDOWN, win::VK_SPACE);
    win::FeedKey(win::WM_KEYUP, win::VK_SPACE);
  });
  harness::QueueInput([onB] {
    win::FeedMouse(win::WM_MOUSEMOVE, onB);
    win::FeedMouse(win::WM_LBUTTONUP, onB);
  });
  win::POINT press = Screen(210, 205);
  win::ScreenToClient(window, &press);
  harness::MouseDown(window, press.x, press.y);
  harness::PumpUntilIdle();
  const std::vector<ObjectId> made = Connectors();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(store::GetObjectField(made[0], ObjectField::SourceEnd), static_cast<int32_t>(a));
  EXPECT_EQ(store::GetObjectField(made[0], ObjectField::DestinationEnd), static_cast<int32_t>(b));
  const Points route = Route(made[0]);
  ASSERT_EQ(route.size(), 3u);
  EXPECT_NEAR(route[1].first, 400, 2);
  EXPECT_NEAR(route[1].second, 400, 2);
}

// The program quits even when the quit arrives in the middle of a drawing.
TEST_F(ConnectorToolProgramTest, AQuitMidDrawingEndsItAndStillQuits) {
  AddBox(200, 200);
  Choose(engine::kToolArrow);
  const win::POINT away = Screen(400, 400);
  harness::QueueInput([away] {
    win::PostQuitMessage(3);
    win::FeedMouse(win::WM_MOUSEMOVE, away);
  });
  win::POINT press = Screen(210, 205);
  win::ScreenToClient(window, &press);
  harness::MouseDown(window, press.x, press.y);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
  EXPECT_EQ(harness::QuitCode(), 3);
  EXPECT_TRUE(Connectors().empty());
  EXPECT_EQ(win::GetCapture(), 0);
}

}  // namespace

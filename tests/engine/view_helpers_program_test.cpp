// Bringing things into sight in the running program: a rectangle scrolled
// into the view by the least amount with a margin of 2 units (the far edge
// first) or centred, objects scrolled into view (not on palette pages), the
// middle of the view where pasted objects go, the caret keys scrolling the
// view, and the network of connectors joined to a connector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/connector_editing.h"
#include "engine/tools.h"
#include "engine/view_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input_feed.h"
#include "shell/frame_window.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/id_lists.h"
#include "store/object_fields.h"
#include "store/page_visibility.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::Rect;

class ViewHelpersProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // A page of 12000 x 12000 units with its top-left corner at (0, 0).
  void MakePageLarge() {
    store::SetObjectField(page, ObjectField::CenterX, store::IntToFixedCoord(6000));
    store::SetObjectField(page, ObjectField::CenterY, store::IntToFixedCoord(6000));
    store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(12000));
    store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(12000));
    shell::UpdatePageScrollBars(window);
    harness::PumpUntilIdle();
  }
  Rect View() {
    win::RECT visible;
    store::GetVisiblePageRect(window, &visible);
    Rect r{};
    shell::ClientRectToPage(shell::TakePageWindowContext(window), &visible, &r);
    return r;
  }
  // Puts the view's top-left corner at the page point.
  void ViewAt(int h, int v) {
    const Rect now = View();
    shell::ScrollPageView(window, static_cast<int16_t>(now.left - h), static_cast<int16_t>(now.top - v), 1);
    harness::PumpUntilIdle();
  }
  // Page units a pixel covers: the most a scroll can miss by.
  int Pixel() {
    win::POINT p[2] = {{0, 0}, {1, 1}};
    win::DPtoLP(shell::TakePageWindowContext(window), p, 2);
    return std::max(1, static_cast<int>(p[1].x - p[0].x));
  }
};

TEST_F(ViewHelpersProgramTest, ARectangleComesIntoViewByTheLeastAmountOrCentred) {
  MakePageLarge();
  ViewAt(1500, 1500);
  const Rect base = View();
  const int w = base.right - base.left, h = base.bottom - base.top, px = Pixel();
  ASSERT_GT(w, 300);
  ASSERT_GT(h, 300);
  enum Edge { kNone, kRight, kLeft, kBottom, kTop, kCentre };
  struct Case {
    const char* name;
    Rect rect;  // top, left, bottom, right
    int16_t centre;
    Edge edge;  // the view edge the rectangle's edge and the margin decide
  } const cases[] = {
      {"already visible", {static_cast<int16_t>(base.top + 50), static_cast<int16_t>(base.left + 50),
                           static_cast<int16_t>(base.top + 90), static_cast<int16_t>(base.left + 90)}, 0, kNone},
      {"beyond the right", {static_cast<int16_t>(base.top + 50), static_cast<int16_t>(base.right + 100),
                            static_cast<int16_t>(base.top + 90), static_cast<int16_t>(base.right + 200)}, 0, kRight},
      {"before the left", {static_cast<int16_t>(base.top + 50), static_cast<int16_t>(base.left - 200),
                           static_cast<int16_t>(base.top + 90), static_cast<int16_t>(base.left - 100)}, 0, kLeft},
      {"below", {static_cast<int16_t>(base.bottom + 100), static_cast<int16_t>(base.left + 50),
                 static_cast<int16_t>(base.bottom + 300), static_cast<int16_t>(base.left + 90)}, 0, kBottom},
      {"above", {static_cast<int16_t>(base.top - 300), static_cast<int16_t>(base.left + 50),
                 static_cast<int16_t>(base.top - 100), static_cast<int16_t>(base.left + 90)}, 0, kTop},
      {"wider than the view: the right edge wins",
       {static_cast<int16_t>(base.top + 50), static_cast<int16_t>(base.left - 100),
        static_cast<int16_t>(base.top + 90), static_cast<int16_t>(base.right + 100)}, 0, kRight},
      {"centred", {static_cast<int16_t>(base.bottom + 400), static_cast<int16_t>(base.right + 400),
                   static_cast<int16_t>(base.bottom + 500), static_cast<int16_t>(base.right + 600)}, 1, kCentre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewAt(1500, 1500);
    ASSERT_EQ(engine::ScrollRectIntoView(&c.rect, c.centre, page), 1);
    harness::PumpUntilIdle();
    const Rect v = View();
    EXPECT_NEAR(v.right - v.left, w, px) << "the view keeps its size";
    const bool across = c.edge == kRight || c.edge == kLeft || c.edge == kCentre;
    const bool down = c.edge == kBottom || c.edge == kTop || c.edge == kCentre;
    if (!across) {
      EXPECT_EQ(v.left, base.left) << "no scroll sideways";
    }
    if (!down) {
      EXPECT_EQ(v.top, base.top) << "no scroll up or down";
    }
    switch (c.edge) {
      case kRight: EXPECT_NEAR(v.right, c.rect.right + 2, px); break;
      case kLeft: EXPECT_NEAR(v.left, c.rect.left - 2, px); break;
      case kBottom: EXPECT_NEAR(v.bottom, c.rect.bottom + 2, px); break;
      case kTop: EXPECT_NEAR(v.top, c.rect.top - 2, px); break;
      case kCentre:
        EXPECT_NEAR((v.left + v.right) / 2, (c.rect.left + c.rect.right) / 2, px);
        EXPECT_NEAR((v.top + v.bottom) / 2, (c.rect.top + c.rect.bottom) / 2, px);
        break;
      case kNone: break;
    }
  }
  // A page without a window has nothing to scroll.
  const Rect r{0, 0, 10, 10};
  EXPECT_EQ(engine::ScrollRectIntoView(&r, 0, 0), 0);
}

TEST_F(ViewHelpersProgramTest, TheViewCentreIsThePagesCentreWhenItLiesOffThePage) {
  MakePageLarge();
  ViewAt(1000, 2000);
  const win::RECT client = harness::ClientRect(window);
  win::POINT middle{static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom / 2)};
  win::DPtoLP(shell::TakePageWindowContext(window), &middle, 1);
  store::Point p{};
  engine::ViewCentrePoint(&p);
  EXPECT_EQ(p.h, middle.x);
  EXPECT_EQ(p.v, middle.y);
  // A page smaller than the window: the view's middle lies beyond it.
  store::SetObjectField(page, ObjectField::CenterX, store::IntToFixedCoord(150));
  store::SetObjectField(page, ObjectField::CenterY, store::IntToFixedCoord(100));
  store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(300));
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(200));
  shell::UpdatePageScrollBars(window);
  ViewAt(0, 0);
  engine::ViewCentrePoint(&p);
  EXPECT_EQ(p.h, 150);
  EXPECT_EQ(p.v, 100);
}

// The caret keys scroll the view when no text is edited; a box made at once
// (Shift with the Box command) beside the page's recent objects, now out of
// sight, is scrolled into view with the margin.
TEST_F(ViewHelpersProgramTest, TheCaretKeysScrollAndAShiftMadeBoxIsBroughtIntoView) {
  MakePageLarge();
  AddBox(300, 300);
  ViewAt(0, 0);
  const Rect start = View();
  harness::PressKey(win::VK_DOWN);
  EXPECT_GT(View().top, start.top) << "Down scrolls the view down";
  EXPECT_EQ(View().left, start.left);
  harness::PressKey(win::VK_RIGHT);
  EXPECT_GT(View().left, start.left) << "Right scrolls the view right";
  for (int i = 0; i < 4; ++i) {
    harness::PressKey(win::VK_NEXT);
    harness::PressKey(win::VK_END);
  }
  const Rect away = View();
  ASSERT_GT(away.left, 600) << "the recent box is out of sight";
  win::FeedKey(win::WM_KEYDOWN, win::VK_SHIFT);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), engine::kToolBox));
  win::FeedKey(win::WM_KEYUP, win::VK_SHIFT);
  harness::PumpUntilIdle();
  const ObjectId box = engine::GetCurrentObject();
  ASSERT_TRUE(store::IsNode(box));
  Rect r{};
  store::GetShapeRect(box, &r);
  const Rect v = View();
  const int px = Pixel();
  EXPECT_GE(r.left, v.left);
  EXPECT_GE(r.top, v.top);
  EXPECT_LE(r.right + 2, v.right + px);
  EXPECT_LE(r.bottom + 2, v.bottom + px);
  EXPECT_LT(v.left, away.left) << "scrolled back toward the box";
}

TEST_F(ViewHelpersProgramTest, ObjectsScrollIntoViewExceptOnAPalettePageAndCentreOnRequest) {
  MakePageLarge();
  const ObjectId box = AddBox(4000, 4000);
  ViewAt(0, 0);
  const Rect before = View();
  const auto flags = static_cast<uint32_t>(store::GetObjectField(page, ObjectField::Flags));
  store::SetObjectField(page, ObjectField::Flags, static_cast<int32_t>(flags | shell::kPageFlagTemplate));
  engine::ScrollToObject(box);
  EXPECT_EQ(View().left, before.left) << "a palette page keeps its view";
  store::SetObjectField(page, ObjectField::Flags, static_cast<int32_t>(flags));
  engine::ScrollToObject(box);
  const int px = Pixel();
  EXPECT_NEAR(View().right, 4050 + 2, px);
  EXPECT_NEAR(View().bottom, 4030 + 2, px);
  engine::CentreObjectInView(box);
  const Rect v = View();
  EXPECT_NEAR((v.left + v.right) / 2, 4000, px);
  EXPECT_NEAR((v.top + v.bottom) / 2, 4000, px);
}

// A network grows through connectors that end on connectors already found;
// one larger than a scratch list is refused.
TEST_F(ViewHelpersProgramTest, AConnectorNetworkCollectsWhatEndsOnIt) {
  const ObjectId a = AddBox(200, 200), b = AddBox(600, 200), c = AddBox(600, 500), d = AddBox(200, 500);
  const ObjectId trunk = engine::testing::ConnectCentres(page, a, b);
  const ObjectId branch = engine::testing::ConnectCentres(page, c, trunk);
  const ObjectId twig = engine::testing::ConnectCentres(page, d, branch);
  const ObjectId apart = engine::testing::ConnectCentres(page, c, d);
  ASSERT_TRUE(trunk && branch && twig && apart);
  std::vector<ObjectId> list(store::kScratchListCapacity);
  int16_t count = 0;
  ASSERT_EQ(engine::CollectConnectorNetwork(trunk, &count, list.data()), 1);
  list.resize(static_cast<size_t>(count));
  EXPECT_EQ(list, (std::vector<ObjectId>{trunk, branch, twig}));
  EXPECT_EQ(engine::CollectConnectorNetwork(a, &count, list.data()), 0) << "a node is no network";
  list.resize(store::kScratchListCapacity);
  for (int i = 0; i < store::kScratchListCapacity; ++i) engine::testing::ConnectCentres(page, d, trunk);
  EXPECT_EQ(engine::CollectConnectorNetwork(trunk, &count, list.data()), 0);
}

}  // namespace

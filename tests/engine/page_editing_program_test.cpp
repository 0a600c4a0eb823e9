// Working on a page as a person does, in the running program: the handles
// of what they click show at the next timer tick, Escape ends a text edit,
// and keys that mean nothing in a text do not land in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hit_testing.h"
#include "engine/object_creation.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"
#include "resources/program_resources.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;

class PageEditingProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // A box clicked and its text opened for typing.
  ObjectId EditNewBox(int16_t w = 100, int16_t h = 60) {
    ObjectId box = AddBox(300, 300, w, h);
    ClickAt({300, 300});
    shell::DispatchCommand(140, 0, 0);  // Turn On Text
    harness::PumpUntilIdle();
    EXPECT_EQ(engine::IsTextEditing(), 1);
    return box;
  }
  // A page point in the window's client pixels.
  win::POINT Client(store::Point p) {
    win::POINT q{p.h, p.v};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  std::vector<store::Point> Handles(ObjectId object) {
    store::Point points[engine::kMaxHandles];
    int16_t n = 0;
    engine::GetObjectHandlePoints(object, points, &n);
    return std::vector<store::Point>(points, points + n);
  }
  std::vector<uint32_t> Pixels() {
    int w = 0, h = 0;
    const uint32_t* p = nullptr;
    EXPECT_TRUE(win::surface::ReadWindowSurface(window, &w, &h, &p));
    width = w;
    return std::vector<uint32_t>(p, p + w * h);
  }
  uint32_t At(const std::vector<uint32_t>& pixels, win::POINT p, int dx, int dy) {
    return pixels[static_cast<size_t>((p.y + dy) * width + p.x + dx)] & 0xFFFFFF;
  }
  // How the marks of an object's handles show against the page without
  // them: "solid" when a mark's centre and border are inverted, "hollow"
  // when only its border is, "none" when nothing is.
  std::string Marks(ObjectId object, const std::vector<uint32_t>& bare) {
    std::vector<uint32_t> now = Pixels();
    const int half = win::GetDeviceCaps(shell::TakePageWindowContext(window), win::LOGPIXELSX) / 20;
    auto inverted = [&](win::POINT c, int dx, int dy) {
      return At(now, c, dx, dy) == (~At(bare, c, dx, dy) & 0xFFFFFF);
    };
    std::string seen;
    for (store::Point h : Handles(object)) {
      win::POINT c = Client(h);
      const bool border = inverted(c, -half, 0) || inverted(c, -half + 1, 0);
      const bool centre = inverted(c, 1, 1);
      const std::string kind = border ? (centre ? "solid" : "hollow") : (centre ? "centre only" : "none");
      if (seen.empty()) seen = kind;
      else if (seen != kind) return "mixed";
    }
    return seen;
  }
  void ClickAt(store::Point p, int modifiers = 0) {
    win::POINT c = Client(p);
    harness::Click(window, c.x, c.y, harness::Button::Left, modifiers);
  }
  std::string TextOf(ObjectId object) {
    store::BlockHandle block = engine::GetTextBlock(object);
    if (!block) return "";
    store::BlockHandle text = engine::GetTextBuffer(block);
    int16_t n = engine::GetTextBlockField(block, engine::TextBlockField::Length);
    return std::string(static_cast<const char*>(store::GetHandleData(text)), static_cast<size_t>(n));
  }

  int width = 0;
};

TEST_F(PageEditingProgramTest, TheHandlesOfWhatIsClickedShowAtTheNextTick) {
  ObjectId a = AddBox(300, 300), b = AddBox(600, 300);
  const std::vector<uint32_t> bare = Pixels();
  ClickAt({300, 300});
  EXPECT_EQ(engine::GetCurrentObject(), a);
  EXPECT_EQ(Marks(a, bare), "none");  // not before the tick
  harness::StepClock(340);
  EXPECT_EQ(Marks(a, bare), "solid");
  harness::StepClock(1000);  // later ticks leave them shown
  EXPECT_EQ(Marks(a, bare), "solid");

  // A press on a handle finds it, to start its drag.
  int16_t index = -1;
  EXPECT_NE(engine::FindSelectionHandle(Handles(a)[4], &index, 1), 0);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(engine::FindSelectionHandle({300, 300}, &index, 1), 0);
  // The pointer over a handle shows the handle cursor, and away from it not.
  const win::HCURSOR handleCursor = win::LoadCursor(resources::ProgramInstance(), "dotpick_cur");
  ASSERT_NE(handleCursor, 0);
  win::POINT over = Client(Handles(a)[4]);
  harness::MouseMove(window, over.x, over.y);
  EXPECT_EQ(win::GetCursor(), handleCursor);
  win::POINT inside = Client({300, 300});
  harness::MouseMove(window, inside.x, inside.y);
  EXPECT_NE(win::GetCursor(), handleCursor);

  // Shift-click adds the other box: it becomes current with solid marks,
  // the first one's turn hollow.
  ClickAt({300, 600}, harness::kShift);
  harness::StepClock(340);
  EXPECT_EQ(engine::GetSelectionCount(), 2);
  EXPECT_EQ(Marks(b, bare), "solid");
  EXPECT_EQ(Marks(a, bare), "hollow");

  // Empty space clears them; the rubber band around both shows them again.
  ClickAt({500, 100});
  harness::StepClock(340);
  EXPECT_EQ(engine::GetSelectionCount(), 0);
  EXPECT_EQ(Marks(a, bare), "none");
  EXPECT_EQ(Marks(b, bare), "none");
  win::POINT from = Client({200, 200}), to = Client({400, 700});
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::StepClock(340);
  EXPECT_EQ(engine::GetSelectionCount(), 2);
  const std::string marks[2] = {Marks(a, bare), Marks(b, bare)};
  EXPECT_EQ(marks[engine::GetCurrentObject() == a ? 0 : 1], "solid");
  EXPECT_EQ(marks[engine::GetCurrentObject() == a ? 1 : 0], "hollow");
}

TEST_F(PageEditingProgramTest, NoMarksWhileATextIsEdited) {
  ObjectId a = EditNewBox();
  harness::StepClock(1000);
  EXPECT_EQ(engine::AreSelectionMarksShown(), 0);
  EXPECT_EQ(engine::AreSelectionMarksEnabled(), 0);
  harness::PressKey(win::VK_ESCAPE);
  harness::StepClock(340);
  EXPECT_EQ(engine::GetCurrentObject(), a);
  EXPECT_EQ(engine::AreSelectionMarksShown(), 1);
}

TEST_F(PageEditingProgramTest, EscapeEndsTheTextEditAndLeavesTheTextAsTyped) {
  ObjectId a = EditNewBox();
  harness::Type("Plan");
  harness::PressKey(win::VK_ESCAPE);
  EXPECT_EQ(engine::IsTextEditing(), 0);
  EXPECT_EQ(engine::IsTextMode(), 0);
  EXPECT_EQ(shell::GetCurrentTool(), 0);
  EXPECT_EQ(engine::GetCurrentObject(), a);
  EXPECT_EQ(TextOf(a), "Plan");
  // The box keeps its handles once the edit is over.
  harness::StepClock(340);
  EXPECT_EQ(engine::AreSelectionMarksShown(), 1);
}

TEST_F(PageEditingProgramTest, OnlyTheControlCharactersWithAMeaningGoIntoAText) {
  ObjectId a = EditNewBox();
  struct Case {
    unsigned char character;
    const char* expected;  // the text after "a", the character, "b"
  } const cases[] = {
      {27, "ab"},      {1, "ab"},       {10, "ab"},     {127, "ab"},
      {9, "a\tb"},     {13, "a\rb"},    {'x', "axb"},   {0xAB, "a\xAB" "b"},
  };
  for (const Case& c : cases) {
    store::BlockHandle block = engine::GetTextBlock(a);
    engine::SetTextBlockSelection(0, engine::GetTextBlockField(block, engine::TextBlockField::Length), block);
    for (unsigned char ch : {static_cast<unsigned char>('a'), c.character, static_cast<unsigned char>('b')}) {
      win::SendMessage(window, win::WM_CHAR, ch, 1);
      harness::PumpUntilIdle();
    }
    EXPECT_EQ(TextOf(a), c.expected) << "character " << int(c.character);
  }
}

}  // namespace

namespace {

TEST_F(PageEditingProgramTest, ABoxKeepsItsOutlineWhileItsTextIsEdited) {
  ObjectId a = EditNewBox(400, 200);
  harness::Type("Outline");
  win::UpdateWindow(window);
  harness::StepClock(340);
  std::vector<uint32_t> now = Pixels();
  // The middles of the four sides.
  std::vector<store::Point> handles = Handles(a);
  // The right and bottom edges are drawn one pixel in.
  const struct {
    int handle, dx, dy;
  } sides[] = {{1, 0, 0}, {3, -1, 0}, {5, 0, -1}, {7, 0, 0}};
  for (const auto& side : sides) {
    win::POINT c = Client(handles[static_cast<size_t>(side.handle)]);
    EXPECT_EQ(At(now, c, side.dx, side.dy), 0x000000u) << "side handle " << side.handle;
  }
}

}  // namespace

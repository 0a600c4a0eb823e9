// Bring To Front and Send To Back in the running program: the selected
// objects move to the end or the start of their list (drawn last or first),
// each command one undo step; an object already in place stays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/regions.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;
using List = std::vector<ObjectId>;

class StackingProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
    a = AddBox(200, 200);
    b = AddBox(240, 230);
    c = AddBox(280, 260);
  }
  void Run(const List& selection, win::UINT command) {
    engine::ReplaceSelection(selection.data(), static_cast<int16_t>(selection.size()));
    harness::StepClock(340);  // the menu state catches up on the timer
    ASSERT_TRUE(harness::ChooseMenu(Frame(), command));
    harness::PumpUntilIdle();
  }
  ObjectId a = 0, b = 0, c = 0;
};

TEST_F(StackingProgramTest, FrontAndBackReorderTheListInOneUndoStep) {
  struct Case {
    const char* what;
    List selection;
    win::UINT command;
    List after;
  } cases[] = {
      {"the first to the front", {a}, 174, {b, c, a}},
      {"the last to the back", {c}, 175, {c, a, b}},
      {"two to the front, in selection order", {a, b}, 174, {c, a, b}},
      {"two to the back", {b, c}, 175, {c, b, a}},
  };
  for (const Case& k : cases) {
    Run(k.selection, k.command);
    EXPECT_EQ(Nodes(), k.after) << k.what;
    ASSERT_TRUE(store::Undo()) << k.what;
    EXPECT_EQ(Nodes(), (List{a, b, c})) << k.what << ": one undo step";
  }
}

TEST_F(StackingProgramTest, AnObjectAlreadyInPlaceStaysAndLeavesNoUndoStep) {
  Run({b}, 174);  // a step to undo that is not the one tested
  ASSERT_EQ(Nodes(), (List{a, c, b}));
  Run({a}, 175);
  EXPECT_EQ(Nodes(), (List{a, c, b}));
  Run({b}, 174);
  EXPECT_EQ(Nodes(), (List{a, c, b}));
  ASSERT_TRUE(store::Undo());
  EXPECT_EQ(Nodes(), (List{a, b, c})) << "the first command's step is still the last";
}

TEST_F(StackingProgramTest, ConnectorsAndRegionsMoveWithinTheirOwnList) {
  const ObjectId ab = engine::testing::ConnectCentres(page, a, b), bc = engine::testing::ConnectCentres(page, b, c);
  ASSERT_TRUE(ab && bc);
  Run({ab, c}, 175);
  EXPECT_EQ(Connectors(), (List{ab, bc}));
  EXPECT_EQ(Nodes(), (List{c, a, b}));
  Run({ab}, 174);
  EXPECT_EQ(Connectors(), (List{bc, ab}));
  const ObjectId r1 = AddBox(200, 200, 20, 10), r2 = AddBox(210, 205, 20, 10);
  ASSERT_TRUE(engine::MakeRegion(r1, a) && engine::MakeRegion(r2, a));
  Run({r1}, 174);
  EXPECT_EQ(Children(store::GetFirstChild(a)), (List{r2, r1}));
  EXPECT_EQ(Nodes(), (List{c, a, b}));
}


// What the window shows: where two filled boxes overlap, the later one in
// the list is seen.
TEST_F(StackingProgramTest, TheLaterBoxInTheListIsDrawnOnTop) {
  store::SetObjectField(a, store::ObjectField::Fill, 1);
  store::SetObjectField(a, store::ObjectField::Color, 0x00070008);
  store::SetObjectField(b, store::ObjectField::Fill, 1);
  store::SetObjectField(b, store::ObjectField::Color, 0x000C0008);
  engine::InvalidateObject(a);
  engine::InvalidateObject(b);
  harness::PumpUntilIdle();
  auto pixel = [this](int h, int v) { return win::GetPixel(shell::TakePageWindowContext(window), h, v); };
  const win::COLORREF ofA = pixel(160, 180), ofB = pixel(280, 250);
  ASSERT_NE(ofA, ofB);
  EXPECT_EQ(pixel(220, 215), ofB);
  Run({b}, 175);
  EXPECT_EQ(pixel(220, 215), ofA) << "sent to the back, b is under a";
  Run({b}, 174);
  EXPECT_EQ(pixel(220, 215), ofB);
}

}  // namespace

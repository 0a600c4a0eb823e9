// The menus in the running program: the frame timer brings the enabled
// states up to date with the document, and the frame's WM_INITMENUPOPUP
// applies them as a popup opens.
#include "tests/shell/startup_test_support.h"

#include "engine/selection_state.h"
#include "shell/diagram_changed.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "store/object_table.h"

namespace {

class MenuProgramTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    engine::MakePageCurrent(0, -1);
    startup_test::ProgramTest::TearDown();
  }
};

TEST_F(MenuProgramTest, TheFrameTimerKeepsTheMenusInStepWithTheDocument) {
  StartAndRun();
  ASSERT_TRUE(Frame());
  ASSERT_EQ(shell::SetMenuBar(shell::kIdef0MenuBar), 1);
  EXPECT_EQ(win::GetMenu(Frame()), shell::GetFrameMenu());
  harness::StepClock(400);
  win::HMENU bar = shell::GetFrameMenu();
  // No page: Edit is grayed, File opens with Close and Save grayed.
  EXPECT_TRUE(win::GetMenuState(bar, 1, win::MF_BYPOSITION) & win::MF_GRAYED);
  EXPECT_FALSE(win::GetMenuState(bar, 0, win::MF_BYPOSITION) & win::MF_GRAYED);
  EXPECT_FALSE(harness::ChooseMenu(Frame(), 103));
  EXPECT_FALSE(harness::MenuEnabled(bar, 104));

  // A page becomes current and the document changes: the next tick
  // enables what depends on them.
  store::ObjectId page = store::NewObjectId();
  store::SetObjectField(page, store::ObjectField::Kind, store::ObjectKind::Page);
  store::SetObjectField(page, store::ObjectField::Zoom, 400);
  engine::MakePageCurrent(page, -1);
  shell::SetDiagramChanged(1);
  harness::StepClock(400);
  EXPECT_FALSE(win::GetMenuState(bar, 1, win::MF_BYPOSITION) & win::MF_GRAYED);
  EXPECT_EQ(shell::IsCommandEnabled(103), 1);
  EXPECT_EQ(shell::IsCommandEnabled(104), 1);
  EXPECT_EQ(shell::IsCommandEnabled(198), 0);  // Enlarge at 400 %
  win::HMENU view = win::GetSubMenu(bar, 6);
  win::SendMessage(Frame(), win::WM_INITMENUPOPUP, static_cast<win::WPARAM>(view), win::MAKELPARAM(6, 0));
  EXPECT_FALSE(harness::MenuEnabled(view, 198));
  EXPECT_TRUE(harness::MenuEnabled(view, 199));
  shell::SetDiagramChanged(0);
}

}  // namespace

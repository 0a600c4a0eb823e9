// Menu bars swapped by page mode, the Window popup kept across swaps, the
// popup layout kept in step with inserted and removed popups and items,
// with and without a maximised page window in front of the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/program_resources.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"
#include "shell/menu_tables.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Tests the menu bar code on a bare MDI frame, so that bars, popups and pages can be set up one at
// a time. SetUp loads the command and layout tables and hands over the frame's menu; a test then
// picks a bar with SetMenuBar and, where pages matter, calls MakeClient so that the client lists
// its pages in that bar's Window popup. Layout positions don't count the system menu that a
// maximised page puts in front of the bar, so reads of the real bar add 1 in that case. FrameProc
// makes the opposite correction when a popup opens.
HWND g_client = 0;

LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  // The high word is set for a system menu, which has no row in the layout and is left to the
  // default procedure.
  if (m == WM_INITMENUPOPUP && !HIWORD(static_cast<DWORD>(lp))) {
    bool maximised = false;
    shell::GetActivePageWindowOfFrame(&maximised);
    // With a maximised page, Edit is reported at position 2 but recorded at 1, so the place of the
    // system menu is taken off.
    shell::InitMenuPopup(static_cast<HMENU>(wp),
                         static_cast<int16_t>(LOWORD(static_cast<DWORD>(lp)) - (maximised ? 1 : 0)));
    return 0;
  }
  return DefFrameProc(hwnd, g_client, m, wp, lp);
}

LRESULT PageProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProc(hwnd, m, wp, lp); }

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = resources::InstallProgramResources();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.lpszClassName = "Quorvel";
    // The window is created without a menu of its own and so gets this one from its class.
    wc.lpszMenuName = MAKEINTRESOURCE(256);
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpfnWndProc = PageProc;
    wc.lpszClassName = "Page";
    wc.lpszMenuName = nullptr;
    ASSERT_NE(RegisterClass(&wc), 0);
    shell::ResetMenuBarState();
    shell::ResetMenuState();
    // Both tables must be loaded before a popup opens or a bar is swapped, since InitMenuPopup and
    // SetMenuBar work from them.
    ASSERT_EQ(shell::LoadCommandStateTable(), 1);
    ASSERT_EQ(shell::LoadPopupLayoutTable(), 1);
    frame = CreateWindow("Quorvel", "Quorvel", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                         0, 0, instance, nullptr);
    ASSERT_TRUE(frame);
    shell::SetFrameMenu(GetMenu(frame));
    ShowWindow(frame, SW_SHOW);
  }
  void TearDown() override {
    shell::FreeCommandStateTable();
    shell::FreePopupLayoutTable();
    shell::ResetMenuBarState();
    // The window belongs to this test's session, so the next test must not pass messages on to it.
    g_client = 0;
  }
  // The MDI client, with the Window popup of the present bar (none while
  // the menu set is 0).
  void MakeClient() {
    int16_t position = -1;
    HMENU windowMenu = 0;
    // Call this after SetMenuBar: the client is given the Window popup of the bar present at that
    // moment. If no position is found, the client starts without a page list.
    if (shell::GetPopupPosition(shell::kPopupWindow, &position))
      windowMenu = GetSubMenu(shell::GetFrameMenu(), position);
    CLIENTCREATESTRUCT ccs{windowMenu, 1};
    RECT c = harness::ClientRect(frame);
    g_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                            c.right, c.bottom, frame, 0, 0, &ccs);
    ASSERT_TRUE(g_client);
  }
  HWND NewPage(const char* title) {
    MDICREATESTRUCT mcs{"Page", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, 0, 0};
    return static_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, PtrToLParam(&mcs)));
  }
  // Takes a place on the real bar, so the caller adds 1 while a page is maximised.
  std::string BarTitle(int position) {
    return harness::MenuText(shell::GetFrameMenu(), static_cast<UINT>(position), MF_BYPOSITION);
  }
  // As a member, the session exists before SetUp and outlasts TearDown, so every window call is
  // made within it.
  harness::Session session;
  HWND frame = 0;
};

TEST_F(MenuBarTest, TablesHoldEveryTrackedCommandAndTheLayout) {
  EXPECT_EQ(shell::CountTrackedCommands(), 215);
  // Untracked commands are always enabled, whatever is asked.
  EXPECT_EQ(shell::SetCommandEnabled(265, 0), 0);
  EXPECT_EQ(shell::IsCommandEnabled(265), 1);
  EXPECT_EQ(shell::SetCommandEnabled(10762, 0), 1);
  EXPECT_EQ(shell::IsCommandEnabled(10762), 0);
  EXPECT_EQ(shell::PopupLayoutRows().size(), 42u);
  ASSERT_NE(shell::FindPopupRow(10000, shell::kPopupCheckSpelling), nullptr);
  // Item positions count from 1, so 12 is the item at index 11. Zero is kept for popups that sit
  // on the bar itself.
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->itemPosition, 12);
  EXPECT_EQ(shell::FindPopupRow(10500, shell::kPopupCheckSpelling)->itemPosition, 11);
}

TEST_F(MenuBarTest, EveryRecordedPopupSitsWhereTheLayoutSays) {
  // The cascading rows name the item that holds the cascade.
  struct Case { uint16_t set; uint16_t popup; const char* title; };
  const Case cases[] = {
      {256, 600, "&File"}, {256, 607, "&Window"}, {10000, 701, "&Glossary"},
      {10000, 702, "&Dictionary"}, {10000, 608, "&Help"}, {10000, 620, "Chec&k Spelling"},
      {10000, 609, "&Align"}, {10000, 621, "S&pread"}, {10000, 622, "&Same Size"},
      {10200, 603, "&Modify"}, {10500, 620, "Chec&k Spelling"}, {10500, 622, "&Same Size"},
      {10500, 607, "&Window"}};
  for (const Case& c : cases) {
    ASSERT_EQ(shell::SetMenuBar(c.set), 1);
    const shell::PopupLayoutRow* row = shell::FindPopupRow(c.set, c.popup);
    ASSERT_NE(row, nullptr);
    HMENU bar = shell::GetFrameMenu();
    if (row->itemPosition == 0) {
      EXPECT_EQ(BarTitle(row->position), c.title) << c.set << "/" << c.popup;
    } else {
      // For a cascade, position names the popup that holds it and itemPosition the item within
      // that popup, less 1 for calls by position.
      HMENU parent = GetSubMenu(bar, row->position);
      EXPECT_TRUE(GetSubMenu(parent, row->itemPosition - 1)) << c.set << "/" << c.popup;
      EXPECT_EQ(harness::MenuText(parent, row->itemPosition - 1u, MF_BYPOSITION), c.title);
    }
  }
  // An unknown set is refused and leaves the last bar in place, here 10500 from the final case.
  EXPECT_EQ(shell::SetMenuBar(4321), 0);
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10500);
}

TEST_F(MenuBarTest, SwapsKeepTheWindowPopupWithItsPageList) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  MakeClient();
  HMENU windowMenu = GetSubMenu(shell::GetFrameMenu(), 8);
  ASSERT_TRUE(windowMenu);
  NewPage("A-0");
  NewPage("A-1");
  auto items = harness::MenuItems(windowMenu);
  // The client numbers its pages from 1 in the order they were made, so the second page has the
  // mnemonic 2.
  ASSERT_EQ(items.back(), "&2 A-1");

  for (uint16_t set : {uint16_t{256}, uint16_t{10500}, uint16_t{10200}}) {
    ASSERT_EQ(shell::SetMenuBar(set), 1);
    int16_t position = -1;
    ASSERT_EQ(shell::GetPopupPosition(shell::kPopupWindow, &position), 1);
    // Compares handles and not titles: the same popup has to move from bar to bar, because the
    // client keeps adding pages to the one it was given.
    EXPECT_EQ(GetSubMenu(shell::GetFrameMenu(), position), windowMenu) << set;
    EXPECT_EQ(BarTitle(position), "&Window");
    // Only one Window popup: the bar's own one was deleted.
    int windows = 0;
    for (int i = 0; i < GetMenuItemCount(shell::GetFrameMenu()); ++i)
      if (BarTitle(i) == "&Window") ++windows;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(harness::MenuItems(windowMenu), items);
  }
  // A third page still lands in the kept popup.
  NewPage("A-2");
  EXPECT_EQ(harness::MenuItems(windowMenu).back(), "&3 A-2");
}

TEST_F(MenuBarTest, SwapWhileMaximisedKeepsThePageMaximised) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  MakeClient();
  HMENU windowMenu = GetSubMenu(shell::GetFrameMenu(), 8);
  HWND page = NewPage("A-0");
  ShowWindow(page, SW_SHOWMAXIMIZED);
  bool maximised = false;
  ASSERT_EQ(shell::GetActivePageWindowOfFrame(&maximised), page);
  ASSERT_TRUE(maximised);
  ASSERT_EQ(shell::SetMenuBar(10500), 1);
  EXPECT_TRUE(IsZoomed(page));
  HMENU bar = shell::GetFrameMenu();
  // The system menu stays in front after the swap, so Window, at position 6 in this set, is found
  // at 7.
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(page, FALSE));
  EXPECT_EQ(GetSubMenu(bar, 6 + 1), windowMenu);
  EXPECT_EQ(harness::MenuItems(windowMenu).back(), "&1 A-0");
}

TEST_F(MenuBarTest, InsertedPopupsMoveTheLaterPositions) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  MakeClient();
  HWND page = NewPage("A-0");
  ShowWindow(page, SW_SHOWMAXIMIZED);
  // Before Help (0): recorded without the system-menu place.
  ASSERT_EQ(shell::InsertPopupMenu(10500, 0), 1);
  int16_t position = -1;
  ASSERT_EQ(shell::GetPopupPosition(10500, &position), 1);
  // Help was at 9 and moves to 10. On the real bar both are one further, behind the page's system
  // menu.
  EXPECT_EQ(position, 9);
  EXPECT_EQ(BarTitle(9 + 1), "&File");  // the inserted bar's first popup
  EXPECT_EQ(BarTitle(10 + 1), "&Help");
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupHelp, &position), 1);
  EXPECT_EQ(position, 10);
  uint16_t popup = 0;
  EXPECT_EQ(shell::GetPopupAtPosition(9, &popup), 1);
  EXPECT_EQ(popup, 10500);
  // Before Create: Create and everything after it move, cascades too.
  ASSERT_EQ(shell::InsertPopupMenu(256, shell::kPopupCreate), 1);
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupCreate, &position), 1);
  EXPECT_EQ(position, 3);
  // Align is a cascade inside a popup after Create, so its row moves from 4 to 5. Check Spelling
  // hangs under Edit at 1, before Create, and keeps its place.
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupAlign)->position, 5);
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->position, 1);
  // At the end: before the restore button of the maximised page.
  ASSERT_EQ(shell::InsertPopupMenu(10200, -1), 1);
  ASSERT_EQ(shell::GetPopupPosition(10200, &position), 1);
  // Ten popups and two inserted ones fill positions 0 to 11, so the new one is recorded at 12.
  EXPECT_EQ(position, 12);
  EXPECT_EQ(BarTitle(12 + 1), "&File");
  EXPECT_EQ(shell::InsertPopupMenu(4321, 0), 0);

  // Removing takes the positions back.
  EXPECT_EQ(shell::RemovePopupMenu(256), 1);
  // The row went with the first removal, so there is nothing left to find and the bar isn't
  // touched.
  EXPECT_EQ(shell::RemovePopupMenu(256), 0);
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupCreate, &position), 1);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(BarTitle(2 + 1), "&Create");
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupAlign)->position, 4);
  // The popup inserted before Help is still there, so the position is looked up and not assumed to
  // be 9 again.
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupHelp, &position), 1);
  EXPECT_EQ(BarTitle(position + 1), "&Help");
}

TEST_F(MenuBarTest, AFreshBarForgetsThePopupsInsertedIntoTheLastOne) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  ASSERT_EQ(shell::InsertPopupMenu(10500, shell::kPopupGlossary), 1);
  int16_t position = -1;
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupGlossary, &position), 1);
  EXPECT_EQ(position, 4);
  // Reloading the bar (as a page-mode change does) gives a bar without the
  // inserted popup; removing it then must not take Glossary away.
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  ASSERT_EQ(shell::GetPopupPosition(shell::kPopupGlossary, &position), 1);
  EXPECT_EQ(position, 3);
  // A row left over from the old bar would still name position 3, and removing by it would delete
  // Glossary.
  EXPECT_EQ(shell::RemovePopupMenu(10500), 0);
  EXPECT_EQ(BarTitle(3), "&Glossary");
  EXPECT_EQ(GetMenuItemCount(shell::GetFrameMenu()), 10);
  ASSERT_EQ(shell::InsertPopupMenu(10500, shell::kPopupGlossary), 1);
  EXPECT_EQ(BarTitle(3), "&File");
  EXPECT_EQ(BarTitle(4), "&Glossary");
}

TEST_F(MenuBarTest, ItemsInsertedOrDeletedBeforeACascadeKeepItsStateInStep) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  HMENU edit = GetSubMenu(shell::GetFrameMenu(), 1);
  // Check Spelling grayed: opening Edit grays the cascade's item, not its
  // neighbours.
  ASSERT_EQ(shell::SetPopupEnabled(shell::kPopupCheckSpelling, 0), 1);
  shell::InitMenuPopup(edit, 1);
  // The flag is tested as a bit because an item with a submenu also returns its item count in the
  // high byte.
  EXPECT_TRUE(GetMenuState(edit, 11, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(edit, 10, MF_BYPOSITION) & MF_GRAYED);  // Delete Page

  // An item deleted before the cascade.
  ASSERT_NE(shell::DeleteMenuItem(123), 0);  // Copy
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->itemPosition, 11);
  // Enabling the cascade and opening Edit clears the old gray first, so the gray found afterwards
  // must have been set at the new index 10.
  ASSERT_EQ(shell::SetPopupEnabled(shell::kPopupCheckSpelling, 1), 1);
  shell::InitMenuPopup(edit, 1);
  ASSERT_EQ(shell::SetPopupEnabled(shell::kPopupCheckSpelling, 0), 1);
  shell::InitMenuPopup(edit, 1);
  EXPECT_EQ(harness::MenuText(edit, 10, MF_BYPOSITION), "Chec&k Spelling");
  EXPECT_TRUE(GetMenuState(edit, 10, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(edit, 9, MF_BYPOSITION) & MF_GRAYED);

  // An item added before an item ahead of the cascade, and one after it.
  ASSERT_EQ(shell::AddMenuItem(900, "Extra", shell::kPopupEdit, 120), 1);
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->itemPosition, 12);
  // With 0 as the item to insert before, the new one goes to the end of the popup, behind the
  // cascade, whose position stays 12.
  ASSERT_EQ(shell::AddMenuItem(901, "Tail", shell::kPopupEdit, 0), 1);
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->itemPosition, 12);
  uint16_t id = 0;
  EXPECT_EQ(shell::GetMenuItemIdAt(1, 0, &id), 1);
  EXPECT_EQ(id, 900);
  // A cascade has no command id, so the lookup fails even though the place exists.
  EXPECT_EQ(shell::GetMenuItemIdAt(1, 11, &id), 0);  // the cascade
  int16_t bar = -1, item = -1;
  EXPECT_EQ(shell::GetMenuPosition(901, &bar, &item), 1);
  EXPECT_EQ(bar, 1);
  // The item position counts from 1 here, so the last item's equals the item count, while the bar
  // position counts from 0.
  EXPECT_EQ(item, GetMenuItemCount(edit));
  // Moving an item takes its text along.
  shell::MoveMenuItem(900, shell::kPopupHelp, 0);
  EXPECT_EQ(shell::FindPopupRow(10000, shell::kPopupCheckSpelling)->itemPosition, 11);
  EXPECT_EQ(harness::MenuItems(GetSubMenu(shell::GetFrameMenu(), 9)).back(), "Extra");
}

TEST_F(MenuBarTest, PopupTitlesGrayWithTheirRowAndItemsOpenWithTheirState) {
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  HMENU bar = shell::GetFrameMenu();
  ASSERT_EQ(shell::SetPopupEnabled(shell::kPopupView, 0), 1);
  EXPECT_TRUE(shell::PopupsChanged());
  // A popup on the bar is grayed at once, unlike a cascade's item, which changes when the popup
  // holding it opens.
  EXPECT_TRUE(GetMenuState(bar, 6, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupView), 0);
  shell::SetPopupTitle(shell::kPopupView, "&Look");
  EXPECT_EQ(BarTitle(6), "&Look");
  // Changing the title must carry the gray over, since the new text is set on an item that is
  // already disabled.
  EXPECT_TRUE(GetMenuState(bar, 6, MF_BYPOSITION) & MF_GRAYED);
  // A popup the bar lacks: accepted, nothing recorded.
  EXPECT_EQ(shell::SetPopupEnabled(4444, 0), 1);
  EXPECT_EQ(shell::IsPopupEnabled(4444), 1);
  // A swap to the same set enables its rows again.
  ASSERT_EQ(shell::SetMenuBar(10000), 1);
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupView), 1);

  // Items open with the table's states; checks and states by command.
  shell::SetCommandEnabled(198, 0);
  // Choosing from the menu opens the popup first, and that is when FrameProc has the table's state
  // applied to the item.
  EXPECT_FALSE(harness::ChooseMenu(frame, 198));
  shell::SetCommandEnabled(198, 1);
  EXPECT_TRUE(harness::ChooseMenu(frame, 198));
  EXPECT_EQ(shell::SetMenuItemState(198, shell::kMenuStateDisable | shell::kMenuStateCheck), 1);
  EXPECT_EQ(shell::IsCommandEnabled(198), 0);
  EXPECT_EQ(shell::IsMenuItemChecked(198), 1);
  // Command 265 isn't tracked, so it can't be disabled. The whole request is refused and the check
  // is not set either, while a check alone is accepted below.
  EXPECT_EQ(shell::SetMenuItemState(265, shell::kMenuStateDisable | shell::kMenuStateCheck), 0);
  EXPECT_EQ(shell::IsMenuItemChecked(265), 0);
  EXPECT_EQ(shell::SetMenuItemState(265, shell::kMenuStateCheck), 1);
  EXPECT_EQ(shell::IsMenuItemChecked(265), 1);
}

TEST_F(MenuBarTest, FileItemsFollowEmbedding) {
  ASSERT_EQ(shell::SetMenuBar(256), 1);
  HMENU bar = shell::GetFrameMenu();
  shell::SetFileMenuForEmbedding("Report.doc", 1);
  EXPECT_EQ(harness::MenuText(bar, 104), "&Update Report.doc\x08Shift+F12");
  // The literal is split because a hexadecimal escape takes in all hex digits after it, so the F
  // of F12 would become part of the character. The S of Shift ends the escape by itself.
  EXPECT_EQ(harness::MenuText(bar, 105), "Save Copy &As...\x08" "F12");
  EXPECT_EQ(harness::MenuText(bar, 108), "E&xit && Return to Report.doc\x08" "Alt+F4");
  std::string longName(200, 'n');
  shell::SetFileMenuForEmbedding(longName.c_str(), 1);
  // Uncut, the text would have 8 + 200 + 1 + 9 = 218 characters; it is limited to 130.
  EXPECT_EQ(harness::MenuText(bar, 104).size(), 130u);
  // Leaving embedding restores the plain texts, so no name is needed.
  shell::SetFileMenuForEmbedding(nullptr, 0);
  EXPECT_EQ(harness::MenuText(bar, 104), "&Save\x08" "Ctrl+S");
  EXPECT_EQ(harness::MenuText(bar, 105), "Save &As...\x08" "F12");
  EXPECT_EQ(harness::MenuText(bar, 108), "E&xit\x08" "Alt+F4");
}

}  // namespace

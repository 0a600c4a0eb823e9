// Menus from their text resources, the item calls, choosing commands, and
// accelerator translation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/user/resource_text.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Builds a menu and an accelerator table from resource text and checks their structure, the calls
// that change items, and the commands they produce. SetUp registers the texts with a module before
// it makes the class and the window, since the class names menu 256 and the window gets its menu
// from there. FrameProc logs popup openings and commands, marking those that came from an
// accelerator, and the tests compare that log. The last test calls the two text parsers directly,
// without a window.
const char kMenu[] = R"(MENU 256
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&New\tCtrl+N", 101
    MENUITEM "&Open...", 102, GRAYED
    MENUITEM SEPARATOR
    POPUP "&Recent"
    BEGIN
      MENUITEM "One", 150, CHECKED
    END
    MENUITEM "E&xit", 108
  END
  POPUP "&Window"
  BEGIN
    MENUITEM "&Tile", 209
  END
END
)";

// Entries with VIRTKEY match a key together with its exact modifiers. Quoted entries without it
// match the typed character, where "^Z" means the control character.
const char kAccels[] = R"(ACCELERATORS testAccs
BEGIN
  "N", 101, VIRTKEY, CONTROL
  VK_DELETE, 120, VIRTKEY, SHIFT
  "^Z", 121
  "q", 122
  "O", 102, VIRTKEY, CONTROL
END
)";

std::vector<std::string> g_log;

LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITMENUPOPUP: g_log.push_back("initpopup " + std::to_string(LOWORD(lp))); return 0;
    case WM_COMMAND:
      // For a command the high word of lParam is 1 when an accelerator sent it and 0 when a menu
      // did.
      g_log.push_back("command " + std::to_string(wp) + (HIWORD(lp) == 1 ? " accel" : ""));
      return 0;
    default: return DefWindowProc(hwnd, m, wp, lp);
  }
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    instance = RegisterModule("MENUTEST", "menutest");
    // Static, so the table stays valid after SetUp returns. The sizes leave out each text's
    // terminating null.
    static const DataResource data[] = {
        {RT_MENU, MAKEINTRESOURCE(256), kMenu, sizeof kMenu - 1},
        {RT_ACCELERATOR, "testAccs", kAccels, sizeof kAccels - 1},
    };
    AddModuleResources(instance, ResourceTable{nullptr, 0, data, 2});
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    // The window is created with a menu argument of 0, so it takes this class menu.
    wc.lpszMenuName = MAKEINTRESOURCE(256);
    wc.lpszClassName = "MenuFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    frame = CreateWindow("MenuFrame", "f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                         instance, nullptr);
    ASSERT_TRUE(frame);
  }
  harness::Session session;
  HINSTANCE instance = 0;
  HWND frame = 0;
};

TEST_F(MenuTest, ResourceMenuHasItsStructureAndStates) {
  HMENU bar = GetMenu(frame);
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  // A popup has no command number of its own and reports 0xFFFF, while the separator below reports
  // 0.
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFF);
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(harness::MenuItems(file),
            (std::vector<std::string>{"&New\tCtrl+N", "&Open...", "-", "&Recent", "E&xit"}));
  EXPECT_EQ(GetMenuItemID(file, 2), 0);
  // Looking up by command searches the submenus as well, so the bar is enough to reach an item of
  // the File popup.
  EXPECT_FALSE(harness::MenuEnabled(bar, 102));
  EXPECT_TRUE(harness::MenuChecked(bar, 150));  // found inside the nested popup
  EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION) >> 8, 1);  // a popup: its item count
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), 0xFFFF);
  // The client area leaves room for the menu bar.
  RECT c = harness::ClientRect(frame);
  // The frame takes 4 at the top and 4 at the bottom, caption and menu bar 19 and 18 between them,
  // which leaves 255.
  EXPECT_EQ(c.bottom, 300 - 4 - 4 - 19 - 18);
}

TEST_F(MenuTest, ItemCallsReturnPreviousStatesAndKeepPositions) {
  HMENU bar = GetMenu(frame);
  HMENU file = GetSubMenu(bar, 0);
  // The state before the change is returned, here the GRAYED from the resource text; an unknown
  // command gives -1.
  EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 999, MF_BYCOMMAND), -1);
  // A popup inserted at the front moves every other one right.
  HMENU extra = CreatePopupMenu();
  AppendMenu(extra, MF_STRING, 300, "X");
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP, extra, "&Extra");
  EXPECT_EQ(GetSubMenu(bar, 1), file);
  // Removing detaches without destroying; deleting destroys.
  EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(extra));
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  ModifyMenu(bar, 101, MF_BYCOMMAND | MF_STRING, 101, "&Neu");
  EXPECT_EQ(harness::MenuText(bar, 101), "&Neu");
  DeleteMenu(bar, 150, MF_BYCOMMAND);
  // Recent is at position 3 of File. It loses its only item but stays in place as an empty popup.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 0);
  AppendMenu(bar, MF_POPUP, extra, "&Extra");
  // With File at 0 and Window at 1, the popup just appended is at 2. Deleting its item destroys
  // the popup too, unlike RemoveMenu above.
  DeleteMenu(bar, 2, MF_BYPOSITION);
  EXPECT_FALSE(IsMenu(extra));
}

TEST_F(MenuTest, ChoosingSendsInitPopupThenCommandAndRefusesGrayed) {
  EXPECT_TRUE(harness::ChooseMenu(frame, 150));
  // The numbers are positions within the parent: File is 0 on the bar and Recent is 3 in File, and
  // the outer popup opens first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"initpopup 0", "initpopup 3", "command 150"}));
  g_log.clear();
  EXPECT_FALSE(harness::ChooseMenu(frame, 102));
  // The popup still opens and is announced; the grayed item only stops the command.
  EXPECT_EQ(g_log, (std::vector<std::string>{"initpopup 0"}));
}

TEST_F(MenuTest, AcceleratorsMatchKeysAndModifiersExactly) {
  HACCEL accel = LoadAccelerators(instance, "TESTACCS");  // names ignore case
  ASSERT_TRUE(accel);
  SetFocus(frame);
  // The accelerator table must see each message first. A character entry such as "q" does not
  // match the key press, so TranslateMessage turns that into WM_CHAR, which matches on a later
  // pass through the same step.
  harness::SetLoopStep([&](MSG& msg) {
    if (!TranslateAccelerator(frame, accel, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  });
  // A null expected text means that no command may arrive. Control+Shift+N fails because Shift is
  // one modifier too many, and Shift+Q because it types "Q" and not "q".
  struct Case {
    int vk;
    int modifiers;
    const char* expected;
  } cases[] = {
      {'N', harness::kControl, "command 101 accel"},
      {VK_DELETE, harness::kShift, "command 120 accel"},
      {'Z', harness::kControl, "command 121 accel"},  // "^Z": the control character
      {'Q', 0, "command 122 accel"},                 // "q": the typed character
      {'N', harness::kControl | harness::kShift, nullptr},
      {VK_DELETE, 0, nullptr},
      {'Q', harness::kShift, nullptr},
      {'O', harness::kControl, nullptr},  // its menu item is grayed
  };
  for (const auto& c : cases) {
    g_log.clear();
    harness::PressKey(c.vk, c.modifiers);
    bool sawCommand = false;
    for (const auto& e : g_log) {
      // Other entries, such as popup announcements or plain keys, are no part of the comparison.
      if (e.rfind("command", 0) != 0) continue;
      sawCommand = true;
      if (c.expected) {
        EXPECT_EQ(e, c.expected);
      }
    }
    EXPECT_EQ(sawCommand, c.expected != nullptr) << "key " << c.vk << " modifiers " << c.modifiers;
  }
}

TEST(MenuText, MalformedTextsAreRefusedWithAReason) {
  std::vector<detail::MenuTemplateItem> items;
  std::string error;
  EXPECT_FALSE(detail::ParseMenuTemplate("MENU 1 BEGIN POPUP \"&File\" BEGIN MENUITEM \"x\" END END", &items, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
  // Here the closing END is missing.
  EXPECT_FALSE(detail::ParseMenuTemplate("MENU 1 BEGIN MENUITEM \"x\", 1", &items, &error));
  std::vector<ACCEL> accels;
  // A quoted key is one character, or a caret and one character, so two letters are refused; so is
  // an unknown key name below.
  EXPECT_FALSE(detail::ParseAcceleratorTable("BEGIN \"NN\", 1 END", &accels, &error));
  EXPECT_FALSE(detail::ParseAcceleratorTable("BEGIN VK_NOPE, 1 END", &accels, &error));
  EXPECT_TRUE(detail::ParseAcceleratorTable("BEGIN \"a\", 1, ALT END", &accels, &error));
  ASSERT_EQ(accels.size(), 1u);
  EXPECT_EQ(accels[0].fFlags, FALT);
}

}  // namespace

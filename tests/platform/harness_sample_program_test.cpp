// A small MDI program run headless end to end through the harness: a frame
// with a menu bar, an accelerator table and an MDI client; page windows
// made from the menu; a modal settings dialog with every control kind,
// answered by the test; the main loop's translations; exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/window_surface.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// These ids appear again as plain numbers in the menu and accelerator texts below, so a change has
// to be made in both places.
constexpr UINT kNew = 101, kSettings = 102, kExit = 108, kTile = 209, kCascade = 210;
// GetSubMenu counts popups from zero, so this has to follow the order of the popups in kMenu.
constexpr int kWindowPopup = 1;

// In a raw string "\t" stays a backslash and a letter, as in a resource script; turning it into a
// tab is left to whatever reads the resource.
const char kMenu[] = R"(MENU 256
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&New\tCtrl+N", 101
    MENUITEM "&Settings...\tCtrl+S", 102
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 108
  END
  POPUP "&Window"
  BEGIN
    MENUITEM "&Tile", 209
    MENUITEM "&Cascade", 210
  END
END
)";

// VIRTKEY matches the key itself rather than a typed character, so Ctrl+N works whatever the shift
// state of the letter would be.
const char kAccels[] = R"(ACCELERATORS sampleAccs
BEGIN
  "N", 101, VIRTKEY, CONTROL
  "S", 102, VIRTKEY, CONTROL
END
)";

// The order of the controls is also the tab order, so the edit field, the first tab stop, gets the
// focus when the dialog opens. WS_GROUP on 14 starts the radio group that 15 belongs to.
// SettingsProc addresses the controls by these literal ids.
const char kSettingsDialog[] = R"(DIALOG 300 20, 20, 200, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Settings"
FONT 8, "Helv"
BEGIN
  LTEXT "&Title:", -1, 5, 7, 30, 10
  EDITTEXT 10, 40, 5, 100, 12, ES_AUTOHSCROLL
  LISTBOX 11, 5, 20, 80, 40, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
  COMBOBOX 12, 90, 20, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP
  AUTOCHECKBOX "&Grid", 13, 90, 40, 60, 10
  AUTORADIOBUTTON "&Small", 14, 90, 52, 60, 10, WS_GROUP | WS_TABSTOP
  AUTORADIOBUTTON "&Large", 15, 90, 62, 60, 10
  GROUPBOX "Size", -1, 88, 48, 70, 28
  SCROLLBAR 16, 5, 80, 80, 10
  CTEXT "", 17, 5, 95, 80, 10
  DEFPUSHBUTTON "OK", IDOK, 5, 130, 40, 14
  PUSHBUTTON "Cancel", IDCANCEL, 50, 130, 40, 14
END
)";

// The dialog loads from this and writes back on OK. shape and colour are zero-based positions in
// the list box and the combo box, and zoom runs from 1 to 10 like the scroll bar.
struct Settings {
  std::string title = "Untitled";
  int shape = 1;
  int colour = 0;
  bool grid = false;
  bool large = false;
  int zoom = 5;
} g_settings;

// Window procedures are plain functions, so the program's state lives in globals. g_client is
// filled during the frame's WM_CREATE, before CreateWindowEx has returned a value for g_frame.
HINSTANCE g_instance;
HWND g_frame, g_client;
HACCEL g_accel;
int g_pages = 0;
int g_pagePaints = 0;

// TRUE means the message was handled; FALSE leaves it to the dialog's default handling. The
// settings stay untouched until OK, so Cancel has nothing to undo.
BOOL SettingsProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITDIALOG:
      SetDlgItemText(dlg, 10, g_settings.title.c_str());
      for (const char* s : {"Box", "Circle", "Line"}) SendDlgItemMessage(dlg, 11, LB_ADDSTRING, 0, PtrToLParam(s));
      SendDlgItemMessage(dlg, 11, LB_SETCURSEL, static_cast<WPARAM>(g_settings.shape), 0);
      for (const char* s : {"Black", "Red"}) SendDlgItemMessage(dlg, 12, CB_ADDSTRING, 0, PtrToLParam(s));
      SendDlgItemMessage(dlg, 12, CB_SETCURSEL, static_cast<WPARAM>(g_settings.colour), 0);
      CheckDlgButton(dlg, 13, g_settings.grid);
      CheckRadioButton(dlg, 14, 15, g_settings.large ? 15 : 14);
      // The range comes before the position, because a position outside the current range is
      // clamped to it.
      SetScrollRange(GetDlgItem(dlg, 16), SB_CTL, 1, 10, FALSE);
      SetScrollPos(GetDlgItem(dlg, 16), SB_CTL, g_settings.zoom, FALSE);
      SetDlgItemInt(dlg, 17, static_cast<UINT>(g_settings.zoom), FALSE);
      return TRUE;
    case WM_HSCROLL: {
      // The control's handle travels in the high word of lParam, with the position in the low
      // word.
      HWND bar = HIWORD(static_cast<DWORD>(lp));
      int pos = GetScrollPos(bar, SB_CTL);
      if (wp == SB_LINEDOWN) pos++;
      if (wp == SB_LINEUP) pos--;
      SetScrollPos(bar, SB_CTL, pos, TRUE);
      // The label shows the position read back from the bar, not the computed one: one step right
      // from 10 computes 11, but the bar stays at 10.
      SetDlgItemInt(dlg, 17, static_cast<UINT>(GetScrollPos(bar, SB_CTL)), FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK) {
        char text[64];
        GetDlgItemText(dlg, 10, text, sizeof text);
        g_settings.title = text;
        g_settings.shape = static_cast<int>(SendDlgItemMessage(dlg, 11, LB_GETCURSEL, 0, 0));
        g_settings.colour = static_cast<int>(SendDlgItemMessage(dlg, 12, CB_GETCURSEL, 0, 0));
        g_settings.grid = IsDlgButtonChecked(dlg, 13) != 0;
        g_settings.large = IsDlgButtonChecked(dlg, 15) != 0;
        BOOL ok;
        // The zoom is read from the label, not from the scroll bar, so the WM_HSCROLL case must
        // keep the two in step.
        g_settings.zoom = static_cast<int>(GetDlgItemInt(dlg, 17, &ok, FALSE));
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (wp == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// Paints a black box at a fixed place, which the test later looks up by pixel. BeginPaint also
// validates the window; without it WM_PAINT would keep coming. Everything else must reach
// DefMDIChildProc, which does the MDI work such as activation.
LRESULT PageProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r{10, 10, 40, 30};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ++g_pagePaints;
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefMDIChildProc(hwnd, m, wp, lp);
}

LRESULT SampleFrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: {
      // The client lists its pages in the Window popup and numbers them from 1, well below the
      // menu's own ids, which start at 101.
      CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), kWindowPopup), 1};
      RECT r;
      GetClientRect(hwnd, &r);
      g_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                              r.bottom, hwnd, 0, g_instance, &ccs);
      // Returning -1 from WM_CREATE makes the creation of the frame fail.
      return g_client ? 0 : -1;
    }
    case WM_COMMAND:
      switch (wp) {
        case kNew: {
          std::string title = "Page " + std::to_string(++g_pages);
          MDICREATESTRUCT mcs{"SamplePage", title.c_str(), g_instance, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
          // SendMessage returns only after the page is made, so the local title and structure live
          // long enough.
          SendMessage(g_client, WM_MDICREATE, 0, PtrToLParam(&mcs));
          return 0;
        }
        case kSettings:
          // This runs its own message loop and returns after EndDialog, so g_settings is up to
          // date once the command has been handled.
          DialogBox(g_instance, MAKEINTRESOURCE(300), hwnd, SettingsProc);
          return 0;
        case kTile: SendMessage(g_client, WM_MDITILE, 0, 0); return 0;
        case kCascade: SendMessage(g_client, WM_MDICASCADE, 0, 0); return 0;
        case kExit: DestroyWindow(hwnd); return 0;
        default: break;
      }
      break;
    case WM_INITMENUPOPUP:
      // The high word of lParam is set for the system menu, which is skipped. The item's state is
      // refreshed each time a popup opens, so Tile becomes available after the first page.
      if (!HIWORD(lp)) EnableMenuItem(static_cast<HMENU>(wp), kTile, MF_BYCOMMAND | (g_pages ? MF_ENABLED : MF_GRAYED));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(7);
      return 0;
    default: break;
  }
  // Unhandled commands must get here too: DefFrameProc acts on the page entries of the Window
  // menu.
  return DefFrameProc(hwnd, g_client, m, wp, lp);
}

// The program's main loop body.
void LoopStep(MSG& msg) {
  // MDI keys such as Ctrl+F4 are tried first, then the program's own accelerators. A message taken
  // by either must not be dispatched as well, or the key would act twice.
  if (g_client && TranslateMDISysAccel(g_client, &msg)) return;
  if (g_frame && TranslateAccelerator(g_frame, g_accel, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

TEST(SampleProgram, RunsHeadlessEndToEnd) {
  harness::Session session;
  // The globals are reset so that a repeated run in the same process starts from the same state.
  g_settings = Settings{};
  g_pages = 0;
  g_pagePaints = 0;
  g_instance = RegisterModule("SAMPLE", "sample");
  // Each size leaves out the string's terminating zero. The 3 passed with the table below is the
  // number of these entries.
  static const DataResource data[] = {
      {RT_MENU, MAKEINTRESOURCE(256), kMenu, sizeof kMenu - 1},
      {RT_ACCELERATOR, "sampleAccs", kAccels, sizeof kAccels - 1},
      {RT_DIALOG, MAKEINTRESOURCE(300), kSettingsDialog, sizeof kSettingsDialog - 1},
  };
  AddModuleResources(g_instance, ResourceTable{nullptr, 0, data, 3});
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SampleFrameProc;
  wc.hInstance = g_instance;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszMenuName = MAKEINTRESOURCE(256);
  wc.lpszClassName = "Sample";
  ASSERT_NE(RegisterClass(&wc), 0);
  // The same structure serves for the second class, so fields not set again, such as hInstance,
  // carry over.
  wc.style = CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = PageProc;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "SamplePage";
  ASSERT_NE(RegisterClass(&wc), 0);
  g_accel = LoadAccelerators(g_instance, "sampleAccs");
  ASSERT_TRUE(g_accel);
  g_frame = CreateWindowEx(WS_EX_ACCEPTFILES, "Sample", "Sample", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, 0, 0, g_instance, nullptr);
  ASSERT_TRUE(g_frame);
  ShowWindow(g_frame, SW_SHOWMAXIMIZED);
  // Set before the first pump, so that the harness passes messages through the program's own
  // accelerator handling.
  harness::SetLoopStep(LoopStep);
  harness::PumpUntilIdle();

  // Tile is grayed while there is no page.
  EXPECT_FALSE(harness::ChooseMenu(g_frame, kTile));
  // Two pages: one from the menu, one from the accelerator.
  EXPECT_TRUE(harness::ChooseMenu(g_frame, kNew));
  harness::PressKey('N', harness::kControl);
  ASSERT_EQ(g_pages, 2);
  // WM_MDIGETACTIVE returns the page in the low word; the high word tells whether it is maximized.
  HWND active = LOWORD(static_cast<DWORD>(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
  EXPECT_EQ(harness::Text(active), "Page 2");
  EXPECT_GE(g_pagePaints, 2);
  EXPECT_TRUE(harness::ChooseMenu(g_frame, kTile));
  HMENU windowMenu = GetSubMenu(GetMenu(g_frame), kWindowPopup);
  EXPECT_EQ(harness::MenuItems(windowMenu).back(), "&2 Page 2");

  // The settings dialog, opened by its accelerator and answered like a
  // person would: typing, picking, clicking, scrolling.
  harness::AnswerDialog(MAKEINTRESOURCE(300), [](HWND dlg) {
    EXPECT_EQ(harness::ItemText(dlg, 10), "Untitled");
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
    harness::Type("Plan");  // replaces the selected text
    harness::SelectListItem(dlg, 11, 2);
    harness::PickComboItem(dlg, 12, 1);
    harness::PressKey('G', harness::kAlt);  // the check box by its mnemonic
    harness::ClickButton(dlg, 15);
    SetFocus(GetDlgItem(dlg, 16));
    harness::PressKey(VK_RIGHT);
    harness::PressKey(VK_RIGHT);
    // Zoom starts at 5 and each right arrow adds one.
    EXPECT_EQ(harness::ItemText(dlg, 17), "7");
    harness::PressKey(VK_RETURN);  // the default button
  });
  harness::PressKey('S', harness::kControl);
  EXPECT_EQ(g_settings.title, "Plan");
  EXPECT_EQ(g_settings.shape, 2);
  EXPECT_EQ(g_settings.colour, 1);
  EXPECT_TRUE(g_settings.grid);
  EXPECT_TRUE(g_settings.large);
  EXPECT_EQ(g_settings.zoom, 7);
  // A modal dialog disables its owner while it is up, so the frame must be enabled again
  // afterwards.
  EXPECT_TRUE(IsWindowEnabled(g_frame));

  // The page's pixels are in its surface.
  std::string png = (std::filesystem::temp_directory_path() / "quorvel-sample-page.png").string();
  EXPECT_TRUE(harness::SaveSurface(active, png));
  int w = 0, h = 0;
  const uint32_t* pixels = nullptr;
  ASSERT_TRUE(surface::ReadWindowSurface(active, &w, &h, &pixels));
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 20);
  // Pixels are stored row by row, so (x, y) is at y * w + x, and the mask drops the top byte. (15,
  // 15) lies inside the box of 10..40 by 10..30, (5, 5) outside it.
  EXPECT_EQ(pixels[15 * w + 15] & 0xFFFFFF, 0x000000u);  // the black box
  EXPECT_EQ(pixels[5 * w + 5] & 0xFFFFFF, 0xFFFFFFu);    // the window colour
  std::remove(png.c_str());

  // Ctrl+F4 closes the active page; Exit ends the program.
  harness::PressKey(VK_F4, harness::kControl);
  EXPECT_FALSE(IsWindow(active));
  EXPECT_TRUE(harness::ChooseMenu(g_frame, kExit));
  EXPECT_FALSE(IsWindow(g_frame));
  EXPECT_TRUE(harness::QuitSeen());
  // 7 is the value the frame posts from WM_DESTROY, so it shows that the exit went that way.
  EXPECT_EQ(harness::QuitCode(), 7);
}

}  // namespace

// The host shows the window model with Qt widgets on the offscreen
// platform: an MDI program's frame, menus and pages; controls that follow
// the model both ways; a modal dialog; a screenshot; the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/host/host.h"
#include "platform/host/host_testing.h"
#include "platform/shell/shellapi.h"
#include "tests/harness/harness.h"
#include "tests/platform/host_test_support.h"

using namespace win;
namespace ht = win::host::testing;

namespace {

// The tests build a small MDI program from a menu script, a dialog script and window procedures,
// then check it from both ends: through the window API and through the widgets the host makes for
// it. Input put into a widget travels as messages to FrameProc, PageProc or ControlsProc, which
// record what happened in globals that the fixture resets before each test. Commands chosen in a
// Qt menu are posted, so a test has to pump messages before it looks at their result. The last
// test starts this same program again under a virtual X server to run one of the fixture's tests
// there.
constexpr UINT kNew = 101, kExit = 108, kTile = 209;

// The order of the popups matters as well as the ids: File is position 0 and Window position 1,
// and both FrameProc and the tests address them by position. The ids must agree with kNew, kExit
// and kTile.
const char kMenu[] = R"(MENU 256
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&New\tCtrl+N", 101
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 108
  END
  POPUP "&Window"
  BEGIN
    MENUITEM "&Tile", 209
  END
END
)";

// Positions here are in dialog units, so the tests compare widgets with the placement the model
// computed and not with these numbers. The list box has no sort style, so its items stay in the
// order they are added.
const char kDialog[] = R"(DIALOG 400 10, 10, 180, 110
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Controls"
FONT 8, "Helv"
BEGIN
  LTEXT "&Name:", -1, 5, 7, 30, 10
  EDITTEXT 10, 40, 5, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP
  LISTBOX 11, 5, 20, 80, 50, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP
  AUTOCHECKBOX "&Grid", 13, 90, 24, 60, 10, WS_TABSTOP
  GROUPBOX "Size", 14, 88, 40, 70, 28
  CONTROL "", 15, "STATIC", SS_BLACKFRAME, 150, 5, 20, 12
  CONTROL "", 16, "STATIC", SS_GRAYRECT, 150, 20, 20, 12
  DEFPUSHBUTTON "OK", 1, 5, 90, 40, 14, WS_TABSTOP
  PUSHBUTTON "Cancel", 2, 50, 90, 40, 14, WS_TABSTOP
END
)";

HINSTANCE g_instance;
// Set while the frame handles WM_CREATE, and used afterwards by FrameProc and the tests to reach
// the pages.
HWND g_client;
// Counts pages ever made, not pages open: it numbers the titles and decides whether Tile is
// enabled, and closing a page does not lower it.
int g_pages;
std::vector<std::pair<int, int>> g_notes;  // control id, notification

// Paints one black block on the class background. Right and bottom edges are exclusive, so the
// block covers x 10 to 39 and y 10 to 29: a test finds black at (20, 20) and the white background
// at (5, 5).
LRESULT PageProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r{10, 10, 40, 30};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefMDIChildProc(hwnd, m, wp, lp);
}

LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: {
      // The Window popup is where the client lists its pages, with ids counted from 1. Those ids
      // must stay below the menu's own, which begin at 101.
      CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 1), 1};
      RECT r;
      GetClientRect(hwnd, &r);
      g_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                              r.bottom, hwnd, 0, g_instance, &ccs);
      return 0;
    }
    case WM_COMMAND:
      if (wp == kNew) {
        // The title is a local string and the structure holds only a pointer to it. That works
        // because SendMessage returns after the page is made; a posted message would find the
        // string gone.
        std::string title = "Page " + std::to_string(++g_pages);
        MDICREATESTRUCT mcs{"HostPage", title.c_str(), g_instance, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
        SendMessage(g_client, WM_MDICREATE, 0, PtrToLParam(&mcs));
        return 0;
      }
      if (wp == kTile) {
        SendMessage(g_client, WM_MDITILE, 0, 0);
        return 0;
      }
      if (wp == kExit) {
        DestroyWindow(hwnd);
        return 0;
      }
      // Other commands must go on to DefFrameProc, which handles the page entries of the Window
      // menu.
      break;
    case WM_INITMENUPOPUP:
      // A nonzero high word marks the system menu, which is left alone. The same call is made for
      // the File popup, where it finds no Tile item and changes nothing.
      if (!HIWORD(lp))
        EnableMenuItem(static_cast<HMENU>(wp), kTile, MF_BYCOMMAND | (g_pages ? MF_ENABLED : MF_GRAYED));
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefFrameProc(hwnd, g_client, m, wp, lp);
}

BOOL ControlsProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_INITDIALOG) return TRUE;
  if (m == WM_COMMAND) {
    // The control id is the whole of wParam and the notification code is the high word of lParam.
    // A procedure that took the code from wParam would record the wrong pairs.
    g_notes.push_back({static_cast<int>(wp), HIWORD(static_cast<DWORD>(lp))});
    // The id doubles as the dialog's result, so pressing OK makes DialogBox return IDOK.
    if (wp == IDOK || wp == IDCANCEL) EndDialog(dlg, static_cast<int>(wp));
    return TRUE;
  }
  return FALSE;
}

// Looks through everything recorded since g_notes was last cleared and removes nothing, so a test
// that wants to know about one action clears the list before it.
bool Noted(int id, int code) {
  for (auto& n : g_notes)
    if (n.first == id && n.second == code) return true;
  return false;
}

class Host : public testing::Test {
 protected:
  void SetUp() override {
    if (!host::StartHost()) GTEST_SKIP() << "a Qt application without widgets came first";
    g_pages = 0;
    g_notes.clear();
    g_instance = RegisterModule("HOSTTEST", "hosttest");
    // The sizes leave out the terminating zero of each script, and the 2 passed below is the
    // number of entries: a resource added here needs that count raised.
    static const DataResource data[] = {
        {RT_MENU, MAKEINTRESOURCE(256), kMenu, sizeof kMenu - 1},
        {RT_DIALOG, MAKEINTRESOURCE(400), kDialog, sizeof kDialog - 1},
    };
    AddModuleResources(g_instance, ResourceTable{nullptr, 0, data, 2});
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = g_instance;
    // A system colour stands in for a brush as its index plus one, because zero would mean no
    // background brush.
    wc.hbrBackground = COLOR_APPWORKSPACE + 1;
    wc.lpszMenuName = MAKEINTRESOURCE(256);
    wc.lpszClassName = "HostFrame";
    RegisterClass(&wc);
    // The structure is reused for the page class, so a field not set again here keeps the frame's
    // value. The menu is cleared for that reason: a child window has none.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = PageProc;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = "HostPage";
    RegisterClass(&wc);
  }
  // Runs after a skipped SetUp too, so StopHost is also called when StartHost returned false.
  void TearDown() override { host::StopHost(); }

  // Pumps the program's messages first and Qt's events second, so the widgets are up to date when
  // a test looks at them. The extended style is what lets the frame take dropped files.
  HWND MakeFrame() {
    HWND frame = CreateWindowEx(WS_EX_ACCEPTFILES, "HostFrame", "Host Sample", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                20, 20, 640, 480, 0, 0, g_instance, nullptr);
    ShowWindow(frame, SW_SHOWNORMAL);
    harness::PumpUntilIdle();
    ht::ProcessEvents();
    return frame;
  }

  // As a member it is made before SetUp and destroyed after TearDown, so it outlives the running
  // host.
  harness::Session session_;
};

TEST_F(Host, ShowsTheMdiProgramWithItsMenusAndPages) {
  HWND frame = MakeFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(ht::WidgetKind(frame), "frame");
  EXPECT_TRUE(ht::WidgetVisible(frame));
  EXPECT_EQ(ht::WidgetText(frame), "Host Sample");
  RECT client = harness::ClientRect(frame);
  RECT shown = ht::WidgetGeometry(frame);
  EXPECT_EQ(shown.right, client.right);
  EXPECT_EQ(shown.bottom, client.bottom);
  EXPECT_EQ(ht::WidgetKind(g_client), "surface");

  // The menu bar from the menu model; popups filled after WM_INITMENUPOPUP.
  EXPECT_EQ(ht::MenuBarTitles(frame), (std::vector<std::string>{"&File", "&Window"}));
  EXPECT_EQ(ht::OpenMenuBarPopup(frame, 0), (std::vector<std::string>{"&New\tCtrl+N", "-", "E&xit"}));
  // Opening the popup sends WM_INITMENUPOPUP, and with no page yet FrameProc greys Tile. The later
  // opening, with two pages, enables it.
  ht::OpenMenuBarPopup(frame, 1);
  EXPECT_FALSE(ht::PopupItemEnabled(frame, 1, kTile));

  // Choosing New in the Qt menu posts WM_COMMAND: two pages.
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 0, kNew));
  harness::PumpUntilIdle();
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 0, kNew));
  harness::PumpUntilIdle();
  ASSERT_EQ(g_pages, 2);
  std::vector<std::string> windowMenu = ht::OpenMenuBarPopup(frame, 1);
  EXPECT_TRUE(ht::PopupItemEnabled(frame, 1, kTile));
  ASSERT_GE(windowMenu.size(), 3u);
  EXPECT_EQ(windowMenu.back(), "&2 Page 2");
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 1, kTile));
  harness::PumpUntilIdle();
  ht::ProcessEvents();

  // Each page sits exactly where the model placed it, and shows its paint.
  HWND page = LOWORD(static_cast<DWORD>(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
  ASSERT_TRUE(page);
  EXPECT_EQ(ht::WidgetKind(page), "surface");
  for (HWND child : harness::Children(g_client)) {
    if (harness::ClassName(child) != "HostPage") continue;
    RECT model = harness::PlacementInParent(child);
    RECT widget = ht::WidgetGeometry(child);
    EXPECT_EQ(widget.left, model.left);
    EXPECT_EQ(widget.top, model.top);
    EXPECT_EQ(widget.right, model.right);
    EXPECT_EQ(widget.bottom, model.bottom);
  }
  EXPECT_EQ(ht::ScreenPixel(page, 20, 20), 0x000000u);
  EXPECT_EQ(ht::ScreenPixel(page, 5, 5), 0xFFFFFFu);

  // Feedback drawn outside painting shows at once, and goes when drawn
  // again.
  HDC dc = GetDC(page);
  // R2_NOT inverts what is on the screen whatever the pen's colour: the white at (70, 60) turns
  // black, and the same line drawn a second time turns it white again. The line lies below the
  // black block, so the two do not mix.
  SetROP2(dc, R2_NOT);
  MoveTo(dc, 50, 60);
  LineTo(dc, 90, 60);
  ReleaseDC(page, dc);
  EXPECT_EQ(ht::ScreenPixel(page, 70, 60), 0x000000u);
  dc = GetDC(page);
  SetROP2(dc, R2_NOT);
  MoveTo(dc, 50, 60);
  LineTo(dc, 90, 60);
  ReleaseDC(page, dc);
  EXPECT_EQ(ht::ScreenPixel(page, 70, 60), 0xFFFFFFu);

  // A menu changed by the program is rebuilt.
  HMENU extra = CreatePopupMenu();
  AppendMenu(extra, MF_STRING, 500, "&Spread");
  // The right-alignment mark of menu scripts (0x08) puts the rest in the
  // shortcut column, as a tab does; in the bar it is not shown.
  AppendMenu(extra, MF_STRING, 501, "Turn On &Text\bF2");
  AppendMenu(extra, MF_STRING, 502, "&Zoom\tCtrl+Z");
  AppendMenu(GetMenu(frame), MF_POPUP, extra, "\b&Tools");
  DrawMenuBar(frame);
  EXPECT_EQ(ht::MenuBarTitles(frame).back(), "&Tools");
  EXPECT_EQ(ht::OpenMenuBarPopup(frame, 2),
            (std::vector<std::string>{"&Spread", "Turn On &Text\tF2", "&Zoom\tCtrl+Z"}));
  // A cascade of eight or more items shows as the cascade, not as the
  // separator its item count's bit would read as.
  HMENU cascade = CreatePopupMenu();
  // A popup's state carries its item count in the high byte: 14 items give 0xE00, which contains
  // the separator bit 0x800. Fewer than eight items would not set that bit and would not test the
  // case.
  for (UINT i = 0; i < 14; ++i) AppendMenu(cascade, MF_STRING, 600 + i, "Item");
  AppendMenu(extra, MF_POPUP, cascade, "&Align");
  EXPECT_EQ(ht::OpenMenuBarPopup(frame, 2).back(), "&Align");

  // A screenshot of the frame as PNG.
  std::filesystem::path png = std::filesystem::path(getenv("QUORVEL_WINDIR")) / "frame.png";
  ASSERT_TRUE(ht::SaveScreenshot(frame, png.string()));
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file starts with one non-text byte followed by these three letters, hence the step over
  // the first. The zeroed buffer makes an empty file fail here.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  // A page closed goes from the screen; Exit ends the program.
  SendMessage(g_client, WM_MDIDESTROY, page, 0);
  EXPECT_FALSE(ht::HasWidget(page));
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 0, kExit));
  harness::PumpUntilIdle();
  EXPECT_FALSE(ht::HasWidget(frame));
}

TEST_F(Host, ControlsFollowTheModelBothWays) {
  HWND frame = MakeFrame();
  HWND dlg = CreateDialog(g_instance, MAKEINTRESOURCE(400), frame, ControlsProc);
  ASSERT_TRUE(dlg);
  harness::PumpUntilIdle();
  HWND edit = GetDlgItem(dlg, 10), list = GetDlgItem(dlg, 11), check = GetDlgItem(dlg, 13);
  EXPECT_EQ(ht::WidgetKind(dlg), "frame");
  EXPECT_EQ(ht::WidgetKind(edit), "edit");
  EXPECT_EQ(ht::WidgetKind(list), "listbox");
  EXPECT_EQ(ht::WidgetKind(check), "checkbox");
  EXPECT_EQ(ht::WidgetKind(GetDlgItem(dlg, 14)), "groupbox");
  EXPECT_EQ(ht::WidgetKind(GetDlgItem(dlg, IDOK)), "button");
  EXPECT_EQ(ht::WidgetText(GetDlgItem(dlg, IDOK)), "OK");
  // Static frames and rectangles in the system colours their styles name.
  auto rgb = [](COLORREF c) { return static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
  HWND blackFrame = GetDlgItem(dlg, 15), grayRect = GetDlgItem(dlg, 16);
  EXPECT_EQ(ht::WidgetKind(blackFrame), "staticframe");
  // The first point lies on the left edge of the frame and the next one inside it, which shows
  // that only the outline is drawn.
  EXPECT_EQ(ht::ScreenPixel(blackFrame, 0, 5), rgb(GetSysColor(COLOR_WINDOWFRAME)));
  EXPECT_NE(ht::ScreenPixel(blackFrame, 10, 5), rgb(GetSysColor(COLOR_WINDOWFRAME)));
  EXPECT_EQ(ht::ScreenPixel(grayRect, 10, 5), rgb(GetSysColor(COLOR_BACKGROUND)));
  RECT model = harness::PlacementInParent(edit), widget = ht::WidgetGeometry(edit);
  EXPECT_EQ(widget.left, model.left);
  EXPECT_EQ(widget.top, model.top);
  EXPECT_EQ(widget.right - widget.left, model.right - model.left);

  // The program's messages show in the widgets.
  SetDlgItemText(dlg, 10, "Activity");
  // The range is packed into lParam, start in the low word and end in the high word, end
  // exclusive: 2 to 5 selects "tiv" in "Activity".
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 5));
  EXPECT_EQ(ht::WidgetText(edit), "Activity");
  int start = 0, end = 0;
  ht::WidgetSelection(edit, &start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  for (const char* s : {"Box", "Circle", "Line"}) SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(s));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(ht::WidgetListItems(list), (std::vector<std::string>{"Box", "Circle", "Line"}));
  EXPECT_EQ(ht::WidgetListRow(list), 1);
  CheckDlgButton(dlg, 13, 1);
  EXPECT_EQ(ht::WidgetChecked(check), 1);
  SendMessage(list, LB_DELETESTRING, 0, 0);
  EXPECT_EQ(ht::WidgetListItems(list), (std::vector<std::string>{"Circle", "Line"}));
  // The program's own changes echo no notification.
  EXPECT_FALSE(Noted(11, LBN_SELCHANGE));

  // A person's typing, clicking and picking reach the model.
  SetFocus(edit);
  // Puts an empty selection after the eight letters of "Activity". With 2 to 5 still selected,
  // typing would replace "tiv" instead of adding to the end.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(8, 8));
  // Drops what the program's own changes above may have recorded, so the notes checked below come
  // from the typing and clicking.
  g_notes.clear();
  ht::TypeIntoWidget(edit, "Box");
  harness::PumpUntilIdle();
  EXPECT_EQ(harness::Text(edit), "ActivityBox");
  EXPECT_EQ(ht::WidgetText(edit), "ActivityBox");
  EXPECT_TRUE(Noted(10, EN_CHANGE));
  // A letter of another keyboard layout arrives as its character.
  ht::TypeIntoWidget(edit, "\xC3\xA9");
  harness::PumpUntilIdle();
  // The widget side speaks UTF-8 and the model one byte per character, so the two bytes C3 A9
  // arrive as the single byte E9.
  EXPECT_EQ(harness::Text(edit), "ActivityBox\xE9");
  EXPECT_EQ(ht::WidgetText(edit), "ActivityBox\xC3\xA9");
  // After the deletion above, row 1 is "Line".
  ht::ClickListRow(list, 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ht::WidgetListRow(list), 1);
  EXPECT_TRUE(Noted(11, LBN_SELCHANGE));
  // The box was checked by CheckDlgButton, so one click clears it.
  ht::ClickWidget(check, 4, 4);
  harness::PumpUntilIdle();
  EXPECT_EQ(IsDlgButtonChecked(dlg, 13), 0u);
  EXPECT_EQ(ht::WidgetChecked(check), 0);
  EXPECT_TRUE(Noted(13, BN_CLICKED));
  // Disabled in the model, disabled on the screen.
  EnableWindow(check, FALSE);
  EXPECT_FALSE(ht::WidgetEnabled(check));
  DestroyWindow(dlg);
  EXPECT_FALSE(ht::HasWidget(edit));
}

TEST_F(Host, AModalDialogIsShownAndAnswered) {
  HWND frame = MakeFrame();
  bool seen = false;
  // Registered before DialogBox because that call returns only once the dialog has ended. The
  // checks run inside it, while the locals captured by reference are still alive.
  AnswerDialog(MAKEINTRESOURCE(400), [&](HWND dlg) {
    seen = true;
    EXPECT_TRUE(ht::WidgetVisible(dlg));
    EXPECT_EQ(ht::WidgetText(dlg), "Controls");
    EXPECT_FALSE(ht::WidgetEnabled(frame));  // the owner is disabled meanwhile
    EXPECT_TRUE(ht::WidgetEnabled(dlg));      // but not the dialog with it
    EXPECT_TRUE(ht::WidgetEnabled(GetDlgItem(dlg, IDOK)));
    EXPECT_EQ(ht::WidgetText(GetDlgItem(dlg, 13)), "&Grid");
    harness::Press(dlg, IDOK);
  }, 1);
  EXPECT_EQ(DialogBox(g_instance, MAKEINTRESOURCE(400), frame, ControlsProc), IDOK);
  // Without this, a callback that never ran would leave its checks silently unmade.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(ht::WidgetEnabled(frame));
}

// A modifier let go while no widget takes keys (a modal dialog disables its
// owner) never comes up as a key of its own: the next key, which says what
// is held, lets it go first, so Ctrl+N followed by a dialog does not make
// every later letter an accelerator.
TEST_F(Host, AModifierWhoseReleaseWasLostIsLetGoByTheNextKey) {
  HWND frame = MakeFrame();
  struct Case {
    const char* what;
    unsigned heldWithLetter;
    bool ctrlStillDown;
  };
  // Both cases press Ctrl and then N, and differ in what the N says is held. With 0 the expected
  // messages are Ctrl down, Ctrl up, N down; with kControl the release in the middle is absent.
  for (const Case c : {Case{"released unseen", 0, false}, Case{"still held", ht::kControl, true}}) {
    SCOPED_TRACE(c.what);
    ht::SendKeyToWidget(frame, VK_CONTROL, ht::kControl, true);
    ht::SendKeyToWidget(frame, 'N', c.heldWithLetter, true);
    std::vector<std::pair<UINT, WPARAM>> keys;
    MSG msg;
    while (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) keys.emplace_back(msg.message, msg.wParam);
    std::vector<std::pair<UINT, WPARAM>> expected{{WM_KEYDOWN, VK_CONTROL}};
    if (!c.ctrlStillDown) expected.emplace_back(WM_KEYUP, VK_CONTROL);
    expected.emplace_back(WM_KEYDOWN, 'N');
    EXPECT_EQ(keys, expected);
    // The high bit of the key state means the key is down.
    EXPECT_EQ((GetKeyState(VK_CONTROL) & 0x8000) != 0, c.ctrlStillDown);
    // Lets both keys go and empties the queue, so the second case starts with Ctrl up and no
    // messages left over.
    ht::SendKeyToWidget(frame, 'N', c.heldWithLetter, false);
    ht::SendKeyToWidget(frame, VK_CONTROL, 0, false);
    while (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
  }
}

TEST_F(Host, RealMessageBoxesDropsAndCursors) {
  HWND frame = MakeFrame();
  // No answer registered: the host's real box asks the person.
  ht::PressInNextRealBox("&No");
  EXPECT_EQ(MessageBox(frame, "Save changes?", "Quorvel", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  std::string said = ht::WhatTheBoxSaid();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // caption, then text. The buttons are looked for separately, in no fixed order.
  EXPECT_EQ(said.rfind("Quorvel|Save changes?|", 0), 0u) << said;
  for (const char* button : {"|&Yes", "|&No", "|Cancel"}) EXPECT_NE(said.find(button), std::string::npos) << said;

  // A file dropped on the frame, which accepts files.
  std::string path = (std::filesystem::path(getenv("QUORVEL_WINDIR")) / "dropped.qvd").string();
  std::ofstream(path) << "x";
  ASSERT_TRUE(ht::DropFiles(frame, {path}, 30, 40));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, frame, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = static_cast<HDROP>(msg.wParam);
  char name[260];
  // Index 0xFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 1u);
  DragQueryFile(drop, 0, name, sizeof name);
  EXPECT_EQ(std::string(name), path);
  POINT at;
  DragQueryPoint(drop, &at);
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 40);
  // Frees the drop handle, so the name and the point are read before it.
  DragFinish(drop);

  // The wait cursor shows as the system's busy cursor (Qt::WaitCursor, 3).
  SetCursor(LoadCursor(0, IDC_WAIT));
  EXPECT_EQ(ht::FrameCursorShape(frame), 3);
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(ht::FrameCursorShape(frame), 0);
}

TEST_F(Host, ClipboardTextGoesBothWays) {
  HWND frame = MakeFrame();
  ASSERT_TRUE(OpenClipboard(frame));
  EmptyClipboard();
  const char text[] = "Caf\xE9\r\nline 2";
  // The size includes the terminating zero, which CF_TEXT data needs to mark its end.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  // From here the clipboard owns the block, so it is neither freed nor written again. It is
  // unlocked before being handed over.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  ht::OfferClipboard();
  // Two conversions show here: the byte E9 becomes UTF-8 C3 A9, and CR LF becomes a single LF. The
  // second half of the test expects both the other way round.
  EXPECT_EQ(ht::SystemClipboardText(), "Caf\xC3\xA9\nline 2");

  ht::SetSystemClipboardText("from \xC3\xA9lsewhere\nnext");
  ASSERT_TRUE(OpenClipboard(frame));
  HANDLE got = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(got);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "from \xE9lsewhere\r\nnext");
  // The handle still belongs to the clipboard, so it is unlocked but not freed.
  GlobalUnlock(got);
  CloseClipboard();
}

// Run by the test below inside a real X server (Xvfb, the xcb platform):
// the sample program on screen, its page painted, a screenshot, Exit.
TEST_F(Host, OnARealXServerChild) {
  const char* shot = getenv("QUORVEL_XCB_SHOT");
  // In an ordinary run the variables are absent and the test skips. The parent test sets both.
  if (!getenv("QUORVEL_XCB_CHILD") || !shot) GTEST_SKIP() << "run by Xvfb.SampleProgramOnARealXServer";
  ASSERT_TRUE(host::HasDisplay());
  HWND frame = MakeFrame();
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 0, kNew));
  harness::PumpUntilIdle();
  HWND page = LOWORD(static_cast<DWORD>(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)));
  ASSERT_TRUE(page);
  ht::ProcessEvents();
  EXPECT_EQ(ht::ScreenPixel(page, 20, 20), 0x000000u);
  EXPECT_TRUE(ht::SaveScreenshot(frame, shot));
  ASSERT_TRUE(ht::TriggerMenuItem(frame, 0, kExit));
  harness::PumpUntilIdle();
  // Exit destroys the frame, and its WM_DESTROY posts the quit message looked for here.
  EXPECT_TRUE(harness::QuitSeen());
}

TEST(Xvfb, SampleProgramOnARealXServer) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb is not installed";
  // The child is this same program, so this keeps it from starting a child of its own.
  if (getenv("QUORVEL_XCB_CHILD")) GTEST_SKIP();
  char self[4096] = {};
  // readlink adds no terminating zero: the zeroed buffer and the byte held back supply it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::filesystem::path shot = std::filesystem::path(getenv("QUORVEL_WINDIR")) / "xcb-frame.png";
  // The X platform's session bus library keeps a buffer to the end.
  std::filesystem::path suppressions = shot.parent_path() / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  // The child's environment replaces the offscreen platform with xcb and names the screenshot to
  // write, and the filter picks the one test. Paths are in single quotes for the shell, and all
  // output goes to a log so that a failure here can show it. The time limit ends a child that
  // hangs.
  std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                        "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' "
                        "QUORVEL_XCB_CHILD=1 QUORVEL_XCB_SHOT='" + shot.string() + "' '" + std::string(self) +
                        "' --gtest_filter=Host.OnARealXServerChild > '" + shot.string() + ".log' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(shot.string() + ".log");
  std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << output;
  // A skipped test still makes the program exit with 0, so the status alone would accept a child
  // that tested nothing.
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
}

}  // namespace

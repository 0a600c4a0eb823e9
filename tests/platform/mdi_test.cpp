// MDI: creation through WM_MDICREATE, activation with Windows 3.1's
// parameters, the maximised child's system menu in the frame's menu bar,
// the window menu's child list, tile and cascade, the MDI keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/harness.h"

using namespace win;

namespace {

// Checks MDI behaviour by sending messages to a real client window and reading back handles, menus
// and window rectangles. The fixture builds a frame with a menu bar, then the client inside it,
// and NewChild adds children through the client. While a child is created or activated, ChildProc
// writes what it received into the globals below, and the activation test compares them with the
// expected text. The client's handle is global too, because the frame's procedure and the key
// test's message loop both need it.
std::vector<std::string> g_log;
LPARAM g_createParam = 0;
HWND g_client = 0;

LRESULT FrameProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) { return DefFrameProc(hwnd, g_client, m, wp, lp); }

// Records two messages for the tests. WM_CREATE still goes on to DefMDIChildProc, while
// WM_MDIACTIVATE ends here once it is logged.
LRESULT ChildProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: {
      auto* cs = LParamTo<CREATESTRUCT>(lp);
      // For an MDI child lpCreateParams points to the MDICREATESTRUCT, so the caller's own value
      // lies one level deeper, in its lParam.
      auto* mcs = static_cast<MDICREATESTRUCT*>(cs->lpCreateParams);
      g_createParam = mcs->lParam;
      break;
    }
    case WM_MDIACTIVATE: {
      char title[32];
      GetWindowText(hwnd, title, sizeof title);
      char a[32] = "-", d[32] = "-";
      // The low word is the child being activated, the high word the one losing activation. A zero
      // handle leaves "-", so the first child ever activated logs "A on A/-".
      if (LOWORD(lp)) GetWindowText(LOWORD(lp), a, sizeof a);
      if (HIWORD(lp)) GetWindowText(HIWORD(lp), d, sizeof d);
      g_log.push_back(std::string(title) + (wp ? " on " : " off ") + a + "/" + d);
      return 0;
    }
    default: break;
  }
  return DefMDIChildProc(hwnd, m, wp, lp);
}

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is global and outlives a test, so entries from an earlier one would break the exact
    // comparisons.
    g_log.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "MdiFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = "MdiChild";
    ASSERT_NE(RegisterClass(&wc), 0);
    bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&New");
    windowMenu = CreatePopupMenu();
    AppendMenu(windowMenu, MF_STRING, 209, "&Tile");
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, windowMenu, "&Window");
    frame = CreateWindow("MdiFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, 0,
                         bar, 0, nullptr);
    // The client appends its child list to windowMenu and numbers the children from 1. These ids
    // are also the menu commands that activate them.
    CLIENTCREATESTRUCT ccs{windowMenu, 1};
    RECT c = harness::ClientRect(frame);
    // The frame has to exist first: it is the parent, and its client area gives the size.
    g_client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, c.right,
                            c.bottom, frame, 0, 0, &ccs);
    ASSERT_TRUE(g_client);
    ShowWindow(frame, SW_SHOW);
    harness::PumpUntilIdle();
  }
  HWND NewChild(const char* title, LPARAM param = 0, LONG style = 0) {
    // The structure can live on the stack because SendMessage returns only after the child's
    // WM_CREATE has read it.
    MDICREATESTRUCT mcs{"MdiChild", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        style, param};
    return static_cast<HWND>(SendMessage(g_client, WM_MDICREATE, 0, PtrToLParam(&mcs)));
  }
  // The reply packs two values: the active child's handle in the low word and the maximised flag
  // in the high word.
  HWND Active(bool* maximised = nullptr) {
    LRESULT r = SendMessage(g_client, WM_MDIGETACTIVE, 0, 0);
    if (maximised) *maximised = HIWORD(static_cast<DWORD>(r)) != 0;
    return LOWORD(static_cast<DWORD>(r));
  }
  harness::Session session;
  HWND frame = 0;
  HMENU bar = 0, windowMenu = 0;
};

TEST_F(MdiTest, CreationPassesTheParameterAndActivationUsesWin31Parameters) {
  HWND a = NewChild("A", 0x1234);
  EXPECT_EQ(g_createParam, 0x1234);
  EXPECT_EQ(g_log, std::vector<std::string>{"A on A/-"});
  g_log.clear();
  HWND b = NewChild("B");
  // The child losing activation is told first, and both messages carry the same pair of handles.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A off B/A", "B on B/A"}));
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(GetFocus(), b);
  g_log.clear();
  SendMessage(g_client, WM_MDIACTIVATE, a, 0);
  EXPECT_EQ(g_log, (std::vector<std::string>{"B off A/B", "A on A/B"}));
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), a);  // brought to the top
  // Destroying the active child activates the one below it.
  g_log.clear();
  // The dying child still gets its "off" message while its title can be read, hence "A off B/A"
  // before B's entry.
  SendMessage(g_client, WM_MDIDESTROY, a, 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(g_log, (std::vector<std::string>{"A off B/A", "B on B/A"}));
}

TEST_F(MdiTest, MaximisedChildPutsItsSystemMenuAtPositionZero) {
  HWND a = NewChild("A");
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  SendMessage(g_client, WM_MDIMAXIMIZE, a, 0);
  bool max = false;
  EXPECT_EQ(Active(&max), a);
  EXPECT_TRUE(max);
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
  EXPECT_EQ(GetSubMenu(bar, 1), file);  // every popup one place right
  EXPECT_EQ(GetMenuItemCount(bar), 4);  // and the restore button at the end
  RECT c = harness::ClientRect(a);
  RECT cc = harness::ClientRect(g_client);
  EXPECT_EQ(c.right, cc.right);
  EXPECT_EQ(c.bottom, cc.bottom);
  // A new child while one is maximised comes maximised; the menu follows.
  HWND b = NewChild("B");
  EXPECT_TRUE(IsZoomed(b));
  // Only one child is maximised at a time, so the new one takes the state over from A.
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(b, FALSE));
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  SendMessage(g_client, WM_MDIRESTORE, b, 0);
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  // The maximised child's system menu command, chosen in the frame's bar.
  SendMessage(g_client, WM_MDIMAXIMIZE, b, 0);
  // The command goes to the frame but must close the maximised child, not the frame.
  EXPECT_TRUE(harness::ChooseMenu(frame, SC_CLOSE));
  EXPECT_FALSE(IsWindow(b));
  // The next child takes over, maximised, with its own system menu.
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(a, FALSE));
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  DestroyWindow(a);
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
}

TEST_F(MdiTest, WindowMenuListsChildrenAndChoosingActivates) {
  HWND a = NewChild("Alpha");
  HWND b = NewChild("Beta");
  std::vector<std::string> items = harness::MenuItems(windowMenu);
  EXPECT_EQ(items, (std::vector<std::string>{"&Tile", "-", "&1 Alpha", "&2 Beta"}));
  EXPECT_TRUE(harness::MenuChecked(windowMenu, GetDlgCtrlID(b)));
  EXPECT_TRUE(harness::ChooseMenu(frame, static_cast<UINT>(GetDlgCtrlID(a))));
  EXPECT_EQ(Active(), a);
  SetWindowText(b, "Gamma");
  // The entry follows the new title but keeps its number: B stays 2 although A is now active.
  EXPECT_EQ(harness::MenuItems(windowMenu).back(), "&2 Gamma");
  DestroyWindow(a);
  EXPECT_EQ(harness::MenuItems(windowMenu), (std::vector<std::string>{"&Tile", "-", "&1 Gamma"}));
  EXPECT_EQ(GetDlgCtrlID(b), 1);  // ids stay contiguous
  DestroyWindow(b);
  // The separator goes with the last child.
  EXPECT_EQ(harness::MenuItems(windowMenu), std::vector<std::string>{"&Tile"});
}

TEST_F(MdiTest, TileAndCascadeGeometry) {
  std::vector<HWND> kids;
  for (const char* t : {"1", "2", "3"}) kids.push_back(NewChild(t));
  RECT cc = harness::ClientRect(g_client);
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  // Three windows: one column of three? sqrt(3) = 1 column.
  for (size_t i = 0; i < kids.size(); ++i) {
    RECT r = harness::PlacementInParent(kids[i]);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, cc.right);
    // Edges are computed from the full height, so rounding leaves no gap between rows: a height of
    // 100 gives 0, 33, 66 and 100.
    EXPECT_EQ(r.top, static_cast<int>(cc.bottom * i / 3));
    EXPECT_EQ(r.bottom, static_cast<int>(cc.bottom * (i + 1) / 3));
  }
  HWND fourth = NewChild("4");
  kids.push_back(fourth);
  SendMessage(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  RECT r0 = harness::PlacementInParent(kids[0]);
  EXPECT_EQ(r0.right - r0.left, cc.right / 2);  // two columns of two
  EXPECT_EQ(r0.bottom - r0.top, cc.bottom / 2);
  // Skip-disabled leaves a disabled child where it is.
  EnableWindow(fourth, FALSE);
  RECT before = harness::PlacementInParent(fourth);
  SendMessage(g_client, WM_MDICASCADE, MDITILE_SKIPDISABLED, 0);
  RECT after = harness::PlacementInParent(fourth);
  EXPECT_TRUE(EqualRect(&before, &after));
  // With a caption of 20 and a frame of 4, each cascaded window would be offset by 23 from the one
  // before.
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
  // The active child ends on top at the last offset, the bottom one at 0.
  HWND top = GetWindow(g_client, GW_CHILD);
  RECT rt = harness::PlacementInParent(top);
  // The disabled fourth child is skipped, so three windows are placed, at 0, step and 2 * step.
  // The width shrinks by the same offset, which keeps the right edge at the client's edge.
  EXPECT_EQ(rt.left, 2 * step);
  EXPECT_EQ(rt.right - rt.left, cc.right - 2 * step);
}

TEST_F(MdiTest, ControlF4ClosesAndControlF6MovesOn) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  harness::SetLoopStep([](MSG& msg) {
    // The MDI keys must be tried before normal dispatch, and a message they consume must not be
    // dispatched again.
    if (!TranslateMDISysAccel(g_client, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  });
  // B is active as the newest child, so Control+F6 moves to A, and Control+F4 then closes A and
  // leaves B active.
  harness::PressKey(VK_F6, harness::kControl);
  EXPECT_EQ(Active(), a);
  harness::PressKey(VK_F4, harness::kControl);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
}

}  // namespace

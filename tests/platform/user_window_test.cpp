// Windows and the message queue: creation and destruction order, posted and
// sent messages, nested loops, focus and activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/presenter.h"
#include "platform/gdi/gdi.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Checks the life of windows, the order of messages, focus, geometry and the notices given to a
// presenter. LoggingProc writes entries of the form "window text:event", so one log shows which
// window got what and when. Posted messages wait until a test pumps or reads the queue, while
// SendMessage runs the procedure at once, and many expectations rest on that difference. The
// presenter tests stand outside the fixture: they install a table of callbacks and take it away
// again before it goes out of scope.
std::vector<std::string> g_log;

std::string Name(HWND h) {
  // Starts empty, so a window without text is logged under an empty name.
  char buffer[64] = "";
  GetWindowText(h, buffer, sizeof buffer);
  return buffer;
}

void Log(HWND h, const std::string& what) { g_log.push_back(Name(h) + ":" + what); }

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: Log(hwnd, "create"); break;
    case WM_DESTROY: Log(hwnd, "destroy"); break;
    case WM_NCDESTROY: Log(hwnd, "ncdestroy"); break;
    case WM_SETFOCUS: Log(hwnd, "setfocus"); break;
    case WM_KILLFOCUS: Log(hwnd, "killfocus"); break;
    case WM_USER + 1: Log(hwnd, "posted" + std::to_string(wParam)); break;
    case WM_USER + 2:
      Log(hwnd, "sent" + std::to_string(wParam));
      // Returned directly, past DefWindowProc, so that a test can recognise the value as the
      // result of SendMessage.
      return 42;
    case WM_USER + 3:
      // A posted message that sends one: the sent one is handled inside.
      Log(hwnd, "outer-begin");
      SendMessage(hwnd, WM_USER + 2, 7, 0);
      Log(hwnd, "outer-end");
      break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Posts to itself while it is being created, as a frame finishing its
// start-up in a later message does.
LRESULT SelfPostingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Does not return here: LoggingProc must still see WM_CREATE and hand it on to DefWindowProc.
  if (message == WM_CREATE) {
    PostMessage(hwnd, WM_USER + 1, 99, 0);
    Log(hwnd, "create");
  }
  return LoggingProc(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "Logging";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The same structure is reused with another procedure and name, so the two classes differ in
    // nothing else.
    wc.lpfnWndProc = SelfPostingProc;
    wc.lpszClassName = "SelfPosting";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // With a parent the style argument is ignored and the window is a visible child. Without one it
  // keeps the given style, whose default does not include WS_VISIBLE.
  HWND Make(const char* name, HWND parent = 0, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindow("Logging", name, parent ? (WS_CHILD | WS_VISIBLE) : style, 0, 0, 200, 100,
                        parent, 0, 0, nullptr);
  }
  harness::Session session;
};

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND top = Make("top");
  HWND child = Make("child", top);
  HWND grandchild = Make("grand", child);
  ASSERT_TRUE(grandchild);
  g_log.clear();
  DestroyWindow(top);
  // WM_DESTROY goes down the tree while the children still exist; WM_NCDESTROY comes back up, so a
  // parent is finished after its last descendant.
  std::vector<std::string> expected{"top:destroy",    "child:destroy", "grand:destroy",
                                    "grand:ncdestroy", "child:ncdestroy", "top:ncdestroy"};
  EXPECT_EQ(g_log, expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, PostedDestroyIsDeliveredAndDestroysNothing) {
  HWND top = Make("top");
  // WM_DESTROY is only a notice. The window goes away through DestroyWindow, so posting the
  // message leaves it alive.
  PostMessage(top, WM_DESTROY, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(IsWindow(top));
  EXPECT_EQ(g_log.back(), "top:destroy");
}

TEST_F(WindowTest, SentInsidePostedKeepsOrderAndResult) {
  HWND top = Make("w");
  g_log.clear();
  PostMessage(top, WM_USER + 1, 1, 0);
  PostMessage(top, WM_USER + 3, 0, 0);
  PostMessage(top, WM_USER + 1, 2, 0);
  EXPECT_EQ(SendMessage(top, WM_USER + 2, 0, 0), 42);  // sent at once, before the posted ones
  harness::PumpUntilIdle();
  // The message sent by the outer handler is logged between its begin and end, ahead of "posted2",
  // which was already waiting.
  std::vector<std::string> expected{"w:sent0", "w:posted1", "w:outer-begin", "w:sent7", "w:outer-end",
                                    "w:posted2"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(WindowTest, MessagePostedDuringCreationArrivesAfterCreateReturns) {
  HWND w = CreateWindow("SelfPosting", "s", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  // The posted message is still in the queue: creating the window did not read it.
  EXPECT_EQ(g_log.back(), "s:create");
  harness::PumpUntilIdle();
  EXPECT_EQ(g_log.back(), "s:posted99");
}

TEST_F(WindowTest, PeekMessageRangesAndNoRemove) {
  HWND w = Make("w");
  PostMessage(w, WM_USER + 10, 0, 0);
  PostMessage(w, WM_USER + 20, 0, 0);
  MSG msg;
  // The range passes over WM_USER + 10, though it was posted first. Without removal the message
  // stays, so the next call finds it again and only the third comes back empty.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 20, WM_USER + 20, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 20);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 20, WM_USER + 20, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 20, WM_USER + 20, PM_REMOVE));
  // A range of 0 to 0 means no filter, so this returns the message skipped so far.
  ASSERT_TRUE(PeekMessage(&msg, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 10);
}

// A nested loop that reads the quit message ends and leaves it for the
// outer loop.
TEST_F(WindowTest, QuitInNestedLoopReachesOuterLoop) {
  HWND w = Make("w");
  PostMessage(w, WM_USER + 1, 1, 0);
  // Quit is held back until the posted messages have been read, so the loop below still dispatches
  // one message before GetMessage returns zero.
  PostQuitMessage(3);
  MSG msg;
  int inner = 0;
  while (GetMessage(&msg, 0, 0, 0)) {
    ++inner;
    DispatchMessage(&msg);
  }
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(msg.message, WM_QUIT);
  // The exit code given to PostQuitMessage travels in wParam, ready to be passed on.
  EXPECT_EQ(msg.wParam, 3);
  PostQuitMessage(msg.wParam);  // as a modal loop passes it on
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WindowTest, FocusMovesWithKillBeforeSet) {
  HWND top = Make("top");
  HWND a = Make("a", top);
  HWND b = Make("b", top);
  // Make creates a top window hidden, so it has to be shown before the focus and activation
  // checks.
  ShowWindow(top, SW_SHOW);
  SetFocus(a);
  g_log.clear();
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(SetFocus(b), a);
  std::vector<std::string> expected{"a:killfocus", "b:setfocus"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(GetFocus(), b);
  // The focus is on a child, but the active window is its top-level parent.
  EXPECT_EQ(GetActiveWindow(), top);
  DestroyWindow(b);
  // The focus may not stay on a window that no longer exists.
  EXPECT_NE(GetFocus(), b);
}

TEST_F(WindowTest, TreeNavigationAndGeometry) {
  HWND top = CreateWindow("Logging", "top", WS_POPUP | WS_BORDER, 10, 20, 300, 200, 0, 0, 0, nullptr);
  HWND a = Make("a", top);
  HWND b = Make("b", top);
  // Children stand in the order of their creation: a is first and b is last.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
  EXPECT_EQ(GetParent(a), top);
  RECT c;
  GetClientRect(top, &c);
  EXPECT_EQ(c.right, 298);  // a one-pixel border each side
  EXPECT_EQ(c.bottom, 198);
  POINT p{0, 0};
  ClientToScreen(a, &p);
  // The popup's corner 10,20 plus the one-pixel border gives 11,21 for a child at 0,0.
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);
  MoveWindow(b, 5, 6, 50, 40, TRUE);
  RECT r = harness::PlacementInParent(b);
  EXPECT_EQ(r.left, 5);
  // Measured in the parent's client area: top 6 plus height 40.
  EXPECT_EQ(r.bottom, 46);
  RECT adj{0, 0, 100, 100};
  AdjustWindowRect(&adj, WS_OVERLAPPEDWINDOW, TRUE);
  EXPECT_EQ(adj.left, -4);
  // Above the client area come the frame edge of 4 and the caption and menu bar, 41 in all; the
  // left side has the frame edge alone.
  EXPECT_EQ(adj.top, -4 - 19 - 18);
}

TEST_F(WindowTest, SubclassingThroughWindowLong) {
  HWND w = Make("w");
  // Static, because the lambda becomes a plain window procedure and so cannot capture anything.
  static LONG oldProc;
  static int seen;
  seen = 0;
  auto sub = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 2) ++seen;
    return CallWindowProc(oldProc, h, m, wp, lp);
  };
  oldProc = SetWindowLong(w, GWL_WNDPROC, ProcToLong(sub));
  // The 42 comes from LoggingProc, which shows that the replaced procedure is still reached
  // through CallWindowProc.
  EXPECT_EQ(SendMessage(w, WM_USER + 2, 0, 0), 42);
  EXPECT_EQ(seen, 1);
}

TEST_F(WindowTest, WindowExtraBytesAndProps) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 8;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // twice is a failure
  // Class names ignore case when looked up, yet GetClassName below gives the spelling used at
  // registration.
  HWND w = CreateWindow("extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  // The value fills bytes 2 to 5 with the low word first, so the word at 2 is 0x5678 and the word
  // at 4 is 0x1234.
  SetWindowLong(w, 2, 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 2), 0x5678);
  EXPECT_EQ(GetWindowWord(w, 4), 0x1234);
  EXPECT_EQ(GetWindowLong(w, 2), 0x12345678);
  // A word at 7 would need bytes 7 and 8, but the eight extra bytes end at 7, so the call is
  // refused.
  EXPECT_EQ(SetWindowWord(w, 7, 1), 0);  // past the end
  SetProp(w, "Owner", 77);
  EXPECT_EQ(GetProp(w, "OWNER"), 77);
  char name[32];
  GetClassName(w, name, sizeof name);
  EXPECT_STREQ(name, "Extra");
}

}  // namespace

namespace {

// Global counters, because the presenter's callbacks capture nothing. The test sets them back to
// zero when it starts.
struct Seen {
  int created = 0, destroyed = 0, moved = 0, shown = 0, invalidated = 0, menus = 0, focus = 0, waits = 0;
} g_seen;

TEST(Presenter, IsToldOfChangesAndWaitsForInputInGetMessage) {
  harness::Session session;
  g_seen = Seen{};
  PresenterTable table{};
  table.windowCreated = [](HWND) { ++g_seen.created; };
  table.windowDestroyed = [](HWND) { ++g_seen.destroyed; };
  table.windowMoved = [](HWND) { ++g_seen.moved; };
  table.windowShown = [](HWND, bool) { ++g_seen.shown; };
  table.windowInvalidated = [](HWND, const RECT&) { ++g_seen.invalidated; };
  table.menuBarChanged = [](HWND) { ++g_seen.menus; };
  table.focusChanged = [](HWND) { ++g_seen.focus; };
  // A person "types" nothing and closes the program on the second wait.
  table.waitForInput = [](DWORD) {
    ++g_seen.waits;
    // True keeps GetMessage waiting and false ends the wait, so the second call makes GetMessage
    // return zero.
    return g_seen.waits < 2;
  };
  SetPresenter(&table);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Shown";
  RegisterClass(&wc);
  HWND w = CreateWindow("Shown", "w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ShowWindow(w, SW_SHOW);
  MoveWindow(w, 5, 5, 120, 120, TRUE);
  SetMenu(w, CreateMenu());
  // Empties the queue first; otherwise GetMessage would return a waiting message instead of asking
  // the presenter to wait.
  harness::PumpUntilIdle();
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));  // the presenter ended the wait
  EXPECT_EQ(g_seen.waits, 2);
  DestroyWindow(w);
  EXPECT_EQ(g_seen.created, 1);
  EXPECT_EQ(g_seen.destroyed, 1);
  // Where several steps may each send a notice, only a lower bound is checked. Creation,
  // destruction and the menu change must be told exactly once.
  EXPECT_GE(g_seen.moved, 1);
  EXPECT_GE(g_seen.shown, 2);
  EXPECT_GE(g_seen.invalidated, 1);
  EXPECT_EQ(g_seen.menus, 1);
  EXPECT_GE(g_seen.focus, 1);
  // The table is a local variable, so it must be taken out before the test returns.
  SetPresenter(nullptr);
}

std::vector<HWND> g_surfacesShown;

TEST(Presenter, DrawingOnAnOwnDcOutsidePaintingIsShownWhenTheQueueIsRead) {
  harness::Session session;
  g_surfacesShown.clear();
  PresenterTable table{};
  table.surfaceChanged = [](HWND hwnd) { g_surfacesShown.push_back(hwnd); };
  WNDCLASS wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "OwnDc";
  RegisterClass(&wc);
  HWND w = CreateWindow("OwnDc", "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HDC dc = GetDC(w);  // an own DC: the program keeps it and draws on it later
  harness::PumpUntilIdle();
  // Installed after the pump, so what was shown for creation and the first paint is not recorded.
  SetPresenter(&table);
  g_surfacesShown.clear();
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_TRUE(g_surfacesShown.empty());  // nothing was drawn
  // Marks drawn between paints, as a timer handler draws them, with no
  // ReleaseDC or EndPaint to follow.
  SetROP2(dc, R2_NOT);
  Rectangle(dc, 10, 10, 20, 20);
  // Drawing alone sends no notice; the change is remembered until the queue is read.
  EXPECT_TRUE(g_surfacesShown.empty());
  // Returns false because no message is waiting, yet this empty read is what shows the drawing.
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(g_surfacesShown, std::vector<HWND>{w});
  // Told once: the next read has nothing new to show.
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(g_surfacesShown.size(), 1u);
  SetPresenter(nullptr);
  DestroyWindow(w);
}

}  // namespace

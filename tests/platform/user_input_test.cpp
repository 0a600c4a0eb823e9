// Timers on the stepped clock, mouse and key input with the key state it
// implies, activation by the mouse, capture, painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Checks how the window layer turns a stepped clock and simulated mouse and key input into
// messages. Proc writes a short string to g_log for the messages of interest, and the tests
// compare that log with the expected order. The fixture makes a visible popup with one child of
// the same class, then pumps and clears the log so that creation leaves no entries. Two later
// groups, with their own window procedures and logs, cover scroll bars and a mouse loop run by the
// program itself.
std::vector<std::string> g_log;
int g_timerProcCalls = 0;
// Proc returns this for WM_MOUSEACTIVATE. It is global and outlives a test, so SetUp puts it back
// to MA_ACTIVATE.
LRESULT g_mouseActivateAnswer = MA_ACTIVATE;
// The packed message position at the latest WM_SETCURSOR, with x in the low word and y in the high
// word.
DWORD g_posAtSetCursor = 0;

// Cases that return end the handling here. Those that break go on to DefWindowProc because its
// default action is wanted, such as destroying the window on WM_CLOSE.
LRESULT Proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_TIMER: g_log.push_back("timer" + std::to_string(wp)); return 0;
    case WM_LBUTTONDOWN:
      // Shift is recorded from two sources, the flag in wParam and GetKeyState, so a test sees
      // whether they agree.
      g_log.push_back("down " + std::to_string(LOWORD(lp)) + "," + std::to_string(HIWORD(lp)) +
                      ((wp & MK_SHIFT) ? " shift" : "") +
                      ((GetKeyState(VK_SHIFT) & 0x8000) ? " keystate-shift" : ""));
      return 0;
    case WM_LBUTTONUP: g_log.push_back("up"); return 0;
    case WM_LBUTTONDBLCLK: g_log.push_back("dblclk"); return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) g_log.push_back("captured-move");
      return 0;
    case WM_KEYDOWN: g_log.push_back("key " + std::to_string(wp)); return 0;
    // Must reach DefWindowProc, which is what turns Alt+F4 into a close.
    case WM_SYSKEYDOWN: g_log.push_back("syskey " + std::to_string(wp)); break;
    case WM_CHAR: g_log.push_back(std::string("char ") + static_cast<char>(wp)); return 0;
    case WM_MOUSEACTIVATE: g_log.push_back("mouseactivate"); return g_mouseActivateAnswer;
    case WM_SETCURSOR: g_posAtSetCursor = GetMessagePos(); break;
    case WM_ACTIVATE: g_log.push_back(LOWORD(wp) ? "activate" : "deactivate"); break;
    case WM_ERASEBKGND: g_log.push_back("erase"); return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint sends any pending erase, so calling it before logging puts "erase" ahead of
      // "paint". It also fills in rcPaint.
      BeginPaint(hwnd, &ps);
      g_log.push_back("paint " + std::to_string(ps.rcPaint.left) + "," + std::to_string(ps.rcPaint.top) +
                      "," + std::to_string(ps.rcPaint.right) + "," + std::to_string(ps.rcPaint.bottom));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE: g_log.push_back("close"); break;
    default: break;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

void CALLBACK_TimerProc(HWND, UINT, UINT, DWORD) { ++g_timerProcCalls; }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_timerProcCalls = 0;
    g_mouseActivateAnswer = MA_ACTIVATE;
    WNDCLASS wc{};
    // Without this style the second press of a double click arrives as a plain WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Input";
    ASSERT_NE(RegisterClass(&wc), 0);
    top = CreateWindow("Input", "top", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, 0, 0, 0, nullptr);
    child = CreateWindow("Input", "child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, 0, 0, nullptr);
    harness::PumpUntilIdle();
    g_log.clear();
  }
  harness::Session session;
  HWND top = 0, child = 0;
};

TEST_F(InputTest, TimersFireOnTheSteppedClockAndNeverPileUp) {
  SetTimer(top, 7, 333, nullptr);
  SetTimer(top, 8, 1000, nullptr);
  // With no window given, the ticks go to the procedure and leave no trace in g_log.
  SetTimer(0, 0, 500, CALLBACK_TimerProc);
  harness::StepClock(332);
  EXPECT_TRUE(g_log.empty());
  harness::StepClock(1);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0], "timer7");
  g_log.clear();
  // The clock goes from 333 to 1333. Timer 7 falls due at 666, 999 and 1332, and timer 8 at 1000,
  // which gives the order expected below.
  harness::StepClock(1000);
  // 666, 999 for timer 7 (1333 is past), 1000 for timer 8.
  std::vector<std::string> expected{"timer7", "timer7", "timer8", "timer7"};
  EXPECT_EQ(g_log, expected);
  // The 500 tick timer fell due at 500 and 1000; its next time, 1500, is still ahead.
  EXPECT_EQ(g_timerProcCalls, 2);
  // A clock jump while nobody reads gives one tick, not many.
  g_log.clear();
  KillTimer(top, 8);
  // Moves the clock without reading messages. Fifteen periods of 333 fit between 1333 and 6333,
  // yet a single tick is waiting when the queue is pumped.
  AdvanceClock(5000);
  harness::PumpUntilIdle();
  EXPECT_EQ(g_log, std::vector<std::string>{"timer7"});
  EXPECT_TRUE(KillTimer(top, 7));
  EXPECT_FALSE(KillTimer(top, 7));
}

TEST_F(InputTest, ClickCarriesClientPointAndModifierState) {
  harness::Click(child, 5, 6, harness::Button::Left, harness::kShift);
  ASSERT_GE(g_log.size(), 2u);
  // Counted from the end, because entries such as "mouseactivate" come before the press.
  EXPECT_EQ(g_log[g_log.size() - 2], "down 5,6 shift keystate-shift");
  EXPECT_EQ(g_log.back(), "up");
  // The modifier is held for the click alone and is up again afterwards.
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

TEST_F(InputTest, DoubleClickOnlyForClassesThatAskForIt) {
  harness::DoubleClick(child, 3, 3);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "dblclk"), 1);
  // The zeroed style lacks CS_DBLCLKS, so the same gesture must give no "dblclk" here.
  WNDCLASS wc{};
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "NoDbl";
  RegisterClass(&wc);
  HWND plain = CreateWindow("NoDbl", "plain", WS_CHILD | WS_VISIBLE, 200, 10, 50, 50, top, 0, 0, nullptr);
  g_log.clear();
  harness::DoubleClick(plain, 3, 3);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "dblclk"), 0);
}

TEST_F(InputTest, MouseActivateAndEatDropsTheClick) {
  g_mouseActivateAnswer = MA_ACTIVATEANDEAT;
  harness::Click(child, 5, 5);
  // One entry only, since Proc answers the question itself and DefWindowProc does not get to pass
  // it up to the parent.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "mouseactivate"), 1);
  // rfind with position 0 is a prefix test: it gives 0 only when the entry starts with "down".
  for (const auto& e : g_log) EXPECT_NE(e.rfind("down", 0), 0u) << e;
}

TEST_F(InputTest, CaptureGetsMovesOutsideTheWindow) {
  SetCapture(child);
  // The child covers 10 to 110 in its parent, so this point lies well outside it and reaches it
  // through the capture alone.
  harness::MouseMove(top, 300, 250);
  EXPECT_EQ(g_log.back(), "captured-move");
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, CursorMessagesSeeTheirOwnMousePosition) {
  // Two moves in a row: while the second is resolved, the message position
  // must already be the second's, or a window that picks its cursor from
  // GetMessagePos looks at where the mouse was before.
  harness::MouseMove(child, 5, 5);
  harness::MouseMove(child, 40, 30);
  POINT expected{40, 30};
  // The popup stands at 100,100 and the child at 10,10 inside it, so 40,30 becomes 150,140 on the
  // screen.
  ClientToScreen(child, &expected);
  EXPECT_EQ(LOWORD(g_posAtSetCursor), expected.x);
  EXPECT_EQ(HIWORD(g_posAtSetCursor), expected.y);
}

TEST_F(InputTest, KeysGoToFocusAndTranslateToCharacters) {
  SetFocus(child);
  g_log.clear();
  harness::Type("aB");
  // WM_KEYDOWN carries the key's code, the same for both cases: 65 is the A key. The capital needs
  // Shift, so key 16 goes down before key 66.
  std::vector<std::string> expected{"key 65", "char a", "key 16", "key 66", "char B"};
  EXPECT_EQ(g_log, expected);
  // Caps Lock is a toggle: it stays on after its key comes up.
  harness::PressKey(VK_CAPITAL);
  // The low bit of the key state is the toggle; the high bit, tested elsewhere with 0x8000, says
  // whether the key is down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  g_log.clear();
  harness::PressKey('C');
  EXPECT_EQ(g_log.back(), "char C");
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindow) {
  SetFocus(child);
  harness::PressKey(VK_F4, harness::kAlt);
  // The key goes to the focused child, but the window that closes is its top-level parent. The log
  // does not say which window wrote an entry, so IsWindow settles it.
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "syskey 115"), g_log.end());
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "close"), g_log.end());
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(InputTest, InvalidationGivesOnePaintWithTheUnionAndErase) {
  RECT a{1, 2, 10, 10}, b{5, 5, 20, 30};
  InvalidateRect(child, &a, FALSE);
  InvalidateRect(child, &b, TRUE);
  harness::PumpUntilIdle();
  // The union takes the smaller left and top, 1,2, and the larger right and bottom, 20,30. One
  // request with erase is enough to erase for both.
  std::vector<std::string> expected{"erase", "paint 1,2,20,30"};
  EXPECT_EQ(g_log, expected);
  g_log.clear();
  InvalidateRect(child, nullptr, FALSE);
  // Validating takes back the pending paint, so the pump finds nothing to deliver.
  ValidateRect(child, nullptr);
  harness::PumpUntilIdle();
  EXPECT_TRUE(g_log.empty());
  InvalidateRect(child, nullptr, FALSE);
  // Paints at once, without a pump; no erase is logged because the invalidation did not ask for
  // one.
  UpdateWindow(child);
  EXPECT_EQ(g_log, std::vector<std::string>{"paint 0,0,100,100"});
}

TEST_F(InputTest, ActivationMovesBetweenTopLevelWindows) {
  HWND other = CreateWindow("Input", "other", WS_POPUP | WS_VISIBLE, 600, 100, 100, 100, 0, 0, 0, nullptr);
  EXPECT_EQ(GetActiveWindow(), other);
  g_log.clear();
  // This point misses the child, so top itself is asked about activation, before the other window
  // loses it.
  harness::Click(top, 350, 250);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(g_log[0], "mouseactivate");
  EXPECT_EQ(g_log[1], "deactivate");
  EXPECT_EQ(g_log[2], "activate");
}

}  // namespace

namespace {

std::vector<std::string> g_scrolls;
// Logs scroll codes and new client widths, then lets DefWindowProc do its part.
LRESULT ScrollingProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_VSCROLL) g_scrolls.push_back("v" + std::to_string(wp));
  if (m == WM_SIZE) g_scrolls.push_back("size " + std::to_string(LOWORD(lp)));
  return DefWindowProc(hwnd, m, wp, lp);
}

TEST(WindowScrollBars, RangeShowsTheBarAndClicksGiveScrollCodes) {
  harness::Session session;
  g_scrolls.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = ScrollingProc;
  wc.lpszClassName = "Scrolling";
  RegisterClass(&wc);
  HWND w = CreateWindow("Scrolling", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 200, 0, 0, 0, nullptr);
  // The visible bar takes 16 pixels from the client width.
  EXPECT_EQ(harness::ClientRect(w).right, 200 - 16);
  // An empty range hides the bar: the client grows and says so.
  g_scrolls.clear();
  SetScrollRange(w, SB_VERT, 0, 0, TRUE);
  EXPECT_EQ(harness::ClientRect(w).right, 200);
  EXPECT_EQ(g_scrolls, std::vector<std::string>{"size 200"});
  SetScrollRange(w, SB_VERT, 0, 100, TRUE);
  SetScrollPos(w, SB_VERT, 50, TRUE);
  // The return value is the previous position, 50, not the one just set.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, TRUE), 50);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 100);  // kept within the range
  SetScrollPos(w, SB_VERT, 50, TRUE);
  g_scrolls.clear();
  harness::ClickScrollBar(w, SB_VERT, SB_LINEDOWN);
  harness::ClickScrollBar(w, SB_VERT, SB_PAGEUP);
  // Each click gives its own code, 1 for a line down and 2 for a page up, followed by 8, the end
  // of scrolling.
  EXPECT_EQ(g_scrolls, (std::vector<std::string>{"v1", "v8", "v2", "v8"}));
}

}  // namespace

namespace {

std::vector<std::string> g_track;

// Presses start a loop that reads the mouse itself until the release, after
// a pause that tells a click from a drag.
LRESULT TrackingProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN) {
    WaitTicks(112);
    // The asynchronous state is needed here: GetKeyState follows the messages already read, and
    // the release may still be waiting in the queue.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
      g_track.push_back("click");
      return 0;
    }
    SetCapture(hwnd);
    MSG msg;
    // The limit ends the loop even if no release arrives, so a failure cannot hang the test.
    for (int guard = 0; guard < 1000; ++guard) {
      if (!PeekMessage(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) continue;
      if (msg.message == WM_MOUSEMOVE)
        g_track.push_back("move " + std::to_string(LOWORD(msg.lParam)) + "," + std::to_string(HIWORD(msg.lParam)));
      if (msg.message == WM_LBUTTONUP) {
        g_track.push_back("up");
        break;
      }
    }
    ReleaseCapture();
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

TEST(TrackingLoops, ADragUnfoldsInsideTheProgramsOwnLoopAndAClickDoesNot) {
  harness::Session session;
  g_track.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = TrackingProc;
  wc.lpszClassName = "Tracking";
  RegisterClass(&wc);
  HWND w = CreateWindow("Tracking", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
  harness::Drag(w, 10, 10, 50, 30);
  // The drag of 40 by 20 comes in four equal moves of 10 by 5, then the release at the end point.
  EXPECT_EQ(g_track, (std::vector<std::string>{"move 20,15", "move 30,20", "move 40,25", "move 50,30", "up"}));
  g_track.clear();
  harness::Click(w, 5, 5);
  EXPECT_EQ(g_track, std::vector<std::string>{"click"});
}

}  // namespace

/*
 * Drives the windowed program from a test the way a user would. The mouse and keyboard helpers
 * feed raw events to the platform and then call PumpUntilIdle, so the program has handled them by
 * the time the helper returns. The pump gives each message to an active modal dialog first, then
 * to the loop step a test has set, and otherwise translates and dispatches it. Input for a loop
 * that reads messages itself is queued with QueueInput and fed piece by piece. The loop step, quit
 * state, popup answer and script are globals that Session resets at both ends of a test.
 */
#include "tests/harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <strings.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/modal_answers.h"
#include "platform/gdi/window_surface.h"
#include "platform/user/controls_internal.h"
#include "platform/user/input_feed.h"
#include "platform/user/user_testing.h"

namespace harness {

using namespace win;

namespace {

// Empty means DefaultStep handles the message.
LoopStep g_step;
// Stays set once WM_QUIT has been pumped, until ResetPlatform clears it.
bool g_quit = false;
int g_quitCode = 0;
UINT g_popupAnswer = 0;

void DefaultStep(MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

// Feeds the key events without pumping, so they stay in one queue with the button or key events
// that follow.
void HoldModifiers(int modifiers, bool down) {
  UINT m = down ? WM_KEYDOWN : WM_KEYUP;
  if (modifiers & kShift) FeedKey(m, VK_SHIFT);
  if (modifiers & kControl) FeedKey(m, VK_CONTROL);
  if (modifiers & kAlt) FeedKey(m, VK_MENU);
}

// Client coordinates are cut to 16 bits before the conversion, so they must lie within -32768 to
// 32767.
POINT ScreenPoint(HWND hwnd, int x, int y) {
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  ClientToScreen(hwnd, &p);
  return p;
}

// Callers add 1 to get the matching release: WM_LBUTTONDOWN is 0x201 and WM_LBUTTONUP 0x202, and
// the right and middle buttons are paired the same way.
UINT DownMessage(Button b) {
  return b == Button::Left ? WM_LBUTTONDOWN : b == Button::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

UINT PopupChooser(HMENU, HWND) { return g_popupAnswer; }

// Input steps not yet fed, oldest first.
std::deque<std::function<void()>>& Script() {
  static std::deque<std::function<void()>> s;
  return s;
}

// The step leaves the queue before it runs, so it may queue further input itself. False tells the
// caller that the script is used up.
bool FeedNextScripted() {
  auto& s = Script();
  if (s.empty()) return false;
  auto next = std::move(s.front());
  s.pop_front();
  next();
  return true;
}

}  // namespace

// Clearing the script keeps steps one test never consumed from being fed into the next.
void ResetPlatform() {
  win::testing::ResetUserState();
  Script().clear();
  ClearMessageBoxAnswers();
  ClearMessageBoxLog();
  g_step = nullptr;
  g_quit = false;
  g_quitCode = 0;
  g_popupAnswer = 0;
}

// The clock starts from a fixed moment, so results that depend on time repeat from run to run.
Session::Session() {
  ResetPlatform();
  UseSteppedClock(1000000, LocalTime{1994, 6, 1, 9, 0, 0, 0});
}

Session::~Session() {
  ResetPlatform();
  UseRealClock();
}

// ADD_FAILURE does not stop the test, so the caller still needs an answer and gets a cancel.
int FailOnUnansweredModal(const char* kind, const char* description) {
  ADD_FAILURE() << "unanswered modal call " << kind << ": " << description;
  return IDCANCEL;
}

void SetLoopStep(LoopStep step) { g_step = std::move(step); }

// Returns how many messages were handled. The limit ends the loop when handling messages keeps
// producing more; reaching it, even with the last message waiting, is reported as a failure.
int PumpUntilIdle(int maxMessages) {
  int handled = 0;
  MSG msg;
  while (handled < maxMessages && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    ++handled;
    // The quit message is counted but not dispatched, and anything behind it stays in the queue.
    if (msg.message == WM_QUIT) {
      g_quit = true;
      g_quitCode = msg.wParam;
      break;
    }
    // Inside a modal dialog's answer, the dialog's own loop reads.
    HWND modal = win::testing::ActiveModalDialog();
    if (modal) {
      // IsDialogMessage returns true for a message it has already processed; dispatching that one
      // again would handle it twice.
      if (!IsDialogMessage(modal, &msg)) DefaultStep(msg);
    } else if (g_step) {
      g_step(msg);
    } else {
      DefaultStep(msg);
    }
  }
  if (handled >= maxMessages) ADD_FAILURE() << "the queue never went idle (" << maxMessages << " messages)";
  return handled;
}

bool QuitSeen() { return g_quit; }
int QuitCode() { return g_quitCode; }

// Pumps first, so that messages already waiting are handled at the old time. The clock then moves
// in slices with a pump after each: 250 ms in slices of 100 goes 100, 100, 50, which lets timers
// fire in between.
void StepClock(DWORD milliseconds, DWORD slice) {
  // A slice of zero would never use up the milliseconds.
  if (slice == 0) slice = 1;
  PumpUntilIdle();
  while (milliseconds > 0) {
    DWORD step = milliseconds < slice ? milliseconds : slice;
    AdvanceClock(step);
    milliseconds -= step;
    PumpUntilIdle();
  }
}

void MouseMove(HWND hwnd, int x, int y) {
  FeedMouse(WM_MOUSEMOVE, ScreenPoint(hwnd, x, y));
  PumpUntilIdle();
}

// The modifiers stay down on return; pass the same ones to MouseUp to release them.
void MouseDown(HWND hwnd, int x, int y, Button button, int modifiers) {
  HoldModifiers(modifiers, true);
  POINT p = ScreenPoint(hwnd, x, y);
  FeedMouse(WM_MOUSEMOVE, p);
  FeedMouse(DownMessage(button), p);
  PumpUntilIdle();
}

void MouseUp(HWND hwnd, int x, int y, Button button, int modifiers) {
  // The button goes up before the modifiers do, so the program sees the release with them still
  // held.
  FeedMouse(DownMessage(button) + 1, ScreenPoint(hwnd, x, y));
  HoldModifiers(modifiers, false);
  PumpUntilIdle();
}

void Click(HWND hwnd, int x, int y, Button button, int modifiers) {
  HoldModifiers(modifiers, true);
  POINT p = ScreenPoint(hwnd, x, y);
  FeedMouse(WM_MOUSEMOVE, p);
  FeedMouse(DownMessage(button), p);
  FeedMouse(DownMessage(button) + 1, p);
  HoldModifiers(modifiers, false);
  PumpUntilIdle();
  // The next click is a new one, not the second of a double click.
  win::testing::ForgetDoubleClick();
}

// Only plain presses and releases are fed, all at one point; recognising the pair as a double
// click is left to the platform.
void DoubleClick(HWND hwnd, int x, int y, int modifiers) {
  HoldModifiers(modifiers, true);
  POINT p = ScreenPoint(hwnd, x, y);
  FeedMouse(WM_MOUSEMOVE, p);
  FeedMouse(WM_LBUTTONDOWN, p);
  FeedMouse(WM_LBUTTONUP, p);
  FeedMouse(WM_LBUTTONDOWN, p);
  FeedMouse(WM_LBUTTONUP, p);
  HoldModifiers(modifiers, false);
  PumpUntilIdle();
  win::testing::ForgetDoubleClick();
}

void Drag(HWND hwnd, int x0, int y0, int x1, int y1, int modifiers) {
  // The press, the moves and the release come one at a time, each when the
  // program next looks for input, so a loop tracking the mouse sees them.
  HoldModifiers(modifiers, true);
  POINT start = ScreenPoint(hwnd, x0, y0);
  FeedMouse(WM_MOUSEMOVE, start);
  FeedMouse(WM_LBUTTONDOWN, start);
  int steps = 4;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the points even and puts the last one exactly on the end:
    // from 10 to 30 the moves go to 15, 20, 25 and 30.
    POINT p = ScreenPoint(hwnd, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    QueueInput([p] { FeedMouse(WM_MOUSEMOVE, p); });
  }
  POINT end = ScreenPoint(hwnd, x1, y1);
  // The modifiers are released in the same step as the button, so they are held through every
  // move.
  QueueInput([end, modifiers] {
    FeedMouse(WM_LBUTTONUP, end);
    HoldModifiers(modifiers, false);
  });
  PumpUntilIdle();
  win::testing::ForgetDoubleClick();
}

// Nothing is fed here. The step runs later, when the platform asks for input, so it must hold
// copies of the caller's locals and not references.
void QueueInput(std::function<void()> feed) {
  Script().push_back(std::move(feed));
  win::testing::SetScriptedInputSource(FeedNextScripted);
}

void ClickScreen(int x, int y, Button button) {
  POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  FeedMouse(WM_MOUSEMOVE, p);
  FeedMouse(DownMessage(button), p);
  FeedMouse(DownMessage(button) + 1, p);
  PumpUntilIdle();
  win::testing::ForgetDoubleClick();
}

void KeyDown(int vk) {
  FeedKey(WM_KEYDOWN, vk);
  PumpUntilIdle();
}

void KeyUp(int vk) {
  FeedKey(WM_KEYUP, vk);
  PumpUntilIdle();
}

void PressKey(int vk, int modifiers) {
  HoldModifiers(modifiers, true);
  FeedKey(WM_KEYDOWN, vk);
  FeedKey(WM_KEYUP, vk);
  HoldModifiers(modifiers, false);
  PumpUntilIdle();
}

// A character without a key is reported and skipped, and the rest is still typed.
void Type(const std::string& text) {
  for (char ch : text) {
    int vk;
    bool shift;
    if (!KeyForCharacter(ch, &vk, &shift)) {
      ADD_FAILURE() << "no key types '" << ch << "'";
      continue;
    }
    PressKey(vk, shift ? kShift : 0);
  }
}

// Works out where on the bar a click gives the wanted code, treating the thumb as one arrow long.
// With length 200, arrow 16, range 0 to 100 and position 50, the track is 152 and the thumb starts
// at 92; line up clicks at 8, page up at 54, page down at 146 and line down at 192.
void ClickScrollBar(HWND hwnd, int bar, int code) {
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int minPos = 0, maxPos = 0;
  GetScrollRange(hwnd, bar, &minPos, &maxPos);
  int pos = GetScrollPos(hwnd, bar);
  bool vert = bar == SB_VERT;
  int length = vert ? cr.bottom : cr.right;
  int arrow = GetSystemMetrics(vert ? SM_CYVSCROLL : SM_CXHSCROLL);
  int track = std::max(1, length - 3 * arrow);
  // An empty range would otherwise divide by zero.
  int range = std::max(1, maxPos - minPos);
  int thumb = arrow + (pos - minPos) * track / range;
  int along;
  switch (code) {
    case SB_LINEUP: along = arrow / 2; break;
    case SB_LINEDOWN: along = length - arrow / 2; break;
    case SB_PAGEUP: along = (arrow + thumb) / 2; break;
    case SB_PAGEDOWN: along = (thumb + arrow + length - arrow) / 2; break;
    default: ADD_FAILURE() << "no place on a scroll bar gives code " << code; return;
  }
  // The bar lies outside the client area, so the click goes half a bar's thickness past the client
  // edge.
  int across = (vert ? cr.right : cr.bottom) + GetSystemMetrics(vert ? SM_CXVSCROLL : SM_CYHSCROLL) / 2;
  POINT p = vert ? POINT{static_cast<int16_t>(origin.x + across), static_cast<int16_t>(origin.y + along)}
                 : POINT{static_cast<int16_t>(origin.x + along), static_cast<int16_t>(origin.y + across)};
  ClickScreen(p.x, p.y);
}

// Sends the scroll messages straight to the window, without mouse input. The position travels in
// the low word of lParam, so it is cut to 16 bits.
void DragScrollThumb(HWND hwnd, int bar, int position) {
  UINT m = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(hwnd, m, SB_THUMBTRACK, MAKELPARAM(static_cast<WORD>(position), 0));
  SendMessage(hwnd, m, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(position), 0));
  SendMessage(hwnd, m, SB_ENDSCROLL, 0);
  PumpUntilIdle();
}

bool ChooseMenu(HWND hwnd, UINT id) {
  bool ok = ChooseMenuItem(hwnd, id);
  PumpUntilIdle();
  return ok;
}

UINT MenuState(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); }
bool MenuEnabled(HMENU menu, UINT id) {
  UINT s = MenuState(menu, id);
  return s != 0xFFFF && !(s & (MF_GRAYED | MF_DISABLED));
}
bool MenuChecked(HMENU menu, UINT id) {
  UINT s = MenuState(menu, id);
  // GetMenuState gives 0xFFFF for an item that does not exist. That value has every flag set, so
  // without the first test a missing item would count as checked.
  return s != 0xFFFF && (s & MF_CHECKED);
}

std::string MenuText(HMENU menu, UINT item, UINT flags) {
  char buffer[256];
  GetMenuString(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

std::vector<std::string> MenuItems(HMENU menu) {
  std::vector<std::string> out;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    // For a popup the high byte of the state is its item count, so one with 8 items has the
    // MF_SEPARATOR bit set (0x0800). MF_POPUP tells the two apart.
    if ((state & MF_SEPARATOR) && !(state & MF_POPUP))
      out.push_back("-");
    else
      out.push_back(MenuText(menu, static_cast<UINT>(i), MF_BYPOSITION));
  }
  return out;
}

// Zero removes the chooser instead of installing one that answers zero.
void AnswerPopupMenus(UINT command) {
  g_popupAnswer = command;
  win::testing::SetPopupMenuChooser(command ? PopupChooser : nullptr);
}

void AnswerMessageBox(const std::string& textContains, int answer, int count) {
  win::AnswerMessageBox(textContains, answer, count);
}

void Press(HWND dialog, int id) { PressDialogButton(dialog, id); }

void SetText(HWND dialog, int id, const std::string& text) { SetDlgItemText(dialog, id, text.c_str()); }

void SelectListItem(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  if (!list) {
    ADD_FAILURE() << "no list box " << id;
    return;
  }
  LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
  LRESULT height = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
  if (index < top) {
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    top = index;
  }
  RECT r;
  GetClientRect(list, &r);
  // Tests the bottom edge of the row, so a row only partly in view is scrolled too.
  if ((index - top + 1) * height > r.bottom) {
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    top = index;
  }
  // Aims at the middle of the row: with rows 16 high, top 2 and index 4, y is 40.
  int y = static_cast<int>((index - top) * height + height / 2);
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, static_cast<WORD>(y)));
  SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(2, static_cast<WORD>(y)));
}

void PickComboItem(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) {
    ADD_FAILURE() << "no combo box " << id;
    return;
  }
  // CB_SETCURSEL would change the selection without notifying the parent, so the controls'
  // internal message is sent instead.
  SendMessage(combo, detail::CBM_USERPICK, static_cast<WPARAM>(index), 0);
}

void ClickButton(HWND dialog, int id) { PressDialogButton(dialog, id); }

std::string Text(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the text, for the terminator GetWindowText writes; the resize below drops
  // it.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }
bool Enabled(HWND hwnd) { return IsWindowEnabled(hwnd); }
bool Visible(HWND hwnd) { return IsWindowVisible(hwnd); }
int Checked(HWND dialog, int id) { return static_cast<int>(IsDlgButtonChecked(dialog, id)); }

std::vector<std::string> ListItems(HWND h) {
  std::vector<std::string> out;
  bool combo = strcasecmp(ClassName(h).c_str(), "ComboBox") == 0;
  LRESULT n = SendMessage(h, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    LRESULT len = SendMessage(h, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // A list that stores no strings copies out a four-byte item value, so there is room for four
    // bytes however short the reported length.
    std::string s(static_cast<size_t>(len < 4 ? 4 : len) + 1, '\0');
    SendMessage(h, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(s.data()));
    s.resize(static_cast<size_t>(len));
    out.push_back(s);
  }
  return out;
}

// Gives -1 when nothing is selected.
int ListSelection(HWND h) {
  bool combo = strcasecmp(ClassName(h).c_str(), "ComboBox") == 0;
  return static_cast<int>(SendMessage(h, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

std::string ClassName(HWND hwnd) {
  char buffer[64] = "";
  GetClassName(hwnd, buffer, sizeof buffer);
  return buffer;
}

RECT ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

RECT PlacementInParent(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  HWND parent = GetParent(hwnd);
  // GetParent returns the owner for a popup window, so the style is tested as well; windows that
  // are not children keep screen coordinates.
  if (parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    SetRect(&r, a.x, a.y, b.x, b.y);
  }
  return r;
}

// Direct children only, in z-order from the top.
std::vector<HWND> Children(HWND hwnd) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

bool SaveSurface(HWND hwnd, const std::string& path) { return surface::SaveWindowSurfacePng(hwnd, path.c_str()); }

}  // namespace harness

// The headless program driver: a window system without a screen that a
// test drives as a person would, with a stepped clock, answers for modal
// calls and readers of window state.
//
//   harness::Session session;                 // fresh platform, stepped clock
//   HWND frame = ...create the program's windows...;
//   harness::AnswerDialog(MAKEINTRESOURCE(2000), [](HWND dlg) {
//     harness::SetText(dlg, 101, "Name");
//     harness::Press(dlg, IDOK);
//   });
//   harness::ChooseMenu(frame, 101);          // WM_INITMENUPOPUP, WM_COMMAND
//   harness::PumpUntilIdle();
//   harness::StepClock(1000);                 // timers fire on the way
//
// Every modal call that finds no answer fails the running test (the main of
// every test program installs FailOnUnansweredModal).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/user/dialog_answers.h"
#include "platform/user/user.h"

namespace harness {

using win::HWND;
using win::HMENU;
using win::UINT;
using win::DWORD;

// A fresh platform for one test: the window system reset, the clock
// stepped (starting at tick 1,000,000 on 1 June 1994, 09:00), the
// message loop's translation the plain one. The destructor resets again.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Resets the window system and the answers (used between tests).
void ResetPlatform();

// The handler the test main installs: the call fails the running test and
// gets IDCANCEL.
int FailOnUnansweredModal(const char* kind, const char* description);

// What the pump does with each message it reads: by default
// TranslateMessage and DispatchMessage. A program test passes its main
// loop's body (accelerators, TranslateMDISysAccel, modeless dialogs).
using LoopStep = std::function<void(win::MSG& msg)>;
void SetLoopStep(LoopStep step);

// Reads and handles messages until none is waiting; the number handled.
// A WM_QUIT read is remembered (QuitSeen) and ends the pump.
int PumpUntilIdle(int maxMessages = 100000);
bool QuitSeen();
int QuitCode();

// Moves the stepped clock on, in steps of at most `slice` milliseconds,
// pumping after each, so timers fire in their order and as often as they
// would in that time.
void StepClock(DWORD milliseconds, DWORD slice = 10);

// ---- Mouse and keys at a window's client coordinates ----
enum class Button { Left, Right, Middle };
// Modifier keys held during an action.
constexpr int kShift = 1;
constexpr int kControl = 2;
constexpr int kAlt = 4;

void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, Button button = Button::Left, int modifiers = 0);
void MouseUp(HWND hwnd, int x, int y, Button button = Button::Left, int modifiers = 0);
void Click(HWND hwnd, int x, int y, Button button = Button::Left, int modifiers = 0);
void DoubleClick(HWND hwnd, int x, int y, int modifiers = 0);
// Press at one point, move to another, release: the moves and the release
// arrive one by one as the program looks for input, as a person's would.
void Drag(HWND hwnd, int x0, int y0, int x1, int y1, int modifiers = 0);
// Queues an input action (a FeedMouse or FeedKey call) to run when the
// program next finds no input waiting.
void QueueInput(std::function<void()> feed);
// Mouse at a screen point (for non-client areas).
void ClickScreen(int x, int y, Button button = Button::Left);

void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
// A key pressed and released with modifiers held, pumped.
void PressKey(int virtualKey, int modifiers = 0);
// Types the text as key strokes to the focus window (Shift as needed).
void Type(const std::string& text);

// A click on a window's own scroll bar (SB_VERT or SB_HORZ) where it gives
// the scroll code: SB_LINEUP/SB_LINEDOWN on the arrows, SB_PAGEUP/
// SB_PAGEDOWN beside the thumb. The window gets WM_VSCROLL/WM_HSCROLL with
// the code, then SB_ENDSCROLL.
void ClickScrollBar(HWND hwnd, int bar, int code);
// Dragging the thumb of a window scroll bar to a position: SB_THUMBTRACK,
// SB_THUMBPOSITION and SB_ENDSCROLL, as Windows sends them.
void DragScrollThumb(HWND hwnd, int bar, int position);

// ---- Menus ----
// Chooses a command in the window's menu bar or system menu as a person
// would: WM_INITMENU, WM_INITMENUPOPUP for each popup on the way, then
// WM_COMMAND (WM_SYSCOMMAND), pumped. False when the item is missing or
// disabled after WM_INITMENUPOPUP.
bool ChooseMenu(HWND hwnd, UINT id);
// The state of a menu item (MF_ bits), 0xFFFF when missing.
UINT MenuState(HMENU menu, UINT id);
bool MenuEnabled(HMENU menu, UINT id);
bool MenuChecked(HMENU menu, UINT id);
std::string MenuText(HMENU menu, UINT item, UINT flags = win::MF_BYCOMMAND);
// The texts of a menu's items in order ("-" for separators).
std::vector<std::string> MenuItems(HMENU menu);
// TrackPopupMenu's choice: the command to pick (0 for none), used for every
// popup menu shown until cleared with 0.
void AnswerPopupMenus(UINT command);

// ---- Dialogs and message boxes ----
using win::AnswerDialog;
using win::AnswerDialogByCaption;
void AnswerMessageBox(const std::string& textContains, int answer, int count = -1);
// Presses a dialog's button as a person would.
void Press(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& text);
// Picks a list box item as a person would (LBN_SELCHANGE).
void SelectListItem(HWND dialog, int id, int index);
// Picks a combo box item as a person would (CBN_ notifications).
void PickComboItem(HWND dialog, int id, int index);
// Clicks a check box or radio button (BN_CLICKED, auto styles toggle).
void ClickButton(HWND dialog, int id);

// ---- Reading state ----
std::string Text(HWND hwnd);
std::string ItemText(HWND dialog, int id);
bool Enabled(HWND hwnd);
bool Visible(HWND hwnd);
int Checked(HWND dialog, int id);
std::vector<std::string> ListItems(HWND listOrCombo);
int ListSelection(HWND listOrCombo);
std::string ClassName(HWND hwnd);
win::RECT ClientRect(HWND hwnd);
// The window's rectangle in its parent's client coordinates.
win::RECT PlacementInParent(HWND hwnd);
// The children of a window in z-order, with their class name.
std::vector<HWND> Children(HWND hwnd);
// Saves the window's surface as a PNG file.
bool SaveSurface(HWND hwnd, const std::string& path);

}  // namespace harness

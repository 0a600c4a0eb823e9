// The window model's records, shared by the files of the window layer.
// Not for program code.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/presenter.h"
#include "platform/user/user.h"

namespace win::detail {

struct ClassRecord {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  std::vector<uint8_t> classExtra;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName;  // "#n" for a numbered menu
  bool system = false;   // the built-in control classes
};

struct ScrollBarState {
  int16_t minPos = 0;
  int16_t maxPos = 100;
  int16_t pos = 0;
  bool shown = false;
  UINT disabledArrows = 0;
};

// State kept by a built-in class (controls, dialogs, MDI): owned by the
// window, deleted after WM_NCDESTROY.
struct ControlData {
  virtual ~ControlData() = default;
};

struct WindowRecord {
  HWND hwnd = 0;
  std::shared_ptr<ClassRecord> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = 0;
  std::string text;
  HWND parent = 0;  // the desktop for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // window rectangle in the parent's client coordinates
  UINT id = 0;                 // child id
  HMENU menu = 0;              // menu bar of a top-level window
  HMENU sysMenu = 0;
  std::vector<uint8_t> extra;
  RECT update{};
  bool hasUpdate = false;
  bool eraseNeeded = false;
  bool inPaint = false;
  bool redraw = true;
  ScrollBarState hbar, vbar;
  std::map<std::string, HANDLE> props;
  std::unique_ptr<ControlData> control;
  bool created = false;     // WM_NCCREATE seen
  bool destroying = false;  // WM_DESTROY sent
  bool minimized = false;
  bool maximized = false;
  RECT restoreRect{};      // the normal rectangle while minimised or maximised
  bool restoreValid = false;
  HDC ownDC = 0;
};

extern HWND g_desktop;
void EnsureDesktop();
HWND CreateWindowRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                        int x, int y, int width, int height, HWND parent, HMENU menu,
                        HINSTANCE instance, void* param);
bool DestroyWindowRecord(HWND hwnd);
void Relink(WindowRecord* w, HWND insertAfter);
std::vector<HWND> AllWindows();
void RegisterSystemClass(const char* name, UINT style, WNDPROC proc, int wndExtra,
                         HCURSOR cursor, HBRUSH background);

// A cursor's picture for the host: a program cursor loaded from its
// resources gives its size, hot spot and its AND and XOR masks (rows top
// down, 1 bit a pixel, each row padded to 4 bytes). False for the system
// cursors, null and unknown handles, and images that do not parse.
struct CursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint8_t> andMask, xorMask;
};
bool GetCursorImage(HCURSOR cursor, CursorImage* out);

WindowRecord* Find(HWND hwnd);          // null for a dead or unknown handle
ClassRecord* FindClass(LPCSTR name, HINSTANCE instance);
bool IsChildStyle(const WindowRecord* w);
HWND TopLevelOf(HWND hwnd);

// Geometry: the client rectangle in window coordinates (0,0 at the window's
// top left) from the style, menu and scroll bars.
RECT ClientAreaInWindow(const WindowRecord* w);
int ClientWidth(const WindowRecord* w);
int ClientHeight(const WindowRecord* w);
// The screen point of the client area's origin.
POINT ClientOrigin(HWND hwnd);
POINT WindowOrigin(HWND hwnd);  // screen point of the window's top left

// Places the window (parent-client coordinates), sending WM_WINDOWPOSCHANGING
// and WM_WINDOWPOSCHANGED (which DefWindowProc turns into WM_MOVE/WM_SIZE),
// and resizing the surface.
void PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
void SyncSurface(WindowRecord* w);
// 0 normal, 1 minimised, 2 maximised; false when already so.
bool SetSizeState(HWND hwnd, int state);
RECT MaximisedRect(WindowRecord* w);

// Whether the window and all its ancestors are visible.
bool IsReallyVisible(HWND hwnd);
bool IsReallyEnabled(HWND hwnd);

// The presenter table, with null entries when none is installed.
const PresenterTable& Presenter();

// Queue internals.
// What the queue does when a loop would wait and no presenter can: report
// it (headless, nothing will ever arrive) and end the loop with WM_QUIT.
void ReportBlockedLoop(const char* what);
void PostInput(const MSG& msg);  // mouse and key events for the input queue
// Whether anything waits in the queue (posted, input, paint, a timer due).
bool HasPendingWork();
void DropWindowMessages(HWND hwnd);
void KillWindowTimers(HWND hwnd);
void ForgetWindowInput(HWND hwnd);  // focus, capture, active and caret
void UpdateKeyStateFor(const MSG& msg);
// Sends WM_ACTIVATE and friends for a top-level window.
void ActivateTopLevel(HWND hwnd, bool byMouse);

// Painting internals.
void InvalidateWindowArea(HWND hwnd, const RECT* rect, bool erase, bool children);
HWND FindWindowToPaint(HWND root);

// Menus.
void DestroyMenuTree(HMENU menu);
void MenuBarChanged(HWND hwnd);
HMENU MakeSystemMenu(bool mdiChild);
// Sends WM_INITMENU/WM_INITMENUPOPUP and WM_COMMAND as when a person chose
// the item with this command id in the window's menu bar or system menu.
bool ChooseMenuCommand(HWND hwnd, UINT id);

// Controls and dialogs.
// The client area changed size with the frame (scroll bars shown or
// hidden, a menu set): surface, repaint and WM_SIZE follow.
void FrameChanged(HWND hwnd, int oldClientWidth, int oldClientHeight);
HBRUSH SysColorBrush(int index);
HBRUSH ResolveBrush(HBRUSH brush);
// Asks the parent for the control's brush and colours (WM_CTLCOLOR) and
// fills the client area with it.
void EraseControl(HWND control, HDC dc, WORD ctlType);
// Dialog manager internals used by controls.
HWND DialogOf(HWND control);            // the dialog a control lives in
void DlgSetFocus(HWND control);
void RegisterSystemClasses();
void SendCommandToParent(HWND control, WORD code);
HFONT ControlFont(HWND control);
bool IsDialogWindow(HWND hwnd);

// The text of an item in a menu or template, with the "&" mnemonic: the
// lowered mnemonic character, 0 when none.
char MnemonicOf(const std::string& text);

// Keeps strings to hand out pointers whose lifetime is that of the process
// (class names of CREATESTRUCT).
LPCSTR InternString(const std::string& s);

}  // namespace win::detail

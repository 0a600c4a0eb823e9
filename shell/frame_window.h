// The MDI frame window: its procedure QUORVELWNDPROC with the 333 ms
// frame timer, the clean-up when it is destroyed, dropped files, its title,
// and the shell's state that the frame keeps for every other part of the
// program.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace shell {

// ---- Private messages and the timer ----
constexpr win::UINT kMsgFinishStartup = 1028;   // WM_USER + 4
constexpr win::UINT kMsgFirstPageWindow = 1029; // WM_USER + 5
constexpr win::UINT kMsgStartupDone = 1031;     // WM_USER + 7
constexpr win::UINT kFrameTimerId = 666;
constexpr win::UINT kFrameTimerPeriod = 333;

// The frame window procedure.
win::LRESULT QUORVELWNDPROC(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam);

// The frame caption: "Quorvel", and with a title " - " and the title, or
// "(Untitled)" for an empty one. The buffer holds at least 256 characters.
void FormatFrameTitle(char* buffer, const char* title);
void SetFrameTitle(const char* title);

// Opens a file dropped on the frame: a diagram file replaces the open
// diagram, a page file adds its pages. 1 opened or inserted, 0 not.
int16_t OpenDroppedFile(const char* path);

// The frame's drawing resources: the grid colour and pen, the window and
// workspace brushes and the bar font.
void CreateFrameResources();
void DeleteFrameResources();
win::COLORREF GetFrameGridColor();
win::HPEN GetGridPen();
win::HBRUSH GetWindowBrush();
win::HBRUSH GetWorkspaceBrush();
win::HFONT GetBarFont();

// ---- The shell's state ----
win::HINSTANCE GetProgramInstance();
void SetProgramInstance(win::HINSTANCE instance);
win::HWND GetFrameWindow();
void SetFrameWindow(win::HWND frame);
win::HWND GetMDIClientWindow();
void SetMDIClientWindow(win::HWND client);
// The active page window (the page window that last had the focus) when it
// still exists, else 0.
win::HWND GetLiveActivePageWindow();
win::HACCEL GetAcceleratorTable();
void SetAcceleratorTable(win::HACCEL accel);

// 1 while the method layer is installed.
int16_t GetMethodLayerFlag();
void SetMethodLayerFlag(int16_t flag);
// The answer to the system's shut-down query (the Exit command clears it
// when the user cancels).
int16_t GetShutdownAnswer();
void SetShutdownAnswer(int16_t answer);
// The splash window that waits for message 1031, 0 when none.
win::HWND GetStartupNoticeTarget();
void SetStartupNoticeTarget(win::HWND window);

// ---- Cursors and clipboard formats ----
enum SystemCursor : int16_t { kCursorArrow, kCursorIBeam, kCursorWait, kSystemCursorCount };
// The cursors loaded by name, in this order.
enum NamedCursor : int16_t {
  kCursorCrosshair,  // "xhair_cur", also the default drawing cursor
  kCursorConnector,
  kCursorBox,
  kCursorRoundedBox,
  kCursorEllipse,
  kCursorPolygon,
  kCursorLine,
  kCursorRegularPolygon,
  kCursorWedge,
  kCursorPicture,
  kCursorLabel,
  kCursorFingers,
  kCursorDotPick,
  kCursorDrag,
  kCursorFormGroup,
  kCursorGroup,
  kCursorPalette,
  kCursorText,
  kCursorPolyEdit,
  kCursorTextBoxEdit,
  kCursorZoomRegion,
  kNamedCursorCount
};
const char* NamedCursorName(int16_t index);
win::HCURSOR GetSystemCursor(int16_t which);
win::HCURSOR GetNamedCursor(int16_t which);
// The default drawing cursor (the crosshair unless changed).
win::HCURSOR GetDefaultDrawingCursor();
void SetDefaultDrawingCursor(win::HCURSOR cursor);
void LoadProgramCursors(win::HINSTANCE instance);

enum ClipboardFormatKind : int16_t {
  kFormatPrivateObjects,  // "Dravelin Objects"
  kFormatNative,
  kFormatOwnerLink,
  kFormatObjectLink,
  kClipboardFormatCount
};
win::UINT GetClipboardFormatId(int16_t kind);
void RegisterClipboardFormats();

}  // namespace shell

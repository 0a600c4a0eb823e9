// Where the window model tells a screen what changed.
//
// The host (a Qt front end) installs a table of these functions and mirrors
// the model; headless, no table is installed and nothing is presented. Every
// entry may be null. The model never waits on the presenter except through
// waitForInput, which a host uses to block until a person does something,
// and pollInput, which lets it take in what a person did while the program
// polls the queue.
#pragma once

#include "platform/win_types.h"

namespace win {

struct PresenterTable {
  void (*windowCreated)(HWND hwnd);
  void (*windowDestroyed)(HWND hwnd);
  // Position, size, z-order or style changed.
  void (*windowMoved)(HWND hwnd);
  void (*windowShown)(HWND hwnd, bool visible);
  void (*windowTextChanged)(HWND hwnd);
  void (*windowEnabled)(HWND hwnd, bool enabled);
  // Part of a client area (client coordinates) needs painting.
  void (*windowInvalidated)(HWND hwnd, const RECT& rect);
  // A window's surface got new pixels (after a paint or a released DC).
  void (*surfaceChanged)(HWND hwnd);
  void (*menuBarChanged)(HWND hwnd);
  void (*focusChanged)(HWND newFocus);
  void (*activeChanged)(HWND newActive);
  void (*captureChanged)(HWND newCapture);
  void (*caretChanged)(HWND owner, bool visible, const RECT& rect);
  void (*cursorChanged)(HCURSOR cursor);
  void (*cursorClipChanged)(const RECT* clip);
  // A control's state changed (check, selection, items, text, range).
  void (*controlChanged)(HWND control);
  // A popup menu is to be shown at a screen point for a person to choose
  // from; the chosen command (0 for none) is the result.
  UINT (*trackPopupMenu)(HMENU menu, UINT flags, int x, int y, HWND owner);
  // Blocks for up to `milliseconds` (0xFFFFFFFF: no limit) until input has
  // been fed to the model or a posted message arrived. False when the
  // host cannot wait (it is closing).
  bool (*waitForInput)(DWORD milliseconds);
  // A read of the queue (PeekMessage, GetMessage, WaitMessage) found no
  // input waiting: the host takes in what a person did meanwhile (without
  // blocking), so a program's tracking loop that polls PeekMessage sees
  // the mouse move. True when input was fed to the model.
  bool (*pollInput)();
};

// Installs the presenter (null to remove it). The table is copied.
void SetPresenter(const PresenterTable* table);
const PresenterTable* GetPresenter();

}  // namespace win

// Feeding input to the window model: the host does it for a person, the
// test harness for a test. Events queue up in the input queue and become
// window messages when the program reads them, as on Windows.
#pragma once

#include "platform/user/user_types.h"

namespace win {

// A mouse event at a screen point: WM_MOUSEMOVE, WM_LBUTTONDOWN/UP,
// WM_RBUTTONDOWN/UP, WM_MBUTTONDOWN/UP. The button state is updated at once
// for GetAsyncKeyState and when the event is read for GetKeyState.
void FeedMouse(UINT message, POINT screenPoint);
// A key going down (WM_KEYDOWN) or up (WM_KEYUP); VK_SHIFT, VK_CONTROL and
// VK_MENU are fed like any key. Alt turns the messages into WM_SYSKEY*.
void FeedKey(UINT message, int virtualKey);
// A character that no key of the US layout types (a letter of another
// keyboard layout, a composed character), as its Windows-1252 byte: the
// focus window reads it as WM_CHAR, in order with the keys fed before and
// after it. Dropped when no window has the focus as it is read.
void FeedCharacter(BYTE ch);
// A person chose the command in the window's menu bar or system menu:
// WM_INITMENU, WM_INITMENUPOPUP along the way, then WM_COMMAND (or
// WM_SYSCOMMAND) posted. False when the item is missing or disabled.
bool ChooseMenuItem(HWND hwnd, UINT id);
// Whether input is waiting to be read.
bool HasPendingInput();

// The character a key gives under the current key state (US layout), 0 for
// none: what TranslateMessage posts as WM_CHAR.
int CharacterForKey(int virtualKey, bool shift, bool control, bool capsLock);
// The key and whether Shift is needed to type a character, false when no
// key types it.
bool KeyForCharacter(char ch, int* virtualKey, bool* shift);

}  // namespace win

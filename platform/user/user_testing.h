// Test hooks of the window layer. Not for program code.
#pragma once

#include "platform/win_types.h"

namespace win::testing {

// Back to a fresh window system: every window destroyed (with its
// messages), the queue, timers, input state, caret, menus, clipboard,
// program classes, dialog answers and the presenter gone.
void ResetUserState();

// Who chooses from TrackPopupMenu headless: the command to choose (0 for
// none). Null: an unanswered modal call.
using PopupMenuChooser = UINT (*)(HMENU menu, HWND owner);
void SetPopupMenuChooser(PopupMenuChooser chooser);

// The innermost modal dialog whose loop is running (0 when none): a pump
// inside a dialog's answer reads messages as that loop does.
HWND ActiveModalDialog();

// The next button press starts a new click, never the second of a double
// click (without moving the clock).
void ForgetDoubleClick();

// Input that a person gives while the program waits for it: when a read
// finds no input queued, the source is asked to feed the next event
// (FeedMouse, FeedKey) and answers whether it did. A program's tracking
// loop that polls the mouse then sees a drag unfold event by event. The
// source is asked before the presenter's own pollInput (a host), and both
// may be there at once.
using ScriptedInputSource = bool (*)();
void SetScriptedInputSource(ScriptedInputSource source);

// Whether anything is waiting in the queue (posted, input, paint, a timer
// that came due).
bool HasPendingMessages();

}  // namespace win::testing

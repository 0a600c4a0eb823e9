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

// Whether anything is waiting in the queue (posted, input, paint, a timer
// that came due).
bool HasPendingMessages();

}  // namespace win::testing

#include "shell/page_window.h"

namespace shell {

// No page windows exist yet: every lookup finds none, so there is nothing to
// invalidate or close, and no text is being typed into.
win::HWND FindObjectPageWindow(store::ObjectId) { return 0; }

void InvalidatePageWindow(win::HWND, const store::Rect*) {}

void ClosePageWindow(store::ObjectId) {}

void ClearTypingUndoMark() {}

}  // namespace shell

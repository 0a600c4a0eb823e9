// Page windows: the MDI child windows that show the document's pages.
#pragma once

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// The page window of the page an object lies on (climbing its parents to
// the first page); 0 when there is none.
win::HWND FindObjectPageWindow(store::ObjectId object);

// Invalidates a page rectangle of a page window through the window's own
// context; a null rectangle invalidates the whole client area.
void InvalidatePageWindow(win::HWND window, const store::Rect* page_rect);

// Destroys the page's window when it has one.
void ClosePageWindow(store::ObjectId page);

// Forgets that the text being typed into holds an open undo step.
void ClearTypingUndoMark();

}  // namespace shell

// The device contexts the engine draws into: the renderer's drawing context
// and window with the update rectangle of the paint in progress, the active
// page window's own context, a page window's own context, and the deletion
// of a context with its objects deselected.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

win::HDC GetDrawingContext();
void SetDrawingContext(win::HDC dc);
// The window the renderer draws into; 0 while printing or recording.
win::HWND GetDrawingWindow();
void SetDrawingWindow(win::HWND window);
// The part of the page being painted, in page units; the renderer skips
// objects outside it.
const store::Rect& GetUpdateRect();
void SetUpdateRect(const store::Rect& rect);
// The own device context of the active page window; 0 when none.
win::HDC GetActivePageContext();
void SetActivePageContext(win::HDC dc);
// The own device context of a page window; 0 when it has none.
win::HDC GetPageWindowContext(win::HWND window);
// Selects the stock system font, null brush and null pen, then deletes the
// context. 1 when it was deleted.
int16_t DeleteDeviceContext(win::HDC dc);

}  // namespace shell

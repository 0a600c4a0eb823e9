// The device contexts the engine draws into: the drawing context of the
// renderer, the active page window's own context, a page window's own
// context, and the deletion of a context with its objects deselected.
//
// The page windows own these; until they exist the drawing context is only
// what a caller sets, and no page window has a context.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

win::HDC GetDrawingContext();
void SetDrawingContext(win::HDC dc);
// The own device context of the active page window; 0 when none.
win::HDC GetActivePageContext();
// The own device context of a page window; 0 when it has none.
win::HDC GetPageWindowContext(win::HWND window);
// Selects the stock system font, null brush and null pen, then deletes the
// context. 1 when it was deleted.
int16_t DeleteDeviceContext(win::HDC dc);

}  // namespace shell

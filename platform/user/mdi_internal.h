// Between the MDI client and the rest of the window layer.
#pragma once

#include "platform/win_types.h"

namespace win::detail {

bool IsMdiClient(HWND hwnd);
HWND GetActiveMdiChild(HWND mdiClient);
// Called before an MDI child is destroyed by any means, so the client can
// activate another child and drop it from the window menu.
void MdiChildDestroying(HWND hwnd);
void RegisterMdiClientClass();

}  // namespace win::detail

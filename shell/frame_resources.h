// The frame window's drawing resources, made once at start-up.
#pragma once

#include "platform/win_types.h"

namespace shell {

// The colour of the grid dots ([Grid] GridDotColor, default the system
// window-text colour).
win::COLORREF GetGridDotColor();

}  // namespace shell

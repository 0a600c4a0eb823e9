// The splash window at start-up and the about box.
//
// Not built yet: see splash_seams.cpp, which the splash code replaces.
// Until then neither can be shown, so the frame shows itself at the end of
// the start-up.
#pragma once

#include <cstdint>

namespace shell {

// Creates the splash (about 0) or the about box (1): 1 when shown, 0 when
// its bitmap or window is missing.
int16_t ShowSplash(int16_t about);

}  // namespace shell

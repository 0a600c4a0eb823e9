#include "shell/frame_resources.h"

namespace shell {

// The frame reads the grid colour when it makes its resources; until the
// frame exists the dots take the default window-text colour.
win::COLORREF GetGridDotColor() { return 0x00000000; }

}  // namespace shell

#include "shell/frame_resources.h"

#include "shell/frame_window.h"

namespace shell {

// The grid colour the frame read from the settings when it made its
// resources.
win::COLORREF GetGridDotColor() { return GetFrameGridColor(); }

}  // namespace shell

#include "shell/system_colors.h"

namespace shell {

// The standard colours of the system scheme, until the window layer answers
// for the system's own.
win::COLORREF SystemColor(int index) {
  switch (index) {
    case kColorWindow: return 0x00FFFFFF;
    case kColorWindowText: return 0x00000000;
    case kColorButtonFace: return 0x00C0C0C0;
    case kColorButtonShadow: return 0x00808080;
    case kColorButtonText: return 0x00000000;
    case kColorButtonHighlight: return 0x00FFFFFF;
    default: return 0x00000000;
  }
}

}  // namespace shell

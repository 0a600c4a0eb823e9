// The document palette's editable colours (entries 1 to 14) and the Colors
// command that edits them in the system colour dialog.
#pragma once

#include <cstdint>

namespace shell {

// Command 244: the colour dialog with the 16 palette entries as its
// application colours. After OK entries 1 to 14 are taken back (0 and 15
// follow the system's window-text and window colours), the ribbon's colour
// lists are refilled and every page window is repainted: 1. Cancel: 0.
int16_t ChoosePaletteColors();

}  // namespace shell

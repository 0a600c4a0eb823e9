// The docked message strip: a bordered child window of the frame, right
// below the MDI client, in which the method layer shows a few lines of
// text. At most one exists.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

constexpr uint16_t kMessageStripDialogId = 687;

// Shows the text in a strip of the given number of lines (replacing the
// text and height of a strip already shown) and shrinks the MDI client by
// the strip's height; a strip taller than the room there is cut, so the MDI
// client keeps a height of at least 0. The strip's window, 0 when it could
// not be made.
win::HWND ShowMessageStrip(const char* text, int16_t lines);
// Destroys the strip and lays the frame out again; nothing without a strip.
void HideMessageStrip();
// After the frame's layout on a resize: the strip right below the MDI
// client, as wide as it.
void PlaceMessageStrip();
// The strip's window, 0 when none is shown.
win::HWND GetMessageStripWindow();

}  // namespace shell

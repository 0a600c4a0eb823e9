// Service entry points that the method layer calls for the document's path,
// the menu state and the frame's caption.
#pragma once

#include <cstdint>

namespace store {

// Copies the document's path into the buffer (at least 128 bytes) as a
// zero-terminated string; empty for an untitled diagram.
void GetDiagramPath(char* buffer);
// Forces the next menu-state check to report a change, so that menus and
// ribbon are re-enabled at the next frame timer tick: 1.
int16_t InvalidateMenuState();
// Takes the current menu state as seen: 1.
int16_t MarkMenuStateCurrent();
// Sets the frame window's caption to the text.
void SetFrameWindowText(const char* text);

}  // namespace store

// Services of the engine call interface that the store's own code uses.
// Only the error box so far; the rest of the interface comes with it
// (engine_services_seams.cpp is replaced then).
#pragma once

namespace store {

// Shows the text in a message box with the caption "Error" (string 11),
// the stop icon and OK, over the active window.
void ShowErrorBox(const char* text);

}  // namespace store

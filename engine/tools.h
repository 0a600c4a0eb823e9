// Ending the mode the user is in: the tool they chose and text mode.
#pragma once

namespace engine {

// Ends the current tool or text mode (Escape, the right button, the Escape
// command): the marks erased, a label's typing step closed, text mode off,
// the pointer tool with its cursor, and a selection of several objects
// narrowed to the current one (the several kept as the previous
// selection); then the cursor follows what lies under it and the
// OnToolReset hook is told.
void CancelCurrentMode();

}  // namespace engine

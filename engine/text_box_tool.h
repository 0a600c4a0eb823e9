// The Modify Text Box tool: the area an object's text occupies is pulled at
// its handles or dragged as a whole, apart from the object's own shape.
#pragma once

#include <cstdint>

namespace engine {

constexpr int16_t kToolModifyTextBox = 243;

// Command 243: the tool becomes the current one; the next press in a page
// window acts on the text box. 1.
int16_t ModifyTextBoxCommand(uint16_t command);

// A press with the tool: with one sizable object selected, a handle of its
// text box sizes the box (re-wrapping the text) and a press inside it drags
// the box (the text keeps its lines); otherwise the object under the point
// becomes current, and with nothing there (or a free label) the tool goes
// back to the pointer. snap 0 leaves the sized box off the grid. 1.
int16_t ModifyTextBoxClick(int16_t tool, int16_t snap);

}  // namespace engine

// The Modify menu's hierarchy commands: Decompose (162), Decompose And Move
// To (242), Attach (164) and the detach command (165). In text mode, with a
// text in edit, they work on the selected text instead: Decompose moves it
// into a new box left referred to, Attach refers to a picked object, and
// 165 removes the reference at the selection.
#pragma once

#include <cstdint>

namespace engine {

int16_t HandleDecomposeCommand(uint16_t command);
int16_t HandleAttachCommand(uint16_t command);
int16_t HandleDetachCommand(uint16_t command);

}  // namespace engine

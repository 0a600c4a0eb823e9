// The Modify menu's region and stacking commands: Make Region (168),
// Unmake Region (169), Unmake Regions (170), Bring To Front (174) and Send
// To Back (175). Each works on the selection in one undo step.
#pragma once

#include <cstdint>

namespace engine {

// The selected nodes and regions (not the current object) become regions
// of the current object, which is then the only selected object.
int16_t HandleMakeRegionCommand(uint16_t command);
// The selected regions are freed from their containers.
int16_t HandleUnmakeRegionCommand(uint16_t command);
// Every selected object with regions has all of them freed.
int16_t HandleUnmakeRegionsCommand(uint16_t command);
// Each selected object moves to the end (174: drawn last, on top) or the
// start (175) of its parent's list.
int16_t HandleFrontBackCommand(uint16_t command);

}  // namespace engine

// The command table's handlers of Refine (163) and Merge... (173).
#pragma once

#include <cstdint>

namespace engine {

// Refine: with one object selected, folds the current coarse node's
// subpage back onto the page; while a text is edited, expands the text
// reference at the selection instead. 0 when the selection does not fit.
int16_t HandleRefineCommand(uint16_t command);

// Merge...: asks the Merge Nodes dialog for the text options, then merges
// the selected plain nodes into the current node in one undo step. 0 when
// the selection does not fit.
int16_t HandleMergeCommand(uint16_t command);

}  // namespace engine

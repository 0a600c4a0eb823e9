// The undo groups method commands run in: one Undo takes back a whole
// method command with whatever engine changes it made.
#pragma once

#include <cstdint>

namespace method {

// Opens a new undo step. 1.
int16_t BeginUndoGroup();
// Reopens the last undo step, so that what follows merges into it (nothing
// when the history is empty). 1.
int16_t ContinueUndoGroup();
// Closes the step; nested groups only count down. 1.
int16_t EndUndoGroup();
// Discards the whole undo and redo history. 1.
int16_t DropUndoHistory();

}  // namespace method

/*
 * Passes undo requests on to the engine, where 0 starts a step and 1 continues the last one.
 */
#include "method/undo_groups.h"

#include "store/engine_interface.h"

namespace method {

int16_t BeginUndoGroup() {
  api::BeginUndoableChange(0);
  return 1;
}

int16_t ContinueUndoGroup() {
  api::BeginUndoableChange(1);
  return 1;
}

int16_t EndUndoGroup() {
  api::EndUndoableChange();
  return 1;
}

int16_t DropUndoHistory() {
  api::ClearUndo();
  return 1;
}

}  // namespace method

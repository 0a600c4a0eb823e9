#include "engine/tools.h"

#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "shell/command_router.h"
#include "shell/page_window.h"
#include "store/hook_table.h"
#include "store/undo.h"

namespace engine {

namespace {
constexpr int16_t kLabelTool = 138;
}  // namespace

void CancelCurrentMode() {
  ShowSelectionMarks(0);
  if (shell::GetCurrentTool() == kLabelTool && GetTextUndoOpen()) {
    // The label's typing is one undo step; it ends with the label as typed.
    store::RecordUndoSnapshot(GetCurrentObject(), 1);
    store::CloseUndoStep();
    SetTextUndoOpen(0);
  }
  SetTextMode(0);
  shell::ClearTools(1);
  if (GetSelectionCount() > 0) {
    if (GetSelectionCount() > 1) SavePreviousSelection();
    SetCurrentObject(GetCurrentObject(), kCurrentEvenIfCurrent);
  }
  shell::UpdateHoverCursor(0, 0, 0);
  store::CallOnToolResetHook();
}

}  // namespace engine

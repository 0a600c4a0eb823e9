#include "engine/refine_merge_commands.h"

#include <vector>

#include "engine/connector_attributes.h"  // FilterObjectList
#include "engine/merge.h"
#include "engine/merge_nodes.h"  // MergeNodesDialog
#include "engine/object_deletion.h"  // FreeCachedPicture
#include "engine/refine.h"
#include "engine/selection.h"  // GetActiveTextBlock
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"  // SetTextTyped
#include "engine/text_objects.h"  // DissolveTextReference, FitLabelToText
#include "shell/command_router.h"  // GetActiveTool
#include "shell/page_window.h"
#include "store/object_table.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::ObjectId;

namespace {

constexpr uint16_t kMessageTextChildTooLarge = 157;
// No connectors, coarse or port nodes, no regions, not the current object.
constexpr uint16_t kMergeFilter = 6682;
constexpr int16_t kModeWait = 4;

// Runs the operation in one undo step under the wait cursor.
template <typename Operation>
int16_t AsOneStep(bool waitCursor, Operation operation) {
  if (waitCursor) shell::SetToolCursor(kModeWait);
  store::OpenUndoStep(0);
  const int16_t result = operation();
  store::CloseUndoStep();
  if (waitCursor) shell::SetToolCursor(shell::GetActiveTool());
  return result;
}

// The text reference at the edited text's selection gives way to the text
// it names.
int16_t ExpandTextReference(store::BlockHandle block) {
  const ObjectId owner = GetCurrentObject();
  return AsOneStep(false, [&] {
    store::RecordUndoSnapshot(owner, store::kSnapshotOwnedDataChanging);
    if (DissolveTextReference(block, owner, 0)) {
      SetTextTyped(true);
    } else {
      store::ShowErrorMessage(kMessageTextChildTooLarge);
    }
    if (IsLabelObject(owner)) FitLabelToText(owner, block, 0);
    return int16_t{1};
  });
}

}  // namespace

int16_t HandleRefineCommand(uint16_t) {
  if (GetSelectionCount() != 1) return 0;
  if (IsTextMode()) {
    if (const store::BlockHandle block = GetActiveTextBlock()) return ExpandTextReference(block);
  }
  const ObjectId node = GetCurrentObject();
  if (!store::IsNode(node) || !store::IsCoarseNode(node)) return 1;
  // One undo step, so that Undo takes the whole refinement back.
  AsOneStep(true, [&] { return RefineNode(GetCurrentPage(), node); });
  FreeCachedPicture(1);
  RequestMenuRefresh();
  return 1;
}

int16_t HandleMergeCommand(uint16_t) {
  const ObjectId target = GetCurrentObject();
  if (GetSelectionCount() < 2 || !store::IsNode(target)) return 0;
  std::vector<ObjectId> nodes;
  FilterObjectList(&nodes, GetSelectionList(), GetSelectionCount(), kMergeFilter);
  int16_t mergeText = 0, mergeConnectorText = 0;
  if (!MergeNodesDialog(&mergeText, &mergeConnectorText)) return 1;
  if (nodes.empty()) return 1;
  if (AsOneStep(true, [&] {
        return MergeNodes(GetCurrentPage(), nodes.data(), static_cast<int16_t>(nodes.size()), target,
                          mergeText, mergeConnectorText);
      }))
    SetTextTyped(true);
  RequestMenuRefresh();
  return 1;
}

}  // namespace engine

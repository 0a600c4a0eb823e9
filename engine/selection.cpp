#include "engine/selection.h"

#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"

#include "engine/object_deletion.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/view_helpers.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {
int16_t g_menuRefresh = 0;
}  // namespace

void RequestMenuRefresh() { g_menuRefresh = 1; }

int16_t TakeMenuRefreshRequest() {
  int16_t was = g_menuRefresh;
  g_menuRefresh = 0;
  return was;
}

// The block in edit is the text editor's; these are the selection's view of
// it.
store::BlockHandle GetActiveTextBlock() { return ActiveTextBlock(); }

void SetActiveTextBlock(store::BlockHandle block) {
  if (ActiveTextBlock() == block) return;
  if (ActiveTextBlock()) EndTextEdit();
  if (block) ActivateTextBlock(block, GetCurrentObject());
}

// ---- Connectors and the page hierarchy ----

// Port nodes for connectors at a coarse node are made by the decompose
// code of the page hierarchy; until it lands nothing is made.
int16_t CreatePortNodesForConnectors(ObjectId, ObjectId, int16_t, const ObjectId*) { return 1; }

int16_t DetachNode(ObjectId node) {
  int16_t state = store::GetNodeState(node);
  if (state == store::NodeState::Coarse) {
    auto page = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::RefineId));
    if (store::IsPage(page) &&
        static_cast<ObjectId>(store::GetObjectField(page, ObjectField::ParentCoarseNode)) == node)
      store::SetObjectField(page, ObjectField::ParentCoarseNode, 0);
    store::SetObjectField(node, ObjectField::RefineId, 0);
  } else if (state == store::NodeState::Attached) {
    auto page = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::AttachId));
    if (store::IsPage(page)) {
      int32_t n = store::GetObjectField(page, ObjectField::AttachCount);
      if (n > 0) store::SetObjectField(page, ObjectField::AttachCount, n - 1);
    }
    store::SetObjectField(node, ObjectField::AttachId, 0);
  } else {
    return 0;
  }
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Plain);
  return 1;
}


// ---- The text editor and the page window ----

void EndActiveTextEdit() {
  if (ActiveTextBlock()) EndTextEdit();
}

void ActivateObjectText(ObjectId object) {
  if (!object) {
    EndActiveTextEdit();
    return;
  }
  store::BlockHandle block = GetOrCreateTextBlock(object);
  if (!block || block == ActiveTextBlock()) return;
  if (ActiveTextBlock()) EndTextEdit();
  ActivateTextBlock(block, object);
}

void ShowPageWindowOf(ObjectId page) { shell::ShowPageWindow(page); }
void ScrollObjectIntoView(ObjectId object) { ScrollToObject(object); }


}  // namespace engine

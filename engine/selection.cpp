/*
 * Links the selection to the text editor, the page windows and the renderer, and holds one flag
 * that asks for a menu refresh. The block in edit is not stored here but read from the text editor
 * at each call. A change to another block first ends the running edit, then starts the new one.
 */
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

// The new block is bound to the current object, so its owner has to be made current before this
// call.
void SetActiveTextBlock(store::BlockHandle block) {
  if (ActiveTextBlock() == block) return;
  if (ActiveTextBlock()) EndTextEdit();
  if (block) ActivateTextBlock(block, GetCurrentObject());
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
  // When no block can be had, the edit in progress goes on untouched.
  if (!block || block == ActiveTextBlock()) return;
  if (ActiveTextBlock()) EndTextEdit();
  ActivateTextBlock(block, object);
}

void ShowPageWindowOf(ObjectId page) { shell::ShowPageWindow(page); }
void ScrollObjectIntoView(ObjectId object) { ScrollToObject(object); }


}  // namespace engine

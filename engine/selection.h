// The selection's links to the rest of the engine and the shell: the menu
// refresh request, the block in edit (the text editor's), showing a page
// and scrolling an object into view (the page windows' and the renderer's).
#pragma once

#include <cstdint>

#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/port_nodes.h"
#include "engine/regions.h"
#include "engine/text_variables.h"
#include "store/store_types.h"

namespace engine {

// Marks the saved menu state stale, so that the next timer tick re-enables
// menus and bars. TakeMenuRefreshRequest answers whether it was marked and
// clears the mark.
void RequestMenuRefresh();
int16_t TakeMenuRefreshRequest();

// The text block being edited, 0 while no text is edited; setting it ends
// the edit of the previous block first.
store::BlockHandle GetActiveTextBlock();
void SetActiveTextBlock(store::BlockHandle block);

// Port nodes: engine/port_nodes.h; releasing a refinement or attachment:
// DetachSubpage (engine/object_utilities.h); the copies of master-page text
// variables: engine/text_variables.h; regions: engine/regions.h.

// ---- The text editor, the page windows and the renderer ----
// Ends the edit of the active text block, when there is one.
void EndActiveTextEdit();
// Makes the object's text block (made when missing) the active text block,
// bound to its page window; 0 ends any edit. Nothing when the block already
// is the active one.
void ActivateObjectText(store::ObjectId object);
// Shows the page's window (opened when it has none).
void ShowPageWindowOf(store::ObjectId page);
// Scrolls the object's page window to show it.
void ScrollObjectIntoView(store::ObjectId object);

}  // namespace engine

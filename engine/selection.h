// The selection's links to the rest of the engine and the shell: the menu
// refresh request, the block in edit (the text editor's), showing a page
// and scrolling an object into view (the page windows' and the renderer's),
// and the seams of parts not built yet: connector collection and deletion,
// the recent-object slots, release of refinements and attachments,
// master-page copies and region making. Each seam has the least body that
// keeps selection and deletion sound; the parts that own them replace it.
#pragma once

#include <cstdint>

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

// ---- Seams: connectors and the page hierarchy ----
// The connectors that end on the object or on an object nested in it.
int16_t CollectConnectorsOf(store::ObjectId object, store::ObjectId* list, int16_t* count);
// Deletes a connector quietly; 1 done.
int16_t DeleteConnector(store::ObjectId connector);
// The four recent-object slots of a list head (fields 62-65, 1 = empty).
int16_t PushRecentObject(store::ObjectId header, store::ObjectId object);
void RemoveRecentObject(store::ObjectId header, store::ObjectId object);
// Releases a coarse node's refinement or an attached node's attachment.
int16_t DetachNode(store::ObjectId node);
// Master-page copies of text variables.
void RemoveMasterObjectCopies(store::ObjectId object);
void ClearMasterPageCopies(store::ObjectId page);
// Makes an object a region of a container; 1 done.
int16_t MakeRegion(store::ObjectId object, store::ObjectId container);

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

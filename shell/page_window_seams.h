// What the page windows use of other parts of the program under the names
// they call it by: the engine's tools, hit test, selection copies and page
// creation. Handles are never locked yet (the least body of the call
// interface's switch).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "shell/bars.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
// InstantiateMasterVariables, ClearMasterCopies and RefreshPageTextVariables.
#include "engine/text_variables.h"
#include "store/object_table.h"
#include "store/store_types.h"
// IsObjectSelected, AddToSelection, RemoveFromSelection, ClearSelection
// and PushRecentObject.
#include "engine/selection.h"
#include "engine/selection_state.h"
// PickPaletteObject and HasPickedPaletteObject.
#include "engine/palette_pick.h"
// PickPage, GetPageChartSize and GetDefaultMasterPage.
#include "shell/page_attributes.h"
#include "shell/page_structure.h"
#include "shell/message_strip.h"

namespace engine {

// ---- Tools ----
int16_t GetCurrentTool();
int16_t GetActiveTool();
int16_t IsTextModeOn();

// ---- Hit testing and selection ----
store::ObjectId FindObjectAtPoint(store::ObjectId page, store::Point point, uint16_t kindMask,
                                  uint32_t flagMask, uint32_t flagMask2);
int16_t GetHandlesLocked();
void KeepSelectionCopy();
void DiscardSelectionCopy();
void RubberBandSelect(int16_t toggle);
// Copies up to capacity selected ids; their number.
int16_t CopySelectionList(store::ObjectId* out, int16_t capacity);
// The rubber band of Zoom To Area; 1 when a rectangle was drawn.
int16_t TrackSelectionRect(store::Rect* out);

// ---- The text in edit ----
// The in-place text editor: engine/text_editing.h, engine/text_objects.h.

// ---- Pages ----
store::ObjectId CreatePage(store::ObjectId root, const store::ObjectGeometry* geometry,
                           const void* pageData);

}  // namespace engine

namespace shell {

// The bars' windows and sizes: shell/bars.h; the docked message strip's:
// shell/message_strip.h.

}  // namespace shell

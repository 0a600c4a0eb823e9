// What the page windows use of parts of the program that are not built yet:
// the engine's tools, handle dragging, page creation and text variables; the
// shell's page picker, chart size, printer sheet and default master page,
// the bars and the message strip. Each has the least body that keeps the
// page windows working: no tool is selected, a resize handle sizes nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "shell/bars.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "store/object_table.h"
#include "store/store_types.h"
// IsObjectSelected, AddToSelection, RemoveFromSelection, ClearSelection
// and PushRecentObject.
#include "engine/selection.h"
#include "engine/selection_state.h"

namespace engine {

// ---- Tools ----
int16_t GetCurrentTool();
int16_t GetActiveTool();
int16_t IsTextModeOn();
// The palette pick on a palette window at a screen point; posts 1030 with
// the picked object to the active page window.
void PickPaletteObject(win::HWND window, win::POINT screenPoint);
int16_t HasPickedPaletteObject();

// ---- Hit testing and selection ----
store::ObjectId FindObjectAtPoint(store::ObjectId page, store::Point point, uint16_t kindMask,
                                  uint32_t flagMask, uint32_t flagMask2);
// The resize tracking of a handle drag and the applying of its result (the
// object then keeps its size).
int16_t ResizeGeometry(store::ObjectId object, store::VisualAttributes* visuals, int16_t handle,
                       int16_t option, int16_t one, int16_t polyline);
int16_t ResizeNode(store::ObjectId object, const store::VisualAttributes* visuals);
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
void InstantiateMasterVariables(store::ObjectId page);
void ClearMasterCopies(store::ObjectId page);
void RefreshPageTextVariables(store::ObjectId page);

}  // namespace engine

namespace shell {

// The page structure window's pick; 0 when cancelled.
store::ObjectId PickPage(int16_t mode, uint16_t promptId);
// Sheets across and down of a page's chart.
void GetPageChartSize(store::ObjectId page, int16_t* across, int16_t* down);
store::ObjectId GetDefaultMasterPage();
// The docked message strip (0 when it does not exist); the bars' windows
// and sizes: shell/bars.h.
win::HWND GetMessageStripWindow();

}  // namespace shell

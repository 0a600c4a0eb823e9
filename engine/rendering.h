// Drawing the object tree of a page into a device context (a page window, a
// printed band or a recording picture), invalidating the drawn area of
// changed objects, laying the texts of objects out again, the inverted
// flash of picked objects and the selection marks of the current page.
//
// The paint context is the shell's: its drawing context and window, the
// paint rectangle in page units, the active page window's own context. The
// page window's paint sets them, then draws the master page under the
// master-copy flag and the page with PaintObject.
#pragma once

#include <cstdint>

#include "engine/drawing_resources.h"
#include "store/store_types.h"

namespace engine {

// ---- Painting ----
// Draws an object and its subtree clipped to the paint rectangle (nothing
// when it is empty), then drops the connector-crossing cache and selects the
// edited text's font and colours again.
void PaintObject(store::ObjectId object);
// The recursive step: culling, attributes, shape, decorations, text, the
// pick target's inversion, then the children (connectors under nodes on a
// page while NodesOverlay is on).
void DrawObjectTree(store::ObjectId object);

// Set while a master page is drawn behind a page.
void SetMasterDrawing(int16_t on);
int16_t GetMasterDrawing();

// The object marked as the target of a cross-page pick, drawn inverted
// until the pick ends; 0 for none.
void SetCrossPagePickTarget(store::ObjectId object);
store::ObjectId GetCrossPagePickTarget();

// ---- Invalidating and laying out ----
// Invalidates the object's drawn area in its page window (and its texts,
// master-page views and first sub-list); sets the document-changed flag.
void InvalidateObject(store::ObjectId object);
// Refreshes an object and its first sub-list after a geometric change:
// polygon geometry, text placement and wrapping, label fitting.
void RelayoutObject(store::ObjectId object, int16_t invalidateFirst);
// Lays a whole page out again (the Redraw Page command, the loader after a
// font remapping or for old files, pasted and master pages): with the wait
// cursor, invalidates the page's window (not while printing), relays out the
// page, every node, the sub-objects of every connector and the connector's
// own text; marks the page laid out (field 54). Nothing for a non-page.
void RedrawPage(store::ObjectId page);
// Rebuilds polygon outlines and text bindings of an object and its
// sub-objects, without descending into pages.
void UpdateObjectGeometryTree(store::ObjectId object);

// Records a page (its master page underneath) into a new picture; 0 and
// size 0 when the picture cannot be opened.
store::BlockHandle MakeObjectPicture(store::ObjectId page, uint32_t* size);

// ---- Flash ----
// Shows each object's outline inverted for 100 ms (on the platform clock)
// and removes it again.
void FlashObject(store::ObjectId object);
void FlashObjectList(const store::ObjectId* list, int16_t count);

// ---- Selection marks ----
// Draws (1) or erases (0) the marks of the selection on the active page
// window; nothing unless marks are enabled and the state changes.
void ShowSelectionMarks(int16_t visible);
// Erases shown marks, then enables or disables them.
void EnableSelectionMarks(int16_t on);
int16_t AreSelectionMarksShown();
int16_t AreSelectionMarksEnabled();

int16_t IsZeroRect(const store::Rect* rect);

}  // namespace engine

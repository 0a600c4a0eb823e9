// The renderer as the page windows use it: painting an object and its
// sub-objects into the shell's drawing context, the master-drawing flag,
// the selection marks and the view helpers that bring a rectangle into a
// page window's visible area.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Draws the object and its sub-objects that meet the shell's update
// rectangle into the shell's drawing context.
void PaintObject(store::ObjectId object);
// Set while a master page is drawn behind a page.
void SetMasterDrawing(int16_t on);
int16_t GetMasterDrawing();
// The renderer forgets the brush it selected last (the context changed).
void ForgetSelectedBrush();
// The raster transfer mode of the drawing context; the previous mode.
int16_t SetTransferMode(int16_t mode);
// A document palette colour; -1 the window colour.
uint32_t GetPaletteColor(int16_t index);
// Draws (1) or erases (0) the selection marks of the current page.
void ShowSelectionMarks(int16_t visible);
// Scrolls the page's window so that the rectangle is visible: centred, or
// by the least amount with a margin of 2 units.
void ScrollRectIntoView(const store::Rect* rect, int16_t centre, store::ObjectId page);
// Scrolls the object's page window so that it becomes visible (not on
// palette pages).
void ScrollToObject(store::ObjectId object);

}  // namespace engine

// Picking an object on a palette page: a copy of it, with everything
// connected to it, waits in the copy buffer until the placing tool puts it
// on a page, another pick replaces it, or the mode is ended.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// The private message posted to the active page window after a pick:
// lParam the picked object, 0 when nothing is waiting.
constexpr win::UINT kPalettePickedMessage = 1030;

// The pick on a palette page's window at a screen point.
void PickPaletteObject(store::ObjectId palettePage, win::HWND window, win::POINT screenPoint);
// The same on the page shown in the window.
void PickPaletteObject(win::HWND window, win::POINT screenPoint);
// 1 while a picked object waits in the copy buffer.
int16_t HasPickedPaletteObject();
// The object waiting to be placed, 0 none; the one drawn marked, 0 none.
store::ObjectId GetPendingPaletteObject();
store::ObjectId GetMarkedPaletteObject();
// Drops a waiting object (the copy buffer is emptied) and unmarks a marked
// one.
void DropPalettePick();

// Makes the copy buffer hold one new page with a copy of the object and
// every node connected to it; what the buffer held before goes. 1, 0 when
// the page or the copy could not be made.
int16_t CopyPaletteObjectToBuffer(store::ObjectId object);
// The copy buffer (the root's third child) and the page it holds (0 none).
store::ObjectId GetCopyBuffer();
store::ObjectId GetCopyBufferPage();

}  // namespace engine

// The chart-size grid: a control of cells on which the user drags out how
// many printer sheets across and down a page spans. The Page Attributes
// dialogs embed it; standing alone it is a pop-up choice that goes away
// when the button is released.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace method {

constexpr char kGridBoxClassName[] = "GridBox";

// Messages: 1025 select a cell (column in the low word, row in the high
// word, zero-based, clamped to the grid); 1026 the selected cell in the same
// form; 1027 the grid's columns and rows (each at least 1).
constexpr win::UINT kGridBoxSetSelection = 1025;
constexpr win::UINT kGridBoxGetSelection = 1026;
constexpr win::UINT kGridBoxSetSize = 1027;

// Style bits in the low word of the window style.
constexpr uint16_t kGridSingleCell = 0x1;  // only the selected cell is marked
constexpr uint16_t kGridEmbedded = 0x2;    // no capture at creation, never destroys itself
constexpr uint16_t kGridLabelBand = 0x4;   // a caption band below the cells
constexpr uint16_t kGridGrowsByBand = 0x8;  // sizing adds the band to the height

// Registers the class at start-up: 1, 0 when it could not be registered.
int16_t RegisterGridBoxClass(win::HINSTANCE instance);
// A grid child of the parent at (x, y) of the size given; 0 when it could
// not be made.
win::HWND CreateGridBox(win::HWND parent, uint16_t styleLow, uint16_t styleHigh, int x, int y,
                        int width, int height);
// The grid a dialog embeds (embedded, label band, growing by it) inside its
// frame item, over the area of a hidden placeholder item, sized to the
// columns and rows with the cell (zero-based) selected; 0 without them.
win::HWND CreateEmbeddedGridBox(win::HWND dialog, int frameId, int placeId, int columns, int rows, int column,
                                int row);
win::LRESULT GridBoxProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// The caption of a selection: "  c x r chart  ", or "c x r" when that is
// wider than the control (in the context's units).
void FormatGridBoxLabel(char* out, int columns, int rows, bool shortForm);

}  // namespace method

// The device objects the engine draws with: pens, brushes and the text
// colours from the engine's visual attributes (line type, fill style, colour
// index, transfer mode), kept in small caches so that drawing a page does
// not create and delete device objects for every shape; the logical font of
// a font-table row; and the conversion of on-screen sizes (quarter points)
// into logical units.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// ---- Attribute tables ----
// Line type (field 14) to pen style: 0 null; 3, 21-24 and 102 dotted; 103
// dashed; 104 dash-dot; 105 dash-dot-dot; every other value solid.
int PenStyleForLine(int16_t lineType);
// Fill style (field 13) to brush style: 0 hollow; 1, 4, 20 solid; the hatch
// fills hatched; every other value a pattern brush.
int BrushStyleForFill(int16_t fillStyle);
// The hatch of a hatched fill; for a pattern fill a new monochrome 8 x 8
// bitmap loaded from the resource "PatBit<n>" (the caller deletes it), 0
// when there is none (39 to 109).
int16_t HatchForFill(int16_t fillStyle);

// The colour of an index: negative the system window colour; 0 to 15 the
// document palette; 255 the window colour inverted; anything else the
// window-text colour.
win::COLORREF GetPaletteColor(int16_t index);

// ---- Cached selection ----
// Select a pen of the line type's style, the palette colour and the width
// (page units). Returns the pen, 0 when none could be made.
win::HPEN SelectPen(win::HDC dc, int16_t lineType, int16_t colorIndex, int16_t width);
// Select the fill brush; a pattern brush inks in the fill colour, which is
// set as the text colour. Returns the brush, 0 when none could be made.
win::HBRUSH SelectFillBrush(win::HDC dc, int16_t fillStyle, int16_t colorIndex);
// Transfer mode (byte 0 of the colour word) to raster operation: 1 and 9
// mask-pen, 2 and 10 invert, 3 and 11 merge-not-pen, others copy-pen.
int RasterOpForTransferMode(int16_t mode);
void SetTransferMode(win::HDC dc, int16_t mode);
// The same on the renderer's drawing context; returns the mode set before.
int16_t SetTransferMode(int16_t mode);

// Text colour from the palette on the window colour (remembered as the last
// brush colour, so that a pattern brush requested next inks again).
void SetTextColors(win::HDC dc, int16_t colorIndex);
// Transparent background and the object's text colour (byte 1 of field 16).
void ApplyTextColors(win::HDC dc, store::ObjectId object);

// Clear the last-request keys, so that the next request selects again.
void ForgetPenAndBrush();
void ForgetSelectedBrush();
// Deselects and deletes every cached pen and brush (at frame destruction).
void FreeDrawingResources();
// How many cached pens and brushes exist (for tests and diagnostics).
int CachedPenCount();
int CachedBrushCount();

// ---- Fonts ----
// A logical font from row fontIndex of the font table: height -size,
// weight 700 for style bit 0x01, italic 0x02, underline 0x04, strike-out
// 0x80, character set 1, TrueType output precision for a TrueType row,
// pitch and family with the low four bits cleared, the row's face. An index
// that is negative or past the end of the table uses the default row.
// 0 without a font table (the font is then all zero but for the style).
int16_t BuildLogFont(win::LOGFONT* out, int16_t fontIndex, int16_t style, int16_t size);

// ---- Sizes that stay the same on screen ----
// n/288 inch on the device, in its logical units.
int16_t QuarterPointsToLogical(win::HDC dc, int16_t n);

// Draws one object at once into the active page window with its line
// colour but fill and heads in the window colour (index 15).
void RedrawObjectFilled(store::ObjectId object);

}  // namespace engine

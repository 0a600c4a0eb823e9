// Drawing a text block, and the text font it is measured and drawn with.
//
// Every text is measured on the printer's information context (288 units to
// the inch), so the line breaks of a text are the same on every machine and
// at every zoom; the page windows draw the characters at the advances
// measured there.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// Selects the font of a font index, style bits and size (character height in
// page units) into a device context and into the measuring context, and
// makes its 256 advance widths, measured on the measuring context, the ones
// TextCharWidth answers (a carriage return's width is 0). Returns the font,
// 0 for a null device context or a font that cannot be made (the widths are
// then those of the last font). The drawing-resource cache offers the same
// selection for all drawing; texts keep this one so that measuring never
// depends on the zoom of a window.
win::HFONT SelectMeasuringFont(win::HDC dc, int16_t font, int16_t style, int16_t size);
// The advance width of a character in the text font selected last.
int16_t TextCharWidth(uint8_t character);
// The block's font selected into its device context (the measuring context
// when it has none).
void SelectBlockFont(store::BlockHandle block);
// Forgets the last font request, so that the next one selects again.
void ForgetSelectedTextFont();
// Deselects and deletes every cached text font (at frame destruction and
// when a new document rebuilds the font table).
void FreeFonts();
// How many cached text fonts exist (for tests and diagnostics).
int CachedFontCount();

// Draws the lines of the block that lie wholly inside the update rectangle,
// clipped to its view, into the current drawing context (the block's own
// device context when none is set). While the block is being edited the
// view is cleared first and the selection shown again afterwards.
void DrawTextBlock(const store::Rect& update, store::BlockHandle block, store::ObjectId object);

// The engine's printing flag: lines are then drawn with the system's text
// drawing and an edited text's background is not cleared.
bool IsPrintingText();
void SetPrintingText(bool printing);

// While the page peek window is open (or painted), lines are drawn as
// filled bars instead of characters.
bool IsPeekWindowPainting();
void SetPeekWindowPainting(bool on);

}  // namespace engine

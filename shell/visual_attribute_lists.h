// The visual-attribute lists: line styles, fills and palette colours as the
// Visual Attributes dialog, the control ribbon and the other attribute
// dialogs offer them, with the conversions between list entries and the
// fields of a visual record, and the owner-drawn pictures of their items.
// The lists are combo boxes; each item carries its value as item data.
#pragma once

#include <cstdint>

#include "platform/user/user.h"
#include "store/object_table.h"

namespace shell {

constexpr int16_t kLineStyleCount = 14;
constexpr int16_t kFillStyleCount = 38;
constexpr int16_t kPaletteSize = 16;

// A line-style entry: the pen style and the width in points (0 the thinnest
// pen).
struct LineStyleEntry {
  int16_t penStyle;
  int16_t width;
};
// Entry `index` of the line styles; entry 0 ("None") for an index outside.
LineStyleEntry LineStyleAt(int16_t index);
// The fill style of entry `index`, -1 outside the table.
int16_t FillStyleFromIndex(int16_t index);

// Fills the combo (emptied first) with the 14 line styles; item data
// MAKELONG(pen style, width).
void FillLineStyleList(win::HWND combo);
// The entry that draws the record's line type and thickness: -1 for an
// unchanged line type, 0 ("None") when no entry matches.
int16_t LineStyleIndex(const store::VisualAttributes& record);
// The line type and thickness of an entry: 1 with them set, 0 (nothing
// set) for an index outside the table.
int16_t LineStyleFromIndex(int16_t index, int32_t* lineType, store::FixedCoord* thickness);

// Fills the combo (emptied first) with the 38 fill styles as item data.
void FillFillStyleList(win::HWND combo);
// The entry of the record's fill style: -1 for an unchanged fill, 0 when
// the style is not offered.
int16_t FillStyleIndex(const store::VisualAttributes& record);

// Fills the combo (emptied first) with the 16 palette colours as RGB item
// data; with `nearest` each is the display's nearest pure colour, as pens
// and text can only show those.
void FillColorList(win::HWND combo, int16_t nearest);

// The owner-drawn items, shared by every list above. An item of -1 (no
// choice) shows `noChoice` in the window colour. A line is drawn in
// palette colour `colorIndex`, a fill in `colorIndex` (for a hatch or a
// pattern 15 is drawn as 0, so that the sample stays visible).
void DrawLineStyleItem(const win::DRAWITEMSTRUCT* item, int16_t colorIndex, const char* noChoice);
void DrawFillStyleItem(const win::DRAWITEMSTRUCT* item, int16_t colorIndex, const char* noChoice);
void DrawColorItem(const win::DRAWITEMSTRUCT* item, const char* noChoice);

}  // namespace shell

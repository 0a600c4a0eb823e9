// Laying a text block out: breaking its text into lines to the width of its
// frame, the cache of line widths, and the mapping between character
// offsets and points.
//
// Line starts live in the block (lineStarts[0] = 0, lineStarts[lineCount] =
// length); an empty text is one empty line, and a text that ends with a
// carriage return gets no extra empty line in the table (its caret is shown
// at the start of the line below).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// ---- Line-width cache ----
// Eight cached lines: {total width; the advance of each character}. The
// total leaves out a trailing blank except on the last line of the text.
void InitLineCache();
// Marks every entry free (before a layout or drawing pass).
void ResetLineCache();
// Frees the entry of the line that holds the block's selection end.
void DropCachedLine(store::BlockHandle block);
// The width record of a line: [0] the total, [1 + k] the advance of its
// character k; null for a line at or beyond the line count. The pointer
// lives until the next cache call.
const int16_t* LineWidthsOfLine(store::BlockHandle block, int16_t line);
// Fills a width record for the characters [start, start + count) of the
// block's text; `last` keeps a trailing blank's width in the total.
void MeasureLineWidths(store::BlockHandle block, int16_t start, int16_t count, bool last,
                       int16_t* widths);

// ---- Breaking lines ----
// The number of characters of the line that starts at `start` (at least 1),
// wrapped to `width` unless the block's wrap mode is below 0.
int16_t BreakTextLine(store::BlockHandle block, int16_t start, int16_t end, int16_t width);
// The same walk with every width counted: the line's count, its width and
// whether it was broken by the width.
int16_t MeasureLineWidth(store::BlockHandle block, int16_t start, int16_t end, int16_t width,
                         int32_t* lineWidth, bool* brokenByWidth);
// Repairs a frame or view without width or height; returns the frame width.
int16_t FixTextFrame(store::BlockHandle block);
// Recomputes the line starts, the line count and the frame bottom.
void RewrapTextBlock(store::BlockHandle block);
// The name the rest of the engine knows the same pass by.
inline void LayoutTextLines(store::BlockHandle block) { RewrapTextBlock(block); }
// A full layout that also reports the widest line: text height = line height
// x line count; fit width = lineHeight / 2 + widest line when that is still
// narrower than the frame, else 0.
void MeasureTextForFit(store::BlockHandle block, int16_t* fitWidth, int16_t* textHeight);
// Room for at least `lines` + 1 line starts; false when memory ran short.
bool EnsureLineCapacity(store::BlockHandle block, int16_t lines);

// ---- Offsets and points ----
int16_t LineStartX(store::BlockHandle block, int16_t line);
// The first line i with offset < lineStarts[i + 1]; offsets at or beyond the
// length give the last line; 0 for an empty table.
int16_t LineOfOffset(store::BlockHandle block, int16_t offset);
// The last line whose start is <= offset; -1 before the first.
int16_t LineAtOffset(store::BlockHandle block, int16_t offset);
// The caret point of an offset, clamped to the view; true when visible.
bool CaretPointOfOffset(store::BlockHandle block, int16_t offset, store::Point* point);
// The offset under a point and its caret point (clamped to the view).
void OffsetAtPoint(store::BlockHandle block, store::Point point, int16_t* offset,
                   store::Point* caret);
// Width of the line that holds selEnd.
int16_t GetCaretLineWidth(store::BlockHandle block);
// The widest line (laid out first when there are no lines); with the flag at
// least 15.
int16_t GetWidestLineWidth(store::BlockHandle block, int16_t minimum);

}  // namespace engine

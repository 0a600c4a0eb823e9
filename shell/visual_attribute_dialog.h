// Changing the visual attributes of drawing objects (line style, fill,
// line, fill and text colours, drawing mode): the Visual Attributes dialog
// and the control ribbon's line-style, fill and colour combos. Both start
// from the selection's record (the defaults for new objects when nothing is
// selected) and change the selection in one undo step, or the defaults.
#pragma once

#include <cstdint>

#include "platform/user/user.h"
#include "store/object_table.h"

namespace shell {

// The ribbon's cells (and the ids of their combos in the ribbon window).
constexpr int16_t kRibbonLineStyleCell = 10;
constexpr int16_t kRibbonFillCell = 12;
constexpr int16_t kRibbonTextColorCell = 14;
constexpr int16_t kRibbonLineColorCell = 16;
constexpr int16_t kRibbonFillColorCell = 18;

// Where a change goes: the record to start from and the scope the dialog
// offers, by the selection (none: the defaults, Future only; one object:
// its record, Current; several: every field unchanged, Current).
struct VisualScope {
  store::VisualAttributes record;
  int16_t current;
  int16_t currentEnabled;
  int16_t future;
};
VisualScope StartingVisualScope();

// Command 176: the Visual Attributes dialog. 1 when the selection was
// changed, else 0.
int16_t ChooseVisualAttributes();

// ---- The ribbon ----
// A choice in the ribbon's line-style (10), fill (12) or colour combo (14
// text, 16 line, 18 fill) applied to the selection in one undo step, or to
// the defaults without one. 0 when the combo has no choice.
int16_t ApplyRibbonLineStyle(win::HWND combo);
int16_t ApplyRibbonFill(win::HWND combo);
int16_t ApplyRibbonColor(win::HWND combo, int16_t cellType);

// Fills the ribbon's line-style and fill combos (at bar load).
void FillRibbonVisualLists(win::HWND bars);
// Fills the ribbon's colour combos: text and line with the nearest pure
// colours, fill with the exact ones; emptied first with `clearFirst`.
void FillRibbonColorLists(win::HWND bars, int16_t clearFirst);
// Makes the ribbon's combos show the selection's attributes (no choice for
// several objects); each is set when it differs, or always when forced
// (and then repainted).
void RefreshVisualControls(int16_t force);
// The same for the combos of a given bar window.
void RefreshVisualControlsIn(win::HWND bars, int16_t force);
// Draws an item of one of the ribbon's visual combos (WM_DRAWITEM of a
// cell 10 to 18): samples in the selection's colours.
void DrawRibbonVisualItem(const win::DRAWITEMSTRUCT* item, int16_t cellType);

}  // namespace shell

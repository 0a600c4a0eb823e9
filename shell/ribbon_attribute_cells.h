// The ribbon's font, size, line, fill and colour combos and its text
// buttons, as the bars see them: each cell type handed to the text and
// visual attribute code that fills, draws, applies and refreshes it.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace shell {

// Fills the ribbon's font name, line style, fill style and colour combos,
// children of the bar with their cell type as id, and shows the
// selection's values in them.
void FillRibbonAttributeCombos(win::HWND bar);
// Draws an item of a font name (6) or visual attribute combo (10 to 18).
void DrawRibbonAttributeItem(int16_t cellType, const win::DRAWITEMSTRUCT* item);
// Applies the choice of a combo (6 to 18) to the selection or the defaults.
void ApplyRibbonAttributeCombo(int16_t cellType, win::HWND combo);
// Shows the selection's values in the font and visual attribute combos.
void RefreshRibbonAttributeCombos(win::HWND bar);
// The state of a text button from the selection: 218 justification, 219
// bold, 220 italic; -1 when the selection is mixed.
int16_t RibbonTextButtonState(uint16_t command);
// Commands 218-220 from the justification, bold and italic buttons: the
// button has stepped already, and its new state is applied. 1.
int16_t RibbonTextCommand(uint16_t command);

}  // namespace shell

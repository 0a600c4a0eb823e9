// The least bodies of the ribbon's attribute combos (see bars_seams.h).
#include "shell/bars_seams.h"

namespace shell {

void FillRibbonAttributeCombos(win::HWND) {}
void DrawRibbonAttributeItem(int16_t, const win::DRAWITEMSTRUCT*) {}
void ApplyRibbonAttributeCombo(int16_t, win::HWND) {}
void RefreshRibbonAttributeCombos(win::HWND) {}
int16_t RibbonTextButtonState(uint16_t) { return 0; }

}  // namespace shell

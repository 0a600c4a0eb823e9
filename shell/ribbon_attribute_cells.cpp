/*
 * Passes ribbon work on by cell type or command number and keeps no state of its own. Values
 * travel two ways: the refresh and button-state calls bring the selection's attributes to the bar,
 * while the apply and command calls take a combo's choice or a button's state back to the
 * attribute code.
 */
#include "shell/ribbon_attribute_cells.h"

#include "shell/bars.h"
#include "shell/text_attribute_controls.h"
#include "shell/visual_attribute_dialog.h"

namespace shell {

namespace {

// The draw code tests these as one range, so line style must stay the lowest and fill colour the
// highest.
constexpr int16_t kLineStyleCell = 10;
constexpr int16_t kFillStyleCell = 12;
constexpr int16_t kTextColorCell = 14;
constexpr int16_t kLineColorCell = 16;
constexpr int16_t kFillColorCell = 18;
constexpr uint16_t kCommandJustify = 218;
constexpr uint16_t kCommandBold = 219;
constexpr uint16_t kCommandItalic = 220;

}  // namespace

void FillRibbonAttributeCombos(win::HWND bar) {
  FillRibbonVisualLists(bar);
  FillRibbonColorLists(bar, 1);
  FillFontCombo(bar, 1);
  // Runs last, so the values are shown in lists already filled.
  RefreshRibbonAttributeCombos(bar);
}

void DrawRibbonAttributeItem(int16_t cellType, const win::DRAWITEMSTRUCT* item) {
  if (cellType == kRibbonFontCell) DrawFontItem(item);
  else if (cellType >= kLineStyleCell && cellType <= kFillColorCell) DrawRibbonVisualItem(item, cellType);
}

void ApplyRibbonAttributeCombo(int16_t cellType, win::HWND combo) {
  switch (cellType) {
    case kRibbonFontCell: ApplyRibbonFont(combo); break;
    case kRibbonSizeCell: ApplyRibbonSize(combo); break;
    case kLineStyleCell: ApplyRibbonLineStyle(combo); break;
    case kFillStyleCell: ApplyRibbonFill(combo); break;
    // One handler serves three colours, so it needs the cell type too.
    case kTextColorCell:
    case kLineColorCell:
    case kFillColorCell: ApplyRibbonColor(combo, cellType); break;
    default: break;
  }
}

void RefreshRibbonAttributeCombos(win::HWND bar) {
  RefreshVisualControlsIn(bar, 0);
  RefreshFontControlsIn(bar);
}

int16_t RibbonTextButtonState(uint16_t command) {
  int16_t justification = 0, bold = 0, italic = 0;
  GetRibbonTextStates(&justification, &bold, &italic);
  switch (command) {
    case kCommandJustify: return justification;
    case kCommandBold: return bold;
    case kCommandItalic: return italic;
    default: return 0;
  }
}

int16_t RibbonTextCommand(uint16_t command) {
  if (!FindBarStateButton(command)) return 1;
  const int16_t state = GetBarStateButtonState(command);
  // A negative state is mixed and gives no single value to apply; the command still returns 1.
  if (state < 0) return 1;
  switch (command) {
    case kCommandJustify: ApplyRibbonJustification(state); break;
    // Any nonzero state sets the bit, whereas justification above passes its number unchanged.
    case kCommandBold: ApplyRibbonStyleBit(1, state ? 1 : 0); break;
    case kCommandItalic: ApplyRibbonStyleBit(2, state ? 1 : 0); break;
    default: break;
  }
  return 1;
}

}  // namespace shell

// The method menus at every state check of the shell: which method items
// are enabled, checked and how they read for the page, the methodology and
// the selection; and the small commands that only keys reach (the three
// arrow toggles, the methodology and bridge switches, the bars, the work
// area fit, port spreading).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

using store::ObjectId;

// What the last state check found, refreshed at the start of each one.
struct MenuStateSnapshot {
  ObjectId SnapPage;      // 0 without an open page
  ObjectId SnapObject;    // the current object, 0 when none
  int16_t SnapMultiple;   // more than one object selected
  int16_t SnapTextMode;   // the editor is in text mode
  int32_t SnapKind;       // ObjectKind of the current object
  int32_t SnapCode;       // method code of a current node, else 0
  int32_t SnapScale;      // the page's scale
  int16_t MenuEnable;     // the state SetItemState gives next
  int16_t BarsShown;      // ribbon and icon bar shown; 1 at load
};
MenuStateSnapshot& GetMenuStateSnapshot();

// The methodology's item of a toggle or arrow command; 0 for an IDEF1X
// item it has not and for methodologies 4 and 5, which have no items.
enum class MethodItem { Lock, Routing, Spread, Branch, Join, AttachLabel };
uint16_t MethodologyItem(MethodItem item, int32_t methodology);

// The UpdateMenuState hook: the method menus' states. 0.
int16_t UpdateMethodMenuState(void* result);
// The check marks of the three toggles for the current methodology (lock
// by option 12, routing by 13, spreading by 18).
void SetToggleMarks();

// Options 12, 13 and 18 flipped; the command's own item shows the new
// state.
int16_t ToggleLockOption(uint16_t menuId, uint16_t commandId);
int16_t ToggleRoutingOption(uint16_t menuId, uint16_t commandId);
int16_t ToggleSpreadOption(uint16_t menuId, uint16_t commandId);
// Between the current page's methodology and Draw (Ctrl+Shift+D).
int16_t CycleMethodology();
// The next bridge in IDEF0 mode (Ctrl+Shift+W).
int16_t NextBridgeCommand();
// Hides or shows ribbon and icon bar together (Ctrl+Shift+B).
int16_t ToggleBars();
// Zooms the current page's window onto its work area.
int16_t FitWorkArea();
// Flips port spreading of the methodology's style (Ctrl+Shift+S).
int16_t ToggleSpreadStyle();

}  // namespace method

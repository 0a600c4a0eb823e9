// The icon bar and the control ribbon: two windows of one class across the
// top and down the left of the frame, each showing a named bar definition
// of quorvel.ini (picture buttons, state buttons, menu buttons, combo boxes
// and the status line's text area). A button click becomes an ordinary
// command posted to the frame 100 ms later; once per state refresh every
// control is enabled, checked or set from the program's state.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// Cell-type masks of ForEachBarCell.
constexpr uint16_t kCellMaskBitmapButton = 0x0001;
constexpr uint16_t kCellMaskText = 0x0002;
constexpr uint16_t kCellMaskFontName = 0x0004;
constexpr uint16_t kCellMaskPointSize = 0x0008;
constexpr uint16_t kCellMaskLineStyle = 0x0010;
constexpr uint16_t kCellMaskFillStyle = 0x0020;
constexpr uint16_t kCellMaskTextColor = 0x0040;
constexpr uint16_t kCellMaskLineColor = 0x0080;
constexpr uint16_t kCellMaskFillColor = 0x0100;
constexpr uint16_t kCellMaskSourceHead = 0x0200;
constexpr uint16_t kCellMaskDestinationHead = 0x0400;
constexpr uint16_t kCellMaskStateButton = 0x0800;
constexpr uint16_t kCellMaskMenuButton = 0x1000;
constexpr uint16_t kCellMaskCombos = 0x07FC;
constexpr uint16_t kCellMaskAll = 0xFFFF;
// The mask of a cell type; 0 for types no mask matches.
uint16_t BarCellTypeMask(uint16_t type);

// Bar masks: 1 the ribbon, 2 the icon bar, 3 both.
constexpr uint16_t kBarRibbon = 1;
constexpr uint16_t kBarIconBar = 2;

// The data of each kind of cell.
struct BitmapButtonCell {
  uint16_t command;
  uint16_t toggleGroup;
  win::HBITMAP picture;
  win::HWND window;
  uint16_t helpId;
};
struct StateButtonCell {
  uint16_t command;
  uint16_t look;
  uint16_t states;
  win::HBITMAP pictures[4];
  win::HWND window;
  uint16_t helpId;
};
struct TextCell {
  win::HWND barWindow;
  win::RECT rect;
  uint16_t bevelWidth;
  uint16_t fontHeight;
  char face[32];
};
struct MenuButtonCell {
  uint16_t command;
  win::HMENU menu;
  win::HBITMAP picture;
  win::HWND window;
  uint16_t helpId;
};
struct ComboCell {
  win::HWND window;
  win::RECT rect;
  win::HFONT font;
  win::LONG standardProc;
  win::LONG subclassProc;
};

// At start-up, once the bar font exists: reads [Icon Bar Preferences] and
// shows the ribbon, then (when that worked) the icon bar, with their
// start-up definitions and show settings. 1, 0 when the ribbon failed.
int16_t InitBars();

// Shows (show 1) or hides one bar; a name (null keeps the current one)
// becomes the bar's definition, "NULL" in any case hides it. 1, or 0 when
// the bar could not be made or its definition is missing or empty (the bar
// is then destroyed).
int16_t ShowBar(uint16_t bar, int16_t show, const char* name);
// ShowBar for the flagged bars (1 ribbon, 2 icon bar) with their current
// names, then the frame laid out again and the menus refreshed; 0 as soon
// as a bar fails.
int16_t ShowBars(uint16_t flags, int16_t show);
// Loads a definition into the flagged bars, each with its show setting,
// then lays the frame out again and refreshes the menus.
int16_t LoadBars(uint16_t flags, const char* name);

// Walks the cells of the bars whose window exists, the ribbon's first, in
// table order; the callback gets (cell type, x, y, cell data, caller data)
// and returns 0 to stop. 1, or 0 when a callback stopped the walk.
using BarCellCallback = int16_t (*)(uint16_t cellType, int16_t x, int16_t y, void* cellData,
                                    void* callerData);
int16_t ForEachBarCell(uint16_t barMask, uint16_t cellTypeMask, BarCellCallback callback,
                       void* callerData);

// Sets every cell control from the program's state (the menu-state refresh
// calls it).
void RefreshBarStates();

// The checked state of the bitmap button of a command on either bar: 1
// checked, 0 not, -1 when no button carries the command.
int16_t GetBarButtonPressed(uint16_t command);
// The window of the bitmap or state button with the command, or of the
// combo whose type equals it; 0 when none.
win::HWND FindBarControl(uint16_t command);

// ---- Run-time cells for the method layer (bars 1 and 2 only) ----
struct BarCellDefinition;
// Appends one cell at a pixel position (gridForm 0) or at column a, row b
// (gridForm 1) and makes its control: bitmap and state buttons, text
// cells and combos. 1; 0 for another type or bar, a bar not shown, or a
// control that cannot be made (the table then stays as it was).
int16_t AddBarCell(uint16_t bar, int16_t gridForm, int16_t a, int16_t b,
                   const BarCellDefinition& cell);
// Destroys the control of the first cell of the type and removes the cell:
// 1, 0 when the bar has none.
int16_t RemoveBarCell(uint16_t bar, uint16_t type);
// Per command, on the bitmap button (checked) or the state button (state,
// mixed flag) carrying it; the readers give 0 when there is none.
void EnableBarBitmapButton(uint16_t command, int16_t enable);
void SetBarBitmapButtonChecked(uint16_t command, int16_t checked);
int16_t GetBarBitmapButtonChecked(uint16_t command);
int16_t IsBarBitmapButtonEnabled(uint16_t command);
void EnableBarStateButton(uint16_t command, int16_t enable);
void SetBarStateButtonState(uint16_t command, int16_t state);
int16_t GetBarStateButtonState(uint16_t command);
// The window of the state button with the command; 0 when no bar holds one.
win::HWND FindBarStateButton(uint16_t command);
void SetBarStateButtonMixed(uint16_t command, int16_t mixed);
int16_t GetBarStateButtonMixed(uint16_t command);
int16_t IsBarStateButtonEnabled(uint16_t command);

// The bars' windows (0 while a bar is not shown) and the room they take.
win::HWND GetControlRibbonWindow();
int16_t GetControlRibbonHeight();
win::HWND GetIconBarWindow();
int16_t GetIconBarWidth();
// The section of a definition: "Control Ribbon <name>" (bar 1) or "Icon
// Bar <name>" (bar 2).
void BarSectionName(uint16_t bar, const char* name, char* out, int size);
// The bar's current definition name and the union of its cells.
const char* GetBarName(uint16_t bar);
win::RECT GetBarExtent(uint16_t bar);

win::LRESULT IconBarWindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

// Draws a sunken bevel `width` lines wide just inside the rectangle: the
// shadow colour on the top and left, the highlight on the right and bottom.
void DrawSunkenBevel(win::HDC dc, const win::RECT* rect, int width);

}  // namespace shell

// The icon bar and the control ribbon: their cells as the status line and
// the method layer walk them.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// Cell-type masks of ForEachBarCell.
constexpr uint16_t kCellMaskBitmapButton = 0x0001;
constexpr uint16_t kCellMaskText = 0x0002;
constexpr uint16_t kCellMaskAll = 0xFFFF;

// Bar masks: 1 the ribbon, 2 the icon bar, 3 both.
constexpr uint16_t kBarRibbon = 1;
constexpr uint16_t kBarIconBar = 2;

// The data of a text cell (type 3): where the status line paints.
struct TextCell {
  win::HWND barWindow;
  win::RECT rect;
  uint16_t bevelWidth;
  uint16_t fontHeight;
  char face[32];
};

// Walks the cells of the bars whose window exists, the ribbon's first, in
// table order; the callback gets (cell type, x, y, cell data, caller data)
// and returns 0 to stop. 1, or 0 when a callback stopped the walk.
using BarCellCallback = int16_t (*)(uint16_t cellType, int16_t x, int16_t y, void* cellData,
                                    void* callerData);
int16_t ForEachBarCell(uint16_t barMask, uint16_t cellTypeMask, BarCellCallback callback,
                       void* callerData);

}  // namespace shell

// The printer set-up of the open document.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace shell {

// The current printer set-up block, 0 when no printer is known.
store::DataHandle GetPrinterSetup();

// Writes [User Settings] PrintOrient from the set-up's device mode; nothing
// without one.
void SavePrinterOrientation(store::DataHandle setup);

// The chart size of new pages from the printer page record: sheets down and
// across. 0 when there is no record yet.
int16_t GetDefaultSheetCounts(uint16_t* down, uint16_t* across);

}  // namespace shell

// The printer information context in which every text is measured: one
// logical unit is one page unit (1/288 inch).
//
// The printer set-up replaces it whenever the printer changes; until the
// set-up exists it is made on first use for the built-in printer.
#pragma once

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// The context, made when there is none; 0 when none can be made.
win::HDC GetPrinterIC();
// Changes whenever the printer context is replaced or deleted.
uint32_t GetPrinterICSerial();
// Deletes the context; the next GetPrinterIC makes a new one.
void DeletePrinterIC();
// Takes a context as the printer's (the old one deleted) and gives it the
// page-unit mapping. 1 when there is one.
int16_t SetPrinterIC(win::HDC dc);
// The old context deleted and one made for the set-up's printer (the
// display's without a set-up). 1 when a context was made.
int16_t CreatePrinterIC(store::DataHandle setup);
// A device context for the set-up's printer; 1 when it was made.
int16_t CreatePrinterDC(win::HDC* dc, store::DataHandle setup);
// One logical unit to the page unit on a context.
void SetPageUnitMapping(win::HDC dc);

}  // namespace shell

// The printer information context in which every text is measured: one
// logical unit is one page unit (1/288 inch).
//
// The printer set-up owns this context; until it exists the context is made
// on first use for the built-in printer.
#pragma once

#include "platform/win_types.h"

namespace shell {

// The context, made when there is none; 0 when none can be made.
win::HDC GetPrinterIC();
// Deletes the context; the next GetPrinterIC makes a new one.
void DeletePrinterIC();

}  // namespace shell

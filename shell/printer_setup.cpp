#include "shell/printer_setup.h"

namespace shell {

// Printing and its set-up come later; until then there is no printer.
store::DataHandle GetPrinterSetup() { return 0; }

void SavePrinterOrientation(store::DataHandle) {}

int16_t GetDefaultSheetCounts(uint16_t*, uint16_t*) { return 0; }

}  // namespace shell

// What the method layer calls of the text exchange and reports that are
// not built yet. Each keeps today's program working with the least body;
// its owner replaces it.
#pragma once

#include <cstdint>

namespace exchange {

// ---- install ----

int16_t RunReportCommand();
int16_t RunValidateCommand();
// The Import/Export dialog: 1 for export, 0 for import.
int16_t RunImportExport(int16_t exportFlag);

}  // namespace exchange

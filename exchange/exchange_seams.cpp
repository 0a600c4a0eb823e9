// Least bodies of the exchange calls (exchange_seams.h).
#include "exchange/exchange_seams.h"

namespace exchange {

// ---- install ----

int16_t RunReportCommand() { return 1; }
int16_t RunValidateCommand() { return 1; }
int16_t RunImportExport(int16_t) { return 1; }

}  // namespace exchange

// Least bodies of the exchange calls (exchange_seams.h).
#include "exchange/exchange_seams.h"

namespace exchange {

// ---- install ----

int16_t RunValidateCommand() { return 1; }

// ---- reports ----

void WriteReferenceReport() {}
// Empty bodies add no text to a report, and control goes straight back to the caller.
void WriteFullIdef0Report() {}
void WriteArrowReport() {}
void WriteIdef1xReport() {}
void WriteEntityReport() {}
void WriteActivityReport() {}
void WriteOrganizationReport() {}
// DispatchImport ignores this answer and closes its undo group as usual.
int16_t ImportAmlFile(win::HFILE) { return 1; }
int16_t ImportIdlFile(win::HFILE) { return 1; }
int16_t ImportSmlFile(win::HFILE) { return 1; }
int16_t ImportNodeTreeFile(win::HFILE) { return 1; }
int16_t ExportAmlFile(win::HFILE) { return 1; }
int16_t ExportIdlFile(win::HFILE) { return 1; }
int16_t ExportSmlFile(win::HFILE) { return 1; }
int16_t ExportNodeTreeFile(win::HFILE) { return 1; }
// DispatchExport sets the export mark for this format whatever is given here, so the answer does
// not affect the placeholder's deletion.
int16_t ExportDatabase(win::HFILE) { return 1; }

}  // namespace exchange

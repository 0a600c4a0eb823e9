// What the method layer calls of the text exchange and reports that are
// not built yet. Each keeps today's program working with the least body;
// its owner replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace exchange {

// ---- install ----

int16_t RunValidateCommand();

// ---- reports ----

// The writers of the report table's rows; each writes nothing for now.
void WriteReferenceReport();
void WriteFullIdef0Report();
void WriteArrowReport();
void WriteIdef1xReport();
void WriteEntityReport();
void WriteActivityReport();
void WriteOrganizationReport();
// The readers and writers of the exchange languages, node-tree files and
// the database export, given the open file; each reads or writes nothing
// for now and gives 1.
int16_t ImportAmlFile(win::HFILE file);
int16_t ImportIdlFile(win::HFILE file);
int16_t ImportSmlFile(win::HFILE file);
int16_t ImportNodeTreeFile(win::HFILE file);
int16_t ExportAmlFile(win::HFILE file);
int16_t ExportIdlFile(win::HFILE file);
int16_t ExportSmlFile(win::HFILE file);
int16_t ExportNodeTreeFile(win::HFILE file);
int16_t ExportDatabase(win::HFILE file);

}  // namespace exchange

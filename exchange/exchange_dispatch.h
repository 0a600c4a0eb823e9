// Import... and Export...: the engine's File Import and File Export
// dialogs with the exchange formats offered beside the engine's own types,
// and the reader or writer of the chosen format.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace exchange {

// The exchange formats: the method word (high word) of the dialogs'
// 32-bit file types, one bit a format.
enum ExchangeFileType : uint16_t {
  kExchangeAml = 1,
  kExchangeIdl = 2,
  kExchangeSml = 4,
  kExchangeDat = 8,
  kExchangeAbc = 16,
  kExchangeGls = 32,
  kExchangeDdx = 64,
  kExchangeNdt = 128,
  kExchangeMsp = 256,
  kExchangeEza = 512,
  kExchangeExp = 1024,
  kExchangeImf = 2048,
  kExchangeSql = 4096,
  kExchangeCml = 8192,
};

// The formats offered: import; export; export on a master page.
constexpr uint16_t kImportFormats = 0x00F7;
constexpr uint16_t kExportFormats = 0x3EF7;
constexpr uint16_t kMasterPageExportFormats = 0x3FF7;

// Import... (direction 0, command 10122) and Export... (1, 10121).
int16_t RunExchangeCommand(int16_t direction);
// The dialogs' callbacks: the open file (0 before an engine read) and the
// 32-bit type {engine word, method word}. They record the type as the last
// one chosen and run the format's reader or writer when the engine word is
// 0. DispatchImport gives 1; DispatchExport gives 1, or 0 when the writer
// hit a write error (shown once), so that the old file stays.
int16_t DispatchImport(win::HFILE file, uint32_t type);
int16_t DispatchExport(win::HFILE file, uint32_t type);
// After an EXP export written under the dialog's name: deletes that file
// (the export wrote a directory of its own) and clears the EXP mark. 1.
int16_t DeleteExportPlaceholder();

}  // namespace exchange

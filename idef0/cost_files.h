// Cost files: the ABC spreadsheet (Excel or Lotus form; export and import)
// and the EZA activity list (export).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace idef0 {

// Form 1 ABC, 2 EZA.
int16_t ExportCostFile(win::HFILE file, int16_t form);
int16_t ImportCostFile(win::HFILE file);
// The name comparison of the duration export's box sort.
int CompareBoxNames(store::ObjectId a, store::ObjectId b);

}  // namespace idef0

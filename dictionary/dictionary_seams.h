// What the method layer calls of the data dictionary that is not built yet:
// the dictionary commands of the method menus. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "dictionary/dictionary_hooks.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/reference_list.h"
#include "store/store_types.h"

namespace dictionary {

// ---- install ----

int16_t BrowseDictionary();
int16_t MaintainDictionary();
int16_t DeleteDictionary();

// ---- reports ----

// The dictionary export and import (DDX), given the open file; each reads or
// writes nothing for now and gives 1.
int16_t ImportDictionary(win::HFILE file);
int16_t ExportDictionary(win::HFILE file);

// ---- recedit ----

// How often the type (record null) or record is referred to, asking the
// text's question: OK (1) for now.
int16_t ShowReferenceInformation(const char* documentName, int16_t type, const char* record,
                                 const char* text, int16_t askAlways);

}  // namespace dictionary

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

int16_t DefineSchema();
// Edits the object's dictionary record; the two name buffers and the
// record flag are the dialog's starting state.
int16_t EditRecord(store::ObjectId object, char* recordType, char* recordName, int16_t recordFlag);
int16_t BrowseDictionary();
int16_t MaintainDictionary();
int16_t DeleteDictionary();

// The Change Name dialog asking for a new record's name, starting from
// "new_name": 1 and the name (at most 63 characters) after OK; cancelled
// for now (0).
int16_t AskNewRecordName(char* name);

// ---- reports ----

// The dictionary export and import (DDX), given the open file; each reads or
// writes nothing for now and gives 1.
int16_t ImportDictionary(win::HFILE file);
int16_t ExportDictionary(win::HFILE file);

}  // namespace dictionary

// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

#include "dictionary/dictionary_records.h"

namespace dictionary {

// ---- install ----

int16_t DefineSchema() { return 1; }
// Gives 1 without touching the two name buffers, so they keep the caller's text.
int16_t EditRecord(store::ObjectId, char*, char*, int16_t) { return 1; }
int16_t BrowseDictionary() { return 1; }
int16_t MaintainDictionary() { return 1; }
int16_t DeleteDictionary() { return 1; }

// Leaves the buffer as passed in; 0 is the result a cancelled dialog gives.
int16_t AskNewRecordName(char*) { return 0; }

// ---- reports ----

int16_t ImportDictionary(win::HFILE) { return 1; }
int16_t ExportDictionary(win::HFILE) { return 1; }

}  // namespace dictionary

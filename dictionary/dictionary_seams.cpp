// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

#include "dictionary/dictionary_records.h"

namespace dictionary {

// ---- install ----

int16_t DefineSchema() { return 1; }
int16_t EditRecord(store::ObjectId, char*, char*, int16_t) { return 1; }

int16_t AskNewRecordName(char*) { return 0; }

}  // namespace dictionary

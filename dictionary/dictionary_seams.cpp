// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

namespace dictionary {

// ---- hooks ----

void NotifyDictionaryOfCommand(int16_t) {}
void ClearReferenceList() {}
void SetReferenceListAdding(int16_t) {}

}  // namespace dictionary

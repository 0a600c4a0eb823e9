// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

namespace dictionary {

// ---- events ----

void RenameLinkedRecord(store::ObjectId, const char*, int16_t) {}

}  // namespace dictionary

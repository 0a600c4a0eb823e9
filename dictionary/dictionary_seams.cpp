// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

namespace dictionary {

// ---- rules ----

void RemoveObjectFromDictionary(store::ObjectId) {}

}  // namespace dictionary

// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

#include "dictionary/dictionary_records.h"

namespace dictionary {

// ---- install ----

int16_t BrowseDictionary() { return 1; }
int16_t MaintainDictionary() { return 1; }
int16_t DeleteDictionary() { return 1; }

// ---- reports ----

int16_t ImportDictionary(win::HFILE) { return 1; }
int16_t ExportDictionary(win::HFILE) { return 1; }

// ---- recedit ----

int16_t ShowReferenceInformation(const char*, int16_t, const char*, const char*, int16_t) {
  return 1;
}

}  // namespace dictionary

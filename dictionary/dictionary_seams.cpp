// Least bodies of the dictionary calls (dictionary_seams.h).
#include "dictionary/dictionary_seams.h"

namespace dictionary {

// ---- install ----

// No dictionary can be opened yet.
int16_t EnsureDictionaryOpen() { return 0; }
int16_t SelectDictionary() { return 1; }
int16_t DefineSchema() { return 1; }
int16_t EditRecord(store::ObjectId, char*, char*, int16_t) { return 1; }
int16_t BrowseDictionary() { return 1; }
int16_t MaintainDictionary() { return 1; }
int16_t ChangeDictionary() { return 1; }
int16_t CreateDictionary() { return 1; }
int16_t DeleteDictionary() { return 1; }

// ---- rules ----

void RemoveObjectFromDictionary(store::ObjectId) {}
// ---- events ----

void RenameLinkedRecord(store::ObjectId, const char*, int16_t) {}

// ---- hooks ----

void NotifyDictionaryOfCommand(int16_t) {}

// ---- menus ----

int16_t IsDictionaryChangeLocked() { return 0; }

// ---- reports ----

int16_t ImportDictionary(win::HFILE) { return 1; }
int16_t ExportDictionary(win::HFILE) { return 1; }

}  // namespace dictionary

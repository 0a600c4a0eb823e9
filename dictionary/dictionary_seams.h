// What the method layer calls of the data dictionary that is not built yet:
// the dictionary commands of the method menus. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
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

// ---- rules ----

// Removes the object's link to its dictionary record; nothing for now.
void RemoveObjectFromDictionary(store::ObjectId object);
// ---- events ----

// Renames the dictionary record linked to the object (is number: the text
// is a number); nothing when it has none.
void RenameLinkedRecord(store::ObjectId object, const char* text, int16_t is_number);

// ---- reports ----

// The dictionary export and import (DDX), given the open file; each reads or
// writes nothing for now and gives 1.
int16_t ImportDictionary(win::HFILE file);
int16_t ExportDictionary(win::HFILE file);

// ---- dictopen ----
// The document's side of its dictionary link, needed by the opening code
// before the link operations are built.

constexpr store::AttributeTag kDictionaryOpenedMarkerTag = 64513;
constexpr uint32_t kDocumentLinkSize = 134;

// The document's link item (on the diagram object, 134 bytes): its number
// and counter in the dictionary, its name there and the dictionary's base
// path, both zero-terminated in 64 bytes.
struct DocumentDictionaryLink {
  int16_t number = 0;
  int32_t counter = 0;
  char name[64] = {};
  char path[64] = {};
};

// 1 and the link when the document has a well-formed one, else 0.
int16_t GetDocumentDictionaryLink(DocumentDictionaryLink* link);
// Adds or replaces the document's link item. 1.
int16_t WriteDocumentLink(const DocumentDictionaryLink& link);
// The marker that the document's dictionary was opened or located for it.
void SetDictionaryOpenedMarker();
// Sets *missing to 1 when the marker is absent.
void DictionaryOpenedMarkerMissing(int16_t* missing);
// Brings document and dictionary together as the dictionary opens; 1 when
// they may be used together. Compares nothing yet: kind 0 gives 1, the
// kinds of an unreachable or replaced dictionary 0.
int16_t ReconcileDocument(int16_t kind);

}  // namespace dictionary

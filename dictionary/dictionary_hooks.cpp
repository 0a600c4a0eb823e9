// The object hooks (dictionary_hooks.h).
#include "dictionary/dictionary_hooks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/dictionary_seams.h"
#include "dictionary/record_commit.h"
#include "exchange/object_texts.h"

namespace dictionary {

// Carries a deletion or a new name from a linked object over to its dictionary record. Both
// functions start from the object's link, which gives the record's type and name, and open the
// dictionary once a link is found. A removal deletes the link last, because the record is found
// through it. A renaming collects the old and new field states, passes them to CommitObjectRecord
// and then writes the fields under the new name.
void RemoveObjectFromDictionary(store::ObjectId object) {
  int16_t type = 0;
  int32_t counter = 0;
  char name[kDictionaryNameSize];
  if (!ReadObjectLink(object, &type, name, &counter)) return;
  if (!EnsureDictionaryOpen()) return;
  const int16_t style = GetRecordTypeNamingStyle(type);
  if (style == kNameByMachine || style == kNameByBoxId) {
    DeleteDictionaryRecord(type, name);
  } else {
    RemoveDocumentBackReference(type, name, GetCurrentDocumentNumber(),
                                static_cast<int32_t>(object));
  }
  DeleteObjectLink(object);
}

int16_t RenameLinkedRecord(store::ObjectId object, const char* text, int16_t isNumber) {
  int16_t type = 0;
  int32_t counter = 0;
  char oldName[kDictionaryNameSize];
  if (!object || !ReadObjectLink(object, &type, oldName, &counter)) return 0;
  if (!EnsureDictionaryOpen()) return 0;
  // The caller's text stays as it is; the name is made from a flat copy.
  std::string flat = text ? text : "";
  exchange::FlattenLineBreaks(flat.data());
  char newName[kDictionaryNameSize];
  const int16_t style = GetRecordTypeNamingStyle(type);
  if (style == kNameByObjectText && !isNumber) {
    std::snprintf(newName, sizeof newName, "%s", flat.c_str());
  } else if (style == kNameByBoxId && isNumber) {
    // For document 3 and the box text A12 this gives "3/A12", the same form DefaultRecordName
    // uses.
    std::snprintf(newName, sizeof newName, "%d/%s", GetCurrentDocumentNumber(), flat.c_str());
  } else {
    return 0;
  }
  // The new name is already cut to the buffer here, so texts that differ past the cut count as
  // unchanged.
  if (std::strcmp(newName, oldName) == 0) return 0;

  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) return 0;
  if (ReadDictionaryRecord(type, oldName, list) != 1) {
    FreeFieldList(list);
    return 0;
  }
  RecordEditState state{};
  state.oldType = type;
  state.type = type;
  std::strcpy(state.oldName, oldName);
  std::strcpy(state.name, newName);
  // The old states are taken before the swap below, after which the list may hold another record's
  // values.
  LoadFieldStates(type, list, state.oldFields);
  // A record of the new name keeps its own values; the object joins it.
  FieldList existing = NewFieldList(kMaxRecordFields);
  if (existing && ReadDictionaryRecord(type, newName, existing) == 1) {
    std::swap(list, existing);
  }
  FreeFieldList(existing);
  LoadFieldStates(type, list, state.fields);
  CommitObjectRecord(object, &state, 1);
  WriteDictionaryRecord(type, newName, list);
  FreeFieldList(list);
  return 1;
}

}  // namespace dictionary

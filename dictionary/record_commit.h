// Changes to dictionary records that others can see, each keeping the
// back-reference lists exact: a record nobody refers to any more is
// deleted, the structure lines of a record's targets follow its structure
// fields, and the document lines follow the objects' links.
#pragma once

#include <cstdint>

#include "dictionary/dictionary_records.h"
#include "store/store_types.h"

namespace dictionary {

// What one field of an edited record refers to.
enum StructureFieldKind : int16_t {
  kPlainField = 0,
  kStructureField = 1,
  kDescriptionField = 2,
};

struct StructureFieldState {
  int16_t kind;
  int16_t targetType;  // -1 when the value is "undefined"
  char targetName[kDictionaryNameSize];
};

// One nesting level of the record editor: the record as it was when the
// level opened and as it is now.
struct RecordEditState {
  int16_t oldType;
  char oldName[kDictionaryNameSize];
  StructureFieldState oldFields[kMaxRecordFields];
  int16_t type;
  char name[kDictionaryNameSize];
  StructureFieldState fields[kMaxRecordFields];
  int16_t newRecord;  // 1 when no record of the old key existed
};

struct RecordEditContext {
  FieldList fields;  // the values
  int16_t* typeOut;  // where the final type id and name go (may be null)
  char* nameOut;
  int16_t level;  // 0 for a record opened from a command or Browse
  store::ObjectId object;  // the object the record is edited for, 0 none
  int16_t showFlags[2];
  RecordEditState* state;
};

// The structure states of the first seven fields of a record of the type
// with the list's values ("undefined" refers to nothing: target -1).
void LoadFieldStates(int16_t type, FieldList list, StructureFieldState* states);

// The editor's OK: the references brought in step, then the record
// written under its current key; 0 after "Error: failure to write data to
// database." when the write fails.
int16_t CommitEditedRecord(RecordEditContext* context, FieldList list, RecordEditState* state);
// The object's line and link follow the record; the old record goes when it
// was this object's alone. 0 after "Error: failure to update obj backref in
// DD" when the object's line cannot be added.
int16_t CommitObjectRecord(store::ObjectId object, const RecordEditState* state, int16_t changed);
int16_t CommitUnlinkedRecord(const RecordEditState* state, const RecordEditContext* context,
                             int16_t changed);
int16_t UpdateStructureReferences(const RecordEditState* state, int16_t oldType,
                                  const char* oldName, int16_t type, const char* name,
                                  int16_t changed);
// Makes every record that refers to the old record refer to the new one.
int16_t RepointParentRecords(int16_t oldType, const char* oldName, int16_t type,
                             const char* name);
// Moves the current document's object lines and links to the new record;
// 0 when the old list could not be read.
int16_t MoveDocumentReferences(int16_t oldType, const char* oldName, int16_t type,
                               const char* name);
// Clears the fields that refer to the record, then deletes it with the
// records only it refers to.
int16_t DeleteDictionaryRecord(int16_t type, const char* name);
int16_t ClearParentReferences(int16_t type, const char* name);
// Deletes the record and its list, and (depth first) every structure
// target that only it refers to; each record is visited once, so damaged
// lists that refer in a circle end. 1.
int16_t DeleteRecordTree(int16_t type, const char* name);
// The editor's Delete Reference: the object lets go of its record.
int16_t DeleteObjectReference(const RecordEditContext* context, const RecordEditState* state);
// Rewrites every record of the type from the old to the new field count:
// fields past the new count go, new ones hold "undefined". 1 when the type
// had records, 0 when it had none.
int16_t ConvertRecordsOfType(int16_t type, int16_t oldCount, int16_t newCount);
// Removes every line of the document from every record's list.
int16_t RemoveDocumentReferences(int16_t documentNumber);
// Structure fields naming missing records become "undefined" and their
// targets get the lines they lack; then structure lines of records that no
// longer exist go.
int16_t CleanupDictionary();

}  // namespace dictionary

// Record commit, deletion and repair (record_commit.h).
#include "dictionary/record_commit.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/record_store.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"

namespace dictionary {

namespace {

// Keeps three things in step when a dictionary record is saved, renamed or deleted: the record,
// the back-reference lists of the records it names, and the links of diagram objects. A commit
// first moves the references and then writes the record's own fields. A rename removes lines under
// the old key and adds them under the new one, and the old record goes once nothing refers to it.
// Deletion first sets parent fields to the undefined text, then follows structure fields down to
// targets with no other user. The last functions work on many records at once: field count
// changes, removal of a document's lines, and a repair pass.
constexpr uint16_t kWriteFailedId = 64285;
constexpr uint16_t kObjectBackReferenceFailedId = 64286;
constexpr uint16_t kParentLockedId = 64287;
constexpr uint16_t kParentUnreadableId = 64288;
constexpr uint16_t kRecordsInUseId = 64513;
constexpr uint16_t kParentLockedForUpdateId = 64514;
constexpr uint16_t kLockedRecordId = 64531;
constexpr uint16_t kReadErrorId = 64532;
constexpr uint16_t kStructureLineNotDeletedId = 64533;

// The read result that is neither missing (0) nor usable (1); loops over parents report it and go
// on to the next record.
constexpr int16_t kRecordLocked = 2;

using RecordKey = std::pair<int16_t, std::string>;

void ShowError(uint16_t id) { api::ShowErrorBox(api::GetStringResource(id)); }

// Fetched from the string resources on each call, so loops take one copy before they start.
std::string UndefinedText() { return api::GetStringResource(kUndefinedValueId); }

// A field list for any record, freed at the end of the scope.
class ScopedFieldList {
 public:
  // Made with the maximum of 7 fields, so one list fits a record of any type and can be reused
  // from record to record.
  ScopedFieldList() : list_(NewFieldList(kMaxRecordFields)) {}
  ~ScopedFieldList() { FreeFieldList(list_); }
  // The list is one owned block; a copied object would free it a second time.
  ScopedFieldList(const ScopedFieldList&) = delete;
  ScopedFieldList& operator=(const ScopedFieldList&) = delete;
  FieldList get() const { return list_; }
  // Creation can fail and leave 0, so users test this before they read into the list.
  explicit operator bool() const { return list_ != 0; }

 private:
  FieldList list_;
};

// The field index is kept with the target so that a caller can overwrite exactly the field that
// named it.
struct StructureTarget {
  int16_t field;
  int16_t type;
  std::string name;
};

// The structure fields of a record just read that name a record of a
// known type ("undefined" names none).
std::vector<StructureTarget> StructureTargets(int16_t type, FieldList list) {
  std::vector<StructureTarget> targets;
  const std::string undefined = UndefinedText();
  for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
    int16_t targetType = 0, fixed = 0;
    char targetName[kDictionaryNameSize];
    if (GetStructureReference(type, list, i, &targetType, targetName, &fixed) && targetType > 0 &&
        targetName != undefined) {
      targets.push_back({i, targetType, targetName});
    }
  }
  return targets;
}

// A parent found in a back-reference list: the record whose structure field names the list's
// owner.
struct StructureLineEntry {
  int16_t type;
  std::string name;
};

// Calls NextStructureLine until it gives 0, with the position carried from call to call. The
// result is a separate copy, so callers can add and remove back-reference lines while they loop
// over it.
std::vector<StructureLineEntry> StructureLines(const std::string& text) {
  std::vector<StructureLineEntry> lines;
  int32_t position = 0;
  int16_t type = 0;
  char name[kDictionaryNameSize];
  while (NextStructureLine(text.c_str(), &position, &type, name)) lines.push_back({type, name});
  return lines;
}

// One use of a record by a diagram object, with the counter that is written again when the line
// moves to another record.
struct DocumentLineEntry {
  int16_t document;
  int32_t object;
  int32_t counter;
};

// Works like StructureLines but for the document lines of the same kind of text; the one line
// variable is refilled by each call and copied into the result.
std::vector<DocumentLineEntry> DocumentLines(const std::string& text) {
  std::vector<DocumentLineEntry> lines;
  int32_t position = 0;
  DocumentLineEntry line{};
  while (NextDocumentLine(text.c_str(), &position, &line.document, &line.object, &line.counter)) {
    lines.push_back(line);
  }
  return lines;
}

// Whether the record's only reference is one line of the current document.
bool OnlyCurrentDocumentReference(int16_t type, const char* name) {
  int16_t other = 0, current = 0, structure = 0;
  CountRecordReferences(type, name, &other, &current, &structure);
  return current == 1 && other == 0 && structure == 0;
}

// Passes on the result of CountRecordReferences and drops the three separate counts. Callers take
// 0 to mean that nothing uses the record any more.
int16_t ReferenceCount(int16_t type, const char* name) {
  int16_t other = 0, current = 0, structure = 0;
  return CountRecordReferences(type, name, &other, &current, &structure);
}

// Deletes the record and its list; the cache may hold that list.
void DeleteRecordAndList(int16_t type, const char* name) {
  RecordStoreDelete(type, name);
  RecordStoreDelete(static_cast<int16_t>(type + kBackReferenceKeyOffset), name);
  EmptyBackReferenceCache();
}

// A locked record (read result 2) counts as existing; only 0 means it is gone. The read overwrites
// scratch, so it must not be the list that holds the record being checked.
bool RecordExists(int16_t type, const std::string& name, FieldList scratch) {
  if (type <= 0 || GetRecordTypeFieldCount(type) <= 0) return false;
  return ReadDictionaryRecord(type, name.c_str(), scratch) != 0;
}

// Every record of every type, types in table order, records in key order.
std::vector<RecordKey> AllDictionaryRecords() {
  // Collecting the keys before any work starts lets callers delete and rewrite records without
  // disturbing a walk through the store.
  std::vector<RecordKey> keys;
  std::vector<int16_t> types;
  ForEachRecordType(
      [](intptr_t context, intptr_t, int16_t id, const char*) -> int16_t {
        // The callback is a plain function pointer and cannot capture, so the vector's address
        // travels through the context argument.
        reinterpret_cast<std::vector<int16_t>*>(context)->push_back(id);
        return 1;
      },
      reinterpret_cast<intptr_t>(&types), 0);
  for (int16_t type : types) {
    ForEachRecordOfType(
        type,
        [](intptr_t context, intptr_t, int16_t recordType, const char* name, int32_t) -> int16_t {
          reinterpret_cast<std::vector<RecordKey>*>(context)->emplace_back(recordType, name);
          return 1;
        },
        reinterpret_cast<intptr_t>(&keys), 0);
  }
  return keys;
}

// The value a field gives to refer to (type, name) in its own form.
std::string ReferenceValue(int16_t fieldOwnerType, int16_t field, int16_t type,
                           const char* name) {
  char definition[kDictionaryNameSize];
  const store::BlockHandle fields = GetRecordTypeFields(fieldOwnerType);
  const char* definitions = fields ? static_cast<const char*>(store::GetHandleData(fields)) : "";
  GetFieldDefinition(definitions, field, definition, 1);
  // A slash in the field's name means the name already fixes the target type, so the value is the
  // bare record name. Otherwise the type is part of the value: type "Element" and record "Zip"
  // give "Element/Zip".
  if (std::strchr(definition, '/')) return name;
  char typeName[kDictionaryNameSize] = "";
  CopyRecordTypeName(type, typeName, sizeof typeName);
  return std::string(typeName) + "/" + name;
}

// Deletes a record and, depth first, the targets that only it uses. If A names B and C, and D also
// names B, then B has two references and merely loses A's line, while C has one and is deleted
// with its list.
void DeleteRecordTreeOnce(int16_t type, const std::string& name, std::set<RecordKey>* visited) {
  // Structure fields can form a loop, such as A naming B and B naming A; a key met a second time
  // ends the recursion here.
  if (!visited->insert({type, name}).second) return;
  ScopedFieldList list;
  if (list && ReadDictionaryRecord(type, name.c_str(), list.get()) == 1) {
    for (const StructureTarget& target : StructureTargets(type, list.get())) {
      // A target goes with this record only when this record's line is its
      // one reference: after a rename the single line may be the new
      // name's, and the target is still in use.
      const int16_t count = ReferenceCount(target.type, target.name.c_str());
      // Also false when an earlier field of this record named the same target and its line has
      // already been removed, so nothing is done twice.
      const bool ours =
          HasStructureBackReference(type, name.c_str(), target.type, target.name.c_str()) != 0;
      if (count == 1 && ours) {
        // The line needs no removal here, because the target's whole back-reference list is
        // deleted with it.
        DeleteRecordTreeOnce(target.type, target.name, visited);
      } else if (ours && !RemoveStructureBackReference(type, name.c_str(), target.type,
                                                       target.name.c_str())) {
        ShowError(kStructureLineNotDeletedId);
      }
    }
  }
  // Runs last, since the fields had to be read to find the targets. It also runs when the read did
  // not give 1; then no targets are followed.
  DeleteRecordAndList(type, name.c_str());
}

}  // namespace

// Fills all 7 states, resetting those past the type's field count, so that a before and after
// comparison never meets leftovers from another type.
void LoadFieldStates(int16_t type, FieldList list, StructureFieldState* states) {
  for (int16_t i = 0; i < kMaxRecordFields; ++i) {
    StructureFieldState& s = states[i];
    s = StructureFieldState{};
    int16_t target = 0, fixed = 0;
    if (i < GetRecordTypeFieldCount(type) &&
        GetStructureReference(type, list, i, &target, s.targetName, &fixed)) {
      s.kind = kStructureField;
      // A target type of -1 marks a structure field that points nowhere. UpdateStructureReferences
      // skips types of 0 or less, so such a field neither adds nor removes a line.
      s.targetType = std::strcmp(s.targetName, "undefined") == 0 ? -1 : target;
    }
  }
}

int16_t CommitEditedRecord(RecordEditContext* context, FieldList list, RecordEditState* state) {
  // A change of type counts as a rename too, because type and name together form the record's key.
  const int16_t changed =
      (state->type != state->oldType || std::strcmp(state->name, state->oldName) != 0) ? 1 : 0;
  // With an object, the record also gets a document line and the object a link; without one, only
  // references between records and existing lines are moved.
  if (context->object) {
    CommitObjectRecord(context->object, state, changed);
  } else {
    CommitUnlinkedRecord(state, context, changed);
  }
  if (!WriteDictionaryRecord(state->type, state->name, list)) {
    ShowError(kWriteFailedId);
    return 0;
  }
  // Reached only after a successful write, so a failed one leaves the caller's type and name as
  // they were. The name buffer must have room for the text and its zero.
  if (context->typeOut) *context->typeOut = state->type;
  if (context->nameOut) std::strcpy(context->nameOut, state->name);
  return 1;
}

// Ties the object to the record under its new key, then lets go of the old one. The new document
// line comes first: if it cannot be set, the function returns before the link, the structure lines
// or the old record are touched.
int16_t CommitObjectRecord(store::ObjectId object, const RecordEditState* state, int16_t changed) {
  const int16_t document = GetCurrentDocumentNumber();
  const int32_t counter = GetActiveLinkCounter();
  const auto objectId = static_cast<int32_t>(object);
  if (state->newRecord) ResetBackReferenceCache(state->type, state->name);
  if (!SetDocumentBackReference(state->type, state->name, document, objectId, counter)) {
    ShowError(kObjectBackReferenceFailedId);
    return 0;
  }
  WriteObjectLink(object, state->type, state->name, counter);
  // Must come before the old record is deleted: DeleteRecordAndList does not look at targets, so
  // their lines under the old name have to be gone by then.
  UpdateStructureReferences(state, state->oldType, state->oldName, state->type, state->name,
                            changed);
  // A new record has no earlier key to release, and an unchanged key is still in use.
  if (state->newRecord || !changed) return 1;
  if (OnlyCurrentDocumentReference(state->oldType, state->oldName)) {
    // The old record was this object's own.
    DeleteRecordAndList(state->oldType, state->oldName);
  } else {
    // The old record has other users, so only this object's line is taken from its list, and only
    // if one is found.
    int32_t oldCounter = 0;
    if (FindDocumentBackReference(state->oldType, state->oldName, document, objectId,
                                  &oldCounter)) {
      RemoveDocumentBackReference(state->oldType, state->oldName, document, objectId);
    }
  }
  return 1;
}

// Renames a record edited without a diagram object. Its own structure lines move first, then at
// level 0 the parents and the current document's objects are turned to the new key, and the old
// record is deleted only if no reference remains.
int16_t CommitUnlinkedRecord(const RecordEditState* state, const RecordEditContext* context,
                             int16_t changed) {
  UpdateStructureReferences(state, state->oldType, state->oldName, state->type, state->name,
                            changed);
  if (!changed) return 1;
  if (context->level == 0) {
    // Deeper levels: the editor rewrites the parent's field itself.
    RepointParentRecords(state->oldType, state->oldName, state->type, state->name);
    MoveDocumentReferences(state->oldType, state->oldName, state->type, state->name);
  }
  // Lines of other documents are not moved, so they keep the count above 0 and the old record
  // stays for them.
  if (ReferenceCount(state->oldType, state->oldName) == 0) {
    DeleteDictionaryRecord(state->oldType, state->oldName);
  }
  return 1;
}

// Brings the targets' back-reference lists in line with the edited fields. Example: the fields
// were B and C and are now C and undefined. B loses its line and is deleted if nothing else uses
// it; C only moved, so its line stays. With a rename both old lines go, and the last loop adds C's
// again under the new name.
int16_t UpdateStructureReferences(const RecordEditState* state, int16_t oldType,
                                  const char* oldName, int16_t type, const char* name,
                                  int16_t changed) {
  const int16_t count = std::min(GetRecordTypeFieldCount(type), kMaxRecordFields);
  if (!state->newRecord) {
    const int16_t oldCount = std::min(GetRecordTypeFieldCount(oldType), kMaxRecordFields);
    for (int16_t i = 0; i < oldCount; ++i) {
      const StructureFieldState& before = state->oldFields[i];
      if (before.kind != kStructureField || before.targetType <= 0) continue;
      const StructureFieldState& now = state->fields[i];
      const bool differs = now.kind != kStructureField || now.targetType != before.targetType ||
                           std::strcmp(now.targetName, before.targetName) != 0;
      // A target the record still names in another field is kept: the
      // reference only moved between fields.
      bool stillNamed = false;
      for (int16_t j = 0; j < count && !stillNamed; ++j) {
        const StructureFieldState& other = state->fields[j];
        stillNamed = other.kind == kStructureField && other.targetType == before.targetType &&
                     std::strcmp(other.targetName, before.targetName) == 0;
      }
      // On a rename every old line goes, even for an unchanged target, because the line carries
      // the old key of this record.
      if ((differs && !stillNamed) || changed) {
        RemoveStructureBackReference(oldType, oldName, before.targetType, before.targetName);
      }
      // A record that let go of itself is the one being written, not a
      // target left behind.
      const bool itself = (before.targetType == oldType && std::strcmp(before.targetName, oldName) == 0) ||
                          (before.targetType == type && std::strcmp(before.targetName, name) == 0);
      // A target still named is not deleted even if its count is 0 at this moment during a rename;
      // the loop below gives it its new line.
      if (differs && !stillNamed && !itself && ReferenceCount(before.targetType, before.targetName) == 0) {
        DeleteDictionaryRecord(before.targetType, before.targetName);
      }
    }
  }
  for (int16_t i = 0; i < count; ++i) {
    const StructureFieldState& now = state->fields[i];
    if (now.kind != kStructureField || now.targetType <= 0) continue;
    // Two fields may name the same target, and it gets a single line for both.
    if (!HasStructureBackReference(type, name, now.targetType, now.targetName)) {
      AddStructureBackReference(type, name, now.targetType, now.targetName);
    }
  }
  return 1;
}

// Rewrites each parent field that names the old key so that it names the new one, and moves the
// matching line from the old list to the new. A parent that is missing or locked is reported and
// left alone, and the rest are still handled.
int16_t RepointParentRecords(int16_t oldType, const char* oldName, int16_t type,
                             const char* name) {
  std::string text;
  if (CopyBackReferences(oldType, oldName, &text) == 0) return 0;
  ScopedFieldList parent;
  if (!parent) return 0;
  for (const StructureLineEntry& line : StructureLines(text)) {
    const int16_t read = ReadDictionaryRecord(line.type, line.name.c_str(), parent.get());
    if (read == 0) {
      ShowError(kParentUnreadableId);
      continue;
    }
    if (read == kRecordLocked) {
      ShowError(kParentLockedId);
      continue;
    }
    for (const StructureTarget& target : StructureTargets(line.type, parent.get())) {
      if (target.type != oldType || target.name != oldName) continue;
      // Built from the parent's own field definition, as one field may need the bare name and
      // another the type in front.
      const std::string value = ReferenceValue(line.type, target.field, type, name);
      SetFieldText(GetField(parent.get(), target.field), value.c_str());
      RemoveStructureBackReference(line.type, line.name.c_str(), oldType, oldName);
      if (!HasStructureBackReference(line.type, line.name.c_str(), type, name)) {
        AddStructureBackReference(line.type, line.name.c_str(), type, name);
      }
    }
    // One write per parent, after all its matching fields have been changed in memory.
    WriteDictionaryRecord(line.type, line.name.c_str(), parent.get());
  }
  return 1;
}

// Moves the current document's lines from the old list to the new and rewrites each object's link
// with the same counter. Lines of other documents are passed over.
int16_t MoveDocumentReferences(int16_t oldType, const char* oldName, int16_t type,
                               const char* name) {
  std::string text;
  if (CopyBackReferences(oldType, oldName, &text) != 1) return 0;
  const int16_t document = GetCurrentDocumentNumber();
  for (const DocumentLineEntry& line : DocumentLines(text)) {
    if (line.document != document) continue;
    RemoveDocumentBackReference(oldType, oldName, line.document, line.object);
    AddDocumentBackReference(type, name, line.document, line.object, line.counter);
    WriteObjectLink(static_cast<store::ObjectId>(line.object), type, name, line.counter);
  }
  return 1;
}

int16_t DeleteDictionaryRecord(int16_t type, const char* name) {
  // Parents are found through the record's back-reference list, which DeleteRecordTree deletes, so
  // they must be cleared first.
  ClearParentReferences(type, name);
  return DeleteRecordTree(type, name);
}

// Sets each parent field that names the record to the undefined text. The record's own list is not
// edited, since the deletion that follows in DeleteDictionaryRecord removes it whole.
int16_t ClearParentReferences(int16_t type, const char* name) {
  std::string text;
  if (CopyBackReferences(type, name, &text) != 1) return 0;
  ScopedFieldList parent;
  if (!parent) return 0;
  const std::string undefined = UndefinedText();
  for (const StructureLineEntry& line : StructureLines(text)) {
    const int16_t read = ReadDictionaryRecord(line.type, line.name.c_str(), parent.get());
    if (read == kRecordLocked) {
      ShowError(kParentLockedForUpdateId);
    } else if (read == 1) {
      for (const StructureTarget& target : StructureTargets(line.type, parent.get())) {
        if (target.type != type || target.name != name) continue;
        SetFieldText(GetField(parent.get(), target.field), undefined.c_str());
        WriteDictionaryRecord(line.type, line.name.c_str(), parent.get());
      }
    }
    RecordStoreUnlockRecord(line.type, line.name.c_str());
  }
  return 1;
}

int16_t DeleteRecordTree(int16_t type, const char* name) {
  // The visited set is shared by the whole recursion and starts empty for each deletion.
  std::set<RecordKey> visited;
  DeleteRecordTreeOnce(type, name, &visited);
  return 1;
}

// If this document holds the record's single reference, the record goes as well, with parents and
// targets handled. Otherwise only this object's line is removed. The object's link is deleted in
// both cases.
int16_t DeleteObjectReference(const RecordEditContext* context, const RecordEditState* state) {
  if (OnlyCurrentDocumentReference(state->oldType, state->oldName)) {
    DeleteDictionaryRecord(state->oldType, state->oldName);
  } else {
    RemoveDocumentBackReference(state->oldType, state->oldName, GetCurrentDocumentNumber(),
                                static_cast<int32_t>(context->object));
  }
  DeleteObjectLink(context->object);
  return 1;
}

// Rewrites the type's records with a new field count while the type is locked. A type without
// records gives 0 before any lock is taken.
int16_t ConvertRecordsOfType(int16_t type, int16_t oldCount, int16_t newCount) {
  char name[kRecordNameSize];
  if (!RecordStoreFirst(type, name)) return 0;
  if (!RecordStoreLockType(type)) {
    ShowError(kRecordsInUseId);
    return 0;
  }
  std::vector<std::string> names;
  // The first name is already in the buffer, so the loop stores it before asking for the next. All
  // names are gathered before the first update.
  for (int16_t found = 1; found; found = RecordStoreNext(name)) names.emplace_back(name);
  ScopedFieldList list;
  if (!list) {
    // The early exit has to release the type lock as well.
    RecordStoreUnlockType(type);
    return 0;
  }
  const std::string undefined = UndefinedText();
  // Going from 3 to 5 fields, indexes 3 and 4 are set to undefined and five fields are written.
  // Going from 5 to 3, the same two are set in memory but only the first three are written.
  const int16_t wider = std::min(std::max(oldCount, newCount), kMaxRecordFields);
  for (const std::string& recordName : names) {
    if (RecordStoreRead(type, recordName.c_str(), oldCount, GetFieldArrays(list.get())) != 1) {
      continue;
    }
    for (int16_t i = std::min(oldCount, newCount); i < wider; ++i) {
      SetFieldText(GetField(list.get(), i), undefined.c_str());
    }
    RecordStoreUpdate(type, recordName.c_str(), newCount, GetFieldArrays(list.get()));
  }
  RecordStoreUnlockType(type);
  return 1;
}

// Goes through every record because the lines are stored by record, not by document. Lines are
// removed; no record is deleted here.
int16_t RemoveDocumentReferences(int16_t documentNumber) {
  for (const auto& [type, name] : AllDictionaryRecords()) {
    std::string text;
    if (CopyBackReferences(type, name.c_str(), &text) != 1) continue;
    for (const DocumentLineEntry& line : DocumentLines(text)) {
      if (line.document == documentNumber) {
        RemoveDocumentBackReference(type, name.c_str(), documentNumber, line.object);
      }
    }
  }
  return 1;
}

// Repairs in two passes over one list of keys. The first checks forward references: a field whose
// target is gone becomes undefined, and a missing back-reference line is added. The second checks
// the lists and removes lines whose parent record no longer exists.
int16_t CleanupDictionary() {
  const std::vector<RecordKey> records = AllDictionaryRecords();
  // Two lists are needed, because RecordExists reads the target while the record being repaired is
  // still held in the first.
  ScopedFieldList list, scratch;
  if (!list || !scratch) return 0;
  const std::string undefined = UndefinedText();
  for (const auto& [type, name] : records) {
    const int16_t read = ReadDictionaryRecord(type, name.c_str(), list.get());
    if (read == 0) {
      ShowError(kReadErrorId);
      continue;
    }
    if (read == kRecordLocked) {
      ShowError(kLockedRecordId);
      continue;
    }
    bool changed = false;
    for (int16_t i = 0; i < GetRecordTypeFieldCount(type); ++i) {
      int16_t targetType = 0, fixed = 0;
      char targetName[kDictionaryNameSize];
      if (!GetStructureReference(type, list.get(), i, &targetType, targetName, &fixed)) continue;
      // Covers both forms: the whole value is the undefined text, or only the name part is.
      if (GetFieldString(GetField(list.get(), i)) == undefined || targetName == undefined) {
        continue;
      }
      if (!RecordExists(targetType, targetName, scratch.get())) {
        SetFieldText(GetField(list.get(), i), undefined.c_str());
        changed = true;
      } else if (!HasStructureBackReference(type, name.c_str(), targetType, targetName)) {
        AddStructureBackReference(type, name.c_str(), targetType, targetName);
      }
    }
    // A repaired record is written once, after all its fields; an unchanged one is just unlocked.
    if (changed) {
      WriteDictionaryRecord(type, name.c_str(), list.get());
    } else {
      RecordStoreUnlockRecord(type, name.c_str());
    }
  }
  for (const auto& [type, name] : records) {
    std::string text;
    if (CopyBackReferences(type, name.c_str(), &text) != 1) continue;
    for (const StructureLineEntry& line : StructureLines(text)) {
      if (!RecordExists(line.type, line.name, scratch.get())) {
        RemoveStructureBackReference(line.type, line.name.c_str(), type, name.c_str());
      }
    }
  }
  return 1;
}

}  // namespace dictionary

// The record editor: the Set Field Values dialog on one dictionary record,
// opened for the current diagram object (Dict > Edit Record... or Create
// Record...), for a record of the Browse dialog, or one level deeper for
// the record a structure field refers to. OK commits the level's record
// with its references kept exact; Cancel writes nothing of that level.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/dictionary_records.h"
#include "shell/dialog_runner.h"
#include "store/store_types.h"

namespace dictionary {

constexpr uint16_t kSetFieldValuesDialogBase = 400;  // + field count: 401 .. 407
constexpr uint16_t kChangeNameDialog = 414;
constexpr int kMaxStructureLevel = 9;

// The control ids of Set Field Values for a record of n fields.
constexpr int kLevelLabel = 4;
constexpr int kChangeTypeButton = 7;
constexpr int kRecordTypeText = 8;
constexpr int kRecordNameText = 9;
constexpr int kChangeNameButton = 10;
constexpr int kDeleteReferenceButton = 11;
constexpr int ValueEdit(int field) { return 12 + field; }
constexpr int FieldNameText(int n, int field) { return 12 + n + field; }
constexpr int FieldTypeLabel(int n, int field) { return 12 + 2 * n + field; }
// Change Name: the name edit and the list of the type's records.
constexpr int kChangeNameEdit = 6;
constexpr int kChangeNameList = 7;

// Opens the record of the object (its link; made first when it has none),
// or without an object the record of that type and name, at the level (0
// from a command or Browse). recordName is in/out (64 bytes at least): 1
// when the dialog ended with OK, and it then holds the final name.
int16_t EditRecord(store::ObjectId object, const char* typeName, char* recordName, int16_t level);
// Runs the type's Set Field Values dialog over the list, again with the
// template of a new type after Change Type to another field count. type and
// name are in/out; 1 when it ended with OK.
int16_t RunRecordEditDialog(store::ObjectId object, int16_t* type, char* name, FieldList list,
                            int16_t level, int16_t newRecord);
// The Change Name dialog (414) over the names of the type's records,
// starting from name (64 bytes): 1 and at most 63 characters after OK.
int16_t AskRecordName(int16_t type, char* name);
// The same for a record about to be made, starting from "new_name".
int16_t AskNewRecordName(int16_t type, char* name);
// Gives a control of the current dialog the focus with its whole text
// selected.
void FocusAndSelectItemText(uint16_t id);

// ---- Shared by the dictionary's dialogs ----

// The type's name, and its field definition text ("" for an unknown type).
std::string RecordTypeName(int16_t type);
const char* RecordTypeFieldText(int16_t type);
// "Internal error. Unable to create dialog." when a run gave 0.
int16_t ReportDialogFailure(int16_t result);
// Runs the template while *slot points at the dialog's own state (nested
// runs of the same dialog keep theirs); the dialog's result.
template <typename State>
int16_t RunDialogOver(State** slot, State* state, uint16_t templateId, shell::DialogHandler handler) {
  State* outer = *slot;
  *slot = state;
  const int16_t result = shell::RunModalDialog(templateId, handler, 0);
  *slot = outer;
  return ReportDialogFailure(result);
}

}  // namespace dictionary

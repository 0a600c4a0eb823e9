// The record editor (record_editor.h).
#include "dictionary/record_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "dictionary/type_definition.h"
#include "exchange/report_engine.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

// Runs one nesting level of record editing: EditRecord finds or makes the record,
// RunRecordEditDialog shows it, and the dialog's handler changes the level until OK hands it to
// CommitEditedRecord. The handler reaches its level through g_level, which is set around each run
// and put back afterwards, because a structure field opens EditRecord again one level deeper. The
// field list holds the values and the state's field entries say what those values refer to, so
// code that replaces the list's values reloads the entries too. The old type, name and entries
// stay apart from the current ones for the commit.
constexpr uint16_t kMaxDepthId = 64282;
constexpr uint16_t kRecordTooLargeId = 64284;
constexpr uint16_t kInitLockedId = 64515;
constexpr uint16_t kRecordLockedId = 64544;
constexpr uint16_t kDescriptionCaptionId = 64549;
constexpr uint16_t kNewNameId = 64770;
constexpr uint16_t kDialogFailedId = 62496;
// What ReadDictionaryRecord gives for a locked record; 1 means the record was read.
constexpr int16_t kRecordLocked = 2;
// A dialog result that asks the loop in RunRecordEditDialog for another run. It must differ from
// the other results passed to EndCurrentDialog in the editor: IDOK, IDCANCEL, 10 and 11.
constexpr int16_t kRerunWithNewType = 7;
// A Description value is shown as its first 25 characters and "...".
constexpr size_t kShownDescriptionLength = 25;
// Value edits hold a whole field text; the buffers keep its terminator.
constexpr int kValueBufferSize = kFieldTextSize + 1;

void ShowError(uint16_t id) { api::ShowErrorBox(api::GetStringResource(id)); }

std::string Text(uint16_t id) { return api::GetStringResource(id); }

// A longer text is cut to kDictionaryNameSize - 1 characters and still gets its terminator, so the
// target must have room for kDictionaryNameSize bytes.
void CopyName(char* to, const char* from) {
  std::snprintf(to, kDictionaryNameSize, "%s", from);
}

// Record names never hold line ends: the back-reference lists are lines.
void BlankLineEnds(char* name) {
  for (char* p = name; *p; ++p) {
    if (*p == '\r' || *p == '\n') *p = ' ';
  }
}

// Part 0 of a field's definition line is its type character, part 1 its
// name.
std::string FieldDefinitionPart(int16_t type, int16_t field, int16_t part) {
  char definition[kDictionaryNameSize];
  GetFieldDefinition(RecordTypeFieldText(type), field, definition, part);
  return definition;
}
// An empty part gives '\0', since a string may be indexed at its own size, so callers need no
// check for a missing definition.
char FieldType(int16_t type, int16_t field) { return FieldDefinitionPart(type, field, 0)[0]; }
std::string FieldName(int16_t type, int16_t field) { return FieldDefinitionPart(type, field, 1); }
std::string TypeName(int16_t type) { return RecordTypeName(type); }

std::string ControlText(uint16_t id) {
  // The buffer starts as zeros, so a control that delivers nothing gives an empty string; the
  // resize then cuts the padding off at the first terminator.
  std::string text(kValueBufferSize, '\0');
  shell::GetControlText(id, text.data(), kValueBufferSize);
  text.resize(std::strlen(text.c_str()));
  return text;
}

void SetAllUndefined(FieldList list) {
  const std::string undefined = Text(kUndefinedValueId);
  for (int16_t i = 0; i < GetFieldListSize(list); ++i) {
    SetFieldText(GetField(list, i), undefined.c_str());
  }
}

// The record of that type and name when one exists (1), else "undefined"
// in every field (0); 2 after the message when it is locked.
int16_t ReadOrInitRecord(int16_t type, const char* name, FieldList list) {
  const int16_t read = ReadDictionaryRecord(type, name, list);
  if (read == kRecordLocked) {
    ShowError(kInitLockedId);
    return kRecordLocked;
  }
  // The list may still hold the values of another record, as it does after Change Type, so every
  // field is overwritten when nothing was read.
  if (read != 1) SetAllUndefined(list);
  return read == 1 ? 1 : 0;
}

// Copies every field of one list into another.
void CopyFields(FieldList from, FieldList to) {
  // The shorter list sets the end; further fields of the target keep what they had.
  for (int16_t i = 0; i < GetFieldListSize(to) && i < GetFieldListSize(from); ++i) {
    SetFieldText(GetField(to, i), GetFieldString(GetField(from, i)).c_str());
  }
}

// One level of the editor while its dialog runs.
struct EditorLevel {
  RecordEditContext context{};
  RecordEditState state{};
  int16_t started = 0;  // the old states are those of the first start
};

EditorLevel* g_level = nullptr;

int16_t& ShowDeleteReference(EditorLevel& level) { return level.context.showFlags[0]; }
int16_t& ShowChangeType(EditorLevel& level) { return level.context.showFlags[1]; }

int16_t CurrentFieldCount(const EditorLevel& level) {
  // The state arrays have kMaxRecordFields places, so a type that declares more fields is edited
  // only up to that number.
  return std::min(GetRecordTypeFieldCount(level.state.type), kMaxRecordFields);
}

// The field states of the current type's fields for the list's values;
// Description fields are marked as such.
void LoadStates(int16_t type, FieldList list, StructureFieldState* states) {
  // The order matters: LoadFieldStates fills the entries first, and the loop then overrides the
  // kind of the Description fields alone.
  LoadFieldStates(type, list, states);
  for (int16_t i = 0; i < std::min(GetRecordTypeFieldCount(type), kMaxRecordFields); ++i) {
    if (FieldType(type, i) == kFieldDescription) states[i].kind = kDescriptionField;
  }
}

// For display only: a Description of 40 characters comes out as 28, one of 25 unchanged. The
// shortened text must not be written back, which is why FinishRecord takes Description values from
// the list and not from their edits.
std::string ShownValue(const EditorLevel& level, int16_t field) {
  std::string value = GetFieldString(GetField(level.context.fields, field));
  if (FieldType(level.state.type, field) == kFieldDescription &&
      value.size() > kShownDescriptionLength) {
    value = value.substr(0, kShownDescriptionLength) + "...";
  }
  return value;
}

void ShowRecordFields(const EditorLevel& level, bool names) {
  // The ids of the name and type controls depend on the field count, so it must be that of the
  // running template. With 3 fields, field 1 has its value in control 13, its name in 16 and its
  // type in 19.
  const int16_t n = CurrentFieldCount(level);
  for (int16_t i = 0; i < n; ++i) {
    if (names) {
      shell::SetControlText(static_cast<uint16_t>(FieldNameText(n, i)), FieldName(level.state.type, i).c_str());
      shell::SetControlText(static_cast<uint16_t>(FieldTypeLabel(n, i)),
                            FieldTypeText(FieldType(level.state.type, i)));
    }
    shell::SetControlText(static_cast<uint16_t>(ValueEdit(i)), ShownValue(level, i).c_str());
  }
}

void StartDialog(win::HWND dialog, EditorLevel& level) {
  char label[kDictionaryNameSize] = "";
  shell::GetControlText(kLevelLabel, label, sizeof label);
  // The eight extra bytes leave room for the longest int16_t, "-32768", and the terminator after a
  // label of full length.
  char text[kDictionaryNameSize + 8];
  std::snprintf(text, sizeof text, "%s%d", label, level.context.level);
  // The number is added to the text the template gave the label, so this must run once for each
  // created dialog; a second pass would add the number again.
  shell::SetControlText(kLevelLabel, text);
  (void)dialog;
  // The flags live in the level and not in the controls, so a Delete Reference button hidden by
  // Change Type stays hidden when the dialog is run again.
  shell::ShowControl(kDeleteReferenceButton, ShowDeleteReference(level));
  shell::ShowControl(kChangeTypeButton, ShowChangeType(level));
  shell::ShowControl(kChangeNameButton, GetRecordTypeNamingStyle(level.state.type) == kNameByUser);
  shell::SetControlText(kRecordTypeText, TypeName(level.state.type).c_str());
  shell::SetControlText(kRecordNameText, level.state.name);
  // After Change Type reran the dialog with another template, the old
  // states still describe the record as it was stored, which the commit
  // needs to take its old references back.
  LoadStates(level.state.type, level.context.fields, level.state.fields);
  if (!level.started) {
    std::memcpy(level.state.oldFields, level.state.fields, sizeof level.state.fields);
    level.started = 1;
  }
  for (int16_t i = 0; i < CurrentFieldCount(level); ++i) {
    // The limit is one less than ControlText's buffer, so a full edit is read back without losing
    // a character.
    win::SendDlgItemMessage(dialog, ValueEdit(i), win::EM_LIMITTEXT, kFieldTextSize, 0);
  }
  ShowRecordFields(level, true);
  FocusAndSelectItemText(ValueEdit(0));
}

// OK and Delete Reference. What OK writes is the value edits of the plain
// and structure fields and the Description values as edited, so that is
// what the size limit is checked on.
void FinishRecord(EditorLevel& level, uint16_t button) {
  const int16_t n = CurrentFieldCount(level);
  std::string values[kMaxRecordFields];
  int32_t size = 0;
  for (int16_t i = 0; i < n; ++i) {
    values[i] = FieldType(level.state.type, i) == kFieldDescription
                    ? GetFieldString(GetField(level.context.fields, i))
                    : ControlText(static_cast<uint16_t>(ValueEdit(i)));
    size += static_cast<int32_t>(values[i].size());
  }
  // Both buttons pass through this check and the next, so Delete Reference is refused too while a
  // value does not pass. Nothing has been changed up to here, and the dialog stays open after the
  // message.
  if (size > kMaxRecordBytes) {
    char message[160];
    // The string resource serves as the format, so its text must take the size found and then the
    // limit, in that order.
    std::snprintf(message, sizeof message, Text(kRecordTooLargeId).c_str(), static_cast<int>(size),
                  kMaxRecordBytes);
    api::ShowErrorBox(message);
    return;
  }
  const std::string undefined = Text(kUndefinedValueId);
  for (int16_t i = 0; i < n; ++i) {
    const std::string shown = ControlText(static_cast<uint16_t>(ValueEdit(i)));
    // "undefined" is accepted for a field of any type; otherwise a field whose type refuses that
    // word could not be left without a value.
    if (shown != undefined && !CheckFieldValue(FieldType(level.state.type, i), shown.c_str())) {
      FocusAndSelectItemText(static_cast<uint16_t>(ValueEdit(i)));
      win::MessageBeep(0);
      return;
    }
  }
  // The caller's type and name are set for Delete Reference as well as for OK, and stay as they
  // were after Cancel. The name buffer must hold kDictionaryNameSize bytes.
  if (level.context.typeOut) *level.context.typeOut = level.state.type;
  if (level.context.nameOut) std::strcpy(level.context.nameOut, level.state.name);
  if (button == win::IDOK) {
    for (int16_t i = 0; i < n; ++i) {
      if (FieldType(level.state.type, i) == kFieldDescription) continue;
      SetFieldText(GetField(level.context.fields, i), values[i].c_str());
    }
    CommitEditedRecord(&level.context, level.context.fields, &level.state);
  } else {
    DeleteObjectReference(&level.context, &level.state);
  }
  // Delete Reference ends the run with its own id, 11. RunRecordEditDialog turns that into 0 just
  // as it does Cancel, so EditRecord does not hand a name back.
  shell::EndCurrentDialog(static_cast<int16_t>(button));
}

void ChangeRecordType(EditorLevel& level) {
  int16_t type = level.state.type, fixed = 0;
  if (!SelectRecordType(level.context.object, &type, 0, &fixed, 1) || type <= 0) return;
  // The count has to be taken before the type is replaced, since it decides below whether the open
  // template still fits.
  const int16_t previousCount = GetRecordTypeFieldCount(level.state.type);
  level.state.type = type;
  if (GetRecordTypeNamingStyle(type) != kNameByUser) {
    char name[kDictionaryNameSize] = "";
    // When no default name can be made, the level keeps the name it had, now under the new type.
    if (DefaultRecordName(level.context.object, type, name)) {
      BlankLineEnds(name);
      CopyName(level.state.name, name);
    }
  }
  if (ReadOrInitRecord(type, level.state.name, level.context.fields) == 1) {
    level.state.newRecord = 0;
  }
  LoadStates(type, level.context.fields, level.state.fields);
  // The level may no longer show the record the object is linked to, so letting go of that link is
  // not offered from here on.
  ShowDeleteReference(level) = 0;
  shell::ShowControl(kDeleteReferenceButton, 0);
  // Going from 3 to 5 fields, the loop moves from template 403 to 405 and StartDialog fills the
  // new controls, so nothing more is done here. With an equal count the open dialog's controls fit
  // and are refilled in place.
  if (GetRecordTypeFieldCount(type) != previousCount) {
    shell::EndCurrentDialog(kRerunWithNewType);
    return;
  }
  shell::SetControlText(kRecordTypeText, TypeName(type).c_str());
  shell::SetControlText(kRecordNameText, level.state.name);
  shell::ShowControl(kChangeNameButton, GetRecordTypeNamingStyle(type) == kNameByUser);
  ShowRecordFields(level, true);
}

void ChangeRecordName(EditorLevel& level) {
  char name[kDictionaryNameSize] = "";
  shell::GetControlText(kRecordNameText, name, sizeof name);
  if (!AskRecordName(level.state.type, name)) return;
  BlankLineEnds(name);
  // The comparison comes after the line ends are blanked, because the level's name is kept in that
  // form.
  if (std::strcmp(name, level.state.name) == 0) return;
  shell::SetControlText(kRecordNameText, name);
  CopyName(level.state.name, name);
  ShowDeleteReference(level) = 0;
  shell::ShowControl(kDeleteReferenceButton, 0);
  // The record is read into a list of its own. When none has the new name, the values already in
  // the editor stay, and OK writes them under that name.
  FieldList found = NewFieldList(kMaxRecordFields);
  if (!found) return;
  const int16_t read = ReadDictionaryRecord(level.state.type, name, found);
  if (read == 1) {
    // The record of that name is what OK now writes and links to: its
    // fields' references, and its own list, are the ones to keep.
    CopyFields(found, level.context.fields);
    LoadStates(level.state.type, level.context.fields, level.state.fields);
    level.state.newRecord = 0;
    ShowRecordFields(level, false);
  }
  FreeFieldList(found);
  // An answer other than found or missing, such as a locked record, ends the dialog without a
  // commit; the result 10 is not IDOK, so the caller gets 0.
  if (read != 0 && read != 1) shell::EndCurrentDialog(kChangeNameButton);
}

void EditStructureField(EditorLevel& level, int16_t field) {
  // Levels run from 0 to 9: at level 8 a field still opens level 9, and there the next one is
  // refused. This also bounds the descent through records that refer to each other in a circle.
  if (level.context.level >= kMaxStructureLevel) {
    ShowError(kMaxDepthId);
    return;
  }
  int16_t targetType = 0, fixed = 0;
  char targetName[kDictionaryNameSize] = "";
  GetStructureReference(level.state.type, level.context.fields, field, &targetType, targetName,
                        &fixed);
  if (targetType <= 0) {
    int16_t chosen = 0, noFixedBox = 1;
    if (!SelectRecordType(0, &chosen, 1, &noFixedBox, 1) || chosen <= 0) return;
    targetType = chosen;
    // Unless a record bears this name, EditRecord finds nothing to read and goes on to name a new
    // record through DefaultRecordName.
    CopyName(targetName, Text(kUndefinedValueId).c_str());
    fixed = 0;
  }
  const std::string typeName = TypeName(targetType);
  // With no object the nested level hides Change Type, so targetType still holds when it returns.
  // The name may have changed, and after OK targetName carries the final one into the state and
  // the value.
  if (EditRecord(0, typeName.c_str(), targetName, static_cast<int16_t>(level.context.level + 1))) {
    StructureFieldState& state = level.state.fields[field];
    state.kind = kStructureField;
    state.targetType = targetType;
    CopyName(state.targetName, targetName);
  }
  // A fixed type is not repeated in the value. Otherwise type "Part" and name "bolt" give
  // "Part/bolt".
  const std::string value = fixed ? std::string(targetName) : typeName + "/" + targetName;
  SetFieldText(GetField(level.context.fields, field), value.c_str());
  shell::SetControlText(static_cast<uint16_t>(ValueEdit(field)), value.c_str());
  shell::FocusControl(static_cast<uint16_t>(ValueEdit(field)));
}

void EditDescriptionField(EditorLevel& level, int16_t field) {
  const method::GrowableArray values = GetField(level.context.fields, field);
  // The cut keeps the text and its terminator within the kValueBufferSize bytes allocated next.
  std::string value = GetFieldString(values).substr(0, kFieldTextSize);
  store::DataHandle text = api::AllocDataHandle(kValueBufferSize);
  char* p = text ? static_cast<char*>(api::LockDataHandle(text)) : nullptr;
  if (!p) {
    if (text) api::FreeDataHandle(text);
    ShowError(kMemoryFailureId);
    return;
  }
  std::memcpy(p, value.c_str(), value.size() + 1);
  // The text dialog works on the handle, so the block is unlocked before the call. It is locked
  // afresh afterwards, and the earlier pointer must not be used again.
  api::UnlockDataHandle(text);
  const std::string caption = Text(kDescriptionCaptionId);
  if (exchange::EditTextDialog(text, caption.c_str(), 1, value == Text(kUndefinedValueId))) {
    if (const char* edited = static_cast<const char*>(api::LockDataHandle(text))) {
      SetFieldText(values, edited);
      api::UnlockDataHandle(text);
    }
  }
  api::FreeDataHandle(text);
  shell::SetControlText(static_cast<uint16_t>(ValueEdit(field)), ShownValue(level, field).c_str());
  shell::FocusControl(static_cast<uint16_t>(ValueEdit(field)));
}

int16_t RecordEditHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  EditorLevel* level = g_level;
  if (!level) return 0;
  if (code == shell::kDialogInit) {
    StartDialog(dialog, *level);
    return 0;
  }
  // Only what a person does reaches the buttons and fields: a click or a
  // key in a value edit, a pressed button. The edits' own notifications
  // (focus, changes made here) come as commands and are passed over.
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case win::IDOK:
    case kDeleteReferenceButton:
      FinishRecord(*level, item);
      return 1;
    case win::IDCANCEL:
      // Only this level's values are dropped. Records that deeper levels ended with OK were
      // committed at that moment and stay.
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    case kChangeTypeButton:
      ChangeRecordType(*level);
      return 1;
    case kChangeNameButton:
      ChangeRecordName(*level);
      return 1;
    default:
      break;
  }
  // Controls below the value edits give a negative number, and those past the last value are the
  // name and type texts. With 3 fields, item 13 is field 1 and item 15 is none.
  const int field = item - ValueEdit(0);
  if (field < 0 || field >= CurrentFieldCount(*level)) return 0;
  const char type = FieldType(level->state.type, static_cast<int16_t>(field));
  if (type == kFieldStructure) EditStructureField(*level, static_cast<int16_t>(field));
  else if (type == kFieldDescription) EditDescriptionField(*level, static_cast<int16_t>(field));
  return 1;
}

// ---- Change Name ----

struct NameQuestion {
  int16_t type;
  char* name;
};

NameQuestion* g_nameQuestion = nullptr;

int16_t ChangeNameHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  NameQuestion* question = g_nameQuestion;
  if (!question) return 0;
  if (code == shell::kDialogInit) {
    win::SendDlgItemMessage(dialog, kChangeNameEdit, win::EM_LIMITTEXT, kDictionaryNameSize - 1, 0);
    shell::SetControlText(kChangeNameEdit, question->name);
    ForEachRecordOfType(
        question->type,
        [](intptr_t, intptr_t, int16_t, const char* name, int32_t) -> int16_t {
          int16_t index = 0;
          shell::AddListItem(kChangeNameList, name, 1, &index);
          return 1;
        },
        0, 0);
    FocusAndSelectItemText(kChangeNameEdit);
    return 0;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case kChangeNameList: {
      const int16_t index = shell::GetFirstSelectedListItem(kChangeNameList);
      char picked[kRecordNameSize + 1] = "";
      int16_t max = kRecordNameSize;
      if (index >= 0 && shell::GetListItemText(kChangeNameList, index, &max, picked)) {
        // Picking a name only copies it into the edit, where it can still be changed; OK reads the
        // edit and not the list.
        shell::SetControlText(kChangeNameEdit, picked);
      }
      return 1;
    }
    case win::IDOK:
      // The caller's buffer is written here and nowhere else in the dialog, so after Cancel it
      // still holds the starting name.
      shell::GetControlText(kChangeNameEdit, question->name, kDictionaryNameSize);
      shell::EndCurrentDialog(win::IDOK);
      return 1;
    case win::IDCANCEL:
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void FocusAndSelectItemText(uint16_t id) {
  shell::FocusControl(id);
  shell::SelectControlText(id, 0, -1);
}

std::string RecordTypeName(int16_t type) {
  char name[kDictionaryNameSize] = "";
  CopyRecordTypeName(type, name, sizeof name);
  return name;
}

const char* RecordTypeFieldText(int16_t type) {
  const store::BlockHandle fields = GetRecordTypeFields(type);
  // The text is not copied: the pointer leads into the block's own data and is good no longer than
  // that block.
  return fields ? static_cast<const char*>(store::GetHandleData(fields)) : "";
}

int16_t ReportDialogFailure(int16_t result) {
  // A handler must therefore never end its dialog with 0, or an ordinary end would be reported as
  // a failure.
  if (result == 0) ShowError(kDialogFailedId);
  return result;
}

int16_t AskRecordName(int16_t type, char* name) {
  NameQuestion question{type, name};
  return RunDialogOver(&g_nameQuestion, &question, kChangeNameDialog, ChangeNameHandler) == win::IDOK ? 1 : 0;
}

int16_t AskNewRecordName(int16_t type, char* name) {
  CopyName(name, Text(kNewNameId).c_str());
  return AskRecordName(type, name);
}

int16_t RunRecordEditDialog(store::ObjectId object, int16_t* type, char* name, FieldList list,
                            int16_t level, int16_t newRecord) {
  EditorLevel editor;
  editor.context.fields = list;
  editor.context.typeOut = type;
  editor.context.nameOut = name;
  editor.context.level = level;
  editor.context.object = object;
  // The context points into the same object, so this level must not be copied or moved while it is
  // in use.
  editor.context.state = &editor.state;
  ShowDeleteReference(editor) = object ? 1 : 0;
  int16_t structure = 0;
  if (object && *type != 0) {
    int16_t other = 0, current = 0;
    CountRecordReferences(*type, name, &other, &current, &structure);
  }
  // Change Type needs an object, and a record that structure fields refer to keeps its type.
  ShowChangeType(editor) = object && structure == 0 ? 1 : 0;
  editor.state.oldType = editor.state.type = *type;
  CopyName(editor.state.oldName, name);
  CopyName(editor.state.name, name);
  editor.state.newRecord = newRecord;

  int16_t result = 0;
  do {
    // The count is worked out again on each pass, since Change Type may have replaced the type. A
    // type without fields would lead to template 400, and the templates start at 401.
    const int16_t count = std::max<int16_t>(1, CurrentFieldCount(editor));
    result = RunDialogOver(&g_level, &editor, static_cast<uint16_t>(kSetFieldValuesDialogBase + count),
                           RecordEditHandler);
  } while (result == kRerunWithNewType);
  return result == win::IDOK ? 1 : 0;
}

int16_t EditRecord(store::ObjectId object, const char* typeName, char* recordName, int16_t level) {
  FieldList list = NewFieldList(kMaxRecordFields);
  if (!list) {
    ShowError(kMemoryFailureId);
    return 0;
  }
  int16_t type = 0;
  char name[kDictionaryNameSize] = "";
  bool found = false;
  if (object) {
    int32_t counter = 0;
    found = ReadObjectLink(object, &type, name, &counter) != 0;
  } else {
    // A null or unknown type name leaves the type at 0, and the check before DefaultRecordName
    // then ends the call with 0.
    type = FindRecordTypeByName(typeName ? typeName : "");
    if (type) {
      CopyName(name, recordName);
      found = true;
    }
  }
  int16_t result = 0;
  if (found) {
    const int16_t read = ReadDictionaryRecord(type, name, list);
    if (read == kRecordLocked) {
      ShowError(kRecordLockedId);
      FreeFieldList(list);
      return 0;
    }
    if (read != 1) {
      // The record is gone: the object's link to it goes too.
      if (object) DeleteObjectLink(object);
      found = false;
    }
  }
  if (!found) {
    if (object) {
      type = DefaultRecordType(object);
      if (!type) {
        int16_t fixed = 0;
        if (!SelectRecordType(object, &type, 0, &fixed, 0)) type = 0;
      }
    }
    name[0] = '\0';
    // Without an object the type found by name is still set here, so only the record's name is
    // made anew.
    if (type <= 0 || GetRecordTypeFieldCount(type) <= 0 || !DefaultRecordName(object, type, name)) {
      FreeFieldList(list);
      return 0;
    }
    BlankLineEnds(name);
    const int16_t read = ReadOrInitRecord(type, name, list);
    if (read == kRecordLocked) {
      FreeFieldList(list);
      return 0;
    }
    // The name just made may belong to an existing record; its values are then shown, and the
    // level does not count as new.
    found = read == 1;
  }
  result = RunRecordEditDialog(object, &type, name, list, level, found ? 0 : 1);
  // recordName changes only after OK and must hold kDictionaryNameSize bytes.
  if (result == 1) std::strcpy(recordName, name);
  FreeFieldList(list);
  return result;
}

}  // namespace dictionary

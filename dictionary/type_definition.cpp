// Record type definition (type_definition.h).
#include "dictionary/type_definition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_browse.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_editor.h"
#include "dictionary/record_store.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

constexpr uint16_t kTypeLabelFormatId = 64520;
constexpr uint16_t kStructureCaptionId = 64791;
constexpr uint16_t kTooManyTypesId = 64792;
constexpr uint16_t kChangeDefinitionId = 64793;
constexpr uint16_t kTypeNameInUseId = 64794;
constexpr uint16_t kTypeListFullId = 64795;
constexpr int16_t kStructureMode = 1;
// The value is also the label shape in the tables of ShapeButton and ShapeOfButton, so an object
// with the standard look preselects the label button.
constexpr int16_t kStandardLookShape = 5;
constexpr int16_t kKindNode = 4, kKindConnector = 8, kKindRegion = 16;
constexpr int kShapeButtons = 5;
constexpr int kNamingButtons = 4;
// A field definition line is read back in 64 bytes: the type character
// and the name (with a fixed type's "/" and name) take at most 63.
constexpr size_t kMaxFieldLine = kDictionaryNameSize - 1;
// Data Type: clicking a type ends the dialog with its id; this ends it
// without a choice.
constexpr int16_t kDataTypeKept = 6;

void ShowError(uint16_t id) { api::ShowErrorBox(api::GetStringResource(id)); }

std::string Text(uint16_t id) { return api::GetStringResource(id); }

std::string TypeName(int16_t type) { return RecordTypeName(type); }

std::string ControlString(uint16_t id) {
  char text[256] = "";
  shell::GetControlString(id, text);
  return text;
}

const char* FieldDefinitions(int16_t type) { return RecordTypeFieldText(type); }

bool IsNodeOrRegion(int16_t kind) { return kind == kKindNode || kind == kKindRegion; }

// ---- The type table and its buttons ----

int KindButton(int16_t kind) {
  // A kind other than the three named ones shows the fourth button, which KindOfButton turns back
  // into 0.
  switch (kind) {
    case kKindNode: return kFirstKindButton;
    case kKindConnector: return kFirstKindButton + 1;
    case kKindRegion: return kFirstKindButton + 2;
    default: return kFirstKindButton + 3;
  }
}

// The button must lie in the four ids from kFirstKindButton on, since the table is indexed
// unchecked; DefineTypeHandler tests the range first.
int16_t KindOfButton(int button) {
  static const int16_t kinds[] = {kKindNode, kKindConnector, kKindRegion, 0};
  return kinds[button - kFirstKindButton];
}

// The buttons go box, rounded box, ellipse, polygon, label; the shapes
// are 1 box, 2 ellipse, 3 polygon, 4 rounded box, 5 label.
int ShapeButton(int16_t shape) {
  // Indexed by shape: rounded box, shape 4, gives offset 1, the second button. Shape 0 and values
  // outside 0 to 5 give the box button.
  static const int offsets[] = {0, 0, 2, 3, 1, 4};
  return kFirstShapeButton + ((shape >= 0 && shape <= 5) ? offsets[shape] : 0);
}

// Inverse of ShapeButton for shapes 1 to 5: the second button gives 4, and ShapeButton(4) gives
// the second button again. The index is unchecked, so the caller tests the range.
int16_t ShapeOfButton(int button) {
  static const int16_t shapes[] = {1, 4, 2, 3, 5};
  return shapes[button - kFirstShapeButton];
}

// ---- Select Record Type ----

struct TypeSelection {
  store::ObjectId object;
  // The caller's variable: its value on entry is the first selection, and it receives the result.
  int16_t* type;
  int16_t mode;
  // Nonzero when a structure field is tied to one record type. The init code reads it in structure
  // mode only.
  int16_t* fixed;
  int16_t withoutChange;
  // The choice inside the dialog. A click in the list changes this alone and OK copies it to
  // *type, while New and Change write both at once.
  int16_t chosen;
  std::vector<int16_t> listed;  // the ids of list 6, in its order
};

// The handler has no context parameter and finds its selection here. The dialog can be open twice:
// New leads to Define Fields, where a structure field opens it again in structure mode. The
// pointer must therefore be the outer selection again once the inner dialog has ended.
TypeSelection* g_selection = nullptr;

// Refills the list and the ids beside it in one walk, so that row i of the list belongs to
// listed[i]; SelectTypeHandler relies on this to turn a row into a type.
void FillTypeList(TypeSelection& s) {
  shell::DeleteAllListItems(kTypeList);
  s.listed.clear();
  // The lambda captures nothing so that it can be passed as a plain callback; the vector travels
  // as the integer context instead.
  ForEachRecordType(
      [](intptr_t context, intptr_t, int16_t id, const char* name) -> int16_t {
        int16_t index = 0;
        shell::AddListItem(kTypeList, name, 1, &index);
        reinterpret_cast<std::vector<int16_t>*>(context)->push_back(id);
        return 1;
      },
      reinterpret_cast<intptr_t>(&s.listed), 0);
  // The selection is found again by id, because a new or renamed type can change the rows. With no
  // matching id nothing is selected.
  for (size_t i = 0; i < s.listed.size(); ++i) {
    if (s.listed[i] == s.chosen) shell::SelectListItem(kTypeList, static_cast<int16_t>(i), -128);
  }
}

void NewType(TypeSelection& s) {
  // Tested before the dialog opens, so that the user does not fill in a definition that has no
  // room.
  if (GetRecordTypeCount() >= kMaxRecordTypes) {
    ShowError(kTooManyTypesId);
    return;
  }
  // Type 0 asks for a new definition. The id goes to the caller's variable immediately, without
  // waiting for OK in this dialog.
  const int16_t id = DefineRecordType(s.object, 0);
  s.chosen = id;
  *s.type = id;
  // The button is hidden at the start when no types exist; now there is one to change.
  if (id && !s.withoutChange) shell::ShowControl(kChangeTypeDefinitionButton, 1);
  FillTypeList(s);
}

void ChangeType(TypeSelection& s) {
  if (s.chosen <= 0) return;
  const std::string question = Text(kChangeDefinitionId);
  // Shows what refers to the type together with the question; a zero result leaves the definition
  // as it is.
  if (!ShowReferenceInformation(GetActiveLink().documentName, s.chosen, nullptr, question.c_str(),
                                0)) {
    return;
  }
  s.chosen = DefineRecordType(s.object, s.chosen);
  *s.type = s.chosen;
  FillTypeList(s);
}

// Returns 1 for an item it has dealt with and 0 for everything else, including the init message
// and a call without a selection.
int16_t SelectTypeHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  TypeSelection* s = g_selection;
  if (!s) return 0;
  if (code == shell::kDialogInit) {
    // The box means "no fixed type", so it is the opposite of *fixed: setting the flag goes with
    // clearing the box. In the other cases there is nothing to choose and the box is hidden.
    if (s->mode == kStructureMode && *s->fixed == 0) {
      *s->fixed = 1;
      shell::CheckControl(kNoFixedTypeBox, 0);
    } else {
      shell::ShowControl(kNoFixedTypeBox, 0);
    }
    if (s->mode == kStructureMode) win::SetWindowText(dialog, Text(kStructureCaptionId).c_str());
    // Structure mode picks among existing types, so neither Change nor New is offered there. This
    // also keeps the dialogs from nesting any deeper.
    shell::ShowControl(kChangeTypeDefinitionButton,
                       s->mode != kStructureMode && GetRecordTypeCount() > 0 && !s->withoutChange);
    shell::ShowControl(kNewTypeButton,
                       s->mode != kStructureMode && GetRecordTypeCount() < kMaxRecordTypes);
    FillTypeList(*s);
    return 0;
  }
  if (code != shell::kDialogItemUsed) return 0;
  switch (item) {
    case kTypeList: {
      const int16_t index = shell::GetFirstSelectedListItem(kTypeList);
      // Without a valid row the previous choice stands.
      if (index >= 0 && static_cast<size_t>(index) < s->listed.size()) s->chosen = s->listed[index];
      return 1;
    }
    case win::IDOK:
      // With nothing chosen the caller's type keeps its value, though the dialog still ends with
      // OK.
      if (s->chosen > 0) *s->type = s->chosen;
      shell::EndCurrentDialog(win::IDOK);
      return 1;
    case win::IDCANCEL:
      shell::EndCurrentDialog(win::IDCANCEL);
      return 1;
    case kNewTypeButton:
      NewType(*s);
      return 1;
    case kChangeTypeDefinitionButton:
      ChangeType(*s);
      return 1;
    case kNoFixedTypeBox: {
      // The handler toggles the box itself: a checked box gives checked = 0, is cleared, and
      // *fixed becomes 1.
      const uint16_t checked = shell::IsControlChecked(kNoFixedTypeBox) ? 0 : 1;
      shell::CheckControl(kNoFixedTypeBox, checked);
      *s->fixed = checked ? 0 : 1;
      return 1;
    }
    default:
      return 0;
  }
}

// ---- Define New Record Type ----

struct TypeDefinition {
  int16_t type;        // the redefined type, 0 for a new one
  // Set when the type already has fields; a type with none is handled as a new one.
  int16_t redefining;
  // Needed after the table holds the new name: to put the name back on a cancel and to delete the
  // definition stored under it.
  std::string oldName;
  int16_t oldCount;
  // Kind, shape and naming are working copies that the buttons change. DefineRecordType stores
  // them in the type table after Define Fields has been accepted.
  int16_t kind;
  int16_t shape;
  int16_t naming;
  int16_t id;          // the type the OK made or named
};

TypeDefinition* g_definition = nullptr;

// Nodes and regions have a shape, other kinds do not. All checks are cleared first, then the
// current one is set. d.shape itself is untouched, so switching to a connector and back to a node
// shows the earlier shape again.
void ShowShapeButtons(const TypeDefinition& d) {
  const bool shaped = IsNodeOrRegion(d.kind);
  for (int b = kFirstShapeButton; b < kFirstShapeButton + kShapeButtons; ++b) {
    shell::SetControlEnabled(static_cast<uint16_t>(b), shaped ? 1 : 0);
    shell::CheckControl(static_cast<uint16_t>(b), 0);
  }
  if (shaped) shell::CheckControl(static_cast<uint16_t>(ShapeButton(d.shape)), 1);
}

void StartTypeDefinition(TypeDefinition& d) {
  // A new type gets no name or count from here, but its kind and shape are still preselected below
  // from the object it is made for.
  if (d.redefining) {
    shell::SetControlText(kTypeNameEdit, d.oldName.c_str());
    shell::SetControlInt(kFieldCountEdit, d.oldCount);
  }
  shell::CheckRadioControl(kFirstKindButton, kFirstKindButton + 3,
                           static_cast<uint16_t>(KindButton(d.kind)));
  ShowShapeButtons(d);
  shell::CheckRadioControl(kFirstNamingButton, kFirstNamingButton + kNamingButtons - 1,
                           static_cast<uint16_t>(kFirstNamingButton + d.naming));
  // One byte of the name buffer in AcceptTypeDefinition is left for the terminating zero.
  win::SendDlgItemMessage(shell::GetCurrentDialogFrame()->dialog, kTypeNameEdit, win::EM_LIMITTEXT,
                          kDictionaryNameSize - 1, 0);
  FocusAndSelectItemText(kTypeNameEdit);
}

// Stores just the name and the field count, because Define Fields takes both from the type table.
// DefineRecordType reverses these two steps if that second dialog is cancelled.
void AcceptTypeDefinition(TypeDefinition& d) {
  char name[kDictionaryNameSize] = "";
  shell::GetControlText(kTypeNameEdit, name, sizeof name);
  if (!name[0]) {
    // A type needs a name to be stored under.
    FocusAndSelectItemText(kTypeNameEdit);
    win::MessageBeep(0);
    return;
  }
  const int16_t holder = FindRecordTypeByName(name);
  // A redefined type may keep its own name. For a new type d.type is 0, so whoever holds the name
  // blocks it.
  if (holder && holder != d.type) {
    ShowError(kTypeNameInUseId);
    return;
  }
  int16_t id = d.type;
  // The table slot is taken after the name has passed, so a refused name leaves no unnamed type
  // behind.
  if (!d.redefining) {
    id = AddRecordType();
    if (!id) {
      ShowError(kTypeListFullId);
      return;
    }
  }
  const int32_t count = ParseDecimal(ControlString(kFieldCountEdit).c_str());
  SetRecordTypeName(id, name);
  // Clamped while still 32 bits wide: 0 becomes 1, and 70000 becomes kMaxRecordFields, where
  // narrowing first would have given 4464.
  SetRecordTypeFieldCount(id, static_cast<int16_t>(std::clamp<int32_t>(count, 1, kMaxRecordFields)));
  d.id = id;
  shell::EndCurrentDialog(win::IDOK);
}

int16_t DefineTypeHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  TypeDefinition* d = g_definition;
  if (!d) return 0;
  if (code == shell::kDialogInit) {
    StartTypeDefinition(*d);
    return 0;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item >= kFirstKindButton && item < kFirstKindButton + 4) {
    shell::CheckRadioControl(kFirstKindButton, kFirstKindButton + 3, item);
    d->kind = KindOfButton(item);
    ShowShapeButtons(*d);
    return 1;
  }
  if (item >= kFirstShapeButton && item < kFirstShapeButton + kShapeButtons) {
    // Kinds without a shape swallow the click and leave d.shape alone.
    if (!IsNodeOrRegion(d->kind)) return 1;
    shell::CheckRadioControl(kFirstShapeButton, kFirstShapeButton + kShapeButtons - 1, item);
    d->shape = ShapeOfButton(item);
    return 1;
  }
  if (item >= kFirstNamingButton && item < kFirstNamingButton + kNamingButtons) {
    shell::CheckRadioControl(kFirstNamingButton, kFirstNamingButton + kNamingButtons - 1, item);
    // The naming style is the button's offset, so the third button stores 2; StartTypeDefinition
    // adds it back to find the button.
    d->naming = static_cast<int16_t>(item - kFirstNamingButton);
    return 1;
  }
  if (item == win::IDOK) {
    AcceptTypeDefinition(*d);
    return 1;
  }
  if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(win::IDCANCEL);
    return 1;
  }
  return 0;
}

// ---- Keeping references in step with a redefinition ----

using TargetKey = std::pair<int16_t, std::string>;

// Reads the targets out of a loaded record under the type's current definition. Being a set, it
// holds a target named by two fields once, which matches the single back reference line kept for
// it.
std::set<TargetKey> StructureTargets(int16_t type, FieldList list) {
  StructureFieldState states[kMaxRecordFields];
  LoadFieldStates(type, list, states);
  std::set<TargetKey> targets;
  for (const StructureFieldState& s : states) {
    if (s.kind == kStructureField && s.targetType > 0) targets.insert({s.targetType, s.targetName});
  }
  return targets;
}

struct RecordTargets {
  std::string name;
  std::set<TargetKey> targets;
};

// What every record of the type refers to under its present definition.
std::vector<RecordTargets> RecordTargetsOfType(int16_t type) {
  // The names are collected before any record is read, so the walk over the store has finished
  // when reading begins.
  std::vector<std::string> names;
  ForEachRecordOfType(
      type,
      [](intptr_t context, intptr_t, int16_t, const char* name, int32_t) -> int16_t {
        reinterpret_cast<std::vector<std::string>*>(context)->emplace_back(name);
        return 1;
      },
      reinterpret_cast<intptr_t>(&names), 0);
  std::vector<RecordTargets> records;
  FieldList list = NewFieldList(kMaxRecordFields);
  // Without a field list the result is empty, and BringReferencesInStep then has no records to
  // work on.
  if (!list) return records;
  for (const std::string& name : names) {
    if (ReadDictionaryRecord(type, name.c_str(), list) != 1) continue;
    records.push_back({name, StructureTargets(type, list)});
  }
  FreeFieldList(list);
  return records;
}

// The result is the total; the three separate counts are required by the call but not used here.
int16_t ReferenceCount(int16_t type, const char* name) {
  int16_t other = 0, current = 0, structure = 0;
  return CountRecordReferences(type, name, &other, &current, &structure);
}

// After a redefinition each record's targets are those its fields name
// under the new definition: lines of targets it no longer names go (and
// a target nobody refers to then goes, as a commit does), targets it now
// names get their line, and a field that now names a missing record
// becomes "undefined".
void BringReferencesInStep(int16_t type, const std::vector<RecordTargets>& before) {
  FieldList list = NewFieldList(kMaxRecordFields);
  // Receives the target records, which are read just to see whether they exist, so that the record
  // being corrected in list is not overwritten.
  FieldList scratch = NewFieldList(kMaxRecordFields);
  const std::string undefined = Text(kUndefinedValueId);
  for (const RecordTargets& record : before) {
    const char* name = record.name.c_str();
    if (!list || !scratch || ReadDictionaryRecord(type, name, list) != 1) continue;
    bool changed = false;
    for (int16_t i = 0; i < std::min(GetRecordTypeFieldCount(type), kMaxRecordFields); ++i) {
      int16_t target = 0, fixed = 0;
      char targetName[kDictionaryNameSize];
      // Passes over fields that are not structure references, name no target type or already read
      // "undefined".
      if (!GetStructureReference(type, list, i, &target, targetName, &fixed) || target <= 0 ||
          targetName == undefined) {
        continue;
      }
      // A result of 0 means the record is missing. Other results leave the field's text alone.
      if (ReadDictionaryRecord(target, targetName, scratch) == 0) {
        SetFieldText(GetField(list, i), undefined.c_str());
        changed = true;
      }
    }
    if (changed) WriteDictionaryRecord(type, name, list);
    // Taken after the missing targets were replaced. If the record referred to A and B and now
    // refers to B and C, the loops below remove the line at A, add one at C and leave an existing
    // line at B.
    const std::set<TargetKey> now = StructureTargets(type, list);
    for (const TargetKey& old : record.targets) {
      if (now.count(old)) continue;
      RemoveStructureBackReference(type, name, old.first, old.second.c_str());
      // Counted after the removal, so that this record's own line no longer keeps the target
      // alive.
      if (ReferenceCount(old.first, old.second.c_str()) == 0) {
        DeleteDictionaryRecord(old.first, old.second.c_str());
      }
    }
    for (const TargetKey& target : now) {
      // The test prevents a second line for a target that already has one.
      if (!HasStructureBackReference(type, name, target.first, target.second.c_str())) {
        AddStructureBackReference(type, name, target.first, target.second.c_str());
      }
    }
  }
  FreeFieldList(list);
  FreeFieldList(scratch);
}

// ---- Define Fields ----

struct FieldsDefinition {
  int16_t type;
  int16_t newType;
  // The clamped field count. It selects the dialog and takes part in computing the control ids, so
  // both must use the same value.
  int16_t count;
};

FieldsDefinition* g_fields = nullptr;

void StartFieldsDefinition(win::HWND dialog, const FieldsDefinition& f) {
  const char* definitions = FieldDefinitions(f.type);
  for (int16_t i = 0; i < f.count; ++i) {
    // One character less than a whole line, because the type character stands in front of the
    // name. The limit is set for new types too, before the continue below.
    win::SendDlgItemMessage(dialog, FieldNameEdit(i), win::EM_LIMITTEXT, kMaxFieldLine - 1, 0);
    char part[kDictionaryNameSize];
    if (f.newType || !GetFieldDefinition(definitions, i, part, 0)) continue;
    shell::SetControlText(static_cast<uint16_t>(FieldTypeButton(f.count, i)), FieldTypeText(part[0]));
    // Part 0 of a definition is its type character, part 1 its name, with the fixed type's name
    // after a slash if there is one.
    GetFieldDefinition(definitions, i, part, 1);
    shell::SetControlText(static_cast<uint16_t>(FieldNameEdit(i)), part);
  }
  char label[kDictionaryNameSize + 64];
  std::snprintf(label, sizeof label, Text(kTypeLabelFormatId).c_str(), TypeName(f.type).c_str());
  shell::SetControlText(static_cast<uint16_t>(DefineFieldsLabel(f.count)), label);
  shell::FocusControl(static_cast<uint16_t>(FieldNameEdit(0)));
}

// Lets the user pick a field's data type and, for a structure, the record type it is fixed to. The
// controls themselves hold the state: AcceptFieldsDefinition reads the type back from the button's
// text and the name from the edit.
void ChooseFieldType(const FieldsDefinition& f, int16_t field) {
  const auto edit = static_cast<uint16_t>(FieldNameEdit(field));
  const auto button = static_cast<uint16_t>(FieldTypeButton(f.count, field));
  char typeText[kDictionaryNameSize] = "";
  shell::GetControlText(button, typeText, sizeof typeText);
  std::string name = ControlString(edit);
  int16_t preselected = 0;
  if (FieldTypeFromText(typeText) == kFieldStructure) {
    // "Owner/Person" is split into the name "Owner" and the id of Person as the preselected type.
    // The suffix must go before the type changes, since it has a meaning for structures only.
    if (const size_t slash = name.find('/'); slash != std::string::npos) {
      preselected = FindRecordTypeByName(name.substr(slash + 1).c_str());
      name.resize(slash);
      shell::SetControlText(edit, name.c_str());
    }
  }
  // A dialog left without a choice does not change typeText, so the next line writes the same text
  // back.
  ChooseDataType(typeText);
  shell::SetControlText(button, typeText);
  if (FieldTypeFromText(typeText) != kFieldStructure) return;
  int16_t target = preselected, fixed = 0;
  // A suffix is added when the dialog ended with OK, the type is to be fixed and one was chosen;
  // otherwise the name stays bare.
  if (SelectRecordType(0, &target, kStructureMode, &fixed, 0) && fixed && target > 0) {
    // EM_LIMITTEXT restrains typing but not text set by a program, so the joined name can exceed
    // the limit. AcceptFieldsDefinition checks the length for this reason.
    name += "/" + TypeName(target);
    shell::SetControlText(edit, name.c_str());
    shell::FocusControl(edit);
  }
}

// Builds the complete definition text first and stores it at the end, so a line that is too long
// leaves the stored fields unchanged. An integer field named Age becomes "1Age" and a carriage
// return.
void AcceptFieldsDefinition(const FieldsDefinition& f) {
  std::string definitions;
  for (int16_t i = 0; i < f.count; ++i) {
    char typeText[kDictionaryNameSize] = "";
    shell::GetControlText(static_cast<uint16_t>(FieldTypeButton(f.count, i)), typeText,
                          sizeof typeText);
    const std::string line =
        std::string(1, FieldTypeFromText(typeText)) + ControlString(static_cast<uint16_t>(FieldNameEdit(i)));
    if (line.size() > kMaxFieldLine) {
      // It would come back cut: the name (or its fixed type) must shrink.
      FocusAndSelectItemText(static_cast<uint16_t>(FieldNameEdit(i)));
      win::MessageBeep(0);
      return;
    }
    definitions += line + "\r";
  }
  SetRecordTypeFields(f.type, definitions.c_str());
  shell::EndCurrentDialog(win::IDOK);
}

int16_t DefineFieldsHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  FieldsDefinition* f = g_fields;
  if (!f) return 0;
  if (code == shell::kDialogInit) {
    StartFieldsDefinition(dialog, *f);
    return 0;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == win::IDOK) {
    AcceptFieldsDefinition(*f);
    return 1;
  }
  if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(win::IDCANCEL);
    return 1;
  }
  // Assumes consecutive ids for the type buttons: the id two above field 0's button is field 2.
  // Items outside the range are accepted and ignored.
  const int field = item - FieldTypeButton(f->count, 0);
  if (field >= 0 && field < f->count) ChooseFieldType(*f, static_cast<int16_t>(field));
  return 1;
}

// ---- Data Type ----

char* g_dataType = nullptr;

int16_t DataTypeHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    const char type = FieldTypeFromText(g_dataType ? g_dataType : "");
    // The type characters are digits, so '3' checks button 3. Text that gives no type in the range
    // starts at button 1.
    const uint16_t button = (type >= kFieldInteger && type <= kFieldDescription)
                                ? static_cast<uint16_t>(type - '0')
                                : 1;
    shell::CheckRadioControl(1, 5, button);
    return 0;
  }
  if (code != shell::kDialogItemUsed) return 0;
  // A click checks its button first. Escape sends Cancel, id 2 like
  // "real", and Enter OK, id 1 like "integer", without checking anything:
  // those leave the type as it was.
  const bool clicked = item >= 1 && item <= 5 && shell::IsControlChecked(item);
  // kDataTypeKept lies outside 1 to 5, which ChooseDataType takes as no choice.
  shell::EndCurrentDialog(clicked ? static_cast<int16_t>(item) : kDataTypeKept);
  return 1;
}

}  // namespace

// Returns 1 for OK and 0 otherwise. *type must be set on entry, and it can have changed even when
// the result is 0, because New and Change write to it directly.
int16_t SelectRecordType(store::ObjectId object, int16_t* type, int16_t mode, int16_t* fixed,
                         int16_t withoutChange) {
  TypeSelection selection{object, type, mode, fixed, withoutChange, *type, {}};
  return RunDialogOver(&g_selection, &selection, kSelectRecordTypeDialog, SelectTypeHandler) == win::IDOK
             ? 1
             : 0;
}

// Runs two dialogs in turn, name and properties first, then the fields, and returns the type's id
// or 0 if either was cancelled. The first stores the name and count in the table, the second the
// field text; the remaining properties, the stored definition and the back references follow once
// both are accepted.
int16_t DefineRecordType(store::ObjectId object, int16_t type) {
  TypeDefinition d{};
  d.type = type;
  d.redefining = type != 0 && GetRecordTypeFieldCount(type) > 0 ? 1 : 0;
  if (d.redefining) {
    d.oldName = TypeName(type);
    d.oldCount = GetRecordTypeFieldCount(type);
    d.kind = GetRecordTypeKind(type);
    d.shape = GetRecordTypeShape(type);
    // The style is added to a button id, so a value out of range would check a control outside the
    // group.
    d.naming = std::clamp<int16_t>(GetRecordTypeNamingStyle(type), 0, kNamingButtons - 1);
  } else {
    // Also resets the id of an existing type without fields, so that AcceptTypeDefinition adds a
    // new entry.
    d.type = 0;
    d.kind = object ? static_cast<int16_t>(api::QueryObjectKind(object)) : 0;
    const int32_t shape = !object                       ? 0
                          : api::HasStandardLook(object) ? kStandardLookShape
                                                         : api::GetObjectShape(object);
    // Shapes 0 to 5 pass; any other value becomes 0, which shows as the box.
    d.shape = static_cast<int16_t>(shape == kStandardLookShape || (shape >= 0 && shape <= 4) ? shape : 0);
  }
  const int16_t result = RunDialogOver(&g_definition, &d, kDefineRecordTypeDialog, DefineTypeHandler);
  if (result != win::IDOK || d.id == 0) return 0;

  const int16_t id = d.id;
  // The references as the records hold them now, before their fields
  // change meaning.
  std::vector<RecordTargets> before;
  if (d.redefining) {
    // The first dialog has already stored the new count, so the old one is put back while the
    // records are read. Going from 5 fields to 3, a read with 3 would miss the targets in the last
    // two, and their back references would stay.
    const int16_t newCount = GetRecordTypeFieldCount(id);
    SetRecordTypeFieldCount(id, d.oldCount);
    before = RecordTargetsOfType(id);
    SetRecordTypeFieldCount(id, newCount);
  }
  if (!RunDefineFieldsDialog(id, d.redefining ? 0 : 1)) {
    if (d.redefining) {
      // Name and count are all that has been changed at this point; a new type is removed
      // altogether.
      SetRecordTypeName(id, d.oldName.c_str());
      SetRecordTypeFieldCount(id, d.oldCount);
    } else {
      RemoveRecordType(id);
    }
    return 0;
  }
  const int16_t count = GetRecordTypeFieldCount(id);
  SetRecordTypeKind(id, d.kind);
  SetRecordTypeShape(id, IsNodeOrRegion(d.kind) ? d.shape : 0);
  SetRecordTypeNamingStyle(id, d.naming);
  // The dialog for entering field values is chosen by the number of fields.
  SetRecordTypeDialog(id, static_cast<int16_t>(kSetFieldValuesDialogBase + count));
  // Definitions are stored by name, so a renamed type would otherwise keep its old entry. The
  // deletion must precede WriteTypeDefinition: with an unchanged name it would remove the entry
  // just written.
  if (d.redefining) RecordStoreDelete(kTypeDefinitionKeyClass, d.oldName.c_str());
  // The id is still used after sorting, so an id has to stay with its type when the order changes.
  SortRecordTypes();
  WriteTypeDefinition(id, d.redefining ? d.oldCount : count, d.redefining ? 0 : 1);
  // Comes last because it reads the records under the new definition, and compares them with the
  // targets saved before.
  if (d.redefining) BringReferencesInStep(id, before);
  return id;
}

int16_t RunDefineFieldsDialog(int16_t type, int16_t newType) {
  // There is one dialog for each field count, numbered from the base, so the clamp also keeps the
  // dialog id within that series.
  const int16_t count = std::clamp<int16_t>(GetRecordTypeFieldCount(type), 1, kMaxRecordFields);
  FieldsDefinition f{type, newType, count};
  const int16_t result = RunDialogOver(&g_fields, &f, static_cast<uint16_t>(kDefineFieldsDialogBase + count),
                                       DefineFieldsHandler);
  return result == win::IDOK ? 1 : 0;
}

// The buffer must hold kDictionaryNameSize bytes. It is both the current type and the result, and
// is left as it was when 0 is returned.
int16_t ChooseDataType(char* text) {
  const int16_t result = RunDialogOver(&g_dataType, text, kDataTypeDialog, DataTypeHandler);
  if (result < 1 || result > 5) return 0;
  std::snprintf(text, kDictionaryNameSize, "%s", FieldTypeText(static_cast<char>('0' + result)));
  return 1;
}

}  // namespace dictionary

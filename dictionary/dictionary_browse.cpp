// The Browse and Maintenance dialogs of the dictionary (dictionary_browse.h).
#include "dictionary/dictionary_browse.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_editor.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "dictionary/reference_list.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

// Browse's controls.
constexpr uint16_t kTypeList = 5;
constexpr uint16_t kRecordList = 9;
constexpr uint16_t kBrowsePath = 15;
constexpr uint16_t kRefInfoButton = 11;
constexpr uint16_t kRefListButton = 12;
constexpr uint16_t kEditButton = 13;
constexpr uint16_t kDeleteButton = 14;

// The reference information's controls.
constexpr uint16_t kInfoDocument = 10;
constexpr uint16_t kInfoType = 7;
constexpr uint16_t kInfoRecord = 8;
constexpr uint16_t kInfoRecordLabel = 6;
constexpr uint16_t kInfoCurrent = 15;
constexpr uint16_t kInfoOther = 12;
constexpr uint16_t kInfoStructure = 16;

// Detach document's buttons: OK is 3, Cancel 1 (the default button).
constexpr uint16_t kDetachPath = 6;
constexpr uint16_t kDetachOk = 3;
constexpr uint16_t kDetachCancel = 1;

// The document list's controls.
constexpr uint16_t kDocumentList = 4;
constexpr uint16_t kDetachButton = 5;
constexpr uint16_t kDocumentListCancel = 3;

constexpr uint16_t kRecordsOfTypeId = 64522;   // "%d Records of this Type."
constexpr uint16_t kNumberOfRecordsId = 64523;  // "Number of Records:"
constexpr uint16_t kBrowsePathId = 64525;       // "Dictionary: %s"
constexpr uint16_t kDeleteTypeId = 64528;       // "Delete the Record Type?"
constexpr uint16_t kInconsistentId = 64772;
constexpr uint16_t kConsistentId = 64773;
constexpr uint16_t kNotOpenId = 64790;

// The selection of a single-selection list (-1 for none).
constexpr int16_t kSingleSelection = -128;

// Paths shown in the detach question keep their first 26 characters.
constexpr size_t kShownPathLength = 26;

// Gives the resource string with its number filled in. The string must hold exactly one number
// conversion, and snprintf cuts the result to the 159 characters that fit before the terminator.
std::string FormatNumber(uint16_t id, long value) {
  char text[160];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, api::GetStringResource(id), value);
#pragma GCC diagnostic pop
  return text;
}

// Puts the value in place of the first %s by plain text replacement, so a percent sign in a path
// is not read as a format and the length is not limited. A string without %s comes back unchanged.
std::string FormatText(uint16_t id, const char* value) {
  std::string format = api::GetStringResource(id);
  const size_t at = format.find("%s");
  if (at != std::string::npos) format.replace(at, 2, value);
  return format;
}

// ---- Reference information ----

struct ReferenceInformation {
  std::string caption;
  std::string document;
  std::string type;
  std::string record;  // the record's name, or the number of records
  // Set when the counts cover a whole type; the handler then changes the record label, because the
  // record field holds a number instead of a name.
  bool forType;
  long current, other, structure;
};
// The handler has no parameter for its data, so ShowReferenceInformation leaves the address here
// while its dialog runs. It is null when no such dialog is up, and the handler then ignores the
// call.
ReferenceInformation* g_information = nullptr;

// Fills the controls once at the start, then only waits for OK (result 1) or Cancel (result 0).
// Callers such as DeleteSelected take the result as the answer to a question.
int16_t ReferenceInformationHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t,
                                    uint16_t) {
  const ReferenceInformation* info = g_information;
  if (!info) return 0;
  if (code == shell::kDialogInit) {
    // The text the caller gives says why the counts are shown.
    if (!info->caption.empty()) win::SetWindowText(dialog, info->caption.c_str());
    shell::SetControlText(kInfoDocument, info->document.c_str());
    shell::SetControlText(kInfoType, info->type.c_str());
    shell::SetControlText(kInfoRecord, info->record.c_str());
    if (info->forType) {
      shell::SetControlText(kInfoRecordLabel, api::GetStringResource(kNumberOfRecordsId));
    }
    shell::SetControlText(kInfoCurrent, std::to_string(info->current).c_str());
    shell::SetControlText(kInfoOther, std::to_string(info->other).c_str());
    shell::SetControlText(kInfoStructure, std::to_string(info->structure).c_str());
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == win::IDOK) shell::EndCurrentDialog(1);
  if (item == win::IDCANCEL) shell::EndCurrentDialog(0);
  return 1;
}

// ---- Browse ----

struct BrowseState {
  // Parallel to the type list control: the item at index i shows the name of types[i]. Whatever
  // changes one must change the other.
  std::vector<int16_t> types;  // table order
  std::vector<std::string> records;  // of the selected type, key order
  // Selections are kept here and not only in the controls, so they can be put back after a nested
  // dialog. -1 means nothing is selected.
  int selectedType = -1;
  int selectedRecord = -1;

  // Gives 0 when no type is selected, which the callers test as "no type". The index is not
  // checked against the vector, so selectedType must be reset before types shrinks.
  int16_t TypeId() const { return selectedType >= 0 ? types[static_cast<size_t>(selectedType)] : 0; }
  // Null means that the type itself is selected, not one of its records. The pointer leads into
  // records and dies at the next FillRecordList.
  const char* RecordName() const {
    return selectedRecord >= 0 ? records[static_cast<size_t>(selectedRecord)].c_str() : nullptr;
  }
};
BrowseState* g_browse = nullptr;

// The first argument is the address of the vector to fill, cast to an integer by FillTypeList; it
// must point to a vector of int16_t.
int16_t CollectType(intptr_t types, intptr_t, int16_t id, const char*) {
  reinterpret_cast<std::vector<int16_t>*>(types)->push_back(id);
  return 1;
}

// Copies each name, so the collected list can be used after the enumeration has ended. It serves
// both the records of a type and the document records.
int16_t CollectName(intptr_t names, intptr_t, int16_t, const char* name, int32_t) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(name);
  return 1;
}

// The buffer starts zeroed, so an id for which nothing is written gives an empty name.
std::string TypeName(int16_t id) {
  char name[kDictionaryNameSize] = {};
  CopyRecordTypeName(id, name, sizeof name);
  return name;
}

// Type 0 gives an empty list without asking the store; FillRecordList relies on this when no type
// is selected.
std::vector<std::string> RecordsOfType(int16_t type) {
  std::vector<std::string> names;
  if (type) ForEachRecordOfType(type, CollectName, reinterpret_cast<intptr_t>(&names), 0);
  return names;
}

// Reads the records of the selected type afresh and drops the record selection, since an old index
// could now mean another record. Set selectedType before calling it.
void FillRecordList(BrowseState* s) {
  s->records = RecordsOfType(s->TypeId());
  s->selectedRecord = -1;
  shell::ClearList(kRecordList);
  for (const std::string& name : s->records) shell::AddListItem(kRecordList, name.c_str(), 1, nullptr);
}

// Rebuilds only the types. It leaves selectedType and the record list alone, so the caller must
// set the one and refill the other.
void FillTypeList(BrowseState* s) {
  s->types.clear();
  if (GetRecordTypeCount() > 0) ForEachRecordType(CollectType, reinterpret_cast<intptr_t>(&s->types), 0);
  shell::ClearList(kTypeList);
  for (int16_t id : s->types) shell::AddListItem(kTypeList, TypeName(id).c_str(), 1, nullptr);
}

// After a nested dialog the lists show the browse state's selections again.
void RestoreSelections(const BrowseState* s) {
  shell::SelectListItem(kTypeList, static_cast<int16_t>(s->selectedType), kSingleSelection);
  shell::SelectListItem(kRecordList, static_cast<int16_t>(s->selectedRecord), kSingleSelection);
}

void PickType(BrowseState* s) {
  const int index = shell::GetFirstSelectedListItem(kTypeList);
  if (index < 0 || index >= static_cast<int>(s->types.size())) return;
  // Another type reloads the records. A second pick of the same type only drops the record
  // selection, so the buttons act on the type again: with type 2 and record 5 selected, picking
  // type 2 leaves type 2 and record -1.
  if (index != s->selectedType) {
    s->selectedType = index;
    FillRecordList(s);
  } else if (s->selectedRecord >= 0) {
    s->selectedRecord = -1;
    shell::SelectListItem(kRecordList, -1, kSingleSelection);
  }
}

void PickRecord(BrowseState* s) {
  const int index = shell::GetFirstSelectedListItem(kRecordList);
  // An index outside the list leaves the earlier selection as it was.
  if (index >= 0 && index < static_cast<int>(s->records.size())) s->selectedRecord = index;
}

// The current document's referring objects of the record, or of every
// record of the type, become the reference list; later counts leave it be.
void FillReferenceList(const BrowseState* s) {
  // Emptied first, so the list holds the result of this request only; with no type selected it
  // simply stays empty.
  ClearReferenceList();
  int16_t other = 0, current = 0, structure = 0;
  if (s->RecordName()) {
    CountRecordReferences(s->TypeId(), s->RecordName(), &other, &current, &structure, 1);
  } else if (s->TypeId()) {
    for (const std::string& name : RecordsOfType(s->TypeId())) {
      CountRecordReferences(s->TypeId(), name.c_str(), &other, &current, &structure, 1);
    }
  }
  SetReferenceListAdding(0);
}

void EditSelectedRecord(BrowseState* s) {
  if (!s->RecordName()) return;
  char type[256] = {};
  char name[256] = {};
  // At most 255 characters are copied, and strncpy does not terminate a cut string, so the zeroed
  // last byte does.
  std::strncpy(type, TypeName(s->TypeId()).c_str(), sizeof type - 1);
  std::strncpy(name, s->RecordName(), sizeof name - 1);
  // A nonzero result refills the list and thereby drops the record selection; after a zero result
  // RestoreSelections shows the same record again.
  if (EditRecord(0, type, name, 0)) FillRecordList(s);
  RestoreSelections(s);
}

// With a record selected, deletes that record; otherwise deletes the type, but only when it has no
// records left.
void DeleteSelected(BrowseState* s) {
  const int16_t type = s->TypeId();
  if (!type) return;
  if (const char* record = s->RecordName()) {
    const std::string name = record;
    // The reference counts serve as the confirmation: only OK gives 1, and anything else leaves
    // the record and the document's objects untouched.
    if (ShowReferenceInformation(ActiveDictionaryLink().documentName, type, name.c_str(),
                                 api::GetStringResource(kDeleteRecordTextId), 1)) {
      UnlinkDocumentObjects(GetCurrentDocumentNumber(), type, name.c_str());
      DeleteDictionaryRecord(type, name.c_str());
      // The delete may take records of this type that only it referred to.
      FillRecordList(s);
    }
    RestoreSelections(s);
    return;
  }
  // A type that still has records is left alone without a message.
  if (!s->records.empty()) return;
  if (!api::ConfirmYesNo(api::GetStringResource(kDeleteTypeId))) return;
  // The definition is stored under the type's name, which is looked up by id, so this comes before
  // RemoveRecordType takes the id away.
  RecordStoreDelete(kTypeDefinitionKeyClass, TypeName(type).c_str());
  RemoveRecordType(type);
  // Must come before the refills: with three types and the last one deleted, index 2 would reach
  // past the two that remain when FillRecordList asks for TypeId.
  s->selectedType = -1;
  FillTypeList(s);
  FillRecordList(s);
}

void StartBrowse(BrowseState* s) {
  shell::SetControlText(kBrowsePath, FormatText(kBrowsePathId, ActiveDictionaryLink().dictionaryPath).c_str());
  FillTypeList(s);
  // The first type is selected at the start, if there is one, and its records are loaded next.
  s->selectedType = s->types.empty() ? -1 : 0;
  FillRecordList(s);
  RestoreSelections(s);
}

int16_t BrowseHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  BrowseState* s = g_browse;
  if (!s) return 0;
  if (code == shell::kDialogInit) {
    StartBrowse(s);
    return 1;
  }
  if (code != shell::kDialogItemUsed && code != shell::kDialogDoubleClick) return 0;
  switch (item) {
    case kTypeList:
      PickType(s);
      return 1;
    case kRecordList:
      PickRecord(s);
      return 1;
    case kRefInfoButton:
      if (s->TypeId()) {
        // A null record name asks for the counts of the whole type, and the final 1 shows the
        // dialog even for a type without records. The answer does not matter here.
        ShowReferenceInformation(ActiveDictionaryLink().documentName, s->TypeId(), s->RecordName(),
                                 api::GetStringResource(kReferenceInformationTextId), 1);
        RestoreSelections(s);
      }
      return 1;
    case kRefListButton:
      FillReferenceList(s);
      return 1;
    case kEditButton:
      EditSelectedRecord(s);
      return 1;
    case kDeleteButton:
      DeleteSelected(s);
      return 1;
    case win::IDOK:
    case win::IDCANCEL:
      shell::EndCurrentDialog(1);
      return 1;
    default:
      return 0;
  }
}

// ---- Maintenance ----

int16_t MaintenanceHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    // The range calls need the radio buttons' ids to be consecutive. The same ids are the action
    // codes that RunMaintenanceAction switches on.
    shell::CheckRadioControl(kDetachDocument, kCleanupDictionary, kCheckDictionary);
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item >= kDetachDocument && item <= kCleanupDictionary) {
    shell::CheckRadioControl(kDetachDocument, kCleanupDictionary, item);
  } else if (item == win::IDOK) {
    // The checked button's id becomes the dialog's result, and 0 from Cancel means no action.
    shell::EndCurrentDialog(
        static_cast<int16_t>(shell::FindCheckedControl(kDetachDocument, kCleanupDictionary)));
  } else if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(0);
  }
  return 1;
}

// Set by DetachThisDocument before its dialog runs, as the handler shows it at the start.
std::string g_detachQuestion;

int16_t DetachDocumentHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code == shell::kDialogInit) {
    shell::SetControlText(kDetachPath, g_detachQuestion.c_str());
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == kDetachOk) shell::EndCurrentDialog(1);
  // Escape and the close box send IDCANCEL: they cancel as well.
  if (item == kDetachCancel || item == win::IDCANCEL) shell::EndCurrentDialog(0);
  return 1;
}

struct DocumentListState {
  std::vector<std::string> names;      // still in the list
  std::vector<std::string> detached;   // taken out with Detach
};
DocumentListState* g_documents = nullptr;

// Detach only moves a name from one vector to the other. The store is changed by
// DetachOtherDocuments after OK, so Cancel undoes everything chosen here.
int16_t DocumentListHandler(win::HWND, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  DocumentListState* s = g_documents;
  if (!s) return 0;
  if (code == shell::kDialogInit) {
    for (const std::string& name : s->names) shell::AddListItem(kDocumentList, name.c_str(), 1, nullptr);
    return 1;
  }
  if (code != shell::kDialogItemUsed) return 0;
  if (item == kDetachButton) {
    const int index = shell::GetFirstSelectedListItem(kDocumentList);
    if (index < 0 || index >= static_cast<int>(s->names.size())) return 1;
    DocumentDictionaryLink probe;
    std::strncpy(probe.documentName, s->names[static_cast<size_t>(index)].c_str(), kLinkTextSize - 1);
    // Only a name whose document record can be read is noted for detaching, but the name leaves
    // the list either way.
    if (ReadDocumentRecord(&probe)) s->detached.push_back(probe.documentName);
    // Vector and control lose the same index, so they stay paired: taking index 1 from A, B, C
    // leaves C at index 1 in both.
    s->names.erase(s->names.begin() + index);
    shell::DeleteListItem(kDocumentList, static_cast<int16_t>(index));
  } else if (item == win::IDOK) {
    // OK with nothing detached ends like Cancel, so no cleanup runs for an unchanged list.
    shell::EndCurrentDialog(s->detached.empty() ? 0 : 1);
  } else if (item == kDocumentListCancel || item == win::IDCANCEL) {
    shell::EndCurrentDialog(0);
  }
  return 1;
}

int16_t DocumentRecordOf(const char* name) {
  DocumentDictionaryLink probe;
  std::strncpy(probe.documentName, name, kLinkTextSize - 1);
  return ReadDocumentRecord(&probe);
}

void DetachThisDocument(const DocumentDictionaryLink& link) {
  std::string path = link.dictionaryPath;
  // A path of 26 characters is shown whole; one of 40 becomes its first 26 and three dots, 29 in
  // all.
  if (path.size() > kShownPathLength) path = path.substr(0, kShownPathLength) + "...";
  g_detachQuestion = path + "?";
  if (shell::RunModalDialog(kDetachDocumentDialog, DetachDocumentHandler, 0) != 1) return;
  // The second argument tells whether the dictionary holds a record for this document.
  DetachDocumentObjects(link.documentName, DocumentRecordOf(link.documentName) ? 1 : 0);
  // The document no longer names the dictionary: it is saved and closed
  // either way, so nothing of it stays open for a detached document.
  NotifyDictionaryOfCommand(103);
}

void DetachOtherDocuments(const DocumentDictionaryLink& link) {
  if (!IsDictionaryOpen()) {
    api::ShowErrorBox(api::GetStringResource(kNotOpenId));
    return;
  }
  DocumentListState state;
  // The names are collected before the dialog opens, so the later deletes do not run inside the
  // enumeration.
  ForEachRecordOfType(kDocumentKeyClass, CollectName, reinterpret_cast<intptr_t>(&state.names), 0);
  g_documents = &state;
  const int16_t chosen = shell::RunModalDialog(kDocumentListDialog, DocumentListHandler, 0);
  g_documents = nullptr;
  if (chosen != 1) return;
  for (const std::string& name : state.detached) {
    DocumentDictionaryLink document;
    std::strncpy(document.documentName, name.c_str(), kLinkTextSize - 1);
    // References are removed by document number, which is known only from the document's record,
    // so the record is read first and deleted last.
    if (ReadDocumentRecord(&document)) RemoveDocumentReferences(document.documentNumber);
    RecordStoreDelete(kDocumentKeyClass, name.c_str());
  }
  // Runs once, after the references of all the chosen documents are gone.
  CleanupDictionary();
  // The current document may have been among those chosen. Its record is then gone, so its objects
  // are detached too, with 0 for the missing record.
  if (!DocumentRecordOf(link.documentName)) {
    DetachDocumentObjects(link.documentName, 0);
    NotifyDictionaryOfCommand(103);
  }
}

}  // namespace

// Returns 1 for OK and 0 otherwise. A null record counts the whole type.
int16_t ShowReferenceInformation(const char* documentName, int16_t type, const char* record,
                                 const char* text, int16_t askAlways) {
  ReferenceInformation info{};
  // The caller's text may be the string buffer that later loads reuse.
  info.caption = text ? text : "";
  if (record) {
    int16_t other = 0, current = 0, structure = 0;
    CountRecordReferences(type, record, &other, &current, &structure);
    info.other = other;
    info.current = current;
    info.structure = structure;
    info.record = record;
  } else {
    int32_t other = 0, current = 0, structure = 0;
    const int32_t records = CountTypeReferences(type, &other, &current, &structure);
    // With askAlways zero, a type without records needs no question and counts as agreed. A named
    // record is shown whatever askAlways says.
    if (!askAlways && records == 0) return 1;
    info.other = other;
    info.current = current;
    info.structure = structure;
    info.forType = true;
    info.record = FormatNumber(kRecordsOfTypeId, records);
  }
  // Document names may be paths in either form: the name is what follows
  // the last separator.
  const std::string document = documentName ? documentName : "";
  // Both separators count, so C:\DOCS/PLAN.DOC gives PLAN.DOC; a name without any is used whole.
  const size_t cut = document.find_last_of("/\\");
  info.document = cut == std::string::npos ? document : document.substr(cut + 1);
  info.type = TypeName(type);
  // The previous pointer is put back afterwards, so a nested call leaves the outer dialog its own
  // data. The structure lives on this stack frame, which is enough because the dialog is modal.
  ReferenceInformation* outer = g_information;
  g_information = &info;
  const int16_t result = shell::RunModalDialog(kReferenceInformationDialog, ReferenceInformationHandler, 0);
  g_information = outer;
  return result == 1 ? 1 : 0;
}

int16_t RunBrowseDialog() {
  BrowseState state;
  BrowseState* outer = g_browse;
  // The state lives only as long as the modal dialog, and the previous pointer is restored after
  // it.
  g_browse = &state;
  shell::RunModalDialog(kBrowseDialog, BrowseHandler, 0);
  g_browse = outer;
  return 1;
}

int16_t RunMaintenanceDialog() {
  const int16_t action = shell::RunModalDialog(kMaintenanceDialog, MaintenanceHandler, 0);
  if (action) RunMaintenanceAction(action);
  return 1;
}

// Returns 1 on every path, so the result does not tell whether the action was done. Without a link
// in the document, or when its dictionary does not open, nothing is carried out.
int16_t RunMaintenanceAction(int16_t action) {
  DocumentDictionaryLink link;
  if (!GetDocumentDictionaryLink(&link)) return 1;
  if (!OpenDictionaryFile(link.dictionaryPath)) return 1;
  switch (action) {
    case kDetachDocument:
      DetachThisDocument(link);
      break;
    case kDetachDocuments:
      DetachOtherDocuments(link);
      break;
    case kCheckDictionary:
      if (RecordStoreCheck()) {
        api::ShowWarningBox(api::GetStringResource(kConsistentId));
      } else {
        api::ShowErrorBox(api::GetStringResource(kInconsistentId));
      }
      break;
    case kCleanupDictionary:
      CleanupDictionary();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace dictionary

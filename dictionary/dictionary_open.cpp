// The dictionary's open state, its lazy opening, attaching and the closes
// that follow the document (dictionary_open.h).
#include "dictionary/dictionary_open.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>

#include "dictionary/back_references.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_store.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/service_entry_points.h"

namespace dictionary {

namespace {


constexpr int kMostLinkText = kLinkTextSize - 1;
// What a person may type or pick before it is cut to a link's text.
constexpr int kEntrySize = 256;
constexpr int32_t kLargestDocumentNumber = 32767;

int16_t g_open = 0;

// The string resource filled in with printf arguments. The id is taken as
// an unsigned int: va_start on a parameter that is promoted (a 16-bit one)
// is undefined.
std::string FormatMessage(unsigned id, ...) {
  // The resource text lives in a buffer the next lookup overwrites.
  const std::string format = api::GetStringResource(static_cast<uint16_t>(id));
  char text[512];
  va_list args;
  va_start(args, id);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(text, sizeof text, format.c_str(), args);
#pragma GCC diagnostic pop
  va_end(args);
  return text;
}

void ShowError(uint16_t id) { api::ShowErrorBox(api::GetStringResource(id)); }

void CopyLinkText(char* out, const char* text) {
  std::strncpy(out, text, kMostLinkText);
  out[kMostLinkText] = '\0';
}

// The active link as the rest of the dictionary sees it: its number and
// counter go into back-references and object links.
void PublishActiveLink() {
  const DocumentDictionaryLink& link = ActiveDictionaryLink();
  SetActiveDocumentLink(link.documentNumber, link.counter);
}

// The open dictionary's table goes, and with it every cached list: the next
// store may hold other lists under the same keys.
void DropOpenState() {
  g_open = 0;
  FreeRecordTypeTable();
  EmptyBackReferenceCache();
}

void SaveStore() {
  // A failed commit leaves the store at its last commit; the user must know
  // that the latest changes are not on disk.
  if (!RecordStoreSave()) ShowError(kStoreWriteFailedId);
}

int16_t DocumentRecordExists(const char* name) {
  DocumentDictionaryLink probe;
  CopyLinkText(probe.documentName, name);
  return ReadDocumentRecord(&probe);
}

int16_t LargestDocumentNumber(intptr_t largest, intptr_t, int16_t, const char* name, int32_t) {
  DocumentDictionaryLink probe;
  CopyLinkText(probe.documentName, name);
  if (ReadDocumentRecord(&probe) && probe.documentNumber > *reinterpret_cast<int32_t*>(largest)) {
    *reinterpret_cast<int32_t*>(largest) = probe.documentNumber;
  }
  return 1;
}

// The Open dialog over every file; 1 with the chosen path.
int16_t ChooseAnyFile(char* path, int capacity) {
  static const char kFilter[] = "*.*\0*.*\0";
  path[0] = '\0';
  win::OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = shell::GetPageWindowFrame();
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = static_cast<win::DWORD>(capacity);
  ofn.Flags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST;
  return win::GetOpenFileName(&ofn) ? 1 : 0;
}

// The buttons' control ids stay clear of IDOK and IDCANCEL, which Enter,
// Escape and the close box send: Escape must cancel, not choose Select.
win::BOOL SelectDictionaryProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      return 1;
    case win::WM_COMMAND:
      switch (wParam & 0xFFFF) {
        case kSelectDictionaryNewButton:
          win::EndDialog(dialog, kSelectDictionaryNew);
          return 1;
        case kSelectDictionarySelectButton:
          win::EndDialog(dialog, kSelectDictionarySelect);
          return 1;
        case kSelectDictionaryCancelButton:
        case win::IDCANCEL:
          win::EndDialog(dialog, kSelectDictionaryCancel);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Creates a new dictionary for a document that has none, or attaches it to
// one the user picks; the store is open afterwards.
int16_t AttachNewDictionary() {
  DocumentDictionaryLink& link = ActiveDictionaryLink();
  link = DocumentDictionaryLink{};
  PublishActiveLink();
  int16_t create = 0, createdNew = 0;
  if (!LocateDictionary(link.dictionaryPath, &create, &createdNew)) return 0;
  SetDictionaryOpenedMarker();
  return RecordStoreOpen(1, link.dictionaryPath, 0);
}

// Opens the store the active link names, asking for another when it cannot
// be found; *createdNew when a new empty store took its place.
int16_t OpenLinkedDictionary(int16_t* createdNew) {
  DocumentDictionaryLink& link = ActiveDictionaryLink();
  bool opened = RecordStoreOpen(0, link.dictionaryPath, 0) != 0;
  if (opened) {
    SetDictionaryOpenedMarker();
  } else {
    int16_t markerMissing = 0;
    DictionaryOpenedMarkerMissing(&markerMissing);
    opened = RecordStoreOpen(0, link.dictionaryPath, 0) != 0;
    if (opened && markerMissing) SetDictionaryOpenedMarker();
  }
  if (!opened) {
    api::ShowErrorBox(FormatMessage(kCantOpenDictionaryId, link.dictionaryPath).c_str());
    int16_t create = 0, isNew = 0;
    if (!LocateDictionary(link.dictionaryPath, &create, &isNew)) return 0;
    SetDictionaryOpenedMarker();
    if (isNew) {
      *createdNew = 1;
      RecordStoreOpen(1, link.dictionaryPath, 0);
      return ReconcileDocument(5);
    }
    if (!RecordStoreOpen(0, link.dictionaryPath, 0)) return ReconcileDocument(4);
  }
  LoadRecordTypes();
  return ReconcileDocument(0);
}

int16_t OpenDocumentDictionary() {
  DocumentDictionaryLink document;
  int16_t createdNew = 0;
  if (GetDocumentDictionaryLink(&document)) {
    DocumentDictionaryLink& link = ActiveDictionaryLink();
    link = document;
    PublishActiveLink();
    const int16_t cursor = api::SetCursorMode(4);
    const int16_t opened = OpenLinkedDictionary(&createdNew);
    api::SetCursorMode(cursor);
    if (!createdNew) {
      if (!opened) return 0;
      link.counter += 1;
      PublishActiveLink();
      WriteDocumentRecord(link);
      WriteDocumentLink(link);
      return 1;
    }
  } else if (!AttachNewDictionary()) {
    return 0;
  }
  LoadRecordTypes();
  return RegisterDocument();
}

}  // namespace

// One active link serves the opening and the link operations.
DocumentDictionaryLink& ActiveDictionaryLink() { return MutableActiveLink(); }

void MarkDictionaryClosed() { DropOpenState(); }

int16_t IsDictionaryOpen() { return g_open; }
int16_t IsDictionaryChangeLocked() { return g_open; }

int16_t EnsureDictionaryOpen() {
  if (g_open) return g_open;
  EmptyBackReferenceCache();
  CreateRecordTypeTable();
  g_open = OpenDocumentDictionary() ? 1 : 0;
  if (g_open) {
    api::SetDiagramChanged(1);
  } else {
    // Whatever the opening got to, the command that asked finds the
    // dictionary closed; nothing was changed that a save would keep.
    RecordStoreClose();
    DropOpenState();
  }
  return g_open;
}

int16_t NotifyDictionaryOfCommand(int16_t command) {
  if (!g_open) return 1;
  const bool replacesDocument = command == 101 || command == 102 || command == 103 ||
                                command == 108 || (command >= 256 && command <= 264);
  if (replacesDocument) {
    g_open = 0;
    SaveStore();
    RecordStoreClose();
    DropOpenState();
  } else if (command == 104 || command == 105) {
    SaveStore();
  } else if (command == 111) {
    g_open = 0;
    RecordStoreClose();
    ShowError(kClosedUnsavedId);
    DropOpenState();
  }
  return 1;
}

int16_t TakeBasePath(const char* given, char* basePath) {
  std::string base = given;
  if (base.size() >= 4 && strcasecmp(base.c_str() + base.size() - 4, ".dat") == 0) {
    base.resize(base.size() - 4);
  }
  // The document's link keeps the path in 64 bytes: a longer one would
  // attach the document to a store it could never find again.
  if (base.size() > static_cast<size_t>(kMostLinkText)) {
    api::ShowErrorBox(FormatMessage(kDictionaryNotOpenedId, base.c_str()).c_str());
    return 0;
  }
  std::strcpy(basePath, base.c_str());
  return 1;
}

int16_t LocateDictionary(char* basePath, int16_t* create, int16_t* createdNew) {
  const int choice = win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(kSelectDictionaryDialog),
                                    shell::GetPageWindowFrame(), SelectDictionaryProc);
  char entry[kEntrySize] = {};
  if (choice == kSelectDictionaryNew) {
    if (!api::AskForString(api::GetStringResource(kNewDictionaryPromptId), entry, sizeof entry)) return 0;
    if (!entry[0]) return 0;
    if (!TakeBasePath(entry, basePath)) return 0;
    *create = 1;
    *createdNew = 1;
    return 1;
  }
  if (choice == kSelectDictionarySelect) {
    if (!ChooseAnyFile(entry, sizeof entry)) return 0;
    if (!TakeBasePath(entry, basePath)) return 0;
    *create = 1;
    *createdNew = 0;
    return 1;
  }
  return 0;
}

int16_t AttachDictionary(const char* name) {
  DocumentDictionaryLink& link = ActiveDictionaryLink();
  char base[kLinkTextSize];
  if (!TakeBasePath(name, base)) return 0;
  link = DocumentDictionaryLink{};
  std::strcpy(link.dictionaryPath, base);
  PublishActiveLink();
  EmptyBackReferenceCache();
  if (!RecordStoreOpen(1, link.dictionaryPath, 0)) {
    api::ShowErrorBox(FormatMessage(kDictionaryNotOpenedId, link.dictionaryPath).c_str());
    return 0;
  }
  const int16_t registered = RegisterDocument();
  if (registered) {
    CreateRecordTypeTable();
    LoadRecordTypes();
    api::SetDiagramChanged(1);
    g_open = 1;
  }
  return registered;
}

int16_t CreateDictionary() {
  if (g_open) return 0;
  char name[kEntrySize] = {};
  if (!api::AskForString(api::GetStringResource(kNewDictionaryPromptId), name, sizeof name)) return 0;
  // An empty name would make a store of bare suffixes in the working
  // folder; New in Select Dictionary refuses it too.
  if (!name[0]) return 0;
  return AttachDictionary(name);
}

int16_t SelectDictionary() {
  if (g_open) return 0;
  char path[kEntrySize];
  if (!ChooseAnyFile(path, sizeof path)) return 0;
  return AttachDictionary(path);
}

int16_t OpenDictionaryFile(const char* basePath) {
  if (!g_open) {
    EmptyBackReferenceCache();
    if (!RecordStoreOpen(0, basePath, 0)) return 0;
  }
  g_open = 1;
  return 1;
}

int16_t ChangeDictionaryFile() {
  int16_t markerMissing = 0;
  DictionaryOpenedMarkerMissing(&markerMissing);
  DocumentDictionaryLink& link = ActiveDictionaryLink();
  DocumentDictionaryLink document;
  if (!GetDocumentDictionaryLink(&document)) return 0;
  link = document;
  PublishActiveLink();
  char newPath[kLinkTextSize] = {};
  int16_t create = 0, createdNew = 0;
  if (!LocateDictionary(newPath, &create, &createdNew)) return 0;
  EmptyBackReferenceCache();
  if (!RecordStoreOpen(1, newPath, 0)) {
    api::ShowErrorBox(FormatMessage(kDictionaryNotOpenedId, newPath).c_str());
    return 0;
  }
  DocumentDictionaryLink stored;
  std::strcpy(stored.documentName, link.documentName);
  int16_t changed = 0;
  if (!ReadDocumentRecord(&stored)) {
    api::ShowErrorBox(FormatMessage(kDocumentNotFoundId, link.documentName, newPath).c_str());
  } else if (stored.documentNumber != link.documentNumber) {
    api::ShowErrorBox(FormatMessage(kDocumentIdMismatchId, link.documentName, newPath, link.dictionaryPath).c_str());
  } else {
    std::strcpy(link.dictionaryPath, newPath);
    WriteDocumentLink(link);
    SetDictionaryOpenedMarker();
    changed = 1;
  }
  RecordStoreClose();
  EmptyBackReferenceCache();
  return changed;
}

int16_t RegisterDocument() {
  char name[kLinkTextSize] = {};
  char path[kEntrySize] = {};
  store::GetDiagramPath(path);
  if (path[0]) {
    // A long path keeps its end, where the file's own name is.
    const size_t length = std::strlen(path);
    CopyLinkText(name, path + (length > static_cast<size_t>(kMostLinkText) ? length - kMostLinkText : 0));
  } else {
    for (int n = 1;; ++n) {
      CopyLinkText(name, FormatMessage(kDocumentNameFormatId, n).c_str());
      if (!DocumentRecordExists(name)) break;
    }
  }
  for (;;) {
    if (!api::AskForString(api::GetStringResource(kDocumentNamePromptId), name, sizeof name)) {
      SaveStore();
      RecordStoreClose();
      return 0;
    }
    if (!DocumentRecordExists(name)) break;
    api::ShowErrorBox(FormatMessage(kDocumentExistsId, name, ActiveDictionaryLink().dictionaryPath).c_str());
  }
  int32_t largest = 0;
  ForEachRecordOfType(kDocumentKeyClass, LargestDocumentNumber, reinterpret_cast<intptr_t>(&largest), 0);
  if (largest >= kLargestDocumentNumber) {
    ShowError(kDictionaryFullId);
    RecordStoreClose();
    return 0;
  }
  DocumentDictionaryLink& link = ActiveDictionaryLink();
  std::strcpy(link.documentName, name);
  link.documentNumber = static_cast<int16_t>(largest + 1);
  link.counter = 1;
  PublishActiveLink();
  if (!WriteDocumentRecord(link)) ShowError(kDocumentWriteFailedId);
  WriteDocumentLink(link);
  return 1;
}

int16_t WriteDocumentRecord(const DocumentDictionaryLink& link) {
  FieldList list = NewFieldList(kDocumentRecordFields);
  if (!list) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(link.documentNumber));
  SetFieldText(GetField(list, 0), text);
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(link.counter));
  SetFieldText(GetField(list, 1), text);
  const int16_t written = RecordStoreUpdate(kDocumentKeyClass, link.documentName, kDocumentRecordFields, GetFieldArrays(list));
  FreeFieldList(list);
  return written == 1 ? 1 : 0;
}

int16_t ReadDocumentRecord(DocumentDictionaryLink* link) {
  FieldList list = NewFieldList(kDocumentRecordFields);
  if (!list) return 0;
  const int16_t read = RecordStoreRead(kDocumentKeyClass, link->documentName, kDocumentRecordFields, GetFieldArrays(list));
  if (read) {
    link->documentNumber = static_cast<int16_t>(ParseDecimal(GetFieldText(GetField(list, 0))));
    link->counter = ParseDecimal(GetFieldText(GetField(list, 1)));
  }
  FreeFieldList(list);
  return read ? 1 : 0;
}

}  // namespace dictionary

// Opening, attaching and closing the dictionary of the active document.
// The dictionary opens lazily: the first command that needs it opens the
// store the document's link names (asking for one when there is none or
// it cannot be found), registers the document and loads the record types;
// the document's saves save the store and its closes close it.
#pragma once

#include <cstdint>
#include <string>

#include "dictionary/dictionary_seams.h"

namespace dictionary {

// The message texts of opening and attaching.
constexpr uint16_t kCantOpenDictionaryId = 64536;     // "Can't open dictionary %s, ..."
constexpr uint16_t kDocumentNameFormatId = 64537;     // "Document%d"
constexpr uint16_t kDocumentNamePromptId = 64538;
constexpr uint16_t kDocumentExistsId = 64539;
constexpr uint16_t kDictionaryFullId = 64540;
constexpr uint16_t kDictionaryNotOpenedId = 64541;
constexpr uint16_t kDocumentNotFoundId = 64542;
constexpr uint16_t kDocumentIdMismatchId = 64543;
constexpr uint16_t kClosedUnsavedId = 64769;
constexpr uint16_t kDocumentWriteFailedId = 64771;
constexpr uint16_t kNewDictionaryPromptId = 64774;
constexpr uint16_t kStoreWriteFailedId = 64285;
constexpr uint16_t kSelectDictionaryDialog = 471;
// The Select Dictionary dialog's results and the buttons that give them.
constexpr int kSelectDictionaryNew = 1;
constexpr int kSelectDictionarySelect = 2;
constexpr int kSelectDictionaryCancel = 3;
constexpr int kSelectDictionaryNewButton = 101;
constexpr int kSelectDictionarySelectButton = 102;
constexpr int kSelectDictionaryCancelButton = 103;

// 1 while the store is open for the active document with its record types
// loaded; opened now when it was not. Any failure leaves it closed.
int16_t EnsureDictionaryOpen();
// The open flag as it is, opening nothing.
int16_t IsDictionaryOpen();
// The change lock the menus ask about: the open flag.
int16_t IsDictionaryChangeLocked();
// Keeps the open dictionary in step with a document command: New, Open,
// Close, Exit and the recent files save and close it, Save and Save As save
// it, 111 closes it unsaved with a warning. 1.
int16_t NotifyDictionaryOfCommand(int16_t command);

// Dict > Create... and Select...: attach the unattached document to a new
// or an existing dictionary. 0 while a dictionary is open or when the
// user gives up.
int16_t CreateDictionary();
int16_t SelectDictionary();
// Opens (creating when missing) the store named (a trailing ".DAT" in any
// case removed), registers the document and opens the dictionary; the
// registration's result.
int16_t AttachDictionary(const char* name);
// Dict > Change...: points the attached document at another copy of its
// dictionary, when that copy holds the document under its number.
int16_t ChangeDictionaryFile();
// The Select Dictionary dialog: New asks for a name, Select for a file.
// The base path (64 bytes), the create flag and whether a new dictionary
// was asked for; 0 when the user cancelled or gave an unusable name.
int16_t LocateDictionary(char* basePath, int16_t* create, int16_t* createdNew);
// Opens the store at the base path unless the dictionary is open, and marks
// it open; 0 when the store cannot be opened.
int16_t OpenDictionaryFile(const char* basePath);

// The document's registration in the open store: asks for its name
// (proposing its path or the first free "Document%d") and gives it the next
// document number. 0 when the user cancelled or no number is left; the
// store is closed then.
int16_t RegisterDocument();
// The document record of the link's name: (1, name) holding the number and
// the counter as decimal texts. Read: 0 when missing.
int16_t WriteDocumentRecord(const DocumentDictionaryLink& link);
int16_t ReadDocumentRecord(DocumentDictionaryLink* link);

// The base path of a name the user gave: a trailing ".DAT" in any case
// removed. 0 (after 64541) when it does not fit the link's 63 characters.
int16_t TakeBasePath(const char* given, char* basePath);

// The in-memory copy of the active document's link.
DocumentDictionaryLink& ActiveDictionaryLink();
// Clears the open state after the store was closed: the record types and
// every cached list go.
void MarkDictionaryClosed();

}  // namespace dictionary

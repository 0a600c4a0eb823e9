// Back-references: for every dictionary record that is referred to, a list
// of who refers to it, kept in the record (type + 8,192, name) with two
// fields: the number of lines and the lines, each ended by CR:
//   "s<type>,<name>"                a structure field of that record
//   "d<document>,<object>,<counter>" an object of a document linked to it
// Any other line is ignored. The list drives deletion of records nobody
// refers to, reference counts, the reference list and the repairs.
//
// One list is kept in memory (the cache) and every change is written back
// to the store at once. Lines are found only at line starts, so no record
// name can make another line match; names never put a CR or LF into a list
// (each becomes a blank).
#pragma once

#include <cstdint>
#include <string>

namespace dictionary {

// The lines of one list take at most 1,500 bytes; buffers that receive
// them hold the terminator as well.
constexpr int kBackReferenceTextLimit = 1500;
constexpr int kBackReferenceBufferSize = kBackReferenceTextLimit + 1;
constexpr uint16_t kTooManyBackReferencesId = 64521;

// Empties the cache so no list of one dictionary is served from, or
// written into, another: called at every open, attach and close.
void EmptyBackReferenceCache();

// The list of the record into buffer (kBackReferenceBufferSize bytes) and
// its line count: 1, or -1 with an empty buffer and count 0 when it has no
// list.
int16_t ReadBackReferences(int16_t type, const char* name, int16_t* count, char* buffer);
// The record's list as a string: 1, -1 (empty) when it has none, 0 when no
// work buffer could be had (the "Memory failure" box was shown; the caller
// gives up).
int16_t CopyBackReferences(int16_t type, const char* name, std::string* text);
// Replaces the cached list and makes (type, name) its key; no write.
void SetBackReferences(int16_t type, const char* name, const char* text, int16_t count);
// Writes the cached list (adding the record when it is missing).
int16_t WriteBackReferences();
// An empty cached list for (type, name) without reading: before the first
// reference of a record just made, so a deleted namesake's list is not read.
void ResetBackReferenceCache(int16_t type, const char* name);

// Appends a line (ended by CR) and writes the list; 0 with the message
// "Error: Maximum number of backrefs exceeded." when it would pass 1,500
// bytes.
int16_t AppendBackReferenceLine(int16_t type, const char* name, const char* line);
int16_t AddStructureBackReference(int16_t referringType, const char* referringName,
                                  int16_t targetType, const char* targetName);
int16_t AddDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                 int32_t object, int32_t counter);
// Replaces the object's line (or adds one); the result of the append.
int16_t SetDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                 int32_t object, int32_t counter);

// Removes the first line that starts with the pattern (through its CR, or
// to the end of the text); 1 when a line went, 0 when none matched or there
// is no list.
int16_t RemoveBackReferenceLine(int16_t type, const char* name, const char* pattern);
int16_t RemoveStructureBackReference(int16_t referringType, const char* referringName,
                                     int16_t targetType, const char* targetName);
int16_t RemoveDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                    int32_t object);
int16_t HasStructureBackReference(int16_t referringType, const char* referringName,
                                  int16_t targetType, const char* targetName);
// The counter of the object's line; 0 (counter 0) when it has none.
int16_t FindDocumentBackReference(int16_t targetType, const char* targetName, int16_t document,
                                  int32_t object, int32_t* counter);

// Walk a list text from *position (0 at the start) to the next structure
// or document line: parse it, move *position past it and return 1; 0 at
// the end. The name goes into a 64-byte buffer (at most 63 characters).
int16_t NextStructureLine(const char* text, int32_t* position, int16_t* type, char* name);
int16_t NextDocumentLine(const char* text, int32_t* position, int16_t* document, int32_t* object,
                         int32_t* counter);

// Counts the record's lines: document lines of other documents, of the
// current document, and structure lines; the sum (0 when it has no list).
// With listCurrent set, the current document's objects are appended to the
// reference list (the Browse dialog's Ref List asks for that).
int16_t CountRecordReferences(int16_t type, const char* name, int16_t* otherDocument,
                              int16_t* currentDocument, int16_t* structure,
                              int16_t listCurrent = 0);
// The sums over every record of the type; the number of its records.
int32_t CountTypeReferences(int16_t type, int32_t* otherDocument, int32_t* currentDocument,
                            int32_t* structure);

}  // namespace dictionary

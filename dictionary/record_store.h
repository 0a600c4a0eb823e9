// The record store: the data dictionary's records on disk, each named by a
// key (a record type id and a name) and holding an ordered list of fields,
// each a growable array of fixed-size elements. A store is five files named
// by a base path B: B.idx (a B-tree of the keys), B.dat (the records'
// pieces), B.inf (the bytes used in each data block), B.err (the check's
// report) and B.trl (the trace). One store is open at a time; every
// operation works on it and returns 1 for success, 0 for failure, and shows
// no message.
//
// Changes are held in memory until RecordStoreSave commits them, all at
// once: a crash or a failed save leaves the store at its last commit (see
// record_store_files.h for how).
#pragma once

#include <cstdint>

#include "method/growable_array.h"

namespace dictionary {

// Names are at most 99 characters; longer ones are cut (on the store's copy).
constexpr int kRecordNameSize = 100;
// Type id reserved for the key that ends every index level.
constexpr int16_t kSentinelTypeId = 0x7FFF;

// Opens the store at base path B (creating an empty one when the create
// flag is set and B.idx is missing); tracing to B.trl when the trace flag is
// set.
int16_t RecordStoreOpen(int16_t create, const char* base, int16_t trace);
// Positions on the first key not below (type, empty name); its name into
// nameOut (empty at the end); 1 when its type is the one asked for.
int16_t RecordStoreFirst(int16_t type, char* nameOut);
// One key forward or backward; 1 when the new key has the same type as the
// one before the step.
int16_t RecordStoreNext(char* nameOut);
int16_t RecordStorePrevious(char* nameOut);
int16_t RecordStoreRename(int16_t oldType, const char* oldName, int16_t newType,
                          const char* newName);
int16_t RecordStoreNew(int16_t type, const char* name, int16_t count,
                       const method::GrowableArray* fields);
int16_t RecordStoreDelete(int16_t type, const char* name);
int16_t RecordStoreRead(int16_t type, const char* name, int16_t count,
                        const method::GrowableArray* fields);
int16_t RecordStoreUpdate(int16_t type, const char* name, int16_t count,
                          const method::GrowableArray* fields);
int16_t RecordStoreSave();
int16_t RecordStoreClose();
int16_t RecordStoreCheck();
int16_t RecordStoreFlush();
int16_t RecordStoreNextNumber(int16_t type, int32_t* out);
int16_t RecordStoreListNames(int16_t type, method::GrowableArray names);
int16_t RecordStoreLockType(int16_t type);
int16_t RecordStoreUnlockType(int16_t type);
int16_t RecordStoreUnlockRecord(int16_t type, const char* name);

// Whether anything changed since the last commit.
int16_t RecordStoreModified();

}  // namespace dictionary

// The record store's operations: thin steps over the index tree and the
// data file, each traced when tracing is on, each all or nothing (a failure
// part-way puts back every block, the header and the table), and the commit
// that makes the changes durable together.
#include "dictionary/record_store.h"

#include <cstring>
#include <string>

#include "dictionary/record_store_internal.h"
#include "store/memory_blocks.h"
#include "dictionary/record_store_testing.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"

namespace dictionary {

namespace detail {

// Keeps records under a type and a name: an index tree turns the key into an address, and a data
// file holds the fields found there. An operation passes Ready, writes its trace and looks up its
// key with FindKey, which also sets the current entry that walks, deletes and address updates work
// from. Changes run inside Changing, which undoes index and data together when a step gives 0, and
// reach the files for good only through RecordStoreSave. One shared state serves everything, so a
// single store is open at a time and RecordStoreOpen must come first.
StoreState& Store() {
  // Made on first use and never deleted, so code that runs while the program exits can still reach
  // it.
  static StoreState* state = new StoreState;
  return *state;
}

namespace {

// What rolling back the blocks does not cover: the header, the path to the current entry and the
// modified flag.
struct ChangeSnapshot {
  IndexHeader header;
  PathLevel path[kLevels];
  int16_t modified = 0;
};
// There is one snapshot, so changes must not nest: a second BeginStoreChange would overwrite the
// state the first one has to return to.
ChangeSnapshot g_snapshot;

}  // namespace

void BeginStoreChange() {
  StoreState& s = Store();
  g_snapshot.header = s.index.header;
  std::memcpy(g_snapshot.path, s.index.path, sizeof g_snapshot.path);
  g_snapshot.modified = s.modified;
  s.index.file.BeginChange();
  BeginDataChange();
}

void EndStoreChange(bool keep) {
  StoreState& s = Store();
  if (keep) {
    s.index.file.EndChange();
  } else {
    s.index.file.RollBackChange();
    s.index.header = g_snapshot.header;
    // The path goes back with the blocks, as it would otherwise lead through blocks that the
    // rollback has just changed.
    std::memcpy(s.index.path, g_snapshot.path, sizeof g_snapshot.path);
    s.modified = g_snapshot.modified;
  }
  EndDataChange(keep);
}

void TrimStoreCaches() {
  StoreState& s = Store();
  s.index.file.Trim(StoreCacheBlocks());
  s.data.dat.Trim(StoreCacheBlocks());
}

}  // namespace detail

using namespace detail;

namespace {

// ---- Trace ----

void TraceOpen() {
  StoreState& s = Store();
  // The file is opened for appending and stays open over many operations. TraceClose ends it at a
  // save or close, and the next traced word opens it again.
  if (!s.traceStream) s.traceStream = std::fopen(win::HostPathOf(s.trlName.c_str()).c_str(), "a");
}

void TraceWord(const char* word) {
  StoreState& s = Store();
  if (!s.trace) return;
  TraceOpen();
  if (s.traceStream) std::fprintf(s.traceStream, "\n %s ", word);
}

void TraceKey(int number, const char* text) {
  StoreState& s = Store();
  if (!s.trace || !s.traceStream) return;
  std::fprintf(s.traceStream, " %d ", number);
  if (text) std::fprintf(s.traceStream, " %s", text);
}

void TraceNumber(int number) { TraceKey(number, nullptr); }

void TraceFields(int16_t n, const method::GrowableArray* fields) {
  StoreState& s = Store();
  if (!s.trace || !s.traceStream) return;
  std::fprintf(s.traceStream, " %d ", n);
  for (int16_t i = 0; i < n; ++i) {
    int16_t count = method::GetArrayCount(fields[i]);
    std::fprintf(s.traceStream, " %d ", count);
    const auto* bytes = static_cast<const char*>(method::GetArrayData(fields[i]));
    int32_t have = method::GetArrayElementSize(fields[i]) * count;
    // One byte is printed for each element, so a field of single bytes appears whole, while the
    // 4-byte number of RecordStoreNextNumber shows only its first byte.
    for (int16_t j = 0; j < count && j < have; ++j) std::fprintf(s.traceStream, "%c", bytes[j]);
  }
}

void TraceClose() {
  StoreState& s = Store();
  if (s.traceStream) {
    std::fclose(s.traceStream);
    s.traceStream = nullptr;
  }
}

// A key's name into a caller's buffer of 100 characters.
void CopyName(char* out, const RecordKey& key) {
  if (!out) return;
  const char* name = key.type == kSentinelTypeId ? "" : key.name;
  std::memcpy(out, name, std::strlen(name) + 1);
}

void FreeNames() {
  StoreState& s = Store();
  for (std::string* n : {&s.idxName, &s.datName, &s.infName, &s.errName, &s.trlName, &s.jnlName}) {
    n->clear();
  }
}

// Runs one changing operation all or nothing: a result of 0 puts back
// whatever it had changed.
template <typename Step>
int16_t Changing(Step step) {
  BeginStoreChange();
  int16_t result = step();
  EndStoreChange(result != 0);
  return result;
}

int16_t Ready() {
  if (!Store().open) return 0;
  // Trimming happens here, before an operation starts, and not between the steps of a change.
  TrimStoreCaches();
  return 1;
}

// The start of a keyed operation: the store is open and the operation's
// word and key are traced.
bool BeginKeyed(const char* word, int16_t type, const char* name) {
  if (!Ready()) return false;
  TraceWord(word);
  TraceKey(type, name);
  return true;
}

int16_t NewRecord(int16_t type, const char* name, int16_t count,
                  const method::GrowableArray* fields) {
  RecordKey key = MakeKey(type, name);
  if (type == kSentinelTypeId) return 0;
  return Changing([&]() -> int16_t {
    // The search gets a copy because FindKey fills in the address of the key it is given. The
    // answers are 0 for found, 1 for missing and below 0 for a failure.
    RecordKey probe = key;
    if (FindKey(probe) != 1) return 0;  // exists, or the tree is damaged
    int32_t address = StoreRecordData(count, fields);
    if (address < 0) return 0;
    key.address = address;
    // The data is stored before the key, so the key goes in with a valid address. Index calls give
    // 0 for success, which is turned here into the 1 that Changing keeps.
    return InsertKey(key) == 0 ? 1 : 0;
  });
}

}  // namespace

int16_t RecordStoreOpen(int16_t create, const char* base, int16_t trace) {
  StoreState& s = Store();
  // Opening over an open store closes that one first, which drops its unsaved changes.
  if (s.open) RecordStoreClose();
  s.trace = trace;
  std::string b = base ? base : "";
  s.idxName = b + ".idx";
  s.datName = b + ".dat";
  s.infName = b + ".inf";
  s.errName = b + ".err";
  s.trlName = b + ".trl";
  s.jnlName = b + ".jnl";
  TraceWord("OPEN");
  TraceKey(create, b.c_str());
  // What a crash left of a commit is finished or dropped before anything
  // of the store is read.
  const std::string files[3] = {s.idxName, s.datName, s.infName};
  if (!RecoverStoreFiles(files, s.jnlName)) {
    FreeNames();
    return 0;
  }
  HFILE probe = win::_lopen(s.idxName.c_str(), win::READ_WRITE);
  if (probe != HFILE_ERROR) {
    win::_lclose(probe);
  } else if (!create || win::GetFileAttributes(s.idxName.c_str()) >= 0) {
    FreeNames();
    return 0;
  } else if (!CreateDataFiles(s.datName, s.infName) || CreateIndex(s.idxName) != 0) {
    FreeNames();
    return 0;
  }
  if (OpenIndex(s.idxName) != 0) {
    FreeNames();
    return 0;
  }
  s.modified = 0;
  if (!OpenDataFiles(s.datName, s.infName)) {
    // A failed open leaves nothing open.
    CloseIndex();
    FreeNames();
    return 0;
  }
  // Set last, so Ready refuses every operation until both the index and the data files are open.
  s.open = true;
  return 1;
}

int16_t RecordStoreFirst(int16_t type, char* nameOut) {
  if (nameOut) nameOut[0] = 0;
  if (!Ready()) return 0;
  TraceWord("FIRST");
  TraceNumber(type);
  // The empty name sorts before the others of the type, so the search stops at the type's first
  // key even when it finds no exact match. When the type has no records, nameOut receives the name
  // of the following key and the result is 0.
  RecordKey key = MakeKey(type, "");
  RecordKey current;
  if (FindKey(key) < 0 || !CopyCurrentEntry(0, &current)) return 0;
  CopyName(nameOut, current);
  return current.type == type ? 1 : 0;
}

int16_t RecordStoreNext(char* nameOut) {
  if (nameOut) nameOut[0] = 0;
  if (!Ready()) return 0;
  TraceWord("NEXT");
  RecordKey current, next;
  if (!CopyCurrentEntry(0, &current)) return 0;
  int16_t r = NextKeyFrom(current, &next);
  // The name is written even when the walk leaves the type, so only the return value tells whether
  // to go on. The sentinel at the end gives an empty name.
  CopyName(nameOut, r == 0 || next.type == kSentinelTypeId ? next : current);
  return r == 0 && next.type == current.type ? 1 : 0;
}

int16_t RecordStorePrevious(char* nameOut) {
  if (nameOut) nameOut[0] = 0;
  if (!Ready()) return 0;
  TraceWord("PREVIOUS");
  RecordKey current, previous;
  if (!CopyCurrentEntry(0, &current)) return 0;
  if (PreviousKey(&previous) != 0) {
    CopyName(nameOut, current);
    return 0;
  }
  CopyName(nameOut, previous);
  return previous.type == current.type ? 1 : 0;
}

int16_t RecordStoreRename(int16_t oldType, const char* oldName, int16_t newType,
                          const char* newName) {
  if (!Ready()) return 0;
  TraceWord("RENAME");
  TraceKey(oldType, oldName);
  TraceKey(newType, newName);
  RecordKey from = MakeKey(oldType, oldName), to = MakeKey(newType, newName);
  if (newType == kSentinelTypeId) return 0;
  return Changing([&]() -> int16_t {
    // The new key must be free before the old one is touched, so a record
    // never loses its key.
    RecordKey probe = to;
    // Renaming a record to the key it already has gives 0 here as well.
    if (FindKey(probe) != 1) return 0;
    if (FindKey(from) != 0) return 0;
    if (DeleteCurrentKey() != 0) return 0;
    // The delete may have reshaped the tree, so the key is looked up once more to set the place
    // where InsertKey puts it.
    probe = to;
    if (FindKey(probe) != 1) return 0;
    // Only the key changes; the fields stay at their address in the data file.
    to.address = from.address;
    return InsertKey(to) == 0 ? 1 : 0;
  });
}

int16_t RecordStoreNew(int16_t type, const char* name, int16_t count,
                       const method::GrowableArray* fields) {
  if (!BeginKeyed("NEW", type, name)) return 0;
  TraceFields(count, fields);
  return NewRecord(type, name, count, fields);
}

int16_t RecordStoreDelete(int16_t type, const char* name) {
  if (!BeginKeyed("DELETE", type, name)) return 0;
  RecordKey key = MakeKey(type, name);
  // The search fills in the address, which is still needed after the key is gone, and makes the
  // entry current for DeleteCurrentKey.
  if (FindKey(key) != 0) return 0;
  return Changing([&]() -> int16_t {
    if (DeleteCurrentKey() != 0) return 0;
    return DeleteRecordData(key.address);
  });
}

int16_t RecordStoreRead(int16_t type, const char* name, int16_t count,
                        const method::GrowableArray* fields) {
  if (!BeginKeyed("READ", type, name)) return 0;
  TraceNumber(count);
  RecordKey key = MakeKey(type, name);
  int32_t at;
  // After RecordStoreFirst or RecordStoreNext the wanted record is usually the current entry, and
  // the tree need not be searched.
  if (CurrentEntryHolds(key, &at)) {
    key.address = at;
    // A walk reads the records in key order, which is not the order of
    // their blocks: the next ones' bytes are asked for now, so they arrive
    // while this one is read (their slots further ahead, then the pieces the
    // slots name).
    int32_t nearer, further;
    // In a steady walk, the slot of record 20 is asked for at record 10 and its pieces at record
    // 16, by when the slot has had six reads' time to arrive.
    LeafPointersAhead(4, &nearer, 10, &further);
    PrefetchRecordData(further, false);
    PrefetchRecordData(nearer, true);
  } else if (FindKey(key) != 0) {
    return 0;
  }
  return ReadRecordData(key.address, count, fields) ? 1 : 0;
}

int16_t RecordStoreUpdate(int16_t type, const char* name, int16_t count,
                          const method::GrowableArray* fields) {
  if (!BeginKeyed("UPDATE", type, name)) return 0;
  TraceFields(count, fields);
  RecordKey key = MakeKey(type, name);
  int16_t found = FindKey(key);
  if (found < 0) return 0;
  // A missing record is made instead. The call stands outside Changing because changes do not
  // nest, and the trace shows NEW after UPDATE.
  if (found == 1) return RecordStoreNew(type, name, count, fields);
  return Changing([&]() -> int16_t {
    int32_t address = UpdateRecordData(key.address, count, fields);
    if (address < 0) return 0;
    // A record that no longer fits its place may come back with another address. The entry found
    // above is still current and must then be rewritten, or the key would lead to the old place.
    if (address != key.address) {
      key.address = address;
      if (WriteCurrentEntry(0, key) != 0) return 0;
    }
    return 1;
  });
}

int16_t RecordStoreSave() {
  if (!Ready()) return 0;
  StoreState& s = Store();
  TraceWord("SAVE");
  TraceClose();
  std::vector<CommitRange> ranges;
  CollectIndexRanges(&ranges);
  CollectDataRanges(&ranges);
  // The order index, data, inf is the one RecordStoreOpen uses for recovery, and each range's file
  // number counts in it.
  CommitFiles files{{s.index.file.handle(), s.data.dat.handle(), s.data.inf},
                    {s.index.file.FileLength(), s.data.dat.FileLength(),
                     static_cast<int64_t>(s.data.infBytes.size())},
                    {0, 0, 0},
                    s.jnlName};
  // Starting from the present sizes means a commit never shrinks a file. With 1000 bytes before, a
  // range of 100 bytes at 960 gives 1060, and one at 200 leaves 1000.
  for (int i = 0; i < 3; ++i) files.sizesAfter[i] = files.sizesBefore[i];
  for (const CommitRange& r : ranges) {
    int64_t end = r.offset + static_cast<int64_t>(r.bytes.size());
    files.sizesAfter[r.file] = std::max(files.sizesAfter[r.file], end);
  }
  // After a failed commit nothing is marked as committed, so the changes and the modified flag
  // remain.
  if (!CommitStoreRanges(files, ranges, &s.journal)) return 0;
  IndexCommitted();
  DataCommitted();
  s.modified = 0;
  return 1;
}

int16_t RecordStoreClose() {
  StoreState& s = Store();
  if (!s.open) return 0;
  TraceWord("CLOSE");
  TraceClose();
  // Changes not saved are dropped: the files hold the last commit.
  s.index.file.DiscardChanges();
  bool ok = CloseIndex() == 0;
  // CloseDataFiles stands before the && so that it runs even when closing the index failed.
  ok = CloseDataFiles() && ok;
  if (s.errStream) {
    std::fclose(s.errStream);
    s.errStream = nullptr;
  }
  // The journal goes after the files are closed and before FreeNames clears its name.
  RemoveStoreJournal(&s.journal, s.jnlName);
  FreeNames();
  s.open = false;
  s.modified = 0;
  return ok ? 1 : 0;
}

int16_t RecordStoreCheck() {
  if (!Ready()) return 0;
  TraceWord("CHECK");
  Store().checkPassed = 1;
  if (!CheckDataFile()) return 0;
  return CheckIndexTree();
}

// Writes nothing: it drops the changes made since the last save and leaves the store open.
int16_t RecordStoreFlush() {
  if (!Ready()) return 0;
  TraceWord("FLUSH");
  if (!DiscardIndexChanges()) return 0;
  if (!DiscardDataChanges()) return 0;
  Store().modified = 0;
  return 1;
}

int16_t RecordStoreNextNumber(int16_t type, int32_t* out) {
  if (!Store().open) return 0;
  char name[kRecordNameSize];
  method::GrowableArray field = method::CreateGrowableArray(4, 1);
  if (!field) return 0;
  int32_t value = 1;
  int16_t ok;
  // The type's counter is the record with the empty name, which sorts first. A first record with a
  // name means there is no counter yet, and the number given is 1.
  if (RecordStoreFirst(type, name) && name[0] == 0) {
    ok = RecordStoreRead(type, "", 1, &field);
    const auto* p = static_cast<const uint8_t*>(method::GetArrayData(field));
    if (ok && method::GetArrayCount(field) == 1) {
      // The four bytes are kept lowest first, whatever the machine's own order: 41, 0, 0, 0 reads
      // as 41 and gives 42.
      value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                   static_cast<uint32_t>(p[2]) << 16 |
                                   static_cast<uint32_t>(p[3]) << 24) +
              1;
    } else {
      ok = 0;
    }
  } else {
    ok = 1;
  }
  if (ok) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    method::SetArrayCount(field, 0);
    method::AppendArrayElements(field, 1, bytes);
    ok = value == 1 ? RecordStoreNew(type, "", 1, &field) : RecordStoreUpdate(type, "", 1, &field);
  }
  store::FreeHandle(field);
  // The number is handed out only once it is stored, though it becomes durable with the next save.
  if (ok && out) *out = value;
  return ok ? 1 : 0;
}

int16_t RecordStoreListNames(int16_t type, method::GrowableArray names) {
  method::SetArrayCount(names, 0);
  char name[kRecordNameSize];
  int16_t any = 0;
  for (int16_t found = RecordStoreFirst(type, name); found; found = RecordStoreNext(name)) {
    // The names stand end to end, each with its terminator: "ab" and "c" take five elements. A
    // counter record adds a lone terminator.
    if (!method::AppendArrayElements(names, static_cast<int32_t>(std::strlen(name) + 1), name)) {
      return 0;
    }
    any = 1;
  }
  return any;
}

// Nothing is locked or released: these calls report success without looking at the store, even
// when none is open.
int16_t RecordStoreLockType(int16_t) { return 1; }
int16_t RecordStoreUnlockType(int16_t) { return 1; }
int16_t RecordStoreUnlockRecord(int16_t, const char*) { return 1; }

// Opening, saving, flushing and closing clear the flag, and an operation that is rolled back
// restores its earlier value.
int16_t RecordStoreModified() { return Store().modified; }

}  // namespace dictionary

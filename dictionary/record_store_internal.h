// The record store's module state and the interfaces of its layers: the
// index file and its blocks, the B-tree on them, the data file with its
// free-space table, and the check. Only the store's own files include this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "dictionary/record_store_files.h"
#include "method/growable_array.h"
#include "store/memory_blocks.h"

namespace dictionary::detail {

// ---- Little-endian fields of the store's files ----

inline int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
inline int32_t Get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
inline void Put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8);
}
inline void Put32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// ---- Keys (the tree's order) ----

struct RecordKey {
  int32_t address = 0;
  int16_t type = 0;
  char name[kRecordNameSize] = {};
};

// By type id as a signed number, then by the names' bytes as unsigned
// values with the terminating zero: -1, 0 or 1.
int16_t CompareKeys(const RecordKey& a, const RecordKey& b);
// 6 for the sentinel; else 6 + name length + 1, rounded up to even.
int16_t KeySize(const RecordKey& key);
RecordKey MakeKey(int16_t type, const char* name);
RecordKey SentinelKey();

// ---- Index blocks ----

constexpr int32_t kEntryArea = 1016;
constexpr int kLevels = 4;
constexpr int32_t kMaxIndexBlocks = 32767;

struct IndexBlock {
  uint8_t b[kStoreBlockSize];
};

int32_t BlockBrec(const IndexBlock& block);
int16_t BlockBend(const IndexBlock& block);
void SetBlockBend(IndexBlock& block, int16_t bend);
// The entry at a byte offset of the entry area.
RecordKey EntryAt(const IndexBlock& block, int32_t offset);
int32_t EntryPointer(const IndexBlock& block, int32_t offset);
int16_t EntrySizeAt(const IndexBlock& block, int32_t offset);
// Writes a key as an entry (pointer, type, name, pad) at p; its size.
int16_t WriteEntry(uint8_t* p, const RecordKey& key);
// Whether the block's entries tile its bend with names ended in 100 bytes
// and, above the leaves, children that lie in the file.
// With `page`, also notes the entries' offsets in it.
bool IndexBlockIsSound(const IndexBlock& block, int level, StorePage* page = nullptr);

struct IndexHeader {
  int16_t numLev = 4;
  int16_t numBl = 5;
  int32_t rootBl = 4096;
  int32_t freeBl = -1;
  uint8_t key[106] = {};
};
constexpr int kIndexHeaderSize = 118;

struct PathLevel {
  int32_t cb = 0;
  int16_t co = 0;
};

struct IndexState {
  StoreBlockFile file;
  IndexHeader header;
  IndexHeader committedHeader;
  PathLevel path[kLevels];
};

// ---- Data ----

struct DataState {
  StoreBlockFile dat;
  HFILE inf = HFILE_ERROR;
  std::string infName;
  // The .inf file's bytes as committed (it is rewritten, never cut).
  std::vector<uint8_t> infBytes;
  method::GrowableArray table = 0;
  // The table's count, kept beside it: every block access asks for it, and
  // only the table's own changes here move it.
  int32_t blocks = 0;
  // The blocks most recently used, in the order placement tries them first.
  std::vector<int16_t> recent;
  // The room left in each block, as a tree of maxima over block ranges,
  // for the lowest block with room.
  std::vector<int16_t> roomTree;
  size_t roomLeaves = 0;
  // Undo of the table for the operation in progress.
  bool recording = false;
  int32_t countAtBegin = 0;
  std::vector<std::pair<int32_t, int16_t>> tableUndo;
};

// ---- The store ----

struct StoreState {
  bool open = false;
  std::string idxName, datName, infName, errName, trlName, jnlName;
  HFILE journal = HFILE_ERROR;
  IndexState index;
  DataState data;
  int16_t modified = 0;
  int16_t trace = 0;
  std::FILE* traceStream = nullptr;
  std::FILE* errStream = nullptr;
  RecordKey current;
  // The check's state.
  int16_t checkPassed = 1;
  int32_t usedSlots = 0;
  int32_t checkedLeaves = 0;
  int32_t continuationPieces = 0;
};

StoreState& Store();

// ---- Index file (block layer of the index) ----

int16_t CreateIndex(const std::string& name);
int16_t OpenIndex(const std::string& name);
int16_t CloseIndex();
// The header page and changed index blocks as commit ranges.
void CollectIndexRanges(std::vector<CommitRange>* ranges);
void IndexCommitted();
int16_t DiscardIndexChanges();
// The cached bytes of a block of the level (checked for it), for reading
// only and until the operation ends; null when it cannot be read.
// With `page`, also the page, whose entry offsets are then noted.
const IndexBlock* PeekIndexBlock(int level, int32_t offset, const StorePage** page = nullptr);
// Reads a block of the level (checked for it) into a copy; 0 or -1.
int16_t GetIndexBlock(int level, int32_t offset, IndexBlock* out);
// The block as it is, unchecked, for the check's dumps; false when unreadable.
bool ReadIndexBlockRaw(int32_t offset, IndexBlock* out);
// Stores a block by its brec.
int16_t PutIndexBlock(IndexBlock& block);
int32_t AllocateIndexBlock();
int32_t NewIndexBlock(int level, IndexBlock* out);
void ReleaseIndexBlock(int32_t offset);

// ---- Tree ----

// 0 found (key.address set), 1 not found, -1 the tree is damaged.
int16_t FindKey(RecordKey& key);
int16_t GoFirstKey();
int16_t GoLastKey();
// 0, or -2 at the end (or on damage).
int16_t NextKey(RecordKey* out);
// The same from the current entry, already copied.
int16_t NextKeyFrom(const RecordKey& current, RecordKey* out);
int16_t PreviousKey(RecordKey* out);
// 0, or -1 when the index is full or damaged.
int16_t InsertKey(const RecordKey& key);
int16_t DeleteCurrentKey();
// The current entry of a level; false when the path is off its block.
bool CopyCurrentEntry(int level, RecordKey* out);
// Whether the current leaf entry holds the key (never the sentinel); its
// pointer then.
bool CurrentEntryHolds(const RecordKey& key, int32_t* address);
// The pointers of the leaf entries `a` and `b` places after the current one
// in its block; -1 for one past the block's end.
void LeafPointersAhead(int a, int32_t* aOut, int b, int32_t* bOut);
int16_t WriteCurrentEntry(int level, const RecordKey& key);

// ---- Data file ----

int16_t CreateDataFiles(const std::string& datName, const std::string& infName);
int16_t OpenDataFiles(const std::string& datName, const std::string& infName);
int16_t CloseDataFiles();
void CollectDataRanges(std::vector<CommitRange>* ranges);
void DataCommitted();
int16_t DiscardDataChanges();
int32_t StoreRecordData(int16_t n, const method::GrowableArray* fields);
int16_t ReadRecordData(int32_t address, int16_t n, const method::GrowableArray* fields);
int32_t UpdateRecordData(int32_t address, int16_t n, const method::GrowableArray* fields);
int16_t DeleteRecordData(int32_t address);
// The block's bytes (through the cache); null when it cannot be read.
uint8_t* GetDataBlock(int32_t block);
int32_t DataBlockCount();
// Asks the processor for a cached record's first bytes ahead of its read:
// its slot, or (once the slot is there) its piece. Changes nothing.
void PrefetchRecordData(int32_t address, bool piece);
int16_t UsedSize(int32_t block);

// ---- Operation scope: all or nothing ----

void BeginDataChange();
void EndDataChange(bool keep);

void BeginStoreChange();
void EndStoreChange(bool keep);
void TrimStoreCaches();

// ---- Check ----

int16_t CheckDataFile();
int16_t CheckIndexTree();

}  // namespace dictionary::detail

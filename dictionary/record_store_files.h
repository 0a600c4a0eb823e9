// The block-file layer under the record store's index and data caches: one
// open file of 1,024-byte blocks whose changed blocks stay in memory until a
// commit, and the commit itself, which brings the index, the data and the
// free-space table from one committed state to the next through a journal.
//
// Between commits nothing is written to the store's files, so a crash at any
// moment leaves the last commit. A commit writes every changed byte range of
// the three files into the journal (B + ".jnl") with a hash of the bytes it
// replaces, commits the journal to the disk, writes the ranges into the
// files, commits them, and wipes the journal's mark (the file is reused,
// never cut, so its commit does not change its size). An open that finds a whole
// journal whose ranges each hold either their old or their new bytes writes
// it again (a crash cut the commit short) before anything else is read; a
// torn journal is dropped (the files were not touched yet), and one that
// does not match the files is never applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win_types.h"

namespace dictionary {

using win::HFILE;
using win::HFILE_ERROR;
using win::LONG;

constexpr int32_t kStoreBlockSize = 1024;

// One block held in memory: its bytes, whether they differ from the last
// commit, and the committed bytes a change replaced (for a failed commit and
// for the journal's match test).
struct StorePage {
  uint8_t bytes[kStoreBlockSize];
  bool dirty = false;
  uint64_t lastUse = 0;
  // The level the index last checked these bytes for (-1: unchecked); a
  // change clears it.
  int8_t checkedLevel = -1;
  // For an index block checked for a level: the offsets of its entries, so
  // a search halves them instead of walking every one. Held in the page, as
  // a search touches them with the block (an entry is at least 6 bytes).
  int16_t entryCount = 0;
  int16_t entries[kStoreBlockSize / 6];
  std::unique_ptr<uint8_t[]> committed;  // set while dirty, for pages in the file
};

// One byte range of a commit: file 0 the index, 1 the data, 2 the table.
struct CommitRange {
  uint8_t file;
  int32_t offset;
  std::vector<uint8_t> bytes;      // the new bytes
  std::vector<uint8_t> committed;  // the bytes it replaces inside the old end
};

class StoreBlockFile {
 public:
  StoreBlockFile() = default;
  StoreBlockFile(const StoreBlockFile&) = delete;
  StoreBlockFile& operator=(const StoreBlockFile&) = delete;
  ~StoreBlockFile();

  // Opens an existing file for reading and writing; false when it cannot.
  bool Open(const std::string& name);
  // Drops every page and closes the file; false when the close fails.
  bool Close();
  bool IsOpen() const { return file_ != HFILE_ERROR; }
  HFILE handle() const { return file_; }
  const std::string& name() const { return name_; }
  // Bytes of blocks at the last commit, and with the blocks added since;
  // the file itself may be longer (a crash of an unsafe writer leaves a
  // tail), which FileLength tells.
  int64_t CommittedSize() const { return committedSize_; }
  int64_t Size() const { return size_; }
  int64_t FileLength() const { return fileLength_; }
  // Takes only the first `bytes` of the file as blocks (at most its length).
  void SetCommittedSize(int64_t bytes);

  // The block at the offset (a multiple of 1,024 below Size()); null when it
  // lies outside or cannot be read in full. Pages stay valid until Trim.
  StorePage* Load(int32_t offset);
  // The page if it is in memory, without reading or counting a use.
  const StorePage* Cached(int32_t offset) const {
    return offset >= 0 && offset % kStoreBlockSize == 0 ? Find(offset) : nullptr;
  }
  // Called before a loaded page's bytes change.
  void Touch(StorePage* page, int32_t offset);
  // A new zero block at Size(), already marked changed.
  StorePage* Append();
  // Drops least recently used unchanged pages down to `keep`; callers hold
  // no page pointer across it.
  void Trim(size_t keep);
  // Back to the last commit: changed and added pages go.
  void DiscardChanges();
  // The changed pages in offset order.
  std::vector<std::pair<int32_t, StorePage*>> ChangedPages() const;
  // A changed page as a commit range of file `id`, with the bytes it
  // replaces inside the file.
  CommitRange RangeOf(uint8_t id, int32_t offset, const StorePage& page) const;
  // After a successful commit every page is clean and the file holds Size().
  void MarkCommitted();

  // Undo of one store operation, so a failure part-way changes nothing:
  // BeginChange starts recording, RollBackChange restores what was touched
  // or added since, EndChange forgets it.
  void BeginChange();
  void RollBackChange();
  void EndChange();

 private:
  struct Undo {
    int32_t offset;
    bool added;
    bool wasDirty;
    std::unique_ptr<uint8_t[]> bytes;
    std::unique_ptr<uint8_t[]> committed;
  };
  HFILE file_ = HFILE_ERROR;
  std::string name_;
  int64_t committedSize_ = 0;
  int64_t size_ = 0;
  int64_t fileLength_ = 0;
  uint64_t clock_ = 0;
  // Pages by block number: a file holds at most 32,767 blocks in use, so a
  // table finds a page with one index where a hash would miss the cache.
  std::vector<std::unique_ptr<StorePage>> pages_;
  size_t pageCount_ = 0;
  // Blocks marked changed since the last commit (some may have been put
  // back or dropped since, and one may be listed twice): a commit visits
  // only these, not every page held.
  std::vector<int32_t> dirty_;
  // The page found last: walks ask for the same block many times in a row.
  int32_t lastOffset_ = -1;
  StorePage* lastPage_ = nullptr;
  StorePage* Find(int32_t offset) const;
  void Put(int32_t offset, std::unique_ptr<StorePage> page);
  void Drop(int32_t offset);
  bool recording_ = false;
  std::vector<Undo> undo_;
  std::unordered_map<int32_t, bool> undone_;  // pages recorded in undo_
};

// The three files of a commit and its journal, by handle and name.
struct CommitFiles {
  HFILE files[3];
  int64_t sizesBefore[3];
  int64_t sizesAfter[3];
  std::string journalName;
};

// Writes the ranges as one atomic commit. 1 on success; 0 when a write or
// commit failed, with the files put back to their state before (as far as
// the disk lets them be written).
int16_t CommitStoreRanges(const CommitFiles& files, const std::vector<CommitRange>& ranges,
                          HFILE* journal);
// At open, before anything is read: applies or drops what a crash left in
// the journal. 1 when the files are consistent (also when there was no
// journal); 0 when the journal's changes could not be applied.
int16_t RecoverStoreFiles(const std::string names[3], const std::string& journalName);
// Closes and deletes the journal after a clean close.
void RemoveStoreJournal(HFILE* journal, const std::string& journalName);

// Reads n bytes at the offset; the bytes read, -1 on an error.
int32_t ReadStoreBytes(HFILE file, int64_t offset, void* buffer, int32_t n);
// Writes n bytes at the offset; false unless all were written.
bool WriteStoreBytes(HFILE file, int64_t offset, const void* buffer, int32_t n);
// Commits a file to the disk (nothing when durability is off).
bool SyncStoreFile(HFILE file);
// Commits several files side by side (nothing when durability is off).
bool SyncStoreFiles(const HFILE* files, int count);

// Unchanged blocks kept in memory per file between operations.
uint32_t StoreCacheBlocks();

// The journal's 64-bit checksum.
uint64_t HashStoreBytes(const void* data, size_t n, uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace dictionary

#include "dictionary/record_store_files.h"

#include <signal.h>

#include <algorithm>
#include <cstring>

#include "dictionary/record_store_testing.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/file_sync.h"
#include "platform/kernel/kernel.h"

namespace dictionary {
namespace {

struct IoSettings {
  bool faultSet = false;
  StoreIoFault fault{};
  uint32_t count = 0;
  bool durable = true;
  // A file holds at most 32,767 blocks, so this keeps a whole store
  // (64 MB at most) once read; the dictionary's stores are far smaller.
  uint32_t cacheBlocks = 32768;
};

IoSettings& Io() {
  static IoSettings settings;
  return settings;
}

// Counts one write or commit; true when this one is the injected fault.
bool FaultHere(uint32_t* bytes) {
  IoSettings& io = Io();
  uint32_t index = io.count++;
  if (!io.faultSet || index != io.fault.at) return false;
  if (bytes) *bytes = std::min(*bytes, io.fault.bytes);
  return true;
}

void CrashIfAsked() {
  if (Io().faultSet && Io().fault.crash) raise(SIGKILL);
}

bool Seek(HFILE file, int64_t offset) {
  if (offset < 0 || offset > 0x7FFFFFFF) return false;
  return win::_llseek(file, static_cast<LONG>(offset), 0) == offset;
}

// Cuts a file to a length (a write of nothing cuts at the position).
bool CutTo(HFILE file, int64_t length) {
  uint32_t none = 0;
  if (FaultHere(&none)) {
    CrashIfAsked();
    return false;
  }
  return Seek(file, length) && win::_hwrite(file, "", 0) == 0;
}

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t GetU64(const uint8_t* p) {
  return static_cast<uint64_t>(GetU32(p)) | static_cast<uint64_t>(GetU32(p + 4)) << 32;
}

// The journal:
//   "QVSJ", uint32 range count, uint32 total length with the checksum,
//   int64 sizes before of the three files, int64 sizes after;
//   per range: uint8 file, uint32 offset, uint32 length, uint32 length of
//   the old bytes (those inside the old end), the new bytes, the old bytes;
//   uint64 hash of everything before it. Bytes after the hash (what is left
//   of a longer journal before it) are not part of it, and a journal whose
//   mark is wiped is finished.
// The old bytes let an open tell the files the journal was made for, even
// when a crash cut a write of the commit short: every byte must be old or
// new.
constexpr char kJournalMagic[4] = {'Q', 'V', 'S', 'J'};
constexpr size_t kJournalHead = 12 + 6 * 8;
constexpr size_t kRangeHead = 1 + 4 + 4 + 4;

// Into `out`, whose room is kept from one commit to the next: a commit's
// journal is megabytes, and fresh memory for it each time costs more than
// filling it.
void BuildJournal(const CommitFiles& files, const std::vector<CommitRange>& ranges,
                  std::vector<uint8_t>& out) {
  size_t size = kJournalHead + 8;
  for (const CommitRange& r : ranges) size += kRangeHead + r.bytes.size() + r.committed.size();
  out.resize(size);
  uint8_t* p = out.data();
  auto put = [&p](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
  };
  auto copy = [&p](const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    p += bytes.size();
  };
  std::memcpy(p, kJournalMagic, 4);
  p += 4;
  put(ranges.size(), 4);
  put(size, 4);  // the total, the checksum included
  for (int64_t s : files.sizesBefore) put(static_cast<uint64_t>(s), 8);
  for (int64_t s : files.sizesAfter) put(static_cast<uint64_t>(s), 8);
  for (const CommitRange& r : ranges) {
    *p++ = r.file;
    put(static_cast<uint32_t>(r.offset), 4);
    put(r.bytes.size(), 4);
    put(r.committed.size(), 4);
    copy(r.bytes);
    copy(r.committed);
  }
  put(HashStoreBytes(out.data(), size - 8), 8);
}

struct JournalRange {
  uint8_t file;
  uint32_t offset;
  uint32_t length;
  uint32_t oldLength;
  const uint8_t* bytes;
  const uint8_t* old;
};

// The ranges of a whole journal; false for a torn or foreign one.
bool ParseJournal(const std::vector<uint8_t>& j, int64_t before[3], int64_t after[3],
                  std::vector<JournalRange>* ranges) {
  if (j.size() < kJournalHead + 8 || std::memcmp(j.data(), kJournalMagic, 4) != 0) return false;
  uint32_t count = GetU32(j.data() + 4);
  uint32_t total = GetU32(j.data() + 8);
  // The file may go on past the journal: it is written over the one before
  // without being cut, so that its commit need not change the file's size.
  if (total < kJournalHead + 8 || total > j.size()) return false;
  if (GetU64(j.data() + total - 8) != HashStoreBytes(j.data(), total - 8)) return false;
  for (int i = 0; i < 3; ++i) {
    before[i] = static_cast<int64_t>(GetU64(j.data() + 12 + 8 * i));
    after[i] = static_cast<int64_t>(GetU64(j.data() + 36 + 8 * i));
    if (before[i] < 0 || after[i] < before[i] || after[i] > 0x7FFFFFFF) return false;
  }
  size_t at = kJournalHead;
  for (uint32_t i = 0; i < count; ++i) {
    if (total - 8 - at < kRangeHead) return false;
    JournalRange r{j[at], GetU32(j.data() + at + 1), GetU32(j.data() + at + 5),
                   GetU32(j.data() + at + 9), nullptr, nullptr};
    at += kRangeHead;
    if (r.file > 2 || r.oldLength > r.length || r.length > total - 8 - at ||
        r.oldLength > total - 8 - at - r.length ||
        static_cast<int64_t>(r.offset) + r.length > after[r.file] ||
        (r.oldLength > 0 && static_cast<int64_t>(r.offset) + r.oldLength > before[r.file])) {
      return false;
    }
    r.bytes = j.data() + at;
    r.old = r.bytes + r.length;
    at += r.length + r.oldLength;
    ranges->push_back(r);
  }
  return at == total - 8;
}

bool WriteRanges(const HFILE files[3], const std::vector<JournalRange>& ranges) {
  for (const JournalRange& r : ranges) {
    if (!WriteStoreBytes(files[r.file], r.offset, r.bytes, static_cast<int32_t>(r.length))) {
      return false;
    }
  }
  return true;
}

bool ReadWhole(const std::string& name, std::vector<uint8_t>* out) {
  HFILE f = win::_lopen(name.c_str(), win::READ);
  if (f == HFILE_ERROR) return false;
  LONG end = win::_llseek(f, 0, 2);
  bool ok = end >= 0 && win::_llseek(f, 0, 0) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(end));
    ok = end == 0 || win::_hread(f, out->data(), end) == end;
  }
  win::_lclose(f);
  return ok;
}

void DeleteJournal(const std::string& name) {
  win::DeleteFile(name.c_str());
  win::SyncFolderOf(win::HostPathOf(name.c_str()));
}

}  // namespace

// ---- Switches ----

void SetStoreIoFault(const StoreIoFault* fault) {
  Io().faultSet = fault != nullptr;
  if (fault) Io().fault = *fault;
  Io().count = 0;
}
uint32_t CountStoreIo() { return Io().count; }
void ResetStoreIoCount() { Io().count = 0; }
void SetStoreDurability(bool on) { Io().durable = on; }
void SetStoreCacheBlocks(uint32_t blocks) { Io().cacheBlocks = std::max<uint32_t>(blocks, 8); }
uint32_t StoreCacheBlocks() { return Io().cacheBlocks; }

// ---- Raw input and output ----

uint64_t HashStoreBytes(const void* data, size_t n, uint64_t seed) {
  // FNV-1a over 8-byte words (little-endian), then the tail byte by byte:
  // a checksum of the journal, not a defence against a forger.
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = seed;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word |= static_cast<uint64_t>(p[i + b]) << (8 * b);
    h ^= word;
    h *= 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

int32_t ReadStoreBytes(HFILE file, int64_t offset, void* buffer, int32_t n) {
  if (!Seek(file, offset)) return -1;
  return win::_hread(file, buffer, n);
}

bool WriteStoreBytes(HFILE file, int64_t offset, const void* buffer, int32_t n) {
  uint32_t allowed = static_cast<uint32_t>(n);
  bool fault = FaultHere(&allowed);
  if (!Seek(file, offset)) return false;
  if (fault) {
    // A full disk or a crash in the middle of the write: part of it lands.
    if (allowed > 0) win::_hwrite(file, buffer, static_cast<LONG>(allowed));
    CrashIfAsked();
    return false;
  }
  return win::_hwrite(file, buffer, n) == n;
}

bool SyncStoreFile(HFILE file) { return SyncStoreFiles(&file, 1); }

bool SyncStoreFiles(const HFILE* files, int count) {
  if (!Io().durable) return true;
  // Each commit counts as one step, in order, as if they came one by one.
  for (int i = 0; i < count; ++i) {
    if (FaultHere(nullptr)) {
      CrashIfAsked();
      return false;
    }
  }
  return count == 1 ? win::SyncFile(files[0]) == 0 : win::SyncFiles(files, count) == 0;
}

// ---- Block files ----

StoreBlockFile::~StoreBlockFile() { Close(); }

bool StoreBlockFile::Open(const std::string& name) {
  Close();
  HFILE f = win::_lopen(name.c_str(), win::READ_WRITE);
  if (f == HFILE_ERROR) return false;
  LONG end = win::_llseek(f, 0, 2);
  if (end < 0) {
    win::_lclose(f);
    return false;
  }
  file_ = f;
  name_ = name;
  committedSize_ = size_ = fileLength_ = end;
  return true;
}

void StoreBlockFile::SetCommittedSize(int64_t bytes) {
  committedSize_ = size_ = std::min(bytes, fileLength_);
}

StorePage* StoreBlockFile::Find(int32_t offset) const {
  size_t i = static_cast<size_t>(offset / kStoreBlockSize);
  return i < pages_.size() ? pages_[i].get() : nullptr;
}

void StoreBlockFile::Put(int32_t offset, std::unique_ptr<StorePage> page) {
  size_t i = static_cast<size_t>(offset / kStoreBlockSize);
  if (i >= pages_.size()) pages_.resize(std::max(i + 1, pages_.size() * 2));
  if (!pages_[i]) ++pageCount_;
  pages_[i] = std::move(page);
}

void StoreBlockFile::Drop(int32_t offset) {
  size_t i = static_cast<size_t>(offset / kStoreBlockSize);
  if (i < pages_.size() && pages_[i]) {
    pages_[i].reset();
    --pageCount_;
  }
}

bool StoreBlockFile::Close() {
  lastOffset_ = -1;
  pages_.clear();
  pageCount_ = 0;
  dirty_.clear();
  undo_.clear();
  undone_.clear();
  recording_ = false;
  if (file_ == HFILE_ERROR) return true;
  HFILE f = file_;
  file_ = HFILE_ERROR;
  return win::_lclose(f) == 0;
}

StorePage* StoreBlockFile::Load(int32_t offset) {
  if (offset < 0 || offset % kStoreBlockSize != 0 || offset + kStoreBlockSize > size_) {
    return nullptr;
  }
  if (offset == lastOffset_) {
    lastPage_->lastUse = ++clock_;
    return lastPage_;
  }
  if (StorePage* found = Find(offset)) {
    found->lastUse = ++clock_;
    lastOffset_ = offset;
    lastPage_ = found;
    return found;
  }
  auto page = std::make_unique<StorePage>();
  // Every block inside the size was committed (added ones are in memory), so
  // a short read is damage or an I/O error, never a block to make up.
  if (ReadStoreBytes(file_, offset, page->bytes, kStoreBlockSize) != kStoreBlockSize) {
    return nullptr;
  }
  page->lastUse = ++clock_;
  StorePage* p = page.get();
  Put(offset, std::move(page));
  lastOffset_ = offset;
  lastPage_ = p;
  return p;
}

void StoreBlockFile::Touch(StorePage* page, int32_t offset) {
  page->checkedLevel = -1;
  if (recording_ && !undone_.count(offset)) {
    Undo u{offset, false, page->dirty, std::make_unique<uint8_t[]>(kStoreBlockSize), nullptr};
    std::memcpy(u.bytes.get(), page->bytes, kStoreBlockSize);
    undo_.push_back(std::move(u));
    undone_[offset] = true;
  }
  if (!page->dirty) {
    page->dirty = true;
    dirty_.push_back(offset);
    if (offset + kStoreBlockSize <= fileLength_) {
      page->committed = std::make_unique<uint8_t[]>(kStoreBlockSize);
      std::memcpy(page->committed.get(), page->bytes, kStoreBlockSize);
    }
  }
}

StorePage* StoreBlockFile::Append() {
  int32_t offset = static_cast<int32_t>(size_);
  lastOffset_ = -1;
  auto page = std::make_unique<StorePage>();
  std::memset(page->bytes, 0, kStoreBlockSize);
  page->dirty = true;
  page->lastUse = ++clock_;
  if (offset < fileLength_ && file_ != HFILE_ERROR) {
    // A tail past the blocks in use: the commit replaces these bytes.
    page->committed = std::make_unique<uint8_t[]>(kStoreBlockSize);
    std::memset(page->committed.get(), 0, kStoreBlockSize);
    ReadStoreBytes(file_, offset, page->committed.get(), kStoreBlockSize);
  }
  StorePage* p = page.get();
  Put(offset, std::move(page));
  dirty_.push_back(offset);
  size_ += kStoreBlockSize;
  if (recording_) {
    undo_.push_back(Undo{offset, true, false, nullptr, nullptr});
    undone_[offset] = true;
  }
  return p;
}

void StoreBlockFile::Trim(size_t keep) {
  if (pageCount_ <= keep) return;
  size_t clean = 0;
  for (auto& page : pages_) clean += page && !page->dirty ? 1 : 0;
  if (clean <= keep) return;
  // Down to three quarters, so the sort is paid once per many operations.
  std::vector<std::pair<uint64_t, int32_t>> ages;
  ages.reserve(clean);
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] && !pages_[i]->dirty) {
      ages.emplace_back(pages_[i]->lastUse, static_cast<int32_t>(i) * kStoreBlockSize);
    }
  }
  size_t drop = clean - keep * 3 / 4;
  lastOffset_ = -1;
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop - 1), ages.end());
  for (size_t i = 0; i < drop; ++i) Drop(ages[i].second);
}

void StoreBlockFile::DiscardChanges() {
  lastOffset_ = -1;
  for (int32_t offset : dirty_) {
    StorePage* page = Find(offset);
    if (page && page->dirty) Drop(offset);
  }
  dirty_.clear();
  size_ = committedSize_;
  undo_.clear();
  undone_.clear();
}

std::vector<std::pair<int32_t, StorePage*>> StoreBlockFile::ChangedPages() const {
  std::vector<int32_t> offsets = dirty_;
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  std::vector<std::pair<int32_t, StorePage*>> out;
  out.reserve(offsets.size());
  for (int32_t offset : offsets) {
    StorePage* page = Find(offset);
    if (page && page->dirty) out.emplace_back(offset, page);
  }
  return out;
}

CommitRange StoreBlockFile::RangeOf(uint8_t id, int32_t offset, const StorePage& page) const {
  CommitRange r{id, offset, std::vector<uint8_t>(page.bytes, page.bytes + kStoreBlockSize), {}};
  if (page.committed && offset < fileLength_) {
    size_t n = static_cast<size_t>(std::min<int64_t>(kStoreBlockSize, fileLength_ - offset));
    r.committed.assign(page.committed.get(), page.committed.get() + n);
  }
  return r;
}

void StoreBlockFile::MarkCommitted() {
  for (int32_t offset : dirty_) {
    if (StorePage* page = Find(offset)) {
      page->dirty = false;
      page->committed.reset();
    }
  }
  dirty_.clear();
  committedSize_ = size_;
  fileLength_ = std::max(fileLength_, size_);
}

void StoreBlockFile::BeginChange() {
  undo_.clear();
  undone_.clear();
  recording_ = true;
}

void StoreBlockFile::RollBackChange() {
  lastOffset_ = -1;
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
    if (it->added) {
      Drop(it->offset);
      size_ -= kStoreBlockSize;
      continue;
    }
    StorePage* page = Find(it->offset);
    if (!page) continue;
    std::memcpy(page->bytes, it->bytes.get(), kStoreBlockSize);
    page->checkedLevel = -1;
    if (!it->wasDirty) {
      page->dirty = false;
      page->committed.reset();
    }
  }
  EndChange();
}

void StoreBlockFile::EndChange() {
  undo_.clear();
  undone_.clear();
  recording_ = false;
}

// ---- Commit ----

int16_t CommitStoreRanges(const CommitFiles& files, const std::vector<CommitRange>& ranges,
                          HFILE* journal) {
  if (ranges.empty()) return 1;
  static std::vector<uint8_t> j;
  struct Release {
    // An unusually large commit does not keep its room.
    ~Release() {
      if (j.capacity() > (size_t{16} << 20)) std::vector<uint8_t>().swap(j);
    }
  } release;
  BuildJournal(files, ranges, j);
  if (*journal == HFILE_ERROR) {
    *journal = win::_lcreat(files.journalName.c_str(), 0);
    if (*journal == HFILE_ERROR) return 0;
    win::SyncFolderOf(win::HostPathOf(files.journalName.c_str()));
  }
  // 1. The journal, whole and on the disk, before any byte of the files. It
  // is written over the last one and the file is not cut: a commit of a file
  // whose size stays is a data write alone, without one of the file system's
  // own records (half the time of one that also cuts or grows it).
  if (!WriteStoreBytes(*journal, 0, j.data(), static_cast<int32_t>(j.size())) ||
      !SyncStoreFile(*journal)) {
    CutTo(*journal, 0);
    return 0;
  }
  // 2. The files, then their commit.
  bool ok = true;
  bool written[3] = {false, false, false};
  for (const CommitRange& r : ranges) {
    if (!WriteStoreBytes(files.files[r.file], r.offset, r.bytes.data(),
                         static_cast<int32_t>(r.bytes.size()))) {
      ok = false;
      break;
    }
    written[r.file] = true;
  }
  // Committed together: they only need to be on the disk before the
  // journal's mark is wiped, in any order among themselves.
  HFILE changed[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (written[i]) changed[count++] = files.files[i];
  }
  if (ok && !SyncStoreFiles(changed, count)) ok = false;
  if (!ok) {
    // Put the old bytes back (they need no new room on the disk) and cut
    // off what grew; only then may the journal go, or the next open would
    // finish the commit that reported failure.
    bool back = true;
    for (const CommitRange& r : ranges) {
      if (!r.committed.empty() &&
          !WriteStoreBytes(files.files[r.file], r.offset, r.committed.data(),
                           static_cast<int32_t>(r.committed.size()))) {
        back = false;
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (!CutTo(files.files[i], files.sizesBefore[i]) || !SyncStoreFile(files.files[i])) {
        back = false;
      }
    }
    if (back && CutTo(*journal, 0)) SyncStoreFile(*journal);
    return 0;
  }
  // 3. Done: the journal's mark is wiped so that no open applies it again.
  // The wipe needs no commit of its own, since a journal that comes back
  // after a crash matches the files and is applied again.
  static const uint8_t kWiped[sizeof kJournalMagic] = {};
  WriteStoreBytes(*journal, 0, kWiped, sizeof kWiped);
  return 1;
}

int16_t RecoverStoreFiles(const std::string names[3], const std::string& journalName) {
  std::vector<uint8_t> j;
  if (win::GetFileAttributes(journalName.c_str()) < 0) return 1;
  if (!ReadWhole(journalName, &j)) return 0;
  int64_t before[3], after[3];
  std::vector<JournalRange> ranges;
  if (!ParseJournal(j, before, after, &ranges)) {
    // Torn while it was written: the files were not touched yet.
    DeleteJournal(journalName);
    return 1;
  }
  HFILE files[3] = {HFILE_ERROR, HFILE_ERROR, HFILE_ERROR};
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i) {
    files[i] = win::_lopen(names[i].c_str(), win::READ_WRITE);
    ok = files[i] != HFILE_ERROR;
  }
  // Every range must hold its old bytes or its new ones; anything else means
  // the journal belongs to other files, and it is dropped unapplied.
  bool matches = ok;
  for (int i = 0; i < 3 && matches; ++i) {
    LONG end = win::_llseek(files[i], 0, 2);
    matches = end >= before[i];
  }
  std::vector<uint8_t> current;
  for (const JournalRange& r : ranges) {
    if (!matches) break;
    if (r.oldLength == 0) continue;  // all past the old end
    current.resize(r.oldLength);
    if (ReadStoreBytes(files[r.file], r.offset, current.data(), static_cast<int32_t>(r.oldLength)) !=
        static_cast<int32_t>(r.oldLength)) {
      matches = false;
      break;
    }
    for (uint32_t i = 0; i < r.oldLength && matches; ++i) {
      matches = current[i] == r.old[i] || current[i] == r.bytes[i];
    }
  }
  int16_t result = 1;
  if (matches) {
    bool applied = WriteRanges(files, ranges);
    for (int i = 0; i < 3 && applied; ++i) applied = SyncStoreFile(files[i]);
    if (!applied) result = 0;
  }
  for (HFILE f : files) {
    if (f != HFILE_ERROR) win::_lclose(f);
  }
  if (result) DeleteJournal(journalName);
  return result;
}

void RemoveStoreJournal(HFILE* journal, const std::string& journalName) {
  if (*journal != HFILE_ERROR) {
    win::_lclose(*journal);
    *journal = HFILE_ERROR;
  }
  if (win::GetFileAttributes(journalName.c_str()) >= 0) DeleteJournal(journalName);
}

}  // namespace dictionary

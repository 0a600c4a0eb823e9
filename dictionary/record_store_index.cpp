// The index file B.idx: its header block, its 1,024-byte B-tree blocks, the
// free list of released blocks, and the checked reading of blocks.
//
// Header (block 0, little-endian): int16 num_lev (always 4), int16 num_bl
// (blocks in the file, block 0 included), int32 root_bl, int32 free_bl (-1
// when empty), then the 106 bytes of the creation key; the rest is zero.
// Block: int32 brec (its own offset), int16 bend (entry bytes in use), uint8
// lev (0 leaf .. 3 root, 255 free), uint8 modified (0 on disk), then entries
// {int32 pointer; int16 type; name with its zero; pad to even} from byte 8.
#include <algorithm>
#include <cstring>

#include "dictionary/record_store_internal.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"

namespace dictionary::detail {
namespace {


// The name's length at p, looking at most `room` bytes; -1 when no zero
// lies within them or within 100 bytes.
int NameLength(const uint8_t* p, int32_t room) {
  int32_t limit = std::min<int32_t>(room, kRecordNameSize);
  if (limit <= 0) return -1;
  // Names are short: a plain loop beats a library call per entry.
  for (int32_t i = 0; i < limit; ++i) {
    if (p[i] == 0) return i;
  }
  return -1;
}

void HeaderToBytes(const IndexHeader& h, uint8_t* out) {
  std::memset(out, 0, kStoreBlockSize);
  Put16(out, h.numLev);
  Put16(out + 2, h.numBl);
  Put32(out + 4, h.rootBl);
  Put32(out + 8, h.freeBl);
  std::memcpy(out + 12, h.key, sizeof h.key);
}

IndexHeader HeaderFromBytes(const uint8_t* in) {
  IndexHeader h;
  h.numLev = Get16(in);
  h.numBl = Get16(in + 2);
  h.rootBl = Get32(in + 4);
  h.freeBl = Get32(in + 8);
  std::memcpy(h.key, in + 12, sizeof h.key);
  return h;
}

bool SameHeader(const IndexHeader& a, const IndexHeader& b) {
  return a.numLev == b.numLev && a.numBl == b.numBl && a.rootBl == b.rootBl &&
         a.freeBl == b.freeBl && std::memcmp(a.key, b.key, sizeof a.key) == 0;
}

bool IsBlockOffset(int32_t offset, int16_t numBl) {
  return offset >= kStoreBlockSize && offset % kStoreBlockSize == 0 &&
         offset / kStoreBlockSize < numBl;
}

// A header the file can hold: four levels, a root and a free list inside
// num_bl blocks, and num_bl blocks present in the file (a longer file, as a
// crash of an unsafe writer leaves it, is accepted).
bool HeaderIsSound(const IndexHeader& h, int64_t fileLength) {
  return h.numLev == kLevels && h.numBl >= 2 &&
         static_cast<int64_t>(h.numBl) * kStoreBlockSize <= fileLength &&
         IsBlockOffset(h.rootBl, h.numBl) && (h.freeBl == -1 || IsBlockOffset(h.freeBl, h.numBl));
}

// The position on the first key; a damaged tree still opens (so that it
// can be checked), with the position at the root, where every operation
// that steps from it fails.
void PositionOnFirstKey() {
  if (GoFirstKey() == 0) return;
  for (PathLevel& level : Store().index.path) level = PathLevel{Store().index.header.rootBl, 0};
}

}  // namespace

// ---- Keys ----

int16_t CompareKeys(const RecordKey& a, const RecordKey& b) {
  if (a.type != b.type) return a.type > b.type ? 1 : -1;
  size_t n = std::strlen(b.name) + 1;
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a.name[i]), y = static_cast<unsigned char>(b.name[i]);
    if (x != y) return x > y ? 1 : -1;
    if (x == 0) break;
  }
  return 0;
}

int16_t KeySize(const RecordKey& key) {
  if (key.type == kSentinelTypeId) return 6;
  int16_t n = static_cast<int16_t>(6 + std::strlen(key.name) + 1);
  return static_cast<int16_t>((n + 1) & ~1);
}

RecordKey MakeKey(int16_t type, const char* name) {
  RecordKey k;
  k.type = type;
  if (name) {
    // Names are cut at 99 characters on this copy only.
    size_t n = strnlen(name, kRecordNameSize - 1);
    std::memcpy(k.name, name, n);
    k.name[n] = 0;
  }
  return k;
}

RecordKey SentinelKey() {
  RecordKey k;
  k.type = kSentinelTypeId;
  return k;
}

// ---- Blocks ----

int32_t BlockBrec(const IndexBlock& block) { return Get32(block.b); }
int16_t BlockBend(const IndexBlock& block) { return Get16(block.b + 4); }
void SetBlockBend(IndexBlock& block, int16_t bend) { Put16(block.b + 4, bend); }

RecordKey EntryAt(const IndexBlock& block, int32_t offset) {
  RecordKey k;
  const uint8_t* p = block.b + 8 + offset;
  k.address = Get32(p);
  k.type = Get16(p + 4);
  if (k.type != kSentinelTypeId) {
    int n = NameLength(p + 6, kEntryArea - offset - 6);
    if (n < 0) n = 0;
    std::memcpy(k.name, p + 6, static_cast<size_t>(n));
    k.name[n] = 0;
  }
  return k;
}

int32_t EntryPointer(const IndexBlock& block, int32_t offset) {
  return Get32(block.b + 8 + offset);
}

int16_t EntrySizeAt(const IndexBlock& block, int32_t offset) {
  const uint8_t* p = block.b + 8 + offset;
  if (Get16(p + 4) == kSentinelTypeId) return 6;
  int n = NameLength(p + 6, kEntryArea - offset - 6);
  if (n < 0) return 0;
  return static_cast<int16_t>((6 + n + 1 + 1) & ~1);
}

int16_t WriteEntry(uint8_t* p, const RecordKey& key) {
  int16_t size = KeySize(key);
  Put32(p, key.address);
  Put16(p + 4, key.type);
  if (size > 6) {
    std::memset(p + 6, 0, static_cast<size_t>(size - 6));
    std::memcpy(p + 6, key.name, std::strlen(key.name));
  }
  return size;
}

bool IndexBlockIsSound(const IndexBlock& block, int level, StorePage* page) {
  int32_t bend = BlockBend(block);
  if (bend <= 0 || bend > kEntryArea) return false;
  int16_t numBl = Store().index.header.numBl;
  int32_t o = 0;
  int16_t count = 0;
  while (o < bend) {
    if (page) {
      if (count >= static_cast<int16_t>(sizeof page->entries / sizeof page->entries[0])) return false;
      page->entries[count++] = static_cast<int16_t>(o);
    }
    if (bend - o < 6) return false;
    int16_t size = EntrySizeAt(block, o);
    if (size == 0 || o + size > bend) return false;
    if (level > 0 && !IsBlockOffset(EntryPointer(block, o), numBl)) return false;
    o += size;
  }
  if (page) page->entryCount = count;
  return true;
}

// ---- The file ----

int16_t CreateIndex(const std::string& name) {
  // The new index is written beside its final name and renamed into place,
  // so a crash during creation leaves no half index.
  std::string temp = name + "~";
  HFILE f = win::_lcreat(temp.c_str(), 0);
  if (f == HFILE_ERROR) return -1;
  uint8_t bytes[5 * kStoreBlockSize] = {};
  IndexHeader h;
  RecordKey sentinel = SentinelKey();
  sentinel.address = -1;
  WriteEntry(h.key, sentinel);
  HeaderToBytes(h, bytes);
  for (int level = 0; level < kLevels; ++level) {
    uint8_t* block = bytes + kStoreBlockSize * (level + 1);
    Put32(block, kStoreBlockSize * (level + 1));
    Put16(block + 4, 6);
    block[6] = static_cast<uint8_t>(level);
    WriteEntry(block + 8, sentinel);
    sentinel.address = kStoreBlockSize * (level + 1);
  }
  bool ok = WriteStoreBytes(f, 0, bytes, sizeof bytes) && SyncStoreFile(f);
  ok = win::_lclose(f) == 0 && ok;
  if (ok) ok = win::RenameFile(temp.c_str(), name.c_str()) == 0;
  if (!ok) {
    win::DeleteFile(temp.c_str());
    return -1;
  }
  return 0;
}

int16_t OpenIndex(const std::string& name) {
  IndexState& x = Store().index;
  if (!x.file.Open(name)) return -1;
  uint8_t head[kIndexHeaderSize];
  if (ReadStoreBytes(x.file.handle(), 0, head, kIndexHeaderSize) != kIndexHeaderSize) {
    x.file.Close();
    return -1;
  }
  x.header = x.committedHeader = HeaderFromBytes(head);
  if (!HeaderIsSound(x.header, x.file.CommittedSize())) {
    x.file.Close();
    return -1;
  }
  x.file.SetCommittedSize(static_cast<int64_t>(x.header.numBl) * kStoreBlockSize);
  PositionOnFirstKey();
  return 0;
}

int16_t CloseIndex() {
  return Store().index.file.Close() ? 0 : -1;
}

void CollectIndexRanges(std::vector<CommitRange>* ranges) {
  IndexState& x = Store().index;
  if (!SameHeader(x.header, x.committedHeader)) {
    CommitRange r{0, 0, std::vector<uint8_t>(kStoreBlockSize), std::vector<uint8_t>(kStoreBlockSize)};
    HeaderToBytes(x.header, r.bytes.data());
    // Block 0 beyond the header is zero in every file we write; the old
    // bytes are what the file held.
    if (ReadStoreBytes(x.file.handle(), 0, r.committed.data(), kStoreBlockSize) !=
        kStoreBlockSize) {
      HeaderToBytes(x.committedHeader, r.committed.data());
    }
    ranges->push_back(std::move(r));
  }
  for (auto& [offset, page] : x.file.ChangedPages()) {
    CommitRange r = x.file.RangeOf(0, offset, *page);
    r.bytes[7] = 0;  // the modified byte is never written as set
    ranges->push_back(std::move(r));
  }
}

void IndexCommitted() {
  IndexState& x = Store().index;
  x.file.MarkCommitted();
  x.committedHeader = x.header;
}

int16_t DiscardIndexChanges() {
  IndexState& x = Store().index;
  x.file.DiscardChanges();
  uint8_t head[kIndexHeaderSize];
  if (ReadStoreBytes(x.file.handle(), 0, head, kIndexHeaderSize) != kIndexHeaderSize) return 0;
  x.header = x.committedHeader = HeaderFromBytes(head);
  if (!HeaderIsSound(x.header, x.file.CommittedSize())) return 0;
  PositionOnFirstKey();
  return 1;
}

bool ReadIndexBlockRaw(int32_t offset, IndexBlock* out) {
  StorePage* page = Store().index.file.Load(offset);
  if (!page) return false;
  std::memcpy(out->b, page->bytes, kStoreBlockSize);
  return true;
}

const IndexBlock* PeekIndexBlock(int level, int32_t offset, const StorePage** pageOut) {
  IndexState& x = Store().index;
  if (!IsBlockOffset(offset, x.header.numBl)) return nullptr;
  StorePage* page = x.file.Load(offset);
  if (!page) return nullptr;
  // A page holds one block's bytes; IndexBlock is those bytes.
  const auto* block = reinterpret_cast<const IndexBlock*>(page->bytes);
  // Checked once for a level until it changes; every later read still
  // checks that a child lies in the file.
  if (page->checkedLevel != level) {
    if (!IndexBlockIsSound(*block, level, page)) return nullptr;
    page->checkedLevel = static_cast<int8_t>(level);
  }
  if (pageOut) *pageOut = page;
  return block;
}

int16_t GetIndexBlock(int level, int32_t offset, IndexBlock* out) {
  const IndexBlock* block = PeekIndexBlock(level, offset);
  if (!block) return -1;
  std::memcpy(out->b, block->b, kStoreBlockSize);
  // The block is named by where it was read and the level it was asked
  // for, whatever its bytes say.
  Put32(out->b, offset);
  out->b[6] = static_cast<uint8_t>(level);
  out->b[7] = 0;
  return 0;
}

int16_t PutIndexBlock(IndexBlock& block) {
  IndexState& x = Store().index;
  int32_t offset = BlockBrec(block);
  StorePage* page = x.file.Load(offset);
  if (!page) return -1;
  x.file.Touch(page, offset);
  std::memcpy(page->bytes, block.b, kStoreBlockSize);
  page->bytes[7] = 1;
  Store().modified = 1;
  return 0;
}

int32_t AllocateIndexBlock() {
  IndexState& x = Store().index;
  if (x.header.freeBl == -1) {
    // Block numbers are 16-bit in the header.
    if (x.header.numBl >= kMaxIndexBlocks) return -1;
    int32_t offset = static_cast<int32_t>(x.file.Size());
    if (offset != static_cast<int32_t>(x.header.numBl) * kStoreBlockSize) {
      // A file longer than its header (a crash of an unsafe writer) keeps
      // its tail; the new block goes where the header says the file ends.
      return -1;
    }
    x.file.Append();
    x.header.numBl = static_cast<int16_t>(x.header.numBl + 1);
    Store().modified = 1;
    return offset;
  }
  int32_t offset = x.header.freeBl;
  StorePage* page = x.file.Load(offset);
  // Only a block that is marked free may be taken: a free list that loops
  // back onto a block in use ends here.
  if (!page || page->bytes[6] != 255) return -1;
  int32_t next = Get32(page->bytes);
  if (next != -1 && !IsBlockOffset(next, x.header.numBl)) return -1;
  x.file.Touch(page, offset);
  page->bytes[6] = 0;
  x.header.freeBl = next;
  Store().modified = 1;
  return offset;
}

int32_t NewIndexBlock(int level, IndexBlock* out) {
  int32_t offset = AllocateIndexBlock();
  if (offset < 0) return -1;
  std::memset(out->b, 0, kStoreBlockSize);
  Put32(out->b, offset);
  out->b[6] = static_cast<uint8_t>(level);
  return offset;
}

void ReleaseIndexBlock(int32_t offset) {
  IndexState& x = Store().index;
  StorePage* page = x.file.Load(offset);
  if (!page) return;
  x.file.Touch(page, offset);
  std::memset(page->bytes, 0, kStoreBlockSize);
  Put32(page->bytes, x.header.freeBl);
  page->bytes[6] = 255;
  x.header.freeBl = offset;
  Store().modified = 1;
}

}  // namespace dictionary::detail

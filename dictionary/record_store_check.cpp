// The store's consistency check: every data block with its slots, pieces
// and chunks, then the index tree with the record chains of its leaves and
// the free list, then the count of pieces against the index entries. Each
// problem goes to B.err with its message, the block's number and a dump of
// the block. The check changes nothing, and every walk is bounded, so a
// damaged store is reported, never followed without end.
#include <cstring>
#include <set>

#include "dictionary/record_store_internal.h"
#include "platform/kernel/file_paths.h"

namespace dictionary::detail {
namespace {

// Two walks share counters in the store state: CheckDataFile resets and fills usedSlots, then
// CheckIndexTree follows each leaf entry into the data blocks, counts chains and continuation
// pieces, and compares the totals, so the data pass has to run first. Problems go through
// ReportStoreError, which clears checkPassed and returns 0. A caller returns that 0 when it can't
// go on, or ignores it to look for more damage. A return of 1 from CheckDataFile therefore means
// only that the walk finished; the verdict is the checkPassed that CheckIndexTree returns.
const char* const kMessages[23] = {
    "Number of index entries does not match data entries",
    "Record pointer is invalid",
    "Wrong rec/end/level",
    "Entry is out of order or duplicate",
    "Inconsistent key on higher level",
    "End of block incorrect",
    "",
    "Wrong data in free block",
    "",
    "",
    "Invalid number of blocks",
    "Invalid block size",
    "Can't retreive the block",
    "Invalid number of records",
    "Invalid record offset",
    "Invalid block number",
    "Invalid offset number",
    "Missing record offset",
    "Odd record size",
    "Mismatch of record and its offset",
    "Size mismatch of record and its fields",
    "Mismatch of number of records and offsets",
    "Data in block inconsistent",
};

// Equal to kMaxPieces in record_store_data.cpp, the most pieces a record is written with. If only
// that one is raised, long but sound records are reported here.
constexpr int kMaxChainPieces = 64;


// An entry of a raw block, read only as far as the block goes: its size
// (0 when it does not fit) and the key.
int16_t RawEntry(const IndexBlock& block, int32_t o, RecordKey* key) {
  // The offset is a sum of sizes read from the block, so it is tested before the size at that
  // place is read.
  if (o < 0 || o + 6 > kEntryArea) return 0;
  int16_t size = EntrySizeAt(block, o);
  if (size == 0 || o + size > kEntryArea) return 0;
  *key = EntryAt(block, o);
  return size;
}

void DumpIndexBlock(std::FILE* out, int32_t block) {
  IndexBlock b;
  if (!ReadIndexBlockRaw(block * kStoreBlockSize, &b)) return;
  int32_t bend = BlockBend(b);
  std::fprintf(out, " lev %d ind %d bend %d brec %ld \n", static_cast<int8_t>(b.b[6]), -1, bend,
               static_cast<long>(BlockBrec(b)));
  RecordKey key;
  for (int32_t o = 0; o < bend;) {
    int16_t size = RawEntry(b, o, &key);
    // A size of 0 would leave the offset where it is and print the same entry forever.
    if (size == 0) break;
    if (key.type == kSentinelTypeId) {
      std::fprintf(out, "%d %d %ld ", size, key.type, static_cast<long>(key.address));
    } else {
      std::fprintf(out, "%d %d %s %ld ", size, key.type, key.name, static_cast<long>(key.address));
    }
    o += size;
  }
  std::fprintf(out, "\n");
}

void DumpDataBlock(std::FILE* out, int32_t block) {
  const uint8_t* p = GetDataBlock(block);
  if (!p) return;
  int32_t n = Get16(p);
  // Slot 511 takes bytes 1022 and 1023, the last of the block, so a damaged count can't lead the
  // loops past its end.
  int32_t slots = n < 0 ? 0 : n > 511 ? 511 : n;
  std::fprintf(out, "b_num %d num_rec %d rec_pos ", block, n);
  for (int32_t i = 1; i <= slots; ++i) std::fprintf(out, "%d ", Get16(p + 2 * i));
  std::fprintf(out, "\n");
  for (int32_t i = 1; i <= slots; ++i) {
    int32_t o = Get16(p + 2 * i);
    if (o == -1) continue;
    if (o < 0 || o + 2 > kStoreBlockSize) continue;
    int32_t s = Get16(p + o), a = s < 0 ? -s : s;
    std::fprintf(out, " rec_off %ld rec_sz %d ", static_cast<long>(block) * kStoreBlockSize + i, a);
    int32_t c = o + 2;
    // A negative size means the record goes on: a 4-byte link follows the size word and the chunks
    // start at 6 instead of 2.
    if (s < 0 && o + 6 <= kStoreBlockSize) {
      std::fprintf(out, " next_rec %ld ", static_cast<long>(Get32(p + o + 2)));
      c = o + 6;
    }
    int32_t end = o + a < kStoreBlockSize ? o + a : kStoreBlockSize;
    while (c + 2 <= end) {
      int32_t w = Get16(p + c), l = w < 0 ? -w : w;
      std::fprintf(out, "  at_sz %d", l);
      if (l == 0) break;
      // Chunks are padded to even: a length of 7 moves on by 8, a length of 8 by 8.
      c += (l + 1) & ~1;
    }
    std::fprintf(out, " \n");
  }
}

int16_t ReportStoreError(int code, int32_t block) {
  StoreState& s = Store();
  // Cleared before the file is opened, so the check still fails when the report can't be written.
  s.checkPassed = 0;
  // Opened at the first problem only, replacing an earlier report; later problems are added
  // through the same stream.
  if (!s.errStream) s.errStream = std::fopen(win::HostPathOf(s.errName.c_str()).c_str(), "w");
  if (!s.errStream) return 0;
  std::fprintf(s.errStream, "%s", kMessages[code]);
  // Callers pass -1 when the damaged address gives no block number to dump.
  if (block >= 0) {
    std::fprintf(s.errStream, " Block Number %d\n", block);
    // The code picks the dump: messages 0 to 9 concern the index file, 10 and up the data file. A
    // new message has to go in the matching half.
    if (code < 10) {
      DumpIndexBlock(s.errStream, block);
    } else {
      DumpDataBlock(s.errStream, block);
    }
  }
  std::fprintf(s.errStream, "\n");
  std::fflush(s.errStream);
  return 0;
}

// The chunks of a piece end exactly at its size (walked inside the block).
bool ChunksFit(const uint8_t* p, int32_t o, int32_t s) {
  int32_t a = s < 0 ? -s : s;
  // For a size of 12 at offset 12 the end is 24: a chunk of length 7 takes 14 to 22, an empty
  // field's chunk of length 2 takes 22 to 24, and the piece fits. A chunk that overshoots the end
  // fails the final comparison.
  int32_t end = o + a, c = o + (s < 0 ? 6 : 2);
  if (a == 0 || end > kStoreBlockSize) return false;
  while (c < end) {
    if (c + 2 > kStoreBlockSize) return false;
    int32_t w = Get16(p + c), l = w < 0 ? -w : w;
    if (l == 0) return false;
    c += (l + 1) & ~1;
  }
  return c == end;
}

int16_t CheckDataBlock(int32_t b) {
  StoreState& s = Store();
  const uint8_t* p = GetDataBlock(b);
  if (!p) return ReportStoreError(12, b);
  int32_t n = Get16(p), used = UsedSize(b);
  // Stops here because the slot table's extent, and with it the start of the pieces, depends on
  // this count.
  if (n < 5 || n > 256) return ReportStoreError(13, b);
  int32_t inUse = 0;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t o = Get16(p + 2 * i);
    if (o == -1) continue;
    if (o < 2 * n + 2 || o >= used) ReportStoreError(14, b);
    ++s.usedSlots;
    ++inUse;
  }
  int32_t pos = 2 * n + 2, pieces = 0;
  bool failed = false;
  while (pos < used) {
    // The position has to be even before the size word is read: with used at most 1,024, an even
    // position below it leaves room for both bytes.
    if (pos & 1) {
      ReportStoreError(18, b);
      failed = true;
      break;
    }
    bool held = false;
    for (int32_t i = 1; i <= n && !held; ++i) held = Get16(p + 2 * i) == pos;
    if (!held) {
      ReportStoreError(19, b);
      failed = true;
      break;
    }
    int32_t size = Get16(p + pos), a = size < 0 ? -size : size;
    if (!ChunksFit(p, pos, size)) ReportStoreError(20, b);
    ++pieces;
    if (a == 0) {
      // A piece of no size would hold the walk where it is.
      failed = true;
      break;
    }
    pos += a;
  }
  // Catches slots that the walk over the pieces can't see. Two slots that both hold offset 12 give
  // two slots in use for one piece.
  if (inUse != pieces) ReportStoreError(21, b);
  if (failed) ReportStoreError(22, b);
  // Damage inside the block has been reported but doesn't stop CheckDataFile from going on to the
  // next one.
  return 1;
}

int16_t CheckChain(int32_t address) {
  StoreState& s = Store();
  std::set<int32_t> seen;
  for (;;) {
    // Address 3077 is block 3, slot 5. A negative address gives a negative block, which the next
    // test refuses.
    int32_t block = address >> 10, slot = address & 1023;
    if (block < 0 || block >= DataBlockCount()) return ReportStoreError(15, block < 0 ? -1 : block);
    const uint8_t* p = GetDataBlock(block);
    if (!p) return ReportStoreError(12, block);
    int32_t n = Get16(p);
    // Slot 0 would be the count word itself, and a count over 511 would put the slot table past
    // the block.
    if (slot < 1 || slot > n || n > 511) return ReportStoreError(16, block);
    int32_t o = Get16(p + 2 * slot);
    if (o == -1) return ReportStoreError(17, block);
    if (o < 2 || o + 6 > kStoreBlockSize || (o & 1)) return ReportStoreError(14, block);
    int32_t size = Get16(p + o);
    if (size >= 0) return 1;
    ++s.continuationPieces;
    // A chain that comes back on itself or runs past a record's 64 pieces.
    if (!seen.insert(address).second || seen.size() > kMaxChainPieces) {
      return ReportStoreError(19, block);
    }
    address = Get32(p + o + 2);
  }
}

struct TreeCheck {
  std::set<int32_t> visited;
};

// Checks a block and, depth first, all below it. Its keys must lie above lower, which is null on
// the leftmost path, and its last key must equal upper, the parent's entry for it. The level falls
// by one at each step down and is 0 at the leaves.
int16_t CheckIndexBlock(TreeCheck& t, int32_t a, const RecordKey* lower, const RecordKey& upper,
                        int level) {
  StoreState& s = Store();
  int16_t numBl = s.index.header.numBl;
  if (a <= 0 || a / kStoreBlockSize >= numBl || a % kStoreBlockSize != 0) {
    return ReportStoreError(1, a < 0 ? -1 : a / kStoreBlockSize);
  }
  int32_t number = a / kStoreBlockSize;
  IndexBlock b;
  if (!ReadIndexBlockRaw(a, &b)) return ReportStoreError(1, number);
  // A block reached twice is a tree that is no tree.
  if (!t.visited.insert(a).second) return ReportStoreError(2, number);
  int32_t bend = BlockBend(b);
  // Reported without stopping, since RawEntry keeps the walk inside the block even when its end is
  // wrong.
  if (BlockBrec(b) != a || bend <= 0 || bend >= kStoreBlockSize ||
      static_cast<int8_t>(b.b[6]) != level) {
    ReportStoreError(2, number);
  }
  RecordKey bound, last, entry;
  bool haveBound = lower != nullptr, haveLast = false;
  if (lower) bound = *lower;
  int32_t o = 0;
  while (o < bend) {
    int16_t size = RawEntry(b, o, &entry);
    if (size == 0) break;
    // Keys must strictly rise, so an equal key is an error too.
    if (haveBound && CompareKeys(bound, entry) >= 0) ReportStoreError(3, number);
    if (entry.address != -1) {
      if (level > 0) {
        // The bound is still the previous entry here. With entries D and M, the block under M must
        // hold keys above D and end with M; moving the bound on first would make that range empty.
        if (!CheckIndexBlock(t, entry.address, haveBound ? &bound : nullptr, entry, level - 1)) {
          return 0;
        }
      } else if (CheckChain(entry.address)) {
        ++s.checkedLeaves;
      } else {
        return 0;
      }
    }
    bound = entry;
    haveBound = true;
    last = entry;
    haveLast = true;
    o += size;
  }
  // An end key is matched by its type alone, without comparing names.
  bool keyOk = haveLast && (upper.type == kSentinelTypeId ? last.type == kSentinelTypeId
                                                          : CompareKeys(upper, last) == 0);
  if (!keyOk) ReportStoreError(4, number);
  if (o != bend) ReportStoreError(5, number);
  return 1;
}

int16_t CheckFreeList() {
  StoreState& s = Store();
  int16_t numBl = s.index.header.numBl;
  std::set<int32_t> seen;
  // Free blocks are linked through the field that holds a tree block's own address, and -1 ends
  // the list.
  for (int32_t a = s.index.header.freeBl; a != -1;) {
    if (a <= 0 || a / kStoreBlockSize >= numBl || a % kStoreBlockSize != 0 ||
        !seen.insert(a).second) {
      // Also a list that comes back on itself.
      return ReportStoreError(1, a < 0 ? -1 : a / kStoreBlockSize);
    }
    IndexBlock b;
    if (!ReadIndexBlockRaw(a, &b)) return ReportStoreError(1, a / kStoreBlockSize);
    if (b.b[6] != 255 || BlockBend(b) != 0) ReportStoreError(7, a / kStoreBlockSize);
    a = BlockBrec(b);
  }
  return 1;
}

}  // namespace

int16_t CheckDataFile() {
  StoreState& s = Store();
  s.usedSlots = 0;
  s.continuationPieces = 0;
  int32_t count = DataBlockCount();
  if (count < 0) return ReportStoreError(10, 0);
  for (int32_t b = 0; b < count; ++b) {
    // Runs between blocks, when no pointer from GetDataBlock is in use.
    TrimStoreCaches();
    int16_t used = UsedSize(b);
    // CheckDataBlock reads up to this size, so a value outside the block ends the pass.
    if (used < 0 || used > kStoreBlockSize) return ReportStoreError(11, b);
    if (!CheckDataBlock(b)) return 0;
  }
  return 1;
}

int16_t CheckIndexTree() {
  StoreState& s = Store();
  s.checkedLeaves = 0;
  TreeCheck t;
  // The root has no lower bound and must end with the sentinel. With three levels it is checked as
  // level 2.
  if (!CheckIndexBlock(t, s.index.header.rootBl, nullptr, SentinelKey(), s.index.header.numLev - 1)) {
    return 0;
  }
  if (!CheckFreeList()) return 0;
  // A record of k pieces uses k slots, one leaf entry and k - 1 continuations. Records of 1, 1 and
  // 3 pieces give 5 slots, 3 leaves and 2 continuations, and 5 - 3 = 2; a piece that no entry
  // leads to breaks the balance.
  if (s.usedSlots - s.checkedLeaves != s.continuationPieces) ReportStoreError(0, 0);
  return s.checkPassed;
}

}  // namespace dictionary::detail

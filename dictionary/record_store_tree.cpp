// The index B-tree: key order, the current position (one block and entry
// offset per level), search, stepping, insertion with splits, and removal
// with separator replacement and merges. The tree always has four levels;
// every entry above the leaves names a child block and equals its greatest
// key, and the last block of every level ends with the sentinel key.
//
// Blocks come checked from GetIndexBlock (entries tile bend, names end,
// children lie in the file), so the walks here stay inside their blocks; a
// tree whose shape is wrong in other ways makes the operation fail.
#include <algorithm>
#include <cstring>

#include "dictionary/record_store_internal.h"

namespace dictionary::detail {
namespace {

constexpr int32_t kMergeThreshold = kEntryArea / 2;
constexpr int32_t kWorkSize = kEntryArea + 114;  // one block plus one largest key, padded

PathLevel* Path() { return Store().index.path; }

// Compares a key with the entry at an offset of a block, in place; when
// the key is greater (the search moves past the entry) also the entry's
// size, found while its name is read (0 for a name without its end).
int CompareKeyToEntry(const RecordKey& key, const IndexBlock& block, int32_t offset,
                      int32_t* size) {
  const uint8_t* p = block.b + 8 + offset;
  int16_t type = static_cast<int16_t>(p[4] | p[5] << 8);
  if (type == kSentinelTypeId) {
    *size = 6;
    return key.type == type ? 0 : key.type > type ? 1 : -1;
  }
  if (key.type < type) return -1;
  const uint8_t* name = p + 6;
  int32_t limit = std::min<int32_t>(kEntryArea - offset - 6, kRecordNameSize);
  int32_t i = 0;
  if (key.type == type) {
    for (; i < limit; ++i) {
      auto x = static_cast<unsigned char>(key.name[i]);
      if (x != name[i]) {
        if (x < name[i]) return -1;
        break;
      }
      if (x == 0) return 0;
    }
  }
  // The key is greater: the rest of the name gives the size.
  while (i < limit && name[i] != 0) ++i;
  *size = i < limit ? (6 + i + 1 + 1) & ~1 : 0;
  return 1;
}

int32_t LastEntryOffset(const IndexBlock& block) {
  int32_t bend = BlockBend(block), o = 0;
  for (;;) {
    int16_t size = EntrySizeAt(block, o);
    if (size <= 0 || o + size >= bend) return o;
    o += size;
  }
}

// The entry before the one at `offset`; -1 when it is the first (or the
// offset is no entry's start).
int32_t PreviousEntryOffset(const IndexBlock& block, int32_t offset) {
  int32_t o = 0;
  while (o < offset) {
    int16_t size = EntrySizeAt(block, o);
    if (size <= 0) return -1;
    if (o + size == offset) return o;
    o += size;
  }
  return -1;
}

int32_t NextEntryOffset(const IndexBlock& block, int32_t offset) {
  if (offset >= BlockBend(block)) return BlockBend(block);
  int16_t size = EntrySizeAt(block, offset);
  return size <= 0 ? BlockBend(block) : offset + size;
}

// Path of the levels `level` down to 0 onto the first entries under a block.
bool GoFirstFrom(int level, int32_t offset) {
  for (int l = level; l >= 0; --l) {
    const IndexBlock* block = PeekIndexBlock(l, offset);
    if (!block) return false;
    Path()[l] = PathLevel{offset, 0};
    offset = EntryPointer(*block, 0);
  }
  return true;
}

// One entry forward (or backward) at a level, moving up when the block
// ends (or begins) and onto the first (or last) entry of the block the upper
// level names; the new entry's pointer.
bool Step(int level, bool forward, int32_t* pointer) {
  if (level >= kLevels) return false;
  PathLevel& at = Path()[level];
  const IndexBlock* block = PeekIndexBlock(level, at.cb);
  if (!block) return false;
  int32_t o = forward ? NextEntryOffset(*block, at.co)
                      : at.co > 0 ? PreviousEntryOffset(*block, at.co) : -1;
  if (o < 0 || o >= BlockBend(*block)) {
    int32_t up;
    if (!Step(level + 1, forward, &up)) return false;
    block = PeekIndexBlock(level, up);
    if (!block) return false;
    at.cb = up;
    o = forward ? 0 : LastEntryOffset(*block);
  }
  at.co = static_cast<int16_t>(o);
  *pointer = EntryPointer(*block, o);
  return true;
}

bool StepForward(int level, int32_t* pointer) { return Step(level, true, pointer); }
bool StepBackward(int level, int32_t* pointer) { return Step(level, false, pointer); }

int16_t InsertAt(int level, const RecordKey& key);

// Splits a block that cannot take the key at the level's position: the new
// block gets the lower half, the old offset keeps the upper one, and the
// parent gains the new block's separator.
int16_t Split(int level, IndexBlock& block, const RecordKey& key) {
  if (level + 1 >= kLevels) return -1;  // the root is full
  PathLevel& at = Path()[level];
  // The entries of the full block with the key in place.
  uint8_t area[kWorkSize] = {};
  int32_t bend = BlockBend(block), co = at.co;
  int16_t size = KeySize(key);
  std::memcpy(area, block.b + 8, static_cast<size_t>(co));
  WriteEntry(area + co, key);
  std::memcpy(area + co + size, block.b + 8 + co, static_cast<size_t>(bend - co));
  int32_t wbend = bend + size;
  // The entry holding byte mid - 1 closes the lower half; it starts below
  // the middle, so a block's worth of the work area shows it whole.
  IndexBlock head;
  std::memcpy(head.b + 8, area, kEntryArea);
  int32_t mid = wbend / 2, t = 0;
  for (;;) {
    int32_t s = EntrySizeAt(head, t);
    if (s <= 0) return -1;
    if (t + s > mid - 1) break;
    t += s;
  }
  RecordKey separator = EntryAt(head, t);
  int32_t v = t + KeySize(separator);

  IndexBlock lower;
  int32_t lowerOffset = NewIndexBlock(level, &lower);
  if (lowerOffset < 0) return -1;
  separator.address = lowerOffset;
  if (InsertAt(level + 1, separator) != 0) {
    ReleaseIndexBlock(lowerOffset);
    return -1;
  }
  std::memset(block.b + 8, 0, kEntryArea);
  std::memcpy(block.b + 8, area + v, static_cast<size_t>(wbend - v));
  SetBlockBend(block, static_cast<int16_t>(wbend - v));
  block.b[6] = static_cast<uint8_t>(level);
  if (PutIndexBlock(block) != 0) return -1;
  std::memcpy(lower.b + 8, area, static_cast<size_t>(v));
  SetBlockBend(lower, static_cast<int16_t>(v));
  if (PutIndexBlock(lower) != 0) return -1;
  if (co < v) {
    at.cb = lowerOffset;
  } else {
    at.co = static_cast<int16_t>(co - v);
    int32_t back;
    if (!StepForward(level + 1, &back)) return -1;
  }
  return 0;
}

// The key into a block copy at the level's position, splitting it when
// the key does not fit.
int16_t InsertIntoBlock(int level, IndexBlock& block, const RecordKey& key) {
  int32_t bend = BlockBend(block), size = KeySize(key), co = Path()[level].co;
  if (bend + size > kEntryArea) return Split(level, block, key);
  uint8_t* p = block.b + 8 + co;
  std::memmove(p + size, p, static_cast<size_t>(bend - co));
  WriteEntry(p, key);
  SetBlockBend(block, static_cast<int16_t>(bend + size));
  return PutIndexBlock(block);
}

int16_t InsertAt(int level, const RecordKey& key) {
  if (level >= kLevels) return -1;
  PathLevel& at = Path()[level];
  IndexBlock block;
  if (GetIndexBlock(level, at.cb, &block) != 0) return -1;
  if (at.co > BlockBend(block)) return -1;
  return InsertIntoBlock(level, block, key);
}

// Removes the entry at the position from a block copy; its size.
int32_t CutEntry(IndexBlock& block, int32_t co) {
  int32_t bend = BlockBend(block), size = EntrySizeAt(block, co);
  uint8_t* p = block.b + 8 + co;
  std::memmove(p, p + size, static_cast<size_t>(bend - co - size));
  std::memset(block.b + 8 + bend - size, 0, static_cast<size_t>(size));
  SetBlockBend(block, static_cast<int16_t>(bend - size));
  return size;
}

int16_t RemoveAt(int level);

// Puts the key (with its pointer) in place of the entry at the level's
// position, keeping the parent's separator equal to the block's last key.
int16_t ReplaceSeparator(int level, const RecordKey& key) {
  if (level >= kLevels) return -1;
  PathLevel& at = Path()[level];
  IndexBlock block;
  if (GetIndexBlock(level, at.cb, &block) != 0 || at.co >= BlockBend(block)) return -1;
  if (at.co == LastEntryOffset(block) && level + 1 < kLevels) {
    RecordKey up = key;
    up.address = at.cb;
    if (ReplaceSeparator(level + 1, up) != 0) return -1;
  }
  CutEntry(block, at.co);
  return InsertIntoBlock(level, block, key);
}

// Puts the entries of `left` in front of those of `right`.
int16_t JoinInto(IndexBlock& right, const IndexBlock& left) {
  int32_t lb = BlockBend(left), rb = BlockBend(right);
  std::memmove(right.b + 8 + lb, right.b + 8, static_cast<size_t>(rb));
  std::memcpy(right.b + 8, left.b + 8, static_cast<size_t>(lb));
  SetBlockBend(right, static_cast<int16_t>(lb + rb));
  return PutIndexBlock(right);
}

// An under-full block joins its left sibling, else its right one, under the
// same parent block; the survivor is always the right block.
int16_t Merge(int level, IndexBlock& block) {
  if (level + 1 >= kLevels) return PutIndexBlock(block);
  PathLevel& at = Path()[level];
  PathLevel& up = Path()[level + 1];
  IndexBlock parent, sibling;
  if (GetIndexBlock(level + 1, up.cb, &parent) != 0) return -1;
  int32_t bend = BlockBend(block);
  int32_t lo = up.co > 0 ? PreviousEntryOffset(parent, up.co) : -1;
  if (lo >= 0) {
    int32_t leftOffset = EntryPointer(parent, lo);
    if (GetIndexBlock(level, leftOffset, &sibling) != 0) return -1;
    int32_t lb = BlockBend(sibling);
    if (lb + bend <= kEntryArea) {
      if (JoinInto(block, sibling) != 0) return -1;
      ReleaseIndexBlock(leftOffset);
      at.co = static_cast<int16_t>(at.co + lb);
      int32_t ignored;
      if (!StepBackward(level + 1, &ignored)) return -1;
      return RemoveAt(level + 1);
    }
  }
  int32_t ro = NextEntryOffset(parent, up.co);
  if (ro < BlockBend(parent)) {
    int32_t rightOffset = EntryPointer(parent, ro);
    if (GetIndexBlock(level, rightOffset, &sibling) != 0) return -1;
    int32_t rb = BlockBend(sibling);
    if (rb + bend <= kEntryArea) {
      if (JoinInto(sibling, block) != 0) return -1;
      int32_t gone = at.cb;
      at.cb = rightOffset;
      ReleaseIndexBlock(gone);
      return RemoveAt(level + 1);
    }
  }
  return PutIndexBlock(block);
}

int16_t RemoveAt(int level) {
  if (level >= kLevels) return -1;
  PathLevel& at = Path()[level];
  IndexBlock block;
  if (GetIndexBlock(level, at.cb, &block) != 0 || at.co >= BlockBend(block)) return -1;
  CutEntry(block, at.co);
  if (BlockBend(block) == 0) {
    if (level + 1 >= kLevels) return -1;
    ReleaseIndexBlock(at.cb);
    int16_t r = RemoveAt(level + 1);
    if (r != 0) return r;
    RecordKey next;
    if (!CopyCurrentEntry(level + 1, &next) || !GoFirstFrom(level, next.address)) return -1;
    return 0;
  }
  if (at.co >= BlockBend(block) && level + 1 < kLevels) {
    RecordKey last = EntryAt(block, LastEntryOffset(block));
    last.address = at.cb;
    if (ReplaceSeparator(level + 1, last) != 0) return -1;
  }
  int16_t r = BlockBend(block) < kMergeThreshold ? Merge(level, block) : PutIndexBlock(block);
  if (r != 0) return r;
  if (GetIndexBlock(level, at.cb, &block) != 0) return -1;
  if (at.co >= BlockBend(block)) {
    int32_t pointer;
    if (!StepForward(level + 1, &pointer) || !GoFirstFrom(level, pointer)) return -1;
  }
  return 0;
}

}  // namespace

int16_t FindKey(RecordKey& key) {
  if (key.type == kSentinelTypeId) return GoLastKey() == 0 ? 1 : -1;
  int32_t cb = Store().index.header.rootBl;
  for (int level = kLevels - 1; level >= 0; --level) {
    const StorePage* page = nullptr;
    const IndexBlock* block = PeekIndexBlock(level, cb, &page);
    if (!block) return -1;
    const int16_t* entries = page->entries;
    size_t count = static_cast<size_t>(page->entryCount);
    // The first entry not below the key, halving the block's entries (they
    // are in key order).
    size_t lo = 0, hi = count;
    int c = 1, found = 1;
    int32_t size = 0;
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      c = CompareKeyToEntry(key, *block, entries[mid], &size);
      if (c > 0) {
        lo = mid + 1;
      } else {
        hi = mid;
        found = c;
      }
    }
    // Every level ends with a key not below any other (its last key is the
    // parent's separator, the sentinel at the end): running off is damage.
    if (lo >= count) return -1;
    int32_t o = entries[lo];
    c = found;
    Path()[level] = PathLevel{cb, static_cast<int16_t>(o)};
    if (level > 0) {
      cb = EntryPointer(*block, o);
    } else if (c == 0) {
      key.address = EntryPointer(*block, o);
      return 0;
    }
  }
  return 1;
}

int16_t GoFirstKey() { return GoFirstFrom(kLevels - 1, Store().index.header.rootBl) ? 0 : -1; }

int16_t GoLastKey() {
  int32_t cb = Store().index.header.rootBl;
  for (int level = kLevels - 1; level >= 0; --level) {
    const IndexBlock* block = PeekIndexBlock(level, cb);
    if (!block) return -1;
    int32_t o = LastEntryOffset(*block);
    Path()[level] = PathLevel{cb, static_cast<int16_t>(o)};
    cb = EntryPointer(*block, o);
  }
  return 0;
}

int16_t NextKey(RecordKey* out) {
  RecordKey current;
  if (!CopyCurrentEntry(0, &current)) return -2;
  return NextKeyFrom(current, out);
}

int16_t NextKeyFrom(const RecordKey& current, RecordKey* out) {
  *out = current;
  if (out->type == kSentinelTypeId) return -2;
  int32_t pointer;
  if (!StepForward(0, &pointer) || !CopyCurrentEntry(0, out)) return -2;
  return pointer == -1 ? -2 : 0;
}

int16_t PreviousKey(RecordKey* out) {
  int32_t pointer;
  if (!StepBackward(0, &pointer) || !CopyCurrentEntry(0, out)) return -2;
  return 0;
}

int16_t InsertKey(const RecordKey& key) {
  if (InsertAt(0, key) != 0) return -1;
  int32_t pointer;
  StepForward(0, &pointer);
  return 0;
}

int16_t DeleteCurrentKey() {
  RecordKey current;
  if (!CopyCurrentEntry(0, &current) || current.type == kSentinelTypeId) return -1;
  return RemoveAt(0);
}

bool CurrentEntryHolds(const RecordKey& key, int32_t* address) {
  const PathLevel& at = Path()[0];
  const IndexBlock* block = PeekIndexBlock(0, at.cb);
  if (!block || at.co >= BlockBend(*block) || key.type == kSentinelTypeId) return false;
  int32_t size;
  if (CompareKeyToEntry(key, *block, at.co, &size) != 0) return false;
  *address = EntryPointer(*block, at.co);
  return true;
}

void LeafPointersAhead(int a, int32_t* aOut, int b, int32_t* bOut) {
  *aOut = *bOut = -1;
  const PathLevel& at = Path()[0];
  const StorePage* page = nullptr;
  const IndexBlock* block = PeekIndexBlock(0, at.cb, &page);
  if (!block) return;
  const int16_t* begin = page->entries;
  const int16_t* end = begin + page->entryCount;
  // A walk asks at the entry after the one it asked at last: tried first.
  static ptrdiff_t last = 0;
  ptrdiff_t count = end - begin;
  const int16_t* here;
  if (last + 1 < count && begin[last + 1] == at.co) {
    here = begin + last + 1;
  } else {
    here = std::lower_bound(begin, end, at.co);
  }
  last = here - begin;
  if (end - here > a) *aOut = EntryPointer(*block, here[a]);
  if (end - here > b) *bOut = EntryPointer(*block, here[b]);
}

bool CopyCurrentEntry(int level, RecordKey* out) {
  const PathLevel& at = Path()[level];
  const IndexBlock* block = PeekIndexBlock(level, at.cb);
  if (!block || at.co >= BlockBend(*block)) return false;
  *out = EntryAt(*block, at.co);
  return true;
}

int16_t WriteCurrentEntry(int level, const RecordKey& key) {
  const PathLevel& at = Path()[level];
  IndexBlock block;
  if (GetIndexBlock(level, at.cb, &block) != 0 || at.co >= BlockBend(block)) return -1;
  if (EntrySizeAt(block, at.co) != KeySize(key)) return -1;
  WriteEntry(block.b + 8 + at.co, key);
  return PutIndexBlock(block);
}

}  // namespace dictionary::detail

// The data file B.dat and the free-space table B.inf.
//
// Data block (1,024 bytes, little-endian): int16 N (slots; 5, grown by 5),
// int16 slot[1..N] (offset of the slot's piece, -1 when free), then the
// pieces packed from 2N + 2 in the order they were placed. The bytes used in
// a block are not in the block: they are its entry in the free-space table,
// which B.inf holds as {int16 n; int16 used[n]}.
//
// Piece: int16 size (negative when the record goes on), int32 link to the
// next piece (only when it goes on), then field chunks {int16 length =
// data + 2, negative when the field goes on in the next piece; the data; a
// pad byte to even}. A record address is block x 1,024 + slot.
//
// Everything read here may be damaged: slot numbers are checked against N,
// N against the block, pieces and chunks against the used size, chains are
// at most 64 pieces without revisits, and damage makes the operation fail.
#include <algorithm>
#include <cstring>

#include "dictionary/record_store_internal.h"
#include "platform/kernel/kernel.h"

namespace dictionary::detail {
namespace {

constexpr int32_t kPieceLimit = 1002;
constexpr int32_t kRoomLimit = 1014;
constexpr int32_t kNewBlockUsed = 12;
constexpr int kMaxPieces = 64;
constexpr int kRecentBlocks = 25;
constexpr int32_t kMaxSlots = 256;
constexpr int16_t kNoRoom = -32768;

DataState& Data() { return Store().data; }


// ---- The table and the room tree ----

int16_t* Table() { return static_cast<int16_t*>(method::GetArrayData(Data().table)); }

int16_t RoomOf(int16_t used) {
  return used < kNewBlockUsed || used > kStoreBlockSize ? kNoRoom
                                                        : static_cast<int16_t>(kRoomLimit - used);
}

void SetRoomLeaf(size_t b, int16_t room) {
  DataState& d = Data();
  size_t i = d.roomLeaves + b;
  d.roomTree[i] = room;
  for (i /= 2; i >= 1; i /= 2) d.roomTree[i] = std::max(d.roomTree[2 * i], d.roomTree[2 * i + 1]);
}

void RebuildRoomTree() {
  DataState& d = Data();
  size_t n = static_cast<size_t>(DataBlockCount());
  d.roomLeaves = 1;
  while (d.roomLeaves < std::max<size_t>(n, 1)) d.roomLeaves *= 2;
  d.roomTree.assign(2 * d.roomLeaves, kNoRoom);
  for (size_t b = 0; b < n; ++b) d.roomTree[d.roomLeaves + b] = RoomOf(Table()[b]);
  for (size_t i = d.roomLeaves - 1; i >= 1; --i) {
    d.roomTree[i] = std::max(d.roomTree[2 * i], d.roomTree[2 * i + 1]);
  }
}

// The lowest block with room for s bytes; -1 when none.
int32_t FindBlockWithRoom(int32_t s) {
  DataState& d = Data();
  if (d.roomTree.size() < 2 || d.roomTree[1] < s) return -1;
  size_t i = 1;
  while (i < d.roomLeaves) i = d.roomTree[2 * i] >= s ? 2 * i : 2 * i + 1;
  int32_t b = static_cast<int32_t>(i - d.roomLeaves);
  return b < DataBlockCount() ? b : -1;
}

void SetUsed(int32_t b, int32_t used) {
  DataState& d = Data();
  if (d.recording) d.tableUndo.emplace_back(b, Table()[b]);
  Table()[b] = static_cast<int16_t>(used);
  SetRoomLeaf(static_cast<size_t>(b), RoomOf(static_cast<int16_t>(used)));
  Store().modified = 1;
}

bool AppendTableBlock() {
  DataState& d = Data();
  int16_t used = kNewBlockUsed;
  if (!method::AppendArrayElements(d.table, 1, &used)) return false;
  d.blocks = method::GetArrayCount(d.table);
  if (static_cast<size_t>(DataBlockCount()) > d.roomLeaves) {
    RebuildRoomTree();
  } else {
    SetRoomLeaf(static_cast<size_t>(DataBlockCount() - 1), RoomOf(used));
  }
  Store().modified = 1;
  return true;
}

// ---- Blocks ----

// A data block whose slot table fits its used size.
struct BlockView {
  int32_t number = -1;
  uint8_t* p = nullptr;
  int32_t n = 0;
  int32_t used = 0;
};

bool ViewBlock(int32_t b, BlockView* v) {
  v->p = GetDataBlock(b);
  if (!v->p) return false;
  v->number = b;
  v->n = Get16(v->p);
  v->used = UsedSize(b);
  return v->n >= 1 && v->n <= kMaxSlots && 2 * v->n + 2 <= v->used &&
         v->used <= kStoreBlockSize;
}

void TouchBlock(const BlockView& v) {
  DataState& d = Data();
  int32_t offset = v.number * kStoreBlockSize;
  d.dat.Touch(d.dat.Load(offset), offset);
  Store().modified = 1;
}

int32_t SlotOffset(const BlockView& v, int32_t slot) { return Get16(v.p + 2 * slot); }

// The piece in a slot: its offset and its size word; false when the slot
// is free or the piece does not lie inside the used bytes.
bool PieceAt(const BlockView& v, int32_t slot, int32_t* offset, int32_t* size) {
  if (slot < 1 || slot > v.n) return false;
  int32_t o = SlotOffset(v, slot);
  if (o < 2 * v.n + 2 || o + 2 > v.used || (o & 1)) return false;
  int32_t s = Get16(v.p + o);
  int32_t a = s < 0 ? -s : s;
  if (a & 1 || a < (s < 0 ? 6 : 2) || o + a > v.used) return false;
  *offset = o;
  *size = s;
  return true;
}

// Notes a block as the most recently used, in the order placement tries
// blocks before it looks further.
void NoteRecent(int32_t b) {
  std::vector<int16_t>& recent = Data().recent;
  // Already the newest: nothing moves (a record's pieces are read and
  // written in one block many times in a row).
  if (!recent.empty() && recent.back() == b) return;
  auto it = std::find(recent.begin(), recent.end(), static_cast<int16_t>(b));
  if (it != recent.end()) {
    if (recent.size() == kRecentBlocks) {
      recent.erase(it);
      recent.push_back(static_cast<int16_t>(b));
    }
    return;
  }
  if (recent.size() == kRecentBlocks) {
    // The first entry without changes goes, else the oldest.
    auto victim = recent.begin();
    for (auto r = recent.begin(); r != recent.end(); ++r) {
      StorePage* page = Data().dat.Load(*r * kStoreBlockSize);
      if (page && !page->dirty) {
        victim = r;
        break;
      }
    }
    recent.erase(victim);
  }
  recent.push_back(static_cast<int16_t>(b));
}

// ---- Pieces ----

using Piece = std::vector<uint8_t>;

struct FieldBytes {
  const uint8_t* data;
  int32_t size;
};

// Cuts the fields into pieces of at most 1,002 bytes; false for a record
// of more than 64 pieces (nothing is written then).
bool BuildPieces(int16_t n, const method::GrowableArray* fields, std::vector<Piece>* pieces) {
  std::vector<FieldBytes> f;
  for (int16_t i = 0; i < n; ++i) {
    int32_t size = method::GetArrayElementSize(fields[i]) * method::GetArrayCount(fields[i]);
    if (method::GetArrayElementSize(fields[i]) <= 0) return false;
    f.push_back(FieldBytes{static_cast<const uint8_t*>(method::GetArrayData(fields[i])), size});
  }
  int32_t field = 0, taken = 0;
  for (;;) {
    uint8_t buffer[kStoreBlockSize] = {};
    int32_t used = 6, w = 2;
    while (field < n && used < kPieceLimit) {
      int32_t r = f[static_cast<size_t>(field)].size - taken;
      int32_t l = r + 2;
      int32_t v = kPieceLimit - used - l;
      if (v < 0) {
        l = kPieceLimit - used;
        r = l - 2;
        if (r < 2) break;
      }
      Put16(buffer + w, v > 0 ? l : -l);
      if (r > 0) std::memcpy(buffer + w + 2, f[static_cast<size_t>(field)].data + taken, static_cast<size_t>(r));
      if (v > 0) {
        ++field;
        taken = 0;
      } else {
        taken += r;
      }
      used += (l + 1) & ~1;
      w += 2 + ((r + 1) & ~1);
    }
    int32_t size;
    if (field < n) {
      std::memmove(buffer + 6, buffer + 2, static_cast<size_t>(used - 6));
      std::memset(buffer + 2, 0, 4);
      size = used;
      Put16(buffer, -size);
    } else {
      size = used - 4;
      Put16(buffer, size);
    }
    pieces->emplace_back(buffer, buffer + size);
    if (field >= n) return true;
    if (pieces->size() >= kMaxPieces) return false;
  }
}

bool NewDataBlock(BlockView* v) {
  DataState& d = Data();
  int32_t b = DataBlockCount();
  // Block numbers are 16-bit, and the table's array has its own bound.
  if (b >= 32767 || d.dat.Size() != static_cast<int64_t>(b) * kStoreBlockSize) return false;
  if (!AppendTableBlock()) return false;
  StorePage* page = d.dat.Append();
  Put16(page->bytes, 5);
  for (int i = 1; i <= 5; ++i) Put16(page->bytes + 2 * i, -1);
  NoteRecent(b);
  return ViewBlock(b, v);
}

// Places a piece in a block with room: a recently used one, else the
// lowest, else a new one. Its address, or -1.
int32_t PlacePiece(const Piece& piece) {
  DataState& d = Data();
  int32_t s = static_cast<int32_t>(piece.size());
  int32_t b = -1;
  for (int16_t r : d.recent) {
    if (r < DataBlockCount() && RoomOf(Table()[r]) >= s) {
      b = r;
      break;
    }
  }
  if (b < 0) b = FindBlockWithRoom(s);
  BlockView v;
  if (b >= 0) {
    if (!ViewBlock(b, &v)) return -1;
  } else if (!NewDataBlock(&v)) {
    return -1;
  }
  TouchBlock(v);
  int32_t slot = 0;
  for (int32_t i = 1; i <= v.n; ++i) {
    if (SlotOffset(v, i) == -1) {
      slot = i;
      break;
    }
  }
  if (slot == 0) {
    // Five more slots: the pieces move up by 10 bytes.
    if (v.n + 5 > kMaxSlots || v.used + 10 > kStoreBlockSize) return -1;
    int32_t start = 2 * v.n + 2;
    std::memmove(v.p + start + 10, v.p + start, static_cast<size_t>(v.used - start));
    for (int32_t i = 1; i <= v.n; ++i) {
      int32_t o = SlotOffset(v, i);
      if (o != -1) Put16(v.p + 2 * i, o + 10);
    }
    for (int32_t i = v.n + 1; i <= v.n + 5; ++i) Put16(v.p + 2 * i, -1);
    slot = v.n + 1;
    v.n += 5;
    Put16(v.p, v.n);
    v.used += 10;
  }
  if (v.used + s > kStoreBlockSize) return -1;
  std::memcpy(v.p + v.used, piece.data(), static_cast<size_t>(s));
  Put16(v.p + 2 * slot, v.used);
  SetUsed(v.number, v.used + s);
  return v.number * kStoreBlockSize + slot;
}

bool ViewAddress(int32_t address, BlockView* v, int32_t* slot) {
  if (address < 0) return false;
  int32_t b = address / kStoreBlockSize;
  *slot = address % kStoreBlockSize;
  return b < DataBlockCount() && ViewBlock(b, v);
}

// Takes the piece out of its block, closing the gap; the stale tail is
// zeroed so the files stay byte-stable.
bool RemovePiece(int32_t address) {
  BlockView v;
  int32_t slot, o, s;
  if (!ViewAddress(address, &v, &slot) || !PieceAt(v, slot, &o, &s)) return false;
  int32_t a = s < 0 ? -s : s;
  TouchBlock(v);
  std::memmove(v.p + o, v.p + o + a, static_cast<size_t>(v.used - o - a));
  std::memset(v.p + v.used - a, 0, static_cast<size_t>(a));
  for (int32_t i = 1; i <= v.n; ++i) {
    int32_t other = SlotOffset(v, i);
    if (other > o) Put16(v.p + 2 * i, other - a);
  }
  Put16(v.p + 2 * slot, -1);
  SetUsed(v.number, v.used - a);
  return true;
}

// The addresses of a record's pieces; false for a chain that is damaged,
// longer than 64 pieces or that comes back on itself.
// A record's piece addresses, held without allocation (at most 64).
struct Chain {
  int32_t at[kMaxPieces];
  size_t n = 0;
  size_t size() const { return n; }
  int32_t operator[](size_t i) const { return at[i]; }
  const int32_t* begin() const { return at; }
  const int32_t* end() const { return at + n; }
};

// A piece found: its block, slot, offset and size word.
struct PieceView {
  BlockView v;
  int32_t slot = 0, o = 0, s = 0;
};

// With `first`, also the view of the first piece, so a reader of a record
// of one piece finds it once.
bool ChainOf(int32_t address, Chain* chain, PieceView* first = nullptr) {
  for (;;) {
    PieceView here;
    BlockView& v = here.v;
    int32_t &slot = here.slot, &o = here.o, &s = here.s;
    if (!ViewAddress(address, &v, &slot) || !PieceAt(v, slot, &o, &s)) return false;
    if (first && chain->n == 0) *first = here;
    if (chain->n >= kMaxPieces || std::find(chain->begin(), chain->end(), address) != chain->end()) {
      return false;
    }
    chain->at[chain->n++] = address;
    if (s >= 0) return true;
    address = Get32(v.p + o + 2);
  }
}

int32_t StorePieces(const std::vector<Piece>& pieces) {
  std::vector<int32_t> addresses;
  for (const Piece& piece : pieces) {
    int32_t a = PlacePiece(piece);
    if (a < 0) return -1;
    addresses.push_back(a);
  }
  for (size_t i = 0; i + 1 < addresses.size(); ++i) {
    BlockView v;
    int32_t slot, o, s;
    if (!ViewAddress(addresses[i], &v, &slot) || !PieceAt(v, slot, &o, &s)) return -1;
    TouchBlock(v);
    Put32(v.p + o + 2, addresses[i + 1]);
  }
  return addresses.front();
}

}  // namespace

// ---- Table and files ----

int32_t DataBlockCount() { return Data().blocks; }

void PrefetchRecordData(int32_t address, bool piece) {
  if (address < 0 || address / kStoreBlockSize >= DataBlockCount()) return;
  const StorePage* page = Data().dat.Cached(address / kStoreBlockSize * kStoreBlockSize);
  if (!page) return;
  int32_t slot = address % kStoreBlockSize;
  if (2 * slot + 2 > kStoreBlockSize) return;
  if (!piece) {
    __builtin_prefetch(page->bytes + 2 * slot);
    return;
  }
  int32_t o = Get16(page->bytes + 2 * slot);
  if (o > 0 && o < kStoreBlockSize) __builtin_prefetch(page->bytes + o);
}

int16_t UsedSize(int32_t block) {
  return block >= 0 && block < DataBlockCount() ? Table()[block] : static_cast<int16_t>(-1);
}

uint8_t* GetDataBlock(int32_t block) {
  if (block < 0 || block >= DataBlockCount()) return nullptr;
  StorePage* page = Data().dat.Load(block * kStoreBlockSize);
  if (!page) return nullptr;
  NoteRecent(block);
  return page->bytes;
}

namespace {

bool ReadInf(std::vector<uint8_t>* bytes) {
  DataState& d = Data();
  LONG end = win::_llseek(d.inf, 0, 2);
  if (end < 0) return false;
  bytes->resize(static_cast<size_t>(end));
  return end == 0 || ReadStoreBytes(d.inf, 0, bytes->data(), end) == end;
}

// The table from the .inf bytes: the count must be non-negative and the
// file must hold every entry; an empty .inf is an empty table only beside
// an empty .dat (a store created but never saved by an older writer).
bool LoadTable(const std::vector<uint8_t>& bytes, int64_t datLength) {
  DataState& d = Data();
  int32_t n = 0;
  if (bytes.empty()) {
    if (datLength != 0) return false;
  } else {
    if (bytes.size() < 2) return false;
    n = Get16(bytes.data());
    if (n < 0 || bytes.size() < 2 + 2 * static_cast<size_t>(n)) return false;
    if (static_cast<int64_t>(n) * kStoreBlockSize > datLength) return false;
  }
  method::GrowableArray table = method::CreateGrowableArray(2, std::max(n, 10));
  if (!table) return false;
  std::vector<int16_t> used(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) used[static_cast<size_t>(i)] = Get16(bytes.data() + 2 + 2 * i);
  if (n > 0 && !method::AppendArrayElements(table, n, used.data())) {
    store::FreeHandle(table);
    return false;
  }
  if (d.table) store::FreeHandle(d.table);
  d.table = table;
  d.blocks = method::GetArrayCount(table);
  d.infBytes = bytes;
  d.dat.SetCommittedSize(static_cast<int64_t>(n) * kStoreBlockSize);
  d.recent.clear();
  RebuildRoomTree();
  return true;
}

}  // namespace

int16_t CreateDataFiles(const std::string& datName, const std::string& infName) {
  for (const std::string* name : {&datName, &infName}) {
    if (win::GetFileAttributes(name->c_str()) >= 0) continue;
    HFILE f = win::_lcreat(name->c_str(), 0);
    if (f == HFILE_ERROR) return 0;
    // A new table is written whole: the count 0.
    bool ok = name != &infName || WriteStoreBytes(f, 0, "\0", 2);
    if (win::_lclose(f) != 0 || !ok) return 0;
  }
  return 1;
}

int16_t OpenDataFiles(const std::string& datName, const std::string& infName) {
  DataState& d = Data();
  if (!CreateDataFiles(datName, infName)) return 0;
  d.infName = infName;
  d.inf = win::_lopen(infName.c_str(), win::READ_WRITE);
  if (d.inf == HFILE_ERROR || !d.dat.Open(datName)) {
    CloseDataFiles();
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!ReadInf(&bytes) || !LoadTable(bytes, d.dat.FileLength())) {
    CloseDataFiles();
    return 0;
  }
  return 1;
}

int16_t CloseDataFiles() {
  DataState& d = Data();
  bool ok = d.dat.Close();
  if (d.inf != HFILE_ERROR) {
    ok = win::_lclose(d.inf) == 0 && ok;
    d.inf = HFILE_ERROR;
  }
  if (d.table) store::FreeHandle(d.table);
  d.table = 0;
  d.blocks = 0;
  d.recent.clear();
  d.roomTree.clear();
  d.roomLeaves = 0;
  d.infBytes.clear();
  return ok ? 1 : 0;
}

void CollectDataRanges(std::vector<CommitRange>* ranges) {
  DataState& d = Data();
  for (auto& [offset, page] : d.dat.ChangedPages()) ranges->push_back(d.dat.RangeOf(1, offset, *page));
  // The table: only the bytes that differ from the file.
  int32_t n = DataBlockCount();
  std::vector<uint8_t> bytes(2 + 2 * static_cast<size_t>(n));
  Put16(bytes.data(), n);
  for (int32_t i = 0; i < n; ++i) Put16(bytes.data() + 2 + 2 * i, Table()[i]);
  size_t first = 0;
  while (first < bytes.size() && first < d.infBytes.size() && bytes[first] == d.infBytes[first]) ++first;
  if (first == bytes.size()) return;
  size_t last = bytes.size();
  while (last > first && last <= d.infBytes.size() && bytes[last - 1] == d.infBytes[last - 1]) --last;
  CommitRange r{2, static_cast<int32_t>(first),
                std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(first),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(last)),
                {}};
  size_t oldEnd = std::min(last, d.infBytes.size());
  if (first < oldEnd) {
    r.committed.assign(d.infBytes.begin() + static_cast<std::ptrdiff_t>(first),
                       d.infBytes.begin() + static_cast<std::ptrdiff_t>(oldEnd));
  }
  ranges->push_back(std::move(r));
}

void DataCommitted() {
  DataState& d = Data();
  d.dat.MarkCommitted();
  int32_t n = DataBlockCount();
  size_t size = 2 + 2 * static_cast<size_t>(n);
  if (d.infBytes.size() < size) d.infBytes.resize(size);
  Put16(d.infBytes.data(), n);
  for (int32_t i = 0; i < n; ++i) Put16(d.infBytes.data() + 2 + 2 * i, Table()[i]);
}

int16_t DiscardDataChanges() {
  DataState& d = Data();
  d.dat.DiscardChanges();
  std::vector<uint8_t> bytes;
  if (!ReadInf(&bytes) || !LoadTable(bytes, d.dat.FileLength())) return 0;
  return 1;
}

// ---- Records ----

int32_t StoreRecordData(int16_t n, const method::GrowableArray* fields) {
  std::vector<Piece> pieces;
  if (!BuildPieces(n, fields, &pieces)) return -1;
  return StorePieces(pieces);
}

int16_t ReadRecordData(int32_t address, int16_t n, const method::GrowableArray* fields) {
  for (int16_t i = 0; i < n; ++i) method::SetArrayCount(fields[i], 0);
  Chain chain;
  PieceView first;
  if (!ChainOf(address, &chain, &first)) return 0;
  int16_t field = 0;
  std::vector<uint8_t> bytes;  // the field being read, across pieces
  for (size_t i = 0; i < chain.size(); ++i) {
    PieceView here = first;
    BlockView& v = here.v;
    int32_t &slot = here.slot, &o = here.o, &s = here.s;
    // A record of one piece is read from the view its chain found; longer
    // ones look again, as the look notes each block as recently used in
    // the order placement relies on.
    if (chain.size() > 1 && (!ViewAddress(chain[i], &v, &slot) || !PieceAt(v, slot, &o, &s))) {
      return 0;
    }
    bool continued = s < 0;
    int32_t end = o + (continued ? -s : s);
    int32_t at = o + (continued ? 6 : 2);
    while (at < end && field < n) {
      if (end - at < 2) return 0;
      int32_t w = Get16(v.p + at);
      int32_t length = w < 0 ? -w : w;
      if (length < 2 || at + length > end) return 0;
      const uint8_t* data = v.p + at + 2;
      size_t n = static_cast<size_t>(length - 2);
      if (w < 0 || !bytes.empty()) {
        bytes.insert(bytes.end(), data, data + n);
        data = bytes.data();
        n = bytes.size();
      }
      if (w >= 0) {
        // A field's bytes, whole, are a number of its elements.
        int16_t size = method::GetArrayElementSize(fields[field]);
        if (size <= 0 || n % static_cast<size_t>(size) != 0) return 0;
        int32_t count = static_cast<int32_t>(n / static_cast<size_t>(size));
        if (count > 0 && !method::AppendArrayElements(fields[field], count, data)) return 0;
        bytes.clear();
        ++field;
      }
      at += (length + 1) & ~1;
    }
    bool last = i + 1 == chain.size();
    if (last != !continued) return 0;
    if (last && field != n) return 0;
    if (!last && field >= n) return 0;
  }
  return 1;
}

int32_t UpdateRecordData(int32_t address, int16_t n, const method::GrowableArray* fields) {
  std::vector<Piece> pieces;
  Chain old;
  if (!BuildPieces(n, fields, &pieces) || !ChainOf(address, &old)) return -1;
  if (pieces.size() == 1 && old.size() == 1) {
    BlockView v;
    int32_t slot, o, s;
    if (!ViewAddress(address, &v, &slot) || !PieceAt(v, slot, &o, &s)) return -1;
    int32_t fresh = static_cast<int32_t>(pieces[0].size());
    if (fresh == s) {
      TouchBlock(v);
      std::memcpy(v.p + o, pieces[0].data(), static_cast<size_t>(fresh));
      return address;
    }
    if (fresh - s <= kStoreBlockSize - v.used) {
      // Rewritten in its own slot, at the end of the block's pieces.
      if (!RemovePiece(address) || !ViewBlock(v.number, &v)) return -1;
      TouchBlock(v);
      std::memcpy(v.p + v.used, pieces[0].data(), static_cast<size_t>(fresh));
      Put16(v.p + 2 * slot, v.used);
      SetUsed(v.number, v.used + fresh);
      return address;
    }
  }
  // The new data is placed before the old is freed, so a failure part-way
  // never loses the record.
  int32_t fresh = StorePieces(pieces);
  if (fresh < 0) return -1;
  for (int32_t a : old) {
    if (!RemovePiece(a)) return -1;
  }
  return fresh;
}

int16_t DeleteRecordData(int32_t address) {
  Chain chain;
  if (!ChainOf(address, &chain)) return 0;
  for (int32_t a : chain) {
    if (!RemovePiece(a)) return 0;
  }
  return 1;
}

// ---- Operation scope ----

void BeginDataChange() {
  DataState& d = Data();
  d.dat.BeginChange();
  d.recording = true;
  d.countAtBegin = DataBlockCount();
  d.tableUndo.clear();
}

void EndDataChange(bool keep) {
  DataState& d = Data();
  if (keep) {
    d.dat.EndChange();
  } else {
    d.dat.RollBackChange();
    bool tableChanged = !d.tableUndo.empty() || DataBlockCount() != d.countAtBegin;
    for (auto it = d.tableUndo.rbegin(); it != d.tableUndo.rend(); ++it) {
      if (it->first < DataBlockCount()) Table()[it->first] = it->second;
    }
    if (DataBlockCount() != d.countAtBegin) {
      method::SetArrayCount(d.table, d.countAtBegin);
      d.blocks = method::GetArrayCount(d.table);
    }
    d.recent.erase(std::remove_if(d.recent.begin(), d.recent.end(),
                                  [](int16_t b) { return b >= DataBlockCount(); }),
                   d.recent.end());
    if (tableChanged) RebuildRoomTree();
  }
  d.recording = false;
  d.tableUndo.clear();
}

}  // namespace dictionary::detail

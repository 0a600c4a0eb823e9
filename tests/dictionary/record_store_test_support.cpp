/*
 * Gives the store's tests strings in place of field arrays, and reads and builds the store's files
 * as plain bytes. Reading starts from the three files on disk: the index is walked from its root
 * down to the leaves, and each leaf entry leads to a chain of pieces in the data file, checked
 * against the free-space table on the way. The builders produce the same layouts in the other
 * direction, so fixtures can be put together block by block. Field arrays are handles, so the
 * handle layer has to be started before the first one is made. Files show saved changes alone,
 * whereas the wrappers around store calls see the open store.
 */
#include "tests/dictionary/record_store_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "dictionary/record_store.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace dictionary::testing {
namespace {

// Reading through at() makes an offset outside the file throw, which fails the test instead of
// reading stray memory.
int16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | b.at(at + 1) << 8);
}
// Each byte is widened to an unsigned value before its shift, so a top byte of 0x80 or more does
// not overflow a signed int.
int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b.at(at)) | static_cast<uint32_t>(b.at(at + 1)) << 8 |
                              static_cast<uint32_t>(b.at(at + 2)) << 16 |
                              static_cast<uint32_t>(b.at(at + 3)) << 24);
}
// Keeps the low 16 bits, so a negative value is stored in two's complement: -1002 becomes 16 FC.
// The buffer must already reach at + 1, because operator[] does not grow it.
void Put16(std::vector<uint8_t>& b, size_t at, int32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Holds the three files and the records found so far. The files must be loaded before Walk runs,
// and out grows in the order in which the leaves are met.
struct Reader {
  std::vector<uint8_t> idx, dat, inf;
  std::vector<ReadRecord> out;

  // Puts a record's fields together from its chain of pieces. The address is block * 1024 + slot,
  // so 2050 is slot 2 of block 2. One field is open at the start; a chunk adds to the last field,
  // and a chunk with a positive length closes it by opening another. That leaves one open field
  // too many at the end, which is removed.
  std::vector<std::string> Record(int32_t address) {
    std::vector<std::string> fields(1);
    std::set<int32_t> seen;
    for (;;) {
      EXPECT_TRUE(seen.insert(address).second) << "cycle at " << address;
      int32_t block = address / 1024, slot = address % 1024;
      EXPECT_LT(static_cast<size_t>(block) * 1024 + 1024, dat.size() + 1);
      EXPECT_LT(block, Le16(inf, 0));
      size_t base = static_cast<size_t>(block) * 1024;
      int16_t n = Le16(dat, base);
      EXPECT_GE(slot, 1);
      EXPECT_LE(slot, n);
      int16_t offset = Le16(dat, base + 2 * static_cast<size_t>(slot));
      // A piece may not overlap the slot table, which takes 2 bytes for the count and 2 for each
      // slot.
      EXPECT_GE(offset, 2 * n + 2);
      int16_t size = Le16(dat, base + static_cast<size_t>(offset));
      bool continued = size < 0;
      int32_t end = offset + (continued ? -size : size);
      // The free-space file holds, after its count, the number of bytes in use for each block; a
      // piece has to end within them.
      EXPECT_LE(end, Le16(inf, 2 + 2 * static_cast<size_t>(block)));
      // A final piece has its 2-byte size before the chunks, a continued one also the 4-byte link.
      int32_t at = offset + (continued ? 6 : 2);
      while (at < end) {
        int16_t w = Le16(dat, base + static_cast<size_t>(at));
        int32_t len = w < 0 ? -w : w;
        EXPECT_GE(len, 2);
        // A chunk's length includes its own 2 bytes. Going on with a length of 0 would leave the
        // position where it is and never end the loop.
        if (len < 2) return fields;
        fields.back().append(reinterpret_cast<const char*>(dat.data() + base + at + 2),
                             static_cast<size_t>(len - 2));
        // A negative length means that the field goes on in the next chunk, usually in the next
        // piece, so no new field is opened.
        if (w >= 0) fields.emplace_back();
        // Chunks start on even offsets: a length of 5 moves on by 6.
        at += (len + 1) & ~1;
      }
      EXPECT_EQ(at, end);
      if (!continued) break;
      address = Le32(dat, base + static_cast<size_t>(offset) + 2);
    }
    fields.pop_back();  // the field that was never started
    return fields;
  }

  // Goes down depth first, which yields the records in key order. Above level 0 an entry's pointer
  // is the file offset of a child block; at level 0 it is the address of a record. A failed ASSERT
  // ends this call alone, and the callers go on with their next entries.
  void Walk(int32_t offset, int level) {
    ASSERT_EQ(offset % 1024, 0);
    ASSERT_LE(static_cast<size_t>(offset) + 1024, idx.size());
    int16_t bend = Le16(idx, static_cast<size_t>(offset) + 4);
    EXPECT_EQ(idx[static_cast<size_t>(offset) + 6], level) << "lev at " << offset;
    EXPECT_EQ(idx[static_cast<size_t>(offset) + 7], 0) << "modified byte at " << offset;
    EXPECT_EQ(Le32(idx, static_cast<size_t>(offset)), offset) << "brec";
    // The count of entry bytes leaves out the block's 8-byte header, so it can be at most 1024 - 8
    // = 1016.
    ASSERT_LE(bend, 1016);
    int32_t at = 0;
    while (at < bend) {
      size_t e = static_cast<size_t>(offset) + 8 + static_cast<size_t>(at);
      int32_t pointer = Le32(idx, e);
      int16_t type = Le16(idx, e + 4);
      std::string name;
      int size = 6;
      // The sentinel has no name, not even a null, so its entry is just the 6 bytes of pointer and
      // type.
      if (type != 32767) {
        name = reinterpret_cast<const char*>(idx.data() + e + 6);
        size = (6 + static_cast<int>(name.size()) + 1 + 1) & ~1;
      }
      // The level is tested first because a sentinel in an upper block still leads to a child. In
      // a leaf it stands for no record and its pointer is -1.
      if (level > 0) {
        Walk(pointer, level - 1);
      } else if (type != 32767) {
        out.push_back(ReadRecord{type, name, Record(pointer)});
      } else {
        EXPECT_EQ(pointer, -1);
      }
      at += size;
    }
    EXPECT_EQ(at, bend);
  }
};

}  // namespace

// The length is passed along with the data, so a text may contain null bytes. The handles belong
// to this object and are freed with it.
Fields::Fields(const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    method::GrowableArray a = method::CreateGrowableArray(1, 1);
    method::AppendArrayElements(a, static_cast<int32_t>(v.size()), v.data());
    arrays_.push_back(a);
  }
}

// The number of arrays is what count() later tells the store, so it sets how many fields a read
// asks for.
Fields::Fields(size_t count) {
  for (size_t i = 0; i < count; ++i) arrays_.push_back(method::CreateGrowableArray(1, 1));
}

Fields::~Fields() {
  for (method::GrowableArray a : arrays_) store::FreeHandle(a);
}

// Uses the array's count as the length, so the null bytes in a stored number survive.
std::vector<std::string> Fields::values() const {
  std::vector<std::string> out;
  for (method::GrowableArray a : arrays_) {
    out.emplace_back(static_cast<const char*>(method::GetArrayData(a)),
                     static_cast<size_t>(method::GetArrayCount(a)));
  }
  return out;
}

// Does not open the store: each test chooses whether to create it and whether to trace.
void StoreTest::SetUp() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  base_ = StoreBase();
}

// The result is ignored, since a test may have closed the store itself or never opened it.
void StoreTest::TearDown() { RecordStoreClose(); }

// The result is in key order only if the types are given in ascending order. Reading a record
// between two steps relies on the read leaving the position on that key.
std::vector<ReadRecord> AllRecords(const std::vector<int16_t>& types, size_t fields) {
  std::vector<ReadRecord> out;
  char name[100];
  for (int16_t t : types) {
    for (int16_t found = RecordStoreFirst(t, name); found; found = RecordStoreNext(name)) {
      Fields f(fields);
      EXPECT_EQ(RecordStoreRead(t, name, f.count(), f.arrays()), 1) << t << " " << name;
      out.push_back(ReadRecord{t, name, f.values()});
    }
  }
  return out;
}

// Returns the store's own result, so that a test can expect a refusal (0) as well as a success
// (1).
int16_t NewRecord(int16_t type, const std::string& name, const std::vector<std::string>& values) {
  Fields f(values);
  return RecordStoreNew(type, name.c_str(), f.count(), f.arrays());
}

int16_t UpdateRecord(int16_t type, const std::string& name, const std::vector<std::string>& values) {
  Fields f(values);
  return RecordStoreUpdate(type, name.c_str(), f.count(), f.arrays());
}

// Works on the files alone, so the copy holds what was last saved. A missing source file turns
// into an empty one.
void CopyStore(const std::string& from, const std::string& to) {
  for (const char* suffix : {".idx", ".dat", ".inf"}) WriteBytes(to + suffix, ReadBytes(from + suffix));
}

// The environment variable must be set before the tests run, as its value goes straight into a
// string.
std::string StoreBase(const std::string& name) {
  return std::string(std::getenv("QUORVEL_WINDIR")) + "/" + name;
}

// A missing file gives an empty vector, just as an empty file does; use FileExists to tell them
// apart.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<ReadRecord> ReadStoreIndependently(const std::string& base) {
  Reader r;
  r.idx = ReadBytes(base + ".idx");
  r.dat = ReadBytes(base + ".dat");
  r.inf = ReadBytes(base + ".inf");
  EXPECT_GE(r.idx.size(), 5u * 1024);
  EXPECT_GE(r.inf.size(), 2u);
  // An EXPECT records a failure and goes on, so this stops before header fields are read from a
  // file too short to have them.
  if (r.idx.size() < 5 * 1024 || r.inf.size() < 2) return {};
  EXPECT_EQ(Le16(r.idx, 0), 4);
  EXPECT_LE(static_cast<size_t>(Le16(r.idx, 2)) * 1024, r.idx.size());
  EXPECT_GE(r.inf.size(), 2 + 2 * static_cast<size_t>(Le16(r.inf, 0)));
  // The header holds the number of levels at byte 0, the number of blocks at 2 and the root's
  // offset at 4. With four levels the root is level 3.
  r.Walk(Le32(r.idx, 4), 3);
  return r.out;
}

// Writes the entries in the order given, without sorting them or adding a sentinel; the caller
// supplies both and keeps the total within 1016 bytes. The zero-filled buffer provides each name's
// null and padding. An entry "AB" and a sentinel give 10 + 6 = 16 as the used count.
std::vector<uint8_t> IndexBlockBytes(int32_t brec, uint8_t level,
                                     const std::vector<FixtureEntry>& entries) {
  std::vector<uint8_t> b(1024, 0);
  Put32(b, 0, brec);
  b[6] = level;
  size_t at = 8;
  for (const FixtureEntry& e : entries) {
    Put32(b, at, e.pointer);
    Put16(b, at + 4, e.type);
    size_t size = 6;
    if (e.type != 32767) {
      std::memcpy(b.data() + at + 6, e.name.data(), e.name.size());
      size = (6 + e.name.size() + 1 + 1) & ~size_t{1};
    }
    at += size;
  }
  Put16(b, 4, static_cast<int32_t>(at - 8));
  return b;
}

std::vector<uint8_t> IndexHeaderBlock(int16_t numBl, int32_t root, int32_t freeList) {
  std::vector<uint8_t> b(1024, 0);
  Put16(b, 0, 4);
  Put16(b, 2, numBl);
  Put32(b, 4, root);
  Put32(b, 8, freeList);
  Put32(b, 12, -1);  // the creation key: the sentinel with pointer -1
  Put16(b, 16, 32767);
  return b;
}

// The caller chooses the offsets, which must lie past the slot table (from 12 on with five slots)
// and leave room for the bytes within 1024.
std::vector<uint8_t> DataBlockBytes(const std::vector<int16_t>& slots,
                                    const std::vector<std::pair<int, std::vector<uint8_t>>>& at) {
  std::vector<uint8_t> b(1024, 0);
  Put16(b, 0, static_cast<int32_t>(slots.size()));
  for (size_t i = 0; i < slots.size(); ++i) Put16(b, 2 + 2 * i, slots[i]);
  for (const auto& [offset, bytes] : at) std::memcpy(b.data() + offset, bytes.data(), bytes.size());
  return b;
}

// Builds a piece from its chunks: "xy" alone gives 06 00 04 00 and the two letters. A chunk beyond
// the end of goesOn counts as the last of its field.
std::vector<uint8_t> PieceBytes(const std::vector<std::string>& chunks, bool continued,
                                int32_t link, const std::vector<bool>& goesOn) {
  std::vector<uint8_t> p(continued ? 6 : 2, 0);
  if (continued) Put32(p, 2, link);
  for (size_t i = 0; i < chunks.size(); ++i) {
    size_t at = p.size();
    int32_t length = static_cast<int32_t>(chunks[i].size()) + 2;
    // The text is padded to an even size, but the length word is not: "c" takes 4 bytes and has
    // length 3.
    p.resize(at + 2 + ((chunks[i].size() + 1) & ~size_t{1}), 0);
    Put16(p, at, i < goesOn.size() && goesOn[i] ? -length : length);
    std::memcpy(p.data() + at + 2, chunks[i].data(), chunks[i].size());
  }
  int32_t size = static_cast<int32_t>(p.size());
  // The size is known only after all the chunks are in, so it is written last; its sign marks a
  // continued piece.
  Put16(p, 0, continued ? -size : size);
  return p;
}

// One block used up to byte 58 gives 01 00 3A 00: the count, then the used bytes.
std::vector<uint8_t> InfBytes(const std::vector<int16_t>& used) {
  std::vector<uint8_t> b(2 + 2 * used.size());
  Put16(b, 0, static_cast<int32_t>(used.size()));
  for (size_t i = 0; i < used.size(); ++i) Put16(b, 2 + 2 * i, used[i]);
  return b;
}

// Blocks must be appended in order, since a block's place in the file is its number times 1024.
void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace dictionary::testing

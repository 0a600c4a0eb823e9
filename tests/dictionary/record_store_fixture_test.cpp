// The store's files byte by byte: fixtures built by hand from the format's
// tables open and read; our files after a fixed sequence equal hand-built
// bytes; damaged files are refused at open or fail the operation, and the
// check reports each kind of damage with its code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/record_store.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary {
namespace {

using testing::Append;
using testing::DataBlockBytes;
using testing::FixtureEntry;
using testing::IndexBlockBytes;
using testing::IndexHeaderBlock;
using testing::InfBytes;
using testing::PieceBytes;
using testing::ReadBytes;
using testing::ReadRecord;
using testing::WriteBytes;

// The largest 16-bit signed value, so an entry of this type sorts behind the keys of lower types.
// It closes the last block of a level, where it stands for "everything after".
constexpr int16_t S = 32767;  // the sentinel's type

// An index of the four one-block levels over a leaf's entries.
std::vector<uint8_t> SmallIndex(const std::vector<FixtureEntry>& leaf) {
  // Five blocks counting the header, the root at byte 4096 and no free list. Index pointers are
  // byte offsets, so each level below names its single child by 1024 times the child's block
  // number, and the offsets hold only if the blocks are appended in this order.
  std::vector<uint8_t> idx = IndexHeaderBlock(5, 4096, -1);
  Append(idx, IndexBlockBytes(1024, 0, leaf));
  Append(idx, IndexBlockBytes(2048, 1, {{1024, S, ""}}));
  Append(idx, IndexBlockBytes(3072, 2, {{2048, S, ""}}));
  Append(idx, IndexBlockBytes(4096, 3, {{3072, S, ""}}));
  return idx;
}

// At 1,500 bytes the value cannot fit one 1,024-byte block, so a record holding it must be split.
// The running alphabet makes a wrong cut visible: the second piece starts at byte 994, and 994 %
// 26 = 6, so its first letter is 'g'.
const std::string kLong = [] {
  std::string s(1500, ' ');
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}();

// The files of: New (3, "A", {"hello"}), New (3, "B", {1,500 bytes}), Save.
struct SmallStore {
  std::vector<uint8_t> idx, dat, inf;
};
// Builds the three files for that sequence. A record number is block * 1024 + slot, slots counting
// from 1: "A" is 1 (block 0, slot 1) and "B" is 1025 (block 1, slot 1). The head of "B" fills
// block 1 while its tail goes into block 0 behind "A".
SmallStore HandBuiltSmallStore() {
  SmallStore s;
  s.idx = SmallIndex({{1, 3, "A"}, {1025, 3, "B"}, {-1, S, ""}});
  std::vector<uint8_t> a = PieceBytes({"hello"});
  // The link 2 means block 0, slot 2, where the tail lies. The size is 2 for the piece size, 4 for
  // the link, 2 for the chunk length and 994 of text, 1002 in all.
  std::vector<uint8_t> b0 = PieceBytes({kLong.substr(0, 994)}, true, 2, {true});
  std::vector<uint8_t> b1 = PieceBytes({kLong.substr(994)});
  // The slot offsets and used sizes below are written out as numbers that depend on these three
  // sizes. "hello" takes 2 + 2 + 5 bytes and one of padding, since pieces have even sizes.
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(b0.size(), 1002u);
  EXPECT_EQ(b1.size(), 510u);
  // The slot count and five slots take 2 + 5 * 2 = 12 bytes, so the first piece starts at 12 and
  // the next at 12 + 10 = 22. A slot of -1 is free.
  s.dat = DataBlockBytes({12, 22, -1, -1, -1}, {{12, a}, {22, b1}});
  Append(s.dat, DataBlockBytes({12, -1, -1, -1, -1}, {{12, b0}}));
  // Used bytes per data block: 22 + 510 = 532 and 12 + 1002 = 1014.
  s.inf = InfBytes({532, 1014});
  return s;
}

// Little-endian stores into the hand-built files.
void Set16(std::vector<uint8_t>& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v);
  // The cast to unsigned comes before the shift so that a negative value keeps its two's
  // complement bytes: -1 gives FF FF.
  b[at + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
}
void Set32(std::vector<uint8_t>& b, size_t at, int v) {
  // The low half goes first: 5120 is 0x1400 and is stored as 00 14 00 00.
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, static_cast<int>(static_cast<unsigned>(v) >> 16));
}

// Gives the tests a way to put a hand-built store on disk under base_ and to turn the check's
// error file back into codes that can be compared.
class RecordStoreFixtureTest : public testing::StoreTest {
 protected:
  void Write(const SmallStore& s) {
    WriteBytes(base_ + ".idx", s.idx);
    WriteBytes(base_ + ".dat", s.dat);
    WriteBytes(base_ + ".inf", s.inf);
  }
  std::vector<ReadRecord> Records() { return testing::AllRecords({3}, 1); }
  // The codes and block numbers of the reports in the error file.
  std::vector<std::pair<int, int>> Reports() {
    // The position in this array is the code. The texts are compared byte for byte with what the
    // store writes, spelling included, and an empty text marks a code that is not looked for.
    static const char* const messages[] = {
        "Number of index entries does not match data entries", "Record pointer is invalid",
        "Wrong rec/end/level", "Entry is out of order or duplicate",
        "Inconsistent key on higher level", "End of block incorrect", "", "Wrong data in free block",
        "", "", "Invalid number of blocks", "Invalid block size", "Can't retreive the block",
        "Invalid number of records", "Invalid record offset", "Invalid block number",
        "Invalid offset number", "Missing record offset", "Odd record size",
        "Mismatch of record and its offset", "Size mismatch of record and its fields",
        "Mismatch of number of records and offsets", "Data in block inconsistent"};
    std::vector<uint8_t> err = ReadBytes(base_ + ".err");
    std::istringstream lines(std::string(err.begin(), err.end()));
    std::vector<std::pair<int, int>> out;
    for (std::string line; std::getline(lines, line);) {
      for (int code = 0; code < 23; ++code) {
        std::string m = messages[code];
        // The match must be at the start of the line, which passes over the dump lines that follow
        // a report. No text here begins with another, so a line yields at most one code.
        if (m.empty() || line.rfind(m, 0) != 0) continue;
        std::string rest = line.substr(m.size());
        // Stays -1 when no block number follows the message, so such a report cannot pass for one
        // about block 0.
        int block = -1;
        std::sscanf(rest.c_str(), " Block Number %d", &block);
        out.emplace_back(code, block);
      }
    }
    return out;
  }
};

TEST_F(RecordStoreFixtureTest, ANewStoreAndAFixedSequenceGiveTheHandBuiltBytes) {
  ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 0), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  // A new index already has its four levels, and the leaf holds just the sentinel.
  EXPECT_EQ(ReadBytes(base_ + ".idx"), SmallIndex({{-1, S, ""}}));
  ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
  ASSERT_EQ(testing::NewRecord(3, "A", {"hello"}), 1);
  ASSERT_EQ(testing::NewRecord(3, "B", {kLong}), 1);
  // Saving must come before closing, because a close drops what was not saved.
  ASSERT_EQ(RecordStoreSave(), 1);
  ASSERT_EQ(RecordStoreClose(), 1);
  SmallStore expected = HandBuiltSmallStore();
  EXPECT_EQ(ReadBytes(base_ + ".idx"), expected.idx);
  EXPECT_EQ(ReadBytes(base_ + ".dat"), expected.dat);
  EXPECT_EQ(ReadBytes(base_ + ".inf"), expected.inf);
}

TEST_F(RecordStoreFixtureTest, HandBuiltStoresOpenAndRead) {
  // A split: two leaves under one level-1 block.
  {
    std::vector<uint8_t> idx = IndexHeaderBlock(6, 4096, -1);
    Append(idx, IndexBlockBytes(1024, 0, {{1, 3, "A"}, {2, 3, "B"}}));
    // An entry above the leaves carries the last key of its child: "B" ends the leaf at 1024, and
    // the sentinel ends the leaf at 5120.
    Append(idx, IndexBlockBytes(2048, 1, {{1024, 3, "B"}, {5120, S, ""}}));
    Append(idx, IndexBlockBytes(3072, 2, {{2048, S, ""}}));
    Append(idx, IndexBlockBytes(4096, 3, {{3072, S, ""}}));
    Append(idx, IndexBlockBytes(5120, 0, {{3, 3, "C"}, {-1, S, ""}}));
    WriteBytes(base_ + ".idx", idx);
    std::vector<uint8_t> x = PieceBytes({"x"}), y = PieceBytes({"yy"}), z = PieceBytes({"zzz"});
    // With padding the pieces take 6, 6 and 8 bytes, so they start at 12, 18 and 24 and the
    // block's used size is 32.
    WriteBytes(base_ + ".dat", DataBlockBytes({12, 18, 24, -1, -1}, {{12, x}, {18, y}, {24, z}}));
    WriteBytes(base_ + ".inf", InfBytes({32}));
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    EXPECT_EQ(Records(), (std::vector<ReadRecord>{{3, "A", {"x"}}, {3, "B", {"yy"}}, {3, "C", {"zzz"}}}));
    EXPECT_EQ(RecordStoreCheck(), 1);
    ASSERT_EQ(RecordStoreDelete(3, "C"), 1);  // empties the second leaf
    // The emptied leaf still holds the sentinel, so the entry above it stays correct and the block
    // can remain in the tree.
    EXPECT_EQ(RecordStoreCheck(), 1);
    EXPECT_EQ(Records(), (std::vector<ReadRecord>{{3, "A", {"x"}}, {3, "B", {"yy"}}}));
    ASSERT_EQ(RecordStoreClose(), 1);
  }
  // A free block is the next block a split takes.
  {
    std::vector<uint8_t> idx = SmallIndex({{-1, S, ""}});
    idx[2] = 6;  // num_bl
    idx[8] = 0x00;
    idx[9] = 0x14;  // free_bl = 5120
    idx[10] = idx[11] = 0;
    // A free block holds the link to the next free one in its first four bytes, here -1 for the
    // end of the list, and level 255 as its mark.
    std::vector<uint8_t> free(1024, 0);
    std::memset(free.data(), 0xFF, 4);
    free[6] = 255;
    Append(idx, free);
    WriteBytes(base_ + ".idx", idx);
    WriteBytes(base_ + ".dat", {});
    WriteBytes(base_ + ".inf", InfBytes({}));
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    EXPECT_EQ(RecordStoreCheck(), 1);
    // A hundred entries of at least 11 bytes each exceed the 1,016 bytes a leaf has after its
    // 8-byte header, so one split has to happen. Had it ignored the free list, the file would have
    // grown to seven blocks.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(testing::NewRecord(3, "k" + std::to_string(100 + i), {"v"}), 1);
    ASSERT_EQ(RecordStoreSave(), 1);
    EXPECT_EQ(ReadBytes(base_ + ".idx").size(), 6u * 1024) << "the split took the free block";
    EXPECT_EQ(RecordStoreCheck(), 1);
    ASSERT_EQ(RecordStoreClose(), 1);
  }
  // A two-piece record and a grown slot table.
  {
    WriteBytes(base_ + ".idx", SmallIndex({{1025, 3, "T"}, {7, 3, "U"}, {-1, S, ""}}));
    // The link 6 leads to block 0, slot 6. The chunk is marked as continued, so the 30 and the 5
    // letters must come back as one field and not as two.
    std::vector<uint8_t> first = PieceBytes({std::string(30, 'p')}, true, 6, {true});
    std::vector<uint8_t> second = PieceBytes({std::string(5, 'q')});
    std::vector<uint8_t> u = PieceBytes({"u"});
    // Block 0: ten slots, the continuation in slot 6 and "U" in slot 7.
    std::vector<int16_t> slots = {-1, -1, -1, -1, -1, 22, 32, -1, -1, -1};
    std::vector<uint8_t> dat = DataBlockBytes(slots, {{22, second}, {32, u}});
    Append(dat, DataBlockBytes({12, -1, -1, -1, -1}, {{12, first}}));
    WriteBytes(base_ + ".dat", dat);
    WriteBytes(base_ + ".inf", InfBytes({38, static_cast<int16_t>(12 + first.size())}));
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    EXPECT_EQ(Records(), (std::vector<ReadRecord>{{3, "T", {std::string(30, 'p') + "qqqqq"}},
                                                 {3, "U", {"u"}}}));
    EXPECT_EQ(RecordStoreCheck(), 1);
    ASSERT_EQ(RecordStoreClose(), 1);
  }
  // A table of more than 511 blocks.
  {
    WriteBytes(base_ + ".idx", SmallIndex({{-1, S, ""}}));
    std::vector<uint8_t> dat;
    // The table is a 2-byte count followed by 2 bytes per block, so 511 entries fill exactly 1,024
    // bytes and 600 reach into a second kilobyte. An empty block counts 12 used bytes for its slot
    // table.
    std::vector<int16_t> used(600, 12);
    used[0] = 1014;  // full: the first record goes to block 1
    std::vector<uint8_t> full = DataBlockBytes({12, -1, -1, -1, -1},
                                               {{12, PieceBytes({std::string(998, 'f')})}});
    Append(dat, full);
    for (int i = 1; i < 600; ++i) Append(dat, DataBlockBytes({-1, -1, -1, -1, -1}, {}));
    WriteBytes(base_ + ".dat", dat);
    WriteBytes(base_ + ".inf", InfBytes(used));
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    ASSERT_EQ(testing::NewRecord(3, "n", {"new"}), 1);
    ASSERT_EQ(RecordStoreSave(), 1);
    std::vector<uint8_t> inf = ReadBytes(base_ + ".inf");
    // The new piece takes 2 + 2 + 3 bytes and one of padding. Comparing the whole table also shows
    // that the other 599 entries were written back unchanged.
    used[1] = 12 + 8;
    EXPECT_EQ(inf, InfBytes(used));
    ASSERT_EQ(RecordStoreClose(), 1);
  }
}

TEST_F(RecordStoreFixtureTest, GrowthPastTheSixteenBitBlockNumbersIsRefused) {
  // An index of 32,767 blocks whose only leaf is full: the split that the
  // next key needs has no block number left.
  {
    std::vector<FixtureEntry> leaf;
    // Each entry takes 14 bytes, so 72 of them and the 6-byte sentinel fill 1,014 of the leaf's
    // 1,016 bytes. The even numbers leave a gap for "0000001" between the first two keys.
    for (int i = 0; i < 72; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%07d", i * 2);
      leaf.push_back({1, 3, name});
    }
    leaf.push_back({-1, S, ""});
    std::vector<uint8_t> idx = SmallIndex(leaf);
    Set16(idx, 2, 32767);
    WriteBytes(base_ + ".idx", idx);
    // Extends the file to the size its header claims, since open refuses an index shorter than its
    // block count. The added blocks read as zeros, and the tree does not refer to them.
    ASSERT_EQ(truncate((base_ + ".idx").c_str(), 32767L * 1024), 0);
    WriteBytes(base_ + ".dat", {});
    WriteBytes(base_ + ".inf", InfBytes({}));
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    EXPECT_EQ(testing::NewRecord(3, "0000001", {"x"}), 0);
    // A refused insert must leave nothing to save, and the file's length and first five blocks are
    // compared below to confirm it.
    EXPECT_EQ(RecordStoreModified(), 0);
    ASSERT_EQ(RecordStoreClose(), 1);
    std::ifstream in(base_ + ".idx", std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 32767L * 1024);
    std::vector<uint8_t> head(idx.size());
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, idx);
  }
  // A table as long as its array allows, every block full: a new data
  // block is refused.
  {
    WriteBytes(base_ + ".idx", SmallIndex({{-1, S, ""}}));
    std::vector<int16_t> used(32748, 1014);
    WriteBytes(base_ + ".inf", InfBytes(used));
    WriteBytes(base_ + ".dat", {});
    // The data blocks are all zeros, which open accepts because it compares the table with the
    // file's length and not with the blocks' contents.
    ASSERT_EQ(truncate((base_ + ".dat").c_str(), 32748L * 1024), 0);
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
    EXPECT_EQ(testing::NewRecord(3, "n", {"x"}), 0);
    EXPECT_EQ(RecordStoreModified(), 0);
    char name[100];
    // The key must not stay in the index when no room was found for its data.
    EXPECT_EQ(RecordStoreFirst(3, name), 0);
    ASSERT_EQ(RecordStoreClose(), 1);
    EXPECT_EQ(ReadBytes(base_ + ".inf"), InfBytes(used));
  }
}

TEST_F(RecordStoreFixtureTest, FilesThatClaimMoreThanTheyHoldAreRefusedAtOpen) {
  struct Case {
    const char* what;
    void (*damage)(SmallStore&);
    int16_t opens;
  };
  // Each case changes a healthy store. Byte 4 of the index starts the root's offset: 4096 with a
  // low byte of 1 is 4097, not a multiple of 1024. A byte 5 of 0x40 gives 16384, block 16 of an
  // index of five. The free list offset starts at byte 8 and is -1 at first, so all four of its
  // bytes are set.
  const Case cases[] = {
      {"three levels", [](SmallStore& s) { s.idx[0] = 3; }, 0},
      {"more index blocks than the file", [](SmallStore& s) { s.idx[2] = 9; }, 0},
      {"a root off a block", [](SmallStore& s) { s.idx[4] = 1; }, 0},
      {"a root past the blocks", [](SmallStore& s) { s.idx[5] = 0x40; }, 0},
      {"a free list past the blocks", [](SmallStore& s) { s.idx[9] = 0x40; s.idx[8] = 0; s.idx[10] = 0; s.idx[11] = 0; }, 0},
      {"a table longer than the data", [](SmallStore& s) { s.inf = InfBytes({532, 1014, 12}); }, 0},
      {"a table shorter than its count", [](SmallStore& s) { s.inf.resize(4); }, 0},
      {"a negative count", [](SmallStore& s) { s.inf[1] = 0x80; }, 0},
      {"an empty table beside data", [](SmallStore& s) { s.inf.clear(); }, 0},
      {"a header cut short", [](SmallStore& s) { s.idx.resize(100); }, 0},
      {"a data block cut short", [](SmallStore& s) { s.dat.resize(1500); }, 0},
      // Longer files, as an unsafe writer's crash leaves them, are accepted.
      {"an index with a tail", [](SmallStore& s) { s.idx.resize(s.idx.size() + 700, 0xAB); }, 1},
      {"data with a tail", [](SmallStore& s) { s.dat.resize(s.dat.size() + 3000, 0xCD); }, 1},
      {"a table with a tail", [](SmallStore& s) { s.inf.resize(s.inf.size() + 5, 0x11); }, 1},
  };
  for (const Case& c : cases) {
    SmallStore s = HandBuiltSmallStore();
    c.damage(s);
    Write(s);
    EXPECT_EQ(RecordStoreOpen(0, base_.c_str(), 0), c.opens) << c.what;
    if (!c.opens) {
      // Nothing was left open.
      char name[100];
      EXPECT_EQ(RecordStoreFirst(3, name), 0) << c.what;
      continue;
    }
    EXPECT_EQ(Records().size(), 2u) << c.what;
    // Growth past the tail writes where the blocks end.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(testing::NewRecord(3, "g" + std::to_string(i), {kLong}), 1) << c.what;
    ASSERT_EQ(RecordStoreSave(), 1) << c.what;
    ASSERT_EQ(RecordStoreClose(), 1);
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1) << c.what;
    EXPECT_EQ(Records().size(), 42u) << c.what;
    EXPECT_EQ(RecordStoreCheck(), 1) << c.what;
    ASSERT_EQ(RecordStoreClose(), 1);
  }
}

TEST_F(RecordStoreFixtureTest, TheCheckReportsEachKindOfDamage) {
  struct Case {
    const char* what;
    void (*damage)(SmallStore&);
    // Pairs of code and block number in the order the check writes them; the comparison is
    // sensitive to that order.
    std::vector<std::pair<int, int>> reports;
  };
  // Appends a sixth block and makes it the head of the free list. A link of 5120 points the block
  // at itself, which gives the loop.
  auto addFreeBlock = [](SmallStore& s, int link, uint8_t lev) {
    s.idx[2] = 6;
    Set32(s.idx, 8, 5120);
    std::vector<uint8_t> block(1024, 0);
    Set32(block, 0, link);
    block[6] = lev;
    Append(s.idx, block);
  };
  // The cases are plain function pointers, so their lambdas cannot capture. A static local can be
  // used without a capture.
  static auto addFree = addFreeBlock;
  // Offsets used below: a data block has its slot count at 0, slots from 2, and in block 0 the
  // size of A's piece at 12 and its chunk length at 14. The leaf at 1024 has its own offset at +0,
  // the length of its entries at +4, its level at +6 and the first record number at +8. So writing
  // 7 at +8 sends "A" to slot 7 of five, code 16.
  const Case cases[] = {
      {"a healthy store", [](SmallStore&) {}, {}},
      {"a leaf entry missing",
       [](SmallStore& s) {
         std::vector<uint8_t> leaf = IndexBlockBytes(1024, 0, {{1025, 3, "B"}, {-1, S, ""}});
         std::copy(leaf.begin(), leaf.end(), s.idx.begin() + 1024);
       },
       {{0, 0}}},
      {"a child pointer off a block", [](SmallStore& s) { Set32(s.idx, 2048 + 8, 1000); }, {{1, 0}}},
      {"a brec that is not the block's", [](SmallStore& s) { Set32(s.idx, 1024, 0); }, {{2, 1}}},
      {"entries out of order",
       [](SmallStore& s) {
         std::vector<uint8_t> leaf = IndexBlockBytes(1024, 0, {{1025, 3, "B"}, {1, 3, "A"}, {-1, S, ""}});
         std::copy(leaf.begin(), leaf.end(), s.idx.begin() + 1024);
       },
       {{3, 1}}},
      {"a last leaf without the sentinel",
       [](SmallStore& s) {
         // The block above still names the sentinel as this leaf's last key, but the leaf now ends
         // with "B", hence code 4.
         std::vector<uint8_t> leaf = IndexBlockBytes(1024, 0, {{1, 3, "A"}, {1025, 3, "B"}});
         std::copy(leaf.begin(), leaf.end(), s.idx.begin() + 1024);
       },
       {{4, 1}}},
      {"a bend the entries do not tile", [](SmallStore& s) { Set16(s.idx, 1024 + 4, 21); }, {{5, 1}}},
      {"a free block not marked free", [](SmallStore& s) { addFree(s, -1, 0); }, {{7, 5}}},
      {"a free list that loops", [](SmallStore& s) { addFree(s, 5120, 255); }, {{1, 5}}},
      {"a used size past the block", [](SmallStore& s) { Set16(s.inf, 2, 1100); }, {{11, 0}}},
      {"too few slots", [](SmallStore& s) { Set16(s.dat, 0, 3); }, {{13, 0}}},
      {"a slot inside the slot table", [](SmallStore& s) { Set16(s.dat, 2, 4); }, {{14, 0}, {19, 0}, {21, 0}, {22, 0}}},
      {"a chain to a block past the last", [](SmallStore& s) { Set32(s.idx, 1024 + 8, 5 * 1024 + 1); }, {{15, 5}}},
      {"a chain to a slot past N", [](SmallStore& s) { Set32(s.idx, 1024 + 8, 7); }, {{16, 0}}},
      {"a chain to a free slot", [](SmallStore& s) { Set32(s.idx, 1024 + 8, 3); }, {{17, 0}}},
      {"an odd piece size", [](SmallStore& s) { Set16(s.dat, 12, 9); }, {{20, 0}, {18, 0}, {21, 0}, {22, 0}}},
      {"a piece no slot names", [](SmallStore& s) { Set16(s.dat, 4, 24); }, {{19, 0}, {21, 0}, {22, 0}}},
      {"chunks past their piece", [](SmallStore& s) { Set16(s.dat, 14, 9); }, {{20, 0}}},
      {"two slots for one piece", [](SmallStore& s) { Set16(s.dat, 6, 12); }, {{21, 0}, {0, 0}}},
      {"a piece of no size", [](SmallStore& s) { Set16(s.dat, 12, 0); }, {{20, 0}, {21, 0}, {22, 0}}},
      {"a chunk of no length", [](SmallStore& s) { Set16(s.dat, 14, 0); }, {{20, 0}}},
      {"a chain that loops", [](SmallStore& s) { Set32(s.dat, 1024 + 12 + 2, 1025); }, {{19, 1}}},
      {"a bend of 1,020", [](SmallStore& s) { Set16(s.idx, 1024 + 4, 1020); }, {{3, 1}, {16, 0}}},
      {"a bend of 2,000", [](SmallStore& s) { Set16(s.idx, 1024 + 4, 2000); }, {{2, 1}, {3, 1}, {16, 0}}},
  };
  for (const Case& c : cases) {
    SmallStore s = HandBuiltSmallStore();
    c.damage(s);
    Write(s);
    // The check appends to the error file, so reports of the case before would be counted again.
    std::remove((base_ + ".err").c_str());
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1) << c.what;  // damage inside blocks opens
    // Every operation on the damaged store ends, in failure or not.
    char name[100];
    // The limit of ten steps ends the walk even if damaged entries lead it round in a circle. What
    // the reads return is left open.
    for (int16_t f = RecordStoreFirst(3, name), n = 0; f && n < 10; f = RecordStoreNext(name), ++n) {
      testing::Fields back(1);
      RecordStoreRead(3, name, back.count(), back.arrays());
    }
    // The check runs before the update and delete below, so its reports describe the damage as
    // built and not what those two made of it.
    EXPECT_EQ(RecordStoreCheck(), c.reports.empty() ? 1 : 0) << c.what;
    EXPECT_EQ(Reports(), c.reports) << c.what;
    testing::UpdateRecord(3, "A", {"rewritten"});
    RecordStoreDelete(3, "B");
    ASSERT_EQ(RecordStoreClose(), 1);
  }
}

TEST_F(RecordStoreFixtureTest, ReportsCarryADumpOfTheBlock) {
  SmallStore s = HandBuiltSmallStore();
  // A chunk length counts its own two bytes, so "hello" has 7. With 9 the chunk would end at 2 + 9
  // = 11 in a piece of 10.
  Set16(s.dat, 14, 9);  // A's chunk runs past its piece
  std::vector<uint8_t> leaf = IndexBlockBytes(1024, 0, {{1025, 3, "B"}, {1, 3, "A"}, {-1, S, ""}});
  std::copy(leaf.begin(), leaf.end(), s.idx.begin() + 1024);
  Write(s);
  ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
  EXPECT_EQ(RecordStoreCheck(), 0);
  EXPECT_EQ(RecordStoreCheck(), 0) << "a second check adds to the file";
  ASSERT_EQ(RecordStoreClose(), 1);
  std::vector<uint8_t> err = ReadBytes(base_ + ".err");
  // The data block's report comes first. Its num_rec counts slots, free ones too, and at_sz 508 is
  // 506 bytes of text and the 2-byte length. In the index dump each entry shows size, type, name
  // and record number, and the sizes 8 + 8 + 6 add up to the bend of 22.
  const std::string once =
      "Size mismatch of record and its fields Block Number 0\n"
      "b_num 0 num_rec 5 rec_pos 12 22 -1 -1 -1 \n"
      " rec_off 1 rec_sz 10   at_sz 9 \n"
      " rec_off 2 rec_sz 510   at_sz 508 \n"
      "\n"
      "Entry is out of order or duplicate Block Number 1\n"
      " lev 0 ind -1 bend 22 brec 1024 \n"
      "8 3 B 1025 8 3 A 1 6 32767 -1 \n"
      "\n";
  EXPECT_EQ(std::string(err.begin(), err.end()), once + once);
}

}  // namespace
}  // namespace dictionary

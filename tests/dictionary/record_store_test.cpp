// The record store's operations, through their edge cases.
#include "dictionary/record_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/program_resources.h"
#include "store/memory_blocks.h"
#include "tests/dictionary/record_store_test_support.h"

namespace dictionary {
namespace {

using testing::Fields;
using testing::ReadBytes;

// Reads two bytes low byte first. The cast back to int16_t keeps the sign, which the format uses
// as a mark: a free slot is -1 and a continued piece has a negative size. The at() calls throw
// past the end of the buffer, so a short file fails the test.
int16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b.at(at) | b.at(at + 1) << 8);
}
// The low half is masked because Le16 returns a signed value: 0xFFFF comes back as -1 and would
// otherwise fill the high half with ones. The high half needs no mask, as the shift by 16 pushes
// its extended sign bits out.
int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(Le16(b, at) & 0xFFFF) |
                              static_cast<uint32_t>(Le16(b, at + 2)) << 16);
}

class RecordStoreTest : public testing::StoreTest {
 protected:
  // An ASSERT inside a helper returns from the helper alone, so a test goes on with its next line
  // even if the store did not open.
  void Create() { ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 0), 1); }
  // Closes without saving, so whatever changed since the last save is dropped. A test that wants
  // its changes back after this must call RecordStoreSave first.
  void Reopen() {
    ASSERT_EQ(RecordStoreClose(), 1);
    ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
  }
  // The record's fields, or {"<missing>"}.
  std::vector<std::string> Read(int16_t type, const std::string& name, size_t fields = 1) {
    Fields f(fields);
    if (!RecordStoreRead(type, name.c_str(), f.count(), f.arrays())) return {"<missing>"};
    return f.values();
  }
  // The walk ends when First or Next returns 0, which also happens when the position moves onto a
  // key of another type. In that case the buffer already holds the foreign name, so a name is
  // pushed only after a call that returned 1.
  std::vector<std::string> Names(int16_t type) {
    std::vector<std::string> out;
    char name[100];
    for (int16_t found = RecordStoreFirst(type, name); found; found = RecordStoreNext(name)) {
      out.push_back(name);
    }
    return out;
  }
  std::vector<uint8_t> Dat() { return ReadBytes(base_ + ".dat"); }
};

TEST_F(RecordStoreTest, OpeningAMissingStoreCreatesItOnlyWhenAsked) {
  EXPECT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 0);
  for (const char* suffix : {".idx", ".dat", ".inf", ".err", ".trl", ".jnl"}) {
    EXPECT_FALSE(testing::FileExists(base_ + suffix)) << suffix;
  }
  // A store closed before its first save is whole: it opens again empty.
  Create();
  ASSERT_EQ(RecordStoreClose(), 1);
  // 5120 is five blocks of 1024 bytes: the header and one block for each of the tree's four
  // levels.
  EXPECT_EQ(ReadBytes(base_ + ".idx").size(), 5120u);
  EXPECT_EQ(Dat().size(), 0u);
  // The free-space file starts with a 16-bit count of data blocks; with no data blocks the two
  // zero bytes are the whole file.
  EXPECT_EQ(ReadBytes(base_ + ".inf"), (std::vector<uint8_t>{0, 0}));
  ASSERT_EQ(RecordStoreOpen(0, base_.c_str(), 0), 1);
  // The buffer starts with text so that the empty string found after each failed First is known to
  // have been written by the call.
  char name[100] = "junk";
  for (int16_t type : {-32768, 0, 3, 32766}) {
    EXPECT_EQ(RecordStoreFirst(type, name), 0);
    EXPECT_STREQ(name, "");
  }
  EXPECT_EQ(RecordStoreCheck(), 1);
  EXPECT_FALSE(testing::FileExists(base_ + ".err"));
}

// Keys go in out of order, and the walk must return them sorted. Types compare as signed numbers,
// so -1 comes before 2. Names compare as unsigned bytes, so \xe9 (233) follows "a" (97); as a
// signed char it would be -23 and come before "AB".
TEST_F(RecordStoreTest, KeysOrderByTypeThenUnsignedNameBytes) {
  Create();
  for (auto [type, name] : std::vector<std::pair<int16_t, std::string>>{
           {3, "B"}, {2, "ZZZ"}, {3, ""}, {3, "AC"}, {3, "ABC"}, {3, "AB"}, {-1, "neg"},
           {3, "\xe9"}, {3, "a"}}) {
    ASSERT_EQ(testing::NewRecord(type, name, {name}), 1) << name;
  }
  EXPECT_EQ(Names(3), (std::vector<std::string>{"", "AB", "ABC", "AC", "B", "a", "\xe9"}));
  char name[100];
  EXPECT_EQ(RecordStoreFirst(-1, name), 1);
  // A return of 0 does not mean that the position stayed. Next has moved onto (2, "ZZZ") and
  // filled in its name; the 0 tells that the type differs from that of the key it left.
  EXPECT_EQ(RecordStoreNext(name), 0) << "the next key is of type 2";
  EXPECT_STREQ(name, "ZZZ");
  EXPECT_EQ(RecordStoreFirst(4, name), 0) << "past the last key: the sentinel";
  EXPECT_STREQ(name, "");
  EXPECT_EQ(RecordStoreNext(name), 0);
  // Previous steps back from the sentinel to the last real key. It returns 0 because the type
  // changed, while the following Previous stays within type 3 and returns 1.
  EXPECT_EQ(RecordStorePrevious(name), 0) << "back onto type 3";
  EXPECT_STREQ(name, "\xe9");
  EXPECT_EQ(RecordStorePrevious(name), 1);
  EXPECT_STREQ(name, "a");
  ASSERT_EQ(RecordStoreFirst(-1, name), 1);
  EXPECT_EQ(RecordStorePrevious(name), 0) << "the first key does not move";
  EXPECT_STREQ(name, "neg");
  // Reaching "ZZZ" in one step proves that the refused Previous left the position on "neg" and not
  // somewhere before it.
  EXPECT_EQ(RecordStoreNext(name), 0);
  EXPECT_STREQ(name, "ZZZ");
}

TEST_F(RecordStoreTest, EdgeCasesOfTheOperations) {
  Create();
  // A 150-character name is kept under its first 99; the caller's text stays.
  std::string longName(150, 'n');
  std::string callers = longName;
  ASSERT_EQ(testing::NewRecord(5, callers, {"long"}), 1);
  EXPECT_EQ(callers.size(), 150u);
  // The cut name and the full one find the same record, because a name is cut to 99 characters on
  // lookup as well as on insertion. 99 characters and the closing null fill the 100-byte name
  // buffers.
  EXPECT_EQ(Read(5, longName.substr(0, 99)), (std::vector<std::string>{"long"}));
  EXPECT_EQ(Read(5, longName), (std::vector<std::string>{"long"}));
  EXPECT_EQ(Names(5), (std::vector<std::string>{std::string(99, 'n')}));

  // New of an existing key changes nothing; Update of a missing one adds it.
  EXPECT_EQ(testing::NewRecord(5, longName, {"other"}), 0);
  EXPECT_EQ(Read(5, longName), (std::vector<std::string>{"long"}));
  EXPECT_EQ(testing::UpdateRecord(6, "fresh", {"x"}), 1);
  EXPECT_EQ(Read(6, "fresh"), (std::vector<std::string>{"x"}));
  EXPECT_EQ(Read(6, "absent"), (std::vector<std::string>{"<missing>"}));
  EXPECT_EQ(RecordStoreDelete(6, "absent"), 0);
  // The sentinel's type is reserved for the key that ends the index, so no record may be stored
  // under it.
  EXPECT_EQ(testing::NewRecord(kSentinelTypeId, "x", {"x"}), 0);

  // AB and ABC.
  ASSERT_EQ(testing::NewRecord(7, "AB", {"1"}), 1);
  ASSERT_EQ(testing::NewRecord(7, "ABC", {"2"}), 1);
  char name[100];
  EXPECT_EQ(RecordStoreFirst(7, name), 1);
  // "AB" is a prefix of "ABC" and must still be a key of its own that sorts first.
  EXPECT_STREQ(name, "AB");
  EXPECT_EQ(RecordStoreNext(name), 1);
  EXPECT_STREQ(name, "ABC");
  EXPECT_EQ(RecordStoreNext(name), 0);

  // Sequence counters.
  int32_t n = 0;
  EXPECT_EQ(RecordStoreNextNumber(9, &n), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(RecordStoreNextNumber(9, &n), 1);
  EXPECT_EQ(n, 2);
  // The counter is an ordinary record under its type and the empty name. Its one field is the last
  // number given out, as four bytes with the low byte first, so 2 is stored as 02 00 00 00.
  EXPECT_EQ(Read(9, ""), (std::vector<std::string>{std::string("\2\0\0\0", 4)}));
  method::GrowableArray names = method::CreateGrowableArray(1, 1);
  EXPECT_EQ(RecordStoreListNames(9, names), 1);
  // Type 9 has one key with an empty name, so the list is a single null byte.
  EXPECT_EQ(method::GetArrayCount(names), 1);
  // The array still holds the list of type 9. The new list must replace it: if it were appended,
  // the data would begin with the earlier null instead of "AB".
  EXPECT_EQ(RecordStoreListNames(7, names), 1);
  // Each name is followed by its null, 3 + 4 = 7 bytes. The lengths are passed to the string
  // constructors because a plain C string would stop after "AB".
  EXPECT_EQ(std::string(static_cast<const char*>(method::GetArrayData(names)), 7),
            std::string("AB\0ABC\0", 7));
  EXPECT_EQ(RecordStoreListNames(8, names), 0);
  store::FreeHandle(names);

  // Rename onto an existing key: refused, and the old key keeps its data.
  EXPECT_EQ(RecordStoreRename(7, "AB", 7, "ABC"), 0);
  EXPECT_EQ(Read(7, "AB"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(RecordStoreRename(7, "AB", kSentinelTypeId, "x"), 0);
  EXPECT_EQ(RecordStoreRename(7, "nothing", 7, "x"), 0);
  // A rename may change the type as well as the name. The record's data goes with it, and the old
  // key is gone.
  EXPECT_EQ(RecordStoreRename(7, "AB", 2, "moved"), 1);
  EXPECT_EQ(Read(2, "moved"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Read(7, "AB"), (std::vector<std::string>{"<missing>"}));
  EXPECT_EQ(RecordStoreCheck(), 1);

  // Locks are always granted.
  EXPECT_EQ(RecordStoreLockType(7), 1);
  EXPECT_EQ(RecordStoreUnlockType(7), 1);
  EXPECT_EQ(RecordStoreUnlockRecord(7, "ABC"), 1);
}

TEST_F(RecordStoreTest, FlushAndCloseWithoutSaveGoBackToTheLastCommit) {
  Create();
  ASSERT_EQ(testing::NewRecord(3, "kept", {"old"}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  EXPECT_EQ(RecordStoreModified(), 0);
  // Taken right after the save, these bytes are the committed state that the later comparisons
  // use.
  std::vector<uint8_t> idx = ReadBytes(base_ + ".idx"), dat = Dat();
  ASSERT_EQ(testing::UpdateRecord(3, "kept", {"new"}), 1);
  // Enough changes to pass any block budget, then back.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(testing::NewRecord(4, "name" + std::to_string(i), {std::string(300, 'x')}), 1);
  EXPECT_EQ(RecordStoreModified(), 1);
  EXPECT_EQ(ReadBytes(base_ + ".idx"), idx) << "nothing reaches the files before a save";
  EXPECT_EQ(RecordStoreFlush(), 1);
  EXPECT_EQ(RecordStoreModified(), 0);
  EXPECT_EQ(Read(3, "kept"), (std::vector<std::string>{"old"}));
  EXPECT_EQ(Names(4), std::vector<std::string>{});
  // This change is left unsaved on purpose: Flush was tested above, and here closing has to drop
  // it.
  ASSERT_EQ(testing::UpdateRecord(3, "kept", {"newer"}), 1);
  Reopen();
  EXPECT_EQ(Read(3, "kept"), (std::vector<std::string>{"old"}));
  EXPECT_EQ(ReadBytes(base_ + ".idx"), idx);
  EXPECT_EQ(Dat(), dat);
  EXPECT_EQ(RecordStoreCheck(), 1);
}

// Checks how a record is cut into pieces. A piece starts with a 2-byte size; a continued one adds
// a 4-byte link and has 996 bytes for chunks. A chunk is a 2-byte length and its text, padded to
// an even size. So 1,500 bytes become 994 in a piece of 1002 and the other 506 in one of 2 + 2 +
// 506 = 510. In the third case the field fills its piece exactly, and the 8 bytes after it are the
// size, an empty chunk that ends the field, and 4 bytes for "c".
TEST_F(RecordStoreTest, PieceLayouts) {
  Create();
  struct Case {
    const char* what;
    std::vector<std::string> fields;
    // The pieces' sizes in chain order (negative: continued).
    std::vector<int> sizes;
  };
  std::string full(996, 'f');  // exactly fills a continued piece's chunk room
  for (const Case& c : std::vector<Case>{
           {"one empty field", {""}, {4}},
           {"1,500 bytes", {std::string(1500, 'a')}, {-1002, 510}},
           {"a field that ends with its piece", {std::string(994, 'b'), "c"}, {-1002, 8}},
           {"many fields", {"a", "", "bb", "ccc"}, {2 + 4 + 2 + 4 + 6}},
           {"no fields", {}, {2}}}) {
    ASSERT_EQ(RecordStoreFlush(), 1);
    ASSERT_EQ(testing::NewRecord(1, c.what, c.fields), 1) << c.what;
    ASSERT_EQ(RecordStoreSave(), 1);
    EXPECT_EQ(Read(1, c.what, c.fields.size()), c.fields) << c.what;
    // Follow the chain in the files from the leaf entry.
    std::vector<uint8_t> dat = Dat(), idx = ReadBytes(base_ + ".idx");
    // Run for its own checks of the tree, the pieces and the free-space table; the test itself
    // needs no more than a result that is not empty.
    std::vector<testing::ReadRecord> all = testing::ReadStoreIndependently(base_);
    ASSERT_FALSE(all.empty());
    int32_t address = -1;
    // With so few records the block after the header is the leaf. Its entries start after an
    // 8-byte block header, and each holds a 4-byte address, a 2-byte type and the name with its
    // null.
    for (size_t e = 1024 + 8; e < 2048;) {
      int16_t type = Le16(idx, e + 4);
      std::string name = reinterpret_cast<const char*>(idx.data() + e + 6);
      if (type == 1 && name == c.what) {
        address = Le32(idx, e);
        break;
      }
      // Rounds the entry up to an even size: a one-letter name takes 4 + 2 + 1 + 1 = 8 bytes, and
      // a two-letter name takes 9, padded to 10.
      e += (6 + name.size() + 2) & ~size_t{1};
    }
    ASSERT_GE(address, 0) << c.what;
    std::vector<int> sizes;
    // The bound ends the walk if links form a ring; the list of sizes then fails the comparison
    // below.
    for (int guard = 0; guard < 10; ++guard) {
      size_t block = static_cast<size_t>(address / 1024) * 1024;
      // An address is the block number times 1024 plus a slot number. Slots count from 1, because
      // the block's first word holds their number, so slot 1 is at byte 2.
      int16_t offset = Le16(dat, block + 2 * static_cast<size_t>(address % 1024));
      int16_t size = Le16(dat, block + static_cast<size_t>(offset));
      sizes.push_back(size);
      if (size >= 0) break;
      address = Le32(dat, block + static_cast<size_t>(offset) + 2);
    }
    EXPECT_EQ(sizes, c.sizes) << c.what;
    ASSERT_EQ(RecordStoreDelete(1, c.what), 1);
    ASSERT_EQ(RecordStoreSave(), 1);
  }
  EXPECT_EQ(RecordStoreCheck(), 1);
  // A record of more than 64 pieces is refused before anything is written.
  const std::string third(22000, 'h');
  EXPECT_EQ(testing::NewRecord(1, "huge", {third, third, third}), 0);
  EXPECT_EQ(RecordStoreModified(), 0);
  EXPECT_EQ(Names(1), std::vector<std::string>{});
  const std::string half(30000, 'h');
  EXPECT_EQ(testing::NewRecord(1, "big", {half, half}), 1);
  // Compared inside EXPECT_TRUE so that a failure does not print 60,000 characters.
  EXPECT_TRUE(Read(1, "big", 2) == (std::vector<std::string>{half, half}));
  EXPECT_EQ(RecordStoreCheck(), 1);
}

TEST_F(RecordStoreTest, RewritesStayInPlaceWhileTheBlockHasRoomAndMoveWhenNot) {
  Create();
  ASSERT_EQ(testing::NewRecord(1, "r", {std::string(100, 'a')}), 1);
  ASSERT_EQ(testing::NewRecord(1, "s", {std::string(800, 'b')}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  // Looks the address up in the saved index, so a change must be saved before the call. The name
  // has to be in the leaf, since the loop ends on a match alone.
  auto addressOf = [&](const char* name) {
    std::vector<uint8_t> idx = ReadBytes(base_ + ".idx");
    for (size_t e = 1024 + 8;;) {
      std::string n = reinterpret_cast<const char*>(idx.data() + e + 6);
      if (n == name) return Le32(idx, e);
      e += (6 + n.size() + 2) & ~size_t{1};
    }
  };
  int32_t r = addressOf("r");
  // The block holds 12 bytes of slot table and pieces of 104 and 804 bytes, 920 in all. The new
  // piece of 154 brings it to 970, which fits in 1024; the later one of 404 bytes would bring it
  // to 1220.
  ASSERT_EQ(testing::UpdateRecord(1, "r", {std::string(150, 'c')}), 1);  // 50 more bytes fit
  ASSERT_EQ(RecordStoreSave(), 1);
  // The address names a slot and not a byte offset, so it stays the same even if pieces shift
  // inside the block.
  EXPECT_EQ(addressOf("r"), r);
  EXPECT_EQ(Read(1, "r"), (std::vector<std::string>{std::string(150, 'c')}));
  ASSERT_EQ(testing::UpdateRecord(1, "r", {std::string(400, 'd')}), 1);  // no longer fits
  ASSERT_EQ(RecordStoreSave(), 1);
  EXPECT_NE(addressOf("r") / 1024, r / 1024);
  EXPECT_EQ(Read(1, "r"), (std::vector<std::string>{std::string(400, 'd')}));
  // From two pieces to one and back.
  ASSERT_EQ(testing::UpdateRecord(1, "s", {std::string(2000, 'e')}), 1);
  ASSERT_EQ(testing::UpdateRecord(1, "s", {"short"}), 1);
  EXPECT_EQ(Read(1, "s"), (std::vector<std::string>{"short"}));
  EXPECT_EQ(RecordStoreCheck(), 1);
}

// A block starts with five slots, a table of 2 + 5 * 2 = 12 bytes. The sixth piece makes it ten
// slots and 22 bytes, so the pieces already there move up by 10 and their slots must follow.
TEST_F(RecordStoreTest, TheSixthPieceInABlockGrowsItsSlotTable) {
  Create();
  for (int i = 0; i < 6; ++i) ASSERT_EQ(testing::NewRecord(1, std::string(1, static_cast<char>('a' + i)), {"xy"}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  std::vector<uint8_t> dat = Dat();
  ASSERT_EQ(dat.size(), 1024u);
  EXPECT_EQ(Le16(dat, 0), 10);
  // Pieces of 6 bytes: the first five moved up by 10 from 12, the sixth after.
  std::vector<int16_t> slots;
  for (int i = 1; i <= 10; ++i) slots.push_back(Le16(dat, 2 * static_cast<size_t>(i)));
  EXPECT_EQ(slots, (std::vector<int16_t>{22, 28, 34, 40, 46, 52, -1, -1, -1, -1}));
  // The one data block is used up to byte 58: the sixth piece starts at 52 and is 6 bytes long.
  EXPECT_EQ(ReadBytes(base_ + ".inf"), testing::InfBytes({58}));
  EXPECT_EQ(Read(1, "f"), (std::vector<std::string>{"xy"}));
}

TEST_F(RecordStoreTest, MergesJoinTheLeftSiblingElseTheRightElseNone) {
  Create();
  // 99-character names: nine keys fill a leaf.
  auto key = [](int i) { return std::string(98, 'k') + static_cast<char>('A' + i); };
  for (int i = 0; i < 40; ++i) ASSERT_EQ(testing::NewRecord(1, key(i), {std::to_string(i)}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  size_t blocks = ReadBytes(base_ + ".idx").size() / 1024;
  // Forty keys at nine a leaf need at least five leaves; with the header and the three levels
  // above them that makes nine blocks.
  EXPECT_GT(blocks, 8u);
  // Deleting from the front merges leaves into their neighbours and sends
  // emptied blocks to the free list; the tree stays whole throughout.
  for (int i = 0; i < 40; i += 2) {
    ASSERT_EQ(RecordStoreDelete(1, key(i).c_str()), 1) << i;
    ASSERT_EQ(RecordStoreCheck(), 1) << i;
  }
  std::vector<std::string> expected;
  for (int i = 1; i < 40; i += 2) expected.push_back(key(i));
  EXPECT_EQ(Names(1), expected);
  ASSERT_EQ(RecordStoreSave(), 1);
  std::vector<uint8_t> idx = ReadBytes(base_ + ".idx");
  // The word at byte 8 of the header is the head of the free list, and -1 means an empty list.
  EXPECT_NE(Le32(idx, 8), -1) << "released blocks are on the free list";
  // The next blocks needed come from the free list before the file grows.
  for (int i = 0; i < 40; i += 2) ASSERT_EQ(testing::NewRecord(1, key(i), {"again"}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  EXPECT_EQ(ReadBytes(base_ + ".idx").size(), idx.size());
  EXPECT_EQ(RecordStoreCheck(), 1);
}

TEST_F(RecordStoreTest, AFullRootRefusesTheInsertionAndChangesNothing) {
  Create();
  // Long names make few keys per block, so the four levels fill.
  std::string stem(90, 'r');
  int inserted = 0;
  for (int i = 0; i < 20000; ++i) {
    char suffix[16];
    // The zero padding makes name order equal to number order, so each new key goes in at the end
    // of its type.
    std::snprintf(suffix, sizeof suffix, "%07d", i);
    if (!testing::NewRecord(1, stem + suffix, {"v"})) break;
    ++inserted;
  }
  ASSERT_GT(inserted, 1000);
  // At about nine entries a block, four levels hold roughly 9 * 9 * 9 * 9 = 6,561 keys, far below
  // the loop's bound.
  ASSERT_LT(inserted, 20000) << "the root never filled";
  EXPECT_EQ(RecordStoreCheck(), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  std::vector<uint8_t> idx = ReadBytes(base_ + ".idx"), dat = Dat();
  // Every later insertion that needs the root to split fails cleanly.
  char suffix[16];
  // The loop stopped at the first refused key, whose number equals the count inserted, so this
  // tries that same key again.
  std::snprintf(suffix, sizeof suffix, "%07d", inserted);
  EXPECT_EQ(testing::NewRecord(1, stem + suffix, {"v"}), 0);
  EXPECT_EQ(RecordStoreModified(), 0);
  // The refusal must leave nothing for this save to write; the files are compared byte by byte
  // with those from before.
  ASSERT_EQ(RecordStoreSave(), 1);
  EXPECT_EQ(ReadBytes(base_ + ".idx"), idx);
  EXPECT_EQ(Dat(), dat);
  EXPECT_EQ(RecordStoreCheck(), 1);
}

TEST_F(RecordStoreTest, AFreeSpaceTableOfMoreThan511BlocksReadsBackWhole) {
  Create();
  // A piece of 904 bytes leaves no room for a second one in a block of 1024, so 600 records need
  // 600 blocks. Their table takes 2 + 2 * 600 = 1202 bytes, more than one block's worth.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(testing::NewRecord(2, std::to_string(i), {std::string(900, 'z')}), 1);
  ASSERT_EQ(RecordStoreSave(), 1);
  Reopen();
  std::vector<uint8_t> inf = ReadBytes(base_ + ".inf");
  EXPECT_GE(Le16(inf, 0), 600);
  EXPECT_EQ(inf.size(), 2 + 2 * static_cast<size_t>(Le16(inf, 0)));
  EXPECT_EQ(Read(2, "599"), (std::vector<std::string>{std::string(900, 'z')}));
  // The blocks above are used up to 12 + 904 = 916 bytes, so this piece of 54 fits into the 108
  // bytes that remain in such a block.
  ASSERT_EQ(testing::NewRecord(2, "fills a gap", {std::string(50, 'g')}), 1);
  EXPECT_EQ(RecordStoreCheck(), 1);
}

TEST_F(RecordStoreTest, TheTraceRecordsEachOperation) {
  // The third argument turns the trace on, which is why this test does not use Create.
  ASSERT_EQ(RecordStoreOpen(1, base_.c_str(), 1), 1);
  ASSERT_EQ(testing::NewRecord(3, "ab", {"xyz", ""}), 1);
  char name[100];
  RecordStoreFirst(3, name);
  Fields f(2);
  RecordStoreRead(3, "ab", f.count(), f.arrays());
  ASSERT_EQ(RecordStoreSave(), 1);
  // The trace is read while the store is still open, so its lines must have reached the file by
  // the time Save returns.
  std::vector<uint8_t> trl = ReadBytes(base_ + ".trl");
  std::string text(trl.begin(), trl.end());
  // NEW lists the type, the name and the field count, then each field as its length and text; the
  // empty field appears as a bare 0. READ gives the count without any contents.
  EXPECT_EQ(text, "\n OPEN  1  " + base_ + "\n NEW  3  ab 2  3 xyz 0 \n FIRST  3 \n READ  3  ab 2 \n SAVE ");
}

}  // namespace
}  // namespace dictionary

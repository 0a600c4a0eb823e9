// The picture record and its metafile byte for byte, against records built
// by hand from the layout: the 18-byte record, the recorded metafile with
// its extent comment, and the stored form the native files read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "picture_test_support.h"
#include "shell/drawing_context.h"
#include "store/memory_blocks.h"
#include "store/pictures.h"
#include "undo_test_support.h"

namespace store {
namespace {

using testing::PictureBits;
using testing::RecordsOf;

// These tests build picture records and metafiles by hand as little-endian byte vectors and
// compare them with what the store records, loads, copies and writes. The Put helpers append
// fields to a vector, WithHeader puts the metafile header in front, and EmptyRecordingFixture
// joins them into the 102-byte metafile that several tests use as their reference. A picture
// consists of a block holding the 18-byte record plus a metafile named by a handle inside that
// record, so the tests check both and end by deleting the picture. Recording is shared state: a
// picture opened with OpenPictureMetafile must be closed before its record is read or another is
// opened.
void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}
// The length counts 16-bit words and includes its own two words and the function word, hence the
// 3. SetWindowOrg with {10, 20} gives 5 words, or 10 bytes.
void PutRecord(std::vector<uint8_t>& b, int function, const std::vector<int>& params) {
  Put32(b, static_cast<uint32_t>(3 + params.size()));
  Put16(b, function);
  for (int p : params) Put16(b, p);
}
// The extent comment's record: escape 15 with 34 bytes.
void PutExtentComment(std::vector<uint8_t>& b, int width, int height) {
  // The 22 words are 44 bytes: 4 for the length, 2 each for function, escape number and byte
  // count, 30 for the tag and 4 for width and height. The byte count of 34 covers only the tag and
  // the two extents.
  Put32(b, 22);
  Put16(b, 0x0626);
  Put16(b, 15);
  Put16(b, 34);
  // The text has 25 characters, so the array's initialiser fills the last 5 bytes with zeros. They
  // belong to the tag and are compared too.
  const char tag[30] = "Tellwyn:META_SETWINDOWEXT";
  b.insert(b.end(), tag, tag + 30);
  Put16(b, width);
  Put16(b, height);
}
// A memory metafile: the 9-word header in front of the records.
std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& records, int objects, uint32_t maxRecord) {
  std::vector<uint8_t> b;
  Put16(b, 1);
  Put16(b, 9);
  Put16(b, 0x0300);
  // The header's size is in words and includes the header itself. The fixture's records take 84
  // bytes, so this is (18 + 84) / 2 = 51, stored at bytes 6 to 9.
  Put32(b, static_cast<uint32_t>((18 + records.size()) / 2));
  Put16(b, objects);
  Put32(b, maxRecord);
  Put16(b, 0);
  b.insert(b.end(), records.begin(), records.end());
  return b;
}

// What recording over {top 10, left 20, bottom 110, right 220} with nothing
// drawn gives: 200 x 100 page units, 1764 x 882 hundredths of a millimetre.
std::vector<uint8_t> EmptyRecordingFixture() {
  std::vector<uint8_t> r;
  PutRecord(r, 0x001E, {});        // SaveDC
  PutRecord(r, 0x020B, {10, 20});  // SetWindowOrg: y, x
  // This is the window extent, with height before width as in the origin record above it.
  PutRecord(r, 0x020C, {100, 200});
  PutExtentComment(r, 1764, 882);
  PutRecord(r, 0x0127, {-1});      // RestoreDC
  PutRecord(r, 0x0000, {});
  // No objects are created, and the longest record is the 22-word extent comment.
  return WithHeader(r, 0, 22);
}

// Each test starts from a store reset in SetUp, so handles and recordings of an earlier test do
// not count in its checks.
class PictureFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetStore(0, 0); }
};

TEST_F(PictureFormatTest, RecordFieldsSitAtTheirOffsets) {
  // Each multi-byte field has distinct bytes or a negative value, so a swapped byte order, a
  // shifted offset or a lost sign changes the result. For example, -20 is 0xFFEC and must appear
  // as EC FF, and -100 is 0xFF9C and must appear as 9C FF.
  PictureRecord r{0x01020304u, {10, -20, 110, 220}, 0xBEEF, 200, -100};
  uint8_t bytes[kPictureRecordSize];
  EncodePictureRecord(r, bytes);
  const std::vector<uint8_t> expected = {4, 3, 2, 1, 10, 0, 0xEC, 0xFF, 110, 0, 220, 0,
                                         0xEF, 0xBE, 200, 0, 0x9C, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 18), expected);
  PictureRecord back{};
  DecodePictureRecord(bytes, &back);
  EXPECT_EQ(back.size, r.size);
  EXPECT_EQ(back.frame.left, -20);
  EXPECT_EQ(back.metafile, 0xBEEF);
  EXPECT_EQ(back.height, -100);
}

TEST_F(PictureFormatTest, RecordingWritesTheFrameAndTheExtentComment) {
  Rect rect{10, 20, 110, 220};
  BlockHandle picture = OpenPictureMetafile(&rect);
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(GetRecordingPicture(), picture);
  EXPECT_NE(GetPictureRecordingContext(), 0);
  EXPECT_EQ(OpenPictureMetafile(&rect), 0u);  // one recording at a time
  ClosePictureMetafile();
  EXPECT_EQ(GetRecordingPicture(), 0u);

  PictureRecord r{};
  ASSERT_EQ(ReadPictureRecord(picture, &r), 1);
  // The block holds the record alone. The metafile's 102 bytes live behind the handle and are
  // counted by r.size.
  EXPECT_EQ(GetHandleSize(picture), kPictureRecordSize);
  EXPECT_EQ(r.frame.top, 10);
  EXPECT_EQ(r.frame.left, 20);
  EXPECT_EQ(r.frame.bottom, 110);
  EXPECT_EQ(r.frame.right, 220);
  EXPECT_EQ(r.width, 200);
  EXPECT_EQ(r.height, 100);
  EXPECT_NE(r.metafile, 0);
  std::vector<uint8_t> expected = EmptyRecordingFixture();
  EXPECT_EQ(r.size, expected.size());
  EXPECT_EQ(PictureBits(picture), expected);
  DeletePictureMetafile(picture);
}

TEST_F(PictureFormatTest, ExtentCommentMatchesOnlyOnAllThirtyTagBytes) {
  std::vector<uint8_t> good;
  PutExtentComment(good, 1764, 882);
  int16_t w = 0, h = 0;
  // The second argument is the record's length in words, not bytes. The full comment is 22 words.
  ASSERT_EQ(ParseExtentComment(good.data(), 22, &w, &h), 1);
  EXPECT_EQ(w, 1764);
  EXPECT_EQ(h, 882);
  std::vector<uint8_t> tail = good;
  // The tag starts at byte 10, after length, function, escape number and byte count, so index 39
  // is its last byte.
  tail[10 + 29] = 'X';  // a byte of the zero fill after the text
  EXPECT_EQ(ParseExtentComment(tail.data(), 22, &w, &h), 0);
  std::vector<uint8_t> otherEscape = good;
  // Byte 6 is the low byte of the escape number, which turns 15 into 16 and leaves the tag intact.
  otherEscape[6] = 16;
  EXPECT_EQ(ParseExtentComment(otherEscape.data(), 22, &w, &h), 0);
  EXPECT_EQ(ParseExtentComment(good.data(), 21, &w, &h), 0);  // too short a record
}

TEST_F(PictureFormatTest, StoredFormComesBackByteForByte) {
  std::vector<uint8_t> bits = EmptyRecordingFixture();
  // The size field must equal the byte count passed below, since loading refuses a picture where
  // the two differ.
  PictureRecord r{static_cast<uint32_t>(bits.size()), {10, 20, 110, 220}, 0x1234, 200, 100};
  uint8_t stored[kPictureRecordSize];
  EncodePictureRecord(r, stored);
  BlockHandle picture = PictureFromStoredBytes(stored, bits.data(), static_cast<uint32_t>(bits.size()));
  ASSERT_NE(picture, 0u);
  PictureRecord back{};
  ReadPictureRecord(picture, &back);
  EXPECT_NE(back.metafile, 0x1234);  // the stored handle means nothing now
  EXPECT_NE(back.metafile, 0);
  EXPECT_EQ(back.width, 200);
  EXPECT_EQ(PictureBits(picture), bits);
  DeletePictureMetafile(picture);
}

// Each case shifts one or more of the three sizes that must agree: the record's size field, the
// byte count passed in and the header's word count. A row of zeros would describe a picture that
// loads.
struct BadStored {
  const char* name;
  int sizeDelta;    // added to the record's size field
  int countDelta;   // added to the byte count handed over
  int headerDelta;  // added to the header's size in words
};

class PictureStoredRefusalTest : public PictureFormatTest,
                                 public ::testing::WithParamInterface<BadStored> {};

TEST_P(PictureStoredRefusalTest, DisagreeingSizesAreRefused) {
  const BadStored& c = GetParam();
  std::vector<uint8_t> bits = EmptyRecordingFixture();
  uint32_t words = static_cast<uint32_t>(bits.size() / 2 + c.headerDelta);
  // Only the low word of the header's size is patched. The fixture has 51 words, so with a delta
  // of 1 or -1 the high word at bytes 8 and 9 stays zero.
  bits[6] = static_cast<uint8_t>(words & 0xFF);
  bits[7] = static_cast<uint8_t>(words >> 8);
  // The buffer grows for a larger count so that the loader has real bytes to read. It is not cut
  // for a smaller one: only the count tells the loader where the data ends.
  if (c.countDelta > 0) bits.resize(bits.size() + c.countDelta, 0);
  // The fixture is built again because bits may already have grown. The sum is done in int so that
  // a negative delta subtracts before the conversion to unsigned.
  uint32_t count = static_cast<uint32_t>(static_cast<int>(EmptyRecordingFixture().size()) + c.countDelta);
  PictureRecord r{static_cast<uint32_t>(static_cast<int>(EmptyRecordingFixture().size()) + c.sizeDelta),
                  {0, 0, 1, 1}, 0, 1, 1};
  uint8_t stored[kPictureRecordSize];
  EncodePictureRecord(r, stored);
  // The live handle count must be the same after the refusal, which catches a block or metafile
  // that was allocated and then left behind.
  int before = testing::CountLiveHandles();
  EXPECT_EQ(PictureFromStoredBytes(stored, bits.data(), count), 0u);
  EXPECT_EQ(testing::CountLiveHandles(), before);
}

// Truncated lowers size field and count together to 62, so only the header's 51 words, or 102
// bytes, give it away. OddCount likewise sets both to 103, which no whole number of words can
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureStoredRefusalTest,
    ::testing::Values(BadStored{"SizeAboveCount", 2, 0, 0}, BadStored{"SizeBelowCount", -2, 0, 0},
                      BadStored{"HeaderLonger", 0, 0, 1}, BadStored{"HeaderShorter", 0, 0, -1},
                      BadStored{"OddCount", 1, 1, 0}, BadStored{"Truncated", -40, -40, 0},
                      BadStored{"HugeSize", 1000000, 0, 0}),
    [](const ::testing::TestParamInfo<BadStored>& i) { return std::string(i.param.name); });

TEST_F(PictureFormatTest, StoredMetafileWithGarbageRecordsIsHarmless) {
  // A well-formed header over records of every length and function.
  std::vector<uint8_t> records;
  // The fixed seed makes each run produce the same bytes. They are taken from bits 16 to 23
  // because the low bits of such a generator repeat after short periods.
  uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    records.push_back(static_cast<uint8_t>(seed >> 16));
  }
  // The header's size is computed from the real length, 418 bytes or 209 words, so the size
  // comparison passes and the garbage reaches the code that walks the records.
  std::vector<uint8_t> bits = WithHeader(records, 3, 50);
  PictureRecord r{static_cast<uint32_t>(bits.size()), {0, 0, 50, 50}, 0, 50, 50};
  uint8_t stored[kPictureRecordSize];
  EncodePictureRecord(r, stored);
  BlockHandle picture = PictureFromStoredBytes(stored, bits.data(), static_cast<uint32_t>(bits.size()));
  if (picture == 0) return;  // refused outright: also sound
  testing::Surface surface(60, 60);
  shell::SetDrawingContext(surface.dc());
  Rect rect{0, 0, 50, 50};
  DrawPictureMetafile(picture, &rect);
  EXPECT_EQ(AddPictureExtentComment(picture), 0);  // the copy stops at the first bad record
  Rect area{0, 0, 50, 50};
  // The picture is drawn a second time into an open recording, so its records go to another
  // metafile instead of the bitmap. Nothing is compared afterwards; the calls only have to return.
  BlockHandle outer = OpenPictureMetafile(&area);
  DrawPictureMetafile(picture, &rect);
  ClosePictureMetafile();
  // The context is cleared before surface goes out of scope and deletes the device context behind
  // it.
  shell::SetDrawingContext(0);
  DeletePictureMetafile(outer);
  DeletePictureMetafile(picture);
}

TEST_F(PictureFormatTest, CopiesOwnTheirMetafile) {
  Rect rect{0, 0, 50, 80};
  BlockHandle picture = OpenPictureMetafile(&rect);
  win::Rectangle(GetPictureRecordingContext(), 5, 5, 40, 40);
  ClosePictureMetafile();
  BlockHandle copy = CopyPicture(picture);
  ASSERT_NE(copy, 0u);
  PictureRecord a{}, b{};
  ReadPictureRecord(picture, &a);
  ReadPictureRecord(copy, &b);
  // Different handles with equal bytes show that the metafile was duplicated and not shared.
  EXPECT_NE(a.metafile, b.metafile);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(PictureBits(copy), PictureBits(picture));
  DeletePictureMetafile(picture);
  EXPECT_EQ(PictureBits(copy).size(), b.size);  // the copy's metafile outlives the source
  EXPECT_EQ(CopyPicture(0), 0u);
  DeletePictureMetafile(copy);
  // Deleting picture 0 must be accepted and do nothing that stops the test.
  DeletePictureMetafile(0);
}

TEST_F(PictureFormatTest, WrittenBitsEqualTheStoredBitsAndTheRecordStaysValid) {
  Rect rect{0, 0, 50, 80};
  BlockHandle picture = OpenPictureMetafile(&rect);
  win::Ellipse(GetPictureRecordingContext(), 5, 5, 40, 40);
  ClosePictureMetafile();
  std::vector<uint8_t> bits = PictureBits(picture);
  // QUORVEL_WINDIR must name an existing directory, because _lcreat makes the file but not the
  // folder.
  std::string path = std::string(std::getenv("QUORVEL_WINDIR")) + "/picture.bin";
  win::HFILE file = win::_lcreat(path.c_str(), 0);
  ASSERT_NE(file, win::HFILE_ERROR);
  EXPECT_EQ(WritePictureBits(file, picture), 0);
  win::_lclose(file);
  EXPECT_EQ(PictureBits(picture), bits);  // a valid handle again

  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One spare byte lets an overlong file show: it would read as bits.size() + 1 bytes and fail the
  // comparison.
  std::vector<uint8_t> written(bits.size() + 1);
  size_t n = std::fread(written.data(), 1, written.size(), f);
  std::fclose(f);
  written.resize(n);
  EXPECT_EQ(written, bits);

  // A record whose size disagrees with its metafile is not written.
  PictureRecord r{};
  ReadPictureRecord(picture, &r);
  // The size field now claims one word more than the metafile holds, while the metafile is
  // unchanged.
  r.size += 2;
  WritePictureRecord(picture, r);
  file = win::_lcreat(path.c_str(), 0);
  EXPECT_EQ(WritePictureBits(file, picture), -36);
  // _lcreat emptied the file, so an end position of 0 proves that the refusal came before anything
  // was written.
  EXPECT_EQ(win::_llseek(file, 0, 2), 0);
  win::_lclose(file);
  // The record is read again so that the check uses the handle it holds after the refused write,
  // which must still name a metafile.
  ReadPictureRecord(picture, &r);
  EXPECT_NE(win::MetaFileByteSize(r.metafile), 0u);
  DeletePictureMetafile(picture);
}

}  // namespace
}  // namespace store

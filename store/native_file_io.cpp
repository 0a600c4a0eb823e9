// The native files' byte access: the version table, the reading cursor with
// its byte-order rules, and the buffered writer.
#include <algorithm>
#include <cstring>

#include "store/file_layer.h"
#include "store/native_file_format.h"

namespace store {

// Puts a byte cursor and a gathering writer over the file layer. The cursor's inline reads take
// bytes from the buffer and come here only when it runs short; file bytes then arrive through
// ReadFile, which lowers unread_ by what came. On the writing side Byte, Word and Long end in
// Bytes, which hands the buffer to Flush once 65,536 bytes are gathered. Both sides keep their
// first failure, so a caller may check late. The version table is independent of both.
const char kDiagramMagic[kFileMagicSize + 1] = "RLPCDG35  ";
const char kPageMagic[kFileMagicSize + 1] = "RLPCPG35  ";
const char kEarlierMagic[kFileMagicSize + 1] = "RLPCDG26  ";

namespace {

struct FeatureRow {
  FileFeature feature;
  int16_t first;
  bool earlierIsOld;
};

constexpr FeatureRow kFeatureRows[] = {
    {FileFeature::SelectionInTextHeader, 13, false},
    {FileFeature::LineTypeDefault, 13, false},
    {FileFeature::Buffers, 14, false},
    {FileFeature::OldSettingsBlock, 14, false},
    {FileFeature::ColourTable, 16, false},
    {FileFeature::NodesOverlaySetting, 17, false},
    {FileFeature::TextWrapFlag, 19, false},
    {FileFeature::HighestIdInPageFile, 19, false},
    {FileFeature::FontTable, 20, false},
    {FileFeature::TextSizesInPageUnits, 21, false},
    {FileFeature::PrinterBlockTotal, 21, false},
    {FileFeature::PageScaleSetting, 22, false},
    {FileFeature::PictureSize32, 23, false},
    {FileFeature::MaxLengthInTextHeader, 24, false},
    {FileFeature::SettingsBlock, 25, false},
    {FileFeature::ConnectorRoutes, 25, false},
    {FileFeature::DeviceModeKept, 25, false},
    {FileFeature::ConnLockSetting, 26, false},
    {FileFeature::ColourTableApplied, 26, false},
    {FileFeature::TextRects, 26, false},
    {FileFeature::PictureExtentComment, 27, false},
    {FileFeature::ConnBridgeSetting, 28, false},
    {FileFeature::CurrentRecord, 29, true},
    {FileFeature::PortOwnedEnds, 30, true},
    {FileFeature::FullPrinterBlock, 32, false},
};

// The two countdowns drop by one per attempt and fire on reaching 0, where they stay, so an armed
// failure happens once.
int32_t g_failWriteAt = 0;
int16_t g_failWriteCode = 0;
int32_t g_failReadAt = 0;
int16_t g_failReadCode = 0;
int32_t g_readsMade = 0;

// A piece of the file stays in the second-level cache while it is parsed,
// and is large enough that the read calls cost nothing next to the parse.
constexpr size_t kReadPiece = 128 * 1024;
size_t g_readPiece = kReadPiece;

}  // namespace

bool HasFileFeature(int16_t version, FileFeature feature) {
  for (const FeatureRow& row : kFeatureRows) {
    if (row.feature != feature) continue;
    // Version 32 is numbered above 29 and 30 but still uses the old record, so CurrentRecord is
    // absent for 32 yet present for 31 and 35.
    if (row.earlierIsOld && version == kEarlierFileVersion) return false;
    return version >= row.first;
  }
  return false;
}

// ---- Reading ----

void NativeReader::ReplaceSwappedGuillemets(char* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = static_cast<uint8_t>(out[i]);
    if (c == 0xC7) out[i] = static_cast<char>(0xAB);
    else if (c == 0xC8) out[i] = static_cast<char>(0xBB);
  }
}

int16_t NativeReader::ReadRect(Rect* out) {
  // Checking all eight bytes first means the four Word calls cannot fail halfway: a rectangle is
  // read whole or not at all.
  if (int16_t r = Ensure(8)) return r;
  Word(&out->top);
  Word(&out->left);
  Word(&out->bottom);
  return Word(&out->right);
}

void SetNativeReadPieceForTesting(size_t bytes) { g_readPiece = bytes ? bytes : kReadPiece; }

void FailNativeReadForTesting(int32_t n, int16_t code) {
  g_failReadAt = n;
  g_failReadCode = code;
  g_readsMade = 0;
}

int32_t CountNativeReadsForTesting() { return g_readsMade; }

// A buffer from an earlier file is kept for reuse; size and pos of 0 make it count as empty, so
// the next read goes to Fill.
void NativeReader::StartFile(win::HFILE file, size_t length) {
  file_ = file;
  unread_ = length;
  error_ = 0;
  data = buffer_.get();
  size = pos = 0;
}

// May deliver fewer bytes than asked, so callers loop on *got, which is 0 after a failure.
int16_t NativeReader::ReadFile(uint8_t* out, size_t n, size_t* got) {
  *got = 0;
  ++g_readsMade;
  if (g_failReadAt > 0 && --g_failReadAt == 0) return error_ = g_failReadCode ? g_failReadCode : kFileIoError;
  int32_t count = static_cast<int32_t>(n);
  int16_t r = FileReadBlock(file_, &count, out);
  // Fewer bytes than the file's length promised: it was cut while read.
  if (r == 0 && count <= 0) r = kFileEndOfFile;
  if (r != 0) return error_ = r;
  *got = static_cast<size_t>(count);
  unread_ -= *got;
  return 0;
}

int16_t NativeReader::Fill(size_t n) {
  // A reader over memory has unread_ 0 and gets here only when short of bytes, so it always leaves
  // at this line and never touches file_.
  if (n > Left()) return kFileEndOfFile;
  if (error_) return error_;
  const size_t have = Buffered();
  // A piece, or what is left of the file when that is less; a read of more
  // than a piece (a header block checked whole) makes the buffer larger.
  const size_t wanted = std::max(n, std::min(g_readPiece, have + unread_));
  if (capacity_ < wanted) {
    auto larger = std::make_unique_for_overwrite<uint8_t[]>(wanted);
    // The unparsed tail must be copied before buffer_ is replaced, because data may point into the
    // old buffer.
    if (have) std::memcpy(larger.get(), data + pos, have);
    buffer_ = std::move(larger);
    capacity_ = wanted;
  } else if (have) {
    std::memmove(buffer_.get(), data + pos, have);
  }
  data = buffer_.get();
  pos = 0;
  size = have;
  // A piece at a time even when the buffer grew for a larger read.
  const size_t end = std::max(n, g_readPiece);
  while (size < n) {
    size_t got;
    // size is below n here, and both end and capacity_ are at least n, so the subtraction cannot
    // wrap.
    int16_t r = ReadFile(buffer_.get() + size, std::min(std::min(end, capacity_) - size, unread_), &got);
    size += got;
    if (r != 0) return r;
  }
  return 0;
}

int16_t NativeReader::BytesFromFile(uint8_t* out, size_t n) {
  if (n > Left()) return kFileEndOfFile;
  if (error_) return error_;
  const size_t have = Buffered();
  if (have) std::memcpy(out, data + pos, have);
  // The buffered tail is used up, so Fill has nothing to carry over and puts the rest at the start
  // of the buffer.
  pos = size;
  out += have;
  n -= have;
  if (n < g_readPiece) {
    if (int16_t r = Fill(n)) return r;
    std::memcpy(out, data, n);
    pos = n;
    return 0;
  }
  // A large read (a picture, a long list) goes straight to its place.
  while (n > 0) {
    size_t got;
    if (int16_t r = ReadFile(out, n, &got)) return r;
    out += got;
    n -= got;
  }
  return 0;
}

int16_t NativeReader::SkipInFile(size_t n) {
  if (n > Left()) return kFileEndOfFile;
  if (error_) return error_;
  // The file position already lies behind the buffered bytes, so only the excess is sought:
  // skipping 1000 with 300 buffered moves the file by 700.
  n -= Buffered();
  pos = size;
  if (int16_t r = FileSetPosition(file_, kSeekFromCurrent, static_cast<int32_t>(n))) return error_ = r;
  unread_ -= n;
  return 0;
}

// ---- Writing ----

void FailNativeWriteForTesting(int32_t n, int16_t code) {
  g_failWriteAt = n;
  g_failWriteCode = code;
}

int16_t NativeWriter::Flush() {
  if (error) return error;
  if (buffer.empty()) return 0;
  if (g_failWriteAt > 0 && --g_failWriteAt == 0) {
    error = g_failWriteCode ? g_failWriteCode : kFileDiskFull;
    return error;
  }
  int32_t count = static_cast<int32_t>(buffer.size());
  int16_t r = FileWriteBlock(file, &count, buffer.data());
  // A short write without an error code counts as a full disk.
  if (r == 0 && count != static_cast<int32_t>(buffer.size())) r = kFileDiskFull;
  if (r != 0) {
    error = r;
    return r;
  }
  // flushed grows as the buffer empties, which keeps Position() unchanged across a flush.
  flushed += count;
  buffer.clear();
  return 0;
}

int16_t NativeWriter::Bytes(const void* p, size_t n) {
  if (error) return error;
  const uint8_t* b = static_cast<const uint8_t*>(p);
  buffer.insert(buffer.end(), b, b + n);
  if (!memoryOnly && buffer.size() >= (1u << 16)) return Flush();
  return 0;
}

int16_t NativeWriter::Byte(uint8_t v) { return Bytes(&v, 1); }

int16_t NativeWriter::Word(int16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF),
                  static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF)};
  return Bytes(b, 2);
}

int16_t NativeWriter::Long(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                  static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  return Bytes(b, 4);
}

int16_t NativeWriter::PatchLong(int32_t position, int32_t v) {
  if (error) return error;
  uint32_t u = static_cast<uint32_t>(v);
  uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                  static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  if (position >= flushed) {
    // With 65,536 bytes flushed, position 65,540 is offset 4 in the buffer.
    size_t at = static_cast<size_t>(position - flushed);
    if (at + 4 > buffer.size()) return error = kFileIoError;
    std::memcpy(buffer.data() + at, b, 4);
    return 0;
  }
  // Already on the file: write it there and come back to the end.
  if (Flush() != 0) return error;
  // The flush above also covers a patch that straddles the boundary, since all four bytes are on
  // the file by now.
  int16_t r = FileSetPosition(file, kSeekFromStart, position);
  int32_t count = 4;
  if (r == 0) r = FileWriteBlock(file, &count, b);
  // Later flushes append, so the position has to return to the end.
  if (r == 0) r = FileSetPosition(file, kSeekFromEnd, 0);
  if (r != 0) error = r;
  return r;
}

// ---- Text references ----

int16_t FindTextReferenceIn(const uint8_t* text, int32_t from, int32_t to, uint32_t* id,
                            int32_t* start, int32_t* end) {
  // The shortest reference has five bytes, so i + 4 must still lie inside the range.
  for (int32_t i = from; i + 4 < to; ++i) {
    if (text[i] != 0xAB || text[i + 1] != 0xAB) continue;
    int32_t j = i + 2;
    uint64_t value = 0;
    // At most 12 digits are taken, which cannot overflow 64 bits; the test below then refuses
    // values above 4,294,967,295. The bytes AB AB '1' '7' BB BB at 0 give id 17, start 0 and end
    // 6.
    while (j < to && text[j] >= '0' && text[j] <= '9' && j - i < 14) {
      value = value * 10 + static_cast<uint32_t>(text[j] - '0');
      ++j;
    }
    if (j == i + 2 || j + 1 >= to || text[j] != 0xBB || text[j + 1] != 0xBB ||
        value > 0xFFFFFFFFull)
      continue;
    *id = static_cast<uint32_t>(value);
    *start = i;
    *end = j + 2;
    return 1;
  }
  return 0;
}

}  // namespace store

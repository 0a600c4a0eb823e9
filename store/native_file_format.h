// The native document files: diagram files (.QVD, and the earlier
// product's .RLD/.RLP), page files (.QVP, master pages .MSP), the earlier
// release-3.5 format and the private clipboard block.
//
// Layout (little-endian, packed):
//   FileHeader        10-byte magic, int16 version, int32 highest id written
//   diagram files:    settings block (218), font table (4 + 35 n), colour
//                     table (96), printer block (4 + T), objects
//   page files:       font table, objects
//   objects:          pre-order; each: id (int32; int16 in the earlier format,
//                     the clipboard block and versions below 29), the 132-byte
//                     record (112 bytes in the earlier layout), the data its
//                     kind and shape call for, then its attribute list.
//
// Every size read from a file is checked against the bytes left before it
// is used; a malformed file is refused as a whole and nothing of it stays.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "store/file_layer.h"
#include "store/store_types.h"

namespace store {

constexpr int kFileMagicSize = 10;
extern const char kDiagramMagic[kFileMagicSize + 1];   // "RLPCDG35  "
extern const char kPageMagic[kFileMagicSize + 1];      // "RLPCPG35  "
extern const char kEarlierMagic[kFileMagicSize + 1];   // "RLPCDG26  "
constexpr int16_t kCurrentFileVersion = 35;
constexpr int16_t kEarlierFileVersion = 32;
constexpr int16_t kOldestFileVersion = 11;
constexpr int kFileHeaderSize = 16;
constexpr int kHighestIdOffset = 12;
constexpr int kSettingsBlockSize = 218;
constexpr int16_t kSettingsBlockVersion = 257;
constexpr int kColourTableSize = 96;
constexpr int kStoredRecordSize = 132;
constexpr int kOldRecordSize = 112;
constexpr int kTextHeaderSize = 21;
constexpr int32_t kSwappedMaxChars = 32512;
// Seconds between the Macintosh epoch and the platform's.
constexpr int32_t kMacintoshTimeOffset = 2082758400;

// A save refused by a BeforeSave or AfterSave hook: no message.
constexpr int16_t kSaveRefusedByHook = 666;

// Load types.
constexpr int16_t kLoadWholeDiagram = 0;
constexpr int16_t kLoadPageFile = 1;
constexpr int16_t kLoadDiagramPages = 2;
// The objects of a clipboard block: 16-bit ids before 132-byte records, the
// pages linked into the copy buffer, no message shown.
constexpr int16_t kLoadClipboard = 3;

// What a reader expects of a header.
constexpr int16_t kExpectDiagram = 0;
constexpr int16_t kExpectPageFile = 1;
constexpr int16_t kExpectDiagramPages = 2;  // a page file was asked for, a diagram found

// Messages of the object stream.
constexpr uint16_t kMsgDataStructureError = 46;
constexpr uint16_t kMsgIllegalId = 47;
constexpr uint16_t kMsgNoFreeObjects = 90;

// ---- Format versions ----
// Every place where the layout depends on the version, as one table: a
// feature is present from `first` on; with `earlierIsOld` the earlier
// format (version 32) counts as older than the feature.
enum class FileFeature : int16_t {
  SelectionInTextHeader,   // 13: text headers carry the selection
  LineTypeDefault,         // 13: objects without line type or fill keep them
  Buffers,                 // 14: the copy and undo buffers are stored
  OldSettingsBlock,        // 14: the old settings block (else 76 ignored bytes)
  ColourTable,             // 16
  NodesOverlaySetting,     // 17: the old settings block is 196 bytes
  TextWrapFlag,            // 19: NO_TEXT_WRAP is stored
  HighestIdInPageFile,     // 19
  FontTable,               // 20
  TextSizesInPageUnits,    // 21: text sizes need no scaling by 4
  PrinterBlockTotal,       // 21: the printer block starts with its total
  PageScaleSetting,        // 22
  PictureSize32,           // 23: picture sizes are int32, extents in page units
  MaxLengthInTextHeader,   // 24
  SettingsBlock,           // 25: the 218-byte settings block, no old defaults
  ConnectorRoutes,         // 25: connectors keep their routes and heads
  DeviceModeKept,          // 25
  ConnLockSetting,         // 26
  ColourTableApplied,      // 26
  TextRects,               // 26: objects carry their own text rectangles
  PictureExtentComment,    // 27
  ConnBridgeSetting,       // 28
  CurrentRecord,           // 29: 132-byte records, 32-bit ids, page times
  PortOwnedEnds,           // 30
  FullPrinterBlock,        // 32: counted strings and a device mode
};
bool HasFileFeature(int16_t version, FileFeature feature);

// ---- Byte access ----
// A cursor over a file's bytes. A file is read in pieces into one buffer
// reused for the whole read, small enough to stay in the processor's
// caches while the bytes are parsed (a large file read whole would be
// copied into memory never touched before, and be out of the caches again
// by the time it is parsed); bytes already in memory (a clipboard block)
// are read in place. Each read returns 0, or -39 when fewer bytes are left
// in the file than asked (nothing is then consumed), or the file's code
// when a read from the file failed; that failure stays, and every later
// read that needs the file returns it. In the other byte order 16- and
// 32-bit values are swapped, and strings read by Chars have 0xC7/0xC8
// replaced by the Windows guillemets 0xAB/0xBB.
//
// The small reads are inline: the object stream makes several for every
// object, and each is no more than its bounds check and a load.
struct NativeReader {
  // The buffered bytes: data[pos, size) are the next ones.
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  bool swapped = false;

  NativeReader() = default;
  NativeReader(const uint8_t* bytes, size_t count) : data(bytes), size(count) {}
  NativeReader(const NativeReader&) = delete;
  NativeReader& operator=(const NativeReader&) = delete;

  // Reads `length` bytes of the file from its current position on; the
  // first piece is read by the first read that needs it.
  void StartFile(win::HFILE file, size_t length);

  // The bytes left in the file (or in memory), buffered or not.
  size_t Left() const { return size - pos + unread_; }
  size_t Buffered() const { return size - pos; }
  // The first failure of a read from the file, 0 while there was none.
  int16_t FileError() const { return error_; }
  // Makes the next n bytes buffered, so that Here() shows them and reads
  // of no more than n bytes cannot fail: 0 or the read's code.
  int16_t Ensure(size_t n) { return Buffered() >= n ? 0 : Fill(n); }
  const uint8_t* Here() const { return data + pos; }

  int16_t Byte(uint8_t* out) {
    if (int16_t r = Ensure(1)) return r;
    *out = data[pos++];
    return 0;
  }
  int16_t Word(int16_t* out) {
    if (int16_t r = Ensure(2)) return r;
    uint16_t v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    if (swapped) v = static_cast<uint16_t>((v >> 8) | (v << 8));
    *out = static_cast<int16_t>(v);
    pos += 2;
    return 0;
  }
  int16_t Long(int32_t* out) {
    if (int16_t r = Ensure(4)) return r;
    const uint8_t* p = data + pos;
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    if (swapped)
      v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
    *out = static_cast<int32_t>(v);
    pos += 4;
    return 0;
  }
  int16_t Bytes(void* out, size_t n) {
    if (n > Buffered()) return BytesFromFile(static_cast<uint8_t*>(out), n);
    if (n) std::memcpy(out, data + pos, n);
    pos += n;
    return 0;
  }
  int16_t Chars(char* out, size_t n) {
    int16_t r = Bytes(out, n);
    if (r == 0 && swapped) ReplaceSwappedGuillemets(out, n);
    return r;
  }
  int16_t Skip(size_t n) {
    if (n > Buffered()) return SkipInFile(n);
    pos += n;
    return 0;
  }
  int16_t ReadRect(Rect* out);

 private:
  int16_t Fill(size_t n);
  int16_t BytesFromFile(uint8_t* out, size_t n);
  int16_t SkipInFile(size_t n);
  // Reads up to n bytes from the file into out: 0 or the failure, kept.
  int16_t ReadFile(uint8_t* out, size_t n, size_t* got);
  // 0xC7/0xC8 -> 0xAB/0xBB over n bytes.
  static void ReplaceSwappedGuillemets(char* out, size_t n);

  win::HFILE file_ = 0;
  size_t unread_ = 0;  // bytes of the file not read yet
  int16_t error_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t capacity_ = 0;
};

// Tests only: the size of the pieces a file is read in (0: the normal
// size), the n-th read from a file from now on (1 = the next) failing with
// the code given (0 turns it off), and the reads from files made since.
void SetNativeReadPieceForTesting(size_t bytes);
void FailNativeReadForTesting(int32_t n, int16_t code);
int32_t CountNativeReadsForTesting();

// A buffered writer onto the current file: bytes are gathered and written
// in large pieces. The first failure is kept and every later call returns
// it.
struct NativeWriter {
  win::HFILE file = 0;
  std::vector<uint8_t> buffer;
  int16_t error = 0;
  int32_t flushed = 0;  // bytes already handed to the file
  bool memoryOnly = false;  // gathers everything (clipboard blocks)

  int16_t Byte(uint8_t v);
  int16_t Word(int16_t v);
  int16_t Long(int32_t v);
  int16_t Bytes(const void* p, size_t n);
  int16_t Flush();
  int32_t Position() const { return flushed + static_cast<int32_t>(buffer.size()); }
  // Patches 4 bytes at an absolute position already written.
  int16_t PatchLong(int32_t position, int32_t v);
};

// Tests only: the n-th write to the file from now on (1 = the next) fails
// with the code given; 0 turns it off.
void FailNativeWriteForTesting(int32_t n, int16_t code);

// ---- The header ----
// Classifies the header (the cursor is at the start of the file) and leaves
// the cursor after the version word. *expected may change from page file to
// pages of a diagram. Result 0, a read error, 97 another kind, 99 a
// version outside 11..35. Sets reader->swapped by the version word.
int16_t CheckFileHeader(NativeReader* reader, int16_t* version, int16_t* expected);

// ---- Reading a file's blocks (the load sequence is document_files.cpp) ----
struct NativeLoadState;  // the reader's state for one read (native_file_reader.cpp)

// Fonts of the document being read: its table rows and the map onto the
// program's table.
struct DocumentFontTable {
  std::vector<uint8_t> rows;  // count x 35 bytes
  int16_t count = 0;
  bool macintosh = false;     // the fixed Macintosh table stands in
};

int16_t ReadHighestObjectId(NativeReader* reader, int16_t version, int32_t* highest);
int16_t ReadSettingsBlock(NativeReader* reader, int16_t version, int16_t inserting);
int16_t ReadOldSettingsBlock(NativeReader* reader, int16_t version, int16_t inserting);
int16_t ReadFontTableBlock(NativeReader* reader, int16_t version, DocumentFontTable* table);
int16_t ReadColourTable(NativeReader* reader, int16_t version, int16_t inserting);
// *applied is set when a printer setup was read and handed on.
int16_t ReadPrinterBlock(NativeReader* reader, int16_t version, int16_t inserting,
                         int16_t* applied);
int16_t ReadOldDefaultsBlock(NativeReader* reader, int16_t version, int16_t inserting);
// Every document block of a diagram file (types 0 and 2) or a page file
// (type 1) in the order of its version; 0 or the first block's code.
int16_t ReadDocumentBlocks(NativeReader* reader, int16_t version, int16_t loadType,
                           int32_t* highest, DocumentFontTable* fonts, int16_t* printerApplied);

// The object stream: 1 on success, 0 on failure (its message shown and
// nothing of the read left). fontsRemapped: indexes of texts go through the
// current font map. Insertions leave the new pages (in reading order) in
// *insertedPages.
int16_t ReadObjectStream(NativeReader* reader, int16_t version, int16_t loadType,
                         int32_t highest, int16_t fontsRemapped,
                         std::vector<ObjectId>* insertedPages);

// The old id -> new id map of the insertion in progress (pages, clipboard);
// 0 when the id was not read or no insertion is in progress.
ObjectId MapOldId(ObjectId oldId);
// Rewrites a newly read object's links through MapOldId.
void RemapObjectReferences(ObjectId object);
// Starts and ends an id map for a paste that reads objects itself.
void BeginIdMap();
void AddIdMapping(ObjectId oldId, ObjectId newId);
void EndIdMap();

// The discarding flag: raised while a failed read (or a close) throws
// objects away.
bool IsDiscardingObjects();
void SetDiscardingObjects(bool on);
// Frees one record and what it owns; the id goes back to the free set.
void DiscardObject(ObjectId object);

// ---- Post-read fix-ups by version ----
// Versions below 25: lists heads, page layout and origins.
void NormalizeOldPages(const std::vector<ObjectId>& pages);
// Versions below 29 and 32: master page and modification time.
void GiveOldPagesMasterPage(int16_t swapped);
// Versions below 30 and 32: the owned ends of port nodes.
void RecomputePortOwnedEnds();
// Versions below 14: the copy and undo buffers under the root.
void AppendMissingBuffers();
// Whether the last read was in the other byte order.
bool LastReadWasSwapped();
// Whether the last read cut an attribute list short: an item ran past its
// list, so the document differs from its file.
bool LastReadCutAttributeLists();

// ---- Writing ----
// save_diagram: a diagram file (pagesOnly 0), a page file of the listed
// pages (1), or a diagram file holding only the listed pages (2), onto the
// file. 0, 666 when a BeforeSave or AfterSave hook refused,
// 1 after a write failure (its message shown).
int16_t save_diagram(win::HFILE file, int16_t pagesOnly, const ObjectId* pages,
                     int16_t pageCount);
// The whole diagram in the earlier format; 0, 666, 1, or 2 when an id does
// not fit its 16 bits (the message is shown).
int16_t save_diagram_earlier(win::HFILE file);
// The clipboard block of a page: page magic, version 35, the highest id,
// the font table, then the objects with int16 ids, each its own (all
// renumbered from 1 in writing order when one passes 32,767). With a list,
// the page with the listed objects only (references leaving them cut, a
// region listed without its container made a node); without one, the page
// and its master page whole. Pasted nodes are plain nodes. 1, or 0 when
// memory ran short.
int16_t WriteClipboardBlock(ObjectId page, const ObjectId* list, int32_t count,
                            std::vector<uint8_t>* out);

// The text references inside a text: two 0xAB, a decimal id, two 0xBB.
// Finds the next one in [from, to): 1 with the id, its start and the
// position after it.
int16_t FindTextReferenceIn(const uint8_t* text, int32_t from, int32_t to, uint32_t* id,
                            int32_t* start, int32_t* end);

}  // namespace store

// The clipboard block: the writer is the native writer's clipboard pass,
// the reader its object stream with 16-bit ids; this file holds the block's
// header and the global memory around it.
#include "store/native_clipboard.h"

#include <cstring>
#include <vector>

#include "engine/object_deletion.h"
#include "platform/kernel/kernel.h"
#include "store/native_file_format.h"
#include "store/native_file_internal.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace store {

namespace {

constexpr int16_t kFontTableFromVersion = 20;
constexpr int32_t kFontRowSize = 35;
constexpr int32_t kHighestShortId = 0x7FFF;

// Takes the third child of object 1: the first child, then two sibling steps. Gives 0 when object
// 1 has fewer than three children.
ObjectId CopyBuffer() {
  ObjectId buffer = GetFirstChild(1);
  for (int i = 0; i < 2 && buffer != 0; ++i) buffer = GetNextSibling(buffer);
  return buffer;
}

}  // namespace

void EmptyClipboardCopyBuffer() {
  const ObjectId buffer = CopyBuffer();
  // Each pass asks for the first child again, because the one before has just been deleted. The
  // step count ends the loop should a deletion report success yet leave its child in place.
  uint32_t steps = 0;
  while (ObjectId child = buffer ? GetFirstChild(buffer) : 0)
    if (!engine::DeleteObjectTree(child) || ++steps > GetObjectTableCapacity()) break;
}

win::HGLOBAL MakeNativeData(ObjectId page, const ObjectId* list, int32_t count) {
  std::vector<uint8_t> bytes;
  if (!WriteClipboardBlock(page, list, count, &bytes)) return 0;
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE | win::GMEM_ZEROINIT,
                                        static_cast<win::DWORD>(bytes.size()));
  if (block == 0) return 0;
  void* p = win::GlobalLock(block);
  // The block still belongs to this function here, so it must be freed before giving up; on
  // success it passes to the caller.
  if (p == nullptr) {
    win::GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  win::GlobalUnlock(block);
  return block;
}

// Empties the copy buffer before checking anything, so a block refused at the header leaves it
// empty too. The header is read in order: magic, version, highest id, then a font table from
// version 20 on.
int16_t ReadNativeBlock(const uint8_t* data, size_t size) {
  EmptyClipboardCopyBuffer();
  NativeReader reader(data, size);
  char magic[kFileMagicSize];
  if (reader.Bytes(magic, kFileMagicSize) != 0 ||
      std::memcmp(magic, kPageMagic, kFileMagicSize) != 0)
    return 0;
  int16_t version;
  int32_t highest;
  if (reader.Word(&version) != 0 || reader.Long(&highest) != 0) return 0;
  // The ids are 16-bit: a larger highest id names no object of the block,
  // and the id tables are never made for it.
  if (highest < 0 || highest > kHighestShortId) return 0;
  DocumentFontTable fonts;
  if (version >= kFontTableFromVersion) {
    int32_t length;
    // The length must be whole 35-byte rows that the block really holds: 70 gives 2 rows, 71 is
    // refused. This comes before the resize, so a false length cannot force a large allocation,
    // and the row limit keeps the count within 16 bits.
    if (reader.Long(&length) != 0 || length < 0 || length % kFontRowSize != 0 ||
        static_cast<size_t>(length) > reader.Left() || length / kFontRowSize > kHighestShortId)
      return 0;
    fonts.count = static_cast<int16_t>(length / kFontRowSize);
    fonts.rows.resize(static_cast<size_t>(length));
    reader.Bytes(fonts.rows.data(), fonts.rows.size());
  }
  int16_t remapped = 0;
  if (fonts.count > 0 && DocumentFontsDiffer(fonts)) {
    if (!BuildDocumentFontMap(fonts)) return 0;
    remapped = 1;
  }
  std::vector<ObjectId> pages;
  int16_t done = ReadObjectStream(&reader, version, kLoadClipboard, highest, remapped, &pages);
  // The map must outlive the object read, and is freed whether or not that read succeeded.
  if (remapped) FreeDocumentFontMap();
  return done;
}

int16_t ReadNativeIntoCopyBuffer(win::HGLOBAL block) {
  if (block == 0) {
    EmptyClipboardCopyBuffer();
    return 0;
  }
  const void* p = win::GlobalLock(block);
  if (p == nullptr) {
    EmptyClipboardCopyBuffer();
    return 0;
  }
  // GlobalSize may exceed the size first asked for, so the reader can see spare bytes after the
  // data.
  int16_t done = ReadNativeBlock(static_cast<const uint8_t*>(p), win::GlobalSize(block));
  win::GlobalUnlock(block);
  return done;
}

}  // namespace store

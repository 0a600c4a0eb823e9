// The fonts and pictures of a native file, on the font table and the
// picture records of the store and the engine.
//
// The font table and the picture conversions of old versions arrive with
// their own code; until then a document carries no font table of its own
// (so nothing is remapped) and old pictures are kept as they were stored.
#include <cstring>

#include "platform/gdi/gdi_metafile.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/pictures.h"

namespace store {

void GetProgramFontRows(std::vector<uint8_t>* rows, int16_t* count) {
  rows->clear();
  *count = 0;
}

void UseMacintoshFontTable(DocumentFontTable* table) {
  table->rows.clear();
  table->count = 0;
  table->macintosh = true;
}

bool DocumentFontsDiffer(const DocumentFontTable&) { return false; }
int16_t BuildDocumentFontMap(const DocumentFontTable&) { return 1; }
void FreeDocumentFontMap() {}
void MapDocumentTextFont(BlockHandle) {}
void UpdateTextMetricsFromPrinter(BlockHandle) {}

BlockHandle PictureFromFileBytes(const uint8_t record[18], const uint8_t* bits, uint32_t count) {
  uint32_t size = static_cast<uint32_t>(record[0]) | (static_cast<uint32_t>(record[1]) << 8) |
                  (static_cast<uint32_t>(record[2]) << 16) |
                  (static_cast<uint32_t>(record[3]) << 24);
  if (size != count || count < 18 || count % 2 != 0) return 0;
  // The metafile's own header gives its size in words.
  uint32_t words = static_cast<uint32_t>(bits[6]) | (static_cast<uint32_t>(bits[7]) << 8) |
                   (static_cast<uint32_t>(bits[8]) << 16) |
                   (static_cast<uint32_t>(bits[9]) << 24);
  if (static_cast<uint64_t>(words) * 2 != count) return 0;
  win::HMETAFILE metafile = win::MetaFileFromBytes(bits, count);
  if (metafile == 0) return 0;
  BlockHandle picture = AllocHandle(kPictureRecordSize);
  if (picture == 0) {
    win::DeleteMetaFile(metafile);
    return 0;
  }
  uint8_t* p = static_cast<uint8_t*>(GetHandleData(picture));
  std::memcpy(p, record, kPictureRecordSize);
  p[kPictureMetafileOffset] = static_cast<uint8_t>(metafile);
  p[kPictureMetafileOffset + 1] = static_cast<uint8_t>(metafile >> 8);
  return picture;
}

bool PictureToFileBytes(BlockHandle picture, uint8_t record[18], std::vector<uint8_t>* bits) {
  if (picture == 0 || GetHandleSize(picture) < kPictureRecordSize) return false;
  const uint8_t* p = static_cast<const uint8_t*>(GetHandleData(picture));
  std::memcpy(record, p, kPictureRecordSize);
  uint32_t size = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                  (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  auto metafile = static_cast<win::HMETAFILE>(p[kPictureMetafileOffset] |
                                              (p[kPictureMetafileOffset + 1] << 8));
  if (metafile == 0 || win::MetaFileByteSize(metafile) != size) return false;
  bits->resize(size);
  return win::CopyMetaFileBytes(metafile, bits->data(), size) != 0;
}

void UpgradeOldPicture(BlockHandle, int16_t) {}

}  // namespace store

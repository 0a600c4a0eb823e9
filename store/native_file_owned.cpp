// The fonts and pictures of a native file, on the engine's font table and
// the store's picture records.
#include <cstring>

#include "engine/font_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/pictures.h"

namespace store {

namespace {

// A table block as the font table keeps one: count x 35 + 1 bytes, rounded
// down to an even size.
DataHandle TableBlockOf(const DocumentFontTable& table) {
  // A zero handle tells the callers there is nothing to compare or map, the same answer as a
  // failed allocation.
  if (table.count <= 0) return 0;
  // Two rows give 71, cut to 70; three give 106, which is kept and leaves one spare byte after the
  // 105 of rows.
  uint32_t bytes = (static_cast<uint32_t>(table.count) * engine::kFontEntrySize + 1) & ~1u;
  DataHandle block = AllocDataBlock(bytes);
  if (block == 0) return 0;
  void* p = LockDataBlock(block);
  std::memset(p, 0, bytes);
  // The copy is capped at the block's size, and rows shorter than the count promises leave zeros
  // behind them.
  std::memcpy(p, table.rows.data(), std::min<size_t>(table.rows.size(), bytes));
  UnlockDataBlock(block);
  return block;
}

}  // namespace

void GetProgramFontRows(std::vector<uint8_t>* rows, int16_t* count) {
  rows->clear();
  *count = 0;
  const engine::FontTable& t = engine::CurrentFontTable();
  if (t.rows == 0 || t.count <= 0) return;
  size_t n = static_cast<size_t>(t.count) * engine::kFontEntrySize;
  // A block too small for its count would be read past its end, so the caller gets no rows and a
  // zero count.
  if (GetDataBlockSize(t.rows) < n) return;
  const uint8_t* p = static_cast<const uint8_t*>(LockDataBlock(t.rows));
  rows->assign(p, p + n);
  UnlockDataBlock(t.rows);
  *count = t.count;
}

void UseMacintoshFontTable(DocumentFontTable* table) {
  table->rows.clear();
  table->count = 0;
  // Set before the build, so the flag holds even when the build fails and the table stays empty.
  table->macintosh = true;
  DataHandle block = 0;
  int16_t count = 0;
  if (!engine::BuildMacFontTable(&block, &count)) return;
  const uint8_t* p = static_cast<const uint8_t*>(LockDataBlock(block));
  table->rows.assign(p, p + static_cast<size_t>(count) * engine::kFontEntrySize);
  UnlockDataBlock(block);
  FreeDataBlock(block);
  table->count = count;
}

// A table without rows, or one whose block cannot be allocated, counts as not differing.
bool DocumentFontsDiffer(const DocumentFontTable& table) {
  DataHandle document = TableBlockOf(table);
  if (document == 0) return false;
  bool differ = engine::FontTablesEqual(engine::CurrentFontTable().rows, document) == 0;
  FreeDataBlock(document);
  return differ;
}

int16_t BuildDocumentFontMap(const DocumentFontTable& table) {
  DataHandle document = TableBlockOf(table);
  if (document == 0) return 0;
  const engine::FontTable& t = engine::CurrentFontTable();
  int16_t ok = engine::BuildFontMap(&engine::CurrentFontMap(), t.rows, t.count, t.defaultIndex,
                                    document, table.count);
  // The document's block is needed only during the build and is freed whether or not it succeeded.
  FreeDataBlock(document);
  return ok;
}

void FreeDocumentFontMap() { engine::FreeFontMap(&engine::CurrentFontMap()); }

// Relies on the current map, so it belongs between BuildDocumentFontMap and FreeDocumentFontMap.
void MapDocumentTextFont(BlockHandle textBlock) {
  engine::MapFontIndex(&engine::CurrentFontMap(), textBlock);
}

void UpdateTextMetricsFromPrinter(BlockHandle textBlock) { engine::UpdateTextMetrics(textBlock); }

BlockHandle PictureFromFileBytes(const uint8_t record[18], const uint8_t* bits, uint32_t count) {
  return PictureFromStoredBytes(record, bits, count);
}

bool PictureToFileBytes(BlockHandle picture, uint8_t record[18], std::vector<uint8_t>* bits) {
  PictureRecord r{};
  if (!ReadPictureRecord(picture, &r)) return false;
  EncodePictureRecord(r, record);
  bits->resize(r.size);
  // An empty picture counts as a failure too; by then record is already filled, so callers must go
  // by the result.
  if (r.size == 0 || !GetPictureBits(picture, bits->data(), r.size)) {
    bits->clear();
    return false;
  }
  return true;
}

// At most one step runs: versions without 32-bit sizes get the point conversion alone, and
// versions with both features leave the picture untouched.
void UpgradeOldPicture(BlockHandle picture, int16_t version) {
  if (!HasFileFeature(version, FileFeature::PictureSize32)) ConvertPicturePoints(picture);
  else if (!HasFileFeature(version, FileFeature::PictureExtentComment)) AddPictureExtentComment(picture);
}

}  // namespace store

// Shared between the native file reader and writer: what follows a record,
// the earlier record layout, the fonts and pictures of a file.
#pragma once

#include <cstdint>
#include <vector>

#include "store/native_file_format.h"
#include "store/object_table.h"

namespace store {

// What follows a stored record, decided by its kind and shape alone, the
// same way by the writer and the reader so that the stream keeps in step
// and every handle slot read is one the object table owns.
enum class StoredData : int16_t {
  None,        // kind 0: nothing, not even an attribute list
  PageName,    // pages
  Plain,       // other structural kinds: only an attribute list
  Shaped,      // nodes, regions and connectors: owned data and text
};
inline StoredData StoredDataOf(int32_t kind) {
  switch (kind) {
    case 0: return StoredData::None;
    case ObjectKind::Page: return StoredData::PageName;
    case ObjectKind::Node:
    case ObjectKind::Connector:
    case ObjectKind::Region: return StoredData::Shaped;
    default: return StoredData::Plain;
  }
}
// What owned data a shaped object stores: 0 none, 1 point list into
// PointList, 2 route into ConnectorPoints, 3 picture.
int16_t StoredShapeDataOf(int32_t kind, int32_t shape, int16_t version);

// ---- Record access on a 132-byte image ----
inline int32_t RecordGet(const ObjectRecord& r, ObjectField f) { return GetRecordField(&r, f); }
// The images read and written are the stream's own copies, in no list.
inline void RecordSet(ObjectRecord& r, ObjectField f, int32_t v) { SetRecordImageField(&r, f, v); }
inline void RecordSetFlag(ObjectRecord& r, uint32_t flag, bool on) {
  const auto flags = static_cast<uint32_t>(RecordGet(r, ObjectField::Flags));
  RecordSet(r, ObjectField::Flags, static_cast<int32_t>(on ? flags | flag : flags & ~flag));
}

// Swaps a 132-byte record read in the other byte order, field by field by
// each field's own width (the kind decides which variant's fields).
void SwapStoredRecord(uint8_t* bytes);

// The earlier (112-byte) record: read with every conversion of its version
// into a current record; built from a current record for the earlier
// format. `reader` is at the record.
int16_t ReadOldObjectRecord(NativeReader* reader, int16_t version, ObjectRecord* out);
void BuildOldObjectRecord(const ObjectRecord& current, ObjectId id, int16_t fontHeight,
                          ObjectId currentMasterPage, uint8_t out[kOldRecordSize]);

// Finishes a connector read from an old file (route, label, bounds).
void FinishOldConnector(ObjectId connector, int16_t version, bool inserting);
// The arrowhead conversion tables of files older than 25.
void LoadArrowheadTables();
void ReleaseArrowheadTables();

// ---- Fonts of a file ----
// The program's table as file rows; count 0 when there is none.
void GetProgramFontRows(std::vector<uint8_t>* rows, int16_t* count);
// The fixed table that stands in for a Macintosh file's fonts.
void UseMacintoshFontTable(DocumentFontTable* table);
// Whether the document's table differs from the program's.
bool DocumentFontsDiffer(const DocumentFontTable& table);
// Builds the map from the document's rows to the program's; 0 on failure.
int16_t BuildDocumentFontMap(const DocumentFontTable& table);
void FreeDocumentFontMap();
// The text block's font index through the map.
void MapDocumentTextFont(BlockHandle textBlock);
// Line height, point size and font height from the font on the printer.
void UpdateTextMetricsFromPrinter(BlockHandle textBlock);

// ---- Pictures of a file ----
// A picture block from the stored record and metafile bytes; 0 when they
// do not make a metafile.
BlockHandle PictureFromFileBytes(const uint8_t record[18], const uint8_t* bits, uint32_t count);
// The picture's record bytes and metafile bytes; false when it has none
// that match.
bool PictureToFileBytes(BlockHandle picture, uint8_t record[18], std::vector<uint8_t>* bits);
// Brings a picture of an old file up to date (extents in points before 23,
// the extent comment before 27).
void UpgradeOldPicture(BlockHandle picture, int16_t version);

}  // namespace store

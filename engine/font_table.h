// The program's font table: the faces the printer offers, sorted, with the
// row format the native files store; the fixed table that stands in for the
// table of a Macintosh (byte-swapped) file; text metrics on the printer; and
// the remapping of a document's font indexes to the current table, on load
// and after a printer change.
//
// FontEntry, 35 bytes (also the row format of the native files):
//    0 char[32] face name, zero-terminated
//   32 byte     pitch and family (family in the high nibble: 0x10 roman,
//               0x20 swiss, 0x30 modern, 0x40 script, 0x50 decorative)
//   33 byte     flags (kFont...)
//   34 byte     flags (kFont2...)
// Rows are ordered by face name without regard to case, then by bytes 33-34
// read as a little-endian word.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_text.h"
#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

constexpr int kFontFaceSize = 32;
constexpr int kFontEntrySize = 35;

// Byte 33.
constexpr uint8_t kFontOemCharset = 0x01;
constexpr uint8_t kFontDevice = 0x02;
constexpr uint8_t kFontRaster = 0x04;
constexpr uint8_t kFontCanItalic = 0x08;
constexpr uint8_t kFontCanUnderline = 0x10;
constexpr uint8_t kFontCanStrikeOut = 0x20;    // also every non-device font
constexpr uint8_t kFontRasterCapable = 0x40;   // also every non-device font
constexpr uint8_t kFontVectorCapable = 0x80;   // also every non-device font
// Byte 34.
constexpr uint8_t kFont2Duplicate = 0x10;  // while the table is built only
constexpr uint8_t kFont2Always = 0x20;
constexpr uint8_t kFont2TrueType = 0x40;

struct FontEntry {
  char face[kFontFaceSize];
  uint8_t pitchAndFamily;
  uint8_t flags;
  uint8_t flags2;
};
static_assert(sizeof(FontEntry) == kFontEntrySize, "a FontEntry is 35 packed bytes");

// The one table: a data block of count x 35 + 1 bytes (rounded down to an
// even size) built for the printer's information context.
struct FontTable {
  store::DataHandle rows;
  int16_t count;
  int16_t defaultIndex;
};
FontTable& CurrentFontTable();

// ---- Building and lookup ----
// Rebuilds a table for a device: enumerate, sort, drop duplicates, find the
// default face. 1; 0 when memory ran short (the table is then unchanged).
int16_t BuildFontTable(win::HDC dc, store::DataHandle* table, int16_t* count,
                       int16_t* defaultIndex);
// The enumeration callbacks (data: the build's state) and the row order.
int CountFontCallback(const win::LOGFONT* font, const win::TEXTMETRIC* metrics, int type,
                      win::LPARAM data);
int FillFontEntryCallback(const win::LOGFONT* font, const win::TEXTMETRIC* metrics, int type,
                          win::LPARAM data);
int CompareFontEntries(const void* a, const void* b);
// Sorts rows in place and drops duplicates (of two neighbouring rows with
// the same name that are both device fonts the TrueType one stays, else the
// first); the rows kept are moved to the front and their number returned.
int32_t SortAndDropDuplicateFonts(FontEntry* rows, int32_t count);
// Frees the current table and deletes the printer's information context.
void FreeFontTable();

// The row of a face in the current table (a device font preferred among
// rows of the same name); -1 when absent.
int16_t FindFont(const char* face);
// The same in any table.
int16_t FindFontIn(const FontEntry* rows, int16_t count, const char* face);
// Copies row `index` of the current table (the default row when the index is
// outside it); 0 without a table.
int16_t GetFontEntry(int16_t index, FontEntry* out);
// The face name of a row (kFontFaceSize bytes), as GetFontEntry chooses it.
int16_t GetFontTableFaceName(int16_t index, char* face);

// The fixed table of Macintosh font numbers 0 to 24 (count 25); 0 when the
// block cannot be allocated.
int16_t BuildMacFontTable(store::DataHandle* table, int16_t* count);

// 1 when both tables have the same size and every row the same name
// (case-sensitive), byte 32 and bytes 33-34; also 1 when either is missing.
int16_t FontTablesEqual(store::DataHandle a, store::DataHandle b);

// ---- Text metrics ----
// Line height, point size and font height of a text block from its font on
// the printer (asked for by its point size, so that measuring again changes
// nothing): 1, or 0 without a table or context.
int16_t UpdateTextMetrics(store::BlockHandle textBlock);
// What UpdateTextMetrics computes, for a text not yet in a block: the font
// line height (also the line height) and the character height of the font
// row with the style, asked for by the point size (by the font height when
// there is none). 0 when the row or the printer context is missing.
int16_t MeasureTextFont(int16_t font, int16_t style, int16_t pointSize, int16_t fontHeight,
                        int16_t* lineHeight, int16_t* charHeight);

// ---- Remapping ----
// One entry per row of the document's table: the row of the current table.
struct FontMap {
  int16_t* entries;  // a far array
  int16_t defaultIndex;
  int16_t count;
};
// The map of the document being read (entries null when none).
FontMap& CurrentFontMap();
// Fills the map (document row -> current row) by the user's rules in
// "Font Mapping", then name, then family, then pitch and family, then the
// default. 0 when a table cannot be locked or the map cannot be allocated.
int16_t BuildFontMap(FontMap* map, store::DataHandle currentTable, int16_t currentCount,
                     int16_t currentDefault, store::DataHandle documentTable,
                     int16_t documentCount);
// Frees and zeroes the map.
void FreeFontMap(FontMap* map);
// The block's font index through the map: 1; 0 when the index is beyond the
// map (it then becomes the default index).
int16_t MapFontIndex(const FontMap* map, store::BlockHandle textBlock);
// The default font of new text through the map; beyond it, the default text
// attributes are reset.
void RemapDefaultFont(const FontMap* map);
// For each object with a text: an undo snapshot, the font index mapped, the
// printer's context given and the text re-wrapped.
void RemapTextBlocks(const store::ObjectId* objects, int32_t count, const FontMap* map);
// After a printer change: every text of the page's tree (0: all pages)
// from the old table to the new one. Nothing when the tables are equal.
void RemapPageFonts(store::ObjectId page, store::DataHandle oldTable, int16_t oldCount,
                    int16_t oldDefault, store::DataHandle newTable, int16_t newCount);

}  // namespace engine

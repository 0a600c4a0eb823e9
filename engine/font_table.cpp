/*
 * Builds a sorted table of the fonts a device offers, finds faces in it, measures text on the
 * printer's information context and converts font indexes from one table to another. Texts hold a
 * font as a row index, so an index has meaning only together with the table it was made for.
 * BuildFontTable enumerates twice, counting and then filling, and packs the sorted rows into a
 * data block. RemapPageFonts has BuildFontMap turn each old row into a new one, then moves the
 * default text font and the page texts over. Lookups and measuring work on the shared current
 * table.
 */
#include "engine/font_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/default_text_font.h"
#include "engine/text_block.h"
#include "engine/rendering.h"
#include "engine/text_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "shell/diagram_changed.h"
#include "shell/printer_context.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

namespace {

constexpr int kVectorFontsCapable = 0x4000;  // TEXTCAPS: vector fonts
constexpr uint16_t kRemappingFontsText = 4377;
constexpr const char* kFontMappingSection = "Font Mapping";
// Passed as the default to the profile reads, so getting it back means the section has no such
// key. A rule with exactly this value therefore counts as no rule.
constexpr const char* kNoMapping = "666";

// Both start empty, and a table handle of 0 makes FindFont return -1 and GetFontEntry return 0.
// The build functions fill whatever table or map they are handed, so these two change only when a
// caller passes them in or FreeFontTable runs.
FontTable g_table{0, 0, 0};
FontMap g_map{nullptr, 0, 0};

// Folds plain a to z only. Accented letters keep their byte value, so two spellings that differ in
// the case of such a letter are different faces.
int UpperByte(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Face names compared without regard to case, within the 32-byte field.
int CompareFaces(const char* a, const char* b) {
  // The bound lets a field that fills all its bytes without a terminator be compared without
  // reading past it. Bytes are taken as unsigned, so those above 127 sort after the plain letters.
  for (int i = 0; i < kFontFaceSize; ++i) {
    int ca = UpperByte(static_cast<unsigned char>(a[i]));
    int cb = UpperByte(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

bool SameFace(const char* a, const char* b) { return CompareFaces(a, b) == 0; }

// Joins both flag bytes into one sort key with flags2 on top: flags 0x05 and flags2 0x01 give
// 0x0105. A difference in flags2 thus outweighs one in flags.
uint16_t FlagWord(const FontEntry& e) {
  return static_cast<uint16_t>(e.flags | (e.flags2 << 8));
}

// Rounds the size up to an even number of bytes: 105 becomes 106, while 70 stays 70. The extra
// byte is less than a row, so dividing a block size by the row size still gives the row count.
uint32_t TableBytes(int32_t count) { return (static_cast<uint32_t>(count) * kFontEntrySize + 1) & ~1u; }

// The rows a table block really holds, whatever count it is said to have.
int16_t RowsHeld(store::DataHandle table, int32_t count) {
  // A missing table or a count of zero or less gives 0 rows, which callers treat as an empty
  // table.
  if (table == 0 || count <= 0) return 0;
  // The smaller of the two numbers wins: a block with room for 10 rows and a stated count of 12
  // gives 10. The cap at 32767 keeps the result within int16_t.
  uint32_t held = store::GetDataBlockSize(table) / kFontEntrySize;
  return static_cast<int16_t>(std::min<uint32_t>(held, std::min<int32_t>(count, 32767)));
}

// The state of one table build, reached by the enumeration callbacks.
struct FontBuild {
  // The counting pass raises counted, and the filling pass then uses it as the upper limit for
  // rows.
  win::HDC dc;
  int textCaps;
  int32_t counted;
  std::vector<FontEntry> rows;
};
// Null outside a build. The callbacks test it, so a call without a running build counts and stores
// nothing.
FontBuild* g_build = nullptr;

FontEntry RowOf(const win::LOGFONT& font, int type, int textCaps) {
  FontEntry e{};
  // The entry starts zeroed and one byte less than the field is copied, so a long face name is cut
  // but stays terminated.
  std::strncpy(e.face, font.lfFaceName, kFontFaceSize - 1);
  e.pitchAndFamily = font.lfPitchAndFamily;
  if (font.lfCharSet == win::OEM_CHARSET) e.flags |= kFontOemCharset;
  bool device = (type & win::DEVICE_FONTTYPE) != 0;
  if (device) e.flags |= kFontDevice;
  if (type & win::RASTER_FONTTYPE) e.flags |= kFontRaster;
  if (type & win::TRUETYPE_FONTTYPE) e.flags2 |= kFont2TrueType;
  if (textCaps & win::TC_IA_ABLE) e.flags |= kFontCanItalic;
  if (textCaps & win::TC_UA_ABLE) e.flags |= kFontCanUnderline;
  // From here on a font that is not a device font gets the ability whatever the device reports.
  // Italic and underline above depend on the device's text capabilities alone.
  if ((textCaps & win::TC_SO_ABLE) || !device) e.flags |= kFontCanStrikeOut;
  if ((textCaps & win::TC_RA_ABLE) || !device) e.flags |= kFontRasterCapable;
  if ((textCaps & kVectorFontsCapable) || !device) e.flags |= kFontVectorCapable;
  e.flags2 |= kFont2Always;
  return e;
}

// Sorts rows and drops duplicates: of two neighbouring rows with the same
// name that are both device fonts the TrueType one stays, else the first.
int32_t SortAndDropDuplicates(std::vector<FontEntry>* rows) {
  // Sorting puts equal names side by side, which the single pass below relies on. It also lets
  // FindFontIn stop looking at the first different name.
  std::qsort(rows->data(), rows->size(), sizeof(FontEntry), CompareFontEntries);
  // Index of the last row that survives so far, -1 before the first. Each row is compared with
  // that one, not simply with the row before it.
  int32_t kept = -1;
  for (size_t i = 0; i < rows->size(); ++i) {
    FontEntry& row = (*rows)[i];
    if (kept >= 0) {
      FontEntry& last = (*rows)[static_cast<size_t>(kept)];
      // Both rows must be device fonts. A device font and another font of the same name both stay,
      // and FindFontIn chooses between them later.
      if (SameFace(last.face, row.face) && (last.flags & kFontDevice) &&
          (row.flags & kFontDevice)) {
        bool lastTrueType = (last.flags2 & kFont2TrueType) != 0;
        bool rowTrueType = (row.flags2 & kFont2TrueType) != 0;
        // Takes a later TrueType row in place of the kept one. For the same name as plain device,
        // TrueType, the first is marked and the second becomes the kept row; for two TrueType rows
        // the second is marked.
        if (rowTrueType && !lastTrueType) {
          last.flags2 |= kFont2Duplicate;
          kept = static_cast<int32_t>(i);
        } else {
          row.flags2 |= kFont2Duplicate;
        }
        continue;
      }
    }
    kept = static_cast<int32_t>(i);
  }
  // Rows are only marked during the pass, so the indexes stay valid until here. Copying the
  // unmarked ones keeps the sorted order.
  std::vector<FontEntry> remaining;
  for (const FontEntry& row : *rows) {
    if (!(row.flags2 & kFont2Duplicate)) remaining.push_back(row);
  }
  *rows = std::move(remaining);
  return static_cast<int32_t>(rows->size());
}

// The face the device actually selects for the default font.
int16_t DefaultFontIndex(win::HDC dc, const FontEntry* rows, int16_t count) {
  bool fixed = shell::GetUserSettings().FixedPitchDefaultFont != 0;
  win::HFONT font = win::CreateFont(
      0, 0, 0, 0, win::FW_NORMAL, 0, 0, 0, win::DEFAULT_CHARSET, win::OUT_TT_ONLY_PRECIS,
      win::CLIP_DEFAULT_PRECIS, win::DRAFT_QUALITY,
      fixed ? (win::FF_MODERN | win::FIXED_PITCH) : (win::FF_SWISS | win::VARIABLE_PITCH),
      fixed ? "Courier New" : "Arial");
  char face[kFontFaceSize] = {};
  if (font != 0) {
    // GDI may substitute another face for the one requested, so the name is read back from the
    // device context. The earlier font is selected again before the delete, because a font must
    // not be deleted while it is selected.
    win::HGDIOBJ previous = win::SelectObject(dc, font);
    win::GetTextFace(dc, kFontFaceSize, face);
    if (previous != 0) win::SelectObject(dc, previous);
    win::DeleteObject(font);
  }
  // If no font could be created, or the selected face is not in the table, row 0 becomes the
  // default. An empty table also gives 0, so the caller must still check the count.
  int16_t index = FindFontIn(rows, count, face);
  return index < 0 ? 0 : index;
}

// The row index a font index stands for: the default when it is outside.
int16_t EffectiveRow(int16_t index, int16_t count, int16_t defaultIndex) {
  if (index >= 0 && index < count) return index;
  return defaultIndex;
}

}  // namespace

// Works in place on a plain array: the survivors move to the front and their number is returned.
// Rows beyond that number keep their old contents and must be ignored.
int32_t SortAndDropDuplicateFonts(FontEntry* rows, int32_t count) {
  if (rows == nullptr || count <= 0) return 0;
  std::vector<FontEntry> list(rows, rows + count);
  int32_t kept = SortAndDropDuplicates(&list);
  std::memcpy(rows, list.data(), static_cast<size_t>(kept) * kFontEntrySize);
  return kept;
}

FontTable& CurrentFontTable() { return g_table; }
FontMap& CurrentFontMap() { return g_map; }

// ---- Building and lookup ----

int CountFontCallback(const win::LOGFONT*, const win::TEXTMETRIC*, int, win::LPARAM) {
  if (g_build != nullptr) ++g_build->counted;
  return 1;
}

int FillFontEntryCallback(const win::LOGFONT* font, const win::TEXTMETRIC*, int type,
                          win::LPARAM) {
  // Returning 0 ends the enumeration, returning 1 asks for the next font.
  if (g_build == nullptr || font == nullptr) return 0;
  // Never more rows than were counted and allocated for.
  if (static_cast<int32_t>(g_build->rows.size()) >= g_build->counted) return 0;
  g_build->rows.push_back(RowOf(*font, type, g_build->textCaps));
  return 1;
}

// Orders by face without regard to case, then by the joined flags, in the signature qsort expects.
int CompareFontEntries(const void* a, const void* b) {
  const auto* x = static_cast<const FontEntry*>(a);
  const auto* y = static_cast<const FontEntry*>(b);
  int byName = CompareFaces(x->face, y->face);
  if (byName != 0) return byName;
  uint16_t fx = FlagWord(*x), fy = FlagWord(*y);
  return fx < fy ? -1 : (fx > fy ? 1 : 0);
}

// On success the old block in *table is freed and replaced, so *table must hold 0 or a valid
// handle on entry. On failure it returns 0 and leaves all three outputs as they were.
int16_t BuildFontTable(win::HDC dc, store::DataHandle* table, int16_t* count,
                       int16_t* defaultIndex) {
  FontBuild build{dc, win::GetDeviceCaps(dc, win::TEXTCAPS), 0, {}};
  // The earlier pointer is kept and put back after the second pass, so a build started inside
  // another does not lose the outer one. It must be restored before returning, since build lives
  // on this stack frame.
  FontBuild* outer = g_build;
  g_build = &build;
  win::EnumFonts(dc, nullptr, CountFontCallback, 0);
  if (build.counted > 8000) build.counted = 8000;  // a block holds at most 1,871 rows anyway
  build.rows.reserve(static_cast<size_t>(build.counted));
  win::EnumFonts(dc, nullptr, FillFontEntryCallback, 0);
  g_build = outer;

  int32_t kept = SortAndDropDuplicates(&build.rows);
  if (TableBytes(kept) > store::kMaxBlockSize) {
    // Taking one byte off the limit leaves room for the rounding in TableBytes, so the shortened
    // table still fits. Rows are cut from the end of the sorted list, so the last names in order
    // are lost.
    kept = static_cast<int32_t>((store::kMaxBlockSize - 1) / kFontEntrySize);
    build.rows.resize(static_cast<size_t>(kept));
  }
  store::DataHandle rows = store::AllocDataBlock(TableBytes(kept));
  if (rows == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(store::LockDataBlock(rows));
  if (bytes == nullptr) {
    store::FreeDataBlock(rows);
    return 0;
  }
  // Clears the block first because the copy does not reach the padding byte that rounding may add.
  std::memset(bytes, 0, TableBytes(kept));
  if (kept > 0) std::memcpy(bytes, build.rows.data(), static_cast<size_t>(kept) * kFontEntrySize);
  int16_t chosen = DefaultFontIndex(dc, reinterpret_cast<const FontEntry*>(bytes),
                                    static_cast<int16_t>(kept));
  store::UnlockDataBlock(rows);

  // The old table goes only now, when nothing can fail any more.
  if (*table != 0) store::FreeDataBlock(*table);
  *table = rows;
  *count = static_cast<int16_t>(kept);
  *defaultIndex = chosen;
  return 1;
}

// Resets the handle as well as freeing the block, so later lookups see an empty table. The printer
// context is dropped with it.
void FreeFontTable() {
  if (g_table.rows != 0) store::FreeDataBlock(g_table.rows);
  g_table = FontTable{0, 0, 0};
  shell::DeletePrinterIC();
}

// Returns the row of a face, or -1 when there is none or a pointer is null. Rows must be sorted by
// name for the preference for device fonts to work.
int16_t FindFontIn(const FontEntry* rows, int16_t count, const char* face) {
  if (rows == nullptr || face == nullptr) return -1;
  char wanted[kFontFaceSize] = {};
  // Table names were cut to the same length, so a longer wanted name is cut too and can still
  // match.
  std::strncpy(wanted, face, kFontFaceSize - 1);
  for (int16_t i = 0; i < count; ++i) {
    if (!SameFace(rows[i].face, wanted)) continue;
    if (rows[i].flags & kFontDevice) return i;
    // A device font of the same name further on is preferred.
    for (int16_t j = static_cast<int16_t>(i + 1); j < count && SameFace(rows[j].face, wanted); ++j) {
      if (rows[j].flags & kFontDevice) return j;
    }
    return i;
  }
  return -1;
}

int16_t FindFont(const char* face) {
  int16_t count = RowsHeld(g_table.rows, g_table.count);
  if (count == 0) return -1;
  const auto* rows = static_cast<const FontEntry*>(store::LockDataBlock(g_table.rows));
  int16_t index = FindFontIn(rows, count, face);
  store::UnlockDataBlock(g_table.rows);
  return index;
}

// Copies a row out, so the caller needs no lock. A bad index still gives a font: with 5 rows and
// default 2, index 7 gives row 2, and if the default were 9 it would give row 0. It returns 0 only
// for an empty table or a failed lock.
int16_t GetFontEntry(int16_t index, FontEntry* out) {
  int16_t count = RowsHeld(g_table.rows, g_table.count);
  if (count == 0) return 0;
  int16_t row = EffectiveRow(index, count, g_table.defaultIndex);
  if (row < 0 || row >= count) row = 0;
  const auto* rows = static_cast<const FontEntry*>(store::LockDataBlock(g_table.rows));
  if (rows == nullptr) return 0;
  *out = rows[row];
  out->face[kFontFaceSize - 1] = '\0';
  store::UnlockDataBlock(g_table.rows);
  return 1;
}

// The buffer must have room for the whole face field, as all of it is copied whatever the name's
// length. On failure it is left unchanged.
int16_t GetFontTableFaceName(int16_t index, char* face) {
  FontEntry entry{};
  if (!GetFontEntry(index, &entry)) return 0;
  std::memcpy(face, entry.face, kFontFaceSize);
  return 1;
}

// Makes a fixed table in which the row number is the font number. It is neither sorted nor free of
// repeated names, since moving a row would change what an index means. A handle already in *table
// is overwritten, not freed.
int16_t BuildMacFontTable(store::DataHandle* table, int16_t* count) {
  struct MacRow {
    int index;
    const char* name;
    uint8_t pitchAndFamily;
  };
  static const MacRow kRows[] = {
      {0, "System", 0x31},   {1, "applFont", 0x30}, {2, "Tms Rmn", 0x12}, {3, "geneva", 0x22},
      {4, "monaco", 0x31},   {5, "venice", 0x52},   {6, "london", 0x52},  {7, "athens", 0x12},
      {8, "Script", 0x52},   {9, "toronto", 0},     {11, "cairo", 0x51},  {12, "Modern", 0x32},
      {20, "Tms Rmn", 0x12}, {21, "Helv", 0x22},    {22, "Courier", 0x31}, {23, "Symbol", 0x52},
  };
  constexpr int kMacRows = 25;
  store::DataHandle block = store::AllocDataBlock(TableBytes(kMacRows));
  if (block == 0) return 0;
  auto* rows = static_cast<FontEntry*>(store::LockDataBlock(block));
  if (rows == nullptr) {
    store::FreeDataBlock(block);
    return 0;
  }
  std::memset(rows, 0, TableBytes(kMacRows));
  // Numbers without an entry in kRows, such as 10 or 13 to 19, keep this name with pitch, family
  // and flags at zero.
  for (int i = 0; i < kMacRows; ++i) std::strcpy(rows[i].face, "default");
  for (const MacRow& r : kRows) {
    FontEntry& e = rows[r.index];
    // Wipes the placeholder name first; otherwise "Helv" would leave the last two letters of
    // "default" behind its terminator.
    std::memset(e.face, 0, kFontFaceSize);
    std::strcpy(e.face, r.name);
    e.pitchAndFamily = r.pitchAndFamily;
  }
  store::UnlockDataBlock(block);
  *table = block;
  *count = kMacRows;
  return 1;
}

int16_t FontTablesEqual(store::DataHandle a, store::DataHandle b) {
  // A missing table counts as equal, so a caller for whom that matters must test the handles
  // first, as RemapPageFonts does.
  if (a == 0 || b == 0) return 1;
  uint32_t sizeA = store::GetDataBlockSize(a), sizeB = store::GetDataBlockSize(b);
  if (sizeA != sizeB) return 0;
  const auto* x = static_cast<const FontEntry*>(store::LockDataBlock(a));
  const auto* y = static_cast<const FontEntry*>(store::LockDataBlock(b));
  int16_t equal = 1;
  if (x == nullptr || y == nullptr) {
    equal = 0;
  } else {
    for (uint32_t i = 0; i < sizeA / kFontEntrySize; ++i) {
      // Here names must match in case too, unlike in the lookups. Order counts as well, because
      // indexes can be kept only if each row is in the same place.
      if (std::strncmp(x[i].face, y[i].face, kFontFaceSize) != 0 ||
          x[i].pitchAndFamily != y[i].pitchAndFamily || FlagWord(x[i]) != FlagWord(y[i])) {
        equal = 0;
        break;
      }
    }
  }
  store::UnlockDataBlock(b);
  store::UnlockDataBlock(a);
  return equal;
}

// ---- Text metrics ----

namespace {

// A document's texts use a handful of fonts, and reading one measures every
// text: the measurements of the last fonts asked for are kept for as long
// as the printer context stays the same.
struct MeasuredFont {
  win::LOGFONT font;
  win::TEXTMETRIC metrics;
};
constexpr size_t kMeasuredFonts = 16;
std::vector<MeasuredFont> g_measured;
// The slot to overwrite next once the cache is full. The 17th font replaces slot 0, the 18th slot
// 1, and after slot 15 it starts again at 0.
size_t g_nextMeasured = 0;
win::HDC g_measuredOn = 0;
uint32_t g_measuredSerial = 0;

// Compares the fields that MeasureTextFont sets. A further LOGFONT field set there must be added
// here too, or two different fonts would share one measurement.
bool SameFont(const win::LOGFONT& a, const win::LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
         a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

win::BOOL MeasurePrinterFont(win::HDC dc, const win::LOGFONT& lf, win::TEXTMETRIC* tm) {
  const uint32_t serial = shell::GetPrinterICSerial();
  // The serial is checked besides the handle, because a new context can be given the same handle
  // value as a deleted one. Old measurements would then be taken for those of another printer.
  if (dc != g_measuredOn || serial != g_measuredSerial) {
    g_measured.clear();
    g_nextMeasured = 0;
    g_measuredOn = dc;
    g_measuredSerial = serial;
  }
  for (const MeasuredFont& m : g_measured) {
    if (SameFont(m.font, lf)) {
      *tm = m.metrics;
      return 1;
    }
  }
  win::HFONT font = win::CreateFontIndirect(&lf);
  if (font == 0) return 0;
  win::HGDIOBJ previous = win::SelectObject(dc, font);
  win::BOOL measured = win::GetTextMetrics(dc, tm);
  if (previous != 0) win::SelectObject(dc, previous);
  win::DeleteObject(font);
  // A failed measurement is not stored, so the next request tries again.
  if (!measured) return 0;
  if (g_measured.size() < kMeasuredFonts) {
    g_measured.push_back({lf, *tm});
  } else {
    g_measured[g_nextMeasured] = {lf, *tm};
    g_nextMeasured = (g_nextMeasured + 1) % kMeasuredFonts;
  }
  return 1;
}

}  // namespace

// Gives line height and character height for a font row and style. It returns 0 with both outputs
// untouched when the table is empty, there is no printer context or GDI fails.
int16_t MeasureTextFont(int16_t font, int16_t style, int16_t pointSize, int16_t fontHeight,
                        int16_t* lineHeight, int16_t* charHeight) {
  FontEntry row{};
  if (!GetFontEntry(font, &row)) return 0;
  win::HDC dc = shell::GetPrinterIC();
  if (dc == 0) return 0;
  win::LOGFONT lf{};
  // The font is asked for by its character height (the point size), as the
  // text is drawn. Asking by the stored font height, which measuring sets
  // to the cell height plus the external leading, would grow the text by
  // that leading every time a document is read; only a text without a point
  // size is measured by its font height.
  lf.lfHeight = pointSize > 0 ? static_cast<int16_t>(-pointSize) : fontHeight;
  lf.lfWeight = (style & 0x01) ? win::FW_BOLD : win::FW_NORMAL;
  lf.lfItalic = (style & 0x02) ? 1 : 0;
  lf.lfUnderline = (style & 0x04) ? 1 : 0;
  lf.lfStrikeOut = (style & 0x80) ? 1 : 0;
  lf.lfCharSet = win::DEFAULT_CHARSET;
  lf.lfOutPrecision = (row.flags & (kFontDevice | kFontRaster)) ? 1 : 0;
  // Keeps the family in the upper four bits and drops the pitch bits: 0x31 becomes 0x30.
  lf.lfPitchAndFamily = static_cast<win::BYTE>(row.pitchAndFamily & 0xF0);
  std::memcpy(lf.lfFaceName, row.face, kFontFaceSize);
  win::TEXTMETRIC tm{};
  // Line height is the cell plus external leading, character height the cell less internal
  // leading. With tmHeight 16, internal leading 3 and external leading 1 they are 17 and 13.
  if (!MeasurePrinterFont(dc, lf, &tm)) return 0;
  *lineHeight = static_cast<int16_t>(tm.tmHeight + tm.tmExternalLeading);
  *charHeight = static_cast<int16_t>(tm.tmHeight - tm.tmInternalLeading);
  return 1;
}

// CharHeight is read as the point size and written back as the measured character height. A block
// that starts with 0 there is measured by its font height once, and by the stored character height
// after that. When measuring fails the block is not changed.
int16_t UpdateTextMetrics(store::BlockHandle textBlock) {
  if (textBlock == 0) return 0;
  int16_t lineHeight = 0, charHeight = 0;
  if (!MeasureTextFont(GetTextBlockField(textBlock, TextBlockField::Font),
                       GetTextBlockField(textBlock, TextBlockField::Style),
                       GetTextBlockField(textBlock, TextBlockField::CharHeight),
                       GetTextBlockField(textBlock, TextBlockField::FontLineHeight), &lineHeight, &charHeight))
    return 0;
  SetTextBlockFields(textBlock, {{TextBlockField::FontLineHeight, lineHeight},
                                 {TextBlockField::LineHeight, lineHeight},
                                 {TextBlockField::CharHeight, charHeight}});
  return 1;
}

// ---- Remapping ----

int16_t BuildFontMap(FontMap* map, store::DataHandle currentTable, int16_t currentCount,
                     int16_t currentDefault, store::DataHandle documentTable,
                     int16_t documentCount) {
  // Fills the map with one current row index per document row, trying five rules in turn. The map
  // must be initialised on entry, since its old entries are freed; when a lock or the allocation
  // fails it returns 0 and keeps them.
  int16_t current = RowsHeld(currentTable, currentCount);
  int16_t document = RowsHeld(documentTable, documentCount);
  const auto* now = static_cast<const FontEntry*>(currentTable ? store::LockDataBlock(currentTable) : nullptr);
  const auto* old = static_cast<const FontEntry*>(documentTable ? store::LockDataBlock(documentTable) : nullptr);
  auto unlock = [&] {
    if (now != nullptr) store::UnlockDataBlock(currentTable);
    if (old != nullptr) store::UnlockDataBlock(documentTable);
  };
  // A failed lock matters only if rows are expected. A table of 0 has no rows and passes, giving
  // an empty map that sends each index to the default.
  if ((current > 0 && now == nullptr) || (document > 0 && old == nullptr)) {
    unlock();
    return 0;
  }
  // At least one entry is allocated, so an empty document table still gives a non-null pointer and
  // is not mistaken for a failed allocation.
  auto* entries = static_cast<int16_t*>(store::AllocFar(2u * std::max<int16_t>(document, 1)));
  if (entries == nullptr) {
    unlock();
    return 0;
  }
  int16_t defaultIndex = (currentDefault >= 0 && currentDefault < current) ? currentDefault : 0;
  const char* file = shell::SettingsFileName();
  for (int16_t i = 0; i < document; ++i) {
    // One byte longer than the field, so the name is terminated even if the stored one fills it
    // completely.
    char face[kFontFaceSize + 1] = {};
    std::memcpy(face, old[i].face, kFontFaceSize);
    int16_t target = -1;
    // 1. The user's own rule for the face.
    char value[shell::kSettingStringSize] = {};
    if (face[0] != '\0') {
      win::GetPrivateProfileString(kFontMappingSection, face, kNoMapping, value, sizeof value, file);
      // A rule naming a face that is not installed gives -1, and the search goes on with the next
      // step.
      if (std::strcmp(value, kNoMapping) != 0) target = FindFontIn(now, current, value);
    }
    // 2. The same name.
    for (int16_t j = 0; target < 0 && j < current; ++j) {
      // Takes the first row of that name, whereas the user's rules go through FindFontIn and
      // prefer a device font.
      if (SameFace(now[j].face, face)) target = j;
    }
    // 3. The user's rule for the family.
    if (target < 0) {
      const char* key = nullptr;
      // The upper four bits hold the GDI font family. A value outside these five has no key, so it
      // goes straight on to step 4.
      switch (old[i].pitchAndFamily & 0xF0) {
        case 0x50: key = "FamilyDecorative"; break;
        case 0x10: key = "FamilyRoman"; break;
        case 0x20: key = "FamilySwiss"; break;
        case 0x30: key = "FamilyModern"; break;
        case 0x40: key = "FamilyScript"; break;
        default: break;
      }
      if (key != nullptr) {
        win::GetPrivateProfileString(kFontMappingSection, key, kNoMapping, value, sizeof value,
                                     file);
        if (std::strcmp(value, kNoMapping) != 0) target = FindFontIn(now, current, value);
      }
    }
    // 4. The same pitch and family.
    for (int16_t j = 0; target < 0 && j < current; ++j) {
      // The whole byte must match, pitch bits included: 0x22 does not match 0x21 although the
      // family is the same.
      if (now[j].pitchAndFamily == old[i].pitchAndFamily) target = j;
    }
    // 5. The default.
    entries[i] = target < 0 ? defaultIndex : target;
  }
  unlock();
  FreeFontMap(map);
  map->entries = entries;
  map->defaultIndex = defaultIndex;
  map->count = document;
  return 1;
}

void FreeFontMap(FontMap* map) {
  if (map->entries != nullptr) store::FreeFar(map->entries);
  *map = FontMap{nullptr, 0, 0};
}

// Rewrites the block's font index and returns 1, or returns 0 when there is no block or the
// default had to be used. Run it once per block for a given map: the result is an index into the
// new table, and mapping it again would pick a wrong row.
int16_t MapFontIndex(const FontMap* map, store::BlockHandle textBlock) {
  if (textBlock == 0) return 0;
  int16_t index = GetTextBlockField(textBlock, TextBlockField::Font);
  if (map->entries == nullptr || index < 0 || index >= map->count) {
    SetTextBlockField(textBlock, TextBlockField::Font, map->defaultIndex);
    return 0;
  }
  SetTextBlockField(textBlock, TextBlockField::Font, map->entries[index]);
  return 1;
}

void RemapDefaultFont(const FontMap* map) {
  int16_t index = GetDefaultTextFont();
  if (map->entries == nullptr || index < 0 || index >= map->count) {
    ResetDefaultTextAttributes();
    return;
  }
  SetDefaultTextFont(map->entries[index]);
}

void RemapTextBlocks(const store::ObjectId* objects, int32_t count, const FontMap* map) {
  win::HDC printer = shell::GetPrinterIC();
  for (int32_t i = 0; i < count; ++i) {
    // Objects without text are passed over here, before anything is fetched for editing.
    if (store::GetObjectField(objects[i], store::ObjectField::Text) == 0) continue;
    auto text = static_cast<store::BlockHandle>(
        store::GetObjectFieldForEdit(objects[i], store::ObjectField::Text, 1));
    if (text == 0) continue;
    MapFontIndex(map, text);
    // Font and device context are stored before the rewrap, so that the lines are broken with the
    // new values.
    SetTextBlockField(text, TextBlockField::Dc, static_cast<int16_t>(printer));
    RewrapTextBlock(text);
  }
}

namespace {

int16_t CollectObject(store::ObjectId object, void* data) {
  static_cast<std::vector<store::ObjectId>*>(data)->push_back(object);
  return 1;
}

}  // namespace

// Moves texts from the old table to the new one, on the pages listed from the given page or, when
// that is 0, on all pages. If the map cannot be built nothing is changed.
void RemapPageFonts(store::ObjectId page, store::DataHandle oldTable, int16_t oldCount,
                    int16_t, store::DataHandle newTable, int16_t newCount) {
  // FontTablesEqual calls a missing table equal, so both handles are tested first. Without that a
  // missing old table would skip the remapping and leave its indexes in place.
  if (oldCount == newCount && oldTable != 0 && newTable != 0 &&
      FontTablesEqual(oldTable, newTable)) {
    return;
  }
  FontMap map{nullptr, 0, 0};
  // The default index comes from the current table whatever newTable is; BuildFontMap falls back
  // to row 0 if it lies outside the new table.
  if (!BuildFontMap(&map, newTable, newCount, g_table.defaultIndex, oldTable, oldCount)) return;
  RemapDefaultFont(&map);
  int32_t pageCount = 0;
  store::ObjectId* pages = nullptr;
  if (page != 0) {
    store::ListPagesFrom(page, &pageCount, &pages);
  } else {
    store::ListAllPages(&pageCount, &pages);
  }
  shell::ShowStatusText(kRemappingFontsText);
  constexpr uint16_t kTexts = store::kWalkNodes | store::kWalkConnectors |
                              store::kWalkNodeSubtrees | store::kWalkConnectorSubtrees |
                              store::kWalkRegionList;
  for (int32_t i = 0; i < pageCount; ++i) {
    std::vector<store::ObjectId> objects;
    // The walk only gathers the ids. Texts are fetched for editing after it has ended, so the page
    // is not changed while it is being walked.
    store::ForEachPageObject(pages[i], kTexts, CollectObject, &objects);
    RemapTextBlocks(objects.data(), static_cast<int32_t>(objects.size()), &map);
    RedrawPage(pages[i]);
  }
  // The hook gets the page list, so it runs after the last page is remapped and before the list is
  // freed.
  store::CallAfterFontsRemappedHook(pages, static_cast<int16_t>(pageCount),
                                    static_cast<int16_t>(page != 0), 1);
  store::FreeIdList(pages);
  FreeFontMap(&map);
  shell::ClearStatusText();
  shell::SetDiagramChanged(1);
}

}  // namespace engine

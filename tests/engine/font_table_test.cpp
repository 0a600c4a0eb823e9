// The font table: rows, order and duplicates, the table built on the
// printer, FindFont, the Macintosh table, comparing tables and the metrics
// of a text block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/font_table.h"
#include "engine/text_block.h"
#include "font_test_support.h"
#include "platform/gdi/gdi.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"

namespace engine {
namespace {

using testing::Row;
using testing::RowsOf;
using testing::Table;
using testing::UseTable;

// The tests treat the font table as packed 35-byte rows: sorting them and dropping duplicates,
// building them from the printer, finding a face, comparing tables and measuring a text with a
// row's font. The sorting tests work on plain vectors, and Names reduces such rows to their faces
// so that an order can be compared in one go. The lookups and UpdateTextMetrics read the shared
// CurrentFontTable(), which has to be built or filled by UseTable first; without a table they
// report failure. The fixture frees that table after each test.
std::vector<std::string> Names(const std::vector<FontEntry>& rows) {
  std::vector<std::string> names;
  for (const FontEntry& r : rows) names.emplace_back(r.face);
  return names;
}

class FontTableTest : public ::testing::Test {
 protected:
  void SetUp() override { store::InitHandleLayer(); }
  // The setting is shared by all the tests, so it goes back to its default here, where a failed
  // ASSERT in a test cannot skip it.
  void TearDown() override {
    FreeFontTable();
    shell::GetUserSettings().FixedPitchDefaultFont = shell::DefaultUserSettings().FixedPitchDefaultFont;
  }
};

// Names that differ only in case are ordered by their flags: Times with 0x20 in flags2 comes
// before times with 0x21, though it was passed in after it.
TEST_F(FontTableTest, RowsSortByNameWithoutCaseThenByTheirFlagWord) {
  std::vector<FontEntry> rows = {
      Row("times", 0x12, 0x00, 0x21), Row("Arial", 0x22, 0x01), Row("ARIAL", 0x22, 0x00, 0x20),
      Row("Times", 0x12, 0x00, 0x20), Row("Courier", 0x31)};
  int32_t kept = SortAndDropDuplicateFonts(rows.data(), static_cast<int32_t>(rows.size()));
  ASSERT_EQ(kept, 5);  // none of them is a device font: nothing is dropped
  rows.resize(5);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"ARIAL", "Arial", "Courier", "Times", "times"}));
}

struct DuplicateCase {
  const char* name;
  std::vector<FontEntry> rows;
  std::vector<uint8_t> keptFlags2;  // byte 34 of the rows that stay, in order
};

class FontDuplicateTest : public FontTableTest,
                          public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(FontDuplicateTest, NeighbouringDeviceFontsOfOneNameKeepOneRow) {
  const DuplicateCase& c = GetParam();
  std::vector<FontEntry> rows = c.rows;
  // The rows that stay are moved to the front and their number is returned, so the vector is cut
  // to that length before it is read.
  int32_t kept = SortAndDropDuplicateFonts(rows.data(), static_cast<int32_t>(rows.size()));
  rows.resize(static_cast<size_t>(kept));
  std::vector<uint8_t> flags2;
  for (const FontEntry& r : rows) flags2.push_back(r.flags2);
  EXPECT_EQ(flags2, c.keptFlags2);
}

const uint8_t kTT = kFont2Always | kFont2TrueType;
// A TrueType row is kept over a neighbour that is not one, even where the other sorts first, as
// ARIAL does with its lower flag word. In the last case the rows change places, because flags2 at
// byte 34 is the high byte of that word and outweighs the device bit in flags. One of the two is
// not a device font, so neither goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontDuplicateTest,
    ::testing::Values(
        // Names differing only in case, one TrueType: only the TrueType row.
        DuplicateCase{"TrueTypeStays",
                      {Row("Arial", 0x22, kFontDevice, kTT), Row("ARIAL", 0x22, kFontDevice)},
                      {kTT}},
        DuplicateCase{"NeitherTrueTypeFirstStays",
                      {Row("Helv", 0x22, kFontDevice | kFontRaster), Row("helv", 0x22, kFontDevice)},
                      {kFont2Always}},
        DuplicateCase{"BothTrueTypeFirstStays",
                      {Row("A", 0x22, kFontDevice, kTT), Row("a", 0x22, kFontDevice, kTT),
                       Row("A", 0x22, kFontDevice, kTT)},
                      {kTT}},
        DuplicateCase{"NonDeviceRowsAllStay",
                      {Row("Arial", 0x22, 0, kTT), Row("Arial", 0x22, kFontDevice)},
                      {kFont2Always, kTT}}),
    [](const ::testing::TestParamInfo<DuplicateCase>& i) { return std::string(i.param.name); });

TEST_F(FontTableTest, TableBuiltOnThePrinterHoldsItsFacesSortedWithTheDefault) {
  win::HDC printer = shell::GetPrinterIC();
  ASSERT_NE(printer, 0);
  FontTable& t = CurrentFontTable();
  ASSERT_EQ(BuildFontTable(printer, &t.rows, &t.count, &t.defaultIndex), 1);
  ASSERT_GT(t.count, 0);
  // The size is that of the packed rows rounded up to an even number: 3 rows give 105 + 1 = 106,
  // and 4 rows give 141, cut to 140.
  EXPECT_EQ(store::GetDataBlockSize(t.rows), (static_cast<uint32_t>(t.count) * 35 + 1) & ~1u);
  std::vector<FontEntry> rows = RowsOf(t.rows, t.count);
  for (size_t i = 1; i < rows.size(); ++i) {
    // Strictly less than between neighbours proves two things at once, that the rows are sorted
    // and that no two are equal.
    EXPECT_LT(CompareFontEntries(&rows[i - 1], &rows[i]), 0) << rows[i].face;
  }
  for (const FontEntry& r : rows) {
    EXPECT_TRUE(r.flags2 & kFont2Always) << r.face;
    EXPECT_FALSE(r.flags2 & kFont2Duplicate) << r.face;
    // The printer draws neither strike-outs nor raster fonts itself, but every
    // font that is not a device font is marked able to.
    if (!(r.flags & kFontDevice)) {
      EXPECT_EQ(r.flags & 0xE0, 0xE0) << r.face;
    }
  }
  char face[kFontFaceSize] = {};
  ASSERT_EQ(GetFontTableFaceName(t.defaultIndex, face), 1);
  EXPECT_STREQ(face, "Arial");
  int16_t arial = FindFont("Arial");
  ASSERT_GE(arial, 0);
  EXPECT_TRUE(rows[static_cast<size_t>(arial)].flags2 & kFont2TrueType);
  EXPECT_EQ(rows[static_cast<size_t>(arial)].pitchAndFamily & 0xF0, 0x20);

  // The default row is chosen while the table is built, so the setting shows only after another
  // build.
  shell::GetUserSettings().FixedPitchDefaultFont = 1;
  ASSERT_EQ(BuildFontTable(printer, &t.rows, &t.count, &t.defaultIndex), 1);
  ASSERT_EQ(GetFontTableFaceName(t.defaultIndex, face), 1);
  EXPECT_STREQ(face, "Courier New");
}

TEST_F(FontTableTest, FindFontIgnoresCaseAndPrefersADeviceFontOfTheName) {
  UseTable({Row("Arial", 0x22), Row("Courier", 0x31, 0), Row("courier", 0x31, kFontDevice),
            Row("Helv", 0x22, kFontRaster), Row("Zapf", 0x52)},
           0);
  EXPECT_EQ(FindFont("arial"), 0);
  // Rows 1 and 2 both match here; the device font wins although it comes second.
  EXPECT_EQ(FindFont("COURIER"), 2);
  EXPECT_EQ(FindFont("Helv"), 3);  // only a non-device row: that row
  EXPECT_EQ(FindFont("Symbol"), -1);
  EXPECT_EQ(FindFont(""), -1);
  char face[kFontFaceSize] = {};
  ASSERT_EQ(GetFontTableFaceName(99, face), 1);  // beyond the table: the default row
  EXPECT_STREQ(face, "Arial");
  FreeFontTable();
  EXPECT_EQ(FindFont("Arial"), -1);
  EXPECT_EQ(GetFontTableFaceName(0, face), 0);
}

TEST_F(FontTableTest, MacintoshTableGivesTheFixedRows) {
  store::DataHandle table = 0;
  int16_t count = 0;
  ASSERT_EQ(BuildMacFontTable(&table, &count), 1);
  EXPECT_EQ(count, 25);
  EXPECT_EQ(store::GetDataBlockSize(table), 876u);
  std::vector<FontEntry> rows = RowsOf(table, 25);
  struct Expected {
    int index;
    const char* name;
    uint8_t pitchAndFamily;
  };
  for (const Expected& e : {Expected{0, "System", 0x31}, Expected{1, "applFont", 0x30},
                            Expected{2, "Tms Rmn", 0x12}, Expected{9, "toronto", 0},
                            Expected{10, "default", 0}, Expected{11, "cairo", 0x51},
                            Expected{12, "Modern", 0x32}, Expected{13, "default", 0},
                            Expected{19, "default", 0}, Expected{20, "Tms Rmn", 0x12},
                            Expected{21, "Helv", 0x22}, Expected{22, "Courier", 0x31},
                            Expected{23, "Symbol", 0x52}, Expected{24, "default", 0}}) {
    EXPECT_STREQ(rows[static_cast<size_t>(e.index)].face, e.name) << e.index;
    EXPECT_EQ(rows[static_cast<size_t>(e.index)].pitchAndFamily, e.pitchAndFamily) << e.index;
  }
  // Row 21 byte for byte: the name, zero fill, pitch and family, flags 0.
  std::vector<uint8_t> expected(35, 0);
  std::memcpy(expected.data(), "Helv", 4);
  // The face fills bytes 0 to 31, so pitch and family sit at 32 and the two flag bytes at 33 and
  // 34.
  expected[32] = 0x22;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&rows[21]);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 35), expected);
  store::FreeDataBlock(table);
}

TEST_F(FontTableTest, TablesAreEqualOnlyWithTheSameRowsByteForByte) {
  std::vector<FontEntry> base = {Row("Arial", 0x22), Row("Times", 0x12)};
  store::DataHandle a = Table(base);
  store::DataHandle same = Table(base);
  std::vector<FontEntry> renamed = base;
  renamed[1].face[0] = 't';  // names compare with case here
  store::DataHandle b = Table(renamed);
  std::vector<FontEntry> reflagged = base;
  reflagged[0].flags2 |= kFont2TrueType;
  store::DataHandle c = Table(reflagged);
  // The first two rows match those of a, so only the length tells the tables apart.
  store::DataHandle longer = Table({Row("Arial", 0x22), Row("Times", 0x12), Row("Zapf", 0x52)});
  EXPECT_EQ(FontTablesEqual(a, same), 1);
  EXPECT_EQ(FontTablesEqual(a, b), 0);
  EXPECT_EQ(FontTablesEqual(a, c), 0);
  EXPECT_EQ(FontTablesEqual(a, longer), 0);
  // A zero handle compares as equal, so a result of 1 does not prove that there were two tables.
  EXPECT_EQ(FontTablesEqual(a, 0), 1);
  for (store::DataHandle h : {a, same, b, c, longer}) store::FreeDataBlock(h);
}

TEST_F(FontTableTest, TextMetricsComeFromTheFontOnThePrinter) {
  win::HDC printer = shell::GetPrinterIC();
  FontTable& t = CurrentFontTable();
  ASSERT_EQ(BuildFontTable(printer, &t.rows, &t.count, &t.defaultIndex), 1);
  store::BlockHandle text = NewTextBlock(store::Rect{0, 0, 20, 100}, store::Rect{0, 0, 20, 100});
  EXPECT_EQ(UpdateTextMetrics(0), 0);

  // The expected metrics: the default (Arial) font of character height 40,
  // bold.
  win::HFONT font = win::CreateFont(-40, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0,
                                    0, win::FF_SWISS, "Arial");
  win::HGDIOBJ old = win::SelectObject(printer, font);
  win::TEXTMETRIC tm{};
  win::GetTextMetrics(printer, &tm);
  // The old font goes back first, because GDI cannot delete a font that is still selected, and the
  // printer context is used again below.
  win::SelectObject(printer, old);
  win::DeleteObject(font);

  // The second index lies past the last row and the third is negative; both are measured with the
  // default row and so must give the same metrics as the first.
  for (int16_t index : {t.defaultIndex, static_cast<int16_t>(t.count + 5), static_cast<int16_t>(-3)}) {
    SetTextBlockField(text, TextBlockField::Font, index);
    SetTextBlockField(text, TextBlockField::Style, 0x01);
    SetTextBlockField(text, TextBlockField::CharHeight, 40);
    // This 7 plays no part in choosing the font, since the character height is set, and it is
    // overwritten with the measured line height.
    SetTextBlockField(text, TextBlockField::FontLineHeight, 7);
    ASSERT_EQ(UpdateTextMetrics(text), 1);
    EXPECT_EQ(GetTextBlockField(text, TextBlockField::LineHeight), tm.tmHeight + tm.tmExternalLeading)
        << index;
    EXPECT_EQ(GetTextBlockField(text, TextBlockField::FontLineHeight),
              tm.tmHeight + tm.tmExternalLeading);
    EXPECT_EQ(GetTextBlockField(text, TextBlockField::CharHeight),
              tm.tmHeight - tm.tmInternalLeading);
    EXPECT_EQ(GetTextBlockField(text, TextBlockField::Font), index);  // the index itself stays
  }
  // Measuring again (a document read once more) changes nothing, although
  // the font has an external leading.
  ASSERT_GT(tm.tmExternalLeading, 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(UpdateTextMetrics(text), 1);
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::FontLineHeight), tm.tmHeight + tm.tmExternalLeading);
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::CharHeight), 40);

  // A text without a point size is measured by its font height.
  SetTextBlockField(text, TextBlockField::CharHeight, 0);
  SetTextBlockField(text, TextBlockField::FontLineHeight, 100);
  ASSERT_EQ(UpdateTextMetrics(text), 1);
  // The 100 counts as the full font height, while CharHeight is stored without the internal
  // leading, here 11, so 89 comes back.
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::CharHeight), 100 - 11);
  FreeFontTable();
  EXPECT_EQ(UpdateTextMetrics(text), 0);
  DisposeTextBlock(text);
}

}  // namespace
}  // namespace engine

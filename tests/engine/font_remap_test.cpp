// Remapping a document's fonts: the map by the user's rules, name, family,
// pitch and family and the default; Macintosh files; mapping text blocks
// and the default font; and the remap of every text after a printer change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../store/undo_test_support.h"
#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_block.h"
#include "font_test_support.h"
#include "platform/kernel/kernel.h"
#include "shell/diagram_changed.h"
#include "shell/printer_context.h"
#include "shell/settings.h"
#include "shell/status_line.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {
namespace {

using testing::Row;
using testing::Table;
using testing::UseTable;

// The tests build maps that give each row of a document's font table an index into the current
// table, then apply them to text blocks, the default font and whole pages. Rule writes a mapping
// line to the settings file, where BuildFontMap looks for it, so it has to run before the map is
// built. The current table and map are shared state that the fixture frees after each test. The
// page test hangs texts in a small object tree and reads their fonts back after RemapPageFonts.
void Rule(const char* key, const char* value) {
  win::WritePrivateProfileString("Font Mapping", key, value, shell::SettingsFileName());
}

class FontRemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::testing::ResetStore(0, 0);
    shell::SetDiagramChanged(0);
  }
  void TearDown() override {
    FreeFontMap(&CurrentFontMap());
    FreeFontTable();
    store::ClearHookTable();
  }
};

// The expected values below are positions in this table: Arial 0, Courier New 1, Times New Roman
// 2, Symbol 3. The second argument holds the family in its high nibble and the pitch in its low
// bits, so 0x31 is a fixed-pitch modern face.
const std::vector<FontEntry> kCurrent = {Row("Arial", 0x22), Row("Courier New", 0x31),
                                         Row("Times New Roman", 0x12), Row("Symbol", 0x52)};

struct MapCase {
  const char* name;
  FontEntry documentRow;
  std::vector<std::pair<const char*, const char*>> rules;
  int16_t expected;
};

class FontMapTest : public FontRemapTest, public ::testing::WithParamInterface<MapCase> {};

// A filler row puts the tested face at index 1. The default is 3, and no case but the last expects
// it, which tells a real match from the fallback.
TEST_P(FontMapTest, EachDocumentFaceFindsItsRow) {
  const MapCase& c = GetParam();
  for (const auto& [key, value] : c.rules) Rule(key, value);
  store::DataHandle current = Table(kCurrent);
  store::DataHandle document = Table({Row("Unused", 0x00), c.documentRow});
  FontMap map{nullptr, 0, 0};
  ASSERT_EQ(BuildFontMap(&map, current, 4, 3, document, 2), 1);
  EXPECT_EQ(map.count, 2);
  EXPECT_EQ(map.defaultIndex, 3);
  EXPECT_EQ(map.entries[1], c.expected);
  FreeFontMap(&map);
  EXPECT_EQ(map.entries, nullptr);
  store::FreeDataBlock(current);
  store::FreeDataBlock(document);
}

// Together the cases fix the order in which matches are tried. ARIAL carries 0x12, the byte of
// Times New Roman, yet maps to 0, so the name beats pitch and family. A rule for the face beats
// even its own name, but one that leads to a face not in the table is passed over: Tms Rmn then
// reaches row 2 by its 0x12.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontMapTest,
    ::testing::Values(
        MapCase{"SameNameWithoutCase", Row("ARIAL", 0x12), {}, 0},
        MapCase{"UserRuleFirst", Row("Arial", 0x22), {{"Arial", "Times New Roman"}}, 2},
        MapCase{"RuleToAnAbsentFaceFallsThrough", Row("Tms Rmn", 0x12), {{"Tms Rmn", "Nowhere"}}, 2},
        MapCase{"SwissFamilyRule", Row("Geneva", 0x22), {{"FamilySwiss", "Courier New"}}, 1},
        MapCase{"Value666IsNoLine", Row("Chicago", 0x22),
                {{"Chicago", "666"}, {"FamilySwiss", "Courier New"}}, 1},
        MapCase{"DecorativeFamilyRule", Row("Wingbats", 0x50), {{"FamilyDecorative", "Times New Roman"}}, 2},
        MapCase{"SamePitchAndFamily", Row("Monaco", 0x31), {}, 1},
        MapCase{"Default", Row("Old English", 0x45), {}, 3}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

TEST_F(FontRemapTest, MacintoshFontNumbersMapThroughTheirFaces) {
  FontTable& t = CurrentFontTable();
  ASSERT_EQ(BuildFontTable(shell::GetPrinterIC(), &t.rows, &t.count, &t.defaultIndex), 1);
  store::DataHandle mac = 0;
  int16_t macCount = 0;
  ASSERT_EQ(BuildMacFontTable(&mac, &macCount), 1);
  FontMap& map = CurrentFontMap();
  ASSERT_EQ(BuildFontMap(&map, t.rows, t.count, t.defaultIndex, mac, macCount), 1);
  // "Helv" is not offered: its swiss family finds Arial.
  store::BlockHandle text = NewTextBlock(store::Rect{0, 0, 10, 10}, store::Rect{0, 0, 10, 10});
  SetTextBlockField(text, TextBlockField::Font, 21);
  EXPECT_EQ(MapFontIndex(&map, text), 1);
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::Font), FindFont("Arial"));

  Rule("FamilySwiss", "Times New Roman");
  // The map holds finished indices, so a new rule takes effect only when the map is built again.
  // The text needs its font 21 back as well, since the first mapping wrote a current index over
  // it.
  ASSERT_EQ(BuildFontMap(&map, t.rows, t.count, t.defaultIndex, mac, macCount), 1);
  SetTextBlockField(text, TextBlockField::Font, 21);
  MapFontIndex(&map, text);
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::Font), FindFont("Times New Roman"));

  // A font number beyond the table takes the default index.
  SetTextBlockField(text, TextBlockField::Font, 25);
  // The Macintosh table has 25 rows, 0 to 24, so 25 is the first number outside it. The result 0
  // reports the fallback, though the font is still changed.
  EXPECT_EQ(MapFontIndex(&map, text), 0);
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::Font), t.defaultIndex);
  SetTextBlockField(text, TextBlockField::Font, -1);
  EXPECT_EQ(MapFontIndex(&map, text), 0);
  DisposeTextBlock(text);
  store::FreeDataBlock(mac);
}

TEST_F(FontRemapTest, DocumentTableLargerThanItsBlockIsHeldToTheBlock) {
  store::DataHandle current = Table(kCurrent);
  store::DataHandle document = Table({Row("Courier New", 0x31)});
  FontMap map{nullptr, 0, 0};
  // The block for one row has 36 bytes, 35 rounded up to even, and so room for one row whatever
  // count is passed. The claimed 500 is cut to 1 and the build still succeeds.
  ASSERT_EQ(BuildFontMap(&map, current, 4, 0, document, 500), 1);
  EXPECT_EQ(map.count, 1);
  EXPECT_EQ(map.entries[0], 1);
  FreeFontMap(&map);
  store::FreeDataBlock(current);
  store::FreeDataBlock(document);
}

TEST_F(FontRemapTest, DefaultFontIsMappedOrResetWhenBeyondTheMap) {
  UseTable(kCurrent, 3);
  FontMap map{nullptr, 0, 0};
  store::DataHandle document = Table({Row("Times New Roman", 0x12), Row("Courier New", 0x31)});
  // The map comes out as 0 to 2 and 1 to 1. Font 7 has no entry in it and is reset to 0, not to
  // the map's default index 3.
  ASSERT_EQ(BuildFontMap(&map, CurrentFontTable().rows, 4, 3, document, 2), 1);
  SetDefaultTextFont(1);
  RemapDefaultFont(&map);
  EXPECT_EQ(GetDefaultTextFont(), 1);
  SetDefaultTextFont(0);
  RemapDefaultFont(&map);
  EXPECT_EQ(GetDefaultTextFont(), 2);
  SetDefaultTextFont(7);
  RemapDefaultFont(&map);
  EXPECT_EQ(GetDefaultTextFont(), 0);  // reset: Arial
  FreeFontMap(&map);
  store::FreeDataBlock(document);
}

// A page under the diagram with its four heads.
struct Page {
  store::ObjectId page, nodes, connectors, regions;
};

store::ObjectId Child(store::ObjectId parent, int32_t kind) {
  store::ObjectId id = store::CreateChildObject(parent, -1);
  store::SetObjectField(id, store::ObjectField::Kind, kind);
  return id;
}

Page MakePage(store::ObjectId diagram) {
  Page p{};
  p.page = Child(diagram, store::ObjectKind::Page);
  Child(p.page, 0);
  p.nodes = Child(p.page, store::ObjectKind::Node);
  p.connectors = Child(p.page, store::ObjectKind::Connector);
  p.regions = Child(p.page, store::ObjectKind::RegionHead);
  return p;
}

store::ObjectId WithText(store::ObjectId id, int16_t font) {
  store::testing::SetText(id, "text");
  store::BlockHandle text =
      static_cast<store::BlockHandle>(store::GetObjectField(id, store::ObjectField::Text));
  SetTextBlockField(text, TextBlockField::Font, font);
  return id;
}

int16_t FontOf(store::ObjectId id) {
  return GetTextBlockField(
      static_cast<store::BlockHandle>(store::GetObjectField(id, store::ObjectField::Text)),
      TextBlockField::Font);
}

int g_hookCalls = 0;
int16_t g_hookCount = 0, g_hookWhole = 0;
// In the test below a remap of all pages passes count 2 and whole 0, a remap of one page count 1
// and whole 1.
int16_t CountRemap(store::ObjectId*, int16_t count, int16_t whole, int16_t) {
  ++g_hookCalls;
  g_hookCount = count;
  g_hookWhole = whole;
  return 1;
}

// Arial moves from row 0 to row 2 and Times New Roman stays at 1, so texts with font 0 must end at
// 2. The texts hang under a node, a nested node, a connector, a region and a second page.
TEST_F(FontRemapTest, PrinterChangeRemapsEveryTextOfThePages) {
  Child(1, 0);  // the holder of the cached picture
  store::ObjectId diagram = Child(1, store::ObjectKind::Diagram);
  Page first = MakePage(diagram), second = MakePage(diagram);
  store::ObjectId node = WithText(Child(first.nodes, store::ObjectKind::Node), 0);
  store::ObjectId inner = WithText(Child(node, store::ObjectKind::Node), 1);
  store::ObjectId connector = WithText(Child(first.connectors, store::ObjectKind::Connector), 0);
  store::ObjectId region = WithText(Child(first.regions, store::ObjectKind::Region), 1);
  store::ObjectId other = WithText(Child(second.nodes, store::ObjectKind::Node), 0);

  std::vector<FontEntry> before = {Row("Arial", 0x22), Row("Times New Roman", 0x12)};
  std::vector<FontEntry> after = {Row("Courier New", 0x31), Row("Times New Roman", 0x12),
                                  Row("Arial", 0x22)};
  UseTable(after, 0);
  store::DataHandle oldTable = Table(before);
  store::SetAfterFontsRemappedHook(CountRemap);
  g_hookCalls = 0;

  // Equal tables: nothing happens.
  store::DataHandle copy = Table(after);
  // The copy matches the current table byte for byte, so the call ends without running the hook or
  // marking the diagram changed. Page 0 stands for all pages.
  RemapPageFonts(0, copy, 3, 0, CurrentFontTable().rows, 3);
  EXPECT_EQ(g_hookCalls, 0);
  EXPECT_EQ(FontOf(node), 0);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);

  RemapPageFonts(0, oldTable, 2, 0, CurrentFontTable().rows, 3);
  EXPECT_EQ(FontOf(node), 2);
  EXPECT_EQ(FontOf(inner), 1);
  EXPECT_EQ(FontOf(connector), 2);
  EXPECT_EQ(FontOf(region), 1);
  EXPECT_EQ(FontOf(other), 2);
  EXPECT_EQ(g_hookCalls, 1);
  EXPECT_EQ(g_hookCount, 2);
  EXPECT_EQ(g_hookWhole, 0);
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
  EXPECT_FALSE(shell::GetStatusLineState().fixed);
  store::BlockHandle text = static_cast<store::BlockHandle>(store::GetObjectField(node, store::ObjectField::Text));
  EXPECT_EQ(GetTextBlockField(text, TextBlockField::Dc), static_cast<int16_t>(shell::GetPrinterIC()));

  // Only the second page, from the same old table once more.
  WithText(other, 0);
  RemapPageFonts(second.page, oldTable, 2, 0, CurrentFontTable().rows, 3);
  EXPECT_EQ(FontOf(other), 2);
  EXPECT_EQ(FontOf(node), 2);  // the first page untouched: still the new index
  EXPECT_EQ(g_hookCount, 1);
  EXPECT_EQ(g_hookWhole, 1);
  store::FreeDataBlock(oldTable);
  store::FreeDataBlock(copy);
}

}  // namespace
}  // namespace engine

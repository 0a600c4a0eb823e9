// The style record without the program: its stored bytes against offsets
// worked out by hand, the copy stored with the diagram taken only whole, the
// dialog's display form, the fields by attribute index, fonts through the
// load's font map, and the record built from an older model's settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/font_table.h"
#include "method/method_settings.h"
#include "method/style_record.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using method::CurrentStyle;
using method::StyleRecord;
using store::ObjectId;

class StyleRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    store::ResetObjectStore();
    store::CreateChildObject(1, store::kInsertLast);
    diagram = store::CreateChildObject(1, store::kInsertLast);
    store::SetObjectField(diagram, store::ObjectField::Kind, store::ObjectKind::Diagram);
    method::ResetMethodSettings();
    method::ResetStyleRecord();
  }
  void TearDown() override {
    method::ResetMethodSettings();
    method::ResetStyleRecord();
  }
  static std::vector<uint8_t> Bytes(const StyleRecord& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return {p, p + sizeof r};
  }
  bool HasItem() {
    uint32_t length = 0;
    return store::GetAttributeItemSize(diagram, method::kItemStyleRecord, &length) != 0;
  }
  ObjectId diagram = 0;
};

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The saved item is the record's 430 bytes, little-endian, at the offsets
// the stored format gives each field.
TEST_F(StyleRecordTest, SavedItemCarriesTheFieldsAtTheirStoredOffsets) {
  StyleRecord& s = CurrentStyle();
  s.box.boxText.size = 12;
  s.box.width = 70;
  s.roles[method::kRoleInput].lines.lineType = 0x01020304;
  s.roles[method::kRoleOutput].headWidth = -4;
  s.roles[method::kRoleMechanism].standardHeads = 1;
  s.arrows.curvature = 8;
  s.entityLines.fillPattern = 0xA0B0C0D0;
  s.relationshipOptions.curvature = 4;
  s.nodeTree.color = 9;
  method::SaveStyleToDocument(diagram);
  uint32_t length = 0;
  ASSERT_TRUE(store::GetAttributeItemSize(diagram, method::kItemStyleRecord, &length));
  ASSERT_EQ(length, 430u);
  std::vector<uint8_t> item(length);
  store::GetAttributeItem(diagram, method::kItemStyleRecord, item.data(), length);
  EXPECT_EQ(Word(item, 14), 12);                // 8 box, +2 box text, +4 size
  EXPECT_EQ(Word(item, 70), 70);                // box width
  EXPECT_EQ(Long(item, 104), 0x01020304u);      // 74 Input, +28 lines, +2 line type
  EXPECT_EQ(Word(item, 228), 0xFFFC);           // 182 Output, +46 head width
  EXPECT_EQ(Word(item, 286), 1);                // 236 Mechanism, +50 standard heads
  EXPECT_EQ(Word(item, 300), 8);                // 290 arrow options, +10 curvature
  EXPECT_EQ(Long(item, 338), 0xA0B0C0D0u);      // 326 entity lines, +12 fill pattern
  EXPECT_EQ(Word(item, 380), 4);                // 374 relationship options, +6 curvature
  EXPECT_EQ(Word(item, 428), 9);                // 418 node tree text, +10 colour
}

// Only a whole record is taken; the item goes either way, and a model
// without one keeps the record as it was.
TEST_F(StyleRecordTest, LoadTakesOnlyAWholeRecordAndRemovesTheItem) {
  StyleRecord stored{};
  stored.box.width = 91;
  stored.label.size = 17;
  StyleRecord before{};
  before.box.width = 70;
  before.label.size = 10;
  before.nodeTree.font = 3;

  CurrentStyle() = before;
  method::LoadStyleFromDocument(diagram);  // no item
  EXPECT_EQ(Bytes(CurrentStyle()), Bytes(before));

  // A 10-byte item holds only the first fields: taking it would leave the
  // rest of the record from the model before.
  const uint8_t shortItem[10] = {1, 0, 0, 0, 0x7F, 0x01, 1, 0, 2, 0};
  store::SetAttributeItem(diagram, method::kItemStyleRecord, shortItem, sizeof shortItem);
  method::LoadStyleFromDocument(diagram);
  EXPECT_EQ(Bytes(CurrentStyle()), Bytes(before));
  EXPECT_FALSE(HasItem());

  store::SetAttributeItem(diagram, method::kItemStyleRecord, &stored, sizeof stored);
  method::LoadStyleFromDocument(diagram);
  EXPECT_EQ(Bytes(CurrentStyle()), Bytes(stored));
  EXPECT_FALSE(HasItem());
}

TEST_F(StyleRecordTest, DisplayFormConvertsStylesBoxJustificationAndThicknesses) {
  struct Case {
    int16_t recordStyle, displayStyle, backStyle;
  } styles[] = {{1, 0, 1}, {2, 1, 2}, {4, 2, 4}, {6, 3, 6}, {5, 0, 1}, {0, 0, 1}};
  for (const Case& c : styles) {
    StyleRecord r{};
    r.box.boxText.style = c.recordStyle;
    r.roles[method::kRoleOutput].label.style = c.recordStyle;
    r.nodeTree.style = c.recordStyle;
    method::StyleToDisplayForm(&r);
    EXPECT_EQ(r.box.boxText.style, c.displayStyle) << c.recordStyle;
    EXPECT_EQ(r.roles[method::kRoleOutput].label.style, c.displayStyle);
    EXPECT_EQ(r.nodeTree.style, c.displayStyle);
    method::StyleToRecordForm(&r);
    EXPECT_EQ(r.box.boxText.style, c.backStyle) << c.recordStyle;
    EXPECT_EQ(r.nodeTree.style, c.backStyle);
  }
  // The list reads Right, Center, Left; only the box text converts.
  struct Just {
    int16_t record, display, back;
  } justs[] = {{0, 2, 0}, {1, 1, 1}, {-1, 0, -1}, {7, 0, -1}};
  for (const Just& j : justs) {
    StyleRecord r{};
    r.box.boxText.justification = j.record;
    r.box.boxNumber.justification = j.record;
    r.roles[method::kRoleOutput].code.justification = j.record;
    method::StyleToDisplayForm(&r);
    EXPECT_EQ(r.box.boxText.justification, j.display) << j.record;
    EXPECT_EQ(r.box.boxNumber.justification, j.record);
    EXPECT_EQ(r.roles[method::kRoleOutput].code.justification, j.record);
    method::StyleToRecordForm(&r);
    EXPECT_EQ(r.box.boxText.justification, j.back) << j.record;
  }
  struct Thick {
    uint32_t record, display;
  } thicks[] = {{0, 0x4000}, {1, 0x8000}, {3, 0x18000}};
  for (const Thick& t : thicks) {
    StyleRecord r{};
    r.box.leaf.thickness = t.record;
    r.roles[method::kRoleMechanism].lines.thickness = t.record;
    r.relationshipLines.thickness = t.record;
    method::StyleToDisplayForm(&r);
    EXPECT_EQ(+r.box.leaf.thickness, t.display);
    EXPECT_EQ(+r.roles[method::kRoleMechanism].lines.thickness, t.display);
    EXPECT_EQ(+r.relationshipLines.thickness, t.display);
    method::StyleToRecordForm(&r);
    EXPECT_EQ(+r.box.leaf.thickness, t.record);
    EXPECT_EQ(+r.relationshipLines.thickness, t.record);
  }
}

// Indexes number the keys without the four role thicknesses; each
// accessor covers its own set.
TEST_F(StyleRecordTest, AttributeIndexesReachTheirFieldsAndOnlyThoseCovered) {
  StyleRecord& s = CurrentStyle();
  method::SetStyleAttribute(3, -1);
  EXPECT_EQ(s.box.boxText.justification, -1);
  EXPECT_EQ(method::GetStyleAttribute(3), 0);

  struct Case {
    int16_t index;
    int32_t value;
    int32_t read;  // what the getter gives back
  } cases[] = {
      {0, 5, 5},                      // box text font
      {11, 0x00012345, 0x00012345},   // decomposed thickness, 32-bit whole
      {27, 3, 3},                     // Input ICOM position
      {33, 0x7FFF0001, 0x7FFF0001},   // Input line type
      {34, 6, 6},                     // Input line colour: the thickness has no index
      {39, -1, -1},                   // Input standard heads, sign-extended
      {45, 2, 2},                     // Control position
      {93, -1, -1},                   // Mechanism standard heads
      {94, -1, -1},                   // arrow autospace, sign-extended
      {24, -2, 0xFFFE},               // Input ICOM style, not sign-extended
  };
  for (const Case& c : cases) {
    method::SetStyleAttribute(c.index, c.value);
    EXPECT_EQ(method::GetStyleAttribute(c.index), c.read) << c.index;
  }
  EXPECT_EQ(s.box.boxText.font, 5);
  EXPECT_EQ(+s.box.decomposed.thickness, 0x00012345u);
  EXPECT_EQ(s.roles[method::kRoleInput].position, 3);
  EXPECT_EQ(+s.roles[method::kRoleInput].lines.lineType, 0x7FFF0001u);
  EXPECT_EQ(s.roles[method::kRoleInput].lines.lineColor, 6);
  EXPECT_EQ(s.roles[method::kRoleControl].position, 2);
  EXPECT_EQ(s.arrows.autospace, -1);

  // Read only: relationship font, node tree font, size, style, colour.
  s.relationshipName.font = 4;
  s.nodeTree = {0, 7, 11, 2, 1, 5};
  s.relationshipOptions.autospace = -1;
  for (auto [index, value] : {std::pair<int16_t, int32_t>{114, 4}, {142, 7}, {143, 11}, {144, 2}, {146, 5}, {124, -1}})
    EXPECT_EQ(method::GetStyleAttribute(index), value) << index;
  method::SetStyleAttribute(124, 0);
  EXPECT_EQ(s.relationshipOptions.autospace, 0);

  // Neither covers the box size, the box number and ICOM justifications,
  // nor the rest past 94.
  const StyleRecord before = s;
  for (int16_t index : {8, 20, 21, 25, 31, 43, 49, 61, 67, 79, 85, 95, 98, 114, 145, 146, 147, -1}) {
    method::SetStyleAttribute(index, 1234);
    if (index != 114 && index != 146) {
      EXPECT_EQ(method::GetStyleAttribute(index), 0) << index;
    }
  }
  EXPECT_EQ(Bytes(s), Bytes(before));
}

// With a font map of a load the mapped row; without one, or beyond it, the
// default face (0 without a font table).
TEST_F(StyleRecordTest, FontsPassThroughTheLoadsFontMap) {
  int16_t entries[4] = {7, 6, 5, 4};
  engine::FontMap& map = engine::CurrentFontMap();
  const engine::FontMap saved = map;
  map.entries = entries;
  map.count = 4;
  StyleRecord& s = CurrentStyle();
  s.box.boxText.font = 1;
  s.roles[method::kRoleMechanism].label.font = 3;
  s.nodeTree.font = 2;
  s.simulation.font = 9;  // beyond the map
  method::GetMethodSettings().LegacyLabelSettings[0] = 0;
  method::RemapStyleFonts();
  map = saved;
  EXPECT_EQ(s.box.boxText.font, 6);
  EXPECT_EQ(s.roles[method::kRoleMechanism].label.font, 4);
  EXPECT_EQ(s.nodeTree.font, 5);
  EXPECT_EQ(s.simulation.font, 0);
  EXPECT_EQ(method::GetMethodSettings().LegacyLabelSettings[0], 7);
  EXPECT_EQ(method::MapStyleFont(3), 0);
}

TEST_F(StyleRecordTest, OlderModelsStyleComesFromItsDocumentSettings) {
  method::MethodSettings& m = method::GetMethodSettings();
  m.BoxWidth = 80;
  m.BoxHeight = 50;
  int16_t* text = m.LegacyTextSettings;  // tags 63540-63551
  text[2] = 14;                          // 63542 box text size
  text[3] = 2;                           // 63543 style
  text[4] = -1;                          // 63544 justification
  text[8] = 9;                           // 63548 box number size
  int16_t* label = m.LegacyLabelSettings;  // 63553-63556
  label[1] = 11;
  label[2] = 4;
  m.ArrowAutospace = 1;
  StyleRecord& s = CurrentStyle();
  s.label.color = 3;        // keeps its value
  s.box.leaf.lineType = 1;  // likewise
  struct Curve {
    uint32_t stored;
    int16_t points;
  } curves[] = {{0x80000000u | 5u << 15, 5}, {(5u << 15) + 0x4000, 6}, {0x80000000u | ((5u << 15) + 0x3FFF), 5}};
  for (const Curve& c : curves) {
    m.DefaultArrowCurvature = static_cast<int32_t>(c.stored);
    method::StyleFromDocumentSettings();
    EXPECT_EQ(s.arrows.curvature, c.points) << std::hex << c.stored;
  }
  EXPECT_EQ(s.box.width, 80);
  EXPECT_EQ(s.box.height, 50);
  EXPECT_EQ(s.box.boxText.size, 14);
  EXPECT_EQ(s.box.boxText.style, 2);
  EXPECT_EQ(s.box.boxText.justification, -1);
  EXPECT_EQ(s.box.boxNumber.size, 9);
  EXPECT_EQ(s.entityName.size, 14);
  EXPECT_EQ(s.entityName.justification, 0);
  EXPECT_EQ(s.display.size, 9);
  const int16_t codeJustification[4] = {0, 1, -1, 1};  // Input, Control, Output, Mechanism
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(s.roles[r].code.size, 11);
    EXPECT_EQ(s.roles[r].code.style, 4);
    EXPECT_EQ(s.roles[r].code.justification, codeJustification[r]) << r;
    EXPECT_EQ(s.roles[r].label.justification, 0);
  }
  EXPECT_EQ(s.relationshipName.size, 11);
  EXPECT_EQ(s.nodeTree.size, 11);
  EXPECT_EQ(s.simulation.size, 11);
  EXPECT_EQ(s.arrows.autospace, 1);
  EXPECT_EQ(s.label.color, 3);
  EXPECT_EQ(+s.box.leaf.lineType, 1u);
}

}  // namespace

// The diagram style with the program running: the defaults of a fresh
// settings file, every key written to quorvel.ini and read back, which
// groups concern which object, a changed-items apply that touches only what
// was changed, the box size kept out of the default look, the region ids
// that take no default text, and the option slots a confirmed style sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/font_table.h"
#include "method/method_settings.h"
#include "method/style_record.h"
#include "shell/method_services.h"
#include "tests/method/method_codes_test_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace method {
namespace {

using store::ObjectId;

struct TextLook {
  int16_t font = 0, size = 0, style = 0, justification = 0;
  bool operator==(const TextLook&) const = default;
};
TextLook LookOf(ObjectId object) {
  TextLook t;
  int16_t height = 0;
  api::GetObjectTextStyle(object, &t.font, &t.size, &t.style, &t.justification, &height);
  return t;
}
struct LineLook {
  int32_t type = 0, fill = 0;
  int16_t thickness = 0;
  uint8_t line = 0, fillColor = 0, text = 0;
  bool operator==(const LineLook&) const = default;
};
LineLook LinesOf(ObjectId object) {
  LineLook l;
  int16_t any = 0;
  api::GetObjectLineStyle(object, &l.type, &l.thickness, &l.fill, &any);
  api::GetObjectColors(object, &l.line, &l.fillColor, &l.text);
  return l;
}

// A fresh settings file as far as the style goes.
void ClearStyleKeys() {
  for (uint16_t key = kFirstStyleKey; key <= kLastStyleKey; ++key)
    shell::StoreSettingString(nullptr, kSectionIdefAttributes, key);
}

class StyleRecordProgramTest : public testing::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ClearStyleKeys();
    ResetStyleRecord();
    // As at start-up and then at File New: the faces known, absent keys
    // give every default.
    ReadStyleSettings();
    SetDefaultStyleFonts();
    ReadStyleSettings();
    SetPageNodeLabel(page, "A0");
  }
  void TearDown() override {
    ClearStyleKeys();
    ResetStyleRecord();
    MethodProgramTest::TearDown();
  }
  // The lines of the [IDEF Attributes] section.
  static std::vector<std::string> SectionLines() {
    std::istringstream in(startup_test::ReadFile(startup_test::WindowsDirectory() + "/quorvel.ini"));
    std::vector<std::string> out;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') {
        inside = line == "[IDEF Attributes]";
        continue;
      }
      if (inside && !line.empty()) out.push_back(line);
    }
    return out;
  }
  // A free label: a code-104 node with the standard look and a text.
  ObjectId Label(int16_t cx, int16_t cy, const char* text) {
    const ObjectId node = CodedBox(page, cx, cy, kCodeLabelNode, 40, 20);
    api::SetStandardNodeLook(node);
    SetObjectText(node, text);
    return node;
  }
  ObjectId HeadedArrow(ObjectId from, ObjectId to) {
    const ObjectId arrow = Arrow(from, to);
    api::SetConnectorHeads(arrow, 1);
    return arrow;
  }
  // An activity box with ports on its left and right sides, an input arrow
  // from a label into the left port and an output arrow from the right
  // port to a label.
  struct Icoms {
    ObjectId box, inLabel, outLabel, input, output;
  };
  Icoms MakeIcoms() {
    Icoms d{};
    d.box = CodedBox(page, 400, 300, kCodeActivityBox);
    SetObjectText(d.box, "Make");
    const ObjectId left = Part(d.box, 350, 300, kRegionPort);
    const ObjectId right = Part(d.box, 450, 300, kRegionPort);
    d.inLabel = Label(150, 300, "parts");
    d.outLabel = Label(650, 300, "goods");
    d.input = HeadedArrow(d.inLabel, left);
    d.output = HeadedArrow(right, d.outLabel);
    harness::PumpUntilIdle();
    return d;
  }
};

TEST_F(StyleRecordProgramTest, FreshSettingsFileGivesTheDefaults) {
  const StyleRecord& s = CurrentStyle();
  EXPECT_EQ(SansFaceIndex, std::max<int16_t>(engine::FindFont("Arial"), 0));
  EXPECT_EQ(SerifFaceIndex, std::max<int16_t>(engine::FindFont("Times New Roman"), 0));
  EXPECT_EQ(s.box.boxText.font, SerifFaceIndex);
  EXPECT_EQ(s.box.boxText.size, 12);
  EXPECT_EQ(s.box.boxText.style, 1);
  EXPECT_EQ(s.box.boxText.justification, 1);
  EXPECT_EQ(s.box.boxNumber.size, 8);
  EXPECT_EQ(s.box.width, 70);
  EXPECT_EQ(s.box.height, 60);
  EXPECT_EQ(+s.box.leaf.lineType, 1u);
  EXPECT_EQ(+s.box.leaf.fillPattern, 0u);
  const int16_t position[4] = {2, 1, 0, 3}, justification[4] = {0, 1, -1, 1};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(s.roles[r].code.font, SansFaceIndex);
    EXPECT_EQ(s.roles[r].code.size, 10);
    EXPECT_EQ(s.roles[r].code.justification, justification[r]) << r;
    EXPECT_EQ(s.roles[r].position, position[r]) << r;
    EXPECT_EQ(s.roles[r].headWidth, 4);
    EXPECT_EQ(s.roles[r].headLength, 8);
    EXPECT_EQ(s.roles[r].standardHeads, 1);
    EXPECT_EQ(+s.roles[r].lines.fillPattern, 1u);
  }
  EXPECT_EQ(s.arrows.curvature, 8);
  EXPECT_EQ(s.arrows.squiggles, 1);
  EXPECT_EQ(s.arrows.bullets, 1);
  EXPECT_EQ(s.relationshipOptions.curvature, 4);
  EXPECT_EQ(s.entityName.size, 12);
  EXPECT_EQ(s.label.size, 10);
  EXPECT_EQ(s.label.font, SansFaceIndex);
  EXPECT_EQ(GetMethodSettings().LegacyLabelSettings[0], SansFaceIndex);
}

// Every value field goes out and comes back; the masks and the first eight
// bytes are not settings and stay, the mixed-allowed flags read as 0.
TEST_F(StyleRecordProgramTest, WriteThenReadReproducesEveryKey) {
  StyleRecord& s = CurrentStyle();
  auto* bytes = reinterpret_cast<uint8_t*>(&s);
  for (size_t i = 0; i < sizeof s; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  std::vector<uint8_t> expected(bytes, bytes + sizeof s);
  WriteStyleSettings();

  const std::vector<std::string> lines = SectionLines();
  ASSERT_EQ(lines.size(), 151u);
  EXPECT_EQ(lines.front().rfind("BoxTextFont=", 0), 0u);
  EXPECT_EQ(lines.back().rfind("NodeTreeTextColor=", 0), 0u);
  auto value = [&](const std::string& key) {
    for (const std::string& l : lines)
      if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
    return std::string("missing");
  };
  // Keys against the offsets of their fields worked out from the layout:
  // 16-bit fields as signed decimals, 32-bit ones as "%#.8lx".
  struct Key {
    const char* name;
    size_t offset, width;
  } keys[] = {{"BoxTextJust", 18, 2},          {"BoxWidth", 70, 2},          {"DecompLineType", 36, 4},
              {"LeafLineThick", 58, 4},        {"InputICOMPos", 88, 2},      {"ControlLabelColor", 154, 2},
              {"OutputFillType", 222, 4},      {"MechanismStandard", 286, 2}, {"ArrowShowBullet", 298, 2},
              {"AttributeTextSize", 318, 2},   {"EntityFillType", 338, 4},   {"RelCurvature", 380, 2},
              {"SimTextStyle", 400, 2},        {"NodeTreeTextColor", 428, 2}};
  for (const Key& k : keys) {
    char text[16] = {};
    if (k.width == 2) {
      int16_t v = 0;
      std::memcpy(&v, bytes + k.offset, 2);
      std::snprintf(text, sizeof text, "%i", v);
    } else {
      uint32_t v = 0;
      std::memcpy(&v, bytes + k.offset, 4);
      std::snprintf(text, sizeof text, "%#.8x", v);
    }
    EXPECT_EQ(value(k.name), text) << k.name;
  }

  std::memset(bytes, 0xAA, sizeof s);
  std::vector<size_t> masks = {8, 10, 22, 34, 52, 290, 302, 314, 326, 344, 356, 374, 382, 394, 406, 418};
  for (size_t role : {74, 128, 182, 236}) {
    for (size_t at : {role, role + 2, role + 16, role + 28}) masks.push_back(at);
    expected[role + 52] = expected[role + 53] = 0;  // mixed allowed
  }
  ASSERT_EQ(masks.size(), 32u);
  for (size_t at : masks) expected[at] = expected[at + 1] = 0xAA;
  for (size_t at = 0; at < 8; ++at) expected[at] = 0xAA;
  ReadStyleSettings();
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof s), expected);
}

TEST_F(StyleRecordProgramTest, GroupsFollowWhatTheObjectIs) {
  const Icoms d = MakeIcoms();
  const ObjectId free = Label(300, 500, "note");
  const ObjectId a = CodedBox(page, 200, 650, 0), b = CodedBox(page, 500, 650, 0);
  const ObjectId between = HeadedArrow(a, b);  // neither end is a box
  const ObjectId entity = CodedBox(page, 700, 600, kCodeEntityBox);
  const ObjectId marker = CodedBox(page, 800, 600, kCodeRelationshipMarker);
  const ObjectId category = CodedBox(page, 800, 700, kCodeCategorySymbolSecond);
  struct Case {
    ObjectId object;
    uint16_t groups;
    const char* what;
  } cases[] = {
      {d.box, StyleGroup::Box, "activity box"},
      {d.input, StyleGroup::Input | StyleGroup::ArrowOptions, "input arrow"},
      // Its target is no box: the role comes from the source box.
      {d.output, StyleGroup::Output | StyleGroup::ArrowOptions, "output arrow"},
      {d.outLabel, StyleGroup::Output, "label of an output arrow"},
      {d.inLabel, StyleGroup::Input, "label of an input arrow"},
      {free, StyleGroup::Texts, "free label"},
      {between, 0, "arrow between two non-boxes"},
      {a, 0, "plain node"},
      {entity, StyleGroup::Entity, "entity"},
      {marker, StyleGroup::Relationship, "relationship marker"},
      {category, 0, "second category symbol"},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleGroupsForObject(c.object), c.groups) << c.what;
}

// "Changed Items" after only the Output code font changes the font of the
// output arrows' code labels and nothing else.
TEST_F(StyleRecordProgramTest, ChangedItemsTouchOnlyTheChangedFieldOfTheChangedGroup) {
  const int16_t fonts = engine::CurrentFontTable().count;
  if (fonts < 2) GTEST_SKIP() << "needs two faces";
  const Icoms d = MakeIcoms();
  const TextLook outBefore = LookOf(d.outLabel);
  const TextLook inBefore = LookOf(d.inLabel), boxBefore = LookOf(d.box);
  const LineLook inputLines = LinesOf(d.input), outputLines = LinesOf(d.output), boxLines = LinesOf(d.box);
  const int32_t inputCurve = api::GetConnectorCurvature(d.input), outputCurve = api::GetConnectorCurvature(d.output);

  StyleRecord dialog = CurrentStyle();
  ClearStyleChangeFlags(&dialog);
  const int16_t other = static_cast<int16_t>((outBefore.font + 1) % fonts);
  dialog.roles[kRoleOutput].code.font = other;
  dialog.roles[kRoleOutput].code.mask = 1;
  dialog.groups = StyleGroup::Output;
  dialog.applyMode = 0;
  dialog.applyToScope = kScopeSetCurrent;  // the whole document
  ApplyStyleToScope(&dialog);

  TextLook outWanted = outBefore;
  outWanted.font = other;
  EXPECT_EQ(LookOf(d.outLabel), outWanted);
  EXPECT_EQ(LookOf(d.inLabel), inBefore);
  EXPECT_EQ(LookOf(d.box), boxBefore);
  EXPECT_EQ(LinesOf(d.input), inputLines);
  EXPECT_EQ(LinesOf(d.output), outputLines);
  EXPECT_EQ(LinesOf(d.box), boxLines);
  EXPECT_EQ(api::GetConnectorCurvature(d.input), inputCurve);
  EXPECT_EQ(api::GetConnectorCurvature(d.output), outputCurve);
  // Without Set Future the current record stays.
  EXPECT_NE(CurrentStyle().roles[kRoleOutput].code.font, other);
}

// A new object takes every attribute of its groups but the box size, which
// only a confirmed dialog applies.
TEST_F(StyleRecordProgramTest, DefaultStyleNeverResizesABox) {
  const ObjectId box = CodedBox(page, 400, 300, kCodeActivityBox, 100, 40);
  SetObjectText(box, "Assemble");
  FixedCoord w = 0, h = 0;
  ApplyDefaultStyle(box);
  api::GetObjectSize(box, &w, &h);
  EXPECT_EQ(w, store::IntToFixedCoord(100));
  EXPECT_EQ(h, store::IntToFixedCoord(40));
  EXPECT_EQ(LookOf(box).size, 12);
  EXPECT_EQ(LookOf(box).justification, 1);

  StyleRecord dialog = CurrentStyle();
  ClearStyleChangeFlags(&dialog);
  dialog.groups = StyleGroup::Box;
  dialog.applyMode = 1;
  dialog.applyToScope = kScopeSetCurrent | kScopePageBit;
  ApplyStyleToScope(&dialog);
  api::GetObjectSize(box, &w, &h);
  EXPECT_EQ(w, store::IntToFixedCoord(70 * 4));  // points are 4 page units
  EXPECT_EQ(h, store::IntToFixedCoord(60 * 4));
}

// Of the text regions 221 and 224 take no default look; a dialog apply of
// the text group styles 221 all the same.
TEST_F(StyleRecordProgramTest, RegionsOfTheTextGroupAndTheTwoLeftOut) {
  const ObjectId owner = CodedBox(page, 400, 300, 0);
  CurrentStyle().simulation.size = 14;
  CurrentStyle().display.size = 9;
  struct Case {
    uint32_t id;
    uint16_t groups;
    int16_t defaultSize;  // after ApplyDefaultStyle; 0: unchanged
  } cases[] = {{115, StyleGroup::Texts, 9}, {117, StyleGroup::Texts, 9}, {200, StyleGroup::Texts, 14},
               {207, StyleGroup::Texts, 14}, {220, StyleGroup::Texts, 14}, {221, 0, 0},
               {222, StyleGroup::Texts, 14}, {224, 0, 0}, {225, StyleGroup::Texts, 14},
               {kRegionBoxNumber, 0, 0}};
  std::vector<ObjectId> regions;
  for (const Case& c : cases) {
    const ObjectId region = Part(owner, 400, 300, c.id, "t");
    regions.push_back(region);
    const int16_t before = LookOf(region).size;
    EXPECT_EQ(StyleGroupsForObject(region), c.groups) << c.id;
    ApplyDefaultStyle(region);
    EXPECT_EQ(LookOf(region).size, c.defaultSize ? c.defaultSize : before) << c.id;
  }
  StyleRecord dialog = CurrentStyle();
  ClearStyleChangeFlags(&dialog);
  dialog.groups = StyleGroup::Texts;
  dialog.applyMode = 1;
  dialog.applyToScope = kScopeSetCurrent;
  ApplyStyleToScope(&dialog);
  EXPECT_EQ(LookOf(regions[5]).size, 14);  // 221
}

TEST_F(StyleRecordProgramTest, FreeLabelTakesTheLabelText) {
  CurrentStyle().label.size = 11;
  CurrentStyle().label.style = 4;
  const ObjectId label = Label(300, 300, "note");
  ApplyDefaultStyle(label);
  EXPECT_EQ(LookOf(label).size, 11);
  EXPECT_EQ(LookOf(label).style, 4);
}

// Set Future: the record becomes current and sets the connector defaults
// and the option slots that follow it; slot 18 by the methodology.
TEST_F(StyleRecordProgramTest, MakingAStyleCurrentSetsItsOptions) {
  const int32_t curve = api::GetConnectorCurvature(0);
  int16_t bridge = 0;
  api::GetConnectorBridgeStyle(0, &bridge);
  StyleRecord next = CurrentStyle();
  next.arrows = {0, 1, 2, 0, 0, 10};
  next.relationshipOptions.autospace = 0;
  for (int16_t methodology : {3, 1}) {
    GetMethodSettings().Methodology = methodology;
    MakeStyleCurrent(&next);
    EXPECT_EQ(std::memcmp(&CurrentStyle(), &next, sizeof next), 0);
    EXPECT_EQ(GetOption(18), methodology == 1 ? 0 : 1);
  }
  EXPECT_EQ(GetOption(20), 10 << 15);
  EXPECT_EQ(api::GetConnectorCurvature(0), 10);
  int16_t nowBridge = 0;
  api::GetConnectorBridgeStyle(0, &nowBridge);
  EXPECT_EQ(nowBridge, 2);
  EXPECT_EQ(GetOption(8), 0);
  EXPECT_EQ(GetOption(7), 0);
  api::SetConnectorCurvature(0, curve << 15);
  api::SetConnectorBridgeStyle(0, bridge);
  SetOption(7, 1);
  SetOption(8, 1);
}

// After Refine or a child page's set-up only the box's line and fill look
// follows the style, decomposed or leaf as the box now is.
TEST_F(StyleRecordProgramTest, BoxLineStyleFollowsWhetherTheBoxIsDecomposed) {
  StyleRecord& s = CurrentStyle();
  s.box.leaf = {0, 1, 0, 2, 0, 0};
  s.box.decomposed = {0, 1, 2, 5, 1, 6};
  s.box.boxText.size = 20;
  const ObjectId leaf = CodedBox(page, 200, 300, kCodeActivityBox);
  const ObjectId decomposed = CodedBox(page, 500, 300, kCodeActivityBox);
  SetObjectText(decomposed, "Plan");
  api::SetObjectRefineId(decomposed, NewPage("A1"));
  // Colours as a box drawn with the ribbon's colours has them.
  for (ObjectId box : {leaf, decomposed}) api::SetObjectColors(box, 1, 1, 1);
  const TextLook text = LookOf(decomposed);
  ApplyBoxLineStyle(leaf);
  ApplyBoxLineStyle(decomposed);
  EXPECT_EQ(LinesOf(leaf).line, 2);
  EXPECT_EQ(LinesOf(decomposed).line, 5);
  EXPECT_EQ(LinesOf(decomposed).thickness, 2);
  EXPECT_EQ(LinesOf(decomposed).fillColor, 6);
  EXPECT_EQ(LookOf(decomposed), text);
  // The box text alone, and only on an activity box.
  const ObjectId plain = CodedBox(page, 500, 500, 0);
  SetObjectText(plain, "x");
  const TextLook plainText = LookOf(plain);
  ApplyBoxTextStyle(decomposed);
  ApplyBoxTextStyle(plain);
  EXPECT_EQ(LookOf(decomposed).size, 20);
  EXPECT_EQ(LinesOf(decomposed).line, 5);
  EXPECT_EQ(LookOf(plain), plainText);
}

TEST_F(StyleRecordProgramTest, SelectingATextGroupSetsTheTextForNewText) {
  StyleRecord& s = CurrentStyle();
  s.box.boxText = {0, 1, 14, 2, 1, 0};
  s.box.boxNumber = {0, 1, 9, 4, 1, 0};
  s.roles[kRoleOutput].label = {0, 0, 11, 6, -1, 0};
  s.relationshipName = {0, 0, 13, 1, 1, 0};
  struct Case {
    int16_t group, size, style, justification;
  } cases[] = {{0, 14, 2, 1}, {1, 9, 4, -1}, {8, 11, 6, 0}, {13, 13, 1, 0}};
  for (const Case& c : cases) {
    SelectStyleTextFont(c.group);
    int16_t font = 0, size = 0, style = 0, justification = 0, scrollBars = 0;
    api::GetTextSettings(&font, &size, &style, &justification, &scrollBars);
    EXPECT_EQ(size, c.size) << c.group;
    EXPECT_EQ(style, c.style) << c.group;
    EXPECT_EQ(justification, c.justification) << c.group;
  }
  // Past 13 nothing changes.
  SelectStyleTextFont(14);
  int16_t font = 0, size = 0, style = 0, justification = 0, scrollBars = 0;
  api::GetTextSettings(&font, &size, &style, &justification, &scrollBars);
  EXPECT_EQ(size, 13);
}

// The start-up reads the style before it knows the faces: absent font keys
// give font 0, and the default faces then replace the fonts they cover
// whatever the settings held.
class StyleStartUpTest : public startup_test::ProgramTest {
 protected:
  void TearDown() override {
    ClearStyleKeys();
    ResetStyleRecord();
    ProgramTest::TearDown();
  }
};

TEST_F(StyleStartUpTest, StartUpReadsTheStyleOfTheSettingsFile) {
  ClearStyleKeys();
  shell::StoreSettingInt(16, kSectionIdefAttributes, 61443);  // BoxTextSize
  shell::StoreSettingInt(12, kSectionIdefAttributes, 61544);  // ArrowCurvature
  shell::StoreSettingInt(3, kSectionIdefAttributes, 61574);   // LabelTextFont
  shell::StoreSettingInt(3, kSectionIdefAttributes, 61579);   // SimTextFont
  shell::StoreSettingLong(0x00020000, kSectionIdefAttributes, 61475);  // InputLineType
  ResetStyleRecord();
  StartAndRun("-nosplash");
  const StyleRecord& s = CurrentStyle();
  EXPECT_EQ(s.box.boxText.size, 16);
  EXPECT_EQ(s.arrows.curvature, 12);
  EXPECT_EQ(+s.roles[kRoleInput].lines.lineType, 0x00020000u);
  EXPECT_EQ(s.label.font, SansFaceIndex);
  EXPECT_EQ(s.box.boxText.font, SerifFaceIndex);
  EXPECT_EQ(s.simulation.font, 3);
  EXPECT_EQ(s.nodeTree.font, 0);
  EXPECT_EQ(s.label.size, 10);
}

}  // namespace
}  // namespace method

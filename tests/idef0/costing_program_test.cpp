// Activity costing in the running program: Compute Now from the menu and
// from F6 adds the children's costs and durations into their decomposed
// parent level by level; the cost label beside each box shows costs,
// durations or frequency in its five places; the settings item of the
// diagram is read safely whatever a file holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "idef0/activity_costing.h"
#include "idef0/cost_units.h"
#include "method/method_settings.h"
#include "method/object_hooks.h"
#include "method/set_options_dialog.h"
#include "method/string_list.h"
#include "shell/frame_window.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/idef0/cost_values.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::FixedCoord;
using store::ObjectId;
using cost_test::Listed;
using cost_test::SetValues;
using cost_test::Values;

constexpr uint16_t kComputeNow = 10106;
constexpr uint16_t kDecompose = 162;
constexpr uint16_t kPlaceTwoBoxes = 11102;

class CostingTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    idef0::GetCostSettings() = idef0::kDefaultCostSettings;
    top = OnlyBox(page);
    ASSERT_NE(top, 0u);
  }
  void TearDown() override {
    idef0::GetCostSettings() = idef0::kDefaultCostSettings;
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  static ObjectId OnlyBox(ObjectId on) {
    const std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(on);
    return boxes.size() == 1 ? boxes[0] : 0;
  }
  // Decompose on the box, then the Place Boxes button's "2" on its new
  // page: the two child boxes.
  static std::vector<ObjectId> DecomposeIntoTwo(ObjectId box) {
    api::MakeCurrentObject(box);
    Command(kDecompose);
    const ObjectId child = api::GetObjectRefineId(box);
    if (!store::IsPage(child)) return {};
    engine::MakePageCurrent(child, -1);
    harness::PumpUntilIdle();
    Command(kPlaceTwoBoxes);
    return idef0_test::ActivityBoxes(child);
  }
  static void SetDuration(ObjectId box, double seconds, int32_t unit) {
    idef0::SetActivityDuration(box, {seconds, unit});
  }
  static double Seconds(ObjectId box) {
    idef0::ActivityDuration d{};
    idef0::GetActivityDuration(box, &d);
    return d.seconds;
  }
  static ObjectId Label(ObjectId box) {
    const std::vector<ObjectId> labels = method::RegionsWithCode(box, idef0::kRegionCostLabel);
    return labels.empty() ? 0 : labels.front();
  }
  static std::string Text(ObjectId object) {
    char text[256] = {};
    int16_t length = 255;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }
  struct Bounds {
    FixedCoord left = 0, right = 0, top = 0, bottom = 0;
  };
  static Bounds BoundsOf(ObjectId object) {
    Bounds b;
    api::GetObjectBounds(object, &b.left, &b.right, &b.top, &b.bottom);
    return b;
  }
  static std::vector<uint8_t> SettingsItem() {
    uint32_t length = 0;
    const ObjectId diagram = api::GetDiagramObject();
    if (!store::GetAttributeItemSize(diagram, idef0::kItemCostSettings, &length)) return {};
    std::vector<uint8_t> bytes(length);
    store::GetAttributeItem(diagram, idef0::kItemCostSettings, bytes.data(), length);
    return bytes;
  }

  ObjectId top = 0;
};

// Two centres; children (10, 5) and (2.5, 1) under A0 with a duration of
// one hour and of half an hour. Which children count depends on the display
// scope and their class; with the frequency multiplier a child's values and
// duration are multiplied first, its own stored values untouched.
TEST_F(CostingTest, ComputeNowAddsTheCountedChildrenIntoTheParent) {
  struct Case {
    const char* what;
    int16_t scope;
    int32_t secondClass;
    int16_t useFrequency;
    std::vector<std::string> parent;
    double seconds;
  };
  const Case cases[] = {
      {"both counted", 3, 1, 0, {"12.50", "6.00"}, 5400.0},
      {"non value added left out", 1, 2, 0, {"10.00", "5.00"}, 3600.0},
      {"non value added counted under both", 3, 2, 0, {"12.50", "6.00"}, 5400.0},
      {"only non value added", 2, 2, 0, {"2.50", "1.00"}, 1800.0},
      {"first child three times", 3, 1, 1, {"32.50", "16.00"}, 3 * 3600.0 + 1800.0},
  };
  const std::vector<ObjectId> children = DecomposeIntoTwo(top);
  ASSERT_EQ(children.size(), 2u);
  idef0::SetCostCentreNames("Labour\rMaterial");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetValues(children[0], {"10", "5"});
    SetValues(children[1], {"2.5", "1"});
    SetDuration(children[0], 3600.0, 2);
    SetDuration(children[1], 1800.0, 1);
    idef0::SetActivityFrequency(children[0], "3");
    idef0::SetValueAddedClass(children[1], c.secondClass);
    idef0::GetCostSettings().displayScope = c.scope;
    idef0::GetCostSettings().useFrequency = c.useFrequency;
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), kComputeNow));
    EXPECT_EQ(Values(top), c.parent);
    EXPECT_DOUBLE_EQ(Seconds(top), c.seconds);
    EXPECT_EQ(Values(children[0]), (std::vector<std::string>{"10", "5"}));
  }

  // The Cost Information dialog's sums: whatever the box's own choice, for
  // as many centres as asked, nothing stored.
  idef0::SetComputeFromDecompositions(top, 8);
  SetValues(top, {"1"});
  method::StringList sums = method::CreateStringList();
  method::AppendStringListItem(sums, "left over");
  double seconds = 0.0;
  idef0::ComputeBoxFromDecompositions(top, sums, 3, &seconds);
  EXPECT_EQ(Listed(sums), (std::vector<std::string>{"32.50", "16.00", "0.00"}));
  EXPECT_DOUBLE_EQ(seconds, 3 * 3600.0 + 1800.0);
  EXPECT_EQ(Values(top), (std::vector<std::string>{"1"}));
  Command(kComputeNow);
  EXPECT_EQ(Values(top), (std::vector<std::string>{"1"}));
}

// F6 runs Compute Now; with roll-up costs off it changes nothing.
TEST_F(CostingTest, F6RollsUpUnlessRollUpCostsIsOff) {
  const std::vector<ObjectId> children = DecomposeIntoTwo(top);
  ASSERT_EQ(children.size(), 2u);
  SetValues(children[0], {"1,000.25"});
  SetValues(children[1], {"not a number"});
  SetValues(top, {"7"});
  idef0::GetCostSettings().rollUpCosts = 0;
  harness::PressKey(win::VK_F6);
  EXPECT_EQ(Values(top), (std::vector<std::string>{"7"}));
  idef0::GetCostSettings().rollUpCosts = 1;
  harness::PressKey(win::VK_F6);
  EXPECT_EQ(Values(top), (std::vector<std::string>{"1000.25"}));
}

// A decomposed box that takes no values from its decomposition keeps its
// own, while Compute Now still brings the boxes below it up to date; pages
// a damaged file makes their own ancestors are entered once, going down
// and going up.
TEST_F(CostingTest, ABoxThatDoesNotComputeKeepsItsValuesButItsChildrenAreRolledUp) {
  const std::vector<ObjectId> level1 = DecomposeIntoTwo(top);
  ASSERT_EQ(level1.size(), 2u);
  const std::vector<ObjectId> level2 = DecomposeIntoTwo(level1[0]);
  ASSERT_EQ(level2.size(), 2u);
  const std::vector<ObjectId> level3 = DecomposeIntoTwo(level2[0]);
  ASSERT_EQ(level3.size(), 2u);
  idef0::SetComputeFromDecompositions(level1[0], 8);
  SetValues(level1[0], {"7"});
  SetValues(level1[1], {"1"});
  SetValues(level3[0], {"4"});
  SetValues(level3[1], {"0.5"});
  // A12 refines the page that holds A1: a loop no editing makes.
  const ObjectId page1 = api::GetObjectRefineId(top);
  api::SetObjectRefineId(level2[1], page1);
  Command(kComputeNow);
  EXPECT_EQ(Values(level2[0]), (std::vector<std::string>{"4.50"}));
  EXPECT_EQ(Values(level2[1]), (std::vector<std::string>{"8.00"}));
  EXPECT_EQ(Values(level1[0]), (std::vector<std::string>{"7"}));
  EXPECT_EQ(Values(top), (std::vector<std::string>{"8.00"}));

  // Editing a leaf rolls its ancestors up without recursion, through a
  // parent chain that comes back on itself.
  api::SetPageParentNode(page1, level2[1]);
  SetValues(level3[0], {"6"});
  idef0::RollUpAncestors(level3[0]);
  EXPECT_EQ(Values(level2[0]), (std::vector<std::string>{"6.50"}));
  EXPECT_EQ(Values(level1[0]), (std::vector<std::string>{"7"}));
}

// The label's text for each display mode, and its place against the box
// for each of the five positions.
TEST_F(CostingTest, CostLabelsShowTheirTextInTheirPlace) {
  struct LabelCase {
    int16_t display;
    std::vector<std::string> values;
    double seconds;
    int32_t unit;
    const char* expected;
  };
  const LabelCase texts[] = {
      {1, {"1,000", "234.5"}, 0.0, 3, "$1234.50"},  {2, {}, 2.5 * 86400.0, 3, "2.5d"},
      {2, {}, 5400.0, 2, "1.5h"},                   {2, {}, 5400.0, 0, "5400.0s"},
      {3, {}, 0.0, 3, "1.0x"},
  };
  idef0::SetCostCentreNames("One\rTwo");
  for (const LabelCase& t : texts) {
    SCOPED_TRACE(t.expected);
    idef0::GetCostSettings().labelDisplay = t.display;
    SetValues(top, t.values);
    SetDuration(top, t.seconds, t.unit);
    idef0::UpdateAllCostLabels();
    ASSERT_NE(Label(top), 0u);
    EXPECT_EQ(Text(Label(top)), t.expected);
  }

  const Bounds box = BoundsOf(top);
  for (int16_t position = 0; position < 5; ++position) {
    SCOPED_TRACE(position);
    idef0::GetCostSettings().labelPosition = position;
    idef0::UpdateCostLabel(top);
    const Bounds label = BoundsOf(Label(top));
    const bool inside = position == 0, below = position <= 2, right = position == 2 || position == 4;
    EXPECT_EQ(inside ? label.bottom : below ? label.top : label.bottom, inside || below ? box.bottom : box.top);
    EXPECT_EQ(right ? label.right : label.left, right ? box.right : box.left);
  }

  // Fixed labels carry flag 2; a box whose class is outside the scope,
  // and the display None, lose theirs.
  idef0::GetCostSettings().labelsMovable = 0;
  idef0::UpdateCostLabel(top);
  int16_t fixed = 0;
  ASSERT_TRUE(api::QueryObjectFlags(Label(top), static_cast<uint16_t>(store::ObjectFlag::MASK), 0, &fixed));
  EXPECT_EQ(fixed, 1);
  idef0::SetValueAddedClass(top, 2);
  idef0::GetCostSettings().displayScope = 1;
  idef0::UpdateCostLabel(top);
  EXPECT_EQ(Label(top), 0u);
  idef0::GetCostSettings().displayScope = 3;
  idef0::UpdateCostLabel(top);
  EXPECT_NE(Label(top), 0u);
  idef0::GetCostSettings().labelDisplay = 0;
  idef0::UpdateCostLabel(top);
  EXPECT_EQ(Label(top), 0u);
}

// The Cost page of Set Options as a person uses it: Display "Costs" and OK
// store the page's fields (reserved word and high half of the time unit
// cleared), roll up and label every box.
TEST_F(CostingTest, TheCostPageAppliesTheSettingsAndLabelsTheBoxes) {
  idef0::GetCostSettings().reserved = 9;
  idef0::GetCostSettings().defaultTimeUnit = 0x00070002;
  SetValues(top, {"42"});
  Command(10751);
  const win::HWND dialog = method::GetSetOptionsDialog();
  ASSERT_TRUE(dialog);
  harness::ClickButton(dialog, 1062);
  harness::PumpUntilIdle();
  const win::HWND cost = method::GetSetOptionsPage();
  ASSERT_TRUE(cost);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(cost, 31)).size(), 7u);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(cost, 30)).front(), "Bolivars (b) Argentina");
  harness::PickComboItem(cost, 33, 1);  // Display: Costs
  harness::PickComboItem(cost, 30, 15);  // Cost Units: Pound
  harness::Press(dialog, win::IDOK);
  harness::PumpUntilIdle();
  const idef0::CostSettings& s = idef0::GetCostSettings();
  EXPECT_EQ(s.labelDisplay, 1);
  EXPECT_EQ(s.costUnit, 3);
  EXPECT_EQ(s.reserved, 0);
  EXPECT_EQ(s.defaultTimeUnit, 2);
  ASSERT_NE(Label(top), 0u);
  EXPECT_EQ(Text(Label(top)), "\xA3" "42.00");
}

// The settings item: written field by field, 28 bytes little-endian; read
// back only at exactly that length, precisions kept within 0-15 and unit
// codes no table knows read as the defaults.
TEST_F(CostingTest, TheSettingsItemIsWrittenByteForByteAndReadSafely) {
  idef0::CostSettings& s = idef0::GetCostSettings();
  s = {1, 0, 1, 0, 2, 4, 3, 0, 2, 3, 4, 1, 1};
  idef0::SaveCostSettings();
  const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 4, 0, 3, 0, 0, 0,
                                         2, 0, 0, 0, 3, 0, 4, 0, 1, 0, 1, 0};
  EXPECT_EQ(SettingsItem(), expected);

  struct Hostile {
    const char* what;
    std::vector<uint8_t> item;
    int16_t costPrecision, timePrecision, costUnit;
    int32_t timeUnit;
    int16_t display;
  };
  std::vector<uint8_t> huge = expected;
  huge[20] = 0xE8, huge[21] = 0x03;  // precision 1000
  huge[22] = 0xFF, huge[23] = 0xFF;  // precision -1
  std::vector<uint8_t> badUnits = expected;
  badUnits[12] = 28;                   // one past the cost units
  badUnits[16] = 7;                    // one past the time units
  std::vector<uint8_t> negativeUnits = expected;
  negativeUnits[13] = 0x80;            // cost unit -32768
  negativeUnits[19] = 0x80;            // time unit below zero
  std::vector<uint8_t> shortItem(expected.begin(), expected.begin() + 27);
  shortItem[8] = 3;
  std::vector<uint8_t> longItem = expected;
  longItem.push_back(0);
  longItem[8] = 3;
  const Hostile cases[] = {
      {"huge and negative precisions", huge, 15, 0, 3, 2, 2},
      {"unit codes past their tables", badUnits, 3, 4, 0, 3, 2},
      {"negative unit codes", negativeUnits, 3, 4, 0, 3, 2},
      {"27 bytes", shortItem, 5, 6, 7, 8, 9},
      {"29 bytes", longItem, 5, 6, 7, 8, 9},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    s = {1, 1, 0, 1, 9, 0, 7, 0, 8, 5, 6, 3, 0};
    store::SetAttributeItem(api::GetDiagramObject(), idef0::kItemCostSettings, c.item.data(),
                            static_cast<uint32_t>(c.item.size()));
    idef0::LoadCostSettings();
    EXPECT_EQ(s.costPrecision, c.costPrecision);
    EXPECT_EQ(s.timePrecision, c.timePrecision);
    EXPECT_EQ(s.costUnit, c.costUnit);
    EXPECT_EQ(s.defaultTimeUnit, c.timeUnit);
    EXPECT_EQ(s.labelDisplay, c.display);
    EXPECT_EQ(method::GetOption(47), s.spreadsheetFormat);
  }

  // A value of 1e300 at the largest precision is written whole.
  s.costPrecision = 15;
  const std::string big = idef0::FormatCostValue(1e300);
  EXPECT_EQ(big.size(), 301u + 1u + 15u);
  EXPECT_EQ(big.substr(0, 2), "10");
}

// Values, centres, trimming and the unit tables with their 1252 texts.
TEST_F(CostingTest, ValuesCentresAndUnitsReadAsStored) {
  method::StringList list = method::CreateStringList();
  for (const char* v : {"1,234.5", "abc", " 7", "-2.25", "inf"}) method::AppendStringListItem(list, v);
  const double parsed[] = {1234.5, 0.0, 7.0, -2.25, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(idef0::ParseCostValue(list, i), parsed[i]) << i;
  method::FreeStringList(list);

  struct Trim {
    const char* in;
    const char* out;
  };
  for (const Trim& t : {Trim{"5400.00000", "5400.0"}, Trim{"2.50000", "2.5"}, Trim{"5400", "5400"},
                        Trim{"1.0", "1.0"}, Trim{"0.12", "0.12"}}) {
    std::string text = t.in;
    idef0::TrimTrailingZeros(&text);
    EXPECT_EQ(text, t.out);
  }

  std::string names;
  ASSERT_EQ(idef0::GetCostCentreNames(&names), 1);
  EXPECT_EQ(names, "Primary");
  struct Centres {
    const char* text;
    int32_t count;
    const char* second;  // null when there is no line 1
  };
  for (const Centres& c : {Centres{"Primary", 1, nullptr}, Centres{"a\rb", 2, "b"}, Centres{"a\rb\r", 2, "b"},
                           Centres{"", 0, nullptr}, Centres{"a\r\rc", 3, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(idef0::CountCostCentres(c.text), c.count);
    std::string line;
    EXPECT_EQ(idef0::GetCostCentreName(c.text, 1, &line), c.second ? 1 : 0);
    if (c.second) {
      EXPECT_EQ(line, c.second);
    }
  }

  EXPECT_EQ(idef0::CostUnitCodeAt(0), 9);
  EXPECT_EQ(idef0::CostUnitCodeAt(27), 27);
  EXPECT_EQ(idef0::CostUnitCodeAt(28), -1);
  EXPECT_EQ(idef0::FindCostUnitPosition(0), 4);
  EXPECT_EQ(idef0::FindCostUnitPosition(28), -1);
  EXPECT_EQ(idef0::FindTimeUnitPosition(6), 6);
  EXPECT_EQ(idef0::TimeUnitCodeAt(7), -1);
  EXPECT_STREQ(idef0::CostUnitNameAt(19), "Yen (\xA5) Japan");
  EXPECT_STREQ(idef0::CostUnitLongName(11), "Schilling (\xD6S) Austria");
  EXPECT_STREQ(idef0::TimeUnitLongName(4), "Weeks");
  EXPECT_STREQ(idef0::TimeUnitShortName(5), "m");
  EXPECT_EQ(idef0::CostUnitShortName(28), nullptr);
  struct Format {
    int16_t unit;
    const char* text;
  };
  for (const Format& f : {Format{2, "\xA5 12.00"}, Format{3, "\xA3" "12.00"}, Format{10, "12.00%"},
                          Format{11, "\xD6S 12.00"}, Format{20, "12.00\xEB"}, Format{26, "12.00 mo"}}) {
    idef0::GetCostSettings().costUnit = f.unit;
    EXPECT_EQ(idef0::ApplyCostUnitFormat("12.00"), f.text);
  }
  EXPECT_DOUBLE_EQ(idef0::SecondsToTimeUnit(5400.0, 1), 90.0);
  EXPECT_DOUBLE_EQ(idef0::TimeUnitToSeconds(2.5, 3), 216000.0);
  EXPECT_DOUBLE_EQ(idef0::SecondsToTimeUnit(5400.0, 9), 5400.0);
}

}  // namespace

// The cost dialogs as a person uses them: a box clicked and F7 pressed,
// values typed into the rows, the centre rows scrolled with the scroll
// bar's arrows, the units picked in the combo box, Compute From
// Decompositions clicked on a decomposed box, OK and Cancel; and the
// Activity Centers text typed line by line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "idef0/activity_costing.h"
#include "idef0/arrow_labels.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/string_list.h"
#include "platform/user/message_box.h"
#include "platform/user/user_testing.h"
#include "shell/diagram_changed.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;
using win::HWND;

constexpr uint16_t kCostInformation = 6666, kActivityCenters = 905;
constexpr int kHeading = 4, kDurationLabel = 5, kDuration = 6, kUnits = 7, kFirstName = 8, kFirstValue = 14,
              kScroll = 19, kTotal = 21, kFrequency = 23, kFrequencyTotal = 25, kValueAdded = 27,
              kFromDecompositions = 28, kFrequencyDuration = 30, kCentreText = 5;
// Time unit codes.
constexpr int32_t kMinutes = 1, kHours = 2, kDays = 3;

constexpr int kBoxX = 1000, kBoxY = 600, kBoxW = 240, kBoxH = 160;

class CostDialogTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    costs_ = idef0::GetCostSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    harness::StepClock(400);
    harness::PumpUntilIdle();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    win::ClearDialogAnswers();
    idef0::GetCostSettings() = costs_;
    method::GetMethodSettings() = saved_;
    MethodProgramTest::TearDown();
  }

  ObjectId Box(ObjectId on, int h, int v) {
    const ObjectId box = engine::testing::AddBoxToPage(on, static_cast<int16_t>(h), static_cast<int16_t>(v),
                                                       kBoxW, kBoxH);
    method::SetMethodObjectCode(box, method::kCodeActivityBox);
    harness::PumpUntilIdle();
    return box;
  }
  // The box at h, v clicked in its page's window, then F7, the dialog answered by
  // `act`. False when no Cost Information dialog came.
  bool PressF7On(int h, int v, const std::function<void(HWND)>& act, ObjectId on = 0) {
    if (!on) on = page;
    HWND in = shell::FindPageWindow(on);
    if (!in) {
      api::ShowPage(on);
      harness::PumpUntilIdle();
      in = shell::FindPageWindow(on);
    }
    const win::POINT at = idef0_test::PageToClient(in, h + 40, v + 20);
    harness::Click(in, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    bool shown = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(kCostInformation), [&](HWND dialog) {
      shown = true;
      act(dialog);
    });
    harness::PressKey(win::VK_F7);
    harness::PumpUntilIdle();
    win::ClearDialogAnswers();
    return shown;
  }
  // The page point PressF7On clicks for the box, from its bounds.
  static int CentreH(ObjectId box) {
    store::FixedCoord left = 0, right = 0, top = 0, bottom = 0;
    api::GetObjectBounds(box, &left, &right, &top, &bottom);
    return static_cast<int>((left + right) / 2 / 8192) - 40;
  }
  static int CentreV(ObjectId box) {
    store::FixedCoord left = 0, right = 0, top = 0, bottom = 0;
    api::GetObjectBounds(box, &left, &right, &top, &bottom);
    return static_cast<int>((top + bottom) / 2 / 8192) - 20;
  }
  // Typed into an edit as a person: clicked, its text selected, the keys.
  static void TypeInto(HWND dialog, int id, const std::string& text, bool replace = true) {
    HWND edit = win::GetDlgItem(dialog, id);
    const win::RECT r = harness::ClientRect(edit);
    harness::Click(edit, r.right - 2, r.bottom / 2);
    if (replace) win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(0, 0x7FFF));
    harness::Type(text);
  }
  // The scroll bar's down (or up) arrow clicked.
  static void ClickScrollArrow(HWND dialog, bool down) {
    HWND bar = win::GetDlgItem(dialog, kScroll);
    const win::RECT r = harness::ClientRect(bar);
    harness::Click(bar, r.right / 2, down ? r.bottom - 2 : 2);
  }
  static std::vector<std::string> Rows(HWND dialog, int first) {
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) rows.push_back(harness::ItemText(dialog, first + r));
    return rows;
  }
  static std::vector<std::string> Values(ObjectId box) {
    method::StringList list = idef0::GetCostValues(box);
    std::vector<std::string> out;
    for (int32_t i = 0; i < method::CountStringListItems(list); ++i) {
      char* item = method::GetStringListItem(list, i);
      out.push_back(item);
      store::FreeFarBuffer(item);
    }
    method::FreeStringList(list);
    return out;
  }
  static void SetValues(ObjectId box, const std::vector<std::string>& values) {
    method::StringList list = method::CreateStringList();
    for (const std::string& v : values) method::AppendStringListItem(list, v.c_str());
    idef0::SetCostValues(box, list);
    method::FreeStringList(list);
  }
  static void SetDuration(ObjectId box, double seconds, int32_t unit) {
    idef0::SetActivityDuration(box, idef0::ActivityDuration{seconds, unit});
  }
  static idef0::ActivityDuration Duration(ObjectId box) {
    idef0::ActivityDuration d{};
    idef0::GetActivityDuration(box, &d);
    return d;
  }
  static std::string CentreNames() {
    std::string names;
    idef0::GetCostCentreNames(&names);
    return names;
  }
  // The bytes of every cost item of the box.
  static std::vector<std::vector<uint8_t>> CostItems(ObjectId box) {
    std::vector<std::vector<uint8_t>> items;
    for (store::AttributeTag tag : {idef0::kItemActivityDuration, idef0::kItemCostCentreValues,
                                    idef0::kItemActivityFrequency, idef0::kItemActivityCostFlags}) {
      uint32_t length = 0;
      std::vector<uint8_t> bytes;
      if (store::GetAttributeItemSize(box, tag, &length) && length) {
        bytes.resize(length);
        store::GetAttributeItem(box, tag, bytes.data(), length);
      }
      items.push_back(bytes);
    }
    return items;
  }
  static std::string TextOf(ObjectId object) {
    char text[256] = {};
    int16_t length = 255;
    api::CopyObjectText(object, text, sizeof text, &length);
    return text;
  }

  // The page's one box decomposed from the Activity menu, its child page
  // holding two activity boxes; the parent page's window current again.
  ObjectId Decompose(ObjectId box) {
    const win::POINT at = idef0_test::PageToClient(window, kBoxX + 40, kBoxY + 20);
    harness::Click(window, at.x, at.y);
    harness::PumpUntilIdle();
    win::testing::ForgetDoubleClick();
    harness::StepClock(400);
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 162));
    harness::PumpUntilIdle();
    const ObjectId child = api::GetObjectRefineId(box);
    api::ClosePageWindowOf(child);
    api::ShowPage(page);
    harness::PumpUntilIdle();
    window = shell::FindPageWindow(page);
    return child;
  }
  std::vector<ObjectId> ChildBoxes(ObjectId child) {
    std::vector<ObjectId> boxes;
    api::IdList nodes{};
    api::ListPageNodes(child, &nodes);
    for (int16_t i = 0; i < nodes.count; ++i)
      if (method::IsActivityBox(nodes.ids[i])) boxes.push_back(nodes.ids[i]);
    api::FreeIdList(&nodes);
    while (boxes.size() < 2) boxes.push_back(Box(child, 700 + 600 * static_cast<int>(boxes.size()), 600));
    return boxes;
  }

  method::MethodSettings saved_;
  idef0::CostSettings costs_{};
};

// Eight centres: the bar runs 0 to 3; a value typed in the first row is
// still there after scrolling to the end and back, beside one typed in the
// last row; OK stores the eight values in centre order.
TEST_F(CostDialogTest, EightCentresScrollKeepingTypedValues) {
  idef0::SetCostCentreNames("C1\rC2\rC3\rC4\rC5\rC6\rC7\rC8");
  const ObjectId box = Box(page, kBoxX, kBoxY);
  SetValues(box, {"1", "2"});
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    HWND bar = win::GetDlgItem(dialog, kScroll);
    int low = -1, high = -1;
    win::GetScrollRange(bar, win::SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    EXPECT_TRUE(harness::Enabled(bar));
    EXPECT_EQ(Rows(dialog, kFirstName), (std::vector<std::string>{"C1", "C2", "C3", "C4", "C5"}));
    EXPECT_EQ(Rows(dialog, kFirstValue), (std::vector<std::string>{"1", "2", "0", "0", "0"}));
    TypeInto(dialog, kFirstValue, "7");
    EXPECT_EQ(harness::ItemText(dialog, kTotal), "$9.00");
    for (int i = 0; i < 4; ++i) ClickScrollArrow(dialog, true);  // the fourth stays at 3
    EXPECT_EQ(win::GetScrollPos(bar, win::SB_CTL), 3);
    EXPECT_EQ(Rows(dialog, kFirstName), (std::vector<std::string>{"C4", "C5", "C6", "C7", "C8"}));
    EXPECT_EQ(Rows(dialog, kFirstValue), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    TypeInto(dialog, kFirstValue + 4, "1000");
    EXPECT_EQ(harness::ItemText(dialog, kTotal), "$1009.00");
    for (int i = 0; i < 3; ++i) ClickScrollArrow(dialog, false);
    EXPECT_EQ(Rows(dialog, kFirstValue), (std::vector<std::string>{"7", "2", "0", "0", "0"}));
    harness::Press(dialog, win::IDOK);
  }));
  EXPECT_EQ(Values(box), (std::vector<std::string>{"7", "2", "0", "0", "0", "0", "0", "1000"}));
}

// Three centres: rows 4 and 5 are empty, their edits hidden, the bar
// disabled; the heading names the box.
TEST_F(CostDialogTest, ThreeCentresHideTheLastRows) {
  idef0::SetCostCentreNames("Plan\rBuild\rShip");
  const ObjectId box = Box(page, kBoxX, kBoxY);
  api::SetObjectText(box, "Assemble");
  harness::PumpUntilIdle();
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    EXPECT_EQ(harness::ItemText(dialog, kHeading), ": Assemble");  // a box placed without a number
    EXPECT_EQ(Rows(dialog, kFirstName), (std::vector<std::string>{"Plan", "Build", "Ship", "", ""}));
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(harness::Visible(win::GetDlgItem(dialog, kFirstValue + r)), r < 3) << r;
    EXPECT_EQ(harness::ItemText(dialog, kFirstValue + 3), "");
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dialog, kScroll)));
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dialog, kTotal)));
    harness::Press(dialog, win::IDCANCEL);
  }));
}

// Number fields take digits and one decimal point; anything else beeps and
// is taken out, also when typed inside the number.
TEST_F(CostDialogTest, NumberFieldsRefuseWhatIsNotADigitOrTheFirstPoint) {
  struct Case {
    int edit;
    const char* before;  // already in the edit, the caret after `caret` characters
    int caret;
    const char* typed;
    const char* after;
    size_t beeps;
  } const cases[] = {
      {kFirstValue, "", 0, "12.5", "12.5", 0},
      {kFirstValue, "", 0, "1.2.", "1.2", 1},
      {kFrequency, "", 0, "3x", "3", 1},
      {kDuration, "", 0, "..", ".", 1},
      {kFirstValue, "19", 1, "a", "19", 1},  // the 9 after the caret stays
      {kFirstValue, "1,500", 5, "0", "15000", 1},  // a stored value's comma goes, its digits stay
  };
  Box(page, kBoxX, kBoxY);
  for (const Case& c : cases) {
    win::ClearMessageBoxLog();
    ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [&](HWND dialog) {
      HWND edit = win::GetDlgItem(dialog, c.edit);
      win::SetWindowText(edit, c.before);
      TypeInto(dialog, c.edit, "", true);
      win::SendMessage(edit, win::EM_SETSEL, 0, win::MAKELPARAM(c.caret, c.caret));
      harness::Type(c.typed);
      EXPECT_EQ(harness::Text(edit), c.after) << c.typed;
      EXPECT_EQ(win::MessageBeepLog().size(), c.beeps) << c.typed;
      harness::Press(dialog, win::IDCANCEL);
    }));
  }
}

// 2 typed under Hours reads 120.00000 under Minutes; OK keeps the seconds
// and the unit last picked.
TEST_F(CostDialogTest, DurationFollowsThePickedUnit) {
  idef0::GetCostSettings().timePrecision = 5;
  const ObjectId box = Box(page, kBoxX, kBoxY);
  SetDuration(box, 3 * 3600.0, kHours);
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    HWND units = win::GetDlgItem(dialog, kUnits);
    EXPECT_EQ(harness::ListItems(units), (std::vector<std::string>{"Seconds", "Minutes", "Hours", "Days", "Weeks",
                                                                    "Months", "Years"}));
    EXPECT_EQ(harness::ItemText(dialog, kUnits), "Hours");
    EXPECT_EQ(harness::ItemText(dialog, kDuration), "3.00000");
    TypeInto(dialog, kDuration, "2");
    harness::PickComboItem(dialog, kUnits, kMinutes);
    EXPECT_EQ(harness::ItemText(dialog, kDuration), "120.00000");
    harness::PickComboItem(dialog, kUnits, kDays);
    EXPECT_EQ(harness::ItemText(dialog, kDuration), "0.08333");
    harness::Press(dialog, win::IDOK);
  }));
  EXPECT_DOUBLE_EQ(Duration(box).seconds, 7200.0);
  EXPECT_EQ(Duration(box).unit, kDays);
}

// With the frequency multiplier in use the frequency fields follow the
// frequency typed; without it they are disabled.
TEST_F(CostDialogTest, FrequencyMultipliesTotalAndDuration) {
  idef0::GetCostSettings().timePrecision = 2;
  const ObjectId box = Box(page, kBoxX, kBoxY);
  SetValues(box, {"2.5"});
  SetDuration(box, 7200.0, kHours);
  for (int16_t use : {0, 1}) {
    idef0::GetCostSettings().useFrequency = use;
    ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [&](HWND dialog) {
      EXPECT_EQ(harness::ItemText(dialog, kFrequency), "1.0");
      for (int id : {kFrequencyTotal, kFrequencyDuration}) EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dialog, id)));
      EXPECT_EQ(harness::Enabled(win::GetDlgItem(dialog, 24)), use == 1);
      TypeInto(dialog, kFrequency, "3");
      EXPECT_EQ(harness::ItemText(dialog, kFrequencyTotal), use ? "$7.50" : "");
      EXPECT_EQ(harness::ItemText(dialog, kFrequencyDuration), use ? "6.00" : "");
      harness::Press(dialog, win::IDCANCEL);
    }));
  }
}

// Compute From Decompositions on a decomposed box shows its children's sums
// and disables the box's own figures; cleared, the box's own come back.
// Cancel changes nothing; a box that computes opens with the rows disabled.
TEST_F(CostDialogTest, ComputeFromDecompositionsShowsTheChildrensSums) {
  idef0::SetCostCentreNames("A\rB");
  idef0::GetCostSettings().costPrecision = 2;
  const ObjectId box = Box(page, kBoxX, kBoxY);
  const ObjectId child = Decompose(box);
  ASSERT_TRUE(child);
  const std::vector<ObjectId> kids = ChildBoxes(child);
  SetValues(kids[0], {"10", "5"});
  SetValues(kids[1], {"2.5", "1"});
  SetDuration(kids[0], 3600.0, kHours);
  SetDuration(kids[1], 1800.0, kHours);
  SetValues(box, {"1", "1"});
  SetDuration(box, 60.0, kMinutes);
  idef0::SetComputeFromDecompositions(box, 8);
  const auto before = CostItems(box);
  shell::SetDiagramChanged(0);
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    const auto own = [dialog](bool enabled) {
      for (int id : {kFirstName, kFirstValue, kFirstValue + 1, kDuration, kDurationLabel, kValueAdded})
        EXPECT_EQ(harness::Enabled(win::GetDlgItem(dialog, id)), enabled) << id;
    };
    own(true);
    EXPECT_EQ(harness::Checked(dialog, kFromDecompositions), 0);
    harness::ClickButton(dialog, kFromDecompositions);
    EXPECT_EQ(Rows(dialog, kFirstValue), (std::vector<std::string>{"12.50", "6.00", "", "", ""}));
    EXPECT_EQ(harness::ItemText(dialog, kTotal), "$18.50");
    EXPECT_EQ(harness::ItemText(dialog, kDuration), "90.00000");
    own(false);
    harness::ClickButton(dialog, kFromDecompositions);
    EXPECT_EQ(Rows(dialog, kFirstValue), (std::vector<std::string>{"1", "1", "", "", ""}));
    EXPECT_EQ(harness::ItemText(dialog, kDuration), "1.00000");
    own(true);
    harness::ClickButton(dialog, kFromDecompositions);
    harness::Press(dialog, win::IDCANCEL);
  }));
  EXPECT_EQ(CostItems(box), before);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  // Computing, with eight centres: cleared while scrolled to the end, the
  // box's own two values come back and a value typed in the last row stays
  // with the last centre.
  idef0::SetComputeFromDecompositions(box, 4);
  idef0::SetCostCentreNames("A\rB\rC\rD\rE\rF\rG\rH");
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    EXPECT_EQ(harness::Checked(dialog, kFromDecompositions), 1);
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dialog, kFirstValue)));
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dialog, kValueAdded)));
    for (int i = 0; i < 3; ++i) ClickScrollArrow(dialog, true);
    harness::ClickButton(dialog, kFromDecompositions);
    TypeInto(dialog, kFirstValue + 4, "4");
    harness::Press(dialog, win::IDOK);
  }));
  EXPECT_EQ(Values(box), (std::vector<std::string>{"1", "1", "0", "0", "0", "0", "0", "4"}));
  EXPECT_EQ(idef0::GetComputeFromDecompositions(box), 8);
}

// OK on a child box stores its values, frequency, duration with its unit
// and classes, rolls its parent up and puts the cost label beside it.
TEST_F(CostDialogTest, OkStoresTheBoxAndRollsItsParentUp) {
  idef0::SetCostCentreNames("A\rB");
  idef0::CostSettings& settings = idef0::GetCostSettings();
  settings.costPrecision = 2;
  settings.labelDisplay = 1;
  settings.displayScope = 3;
  settings.rollUpCosts = 1;
  settings.automaticCalculation = 1;
  const ObjectId box = Box(page, kBoxX, kBoxY);
  const ObjectId child = Decompose(box);
  ASSERT_TRUE(child);
  idef0::SetComputeFromDecompositions(box, 4);
  const std::vector<ObjectId> kids = ChildBoxes(child);
  SetValues(kids[1], {"2.5", "1"});
  idef0::SetValueAddedClass(kids[0], 1);
  api::ShowPage(child);
  harness::PumpUntilIdle();
  shell::SetDiagramChanged(0);
  ASSERT_TRUE(PressF7On(CentreH(kids[0]), CentreV(kids[0]), [](HWND dialog) {
    EXPECT_EQ(harness::Checked(dialog, kValueAdded), 1);
    TypeInto(dialog, kFirstValue, "10");
    TypeInto(dialog, kFirstValue + 1, "5");
    TypeInto(dialog, kFrequency, "2");
    harness::PickComboItem(dialog, kUnits, kMinutes);
    TypeInto(dialog, kDuration, "45");
    harness::ClickButton(dialog, kValueAdded);
    harness::ClickButton(dialog, kFromDecompositions);
    harness::Press(dialog, win::IDOK);
  }, child));
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
  EXPECT_EQ(Values(kids[0]), (std::vector<std::string>{"10", "5"}));
  EXPECT_EQ(idef0::GetActivityFrequency(kids[0]), "2");
  EXPECT_DOUBLE_EQ(Duration(kids[0]).seconds, 2700.0);
  EXPECT_EQ(Duration(kids[0]).unit, kMinutes);
  EXPECT_EQ(idef0::GetValueAddedClass(kids[0]), 2);
  EXPECT_EQ(idef0::GetComputeFromDecompositions(kids[0]), 8);
  EXPECT_EQ(Values(box), (std::vector<std::string>{"12.50", "6.00"}));
  const ObjectId label = idef0::FindRegionById(kids[0], idef0::kRegionCostLabel);
  ASSERT_TRUE(label);
  EXPECT_EQ(TextOf(label), "$15.00");
}

// The heading gives the box's number and name.
TEST_F(CostDialogTest, HeadingNamesTheNumberedBox) {
  const std::vector<ObjectId> boxes = idef0_test::ActivityBoxes(page);
  ASSERT_EQ(boxes.size(), 1u);  // the new model's A0
  api::SetObjectText(boxes[0], "Run Plant");
  harness::PumpUntilIdle();
  ASSERT_TRUE(PressF7On(CentreH(boxes[0]), CentreV(boxes[0]), [](HWND dialog) {
    EXPECT_EQ(harness::ItemText(dialog, kHeading), "A0: Run Plant");
    harness::Press(dialog, win::IDCANCEL);
  }));
}

// F7 on what is not an activity box opens nothing.
TEST_F(CostDialogTest, OnlyAnActivityBoxOpensCostInformation) {
  const ObjectId node = engine::testing::AddBoxToPage(page, kBoxX, kBoxY, kBoxW, kBoxH);
  method::SetMethodObjectCode(node, method::kCodeLabelNode);
  harness::PumpUntilIdle();
  EXPECT_FALSE(PressF7On(kBoxX, kBoxY, [](HWND dialog) { harness::Press(dialog, win::IDCANCEL); }));
}

// Activity Centers shows one line per centre and stores what is typed with
// a lone carriage return between names; an empty last line adds no centre;
// Cancel keeps the centres.
TEST_F(CostDialogTest, ActivityCentersEditsTheCentreNames) {
  const auto run = [](const std::function<void(HWND)>& act) {
    bool shown = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(kActivityCenters), [&](HWND dialog) {
      shown = true;
      act(dialog);
    });
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 10105));
    win::ClearDialogAnswers();
    EXPECT_TRUE(shown);
  };
  run([](HWND dialog) {
    EXPECT_EQ(harness::ItemText(dialog, kCentreText), "Primary");
    TypeInto(dialog, kCentreText, "Plan");
    harness::PressKey(win::VK_RETURN);
    harness::Type("Build");
    harness::PressKey(win::VK_RETURN);
    harness::Press(dialog, win::IDOK);
  });
  EXPECT_EQ(CentreNames(), "Plan\rBuild\r");
  EXPECT_EQ(idef0::CountCostCentres(CentreNames()), 2);
  run([](HWND dialog) {
    EXPECT_EQ(harness::ItemText(dialog, kCentreText), "Plan\r\nBuild\r\n");
    TypeInto(dialog, kCentreText, "Gone");
    harness::Press(dialog, win::IDCANCEL);
  });
  EXPECT_EQ(CentreNames(), "Plan\rBuild\r");
  Box(page, kBoxX, kBoxY);
  ASSERT_TRUE(PressF7On(kBoxX, kBoxY, [](HWND dialog) {
    EXPECT_EQ(Rows(dialog, kFirstName), (std::vector<std::string>{"Plan", "Build", "", "", ""}));
    harness::Press(dialog, win::IDCANCEL);
  }));
}

}  // namespace

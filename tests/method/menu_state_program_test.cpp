// The method menus as a person sees them at each state check: which items
// are enabled and how they read for the page, the methodology and the
// selection; and the key commands that switch methodology, bars and port
// spreading.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/regions.h"
#include "engine/selection.h"
#include "engine/text_block.h"
#include "idef0/arrow_labels.h"
#include "method/menu_state.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "method/style_record.h"
#include "shell/bars.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "platform/user/user.h"
#include "store/attribute_items.h"
#include "store/service_entry_points.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

// Showing pages and pressing the switch keys changes program-wide method settings, so the fixture
// keeps a copy of them and of the applied mode and puts both back after each test.
class MenuStateProgramTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    settings_ = method::GetMethodSettings();
    applied_ = method::GetAppliedMethodMode();
  }
  // The getter returns a reference, so the assignment overwrites the live settings. This comes
  // before the base TearDown, while the program of the test is still there.
  void TearDown() override {
    method::GetMethodSettings() = settings_;
    method::SetAppliedMethodMode(applied_);
    MethodProgramTest::TearDown();
  }

  // The page current in its window, its mode applied, as activating it
  // leaves it.
  void Show(ObjectId shown) {
    // ApplyPageMode takes no page, so the page has to be current before it is called.
    engine::MakePageCurrent(shown, 1);
    method::ApplyPageMode();
    harness::PumpUntilIdle();
  }
  // The label decides the methodology: the tests below see "IDEF1X" give methodology 1 and "Text"
  // give Draw. The mode is applied only once the page goes through Show.
  ObjectId NewLabelledPage(const char* label) {
    const ObjectId made = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
    method::SetPageNodeLabel(made, label);
    return made;
  }
  // Takes the page as an argument, so models can be built on several pages before any of them is
  // shown.
  static ObjectId Coded(ObjectId on, int16_t cx, int16_t cy, int32_t code, int16_t w = 100, int16_t h = 60) {
    const ObjectId node = engine::testing::AddBoxToPage(on, cx, cy, w, h);
    method::SetMethodObjectCode(node, code);
    return node;
  }
  // Puts a 4 by 4 part at the centre of the box, on the page that contains it. The centre comes
  // back in fixed-point units while AddBoxToPage wants whole page units, hence the conversion.
  static ObjectId Region(ObjectId box, uint32_t code) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(box, &x, &y);
    const ObjectId part = engine::testing::AddBoxToPage(api::GetContainer(box), store::FixedCoordToInt(x),
                                                        store::FixedCoordToInt(y), 4, 4);
    engine::MakeRegion(part, box);
    api::SetRegionId(part, code);
    return part;
  }
  // The code and the standard look together make the label node. Whether it counts as free,
  // arrowed or attached depends on what the test links to it afterwards.
  static ObjectId Label(ObjectId on, int16_t cx, int16_t cy) {
    const ObjectId label = Coded(on, cx, cy, method::kCodeLabelNode, 40, 12);
    api::SetStandardNodeLook(label);
    return label;
  }
  // An empty list clears the selection through SetCurrentObject, so ReplaceSelection is called
  // only with at least one object.
  static void Select(std::vector<ObjectId> list) {
    if (list.empty())
      engine::SetCurrentObject(0, 0);
    else
      engine::ReplaceSelection(list.data(), static_cast<int16_t>(list.size()));
    harness::PumpUntilIdle();
  }
  // The frame timer's state check, as the program runs it after a change;
  // two rounds, so that one surely ran after everything the change set off.
  static void StateCheck() {
    store::InvalidateMenuState();
    harness::StepClock(300);
    // Marks the state stale again, so that the second round has a check to do even if the first
    // one already ran.
    store::InvalidateMenuState();
    harness::StepClock(300);
  }
  static std::string Text(uint16_t id) { return harness::MenuText(shell::GetFrameMenu(), id); }

  using FixedCoord = store::FixedCoord;
  method::MethodSettings settings_{};
  int16_t applied_ = 0;
};

// One expectation of a table row. The default text lets most rows give just an id and a state, as
// in {10004, 1}. The state is compared with ==, so it has to be exactly 0 or 1 when it is looked
// at.
struct Item {
  uint16_t id;
  int enabled;                  // -1: not looked at
  const char* text = nullptr;  // null: not looked at
};

// One table: the model, what is selected, and what each item shows then.
TEST_F(MenuStateProgramTest, ItemsFollowPageMethodologyAndSelection) {
  method::SetPageNodeLabel(page, "A-0");
  const ObjectId a9 = NewLabelledPage("A-9");
  const ObjectId idef1xPage = NewLabelledPage("IDEF1X");
  const ObjectId textPage = NewLabelledPage("Text");

  const ObjectId box = Coded(page, 200, 200, method::kCodeActivityBox);
  const ObjectId other = Coded(page, 500, 200, method::kCodeActivityBox);
  const ObjectId codeLabel = Region(box, method::kRegionIcomCode);
  const ObjectId arrow = engine::testing::ConnectCentres(page, box, other);
  // A plain node without a method code; the two links set below, to the arrow it owns and the box
  // it stands for, are what make it a port node.
  const ObjectId port = Coded(page, 300, 400, 0, 10, 10);
  api::SetNodeOwnedId(port, arrow);
  api::SetObjectRepId(port, box);
  // Three labels for the attach item: one with nothing linked, one that an arrow ends on, and one
  // with a stored anchor. Only the first and the last enable it, with opposite texts.
  const ObjectId freeLabel = Label(page, 200, 500);
  const ObjectId arrowedLabel = Label(page, 600, 500);
  engine::testing::ConnectCentres(page, other, arrowedLabel);
  const ObjectId attachedLabel = Label(page, 400, 600);
  const ObjectId anchor = Coded(page, 400, 650, 0, 4, 4);
  // The item's value is the anchor's object id itself, copied from the local variable by its size.
  store::SetAttributeItem(attachedLabel, idef0::kItemLabelAnchor, &anchor, sizeof anchor);

  const ObjectId entity = Coded(idef1xPage, 200, 200, method::kCodeEntityBox);
  const ObjectId entityName = Region(entity, method::kRegionEntityName);
  const ObjectId category = Coded(idef1xPage, 400, 200, method::kCodeCategorySymbol, 30, 30);
  const ObjectId marker = Coded(idef1xPage, 600, 200, method::kCodeRelationshipMarker, 30, 12);
  const ObjectId categoryLine = engine::testing::ConnectCentres(idef1xPage, entity, category);
  const int32_t toCategory = 103;
  store::SetAttributeItem(categoryLine, 63513, &toCategory, sizeof toCategory);
  const ObjectId plainEntity = Coded(idef1xPage, 200, 500, method::kCodeEntityBox);

  // A hex escape runs on for as long as hex digits follow. The S after \x08 is not one, so the
  // character ends there; a text starting with A to F or a digit would be swallowed into it. Both
  // strings are locals because the rows keep pointers from c_str(), which have to stay valid
  // through the loop.
  const std::string attach = "Attach &Label\x08Sh F3";
  const std::string detach = "Detach &Label\x08Sh F3";
  // One situation: the page to show, the objects to select on it and the items to look at. Items
  // left out of a row are simply not checked, so a row lists just those its situation bears on.
  struct Case {
    const char* name;
    ObjectId shown;
    std::vector<ObjectId> selected;
    std::vector<Item> items;
  } cases[] = {
      {"A-0, nothing selected", page, {},
       {{10004, 1}, {10001, 1}, {10019, 1}, {10003, 0}, {10700, 0}, {122, 0}, {125, 0}, {10120, 1},
        {10119, 1}, {10121, 1}, {10015, 0}, {10016, 0}, {10101, 0}, {10102, 1}}},
      {"A-9", a9, {}, {{10004, 0}, {10001, 1}}},
      {"an activity box", page, {box},
       {{10003, 1}, {10104, 1}, {10700, 0}, {122, 1}, {125, 1}, {162, 1}, {10101, 1}, {10012, 0}}},
      {"two boxes", page, {box, other},
       {{10700, 1}, {162, 0}, {128, 0}, {122, 1}, {125, 1}, {10012, 0}, {10016, 0}}},
      {"an arrow", page, {arrow},
       {{10015, 1}, {10014, 1}, {10012, 1}, {10013, 1}, {123, 0}, {10003, 0}, {10016, 0}}},
      {"a port node", page, {port}, {{122, 0}, {125, 0}, {10003, 0}}},
      {"an ICOM code label", page, {codeLabel}, {{122, 0}, {125, 0}}},
      {"a free label", page, {freeLabel}, {{10016, 1, attach.c_str()}, {10101, 1}}},
      {"a label with an arrow, not attached", page, {arrowedLabel}, {{10016, 0}}},
      {"an attached label", page, {attachedLabel}, {{10016, 1, detach.c_str()}}},
      {"IDEF1X entity name", idef1xPage, {entityName},
       {{122, 0}, {125, 0}, {128, 0}, {162, 0}, {10201, 1}, {10203, 0}, {10120, 0}, {10119, 1}}},
      {"IDEF1X category symbol", idef1xPage, {category}, {{140, 0}, {10204, 1}, {10203, 0}, {168, 0}}},
      {"IDEF1X marker", idef1xPage, {marker}, {{122, 0}, {125, 0}, {10203, 1}}},
      {"IDEF1X category line", idef1xPage, {categoryLine}, {{122, 0}, {140, 0}, {123, 0}, {10203, 1}}},
      {"IDEF1X plain entity", idef1xPage, {plainEntity}, {{122, 1}, {125, 1}, {140, 1}, {168, 0}}},
      {"Draw (methodology 5)", textPage, {},
       {{10120, 0}, {10119, 0}, {10121, 0}, {10122, 0}, {123, 1}, {10102, 1}}},
  };
  // The order matters: the page is shown before its objects are selected, and the menus are read
  // only after a state check has seen both. The name and item id in the message tell which row
  // failed.
  for (const Case& c : cases) {
    Show(c.shown);
    Select(c.selected);
    StateCheck();
    for (const Item& item : c.items) {
      if (item.enabled >= 0) {
        EXPECT_EQ(shell::IsCommandEnabled(item.id), item.enabled) << c.name << ": " << item.id;
      }
      if (item.text) {
        EXPECT_EQ(Text(item.id), item.text) << c.name << ": " << item.id;
      }
    }
  }
  // These two look at what the last row left behind, so the Text page has to stay at the end of
  // the table.
  EXPECT_EQ(method::GetMethodSettings().Methodology, method::kModeDraw);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kGenericMenuBar);
}

// Without a page the method popups and the model-wide commands are greyed.
TEST_F(MenuStateProgramTest, WithoutAPageThePopupsAndModelCommandsAreGreyed) {
  // Checked first with a page open, so that the 0 expected later is a real change and not a popup
  // that was grey all along.
  StateCheck();
  EXPECT_EQ(shell::IsPopupEnabled(shell::kPopupGlossary), 1);
  Command(103);  // Close
  // An assertion, not an expectation: with a page still open the checks below would say nothing.
  ASSERT_EQ(api::GetCurrentPage(), 0u);
  StateCheck();
  for (uint16_t popup : {shell::kPopupGlossary, shell::kPopupDict, shell::kPopupEdit, shell::kPopupWindow})
    EXPECT_EQ(shell::IsPopupEnabled(popup), 0) << popup;
  for (uint16_t id : {109, 110, 10119, 10120, 10121, 10122, 10762, 10004, 10001})
    EXPECT_EQ(shell::IsCommandEnabled(id), 0) << id;
}

// The methodologies that have no toggle or arrow items (master, Draw and
// anything out of range) give no item, so nothing past the tables is read.
TEST(MenuStateItems, MethodologiesWithoutItemsGiveNone) {
  using method::MethodItem;
  // The lookup needs only an item and a methodology number, so this is a plain TEST without the
  // running program. 0 means there is no such item: methodology 0 has a Lock item, 10303, while
  // methodology 1 has none.
  EXPECT_EQ(method::MethodologyItem(MethodItem::Lock, 0), 10303);
  EXPECT_EQ(method::MethodologyItem(MethodItem::Lock, 1), 0);
  EXPECT_EQ(method::MethodologyItem(MethodItem::AttachLabel, 1), 10212);
  EXPECT_EQ(method::MethodologyItem(MethodItem::Join, 3), 10013);
  // Covers one value below the range, the two methodologies without items, 4 and 5, and one value
  // above.
  for (int32_t methodology : {-1, 4, 5, 6})
    for (MethodItem item : {MethodItem::Lock, MethodItem::Routing, MethodItem::Spread, MethodItem::Branch,
                            MethodItem::Join, MethodItem::AttachLabel})
      EXPECT_EQ(method::MethodologyItem(item, methodology), 0) << methodology;
}

// Ctrl+Shift+D goes to Draw and back to the page's methodology; on a Text
// page there is none to go back to.
TEST_F(MenuStateProgramTest, CtrlShiftDSwitchesBetweenThePagesMethodologyAndDraw) {
  // Control and Shift are passed as flags with the key, so each call is one complete key command.
  const auto press = [] { harness::PressKey('D', harness::kControl | harness::kShift); };
  method::SetPageNodeLabel(page, "A0");
  Show(page);
  ASSERT_EQ(shell::GetCurrentMenuSet(), shell::kIdef0MenuBar);
  press();
  // The mode is kept in option 21 as well as in the settings, and the menu set follows it;
  // checking all three shows that they move together.
  EXPECT_EQ(method::GetOption(21), method::kModeDraw);
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, method::kModeDraw);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kGenericMenuBar);
  press();
  EXPECT_EQ(method::GetOption(21), method::kModeIdef0);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kIdef0MenuBar);
  EXPECT_EQ(std::string(shell::GetBarName(2)), "idef0bar");

  // The master page shows that the way back leads to the page's own mode and is not fixed to
  // IDEF0.
  const ObjectId master = NewLabelledPage("Master");
  Show(master);
  press();
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, method::kModeDraw);
  press();
  EXPECT_EQ(method::GetMethodSettings().CurrentMethodMode, method::kModeMaster);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kMasterMenuBar);

  const ObjectId text = NewLabelledPage("Text");
  Show(text);
  // A Text page is in Draw from the start, so two presses have to end where they began.
  ASSERT_EQ(method::GetOption(21), method::kModeDraw);
  press();
  press();
  EXPECT_EQ(method::GetOption(21), method::kModeDraw);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kGenericMenuBar);
}

// Ctrl+Shift+S twice in IDEF1X gives the IDEF1X spreading back.
TEST_F(MenuStateProgramTest, CtrlShiftSTwiceRestoresTheSpreadSetting) {
  const ObjectId idef1xPage = NewLabelledPage("IDEF1X");
  Show(idef1xPage);
  ASSERT_EQ(method::GetMethodSettings().Methodology, 1);
  // The spreading switch lives in the diagram style as well.
  const int32_t style = method::GetStyleAttribute(124);
  // A probe: the opposite value is written and read back. If it did not take, there is no record
  // to hold the switch and the test is skipped; otherwise the first value is put back before the
  // key is pressed.
  method::SetStyleAttribute(124, style ? 0 : 1);
  if (method::GetStyleAttribute(124) == style) GTEST_SKIP() << "needs the diagram style record";
  method::SetStyleAttribute(124, style);
  harness::PressKey('S', harness::kControl | harness::kShift);
  // Both places have to flip together. If style was 1, option 18 and the attribute are both 0
  // after the first press; if it was 0, both are nonzero.
  EXPECT_EQ(method::GetOption(18) != 0, style == 0);
  EXPECT_EQ(method::GetStyleAttribute(124) != 0, style == 0);
  harness::PressKey('S', harness::kControl | harness::kShift);
  EXPECT_EQ(method::GetOption(18) != 0, style != 0);
  // Compared exactly, not just as on or off, so the second press has to bring back the very value
  // read at the start.
  EXPECT_EQ(method::GetStyleAttribute(124), style);
}

// Ctrl+Shift+B hides both bars and shows them again.
TEST_F(MenuStateProgramTest, CtrlShiftBHidesAndShowsBothBars) {
  // The keys toggle, so the test makes sense only if the bars are shown at the start.
  ASSERT_EQ(method::GetMenuStateSnapshot().BarsShown, 1);
  harness::PressKey('B', harness::kControl | harness::kShift);
  EXPECT_EQ(method::GetMenuStateSnapshot().BarsShown, 0);
  // The windows are asked directly too, since the snapshot is only the program's own record of
  // them.
  EXPECT_FALSE(win::IsWindowVisible(shell::GetControlRibbonWindow()));
  EXPECT_FALSE(win::IsWindowVisible(shell::GetIconBarWindow()));
  harness::PressKey('B', harness::kControl | harness::kShift);
  EXPECT_EQ(method::GetMenuStateSnapshot().BarsShown, 1);
  EXPECT_TRUE(win::IsWindowVisible(shell::GetControlRibbonWindow()));
  EXPECT_TRUE(win::IsWindowVisible(shell::GetIconBarWindow()));
}

// The arrow toggles flip their option each time they come in.
TEST_F(MenuStateProgramTest, TogglesFlipTheirOptionEachTime) {
  method::SetPageNodeLabel(page, "A0");
  Show(page);
  // Pairs a menu command with the option slot it flips.
  struct Case {
    uint16_t command;
    int32_t slot;
  } cases[] = {{10006, 12}, {10007, 13}, {10008, 18}};
  for (const Case& c : cases) {
    // Read afresh for each command and reduced to on or off, so that any nonzero option value
    // counts as on. The second Command proves the way back and leaves the option as it was for the
    // next row.
    const bool before = method::GetOption(c.slot) != 0;
    Command(c.command);
    EXPECT_NE(method::GetOption(c.slot) != 0, before) << c.command;
    Command(c.command);
    EXPECT_EQ(method::GetOption(c.slot) != 0, before) << c.command;
  }
}

}  // namespace

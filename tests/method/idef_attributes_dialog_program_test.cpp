// The IDEF Attributes dialog in the running program: modeless over a
// disabled frame, its panes edit a working copy that only OK applies, and
// what OK applies follows the panes changed, reset or visited.
#include <gtest/gtest.h>

#include "engine/font_table.h"
#include "engine/regions.h"
#include "method/idef_attributes_dialog.h"
#include "method/method_codes.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/style_record.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/user.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

// The visible look of one object, taken before and after the dialog runs. The defaulted ==
// compares every member, so a field added here tightens each comparison in these tests.
struct Look {
  int16_t font = 0, size = 0, style = 0, justification = 0;
  int32_t lineType = 0, fill = 0;
  int16_t thickness = 0;
  store::FixedCoord width = 0, height = 0;
  bool operator==(const Look&) const = default;
};
// Fills the snapshot from three engine getters. height and any only receive values the getters
// hand out; they are not part of Look, so a difference there goes unnoticed.
Look LookOf(ObjectId object) {
  Look l;
  int16_t height = 0, any = 0;
  api::GetObjectTextStyle(object, &l.font, &l.size, &l.style, &l.justification, &height);
  api::GetObjectLineStyle(object, &l.lineType, &l.thickness, &l.fill, &any);
  api::GetObjectSize(object, &l.width, &l.height);
  return l;
}

// Passes null as the value for the whole key range, both ends included. The counter is 16 bits
// wide, so kLastStyleKey has to stay below 65535 for the loop to end.
void ClearStyleKeys() {
  for (uint16_t key = method::kFirstStyleKey; key <= method::kLastStyleKey; ++key)
    shell::StoreSettingString(nullptr, method::kSectionIdefAttributes, key);
}

class IdefAttributesDialogTest : public method_test::MethodProgramTest {
 protected:
  // The stored keys go first, so that a style saved earlier cannot reach the record. The settings
  // are read once before the default fonts are set and again after, which leaves the record as the
  // second read made it.
  void SetUp() override {
    MethodProgramTest::SetUp();
    ClearStyleKeys();
    method::ResetStyleRecord();
    method::ReadStyleSettings();
    method::SetDefaultStyleFonts();
    method::ReadStyleSettings();
  }
  // Allocation faults are lifted first, so that closing the dialog and the later clean-up run with
  // working memory. A dialog may still be open here, after a failed assertion or by design as in
  // the cancel test; it is cancelled so that nothing is applied.
  void TearDown() override {
    win::testing::ClearGlobalAllocFaults();
    if (win::HWND dialog = Dialog()) harness::Press(dialog, win::IDCANCEL);
    harness::PumpUntilIdle();
    ClearStyleKeys();
    method::ResetStyleRecord();
    MethodProgramTest::TearDown();
  }
  static win::HWND Dialog() { return method::GetStyleDialogState().dialog; }
  static win::HWND Pane() { return method::GetStyleDialogState().pane; }
  // Returns the dialog recorded in the shared state after the command, which is 0 when the opening
  // failed; callers therefore assert on it before using a pane.
  static win::HWND Open() {
    Command(10750);
    return Dialog();
  }
  static void Button(int id) {
    harness::ClickButton(Dialog(), id);
    harness::PumpUntilIdle();
  }
  // Goes through Press, where Button goes through ClickButton. Despite the name it also serves for
  // button 3, the reset, after which the dialog is still open and its pane can be read.
  static void Close(int id) {
    harness::Press(Dialog(), id);
    harness::PumpUntilIdle();
  }
  // The full closed state: no dialog or pane recorded, the frame enabled again and the message
  // hook removed. It holds equally after OK, after Cancel and after an opening that failed
  // halfway.
  static void ExpectClosed() {
    EXPECT_EQ(Dialog(), 0);
    EXPECT_EQ(Pane(), 0);
    EXPECT_TRUE(win::IsWindowEnabled(shell::GetFrameWindow()));
    EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
  }

  ObjectId Coded(int16_t cx, int16_t cy, int32_t code, int16_t w, int16_t h) {
    const ObjectId box = AddBox(cx, cy, w, h);
    method::SetMethodObjectCode(box, code);
    return box;
  }
  // The part is an ordinary 4 by 4 box until MakeRegion ties it to its parent. Its centre is given
  // in page units, not relative to the box, so the caller works out where the edge lies.
  ObjectId Port(ObjectId box, int16_t cx, int16_t cy) {
    const ObjectId part = AddBox(cx, cy, 4, 4);
    engine::MakeRegion(part, box);
    api::SetRegionId(part, method::kRegionPort);
    return part;
  }
  ObjectId Label(int16_t cx, int16_t cy, const char* text) {
    const ObjectId node = Coded(cx, cy, method::kCodeLabelNode, 40, 20);
    api::SetStandardNodeLook(node);
    api::SetObjectText(node, text);
    return node;
  }
  ObjectId Arrow(ObjectId from, ObjectId to) {
    const ObjectId arrow = engine::testing::ConnectCentres(page, from, to);
    api::SetConnectorHeads(arrow, 1);
    return arrow;
  }
  // An activity box with an input arrow from a code label into its left
  // port and an output arrow from its right port to another.
  struct Icoms {
    ObjectId box, inLabel, outLabel, input, output;
  };
  Icoms MakeIcoms() {
    Icoms d{};
    d.box = Coded(400, 300, method::kCodeActivityBox, 100, 40);
    api::SetObjectText(d.box, "Make");
    // The box is 100 wide about x = 400, so its edges, and the two ports, are at 350 and 450.
    const ObjectId left = Port(d.box, 350, 300);
    const ObjectId right = Port(d.box, 450, 300);
    d.inLabel = Label(150, 300, "parts");
    d.outLabel = Label(650, 300, "goods");
    d.input = Arrow(d.inLabel, left);
    d.output = Arrow(right, d.outLabel);
    // Lets pending work finish, so that looks recorded by the tests are the settled ones.
    harness::PumpUntilIdle();
    return d;
  }
};

TEST_F(IdefAttributesDialogTest, OkAtOnceWithChangedItemsChangesNoObject) {
  const Icoms d = MakeIcoms();
  const ObjectId objects[] = {d.box, d.inLabel, d.outLabel, d.input, d.output};
  std::vector<Look> before;
  for (ObjectId o : objects) before.push_back(LookOf(o));
  // A copy by value, since OK writes to the record itself.
  const method::StyleRecord current = method::CurrentStyle();

  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(win::IsWindowEnabled(shell::GetFrameWindow()));
  EXPECT_EQ(store::GetFilterLoopMessageHook(), &method::StyleDialogFilter);
  EXPECT_EQ(harness::Checked(dialog, method::kStyleChangedItems), 1);
  EXPECT_EQ(harness::Checked(dialog, method::kStyleActivityButton), 1);
  ASSERT_TRUE(Pane());
  EXPECT_EQ(method::GetStyleDialogState().paneTemplate, method::kActivityPane);
  // Loading a pane marks nothing.
  EXPECT_EQ(method::GetStyleDialogState().copy->groups, 0);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(Pane(), 1027)),
            (std::vector<std::string>{"Right", "Center", "Left"}));
  Close(win::IDOK);
  ExpectClosed();

  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(LookOf(objects[i]), before[i]) << i;
  // Set Future copied the unchanged record back.
  EXPECT_EQ(std::memcmp(&method::CurrentStyle().box, &current.box, sizeof current.box), 0);
  EXPECT_EQ(method::CurrentStyle().arrows.curvature, current.arrows.curvature);
}

TEST_F(IdefAttributesDialogTest, InputCodeFontKeptAcrossPanesRestylesOnlyInputCodeLabels) {
  const int16_t fonts = engine::CurrentFontTable().count;
  if (fonts < 2) GTEST_SKIP() << "needs two faces";
  const Icoms d = MakeIcoms();
  const Look in = LookOf(d.inLabel), out = LookOf(d.outLabel), box = LookOf(d.box);
  const Look input = LookOf(d.input), output = LookOf(d.output);
  // The next face in the table, wrapping at its end: with 2 faces and font 1 this gives (1 + 1) %
  // 2 = 0. With a single face it would be the same font, hence the skip above.
  const int16_t other = static_cast<int16_t>((in.font + 1) % fonts);

  ASSERT_TRUE(Open());
  Button(1001);
  ASSERT_EQ(method::GetStyleDialogState().paneTemplate, method::kIcomPane);
  harness::PickComboItem(Pane(), 1035, other);
  Button(1003);
  EXPECT_EQ(method::GetStyleDialogState().roleBit, method::StyleGroup::Output);
  // The Input change is in the copy while the Output pane is open.
  const method::StyleRecord& copy = *method::GetStyleDialogState().copy;
  EXPECT_EQ(copy.roles[method::kRoleInput].code.font, other);
  // The mask records what was changed: 1 after the font alone was picked, still 0 for the Output
  // role whose pane was merely opened.
  EXPECT_EQ(copy.roles[method::kRoleInput].code.mask, 1);
  EXPECT_EQ(copy.roles[method::kRoleOutput].code.mask, 0);
  Close(win::IDOK);
  ExpectClosed();

  // The label refits its new text; its look is what counts.
  Look wanted = in;
  wanted.font = other;
  const Look now = LookOf(d.inLabel);
  wanted.width = now.width;
  wanted.height = now.height;
  EXPECT_EQ(now, wanted);
  EXPECT_EQ(LookOf(d.outLabel), out);
  EXPECT_EQ(LookOf(d.box), box);
  EXPECT_EQ(LookOf(d.input), input);
  EXPECT_EQ(LookOf(d.output), output);
  EXPECT_EQ(method::CurrentStyle().roles[method::kRoleInput].code.font, other);
}

TEST_F(IdefAttributesDialogTest, ResetOnActivityThenOkAppliesTheBoxSize) {
  const Icoms d = MakeIcoms();
  ASSERT_TRUE(Open());
  // A size that is not a number keeps the stored one.
  harness::SetText(Pane(), 1012, "big");
  // Reset refills the open pane; the objects change only with the OK below.
  Close(3);
  EXPECT_EQ(harness::ItemText(Pane(), 1066), "70");
  EXPECT_EQ(harness::ItemText(Pane(), 1067), "60");
  Close(win::IDOK);
  ExpectClosed();
  const Look box = LookOf(d.box);
  EXPECT_EQ(box.width, store::IntToFixedCoord(70 * 4));  // points are 4 page units
  EXPECT_EQ(box.height, store::IntToFixedCoord(60 * 4));
  EXPECT_EQ(box.size, 12);
  EXPECT_EQ(box.justification, 1);
}

TEST_F(IdefAttributesDialogTest, TypedCurvatureAndSizesAreStoredAndNonNumbersKeepTheField) {
  ASSERT_TRUE(Open());
  const int16_t boxSize = method::GetStyleDialogState().copy->box.boxText.size;
  harness::SetText(Pane(), 1012, "big");
  Button(1005);
  ASSERT_EQ(method::GetStyleDialogState().paneTemplate, method::kArrowPane);
  EXPECT_EQ(method::GetStyleDialogState().copy->box.boxText.size, boxSize);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(Pane(), 1067)),
            (std::vector<std::string>{"0", "4", "8", "10", "15"}));
  // 12 is not among the listed curvatures, so this goes through the typed text and not a list
  // choice.
  harness::SetText(Pane(), 1067, "12");
  Close(win::IDOK);
  ExpectClosed();
  EXPECT_EQ(method::CurrentStyle().arrows.curvature, 12);
  // The option holds the curvature shifted left by 15 bits: 12 becomes 393216.
  EXPECT_EQ(method::GetOption(20), 12 << 15);
  EXPECT_EQ(method::CurrentStyle().box.boxText.size, 12);
}

TEST_F(IdefAttributesDialogTest, CancelDropsTheCopyAndAFailedOpeningLeavesTheFrameUsable) {
  const method::StyleRecord current = method::CurrentStyle();
  ASSERT_TRUE(Open());
  Button(1005);
  harness::SetText(Pane(), 1067, "12");
  Close(win::IDCANCEL);
  ExpectClosed();
  EXPECT_EQ(std::memcmp(&method::CurrentStyle(), &current, sizeof current), 0);

  // The answer is queued before the command, because the message box comes up while the command is
  // still running.
  harness::AnswerMessageBox("Out of Memory", win::IDOK, 1);
  // With a count of 0 the very first allocation fails.
  win::testing::FailGlobalAllocAfter(0);
  Command(10750);
  win::testing::ClearGlobalAllocFaults();
  ExpectClosed();
  // The dialog stays open at the end of the test; TearDown cancels it.
  EXPECT_TRUE(Open());
}

}  // namespace

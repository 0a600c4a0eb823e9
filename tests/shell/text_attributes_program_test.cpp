// Text Attributes and the ribbon's font, size and style controls in the
// running program: one object takes the whole font chosen, several only
// what the person touched, nothing selected only the defaults for new
// text; each change is one Undo step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/attribute_application.h"
#include "engine/font_table.h"
#include "engine/object_utilities.h"
#include "engine/selection_state.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "platform/commdlg/font_dialog.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/text_attribute_controls.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/menu_dialog_answer.h"

namespace {

using engine::TextAttributes;
using store::ObjectId;

// Drives the Text Attributes dialog and the ribbon's text controls against three text boxes, then
// reads the attributes back from the engine. A test first sets the selection, because that decides
// whether a change lands on objects or on the defaults for new text. It then answers the dialog in
// a callback, or sets a combo's row and calls the matching Apply function. Sizes are stored in
// quarter points, 288 to the inch, so 14 points reads back as 56. Undo is called once after a
// change to show that the change was a single step.
constexpr int kCurrent = 640, kFuture = 641, kRight = 652;

class TextAttributesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    a = AddBox(200, 200);
    b = AddBox(400, 200);
    c = AddBox(600, 200);
    for (ObjectId o : {a, b, c}) engine::ReplaceObjectText(o, "Text");
    harness::PumpUntilIdle();
  }
  void RunDialog(std::function<void(win::HWND)> answer) { shell_test::RunMenuDialog(100, 177, std::move(answer)); }
  static TextAttributes Of(ObjectId o) {
    TextAttributes t{};
    engine::GetTextAttributes(o, &t);
    return t;
  }
  // Replaces the selection instead of adding to it, so a test need not clear what an earlier step
  // selected.
  void Select(std::initializer_list<ObjectId> objects) {
    engine::ClearSelection();
    for (ObjectId o : objects) engine::AddToSelection(o);
  }
  // Gives -1 for a missing item, which callers must rule out before using the result as a combo
  // row.
  static int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == item) return static_cast<int>(i);
    return -1;
  }
  // A face of the font table other than the default one.
  static std::string OtherFace() {
    // Index 0 serves unless it is itself the default, when index 1 is taken: a default of 3 gives
    // 0, a default of 0 gives 1. The count check keeps index 1 from being read in a table of one
    // entry.
    const engine::FontTable& t = engine::CurrentFontTable();
    char face[engine::kFontFaceSize] = {};
    engine::GetFontTableFaceName(t.defaultIndex == 0 && t.count > 1 ? 1 : 0, face);
    return face;
  }

  ObjectId a = 0, b = 0, c = 0;
};

TEST_F(TextAttributesProgramTest, OneObjectTakesTheWholeFontInOneUndoStep) {
  Select({a});
  const std::string face = OtherFace();
  // Read before the dialog runs, so the later comparison is with the object's own earlier colour.
  const int16_t colour = Of(a).colour;
  RunDialog([&](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 1);
    EXPECT_EQ(harness::Checked(dlg, kFuture), 0);
    EXPECT_TRUE(harness::Enabled(win::GetDlgItem(dlg, kCurrent)));
    const int at = IndexOf(harness::ListItems(win::GetDlgItem(dlg, win::IDC_FONT_FACE)), face);
    // A fatal failure here returns from the callback only; the test body still goes on to its
    // checks.
    ASSERT_GE(at, 0) << face;
    harness::PickComboItem(dlg, win::IDC_FONT_FACE, at);
    harness::PickComboItem(dlg, win::IDC_FONT_STYLE, 2);  // Bold
    harness::SetText(dlg, win::IDC_FONT_SIZE, "14");
    harness::ClickButton(dlg, kRight);
    harness::Press(dlg, win::IDOK);
  });
  const TextAttributes t = Of(a);
  EXPECT_EQ(t.font, engine::FindFont(face.c_str()));
  // The whole style field is compared, so bold is set and no other style bit came with it.
  EXPECT_EQ(t.setStyle, 1);
  // 14 points at four units to the point.
  EXPECT_EQ(t.pointSize, 56);
  EXPECT_GT(t.lineHeight, 56);
  // Right justification is stored as -1, while the ribbon's functions number it 2.
  EXPECT_EQ(t.justification, -1);
  EXPECT_EQ(t.colour, colour);  // the dialog's colour is not read
  EXPECT_NE(Of(b).pointSize, 56);
  store::Undo();
  // One Undo must take back both the size and the style, which shows that the dialog stored them
  // together.
  EXPECT_NE(Of(a).pointSize, 56);
  EXPECT_EQ(Of(a).setStyle, 0);
}

TEST_F(TextAttributesProgramTest, WithNothingSelectedOnlyNewTextChangesAndCancelKeepsAll) {
  engine::ClearSelection();
  RunDialog([](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 0);
    // With no object to act on, Current is disabled as well as unchecked, and Future is checked in
    // its place.
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dlg, kCurrent)));
    EXPECT_EQ(harness::Checked(dlg, kFuture), 1);
    harness::SetText(dlg, win::IDC_FONT_SIZE, "20");
    harness::Press(dlg, win::IDOK);
  });
  // 20 points are 80 units. The three boxes exist already, so none of them may take the new
  // default.
  EXPECT_EQ(engine::DefaultTextAttributes().pointSize, 80);
  for (ObjectId o : {a, b, c}) EXPECT_NE(Of(o).pointSize, 80) << o;

  Select({a});
  RunDialog([](win::HWND dlg) {
    harness::SetText(dlg, win::IDC_FONT_SIZE, "30");
    harness::Press(dlg, win::IDCANCEL);
  });
  // 120 units would be the 30 points typed before Cancel.
  EXPECT_NE(Of(a).pointSize, 120);
}

TEST_F(TextAttributesProgramTest, SeveralObjectsTakeOnlyWhatWasTouched) {
  // Different sizes and fonts first, from the ribbon.
  win::HWND frame = shell::GetFrameWindow();
  win::HWND sizes = win::CreateWindow("COMBOBOX", "", win::WS_CHILD | win::CBS_DROPDOWN, 0, 0, 40, 200, frame,
                                      static_cast<win::HMENU>(shell::kRibbonSizeCell), shell::GetProgramInstance(), nullptr);
  // The list filled this way has 8 in row 0 and 14 in row 5, the rows picked below.
  shell::FillSizeCombo(sizes, engine::kTextUnchanged, engine::kTextUnchanged);
  Select({a});
  win::SendMessage(sizes, win::CB_SETCURSEL, 0, 0);  // 8
  ASSERT_EQ(shell::ApplyRibbonSize(sizes), 1);
  Select({b});
  win::SendMessage(sizes, win::CB_SETCURSEL, 5, 0);  // 14
  ASSERT_EQ(shell::ApplyRibbonSize(sizes), 1);
  win::DestroyWindow(sizes);
  EXPECT_EQ(Of(a).pointSize, 32);
  EXPECT_EQ(Of(b).pointSize, 56);

  Select({a, b, c});
  RunDialog([](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 1);
    // The sizes differ, so the field starts blank. Left blank, it must change no size when OK is
    // pressed, which the 32 and 56 units checked afterwards confirm.
    EXPECT_EQ(harness::ItemText(dlg, win::IDC_FONT_SIZE), "");
    harness::ClickButton(dlg, win::IDC_FONT_UNDERLINE);
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(Of(a).pointSize, 32);
  EXPECT_EQ(Of(b).pointSize, 56);
  // Exactly 4 means underline alone was added to a style that was 0.
  for (ObjectId o : {a, b, c}) EXPECT_EQ(Of(o).setStyle, 4) << o;
  store::Undo();
  EXPECT_EQ(Of(a).setStyle, 0);
  EXPECT_EQ(Of(b).setStyle, 0);
}

TEST_F(TextAttributesProgramTest, RibbonFontSizeBoldAndJustification) {
  win::HWND frame = shell::GetFrameWindow();
  // FillFontCombo and RefreshFontControlsIn are handed the frame and not a combo, so the two
  // controls are made as its children under the ribbon's cell ids.
  auto combo = [&](int id) {
    return win::CreateWindow("COMBOBOX", "", win::WS_CHILD | win::CBS_DROPDOWN, 0, 0, 80, 200, frame,
                             static_cast<win::HMENU>(id), shell::GetProgramInstance(), nullptr);
  };
  win::HWND fonts = combo(shell::kRibbonFontCell), sizes = combo(shell::kRibbonSizeCell);
  shell::FillFontCombo(frame, 1);
  EXPECT_EQ(win::SendMessage(fonts, win::CB_GETCOUNT, 0, 0), engine::CurrentFontTable().count);
  // Rows follow the font table's order, so a font index doubles as a combo row; the selection by
  // FindFont's result below depends on this.
  EXPECT_EQ(win::SendMessage(fonts, win::CB_GETCURSEL, 0, 0), engine::DefaultTextAttributes().font);

  // A font on one object, a size of 14 points (56 units) on two.
  Select({a});
  const int16_t other = engine::FindFont(OtherFace().c_str());
  win::SendMessage(fonts, win::CB_SETCURSEL, static_cast<win::WPARAM>(other), 0);
  ASSERT_EQ(shell::ApplyRibbonFont(fonts), 1);
  EXPECT_EQ(Of(a).font, other);
  Select({a, b});
  // Searching by text avoids relying on a row number. A start of -1 searches from the top, and a
  // miss gives a negative result that the next check stops on.
  const int fourteen = static_cast<int>(win::SendMessage(sizes, win::CB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1),
                                                         win::PtrToLParam("14")));
  ASSERT_GE(fourteen, 0);
  win::SendMessage(sizes, win::CB_SETCURSEL, static_cast<win::WPARAM>(fourteen), 0);
  ASSERT_EQ(shell::ApplyRibbonSize(sizes), 1);
  EXPECT_EQ(Of(a).pointSize, 56);
  EXPECT_EQ(Of(b).pointSize, 56);
  EXPECT_EQ(Of(a).font, other);  // several: only the size
  // Takes back the size on both objects but not the font given to the first, which was an earlier
  // step.
  store::Undo();
  EXPECT_NE(Of(b).pointSize, 56);
  EXPECT_EQ(Of(a).font, other);
  // The combos follow the selection: no face for several, the one's own.
  shell::RefreshFontControlsIn(frame);
  EXPECT_EQ(win::SendMessage(fonts, win::CB_GETCURSEL, 0, 0), -1);
  Select({a});
  shell::RefreshFontControlsIn(frame);
  EXPECT_EQ(win::SendMessage(fonts, win::CB_GETCURSEL, 0, 0), other);
  // 72 points and 288 units to the inch: 56 units would show as 14.
  EXPECT_EQ(harness::Text(sizes), std::to_string(Of(a).pointSize * 72 / 288));

  // Bold: mixed on two objects, then all bold, then off again; one step each.
  Select({a});
  ASSERT_EQ(shell::ApplyRibbonStyleBit(1, 1), 1);
  int16_t just = 0, bold = 0, italic = 0;
  shell::GetRibbonTextStates(&just, &bold, &italic);
  EXPECT_EQ(bold, 1);
  Select({a, b});
  shell::GetRibbonTextStates(&just, &bold, &italic);
  // -1 reports a mixed state: the first object is bold and the second is not.
  EXPECT_EQ(bold, -1);
  ASSERT_EQ(shell::ApplyRibbonStyleBit(1, 1), 1);
  EXPECT_EQ(Of(a).setStyle & 1, 1);
  EXPECT_EQ(Of(b).setStyle & 1, 1);
  // The first object was bold before the joint change, so Undo must leave it bold and clear only
  // the second.
  store::Undo();
  EXPECT_EQ(Of(a).setStyle & 1, 1);
  EXPECT_EQ(Of(b).setStyle & 1, 0);

  // Right justification on the defaults when nothing is selected.
  engine::ClearSelection();
  ASSERT_EQ(shell::ApplyRibbonJustification(2), 1);
  EXPECT_EQ(engine::DefaultTextAttributes().justification, -1);
  shell::GetRibbonTextStates(&just, &bold, &italic);
  // The default is stored as -1 and comes back as the ribbon's 2, so the conversion is checked
  // both ways.
  EXPECT_EQ(just, 2);
  EXPECT_NE(Of(c).justification, -1);

  // Row -1 clears the combo's selection, leaving no font to apply, and the call reports 0.
  win::SendMessage(fonts, win::CB_SETCURSEL, static_cast<win::WPARAM>(-1), 0);
  EXPECT_EQ(shell::ApplyRibbonFont(fonts), 0);
  for (win::HWND w : {fonts, sizes}) win::DestroyWindow(w);
}

TEST_F(TextAttributesProgramTest, FontSizesOfAScalableFaceAndBeyondTheTable) {
  int16_t sizes[shell::kMaxFontSizes];
  int16_t count = -1;
  const engine::FontTable& t = engine::CurrentFontTable();
  ASSERT_GT(t.count, 0);
  bool sawTrueType = false;
  for (int16_t i = 0; i < t.count; ++i) {
    engine::FontEntry e{};
    engine::GetFontEntry(i, &e);
    if (!(e.flags2 & engine::kFont2TrueType)) continue;
    EXPECT_EQ(shell::ListFontSizes(i, sizes, &count), 18);
    EXPECT_EQ(sizes[0], 6);
    EXPECT_EQ(sizes[17], 72);
    sawTrueType = true;
    break;
  }
  // Without this the loop could find no TrueType face and the size checks would pass unrun.
  EXPECT_TRUE(sawTrueType);
  // The count is the first index past the table, so this and -1 test both ends of the range.
  EXPECT_EQ(shell::ListFontSizes(t.count, sizes, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(shell::ListFontSizes(-1, sizes, &count), 0);
}

}  // namespace

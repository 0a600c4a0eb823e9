// Visual Attributes, the ribbon's line, fill and colour combos and the
// Colors palette in the running program: the selection decides where a
// change goes (none: the defaults only; one object: its own attributes;
// several: only what was chosen), each change is one Undo step, and the
// palette's first and last entries never change.
#include <gtest/gtest.h>

#include <functional>

#include "engine/attribute_application.h"
#include "engine/attribute_defaults.h"
#include "engine/drawing_resources.h"
#include "engine/selection_state.h"
#include "platform/commdlg/color_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "shell/visual_attribute_dialog.h"
#include "shell/visual_attribute_lists.h"
#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/menu_dialog_answer.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// Tests first convert between list positions and attribute records and draw single items, with no
// page involved. The rest run the program with three boxes on a page: a test sets the selection,
// picks items by their position in a dialog or ribbon combo, and then reads the boxes' stored
// fields and the default attributes to see where the change went. Undo is called once after a
// change to show that all of it formed a single step. In a record of changes, -1 in a field, or FF
// in a colour byte, means that the attribute is left alone.
constexpr int kLineStyle = 1136, kLineColor = 1137, kFillStyle = 1138, kFillColor = 1139;
constexpr int kTextColor = 1140, kComboLogic = 1141, kCurrent = 1040, kFuture = 1041;
constexpr int16_t kHatchIndex = 2;  // fill 110, horizontal hatch
constexpr int16_t kThreePoints = 8;

TEST(VisualAttributeLists, EntriesAndRecordsConvertBothWays) {
  struct Case {
    int32_t lineType;
    store::FixedCoord thickness;
    int16_t index;
  } cases[] = {
      {1, 0x4000, 1},                          // the thinnest solid line
      {1, store::IntToFixedCoord(12), 8},      // 3 points
      {103, 0x4000, 2},                        // dashed
      {102, store::IntToFixedCoord(40), 3},    // a dotted line is always thin
      {0, 0x4000, 0},                          // no line
      {1, store::IntToFixedCoord(20), 0},      // 5 points: no entry, shown as "None"
      {-1, -1, -1},                            // unchanged
  };
  for (const Case& c : cases) {
    store::VisualAttributes r{};
    r.lineType = c.lineType;
    r.thickness = c.thickness;
    EXPECT_EQ(shell::LineStyleIndex(r), c.index) << c.lineType << " " << c.thickness;
  }
  int32_t type = 0;
  store::FixedCoord thickness = 0;
  // The way back returns 1 and fills both outputs, or returns 0 for a position outside the list.
  ASSERT_EQ(shell::LineStyleFromIndex(kThreePoints, &type, &thickness), 1);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(thickness, store::IntToFixedCoord(12));
  ASSERT_EQ(shell::LineStyleFromIndex(1, &type, &thickness), 1);
  EXPECT_EQ(thickness, 0x4000);
  ASSERT_EQ(shell::LineStyleFromIndex(5, &type, &thickness), 1);
  EXPECT_EQ(type, 105);
  // The list has 14 entries, 0 to 13, so 14 is the first position past its end.
  EXPECT_EQ(shell::LineStyleFromIndex(14, &type, &thickness), 0);
  EXPECT_EQ(shell::LineStyleFromIndex(-1, &type, &thickness), 0);

  store::VisualAttributes r{};
  // Filling the record with -1 marks everything as unchanged, which has to come out as no
  // selection and not as the first entry.
  engine::InitVisualAttributeChanges(&r, -1);
  EXPECT_EQ(shell::FillStyleIndex(r), -1);
  // The round trip over all 38 entries also proves that no two entries share a fill value, as one
  // of them would then come back with the wrong position.
  for (int16_t i = 0; i < shell::kFillStyleCount; ++i) {
    r.fill = static_cast<uint16_t>(shell::FillStyleFromIndex(i));
    EXPECT_EQ(shell::FillStyleIndex(r), i);
  }
  r.fill = 2;  // not offered
  // An unlisted fill falls back to entry 0, while a position past the end gives -1. The two
  // directions report a miss differently.
  EXPECT_EQ(shell::FillStyleIndex(r), 0);
  EXPECT_EQ(shell::FillStyleFromIndex(38), -1);
}

// The pictures of the items: a fill in its palette colour, a mixed choice
// on the window colour even while focused (its label must show).
TEST(VisualAttributeLists, ItemsDrawTheirSamples) {
  harness::Session session;
  win::HDC screen = win::GetDC(0);
  win::HDC dc = win::CreateCompatibleDC(screen);
  // The bitmap is made from the screen's context because a new memory context holds a one-colour
  // bitmap, and one made to match that could not show palette colours.
  win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 200, 24);
  win::ReleaseDC(0, screen);
  win::HGDIOBJ old = win::SelectObject(dc, bitmap);
  win::DRAWITEMSTRUCT item{};
  item.hDC = dc;
  item.rcItem = win::RECT{0, 0, 80, 16};
  item.itemID = 1;
  item.itemData = 1;  // solid
  shell::DrawFillStyleItem(&item, 9, nullptr);
  // The first point lies in the middle of the 80 by 16 sample and the second on its border, so
  // fill and frame are told apart.
  EXPECT_EQ(win::GetPixel(dc, 40, 8), engine::GetPaletteColor(9));
  EXPECT_EQ(win::GetPixel(dc, 3, 2), win::GetSysColor(win::COLOR_WINDOWTEXT));  // the frame
  // An item number of -1 is how a combo asks for its closed box to be drawn with nothing selected.
  // The larger rectangle covers the whole bitmap, and with it the sample drawn before.
  item.itemID = static_cast<win::UINT>(-1);
  item.rcItem = win::RECT{0, 0, 200, 24};
  item.itemState = win::ODS_SELECTED | win::ODS_FOCUS;
  shell::DrawLineStyleItem(&item, 0, "Group Line");
  EXPECT_EQ(win::GetPixel(dc, 20, 12), win::GetSysColor(win::COLOR_WINDOW));
  // Where the letters fall depends on the font, so the search accepts any pixel in the text colour
  // within the inner area and stops at the first.
  bool inked = false;
  for (int x = 30; x < 170 && !inked; ++x)
    for (int y = 3; y < 21 && !inked; ++y) inked = win::GetPixel(dc, x, y) == win::GetSysColor(win::COLOR_WINDOWTEXT);
  EXPECT_TRUE(inked);
  // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into a
  // context.
  win::SelectObject(dc, old);
  win::DeleteObject(bitmap);
  win::DeleteDC(dc);
}

// Every test starts with the same three boxes, created in the order a, b, c. Most use c or b as
// the box that must stay untouched.
class VisualAttributesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    a = AddBox(200, 200);
    b = AddBox(400, 200);
    c = AddBox(600, 200);
  }
  // Opens the dialog from its menu item and answers it.
  static void RunDialog(int templateId, unsigned command, std::function<void(win::HWND)> answer) {
    // The answer runs while the dialog is open, so the checks inside it see the live controls.
    // Each answer in these tests ends by pressing OK or Cancel, which lets this call return.
    shell_test::RunMenuDialog(templateId, command, std::move(answer));
  }
  void RunVisual(std::function<void(win::HWND)> answer) { RunDialog(617, 176, std::move(answer)); }
  // A result of -1 means that no item is selected, which is how the dialog shows a mixed choice.
  static int Selected(win::HWND dlg, int id) {
    return static_cast<int>(win::SendDlgItemMessage(dlg, id, win::CB_GETCURSEL, 0, 0));
  }
  static int32_t F(ObjectId o, ObjectField f) { return store::GetObjectField(o, f); }
  // One stored number packs four values, counted from the low end: byte 0 goes with the combo
  // logic, byte 1 is the text colour, byte 2 the fill colour and byte 3 the line colour. In
  // 0xFF0FFFFF byte 2 is 15. The cast to unsigned keeps the shift from working on a negative
  // number.
  static uint8_t ColourByte(ObjectId o, int byte) {
    return static_cast<uint8_t>(static_cast<uint32_t>(F(o, ObjectField::Color)) >> (8 * byte));
  }
  // Replaces the selection instead of adding to it, so a test can call it again for its next step.
  void Select(std::initializer_list<ObjectId> objects) {
    engine::ClearSelection();
    for (ObjectId o : objects) engine::AddToSelection(o);
  }

  ObjectId a = 0, b = 0, c = 0;
};

TEST_F(VisualAttributesProgramTest, OneObjectTakesLineAndFillInOneUndoStep) {
  Select({a});
  // Taken before the dialog runs. With one object selected, the box for future objects is off, so
  // this value must be the same afterwards.
  const uint16_t defaultFill = engine::DefaultVisualAttributes().fill;
  RunVisual([](win::HWND dlg) {
    // The opening state comes from the selected box, not from the defaults, and is checked before
    // the first pick can disturb it.
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 1);
    EXPECT_EQ(harness::Checked(dlg, kFuture), 0);
    EXPECT_EQ(Selected(dlg, kLineStyle), 1);  // the box's hairline
    EXPECT_EQ(Selected(dlg, kFillStyle), 0);
    EXPECT_EQ(Selected(dlg, kComboLogic), 0);
    EXPECT_EQ(harness::ListItems(win::GetDlgItem(dlg, kFillStyle)).size(), 38u);
    EXPECT_EQ(harness::ListItems(win::GetDlgItem(dlg, kLineColor)).size(), 16u);
    harness::PickComboItem(dlg, kLineStyle, kThreePoints);
    harness::PickComboItem(dlg, kFillStyle, kHatchIndex);
    harness::PickComboItem(dlg, kFillColor, 4);
    harness::PickComboItem(dlg, kComboLogic, 2);
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(F(a, ObjectField::Thickness), store::IntToFixedCoord(12));
  EXPECT_EQ(F(a, ObjectField::Fill), 110);
  EXPECT_EQ(ColourByte(a, 2), 4);
  // Combo logic is stored as a code and not as its list position: item 2 becomes 10.
  EXPECT_EQ(ColourByte(a, 0), 10);
  EXPECT_EQ(F(b, ObjectField::Fill), 0);
  EXPECT_EQ(engine::DefaultVisualAttributes().fill, defaultFill);
  // Four picks were made in one dialog, and a single Undo has to take them all back.
  store::Undo();
  EXPECT_EQ(F(a, ObjectField::Thickness), 0x4000);
  EXPECT_EQ(F(a, ObjectField::Fill), 0);
  EXPECT_EQ(ColourByte(a, 2), 0);
}

TEST_F(VisualAttributesProgramTest, SeveralObjectsShowGroupAndKeepWhatWasNotChosen) {
  Select({a});
  // Gives the first box a hatch, so that the two boxes differ in fill when they are selected
  // together.
  RunVisual([](win::HWND dlg) {
    harness::PickComboItem(dlg, kFillStyle, kHatchIndex);
    harness::Press(dlg, win::IDOK);
  });
  Select({a, b});
  RunVisual([](win::HWND dlg) {
    // Every combo is empty, even for the line, which is the same on both boxes. An empty combo is
    // what later tells OK to leave that attribute alone.
    for (int id : {kLineStyle, kLineColor, kFillStyle, kFillColor, kTextColor, kComboLogic})
      EXPECT_EQ(Selected(dlg, id), -1) << id;
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 1);
    harness::PickComboItem(dlg, kLineColor, 9);
    harness::Press(dlg, win::IDOK);
  });
  // Each box keeps its own fill, 110 and 0, since only the line colour was picked. The third box
  // was not selected and keeps colour 0.
  EXPECT_EQ(F(a, ObjectField::Fill), 110);
  EXPECT_EQ(F(b, ObjectField::Fill), 0);
  EXPECT_EQ(ColourByte(a, 3), 9);
  EXPECT_EQ(ColourByte(b, 3), 9);
  EXPECT_EQ(ColourByte(c, 3), 0);
  EXPECT_EQ(F(a, ObjectField::Thickness), 0x4000);
  // One step covers both boxes. The hatch belongs to the dialog run before, so it has to survive
  // this Undo.
  store::Undo();
  EXPECT_EQ(ColourByte(a, 3), 0);
  EXPECT_EQ(ColourByte(b, 3), 0);
  EXPECT_EQ(F(a, ObjectField::Fill), 110);
}

TEST_F(VisualAttributesProgramTest, WithNothingSelectedOnlyTheDefaultsChangeAndCancelKeepsAll) {
  engine::ClearSelection();
  // A copy, so that it still holds the old line type after OK has changed the defaults.
  const store::VisualAttributes before = engine::DefaultVisualAttributes();
  RunVisual([](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, kCurrent), 0);
    EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dlg, kCurrent)));
    EXPECT_EQ(harness::Checked(dlg, kFuture), 1);
    harness::PickComboItem(dlg, kFillStyle, 1);  // solid
    harness::PickComboItem(dlg, kTextColor, 12);
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(engine::DefaultVisualAttributes().fill, 1);
  EXPECT_EQ((engine::DefaultVisualAttributes().color >> 8) & 0xFF, 12u);
  EXPECT_EQ(engine::DefaultVisualAttributes().lineType, before.lineType);
  for (ObjectId o : {a, b, c}) EXPECT_EQ(F(o, ObjectField::Fill), 0);
  // Changing the defaults touches no object and leaves nothing to undo.
  EXPECT_EQ(store::CanUndo(), 0);

  // Reset offers the plain look; Cancel takes none of it.
  Select({a});
  RunVisual([](win::HWND dlg) {
    harness::PickComboItem(dlg, kLineStyle, kThreePoints);
    harness::PickComboItem(dlg, kComboLogic, 3);
    // Reset works on the controls alone. The picks made before it are replaced on screen, and the
    // fill picked after it gives Cancel something to discard.
    harness::Press(dlg, 1033);
    EXPECT_EQ(Selected(dlg, kLineStyle), 1);
    EXPECT_EQ(Selected(dlg, kComboLogic), 0);
    EXPECT_EQ(Selected(dlg, kFillStyle), 0);
    harness::PickComboItem(dlg, kFillStyle, 3);
    harness::Press(dlg, win::IDCANCEL);
  });
  EXPECT_EQ(F(a, ObjectField::Fill), 0);
}

TEST_F(VisualAttributesProgramTest, ALineNoEntryMatchesIsKeptUnlessTheLineIsChosen) {
  // The thickness is applied through the engine because the list offers no such line. Everything
  // else in the record is marked unchanged, so the box stays solid.
  store::VisualAttributes change{};
  engine::InitVisualAttributeChanges(&change, -1);
  change.thickness = store::IntToFixedCoord(20);  // 5 points: not in the list
  engine::ApplyVisualAttributes(&a, 1, change);
  Select({a});
  RunVisual([](win::HWND dlg) {
    EXPECT_EQ(Selected(dlg, kLineStyle), 0);  // shown as "None"
    harness::PickComboItem(dlg, kFillColor, 3);
    harness::Press(dlg, win::IDOK);
  });
  // Writing the shown entry back would turn the line into type 0 and make it vanish. OK must
  // therefore leave the line out when only the fill colour was picked.
  EXPECT_EQ(F(a, ObjectField::LineType), 1);
  EXPECT_EQ(F(a, ObjectField::Thickness), store::IntToFixedCoord(20));
  EXPECT_EQ(ColourByte(a, 2), 3);
}

// The ribbon's operations as its combos call them: a combo of each kind
// with the cell's id stands in for the ribbon's own.
TEST_F(VisualAttributesProgramTest, RibbonChoicesChangeTheSelectionOrTheDefaults) {
  win::HWND frame = shell::GetFrameWindow();
  auto combo = [&](int id) {
    // For a child window the menu argument carries the control's id, and the fill and refresh
    // calls below are given only the frame to find these combos by.
    return win::CreateWindow("COMBOBOX", "", win::WS_CHILD | win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED,
                             0, 0, 80, 200, frame, static_cast<win::HMENU>(id), shell::GetProgramInstance(), nullptr);
  };
  win::HWND line = combo(shell::kRibbonLineStyleCell), fill = combo(shell::kRibbonFillCell);
  win::HWND lineColour = combo(shell::kRibbonLineColorCell);
  shell::FillRibbonVisualLists(frame);
  shell::FillRibbonColorLists(frame, 1);
  EXPECT_EQ(win::SendMessage(line, win::CB_GETCOUNT, 0, 0), 14);
  EXPECT_EQ(win::SendMessage(fill, win::CB_GETCOUNT, 0, 0), 38);
  EXPECT_EQ(win::SendMessage(lineColour, win::CB_GETCOUNT, 0, 0), 16);

  // A hatch over fill colour 15 would not show: the colour becomes 0.
  store::VisualAttributes white{};
  // The FF bytes leave the line colour, the text colour and the combo logic as they are, so only
  // the fill colour becomes 15.
  engine::InitVisualAttributeChanges(&white, -1);
  white.color = 0xFF0FFFFFu;  // fill colour 15
  engine::ApplyVisualAttributes(&a, 1, white);
  ASSERT_EQ(ColourByte(a, 2), 15);
  Select({a});
  // Setting the selection by message sends no change notice to the parent, so the operation is
  // called directly afterwards.
  win::SendMessage(fill, win::CB_SETCURSEL, kHatchIndex, 0);
  EXPECT_EQ(shell::ApplyRibbonFill(fill), 1);
  EXPECT_EQ(F(a, ObjectField::Fill), 110);
  EXPECT_EQ(ColourByte(a, 2), 0);
  // The colour was changed as a side effect of the hatch, yet it belongs to the same step: one
  // Undo brings back both fill 0 and colour 15.
  store::Undo();
  EXPECT_EQ(F(a, ObjectField::Fill), 0);
  EXPECT_EQ(ColourByte(a, 2), 15);

  // 3 points on two objects, one step; the line colour on both.
  Select({a, b});
  win::SendMessage(line, win::CB_SETCURSEL, kThreePoints, 0);
  EXPECT_EQ(shell::ApplyRibbonLineStyle(line), 1);
  for (ObjectId o : {a, b}) EXPECT_EQ(F(o, ObjectField::Thickness), store::IntToFixedCoord(12)) << o;
  EXPECT_EQ(F(c, ObjectField::Thickness), 0x4000);
  store::Undo();
  for (ObjectId o : {a, b}) EXPECT_EQ(F(o, ObjectField::Thickness), 0x4000) << o;
  win::SendMessage(lineColour, win::CB_SETCURSEL, 5, 0);
  EXPECT_EQ(shell::ApplyRibbonColor(lineColour, shell::kRibbonLineColorCell), 1);
  EXPECT_EQ(ColourByte(a, 3), 5);
  EXPECT_EQ(ColourByte(b, 3), 5);

  // The combos follow the selection: one object's own, several none.
  Select({a});
  // The line colour shows the 5 applied above, while the line style is back at the hairline
  // because its change was undone.
  shell::RefreshVisualControlsIn(frame, 0);
  EXPECT_EQ(win::SendMessage(lineColour, win::CB_GETCURSEL, 0, 0), 5);
  EXPECT_EQ(win::SendMessage(line, win::CB_GETCURSEL, 0, 0), 1);
  Select({a, c});
  shell::RefreshVisualControlsIn(frame, 1);
  for (win::HWND w : {line, fill, lineColour}) EXPECT_EQ(win::SendMessage(w, win::CB_GETCURSEL, 0, 0), -1);

  // Nothing selected: the defaults; no choice: nothing.
  engine::ClearSelection();
  win::SendMessage(line, win::CB_SETCURSEL, 2, 0);
  EXPECT_EQ(shell::ApplyRibbonLineStyle(line), 1);
  // Item 2 is the dashed line, type 103. It lands in the defaults, and the box that was selected
  // earlier keeps its solid line.
  EXPECT_EQ(engine::DefaultVisualAttributes().lineType, 103);
  EXPECT_EQ(F(a, ObjectField::LineType), 1);
  // Clears the selection, and the operation must then return 0, the sign that it changed nothing.
  win::SendMessage(line, win::CB_SETCURSEL, static_cast<win::WPARAM>(-1), 0);
  EXPECT_EQ(shell::ApplyRibbonLineStyle(line), 0);
  for (win::HWND w : {line, fill, lineColour}) win::DestroyWindow(w);
}

TEST_F(VisualAttributesProgramTest, ColorsTakesBackOnlyTheUsersEntries) {
  // This points at the palette in use, so the checks below see changes directly. The first and
  // last entries are copied out beforehand to compare with.
  uint32_t* palette = shell::GetDocumentPalette();
  const uint32_t first = palette[0], last = palette[15];
  RunDialog(672, 244, [](win::HWND dlg) {
    EXPECT_EQ(harness::ListItems(win::GetDlgItem(dlg, win::IDC_COLOR_CUSTOM)).size(), 16u);
    EXPECT_TRUE(harness::Enabled(win::GetDlgItem(dlg, win::IDC_COLOR_RED)));  // the editor is open
    // Both fixed entries are tried along with an ordinary one. The dialog's own list accepts edits
    // to all three, and the protection applies when OK takes the colours back.
    for (int entry : {0, 3, 15}) {
      harness::SelectListItem(dlg, win::IDC_COLOR_CUSTOM, entry);
      harness::SetText(dlg, win::IDC_COLOR_RED, "10");
      harness::SetText(dlg, win::IDC_COLOR_GREEN, "20");
      harness::SetText(dlg, win::IDC_COLOR_BLUE, "30");
      harness::Press(dlg, win::IDC_COLOR_ADD);
    }
    harness::Press(dlg, win::IDOK);
  });
  EXPECT_EQ(palette[3], win::RGB(10, 20, 30));
  EXPECT_EQ(palette[0], first);
  EXPECT_EQ(palette[15], last);
  // The default table has no place for the fixed first entry, so palette entry 4 matches default
  // 3. The same shift applies to entry 5 below.
  EXPECT_EQ(palette[4], shell::kDefaultPaletteColors[3]);

  RunDialog(672, 244, [](win::HWND dlg) {
    harness::SelectListItem(dlg, win::IDC_COLOR_CUSTOM, 5);
    harness::SetText(dlg, win::IDC_COLOR_RED, "1");
    // Add changes the dialog's list only, and Cancel then drops it, so entry 5 keeps its default.
    harness::Press(dlg, win::IDC_COLOR_ADD);
    harness::Press(dlg, win::IDCANCEL);
  });
  EXPECT_EQ(palette[5], shell::kDefaultPaletteColors[4]);
}

}  // namespace

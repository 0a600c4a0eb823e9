// Set Node Attributes..., Save Settings... and the Merge Nodes dialog in the
// running program: the node dialog is modeless with the frame disabled, its
// pages keep what was typed while the dialog is open, OK applies every page
// shown in one Undo step (out-of-range values skipped), and the dialog goes
// from its timer with the method layer told; Save Settings writes the
// groups chosen to quorvel.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/merge_nodes.h"
#include "engine/node_attributes_dialog.h"
#include "engine/node_creation.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/frame_window.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

// These buttons choose the dialog's page, and their check state tells which page is showing. The
// controls inside a page reuse ids: 1152 is the width on the Box page and the start angle on the
// Wedge page. Look such a control up in Page(), not in the dialog.
constexpr int kBox = 1056, kRoundedBox = 1057, kEllipse = 1058, kWedge = 1059, kRegularPolygon = 1060;
// Page units are a quarter of this. IntToFixedCoord(160) shows as 40 points, and 40 * 32768 is the
// 0x00140000 that Save Settings writes for RectH.
constexpr int32_t kPoint = 32768;  // one point as a FixedCoord

// The hook is a plain function with no access to the fixture, so the log lives in a static that
// both can reach. It outlasts a test, which is why SetUp clears it.
std::vector<int16_t>& AfterCommands() {
  static std::vector<int16_t> log;
  return log;
}
// Only the command number is kept. An empty log means the command has not ended yet, and the
// number of entries tells how often its end was reported.
int16_t LogAfterCommand(int16_t, int16_t command) {
  AfterCommands().push_back(command);
  return 1;
}

// Base of the Save Settings and Merge Nodes fixtures too, so their tests also run with the logging
// hook installed and the settings reset afterwards.
class NodeAttributesProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    // A fatal failure here makes the test framework skip the test body, so no test runs without a
    // page window.
    ASSERT_TRUE(window);
    AfterCommands().clear();
    store::SetAfterCommandHook(LogAfterCommand);
  }
  void TearDown() override {
    // Tests write straight into the shared settings. Without this reset the next test would not
    // find the defaults it expects, such as 40 points for a box.
    shell::ResetSettingsToDefaults();
    PageProgramTest::TearDown();
  }
  shell::DocumentSettings& Defaults() { return shell::GetDocumentSettings(); }
  int32_t F(ObjectId o, ObjectField f) { return store::GetObjectField(o, f); }

  // Chooses Set Node Attributes... and gives the open dialog and page.
  win::HWND Open() {
    // These checks only record a failure, and the handle is returned even when it is null. A test
    // that goes on to use the dialog's controls at length asserts on the result itself.
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 178));
    harness::PumpUntilIdle();
    win::HWND dialog = win::FindWindow(nullptr, "Node Attributes");
    EXPECT_TRUE(dialog);
    // The window found by its caption must be the one the engine holds, so a dialog left over from
    // an earlier opening would show up here.
    EXPECT_EQ(dialog, engine::GetNodeAttributesDialog());
    return dialog;
  }
  // Gives the page showing at the time of the call. Ask again after clicking a page button,
  // because a handle taken before belongs to the earlier page.
  static win::HWND Page() { return engine::GetNodeAttributesPageWindow(); }
  // Presses OK or Cancel and lets the closing timer run.
  static void Close(win::HWND dialog, int button) {
    harness::Press(dialog, button);
    // The press alone leaves the dialog window and the loop hook in place. Until the clock has
    // moved on, the command has not ended and the menu item cannot open a fresh dialog.
    harness::StepClock(50);
  }
  // WedgeEnd holds the sweep from the start, not an angle of its own. Wedge(10, 200) therefore
  // shows 10 and 210 in the dialog.
  ObjectId Wedge(int16_t start, int16_t sweep) {
    ObjectId w = engine::CreateWedge(page, 0);
    store::SetObjectField(w, ObjectField::WedgeStart, start);
    store::SetObjectField(w, ObjectField::WedgeEnd, sweep);
    return w;
  }
  void Select(std::initializer_list<ObjectId> objects) {
    // The list must hold at least one object, as its first entry is read unchecked. That one
    // becomes the current object, and the others are then added to the selection.
    engine::SetCurrentObject(*objects.begin(), 0);
    for (auto o = objects.begin() + 1; o != objects.end(); ++o) engine::AddToSelection(*o);
    harness::PumpUntilIdle();
  }
};

TEST_F(NodeAttributesProgramTest, OpensModelessWithTheFrameDisabledAndCancelTellsTheMethodLayerOnTheTimer) {
  win::HWND frame = shell::GetFrameWindow();
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(win::IsWindowEnabled(frame));
  EXPECT_TRUE(harness::Visible(dialog));
  // The dialog is modeless, so its keys reach it through this hook in the program's own message
  // loop. The hook must be set for as long as the dialog is open.
  EXPECT_NE(store::GetFilterLoopMessageHook(), nullptr);
  // Nothing selected: the Box page, the defaults in points, only Future.
  EXPECT_EQ(harness::Checked(dialog, kBox), 1);
  win::HWND boxPage = Page();
  ASSERT_TRUE(boxPage);
  EXPECT_EQ(win::GetParent(boxPage), dialog);
  EXPECT_EQ(harness::ItemText(boxPage, 1152), "40");
  EXPECT_EQ(harness::ItemText(boxPage, 1153), "40");
  // On this page 1040 applies the values to the selection and 1041 stores them for new nodes. With
  // no selection the first has nothing to act on and is disabled.
  EXPECT_FALSE(harness::Enabled(win::GetDlgItem(boxPage, 1040)));
  EXPECT_EQ(harness::Checked(boxPage, 1041), 1);
  // The router leaves the command's end to the dialog.
  EXPECT_TRUE(AfterCommands().empty());

  // Esc in the page answers for the dialog; the frame comes back at once,
  // the dialog and the method layer's notice with the timer.
  win::SetFocus(win::GetDlgItem(boxPage, 1152));
  harness::Type("77");
  harness::PressKey(win::VK_ESCAPE);
  EXPECT_TRUE(win::IsWindowEnabled(frame));
  EXPECT_TRUE(AfterCommands().empty());
  harness::StepClock(50);
  EXPECT_FALSE(win::IsWindow(dialog));
  EXPECT_EQ(engine::GetNodeAttributesDialog(), 0);
  EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
  EXPECT_EQ(AfterCommands(), std::vector<int16_t>{178});
  EXPECT_EQ(Defaults().RectW, 40 * kPoint);  // Cancel keeps the typed width out
  // Open again and cancel with the button: told once more.
  Close(Open(), win::IDCANCEL);
  EXPECT_EQ(AfterCommands(), (std::vector<int16_t>{178, 178}));
}

TEST_F(NodeAttributesProgramTest, TheProgramEndingWithTheDialogOpenLeavesNothingHoldingTheLoop) {
  ASSERT_TRUE(Open());
  EndTextMode();
  // The dialog gets no OK or Cancel, and the test never steps the clock. Clearing the handle and
  // the hook must come from the destruction of the windows.
  win::DestroyWindow(shell::GetFrameWindow());
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetNodeAttributesDialog(), 0);
  EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
}

// Takes no message. The test compares its address to see that the hook of another dialog is left
// alone.
int16_t OtherDialogFilter(void*) { return 0; }

TEST_F(NodeAttributesProgramTest, WhenAnotherModelessDialogHoldsTheLoopNothingOpensAndTheCommandEnds) {
  store::SetFilterLoopMessageHook(OtherDialogFilter);
  // Open() is not used here, since it expects a dialog to appear.
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 178));
  harness::PumpUntilIdle();
  EXPECT_EQ(engine::GetNodeAttributesDialog(), 0);
  EXPECT_EQ(win::FindWindow(nullptr, "Node Attributes"), 0);
  EXPECT_TRUE(win::IsWindowEnabled(shell::GetFrameWindow()));
  EXPECT_EQ(store::GetFilterLoopMessageHook(), &OtherDialogFilter);
  // With no dialog to report the end later, the command must be reported as ended at once, and
  // exactly once.
  EXPECT_EQ(AfterCommands(), std::vector<int16_t>{178});
  // No dialog opened that would clear the hook on closing, so the test takes its own filter out
  // again. Left in place, it would keep the node dialog from opening.
  store::SetFilterLoopMessageHook(nullptr);
}

TEST_F(NodeAttributesProgramTest, TheFirstPageFollowsTheCurrentObjectsShape) {
  // Shape 6 has no button among the five and falls back to the Box page.
  const struct { int16_t shape; int button; } cases[] = {
      {1, kBox}, {2, kEllipse}, {3, kRegularPolygon}, {4, kRoundedBox}, {5, kWedge}, {6, kBox}};
  ObjectId node = AddBox(300, 300);
  for (const auto& c : cases) {
    // The same node is given each shape in turn, so the shape is the only thing that can change
    // which page comes up.
    store::SetObjectField(node, ObjectField::Shape, c.shape);
    Select({node});
    win::HWND dialog = Open();
    EXPECT_EQ(harness::Checked(dialog, c.button), 1) << c.shape;
    Close(dialog, win::IDCANCEL);
  }
}

TEST_F(NodeAttributesProgramTest, SizesShowInPointsWithHalvesRoundedUp) {
  // Four units make a point. 161 is 40.25 and shows 40, 162 is 40.5 and goes up to 41, and 163 is
  // 40.75 and also shows 41.
  const struct { int16_t units; const char* shown; } cases[] = {
      {160, "40"}, {161, "40"}, {162, "41"}, {163, "41"}, {8, "2"}};
  for (const auto& c : cases) {
    // Set before the dialog opens, because the page keeps its own values once it has been shown.
    Defaults().EllipH = store::IntToFixedCoord(c.units);
    win::HWND dialog = Open();
    harness::ClickButton(dialog, kEllipse);
    EXPECT_EQ(harness::ItemText(Page(), 1153), c.shown) << c.units;
    Close(dialog, win::IDCANCEL);
  }
}

TEST_F(NodeAttributesProgramTest, ABoxWidthOfOnePointIsIgnoredAndFiftyIsStoredForNewBoxes) {
  // Cleared first, so that the 1 read after OK can only come from storing the new height.
  shell::SetDiagramChanged(0);
  win::HWND dialog = Open();
  harness::SetText(Page(), 1152, "1");
  harness::SetText(Page(), 1153, "50");
  Close(dialog, win::IDOK);
  // Each field is judged on its own: the refused width of 1 does not stop the height of 50 from
  // being stored.
  EXPECT_EQ(Defaults().RectW, 40 * kPoint);
  EXPECT_EQ(Defaults().RectH, 50 * kPoint);
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
  EXPECT_EQ(AfterCommands(), std::vector<int16_t>{178});
  // New boxes take the stored size.
  ObjectId box = engine::CreateBox(page, 0);
  EXPECT_EQ(F(box, ObjectField::Height), 50 * kPoint);
  EXPECT_EQ(F(box, ObjectField::Width), 40 * kPoint);
}

TEST_F(NodeAttributesProgramTest, PagesKeepTheirValuesAcrossSwitchesAndOkAppliesEveryPageShown) {
  win::HWND dialog = Open();
  harness::SetText(Page(), 1152, "60");
  harness::ClickButton(dialog, kEllipse);
  EXPECT_EQ(harness::ItemText(Page(), 1152), "40");
  harness::SetText(Page(), 1153, "1000");  // past 999: skipped
  harness::SetText(Page(), 1152, "wide");  // not a number: not taken
  harness::ClickButton(dialog, kRegularPolygon);
  win::HWND polygon = Page();
  EXPECT_EQ(harness::ItemText(polygon, 1136), "3");
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(polygon, 1136)),
            (std::vector<std::string>{"3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(harness::Checked(polygon, 1040), 1);  // RegPolyVertex 0
  // This page has one control more. 1040 is the vertex box here, which moves the selection choice
  // to 1041 and the one for new nodes to 1042.
  EXPECT_FALSE(harness::Enabled(win::GetDlgItem(polygon, 1041)));
  EXPECT_EQ(harness::Checked(polygon, 1042), 1);
  // 12 is not in the list, which ends at 8. The field also takes typed numbers, and those count as
  // long as they lie in the accepted range.
  harness::SetText(polygon, 1136, "12");
  // The click clears a checked box. The box is the reverse of the setting: checked stands for
  // RegPolyVertex 0, cleared for 1.
  harness::ClickButton(polygon, 1040);
  harness::ClickButton(dialog, kBox);
  EXPECT_EQ(harness::ItemText(Page(), 1152), "60");  // kept from before
  // OK is pressed with the Box page in front, yet the polygon's 12 sides and its vertex setting
  // must be stored as well.
  Close(dialog, win::IDOK);
  EXPECT_EQ(Defaults().RectW, 60 * kPoint);
  EXPECT_EQ(Defaults().EllipW, 40 * kPoint);
  EXPECT_EQ(Defaults().EllipH, 40 * kPoint);
  EXPECT_EQ(Defaults().RegPolySides, 12);
  EXPECT_EQ(Defaults().RegPolyVertex, 1);

  // Sides outside 3 to 60 are skipped; Reset gives 3 with the vertex above.
  dialog = Open();
  harness::ClickButton(dialog, kRegularPolygon);
  EXPECT_EQ(harness::ItemText(Page(), 1136), "12");
  EXPECT_EQ(harness::Checked(Page(), 1040), 0);
  harness::SetText(Page(), 1136, "61");
  Close(dialog, win::IDOK);
  EXPECT_EQ(Defaults().RegPolySides, 12);
  dialog = Open();
  harness::ClickButton(dialog, kRegularPolygon);
  // Reset changes only what the page shows. The stored 12 becomes 3 with the OK that follows.
  harness::Press(Page(), 1033);
  EXPECT_EQ(harness::ItemText(Page(), 1136), "3");
  Close(dialog, win::IDOK);
  EXPECT_EQ(Defaults().RegPolySides, 3);
  EXPECT_EQ(Defaults().RegPolyVertex, 0);
}

TEST_F(NodeAttributesProgramTest, WithTwoNodesSelectedTheRoundedBoxPageShowsGroupAndSetsEveryRoundedBox) {
  ObjectId r1 = engine::CreateRoundedBox(page, 0);
  ObjectId r2 = engine::CreateRoundedBox(page, 0);
  ObjectId kept = engine::CreateRoundedBox(page, 0);
  // An object with 0x40000 in its flags is passed over by OK, even when it is selected and has the
  // right shape. The bit is added to the others so that nothing else about the box changes.
  store::SetObjectField(kept, ObjectField::Flags, F(kept, ObjectField::Flags) | 0x40000);
  ObjectId box = engine::CreateBox(page, 0);
  ObjectId link = engine::testing::ConnectCentres(page, r1, box);
  // Both values are read before the dialog opens, as they are what the later checks and the Undo
  // are compared with.
  const int32_t oval = Defaults().OvalW;
  const int32_t corner = F(r1, ObjectField::CornerWidth);
  // The plain box and the link are there to show that a mixed selection is accepted. r1 comes
  // first and becomes the current object, which brings up the Rounded Box page.
  Select({r1, r2, kept, box, link});
  win::HWND dialog = Open();
  EXPECT_EQ(harness::Checked(dialog, kRoundedBox), 1);
  win::HWND rounded = Page();
  EXPECT_EQ(harness::ItemText(rounded, 1136), "Group");
  EXPECT_EQ(harness::Checked(rounded, 1040), 1);
  EXPECT_TRUE(harness::Enabled(win::GetDlgItem(rounded, 1040)));
  EXPECT_EQ(harness::Checked(rounded, 1041), 0);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(rounded, 1136)),
            (std::vector<std::string>{"5", "10", "20", "30", "50", "75", "100"}));
  harness::SetText(rounded, 1136, "1");  // one point is a curvature
  Close(dialog, win::IDOK);
  // The single number typed goes into both the width and the height of the corner.
  for (ObjectId o : {r1, r2}) {
    EXPECT_EQ(F(o, ObjectField::CornerWidth), kPoint) << o;
    EXPECT_EQ(F(o, ObjectField::CornerHeight), kPoint) << o;
  }
  EXPECT_EQ(F(kept, ObjectField::CornerWidth), corner);
  EXPECT_EQ(Defaults().OvalW, oval);  // Future was off
  // One Undo takes both back.
  store::Undo();
  for (ObjectId o : {r1, r2}) EXPECT_EQ(F(o, ObjectField::CornerWidth), corner) << o;

  // One rounded box: its own curvature, and Reset picks 20.
  Select({r2});
  dialog = Open();
  EXPECT_EQ(harness::ItemText(Page(), 1136), std::to_string(corner / kPoint));
  harness::Press(Page(), 1033);
  // The index counts from zero, so 2 is the third entry of 5, 10, 20.
  EXPECT_EQ(harness::ListSelection(win::GetDlgItem(Page(), 1136)), 2);
  harness::ClickButton(Page(), 1041);  // Future as well
  Close(dialog, win::IDOK);
  EXPECT_EQ(F(r2, ObjectField::CornerWidth), 20 * kPoint);
  EXPECT_EQ(Defaults().OvalW, 20 * kPoint);
}

TEST_F(NodeAttributesProgramTest, AWedgeEndOf361LeavesTheEndWhereItWasWhileTheStartChanges) {
  ObjectId w = Wedge(10, 200);  // ends at 210
  Select({w});
  win::HWND dialog = Open();
  EXPECT_EQ(harness::Checked(dialog, kWedge), 1);
  EXPECT_EQ(harness::ItemText(Page(), 1152), "10");
  EXPECT_EQ(harness::ItemText(Page(), 1153), "210");
  EXPECT_EQ(harness::Checked(Page(), 1040), 1);
  harness::SetText(Page(), 1152, "300");
  harness::SetText(Page(), 1153, "361");
  Close(dialog, win::IDOK);
  EXPECT_EQ(F(w, ObjectField::WedgeStart), 300);
  // The refused 361 keeps the end at 210, but the field stores a sweep. It has to be worked out
  // again from the new start, or the end would move along with it.
  EXPECT_EQ(F(w, ObjectField::WedgeEnd), 270);  // 210 - 300 + 360
  EXPECT_EQ(Defaults().WedgeStart, 0);
  // The same number as the wedge's new sweep by coincidence: this is the untouched default,
  // measured from a start of 0.
  EXPECT_EQ(Defaults().WedgeEnd, 270);

  // Several selected: both fields blank, and only the end given changes.
  ObjectId v = Wedge(90, 90);
  Select({w, v});
  dialog = Open();
  EXPECT_EQ(harness::ItemText(Page(), 1152), "");
  EXPECT_EQ(harness::ItemText(Page(), 1153), "");
  harness::SetText(Page(), 1153, "0");
  harness::ClickButton(Page(), 1041);  // and for new wedges
  Close(dialog, win::IDOK);
  EXPECT_EQ(F(w, ObjectField::WedgeStart), 300);
  // An end of 0 is turned into a sweep for each wedge from its own start: 0 - 300 + 360 gives 60
  // here, and 0 - 90 + 360 gives 270 for the other.
  EXPECT_EQ(F(w, ObjectField::WedgeEnd), 60);
  EXPECT_EQ(F(v, ObjectField::WedgeStart), 90);
  EXPECT_EQ(F(v, ObjectField::WedgeEnd), 270);
  EXPECT_EQ(Defaults().WedgeStart, 0);
  // The default start is 0, so the end of 0 gives a sweep of 0, which is not raised to 360.
  EXPECT_EQ(Defaults().WedgeEnd, 0);
}

// ---- Save Settings ----

class SaveSettingsProgramTest : public NodeAttributesProgramTest {
 protected:
  static std::string IniSection(const std::string& name) {
    // Opened as binary so that the \r\n line ends stay in the text and can be compared exactly.
    std::ifstream in(startup_test::WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const std::string header = "[" + name + "]";
    const size_t start = text.find(header);
    // A section that is not there gives this marker, so it cannot be mistaken for one that is
    // present without keys.
    if (start == std::string::npos) return "<missing>";
    // The section's lines, up to the blank line or the next section.
    size_t end = start;
    // The section begins with a bracket itself, so a bracket ends the search only after the first
    // line. A last line without a line end runs to the end of the text.
    while (end < text.size() && text[end] != '\n' && !(end > start && text[end] == '[')) {
      end = text.find('\n', end);
      end = end == std::string::npos ? text.size() : end + 1;
      // A blank line in this file starts with \r, which the loop condition does not look for, so
      // it is caught here.
      if (end < text.size() && (text[end] == '\r' || text[end] == '\n')) break;
    }
    return text.substr(start, end - start);
  }
  void Save(std::initializer_list<int> boxes, int button = win::IDOK) {
    int shown = 0;
    // The answer is set up before the menu item is chosen, because the dialog runs inside that
    // command. Each id is clicked once, which flips the box from the state it opened in.
    harness::AnswerDialog(win::MAKEINTRESOURCE(677), [&](win::HWND dlg) {
      ++shown;
      EXPECT_EQ(harness::Text(dlg), "Save Settings");
      for (int id : boxes) harness::ClickButton(dlg, id);
      harness::Press(dlg, button);
    }, 1);
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 246));
    harness::PumpUntilIdle();
    EXPECT_EQ(shown, 1);
  }
};

TEST_F(SaveSettingsProgramTest, SaveAllWritesEveryGroupOfTheSectionEvenWithNoOtherBoxSet) {
  // 0x00230000 is 70 points, unlike the default of 40, so the saved line shows that the current
  // setting was written.
  Defaults().RectW = 0x00230000;
  Save({1048});
  // The default text's keys stay where they were; the rest follow in the
  // order the groups are written: node sizes, connectors, lines, text,
  // page, layout, colours (printing writes only its three keys here).
  EXPECT_EQ(IniSection("Document Settings"),
            "[Document Settings]\r\n"
            "PrintPgBorder=0\r\n"
            "CreatePortNodes=1\r\n"
            "CreateCrossConns=0\r\n"
            "MarginLeft=72\r\n"
            "MarginRight=72\r\n"
            "MarginTop=72\r\n"
            "MarginBottom=72\r\n"
            "OvalW=0x00050000\r\n"
            "OvalH=00000000\r\n"
            "RectW=0x00230000\r\n"
            "RectH=0x00140000\r\n"
            "EllipW=0x00140000\r\n"
            "EllipH=0x00140000\r\n"
            "WedgeStart=0\r\n"
            "WedgeEnd=270\r\n"
            "RegPolySides=3\r\n"
            "RegPolyVertex=0\r\n"
            "ConnW=0x00020000\r\n"
            "ConnL=0x00040000\r\n"
            "ConnDst=1\r\n"
            "ConnSrc=0\r\n"
            "ConnClip=3\r\n"
            "ConnStd=1\r\n"  // the standard switch as the connector defaults hold it
            "ConnLock=0\r\n"
            "ConnBridge=0\r\n"
            "ConnOrient=1\r\n"
            "ConnTxtW=128\r\n"
            "ConnTxtH=64\r\n"
            "ConnCurve=00000000\r\n"
            "LineStyle=0x00000001\r\n"
            "LineThick=0x00004000\r\n"
            "LineColor=0\r\n"
            "FillStyle=00000000\r\n"
            "FillColor=0\r\n"
            "FontName=Arial\r\n"
            "FontSize=48\r\n"
            "FontStyle=0\r\n"
            "FontJust=1\r\n"
            "FontColor=0\r\n"
            "PrintFormat=1\r\n"
            "PrintPgStruct=0\r\n"
            "ChartSize=0x00010001\r\n"
            "PageScale=0x00640064\r\n"
            "PageVisBorder=1\r\n"
            "NodesOverlay=1\r\n"
            "ShowMasterPage=1\r\n"
            "Color1=0x00000080\r\n"
            "Color2=0x00008000\r\n"
            "Color3=0x00808000\r\n"
            "Color4=0x00800000\r\n"
            "Color5=0x00800080\r\n"
            "Color6=0x00008080\r\n"
            "Color7=0x00808080\r\n"
            "Color8=0x00c0c0c0\r\n"
            "Color9=0x000000ff\r\n"
            "Color10=0x0000ff00\r\n"
            "Color11=0x00ffff00\r\n"
            "Color12=0x00ff0000\r\n"
            "Color13=0x00ff00ff\r\n"
            "Color14=0x0000ffff\r\n");
}

TEST_F(SaveSettingsProgramTest, OnlyTheChosenGroupsAreWrittenAndCancelWritesNothing) {
  const std::string before = IniSection("Document Settings");
  // Boxes are ticked before Cancel, so the unchanged section shows that the choices were dropped
  // and not that there were none.
  Save({1043, 1045}, win::IDCANCEL);
  EXPECT_EQ(IniSection("Document Settings"), before);
  Defaults().WedgeEnd = 90;
  Save({1043});  // Node Attributes
  const std::string after = IniSection("Document Settings");
  EXPECT_NE(after.find("WedgeEnd=90\r\n"), std::string::npos);
  EXPECT_NE(after.find("RegPolyVertex=0\r\n"), std::string::npos);
  // One key stands for each of several other groups. The check works only while the section starts
  // out without these keys.
  for (const char* absent : {"ConnW=", "LineStyle=", "FontName=", "Color1=", "ChartSize="})
    EXPECT_EQ(after.find(absent), std::string::npos) << absent;
}

// ---- Merge Nodes ----

class MergeNodesDialogTest : public NodeAttributesProgramTest {
 protected:
  void TearDown() override {
    // Stored merge options outlast the dialog, so they are put back to the values the first merge
    // test expects to find.
    engine::SetMergeOptions(1, 1, 1);
    NodeAttributesProgramTest::TearDown();
  }
  int16_t Run(std::function<void(win::HWND)> answer, int16_t* text, int16_t* connectorText) {
    // The answer must be waiting before the call, since MergeNodesDialog returns only when the
    // dialog has been closed.
    harness::AnswerDialog(win::MAKEINTRESOURCE(616), answer, 1);
    return engine::MergeNodesDialog(text, connectorText);
  }
};

TEST_F(MergeNodesDialogTest, CurrentOffAndFutureOnOnlyStoresTheChoices) {
  int16_t text = -1, connectorText = -1, third = 0;
  EXPECT_EQ(engine::GetMergeOptions(&text, &connectorText, &third), 1);
  EXPECT_EQ(text, 1);
  EXPECT_EQ(connectorText, 1);
  // Set to -1 again, a value no check box gives, so that an output the dialog never wrote can be
  // recognised.
  text = connectorText = -1;
  const int16_t proceed = Run([](win::HWND dlg) {
    EXPECT_EQ(harness::Text(dlg), "Merge Nodes");
    EXPECT_EQ(harness::Checked(dlg, 1040), 1);
    EXPECT_EQ(harness::Checked(dlg, 1041), 1);
    EXPECT_EQ(harness::Checked(dlg, 1042), 1);  // Current
    EXPECT_EQ(harness::Checked(dlg, 1043), 0);  // Future
    // Each click flips a box: the text choice and Current go off, Future goes on. 1041 is left
    // alone and must come back as 1.
    harness::ClickButton(dlg, 1040);
    harness::ClickButton(dlg, 1042);
    harness::ClickButton(dlg, 1043);
    harness::Press(dlg, win::IDOK);
  }, &text, &connectorText);
  EXPECT_EQ(proceed, 0);
  EXPECT_EQ(text, -1);  // nothing handed out: no merge
  engine::GetMergeOptions(&text, &connectorText, &third);
  EXPECT_EQ(text, 0);
  EXPECT_EQ(connectorText, 1);
  // The third option keeps its value when the dialog stores the other two.
  EXPECT_EQ(third, 1);
}

TEST_F(MergeNodesDialogTest, CurrentMergesWithTheChoicesWithoutStoringThemAndCancelDoesNotMerge) {
  // Both options are stored as 0, the opposite of what Reset sets, so the boxes show clearly which
  // of the two they follow.
  engine::SetMergeOptions(0, 0, 1);
  int16_t text = -1, connectorText = -1;
  EXPECT_EQ(Run([](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, 1040), 0);  // from the stored options
    harness::Press(dlg, 1033);                  // Reset sets both
    EXPECT_EQ(harness::Checked(dlg, 1040), 1);
    EXPECT_EQ(harness::Checked(dlg, 1041), 1);
    harness::ClickButton(dlg, 1041);
    harness::Press(dlg, win::IDOK);
  }, &text, &connectorText), 1);
  EXPECT_EQ(text, 1);
  // Cleared again after Reset, so the results differ from each other and a swap of the two outputs
  // would be noticed.
  EXPECT_EQ(connectorText, 0);
  int16_t stored = -1, storedConnector = -1;
  engine::GetMergeOptions(&stored, &storedConnector, nullptr);
  EXPECT_EQ(stored, 0);  // Future was off
  EXPECT_EQ(Run([](win::HWND dlg) { harness::Press(dlg, win::IDCANCEL); }, &text, &connectorText), 0);
}

}  // namespace

// The User Settings dialog in the running program: each page's edits take
// effect on OK and only then, Save Settings writes without applying, Cancel
// leaves the running program as it was, and edits outside a page's range
// (or margins that leave no sheet) are ignored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/memory_testing.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/recent_files.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/user_settings.h"
#include "store/hook_table.h"
#include "store/undo.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::ReadFile;
using startup_test::WindowsDirectory;

// Runs the dialog the way a user would: the fixture starts the program, a test opens the dialog
// from its menu command, edits controls on a page, presses a button and steps the clock until the
// closing timer has fired. What OK, Save Settings or Cancel did is then read from the live
// settings, the page window's style bits, the undo state or the ini file. The hook below collects
// the commands that end in g_afterCommands, which shows when the dialog finishes its command and
// how often. A program run serves one whole test, so edits taken by one OK are still in force at
// the next opening.
std::vector<int16_t> g_afterCommands;
// Keeps only the command number and drops the first argument, which is enough to tell that 181
// ended, how many times and at what point.
int16_t RecordAfterCommand(int16_t, int16_t command) {
  g_afterCommands.push_back(command);
  return 1;
}

// Holds the steps the tests share. Window handles are asked for anew through the helpers, since
// the dialog's current page changes as the tests go.
class UserSettingsTest : public ProgramTest {
 protected:
  // The hook goes in last, after the startup and command 101, so neither is recorded. The list is
  // a global that outlives each test, hence the clearing.
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    shell::DispatchCommand(101, 0, 0);
    g_afterCommands.clear();
    store::SetAfterCommandHook(RecordAfterCommand);
  }
  // Memory testing is reset before the base class ends the program, so an allocation fault that a
  // test left armed does not reach the shutdown.
  void TearDown() override {
    win::testing::ResetMemoryTesting();
    ProgramTest::TearDown();
  }
  // Set User Options from the menu; the View page opens with it.
  win::HWND Open() {
    // These are EXPECT checks because ASSERT needs a function returning void. A failed opening is
    // therefore reported, but the test runs on with whatever page handle comes back.
    EXPECT_TRUE(harness::ChooseMenu(Frame(), 181));
    harness::PumpUntilIdle();
    EXPECT_TRUE(shell::GetUserSettingsDialog());
    return shell::GetUserSettingsPage();
  }
  // The index counts from 0 along the row of page buttons: 0 is View, 2 is Grid and 5 presses the
  // first button's id plus 5. The result is 0 when the page could not be made, which the
  // out-of-memory test relies on.
  win::HWND Page(int index) {
    harness::ClickButton(shell::GetUserSettingsDialog(), shell::kUserSettingsFirstPageButton + index);
    harness::PumpUntilIdle();
    return shell::GetUserSettingsPage();
  }
  // A page's own button, then the dialog's closing timer.
  void PressOnPage(int id) {
    harness::Press(shell::GetUserSettingsPage(), id);
    // The dialog goes ten milliseconds after the close, so a step of 20 takes it past its timer.
    // Only then is the dialog handle 0 and the command recorded.
    harness::StepClock(20);
  }
  win::HWND PageWindow() { return shell::GetActivePageWindow(); }
  win::DWORD PageStyle() { return static_cast<win::DWORD>(win::GetWindowLong(PageWindow(), win::GWL_STYLE)); }
};

// Each row is one opening, one edit and one OK. The rows build on one another, because nothing
// puts the settings back between them: the row with impossible margins expects the 288 that the
// row before it stored.
TEST_F(UserSettingsTest, EachPagesEditTakesEffectOnOk) {
  // Three files are needed so that the later limit of 2 visibly shortens the list.
  shell::AddRecentFile("C:\\A.QVD");
  shell::AddRecentFile("C:\\B.QVD");
  shell::AddRecentFile("C:\\C.QVD");
  struct Case {
    const char* name;
    int page;
    std::function<void(win::HWND)> edit;
    std::function<void()> check;
  };
  // These are references, so the checks read what is in force after OK and not a copy from before
  // the loop.
  const shell::UserSettings& u = shell::GetUserSettings();
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  const Case cases[] = {
      {"page breaks off", 0, [](win::HWND p) { harness::ClickButton(p, shell::kViewPageBreaks); },
       [&] {
         EXPECT_EQ(u.ShowPageBreaks, 0);
         EXPECT_EQ(PageStyle() & shell::kPageStylePageBreaks, 0u);
       }},
      {"outline", 0, [](win::HWND p) { harness::ClickButton(p, shell::kViewOutline); },
       [&] { EXPECT_EQ(u.PageStructureOutline, 1); }},
      {"two recent files", 0, [](win::HWND p) { harness::SetText(p, shell::kViewMaxItems, "2"); },
       [&] {
         EXPECT_EQ(u.MaxItems, 2);
         EXPECT_EQ(shell::GetRecentFileCount(), 2);
       }},
      {"recent files off", 0, [](win::HWND p) { harness::ClickButton(p, shell::kViewRecentFiles); },
       [&] {
         EXPECT_EQ(u.ShowList, 0);
         EXPECT_EQ(shell::GetRecentFileCount(), 0);
       }},
      {"window scroll bars off", 1, [](win::HWND p) { harness::ClickButton(p, shell::kScrollWindowBars); },
       [&] {
         EXPECT_EQ(u.ScrollBars, 0);
         EXPECT_EQ(shell::IsScrollBarShown(PageWindow(), 0), 0);
         EXPECT_EQ(shell::IsScrollBarShown(PageWindow(), 1), 0);
       }},
      {"scroll rate a page up", 1,
       [](win::HWND p) {
         // A scroll bar reports to its parent, so the message goes to the page. The bar's handle
         // travels in the high word of the last argument and the position, unused for a page step,
         // is 0 in the low word.
         win::HWND bar = win::GetDlgItem(p, shell::kScrollRate);
         win::SendMessage(p, win::WM_HSCROLL, win::SB_PAGEDOWN, win::MAKELONG(0, static_cast<win::WORD>(bar)));
       },
       [&] { EXPECT_EQ(u.ScrollRate, 20); }},
      {"grid shown and 20 points", 2,
       [](win::HWND p) {
         harness::ClickButton(p, shell::kGridShow);
         harness::SetText(p, shell::kGridSize, "20");
         harness::SetText(p, shell::kGridThreshold, "301");  // out of range: kept
       },
       [&] {
         // A refused field does not hold back the rest of its page: the grid and the size of 20
         // are taken while the threshold stays at its default.
         EXPECT_EQ(u.ShowGrid, 1);
         EXPECT_NE(PageStyle() & shell::kPageStyleGrid, 0u);
         EXPECT_EQ(d.GridSize, 20);
         EXPECT_EQ(u.GridMinPelThreshold, shell::DefaultUserSettings().GridMinPelThreshold);
       }},
      {"seven undo levels", 3, [](win::HWND p) { harness::PickComboItem(p, shell::kUndoLevels, 6); },
       [&] {
         // The list starts at one level, so item 6 means 7. The locals start at values the checks
         // would reject, so the test fails if GetUndoState leaves them alone, and asking the store
         // shows that the setting went beyond the record.
         int16_t on = 0, redo = 0;
         int32_t levels = 0;
         store::GetUndoState(&on, &levels, &redo);
         EXPECT_EQ(u.UndoLevels, 7);
         EXPECT_EQ(on, 1);
         EXPECT_EQ(levels, 7);
       }},
      {"undo off", 3, [](win::HWND p) { harness::ClickButton(p, shell::kUndoOn); },
       [&] {
         // Here the flag starts at 1, the opposite of what is expected, for the same reason.
         int16_t on = 1, redo = 0;
         int32_t levels = 0;
         store::GetUndoState(&on, &levels, &redo);
         EXPECT_EQ(u.Undo, 0);
         EXPECT_EQ(on, 0);
       }},
      {"port nodes and an inch on the left", 4,
       [](win::HWND p) {
         harness::ClickButton(p, shell::kFilePortNodes);
         harness::SetText(p, shell::kFileMarginLeft, "1");
         harness::SetText(p, shell::kFileMarginTop, "0.25\"");
       },
       [&] {
         EXPECT_EQ(d.CreatePortNodes, 1);
         EXPECT_EQ(d.CreateCrossConns, 1);
         // The loop clears this flag before every row, so a 1 here comes from this row's OK.
         EXPECT_EQ(shell::GetDiagramChanged(), 1);
         // Margins are kept at 288 units to the inch: 1 gives 288 and 0.25 gives 72. The printer's
         // page record has to follow in the same units.
         EXPECT_EQ(d.MarginLeft, 288);
         EXPECT_EQ(d.MarginTop, 72);
         ASSERT_TRUE(shell::GetPrinterPageRecord());
         EXPECT_EQ(shell::GetPrinterPageRecord()->leftMargin, 288);
         EXPECT_EQ(shell::GetPrinterPageRecord()->topMargin, 72);
       }},
      {"margins that leave no sheet", 4,
       [](win::HWND p) {
         // Left and right together ask for 11.5 inches, or 3312 units, so both are refused and not
         // just the later one. The bottom margin fails earlier, since its text is no number.
         harness::SetText(p, shell::kFileMarginLeft, "6");
         harness::SetText(p, shell::kFileMarginRight, "5.5\"");
         harness::SetText(p, shell::kFileMarginBottom, "wide");
       },
       [&] {
         EXPECT_EQ(d.MarginLeft, 288);  // as the case before left it
         EXPECT_EQ(d.MarginRight, 144);
         EXPECT_EQ(d.MarginBottom, 144);
       }},
      {"tabs, spaces and bitmaps", 5,
       [](win::HWND p) {
         harness::ClickButton(p, shell::kImportConvertTabs);
         harness::SetText(p, shell::kImportSpacesPerTab, "6");
         harness::ClickButton(p, shell::kImportRenderBitmaps);
       },
       [&] {
         EXPECT_EQ(u.ConvertTabs, 0);
         EXPECT_EQ(u.SpacesPerTab, 6);
         // The two bitmap fields are checked as a pair, because choosing one way of importing has
         // to leave the other off.
         EXPECT_EQ(u.RenderBitmaps, 1);
         EXPECT_EQ(u.PrinterBitmaps, 0);
       }},
  };
  // The check boxes toggle, so the grid and the port nodes must start at 0 for one click to turn
  // them on. The margins start at 144, half an inch.
  shell::GetUserSettings().ShowGrid = 0;
  shell::DocumentSettings& settings = shell::GetDocumentSettings();
  settings.CreatePortNodes = 0;
  settings.MarginLeft = settings.MarginRight = settings.MarginTop = settings.MarginBottom = 144;
  // The fields above were written directly, past the dialog, so the printer metrics and the page
  // grids have to be brought up to date by hand.
  shell::ComputePrinterPageMetrics();
  shell::RefreshPageGrids();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::SetDiagramChanged(0);
    Open();
    // The View page is already showing after Open, so its rows need no page button.
    win::HWND page = c.page == 0 ? shell::GetUserSettingsPage() : Page(c.page);
    ASSERT_TRUE(page);
    // The dialog acts as modal: the frame is disabled while it is open and enabled again once it
    // has closed.
    EXPECT_FALSE(harness::Enabled(Frame()));
    c.edit(page);
    PressOnPage(win::IDOK);
    EXPECT_EQ(shell::GetUserSettingsDialog(), 0);
    EXPECT_TRUE(harness::Enabled(Frame()));
    c.check();
  }
  // The router leaves the end of the command to the dialog: once per close.
  EXPECT_EQ(g_afterCommands, std::vector<int16_t>(std::size(cases), 181));
}

// The order of the inputs carries the test: 42 is taken first, so 43 and the word that follow must
// both leave 42 standing.
TEST_F(UserSettingsTest, MaxPageWindowsTakes42AndIgnores43) {
  for (const char* typed : {"42", "43", "many"}) {
    SCOPED_TRACE(typed);
    win::HWND view = Open();
    harness::SetText(view, shell::kViewMaxPageWindows, typed);
    PressOnPage(win::IDOK);
    EXPECT_EQ(shell::GetUserSettings().MaxPageWindows, 42);
  }
  // The combo shows the number in force, selected when it is an item.
  shell::GetUserSettings().MaxPageWindows = 12;
  win::HWND view = Open();
  EXPECT_EQ(harness::ItemText(view, shell::kViewMaxPageWindows), "12");
  // The number 12 is the sixth item, index 5. Text and selection are checked apart because the box
  // also accepts typed text.
  EXPECT_EQ(harness::ListSelection(win::GetDlgItem(view, shell::kViewMaxPageWindows)), 5);
  PressOnPage(win::IDCANCEL);
}

TEST_F(UserSettingsTest, SaveSettingsWritesTheEditsAndCancelKeepsTheRunningProgramAsItWas) {
  // This must be a copy, as a reference would change along with the settings and make the
  // comparisons after Cancel empty.
  const shell::UserSettings before = shell::GetUserSettings();
  win::HWND view = Open();
  harness::ClickButton(view, shell::kViewIconBar);
  // Edits on a page reach its record when another page is chosen.
  win::HWND io = Page(5);
  harness::ClickButton(io, shell::kImportRenderBitmaps);
  harness::SetText(io, shell::kImportSpacesPerTab, "8");
  // The View edit was collected when the page changed, but the import page is still showing, so
  // Save has to collect its edits itself.
  harness::ClickButton(shell::GetUserSettingsDialog(), shell::kUserSettingsSaveButton);
  harness::PumpUntilIdle();
  EXPECT_TRUE(shell::GetUserSettingsDialog());  // still open

  const std::string ini = ReadFile(WindowsDirectory() + "/quorvel.ini");
  EXPECT_NE(ini.find("RenderBitmaps=1"), std::string::npos);
  EXPECT_NE(ini.find("PrinterBitmaps=0"), std::string::npos);
  EXPECT_NE(ini.find("SpacesPerTab=8"), std::string::npos);
  // One click inverts the icon bar setting, so the file must hold the opposite of the value in
  // force.
  EXPECT_NE(ini.find("ShowIconBar=" + std::to_string(before.ShowIconBar ? 0 : 1)), std::string::npos);
  // A page not visited is written as in force.
  EXPECT_NE(ini.find("UndoLevels=" + std::to_string(before.UndoLevels)), std::string::npos);

  PressOnPage(win::IDCANCEL);
  EXPECT_EQ(shell::GetUserSettingsDialog(), 0);
  const shell::UserSettings& after = shell::GetUserSettings();
  EXPECT_EQ(after.RenderBitmaps, before.RenderBitmaps);
  EXPECT_EQ(after.SpacesPerTab, before.SpacesPerTab);
  EXPECT_EQ(after.ShowIconBar, before.ShowIconBar);
  // The dialog's message hook must be gone after the close. The single 181 below shows that Save
  // did not count as an end of the command, only Cancel did.
  EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
  EXPECT_EQ(g_afterCommands, std::vector<int16_t>{181});
}

TEST_F(UserSettingsTest, TheDialogGoesOnItsTimerAfterTheClose) {
  Open();
  // PressOnPage would step the clock as well, so the button is pressed directly to look at the
  // state between the close and the timer.
  harness::Press(shell::GetUserSettingsPage(), win::IDCANCEL);
  harness::PumpUntilIdle();
  // The frame is enabled at once; the dialog goes ten milliseconds later.
  EXPECT_TRUE(harness::Enabled(Frame()));
  EXPECT_TRUE(shell::GetUserSettingsDialog());
  EXPECT_TRUE(g_afterCommands.empty());
  harness::StepClock(20);
  EXPECT_EQ(shell::GetUserSettingsDialog(), 0);
  EXPECT_EQ(g_afterCommands, std::vector<int16_t>{181});
}

TEST_F(UserSettingsTest, ResetShowsThePagesDefaultsWithoutTakingThem) {
  // The value in force is 3, which differs from the default of 9, so the text after Reset shows
  // which of the two the page took.
  shell::GetUserSettings().MaxPageWindows = 3;
  win::HWND view = Open();
  harness::Press(view, shell::kUserSettingsResetButton);
  EXPECT_EQ(harness::ItemText(view, shell::kViewMaxPageWindows), "9");
  EXPECT_EQ(harness::ItemText(view, shell::kViewMaxItems), "5");
  EXPECT_EQ(harness::Checked(view, shell::kViewTree), 1);
  win::HWND file = Page(4);
  harness::SetText(file, shell::kFileMarginLeft, "2");
  harness::Press(file, shell::kUserSettingsResetButton);
  EXPECT_EQ(harness::ItemText(file, shell::kFileMarginLeft), "0.50\"");
  EXPECT_EQ(harness::Checked(file, shell::kFileNodesOverlay), 1);
  PressOnPage(win::IDCANCEL);
  EXPECT_EQ(shell::GetUserSettings().MaxPageWindows, 3);
}

TEST_F(UserSettingsTest, APageWhoseRecordCannotBeHadIsSkippedByOkAndSavedAsInForce) {
  const int16_t grid = shell::GetUserSettings().ShowGrid;
  // Memory runs out ever later while the Grid page opens; the first time
  // the page itself is made, its record is what could not be had.
  win::HWND page = 0;
  // Each round lets one more allocation succeed than the last. A round without a page cancels the
  // dialog and starts over; 200 only keeps the search from running on, and the assertion after the
  // loop catches a search that found nothing.
  for (long k = 0; k < 200 && !page; ++k) {
    Open();
    // The fault is armed after Open and cleared straight after the page change, so it counts only
    // the allocations of that change.
    win::testing::FailGlobalAllocAfter(k);
    page = Page(2);
    win::testing::ClearGlobalAllocFaults();
    if (!page) PressOnPage(win::IDCANCEL);
  }
  ASSERT_TRUE(page);
  // The page shows what is in force, and its edits go nowhere.
  EXPECT_EQ(harness::Checked(page, shell::kGridShow), grid);
  // The click flips the box on screen only. Save must still write the old value, and OK must close
  // the dialog without taking the new one.
  harness::ClickButton(page, shell::kGridShow);
  harness::ClickButton(shell::GetUserSettingsDialog(), shell::kUserSettingsSaveButton);
  EXPECT_NE(ReadFile(WindowsDirectory() + "/quorvel.ini").find("ShowGrid=" + std::to_string(grid)),
            std::string::npos);
  PressOnPage(win::IDOK);
  EXPECT_EQ(shell::GetUserSettingsDialog(), 0);
  EXPECT_EQ(shell::GetUserSettings().ShowGrid, grid);
}

TEST_F(UserSettingsTest, ThePagesControlsAreReachedWithTheMouse) {
  Open();
  win::HWND page = Page(2);
  win::HWND box = win::GetDlgItem(page, shell::kGridShow);
  ASSERT_TRUE(box);
  win::RECT r{};
  // Both the rectangle and WindowFromPoint use screen coordinates, so the centre needs no
  // conversion.
  win::GetWindowRect(box, &r);
  const win::POINT centre{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
  // The page lies over the main dialog's empty area, not under it.
  EXPECT_EQ(win::WindowFromPoint(centre), box);
  const int before = harness::Checked(page, shell::kGridShow);
  // The click goes to a place on the screen and not to a window handle, so it reaches the box only
  // if no other window covers it there.
  harness::ClickScreen(centre.x, centre.y);
  EXPECT_NE(harness::Checked(page, shell::kGridShow), before);
  PressOnPage(win::IDCANCEL);
}

// Text is multiplied by 288 units to the inch, so "2." gives 576, and blanks around the number and
// the sign are allowed. A result of -1 means refused: empty text, a negative number, a decimal
// comma, or 200 inches, which would be 57600 units.
TEST_F(UserSettingsTest, MarginsReadAsInchesWithOrWithoutTheInchSign) {
  struct Case {
    const char* text;
    int32_t units;
  } cases[] = {{"1", 288}, {"0.25\"", 72}, {" 0.5 \" ", 144}, {"2.", 576},
               {"", -1},   {"-1", -1},     {"1,5", -1},       {"200", -1}};
  for (const Case& c : cases) EXPECT_EQ(shell::ParseMarginInches(c.text), c.units) << c.text;
  char text[16];
  shell::FormatMarginInches(144, text, sizeof text);
  EXPECT_STREQ(text, "0.50\"");
  // The text is rounded to two decimals: 100 / 288 is 0.347 and shows as 0.35. Reading that back
  // would give about 100.8 units, so the text does not carry every value exactly.
  shell::FormatMarginInches(100, text, sizeof text);
  EXPECT_STREQ(text, "0.35\"");
}

}  // namespace

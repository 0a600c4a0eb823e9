// The method's settings dialogs in the running program: Set Options is
// modeless over a disabled frame, its pages keep what was typed until OK or
// Cancel, and every way out gives the frame back; Set Page Attributes and
// Save Settings apply what the person chose.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "method/grid_box.h"
#include "method/page_attributes_dialogs.h"
#include "method/set_options_dialog.h"
#include "platform/kernel/memory_testing.h"
#include "platform/user/user.h"
#include "shell/method_services.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

// Set Options stays open after its command returns, so tests drive it from outside through Open,
// Category and Close. Dialogs 850 and 851 are answered by a callback that has to be registered
// before the command is sent.
class SettingsDialogsProgramTest : public method_test::MethodProgramTest {
 protected:
  // A fault still armed when a test ends would make allocations fail in the base teardown and in
  // later tests, so it is cleared first.
  void TearDown() override {
    win::testing::ClearGlobalAllocFaults();
    MethodProgramTest::TearDown();
  }
  static win::HWND Open() {
    Command(10751);
    return method::GetSetOptionsDialog();
  }
  // Asked for anew at each use, since choosing a category puts another page in place and a handle
  // kept across Category may be stale.
  static win::HWND Page() { return method::GetSetOptionsPage(); }
  static void Category(win::HWND dialog, int button) {
    harness::ClickButton(dialog, button);
    harness::PumpUntilIdle();
  }
  static void Close(win::HWND dialog, int button) {
    harness::Press(dialog, button);
    harness::PumpUntilIdle();
  }
  static std::array<int32_t, 48> Slots() {
    std::array<int32_t, 48> s{};
    for (int i = 0; i < 48; ++i) s[i] = method::GetOption(i);
    return s;
  }
  // Closing has three parts: the dialog handle is 0 again, the frame takes input, and the message
  // filter is out of the loop.
  static void ExpectClosed() {
    EXPECT_EQ(method::GetSetOptionsDialog(), 0);
    EXPECT_TRUE(win::IsWindowEnabled(shell::GetFrameWindow()));
    EXPECT_EQ(store::GetFilterLoopMessageHook(), nullptr);
  }
  static std::string IniText() {
    std::ifstream in(startup_test::WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

// ---- Set Options ----

TEST_F(SettingsDialogsProgramTest, ActivitiesKeepsWhatWasTypedAcrossPagesAndCancelLeavesEverySlot) {
  const auto before = Slots();
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(win::IsWindowEnabled(shell::GetFrameWindow()));
  EXPECT_EQ(store::GetFilterLoopMessageHook(), &method::OptionsDialogFilter);
  ASSERT_TRUE(Page());
  EXPECT_EQ(harness::Checked(dialog, 1000), 1);
  EXPECT_EQ(harness::ListItems(win::GetDlgItem(Page(), 1009)),
            (std::vector<std::string>{"None", "Page Number", "Activity Number", "C Number"}));
  harness::ClickButton(Page(), 1012);
  EXPECT_TRUE(harness::Visible(win::GetDlgItem(Page(), 1085)));
  EXPECT_FALSE(harness::Visible(win::GetDlgItem(Page(), 1005)));
  harness::SetText(Page(), 1085, "8");
  // The box is flipped from whatever state it starts in, so the later check holds for either
  // default: 1 must come back as 0, and 0 as 1.
  const int sorted = harness::Checked(Page(), 1013);
  harness::ClickButton(Page(), 1013);

  // Control 1016 proves that the other page is really up, so the values read after the return come
  // from a page filled again and not from one that never changed.
  Category(dialog, 1001);
  EXPECT_TRUE(win::GetDlgItem(Page(), 1016));
  Category(dialog, 1000);
  EXPECT_EQ(harness::Checked(Page(), 1012), 1);
  EXPECT_EQ(harness::ItemText(Page(), 1085), "8");
  EXPECT_EQ(harness::Checked(Page(), 1013), sorted ? 0 : 1);

  Close(dialog, win::IDCANCEL);
  ExpectClosed();
  EXPECT_EQ(Slots(), before);
}

// Choosing the FIPS grammar sets slot 44 as soon as the page is left, and
// Cancel keeps it, while the grammar itself waits for OK.
TEST_F(SettingsDialogsProgramTest, FipsSetsItsSlotAtOnceAndCancelKeepsIt) {
  method::SetOption(44, 0);
  method::SetOption(11, 0);
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  Category(dialog, 1002);  // Arrows
  ASSERT_TRUE(win::GetDlgItem(Page(), 1023));
  harness::ClickButton(Page(), 1023);  // FIPS
  // Slot 44 is checked after this move with the dialog still open, so neither OK nor Cancel can
  // have set it.
  Category(dialog, 1000);
  EXPECT_EQ(method::GetOption(44), 1);
  Close(dialog, win::IDCANCEL);
  ExpectClosed();
  EXPECT_EQ(method::GetOption(44), 1);
  EXPECT_EQ(method::GetOption(11), 0);
}

TEST_F(SettingsDialogsProgramTest, TwelveTypedUnderDottedNumberingIsTakenAndOutOfRangeMaximaAreRefused) {
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  harness::ClickButton(Page(), 1012);
  harness::SetText(Page(), 1085, "12");
  Close(dialog, win::IDOK);
  ExpectClosed();
  EXPECT_EQ(method::GetOption(4), 12);
  EXPECT_EQ(method::GetOption(2), 2);

  // Reopened: the short styles cannot hold twelve boxes.
  dialog = Open();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(harness::Enabled(win::GetDlgItem(Page(), 1010)));
  EXPECT_FALSE(harness::Enabled(win::GetDlgItem(Page(), 1011)));
  for (int list : {1005, 1085}) {
    const auto items = harness::ListItems(win::GetDlgItem(Page(), list));
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items.front(), "1");
    EXPECT_EQ(items.back(), "12");
  }
  Close(dialog, win::IDCANCEL);

  // A maximum a 16-bit slot cannot hold, none at all, or no number keeps 12.
  for (const char* typed : {"70000", "0", "-3", "twelve"}) {
    // 70000 cut to 16 bits would be 4464 (70000 - 65536), which looks like a usable maximum; the
    // check for exactly 12 catches that as well as a stored 0 or -3.
    SCOPED_TRACE(typed);
    dialog = Open();
    ASSERT_TRUE(dialog);
    harness::SetText(Page(), 1085, typed);
    Close(dialog, win::IDOK);
    EXPECT_EQ(method::GetOption(4), 12);
    EXPECT_EQ(method::GetOption(2), 2);
  }
}

// No control on the page is changed: with slot 14 at 1, a visit and OK are enough. The line is
// unlocked by hand and checked first, so a lock found at the end must come from the dialog.
TEST_F(SettingsDialogsProgramTest, OkAfterOpeningTheIdef1xPageRelocksRelationshipLines) {
  const ObjectId a = AddBox(100, 100), b = AddBox(300, 100);
  const ObjectId line = engine::testing::ConnectCentres(page, a, b);
  ASSERT_TRUE(line);
  const int16_t code = 100;
  store::SetAttributeItem(line, 63513, &code, sizeof code);
  api::SetConnectorLocked(line, 0);
  ASSERT_EQ(api::IsConnectorLocked(line), 0);
  ASSERT_EQ(method::GetOption(14), 1);
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  Category(dialog, 1040);
  EXPECT_EQ(harness::Checked(Page(), 1071), 1);
  Close(dialog, win::IDOK);
  EXPECT_NE(api::IsConnectorLocked(line), 0);
}

TEST_F(SettingsDialogsProgramTest, ADialogThatCannotBeMadeLeavesTheFrameUsable) {
  harness::AnswerMessageBox("Out of Memory", win::IDOK);
  // With 0 the very next allocation fails. The fault is lifted right after the command so that the
  // checks and the next Open have memory.
  win::testing::FailGlobalAllocAfter(0);
  Command(10751);
  win::testing::ClearGlobalAllocFaults();
  ExpectClosed();
  // And it opens once memory is there again; a page without memory for its
  // record stays shut and the dialog still closes.
  win::HWND dialog = Open();
  ASSERT_TRUE(dialog);
  // Armed once the dialog stands, so the failure hits the new page: Page() gives 0, the dialog
  // lives on, and the next category opens as usual.
  win::testing::FailGlobalAllocAfter(0);
  Category(dialog, 1001);
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(Page(), 0);
  Category(dialog, 1002);
  EXPECT_TRUE(win::GetDlgItem(Page(), 1022));
  Close(dialog, win::IDCANCEL);
  ExpectClosed();
}

// ---- Set Page Attributes and Save Settings ----

TEST_F(SettingsDialogsProgramTest, PageNumberTenThousandGreysTheMasterListAndOkClearsTheMaster) {
  store::ObjectGeometry g;
  shell::MakePageGeometry(&g, 800, 600);
  store::PageData data{};
  const ObjectId master = engine::CreatePage(1, &g, &data);
  shell::SetPageNameAndNumber(master, "Form", 10001);
  shell::AssignMasterPage(page, master);
  ASSERT_EQ(shell::GetMasterPageOf(page), master);
  // Noted inside the callback, since the dialog's controls are gone when Command returns; checking
  // it afterwards also shows that the callback ran.
  bool greyed = false;
  harness::AnswerDialog(win::MAKEINTRESOURCE(850), [&](win::HWND dlg) {
    EXPECT_EQ(harness::Text(dlg), "Quorvel Page Attributes");
    EXPECT_TRUE(harness::Enabled(win::GetDlgItem(dlg, 1009)));
    harness::SetText(dlg, 1008, "10000");
    greyed = !harness::Enabled(win::GetDlgItem(dlg, 1009));
    harness::Press(dlg, win::IDOK);
  }, 1);
  Command(10756);
  EXPECT_TRUE(greyed);
  EXPECT_EQ(shell::GetMasterPageOf(page), 0u);
}

TEST_F(SettingsDialogsProgramTest, ADragOnTheGridSetsThatChartSize) {
  uint16_t mostAcross = 0, mostDown = 0;
  shell::GetMaxChartSize(&mostAcross, &mostDown);
  ASSERT_GE(mostAcross, 3);
  ASSERT_GE(mostDown, 2);
  harness::AnswerDialog(win::MAKEINTRESOURCE(850), [&](win::HWND dlg) {
    const auto children = harness::Children(win::GetDlgItem(dlg, 1078));
    ASSERT_EQ(children.size(), 1u);
    win::HWND grid = children[0];
    // The selection packs a zero-based column in the low word and a zero-based row in the high
    // word, so 0 is one sheet.
    const auto selection = static_cast<win::DWORD>(win::SendMessage(grid, method::kGridBoxGetSelection, 0, 0));
    EXPECT_EQ(selection, 0u);  // a new page spans one sheet
    const win::RECT r = harness::ClientRect(grid);
    // Rounded to the nearest pixel by adding half the divisor: 110 pixels over 7 columns give 113
    // / 7 = 16, where plain division gives 15.
    const int cellW = (r.right + mostAcross / 2) / mostAcross;
    auto cell = [&] { return static_cast<win::DWORD>(win::SendMessage(grid, method::kGridBoxGetSelection, 0, 0)); };
    // Press on the first cell, drag down until the second row is under the
    // pointer, then across to the third column and let go there.
    harness::MouseDown(grid, cellW / 2, 1);
    harness::PumpUntilIdle();
    int y = 1;
    // The row height is not computed: the pointer goes down a pixel at a time until the grid
    // itself reports row 1. The bound on y ends the loop if that never happens.
    while (win::HIWORD(cell()) < 1 && y < r.bottom) {
      harness::MouseMove(grid, cellW / 2, ++y);
      harness::PumpUntilIdle();
    }
    EXPECT_EQ(win::HIWORD(cell()), 1);
    // Two and a half cells across is the middle of the third column: with 16-pixel cells x is 40,
    // between 32 and 48. One pixel below the found edge keeps the pointer in the second row.
    harness::MouseMove(grid, cellW * 5 / 2, y + 1);
    harness::MouseUp(grid, cellW * 5 / 2, y + 1);
    harness::PumpUntilIdle();
    EXPECT_EQ(cell(), win::MAKELONG(2, 1));
    harness::Press(dlg, win::IDOK);
  }, 1);
  Command(10756);
  int16_t across = 0, down = 0;
  shell::GetPageChartSize(page, &across, &down);
  // The selection ended at column 2 and row 1 counted from zero, which makes 3 sheets across and 2
  // down.
  EXPECT_EQ(across, 3);
  EXPECT_EQ(down, 2);
}

TEST_F(SettingsDialogsProgramTest, SaveAllWritesEveryGroupAndAnEmptyAuthorRemovesItsKey) {
  // An author is stored first, so that its absence after the save means the key was removed and
  // not merely never written.
  shell::StoreSettingString("Someone", method::kSectionPageAttributes, method::kKeyDiagInfoAuthor);
  method::SetOption(4, 7);
  harness::AnswerDialog(win::MAKEINTRESOURCE(851), [&](win::HWND dlg) {
    harness::ClickButton(dlg, 1048);
    harness::Press(dlg, win::IDOK);
  }, 1);
  Command(10757);
  const std::string ini = IniText();
  for (const char* written : {"[IDEF Options]", "MaxNumber=7", "ChartSize=", "MarginLeft=", "Color1="}) {
    SCOPED_TRACE(written);
    EXPECT_NE(ini.find(written), std::string::npos);
  }
  EXPECT_EQ(ini.find("DiagInfoAuthor"), std::string::npos);

  // Cancel writes nothing.
  method::SetOption(4, 8);
  // The dialog is filled in as before but left by Cancel; slot 4 now holds 8, and that value must
  // not reach the file.
  harness::AnswerDialog(win::MAKEINTRESOURCE(851), [&](win::HWND dlg) {
    harness::ClickButton(dlg, 1048);
    harness::Press(dlg, win::IDCANCEL);
  }, 1);
  Command(10757);
  EXPECT_EQ(IniText().find("MaxNumber=8"), std::string::npos);
}

}  // namespace

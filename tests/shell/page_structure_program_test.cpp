// The page structure: the layout tables of trees and outlines, the picker
// as a person uses it (Page..., a click on an entry, cancelling, a quit
// while it waits) and the page overview of Show Page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi_print.h"
#include "shell/page_window_seams.h"
#include "platform/user/input_feed.h"
#include "shell/frame_window.h"
#include "shell/status_line.h"
#include "tests/shell/page_structure_test_support.h"

namespace {

using pagetest::PagesTest;
using shell::PageTreeEntry;

// Lays out page trees and drives the page picker, the page overview and a print job in a started
// program, comparing results with numbers worked out by hand. Layout rebuilds the table, count and
// context from the current page list, and EntryOf then finds a page's entry in them, so a layout
// must come before a lookup and again after each change to the pages. Picker tests queue their
// input with WhilePicking first, because the pick waits for input before it returns. The input
// helpers turn window coordinates into screen coordinates before feeding the mouse.
class PageStructureTest : public PagesTest {
 protected:
  // Lays out the document's pages as a tree over 800 x 600 units.
  int16_t Layout(int16_t outline = 0, int32_t lineHeight = 10, uint32_t linesPerSheet = 100, int16_t printing = 0) {
    // Goes in as the room in the table, one more than the pages, and comes back as the entries
    // used: a document of one page passes 2 and gets 1.
    count = static_cast<int32_t>(Pages().size()) + 1;
    table.assign(static_cast<size_t>(count), PageTreeEntry{});
    context = shell::PageLayoutContext{outline, printing, lineHeight, linesPerSheet, -1};
    return shell::LayoutPageTree(1, &count, table.data(), shell::kPageTreeLevels, levelCounts, spacings, 800, 600,
                                 &context);
  }
  const PageTreeEntry& EntryOf(store::ObjectId page) {
    // Only the entries the layout reported are searched. A page not found fails the test but still
    // yields entry 0, so the reference stays valid as long as the table has been filled.
    for (int32_t i = 0; i < count; ++i)
      if (table[static_cast<size_t>(i)].page == page) return table[static_cast<size_t>(i)];
    ADD_FAILURE() << "no entry";
    return table[0];
  }
  // The picker's window while it waits, seen by an input step; then the
  // step's own input.
  void WhilePicking(std::function<void(win::HWND)> step) {
    // The window is looked up when the step runs, not when it is queued, since the picker does not
    // exist yet at that point.
    harness::QueueInput([step] { step(shell::GetPageStructureWindow()); });
  }

 public:
  win::POINT ScreenOf(win::HWND window, int x, int y) {
    win::POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    win::ClientToScreen(window, &p);
    return p;
  }
  void ClickAt(win::HWND window, int x, int y, win::UINT down = win::WM_LBUTTONDOWN) {
    const win::POINT p = ScreenOf(window, x, y);
    win::FeedMouse(win::WM_MOUSEMOVE, p);
    win::FeedMouse(down, p);
    // A button's up message is numbered one above its down message: 0x0201 and 0x0202 for the
    // left, 0x0204 and 0x0205 for the right.
    win::FeedMouse(down + 1, p);
  }

  int32_t count = 0;
  std::vector<PageTreeEntry> table;
  shell::PageLayoutContext context{};
  int16_t levelCounts[shell::kPageTreeLevels] = {};
  store::ScaleFactor spacings[shell::kPageTreeLevels] = {};
};

// The expected places divide the span by the number of entries plus one: one page at 800 / 2 =
// 400, three at steps of 800 / 4 = 200. Levels do the same with the height, so one level stands at
// 600 / 2 = 300 and two at 200 and 400.
TEST_F(PageStructureTest, TreesPlaceLevelsAndSiblingsByTheirSpacings) {
  store::ObjectId first = FirstPage();
  ASSERT_EQ(Layout(), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(EntryOf(first).level, 1);
  EXPECT_EQ(EntryOf(first).ordinal, 1);
  EXPECT_EQ(EntryOf(first).x, 400) << "one page stands at the centre";
  EXPECT_EQ(EntryOf(first).y, 300);

  store::ObjectId second = AddPage(2), third = AddPage(3);
  ASSERT_EQ(Layout(), 1);
  EXPECT_EQ(EntryOf(first).x, 200) << "three top-level pages at a quarter of the width";
  EXPECT_EQ(EntryOf(second).x, 400);
  EXPECT_EQ(EntryOf(third).x, 600);
  EXPECT_EQ(EntryOf(third).nextSibling, -1);

  // Refinements hang below their parents, children in page-list order.
  Refine(second, first);
  Refine(third, first);
  ASSERT_EQ(Layout(), 1);
  EXPECT_EQ(EntryOf(second).level, 2);
  EXPECT_EQ(EntryOf(third).level, 2);
  // Links are positions in the table, which follows the page list: the first page is 0, the second
  // 1, the third 2, and -1 ends a chain.
  EXPECT_EQ(EntryOf(first).firstChild, 1);
  EXPECT_EQ(EntryOf(second).nextSibling, 2);
  EXPECT_EQ(EntryOf(third).parent, 0);
  EXPECT_EQ(EntryOf(second).y, 400) << "levels at thirds of the height";
  EXPECT_EQ(EntryOf(first).y, 200);
  EXPECT_LT(EntryOf(second).x, EntryOf(third).x);
}

TEST_F(PageStructureTest, BrokenHierarchiesAreRefusedWithTheirMessages) {
  struct Case {
    const char* what;
    int build;  // 0 a parent on a deleted page, 1 a refinement cycle
    const char* message;
  };
  for (const Case& c : {Case{"deleted parent", 0, "Parent of refinement missing."},
                        Case{"cycle", 1, "Too many levels in page structure."}}) {
    SCOPED_TRACE(c.what);
    // The case shifts the numbers, 10 and 11 and then 20 and 21, because the pages of the first
    // case are still in the document during the second.
    store::ObjectId a = AddPage(10 + c.build * 10), b = AddPage(11 + c.build * 10);
    if (c.build == 0) {
      store::ObjectId gone = AddPage(12);
      // The box that b refines stands on the page deleted next, which leaves b with a parent that
      // can no longer be found.
      Refine(b, gone);
      engine::DeletePage(gone, 0, 0);
      harness::PumpUntilIdle();
    } else {
      // Each page hangs below a box on the other, so following the parents never reaches a
      // top-level page and the limit on levels has to stop it.
      Refine(a, b);
      Refine(b, a);
    }
    // Emptied for each case, so that entries 0 and 1 below are this case's messages: the
    // particular reason first, the general refusal second.
    win::ClearMessageBoxLog();
    win::AnswerMessageBox(c.message, win::IDOK, 1);
    win::AnswerMessageBox("Cannot generate page structure.", win::IDOK, 1);
    const size_t beeps = Beeps();
    EXPECT_EQ(shell::PickPage(1, 191), 0u);
    ASSERT_EQ(win::MessageBoxLog().size(), 2u);
    EXPECT_EQ(win::MessageBoxLog()[0].text, c.message);
    EXPECT_EQ(win::MessageBoxLog()[1].text, "Cannot generate page structure.");
    // A refusal speaks through its messages alone; a cancelled pick also returns 0 but beeps once.
    EXPECT_EQ(Beeps(), beeps);
    EXPECT_EQ(shell::GetPageStructureWindow(), 0);
    // Mend it for the next case.
    store::SetObjectField(a, store::ObjectField::ParentCoarseNode, 0);
    store::SetObjectField(b, store::ObjectField::ParentCoarseNode, 0);
  }
}

TEST_F(PageStructureTest, LabelsAndOutlineSheets) {
  // A tree level spaced 300 units with characters 8 wide shows 30
  // characters: a name of 30 is cut to 28 and "..".
  PageTreeEntry entry{1, -1, -1, -1, 1, 1, 0, 0};
  store::ScaleFactor s[shell::kPageTreeLevels] = {};
  // The spacing is a fixed-point number with its whole part in the upper 16 bits, so this is 300
  // with no fraction.
  s[1] = 300 << 16;
  const int16_t most = shell::MaxEntryLabelChars(&entry, 0, s, 0, 8);
  EXPECT_EQ(most, 30);
  const std::string name(30, 'n');
  EXPECT_EQ(shell::FitEntryLabel(name.c_str(), most), std::string(28, 'n') + "..");
  EXPECT_EQ(shell::FitEntryLabel("short", most), "short");
  EXPECT_EQ(shell::MaxEntryLabelChars(&entry, 0, s, 1, 8), 32) << "outlines";
  // Ten units hold only one whole character of width 8, so the lower limit decides the result.
  s[1] = 10 << 16;
  EXPECT_EQ(shell::MaxEntryLabelChars(&entry, 0, s, 0, 8), 4) << "never fewer than 4";

  // A printed outline of 8 pages with 5 lines a sheet starts every sheet at
  // twice the line height.
  for (int n = 2; n <= 8; ++n) AddPage(n);
  // With lines of 10 and five to a sheet, entries stand at 20, 30, 40 and 50. A fifth would fall
  // at 60, past 5 * 10, so it starts the next sheet at 20; eight pages fill two sheets.
  ASSERT_EQ(Layout(1, 10, 5, 1), 1);
  std::vector<int32_t> ys, xs;
  for (store::ObjectId p : Pages()) {
    ys.push_back(EntryOf(p).y);
    xs.push_back(EntryOf(p).x);
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{20, 30, 40, 50, 20, 30, 40, 50}));
  EXPECT_EQ(xs, std::vector<int32_t>(8, 16));
}

TEST_F(PageStructureTest, PageShowsThePickerAndOpensThePageClicked) {
  // The click below is aimed at a place in the tree, so the outline form must be off.
  shell::GetUserSettings().PageStructureOutline = 0;
  store::ObjectId first = FirstPage();
  shell::SetPageNameAndNumber(first, "One", 1);
  store::ObjectId second = AddPage(2, "Two");
  AddPage(3, "Three");
  // The second page's window is closed first, so that finding it open at the end can only come
  // from the pick.
  shell::ClosePageWindow(second);
  harness::PumpUntilIdle();
  ASSERT_EQ(shell::FindPageWindow(second), 0);

  bool shown = false;
  std::string prompt;
  WhilePicking([&](win::HWND window) {
    shown = window && harness::Visible(window);
    // Read while the picker waits, because the fixed text is taken down again when the pick ends.
    prompt = shell::GetStatusLineState().fixedText;
    // The second of three entries stands at half the width, half the height.
    const win::RECT c = harness::ClientRect(window);
    ClickAt(window, c.right / 2 + 3, c.bottom / 2 + 3);
  });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 190));
  harness::PumpUntilIdle();
  EXPECT_TRUE(shown);
  EXPECT_EQ(prompt, "Click on desired page.");
  EXPECT_EQ(shell::GetPageStructureWindow(), 0) << "the window goes when the pick ends";
  EXPECT_NE(shell::FindPageWindow(second), 0) << "the page clicked opens";
  EXPECT_FALSE(shell::GetStatusLineState().fixed);
}

TEST_F(PageStructureTest, OutsideEscapeAndTheRightButtonCancelWithABeep) {
  AddPage(2);
  struct Case {
    const char* what;
    std::function<void(PageStructureTest*, win::HWND)> input;
  };
  const Case cases[] = {
      {"click outside", [](PageStructureTest*, win::HWND w) {
         win::RECT r{};
         win::GetWindowRect(w, &r);
         win::POINT p{static_cast<int16_t>(r.left + 2), static_cast<int16_t>(r.bottom + 5)};
         win::FeedMouse(win::WM_LBUTTONDOWN, p);
       }},
      {"escape", [](PageStructureTest*, win::HWND) { win::FeedKey(win::WM_KEYDOWN, win::VK_ESCAPE); }},
      {"right button", [](PageStructureTest* t, win::HWND w) { t->ClickAt(w, 5, 5, win::WM_RBUTTONDOWN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t beeps = Beeps();
    // A click on no entry keeps the picker waiting for the next input.
    WhilePicking([this](win::HWND w) { ClickAt(w, 1, 1); });
    // Queued behind the click on no entry, so it is only reached if that click left the picker
    // open.
    WhilePicking([this, &c](win::HWND w) { c.input(this, w); });
    EXPECT_EQ(shell::PickPage(1, 197), 0u);
    // Exactly one beep for both inputs: the cancelling one sounds it, the click on no entry stays
    // silent.
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(shell::GetPageStructureWindow(), 0);
    harness::PumpUntilIdle();
  }
}

TEST_F(PageStructureTest, AQuitWhilePickingEndsTheProgram) {
  // The picker's own message loop reads this quit, not the main loop. The code 3 differs from an
  // ordinary 0, which shows that the code is carried over as well.
  WhilePicking([](win::HWND) { win::PostQuitMessage(3); });
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 190));
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen()) << "the quit the picker read reaches the main loop";
  EXPECT_EQ(harness::QuitCode(), 3);
  // The program ends as its entry point would end it.
  win::DestroyWindow(Frame());
  harness::PumpUntilIdle();
}

TEST_F(PageStructureTest, PagesAreOrderedByNumberStably) {
  store::ObjectId first = FirstPage();
  shell::SetPageNameAndNumber(first, "a", 5);
  store::ObjectId b = AddPage(2), c = AddPage(5), d = AddPage(1);
  // The list goes in as 5, 2, 5, 1 and comes out as 1, 2, 5, 5, with the first page still ahead of
  // c.
  shell::SortPagesByNumber(1);
  EXPECT_EQ(Pages(), (std::vector<store::ObjectId>{d, b, first, c})) << "equal numbers keep their order";
}

TEST_F(PageStructureTest, ShowPageTakesThePageOrTheSheetAspect) {
  store::ObjectId page = FirstPage();
  engine::MakePageCurrent(page, 1);
  shell::ApplyChartSize(page, 2, 1);  // 4320 x 2880: wider than tall
  struct Case {
    int16_t format;
    int a, b;  // the aspect expected
  };
  // Format 1 expects the whole chart, 4320 / 2880 = 1.5, and format 2 a single sheet, 2160 / 2880
  // = 0.75. The tolerance of 0.02 leaves room for rounding to whole pixels.
  for (const Case& c : {Case{1, 4320, 2880}, Case{2, 2160, 2880}}) {
    SCOPED_TRACE(c.format);
    shell::GetDocumentSettings().PrintFormat = c.format;
    ASSERT_TRUE(harness::ChooseMenu(Frame(), 207));
    win::HWND w = shell::GetPageOverviewWindow();
    ASSERT_NE(w, 0);
    const win::RECT r = harness::PlacementInParent(w);
    const int width = r.right - r.left, height = r.bottom - r.top;
    EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(c.a) / c.b, 0.02);
    win::RECT client{};
    shell::GetMdiClientRectInFrame(&client);
    // The window is inset from the client area's corner by a fiftieth of its width and height.
    EXPECT_EQ(r.left, client.left + (client.right - client.left) / 50);
    EXPECT_EQ(r.top, client.top + (client.bottom - client.top) / 50);
    // Holding the capture brings mouse buttons pressed outside the window to it as well.
    EXPECT_EQ(win::GetCapture(), w);
    EXPECT_EQ(shell::GetStatusLineState().fixedText, "Strike any key or mouse button to remove window");
    harness::PressKey(win::VK_ESCAPE);
    EXPECT_EQ(shell::GetPageOverviewWindow(), 0);
    EXPECT_FALSE(win::IsWindow(w));
  }
}

TEST_F(PageStructureTest, APrintJobEndsWithThePageStructure) {
  const std::string output = startup_test::WindowsDirectory() + "/structure.pdf";
  win::SetPdfPrinterOutput(output.c_str());
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  d.PrintPgStruct = 1;
  d.PrintFormat = 1;
  // Pages without windows, enough for an outline of several sheets.
  for (int n = 2; n <= 45; ++n) {
    store::ObjectGeometry g;
    shell::GetDefaultPageGeometry(&g);
    store::PageData data{};
    store::ObjectId page = engine::CreatePage(1, &g, &data);
    shell::SetPageNameAndNumber(page, "Page", static_cast<int16_t>(n));
  }
  // An outline longer than a sheet goes on over the next.
  shell::GetUserSettings().PageStructureOutline = 1;
  win::AnswerPrintDlg([](win::PRINTDLG* pd) {
    // The range is limited to page 1, so any further sheets in the output come from the page
    // structure.
    pd->Flags = (pd->Flags & ~win::PD_SELECTION) | win::PD_PAGENUMS;
    pd->nFromPage = pd->nToPage = 1;
    return 1;
  });
  // The outline has 45 entries, the first page and the 44 added: 38 go on one sheet and the other
  // 7 on a second, which with page 1 makes three.
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 106));
  harness::PumpUntilIdle();
  // Lines of 72 units on sheets of 2880: 38 entries a sheet.
  EXPECT_EQ(win::LastPrintedPageCount(), 3) << "page 1, then the outline over two sheets";
  win::SetPdfPrinterOutput(nullptr);
}

}  // namespace

// Page Attributes (command 180) as a person uses it: renumbering that
// keeps numbers unique and ordered, the type and number proposals, the
// chart grid against the pages' objects, All Pages on a master page, master
// pages named with a dot, and the renumberings that are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "method/grid_box.h"
#include "tests/shell/page_structure_test_support.h"

namespace {

using pagetest::PagesTest;

class PageAttributesTest : public PagesTest {
 protected:
  // Page Attributes on the current page, answered by `fill`, then OK.
  void RunDialog(store::ObjectId page, std::function<void(win::HWND)> fill) {
    engine::MakePageCurrent(page, 1);
    harness::PumpUntilIdle();
    win::AnswerDialog(win::MAKEINTRESOURCE(657), [fill](win::HWND dialog) {
      fill(dialog);
      harness::Press(dialog, win::IDOK);
    }, 1);
    // No item of the generic menu bar carries 180 (the method layer's bars
    // do); the command reaches the frame as theirs would send it.
    win::PostMessage(Frame(), win::WM_COMMAND, 180, 0);
    harness::PumpUntilIdle();
  }
  static win::HWND Grid(win::HWND dialog) {
    for (win::HWND child : harness::Children(win::GetDlgItem(dialog, 1076)))
      if (harness::ClassName(child) == "GridBox") return child;
    return 0;
  }
  // A click on the grid's cell (zero-based) as a person makes it.
  static void ClickCell(win::HWND dialog, int column, int row) {
    win::HWND grid = Grid(dialog);
    ASSERT_NE(grid, 0);
    const win::RECT c = harness::ClientRect(grid);
    uint16_t across = 1, down = 1;
    shell::GetMaxChartSize(&across, &down);
    // The band below the cells takes no more than a third of the control.
    const int cellWidth = c.right / across, cellHeight = (c.bottom * 2 / 3) / down;
    harness::Click(grid, column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2);
    const auto selected = static_cast<win::DWORD>(win::SendMessage(grid, method::kGridBoxGetSelection, 0, 0));
    EXPECT_EQ(win::LOWORD(selected), column);
    EXPECT_EQ(win::HIWORD(selected), row);
  }
  static int Width(store::ObjectId page) {
    return store::FixedCoordToInt(store::GetObjectField(page, store::ObjectField::Width));
  }
};

TEST_F(PageAttributesTest, RenumberingKeepsNumbersUniqueAndInOrder) {
  struct Case {
    int page;        // which of the pages numbered 1 .. 4
    int newNumber;
    std::vector<int> numbers;  // of the pages first numbered 1 .. 4
    std::vector<int> order;    // the page list, by first number
  };
  std::vector<store::ObjectId> pages = {FirstPage()};
  for (int n = 2; n <= 4; ++n) pages.push_back(AddPage(n));
  for (const Case& c : {Case{2, 3, {1, 3, 2, 4}, {1, 3, 2, 4}}, Case{4, 2, {1, 3, 4, 2}, {1, 4, 2, 3}}}) {
    SCOPED_TRACE(c.page);
    for (size_t i = 0; i < pages.size(); ++i)
      shell::SetPageNameAndNumber(pages[i], "Page", static_cast<int16_t>(i + 1));
    shell::SortPagesByNumber(1);
    RunDialog(pages[static_cast<size_t>(c.page - 1)],
              [&](win::HWND d) { harness::SetText(d, 1153, std::to_string(c.newNumber)); });
    std::vector<int> numbers, order;
    for (store::ObjectId p : pages) numbers.push_back(Number(p));
    for (store::ObjectId p : Pages())
      order.push_back(static_cast<int>(std::find(pages.begin(), pages.end(), p) - pages.begin()) + 1);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST_F(PageAttributesTest, TypeAndNumberProposeEachOther) {
  store::ObjectId normal = FirstPage();
  shell::SetPageNameAndNumber(normal, "Normal", 1);
  store::ObjectId master = AddPage(10000, "Master");
  AddPage(2);
  std::string proposed, typed;
  bool masterListEnabled = true;
  RunDialog(normal, [&](win::HWND d) {
    harness::PickComboItem(d, 1136, 2);  // Master
    proposed = harness::ItemText(d, 1153);
    masterListEnabled = harness::Enabled(win::GetDlgItem(d, 1003));
    harness::PickComboItem(d, 1136, 0);  // back to Normal: the stored number stays
    typed = harness::ItemText(d, 1153);
    harness::Press(d, win::IDCANCEL);
  });
  EXPECT_EQ(proposed, "10001") << "the lowest master number no page has";
  EXPECT_FALSE(masterListEnabled);
  EXPECT_EQ(typed, "1");

  RunDialog(master, [&](win::HWND d) {
    harness::PickComboItem(d, 1136, 0);  // Normal
    proposed = harness::ItemText(d, 1153);
    harness::Press(d, win::IDCANCEL);
  });
  EXPECT_EQ(proposed, "3") << "the lowest normal number no page has";

  // Typing 10000 makes the type Master and greys the master list; OK makes
  // the page a master page without a master of its own.
  store::SetObjectField(master, store::ObjectField::PageNumber, 10005);
  store::SetObjectField(normal, store::ObjectField::MasterPage, static_cast<int32_t>(master));
  int type = -1;
  RunDialog(normal, [&](win::HWND d) {
    harness::SetText(d, 1153, "10000");
    type = harness::ListSelection(win::GetDlgItem(d, 1136));
    masterListEnabled = harness::Enabled(win::GetDlgItem(d, 1003));
  });
  EXPECT_EQ(type, 2);
  EXPECT_FALSE(masterListEnabled);
  EXPECT_EQ(Number(normal), 10000);
  EXPECT_EQ(shell::GetPageBasicType(normal), shell::kPageTypeMaster);
  EXPECT_EQ(store::GetObjectField(normal, store::ObjectField::MasterPage), 0);
}

TEST_F(PageAttributesTest, ChartsFitTheObjectsAndTheMostSheets) {
  // Sheets of 2160 units: objects reaching 3000 need two across; the
  // printer allows seven.
  store::ObjectId page = FirstPage();
  uint16_t mostAcross = 0, mostDown = 0;
  shell::GetMaxChartSize(&mostAcross, &mostDown);
  ASSERT_EQ(mostAcross, 7);
  struct Case {
    uint16_t asked;
    int sheets;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{9, 7}}) {
    shell::ApplyChartSize(page, c.asked, c.asked);
    EXPECT_EQ(Width(page), c.sheets * 2160) << "an empty page asked for " << c.asked;
  }
  AddBox(page, 2900, 300, 200, 100);
  for (const Case& c : {Case{1, 2}, Case{3, 3}, Case{9, 7}}) {
    shell::ApplyChartSize(page, c.asked, 1);
    EXPECT_EQ(Width(page), c.sheets * 2160) << "objects to 3000 asked for " << c.asked;
    EXPECT_EQ(store::FixedCoordToInt(store::GetObjectField(page, store::ObjectField::CenterX)), c.sheets * 1080);
  }
  // The grid of the dialog: a click on the third column of the first row.
  RunDialog(page, [](win::HWND d) { ClickCell(d, 2, 0); });
  EXPECT_EQ(Width(page), 3 * 2160);
  EXPECT_EQ(store::FixedCoordToInt(store::GetObjectField(page, store::ObjectField::Height)), 2880);
  // Reset asks for one sheet, which the objects make two.
  RunDialog(page, [](win::HWND d) { harness::Press(d, 1033); });
  EXPECT_EQ(Width(page), 2 * 2160);
}

TEST_F(PageAttributesTest, AllPagesOnAMasterSizesItAndThePagesUsingIt) {
  store::ObjectId master = FirstPage();
  shell::SetPageNameAndNumber(master, "Form", 10000);
  store::ObjectId user = AddPage(1), other = AddPage(2);
  store::ObjectId m = master;
  shell::ApplyMasterPage(user, &m);
  ASSERT_EQ(store::GetObjectField(user, store::ObjectField::MasterPage), static_cast<int32_t>(master));
  shell::ApplyMasterPage(master, &m);
  EXPECT_EQ(store::GetObjectField(master, store::ObjectField::MasterPage), 0) << "a master has no master";
  RunDialog(master, [](win::HWND d) {
    harness::ClickButton(d, 1057);  // All Pages
    ClickCell(d, 1, 0);
  });
  EXPECT_EQ(Width(master), 2 * 2160);
  EXPECT_EQ(Width(user), 2 * 2160);
  EXPECT_EQ(Width(other), 2160);
}

TEST_F(PageAttributesTest, FuturePagesTakeTheChartAndTheBorder) {
  store::ObjectId page = FirstPage();
  RunDialog(page, [](win::HWND d) {
    harness::ClickButton(d, 1040);  // not the existing pages
    harness::ClickButton(d, 1041);  // the pages to come
    harness::ClickButton(d, 1042);  // no border
    ClickCell(d, 1, 1);
  });
  EXPECT_EQ(Width(page), 2160) << "the existing page is left alone";
  EXPECT_EQ(store::GetObjectField(page, store::ObjectField::Flags) & shell::kPageFlagNoBorder, 0);
  store::ObjectId added = AddPage(2);
  EXPECT_EQ(Width(added), 2 * 2160);
  EXPECT_EQ(store::FixedCoordToInt(store::GetObjectField(added, store::ObjectField::Height)), 2 * 2880);
  EXPECT_NE(store::GetObjectField(added, store::ObjectField::Flags) & shell::kPageFlagNoBorder, 0);
}

TEST_F(PageAttributesTest, MasterPagesAreFoundByTheNumberAfterTheirLabel) {
  struct Case {
    const char* label;
    int number;
  };
  for (const Case& c : {Case{"Form p.10000", 10000}, Case{"Fig. 2 p.10001", 10001}, Case{"a p.b p.10002", 10002},
                        Case{"no number", 1}}) {
    EXPECT_EQ(shell::ParsePageLabelNumber(c.label), c.number) << c.label;
  }
  store::ObjectId page = FirstPage();
  shell::SetPageNameAndNumber(page, "Work", 1);
  store::ObjectId second = AddPage(2, "Two");
  store::ObjectId form = AddPage(10000, "Form"), figure = AddPage(10001, "Fig. 2");
  std::vector<std::string> items;
  RunDialog(page, [&](win::HWND d) {
    items = harness::ListItems(win::GetDlgItem(d, 1003));
    harness::PickComboItem(d, 1003, 2);
  });
  EXPECT_EQ(items, (std::vector<std::string>{"None", "Form p.10000", "Fig. 2 p.10001"}));
  EXPECT_EQ(store::GetObjectField(page, store::ObjectField::MasterPage), static_cast<int32_t>(figure));
  EXPECT_EQ(store::GetObjectField(second, store::ObjectField::MasterPage), 0);
  (void)form;
}

TEST_F(PageAttributesTest, ARenumberingAcrossTheMasterLineIsRefused) {
  store::ObjectId first = FirstPage();
  shell::SetPageNameAndNumber(first, "Page", 9997);
  AddPage(9998);
  AddPage(9999);
  store::ObjectId master = AddPage(10000, "Form");
  win::ClearMessageBoxLog();
  win::AnswerMessageBox("cannot be renumbered", win::IDOK, 1);
  // 9997 for the master would push the page numbered 9999 to 10000.
  RunDialog(master, [](win::HWND d) { harness::SetText(d, 1153, "9997"); });
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(Numbers(), (std::vector<int>{9997, 9998, 9999, 10000}));
  EXPECT_EQ(Number(master), 10000) << "the page keeps its number";
}

}  // namespace

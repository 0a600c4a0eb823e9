// The ABC and EZA files byte for byte, against files written by hand from
// the layout: the Excel and Lotus forms of a model with two centres and a
// decomposition, the roll-up formulas over the child rows, the cells that
// multiply by the frequency or value-added column, the two-letter columns
// of 25 centres, the one split of a long Lotus line and the EZA order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/idef0/costfile_model.h"

namespace {

using costfile_test::kDay;
using costfile_test::kHour;

class CostFileFormatTest : public costfile_test::CostModelTest {};

// Rows: A1 3, A11 4, A111-A114 5-8, A12 9, A2 10. Roll-up on, frequency
// off, both classes shown: centres C and D, total E, duration F, flag G.
// A112 shows its 12 hours in hours; the file has every duration in days.
TEST_F(CostFileFormatTest, ExcelFormWritesTabbedRowsWithRollUpFormulasOverTheChildRows) {
  BuildModel(true);
  idef0::SetCostCentreNames("Labour\rParts");
  SetValues(boxes["A111"], {"10", "2.5"});
  SetValues(boxes["A112"], {"1,200", "x"});
  SetValues(boxes["A114"], {"3"});
  SetValues(boxes["A12"], {"7", "1"});
  SetValues(boxes["A2"], {"4", "5"});
  idef0::SetActivityDuration(boxes["A111"], {kDay, 3});
  idef0::SetActivityDuration(boxes["A112"], {12 * kHour, 2});
  idef0::SetActivityDuration(boxes["A114"], {2 * kDay, 3});
  idef0::SetActivityDuration(boxes["A12"], {1.5 * kDay, 1});
  idef0::SetValueAddedClass(boxes["A113"], 2);

  EXPECT_EQ(Export(1),
            "Node\tTitle\tLabour\tParts\tTotal Cost\tDuration\tValue Added\r\n"
            "\r\n"
            "A1\tPlan\t=(C4+C9)\t=(D4+D9)\t=(C3+D3)\t=(F4+F9)\t1\r\n"
            "A11\tDraft\t=(C5+C6+C7+C8)\t=(D5+D6+D7+D8)\t=(C4+D4)\t=(F5+F6+F7+F8)\t1\r\n"
            "A111\tSketch\t10\t2.5\t=(C5+D5)\t1.00000\t1\r\n"
            "A112\tMeasure\t1200\t0\t=(C6+D6)\t0.50000\t1\r\n"
            "A113\tCost\t0\t0\t=(C7+D7)\t0.00000\t0\r\n"
            "A114\tApprove\t3\t0\t=(C8+D8)\t2.00000\t1\r\n"
            "A12\tCheck\t7\t1\t=(C9+D9)\t1.50000\t1\r\n"
            "A2\tBuild\t4\t5\t=(C10+D10)\t0.00000\t1\r\n");
}

// Rows: A1 3, A11 4, A12 5, A2 6. Frequency on, value added only: centres
// C and D, total E, duration F, frequency G, flag H.
TEST_F(CostFileFormatTest, LotusFormWritesOneCellEnteringMacroPerRow) {
  BuildModel(false);
  idef0::SetCostCentreNames("Labour\rParts");
  idef0::GetCostSettings().useFrequency = 1;
  idef0::GetCostSettings().displayScope = 1;
  idef0::GetCostSettings().spreadsheetFormat = 1;
  method::SetOption(47, 1);
  SetValues(boxes["A11"], {"10", "2.5"});
  SetValues(boxes["A12"], {"4", "1"});
  SetValues(boxes["A2"], {"5"});
  idef0::SetActivityFrequency(boxes["A11"], "2");
  idef0::SetActivityFrequency(boxes["A2"], "3");
  idef0::SetActivityDuration(boxes["A11"], {kDay, 3});
  idef0::SetActivityDuration(boxes["A12"], {12 * kHour, 2});
  idef0::SetValueAddedClass(boxes["A12"], 2);

  EXPECT_EQ(Export(1),
            "{SELECT A1}{CELL-ENTER \"Node\"}{R}{CELL-ENTER \"Title\"}{R}{CELL-ENTER \"Labour\"}"
            "{R}{CELL-ENTER \"Parts\"}{R}{CELL-ENTER \"Total Cost\"}{R}{CELL-ENTER \"Duration\"}"
            "{R}{CELL-ENTER \"Frequency\"}{R}{CELL-ENTER \"Value Added\"}\r\n"
            "{SELECT A3}{CELL-ENTER \"A1\"}{R}{CELL-ENTER \"Plan\"}{R}{CELL-ENTER \"=(C4+C5)*G3*H3\"}"
            "{R}{CELL-ENTER \"=(D4+D5)*G3*H3\"}{R}{CELL-ENTER \"=C3+D3\"}{R}{CELL-ENTER \"=(F4+F5)*G3\"}"
            "{R}{CELL-ENTER \"1.0\"}{R}{CELL-ENTER \"1\"}\r\n"
            "{SELECT A4}{CELL-ENTER \"A11\"}{R}{CELL-ENTER \"Draft\"}{R}{CELL-ENTER \"=10*G4*H4\"}"
            "{R}{CELL-ENTER \"=2.5*G4*H4\"}{R}{CELL-ENTER \"=C4+D4\"}{R}{CELL-ENTER \"=1.00000*G4\"}"
            "{R}{CELL-ENTER \"2\"}{R}{CELL-ENTER \"1\"}\r\n"
            "{SELECT A5}{CELL-ENTER \"A12\"}{R}{CELL-ENTER \"Check\"}{R}{CELL-ENTER \"=4*G5*H5\"}"
            "{R}{CELL-ENTER \"=1*G5*H5\"}{R}{CELL-ENTER \"=C5+D5\"}{R}{CELL-ENTER \"=0.50000*G5\"}"
            "{R}{CELL-ENTER \"1.0\"}{R}{CELL-ENTER \"0\"}\r\n"
            "{SELECT A6}{CELL-ENTER \"A2\"}{R}{CELL-ENTER \"Build\"}{R}{CELL-ENTER \"=5*G6*H6\"}"
            "{R}{CELL-ENTER \"=0*G6*H6\"}{R}{CELL-ENTER \"=C6+D6\"}{R}{CELL-ENTER \"=0.00000*G6\"}"
            "{R}{CELL-ENTER \"3\"}{R}{CELL-ENTER \"1\"}\r\n");
}

// One row of the small model under each combination that changes how
// cells are written; A2 (row 6) has the values 5 and none and 3 hours, A1
// (row 3) its own values 9 and 8.
TEST_F(CostFileFormatTest, EachSettingWritesItsCells) {
  BuildModel(false);
  idef0::SetCostCentreNames("Labour\rParts");
  SetValues(boxes["A2"], {"5"});
  SetValues(boxes["A1"], {"9", "8"});
  idef0::SetActivityFrequency(boxes["A2"], "3");
  idef0::SetActivityDuration(boxes["A2"], {3 * kHour, 2});
  const struct {
    const char* what;
    int16_t lotus, frequency, scope, rollUp;
    const char* line;
  } cases[] = {
      {"plain cells", 0, 0, 3, 1, "A2\tBuild\t5\t0\t=(C6+D6)\t0.12500\t1\r\n"},
      // A product is a formula: without "=" the cell would be text.
      {"value-added factor", 0, 0, 2, 1, "A2\tBuild\t=5*G6\t=0*G6\t=(C6+D6)\t0.12500\t0\r\n"},
      {"frequency factor", 0, 1, 3, 1, "A2\tBuild\t=5*G6\t=0*G6\t=(C6+D6)\t=0.12500*G6\t3\t1\r\n"},
      {"both factors", 0, 1, 1, 1, "A2\tBuild\t=5*G6*H6\t=0*G6*H6\t=(C6+D6)\t=0.12500*G6\t3\t1\r\n"},
      {"Lotus plain", 1, 0, 3, 1,
       "{SELECT A6}{CELL-ENTER \"A2\"}{R}{CELL-ENTER \"Build\"}{R}{CELL-ENTER \"=5\"}{R}{CELL-ENTER \"=0\"}"
       "{R}{CELL-ENTER \"=C6+D6\"}{R}{CELL-ENTER \"0.12500\"}{R}{CELL-ENTER \"1\"}\r\n"},
      {"roll-up off: a decomposed box's own values", 0, 0, 3, 0, "A1\tPlan\t9\t8\t=(C3+D3)\t0.00000\t1\r\n"},
      {"roll-up on: a decomposed box is flagged", 0, 0, 2, 1,
       "A1\tPlan\t=(C4+C5)*G3\t=(D4+D5)*G3\t=(C3+D3)\t=(F4+F5)\t1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    idef0::CostSettings& s = idef0::GetCostSettings();
    s.useFrequency = c.frequency;
    s.displayScope = c.scope;
    s.rollUpCosts = c.rollUp;
    s.spreadsheetFormat = c.lotus;
    method::SetOption(47, c.lotus);
    const std::string file = Export(1);
    EXPECT_NE(file.find(std::string("\n") + c.line), std::string::npos) << file;
  }
  idef0::GetCostSettings().displayScope = 2;
  EXPECT_EQ(Export(1).rfind("Node\tTitle\tLabour\tParts\tTotal Cost\tDuration\tNon Value Added\r\n\r\n", 0), 0u);
}

// k = 0..23 are C..Z; the 25th centre (k = 24) is AA, the total AB, the
// duration AC and the flag AD.
TEST_F(CostFileFormatTest, TwentyFiveCentresRunIntoTwoLetterColumns) {
  BuildModel(false);
  std::string names;
  for (int i = 1; i <= 25; ++i) names += (i > 1 ? "\r" : "") + std::string("K") + std::to_string(i);
  idef0::SetCostCentreNames(names.c_str());
  idef0::GetCostSettings().displayScope = 2;
  SetValues(boxes["A2"], {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
                          "17", "18", "19", "20", "21", "22", "23", "24", "7"});
  const std::string file = Export(1);
  EXPECT_NE(file.find("\tK24\tK25\tTotal Cost\tDuration\tNon Value Added\r\n"), std::string::npos);
  EXPECT_NE(file.find("\nA1\tPlan\t=(C4+C5)*AD3\t=(D4+D5)*AD3\t"), std::string::npos);
  EXPECT_NE(file.find("\t=(Z4+Z5)*AD3\t=(AA4+AA5)*AD3\t=(C3+D3+"), std::string::npos);
  EXPECT_NE(file.find("+Z3+AA3)\t=(AC4+AC5)\t1\r\n"), std::string::npos);
  EXPECT_NE(file.find("\t=24*AD6\t=7*AD6\t=(C6+D6+E6+F6+G6+H6+I6+J6+K6+L6+M6+N6+O6+P6+Q6+R6+S6+T6+U6+V6+W6+X6+"
                      "Y6+Z6+AA6)\t0.00000\t0\r\n"),
            std::string::npos);
}

// With 25 centres A2's Lotus line is 691 characters: the 51 characters of
// the node and title cells, then 20 per centre cell. The 23rd centre cell
// runs from 491 to 510, so the last "}" within the first 510 characters is
// the one of its "{R}", at 493: one CR goes after it, and none elsewhere.
TEST_F(CostFileFormatTest, ALongLotusLineIsSplitOnceAfterTheLastBraceWithinItsFirst510Characters) {
  BuildModel(false);
  std::string names;
  for (int i = 1; i <= 25; ++i) names += (i > 1 ? "\r" : "") + std::string("K") + std::to_string(i);
  idef0::SetCostCentreNames(names.c_str());
  idef0::GetCostSettings().spreadsheetFormat = 1;
  method::SetOption(47, 1);
  const std::string file = Export(1);

  const std::string head = "{SELECT A6}{CELL-ENTER \"A2\"}{R}{CELL-ENTER \"Build\"}";
  const std::string cell = "{R}{CELL-ENTER \"=0\"}";
  ASSERT_EQ(head.size(), 51u);
  ASSERT_EQ(cell.size(), 20u);
  std::string first = head;
  for (int i = 0; i < 22; ++i) first += cell;
  first += "{R}";
  ASSERT_EQ(first.size(), 494u);
  std::string rest = "{CELL-ENTER \"=0\"}";
  for (int i = 0; i < 2; ++i) rest += cell;
  rest +=
      "{R}{CELL-ENTER \"=C6+D6+E6+F6+G6+H6+I6+J6+K6+L6+M6+N6+O6+P6+Q6+R6+S6+T6+U6+V6+W6+X6+Y6+Z6+AA6\"}{R}"
      "{CELL-ENTER \"0.00000\"}{R}{CELL-ENTER \"1\"}\r\n";
  ASSERT_EQ(first.size() + rest.size(), 691u);
  EXPECT_NE(file.find("\n" + first + "\r" + rest), std::string::npos);
  // The header line of 25 centres is long too: split once as well.
  const size_t headerEnd = file.find("\r\n");
  EXPECT_EQ(std::count(file.begin(), file.begin() + static_cast<long>(headerEnd), '\r'), 1);
}

// A1 and A2 on the top page, A1 decomposed into A11 and A12: each page's
// boxes by number, a decomposition right after its box.
TEST_F(CostFileFormatTest, EzaListsTheBoxesDepthFirstWithTheirLevels) {
  BuildModel(false);
  EXPECT_EQ(Export(2, "cost.eza"),
            "EASYABC\r\n"
            "VERSION\t1.0\r\n"
            "ACTIVITY\r\n"
            "DECOMPOSITION_BY_LEVEL\r\n"
            "A1\t1\tPlan\tC\r\n"
            "A11\t2\tDraft\tA\r\n"
            "A12\t2\tCheck\tA\r\n"
            "A2\t1\tBuild\tA\r\n");
}

}  // namespace

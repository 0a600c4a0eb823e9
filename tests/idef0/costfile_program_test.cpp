// The ABC import as the model takes it in, and both cost files as a person
// reaches them: File > Export... with the ABC and EZA types, File >
// Import... with the ABC type, and a round trip that keeps every value and
// duration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/report_engine.h"
#include "platform/commdlg/file_dialog.h"
#include "shell/frame_window.h"
#include "shell/status_line.h"
#include "tests/idef0/costfile_model.h"

namespace {

using costfile_test::kDay;
using costfile_test::kHour;
using store::ObjectId;

constexpr uint16_t kImport = 10122;
constexpr uint16_t kExport = 10121;

class CostFileImportTest : public costfile_test::CostModelTest {
 protected:
  void SetUp() override {
    CostModelTest::SetUp();
    exchange::ResetReportSettings();
    BuildModel(false);
    idef0::SetCostCentreNames("Labour\rParts");
  }
  void TearDown() override {
    exchange::ResetReportSettings();
    CostModelTest::TearDown();
  }
  // The boxes as the cases find them: values 1 and 1, six hours shown in
  // hours, value added.
  void ResetBoxes() {
    for (const char* number : {"A1", "A11", "A12", "A2"}) {
      SetValues(boxes[number], {"1", "1"});
      idef0::SetActivityDuration(boxes[number], {6 * kHour, 2});
      idef0::SetValueAddedClass(boxes[number], 1);
      idef0::SetActivityFrequency(boxes[number], "1.0");
    }
  }
  // The file dialog's 1-based index of the type, from the command's own
  // dialog, cancelled.
  static win::DWORD TypeIndex(uint16_t command, const std::string& description) {
    win::CancelFileDialog();
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
    harness::PumpUntilIdle();
    const win::FileDialogRequest request = win::LastFileDialogRequest();
    for (size_t i = 0; i < request.filters.size(); ++i)
      if (request.filters[i].first == description) return static_cast<win::DWORD>(i + 1);
    ADD_FAILURE() << description << " not offered";
    return 0;
  }
  void RunCommand(uint16_t command, const std::string& name, const std::string& description) {
    const win::DWORD index = TypeIndex(command, description);
    win::AnswerFileDialog(PathIn(name), index);
    ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
    harness::PumpUntilIdle();
  }
};

constexpr const char* kHeader = "Node\tTitle\tLabour\tParts\tTotal Cost\tDuration\tValue Added\r\n\r\n";

// Each file read into the boxes as ResetBoxes leaves them; automatic
// calculation off, so only what the file says changes.
TEST_F(CostFileImportTest, EachLineStoresWhatItsFieldsHold) {
  const std::vector<std::string> kept{"1", "1"};
  const double keptSeconds = 6 * kHour;
  const struct {
    const char* what;
    int16_t scope, rollUp, frequency;
    std::string file;
    const char* box;
    std::vector<std::string> values;
    double seconds;
    int32_t unit, cls;
    const char* frequencyText;
  } cases[] = {
      {"a full line after the header", 3, 1, 0, std::string(kHeader) + "A11\tDraft\t=12\t(3.5x\t=(C4+D4)\t2\t0\r\n",
       "A11", {"12", "3.5"}, 2 * kDay, 3, 2, "1.0"},
      {"formulas read up to their first other character", 3, 1, 0,
       "A11\tDraft\t=10*G4\t=(2.5)\t=(C4+D4)\t=0.25*G4\t1\r\n", "A11", {"10", "2.5"}, 0.25 * kDay, 3, 1, "1.0"},
      {"an unknown node number", 3, 1, 0, "A9\tDraft\t12\t3\t0\t2\t0\r\nZ\t\t12\r\n", "A11", kept, keptSeconds, 2,
       1, "1.0"},
      {"too few centre fields skip the line", 3, 1, 0, "A11\tDraft\t12\r\n", "A11", kept, keptSeconds, 2, 1, "1.0"},
      {"the line ends before the total", 3, 1, 0, "A11\tDraft\t12\t3\r\n", "A11", {"12", "3"}, keptSeconds, 2, 1,
       "1.0"},
      {"the line ends before the flag", 3, 1, 0, "A11\tDraft\t12\t3\tx\t4\r\n", "A11", {"12", "3"}, 4 * kDay, 3, 1,
       "1.0"},
      {"scope both: 0 is non value added", 3, 1, 0, "A12\tCheck\t1\t1\tx\t0.25\t0\r\n", "A12", kept, keptSeconds,
       3, 2, "1.0"},
      {"scope value added: 1 is value added", 1, 1, 0, "A12\tCheck\t1\t1\tx\t0.25\t1\r\n", "A12", kept,
       keptSeconds, 3, 1, "1.0"},
      {"scope non value added: 1 is non value added", 2, 1, 0, "A12\tCheck\t1\t1\tx\t0.25\t1\r\n", "A12", kept,
       keptSeconds, 3, 2, "1.0"},
      {"scope non value added: 0 is value added", 2, 1, 0, "A12\tCheck\t1\t1\tx\t0.25\t0\r\n", "A12", kept,
       keptSeconds, 3, 1, "1.0"},
      {"another flag text leaves the class", 3, 1, 0, "A12\tCheck\t1\t1\tx\t0.25\tyes\r\n", "A12", kept,
       keptSeconds, 3, 1, "1.0"},
      {"the frequency field when in use", 3, 1, 1, "A2\tBuild\t1\t1\tx\t0.25\t4.5\t0\r\n", "A2", kept,
       keptSeconds, 3, 2, "4.5"},
      {"a decomposed box keeps its values while roll-up is on", 3, 1, 0, "A1\tPlan\t50\t60\tx\t9\t0\r\n", "A1",
       kept, keptSeconds, 2, 1, "1.0"},
      {"and takes them while it is off", 3, 0, 0, "A1\tPlan\t50\t60\tx\t9\t0\r\n", "A1", {"50", "60"}, 9 * kDay, 3,
       2, "1.0"},
      {"LF, CR and no line end at all", 3, 1, 0, "Node\nA12\tCheck\t5\t6\rA11\tDraft\t7\t8", "A11", {"7", "8"},
       keptSeconds, 2, 1, "1.0"},
      // No fixed line buffer: a title longer than any buffer is passed over.
      {"a line of 10,000 characters", 3, 1, 0, "A11\t" + std::string(10000, 'n') + "\t5\t6\tx\t1\t1\r\n", "A11",
       {"5", "6"}, 1 * kDay, 3, 1, "1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetBoxes();
    idef0::CostSettings& s = idef0::GetCostSettings();
    s.automaticCalculation = 0;
    s.displayScope = c.scope;
    s.rollUpCosts = c.rollUp;
    s.useFrequency = c.frequency;
    Import(c.file);
    const ObjectId box = boxes[c.box];
    EXPECT_EQ(Values(box), c.values);
    EXPECT_DOUBLE_EQ(Duration(box).seconds, c.seconds);
    EXPECT_EQ(Duration(box).unit, c.unit);
    EXPECT_EQ(idef0::GetValueAddedClass(box), c.cls);
    EXPECT_EQ(idef0::GetActivityFrequency(box), c.frequencyText);
  }
}

TEST_F(CostFileImportTest, AutomaticCalculationRollsTheImportedValuesUp) {
  ResetBoxes();
  Import("A11\tDraft\t12\t3.5\tx\t1\t1\r\nA12\tCheck\t3\t1\tx\t0.5\t1\r\n");
  EXPECT_EQ(Values(boxes["A1"]), (std::vector<std::string>{"15.00", "4.50"}));
  EXPECT_DOUBLE_EQ(Duration(boxes["A1"]).seconds, 1.5 * kDay);
  // Off: the parent keeps what it had.
  ResetBoxes();
  idef0::GetCostSettings().automaticCalculation = 0;
  Import("A11\tDraft\t12\t3.5\tx\t1\t1\r\n");
  EXPECT_EQ(Values(boxes["A1"]), (std::vector<std::string>{"1", "1"}));
}

// Export... then Import... from the File menu with the ABC type: values
// and durations come back, the box that showed hours among them (written
// in days, read in days), with frequencies in use.
TEST_F(CostFileImportTest, AnAbcRoundTripThroughTheFileMenuKeepsValuesAndDurations) {
  idef0::GetCostSettings().useFrequency = 1;
  SetValues(boxes["A11"], {"10", "2.5"});
  SetValues(boxes["A12"], {"4", "1"});
  SetValues(boxes["A2"], {"5", "0.75"});
  idef0::SetActivityDuration(boxes["A11"], {kDay, 3});
  idef0::SetActivityDuration(boxes["A12"], {12 * kHour, 2});
  idef0::SetActivityDuration(boxes["A2"], {90 * 60.0, 1});
  idef0::SetActivityFrequency(boxes["A11"], "2");
  idef0::SetValueAddedClass(boxes["A12"], 2);
  RunCommand(kExport, "model.abc", "Cost Data Files(*.ABC)");
  const std::string written = costfile_test::ReadHostFile(HostPath("model.abc"));
  EXPECT_EQ(written.rfind("Node\tTitle\tLabour\tParts\tTotal Cost\tDuration\tFrequency\tValue Added\r\n\r\n", 0),
            0u);
  EXPECT_NE(written.find("\nA12\tCheck\t=4*G5\t=1*G5\t=(C5+D5)\t=0.50000*G5\t1.0\t0\r\n"), std::string::npos) << written;

  for (const char* number : {"A11", "A12", "A2"}) {
    SetValues(boxes[number], {"0", "0"});
    idef0::SetActivityDuration(boxes[number], {0.0, 0});
    idef0::SetActivityFrequency(boxes[number], "1.0");
    idef0::SetValueAddedClass(boxes[number], 1);
  }
  RunCommand(kImport, "model.abc", "Cost Data Files(*.ABC)");
  EXPECT_EQ(Values(boxes["A11"]), (std::vector<std::string>{"10", "2.5"}));
  EXPECT_EQ(Values(boxes["A12"]), (std::vector<std::string>{"4", "1"}));
  EXPECT_EQ(Values(boxes["A2"]), (std::vector<std::string>{"5", "0.75"}));
  EXPECT_DOUBLE_EQ(Duration(boxes["A11"]).seconds, kDay);
  EXPECT_DOUBLE_EQ(Duration(boxes["A12"]).seconds, 12 * kHour);
  EXPECT_EQ(Duration(boxes["A12"]).unit, 3);
  EXPECT_NEAR(Duration(boxes["A2"]).seconds, 90 * 60.0, 0.01);
  EXPECT_EQ(idef0::GetActivityFrequency(boxes["A11"]), "2");
  EXPECT_EQ(idef0::GetValueAddedClass(boxes["A12"]), 2);
  // Automatic calculation rolled the parent up from the frequencies.
  EXPECT_EQ(Values(boxes["A1"]), (std::vector<std::string>{"24.00", "6.00"}));
  // The status line is back to the normal status.
  EXPECT_FALSE(shell::GetStatusLineState().fixed);
}

TEST_F(CostFileImportTest, EzaIsWrittenFromTheExportMenu) {
  RunCommand(kExport, "model.eza", "DIDov Files (*.EZA)");
  EXPECT_EQ(costfile_test::ReadHostFile(HostPath("model.eza")),
            "EASYABC\r\nVERSION\t1.0\r\nACTIVITY\r\nDECOMPOSITION_BY_LEVEL\r\n"
            "A1\t1\tPlan\tC\r\nA11\t2\tDraft\tA\r\nA12\t2\tCheck\tA\r\nA2\t1\tBuild\tA\r\n");
}

// The duration export sorts boxes as the reports sort names: letters
// without regard to case.
TEST_F(CostFileImportTest, BoxesCompareByTheirNamesAsTheReportsCompareThem) {
  api::SetObjectText(boxes["A11"], "build");
  EXPECT_GT(idef0::CompareBoxNames(boxes["A1"], boxes["A2"]), 0);  // Plan, Build
  EXPECT_LT(idef0::CompareBoxNames(boxes["A12"], boxes["A1"]), 0);  // Check, Plan
  EXPECT_EQ(idef0::CompareBoxNames(boxes["A11"], boxes["A2"]), 0);
}

}  // namespace

// A small costed IDEF0 model made as a person makes one: page A0 with
// boxes A1 and A2, A1 decomposed into A11 and A12 and, when asked, A11
// into A111 to A114; cost centres, values and durations set as the Cost
// Information dialog stores them; files written and read by the cost file
// code through file handles.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/activity_costing.h"
#include "idef0/cost_files.h"
#include "idef0/cost_units.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "method/string_list.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "tests/idef0/drawn_arrows.h"
#include "tests/method/method_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace costfile_test {

using store::ObjectId;

constexpr store::FixedCoord kPoint = 32768;
constexpr uint16_t kDecompose = 162;
constexpr double kDay = 86400.0, kHour = 3600.0;

// The settings as a new model has them.
inline idef0::CostSettings DefaultCostSettings() {
  idef0::CostSettings s{};
  s.rollUpCosts = 1;
  s.automaticCalculation = 1;
  s.labelsMovable = 1;
  s.defaultTimeUnit = 3;
  s.costPrecision = 2;
  s.timePrecision = 5;
  s.displayScope = 3;
  return s;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CostModelTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    saved_ = method::GetMethodSettings();
    savedCost_ = idef0::GetCostSettings();
    shell::GetUserSettings().ConnectorGrid = 0;
    method::SetOption(2, 0);   // numbers A1, A12
    method::SetOption(11, 0);  // the IDEF0 grammar
    method::SetOption(47, 0);
    idef0::GetCostSettings() = DefaultCostSettings();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    idef0::GetCostSettings() = savedCost_;
    method::GetMethodSettings() = saved_;
    win::ClearMessageBoxAnswers();
    win::ClearDialogAnswers();
    MethodProgramTest::TearDown();
  }

  std::string HostPath(const std::string& name) { return startup_test::WindowsDirectory() + "/" + name; }
  std::string PathIn(const std::string& name) { return win::ProgramPathOf(HostPath(name)); }

  // A box with the number and name on the current page.
  static ObjectId Box(int x, int y, const char* number, const char* name) {
    const ObjectId box = idef0::CreateActivityBox(x * kPoint / 4, y * kPoint / 4, number);
    api::SetObjectText(box, name);
    harness::PumpUntilIdle();
    return box;
  }
  // Decompose on the box: its child page, shown and current.
  ObjectId Decompose(ObjectId box) {
    api::MakeCurrentObject(box);
    harness::PumpUntilIdle();
    Command(kDecompose);
    harness::StepClock(400);
    harness::PumpUntilIdle();
    const ObjectId child = api::GetObjectRefineId(box);
    EXPECT_EQ(api::QueryObjectKind(child), store::ObjectKind::Page);
    api::ShowPage(child);
    harness::PumpUntilIdle();
    return child;
  }
  void ShowTopPage() {
    api::ShowPage(page);
    harness::PumpUntilIdle();
  }

  // The model of the header comment; boxes by number.
  void BuildModel(bool deep) {
    // The new model's page with its top box becomes page A0 without it.
    for (ObjectId box : idef0_test::ActivityBoxes(page)) api::DeleteDiagramObject(box);
    harness::PumpUntilIdle();
    method::SetPageNodeLabel(page, "A0");
    boxes["A1"] = Box(600, 600, "A1", "Plan");
    boxes["A2"] = Box(1600, 600, "A2", "Build");
    Decompose(boxes["A1"]);
    boxes["A11"] = Box(600, 600, "A11", "Draft");
    boxes["A12"] = Box(1600, 600, "A12", "Check");
    if (deep) {
      Decompose(boxes["A11"]);
      const char* names[] = {"Sketch", "Measure", "Cost", "Approve"};
      for (int i = 0; i < 4; ++i) {
        const std::string number = "A11" + std::to_string(i + 1);
        boxes[number] = Box(400 + 400 * i, 600, number.c_str(), names[i]);
      }
    }
    ShowTopPage();
  }

  static void SetValues(ObjectId box, std::vector<std::string> values) {
    method::StringList list = method::CreateStringList();
    for (const std::string& v : values) method::AppendStringListItem(list, v.c_str());
    idef0::SetCostValues(box, list);
    method::FreeStringList(list);
  }
  static std::vector<std::string> Values(ObjectId box) {
    method::StringList list = idef0::GetCostValues(box);
    std::vector<std::string> out;
    for (int32_t i = 0; i < method::CountStringListItems(list); ++i) {
      char* item = method::GetStringListItem(list, i);
      out.emplace_back(item);
      store::FreeFarBuffer(item);
    }
    method::FreeStringList(list);
    return out;
  }
  static idef0::ActivityDuration Duration(ObjectId box) {
    idef0::ActivityDuration d{};
    idef0::GetActivityDuration(box, &d);
    return d;
  }

  // The export of the form into the file; its bytes.
  std::string Export(int16_t form, const std::string& name = "cost.abc") {
    const win::HFILE file = win::_lcreat(PathIn(name).c_str(), 0);
    EXPECT_NE(file, win::HFILE_ERROR);
    idef0::ExportCostFile(file, form);
    win::_lclose(file);
    return ReadHostFile(HostPath(name));
  }
  void Import(const std::string& bytes, const std::string& name = "in.abc") {
    {
      std::ofstream out(HostPath(name), std::ios::binary);
      out << bytes;
    }
    const win::HFILE file = win::_lopen(PathIn(name).c_str(), 0);
    ASSERT_NE(file, win::HFILE_ERROR);
    idef0::ImportCostFile(file);
    win::_lclose(file);
  }

  std::map<std::string, ObjectId> boxes;
  method::MethodSettings saved_{};
  idef0::CostSettings savedCost_{};
};

}  // namespace costfile_test

// Import... and Export... as a person runs them from the File menu: the
// types offered and preselected, a page file read into the model and
// refreshed at the next tick, a master page written as a page file, and
// the EXP placeholder that goes only when it was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/report_engine.h"
#include "method/method_settings.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "store/document_files_testing.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/undo.h"
#include "tests/method/method_program_fixture.h"

namespace {

using store::ObjectId;

constexpr uint16_t kImport = 10122;
constexpr uint16_t kExport = 10121;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExchangeCommandTest : public method_test::MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    exchange::ResetReportSettings();
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    store::SetSaveStepObserver(nullptr);
    exchange::ResetReportSettings();
    MethodProgramTest::TearDown();
  }

  std::string HostPath(const std::string& name) {
    return startup_test::WindowsDirectory() + "/" + name;
  }
  std::string PathIn(const std::string& name) { return win::ProgramPathOf(HostPath(name)); }

  // The command's dialog, cancelled: what it offered.
  win::FileDialogRequest Offered(uint16_t command) {
    win::CancelFileDialog();
    EXPECT_TRUE(harness::ChooseMenu(Frame(), command));
    harness::PumpUntilIdle();
    return win::LastFileDialogRequest();
  }
  static std::vector<std::string> Descriptions(const win::FileDialogRequest& request) {
    std::vector<std::string> names;
    for (const auto& f : request.filters) names.push_back(f.first);
    return names;
  }
  // The 1-based filter index of the n-th filter with the description.
  static win::DWORD IndexOf(const win::FileDialogRequest& request, const std::string& description,
                            int n = 1) {
    for (size_t i = 0; i < request.filters.size(); ++i)
      if (request.filters[i].first == description && --n == 0) return static_cast<win::DWORD>(i + 1);
    ADD_FAILURE() << description << " not offered";
    return 0;
  }
  void Run(uint16_t command, const std::string& path, win::DWORD filterIndex) {
    win::AnswerFileDialog(path, filterIndex);
    ASSERT_TRUE(harness::ChooseMenu(Frame(), command));
    harness::PumpUntilIdle();
  }
  // One frame-timer period, so one deferred job.
  static void Tick() {
    harness::StepClock(340);
    harness::PumpUntilIdle();
  }
  static size_t PageCount() {
    size_t n = 0;
    for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p)) ++n;
    return n;
  }
};

TEST_F(ExchangeCommandTest, ImportOffersTheEngineTypesThenTheExchangeFormatsWithPageFilesFirstChosen) {
  const win::FileDialogRequest request = Offered(kImport);
  EXPECT_EQ(request.title, "File Import");
  const std::vector<std::string> names = Descriptions(request);
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 7, names.end()),
            std::vector<std::string>({"AML Files(*.AML)", "IDL Files(*.IDL)", "SML Files(*.SML)",
                                      "Cost Data Files(*.ABC)", "Glossary Files(*.GLS)",
                                      "Dictionary Export Files(*.DDX)", "Node Tree Files(*.NDT)"}));
  EXPECT_EQ(std::count(names.begin(), names.end(), "Data Dictionary Files(*.DAT)"), 0);
  ASSERT_GE(request.filterIndex, 1u);
  EXPECT_EQ(request.filters[request.filterIndex - 1].second, "*.qvp");
}

TEST_F(ExchangeCommandTest, APageFileIsInsertedAndTheNextTickRefreshesItWithTheHistoryDropped) {
  // The page written by Export..., whose first choice is the page file.
  Run(kExport, PathIn("page.qvp"), 0);
  ASSERT_FALSE(ReadFile(HostPath("page.qvp")).empty());
  const size_t pages = PageCount();
  // The IDEF0 page read is offered to Load Page As: kept as its own
  // hierarchy.
  harness::AnswerDialog(
      win::MAKEINTRESOURCE(511),
      [](win::HWND d) {
        harness::Press(d, 6);
        harness::Press(d, win::IDOK);
      },
      1);
  Run(kImport, PathIn("page.qvp"), 0);
  EXPECT_EQ(PageCount(), pages + 1);
  EXPECT_EQ(method::GetMethodSettings().PendingImportJob, 1);
  // The jobs run one per tick in their order; the refresh is among them.
  for (int i = 0; i < 10 && store::GetHookTable().OnTimer; ++i) Tick();
  EXPECT_EQ(method::GetMethodSettings().PendingImportJob, 0);
  EXPECT_EQ(store::CanUndo(), 0);
}

// Only reads of pages bring the refresh job; the reader of each exchange
// format runs with the file as the exchange file and leaves it unnamed.
TEST_F(ExchangeCommandTest, EachImportTypeIsRememberedAndOnlyPageReadsAreRefreshed) {
  const win::FileDialogRequest offered = Offered(kImport);
  const struct {
    const char* description;
    const char* file;
    uint32_t type;
  } cases[] = {
      {"AML Files(*.AML)", "m.aml", 0x00010000},  {"IDL Files(*.IDL)", "m.idl", 0x00020000},
      {"SML Files(*.SML)", "m.sml", 0x00040000},  {"Cost Data Files(*.ABC)", "m.abc", 0x00100000},
      {"Glossary Files(*.GLS)", "m.gls", 0x00200000},
      {"Dictionary Export Files(*.DDX)", "m.ddx", 0x00400000},
      {"Node Tree Files(*.NDT)", "m.ndt", 0x00800000},
  };
  // The DDX reader needs a dictionary: the unattached document is asked
  // for one, and the question cancelled reads nothing.
  win::AnswerDialog(win::MAKEINTRESOURCE(471), [](win::HWND dialog) { harness::Press(dialog, 103); }, 1);
  // The glossary reader finds no quoted name on the line and says so.
  win::AnswerMessageBox("Syntax error at line", win::IDOK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    { std::ofstream(HostPath(c.file)) << "x\n"; }
    Run(kImport, PathIn(c.file), IndexOf(offered, c.description));
    EXPECT_EQ(exchange::GetReportSettings().lastImport, c.type);
    EXPECT_EQ(method::GetMethodSettings().PendingImportJob, 0);
    EXPECT_EQ(exchange::GetExchangeFile(), 0);
    // The next Import... starts on the type chosen last.
    const win::FileDialogRequest next = Offered(kImport);
    EXPECT_EQ(next.filterIndex, IndexOf(next, c.description));
  }
}

TEST_F(ExchangeCommandTest, OnAMasterPageMspIsOfferedTwiceAndWritesThePageAsTheEngineDoes) {
  const ObjectId master = api::NewPage(1);
  ASSERT_NE(master, 0u);
  method::SetPageNodeLabel(master, method::NewPageFormatLabel(method::kFormatMaster).c_str());
  harness::PumpUntilIdle();
  ASSERT_EQ(method::GetPageType(api::GetCurrentPage()), 7);
  const win::FileDialogRequest offered = Offered(kExport);
  const std::vector<std::string> names = Descriptions(offered);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Master Page Files(*.MSP)"), 2);
  // The engine's own master page type comes first and is chosen.
  EXPECT_EQ(offered.filterIndex, IndexOf(offered, "Master Page Files(*.MSP)", 1));
  Run(kExport, PathIn("engine.msp"), IndexOf(offered, "Master Page Files(*.MSP)", 1));
  Run(kExport, PathIn("method.msp"), IndexOf(offered, "Master Page Files(*.MSP)", 2));
  const std::string engine = ReadFile(HostPath("engine.msp"));
  EXPECT_FALSE(engine.empty());
  EXPECT_EQ(ReadFile(HostPath("method.msp")), engine);
  EXPECT_EQ(exchange::GetReportSettings().lastExport, 0x01000000u);
}

TEST_F(ExchangeCommandTest, AnExpExportLeavesNoFileUnderTheTypedName) {
  const win::FileDialogRequest offered = Offered(kExport);
  const std::vector<std::string> names = Descriptions(offered);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Master Page Files(*.MSP)"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Data Dictionary Files(*.DAT)"), 0);
  Run(kExport, PathIn("base.exp"), IndexOf(offered, "Export Data Base (*.EXP)"));
  EXPECT_FALSE(std::filesystem::exists(HostPath("base.exp")));
  EXPECT_EQ(exchange::GetReportSettings().exportMark, 0);
}

// The save cannot put the new file in place and the user cancels the
// second dialog: the name is the user's old file, which stays.
TEST_F(ExchangeCommandTest, AFailedReplacementThenCancelKeepsTheOldFile) {
  const std::string old = "someone's file\n";
  { std::ofstream(HostPath("base.exp"), std::ios::binary) << old; }
  const win::FileDialogRequest offered = Offered(kExport);
  static std::string target;
  target = HostPath("base.exp");
  store::SetSaveStepObserver([](store::SaveStep step) {
    if (step != store::SaveStep::Flushed) return;
    // The new file vanishes before it can take the name.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()))
      if (e.path() != target && e.path().filename().string().find("base") == std::string::npos &&
          e.path().extension() != ".ini" && e.path().filename() != "reg.dat")
        std::filesystem::remove(e.path());
  });
  win::AnswerMessageBox("", win::IDOK);
  win::AnswerFileDialog(PathIn("base.exp"), IndexOf(offered, "Export Data Base (*.EXP)"));
  win::CancelFileDialog();
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kExport));
  harness::PumpUntilIdle();
  store::SetSaveStepObserver(nullptr);
  // The failed replacement's message, and no other.
  EXPECT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(exchange::GetReportSettings().exportMark, 0);
}

}  // namespace

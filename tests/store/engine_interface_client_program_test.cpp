// A client of the engine call interface builds a model as the method layer
// would: one undo bracket adds boxes with texts and arrows and renames the
// page, the user sees it in the page window, one undo takes it all back,
// and the model built again survives a save and a reopen unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "shell/document_names.h"
#include "store/engine_interface.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/engine_interface_services_support.h"

namespace {

using store::ObjectId;

class ClientProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  void BuildModel() { store::testing::BuildClientModel(page); }
  std::string Shot(const std::string& name) {
    const std::string path = startup_test::WindowsDirectory() + "/" + name + ".png";
    harness::PumpUntilIdle();
    EXPECT_TRUE(harness::SaveSurface(window, path));
    return startup_test::ReadFile(path);
  }
  std::string PageName() {
    char name[256] = {};
    int16_t number = 0;
    shell::GetPageNameAndNumber(page, name, &number);
    return name;
  }
};

TEST_F(ClientProgramTest, ABracketedModelIsShownUndoneInOneStepAndSurvivesSaveAndReopen) {
  const std::string blank = Shot("blank");
  const std::vector<uint8_t> recordsBefore = store::testing::TakeStoreImage().records;
  const std::string nameBefore = PageName();

  BuildModel();
  EXPECT_EQ(PageName(), "Order to Delivery");
  EXPECT_EQ(harness::Text(window).rfind("Order to Delivery", 0), 0u);
  const std::string built = Shot("built");
  EXPECT_FALSE(built == blank);

  ASSERT_EQ(api::UndoLastStep(), 1);
  EXPECT_TRUE(store::testing::TakeStoreImage().records == recordsBefore);
  EXPECT_EQ(PageName(), nameBefore);
  EXPECT_TRUE(Shot("undone") == blank);

  BuildModel();
  EXPECT_TRUE(Shot("again") == built);
  const std::string host = startup_test::WindowsDirectory() + "/client.qvd";
  win::AnswerFileDialog(win::ProgramPathOf(host));
  ASSERT_EQ(api::SaveDiagramAs(win::ProgramPathOf(host).c_str()), 1);
  EXPECT_STREQ(shell::DocumentTitle(), "client.qvd");
  EXPECT_EQ(api::IsDiagramChanged(), 0);

  api::CloseDiagramQuietly();
  EXPECT_EQ(api::IsDiagramOpen(), 0);
  ASSERT_EQ(api::OpenDiagramIfNone(win::ProgramPathOf(host).c_str()), 0);
  harness::PumpUntilIdle();
  page = store::GetFirstChild(store::GetPageListHeader(1));
  window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  EXPECT_EQ(PageName(), "Order to Delivery");
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - client.qvd");
  EXPECT_TRUE(Shot("reopened") == built);

  // Read again into the open document: its pages are added and the
  // document counts as changed.
  EXPECT_EQ(api::IsDiagramChanged(), 0);
  ASSERT_EQ(api::OpenDiagramFile(win::ProgramPathOf(host).c_str()), 0);
  EXPECT_EQ(Children(store::GetPageListHeader(1)).size(), 2u);
  EXPECT_EQ(api::IsDiagramChanged(), 1);
  EXPECT_EQ(api::OpenDiagramIfNone(win::ProgramPathOf(host).c_str()), -1);
}

}  // namespace

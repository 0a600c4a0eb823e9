// A client of the engine call interface, as the method layer is one: it
// builds a model on a new page in one undo step, the user sees it in the
// page window, and Undo from the menu takes the whole step back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/edit_commands.h"
#include "platform/commdlg/file_dialog.h"
#include "shell/command_router.h"
#include "shell/frame_window.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/undo.h"
#include "tests/engine/refine_merge_fixture.h"
#include "tests/store/engine_interface_pages_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;

constexpr store::FixedCoord Units(int v) { return static_cast<store::FixedCoord>(v) * 8192; }

class InterfaceClientTest : public engine::testing::HierarchyProgramTest {
 protected:
  // Three activities, two arrows, their texts and the page's new name.
  struct Model {
    ObjectId plan, build, check, design, review;
  };
  static Model Build(ObjectId sheet) {
    Model m{};
    m.plan = api::CreateNode(sheet, Units(150), Units(120), Units(160), Units(80), 1);
    m.build = api::CreateNode(sheet, Units(450), Units(120), Units(160), Units(80), 4);
    m.check = api::CreateNode(sheet, Units(300), Units(320), Units(240), Units(110), 2);
    api::SetObjectText(m.plan, "Plan");
    api::SetObjectText(m.build, "Build");
    api::SetObjectText(m.check, "Check");
    m.design = api::ConnectNodes(sheet, m.plan, m.build);
    m.review = api::ConnectNodes(sheet, m.build, m.check);
    api::SetObjectText(m.design, "design");
    api::SetPageInfo(sheet, "Delivery", 7, 900 | (700u << 16), 1);
    return m;
  }
  // The picture of a page's window.
  std::string PictureOf(win::HWND w, const std::string& name) {
    window = w;
    return Picture(name);
  }
  // Whether the page window shows ink (anything but the white page) at a
  // page point.
  static bool InkAt(win::HWND w, int h, int v) {
    win::HDC dc = shell::TakePageWindowContext(w);
    int ink = 0;
    for (int dv = -3; dv <= 3; ++dv)
      for (int dh = -3; dh <= 3; ++dh) ink += win::GetPixel(dc, h + dh, v + dv) != win::RGB(255, 255, 255);
    return ink > 0;
  }
};

TEST_F(InterfaceClientTest, AModelBuiltInOneUndoStepIsShownAndTakenBackWhole) {
  const ObjectId sheet = api::NewPage(1);
  ASSERT_NE(sheet, 0u);
  EXPECT_EQ(api::GetCurrentPage(), sheet);
  EXPECT_EQ(api::GetCurrentObjectId(), 0u);
  harness::PumpUntilIdle();
  const win::HWND view = shell::FindPageWindow(sheet);
  ASSERT_NE(view, 0);
  int16_t open = 0;
  ASSERT_EQ(api::IsPageWindowOpen(sheet, &open), 1);
  EXPECT_EQ(open, 1);
  const std::vector<uint8_t> before = api::testing::TableImage(true);

  store::OpenUndoStep(1);
  const Model model = Build(sheet);
  ASSERT_TRUE(model.plan && model.build && model.check && model.design && model.review);
  store::CloseUndoStep();
  harness::PumpUntilIdle();
  win::UpdateWindow(view);
  harness::PumpUntilIdle();

  // What the user sees: the page retitled, the boxes' outlines and the
  // arrow between them drawn.
  EXPECT_NE(harness::Text(view).find("Delivery"), std::string::npos) << harness::Text(view);
  EXPECT_TRUE(InkAt(view, 70, 120));   // left side of Plan
  EXPECT_TRUE(InkAt(view, 300, 120));  // the arrow from Plan to Build
  EXPECT_FALSE(InkAt(view, 300, 220));  // between the rows: nothing
  EXPECT_FALSE(PictureOf(view, "interface_client.png").empty());

  // Undo, as the user chooses it, takes the whole step back.
  harness::StepClock(400);  // the menus follow at the next timer tick
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), engine::kCommandUndo));
  harness::PumpUntilIdle();
  api::IdList nodes;
  ASSERT_EQ(api::ListPageNodes(sheet, &nodes), 1);
  EXPECT_EQ(nodes.count, 0);
  char name[32];
  ASSERT_EQ(api::GetPageName(sheet, name, sizeof name), 1);
  EXPECT_STRNE(name, "Delivery");
  EXPECT_TRUE(api::testing::TableImage(true) == before) << "undo left the object table changed";
  win::UpdateWindow(view);
  harness::PumpUntilIdle();
  EXPECT_FALSE(InkAt(view, 70, 120));

  // Built again and decomposed, the model is saved and opened again: the
  // page looks as it did.
  const Model again = Build(sheet);
  const ObjectId child = api::DecomposeNode(sheet, 0, nullptr, again.check);
  ASSERT_NE(child, 0u);
  ASSERT_EQ(api::ShowPage(sheet), 1);
  // Reading a file with its printer setup fits every page to whole
  // printer sheets, which shows the border of a page that fits the window;
  // the page is fitted so before it is drawn, as the file will give it.
  shell::RecomputeChartSizes();
  harness::PumpUntilIdle();
  const store::FixedCoord width = store::GetObjectField(sheet, ObjectField::Width);
  const store::FixedCoord height = store::GetObjectField(sheet, ObjectField::Height);
  const std::string drawn = PictureOf(view, "interface_client_decomposed.png");
  ASSERT_FALSE(SavedBytes().empty());
  const std::string path = startup_test::WindowsDirectory() + "/hierarchy.qvd";
  shell::DispatchCommand(101, 0, 0);  // New
  harness::PumpUntilIdle();
  win::AnswerFileDialog(path);
  ASSERT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 102));  // Open
  harness::PumpUntilIdle();
  api::IdList pages;
  ASSERT_EQ(api::ListDiagramPages(&pages), 1);
  ObjectId reopened = 0;
  for (int16_t i = 0; i < pages.count; ++i) {
    char name[32];
    api::GetPageName(pages.ids[i], name, sizeof name);
    if (std::string(name) == "Delivery") reopened = pages.ids[i];
  }
  api::FreeIdList(&pages);
  ASSERT_NE(reopened, 0u);
  ASSERT_EQ(api::ShowPage(reopened), 1);
  harness::PumpUntilIdle();
  const win::HWND shown = shell::FindPageWindow(reopened);
  ASSERT_NE(shown, 0);
  // Texts in their boxes, the arrow's label and the border: the reopened
  // page looks exactly as it did when it was saved.
  EXPECT_TRUE(PictureOf(shown, "interface_client_reopened.png") == drawn)
      << "the reopened page is drawn otherwise than the saved one";
  EXPECT_EQ(store::GetObjectField(reopened, ObjectField::Width), width);
  EXPECT_EQ(store::GetObjectField(reopened, ObjectField::Height), height);
  // The model as saved: three activities, the decomposed one coarse, two
  // arrows and their texts.
  api::IdList kept, connectors;
  ASSERT_EQ(api::ListPageNodes(reopened, &kept), 1);
  ASSERT_EQ(api::ListPageConnectors(reopened, &connectors), 1);
  EXPECT_EQ(kept.count, 3);
  EXPECT_EQ(connectors.count, 2);
  std::vector<std::string> texts;
  int coarse = 0;
  for (int16_t i = 0; i < kept.count; ++i) {
    char text[16] = {};
    int16_t length = 15;
    api::CopyObjectText(kept.ids[i], text, sizeof text, &length);
    texts.push_back(text);
    coarse += store::IsCoarseNode(kept.ids[i]) ? 1 : 0;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Plan", "Build", "Check"}));
  EXPECT_EQ(coarse, 1);
  char label[16] = {};
  int16_t length = 15;
  api::CopyObjectText(connectors.ids[0], label, sizeof label, &length);
  EXPECT_STREQ(label, "design");
  api::FreeIdList(&kept);
  api::FreeIdList(&connectors);
  EXPECT_FALSE(drawn.empty());
}

}  // namespace

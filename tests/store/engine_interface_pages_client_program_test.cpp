// A client of the engine call interface, as the method layer is one: it
// builds a model on a new page in one undo step, the user sees it in the
// page window, and Undo from the menu takes the whole step back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/edit_commands.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "store/engine_interface.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/store/engine_interface_pages_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;

constexpr store::FixedCoord Units(int v) { return static_cast<store::FixedCoord>(v) * 8192; }

class InterfaceClientTest : public engine::testing::PageProgramTest {
 protected:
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
  const ObjectId plan = api::CreateNode(sheet, Units(150), Units(120), Units(160), Units(80), 1);
  const ObjectId build = api::CreateNode(sheet, Units(450), Units(120), Units(160), Units(80), 4);
  const ObjectId check = api::CreateNode(sheet, Units(300), Units(320), Units(240), Units(110), 2);
  ASSERT_TRUE(plan && build && check);
  api::SetObjectText(plan, "Plan");
  api::SetObjectText(build, "Build");
  api::SetObjectText(check, "Check");
  const ObjectId a1 = api::ConnectNodes(sheet, plan, build);
  const ObjectId a2 = api::ConnectNodes(sheet, build, check);
  ASSERT_TRUE(a1 && a2);
  api::SetObjectText(a1, "design");
  ASSERT_EQ(api::SetPageInfo(sheet, "Delivery", 7, 900 | (700u << 16), 1), 1);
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
  const char* dir = std::getenv("QUORVEL_TEST_ARTIFACTS");
  if (dir == nullptr || *dir == 0) dir = std::getenv("QUORVEL_WINDIR");
  ASSERT_NE(dir, nullptr);
  ASSERT_TRUE(harness::SaveSurface(view, (std::filesystem::path(dir) / "interface_client.png").string()));

  // Undo, as the user chooses it, takes the whole step back.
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
}

}  // namespace

// The small callbacks the install puts beside the command hooks, as the
// engine calls them while a person works: the connector-end drag and the
// tool reset after it, and the pages a diagram file adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hit_testing.h"
#include "engine/selection_state.h"
#include "method/method_install.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/input_feed.h"
#include "shell/drawing_context.h"
#include "store/engine_interface.h"
#include "store/attribute_items.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "tests/method/method_program_fixture.h"

namespace {

using method_test::MethodProgramTest;
using store::ObjectId;

class CallbacksProgramTest : public MethodProgramTest {
 protected:
  void SetUp() override {
    MethodProgramTest::SetUp();
    ASSERT_TRUE(window);
    harness::StepClock(400);
  }
  // Selects the object alone; its handles' points.
  std::vector<store::Point> Select(ObjectId object) {
    api::SetSelection(1, &object);
    harness::PumpUntilIdle();
    harness::StepClock(400);
    std::vector<store::Point> table(256);
    table.resize(static_cast<size_t>(engine::GetHandleList(table.data(), 256)));
    return table;
  }
  win::POINT Client(store::Point p) {
    win::POINT q{p.h, p.v};
    win::LPtoDP(shell::TakePageWindowContext(window), &q, 1);
    return q;
  }
  void Key(int key) {
    harness::QueueInput([key] {
      win::FeedKey(win::WM_KEYDOWN, key);
      win::FeedKey(win::WM_KEYUP, key);
    });
  }
};

// A connector's end dragged and dropped: the drag arms the tool reset,
// which takes the dragged connector's clipping off and leaves its slot.
TEST_F(CallbacksProgramTest, ADraggedEndArmsTheResetThatUnclipsIt) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), c = AddBox(500, 450);
  const ObjectId line = engine::testing::ConnectCentres(page, a, b);
  api::SetConnectorClipped(line, 0);
  const std::vector<store::Point> handles = Select(line);
  ASSERT_EQ(handles.size(), 3u);
  const win::POINT from = Client(handles.back()), to = Client({450, 500});
  harness::Drag(window, from.x, from.y, to.x, to.y);
  harness::PumpUntilIdle();
  EXPECT_EQ(store::GetObjectField(line, store::ObjectField::DestinationEnd), static_cast<int32_t>(c));
  EXPECT_EQ(store::GetHookTable().OnToolReset, &method::HandleToolReset);
  // Clipped as the drop left it; the reset takes the clipping off.
  api::SetConnectorClipped(line, 1);
  api::ResetToSelectionTool();
  EXPECT_EQ(api::IsConnectorClipped(line), 0);
  EXPECT_EQ(store::GetHookTable().OnToolReset, nullptr);
}

// A cancelled end drag leaves the reset callback waiting; a later tool
// reset with another connector current must not unclip that one, nor any
// connector after it.
TEST_F(CallbacksProgramTest, ACancelledEndDragUnclipsNoOtherConnectorLater) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), c = AddBox(200, 450), d = AddBox(500, 450);
  const ObjectId dragged = engine::testing::ConnectCentres(page, a, b);
  const ObjectId other = engine::testing::ConnectCentres(page, c, d);
  api::SetConnectorClipped(other, 1);
  const std::vector<store::Point> handles = Select(dragged);
  ASSERT_EQ(handles.size(), 3u);
  const win::POINT from = Client(handles.front()), empty = Client({700, 600});
  Key(win::VK_ESCAPE);
  harness::Drag(window, from.x, from.y, empty.x, empty.y);
  harness::PumpUntilIdle();
  ASSERT_EQ(store::GetHookTable().OnToolReset, &method::HandleToolReset);
  Select(other);
  api::ResetToSelectionTool();
  EXPECT_EQ(api::IsConnectorClipped(other), 1);
  EXPECT_EQ(store::GetHookTable().OnToolReset, nullptr);
  api::ResetToSelectionTool();
  EXPECT_EQ(api::IsConnectorClipped(other), 1);
}

// The pages of a diagram file added to the open one each get the current
// method version and a window.
TEST_F(CallbacksProgramTest, InsertedPagesAreStampedAndShown) {
  // The page goes into the file with an old stamp.
  const uint8_t old[2] = {20, 0};
  store::SetAttributeItem(page, method::kItemMethodVersion, old, 2);
  int16_t version = 0;
  const std::string path = win::ProgramPathOf(startup_test::WindowsDirectory() + "/inserted.qvd");
  win::AnswerFileDialog(path);
  ASSERT_EQ(api::SaveDiagramAs(path.c_str()), 1);
  ASSERT_EQ(api::OpenDiagramFile(path.c_str()), 0);
  harness::PumpUntilIdle();
  std::vector<ObjectId> pages;
  for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p))
    pages.push_back(p);
  ASSERT_EQ(pages.size(), 2u);
  // The check read the page with the current stamp, so nothing of it is
  // converted, and took the page's version items away: they would stand
  // for the model the page was read into.
  EXPECT_EQ(method::GetMethodSettings().LoadedMethodVersion, method::kCurrentMethodVersion);
  EXPECT_EQ(method::GetMethodVersion(pages[1], &version), 0);
  EXPECT_NE(shell::FindPageWindow(pages[1]), 0);
}

}  // namespace

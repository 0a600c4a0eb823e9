// The Select commands through the running program's router: a new diagram's
// page gets nodes, Select All takes them, Turn On Text switches text mode,
// and Hide Regions hides a selected node's regions.
#include <gtest/gtest.h>

#include "engine/object_creation.h"
#include "engine/selection_state.h"
#include "shell/command_router.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using store::ObjectId;

class SelectCommandsProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    shell::DispatchCommand(101, 0, 0);  // New
    harness::PumpUntilIdle();
    page = store::GetFirstChild(store::GetPageListHeader(1));
    if (engine::GetCurrentPage() != page) engine::MakePageCurrent(page, -1);
  }
  ObjectId AddBox(int16_t cx, int16_t cy) {
    store::VisualAttributes v{};
    store::MakeGeometry(&v.geometry, store::IntToFixedCoord(cx), store::IntToFixedCoord(cy),
                        store::IntToFixedCoord(100), store::IntToFixedCoord(60));
    v.shape = store::ShapeCode::Box;
    v.lineType = 1;
    v.thickness = 0x4000;
    return engine::AllocateNode(page, &v, nullptr, 0, 0, nullptr, engine::kRedrawNewNode);
  }
  ObjectId page = 0;
};

TEST_F(SelectCommandsProgramTest, SelectAllTurnOnTextAndHideRegionsThroughTheRouter) {
  ASSERT_TRUE(store::IsPage(page));
  ObjectId a = AddBox(300, 300), b = AddBox(600, 300);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  shell::DispatchCommand(182, 0, 0);  // Select All
  EXPECT_EQ(engine::GetSelectionCount(), 2);
  EXPECT_EQ(engine::GetCurrentObject(), a);

  shell::DispatchCommand(140, 0, 0);  // Turn On Text: one object left, its text in edit
  EXPECT_EQ(engine::IsTextMode(), 1);
  EXPECT_EQ(engine::GetSelectionCount(), 1);
  shell::DispatchCommand(140, 0, 0);
  EXPECT_EQ(engine::IsTextMode(), 0);

  ObjectId head = store::CreateChildObject(a, store::kInsertFirst);
  ObjectId region = store::CreateChildObject(head, store::kInsertLast);
  store::SetObjectField(region, store::ObjectField::Kind, store::ObjectKind::Region);
  engine::SetCurrentObject(a, engine::kCurrentEvenIfCurrent);
  shell::DispatchCommand(171, 0, 0);  // Hide Regions
  EXPECT_TRUE(store::HasAnyObjectFlag(head, 0, store::ObjectFlag::OMIT));
  shell::DispatchCommand(172, 0, 0);  // Show Regions
  EXPECT_FALSE(store::HasAnyObjectFlag(head, 0, store::ObjectFlag::OMIT));
}

}  // namespace

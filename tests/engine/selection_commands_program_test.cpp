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
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectId;

using SelectCommandsProgramTest = engine::testing::PageProgramTest;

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

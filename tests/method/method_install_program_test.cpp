// The method layer as the start-up installs it: its menu bar with a working
// Window popup, its hook slots, and the second install of command 112.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "method/method_install.h"
#include "method/method_settings.h"
#include "method/object_hooks.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/layout_item_rules.h"
#include "tests/method/method_program_fixture.h"

namespace {

using method_test::MethodProgramTest;

// The page-window entries of the frame's Window popup.
std::vector<std::string> WindowList(win::HWND frame) {
  int16_t position = 0;
  if (!shell::GetPopupPosition(shell::kPopupWindow, &position)) return {};
  bool maximised = false;
  shell::GetActivePageWindowOfFrame(&maximised);
  win::HMENU popup = win::GetSubMenu(win::GetMenu(frame), position + (maximised ? 1 : 0));
  std::vector<std::string> listed;
  for (const std::string& item : harness::MenuItems(popup))
    if (item.size() > 2 && item[0] == '&' && item[1] >= '1' && item[1] <= '9') listed.push_back(item);
  return listed;
}

bool SameSlots(const store::HookTable& a, const store::HookTable& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

using InstallProgramTest = MethodProgramTest;

TEST_F(InstallProgramTest, StartUpShowsTheMethodBarWhoseWindowPopupListsThePageWindows) {
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kIdef0MenuBar);
  EXPECT_EQ(shell::GetMethodLayerFlag(), 1);
  ASSERT_NE(window, 0);
  const store::ObjectId second = api::CreatePageAt(1, 1, 1, -1, -1, -1, -1);
  ASSERT_NE(second, 0u);
  harness::PumpUntilIdle();
  const std::vector<std::string> listed = WindowList(Frame());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].substr(0, 3), "&1 ");
  EXPECT_EQ(listed[1].substr(0, 3), "&2 ");
  // Choosing an entry activates that page window.
  const win::HWND other = shell::FindPageWindow(page);
  ASSERT_TRUE(win::IsWindow(other));
  EXPECT_TRUE(harness::ChooseMenu(Frame(), static_cast<win::UINT>(win::GetWindowWord(other, win::GWW_ID))));
  EXPECT_EQ(shell::GetActivePageWindowOfFrame(nullptr), other);
}

TEST_F(InstallProgramTest, TheInstallFillsItsSlotsAndSwitches) {
  const store::HookTable& t = store::GetHookTable();
  // A sample across the table: callbacks of this layer, of the command and
  // object hooks, of the delete rules and of the version checks.
  EXPECT_EQ(t.AfterTextEdit, &method::HandleTextEdited);
  EXPECT_EQ(t.AfterRibbonChange, &method::HandleRibbonChange);
  EXPECT_EQ(t.BeforeDragConnectorEnd, &method::HandleConnectorEndDrag);
  EXPECT_EQ(t.AfterServerDataPlaced, &method::HandleServerDataPlaced);
  EXPECT_EQ(t.AfterInsertPages, &method::HandleInsertedPages);
  EXPECT_EQ(t.AfterCreateObject, &method::HandleObjectCreated);
  EXPECT_NE(t.BeforeCommand, nullptr);
  EXPECT_NE(t.AfterLoad, nullptr);
  EXPECT_NE(t.BeforeDeleteConnector, nullptr);
  EXPECT_NE(t.DrawObjectExtras, nullptr);
  // The slots the command hooks fill for one command stay empty.
  EXPECT_EQ(t.AfterPaste, nullptr);
  EXPECT_EQ(t.OnToolReset, nullptr);
  EXPECT_NE(engine::GetResolveTextVariableHook(), nullptr);
  EXPECT_EQ(store::GetAttributeItemVisitor(), &store::convert_object_property);
  EXPECT_EQ(engine::GetDeleteAttachedConnectors(), 0);
  EXPECT_EQ(shell::GetDocumentSettings().CreateCrossConns, 0);
}

TEST_F(InstallProgramTest, CommandSwitchingTheLayerOffAndOnKeepsEverySlotAndTheOptions) {
  const store::HookTable before = store::GetHookTable();
  // An option the document changed: the second install reads no settings.
  method::SetOption(0, 123);
  Command(112);  // off: the remove request leaves the hooks
  EXPECT_EQ(shell::GetMethodLayerFlag(), 0);
  EXPECT_TRUE(SameSlots(store::GetHookTable(), before));
  Command(112);  // on again: menu bar and install
  EXPECT_EQ(shell::GetMethodLayerFlag(), 1);
  EXPECT_TRUE(SameSlots(store::GetHookTable(), before));
  EXPECT_EQ(method::GetOption(0), 123);
  EXPECT_EQ(shell::GetCurrentMenuSet(), shell::kIdef0MenuBar);
  EXPECT_EQ(WindowList(Frame()).size(), 1u);
}

}  // namespace

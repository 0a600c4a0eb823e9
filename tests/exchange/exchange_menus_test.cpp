// Where Import, Export, Validate and Report sit: the method bars' File
// menus carry the exchange commands in place of the engine's Import and
// Export and then the checks and reports, the Glossary menu no longer does,
// and the generic drawing bar keeps the engine's own commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "tests/harness/harness.h"

namespace {

std::vector<std::string> PopupItems(win::HMENU bar, const std::string& title) {
  for (int i = 0; i < win::GetMenuItemCount(bar); ++i)
    if (harness::MenuText(bar, static_cast<win::UINT>(i), win::MF_BYPOSITION) == title)
      return harness::MenuItems(win::GetSubMenu(bar, i));
  return {};
}

TEST(ExchangeMenus, MethodBarsOfferTheExchangeCommandsInTheirFileMenu) {
  harness::Session session;
  const win::HINSTANCE instance = resources::InstallProgramResources();
  const std::vector<std::string> methodFile = {
      "&New\bCtrl+N", "&Open...\bCtrl+O", "&Close", "&Save\bCtrl+S", "Save &As...\bF12", "-",
      "&Print...\bCtrl+P", "P&rint Setup...", "-", "&Import...", "&Export...", "&Validate...",
      "Repor&t...", "-", "E&xit\bAlt+F4"};
  for (int bar : {10000, 10200, 10500}) {
    SCOPED_TRACE(bar);
    win::HMENU menu = win::LoadMenu(instance, win::MAKEINTRESOURCE(bar));
    ASSERT_NE(menu, 0);
    EXPECT_EQ(PopupItems(menu, "&File"), methodFile);
    for (win::UINT id : {10122u, 10121u, 10120u, 10119u})
      EXPECT_NE(harness::MenuState(menu, id), 0xFFFFu) << id;
    for (win::UINT id : {109u, 110u}) EXPECT_EQ(harness::MenuState(menu, id), 0xFFFFu) << id;
    const std::vector<std::string> glossary = PopupItems(menu, "&Glossary");
    for (const std::string& item : glossary) EXPECT_EQ(item.find("Repor"), std::string::npos);
    win::DestroyMenu(menu);
  }
  win::HMENU generic = win::LoadMenu(instance, win::MAKEINTRESOURCE(256));
  ASSERT_NE(generic, 0);
  for (win::UINT id : {109u, 110u}) EXPECT_NE(harness::MenuState(generic, id), 0xFFFFu) << id;
  for (win::UINT id : {10119u, 10121u, 10122u}) EXPECT_EQ(harness::MenuState(generic, id), 0xFFFFu) << id;
  win::DestroyMenu(generic);
}

}  // namespace

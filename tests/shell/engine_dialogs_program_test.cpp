// The engine's small dialogs in the running program, each opened by its
// command and answered as a person would: Delete Page with subpages, Select
// To, Get String, Selection Domain and Object Selectability; and the docked
// message strip below the MDI client.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/selection_domain.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "platform/user/dialog_answers.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/bars.h"
#include "shell/engine_dialogs.h"
#include "shell/frame_window.h"
#include "shell/message_strip.h"
#include "shell/settings_values.h"
#include "store/undo.h"
#include "tests/engine/page_program_fixture.h"

namespace {

using store::ObjectField;
using store::ObjectId;

class EngineDialogsProgramTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    shell::HideMessageStrip();
    engine::SetSelectionDomainBits(engine::kDefaultSelectionDomain);
    PageProgramTest::TearDown();
  }
  // Runs a command from the menu with the dialog answered once.
  int Run(uint16_t command, uint16_t dialog, const std::function<void(win::HWND)>& answer) {
    int shown = 0;
    harness::AnswerDialog(win::MAKEINTRESOURCE(dialog), [&](win::HWND dlg) {
      ++shown;
      answer(dlg);
    }, 1);
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), command));
    harness::PumpUntilIdle();
    return shown;
  }
  static void SetText(ObjectId object, const std::string& text) {
    store::BlockHandle b = engine::GetOrCreateTextBlock(object);
    engine::SetTextBlockText(b, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    engine::RewrapTextBlock(b);
    engine::SetTextBlockSelection(0, 0, b);
  }
  static std::pair<int, int> Sel(ObjectId object) {
    store::BlockHandle b = engine::GetTextBlock(object);
    return {engine::GetTextBlockField(b, engine::TextBlockField::SelStart),
            engine::GetTextBlockField(b, engine::TextBlockField::SelEnd)};
  }
  static uint32_t Flags(ObjectId object) {
    return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
  }
  static win::RECT Placement(win::HWND hwnd) { return harness::PlacementInParent(hwnd); }
  // A second page refined by a box on the fixture's page.
  ObjectId AddRefinedBox() {
    const ObjectId first = page;
    shell::DispatchCommand(139, 0, 0);  // New Page
    harness::PumpUntilIdle();
    const ObjectId sub = engine::GetCurrentPage();
    EXPECT_NE(sub, first);
    engine::MakePageCurrent(first, 1);
    harness::PumpUntilIdle();
    const ObjectId box = AddBox(300, 300);
    store::SetObjectField(box, ObjectField::NodeState, store::NodeState::Coarse);
    store::SetObjectField(box, ObjectField::RefineId, static_cast<int32_t>(sub));
    store::SetObjectField(sub, ObjectField::ParentCoarseNode, static_cast<int32_t>(box));
    return sub;
  }
};

// With subpages, Delete Page asks in its own dialog: Cancel deletes nothing,
// "This page only" keeps the subpage, "This page and subpages" takes it too.
TEST_F(EngineDialogsProgramTest, DeletePageWithSubpagesAsksWhetherTheyGoToo) {
  struct Case {
    int button;        // 0 OK as proposed, 1057 the subpages too, IDCANCEL
    bool pageGone, subGone;
  };
  for (const Case c : {Case{win::IDCANCEL, false, false}, Case{0, true, false}, Case{1057, true, true}}) {
    SCOPED_TRACE(c.button);
    if (!store::IsValidObject(page)) {
      shell::DispatchCommand(139, 0, 0);
      harness::PumpUntilIdle();
      page = engine::GetCurrentPage();
    }
    const ObjectId sub = AddRefinedBox();
    win::ClearMessageBoxLog();
    std::string caption;
    int proposed = -1;
    EXPECT_EQ(Run(127, 615, [&](win::HWND dlg) {
      caption = harness::Text(dlg);
      proposed = harness::Checked(dlg, 1056);
      if (c.button == 1057) harness::ClickButton(dlg, 1057);
      harness::Press(dlg, c.button == win::IDCANCEL ? win::IDCANCEL : win::IDOK);
    }), 1);
    EXPECT_EQ(caption, "Delete Page");
    EXPECT_EQ(proposed, 1);
    EXPECT_TRUE(win::MessageBoxLog().empty());  // no plain question beside it
    EXPECT_EQ(!store::IsValidObject(page), c.pageGone);
    EXPECT_EQ(!store::IsValidObject(sub), c.subGone);
    if (c.pageGone && !c.subGone) {
      EXPECT_EQ(store::GetObjectField(sub, ObjectField::ParentCoarseNode), 0);
      page = 0;
    }
  }
}

// Select To extends the selection of every selected object's text from its
// start to the end of the next occurrence; Cancel, or a text that does not
// occur, leaves it.
TEST_F(EngineDialogsProgramTest, SelectToExtendsEachSelectedTextToTheTypedText) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200), other = AddBox(300, 400);
  SetText(a, "one two three");
  SetText(b, "Alpha TWO");
  SetText(other, "two");
  engine::SetTextBlockSelection(2, 2, engine::GetTextBlock(a));
  engine::SetCurrentObject(a, 0);
  engine::AddToSelection(b);
  std::string proposed = "?";
  EXPECT_EQ(Run(195, 669, [&](win::HWND dlg) {
    proposed = harness::ItemText(dlg, 1152);
    harness::SetText(dlg, 1152, "zz");
    harness::Press(dlg, win::IDCANCEL);
  }), 1);
  EXPECT_EQ(proposed, "");
  EXPECT_EQ(Sel(a), (std::pair{2, 2}));
  EXPECT_EQ(Run(195, 669, [&](win::HWND dlg) {
    harness::SetText(dlg, 1152, "two");
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ(Sel(a), (std::pair{2, 7}));
  EXPECT_EQ(Sel(b), (std::pair{0, 9}));
  EXPECT_EQ(Sel(other), (std::pair{0, 0}));
  EXPECT_EQ(Run(195, 669, [&](win::HWND dlg) {
    harness::SetText(dlg, 1152, "missing");
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ(Sel(a), (std::pair{2, 7}));
}

// Get String shows the caller's caption and text and hands back at most 255
// characters, never more than the caller's buffer holds; Cancel keeps it.
TEST_F(EngineDialogsProgramTest, GetStringCopiesBackAtMostTheCallersBuffer) {
  struct Case {
    int capacity;
    std::string typed;
    size_t kept;
  };
  const std::string longText(300, 'x');
  for (const Case& c : {Case{8, "abcdefghijkl", 7}, Case{400, longText, 255}, Case{1, "abc", 0}}) {
    SCOPED_TRACE(c.capacity);
    std::string buffer(static_cast<size_t>(c.capacity) + 4, '#');
    buffer[0] = '\0';
    if (c.capacity > 3) std::strcpy(buffer.data(), "old");
    std::string caption, proposed;
    harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
      caption = harness::Text(dlg);
      proposed = harness::ItemText(dlg, 1152);
      harness::SetText(dlg, 1152, c.typed);
      harness::Press(dlg, win::IDOK);
    }, 1);
    ASSERT_EQ(shell::PromptForString("Page Name", buffer.data(), c.capacity), 1);
    EXPECT_EQ(caption, "Page Name");
    EXPECT_EQ(proposed, c.capacity > 3 ? "old" : "");
    EXPECT_EQ(std::string(buffer.c_str()), c.typed.substr(0, c.kept));
    // Nothing written past the buffer.
    EXPECT_EQ(buffer[static_cast<size_t>(c.capacity)], '#');
  }
  char kept[16] = "kept";
  harness::AnswerDialog(win::MAKEINTRESOURCE(674), [&](win::HWND dlg) {
    harness::SetText(dlg, 1152, "changed");
    harness::Press(dlg, win::IDCANCEL);
  }, 1);
  EXPECT_EQ(shell::PromptForString("Page Name", kept, sizeof kept), 0);
  EXPECT_STREQ(kept, "kept");
}

// The Selection Domain dialog decides which kinds Select All takes; Reset
// proposes nodes and connectors; Cancel changes nothing. Without a ribbon
// button for it, a domain command changes nothing.
TEST_F(EngineDialogsProgramTest, SelectionDomainDecidesWhatSelectAllTakes) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  engine::testing::ConnectCentres(page, a, b);
  auto selectAll = [&] {
    EXPECT_TRUE(harness::ChooseMenu(shell::GetFrameWindow(), 182));
    harness::PumpUntilIdle();
    return engine::GetSelectionCount();
  };
  EXPECT_EQ(selectAll(), 3);
  int boxes[4] = {};
  EXPECT_EQ(Run(187, 668, [&](win::HWND dlg) {
    for (int i = 0; i < 4; ++i) boxes[i] = harness::Checked(dlg, 1040 + i);
    harness::ClickButton(dlg, 1041);  // Node Regions on
    harness::ClickButton(dlg, 1042);  // Connectors off
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ((std::vector<int>(boxes, boxes + 4)), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(engine::GetSelectionDomainBits(), 0x5);
  EXPECT_EQ(shell::GetUserSettings().SelDomain, 0x5);  // saved with the User Settings
  EXPECT_EQ(selectAll(), 2);

  // The ribbon's domain buttons show the domain; a command from one applies
  // the state its button now has (RG stands for both region bits).
  shell::RefreshBarStates();
  for (uint16_t command : {216, 217, 255}) shell::DispatchCommand(command, 0, 0);
  EXPECT_EQ(engine::GetSelectionDomainBits(), 0xD);
  // Without a ribbon there is no button to follow: nothing changes.
  ASSERT_EQ(shell::ShowBar(shell::kBarRibbon, 0, nullptr), 1);
  for (uint16_t command : {216, 217, 255}) shell::DispatchCommand(command, 0, 0);
  EXPECT_EQ(engine::GetSelectionDomainBits(), 0xD);
  engine::SetSelectionDomainBits(0x5);

  EXPECT_EQ(Run(187, 668, [&](win::HWND dlg) {
    harness::Press(dlg, 1033);  // Reset
    harness::ClickButton(dlg, 1043);
    harness::Press(dlg, win::IDCANCEL);
  }), 1);
  EXPECT_EQ(engine::GetSelectionDomainBits(), 0x5);
  EXPECT_EQ(Run(187, 668, [&](win::HWND dlg) {
    harness::ClickButton(dlg, 1043);
    harness::Press(dlg, 1033);  // Reset
    for (int i = 0; i < 4; ++i) boxes[i] = harness::Checked(dlg, 1040 + i);
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ((std::vector<int>(boxes, boxes + 4)), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(engine::GetSelectionDomainBits(), 0x3);
  EXPECT_EQ(selectAll(), 3);
}

// Object Selectability: one masked object starts unselectable and OK with
// Selectable checked clears its mask in one undo step; the mixed state of
// several objects changes nothing; with nothing selected only the objects to
// come are chosen for.
TEST_F(EngineDialogsProgramTest, SelectabilitySetsTheMaskOfTheSelectionOrTheDefault) {
  const ObjectId a = AddBox(200, 200), b = AddBox(500, 200);
  engine::SetCurrentObject(a, 0);
  store::SetObjectFlags(a, store::ObjectFlag::MASK, 1);
  store::ClearUndoHistory();
  EXPECT_EQ(Run(184, 670, [&](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, 1040), 0);
    EXPECT_EQ(harness::Checked(dlg, 1041), 1);
    EXPECT_TRUE(harness::Enabled(win::GetDlgItem(dlg, 1041)));
    EXPECT_EQ(harness::Checked(dlg, 1042), 0);
    harness::ClickButton(dlg, 1040);
    EXPECT_EQ(harness::Checked(dlg, 1040), 1);
    harness::ClickButton(dlg, 1040);  // no mixed state for one object
    EXPECT_EQ(harness::Checked(dlg, 1040), 0);
    harness::Press(dlg, 1033);  // Reset
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ(Flags(a) & store::ObjectFlag::MASK, 0u);
  store::Undo();
  EXPECT_NE(Flags(a) & store::ObjectFlag::MASK, 0u);
  store::SetObjectFlags(a, store::ObjectFlag::MASK, 0);

  engine::SetCurrentObject(a, 0);
  engine::AddToSelection(b);
  EXPECT_EQ(Run(184, 670, [&](win::HWND dlg) {
    EXPECT_EQ(harness::Checked(dlg, 1040), 2);
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_EQ(Flags(a) & store::ObjectFlag::MASK, 0u);
  EXPECT_EQ(Run(184, 670, [&](win::HWND dlg) {
    harness::ClickButton(dlg, 1040);  // mixed -> unchecked
    harness::Press(dlg, win::IDOK);
  }), 1);
  EXPECT_NE(Flags(a) & store::ObjectFlag::MASK, 0u);
  EXPECT_NE(Flags(b) & store::ObjectFlag::MASK, 0u);

  engine::ClearSelection();
  ASSERT_EQ(engine::GetSelectionCount(), 0);
  for (int selectable : {0, 1}) {
    EXPECT_EQ(Run(184, 670, [&](win::HWND dlg) {
      EXPECT_EQ(harness::Checked(dlg, 1040), selectable ? 0 : 1);
      EXPECT_FALSE(harness::Enabled(win::GetDlgItem(dlg, 1041)));
      EXPECT_EQ(harness::Checked(dlg, 1042), 1);
      if (harness::Checked(dlg, 1040) != selectable) harness::ClickButton(dlg, 1040);
      if (harness::Checked(dlg, 1040) != selectable) harness::ClickButton(dlg, 1040);
      harness::Press(dlg, win::IDOK);
    }), 1);
    EXPECT_EQ(shell::GetDefaultSelectability(), selectable);
  }
}

// The strip sits right below the MDI client, as wide as it, n lines of its
// font high plus its border; a frame resize keeps it there; a strip taller
// than the room is cut and the MDI client keeps a height of 0; hiding it
// gives the MDI client the room back.
TEST_F(EngineDialogsProgramTest, MessageStripDocksBelowTheMdiClient) {
  win::HWND frame = shell::GetFrameWindow();
  win::HWND client = shell::GetMDIClientWindow();
  auto check = [&](win::HWND strip) {
    const win::RECT c = Placement(client), s = Placement(strip);
    EXPECT_EQ(s.top, c.bottom);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.right, c.right);
    EXPECT_EQ(s.bottom, harness::ClientRect(frame).bottom);
    // The text item fills the strip.
    const win::RECT item = Placement(win::GetDlgItem(strip, 1088));
    EXPECT_EQ(item.bottom, harness::ClientRect(strip).bottom);
    EXPECT_EQ(item.right, harness::ClientRect(strip).right);
  };
  win::HWND one = shell::ShowMessageStrip("one line", 1);
  ASSERT_TRUE(one);
  EXPECT_EQ(shell::GetMessageStripWindow(), one);
  const int lineHeight = harness::ClientRect(one).bottom;
  EXPECT_GT(lineHeight, 0);
  win::HWND two = shell::ShowMessageStrip("first line\nsecond line", 2);
  EXPECT_EQ(two, one);  // one strip at most
  EXPECT_EQ(harness::ClientRect(two).bottom, 2 * lineHeight);
  EXPECT_EQ(harness::ItemText(two, 1088), "first line\nsecond line");
  const win::RECT s = Placement(two);
  EXPECT_EQ(s.bottom - s.top, 2 * lineHeight + 2 * win::GetSystemMetrics(win::SM_CYDLGFRAME));
  check(two);

  win::ShowWindow(frame, win::SW_RESTORE);
  win::MoveWindow(frame, 10, 10, 700, 500, 1);
  harness::PumpUntilIdle();
  check(two);
  EXPECT_EQ(harness::ClientRect(two).bottom, 2 * lineHeight);

  shell::ShowMessageStrip("many", 500);
  harness::PumpUntilIdle();
  EXPECT_EQ(Placement(client).bottom - Placement(client).top, 0);
  check(two);
  win::MoveWindow(frame, 10, 10, 800, 300, 1);
  harness::PumpUntilIdle();
  EXPECT_EQ(Placement(client).bottom - Placement(client).top, 0);
  check(two);

  shell::HideMessageStrip();
  EXPECT_FALSE(shell::GetMessageStripWindow());
  EXPECT_FALSE(win::IsWindow(two));
  EXPECT_EQ(Placement(client).bottom, harness::ClientRect(frame).bottom);
  shell::HideMessageStrip();  // without a strip: nothing
}

}  // namespace

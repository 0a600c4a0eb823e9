// New with its page-type dialog, New Page, and what the command hooks do
// around Delete, the one-shot slots and Open, driven as a person would
// through the router.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "method/command_hooks.h"
#include "method/method_options.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/new_page_type.h"
#include "method/node_labels.h"
#include "method/object_hooks.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/user/input_feed.h"
#include "shell/command_router.h"
#include "shell/method_services.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "store/attribute_visitor.h"
#include "store/engine_interface.h"
#include "store/hook_table.h"
#include "store/layout_item_rules.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using method::GetMethodSettings;

// The running program with the command hooks in their slots.
class CommandHooksProgramTest : public startup_test::ProgramTest {
 protected:
  // The program is started before the settings are copied, so settings_ holds what the start left
  // and TearDown can put exactly that back. The hooks go in last, once the scratch state and
  // NewPageFormat are reset.
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
    settings_ = GetMethodSettings();
    method::ResetMethodScratch();
    method::NewPageFormat = 0;
    store::SetBeforeCommandHook(method::HandleBeforeCommand);
    store::SetAfterCommandHook(method::HandleAfterCommand);
    // The history as the default settings text leaves it.
    for (uint16_t key = method::kKeyMaster + 1; key <= method::kKeyMaster + 3; ++key)
      shell::StoreSettingString(nullptr, method::kSectionStartup, key);
    // Of the four history entries only this one is filled, so the template list reads "None" at 0
    // and this path at 1. The last selection of 1 stored below therefore points at this path.
    shell::StoreSettingString("startup\\startup.msp", method::kSectionStartup, method::kKeyMaster);
    shell::StoreSettingString("1", method::kSectionStartup, method::kKeyUseMaster);
    shell::StoreSettingString("1", method::kSectionStartup, method::kKeyLastTemplateSelection);
    shell::StoreSettingString("0", method::kSectionStartup, method::kKeyMethod);
  }
  // Answers that a test set up but never used are dropped first, so they cannot reply to a dialog
  // of the next test. The settings are restored while the program is still up, before the base
  // class takes it down.
  void TearDown() override {
    win::ClearDialogAnswers();
    method::ResetMethodScratch();
    GetMethodSettings() = settings_;
    method::SetOption(2, 0);
    ProgramTest::TearDown();
  }

  static std::string Startup(uint16_t key) {
    // Zeroed, so a key for which nothing is written reads as an empty string.
    char buffer[128] = {};
    shell::FetchSettingString(buffer, method::kSectionStartup, key, 0);
    return buffer;
  }
  // New, with the dialog answered by the function.
  static void NewModel(const win::DialogAnswer& answer) {
    // The answer has to be in place before the dispatch, since the dialog opens inside the
    // command. The pump then lets the work that New leaves behind finish before a test looks at
    // the result.
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewModel), answer);
    shell::DispatchCommand(101, 0, 0);
    harness::PumpUntilIdle();
  }
  // The dialog's choice: a page type, a leaf number, a template entry.
  static win::DialogAnswer Choose(int type, const std::string& leaf, int master) {
    // Captures by value, because the answer is called after Choose has returned. An empty leaf
    // leaves the leaf field as the dialog filled it.
    return [=](win::HWND dialog) {
      harness::PickComboItem(dialog, method::kNewPageTypeList, type);
      if (!leaf.empty()) harness::SetText(dialog, method::kNewPageLeafField, leaf);
      harness::PickComboItem(dialog, method::kNewPageMasterList, master);
      harness::Press(dialog, win::IDOK);
    };
  }
  static std::string CurrentLabel() { return method::GetPageNodeLabel(api::GetCurrentPage()); }
  static int PageCount() {
    api::IdList pages;
    api::ListDiagramPages(&pages);
    // Copied out before the list is freed.
    const int count = pages.count;
    api::FreeIdList(&pages);
    return count;
  }

  // Taken in SetUp after the start and written back in TearDown, so changes a test makes to the
  // settings end with it.
  method::MethodSettings settings_;
};

// One full round of New for each entry of the type list. The format is the list index plus 3, so
// index 0 gives 3 and index 6 gives 9; the leaf round also shows that "a12" typed in lower case
// becomes the label "A12".
TEST_F(CommandHooksProgramTest, NewSetsUpEachPageTypeOfTheDialog) {
  struct Case {
    int type;
    const char* leaf;
    const char* label;
    int16_t format;
  } cases[] = {
      {0, "", "A-0", 3},   {1, "a12", "A12", 4},  {2, "", "FEO", 5},     {3, "", "Text", 6},
      {4, "", "Master", 7}, {5, "", "IDEF1X", 8}, {6, "", "Palette", 9},
  };
  for (const Case& c : cases) {
    std::vector<std::string> types;
    NewModel([&](win::HWND dialog) {
      types = harness::ListItems(win::GetDlgItem(dialog, method::kNewPageTypeList));
      // Builds the usual answer and runs it at once on this dialog. The list is read before this
      // call, because the answer ends with OK, which closes the dialog.
      Choose(c.type, c.leaf, 0)(dialog);
    });
    EXPECT_EQ(types, (std::vector<std::string>{"IDEF0", "IDEF0 Leaf", "FEO", "Text", "Master",
                                               "IDEF1X", "Palette"}));
    EXPECT_EQ(CurrentLabel(), c.label) << c.type;
    EXPECT_EQ(method::NewPageFormat, c.format);
    // The type is stored as its index in the list, not as the page format.
    EXPECT_EQ(Startup(method::kKeyMethod), std::to_string(c.type));
    // "None": no template, and the choice is remembered as such.
    EXPECT_EQ(Startup(method::kKeyUseMaster), "0");
    EXPECT_EQ(Startup(method::kKeyLastTemplateSelection), "0");
    EXPECT_EQ(method::GetMethodScratch().UseStartupTemplate, 0);
    int16_t version = 0;
    method::GetMethodVersion(api::GetDiagramObject(), &version);
    EXPECT_EQ(version, method::kCurrentMethodVersion);
    EXPECT_EQ(store::GetHookTable().OnPageActivated, &method::HandlePageActivated);
    // Each round closes its model, so the next New starts without one open.
    api::CloseDiagramQuietly();
    harness::PumpUntilIdle();
  }
}

TEST_F(CommandHooksProgramTest, TemplateListFollowsTheStartupHistory) {
  // Only master is present: "None" and that path, the path selected.
  std::vector<std::string> listed;
  // Starts at -1, which no real entry has, so a dialog that never opened fails the check below.
  int selected = -1;
  // The message comes up while New is still running, after the dialog's OK, so its answer must be
  // waiting beforehand.
  harness::AnswerMessageBox("Master page not found.", win::IDOK);
  NewModel([&](win::HWND dialog) {
    const win::HWND list = win::GetDlgItem(dialog, method::kNewPageMasterList);
    listed = harness::ListItems(list);
    selected = harness::ListSelection(list);
    Choose(0, "", 1)(dialog);
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"None", "startup\\startup.msp"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(Startup(method::kKeyLastTemplateSelection), "1");
  EXPECT_EQ(Startup(method::kKeyMaster), "startup\\startup.msp");
  EXPECT_EQ(Startup(method::kKeyMaster + 1), "");
  EXPECT_EQ(Startup(method::kKeyUseMaster), "1");
  EXPECT_EQ(method::GetMethodScratch().UseStartupTemplate, 1);
  // The template is missing: the model goes on without a master page.
  EXPECT_EQ(CurrentLabel(), "A-0");
  EXPECT_EQ(GetMethodSettings().DiagramMasterPage, 0u);
}

TEST_F(CommandHooksProgramTest, BrowsedTemplateShiftsTheHistory) {
  // With these three the list holds five entries: "None" at 0, the startup path at 1, then one,
  // two and three at 2 to 4.
  shell::StoreSettingString("one.msp", method::kSectionStartup, method::kKeyMaster + 1);
  shell::StoreSettingString("two.msp", method::kSectionStartup, method::kKeyMaster + 2);
  shell::StoreSettingString("three.msp", method::kSectionStartup, method::kKeyMaster + 3);
  // master1 chosen last time: found by its value although entries shift.
  shell::StoreSettingString("2", method::kSectionStartup, method::kKeyLastTemplateSelection);
  const std::string browsed = startup_test::WindowsDirectory() + "/new.msp";
  std::ofstream(browsed) << "x";
  int selected = -1, chosen = -1;
  std::string added;
  harness::AnswerMessageBox("Master page not found.", win::IDOK);
  NewModel([&](win::HWND dialog) {
    selected = harness::ListSelection(win::GetDlgItem(dialog, method::kNewPageMasterList));
    win::AnswerFileDialog(browsed);
    harness::Press(dialog, method::kNewPageBrowse);
    const win::HWND list = win::GetDlgItem(dialog, method::kNewPageMasterList);
    // The browsed file is appended at the end of the list. The text is taken from the list because
    // the dialog may write the path differently from the way it was handed over.
    added = harness::ListItems(list).back();
    chosen = harness::ListSelection(list);
    std::remove(browsed.c_str());  // read as missing: the new model goes on without it
    harness::Press(dialog, win::IDOK);
  });
  // The stored 2 points at one.msp, counted with "None" as 0.
  EXPECT_EQ(selected, 2);
  // Five entries were there before, 0 to 4, so the browsed one is entry 5 and becomes the
  // selection.
  EXPECT_EQ(chosen, 5);
  EXPECT_NE(added.find("new.msp"), std::string::npos);
  // On OK the browsed path takes the first place and the older ones move down by one; with four
  // places, the last one drops out.
  EXPECT_EQ(Startup(method::kKeyMaster), added);
  EXPECT_EQ(Startup(method::kKeyMaster + 1), "startup\\startup.msp");
  EXPECT_EQ(Startup(method::kKeyMaster + 2), "one.msp");
  EXPECT_EQ(Startup(method::kKeyMaster + 3), "two.msp");  // three.msp is gone
  // The choice was made at entry 5 but is remembered as 1, the place the path has in the list
  // after the shift.
  EXPECT_EQ(Startup(method::kKeyLastTemplateSelection), "1");
}

// Unlike a browsed file, a template picked from the history does not move to the front: the stored
// paths keep their order and only the position 2 is remembered.
TEST_F(CommandHooksProgramTest, ChoosingAnOlderTemplateRemembersItsPosition) {
  shell::StoreSettingString("one.msp", method::kSectionStartup, method::kKeyMaster + 1);
  harness::AnswerMessageBox("Master page not found.", win::IDOK);
  NewModel(Choose(0, "", 2));
  EXPECT_EQ(Startup(method::kKeyLastTemplateSelection), "2");
  EXPECT_EQ(Startup(method::kKeyMaster), "startup\\startup.msp");
  EXPECT_EQ(Startup(method::kKeyMaster + 1), "one.msp");
}

TEST_F(CommandHooksProgramTest, CancelRemovesThePageTheEngineMade) {
  NewModel([](win::HWND dialog) { harness::Press(dialog, win::IDCANCEL); });
  EXPECT_EQ(PageCount(), 0);
  // Starts at 0, so the check holds whether the call writes 0 or leaves the variable alone for a
  // model without a version.
  int16_t version = 0;
  method::GetMethodVersion(api::GetDiagramObject(), &version);
  EXPECT_EQ(version, 0);
}

TEST_F(CommandHooksProgramTest, MalformedLeafNumberIsRefusedAndAskedAgain) {
  method::SetOption(2, 0);  // A1, A11, ...: "1.2" is no node number
  int asked = 0;
  harness::AnswerMessageBox("Leaf number not syntactically correct.", win::IDOK, 1);
  NewModel([&](win::HWND dialog) {
    // The same answer serves both times the dialog opens: the first time it enters "1.2", which is
    // refused, the second time "a12", which is accepted. The count of 2 proves that the dialog
    // came back.
    ++asked;
    Choose(1, asked == 1 ? "1.2" : "a12", 0)(dialog);
  });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(CurrentLabel(), "A12");
  EXPECT_EQ(method::NewPageFormat, method::kFormatIdef0Leaf);
}

TEST_F(CommandHooksProgramTest, NewPageOffersTheModelsMasterPages) {
  NewModel(Choose(0, "", 0));
  const store::ObjectId top = api::GetCurrentPage();
  const store::ObjectId master = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  api::SetPageInfo(master, "Form", 10000, 0, 1);
  // This number is what the test expects the dialog to preselect, as entry 1 after "None".
  api::SetPageNumber(master, 10000);
  api::ShowPage(top);
  struct Case {
    // The type counts in the New Page list, which lacks the two IDEF0 entries, so index 0 is FEO
    // here and the format is the index plus 5.
    int type, master;
    int16_t format;
    const char* label;
    // Differs from the chosen entry in the last case: a page of type Master gets no master page
    // itself, even though entry 1 was picked.
    bool withMaster;
  } cases[] = {{0, 1, 5, "FEO", true}, {1, 0, 6, "Text", false}, {2, 1, 7, "Master", false}};
  for (const Case& c : cases) {
    std::vector<std::string> types, masters;
    int selected = -1;
    // Starts as true, so the check that Browse is hidden cannot pass when the dialog never opened.
    bool browseShown = true;
    win::AnswerDialog(win::MAKEINTRESOURCE(method::kDialogNewPage), [&](win::HWND dialog) {
      types = harness::ListItems(win::GetDlgItem(dialog, method::kNewPageTypeList));
      masters = harness::ListItems(win::GetDlgItem(dialog, method::kNewPageMasterList));
      selected = harness::ListSelection(win::GetDlgItem(dialog, method::kNewPageMasterList));
      browseShown = harness::Visible(win::GetDlgItem(dialog, method::kNewPageBrowse));
      Choose(c.type, "", c.master)(dialog);
    });
    shell::DispatchCommand(139, 0, 0);
    harness::PumpUntilIdle();
    EXPECT_EQ(types, (std::vector<std::string>{"FEO", "Text", "Master", "IDEF1X", "Palette"}));
    // Stops the test here on a wrong size, because the next line indexes the list.
    ASSERT_EQ(masters.size(), 2u);
    EXPECT_EQ(masters[0], "None");
    EXPECT_EQ(selected, 1);  // the page numbered 10000
    EXPECT_FALSE(browseShown);
    const store::ObjectId made = api::GetCurrentPage();
    EXPECT_NE(made, top);
    EXPECT_EQ(method::NewPageFormat, c.format);
    EXPECT_EQ(CurrentLabel(), c.label);
    EXPECT_EQ(shell::GetMasterPageOf(made), c.withMaster ? master : 0u) << c.label;
    EXPECT_EQ(method::GetOption(43), 0);
    // Each round sets up its own answer with references to its own variables, so the old one must
    // not outlive the round.
    win::ClearDialogAnswers();
  }
}

// Delete in text mode runs without the rules' undo group, so the after hook
// must leave the open typing step alone.
TEST_F(CommandHooksProgramTest, DeleteWhileTypingKeepsTheTypingStep) {
  NewModel(Choose(3, "", 0));
  const store::ObjectId page = api::GetCurrentPage();
  const store::ObjectId box = engine::testing::AddBoxToPage(page, 200, 200, 100, 60);
  harness::PumpUntilIdle();
  api::MakeCurrentObject(box);
  api::SetTextEditMode(1);
  harness::PumpUntilIdle();
  api::BeginUndoableChange(0);  // the step typing keeps open
  // Makes sure the step is open before Delete; only then does the same check afterwards say
  // anything about the command.
  ASSERT_EQ(api::IsUndoStepOpen(), 1);
  shell::DispatchCommand(125, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(api::IsUndoStepOpen(), 1);
  // The step was opened by the test itself, so the test closes it, and then leaves text mode.
  api::EndUndoableChange();
  api::SetTextEditMode(0);
}

// A command that never reached its one-shot callback (an empty clipboard, a
// cancelled dialog) leaves no callback armed for a later command.
TEST_F(CommandHooksProgramTest, OneShotSlotsAreEmptiedAfterTheirCommand) {
  NewModel(Choose(3, "", 0));
  // The clipboard must be opened before it can be emptied. With nothing on it, Paste has no
  // objects to hand to its callback.
  win::OpenClipboard(shell::GetFrameWindow());
  win::EmptyClipboard();
  win::CloseClipboard();
  win::AnswerDialog(win::MAKEINTRESOURCE(616), [](win::HWND dialog) { harness::Press(dialog, win::IDCANCEL); });
  const auto& table = store::GetHookTable();
  struct Case {
    uint16_t command;
    // The lambdas capture nothing, so they convert to plain function pointers; each one looks at
    // the single slot its command uses.
    bool (*armed)(const store::HookTable&);
  } cases[] = {
      {124, [](const store::HookTable& t) { return t.AfterPaste != nullptr; }},
      {126, [](const store::HookTable& t) { return t.AfterDuplicate != nullptr; }},
      {160, [](const store::HookTable& t) { return t.AfterMoveToPage != nullptr; }},
      {173, [](const store::HookTable& t) { return t.BeforeMergeNodes != nullptr; }},
  };
  for (const Case& c : cases) {
    // Move To Page asks for the receiving page: the right button picks none.
    if (c.command == 160) {
      // Queued before the dispatch, because the command waits for the pick while it runs. The
      // point is turned into screen coordinates inside the function, when the window's position at
      // that moment is known.
      harness::QueueInput([] {
        const win::HWND w = shell::GetPageStructureWindow();
        win::POINT p{5, 5};
        win::ClientToScreen(w, &p);
        win::FeedMouse(win::WM_MOUSEMOVE, p);
        win::FeedMouse(win::WM_RBUTTONDOWN, p);
        win::FeedMouse(win::WM_RBUTTONUP, p);
      });
    }
    shell::DispatchCommand(c.command, 0, 0);
    harness::PumpUntilIdle();
    EXPECT_FALSE(c.armed(table)) << c.command;
  }
}

TEST_F(CommandHooksProgramTest, OpenThatReadsNothingKeepsTheStateAndItsHooks) {
  NewModel(Choose(0, "", 0));
  // Both slots are emptied first, so finding them filled afterwards shows that the cancelled Open
  // put them back.
  store::SetOnPageActivatedHook(nullptr);
  store::SetAttributeItemVisitor(nullptr);
  // Open gets no file name, so it ends before reading; the flags for reading and for an open in
  // progress must still be back at 0.
  win::CancelFileDialog();
  shell::DispatchCommand(102, 0, 0);
  harness::PumpUntilIdle();
  const auto& table = store::GetHookTable();
  EXPECT_EQ(table.OnPageActivated, &method::HandlePageActivated);
  EXPECT_EQ(table.AfterObjectResized, &method::HandleObjectResized);
  EXPECT_EQ(GetMethodSettings().ReadingFile, 0);
  EXPECT_EQ(method::GetMethodScratch().OpenInProgress, 0);
  // The byte-order conversion was put back for the read.
  EXPECT_EQ(store::GetAttributeItemVisitor(), &store::convert_object_property);
  EXPECT_EQ(CurrentLabel(), "A-0");
}

}  // namespace

namespace {

// The menus follow the page type of a new model one timer tick after New,
// and switch again when another page window becomes active.
TEST_F(CommandHooksProgramTest, MenusFollowTheNewPageAndThePageActivated) {
  NewModel(Choose(5, "", 0));  // IDEF1X
  ASSERT_EQ(CurrentLabel(), "IDEF1X");
  // The menus change on a timer, so the clock is moved on first and the pump then delivers the
  // tick.
  harness::StepClock(800);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::GetCurrentMenuSet(), 10200);
  const store::ObjectId idef1xPage = api::GetCurrentPage();

  // A second page labelled A0 in its own window: activating it brings the
  // IDEF0 menus, activating the first one the IDEF1X menus back.
  const store::ObjectId idef0Page = api::CreatePageAt(1, 0, 0, -1, -1, -1, -1);
  ASSERT_TRUE(idef0Page);
  // The label is set before the page is shown, so the page already counts as IDEF0 when its window
  // becomes active.
  method::SetPageNodeLabel(idef0Page, "A0");
  api::ShowPage(idef0Page);
  ASSERT_NE(shell::FindPageWindow(idef0Page), 0);
  harness::PumpUntilIdle();
  // Going to the IDEF0 page, back to the IDEF1X page and to the IDEF0 page again covers the change
  // in both directions.
  struct Step {
    store::ObjectId page;
    uint16_t menus;
  } steps[] = {{idef0Page, 10000}, {idef1xPage, 10200}, {idef0Page, 10000}};
  for (const Step& s : steps) {
    shell::ActivatePageWindow(s.page);
    // The first pump handles the activation, which asks for the menu change; the clock step and
    // the second pump then carry it out. With a single pump before the step, the old menus could
    // still be showing.
    harness::PumpUntilIdle();
    harness::StepClock(800);
    harness::PumpUntilIdle();
    EXPECT_EQ(api::GetCurrentPage(), s.page);
    EXPECT_EQ(shell::GetCurrentMenuSet(), s.menus);
  }
}

}  // namespace

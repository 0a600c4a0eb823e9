// The shell's own commands through the router: New, Save and Save As,
// Exit cancelled, New Page, Help and the recent-file items.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/settings_values.h"
#include "shell/shell_commands.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "engine/selection_state.h"
#include <cstdio>
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::WindowsDirectory;

class ShellCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartAndRun("-nosplash");
  }
  int PageCount() { return store::CountChildren(store::GetPageListHeader(1)); }
};

TEST_F(ShellCommandTest, NewGivesAnUntitledDiagramWithOnePage) {
  shell::SetDiagramChanged(0);
  shell::DispatchCommand(101, 0, 0);
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - (Untitled)");
  shell::DispatchCommand(139, 0, 0);  // New Page
  EXPECT_EQ(PageCount(), 2);
}

TEST_F(ShellCommandTest, SaveAsNamesTheDocumentAndSaveWritesOnlyChanges) {
  shell::DispatchCommand(101, 0, 0);
  std::string host = WindowsDirectory() + "/plant.qvd";
  std::string path = win::ProgramPathOf(host);
  // Save without a path asks for one.
  win::AnswerFileDialog(path);
  shell::SetDiagramChanged(1);
  EXPECT_EQ(shell::HandleSaveCommand(104), 1);
  EXPECT_TRUE(std::filesystem::exists(host));
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - plant.qvd");
  EXPECT_STREQ(shell::DocumentTitle(), "plant.qvd");
  EXPECT_EQ(shell::GetDiagramChanged(), 0);

  // Unchanged: nothing is written, and the result says so.
  std::filesystem::remove(host);
  EXPECT_EQ(shell::HandleSaveCommand(104), 0);
  EXPECT_FALSE(std::filesystem::exists(host));
  // Changed: written under its path without a question.
  shell::SetDiagramChanged(1);
  EXPECT_EQ(shell::HandleSaveCommand(104), 1);
  EXPECT_TRUE(std::filesystem::exists(host));
  EXPECT_EQ(win::PendingFileDialogAnswers(), 0u);
}

TEST_F(ShellCommandTest, ACancelledSaveQuestionKeepsTheProgramRunning) {
  shell::DispatchCommand(101, 0, 0);
  shell::SetDiagramChanged(1);
  harness::AnswerMessageBox("", win::IDCANCEL);
  EXPECT_EQ(win::SendMessage(Frame(), win::WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_TRUE(win::IsWindow(Frame()));
  EXPECT_FALSE(harness::QuitSeen());
  // New is refused the same way and leaves the diagram as it was.
  shell::DispatchCommand(139, 0, 0);
  harness::AnswerMessageBox("", win::IDCANCEL);
  EXPECT_EQ(shell::NewCommand(101), 0);
  EXPECT_EQ(PageCount(), 2);
}

TEST_F(ShellCommandTest, CommandsWithNothingToWorkOnDoNothing) {
  EXPECT_EQ(shell::OpenRecentFileCommand(256), 0);
  EXPECT_EQ(shell::HelpCommand(212), 1);
  EXPECT_EQ(shell::HelpCommand(213), 1);
  EXPECT_EQ(shell::NoCommand(111), 1);
  EXPECT_EQ(shell::CaretOrScrollCommand(509), 0);
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

}  // namespace

namespace {

TEST_F(ShellCommandTest, NewReadsTheDocumentSettingsAgain) {
  int16_t before = shell::GetDocumentSettings().GridSize;
  int16_t wanted = static_cast<int16_t>(before == 24 ? 36 : 24);
  win::WritePrivateProfileString("Grid", "GridSize", std::to_string(wanted).c_str(), "quorvel.ini");
  shell::DispatchCommand(139, 0, 0);  // a new page does not read them
  EXPECT_EQ(shell::GetDocumentSettings().GridSize, before);
  // The new page is a change of the model, which New offers to save.
  harness::AnswerMessageBox("Do you want to save your changes?", win::IDNO, 1);
  shell::DispatchCommand(101, 0, 0);
  EXPECT_EQ(shell::GetDocumentSettings().GridSize, wanted);
}

}  // namespace

namespace {

bool IsDeletePageQuestion(const win::MessageBoxRecord& box) {
  return box.caption == "Delete Page" && box.text == "Are you sure you want to delete this page?" &&
         (box.type & 0x0F) == win::MB_OKCANCEL;
}

TEST_F(ShellCommandTest, DeletePageAsksThenLeavesAPageToWorkOnOrAnEmptyDiagram) {
  shell::DispatchCommand(101, 0, 0);
  store::ObjectId first = store::GetFirstChild(store::GetPageListHeader(1));
  shell::DispatchCommand(139, 0, 0);  // New Page, now current
  harness::PumpUntilIdle();
  ASSERT_EQ(PageCount(), 2);
  ASSERT_NE(engine::GetCurrentPage(), first);

  win::AnswerMessageBoxIf(IsDeletePageQuestion, win::IDCANCEL, 1);
  EXPECT_TRUE(harness::ChooseMenu(Frame(), 127));
  EXPECT_EQ(PageCount(), 2);
  EXPECT_EQ(win::MessageBoxLog().size(), 1u);

  win::AnswerMessageBoxIf(IsDeletePageQuestion, win::IDOK, 1);
  EXPECT_TRUE(harness::ChooseMenu(Frame(), 127));
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(engine::GetCurrentPage(), first);
  EXPECT_TRUE(shell::FindPageWindow(first));

  // The last page: an empty diagram, nothing to save.
  win::AnswerMessageBoxIf(IsDeletePageQuestion, win::IDOK, 1);
  EXPECT_TRUE(harness::ChooseMenu(Frame(), 127));
  EXPECT_EQ(PageCount(), 0);
  EXPECT_EQ(engine::GetCurrentPage(), 0u);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
}

TEST_F(ShellCommandTest, TheScrollRangeOfANewPageWindowFitsItsClientArea) {
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
  win::HWND window = shell::FindPageWindow(page);
  ASSERT_TRUE(window);
  win::RECT pixels = harness::ClientRect(window);
  store::Rect client, extent;
  shell::ClientRectToPage(shell::TakePageWindowContext(window), &pixels, &client);
  shell::GetPageWindowExtent(window, &extent);
  int low = 0, high = 0;
  win::GetScrollRange(window, win::SB_VERT, &low, &high);
  ASSERT_GT(extent.bottom - extent.top, client.bottom - client.top);  // the page is taller
  EXPECT_EQ(low, extent.top);
  EXPECT_EQ(high, extent.bottom - (client.bottom - client.top));
  // Paging down to the end stops at the bar's own end.
  for (int i = 0; i < 20; ++i) harness::ClickScrollBar(window, win::SB_VERT, win::SB_PAGEDOWN);
  EXPECT_EQ(win::GetScrollPos(window, win::SB_VERT), high);
}

TEST_F(ShellCommandTest, AFailedOpenLeavesTheFrameTitledUntitled) {
  shell::DispatchCommand(101, 0, 0);
  std::string named = WindowsDirectory() + "/named.qvd";
  win::AnswerFileDialog(win::ProgramPathOf(named));
  shell::SetDiagramChanged(1);
  ASSERT_EQ(shell::HandleSaveCommand(105), 1);  // Save As
  ASSERT_EQ(harness::Text(Frame()), "Quorvel - named.qvd");

  std::string broken = WindowsDirectory() + "/broken.qvd";
  {
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("RLxxDG not a diagram at all", f);
    std::fclose(f);
  }
  win::AnswerFileDialog(win::ProgramPathOf(broken));
  harness::AnswerMessageBox("", win::IDOK);
  shell::DispatchCommand(102, 0, 0);  // Open
  EXPECT_FALSE(win::MessageBoxLog().empty());  // the load said why
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - (Untitled)");
  EXPECT_STREQ(shell::DocumentTitle(), "");
}

TEST_F(ShellCommandTest, AFileThatCannotBeReadLeavesTheOpenDiagramAndItsName) {
  shell::DispatchCommand(101, 0, 0);
  std::string named = WindowsDirectory() + "/kept.qvd";
  win::AnswerFileDialog(win::ProgramPathOf(named));
  shell::SetDiagramChanged(1);
  ASSERT_EQ(shell::HandleSaveCommand(105), 1);  // Save As
  ASSERT_EQ(harness::Text(Frame()), "Quorvel - kept.qvd");
  shell::SetDiagramChanged(1);  // an unsaved change, kept through the failure

  // A file larger than any diagram the program reads (sparse, so it costs
  // no disk): it is chosen, but the load refuses it before reading a byte.
  std::string huge = WindowsDirectory() + "/huge.qvd";
  { std::FILE* f = std::fopen(huge.c_str(), "wb"); ASSERT_TRUE(f); std::fclose(f); }
  std::filesystem::resize_file(huge, (std::uintmax_t{1} << 30) + 1);
  win::AnswerFileDialog(win::ProgramPathOf(huge));
  harness::AnswerMessageBox("", win::IDOK, 1);  // the message that it cannot be opened
  harness::AnswerMessageBox("Do you want to save your changes?", win::IDNO, 1);
  shell::DispatchCommand(102, 0, 0);  // Open
  EXPECT_FALSE(win::MessageBoxLog().empty());
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - kept.qvd");
  EXPECT_STREQ(shell::DocumentTitle(), "kept.qvd");
  EXPECT_NE(store::GetFirstChild(store::GetPageListHeader(1)), 0u);  // the diagram is still there
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
}

}  // namespace

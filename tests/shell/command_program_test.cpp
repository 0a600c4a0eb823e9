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
#include "store/object_tree.h"
#include "store/undo.h"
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
  shell::DispatchCommand(101, 0, 0);
  EXPECT_EQ(shell::GetDocumentSettings().GridSize, wanted);
}

}  // namespace

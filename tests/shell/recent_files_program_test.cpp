// The recent-file list in the running program: numbered items at the end
// of the File popup, kept in order, stored in the settings file and opened
// from the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/menu_bar.h"
#include "shell/recent_files.h"
#include "shell/settings_values.h"
#include "shell/shell_commands.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::ReadFile;
using startup_test::WindowsDirectory;

class RecentFilesTest : public ProgramTest {
 protected:
  void WriteSettings(const std::string& text) {
    std::ofstream(WindowsDirectory() + "/quorvel.ini", std::ios::binary) << text;
  }
  // The File popup's items from its first separator before the list on:
  // the recent-file part of the menu.
  std::vector<std::string> ListPart() {
    std::vector<std::string> items = harness::MenuItems(shell::GetFilePopup());
    std::vector<std::string> tail;
    const uint16_t count = shell::GetRecentFileCount();
    if (count == 0 || items.size() < count + 1u) return tail;
    tail.assign(items.end() - (count + 1), items.end());
    return tail;
  }
  int Separators() {
    int n = 0;
    for (const std::string& s : harness::MenuItems(shell::GetFilePopup())) n += s == "-";
    return n;
  }
  // A diagram saved under `name` in the Windows directory; its program path.
  std::string SaveDiagram(const std::string& name) {
    shell::DispatchCommand(101, 0, 0);
    const std::string path = win::ProgramPathOf(WindowsDirectory() + "/" + name);
    win::AnswerFileDialog(path);
    shell::SetDiagramChanged(1);
    EXPECT_EQ(shell::HandleSaveCommand(105), 1);
    return path;
  }
};

TEST_F(RecentFilesTest, PathsComeToTheTopOnceEachAndAFullListDropsTheOldest) {
  StartAndRun("-nosplash");
  const int separatorsBefore = Separators();
  for (const char* p : {"C:\\A.QVD", "C:\\B.QVD", "C:\\C.QVD", "C:\\D.QVD"}) shell::AddRecentFile(p);
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\D.QVD", "&2 C:\\C.QVD",
                                                  "&3 C:\\B.QVD", "&4 C:\\A.QVD"}));
  // The same file in other letters moves up and keeps its item's text.
  shell::AddRecentFile("c:\\b.qvd");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\B.QVD", "&2 C:\\D.QVD",
                                                  "&3 C:\\C.QVD", "&4 C:\\A.QVD"}));
  shell::AddRecentFile("C:\\E.QVD");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\E.QVD", "&2 C:\\B.QVD",
                                                  "&3 C:\\D.QVD", "&4 C:\\C.QVD"}));
  EXPECT_EQ(Separators(), separatorsBefore + 1);
  char path[shell::kDocumentNameSize];
  ASSERT_EQ(shell::GetRecentFile(257, path), 1);
  EXPECT_STREQ(path, "C:\\B.QVD");
  EXPECT_EQ(shell::GetRecentFile(260, path), 0);

  // Removing every item takes the separator with the last; a new path
  // brings one back.
  for (int i = 0; i < 4; ++i) shell::RemoveRecentFile(256);
  EXPECT_EQ(shell::GetRecentFileCount(), 0);
  EXPECT_EQ(Separators(), separatorsBefore);
  shell::AddRecentFile("C:\\F.QVD");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\F.QVD"}));
  EXPECT_EQ(Separators(), separatorsBefore + 1);
}

TEST_F(RecentFilesTest, ALowerLimitRemovesItemsFromTheLastUp) {
  WriteSettings("[MRU List]\r\nMaxItems=9\r\n");
  StartAndRun("-nosplash");
  for (int i = 1; i <= 9; ++i) shell::AddRecentFile(("C:\\F" + std::to_string(i) + ".QVD").c_str());
  ASSERT_EQ(shell::GetRecentFileCount(), 9);
  shell::SetRecentFileLimit(2);
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\F9.QVD", "&2 C:\\F8.QVD"}));
  shell::AddRecentFile("C:\\G.QVD");
  EXPECT_EQ(shell::GetRecentFileCount(), 2);
}

TEST_F(RecentFilesTest, TheListIsStoredInOrderAndReadBackAtTheNextStart) {
  // A limit past the nine commands reads as nine; a value that fills the
  // reader's buffer was cut short and is not a path.
  const std::string cut(170, 'x');
  std::string ini = "[MRU List]\r\nMaxItems=20\r\nFileName1=C:\\ONE.QVD\r\nFileName2=" + cut + "\r\n";
  for (int i = 3; i <= 12; ++i) ini += "FileName" + std::to_string(i) + "=C:\\N" + std::to_string(i) + ".QVD\r\n";
  WriteSettings(ini);
  StartAndRun("-nosplash");
  EXPECT_EQ(shell::GetUserSettings().MaxItems, 9);
  ASSERT_EQ(shell::GetRecentFileCount(), 9);
  std::vector<std::string> list = ListPart();
  EXPECT_EQ(list[1], "&1 C:\\ONE.QVD");
  EXPECT_EQ(list[2], "&2 C:\\N3.QVD");
  EXPECT_EQ(list[9], "&9 C:\\N10.QVD");
  EXPECT_EQ(harness::MenuText(shell::GetFilePopup(), 265), "");

  // A bar swap takes the list out of the old bar and into the new one.
  ASSERT_EQ(shell::SetMenuBar(shell::kIdef0MenuBar), 1);
  EXPECT_EQ(ListPart(), list);

  // The frame's clean-up writes the section anew.
  Restart();
  const std::string saved = ReadFile(WindowsDirectory() + "/quorvel.ini");
  EXPECT_NE(saved.find("[MRU List]\r\nShowList=1\r\nMaxItems=9\r\nFileName1=C:\\ONE.QVD\r\n"
                       "FileName2=C:\\N3.QVD\r\n"),
            std::string::npos);
  EXPECT_EQ(saved.find("xxxx"), std::string::npos);
  EXPECT_EQ(saved.find("FileName10"), std::string::npos);
  StartAndRun("-nosplash");
  EXPECT_EQ(ListPart(), list);
}

TEST_F(RecentFilesTest, ShowListOffReadsAndShowsNothingAndSavingDropsThePaths) {
  WriteSettings("[MRU List]\r\nShowList=0\r\nFileName1=C:\\ONE.QVD\r\n");
  const int plain = [&] {
    StartAndRun("-nosplash");
    return static_cast<int>(harness::MenuItems(shell::GetFilePopup()).size());
  }();
  EXPECT_EQ(shell::GetRecentFileCount(), 0);
  shell::AddRecentFile("C:\\TWO.QVD");
  EXPECT_EQ(shell::GetRecentFileCount(), 0);
  EXPECT_EQ(static_cast<int>(harness::MenuItems(shell::GetFilePopup()).size()), plain);
  Restart();
  const std::string saved = ReadFile(WindowsDirectory() + "/quorvel.ini");
  EXPECT_NE(saved.find("[MRU List]\r\nShowList=0\r\nMaxItems=4\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("FileName"), std::string::npos);
}

TEST_F(RecentFilesTest, AMaximisedPageWindowMovesTheFilePopupOnePlace) {
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);
  shell::AddRecentFile("C:\\A.QVD");
  win::HMENU bar = shell::GetFrameMenu();
  EXPECT_EQ(shell::GetFilePopup(), win::GetSubMenu(bar, 0));
  bool maximised = false;
  win::HWND active = shell::GetActivePageWindowOfFrame(&maximised);
  ASSERT_TRUE(active);
  win::SendMessage(shell::GetMDIClientWindow(), win::WM_MDIMAXIMIZE, active, 0);
  shell::GetActivePageWindowOfFrame(&maximised);
  ASSERT_TRUE(maximised);
  EXPECT_EQ(shell::GetFilePopup(), win::GetSubMenu(bar, 1));
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\A.QVD"}));
  shell::AddRecentFile("C:\\B.QVD");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 C:\\B.QVD", "&2 C:\\A.QVD"}));
}

TEST_F(RecentFilesTest, AnItemOpensItsFileFromTheMenuAndAFileThatFailsIsRemoved) {
  StartAndRun("-nosplash");
  const std::string first = SaveDiagram("first.qvd");
  const std::string second = SaveDiagram("second.qvd");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 " + second, "&2 " + first}));

  shell::SetDiagramChanged(0);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 257));
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - first.qvd");
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 " + first, "&2 " + second}));

  // The second file has gone bad since: opening it says so and drops it.
  std::ofstream(WindowsDirectory() + "/second.qvd", std::ios::binary) << "RLxxDG not a diagram";
  harness::AnswerMessageBox("", win::IDOK);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), 257));
  EXPECT_FALSE(win::MessageBoxLog().empty());
  EXPECT_EQ(ListPart(), (std::vector<std::string>{"-", "&1 " + first}));
}

}  // namespace

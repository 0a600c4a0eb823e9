// The shell's entries for the method layer, called as the method layer
// calls them while the program runs: the file chooser with its dialogs
// answered, the page files it saves and the diagram pages it inserts, the
// settings by string ids, master pages and the copies of master variables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/selection.h"
#include "engine/object_utilities.h"
#include "engine/text_objects.h"
#include "engine/text_variables.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "shell/method_services.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/setting_ids.h"
#include "shell/shell_commands.h"
#include "store/document_files.h"
#include "store/file_types.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/harness/harness.h"

namespace {

using engine::testing::AddBoxToPage;
using store::ObjectField;
using store::ObjectId;

// The new page becomes the current one, so the tests dispatch this command, pump until idle and
// then read its id from GetCurrentPage.
constexpr int kCommandNewPage = 139;

// Takes a path of the host system, not one made by ProgramPath. A file that cannot be opened gives
// an empty vector, so callers check the size before looking at bytes.
std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Walks the sibling chain below the page list's header on each call, so the result reflects
// insertions at once. An empty list gives 0.
int CountPages() {
  int n = 0;
  for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p)) ++n;
  return n;
}

// Adds a queue of prepared file dialog answers to the running program. A test queues an answer
// before the call that opens the dialog, and the queue must be empty again when the test ends.
class MethodShellEntriesTest : public engine::testing::PageProgramTest {
 protected:
  void SetUp() override {
    PageProgramTest::SetUp();
    win::ClearFileDialogAnswers();
    folder = startup_test::WindowsDirectory();
  }
  void TearDown() override {
    // A leftover answer means that a dialog the test expected never opened. The queue is then
    // cleared so that the answer cannot reach a dialog of the next test.
    EXPECT_EQ(win::PendingFileDialogAnswers(), 0u) << "every queued dialog answer was used";
    win::ClearFileDialogAnswers();
    engine::SetTextVariableHooks(nullptr, nullptr);
    store::SetDocumentChanged(0);
    PageProgramTest::TearDown();
  }
  // Turns a name in the host folder into the path the program sees. Tests that touch the file
  // themselves use folder + "/" + name instead, and both lead to the same file.
  std::string ProgramPath(const std::string& name) const { return win::ProgramPathOf(folder + "/" + name); }

  std::string folder;
};

// ---- The file chooser ----

TEST_F(MethodShellEntriesTest, ChooserTellsACancelFromAPathThatCannotBeSplit) {
  const std::string inFolder = ProgramPath("model.qvd");
  // Three characters for the drive, 121 for the name and 4 for the extension make 128. With its
  // terminator the path needs 129 bytes, one more than the capacity of 128.
  const std::string tooLong = "C:\\" + std::string(121, 'a') + ".qvd";  // 128 characters
  ASSERT_EQ(tooLong.size(), 128u);
  enum class Dialog { None, Cancel, Answer };
  struct Case {
    const char* what;
    int16_t save, ask;
    const char* given;
    Dialog dialog;
    int capacity;
    int16_t result, cancelled;
    const char* title;  // the chosen file title, for a result of 1
  };
  // A result of 0 has two meanings that only the cancelled flag separates: 1 after Cancel, 0 for a
  // path that cannot be used. A folder without a name still leads to the dialog when asking, but a
  // path that is too long does not. In the last case "chosen.qvd" alone has 10 characters and
  // cannot fit into 8.
  const Case cases[] = {
      {"no path, no asking", 0, 0, nullptr, Dialog::None, 128, 0, 0, ""},
      {"a given path is split", 0, 0, inFolder.c_str(), Dialog::None, 128, 1, 0, "model.qvd"},
      {"a relative name is split", 0, 0, "notes.qvd", Dialog::None, 128, 1, 0, "notes.qvd"},
      {"a folder without a name", 0, 0, "C:\\models\\", Dialog::None, 128, 0, 0, ""},
      {"too long to fit", 0, 0, tooLong.c_str(), Dialog::None, 128, 0, 0, ""},
      {"too long, asking: no dialog", 1, 1, tooLong.c_str(), Dialog::None, 128, 0, 0, ""},
      {"open cancelled", 0, 1, nullptr, Dialog::Cancel, 128, 0, 1, ""},
      {"save cancelled", 1, 1, inFolder.c_str(), Dialog::Cancel, 128, 0, 1, ""},
      {"unsplittable, then chosen", 1, 1, "C:\\models\\", Dialog::Answer, 128, 1, 0, "chosen.qvd"},
      {"chosen but longer than the buffers", 1, 1, nullptr, Dialog::Answer, 8, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dialog == Dialog::Cancel) win::CancelFileDialog();
    if (c.dialog == Dialog::Answer) win::AnswerFileDialog(ProgramPath("chosen.qvd"));
    char path[128], title[128], directory[128];
    // The old texts and the 7 are marks: an empty string or a 0 found afterwards must have been
    // written by the call, also when it fails.
    std::strcpy(path, "old");
    std::strcpy(title, "old");
    std::strcpy(directory, "old");
    int16_t cancelled = 7;
    EXPECT_EQ(shell::ChooseDocumentFile(c.save, store::kFileTypeQuorvelDiagram, c.capacity, c.ask, c.given, path,
                                        title, directory, "Save Model", &cancelled),
              c.result);
    EXPECT_EQ(cancelled, c.cancelled);
    // Checked within each case, so an answer that was not taken is reported here and not in the
    // next case, where it would answer the wrong dialog.
    EXPECT_EQ(win::PendingFileDialogAnswers(), 0u);
    if (c.result == 0) {
      EXPECT_STREQ(path, "");
      EXPECT_STREQ(title, "");
      EXPECT_STREQ(directory, "");
      continue;
    }
    EXPECT_STREQ(title, c.title);
    // The path is whole and the directory is its folder.
    const std::string p = path, d = directory;
    // The path is the directory followed directly by the title, so the directory keeps its closing
    // separator. For example "C:\docs\" with 8 characters and "model.qvd" with 9 give a path of
    // 17.
    EXPECT_EQ(p.size(), d.size() + std::strlen(title)) << p << " / " << d;
    EXPECT_EQ(p.compare(0, d.size(), d), 0);
    EXPECT_EQ(p.substr(d.size()), c.title);
  }
}

TEST_F(MethodShellEntriesTest, ChooserOpensTheDialogOnTheGivenPathWithItsTitle) {
  const std::string given = ProgramPath("start.qvd");
  char path[128], title[128], directory[128];
  int16_t cancelled = 0;
  win::AnswerFileDialog(ProgramPath("picked.qvd"));
  ASSERT_EQ(shell::ChooseDocumentFile(1, store::kFileTypeQuorvelDiagram, 128, 1, given.c_str(), path, title,
                                      directory, "Save Model", &cancelled),
            1);
  // The first request is examined before the second dialog is opened, because this function
  // reports the latest request.
  const win::FileDialogRequest& saveRequest = win::LastFileDialogRequest();
  EXPECT_EQ(saveRequest.kind, win::FileDialogKind::Save);
  EXPECT_EQ(saveRequest.title, "Save Model");
  // Searches for the name within the initial text, so the check holds whether the dialog was given
  // the bare name or the whole path.
  EXPECT_NE(saveRequest.initialName.find("start.qvd"), std::string::npos) << saveRequest.initialName;
  EXPECT_EQ(std::string(path), ProgramPath("picked.qvd"));

  // The Open dialog keeps its own title; the save title is only for saving.
  std::ofstream(folder + "/picked.qvd") << "x";
  win::AnswerFileDialog(ProgramPath("picked.qvd"));
  // Both the given path and the cancelled pointer may be null; the chosen path still comes back
  // through the three buffers.
  ASSERT_EQ(shell::ChooseDocumentFile(0, store::kFileTypeQuorvelDiagram, 128, 1, nullptr, path, title, directory,
                                      "Save Model", nullptr),
            1);
  EXPECT_EQ(win::LastFileDialogRequest().kind, win::FileDialogKind::Open);
  EXPECT_NE(win::LastFileDialogRequest().title, "Save Model");
}

// ---- Page files and diagram pages ----

TEST_F(MethodShellEntriesTest, CurrentPageIsSavedAsAPageFileUnderTheSaveDiagramAsTitle) {
  AddBox(200, 200);
  // Copied into a string now, so that the comparison after the save is made with the earlier name
  // and not with whatever the store holds by then.
  const std::string documentPath = store::GetDocumentPath();
  win::CancelFileDialog();
  EXPECT_EQ(shell::SaveCurrentPageAs(), 0) << "cancelled";

  win::AnswerFileDialog(ProgramPath("one page"));
  ASSERT_EQ(shell::SaveCurrentPageAs(), 1);
  EXPECT_EQ(win::LastFileDialogRequest().title, "Save Diagram As");
  EXPECT_EQ(win::LastFileDialogRequest().kind, win::FileDialogKind::Save);
  // The page file's extension is added to the typed name, and the
  // document keeps its own name.
  std::vector<std::string> files;
  // The settings files and reg.dat share this folder and are skipped. Exactly one file may remain,
  // which also shows that the cancelled attempt wrote nothing.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() != ".ini" && e.path().filename() != "reg.dat")
      files.push_back(e.path().filename().string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(files[0]).stem(), "one page");
  EXPECT_EQ(std::string(store::GetDocumentPath()), documentPath);

  // Inserting that file brings one page with the box.
  const int before = CountPages();
  // InsertPagesFromFile reports success with 0, unlike the shell's save entries, which return 1.
  ASSERT_EQ(store::InsertPagesFromFile(ProgramPath(files[0]).c_str(), 1), 0);
  EXPECT_EQ(CountPages(), before + 1);
  EXPECT_EQ(Children(store::GetNodeHeader(engine::GetCurrentPage())).size(), 1u);
}

TEST_F(MethodShellEntriesTest, PagesAreSavedWithTheirSubpagesAndInsertedFromADiagramFile) {
  // The box refined into a page of its own, as a decomposition leaves it.
  const ObjectId box = AddBox(200, 200);
  shell::DispatchCommand(kCommandNewPage, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId child = engine::GetCurrentPage();
  ASSERT_NE(child, page);
  // Three fields tie the box and its page together: the state marks the box as refined, RefineId
  // leads down to the page and ParentCoarseNode leads back up. They are set by hand, in place of
  // the decompose command.
  store::SetObjectField(box, ObjectField::NodeState, static_cast<int32_t>(store::NodeState::Coarse));
  store::SetObjectField(box, ObjectField::RefineId, static_cast<int32_t>(child));
  store::SetObjectField(child, ObjectField::ParentCoarseNode, static_cast<int32_t>(box));
  shell::DispatchCommand(kCommandNewPage, 0, 0);  // an unrelated third page
  harness::PumpUntilIdle();
  ASSERT_EQ(CountPages(), 3);
  // The last new page is current at this point. A save without a list starts from the current
  // page, so the first page has to be made current again.
  engine::MakePageCurrent(page, -1);
  harness::PumpUntilIdle();

  // No list: the current page with the page below it, not the third.
  const std::string tree = ProgramPath("tree.qvp");
  ASSERT_EQ(shell::SavePagesAs(nullptr, 0, tree.c_str(), 0), 1);
  // A given list, asked for a name.
  const ObjectId third = Children(store::GetPageListHeader(1)).back();
  win::AnswerFileDialog(ProgramPath("third.qvp"));
  ASSERT_EQ(shell::SavePagesAs(&third, 1, nullptr, 0), 1);
  // The earlier format, which holds the whole diagram.
  const std::string earlier = ProgramPath("earlier.rld");
  ASSERT_EQ(shell::SavePagesAs(nullptr, 0, earlier.c_str(), 1), 1);
  const std::vector<uint8_t> bytes = ReadHostFile(folder + "/earlier.rld");
  // Guards the next line, which reads eight bytes from the start and would run past the end of a
  // shorter file.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "RLPCDG26");

  // The count goes from 3 to 5 with the page and its subpage, then to 6 with the single third
  // page. The whole diagram saved below therefore holds 6 pages, and inserting it gives 12.
  int before = CountPages();
  ASSERT_EQ(store::InsertPagesFromFile(tree.c_str(), 1), 0);
  EXPECT_EQ(CountPages(), before + 2);
  before = CountPages();
  ASSERT_EQ(store::InsertPagesFromFile(ProgramPath("third.qvp").c_str(), 1), 0);
  EXPECT_EQ(CountPages(), before + 1);

  // The whole diagram saved, then its pages inserted: the list is what the
  // file brought, and the path comes back.
  char path[128] = {}, title[128] = {}, directory[128] = {};
  std::strcpy(path, ProgramPath("whole.qvd").c_str());
  ASSERT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0), 0);
  const int total = CountPages();
  char copy[128] = {};
  int32_t count = 0;
  ObjectId* pages = nullptr;
  // The id list is allocated for the caller, who releases it with FreeIdList. Its first entry is
  // the page that became current, and its last is the end of the page list.
  ASSERT_EQ(shell::OpenDiagramPages(path, copy, &count, &pages), 1);
  EXPECT_STREQ(copy, path);
  EXPECT_EQ(CountPages(), 2 * total);
  ASSERT_EQ(count, total);
  EXPECT_EQ(pages[0], engine::GetCurrentPage());
  EXPECT_EQ(store::GetNextSibling(pages[count - 1]), 0u) << "the inserted pages come last";
  store::FreeIdList(pages);

  // Asked for and cancelled: nothing inserted.
  win::CancelFileDialog();
  EXPECT_EQ(shell::OpenDiagramPages(nullptr, copy, &count, &pages), 0);
  EXPECT_EQ(CountPages(), 2 * total);
  // The count held 6 from the successful call, so the 0 shows that a cancelled call resets it.
  EXPECT_EQ(count, 0);
}

TEST_F(MethodShellEntriesTest, DiagramPagesNeedAnOpenDiagram) {
  char path[128] = {}, title[128] = {}, directory[128] = {};
  std::strcpy(path, ProgramPath("whole.qvd").c_str());
  // A real file is written first, so the refusal below comes from the closed diagram and not from
  // a missing file.
  ASSERT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0), 0);
  store::SetDocumentChanged(0);
  shell::DispatchCommand(103, 0, 0);  // Close
  harness::PumpUntilIdle();
  ASSERT_EQ(shell::DiagramHasPages(), 0);
  // Starts at 5 so that the 0 checked below must have been written by the refused call.
  int32_t count = 5;
  ObjectId* pages = nullptr;
  EXPECT_EQ(shell::OpenDiagramPages(path, nullptr, &count, &pages), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pages, nullptr);
  EXPECT_EQ(shell::SaveCurrentPageAs(), 0);
  EXPECT_EQ(shell::SavePagesAs(nullptr, 0, ProgramPath("none.qvp").c_str(), 0), 0);
}

// ---- Settings ----

TEST_F(MethodShellEntriesTest, SettingsByStringIdsRoundTripInTheirTextForms) {
  using namespace shell;
  const uint16_t section = kSectionDocumentSettings;
  // Reads the settings file directly, past the shell's fetch functions, so the stored text form is
  // checked and not only the round trip. "(none)" marks a key that does not exist.
  auto fileText = [](const char* key) {
    char text[128] = {};
    win::GetPrivateProfileString("Document Settings", key, "(none)", text, sizeof text, "quorvel.ini");
    return std::string(text);
  };
  ASSERT_NE(StoreSettingInt(-12, section, kKeyWedgeStart), 0);
  EXPECT_EQ(fileText("WedgeStart"), "-12");
  // The default differs from the stored value here and in the calls below, so a fetch that missed
  // the key would show.
  EXPECT_EQ(FetchSettingInt(section, kKeyWedgeStart, 5), -12);

  ASSERT_NE(StoreSettingLong(0x00140000, section, kKeyRectW), 0);
  EXPECT_EQ(fileText("RectW"), "0x00140000");
  EXPECT_EQ(FetchSettingLong(section, kKeyRectW, 1), 0x00140000u);
  // Zero is stored without the 0x prefix that other values carry, and it must still be read back
  // as 0 and not as the default of 1.
  ASSERT_NE(StoreSettingLong(0, section, kKeyRectH), 0);
  EXPECT_EQ(fileText("RectH"), "00000000");
  EXPECT_EQ(FetchSettingLong(section, kKeyRectH, 1), 0u);

  char buffer[128];
  ASSERT_NE(StoreSettingString("Blue Print", section, kKeyBarFont), 0);
  EXPECT_EQ(FetchSettingString(buffer, section, kKeyBarFont, 0), 10);
  EXPECT_STREQ(buffer, "Blue Print");
  // A long value comes back cut to 127 characters.
  const std::string longText(200, 'x');
  ASSERT_NE(StoreSettingString(longText.c_str(), section, kKeyBarFont), 0);
  // The returned length leaves out the terminator: 127 characters and a zero byte fill the buffer
  // of 128.
  EXPECT_EQ(FetchSettingString(buffer, section, kKeyBarFont, 0), 127);
  EXPECT_EQ(std::string(buffer), longText.substr(0, 127));
  // A null text deletes the key; the default string id answers then.
  ASSERT_NE(StoreSettingString(nullptr, section, kKeyBarFont), 0);
  EXPECT_EQ(fileText("Font"), "(none)");
  EXPECT_EQ(FetchSettingString(buffer, section, kKeyBarFont, kDefaultFontNameId), 5);
  EXPECT_STREQ(buffer, "Arial");
  // With the key deleted and a default id of 0 there is no text to fall back on, so the result is
  // an empty string of length 0. The integer fetch returns its own default, 33.
  EXPECT_EQ(FetchSettingString(buffer, section, kKeyBarFont, 0), 0);
  EXPECT_EQ(FetchSettingInt(section, kKeyBarFont, 33), 33);
}

// ---- Master pages ----

TEST_F(MethodShellEntriesTest, MasterPagesAreAssignedOnlyFromMasterPages) {
  const ObjectId master = page;
  // This call is what turns the page into a master page; the later pages keep the numbers they
  // were created with and count as plain.
  shell::SetPageNameAndNumber(master, "Form", 10000);
  shell::DispatchCommand(kCommandNewPage, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId user = engine::GetCurrentPage();
  ASSERT_NE(user, master);
  shell::DispatchCommand(kCommandNewPage, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId other = engine::GetCurrentPage();

  struct Case {
    const char* what;
    ObjectId object;
    int16_t isMaster;
  };
  const Case kinds[] = {{"master page", master, 1}, {"plain page", user, 0}, {"a node", AddBoxToPage(user, 100, 100, 40, 40), 0},
                        {"no object", 0, 0}, {"an unused id", 60000, 0}};
  for (const Case& c : kinds) EXPECT_EQ(shell::IsMasterPageId(c.object), c.isMaster) << c.what;

  ASSERT_EQ(shell::AssignMasterPage(user, master), 1);
  EXPECT_EQ(shell::GetMasterPageOf(user), master);
  // A plain page as master removes the master page.
  ASSERT_EQ(shell::AssignMasterPage(user, other), 1);
  EXPECT_EQ(shell::GetMasterPageOf(user), 0u);
  EXPECT_EQ(store::GetObjectField(user, ObjectField::MasterPage), 0);
  // A master page takes none, and a non-page is refused.
  EXPECT_EQ(shell::AssignMasterPage(master, master), 1);
  EXPECT_EQ(shell::GetMasterPageOf(master), 0u);
  EXPECT_EQ(shell::AssignMasterPage(60000, master), 0);

  // The default master page of new pages.
  shell::SetCurrentMasterPage(master);
  ASSERT_EQ(shell::GiveDefaultMasterPage(other), 1);
  EXPECT_EQ(shell::GetMasterPageOf(other), master);
  shell::SetCurrentMasterPage(0);
  // A default of 0 is applied too: the page held the master page from the call before and loses
  // it.
  ASSERT_EQ(shell::GiveDefaultMasterPage(other), 1);
  EXPECT_EQ(shell::GetMasterPageOf(other), 0u);
}

// ---- Text variables ----

std::string g_author = "Ann";
// Replaces the variable's name in the buffer with its value and returns 0, or returns 1 and leaves
// the buffer alone for a name it does not know. The comparison is case sensitive, so both
// spellings used on the master page are listed.
int16_t ResolveAuthor(ObjectId, char* buffer, const store::Rect*) {
  if (std::strcmp(buffer, "Author") != 0 && std::strcmp(buffer, "author") != 0) return 1;
  std::strcpy(buffer, g_author.c_str());
  return 0;
}

// The text copy belongs to the caller and is released here once it has been moved into a string.
// An object without text gives "".
std::string TextOf(ObjectId object) {
  char* text = engine::GetTextCopy(object);
  std::string out = text ? text : "";
  store::FreeFar(text);
  return out;
}

TEST_F(MethodShellEntriesTest, MasterVariablesAreRebuiltByNameOnThePagesThatShowThem) {
  shell::SetResolveTextVariableHook(ResolveAuthor);
  // The value is a global that this test changes later, so it is set again before the first copies
  // are made.
  g_author = "Ann";
  const ObjectId master = page;
  shell::SetPageNameAndNumber(master, "Form", 10000);
  const ObjectId first = AddBoxToPage(master, 200, 100, 120, 40);
  engine::ReplaceObjectText(first, "<Author>");
  const ObjectId second = AddBoxToPage(master, 200, 200, 120, 40);
  // The second variable uses the other pair of delimiters and lower case, so it matches the first
  // by name only if case is ignored. The literal is split because the a of author would otherwise
  // be read as part of the hex escape.
  engine::ReplaceObjectText(second, "\xAB" "author\xBB");
  const ObjectId number = AddBoxToPage(master, 200, 300, 120, 40);
  engine::ReplaceObjectText(number, "<Page Number>");
  harness::PumpUntilIdle();
  // Two boxes carry this name; the search ignores case and returns the first.
  EXPECT_EQ(shell::FindVariableOnPage(master, "AUTHOR"), first);
  EXPECT_EQ(shell::FindVariableOnPage(master, "Title"), 0u);

  shell::DispatchCommand(kCommandNewPage, 0, 0);
  harness::PumpUntilIdle();
  const ObjectId user = engine::GetCurrentPage();
  ASSERT_EQ(shell::AssignMasterPage(user, master), 1);
  ASSERT_TRUE(shell::FindPageWindow(user));
  EXPECT_EQ(shell::FindVariableOnPage(user, "Author"), 0u) << "a plain page holds no variables";
  ASSERT_EQ(TextOf(engine::FindVariableCopyOf(user, first)), "Ann");
  ASSERT_EQ(TextOf(engine::FindVariableCopyOf(user, second)), "Ann");

  // Both copies of the name read the new value; the page number's stays.
  g_author = "Bea";
  // The id is noted before the rebuild. An unchanged id afterwards shows that the page number's
  // copy was left in place and not made again.
  const ObjectId numberCopy = engine::FindVariableCopyOf(user, number);
  const ObjectId made = shell::RebuildPageVariable(user, "aUTHOR");
  EXPECT_NE(made, 0u);
  EXPECT_EQ(TextOf(engine::FindVariableCopyOf(user, first)), "Bea");
  EXPECT_EQ(TextOf(engine::FindVariableCopyOf(user, second)), "Bea");
  EXPECT_EQ(engine::FindVariableCopyOf(user, number), numberCopy);
  EXPECT_EQ(shell::RebuildPageVariable(user, "Title"), 0u);
  EXPECT_EQ(shell::RebuildPageVariable(master, "Author"), 0u) << "the master shows no copies";

  // A repaint of the copies of a name reaches the window.
  harness::PumpUntilIdle();
  // Emptying the update regions after all pending work is done means that the dirty area found
  // below can only come from the invalidating call.
  win::ValidateRect(window, nullptr);
  win::HWND userWindow = shell::FindPageWindow(user);
  win::ValidateRect(userWindow, nullptr);
  shell::InvalidateMasterVariableCopy(user, "Author");
  win::RECT dirty{};
  EXPECT_TRUE(win::GetUpdateRect(userWindow, &dirty, 0));

  // Clearing and refreshing the copies.
  shell::ClearMasterVariableCopies(user);
  // The copies are kept as children of the page's region header: none after clearing, and three
  // after a refresh, one for each variable on the master page.
  EXPECT_EQ(store::GetFirstChild(store::GetRegionHeader(user)), 0u);
  EXPECT_NE(shell::RefreshMasterVariables(user), 0);
  EXPECT_EQ(Children(store::GetRegionHeader(user)).size(), 3u);
  EXPECT_NE(shell::RefreshMasterVariables(user), 0);
  EXPECT_EQ(Children(store::GetRegionHeader(user)).size(), 3u) << "made again, not added";

  // A page without a window gets no copies: its window makes them when
  // it opens.
  shell::ClosePageWindow(user);
  harness::PumpUntilIdle();
  ASSERT_FALSE(shell::FindPageWindow(user));
  // The result is 0 because nothing was made, and the region header stays empty although the page
  // still has its master page.
  EXPECT_EQ(shell::RefreshMasterVariables(user), 0);
  EXPECT_EQ(store::GetFirstChild(store::GetRegionHeader(user)), 0u);
}

}  // namespace

// The document's life around its files: saves that fail leave the old file
// as it was, refused loads take back everything they inserted, the text
// file of an object ends on circular references, and Open cancelled keeps
// the document as it was.
#include "store/document_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "store/file_layer.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/native_file_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparisons need. A
// file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Gives an object a text by making a text block and exchanging its character buffer. The old
// buffer is freed before the new handle overwrites it, as it could not be reached afterwards. The
// length is stored as a 16-bit signed number, so the text must stay below 32768 bytes.
void SetText(ObjectId object, const std::string& text) {
  Rect r{0, 0, 20, 100};
  BlockHandle block = engine::NewTextBlock(r, r);
  BlockHandle chars = AllocHandle(static_cast<uint32_t>(text.size()));
  std::memcpy(GetHandleData(chars), text.data(), text.size());
  FreeHandle(engine::GetTextBuffer(block));
  engine::SetTextBuffer(block, chars);
  engine::SetTextBlockField(block, engine::TextBlockField::Length, static_cast<int16_t>(text.size()));
  SetObjectField(object, ObjectField::Text, static_cast<int32_t>(block));
}

// A reference inside a text is the object's id in decimal between two 0xAB and two 0xBB bytes.
// Saving an object's text replaces it with the text of that object.
std::string Ref(ObjectId id) { return "\xAB\xAB" + std::to_string(id) + "\xBB\xBB"; }

class DocumentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must name the host folder for the test files; getenv returns null if it is not
    // set, and a string cannot be assigned from that.
    host_ = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    win::ClearFileDialogAnswers();
    ClearHookTable();
    tree_ = ResetStoreWithRoot();
    page_ = AddTestPage(tree_);
    node_ = AddTestNode(page_, 50, 50, 20, 20);
    // Building the tree may mark the document as changed, so the flag is cleared last.
    SetDocumentChanged(0);
  }
  void TearDown() override {
    FailNativeWriteForTesting(0, 0);
    // An answer left over means that a file dialog the test expected was never shown.
    EXPECT_EQ(win::PendingFileDialogAnswers(), 0u);
    win::ClearFileDialogAnswers();
    win::ClearMessageBoxAnswers();
    ClearHookTable();
  }
  // Saves the first page under a host path, which is first turned into the path form the program
  // uses. The save may change path_ and title_, so they are filled again on each call.
  int16_t SaveTo(const std::string& host, uint32_t type = kSaveWholeDiagram) {
    std::strcpy(path_, win::ProgramPathOf(host).c_str());
    std::strcpy(title_, "t");
    return SaveFileAs(type, nullptr, path_, title_, dir_, 0, &page_, 1);
  }
  int CountPages() {
    int n = 0;
    for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p; p = GetNextSibling(p)) ++n;
    return n;
  }
  std::string host_;
  StoreTree tree_;
  ObjectId page_ = 0, node_ = 0;
  char path_[128] = {}, title_[128] = {}, dir_[128] = {};
};

TEST_F(DocumentFilesTest, FailedWritesLeaveTheOldFileByteIdentical) {
  std::string target = host_ + "/doc.qvd";
  ASSERT_NE(SaveTo(target), 0);
  std::vector<uint8_t> before = ReadHostFile(target);
  // The extra node makes the document differ from the saved file. Without it, a save that went
  // through by mistake could write the same bytes and go unnoticed.
  AddTestNode(page_, 80, 80, 10, 10);
  for (int16_t code : {kFileDiskFull, kFileIoError}) {
    SCOPED_TRACE(code);
    FailNativeWriteForTesting(2, code);
    win::AnswerMessageBox(code == kFileDiskFull ? "Disk full" : "I/O Error", win::IDOK);
    win::CancelFileDialog();  // the save asks again after its message
    EXPECT_EQ(SaveTo(target), 0);
    EXPECT_EQ(ReadHostFile(target), before);
    EXPECT_EQ(win::MessageBoxLog().size(), 1u) << "one message per failure";
    win::ClearMessageBoxLog();
  }
  // No file of the save is left behind in the folder.
  int files = 0;
  // Settings files are skipped, so the one file counted is doc.qvd itself. A temporary file left
  // by either failure would raise the count.
  for (const auto& e : std::filesystem::directory_iterator(host_))
    if (e.path().extension() != ".ini") ++files;
  EXPECT_EQ(files, 1);
}

// A save first clears the new files that cut-short saves left in its
// folder: only names of the save's own pattern, and none a running save
// holds.
TEST_F(DocumentFilesTest, SavesClearTheLeftoversOfCutShortSaves) {
  struct Case {
    const char* name;
    bool held;
    bool kept;
  };
  // A leftover is QV, six more characters and the extension .$$$, in upper or lower case. QV12345
  // has one character too few, and the last two differ in extension or prefix, so these stay.
  // QV00BEEF fits the pattern but stays because it is held.
  const Case cases[] = {
      {"QV0A1B2C.$$$", false, false}, {"qvzz0001.$$$", false, false},
      {"QV00BEEF.$$$", true, true},   {"QV12345.$$$", false, true},
      {"QV123456.BAK", false, true},  {"XX123456.$$$", false, true},
  };
  std::vector<int> holds;
  for (const Case& c : cases) {
    std::ofstream(host_ + "/" + c.name) << "partial";
    if (c.held) holds.push_back(win::HoldFileInUse(win::ProgramPathOf(host_ + "/" + c.name).c_str()));
  }
  ASSERT_NE(SaveTo(host_ + "/doc.qvd"), 0);
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(host_ + "/" + c.name), c.kept) << c.name;
  // The holds last until after the checks, since a file released earlier would lose what protects
  // it.
  for (int hold : holds) win::ReleaseFileHold(hold);
}

TEST_F(DocumentFilesTest, ReadOnlyTargetIsRefusedAndAskedAgain) {
  std::string target = host_ + "/ro.qvd";
  ASSERT_NE(SaveTo(target), 0);
  std::vector<uint8_t> before = ReadHostFile(target);
  // The file is marked after the first save has created it. The mark is removed at the end so that
  // the file can be replaced or deleted again.
  ASSERT_EQ(win::SetFileAttributes(win::ProgramPathOf(target).c_str(), win::FA_READONLY), 0);
  win::AnswerMessageBox("Can't save to a read-only file", win::IDOK);
  win::CancelFileDialog();
  EXPECT_EQ(SaveTo(target), 0);
  EXPECT_EQ(ReadHostFile(target), before);
  EXPECT_STREQ(title_, "t") << "a cancelled save restores the names";
  win::SetFileAttributes(win::ProgramPathOf(target).c_str(), 0);
}

TEST_F(DocumentFilesTest, RefusingHookEndsTheSaveSilently) {
  std::string target = host_ + "/hook.qvd";
  ASSERT_NE(SaveTo(target), 0);
  std::vector<uint8_t> before = ReadHostFile(target);
  // The hook is installed after the first save, which it would otherwise refuse too. Its 0 stops
  // the second save with no message and no change to the file.
  SetBeforeSaveHook([](win::HFILE, int16_t) -> int16_t { return 0; });
  EXPECT_EQ(SaveTo(target), 0);
  EXPECT_TRUE(win::MessageBoxLog().empty());
  EXPECT_EQ(ReadHostFile(target), before);
}

TEST_F(DocumentFilesTest, SaveTypeWithoutWriterFailsAndLeavesNoFile) {
  std::string target = host_ + "/none.dat";
  win::AnswerMessageBox("I/O Error", win::IDOK);
  // No writer exists for this type. Only the message is scripted here, with no file dialog to
  // follow it, and no file may appear under the target name.
  EXPECT_EQ(SaveTo(target, 0x00400000), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DocumentFilesTest, RefusedAfterLoadDeletesEveryInsertedPage) {
  // A second page makes the file hold two, so the refused load has more than one page to take
  // back.
  AddTestPage(tree_);
  std::string file = host_ + "/two.qvp";
  ObjectId pages[] = {GetFirstChild(GetPageListHeader(1)),
                      GetNextSibling(GetFirstChild(GetPageListHeader(1)))};
  std::strcpy(path_, win::ProgramPathOf(file).c_str());
  ASSERT_NE(SaveFileAs(kSaveQuorvelPages, nullptr, path_, title_, dir_, 0, pages, 2), 0);
  // The free ids are counted after the save and before the load, so any difference at the end
  // comes from objects that the load kept.
  uint32_t freeBefore = CountFreeObjectIds();
  engine::MakePageCurrent(page_, 1);
  // The hook refuses after the pages have been read in. The result is kLoadTooManyObjects although
  // the hook was the cause, and the user sees no message.
  SetAfterLoadHook([](win::HFILE, int16_t, int16_t, ObjectId) -> int16_t { return 0; });
  EXPECT_EQ(InsertPagesFromFile(win::ProgramPathOf(file).c_str(), 1), kLoadTooManyObjects);
  EXPECT_EQ(CountPages(), 2);
  EXPECT_EQ(CountFreeObjectIds(), freeBefore) << "every object read went back";
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

TEST_F(DocumentFilesTest, ObjectTextFileExpandsReferencesAndEndsOnCycles) {
  ObjectId other = AddTestNode(page_, 10, 10, 5, 5);
  // The two texts refer to each other. Writing node_ gives "A[", then the other text's "b"; its
  // reference back to node_ is already being expanded and adds nothing; then come "c" and "]Z".
  SetText(node_, "A[" + Ref(other) + "]Z");
  SetText(other, "b" + Ref(node_) + "c");
  std::string target = host_ + "/text.txt";
  // An object text save writes the current object, so node_ has to be selected first.
  engine::SetCurrentObject(node_, 0);
  ASSERT_NE(SaveTo(target, kSaveObjectText), 0);
  std::vector<uint8_t> bytes = ReadHostFile(target);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "A[bc]Z");
}

TEST_F(DocumentFilesTest, CancelledOpenKeepsTheDocumentAndItsFlag) {
  std::strcpy(GetDocumentPath(), "C:\\KEEP.QVD");
  SetDocumentChanged(1);
  // Answering No gives up the changes only if a file is then opened. As the dialog is cancelled,
  // the path, the page and the changed flag must all still be there.
  win::AnswerMessageBox("save your changes", win::IDNO);
  win::CancelFileDialog();
  EXPECT_EQ(OpenDiagramCommand(), 0);
  EXPECT_STREQ(GetDocumentPath(), "C:\\KEEP.QVD");
  EXPECT_EQ(GetDocumentChanged(), 1);
  EXPECT_EQ(CountPages(), 1);
}

TEST_F(DocumentFilesTest, OpenLoadsTheChosenFile) {
  std::string target = host_ + "/open.qvd";
  ASSERT_NE(SaveTo(target), 0);
  // The second page is not in the saved file, so a count of 1 after opening shows that the old
  // document was replaced and not added to.
  AddTestPage(tree_);
  win::AnswerMessageBox("save your changes", win::IDNO);
  SetDocumentChanged(1);
  win::AnswerFileDialog(target);
  int16_t oldVersion = 0;
  // The hook is a lambda without captures and cannot reach a local variable, so it writes through
  // this static pointer instead.
  static int16_t* seen;
  seen = &oldVersion;
  SetOnOldFileVersionHook([](int16_t v, int16_t) -> int16_t {
    *seen = v;
    return 1;
  });
  EXPECT_EQ(OpenDiagramCommand(), 1);
  EXPECT_EQ(CountPages(), 1);
  EXPECT_EQ(GetDocumentChanged(), 0);
  EXPECT_EQ(oldVersion, 0) << "a version-35 file is not old";
  // The load cleared the changed flag, so closing needs no scripted answer about saving, and no
  // page remains.
  EXPECT_EQ(CloseDiagram(103), 1);
  EXPECT_EQ(CountPages(), 0);
}

}  // namespace
}  // namespace store

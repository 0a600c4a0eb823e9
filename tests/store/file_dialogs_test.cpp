/*
 * Runs the save, open, import, export and method dialogs without a user: a test queues an answer,
 * makes one call, then inspects the recorded request, the message log and the returned buffers.
 * The readers and writers passed in log each call in g_calls and return g_result, which shows the
 * file handle and type code that reached them. Answers must be queued before the call that uses
 * them, and a test has to use up its file dialog answers, because TearDown checks for leftovers.
 * The files are real ones, created through the host path and compared through the program's form
 * of that path.
 */
#include "store/file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "store/file_types.h"
#include "store/hook_table.h"
#include "engine/selection_state.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  // QUORVEL_WINDIR must be set, since a std::string cannot be assigned from a null pointer. The
  // program path derived from it must fit the 128 bytes of directory_ with its terminator. Old
  // answers and logs are cleared so that each test sees only its own boxes.
  void SetUp() override {
    host_ = std::getenv("QUORVEL_WINDIR");
    dir_ = win::ProgramPathOf(host_);
    std::strcpy(directory_, dir_.c_str());
    win::ClearFileDialogAnswers();
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    ClearHookTable();
    g_calls.clear();
  }
  void TearDown() override {
    // An answer still waiting means that a dialog the test counted on never opened. The check has
    // to come before the clearing below, which would hide it.
    EXPECT_EQ(win::PendingFileDialogAnswers(), 0u);
    win::ClearFileDialogAnswers();
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
    ClearHookTable();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const win::MessageBoxRecord& b : win::MessageBoxLog()) texts.push_back(b.text);
    return texts;
  }
  // Queues the answer, then empties path_ and title_ so that a name from an earlier call cannot
  // pass for a new result. directory_ is not reset and carries over from one call to the next
  // within a test.
  uint32_t Save(uint32_t mask, uint32_t def, int16_t overwrite, const std::string& answer,
                uint32_t index = 0) {
    win::AnswerFileDialog(answer, index);
    path_[0] = title_[0] = '\0';
    return ChooseSaveFile(0, mask, def, overwrite, "Save It", path_, title_, directory_, 128);
  }
  std::string host_, dir_;
  char path_[128] = {}, title_[128] = {}, directory_[128] = {};

 public:
  // The content is copied while the callback holds the open file, so tests can check it after the
  // dialog call has returned.
  struct Call {
    win::HFILE file;
    uint32_t type;
    std::string content;
  };
  // The callbacks are plain functions outside the class, so what they share with the tests must be
  // static and public. SetUp clears g_calls but not g_result, so a test that changes the result
  // sets it back to 1 at its end.
  static std::vector<Call> g_calls;
  static int16_t g_result;
};
std::vector<FileDialogsTest::Call> FileDialogsTest::g_calls;
int16_t FileDialogsTest::g_result = 1;

int16_t RecordingReader(win::HFILE file, uint32_t type) {
  std::string content;
  // A handle of 0 means that the reader was called without a file, so nothing is read and the
  // content stays empty.
  if (file > 0) {
    char buffer[64] = {};
    win::LONG n = win::_hread(file, buffer, sizeof buffer);
    // A failed read gives a negative count, which would become a huge length when cast to size_t.
    if (n > 0) content.assign(buffer, static_cast<size_t>(n));
  }
  FileDialogsTest::g_calls.push_back({file, type, content});
  return FileDialogsTest::g_result;
}

int16_t WritingWriter(win::HFILE file, uint32_t type) {
  FileDialogsTest::g_calls.push_back({file, type, ""});
  // A writer told to fail writes nothing, so its 0 result stands for a failure before the first
  // byte.
  if (FileDialogsTest::g_result) win::_hwrite(file, "DATA", 4);
  return FileDialogsTest::g_result;
}

TEST_F(FileDialogsTest, SaveAddsTheChosenTypesExtension) {
  // The mask 0x11 offers the types 0x1 and 0x10, and filter indexes count from 1. Index 2
  // therefore gives 0x10 with .QVD, and index 1 further down gives 0x1 with .RLD.
  EXPECT_EQ(Save(0x11, 0x10, 0, "model", 2), 0x10u);
  EXPECT_EQ(std::string(path_), dir_ + "\\model.QVD");
  EXPECT_STREQ(title_, "model.QVD");
  EXPECT_EQ(std::string(directory_), dir_ + "\\");
  EXPECT_EQ(win::LastFileDialogRequest().filterIndex, 2u) << "the default type preselected";
  // The default type is still 0x10, but the type picked in the dialog decides both the result and
  // the extension.
  EXPECT_EQ(Save(0x11, 0x10, 0, "model", 1), 0x1u);
  EXPECT_STREQ(title_, "model.RLD");
  EXPECT_EQ(Save(0x40, 0x40, 0, "notes"), 0x40u);
  EXPECT_STREQ(title_, "notes.TXT");
  // A name with an extension keeps it.
  EXPECT_EQ(Save(0x11, 0x10, 0, "model.abc", 2), 0x10u);
  EXPECT_STREQ(title_, "model.abc");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileDialogsTest, SaveAsksBeforeReplacingAndRefusesBadNames) {
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // dialog runs.
  std::ofstream(host_ + "/old.QVD") << "x";
  win::AnswerMessageBox("This file already exists", win::IDNO, 1);
  // Answering No gives 0, the same result as a cancelled dialog, so a caller cannot tell the two
  // apart by the return value.
  EXPECT_EQ(Save(0x10, 0x10, 0, "old"), 0u);
  ASSERT_EQ(Boxes().size(), 1u);
  const win::MessageBoxRecord& box = win::MessageBoxLog()[0];
  EXPECT_EQ(box.text, dir_ + "\\old.QVD\nThis file already exists.\n\nReplace existing file?");
  EXPECT_EQ(box.caption, "Save It");
  // The second button is the default, so pressing Enter on the question means No and keeps the old
  // file.
  EXPECT_EQ(box.type, win::MB_YESNO | win::MB_DEFBUTTON2 | win::MB_ICONEXCLAMATION);
  win::AnswerMessageBox("This file already exists", win::IDYES, 1);
  EXPECT_EQ(Save(0x10, 0x10, 0, "old"), 0x10u);

  win::ClearMessageBoxLog();
  win::AnswerMessageBox("This filename is not valid", win::IDOK, 1);
  // The character | is not allowed in Windows file names. The message shows the name as typed,
  // with no .QVD added.
  EXPECT_EQ(Save(0x10, 0x10, 0, "bad|name"), 0u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], dir_ + "\\bad|name\nThis filename is not valid.");
  EXPECT_EQ(win::MessageBoxLog()[0].type, win::MB_OK | win::MB_ICONEXCLAMATION);

  // With the dialog's own overwrite question the program asks nothing.
  win::ClearMessageBoxLog();
  // The file old.QVD is still there, yet no box appears. The dialog gets the extension as its
  // default instead, so that its own question concerns the completed name.
  EXPECT_EQ(Save(0x10, 0x10, 1, "old"), 0x10u);
  EXPECT_EQ(win::LastFileDialogRequest().defaultExtension, "QVD");
  EXPECT_TRUE(Boxes().empty());
  win::CancelFileDialog();
  // Called directly because the Save helper would queue an answer of its own after the cancel.
  EXPECT_EQ(ChooseSaveFile(0, 0x10, 0x10, 0, "t", path_, title_, directory_, 128), 0u);
}

TEST_F(FileDialogsTest, OpenTakesTypeAndDirectory) {
  std::ofstream(host_ + "/a.qvp") << "x";
  // The mask 0x30 offers 0x10 and 0x20 in that order, so index 2 gives 0x20 although the default
  // is 0x10.
  win::AnswerFileDialog("a.qvp", 2);
  path_[0] = '\0';
  // The title is passed as a resource number, and the request shows the text loaded for it.
  EXPECT_EQ(ChooseOpenFile(600, 0x30, 0x10, 0, win::MAKEINTRESOURCE(5426), path_, title_,
                           directory_, 128),
            0x20u);
  EXPECT_EQ(win::LastFileDialogRequest().title, "Open Diagram");
  EXPECT_EQ(win::LastFileDialogRequest().templateId, 600);
  EXPECT_TRUE(win::LastFileDialogRequest().flags & win::OFN_FILEMUSTEXIST);
  EXPECT_EQ(std::string(directory_), dir_ + "\\");
}

TEST_F(FileDialogsTest, ImportCallsTheMethodReaderWithTheOpenFile) {
  std::ofstream(host_ + "/m.aml") << "ACTIVITY";
  // The method's AML type follows the engine's six import types.
  win::AnswerFileDialog(host_ + "/m.aml", 7);
  // The method type is added behind the six built-in ones, which makes seven filters and puts it
  // at index 7, where it is also preselected as the default.
  EXPECT_EQ(RunFileImportDialog(kFileTypeAml, kFileTypeAml, RecordingReader), 1);
  const win::FileDialogRequest& r = win::LastFileDialogRequest();
  EXPECT_EQ(r.title, "File Import");
  EXPECT_EQ(r.templateId, 600);
  ASSERT_EQ(r.filters.size(), 7u);
  EXPECT_EQ(r.filters[0].first, "Dravelin Page(*.RLP)");
  EXPECT_EQ(r.filters[6].first, "AML Files(*.AML)");
  EXPECT_EQ(r.filterIndex, 7u);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_GT(g_calls[0].file, 0);
  EXPECT_EQ(g_calls[0].type, kFileTypeAml);
  // The whole text arrives, so the reader gets the file positioned at its start.
  EXPECT_EQ(g_calls[0].content, "ACTIVITY");
  EXPECT_EQ(std::string(GetExchangeFileName()), dir_ + "\\m.aml");
  // A default the mask does not offer falls back to the page type.
  win::CancelFileDialog();
  EXPECT_EQ(RunFileImportDialog(0, 0x10, nullptr), 0);
  EXPECT_EQ(win::LastFileDialogRequest().filterIndex, 1u);
  // A page import tells the reader first, with no file.
  g_calls.clear();
  std::ofstream(host_ + "/p.qvp") << "x";
  win::AnswerFileDialog(host_ + "/p.qvp", 2);
  // The reader is called exactly once, with the type and a handle of 0, so a reader must be ready
  // for a call that has no file to read.
  EXPECT_EQ(RunFileImportDialog(0, 0x20, RecordingReader), 1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].file, 0);
  EXPECT_EQ(g_calls[0].type, 0x20u);
  // A method type without a reader cannot be imported.
  win::AnswerFileDialog(host_ + "/m.aml", 7);
  // The file exists and its type is offered, so the 0 comes from the null reader alone.
  EXPECT_EQ(RunFileImportDialog(kFileTypeAml, 0, nullptr), 0);
}

TEST_F(FileDialogsTest, ExportReturnsTheSavesResult) {
  // The type is a single bit that is not among the seven built-in export types, so it appears as
  // an eighth filter and is picked with index 8.
  const uint32_t kGlossary = 0x00200000;
  g_result = 1;
  // The engine's export types first: 2, 4, 32, 512, 2048, 0x4000, 0x8000.
  win::AnswerFileDialog(host_ + "/gloss.gls", 8);
  EXPECT_EQ(RunFileExportDialog(nullptr, kGlossary, kGlossary, WritingWriter), 1);
  EXPECT_EQ(win::LastFileDialogRequest().title, "File Export");
  // Export leaves the overwrite question to the dialog itself.
  EXPECT_TRUE(win::LastFileDialogRequest().flags & win::OFN_OVERWRITEPROMPT);
  ASSERT_EQ(win::LastFileDialogRequest().filters.size(), 8u);
  EXPECT_EQ(win::LastFileDialogRequest().filters[7].first, "Glossary Files(*.GLS)");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].type, kGlossary);
  std::ifstream in(host_ + "/gloss.gls");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "DATA");
  EXPECT_EQ(GetHookTable().WriteSaveAsData, nullptr) << "the writer is not left installed";
  // A writer that fails fails the export.
  g_result = 0;
  win::AnswerFileDialog(host_ + "/gloss2.gls", 8);
  EXPECT_EQ(RunFileExportDialog(nullptr, kGlossary, kGlossary, WritingWriter), 0);
  // After a failed writer no file remains under the chosen name, so a failed export cannot be
  // mistaken for an empty one.
  EXPECT_FALSE(std::filesystem::exists(host_ + "/gloss2.gls"));
  // Cancelled: 0, nothing called.
  g_calls.clear();
  win::CancelFileDialog();
  EXPECT_EQ(RunFileExportDialog(nullptr, kGlossary, kGlossary, WritingWriter), 0);
  EXPECT_TRUE(g_calls.empty());
  // The default path is the dialog's initial name.
  win::CancelFileDialog();
  // The dialog is cancelled, but its request is recorded all the same, which is all this check
  // needs.
  RunFileExportDialog("C:\\start.gls", kGlossary, kGlossary, WritingWriter);
  EXPECT_EQ(win::LastFileDialogRequest().initialName, "C:\\start.gls");
  g_result = 1;
}

TEST_F(FileDialogsTest, ExportOffersTheSelectionTypesWithASelection) {
  // The selection types depend on a real selected object, so this test builds a store with a page
  // and a node on it.
  StoreTree tree = ResetStoreWithRoot();
  ObjectId node = AddTestNode(AddTestPage(tree), 0, 0, 10, 10);
  engine::ReplaceSelection(&node, 1);
  engine::SetCurrentObject(node, 0);
  win::CancelFileDialog();
  RunFileExportDialog(nullptr, 0, 0, nullptr);
  std::vector<std::string> names;
  for (const auto& f : win::LastFileDialogRequest().filters) names.push_back(f.first);
  // The order counts, because a filter index is a position in this list. The two selection entries
  // follow their whole-page counterparts and bring the seven built-in types to nine, moving the
  // later ones down.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Dravelin Page(*.RLP)", "Dravelin Page and Subpages(*.RLP)",
                       "Quorvel Page Files(*.QVP)", "Master Page Files(*.MSP)",
                       "Windows MetaFile(*.WMF)", "Selection as Windows MetaFile(*.WMF)",
                       "Windows Bitmap(*.BMP)", "Selection as Windows Bitmap(*.BMP)",
                       "Quorvel 3.5 Diagram Files (*.qvd)"}));
  EXPECT_EQ(win::LastFileDialogRequest().filterIndex, 1u) << "the page type by default";
  // The selection and the current object outlive the test, so both are emptied to keep them from
  // adding filters in later tests.
  engine::ReplaceSelection(nullptr, 0);
  engine::SetCurrentObject(0, 0);
}

TEST_F(FileDialogsTest, MethodOpenByKind) {
  std::ofstream(host_ + "/m.aml") << "x";
  // A result other than 0 or 1 shows that the reader's return value is passed through as it is.
  g_result = 5;
  win::AnswerFileDialog(host_ + "/m.aml");
  EXPECT_EQ(RunMethodOpenDialog(RecordingReader, 9), 5);
  EXPECT_EQ(win::LastFileDialogRequest().filters[0].first, "AML Files(*.AML)");
  EXPECT_EQ(win::LastFileDialogRequest().title, "");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].type, kFileTypeAml);
  struct Case {
    int16_t kind;
    const char* filter;
  };
  // Kind 9 above gave the AML filter. Kind 5 gets the same diagram filter as 0, while 1 and 2 have
  // filters of their own.
  const Case cases[] = {{0, "Diagram Files(*.RLD)"}, {5, "Diagram Files(*.RLD)"},
                        {1, "Dravelin Page(*.RLP)"}, {2, "Text File(*.TXT)"}};
  for (const Case& c : cases) {
    win::CancelFileDialog();
    EXPECT_EQ(RunMethodOpenDialog(RecordingReader, c.kind), 0);
    // The at() call throws if the filter list is empty, where plain indexing would be undefined.
    EXPECT_EQ(win::LastFileDialogRequest().filters.at(0).first, c.filter) << c.kind;
  }
  g_result = 1;
}

}  // namespace
}  // namespace store

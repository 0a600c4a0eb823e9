/*
 * Queues scripted answers, calls GetOpenFileName or GetSaveFileName, and checks what comes back in
 * the OPENFILENAME, the extended error and the recorded request. An answer has to be queued before
 * the call that uses it. With the queue empty, a presenter is asked if one is set, and after that
 * the unanswered handler. The queue, presenter and handler outlive a test, so they are reset
 * between tests.
 */
#include "platform/commdlg/file_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/kernel/file_paths.h"
#include "platform/kernel/modal_answers.h"

namespace win {
namespace {

// Description and pattern alternate, each ended by a null. The literal's own terminator supplies
// the second null that closes the list. Filter indexes count from 1, so 2 means Pages.
const char kFilter[] = "Diagrams\0*.qvd\0Pages\0*.qvp\0";

// The OPENFILENAME points into the fixture's own buffers and strings, so dir_ must not be changed
// once SetUp has taken its c_str.
class CommDlgFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearFileDialogAnswers();
    host_ = std::getenv("QUORVEL_WINDIR");
    // The same folder in two spellings: tests create files through host_ and expect results under
    // dir_, the path as the program sees it.
    dir_ = ProgramPathOf(host_);
    std::memset(file_, 0, sizeof file_);
    std::memset(title_, 0, sizeof title_);
    ofn_ = OPENFILENAME{};
    ofn_.lStructSize = sizeof(OPENFILENAME);
    ofn_.lpstrFilter = kFilter;
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    ofn_.lpstrInitialDir = dir_.c_str();
    ofn_.lpstrTitle = "Open Diagram";
  }
  void TearDown() override {
    ClearFileDialogAnswers();
    SetUnansweredModalHandler(nullptr);
  }
  std::string host_, dir_;
  char file_[128];
  char title_[128];
  OPENFILENAME ofn_;
};

TEST_F(CommDlgFileTest, AnswerFillsPathTitleOffsetsAndIndex) {
  AnswerFileDialog("model.qvp", 2);
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  std::string expected = dir_ + "\\model.qvp";
  EXPECT_EQ(std::string(file_), expected);
  EXPECT_STREQ(title_, "model.qvp");
  // The offset counts from the start of the path: if dir_ has 10 characters, the backslash is at
  // index 10 and the name begins at 11.
  EXPECT_EQ(ofn_.nFileOffset, dir_.size() + 1);
  // Points just past the dot, at the three letters "qvp".
  EXPECT_EQ(ofn_.nFileExtension, expected.size() - 3);
  EXPECT_EQ(ofn_.nFilterIndex, 2u);
  const FileDialogRequest& r = LastFileDialogRequest();
  EXPECT_EQ(r.kind, FileDialogKind::Save);
  EXPECT_EQ(r.title, "Open Diagram");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[1].first, "Pages");
  EXPECT_EQ(r.filters[1].second, "*.qvp");
  EXPECT_EQ(r.initialDir, dir_);
  EXPECT_EQ(PendingFileDialogAnswers(), 0u);
}

TEST_F(CommDlgFileTest, DefaultExtensionTemplateAndCancel) {
  ofn_.lpstrDefExt = "QVD";
  ofn_.Flags = OFN_ENABLETEMPLATE;
  ofn_.lpTemplateName = MAKEINTRESOURCE(600);
  AnswerFileDialog("plain");
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  // The extension is added because the name has none, and it keeps the capitals of lpstrDefExt.
  EXPECT_STREQ(title_, "plain.QVD");
  EXPECT_EQ(LastFileDialogRequest().templateId, 600);
  CancelFileDialog();
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  // A zero error is how a caller tells a cancelled dialog from a failed one, since both return
  // FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommDlgFileTest, OpenRequiresAnExistingFile) {
  ofn_.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  AnswerFileDialog("missing.qvd");
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog looks for it.
  std::ofstream(host_ + "/there.qvd") << "x";
  AnswerFileDialog(host_ + "/there.qvd");  // an absolute host path
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(std::string(file_), dir_ + "\\there.qvd");
}

TEST_F(CommDlgFileTest, InvalidNamesAndOverwrite) {
  AnswerFileDialog("bad*name.qvd");
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
  // With OFN_NOVALIDATE the name comes back marked invalid.
  ofn_.Flags = OFN_NOVALIDATE;
  AnswerFileDialog("bad*name.qvd");
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_TRUE(ofn_.nFileOffset & OFN_INVALIDNAME_BIT);
  // The overwrite question: No cancels.
  std::ofstream(host_ + "/old.qvd") << "x";
  ofn_.Flags = OFN_OVERWRITEPROMPT;
  FileDialogAnswer no;
  no.name = "old.qvd";
  no.replaceExisting = false;
  QueueFileDialogAnswer(no);
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  // An answer queued by name alone agrees to replace the file, unlike the explicit refusal above.
  AnswerFileDialog("old.qvd");
  EXPECT_TRUE(GetSaveFileName(&ofn_));
}

TEST_F(CommDlgFileTest, SmallBufferAndBadFilterIndex) {
  char small[8] = {};
  ofn_.lpstrFile = small;
  ofn_.nMaxFile = sizeof small;
  AnswerFileDialog("long-name.qvd");
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The needed size comes back in the first two bytes, low byte first: 300 would be 44 and 1,
  // giving 44 | 256. The unsigned casts stop bytes above 127 from being sign-extended.
  size_t needed = static_cast<unsigned char>(small[0]) | static_cast<unsigned char>(small[1]) << 8;
  // Folder, backslash, the 13 characters of "long-name.qvd" and the terminating null.
  EXPECT_EQ(needed, dir_.size() + 1 + 13 + 1);
  ofn_.lpstrFile = file_;
  ofn_.nMaxFile = sizeof file_;
  AnswerFileDialog("x.qvd", 3);  // only two filters
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  ofn_.lStructSize = 3;
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

std::string g_unanswered;
int RecordUnanswered(const char* kind, const char* description) {
  g_unanswered = std::string(kind) + ": " + description;
  return 0;
}

// Answers Save requests only. For Open it returns false, which sends the call on to the unanswered
// handler.
bool PresentTyped(const FileDialogRequest& request, FileDialogAnswer* answer) {
  answer->name = request.kind == FileDialogKind::Save ? "typed.qvd" : "";
  return request.kind == FileDialogKind::Save;
}

TEST_F(CommDlgFileTest, QueuedAnswersComeBeforeThePresenter) {
  SetFileDialogPresenter(PresentTyped);
  AnswerFileDialog("queued.qvd");
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_STREQ(title_, "queued.qvd");
  ASSERT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_STREQ(title_, "typed.qvd");
  // A presenter that cannot show the dialog leaves it unanswered.
  SetUnansweredModalHandler(RecordUnanswered);
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  // TearDown does not remove the presenter, so it has to be done here or later tests would still
  // reach PresentTyped.
  SetFileDialogPresenter(nullptr);
}

TEST_F(CommDlgFileTest, UnansweredDialogIsReportedAndCancels) {
  SetUnansweredModalHandler(RecordUnanswered);
  // The recorder is a global that an earlier test may have filled, so old text could otherwise
  // satisfy the searches below.
  g_unanswered.clear();
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_NE(g_unanswered.find("GetOpenFileName"), std::string::npos);
  EXPECT_NE(g_unanswered.find("Open Diagram"), std::string::npos);
}

}  // namespace
}  // namespace win

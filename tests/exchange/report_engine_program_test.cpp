// Report... as a person runs it: Select Report, then the chosen report to a
// text file, a new Text page or the report window, with the choices
// remembered, a failing write leaving the old file, and a report longer
// than a page's text cut to whole lines. A test writer stands in a row.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/report_engine.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "store/engine_interface.h"
#include "store/id_lists.h"
#include "store/object_tree.h"
#include "tests/method/method_program_fixture.h"

namespace {

using exchange::GetReportSettings;
using store::ObjectId;

// Control ids of the Select Report dialog. kRowButton is only the base: row r has id 3 + r, so row
// 1 is button 4 and row 8 is button 11. The formats follow at 12 and 13, the destinations at 14 to
// 16.
constexpr uint16_t kReportCommand = 10119;
constexpr int kRowButton = 3, kWordProcessor = 12, kTextEditor = 13;
constexpr int kTextPage = 14, kTextFile = 15, kScreen = 16;

// What the test writer writes: a title, a paragraph with a tab and a long
// one, and, when asked, a text of many lines or a write past a file-size
// limit.
int g_lines = 0;
// In bytes; zero leaves the process limit alone.
rlim_t g_sizeLimit = 0;

// Sits in the report table, so it takes no arguments and is steered through the two globals. It
// sets baseTabs and nextIndent itself because the paragraph writer reads them from the shared
// settings. The expected strings in the tests below depend on these exact paragraphs.
void TestWriter() {
  exchange::ReportSettings& s = GetReportSettings();
  s.baseTabs = 0;
  s.nextIndent = 1;
  exchange::WriteReportTitle("IDEF0 Report");
  exchange::WriteReportParagraph("Box\tone");
  s.baseTabs = 1;
  exchange::WriteReportParagraph(std::string(80, 'w').c_str());
  s.baseTabs = 0;
  for (int i = 0; i < g_lines; ++i) exchange::WriteReportParagraph(std::string(99, 'L').c_str());
  if (g_sizeLimit) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // becomes an ordinary failed write that the engine can report. Only the soft limit is lowered,
    // so it can be raised again, and both are put back before returning so that later writes by
    // the program are not limited.
    auto handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = g_sizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 50; ++i) exchange::WriteReportParagraph(std::string(60, 'F').c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
  }
}

// Binary mode keeps CR LF pairs as they were written. A file that can't be opened reads as an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReportCommandTest : public method_test::MethodProgramTest {
 protected:
  // The report settings are shared by the whole process, so they are reset before and after each
  // test. The test writer goes into row 1 after the reset, and the message box log starts empty so
  // that tests can count its entries.
  void SetUp() override {
    MethodProgramTest::SetUp();
    exchange::ResetReportSettings();
    GetReportSettings().table[1].writer = TestWriter;
    g_lines = 0;
    g_sizeLimit = 0;
    win::ClearMessageBoxLog();
  }
  void TearDown() override {
    exchange::ResetReportSettings();
    MethodProgramTest::TearDown();
  }

  // Report... from the File menu, Select Report answered with the buttons.
  void RunReport(int row, int format, int destination, bool ok = true) {
    // The answer is registered before the menu command, because the command is what opens the
    // dialog. For row 1 the first click goes to button 4.
    win::AnswerDialog(win::MAKEINTRESOURCE(907), [=](win::HWND dialog) {
      harness::ClickButton(dialog, kRowButton + row);
      harness::ClickButton(dialog, format);
      harness::ClickButton(dialog, destination);
      harness::Press(dialog, ok ? win::IDOK : win::IDCANCEL);
    }, 1);
    // A failed ASSERT here leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(harness::ChooseMenu(Frame(), kReportCommand));
    harness::PumpUntilIdle();
  }

  // The same file under two names: this one is for the program's file dialog, HostPath is for the
  // test's own streams.
  std::string PathIn(const char* name) {
    return win::ProgramPathOf(startup_test::WindowsDirectory() + "/" + name);
  }
  std::string HostPath(const char* name) { return startup_test::WindowsDirectory() + "/" + name; }

  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(startup_test::WindowsDirectory()))
      names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to let two listings be
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<ObjectId> PageNodes(ObjectId page) {
    int32_t count = 0;
    ObjectId* list = nullptr;
    store::ListPageNodes(page, &count, &list);
    // A null list gives an empty vector whatever the count says. The ids are copied out before the
    // list is freed.
    std::vector<ObjectId> nodes(list, list + (list ? count : 0));
    store::FreeIdList(list);
    return nodes;
  }
  static std::vector<ObjectId> Pages() {
    std::vector<ObjectId> pages;
    // Follows the sibling chain until an id of zero ends it.
    for (ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p))
      pages.push_back(p);
    return pages;
  }
};

TEST_F(ReportCommandTest, TextFileProposesTheRowsNameAndKeepsCrLfAndTabs) {
  win::AnswerFileDialog(PathIn("idef0.txt"));
  RunReport(1, kTextEditor, kTextFile);
  const win::FileDialogRequest& request = win::LastFileDialogRequest();
  EXPECT_EQ(request.initialName, "IDEF0.TXT");
  EXPECT_EQ(request.title, "Save IDEF0 Report As:");
  // One tab takes 4 of the 70 columns, so the 80 letters split into 66 and 14, and the
  // continuation line gets the tab plus the one blank of nextIndent. Each paragraph begins with
  // its line end, which is why the file ends without one.
  EXPECT_EQ(ReadFile(HostPath("idef0.txt")),
            "IDEF0 Report for: (Unnamed Document)\r\n\r\nBox\tone\r\n\t" + std::string(66, 'w') +
                "\r\n\t " + std::string(14, 'w'));
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

TEST_F(ReportCommandTest, TextPageMakesATextPageWithOneBoxAtItsWorkArea) {
  int16_t font = 0, size = 0, style = 0, justification = 0, bars = 0;
  // Set before the report so that the comparison at the end can show whether making the page
  // disturbed the user's text settings.
  api::SetTextJustification(2);
  api::GetTextSettings(&font, &size, &style, &justification, &bars);
  const size_t before = Pages().size();
  RunReport(1, kWordProcessor, kTextPage);
  const std::vector<ObjectId> pages = Pages();
  ASSERT_EQ(pages.size(), before + 1);
  const ObjectId textPage = api::GetCurrentPage();
  EXPECT_EQ(method::GetPageNodeLabel(textPage), "Text");
  const std::vector<ObjectId> nodes = PageNodes(textPage);
  ASSERT_EQ(nodes.size(), 1u);
  const ObjectId box = nodes[0];
  store::FixedCoord x, y, w, h, bx, by, bw, bh;
  method::GetWorkArea(textPage, &x, &y, &w, &h);
  api::GetObjectCenter(box, &bx, &by);
  api::GetObjectSize(box, &bw, &bh);
  // The box's center and size are compared with the work area's four values directly, so x and y
  // are taken as a center, not as a corner.
  EXPECT_EQ(std::vector<store::FixedCoord>({bx, by, bw, bh}), std::vector<store::FixedCoord>({x, y, w, h}));
  char text[512] = {};
  int16_t length = 500;
  api::CopyObjectText(box, text, sizeof text, &length);
  // On a page, line ends are a lone CR and each tab has become a blank. The Word Processor format
  // leaves the 80 letters on one line, where the Text Editor format would have cut them at 66.
  EXPECT_EQ(std::string(text), "IDEF0 Report for: (Unnamed Document)\r\rBox one\r " + std::string(80, 'w'));
  int16_t f2 = 0, s2 = 0, st2 = 0, j2 = 0, b2 = 0;
  api::GetTextSettings(&f2, &s2, &st2, &j2, &b2);
  EXPECT_EQ(j2, justification);
  EXPECT_TRUE(win::MessageBoxLog().empty());
}

TEST_F(ReportCommandTest, ScreenShowsTheReportWindowWithoutCancelOrSelection) {
  // The starting values are the opposite of what is expected: a selection of 1 has unequal halves.
  // If the dialog never opened, the checks would fail instead of passing by default.
  std::string shown, caption;
  bool cancelVisible = true;
  win::DWORD selection = 1;
  win::AnswerDialog(win::MAKEINTRESOURCE(510), [&](win::HWND dialog) {
    caption = harness::Text(dialog);
    shown = harness::ItemText(dialog, 4);
    cancelVisible = harness::Visible(win::GetDlgItem(dialog, win::IDCANCEL));
    selection = static_cast<win::DWORD>(win::SendDlgItemMessage(dialog, 4, win::EM_GETSEL, 0, 0));
    harness::Press(dialog, win::IDOK);
  }, 1);
  RunReport(1, kWordProcessor, kScreen);
  EXPECT_EQ(caption, "Report Window");
  EXPECT_EQ(shown, "IDEF0 Report for: (Unnamed Document)\r\n\r\nBox\tone\r\n\t" + std::string(80, 'w'));
  EXPECT_FALSE(cancelVisible);
  // EM_GETSEL packs the start in the low word and the end in the high word; equal halves mean that
  // nothing is selected.
  EXPECT_EQ(win::LOWORD(selection), win::HIWORD(selection));
  // The report text must be gone once the window has closed.
  uint32_t length = 1;
  EXPECT_EQ(exchange::GetReportText(&length), nullptr);
}

TEST_F(ReportCommandTest, ChoicesAreKeptAfterCancelInSaveAsButNotAfterCancelInSelectReport) {
  // Cancel in Select Report: the dialog opens next time as it did.
  RunReport(6, kTextEditor, kScreen, false);
  exchange::ReportSettings& s = GetReportSettings();
  // These are the values after a reset. Row 6, Text Editor and Screen were clicked, but none of
  // them was stored.
  EXPECT_EQ(std::vector<int16_t>({s.rememberedRow, s.rememberedFormat, s.rememberedDestination}),
            std::vector<int16_t>({3, 0, 1}));
  // OK, then Cancel in Save As: the new choices stay.
  win::CancelFileDialog();
  RunReport(1, kTextEditor, kTextFile);
  // The remembered values count from the first button of each group: row 4 - 3, format 13 - 12 and
  // destination 15 - 14 all give 1.
  EXPECT_EQ(std::vector<int16_t>({s.rememberedRow, s.rememberedFormat, s.rememberedDestination}),
            std::vector<int16_t>({1, 1, 1}));
  std::vector<int> checked;
  win::AnswerDialog(win::MAKEINTRESOURCE(907), [&](win::HWND dialog) {
    // Scans all three groups, so a second checked button in a group would show up as well as a
    // missing one.
    for (int id = 3; id <= 16; ++id)
      if (harness::Checked(dialog, id)) checked.push_back(id);
    harness::Press(dialog, win::IDCANCEL);
  }, 1);
  ASSERT_TRUE(harness::ChooseMenu(Frame(), kReportCommand));
  EXPECT_EQ(checked, std::vector<int>({kRowButton + 1, kTextEditor, kTextFile}));
}

TEST_F(ReportCommandTest, AFailingWriteShowsOneMessageAndLeavesTheOldFile) {
  const std::string old = "the old report\r\n";
  { std::ofstream(HostPath("idef0.txt"), std::ios::binary) << old; }
  // The writer's fixed text comes to 134 bytes and each F paragraph adds 62, so the first ends at
  // 196 and the second crosses 200. The failure thus comes in mid-report, after some writes have
  // succeeded.
  g_sizeLimit = 200;
  // Listed once the old file exists and before the report runs, so a leftover temporary file would
  // make the two lists differ.
  const std::vector<std::string> before = Files();
  win::AnswerFileDialog(PathIn("idef0.txt"));
  win::AnswerMessageBox("", win::IDOK);
  RunReport(1, kTextEditor, kTextFile);
  // Dozens of paragraphs follow the failed one, yet the user sees a single message.
  EXPECT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(ReadFile(HostPath("idef0.txt")), old);
  // Nothing is left beside it.
  EXPECT_EQ(Files(), before);
}

TEST_F(ReportCommandTest, AReportPastTheTextMaximumKeepsWholeLinesAndWarns) {
  g_lines = 400;  // 40,000 characters
  win::AnswerMessageBox("Text File and Screen", win::IDOK);
  RunReport(1, kWordProcessor, kTextPage);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  const std::vector<ObjectId> nodes = PageNodes(api::GetCurrentPage());
  ASSERT_EQ(nodes.size(), 1u);
  int16_t length = 0;
  api::GetObjectTextLength(nodes[0], &length);
  // One more than the length, to leave room for a terminating null.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int16_t copied = length;
  api::CopyObjectText(nodes[0], text.data(), text.size(), &copied);
  text.resize(static_cast<size_t>(copied));
  EXPECT_GT(text.size(), 32000u);
  EXPECT_LE(text.size(), 32767u);
  // The last line is whole: the text ends after a full line of L's.
  EXPECT_EQ(text.substr(text.size() - 100), "\r" + std::string(99, 'L'));
}

}  // namespace

namespace {

TEST_F(ReportCommandTest, TheFixedReportGoesToItsDestinationAndLeavesTheChoicesAlone) {
  // Row 9 can't be picked in the dialog: 3 + 9 would be 12, the Word Processor button.
  // RunFixedReport is called directly, so no Select Report answer is registered.
  GetReportSettings().table[9].writer = TestWriter;
  const size_t before = Pages().size();
  exchange::RunFixedReport(0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(Pages().size(), before + 1);
  const std::vector<ObjectId> nodes = PageNodes(api::GetCurrentPage());
  ASSERT_EQ(nodes.size(), 1u);
  char text[256] = {};
  int16_t length = 200;
  api::CopyObjectText(nodes[0], text, sizeof text, &length);
  // Text Editor: the long paragraph is wrapped, one tab deep.
  EXPECT_NE(std::string(text).find("\r " + std::string(66, 'w') + "\r  " + std::string(14, 'w')),
            std::string::npos)
      << text;
  exchange::ReportSettings& s = GetReportSettings();
  // Still the reset values, although this report went to a Text page in the Text Editor format.
  EXPECT_EQ(std::vector<int16_t>({s.rememberedRow, s.rememberedFormat, s.rememberedDestination}),
            std::vector<int16_t>({3, 0, 1}));

  win::AnswerFileDialog(PathIn("brjoin.txt"));
  exchange::RunFixedReport(1, 1);
  EXPECT_EQ(win::LastFileDialogRequest().initialName, "BRJOIN.TXT");
  // 37 bytes are the 36 characters of the title line and the CR that starts its line end.
  EXPECT_EQ(ReadFile(HostPath("brjoin.txt")).substr(0, 37), "IDEF0 Report for: (Unnamed Document)\r");
}

// The text window copies the edit's text back into the handle, never more
// than the handle holds; a handle without room gets nothing.
TEST_F(ReportCommandTest, TheTextWindowCopiesBackAtMostItsHandlesRoom) {
  // Five bytes hold "abcd" and its null; zero is the handle without room, which is neither filled
  // nor locked here.
  for (uint32_t size : {5u, 0u}) {
    SCOPED_TRACE(size);
    store::DataHandle handle = api::AllocDataHandle(size);
    if (size) {
      std::memcpy(api::LockDataHandle(handle), "abcd", 5);
      api::UnlockDataHandle(handle);
    }
    // Differs from both expected texts, so an empty edit can be told from a dialog that never
    // opened.
    std::string shown = "unset";
    bool cancel = false;
    win::AnswerDialog(win::MAKEINTRESOURCE(510), [&](win::HWND dialog) {
      shown = harness::ItemText(dialog, 4);
      cancel = harness::Visible(win::GetDlgItem(dialog, win::IDCANCEL));
      // Six letters are too many for five bytes: "xyzu" and a null fit, the rest is dropped, and
      // the handle keeps its size.
      harness::SetText(dialog, 4, "xyzuvw");
      harness::Press(dialog, win::IDOK);
    }, 1);
    EXPECT_EQ(exchange::EditTextDialog(handle, "Description", 1, 1), 1);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(shown, size ? "abcd" : "");
    EXPECT_EQ(api::GetDataHandleSize(handle), size);
    if (size) {
      EXPECT_EQ(std::string(static_cast<const char*>(api::LockDataHandle(handle))), "xyzu");
      api::UnlockDataHandle(handle);
    }
    api::FreeDataHandle(handle);
  }
}

}  // namespace

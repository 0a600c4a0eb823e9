// The report engine's line writer: the bytes its paragraphs, titles and
// line ends give in each layout and destination, and how it keeps errors.
#include "exchange/report_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory_testing.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace exchange {
namespace {

// Drives the engine without a frame window or dialogs, so the resources and the handle layer are
// set up here. TearDown lifts memory faults first, so a test that stops early can't pass them on
// to the next one.
class ReportEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    ResetReportSettings();
  }
  void TearDown() override {
    win::testing::ResetMemoryTesting();
    ResetReportSettings();
  }
  // Built from the reported length, not up to the first null. A missing text and an empty one both
  // read as "".
  static std::string Text() {
    uint32_t length = 0;
    const char* text = GetReportText(&length);
    return text ? std::string(text, length) : std::string();
  }
};

// The letters run on through the alphabet, so one that is lost, doubled or swapped at a line cut
// changes the result; a row of equal letters would hide a swap.
std::string Letters(size_t n, char first = 'a') {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

// The expected text begins with a line end because a paragraph writes its line end first, not
// last.
struct ParagraphCase {
  const char* name;
  int16_t format;
  int16_t destination;
  int16_t baseTabs;
  int16_t nextIndent;
  std::string text;
  std::string expected;
};

TEST_F(ReportEngineTest, ParagraphsGiveTheirLinesByteForByte) {
  const std::string a200 = Letters(200);
  const std::string a30 = Letters(30);
  const std::string tabs14(14, '\t');
  // A line has 70 columns less 4 for each tab: two tabs leave 62, three leave 58, and 14 leave 14.
  // A nextIndent of 1 puts one blank before continuation lines, so 200 letters split into 70, 69
  // and 61; a nextIndent of 4 adds a whole tab instead. In the word case 66 letters and a blank
  // make 67, and seven more would reach 74, so the word moves down.
  const ParagraphCase cases[] = {
      {"letters wrap at 70, then 69 after one blank", kFormatTextEditor, kDestinationScreen, 0, 1,
       a200,
       "\r\n" + a200.substr(0, 70) + "\r\n " + a200.substr(70, 69) + "\r\n " + a200.substr(139)},
      {"a word crossing the room moves whole", kFormatTextEditor, kDestinationScreen, 0, 1,
       std::string(66, 'x') + " " + "bbbbbbb",
       "\r\n" + std::string(66, 'x') + " " + "\r\n bbbbbbb"},
      {"a comma cuts after itself", kFormatTextEditor, kDestinationScreen, 0, 1,
       std::string(68, 'x') + ",yyyy", "\r\n" + std::string(68, 'x') + ",\r\n yyyy"},
      {"a tab cuts after itself", kFormatTextEditor, kDestinationScreen, 0, 1,
       std::string(68, 'x') + "\tyyyy", "\r\n" + std::string(68, 'x') + "\t\r\n yyyy"},
      {"a CR starts a continuation line", kFormatTextEditor, kDestinationScreen, 0, 1,
       "abc\rdef", "\r\nabc\r\n def"},
      {"a CR stays in a Word Processor line", kFormatWordProcessor, kDestinationScreen, 0, 1,
       "abc\rdef", "\r\nabc\rdef"},
      {"Word Processor keeps long lines whole after the tabs", kFormatWordProcessor,
       kDestinationScreen, 1, 4, a200, "\r\n\t" + a200},
      {"two tabs hold 62, three tabs 58", kFormatTextEditor, kDestinationScreen, 2, 4, a200,
       "\r\n\t\t" + a200.substr(0, 62) + "\r\n\t\t\t" + a200.substr(62, 58) + "\r\n\t\t\t" +
           a200.substr(120, 58) + "\r\n\t\t\t" + a200.substr(178)},
      {"a deep nesting clamps to 14 tabs and 14 columns", kFormatTextEditor, kDestinationScreen,
       20, 1, a30,
       "\r\n" + tabs14 + a30.substr(0, 14) + "\r\n" + tabs14 + a30.substr(14, 14) + "\r\n" +
           tabs14 + a30.substr(28)},
      {"a Text page ends lines with CR alone", kFormatTextEditor, kDestinationTextPage, 0, 1,
       a200.substr(0, 80), "\r" + a200.substr(0, 70) + "\r " + a200.substr(70, 10)},
      {"an empty paragraph is a line end", kFormatTextEditor, kDestinationScreen, 0, 1, "",
       "\r\n"},
  };
  for (const ParagraphCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written text piles up from call to call, so each case must start by dropping the text of the
    // one before.
    FreeReportText();
    SetReportOutput(c.format, c.destination);
    GetReportSettings().baseTabs = c.baseTabs;
    GetReportSettings().nextIndent = c.nextIndent;
    WriteReportParagraph(c.text.c_str());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(GetReportWriteError(), 0);
  }
}

TEST_F(ReportEngineTest, TheTitleLineIsFollowedByAnEmptyLineBeforeTheFirstParagraph) {
  SetReportOutput(kFormatTextEditor, kDestinationScreen);
  WriteReportTitle("Activity Report");
  WriteReportParagraph("First");
  WriteReportLineEnd();
  // The empty line comes from two line ends meeting: one written after the title and one that
  // opens the paragraph. WriteReportLineEnd then adds the last.
  EXPECT_EQ(Text(), "Activity Report for: (Unnamed Document)\r\n\r\nFirst\r\n");
}

TEST_F(ReportEngineTest, TextFileWritesKeepTheFirstErrorAndStopWriting) {
  SetReportOutput(kFormatWordProcessor, kDestinationTextFile);
  // /dev/full opens normally but fails writes as a full disk would, so the error comes from the
  // write and not from the open.
  const win::HFILE full = win::_lopen("/dev/full", win::WRITE);
  if (full == win::HFILE_ERROR) GTEST_SKIP() << "no /dev/full";
  SetExchangeFile(full);
  WriteReportText("cut");
  const int16_t first = GetReportWriteError();
  EXPECT_TRUE(first == -34 || first == -36) << first;
  // Between writers no file is open: that would be an error of its own,
  // but the first one stays.
  SetExchangeFile(0);
  WriteReportText("later");
  EXPECT_EQ(GetReportWriteError(), first);
  // Clearing is what lets a new error in. The next write has no file, and its different code shows
  // that "later" above would have brought an error of its own had the first not been kept.
  ClearReportWriteError();
  WriteReportText("lost");
  EXPECT_NE(GetReportWriteError(), 0);
  EXPECT_NE(GetReportWriteError(), first);
  win::_lclose(full);
}

TEST_F(ReportEngineTest, WithoutMemoryForTheLineBufferNothingIsWritten) {
  SetReportOutput(kFormatTextEditor, kDestinationScreen);
  // Zero makes the very next global allocation fail.
  win::testing::FailGlobalAllocAfter(0);
  WriteReportParagraph("text");
  win::testing::ClearGlobalAllocFaults();
  EXPECT_EQ(GetReportWriteError(), -108);
  // Memory is available again by now, so the empty text shows that the kept error stops the
  // writing, not a second failed allocation.
  WriteReportParagraph("more");
  EXPECT_EQ(Text(), "");
}

TEST_F(ReportEngineTest, PresetReportChoiceTakesOnlyTheRowsTheDialogShows) {
  // Rows 0 to 8 are taken as they are; 9, 10 and -1 give row 3, the same row as after a reset.
  const struct {
    int16_t row;
    int16_t expected;
  } cases[] = {{5, 5}, {0, 0}, {8, 8}, {9, 3}, {-1, 3}, {10, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Without this, the 8 taken just before could still stand when 9 is turned down.
    ResetReportSettings();
    PresetReportChoice(c.row);
    EXPECT_EQ(GetReportSettings().row, c.expected);
    EXPECT_EQ(GetReportSettings().rememberedRow, c.expected);
  }
}

}  // namespace
}  // namespace exchange

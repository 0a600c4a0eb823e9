/*
 * Tests the store's small helpers: the error box, modulo, length-prefixed strings, tick waits,
 * path splitting and the text import and export conversions. Several helpers act through state
 * shared by the whole process (message box log, clock, current directory, document directory, user
 * settings), so each such test first sets that state and then clears or restores it. The two
 * fixtures do this for paths and conversions. Many cases also check what a call must leave alone,
 * such as the arguments after a failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "shell/document_names.h"
#include "shell/settings_values.h"
#include "store/memory_blocks.h"
#include "store/utility.h"

namespace {

TEST(ShowErrorMessage, ShowsTheStringInAStopBoxWithTheDefaultCaption) {
  resources::InstallProgramResources();
  // The log is emptied first so that a size of 1 proves this call showed exactly one box.
  win::ClearMessageBoxLog();
  // The reply is set up before the call that shows the box, matched by the box text and good for
  // one use. Zero uses left afterwards shows that the box took it.
  int answer = win::AnswerMessageBox("Multiple Selection", win::IDOK, 1);
  store::ShowErrorMessage(21);
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  const win::MessageBoxRecord& box = win::MessageBoxLog()[0];
  EXPECT_EQ(box.text, "Multiple Selection");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.type, win::MB_OK | win::MB_ICONSTOP);
  EXPECT_EQ(win::MessageBoxAnswerUsesLeft(answer), 0);
  win::ClearMessageBoxLog();
}

TEST(PositiveModulo, ReducesIntoZeroToM) {
  struct Case { int16_t value, m, result; };
  // A value equal to m stays m, while 720 reduces to 0, so the result range includes m itself.
  // Negative values wrap upwards: -725 + 3 * 360 = 355. An m of zero or below gives 0 instead of
  // dividing.
  for (Case c : {Case{360, 360, 360}, Case{720, 360, 0}, Case{-360, 360, 0},
                 Case{-1, 360, 359}, Case{5, 0, 0}, Case{5, -3, 0}, Case{-725, 360, 355},
                 Case{725, 360, 5}, Case{0, 360, 0}}) {
    EXPECT_EQ(store::PositiveModulo(c.value, c.m), c.result) << c.value << " mod " << c.m;
  }
}

TEST(LengthPrefixedString, ToKeepsAtMost254Characters) {
  std::string longText(300, 'x');
  // The conversion works in place: the count takes byte 0 and the characters move up by one,
  // filling bytes 1 to 254. Only the returned copy gets a terminator, at byte 255.
  std::string buffer = longText;
  char* copy = store::ToLengthPrefixedString(buffer.data());
  EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 254);
  EXPECT_EQ(static_cast<unsigned char>(copy[0]), 254);
  EXPECT_EQ(copy[255], '\0');
  EXPECT_EQ(std::string(copy + 1), std::string(254, 'x'));
  EXPECT_EQ(buffer[255], 'x');  // what follows the characters is not touched
}

TEST(LengthPrefixedString, RoundTripReadsTheCountUnsigned) {
  std::string text(200, 'a');
  text[199] = 'z';
  // The extra byte makes room for the count: 1 + 200 bytes fill the buffer exactly.
  std::string buffer = text + '\0';
  store::ToLengthPrefixedString(buffer.data());
  // Read as a signed char, this count would be -56, so both conversions back must treat it as
  // unsigned.
  ASSERT_EQ(static_cast<unsigned char>(buffer[0]), 200);  // above 127
  // The copying form has to run first, because the next call turns the buffer itself back into
  // plain text and the count is gone.
  EXPECT_EQ(std::string(store::CopyFromLengthPrefixedString(buffer.data())), text);
  EXPECT_EQ(std::string(store::FromLengthPrefixedString(buffer.data())), text);
  EXPECT_EQ(std::string(buffer.c_str()), text);
}

TEST(LengthPrefixedString, ZeroAmongTheCharactersEndsTheResult) {
  // The count of 5 covers all of a, b, zero, c and d, yet the C string read back stops at the
  // zero.
  char buffer[8] = {5, 'a', 'b', '\0', 'c', 'd', 0, 0};
  EXPECT_STREQ(store::CopyFromLengthPrefixedString(buffer), "ab");
  EXPECT_STREQ(store::FromLengthPrefixedString(buffer), "ab");
}

TEST(LengthPrefixedString, CopyToLeavesTheCallersTextAlone) {
  const char* text = "Arrow";
  char* copy = store::CopyToLengthPrefixedString(text);
  EXPECT_EQ(copy[0], 5);
  EXPECT_STREQ(copy + 1, "Arrow");
  EXPECT_STREQ(text, "Arrow");
}

TEST(WaitTicks, AdvancesASteppedClockBy16MillisecondTicks) {
  win::UseSteppedClock(1000, win::LocalTime{2026, 1, 2, 3, 4, 5, 0});
  store::WaitTicks(7);
  // Seven ticks are 112 ms, and the clock must stop short of the eighth tick at 128 ms.
  EXPECT_GE(win::GetTickCount() - 1000, 7u * 16);
  EXPECT_LT(win::GetTickCount() - 1000, 8u * 16);
  win::DWORD before = win::GetTickCount();
  store::WaitTicks(0);
  EXPECT_EQ(win::GetTickCount(), before);
  // The stepped clock is shared by the process, so later tests need the real one back.
  win::UseRealClock();
}

// SplitFilePath runs in a fresh current directory so the expected paths
// are known.
class SplitFilePathTest : public testing::Test {
 protected:
  void SetUp() override {
    // Given a null buffer, getcwd allocates the string, which TearDown frees. It is saved before
    // the first assertion, so TearDown can go back even when SetUp stops early.
    old_ = getcwd(nullptr, 0);
    const char* dir = std::getenv("QUORVEL_WINDIR");
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(chdir(dir), 0);
    char current[128] = {};
    ASSERT_GT(win::GetCurrentDirectory(current, sizeof current), 0);
    // Expected paths are built from the directory as the platform layer reports it, not from the
    // host path in the environment variable.
    current_ = current;
    shell::DocumentDirectory()[0] = '\0';
  }
  void TearDown() override {
    if (old_ != nullptr) {
      (void)chdir(old_);
      std::free(old_);
    }
    shell::DocumentDirectory()[0] = '\0';
  }
  char* old_ = nullptr;
  std::string current_;
};

TEST_F(SplitFilePathTest, FullPathStoresTheDocumentDirectory) {
  // The filled-in directory argument shows that a full path reports its folder only through
  // DocumentDirectory.
  char title[128] = {}, directory[128] = "untouched", path[128] = "C:\\MODELS\\PLANT.QVD";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 1);
  EXPECT_STREQ(title, "PLANT.QVD");
  EXPECT_STREQ(shell::DocumentDirectory(), "C:\\MODELS\\");
  EXPECT_STREQ(directory, "untouched");
  EXPECT_STREQ(path, "C:\\MODELS\\PLANT.QVD");
}

TEST_F(SplitFilePathTest, RootedPathGetsTheCurrentDrive) {
  char title[128] = {}, directory[128] = {}, path[128] = "\\MODELS\\PLANT.QVD";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 1);
  EXPECT_STREQ(path, "C:\\MODELS\\PLANT.QVD");
  EXPECT_STREQ(shell::DocumentDirectory(), "C:\\MODELS\\");
}

TEST_F(SplitFilePathTest, ForwardSlashesSeparateToo) {
  // Only the drive is put in front; the forward slashes are kept as given.
  char title[128] = {}, directory[128] = {}, path[128] = "/models/plant.qvd";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 1);
  EXPECT_STREQ(title, "plant.qvd");
  EXPECT_STREQ(path, "C:/models/plant.qvd");
  EXPECT_STREQ(shell::DocumentDirectory(), "C:/models/");
}

TEST_F(SplitFilePathTest, RelativePathKeepsItsFolders) {
  char title[128] = {}, directory[128] = {}, path[128] = "sub\\deeper\\PLANT.QVD";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 1);
  EXPECT_STREQ(title, "PLANT.QVD");
  EXPECT_EQ(std::string(path), current_ + "\\sub\\deeper\\PLANT.QVD");
  // The directory argument has no closing backslash, unlike the document directory, which keeps
  // its separator.
  EXPECT_EQ(std::string(directory), current_ + "\\sub\\deeper");
  EXPECT_STREQ(shell::DocumentDirectory(), "");  // only full paths set it
}

TEST_F(SplitFilePathTest, BareNameLandsInTheCurrentDirectory) {
  char title[128] = {}, directory[128] = {}, path[128] = "PLANT.QVD";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 1);
  EXPECT_EQ(std::string(path), current_ + "\\PLANT.QVD");
  EXPECT_EQ(std::string(directory), current_);
}

TEST_F(SplitFilePathTest, PathWithoutATitleFails) {
  // Nothing follows the last backslash, so there is no title and the call returns 0 with path and
  // directory unchanged.
  char title[128] = {}, directory[128] = "kept", path[128] = "C:\\MODELS\\";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 0);
  EXPECT_STREQ(path, "C:\\MODELS\\");
  EXPECT_STREQ(directory, "kept");
  EXPECT_STREQ(shell::DocumentDirectory(), "");
}

TEST_F(SplitFilePathTest, CompletedPathThatDoesNotFitFails) {
  std::string name(110, 'n');
  char title[128] = {}, directory[128] = "kept", path[128] = {};
  std::strcpy(path, ("f\\" + name).c_str());
  // The relative path has 112 characters. With a current directory of 15, the full path needs 15 +
  // 1 + 112 = 128, leaving no room for the terminator in a 128-byte buffer.
  if (current_.size() + 1 + std::strlen(path) < 128) GTEST_SKIP() << "current directory too short";
  EXPECT_EQ(store::SplitFilePath(title, directory, path), 0);
  EXPECT_STREQ(directory, "kept");
  EXPECT_EQ(std::string(path), "f\\" + name);
}

// The text conversions, with ConvertTabs and SpacesPerTab set per case.
class TextConversionTest : public testing::Test {
 protected:
  void SetUp() override {
    shell::ResetSettingsToDefaults();
    store::InitHandleLayer();
  }
  void TearDown() override { shell::ResetSettingsToDefaults(); }

  // The block holds just the characters, without a terminator, so a length must travel with it.
  // The caller frees the handle.
  static store::BlockHandle Block(const std::string& text) {
    store::BlockHandle h = store::AllocHandle(static_cast<uint32_t>(text.size()));
    std::memcpy(store::GetHandleData(h), text.data(), text.size());
    return h;
  }
  static std::string Text(store::BlockHandle h, int32_t length) {
    return std::string(static_cast<const char*>(store::GetHandleData(h)),
                       static_cast<size_t>(length));
  }
};

TEST_F(TextConversionTest, ImportDropsLineFeedsAfterReturnsAndExpandsTabs) {
  struct Case { int16_t convert, spaces; std::string in, out; };
  // Only a line feed right after a return is dropped; the lone one at the end stays. A tab width
  // of zero or less keeps tabs but still drops line feeds, and ConvertTabs 0 turns off both
  // changes. Fifty tabs at width 2 need 100 bytes, so the text outgrows its 50-byte block.
  for (const Case& c : {Case{1, 4, "a\r\nb\tc\n", "a\rb    c\n"},
                        Case{1, 0, "a\tb\r\n", "a\tb\r"},
                        Case{1, -2, "a\tb", "a\tb"},
                        Case{1, 2, std::string(50, '\t'), std::string(100, ' ')},
                        Case{0, 4, "a\r\n\t", "a\r\n\t"},
                        Case{1, 4, "", ""}}) {
    shell::GetUserSettings().ConvertTabs = c.convert;
    shell::GetUserSettings().SpacesPerTab = c.spaces;
    store::BlockHandle h = Block(c.in);
    int32_t length = static_cast<int32_t>(c.in.size());
    ASSERT_EQ(store::ConvertImportedText(&h, &length), 1);
    EXPECT_EQ(Text(h, length), c.out) << c.in;
    store::FreeHandle(h);
  }
}

TEST_F(TextConversionTest, ExportAddsLineFeedsAfterReturns) {
  struct Case { int16_t convert; std::string in, out; };
  for (const Case& c : {Case{1, "a\rb\r", "a\r\nb\r\n"}, Case{0, "a\rb", "a\rb"},
                        Case{1, std::string(120, '\r'), [] {
                               std::string s;
                               for (int i = 0; i < 120; ++i) s += "\r\n";
                               return s;
                             }()}}) {
    shell::GetUserSettings().ConvertTabs = c.convert;
    store::BlockHandle source = Block(c.in);
    store::BlockHandle out = 0;
    int32_t length = static_cast<int32_t>(c.in.size());
    ASSERT_EQ(store::ConvertExportedText(&out, &length, source), 1);
    EXPECT_EQ(Text(out, length), c.out);
    // The original size is used here because length now holds the size of the output.
    EXPECT_EQ(Text(source, static_cast<int32_t>(c.in.size())), c.in);  // source unchanged
    // Output and source are separate blocks even when nothing was converted, so each is freed.
    store::FreeHandle(out);
    store::FreeHandle(source);
  }
}

// A text close to the largest block, without tabs, converts in its own
// size: growing ahead of need would pass the block limit and fail.
TEST_F(TextConversionTest, ANearlyFullBlockWithoutTabsConvertsWithoutGrowing) {
  // ConvertTabs keeps its default from SetUp, and the expected result depends on that default
  // being on.
  shell::GetUserSettings().SpacesPerTab = 4;
  const std::string text = std::string(65499, 'a') + "\r\n";
  store::BlockHandle h = Block(text);
  int32_t length = static_cast<int32_t>(text.size());
  ASSERT_EQ(store::ConvertImportedText(&h, &length), 1);
  EXPECT_EQ(Text(h, length), std::string(65499, 'a') + "\r");
  store::FreeHandle(h);
}

TEST_F(TextConversionTest, ALengthBeyondTheBlockIsNotTrusted) {
  shell::GetUserSettings().SpacesPerTab = 1;
  store::BlockHandle h = Block("ab\tc");
  // The block has only 4 bytes. The conversion must stop there and bring length down to 4, or the
  // comparison would read past the text.
  int32_t length = 5000;
  ASSERT_EQ(store::ConvertImportedText(&h, &length), 1);
  EXPECT_EQ(Text(h, length), "ab c");
  store::FreeHandle(h);
}

}  // namespace

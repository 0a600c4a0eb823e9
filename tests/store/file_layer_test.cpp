/*
 * Exercises the file layer on real files and devices, checking result codes, byte counts and file
 * positions after each step. Block reads and writes take the count both ways: the number wanted
 * goes in and the number moved comes out, so tests set it again before each call. Names go in as
 * length-prefixed strings built by Lp. Message boxes are answered with OK and logged, which lets
 * the tests show that the primitives stay silent and that the reporting functions put up the
 * expected text.
 */
#include "store/file_layer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"

namespace store {
namespace {

// The length takes one byte, so a text may have at most 255 characters; 256 would wrap to a length
// of 0.
std::string Lp(const std::string& text) {
  std::string s(1, static_cast<char>(text.size()));
  return s + text;
}

class FileLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::getenv("QUORVEL_WINDIR");
    win::ClearMessageBoxLog();
    win::ClearMessageBoxAnswers();
    // This answer matches every box, so an unexpected message ends up in the log, where a test can
    // find it. It must come after the clearing, which would remove it.
    win::AnswerMessageBoxIf([](const win::MessageBoxRecord&) { return true; }, win::IDOK);
  }
  void TearDown() override {
    win::ClearMessageBoxAnswers();
    win::ClearMessageBoxLog();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const win::MessageBoxRecord& b : win::MessageBoxLog()) texts.push_back(b.text);
    return texts;
  }
  std::string Path(const std::string& name) { return dir_ + "/" + name; }
  // Opening the stream cuts an existing file to nothing before writing, and the temporary closes
  // at the end of the statement, so the new size is visible on the next line of the test.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string dir_;
};

// Six bytes are read in blocks of four: the first read gives 4, the second gives 2 and still
// succeeds, and only the third, with nothing left, reports the end of the file.
TEST_F(FileLayerTest, ReadsReportShortfallAndEndOfFile) {
  Write("f.bin", "abcdef");
  win::HFILE f = -1;
  ASSERT_EQ(OpenFileReadWrite(Lp(Path("f.bin")).c_str(), &f), kFileOk);
  char buffer[8] = {};
  int32_t count = 4;
  EXPECT_EQ(FileReadBlock(f, &count, buffer), kFileOk);
  EXPECT_EQ(count, 4);
  count = 4;  // two bytes left: success with a short count
  EXPECT_EQ(FileReadBlock(f, &count, buffer), kFileOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  count = 4;  // at the end: -39 with 0
  EXPECT_EQ(FileReadBlock(f, &count, buffer), kFileEndOfFile);
  EXPECT_EQ(count, 0);
  // Asking for no bytes succeeds even at the end of the file, so end of file is reported only when
  // something was wanted.
  count = 0;
  EXPECT_EQ(FileReadBlock(f, &count, buffer), kFileOk);
  int32_t length = 0, position = 0;
  EXPECT_EQ(FileGetLength(f, &length), kFileOk);
  EXPECT_EQ(length, 6);
  // The seeks add up: 1 from the start, then 2 further, gives 3. One before the end of six bytes
  // gives 5, and the unknown mode with -2 goes back from there to 3.
  EXPECT_EQ(FileSetPosition(f, kSeekFromStart, 1), kFileOk);
  EXPECT_EQ(FileSetPosition(f, kSeekFromCurrent, 2), kFileOk);
  EXPECT_EQ(FileGetPosition(f, &position), kFileOk);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(FileSetPosition(f, kSeekFromEnd, -1), kFileOk);
  EXPECT_EQ(FileGetPosition(f, &position), kFileOk);
  EXPECT_EQ(position, 5);
  EXPECT_EQ(FileSetPosition(f, 7, -2), kFileOk);  // other modes: from the current position
  EXPECT_EQ(FileGetPosition(f, &position), kFileOk);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(FileGetLength(f, &length), kFileOk);  // the position is kept
  EXPECT_EQ(FileGetPosition(f, &position), kFileOk);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(CloseFile(f), kFileOk);
  EXPECT_TRUE(Boxes().empty()) << "primitives never show messages";
}

// The length is the file's as it is when asked: another program growing
// or cutting the open file is seen, and the handle's position stays.
TEST_F(FileLayerTest, LengthFollowsTheFileAsItIsNow) {
  Write("g.bin", "abcdef");
  win::HFILE f = -1;
  ASSERT_EQ(OpenFileReadWrite(Lp(Path("g.bin")).c_str(), &f), kFileOk);
  // Position 4 lies beyond the end of some of the sizes below. It must still read 4 for the 2-byte
  // and empty files, so asking for the length may not pull it back.
  ASSERT_EQ(FileSetPosition(f, kSeekFromStart, 4), kFileOk);
  struct Case {
    const char* bytes;
    int32_t length;
  };
  for (const Case& c : {Case{"abcdefghij", 10}, Case{"ab", 2}, Case{"", 0}, Case{"abcdefg", 7}}) {
    Write("g.bin", c.bytes);  // through a handle of its own, as another program would
    int32_t length = -1, position = -1;
    EXPECT_EQ(FileGetLength(f, &length), kFileOk);
    EXPECT_EQ(length, c.length) << c.bytes;
    EXPECT_EQ(FileGetPosition(f, &position), kFileOk);
    EXPECT_EQ(position, 4) << c.bytes;
  }
  EXPECT_EQ(CloseFile(f), kFileOk);
  // A failed call leaves the caller's variable alone, which the 5 makes visible.
  int32_t length = 5;
  EXPECT_EQ(FileGetLength(f, &length), kFileIoError);  // closed: no longer a handle
  EXPECT_EQ(length, 5);
  // A device has no length in its status; a seek to its end gives one.
  win::HFILE device = win::_lopen("/dev/null", win::READ);
  ASSERT_NE(device, win::HFILE_ERROR);
  // Starting at -1 shows that the 0 below was written by the call and was not there before.
  length = -1;
  EXPECT_EQ(FileGetLength(device, &length), kFileOk);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(CloseFile(device), kFileOk);
}

TEST_F(FileLayerTest, WritesCreateRenameDelete) {
  std::string a = Lp(Path("a.bin")), b = Lp(Path("b.bin"));
  ASSERT_EQ(FileCreateEmpty(a.c_str()), kFileOk);
  win::HFILE f = -1;
  ASSERT_EQ(OpenFileReadWrite(a.c_str(), &f), kFileOk);
  int32_t count = 3;
  // The write leaves the position at 3, so the seek back to 1 below puts the empty write inside
  // the data.
  EXPECT_EQ(FileWriteBlock(f, &count, "xyz"), kFileOk);
  EXPECT_EQ(count, 3);
  // A write of nothing writes nothing and does not cut the file.
  EXPECT_EQ(FileSetPosition(f, kSeekFromStart, 1), kFileOk);
  count = 0;
  EXPECT_EQ(FileWriteBlock(f, &count, "q"), kFileOk);
  EXPECT_EQ(CloseFile(f), kFileOk);
  // The size is still 3. Had the empty write cut the file at its position, it would be 1.
  EXPECT_EQ(std::filesystem::file_size(Path("a.bin")), 3u);
  EXPECT_EQ(FileRename(a.c_str(), b.c_str()), kFileOk);
  EXPECT_FALSE(std::filesystem::exists(Path("a.bin")));
  EXPECT_EQ(FileDelete(b.c_str()), kFileOk);
  // The first delete removed the file, so a second one on the same name is an error and not a
  // silent success.
  EXPECT_EQ(FileDelete(b.c_str()), kFileIoError);
  EXPECT_EQ(OpenFileReadWrite(b.c_str(), &f), kFileIoError);
  EXPECT_EQ(OpenFileReadWrite(Lp(dir_).c_str(), &f), kFileIoError);  // a folder
  EXPECT_EQ(FileCreateEmpty(Lp(Path("no/such/dir/x")).c_str()), kFileIoError);
  // A read-only file still opens, for reading.
  Write("ro.bin", "r");
  // The permissions are replaced, not added to, so the owner loses write access and the open has
  // to make do with reading.
  std::filesystem::permissions(Path("ro.bin"), std::filesystem::perms::owner_read);
  EXPECT_EQ(OpenFileReadWrite(Lp(Path("ro.bin")).c_str(), &f), kFileOk);
  char c = 0;
  count = 1;
  EXPECT_EQ(FileReadBlock(f, &count, &c), kFileOk);
  EXPECT_EQ(c, 'r');
  CloseFile(f);
}

TEST_F(FileLayerTest, FullDiskGivesDiskFullWithTheBytesWritten) {
  // A device full from the first byte.
  win::HFILE full = win::_lopen("/dev/full", win::WRITE);
  // Systems without this device skip the block; the size limit below covers a full disk there as
  // well.
  if (full != win::HFILE_ERROR) {
    int32_t count = 4;
    EXPECT_EQ(FileWriteBlock(full, &count, "abcd"), kFileDiskFull);
    EXPECT_EQ(count, 0);
    CloseFile(full);
  }
  // A file-size limit: part of the block fits.
  std::string path = Lp(Path("limited.bin"));
  ASSERT_EQ(FileCreateEmpty(path.c_str()), kFileOk);
  win::HFILE f = -1;
  ASSERT_EQ(OpenFileReadWrite(path.c_str(), &f), kFileOk);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns to the caller with an error.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
  // changing that one would last for the rest of the run.
  limit.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  int32_t count = 10;
  int16_t r = FileWriteBlock(f, &count, "0123456789");
  // The old limit and signal handler return before the results are checked, since the limit
  // applies to the whole process, including test output sent to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r, kFileDiskFull);
  // Four of the ten bytes fit under the limit, and the count reports them even though the call
  // fails.
  EXPECT_EQ(count, 4);
  CloseFile(f);
}

TEST_F(FileLayerTest, BadHandles) {
  int32_t count = 4;
  char buffer[4];
  EXPECT_EQ(FileReadBlock(-1, &count, buffer), kFileIoError);
  // On a bad handle the count drops from 4 to 0, so a caller that looks only at the count does not
  // use the buffer.
  EXPECT_EQ(count, 0);
  count = 4;
  EXPECT_EQ(FileWriteBlock(-1, &count, buffer), kFileIoError);
  int32_t position;
  EXPECT_EQ(FileGetPosition(-1, &position), kFileIoError);
  EXPECT_EQ(CloseFile(-1), kFileIoError);
}

TEST_F(FileLayerTest, MessagesForCodes) {
  struct Case {
    int16_t code;
    uint16_t writeId;
    uint16_t readId;
    const char* text;
  };
  // Each row gives a code's message number for writing and for reading. 73 stands in the column
  // where a code has no message of its own: -44 has 63 for writing but 73 for reading, and -39 has
  // 73 for writing but 65 for reading.
  const Case cases[] = {
      {-34, 56, 73, "Disk full"},           {-36, 59, 59, "I/O Error"},
      {-38, 58, 58, "File not open"},       {-39, 73, 65, "End of file"},
      {-44, 63, 73, "Hardware volume locked"}, {-45, 57, 73, "File locked"},
      {-46, 62, 73, "Software volume locked"}, {-50, 60, 60, "Bad filename"},
      {-51, 61, 61, "Bad reference number"}, {-58, 73, 66, "External file system"},
      {-61, 64, 73, "No write permission"}, {97, 73, 270, "Incorrect file type"},
      {98, 73, 68, "Diagram has too many objects."},
      {99, 73, 67, "Diagram cannot be opened by this version of Quorvel."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileWriteErrorMessageId(c.code), c.writeId) << c.code;
    EXPECT_EQ(FileReadErrorMessageId(c.code), c.readId) << c.code;
    win::ClearMessageBoxLog();
    // Each code is shown through a side that has its own message, so the text can be compared. For
    // -39 that is the read side, for -44 the write side.
    if (c.writeId != 73) {
      EXPECT_EQ(ReportFileWriteError(c.code), 0);
    } else {
      ShowFileReadError(c.code);
    }
    ASSERT_EQ(Boxes().size(), 1u) << c.code;
    EXPECT_EQ(Boxes()[0], c.text) << c.code;
    EXPECT_EQ(win::MessageBoxLog()[0].type, win::MB_OK | win::MB_ICONSTOP);
  }
  win::ClearMessageBoxLog();
  // Code 0 means success and puts up no box, so a caller can pass on any result without testing it
  // first.
  EXPECT_EQ(ReportFileWriteError(0), 0);
  EXPECT_TRUE(Boxes().empty());
  // A code outside the table gets the general text with its number in it, the same for reading and
  // writing.
  ReportFileWriteError(-99);
  ShowFileReadError(-99);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"An unknown system error has occurred (-99)",
                                               "An unknown system error has occurred (-99)"}));
}

TEST_F(FileLayerTest, TemporaryNames) {
  std::filesystem::path old = std::filesystem::current_path();
  // Names made with 0 have no folder, so the test moves into its own directory to keep the files
  // there. The working directory belongs to the whole process and is put back at the end.
  std::filesystem::current_path(dir_);
  char* name = MakeTempFileName(0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::strlen(name), 8u);
  EXPECT_EQ(std::string(name, 2), "QV");
  // The name is copied before more are requested, so the comparison does not depend on how long
  // the returned pointer stays valid.
  std::string first = name;
  std::ofstream(first) << "taken";
  // A file now holds the first name, and none of twenty further names may repeat it.
  for (int i = 0; i < 20; ++i) EXPECT_NE(std::string(MakeTempFileName(0)), first);
  name = MakeTempFileName(1);
  ASSERT_NE(name, nullptr);
  std::string temp = name;
  EXPECT_NE(temp.find("QRV"), std::string::npos);
  EXPECT_GE(win::GetFileAttributes(temp.c_str()), 0) << "the service makes the file";
  // With 1 the file already exists when the call returns, so the test has to delete it; with 0
  // only a name is made.
  win::DeleteFile(temp.c_str());
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace store

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_lines.h"
#include "platform/kernel/profile_testing.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = std::getenv("QUORVEL_WINDIR"); }
  void TearDown() override {
    win::testing::FailProfileWritesBeforeRename(0);
    win::testing::ShiftProfileClock(0);
  }
  void Put(const std::string& text, const std::string& name = "test.ini") {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string Text(const std::string& name = "test.ini") {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

const char kSample[] =
    "; settings\r\n"
    "[Shell]\r\n"
    "  Grid = 12 \r\n"
    "Title=\"  Quoted  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\n"                      // LF only: both line ends are read
    "Empty=\r\n"
    "grid=99\r\n"                        // a second match: the first wins
    "NoEquals\r\n"
    "\r\n"
    "[shell]\r\n"                        // a second header of the same section
    "Other=1\r\n"
    "[Numbers]\r\n"
    "Plain=12\r\n"
    "Tail=12abc\r\n"
    "Word=abc\r\n"
    "Neg=-5\r\n"
    "Big=70000\r\n"
    "Hex=0x10\r\n";

TEST_F(Profile, ReadsValuesByWindowsRules) {
  Put(kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* expected;
  } cases[] = {
      {"Shell", "Grid", "d", "12"},
      {"SHELL", "gRID", "d", "12"},
      {"  shell ", " grid ", "d", "12"},
      {"Shell", "Title", "d", "  Quoted  "},
      {"Shell", "Single", "d", "x"},
      {"Shell", "Half", "d", "\"open"},
      {"Shell", "Empty", "d", ""},
      {"Shell", "Other", "d", "d"},          // in the second header: not seen
      {"Shell", "NoEquals", "d", "d"},
      {"Shell", "Missing", "def  ", "def"},  // trailing blanks of the default go
      {"Shell", "Missing", "  def", "  def"},
      {"Shell", "Missing", nullptr, ""},
      {"Nowhere", "Grid", "d", "d"},
      {"; settings", "x", "d", "d"},
  };
  for (const Case& c : cases) {
    char buf[64];
    int n = GetPrivateProfileString(c.section, c.key, c.def, buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
  }
}

TEST_F(Profile, ListsAndTruncation) {
  Put(kSample);
  char buf[128];
  int n = GetPrivateProfileString(nullptr, nullptr, "d", buf, sizeof buf, "test.ini");
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("Shell\0Numbers\0\0", 15));
  EXPECT_EQ(n, 14);
  n = GetPrivateProfileString("numbers", nullptr, "d", buf, sizeof buf, "test.ini");
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1),
            std::string("Plain\0Tail\0Word\0Neg\0Big\0Hex\0\0", 29));
  n = GetPrivateProfileString("Nowhere", nullptr, "d", buf, sizeof buf, "test.ini");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0);

  struct Case {
    const char* section;
    const char* key;
    int size;
    int result;
    std::string bytes;  // what the buffer holds, zeros included
  } cases[] = {
      {"Shell", "Grid", 2, 1, std::string("1\0", 2)},
      {"Shell", "Grid", 1, 0, std::string("\0", 1)},
      {"Shell", "Grid", 3, 2, std::string("12\0", 3)},
      {nullptr, nullptr, 8, 6, std::string("Shell\0\0\0", 8)},  // cut list: size-2
      {nullptr, nullptr, 6, 4, std::string("Shel\0\0", 6)},
      {nullptr, nullptr, 2, 0, std::string("\0\0", 2)},
      {"Numbers", nullptr, 12, 10, std::string("Plain\0Tail\0\0", 12)},
  };
  for (const Case& c : cases) {
    char small[32];
    std::memset(small, 'x', sizeof small);
    int got = GetPrivateProfileString(c.section, c.key, "", small, c.size, "test.ini");
    EXPECT_EQ(got, c.result) << c.size;
    EXPECT_EQ(std::string(small, c.bytes.size()), c.bytes) << c.size;
    EXPECT_EQ(small[c.size], 'x') << "wrote past the buffer";
  }
}

TEST_F(Profile, IntegersReadLeadingDigits) {
  Put(kSample);
  struct Case {
    const char* key;
    int def;
    UINT expected;
  } cases[] = {
      {"Plain", 7, 12}, {"Tail", 7, 12},  {"Word", 7, 7},       {"Neg", 7, 0xFFFB},
      {"Big", 7, 4464}, {"Hex", 7, 0},    {"Missing", 7, 7},    {"Missing", -1, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("Numbers", c.key, c.def, "test.ini"), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("Shell", "Grid", 0, "test.ini"), 12);
}

TEST_F(Profile, WritesKeepOtherLinesAndOrder) {
  Put("; head comment\n[A]\nx=1\n; about y\ny=2\n\n[B]\nz=3\n");
  EXPECT_TRUE(WritePrivateProfileString("a", "X", "10", "test.ini"));     // replace
  EXPECT_TRUE(WritePrivateProfileString("A", "new", "n", "test.ini"));     // add to section
  EXPECT_TRUE(WritePrivateProfileString("C", "k", "v", "test.ini"));       // new section
  EXPECT_EQ(Text(),
            "; head comment\r\n[A]\r\nx=10\r\n; about y\r\ny=2\r\nnew=n\r\n\r\n"
            "[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n");
  EXPECT_TRUE(WritePrivateProfileString("A", "y", nullptr, "test.ini"));   // delete key
  EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, "test.ini"));  // delete section
  EXPECT_TRUE(WritePrivateProfileString("Gone", "k", nullptr, "test.ini"));   // nothing to do
  EXPECT_EQ(Text(), "; head comment\r\n[A]\r\nx=10\r\n; about y\r\nnew=n\r\n\r\n[C]\r\nk=v\r\n");
  char buf[16];
  GetPrivateProfileString("A", "x", "", buf, sizeof buf, "test.ini");
  EXPECT_STREQ(buf, "10");
  // Line breaks in what is written would make lines of their own: refused.
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "1\r\n[Evil]", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A]\n", "x", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("A", "x=y", "1", "test.ini"));
  GetPrivateProfileString("A", "x", "", buf, sizeof buf, "test.ini");
  EXPECT_STREQ(buf, "10");
}

TEST_F(Profile, NewFileWinIniAndExplicitPaths) {
  EXPECT_TRUE(WriteProfileString("Windows", "Device", "PDF"));
  EXPECT_EQ(Text("win.ini"), "[Windows]\r\nDevice=PDF\r\n");
  char buf[32];
  EXPECT_EQ(GetProfileString("windows", "device", "", buf, sizeof buf), 3);
  EXPECT_EQ(GetProfileInt("windows", "device", 5), 5u);
  // A bare name finds the file whatever the case it is asked with.
  EXPECT_EQ(GetPrivateProfileString("WINDOWS", "DEVICE", "", buf, sizeof buf, "WIN.INI"), 3);
  // A path with a folder is used as given.
  fs::create_directories(dir_ + "/sub");
  std::string path = dir_ + "/sub/own.ini";
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", path.c_str()));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir_ + "/nodir/x.ini").c_str()));
}

TEST_F(Profile, WindowsDirectoryNameBeyondWindows1252) {
  // The folder's name has no DOS form; files in it are still reached.
  std::string other = dir_ + "/\xE6\x97\xA5\xE6\x9C\xAC";
  setenv("QUORVEL_WINDIR", other.c_str(), 1);
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "quorvel.ini"));
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 4, "QUORVEL.INI"), 4u);
  char buf[8];
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, sizeof buf, "Quorvel.Ini"), 1);
  EXPECT_TRUE(fs::exists(other + "/quorvel.ini"));
  setenv("QUORVEL_WINDIR", dir_.c_str(), 1);
}

TEST_F(Profile, FailedWriteLeavesTheOldFile) {
  Put("[A]\r\nx=1\r\n");
  win::testing::FailProfileWritesBeforeRename(1);
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", "test.ini"));
  EXPECT_EQ(Text(), "[A]\r\nx=1\r\n");
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, "test.ini"), 1u);
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "3", "test.ini"));
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, "test.ini"), 3u);
}

// A file's parsed copy serves later reads only while the file is as it was;
// whatever another program does to it is seen on the next read.
TEST_F(Profile, KeptCopySeesEveryChangeByAnotherProgram) {
  const std::string path = dir_ + "/kept.ini";
  auto keepTimes = [&](const std::function<void()>& change) {
    struct stat before {};
    stat(path.c_str(), &before);
    change();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, path.c_str(), times, 0);  // the old modification time put back
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    int expected;
  } cases[] = {
      {"rewritten, same size", [&] { Put("[A]\r\nx=2\r\n", "kept.ini"); }, 2},
      {"rewritten, same size and time", [&] { keepTimes([&] { Put("[A]\r\nx=3\r\n", "kept.ini"); }); }, 3},
      {"replaced, same size and time",
       [&] {
         keepTimes([&] {
           Put("[A]\r\nx=4\r\n", "other.ini");
           std::rename((dir_ + "/other.ini").c_str(), path.c_str());
         });
       },
       4},
      {"longer", [&] { Put("[A]\r\nx=56\r\n", "kept.ini"); }, 56},
      {"removed", [&] { std::remove(path.c_str()); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("[A]\r\nx=1\r\n", "kept.ini");
    win::testing::ShiftProfileClock(60);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 1u);
    const int parses = win::testing::ProfileParses();
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 1u);
    EXPECT_EQ(win::testing::ProfileParses(), parses);  // the kept copy served
    // Past one tick of the file system's clock, as a later program would be.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    c.change();
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), static_cast<UINT>(c.expected));
  }
  // A file written just now may change again within the same tick: it is
  // read afresh each time until it has settled.
  win::testing::ShiftProfileClock(0);
  Put("[A]\r\nx=7\r\n", "kept.ini");
  const int parses = win::testing::ProfileParses();
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 7u);
  Put("[A]\r\nx=8\r\n", "kept.ini");
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 8u);
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 8u);  // read again, the same bytes
  EXPECT_EQ(win::testing::ProfileParses(), parses + 2);
  // A write through the profile functions is seen at once.
  win::testing::ShiftProfileClock(60);
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 8u);
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "5", "kept.ini"));
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "kept.ini"), 5u);
}

// A file that is not there reads as empty, and whatever another program
// then makes of its name is seen on the next read: the file made under
// another case, taken away, made as named, left as a link to nothing.
TEST_F(Profile, MissingFileIsLookedForOnEveryRead) {
  const std::string asked = "late.ini";
  struct Case {
    const char* what;
    std::function<void()> change;
    UINT expected;
  } cases[] = {
      {"missing", [] {}, 9},
      {"made under another case", [&] { Put("[A]\r\nx=1\r\n", "LATE.INI"); }, 1},
      {"taken away", [&] { std::remove((dir_ + "/LATE.INI").c_str()); }, 9},
      {"made as named", [&] { Put("[A]\r\nx=2\r\n", asked); }, 2},
      {"a link to nothing",
       [&] {
         std::remove((dir_ + "/" + asked).c_str());
         fs::create_symlink(dir_ + "/nowhere.ini", dir_ + "/" + asked);
       },
       9},
  };
  for (int clockShift : {0, 60}) {
    win::testing::ShiftProfileClock(clockShift);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (clockShift ? ", settled" : ""));
      c.change();
      EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, asked.c_str()), c.expected);
      EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "LATE.ini"), c.expected);
    }
    std::remove((dir_ + "/" + asked).c_str());
  }
}

// One piece of work under a read hold sees one state of each file: what
// another program does meanwhile is seen once the hold ends, and a write
// through the profile functions at once.
TEST_F(Profile, ReadHoldSeesOneStateUntilItEnds) {
  const std::string path = dir_ + "/held.ini";
  struct Case {
    const char* what;
    std::function<void()> change;
    int afterHold;
  } cases[] = {
      {"rewritten", [&] { Put("[A]\r\nx=2\r\n", "held.ini"); }, 2},
      {"removed", [&] { std::remove(path.c_str()); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("[A]\r\nx=1\r\n", "held.ini");
    {
      const ProfileReadHold outer;
      EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), 1u);
      c.change();
      {
        const ProfileReadHold inner;
        EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), 1u);
      }
      char text[8] = {};
      EXPECT_EQ(GetPrivateProfileString("A", "x", "", text, sizeof text, "held.ini"), 1);
      EXPECT_STREQ(text, "1");
      EXPECT_EQ((*ReadProfileLines("held.ini")).size(), 2u);
    }
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), static_cast<UINT>(c.afterHold));
  }
  // A file missing when first read stays missing for the hold; the hold's
  // own write is read back at once, other files included.
  std::remove(path.c_str());
  Put("[B]\r\ny=3\r\n", "other.ini");
  const ProfileReadHold hold;
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), 9u);
  EXPECT_EQ(GetPrivateProfileInt("B", "y", 9, "other.ini"), 3u);
  Put("[A]\r\nx=4\r\n", "held.ini");
  Put("[B]\r\ny=5\r\n", "other.ini");
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), 9u);
  EXPECT_TRUE(WritePrivateProfileString("A", "z", "6", "held.ini"));  // onto the file as it is now
  EXPECT_EQ(GetPrivateProfileInt("A", "x", 9, "held.ini"), 4u);
  EXPECT_EQ(GetPrivateProfileInt("A", "z", 9, "held.ini"), 6u);
  EXPECT_EQ(GetPrivateProfileInt("B", "y", 9, "other.ini"), 5u);
}

TEST_F(Profile, WindowsDirectoryFollowsTheEnvironment) {
  char buf[512];
  UINT n = GetWindowsDirectory(buf, sizeof buf);
  std::string dos = "C:" + dir_;
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(std::string(buf), dos);
  EXPECT_EQ(n, dos.size());
  EXPECT_EQ(GetWindowsDirectory(buf, 3), dos.size() + 1);  // too small: the size needed

  std::string other = dir_ + "/elsewhere";
  setenv("QUORVEL_WINDIR", other.c_str(), 1);
  GetWindowsDirectory(buf, sizeof buf);
  EXPECT_TRUE(fs::is_directory(other));  // made when missing
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "q.ini"));
  EXPECT_TRUE(fs::exists(other + "/q.ini"));

  unsetenv("QUORVEL_WINDIR");
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  GetWindowsDirectory(buf, sizeof buf);
  EXPECT_EQ(std::string(buf), dos + "\\quorvel");
  EXPECT_GT(GetSystemDirectory(buf, sizeof buf), 0u);
  EXPECT_EQ(std::string(buf), dos + "\\quorvel\\system");
  unsetenv("XDG_CONFIG_HOME");
  setenv("QUORVEL_WINDIR", dir_.c_str(), 1);
}

}  // namespace

/*
 * Runs the DOS-style file calls against real files on a case-sensitive host and checks both their
 * return values and what is left on disk. The fixture makes one folder current, so a relative
 * name, a path under root_ and a Dos() path all reach the same file. Write and Read go straight to
 * the host, which keeps the checks independent of the calls under test. Failures come back as
 * HFILE_ERROR with a code in nErrCode, or as negated DOS codes: 2 no such file, 3 no such folder,
 * 5 access denied, 32 in use.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Works in a fresh folder (the test's Windows directory) made current.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::getenv("QUORVEL_WINDIR");
    ASSERT_FALSE(root_.empty());
    // Resolves symbolic links in the root. The system reports the current folder with links
    // resolved, so the string comparisons with Dos("") would fail on a linked path.
    root_ = fs::canonical(root_).string();
    old_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override { fs::current_path(old_); }
  void Write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next call looks at it.
    std::ofstream(root_ + "/" + rel, std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root_ + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The DOS form of a host path under the root.
  std::string Dos(const std::string& rel) {
    // root_ is absolute and brings its own leading slash: "/w" with "data.txt" becomes
    // "C:\w\data.txt". An empty rel adds no trailing separator, as the current directory test
    // expects.
    std::string s = "C:" + root_ + (rel.empty() ? "" : "/" + rel);
    for (char& c : s) {
      if (c == '/') c = '\\';
    }
    return s;
  }
  std::string root_;
  fs::path old_;
};

TEST_F(Files, PathsMapSeparatorsDrivesAndCase) {
  fs::create_directories(root_ + "/Sub Dir");
  Write("Sub Dir/Model.qvd", "x");
  char host[512];
  // Existing names come back in their stored case, while a part that matches nothing keeps the
  // caller's spelling. The "A:" row swaps the drive letter by cutting the two characters "C:" from
  // a full path.
  struct Case {
    std::string program;
    std::string host;
  } cases[] = {
      {Dos("Sub Dir\\Model.qvd"), root_ + "/Sub Dir/Model.qvd"},
      {Dos("SUB DIR\\MODEL.QVD"), root_ + "/Sub Dir/Model.qvd"},
      {"sub dir/model.QVD", root_ + "/Sub Dir/Model.qvd"},
      {"SUB DIR\\NEW.QVD", root_ + "/Sub Dir/NEW.QVD"},   // missing: as written
      {"NOPE\\MODEL.QVD", root_ + "/NOPE/MODEL.QVD"},
      {"A:" + Dos("Sub Dir").substr(2), root_ + "/Sub Dir"},  // any drive: the root
      {"C:\\", "/"},
      {"C:Sub Dir", root_ + "/Sub Dir"},  // drive-relative
      {"Sub Dir\\..\\SUB DIR\\.\\model.qvd", root_ + "/Sub Dir/../Sub Dir/Model.qvd"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(ToHostPath(c.program.c_str(), host, sizeof host), 0) << c.program;
    EXPECT_EQ(host, c.host) << c.program;
  }
  // "/x" needs three bytes with its terminator, so two are refused with 0 instead of a cut path.
  EXPECT_EQ(ToHostPath("C:\\x", host, 2), 0);  // too small
  EXPECT_EQ(ToHostPath("", host, sizeof host), 0);
}

// _lopen tries the path as written before it matches names: it must open
// the very file the names resolve to, whichever way the path is spelled.
TEST_F(Files, LopenOpensTheFileTheNamesResolveTo) {
  fs::create_directories(root_ + "/Case Dir");
  Write("Case Dir/Only.txt", "only");
  Write("Case Dir/Both.txt", "mixed");
  Write("Case Dir/BOTH.TXT", "upper");
  fs::create_symlink(root_ + "/Case Dir/gone.txt", root_ + "/Case Dir/LINK.TXT");  // dangling
  Write("Case Dir/link.txt", "behind a dangling link");
  // Uppercase sorts before lowercase, so "both.txt", which has no exact match, finds BOTH.TXT
  // before Both.txt. LINK.TXT exists as a name although its target does not, so the open must fail
  // and not fall back to link.txt.
  struct Case {
    const char* path;
    const char* text;  // nullptr: does not open
    bool there;        // a file is there under the path as written
  } cases[] = {
      {"Case Dir\\Only.txt", "only", true},
      {"CASE DIR\\ONLY.TXT", "only", false},   // every name matched
      {"Case Dir\\Both.txt", "mixed", true},   // an exact name wins over a match
      {"case dir\\BOTH.TXT", "upper", false},
      {"case dir\\both.txt", "upper", false},  // the first match in name order
      {"Case Dir\\.\\Only.txt", "only", true},
      {"Case Dir\\LINK.TXT", nullptr, true},   // the link is the name, as HostPathOf says
      {"Case Dir\\Missing.txt", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Only for these rows must the spelling as written already equal the resolved path; the others
    // need name matching first.
    if (c.there) {
      EXPECT_EQ(HostPathAsWritten(c.path), HostPathOf(c.path));
    }
    HFILE f = _lopen(c.path, READ);
    if (!c.text) {
      EXPECT_EQ(f, HFILE_ERROR);
      continue;
    }
    ASSERT_NE(f, HFILE_ERROR);
    char buf[32] = {};
    // Reading one byte less than the zeroed buffer holds keeps a terminator for the string
    // comparison.
    _lread(f, buf, sizeof buf - 1);
    EXPECT_STREQ(buf, c.text);
    _lclose(f);
  }
  // POSIX open accepts a folder for reading, so in that mode the refusal can't be left to the
  // host's open.
  for (int mode : {READ, WRITE, READ_WRITE})
    EXPECT_EQ(_lopen("Case Dir", mode), HFILE_ERROR) << mode;  // a folder is no file
}

TEST_F(Files, CurrentDriveAndDirectoryInDosForm) {
  // Drives count from 0 for A, so 2 is C, the one drive that can be made current.
  EXPECT_EQ(GetCurrentDrive(), 2);
  EXPECT_EQ(SetCurrentDrive(2), 0);
  EXPECT_EQ(SetCurrentDrive(0), -1);
  char dir[512];
  int n = GetCurrentDirectory(dir, sizeof dir);
  EXPECT_EQ(dir, Dos(""));
  EXPECT_EQ(n, static_cast<int>(std::strlen(dir)));
  // On success the result leaves out the terminator; when the buffer is too small it is the size
  // to allocate, terminator included, and the buffer is left as an empty string.
  EXPECT_EQ(GetCurrentDirectory(dir, 4), n + 1);  // size needed
  EXPECT_EQ(dir[0], 0);
  fs::create_directories(root_ + "/Work");
  EXPECT_EQ(SetCurrentDirectory("WORK"), 0);
  GetCurrentDirectory(dir, sizeof dir);
  // The folder was asked for as "WORK" but is reported in its stored case.
  EXPECT_EQ(dir, Dos("Work"));
  EXPECT_EQ(SetCurrentDirectory("C:\\no\\such\\folder"), -3);
}

TEST_F(Files, OpenFileModesAndErrorCodes) {
  OFSTRUCT of{};
  Write("data.txt", "hello world");
  HFILE f = OpenFile("DATA.TXT", &of, OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 0);
  // szPathName receives the full DOS path with the name as stored on disk, not as the caller typed
  // it.
  EXPECT_EQ(std::string(of.szPathName), Dos("data.txt"));
  char buf[32] = {};
  EXPECT_EQ(_lread(f, buf, 5), 5);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(_lwrite(f, "x", 1), HFILE_ERROR_UINT);  // opened for reading
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(_lread(f, buf, 1), HFILE_ERROR_UINT);  // closed handle
  EXPECT_EQ(_lread(0, buf, 1), HFILE_ERROR_UINT);  // not one of ours

  EXPECT_NE(OpenFile("data.txt", &of, OF_EXIST | OF_SHARE_DENY_NONE), HFILE_ERROR);
  // Codes 2 and 3 differ by whether the parent folder exists: "missing.txt" lacks only the file,
  // "nofolder\missing.txt" lacks the folder too.
  struct Case {
    const char* path;
    UINT style;
    UINT error;
  } cases[] = {
      {"missing.txt", OF_READ, 2},
      {"missing.txt", OF_EXIST, 2},
      {"nofolder\\missing.txt", OF_READ, 3},
      {"nofolder\\new.txt", OF_CREATE, 3},
      {".", OF_READ, 5},  // a folder is refused however it is opened
      {".", OF_READWRITE, 5},
      {".", OF_WRITE, 5},
      {".", OF_CREATE, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFile(c.path, &of, c.style), HFILE_ERROR) << c.path;
    EXPECT_EQ(of.nErrCode, c.error) << c.path;
  }
  // OF_PARSE only fills in the path, so a folder that doesn't exist is no error.
  EXPECT_EQ(OpenFile("nofolder\\x.txt", &of, OF_PARSE), 0);
  EXPECT_EQ(std::string(of.szPathName), Dos("nofolder\\x.txt"));
  EXPECT_EQ(of.nErrCode, 0);

  chmod((root_ + "/data.txt").c_str(), 0444);
  // Root may write to a file whatever its permission bits say, so this check is for other users
  // only.
  if (geteuid() != 0) {
    EXPECT_EQ(OpenFile("data.txt", &of, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 5);
  }
  // POSIX lets a read-only file be unlinked when its folder is writable, so this refusal has to
  // come from a check of the file itself.
  EXPECT_EQ(OpenFile("data.txt", &of, OF_DELETE), HFILE_ERROR);  // read-only
  chmod((root_ + "/data.txt").c_str(), 0644);
  EXPECT_EQ(OpenFile("data.txt", &of, OF_DELETE), 1);
  EXPECT_FALSE(fs::exists(root_ + "/data.txt"));
}

TEST_F(Files, CreateWriteSeekAndTruncate) {
  OFSTRUCT of{};
  HFILE f = OpenFile("new.bin", &of, OF_CREATE | OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "0123456789", 10), 10);
  EXPECT_EQ(_llseek(f, 0, 1), 10);
  // Three back from the end of ten bytes is 7. Going back 20 from there would give -13, which is
  // refused, and the next seek sets an absolute position.
  EXPECT_EQ(_llseek(f, -3, 2), 7);
  EXPECT_EQ(_llseek(f, -20, 1), -1);
  EXPECT_EQ(_llseek(f, 4, 0), 4);
  // A write of zero bytes sets the file's end to the current position, 4. The three bytes added
  // next make the seven that the long read returns.
  EXPECT_EQ(_lwrite(f, "", 0), 0);  // cuts the file here
  EXPECT_EQ(_llseek(f, 0, 2), 4);
  EXPECT_EQ(_hwrite(f, "abc", 3), 3);
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  char buf[16] = {};
  EXPECT_EQ(_hread(f, buf, 100), 7);  // short at the end of the file
  EXPECT_STREQ(buf, "0123abc");
  EXPECT_EQ(_lread(f, buf, 4), 0);
  _lclose(f);

  // _lcreat cuts an existing file; _lopen opens without creating.
  HFILE g = _lcreat("NEW.BIN", 0);
  ASSERT_NE(g, HFILE_ERROR);
  _lclose(g);
  // An empty "new.bin" shows that "NEW.BIN" matched the existing file and cut it; a second file
  // would have left the old seven bytes here.
  EXPECT_EQ(Read("new.bin"), "");
  EXPECT_EQ(_lopen("other.bin", READ_WRITE), HFILE_ERROR);
  HFILE h = _lopen("new.bin", WRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_lwrite(h, "zz", 2), 2);
  _lclose(h);
  EXPECT_EQ(Read("new.bin"), "zz");
}

TEST_F(Files, RenameDeleteAndAttributes) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  Write(".hidden", "");
  fs::create_directories(root_ + "/dir");
  // POSIX rename would silently replace b.txt, so the target has to be checked before the move.
  EXPECT_EQ(RenameFile("A.TXT", "b.txt"), -5);  // never over another file
  EXPECT_EQ(RenameFile("a.txt", "c.txt"), 0);
  EXPECT_EQ(Read("c.txt"), "A");
  EXPECT_EQ(RenameFile("a.txt", "d.txt"), -2);
  EXPECT_EQ(RenameFile("c.txt", "nodir\\d.txt"), -3);

  EXPECT_EQ(GetFileAttributes("c.txt"), FA_ARCHIVE);
  // A leading dot is what marks a file hidden; the mask leaves the other attribute bits unchecked.
  EXPECT_EQ(GetFileAttributes(".hidden") & FA_HIDDEN, FA_HIDDEN);
  EXPECT_EQ(GetFileAttributes("DIR"), FA_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("none"), -1);
  EXPECT_EQ(SetFileAttributes("c.txt", FA_READONLY), 0);
  EXPECT_EQ(GetFileAttributes("c.txt") & FA_READONLY, FA_READONLY);
  EXPECT_EQ(DeleteFile("c.txt"), -5);
  // Clearing the read-only attribute is what lets the delete below succeed.
  EXPECT_EQ(SetFileAttributes("c.txt", 0), 0);
  EXPECT_EQ(GetFileAttributes("c.txt") & FA_READONLY, 0);
  EXPECT_EQ(DeleteFile("c.txt"), 0);
  EXPECT_EQ(DeleteFile("c.txt"), -2);
  EXPECT_EQ(DeleteFile("dir"), -5);
  EXPECT_EQ(SetFileAttributes("none", 0), -2);
}

// The atomic replace takes the place RenameFile refuses, keeps the old
// file's permissions, and refuses folders on either side.
TEST_F(Files, ReplaceTakesTheNameInOneStep) {
  Write("new.qvd", "NEW");
  Write("old.qvd", "OLD");
  fs::create_directories(root_ + "/dir");
  // 0640 is owner read and write plus group read. The mode is checked again after the replace,
  // because the file now under this name is the one written as new.qvd.
  chmod((root_ + "/old.qvd").c_str(), 0640);
  EXPECT_EQ(ReplaceFileAtomically("NEW.QVD", "old.qvd"), 0);
  EXPECT_EQ(Read("old.qvd"), "NEW");
  EXPECT_FALSE(fs::exists(root_ + "/new.qvd"));
  EXPECT_EQ(fs::status(root_ + "/old.qvd").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Write("x.qvd", "X");
  EXPECT_EQ(ReplaceFileAtomically("x.qvd", "fresh.qvd"), 0) << "no old file is needed";
  EXPECT_EQ(Read("fresh.qvd"), "X");
  EXPECT_EQ(ReplaceFileAtomically("gone.qvd", "fresh.qvd"), -2);
  EXPECT_EQ(ReplaceFileAtomically("fresh.qvd", "dir"), -5);
  EXPECT_EQ(ReplaceFileAtomically("dir", "fresh.qvd"), -5);
  EXPECT_EQ(ReplaceFileAtomically("fresh.qvd", "nodir\\a.qvd"), -3);
  // The refused replaces above must leave both their source and their target untouched.
  EXPECT_EQ(Read("fresh.qvd"), "X");
}

// A held file is kept by every deleter that respects holds, also when the
// holder is another process, until the holder lets go or dies.
TEST_F(Files, HeldFilesAreKeptUntilTheirHolderEnds) {
  Write("QV000001.$$$", "partial");
  int hold = HoldFileInUse("qv000001.$$$");
  ASSERT_GE(hold, 0);
  EXPECT_EQ(DeleteFileUnlessHeld("QV000001.$$$"), -32);
  ReleaseFileHold(hold);
  EXPECT_EQ(DeleteFileUnlessHeld("QV000001.$$$"), 0);
  EXPECT_EQ(DeleteFileUnlessHeld("QV000001.$$$"), -2);
  // A hold needs an existing file and does not create one.
  EXPECT_EQ(HoldFileInUse("QV000001.$$$"), -1) << "nothing to hold";

  Write("QV000002.$$$", "partial");
  // The child reports through this pipe once it has tried to take the hold. The parent's blocking
  // read keeps it from testing the delete too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char held = HoldFileInUse("QV000002.$$$") >= 0 ? 1 : 0;
    // The child leaves through _exit so that it never returns into the test runner it was forked
    // from.
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(DeleteFileUnlessHeld("QV000002.$$$"), -32) << "held by a running process";
  // SIGKILL can't be caught, so the child runs no release code; the hold must end with the process
  // itself. Waiting for the child first makes sure it is gone before the delete is tried.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(DeleteFileUnlessHeld("QV000002.$$$"), 0) << "the hold died with its holder";
  close(ready[0]);
  close(ready[1]);
}

TEST_F(Files, TempFileNamesAreUniqueAndCreated) {
  setenv("TMPDIR", root_.c_str(), 1);
  char a[144], b[144];
  EXPECT_EQ(GetTempDrive(0), 'C');
  // Only three letters of the prefix are used, so "QRVX" also gives "~QRV". Number 0 asks for a
  // free name and creates the file, which reserves it.
  UINT ua = GetTempFileName(GetTempDrive(0), "QRVX", 0, a);
  UINT ub = GetTempFileName(0, "QRV", 0, b);
  EXPECT_NE(ua, 0);
  EXPECT_NE(ub, 0);
  EXPECT_STRNE(a, b);
  EXPECT_EQ(std::string(a).rfind(Dos("~QRV"), 0), 0u) << a;
  EXPECT_EQ(std::string(a).substr(std::strlen(a) - 4), ".TMP");
  EXPECT_NE(GetFileAttributes(a), -1);  // created
  EXPECT_NE(GetFileAttributes(b), -1);
  // A nonzero number is used as given, in four hex digits, and no file is created; the caller has
  // to deal with a name already taken.
  EXPECT_EQ(GetTempFileName(0, "QRV", 0x1A2B, a), 0x1A2B);
  EXPECT_EQ(std::string(a), Dos("~QRV1A2B.TMP"));
  EXPECT_EQ(GetFileAttributes(a), -1);  // not created with a given number
  // The backslash is dropped from the prefix while the dots stay, so 5 gives "~.._0005.TMP" inside
  // the temp folder.
  EXPECT_EQ(GetTempFileName(0, "..\\", 5, a), 5);  // a prefix never leaves the folder
  EXPECT_EQ(std::string(a), Dos("~.._0005.TMP"));
  unsetenv("TMPDIR");
}

}  // namespace

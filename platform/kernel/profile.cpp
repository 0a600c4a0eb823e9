// Profile strings on files, and the Windows directory they live in.
//
// A file's parsed lines are kept while the file stays as it was when read:
// the same file (device and inode), size, modification and change times.
// Another program's write changes at least the change time, and a write
// through these functions drops the copy at once. A file changed within the
// last few seconds is read on every call, as its times alone cannot tell
// two writes within one tick of the file system's clock apart; its lines are
// parsed again only when its bytes differ from those read before. While a
// ProfileReadHold lasts, the thread reads each file once and answers later
// reads from that copy, without looking at the file again; a write through
// these functions ends that at once. A write builds the whole new text, writes it to a
// temporary file in the same folder, flushes it to disk and renames it over
// the old file, so a failure at any point leaves either the old file or the
// new one, never a mix.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_format.h"
#include "platform/kernel/profile_lines.h"
#include "platform/kernel/profile_testing.h"

namespace win {
namespace {

int g_failBeforeRename = 0;

// The Windows directory as a host path, created when missing unless only
// read from (a missing file reads as empty either way).
std::string WindowsDirectoryHost(bool create = true) {
  std::string dir;
  if (const char* windir = getenv("QUORVEL_WINDIR"); windir && *windir) {
    dir = windir;
  } else if (const char* xdg = getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    dir = std::string(xdg) + "/quorvel";
  } else if (const char* home = getenv("HOME"); home && *home) {
    dir = std::string(home) + "/.config/quorvel";
  } else {
    dir = "/tmp/quorvel";
  }
  std::error_code ignored;
  if (create) std::filesystem::create_directories(dir, ignored);
  // The same absolute folder named again gives the same host path: the
  // last one is kept (a relative one depends on the current directory).
  thread_local std::string lastDir, lastResult;
  if (!dir.empty() && dir[0] == '/' && dir == lastDir) return lastResult;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ignored);
  std::string result = absolute.lexically_normal().string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  if (!dir.empty() && dir[0] == '/') {
    lastDir = dir;
    lastResult = result;
  }
  return result;
}

// The host path of a profile file: a bare name lives in the Windows
// directory.
std::string ProfileHostPath(LPCSTR file, bool forWriting) {
  if (!file || !*file) return {};
  if (std::strpbrk(file, "\\/:") == nullptr) {
    return HostPathIn(WindowsDirectoryHost(forWriting), file);
  }
  return HostPathOf(file);
}

// The same with every name as written (HostPathAsWritten).
std::string ProfileHostPathAsWritten(LPCSTR file) {
  if (!file || !*file) return {};
  if (std::strpbrk(file, "\\/:") != nullptr) return HostPathAsWritten(file);
  // A bare name in a given Windows directory always maps to the same path,
  // and a program reads the same few files over and over: the last few
  // mappings are kept, by the directory and the name.
  struct Mapped {
    std::string dir, file, host;
  };
  thread_local std::vector<Mapped> mapped;
  std::string dir = WindowsDirectoryHost(false);
  for (const Mapped& m : mapped)
    if (m.file == file && m.dir == dir) return m.host;
  std::string host = HostPathAsWrittenIn(dir, file);
  if (mapped.size() >= 4) mapped.erase(mapped.begin());
  mapped.push_back(Mapped{std::move(dir), file, host});
  return host;
}

bool ReadWhole(const std::string& host, std::string* text) {
  text->clear();
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char chunk[8192];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text->append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}


// What identifies one state of a file.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameState(const FileState& a, const FileState& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && SameTime(a.modified, b.modified) &&
         SameTime(a.changed, b.changed);
}

// Seconds for which a file's times may not yet tell one write from the next
// (some file systems keep whole or even two seconds).
constexpr int64_t kSettleSeconds = 3;
int64_t g_clockShift = 0;  // seconds the tests move the clock on by

struct ProfileCache {
  std::mutex mutex;
  struct Entry {
    FileState state;
    bool settled = false;  // the times alone tell whether the file changed
    std::shared_ptr<const std::string> text;
    ProfileLines lines;
  };
  std::map<std::string, Entry> files;
  int parses = 0;
};
ProfileCache& Cache() {
  static auto* cache = new ProfileCache;
  return *cache;
}

// What one thread's read holds keep: each file's lines as first read in
// them, by the name asked for.
struct HeldReads {
  int holds = 0;
  std::map<std::string, ProfileLines> lines;
};
HeldReads& Held() {
  thread_local HeldReads held;
  return held;
}

void DropKeptCopy(const std::string& host) {
  ProfileCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.files.erase(host);
}

// Before and after a write.
void Forget(const std::string& host) {
  // A write may change what any name leads to: the held reads start again.
  Held().lines.clear();
  DropKeptCopy(host);
}

ProfileLines LoadFromFile(const std::string& host, const struct stat* given = nullptr);

// The lines of a file that is not there: none.
ProfileLines MissingFile(const std::string& host) {
  DropKeptCopy(host);
  return std::make_shared<const std::vector<profile::Line>>();
}

// The lines of a profile file by its name. The file is looked for under
// its name as written first: found there, that look-up is the one the
// kept copy is checked by, and the names need no resolving. Not found, and
// no other name matches it ignoring case, it is the path just found
// missing, which needs no second look.
ProfileLines LoadNamedNow(LPCSTR file) {
  const std::string exact = ProfileHostPathAsWritten(file);
  struct stat st {};
  if (!exact.empty() && stat(exact.c_str(), &st) == 0) return LoadFromFile(exact, &st);
  const std::string host = ProfileHostPath(file, false);
  if (!exact.empty() && host == exact) return MissingFile(host);
  return LoadFromFile(host);
}

ProfileLines LoadNamed(LPCSTR file) {
  HeldReads& held = Held();
  if (held.holds == 0 || !file) return LoadNamedNow(file);
  if (auto it = held.lines.find(file); it != held.lines.end()) return it->second;
  ProfileLines lines = LoadNamedNow(file);
  held.lines.emplace(file, lines);
  return lines;
}

// `given`: the file's status as just looked up, when the caller has it.
ProfileLines LoadFromFile(const std::string& host, const struct stat* given) {
  ProfileCache& cache = Cache();
  struct stat st {};
  if (given) st = *given;
  // Nothing there (a path that cannot be looked up cannot be opened either).
  if (host.empty() || (!given && stat(host.c_str(), &st) != 0)) return MissingFile(host);
  if (!S_ISREG(st.st_mode)) {
    DropKeptCopy(host);
    std::string text;
    ReadWhole(host, &text);  // a directory or device reads as whatever it gives
    return std::make_shared<const std::vector<profile::Line>>(profile::Parse(text));
  }
  const FileState state{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  ProfileLines known;
  std::shared_ptr<const std::string> knownText;
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.files.find(host); it != cache.files.end()) {
      if (it->second.settled && SameState(it->second.state, state)) return it->second.lines;
      known = it->second.lines;
      knownText = it->second.text;
    }
  }
  auto text = std::make_shared<std::string>();
  ReadWhole(host, text.get());
  // The same bytes as read before parse to the same lines, whatever the
  // file's times say.
  const bool same = knownText && *knownText == *text;
  ProfileLines lines = same ? known : std::make_shared<const std::vector<profile::Line>>(profile::Parse(*text));
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t newest = std::max<int64_t>(state.modified.tv_sec, state.changed.tv_sec);
  // The text read must be the one the times describe: a write between the
  // stat and the read changes them, and the times are not trusted then.
  struct stat after {};
  const bool settled = now.tv_sec + g_clockShift - newest >= kSettleSeconds + 1 &&
                       stat(host.c_str(), &after) == 0 &&
                       SameState(state, FileState{after.st_dev, after.st_ino, after.st_size, after.st_mtim,
                                                  after.st_ctim}) &&
                       static_cast<off_t>(text->size()) == state.size;
  std::lock_guard lock(cache.mutex);
  if (!same) ++cache.parses;
  cache.files[host] = ProfileCache::Entry{state, settled, std::move(text), lines};
  return lines;
}

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

UINT CopyDirectory(const std::string& dos, LPSTR buffer, UINT size) {
  // The length copied; when the buffer is too small, the size needed.
  if (!buffer || dos.size() + 1 > size) return static_cast<UINT>(dos.size() + 1);
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return static_cast<UINT>(dos.size());
}

}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return CopyDirectory(ProgramPathOf(WindowsDirectoryHost()), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  std::string dir = WindowsDirectoryHost() + "/system";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return CopyDirectory(ProgramPathOf(dir), buffer, size);
}

ProfileLines ReadProfileLines(LPCSTR file) { return LoadNamed(file); }

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size, LPCSTR file) {
  if (!buffer || size <= 0) return 0;
  return ProfileStringFrom(*LoadNamed(file), section, key, defaultValue, buffer, size);
}

int ProfileStringFrom(const std::vector<profile::Line>& lines, LPCSTR section, LPCSTR key,
                      LPCSTR defaultValue, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (!section) return profile::CopyList(profile::ListSections(lines), buffer, size);
  if (!key) return profile::CopyList(profile::ListKeys(lines, section), buffer, size);
  std::optional<std::string> value = profile::FindValue(lines, section, key);
  if (!value) value = profile::TrimRight(defaultValue ? defaultValue : "");
  return profile::CopyValue(*value, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  if (!section || !key) return static_cast<uint16_t>(defaultValue);
  const ProfileLines lines = LoadNamed(file);
  std::optional<std::string> value = profile::FindValue(*lines, section, key);
  if (!value) return static_cast<uint16_t>(defaultValue);
  return static_cast<UINT>(profile::ReadLeadingInt(*value, defaultValue));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section) return (!key && !value) ? TRUE : FALSE;  // all null: a flush, nothing to do
  // A line break would let the text start lines of its own (a new section,
  // other keys): such writes are refused.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return FALSE;
  if (key && std::strchr(key, '=')) return FALSE;
  if (std::strchr(section, ']')) return FALSE;
  std::string host = ProfileHostPath(file, true);
  if (host.empty()) return FALSE;
  // The change goes onto the file as it is now, never onto a held read.
  std::vector<profile::Line> lines = *LoadFromFile(host);
  if (!profile::Apply(lines, section, key, value)) return TRUE;
  std::string text = profile::Serialize(lines);
  // Dropped before and after the write: whatever the write leaves on disk,
  // the next read reads it.
  Forget(host);
  struct ForgetAfter {
    const std::string& host;
    ~ForgetAfter() { Forget(host); }
  } forgetAfter{host};
  return WriteHostFileAtomically(host, text.data(), text.size(), [] {
           if (g_failBeforeRename <= 0) return true;
           --g_failBeforeRename;
           return false;  // as if the program ended here: the temporary file stays
         })
             ? TRUE
             : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, "win.ini");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, "win.ini");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, "win.ini");
}

ProfileReadHold::ProfileReadHold() { ++Held().holds; }

ProfileReadHold::~ProfileReadHold() {
  HeldReads& held = Held();
  if (--held.holds == 0) held.lines.clear();
}

namespace testing {
void FailProfileWritesBeforeRename(int count) { g_failBeforeRename = count < 0 ? 0 : count; }
void ShiftProfileClock(int seconds) { g_clockShift = seconds; }
int ProfileParses() {
  ProfileCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  return cache.parses;
}
}  // namespace testing

}  // namespace win

// Path mapping, the current drive and directory, file attributes, renaming,
// deleting and temporary file names.
#include "platform/kernel/file_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/file_errors.h"
#include "platform/kernel/kernel.h"

namespace win {
namespace {

constexpr int kDriveC = 2;

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string Folded(std::string_view ansi) {
  std::string out(ansi);
  for (char& c : out) c = AnsiUpperChar(c);
  return out;
}

// The entry of `folder` that matches `name` ignoring case, or "".
std::string MatchIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
  std::string wanted = Folded(Utf8ToAnsi(name));
  std::vector<std::string> matches;
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (Folded(Utf8ToAnsi(entry)) == wanted) matches.push_back(entry);
  }
  closedir(dir);
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

std::string CurrentHostDirectory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

int CopyOut(const std::string& text, LPSTR buffer, UINT size) {
  // The length copied; when it does not fit, the size needed (with the
  // terminating zero) and an empty buffer.
  if (text.size() + 1 > size) {
    if (buffer && size > 0) buffer[0] = 0;
    return static_cast<int>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

}  // namespace

namespace {

// The components of `path` (UTF-8, "/" separated) joined onto `resolved`
// as written, "" and "." left out: what Resolve gives when that path exists.
std::string AsWritten(std::string resolved, const std::string& path) {
  for (size_t pos = 0; pos < path.size();) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    if (next > pos && !(next - pos == 1 && path[pos] == '.')) {
      resolved += '/';
      resolved.append(path, pos, next - pos);
    }
    pos = next + 1;
  }
  return resolved.empty() ? "/" : resolved;
}

// Resolves the components of `path` (UTF-8, "/" separated) one by one from
// `resolved`, the host folder they start in ("" for the root).
std::string Resolve(std::string resolved, const std::string& path) {
  // Most paths name an existing file exactly as written. Then one look-up
  // of the whole path answers for every component: the system walks each
  // prefix as written, so each of them exists, and the walk below would
  // keep every component as it is.
  const std::string exact = AsWritten(resolved, path);
  if (Exists(exact)) return exact;
  bool missing = false;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string component = path.substr(pos, next - pos);
    pos = next + 1;
    if (component.empty() || component == ".") continue;
    std::string candidate = resolved + "/" + component;
    // Every name before this one found as written, the last name is the
    // whole path just found missing: no second look.
    if (!missing && component != ".." && (candidate == exact || !Exists(candidate))) {
      std::string match = MatchIgnoringCase(resolved, component);
      if (match.empty()) {
        missing = true;
      } else {
        candidate = resolved + "/" + match;
      }
    }
    resolved = candidate;
  }
  return resolved.empty() ? "/" : resolved;
}

std::string WithHostSeparators(LPCSTR programPath) {
  std::string path = AnsiToUtf8(programPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

namespace {

using Resolver = std::string (*)(std::string, const std::string&);

// A program path mapped from the folder it starts in (the root, or the
// current directory for a relative path).
std::string FromProgramPath(LPCSTR programPath, Resolver how) {
  if (!programPath || !*programPath) return {};
  std::string path = WithHostSeparators(programPath);
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.erase(0, 2);
    if (path.empty()) path = ".";
  }
  if (path[0] == '/') return how("", path);
  std::string cwd = CurrentHostDirectory();
  return how(cwd == "/" ? "" : cwd, path);
}

std::string FromHostFolder(const std::string& hostFolder, LPCSTR relativePath, Resolver how) {
  if (!relativePath || !*relativePath) return {};
  std::string base = hostFolder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return how(base, WithHostSeparators(relativePath));
}

}  // namespace

std::string HostPathOf(LPCSTR programPath) { return FromProgramPath(programPath, Resolve); }

std::string HostPathIn(const std::string& hostFolder, LPCSTR relativePath) {
  return FromHostFolder(hostFolder, relativePath, Resolve);
}

std::string HostPathAsWritten(LPCSTR programPath) { return FromProgramPath(programPath, AsWritten); }

std::string HostPathAsWrittenIn(const std::string& hostFolder, LPCSTR relativePath) {
  return FromHostFolder(hostFolder, relativePath, AsWritten);
}

std::string ProgramPathOf(const std::string& hostPath) {
  std::string out = "C:" + Utf8ToAnsi(hostPath);
  std::replace(out.begin(), out.end(), '/', '\\');
  if (out == "C:") out = "C:\\";
  return out;
}

int ToHostPath(LPCSTR path, LPSTR buffer, UINT size) {
  std::string host = HostPathOf(path);
  if (host.empty() || !buffer || host.size() + 1 > size) return 0;
  std::memcpy(buffer, host.c_str(), host.size() + 1);
  return static_cast<int>(host.size());
}

int GetCurrentDrive() { return kDriveC; }

int SetCurrentDrive(int drive) {
  // One drive: C: (every drive letter in a path names the same root).
  return drive == kDriveC ? 0 : -1;
}

int GetCurrentDirectory(LPSTR buffer, UINT size) {
  return CopyOut(ProgramPathOf(CurrentHostDirectory()), buffer, size);
}

int SetCurrentDirectory(LPCSTR path) {
  std::string host = HostPathOf(path);
  if (host.empty()) return -kDosPathNotFound;
  if (chdir(host.c_str()) != 0) {
    int code = DosErrorOf(errno, host);
    return -(code == kDosFileNotFound ? kDosPathNotFound : code);
  }
  return 0;
}

int GetFileAttributes(LPCSTR path) {
  std::string host = HostPathOf(path);
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) return -1;
  int attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= FA_DIRECTORY;
  } else if (S_ISREG(st.st_mode)) {
    attributes |= FA_ARCHIVE;
  } else {
    attributes |= FA_SYSTEM;  // devices, pipes, sockets
  }
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FA_READONLY;
  std::string name = host.substr(host.find_last_of('/') + 1);
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FA_HIDDEN;
  return attributes;
}

int SetFileAttributes(LPCSTR path, int attributes) {
  // Only read-only has a host form: the write bits. Hidden and system are
  // a matter of the name or the kind of file and cannot be set.
  std::string host = HostPathOf(path);
  struct stat st;
  if (host.empty() || stat(host.c_str(), &st) != 0) return -kDosFileNotFound;
  mode_t mode = st.st_mode & 07777;
  if (attributes & FA_READONLY) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    mode_t mask = umask(0);
    umask(mask);
    // Write where there is read, as the file would have been created.
    mode |= ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 1) & ~mask;
    mode |= S_IWUSR;
  }
  if (chmod(host.c_str(), mode) != 0) return -DosErrorOf(errno, host);
  return 0;
}

std::vector<std::string> FileNamesIn(LPCSTR programFolder) {
  std::string host = programFolder && *programFolder ? HostPathOf(programFolder)
                                                     : CurrentHostDirectory();
  std::vector<std::string> names;
  DIR* dir = opendir(host.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    names.push_back(Utf8ToAnsi(entry));
  }
  closedir(dir);
  return names;
}

void SyncFolderOf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int RenameFile(LPCSTR from, LPCSTR to) {
  std::string source = HostPathOf(from);
  std::string target = HostPathOf(to);
  if (source.empty()) return -kDosFileNotFound;
  if (target.empty()) return -kDosPathNotFound;
  if (!Exists(source)) return -DosErrorOf(ENOENT, source);
  // DOS never renames over an existing file (ReplaceFileAtomically does).
  // The new name is made durable at once, as DOS writes the directory
  // entry through.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    SyncFolderOf(target);
    return 0;
  }
  if (errno == EINVAL || errno == ENOSYS) {  // a file system without the flag
    if (Exists(target)) return -kDosAccessDenied;
    if (rename(source.c_str(), target.c_str()) == 0) {
      SyncFolderOf(target);
      return 0;
    }
  }
  if (errno == EEXIST) return -kDosAccessDenied;
  if (errno == ENOENT) return -kDosPathNotFound;  // the source exists
  return -DosErrorOf(errno, target);
}

bool ReplaceHostFile(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

bool WriteHostFileAtomically(const std::string& host, const void* data, size_t size,
                             bool (*beforeReplace)()) {
  std::string target = host;
  char real[PATH_MAX];
  if (realpath(host.c_str(), real)) target = real;

  struct stat old;
  bool exists = stat(target.c_str(), &old) == 0;
  if (exists && access(target.c_str(), W_OK) != 0) return false;  // read-only stays so

  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "/." + name + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  const auto* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (ok && done < size) {
    ssize_t put = write(fd, bytes + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ok = false;
    else done += static_cast<size_t>(put);
  }
  if (ok) {
    mode_t mode;
    if (exists) {
      mode = old.st_mode & 07777;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    ok = fchmod(fd, mode) == 0 && fsync(fd) == 0;
  }
  if (close(fd) != 0) ok = false;
  if (ok && beforeReplace && !beforeReplace()) return false;
  if (!ok || !ReplaceHostFile(temp, target)) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

int ReplaceFileAtomically(LPCSTR from, LPCSTR to) {
  std::string source = HostPathOf(from);
  std::string target = HostPathOf(to);
  if (source.empty()) return -kDosFileNotFound;
  if (target.empty()) return -kDosPathNotFound;
  struct stat st;
  if (lstat(source.c_str(), &st) != 0) return -DosErrorOf(errno, source);
  if (S_ISDIR(st.st_mode)) return -kDosAccessDenied;
  struct stat old;
  if (stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return -kDosAccessDenied;
    // Whoever could read or write the old file can do so with the new one.
    chmod(source.c_str(), old.st_mode & 07777);
  }
  if (ReplaceHostFile(source, target)) return 0;
  if (errno == ENOENT) return -kDosPathNotFound;  // the source exists
  if (errno == EXDEV) return -kDosNotSameDevice;
  return -DosErrorOf(errno, target);
}

int HoldFileInUse(LPCSTR path) {
  std::string host = HostPathOf(path);
  if (host.empty()) return -1;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  // A deleter holds the lock exclusively while it unlinks; once the shared
  // lock is ours, the name must still lead to the file locked, or a
  // deleter took it in between.
  struct stat held, named;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 || fstat(fd, &held) != 0 ||
      lstat(host.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    close(fd);
    return -1;
  }
  return fd;
}

void ReleaseFileHold(int hold) {
  if (hold >= 0) close(hold);
}

int DeleteFileUnlessHeld(LPCSTR path) {
  std::string host = HostPathOf(path);
  if (host.empty()) return -kDosFileNotFound;
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -DosErrorOf(errno, host);
  // The lock dies with its holder, so a file left by a killed process is
  // free here while one being written by a running process is not.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -kDosSharingViolation;
  }
  int result = DeleteFile(path);
  close(fd);
  return result;
}

int DeleteFile(LPCSTR path) {
  std::string host = HostPathOf(path);
  struct stat st;
  if (host.empty() || lstat(host.c_str(), &st) != 0) {
    return -DosErrorOf(ENOENT, host.empty() ? "/" : host);
  }
  // DOS refuses to delete a directory or a read-only file.
  if (S_ISDIR(st.st_mode)) return -kDosAccessDenied;
  if (!S_ISLNK(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return -kDosAccessDenied;
  }
  if (unlink(host.c_str()) != 0) return -DosErrorOf(errno, host);
  return 0;
}

BYTE GetTempDrive(char) { return 'C'; }

UINT GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  if (error || folder.empty()) folder = "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  std::string head = "~";
  for (int i = 0; prefix && prefix[i] && i < 3; ++i) {
    // The name stays one name in the temporary folder, whatever the prefix.
    char c = prefix[i];
    bool separator = c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    head += separator ? '_' : c;
  }
  auto nameOf = [&](UINT n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(n));
    return folder + "/" + AnsiToUtf8(head) + digits + ".TMP";
  };

  UINT chosen = unique;
  if (unique == 0) {
    // Try numbers from the clock on until a name is free, and create that
    // file so nobody else takes it.
    UINT start = static_cast<UINT>(GetTickCount() & 0xFFFF);
    chosen = 0;
    for (uint32_t i = 0; i < 0x10000; ++i) {
      auto n = static_cast<UINT>((start + i) & 0xFFFF);
      if (n == 0) continue;
      int fd = open(nameOf(n).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
      if (fd >= 0) {
        close(fd);
        chosen = n;
        break;
      }
      if (errno != EEXIST) break;
    }
    if (chosen == 0) {
      if (tempFileName) tempFileName[0] = 0;
      return 0;
    }
  }
  std::string dos = ProgramPathOf(nameOf(chosen));
  if (tempFileName) {
    // Callers give a buffer of 144 bytes, as Windows asks.
    size_t n = std::min<size_t>(dos.size(), 143);
    std::memcpy(tempFileName, dos.data(), n);
    tempFileName[n] = 0;
  }
  return chosen;
}

}  // namespace win

// OpenFile and the _l file calls on POSIX file descriptors.
//
// An HFILE is the descriptor itself, as a DOS handle is a small number, but
// only descriptors these calls opened are accepted: a stray handle value
// never reaches the process's other files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/kernel/file_errors.h"
#include "platform/kernel/file_handles.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"

namespace win {
namespace {

struct FileTable {
  std::mutex mutex;
  std::set<int> open;
  // Handles that changed their file (written, cut or created), which their
  // close must commit to the disk; a file only read closes at once.
  std::set<int> changed;
};

FileTable& Files() {
  static FileTable* table = new FileTable;
  return *table;
}

void NoteChanged(int fd) {
  FileTable& t = Files();
  std::lock_guard<std::mutex> guard(t.mutex);
  if (t.open.count(fd)) t.changed.insert(fd);
}

bool IsOurs(HFILE file) {
  FileTable& t = Files();
  std::lock_guard<std::mutex> guard(t.mutex);
  return file >= 0 && t.open.count(file) != 0;
}

// Opens a host path; the HFILE or -errno.
int OpenHost(const std::string& host, int flags, mode_t mode = 0666) {
  int fd = open(host.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return -errno;
  // A folder opens for reading only (asked to write, the system refuses it
  // with EISDIR itself), so only a handle opened to read needs the look.
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    return -EISDIR;
  }
  if (fd > 0x7FFF) {
    close(fd);
    return -EMFILE;
  }
  FileTable& t = Files();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.open.insert(fd);
  if (flags & (O_CREAT | O_TRUNC)) t.changed.insert(fd);
  return fd;
}

int AccessFlags(UINT mode) {
  switch (mode & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

void FillInfo(OFSTRUCT* info, const std::string& host, int dosError) {
  if (!info) return;
  info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
  info->fFixedDisk = 1;
  info->nErrCode = static_cast<UINT>(dosError);
  std::string dos = host.empty() ? std::string() : ProgramPathOf(host);
  size_t n = std::min<size_t>(dos.size(), OFS_MAXPATHNAME - 1);
  std::memcpy(info->szPathName, dos.data(), n);
  info->szPathName[n] = 0;
}

int64_t ReadAll(int fd, BYTE* buffer, int64_t bytes) {
  int64_t done = 0;
  while (done < bytes) {
    ssize_t got = read(fd, buffer + done, static_cast<size_t>(bytes - done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t WriteAll(int fd, const BYTE* buffer, int64_t bytes) {
  NoteChanged(fd);
  if (bytes == 0) {
    // A write of nothing cuts the file at the current position, as DOS does.
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0) return -1;
    return 0;
  }
  int64_t done = 0;
  while (done < bytes) {
    ssize_t put = write(fd, buffer + done, static_cast<size_t>(bytes - done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return done == 0 ? -1 : done;
    }
    done += put;
  }
  return done;
}

}  // namespace

int DosErrorOf(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT: {
      std::string folder = hostPath.substr(0, hostPath.find_last_of('/'));
      struct stat st;
      if (folder.empty()) return kDosFileNotFound;
      return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kDosFileNotFound
                                                                   : kDosPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY: return kDosAccessDenied;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EBADF: return kDosInvalidHandle;
    case EXDEV: return kDosNotSameDevice;
    case EEXIST: return kDosFileExists;
    default: return kDosGeneralFailure;
  }
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
  LPCSTR name = (style & OF_REOPEN) && info ? info->szPathName : path;
  std::string host = HostPathOf(name);
  if (host.empty()) {
    FillInfo(info, host, kDosFileNotFound);
    return HFILE_ERROR;
  }
  if (style & OF_PARSE) {
    FillInfo(info, host, 0);
    return 0;
  }
  if (style & OF_DELETE) {
    int result = DeleteFile(name);
    FillInfo(info, host, result < 0 ? -result : 0);
    return result < 0 ? HFILE_ERROR : 1;
  }
  int fd;
  if (style & OF_CREATE) {
    // Created or cut to nothing; a plain OF_CREATE opens for both ways.
    int access = (style & 3) == OF_WRITE ? O_WRONLY : O_RDWR;
    fd = OpenHost(host, access | O_CREAT | O_TRUNC);
  } else {
    fd = OpenHost(host, (style & OF_EXIST) ? O_RDONLY : AccessFlags(style));
  }
  if (fd < 0) {
    FillInfo(info, host, DosErrorOf(-fd, host));
    return HFILE_ERROR;
  }
  FillInfo(info, host, 0);
  if (style & OF_EXIST) {
    // Only asked whether it is there: the handle is closed again, its value
    // still tells success.
    _lclose(static_cast<HFILE>(fd));
  }
  return static_cast<HFILE>(fd);
}

HFILE _lopen(LPCSTR path, int mode) {
  const int flags = AccessFlags(static_cast<UINT>(mode));  // share bits accepted
  // A file opened under its path as written is the one the names resolve
  // to; only when nothing opens there are the names matched.
  std::string host = HostPathAsWritten(path);
  if (host.empty()) return HFILE_ERROR;
  int fd = OpenHost(host, flags);
  if (fd < 0) {
    host = HostPathOf(path);
    fd = OpenHost(host, flags);
  }
  return fd < 0 ? HFILE_ERROR : static_cast<HFILE>(fd);
}

HFILE _lcreat(LPCSTR path, int attributes) {
  std::string host = HostPathOf(path);
  if (host.empty()) return HFILE_ERROR;
  // Read-only applies to the file, not to this handle, which can write.
  mode_t mode = (attributes & FA_READONLY) ? 0444 : 0666;
  int fd = OpenHost(host, O_RDWR | O_CREAT | O_TRUNC, mode);
  return fd < 0 ? HFILE_ERROR : static_cast<HFILE>(fd);
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  if (!IsOurs(file)) return HFILE_ERROR_UINT;
  int64_t got = ReadAll(file, static_cast<BYTE*>(buffer), bytes);
  return got < 0 ? HFILE_ERROR_UINT : static_cast<UINT>(got);
}

LONG _hread(HFILE file, void* buffer, LONG bytes) {
  if (!IsOurs(file) || bytes < 0) return -1;
  int64_t got = ReadAll(file, static_cast<BYTE*>(buffer), bytes);
  return static_cast<LONG>(got);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  if (!IsOurs(file)) return HFILE_ERROR_UINT;
  int64_t put = WriteAll(file, static_cast<const BYTE*>(buffer), bytes);
  return put < 0 ? HFILE_ERROR_UINT : static_cast<UINT>(put);
}

LONG _hwrite(HFILE file, const void* buffer, LONG bytes) {
  if (!IsOurs(file) || bytes < 0) return -1;
  int64_t put = WriteAll(file, static_cast<const BYTE*>(buffer), bytes);
  return static_cast<LONG>(put);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  if (!IsOurs(file)) return -1;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : origin == 0 ? SEEK_SET : -1;
  if (whence < 0) return -1;
  off_t at = lseek(file, offset, whence);
  if (at < 0 || at > 0x7FFFFFFF) return -1;
  return static_cast<LONG>(at);
}

LONG HandleFileLength(HFILE file) {
  if (!IsOurs(file)) return -1;
  struct stat st;
  if (fstat(file, &st) == 0 && S_ISREG(st.st_mode))
    return st.st_size > 0x7FFFFFFF ? -1 : static_cast<LONG>(st.st_size);
  // A device or a pipe tells no length in its status: its length is where
  // a seek to the end lands, and the position is put back after.
  const off_t at = lseek(file, 0, SEEK_CUR);
  if (at < 0 || at > 0x7FFFFFFF) return -1;
  const off_t end = lseek(file, 0, SEEK_END);
  const off_t back = lseek(file, at, SEEK_SET);
  if (end < 0 || back < 0 || end > 0x7FFFFFFF) return -1;
  return static_cast<LONG>(end);
}

HFILE _lclose(HFILE file) {
  bool changed = false;
  {
    FileTable& t = Files();
    std::lock_guard<std::mutex> guard(t.mutex);
    if (file < 0 || t.open.erase(file) == 0) return HFILE_ERROR;
    changed = t.changed.erase(file) != 0;
  }
  // A file written through the handle is on the disk once it is closed, as
  // DOS commits its buffers on close: a save that renames the new file
  // into place must never find it empty after a crash. A file that was only
  // read (a diagram opened read-write to be loaded) needs no commit.
  bool synced = !changed || fsync(file) == 0 || errno == EINVAL;
  return close(file) == 0 && synced ? 0 : HFILE_ERROR;
}

}  // namespace win

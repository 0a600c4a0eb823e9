#include "platform/kernel/file_sync.h"

#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel.h"

namespace win {

int SyncFile(HFILE file) {
  // The seek refuses a handle the file calls did not open, so a stray value
  // never commits another of the process's files.
  if (_llseek(file, 0, 1) < 0) return HFILE_ERROR;
  while (fdatasync(file) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot commit (a pipe, some special files) has
    // nothing to commit.
    return errno == EINVAL || errno == EROFS ? 0 : HFILE_ERROR;
  }
  return 0;
}

}  // namespace win

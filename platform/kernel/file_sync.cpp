#include "platform/kernel/file_sync.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"

namespace win {
namespace {

// Commits a checked handle's data.
int CommitData(HFILE file) {
  while (fdatasync(file) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot commit (a pipe, some special files) has
    // nothing to commit.
    return errno == EINVAL || errno == EROFS ? 0 : HFILE_ERROR;
  }
  return 0;
}

// The seek refuses a handle the file calls did not open, so a stray value
// never commits another of the process's files.
bool IsOpenHandle(HFILE file) { return _llseek(file, 0, 1) >= 0; }

}  // namespace

int SyncFile(HFILE file) {
  if (!IsOpenHandle(file)) return HFILE_ERROR;
  return CommitData(file);
}

int SyncFiles(const HFILE* files, int count) {
  for (int i = 0; i < count; ++i) {
    if (!IsOpenHandle(files[i])) return HFILE_ERROR;
  }
  std::atomic<bool> failed{false};
  auto commit = [&failed](HFILE f) {
    if (CommitData(f) != 0) failed = true;
  };
  std::vector<std::thread> others;
  int i = 1;
  try {
    for (; i < count; ++i) others.emplace_back(commit, files[i]);
  } catch (const std::system_error&) {
    // No thread to spare: the rest one after another.
    for (; i < count; ++i) commit(files[i]);
  }
  if (count > 0) commit(files[0]);
  for (std::thread& t : others) t.join();
  return failed ? HFILE_ERROR : 0;
}

}  // namespace win

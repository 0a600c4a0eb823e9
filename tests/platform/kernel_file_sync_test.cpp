#include "platform/kernel/file_sync.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/kernel.h"

namespace win {
namespace {

TEST(KernelFileSync, CommitsAnOpenFileAndRefusesStrayHandles) {
  std::string path = std::string(std::getenv("QUORVEL_WINDIR")) + "/synced.bin";
  HFILE f = _lcreat(path.c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_EQ(_lwrite(f, "abc", 3), 3u);
  EXPECT_EQ(SyncFile(f), 0);
  // The file stays open and in place after the commit.
  EXPECT_EQ(_llseek(f, 0, 1), 3);
  EXPECT_EQ(_lclose(f), 0);
  // A closed handle, or one these calls never opened, is refused.
  EXPECT_EQ(SyncFile(f), HFILE_ERROR);
  EXPECT_EQ(SyncFile(0), HFILE_ERROR);
  EXPECT_EQ(SyncFile(-1), HFILE_ERROR);
}

}  // namespace
}  // namespace win

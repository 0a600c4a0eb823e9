/*
 * Checks that GetVersion's low word holds major 3 below minor 10.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kernel.h"

TEST(KernelSystem, VersionReadsAsWindows310) {
  win::DWORD v = win::GetVersion();
  EXPECT_EQ(win::LOBYTE(win::LOWORD(v)), 3);
  EXPECT_EQ(win::HIBYTE(win::LOWORD(v)), 10);
}

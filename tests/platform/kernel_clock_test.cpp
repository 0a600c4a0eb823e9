/*
 * Checks a clock that runs on real time or is stepped by hand, where ticks and local time move
 * together. Stepped tests set both start values, advance, then compare; teardown returns to real
 * time.
 */
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"

using namespace win;

namespace {

class Clock : public ::testing::Test {
 protected:
  void TearDown() override {
    // The clock and its hook outlive a test: left stepped, the clock would fail the first check of
    // RealClockRuns.
    SetClockAdvancedHook(nullptr);
    UseRealClock();
  }
};

TEST_F(Clock, SteppedClockMovesOnlyWhenAdvanced) {
  UseSteppedClock(1000, LocalTime{2024, 2, 28, 23, 59, 58, 0});
  EXPECT_TRUE(IsClockStepped());
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetCurrentTime(), 1000u);
  LocalTime t = GetLocalTime();
  EXPECT_EQ(t.dayOfWeek, 3);  // a Wednesday
  AdvanceClock(1500);
  EXPECT_EQ(GetTickCount(), 2500u);
  EXPECT_EQ(GetLocalTime().second, 59);
  // The clock stands at 23:59:59.500 here, so the next 1000 ms after this day cross midnight into
  // March.
  WaitTicks(86400 * 1000);  // a day, at once
  t = GetLocalTime();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);  // leap day
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.dayOfWeek, 4);
  AdvanceClock(1000);
  t = GetLocalTime();
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
}

TEST_F(Clock, TickCountWrapsAndHookSeesEachAdvance) {
  static DWORD seen = 0;
  UseSteppedClock(0xFFFFFF00u, LocalTime{1999, 12, 31, 23, 59, 59, 0});
  SetClockAdvancedHook([](DWORD now) { seen = now; });
  // 0x100 ticks reach the wrap and 0x400 remain; the same 1280 ms carry local time into 2000.
  AdvanceClock(0x500);
  EXPECT_EQ(GetTickCount(), 0x400u);
  EXPECT_EQ(seen, 0x400u);
  LocalTime t = GetLocalTime();
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.dayOfWeek, 6);  // a Saturday
}

TEST_F(Clock, RealClockRuns) {
  EXPECT_FALSE(IsClockStepped());
  DWORD before = GetTickCount();
  WaitTicks(5);
  EXPECT_NE(GetTickCount(), before);
  AdvanceClock(100000);  // no effect on the real clock
  LocalTime t = GetLocalTime();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
}

}  // namespace

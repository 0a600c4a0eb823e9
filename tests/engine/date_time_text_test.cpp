// Date and time texts on the stepped platform clock, against golden
// strings.
#include "engine/date_time_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/kernel.h"

namespace engine {
namespace {

// Fixes the clock and the date order setting, so that the texts can be compared as literals. Both
// are shared by the whole process, hence the cleanup after each test.
class DateTimeTextTest : public ::testing::Test {
 protected:
  // Tuesday 5 March 1996 at the given time of day.
  static void At(int hour, int minute, int second) {
    win::UseSteppedClock(1000, win::LocalTime{1996, 3, 5, hour, minute, second, 0});
  }
  void TearDown() override {
    // Writing a null value removes the entry, so the next test starts with the setting absent.
    win::WriteProfileString("intl", "iDate", nullptr);
    win::UseRealClock();
  }
};

TEST_F(DateTimeTextTest, TodayInEachStyleAndEachDateOrder) {
  At(9, 30, 0);
  struct Case {
    const char* iDate;  // null: the setting absent
    int16_t style;
    const char* text;
  };
  // Absent or unknown values such as 7 give month, day, year; 1 puts the day first and 2 the year.
  const Case cases[] = {
      {nullptr, 0, "03/05/96"}, {"1", 0, "05/03/96"}, {"2", 0, "96/03/05"}, {"7", 0, "03/05/96"},
      {nullptr, 1, "Tuesday, March 5, 1996"},       {nullptr, 2, "Tue, Mar 5, 1996"},
      {nullptr, 3, "5 Mar, 96"},                    {nullptr, 4, "unchanged"},
  };
  for (const Case& c : cases) {
    win::WriteProfileString("intl", "iDate", c.iDate);
    // Refilled for each case: style 4 must leave the buffer untouched, which only shows if it held
    // known text.
    char buffer[kDateTimeTextSize] = "unchanged";
    FormatTodayDate(c.style, buffer);
    EXPECT_STREQ(buffer, c.text) << "style " << c.style << " iDate " << (c.iDate ? c.iDate : "-");
  }
  char buffer[kDateTimeTextSize];
  // The arguments are day, month, year. The last case above left iDate absent, so the month comes
  // first.
  FormatNumericDate(buffer, 1, 12, 2003);
  EXPECT_STREQ(buffer, "12/01/03");
}

TEST_F(DateTimeTextTest, HoursTakeTheHalfOfTheDay) {
  struct Case {
    int hour, minute, second;
    int16_t withSeconds;
    const char* text;
  };
  // Hour 0 stays 00 and 12 stays 12; from 13 on, 12 is subtracted, so 23 becomes 11 PM.
  for (const Case& c : {Case{0, 5, 0, 0, "00:05 AM"}, Case{12, 5, 0, 0, "12:05 PM"},
                        Case{13, 5, 0, 0, "01:05 PM"}, Case{11, 59, 7, 1, "11:59:07 AM"},
                        Case{23, 0, 59, 1, "11:00:59 PM"}}) {
    char buffer[kDateTimeTextSize];
    FormatTime(buffer, c.hour, c.minute, c.second, c.withSeconds);
    EXPECT_STREQ(buffer, c.text);
    // The same time set on the clock must give the same text through the clock-reading function.
    At(c.hour, c.minute, c.second);
    FormatClockTime(c.withSeconds, buffer);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(DateTimeTextTest, TheTimeStampCountsCalendarSecondsFrom1970) {
  At(0, 0, 0);
  uint32_t macintosh = 0;
  // 9560 days from 1 January 1970 to 5 March 1996.
  EXPECT_EQ(CurrentTimeStamp(&macintosh), 9560u * 86400u);
  EXPECT_EQ(macintosh, 9560u * 86400u + 2082758400u);
  // The step is in milliseconds: 61000 adds 61 seconds. The null argument below asks for the
  // return value alone.
  win::AdvanceClock(61000);
  EXPECT_EQ(CurrentTimeStamp(nullptr), 9560u * 86400u + 61u);
  // The sum wraps in 32 bits.
  win::UseSteppedClock(1000, win::LocalTime{2030, 1, 1, 0, 0, 0, 0});
  EXPECT_EQ(CurrentTimeStamp(&macintosh), 1893456000u);
  EXPECT_EQ(macintosh, static_cast<uint32_t>(1893456000ull + 2082758400ull));
}

}  // namespace
}  // namespace engine

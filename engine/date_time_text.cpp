/*
 * Turns the local clock into time stamps and into date and time texts. FormatTodayDate and
 * FormatClockTime read the clock once per call and pass the fields on or print them directly,
 * while FormatNumericDate and FormatTime work on values the caller gives. Each text is cut to
 * kDateTimeTextSize, so a caller's buffer must have that room.
 */
#include "engine/date_time_text.h"

#include <cstdio>

#include "platform/kernel/kernel.h"

namespace engine {

namespace {

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Days from 1 January 1970 to a date of the Gregorian calendar.
int64_t DaysSince1970(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before. 1 March 1970 gives era 4, year of era 370 and day of year 0, hence 584388 +
  // 135139 - 719468 = 59 days.
  year -= month <= 2 ? 1 : 0;
  // Division rounds toward zero, so negative years are lowered first to get the era below.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

uint32_t CurrentTimeStamp(uint32_t* out) {
  const win::LocalTime t = win::GetLocalTime();
  const int64_t seconds = DaysSince1970(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  // Keeps the low 32 bits only; larger second counts wrap.
  const auto stamp = static_cast<uint32_t>(seconds);
  if (out) *out = stamp + kMacintoshEpochOffset;
  return stamp;
}

void FormatNumericDate(char* buffer, int day, int month, int year) {
  const int order = static_cast<int>(win::GetProfileInt("intl", "iDate", 0));
  // The remainder keeps the sign of the year, so 100 is added to stay within 0 to 99: 1996 gives
  // 96, and -4 gives 96 too.
  const int y = ((year % 100) + 100) % 100;
  if (order == 1)
    std::snprintf(buffer, kDateTimeTextSize, "%02d/%02d/%02d", day, month, y);
  else if (order == 2)
    std::snprintf(buffer, kDateTimeTextSize, "%02d/%02d/%02d", y, month, day);
  else
    std::snprintf(buffer, kDateTimeTextSize, "%02d/%02d/%02d", month, day, y);
}

void FormatTodayDate(int16_t style, char* buffer) {
  const win::LocalTime t = win::GetLocalTime();
  const char* dayName = kDayNames[((t.dayOfWeek % 7) + 7) % 7];
  // Keeps the index within the table: month 1 gives 0, and a month of 0 gives 11 instead of -1.
  const char* monthName = kMonthNames[((t.month - 1) % 12 + 12) % 12];
  switch (style) {
    case 0:
      FormatNumericDate(buffer, t.day, t.month, t.year);
      break;
    case 1:
      std::snprintf(buffer, kDateTimeTextSize, "%s, %s %u, %u", dayName, monthName, static_cast<unsigned>(t.day),
                    static_cast<unsigned>(t.year));
      break;
    case 2: {
      char names[16];
      std::snprintf(names, sizeof names, "%.3s, %.3s", dayName, monthName);
      std::snprintf(buffer, kDateTimeTextSize, "%s %d, %d", names, t.day, t.year);
      break;
    }
    case 3:
      std::snprintf(buffer, kDateTimeTextSize, "%d %.3s, %d", t.day, monthName, t.year % 100);
      break;
    default:
      break;
  }
}

void FormatTime(char* buffer, int hour, int minute, int second, int16_t withSeconds) {
  const char* half = hour >= 12 ? "PM" : "AM";
  // Hour 13 shows as 01 and hour 12 stays 12, both with PM.
  const int shown = hour > 12 ? hour - 12 : hour;
  if (withSeconds)
    std::snprintf(buffer, kDateTimeTextSize, "%02d:%02d:%02d %s", shown, minute, second, half);
  else
    std::snprintf(buffer, kDateTimeTextSize, "%02d:%02d %s", shown, minute, half);
}

void FormatClockTime(int16_t withSeconds, char* buffer) {
  const win::LocalTime t = win::GetLocalTime();
  FormatTime(buffer, t.hour, t.minute, t.second, withSeconds);
}

}  // namespace engine

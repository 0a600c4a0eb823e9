// The texts of the date and time text variables and the time stamps of
// pages, from the platform clock (GetLocalTime): calendar seconds, without a
// time zone.
#pragma once

#include <cstdint>

namespace engine {

// Seconds between 1 January 1904, the epoch of files written on the
// Macintosh, and 1 January 1970.
constexpr uint32_t kMacintoshEpochOffset = 2082758400u;

// The room every buffer below must have.
constexpr int kDateTimeTextSize = 64;

// The clock's seconds since 1 January 1970; `out` (when given) receives
// them plus kMacintoshEpochOffset, the sum taken in 32 bits.
uint32_t CurrentTimeStamp(uint32_t* out);

// "%02d/%02d/%02d" of day, month and year modulo 100 in the order of the
// setting iDate of section "intl" of the Windows settings (read each
// call): 1 day/month/year, 2 year/month/day, any other month/day/year.
void FormatNumericDate(char* buffer, int day, int month, int year);
// Today's date in a style: 0 numeric, 1 "Tuesday, March 5, 1996", 2 "Tue,
// Mar 5, 1996", 3 "5 Mar, 96"; any other style writes nothing.
void FormatTodayDate(int16_t style, char* buffer);
// "hh:mm:ss AM" or "hh:mm AM": hours past 12 lose 12 and hour 12 and later
// take PM; hour 0 prints as 00.
void FormatTime(char* buffer, int hour, int minute, int second, int16_t withSeconds);
// FormatTime of the clock's present time.
void FormatClockTime(int16_t withSeconds, char* buffer);

}  // namespace engine

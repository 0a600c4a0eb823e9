// The units of activity costing: time units and their lengths in seconds,
// and the cost units (currencies, per cent and times) with their names and
// display formats. Names and formats are string resources; the lists shown
// to the user follow fixed display orders.
#pragma once

#include <cstdint>

namespace idef0 {

constexpr int16_t kCostUnitCount = 28;
constexpr int16_t kTimeUnitCount = 7;
constexpr int32_t kDefaultTimeUnit = 3;  // Days
constexpr int16_t kDefaultCostUnit = 0;  // Dollar

// Seconds per time unit code: 0 seconds, 1 minutes, 2 hours, 3 days,
// 4 weeks, 5 months, 6 years; 1.0 for any other code.
double SecondsPerTimeUnit(int32_t unit);
// Durations are kept in seconds; a box shows them in its own unit.
double SecondsToTimeUnit(double seconds, int32_t unit);
double TimeUnitToSeconds(double value, int32_t unit);

// Unit tables in display order: cost units (28) and time units (7).
int16_t CostUnitCodeAt(int16_t position);          // -1 outside 0-27
const char* CostUnitNameAt(int16_t position);      // long name; null outside
int16_t FindCostUnitPosition(int16_t code);        // -1 when not listed
int16_t TimeUnitCodeAt(int16_t position);          // -1 outside 0-6
const char* TimeUnitNameAt(int16_t position);      // long name; null outside
int16_t FindTimeUnitPosition(int16_t code);        // -1 when not listed
// By code; null for a code outside its table. Each text stays valid until
// the next call for the same code.
const char* CostUnitShortName(int16_t code);
const char* CostUnitLongName(int16_t code);
const char* CostUnitDisplayFormat(int16_t code);
const char* TimeUnitLongName(int16_t code);
const char* TimeUnitShortName(int16_t code);

// The Cost page's lists: cost units (time false) and time units (time
// true) in display order: the long name at a position (null past the
// list), the code at a position (-1 past it) and the position of a code
// (-1 when not listed).
const char* UnitNameAt(bool time, int16_t position);
int16_t UnitCodeAt(bool time, int16_t position);
int16_t UnitPosition(bool time, int16_t code);

}  // namespace idef0

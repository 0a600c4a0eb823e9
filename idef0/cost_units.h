// The time units of activity costing and their lengths in seconds.
#pragma once

#include <cstdint>

namespace idef0 {

// Seconds per time unit code: 0 seconds, 1 minutes, 2 hours, 3 days,
// 4 weeks, 5 months, 6 years; 1.0 for any other code.
double SecondsPerTimeUnit(int32_t unit);

}  // namespace idef0

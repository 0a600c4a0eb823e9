// What the benchmarks share beside their pages: the clock.
#pragma once

#include <chrono>

#include "bench/bench_pages.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Nanos(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

}  // namespace bench

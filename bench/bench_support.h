// What the benchmarks share: the clock and a child object of a kind.
#pragma once

#include <chrono>

#include "store/object_table.h"
#include "store/object_tree.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Nanos(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

inline store::ObjectId Child(store::ObjectId parent, int32_t kind) {
  store::ObjectId id = store::CreateChildObject(parent, store::kInsertLast);
  store::SetObjectField(id, store::ObjectField::Kind, kind);
  return id;
}

}  // namespace bench

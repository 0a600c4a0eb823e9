#include "idef0/cost_units.h"

namespace idef0 {

double SecondsPerTimeUnit(int32_t unit) {
  static const double kSeconds[7] = {1.0, 60.0, 3600.0, 86400.0, 604800.0, 2628000.0, 31536000.0};
  return unit >= 1 && unit <= 6 ? kSeconds[unit] : 1.0;
}

}  // namespace idef0

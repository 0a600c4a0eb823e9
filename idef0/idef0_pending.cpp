// Least bodies of names declared at their owners before the owners are
// built; each owner replaces its entry and this file goes when it empties.
#include "idef0/arrow_network.h"

namespace idef0 {

int16_t FindSegmentLabel(ObjectId, ObjectId, ObjectId* label) {
  if (label) *label = 0;
  return 0;
}

}  // namespace idef0

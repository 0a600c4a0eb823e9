// Least bodies of the IDEF1X calls (idef1x_seams.h).
#include "idef1x/idef1x_seams.h"

namespace idef1x {

// ---- versions ----

void SaveArrowheadDefaults() {}
void StampPageTargetDatabase(ObjectId) {}
void SetRelationshipCardinality(ObjectId, int16_t, int16_t) {}
ObjectId GetDestinationLabel(ObjectId, int16_t) { return 0; }

}  // namespace idef1x

// What the method layer calls of the IDEF1X data modelling that is not
// built yet. Each keeps today's program working with the least body; its
// owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- versions ----

// Writes the arrowhead defaults of the methodologies into the diagram
// (items 63509 and 63510); nothing for now.
void SaveArrowheadDefaults();
// Gives the page the model's target database (item 63602); nothing for now.
void StampPageTargetDatabase(ObjectId page);
// Gives the relationship line the cardinality (2 to 5) at its destination
// end; nothing for now.
void SetRelationshipCardinality(ObjectId line, int16_t cardinality, int16_t zero);
// The cardinality text region at the line's destination end; 0 for now.
ObjectId GetDestinationLabel(ObjectId line, int16_t one);

}  // namespace idef1x

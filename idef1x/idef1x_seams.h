// What the method layer calls of the IDEF1X code that is not built yet.
// Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- rules ----

// Prepares an IDEF1X object for its deletion (its glossary entry);
// nothing for now.
void PrepareIdef1xDelete(ObjectId object);
// The IDEF1X fix-ups of pasted and duplicated objects, run before the
// paste rules; nothing for now.
void Idef1xPasteFixups(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count);
void Idef1xDuplicateFixups(ObjectId* nodes, int16_t count, ObjectId* connectors,
                           int16_t connector_count, ObjectId* more_connectors, int16_t more_count);

}  // namespace idef1x

// What the method layer calls of the IDEF0 code that is not built yet:
// ports and arrow routing, networks, labels and squiggles, tunnels, the
// master page, box numbering, decomposition sync, restructuring, the node
// tree, the glossary and costing commands. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef0 {

using store::FixedCoord;
using store::ObjectId;

// ---- master page ----

// Re-establishes the diagram's master page and drawing area after an open
// (also the start-up task); ends by scheduling the deferred task.
int16_t ReloadMasterPage();

// ---- ports and arrow routing ----

// Re-routes the arrows attached to the object (all ends, or only those
// whose far end moved more than the tolerance in points).
void RerouteAttachedArrows(ObjectId object, int16_t all, int16_t tolerance);

}  // namespace idef0

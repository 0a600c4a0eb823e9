// What the method layer calls of the simulation and workflow exports that
// are not built yet. Each keeps today's program working with the least
// body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace exports {

// ---- events ----

// Frees the branch/join analysis table when there is one.
void FreeBranchJoinTable();
// Upgrades the workflow data of the page and its descendants after a read.
void UpgradeWorkflowData(store::ObjectId page);

}  // namespace exports

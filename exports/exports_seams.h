// What the method layer calls of the simulation and workflow exports that
// are not built yet. Each keeps today's program working with the least
// body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace exports {

// ---- hooks ----

// Frees the branch and join analysis table (rebuilt on demand); nothing
// for now.
void FreeBranchJoinTable();
// Brings the workflow data of the diagram or page up to date; nothing for
// now.
void UpgradeWorkflowData(store::ObjectId object);
// Stamps the object with the workflow data version; nothing for now.
void SetWorkflowDataVersion(store::ObjectId object);

}  // namespace exports

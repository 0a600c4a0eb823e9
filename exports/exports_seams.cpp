// Least bodies of the export calls (exports_seams.h).
#include "exports/exports_seams.h"

namespace exports {

// ---- hooks ----

void FreeBranchJoinTable() {}
void UpgradeWorkflowData(store::ObjectId) {}
void SetWorkflowDataVersion(store::ObjectId) {}

}  // namespace exports

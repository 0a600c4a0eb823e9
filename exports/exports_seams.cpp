// Least bodies of the export calls (exports_seams.h).
#include "exports/exports_seams.h"

namespace exports {

// ---- events ----

void FreeBranchJoinTable() {}
void UpgradeWorkflowData(store::ObjectId) {}

}  // namespace exports

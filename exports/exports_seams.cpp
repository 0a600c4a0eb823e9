// Least bodies of the export calls (exports_seams.h).
#include "exports/exports_seams.h"

namespace exports {

// ---- rules ----

void FreeBranchJoinTable() {}

}  // namespace exports

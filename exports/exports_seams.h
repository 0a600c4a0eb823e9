// What the method layer calls of the simulation and workflow exports that
// are not built yet. Each keeps today's program working with the least
// body; its owner replaces it.
#pragma once

namespace exports {

// ---- rules ----

// Frees the branch/join analysis table when there is one; nothing for now.
void FreeBranchJoinTable();

}  // namespace exports

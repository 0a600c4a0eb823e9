// What the method layer calls of the IDEF1X code that is not built yet:
// entities, relationship lines and their looks. Each keeps today's program
// working with the least body; its owner replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- style ----

// 1 for an entity box (method code 103 or 106).
int16_t IsEntity(ObjectId object);
// 1 for a line that carries a relationship code 100 to 104 (item 63513).
int16_t IsRelationshipLine(ObjectId line);
// The line type the relationship's kind requires; for now the line's own,
// so that nothing turns solid or dashed.
int32_t GetLineType(ObjectId line);
// Rebuilds an entity's box from its name and attributes; nothing for now.
void RefreshEntityBox(ObjectId entity);

}  // namespace idef1x

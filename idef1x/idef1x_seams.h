// What the method layer calls of the IDEF1X modelling that is not built
// yet. Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- hooks ----

// 1 for an entity, category symbol, relationship marker or relationship
// line; 0 for now.
int16_t IsIdef1xObject(ObjectId object);
// Lays an entity box out again; nothing for now.
void RefreshEntityBox(ObjectId entity);
// Redraws only an entity's divider line; nothing for now.
void UpdateEntityDivider(ObjectId entity);
// The connector defaults' arrowhead sizes become the methodology's (0 to
// 3); nothing for now.
void StoreArrowheadDefaults(int16_t methodology);
// The document's default arrowhead sizes (items 63509, 63510); nothing for
// now.
void LoadArrowheadDefaults();
// The conversion of the IDEF1X pages of models before version 24; nothing
// for now.
void ConvertIdef1xModel();

}  // namespace idef1x

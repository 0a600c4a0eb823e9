// What the method layer calls of the IDEF1X code that is not built yet:
// the double-click on a modelling object and the layout of entity boxes.
// Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- install ----

// The OnDoubleClick hook: 1 lets the engine handle the double-click.
int16_t HandleDoubleClick(ObjectId object);
// Lays the entity box out again around its name and attributes.
void RefreshEntityBox(ObjectId entity);
// Moves only the entity box's divider line to its attributes.
void UpdateEntityDivider(ObjectId entity);

// The IDEF1X commands of the method menus.
int16_t RunIntegrationDialog();
int16_t ToggleRelationship(ObjectId object);
int16_t ToggleDiscriminator(ObjectId object);
int16_t RunLegacyRelationshipCommand(ObjectId object);

// ---- hooks ----

// 1 for an entity, category symbol, relationship marker or relationship
// line; 0 for now.
int16_t IsIdef1xObject(ObjectId object);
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

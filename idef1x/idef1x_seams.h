// What the method layer calls of the IDEF1X code that is not built yet:
// the double-click on a modelling object, the layout of entity boxes and
// what the version stamps and conversions need.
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

// ---- versions ----

// Writes the arrowhead defaults of the methodologies into the diagram
// (items 63509 and 63510); nothing for now.
void SaveArrowheadDefaults();
// Gives the page the model's target database (item 63602); nothing for now.
void StampPageTargetDatabase(ObjectId page);
// Gives the relationship line the cardinality (2 to 5) at its destination
// end; nothing for now.
void SetRelationshipCardinality(ObjectId line, int16_t cardinality, int16_t zero);
// The cardinality text region at the line's destination end; 0 for now.
ObjectId GetDestinationLabel(ObjectId line, int16_t one);

}  // namespace idef1x

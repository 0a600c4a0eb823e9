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

// ---- events ----

// 1 for an object of the IDEF1X notation (entity, relationship, marker).
int16_t IsIdef1xObject(ObjectId object);
// The relationship code (item 63513) of an IDEF1X line; 0 for any other.
int16_t GetArrowRelationshipCode(ObjectId arrow);
// The set-up of an object the IDEF1X tool (113) just made.
void SetUpNewIdef1xObject(ObjectId object);
// The IDEF1X follow-up of a moved object.
void HandleIdef1xMove(ObjectId object);
// Takes a line off its relationship before its end moves, and puts it back.
void DetachRelationship(ObjectId line);
int16_t ReattachRelationship(ObjectId line);
// While set, the IDEF1X code re-attaches lines itself.
void SetReattachFlag(int16_t on);
// Converts the page's data types to the model's target database when they
// differ.
void ConvertPageDataTypes(ObjectId page);
// Lays the page's entities out again: all of them, or those marked with
// item 63519 (the mark is removed).
void RelayoutPageEntities(ObjectId page, int16_t all);
// Defines the entity again (is new, with dialog).
void DefineEntity(ObjectId object, int16_t is_new, int16_t with_dialog);
// Reads the default arrowhead sizes of the diagram (items 63510, 63509).
void LoadArrowheadDefaults();

}  // namespace idef1x

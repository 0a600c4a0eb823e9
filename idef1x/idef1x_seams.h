// What the method layer calls of the IDEF1X modelling that is not built
// yet: entities, relationship lines and the page fix-ups after a read.
// Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace idef1x {

using store::ObjectId;

// ---- events ----

// 1 for an object of the IDEF1X notation (entity, relationship, marker).
int16_t IsIdef1xObject(ObjectId object);
// The relationship code (item 63513) of an IDEF1X line; 0 for any other.
int16_t GetArrowRelationshipCode(ObjectId arrow);
// The set-up of an object the IDEF1X tool (113) just made.
void SetUpNewIdef1xObject(ObjectId object);
// The IDEF1X follow-up of a moved object.
void HandleIdef1xMove(ObjectId object);
// Lays the entity's divider line out again.
void UpdateEntityDivider(ObjectId entity);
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

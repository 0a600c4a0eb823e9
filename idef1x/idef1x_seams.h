// What the method layer calls of the IDEF1X code that is not built yet:
// the double-click on a modelling object and the layout of entity boxes.
// Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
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

using store::ObjectId;

// ---- rules ----

// Prepares an IDEF1X object for its deletion (its glossary entry);
// nothing for now.
void PrepareIdef1xDelete(ObjectId object);
// The IDEF1X fix-ups of pasted and duplicated objects, run before the
// paste rules; nothing for now.
void Idef1xPasteFixups(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count);
void Idef1xDuplicateFixups(ObjectId* nodes, int16_t count, ObjectId* connectors,
                           int16_t connector_count, ObjectId* more_connectors, int16_t more_count);

// ---- dialogs ----

// Fills the list with the database names of quorvelsql.ini and selects the
// model's target database, else the first; nothing for now.
void FillTargetDatabaseCombo(win::HWND dialog, int list);
// The model's target database into out; empty for now.
void GetTargetDatabase(char* out, int capacity);
// Translates the glossary attributes' datatypes from the old database's
// type map to the new one's and makes the name the model's target
// database; nothing for now.
void ChangeTargetDatabase(const char* name);

}  // namespace idef1x

// What the codes, labels, modes and utilities call of code that is not
// built yet: the settings record and option slots, the
// bridge menus, the relationship defaults, and the deferred task. Each keeps
// today's program working with the least body; its owner replaces it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "method/deferred_task.h"
#include "method/method_layer_seams.h"
#include "method/style_record.h"
#include "method/method_settings.h"
#include "store/store_types.h"

namespace method {

// ---- bridges, relationships, menu state, deferred work ----

int16_t GetCurrentBridge();
void InitBridgeTable();
// Removes (insert 0) or inserts before popup 701 the current bridge's popup.
void RefreshBridgePopup(int16_t insert);
void RefreshRelationshipEndDefaults(int16_t mode);

// ---- arrow names, entities, styles ----

// The entity's attribute ids and whether each is a foreign key.
struct EntityAttribute {
  store::ObjectId id;
  int16_t foreignKey;
};
int16_t GetEntityAttributes(store::ObjectId entity, EntityAttribute* out, int16_t capacity);

}  // namespace method

/*
 * Answers the bridge, relationship and entity calls with fixed results: 0 where a value is
 * returned and no work elsewhere. GetEntityAttributes leaves the caller's array untouched, so a
 * caller must go by the returned count and not read the array.
 */
#include "method/method_labels_seams.h"

#include <cstdio>
#include <cstdlib>

#include "engine/object_utilities.h"
#include "engine/text_variables.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/service_entry_points.h"

namespace method {

// ---- bridges, relationships, menu state, deferred work ----

int16_t GetCurrentBridge() { return 0; }
void InitBridgeTable() {}
void RefreshBridgePopup(int16_t) {}
void RefreshRelationshipEndDefaults(int16_t) {}

// ---- arrow names, entities, styles ----

int16_t GetEntityAttributes(store::ObjectId, EntityAttribute*, int16_t) { return 0; }

}  // namespace method

// What the option slots, the document settings and Apply of the Set Options
// dialog call of code that is not built yet: page types and modes,
// utilities, the bridge table, entities, the master template load,
// and the pages of the engine's call interface. Each has the least body that keeps today's
// program working; its owner replaces it.
#pragma once

#include <cstdint>
#include <vector>

#include "method/deferred_task.h"
#include "platform/win_types.h"
#include "store/store_types.h"

namespace method {

using store::ObjectId;

// ---- the simulation and workflow bridges ----

// The code of the current bridge; 0 (none) for now.
int16_t GetCurrentBridgeCode();
// Makes the bridge with the code current when the library offers it.
void SelectBridgeByCode(int16_t code);
// Moves the bridge menu ids from the previous bridge to the next.
void SetBridgeMenuIds(int16_t previous, int16_t next);

// ---- IDEF1X entities ----

// Rebuilds an entity's name label ("%s /%ld" while option 17 is on, else
// "%s"); nothing for now.
void RebuildEntityNameLabel(ObjectId entity);

// ---- the engine interface's pages members, until they are merged ----

ObjectId CurrentPageOfDocument();
// The document's pages, and a page's connectors and nodes, in list order.
std::vector<ObjectId> ListDocumentPages();
std::vector<ObjectId> ListConnectorsOfPage(ObjectId page);
std::vector<ObjectId> ListNodesOfPage(ObjectId page);
// Deletes the page with its contents, without asking. 1 when deleted.
int16_t DeletePageQuietly(ObjectId page);
// Gives the page that page number.
void SetPageNumberOf(ObjectId page, int16_t number);
// Makes the page current and shows it.
void ShowPageAgain(ObjectId page);

}  // namespace method

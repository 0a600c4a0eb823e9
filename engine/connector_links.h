// Connecting objects by picking or from the last two nodes, the hierarchy
// links of a connector (cross connectors, coarse links, port nodes),
// deleting connectors with what hangs on them, and the recent-object slots
// of list headers.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Kind mask of nodes and regions, and the pick masks for connector ends
// (low word PickFlags, high word PickFlags2).
constexpr int16_t kConnectorEndKinds = 20;
constexpr uint32_t kConnectorEndPickMasks = (0x40u << 16) | 0x2802u;

// A connector between two objects picked by the user (pick 1) or between
// the last two nodes made (pick 0); the connector or 0.
store::ObjectId ConnectByPicking(store::ObjectId page, int16_t pick);
int16_t PickConnectorEnds(store::ObjectId page, int16_t pick, store::ObjectId* destination,
                          store::ObjectId* source);
// The page's most recently added node and the one before it; 1 when two
// different nodes were found.
int16_t GetLastTwoNodes(store::ObjectId page, store::ObjectId* source,
                        store::ObjectId* destination, int16_t listSelector);

// Keeps a new or re-attached connector's cross connector, port nodes and
// coarse link in step with the page hierarchy.
void LinkNewConnector(store::ObjectId connector, store::ObjectId sourceEnd,
                      store::ObjectId destinationEnd);
// 1 when a connector of the page with a coarse link joins the two nodes.
int16_t HasCoarseConnectorBetween(store::ObjectId page, store::ObjectId a, store::ObjectId b);

struct ConnectorHierarchyLinks {
  store::ObjectId crossLink;
  store::ObjectId coarseLink;
  store::ObjectId refinementA;
  store::ObjectId otherA;
  store::ObjectId refinementB;
  store::ObjectId otherB;
};
int16_t GetConnectorHierarchyLinks(store::ObjectId connector, ConnectorHierarchyLinks* out);
// Deletes the hidden cross connector and the port nodes made for the
// connector.
int16_t UnlinkConnectorHierarchy(store::ObjectId connector, const ConnectorHierarchyLinks& links);

// Deletes a connector with its subtree, its cross connector and its port
// nodes, asking "Delete the Arrow?" unless noConfirmation is set. 1 deleted
// or nothing to do, 0 refused or failed.
int16_t DeleteConnector(store::ObjectId connector, int16_t noConfirmation);
// Deletes each object by its kind with the flags (bit 0: no confirmation
// for connectors, quiet for regions; nodes take the flags whole); the
// result of the last deletion.
int16_t DeleteObjectList(const store::ObjectId* objects, int32_t count, int16_t flags);

// The four recent-object slots of a list header (fields 62-65; 1 marks an
// empty slot, which keeps its place when the others shift).
int16_t PushRecentObject(store::ObjectId header, store::ObjectId object);
void RemoveRecentObject(store::ObjectId header, store::ObjectId object);

// A Yes/No box captioned "Confirm" owned by the frame; 1 for Yes. The focus
// comes back afterwards.
int16_t ConfirmMessage(const char* text);
int16_t GetConnectorOrientation(store::ObjectId connector);

}  // namespace engine

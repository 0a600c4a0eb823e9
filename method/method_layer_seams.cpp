/*
 * Gives the method layer plain calls over the engine's pages and the store's object lists, while
 * the bridge and entity calls answer 0 or do nothing. The page, connector and node lists share one
 * walk over a header object's children, and the caller gets its own copy of the ids, which later
 * deletions or additions do not change.
 */
#include "method/method_layer_seams.h"

#include "engine/object_deletion.h"
#include "method/method_settings.h"
#include "engine/selection_state.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

std::vector<ObjectId> ChildrenOf(ObjectId head) {
  std::vector<ObjectId> out;
  // A head of 0 gives an empty list.
  for (ObjectId o = head ? store::GetFirstChild(head) : 0; o; o = store::GetNextSibling(o))
    out.push_back(o);
  return out;
}

}  // namespace

// ---- the simulation and workflow bridges ----

int16_t GetCurrentBridgeCode() { return 0; }
void SelectBridgeByCode(int16_t) {}
void SetBridgeMenuIds(int16_t, int16_t) {}

// ---- IDEF1X ----

void RebuildEntityNameLabel(ObjectId) {}

// ---- pages ----

ObjectId CurrentPageOfDocument() { return engine::GetCurrentPage(); }

std::vector<ObjectId> ListDocumentPages() { return ChildrenOf(store::GetPageListHeader(1)); }

std::vector<ObjectId> ListConnectorsOfPage(ObjectId page) {
  return ChildrenOf(store::GetConnectorHeader(page));
}

std::vector<ObjectId> ListNodesOfPage(ObjectId page) { return ChildrenOf(store::GetNodeHeader(page)); }

int16_t DeletePageQuietly(ObjectId page) { return engine::DeletePage(page, 0, 0); }

void SetPageNumberOf(ObjectId page, int16_t number) {
  // The number is written to page objects only; an id of another kind is left alone.
  if (store::GetObjectKind(page) != store::ObjectKind::Page) return;
  store::SetObjectField(page, store::ObjectField::PageNumber, number);
}

void ShowPageAgain(ObjectId page) { engine::MakePageCurrent(page, 1); }

}  // namespace method

#include "engine/selection.h"

#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"

#include "engine/object_deletion.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "shell/page_window.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {
int16_t g_menuRefresh = 0;
}  // namespace

void RequestMenuRefresh() { g_menuRefresh = 1; }

int16_t TakeMenuRefreshRequest() {
  int16_t was = g_menuRefresh;
  g_menuRefresh = 0;
  return was;
}

// The block in edit is the text editor's; these are the selection's view of
// it.
store::BlockHandle GetActiveTextBlock() { return ActiveTextBlock(); }

void SetActiveTextBlock(store::BlockHandle block) {
  if (ActiveTextBlock() == block) return;
  if (ActiveTextBlock()) EndTextEdit();
  if (block) ActivateTextBlock(block, GetCurrentObject());
}

// ---- Connectors and the page hierarchy ----

int16_t CollectConnectorsOf(ObjectId object, ObjectId* list, int16_t* count) {
  *count = 0;
  ObjectId page = store::GetPageOfObject(object);
  if (!page) return 1;
  for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c;
       c = store::GetNextSibling(c)) {
    // The end objects themselves, not their enclosing nodes: a connector
    // may end on a region of the object or on the region being asked about.
    auto s = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd));
    auto d = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd));
    if ((s && IsInsideContainer(s, object)) || (d && IsInsideContainer(d, object))) {
      if (*count >= store::kScratchListCapacity) return 0;
      list[(*count)++] = c;
    }
  }
  return 1;
}

int16_t DeleteConnector(ObjectId connector) {
  if (!store::IsConnector(connector)) return 0;
  if (!store::CallBeforeDeleteConnectorHook(connector)) return 0;
  InvalidateObject(connector);
  RemoveRecentObject(store::GetParent(connector), connector);
  return DeleteObjectTree(connector) ? 1 : 0;
}

namespace {
ObjectField Slot(int i) {
  return static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i);
}
}  // namespace

int16_t PushRecentObject(ObjectId header, ObjectId object) {
  if (!header || !object) return 0;
  ObjectId slots[4];
  for (int i = 0; i < 4; ++i) slots[i] = static_cast<ObjectId>(store::GetObjectField(header, Slot(i)));
  ObjectId out[4] = {object, 1, 1, 1};
  int n = 1;
  for (int i = 0; i < 4 && n < 4; ++i)
    if (slots[i] != object && slots[i] != 1 && slots[i] != 0) out[n++] = slots[i];
  for (int i = 0; i < 4; ++i) store::SetObjectField(header, Slot(i), static_cast<int32_t>(out[i]));
  return 1;
}

void RemoveRecentObject(ObjectId header, ObjectId object) {
  if (!header || !object) return;
  ObjectId out[4] = {1, 1, 1, 1};
  int n = 0;
  bool found = false;
  for (int i = 0; i < 4; ++i) {
    auto id = static_cast<ObjectId>(store::GetObjectField(header, Slot(i)));
    if (id == object) found = true;
    else if (id != 1 && id != 0) out[n++] = id;
  }
  if (!found) return;
  for (int i = 0; i < 4; ++i) store::SetObjectField(header, Slot(i), static_cast<int32_t>(out[i]));
}

int16_t DetachNode(ObjectId node) {
  int16_t state = store::GetNodeState(node);
  if (state == store::NodeState::Coarse) {
    auto page = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::RefineId));
    if (store::IsPage(page) &&
        static_cast<ObjectId>(store::GetObjectField(page, ObjectField::ParentCoarseNode)) == node)
      store::SetObjectField(page, ObjectField::ParentCoarseNode, 0);
    store::SetObjectField(node, ObjectField::RefineId, 0);
  } else if (state == store::NodeState::Attached) {
    auto page = static_cast<ObjectId>(store::GetObjectField(node, ObjectField::AttachId));
    if (store::IsPage(page)) {
      int32_t n = store::GetObjectField(page, ObjectField::AttachCount);
      if (n > 0) store::SetObjectField(page, ObjectField::AttachCount, n - 1);
    }
    store::SetObjectField(node, ObjectField::AttachId, 0);
  } else {
    return 0;
  }
  store::SetObjectField(node, ObjectField::NodeState, store::NodeState::Plain);
  return 1;
}

void RemoveMasterObjectCopies(ObjectId) {}
void ClearMasterPageCopies(ObjectId) {}

int16_t MakeRegion(ObjectId object, ObjectId container) {
  if (!object || !container || object == container) return 0;
  ObjectId head = store::GetFirstChild(container);
  if (!head) head = store::CreateChildObject(container, store::kInsertFirst);
  if (!head) return 0;
  if (!UnlinkObject(object)) return 0;
  if (!store::InsertObject(object, head, store::kInsertLast)) return 0;
  store::SetObjectField(object, ObjectField::Kind, store::ObjectKind::Region);
  return 1;
}

// ---- The text editor and the page window ----

void EndActiveTextEdit() {
  if (ActiveTextBlock()) EndTextEdit();
}

void ActivateObjectText(ObjectId object) {
  if (!object) {
    EndActiveTextEdit();
    return;
  }
  store::BlockHandle block = GetOrCreateTextBlock(object);
  if (!block || block == ActiveTextBlock()) return;
  if (ActiveTextBlock()) EndTextEdit();
  ActivateTextBlock(block, object);
}

void ShowPageWindowOf(ObjectId page) { shell::ShowPageWindow(page); }
void ScrollObjectIntoView(ObjectId object) { ScrollToObject(object); }


}  // namespace engine

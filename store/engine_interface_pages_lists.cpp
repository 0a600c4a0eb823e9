// The engine call interface: object lists, the current object, the current
// page and the selection.
//
// Enumerations of what the document holds (children, pages, a page's nodes
// and connectors, regions, port nodes) list every object, however many:
// cutting them at the list limit would make an exporter silently drop
// objects. The lists the engine itself bounds (connectors of a node, the
// selection, connector classifications and connected sets) keep the limit.
#include <algorithm>
#include <vector>

#include "engine/connector_classes.h"
#include "engine/connector_editing.h"
#include "engine/object_moving.h"
#include "engine/object_utilities.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "store/engine_interface_pages.h"
#include "store/engine_interface_pages_internal.h"
#include "store/engine_interface_services.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace api {

namespace {

using store::ObjectField;
namespace Kind = store::ObjectKind;

using pages_internal::KindOf;


// Hands a list the store allocated to the caller, or frees it when its
// count does not fit the caller's 16-bit count.
Result TakeStoreList(int32_t count, ObjectId* ids, IdList* list) {
  // An empty result still counts as success. The store may hand back an allocation even then, and
  // it is freed here because the caller's list stays empty and nobody else would know of it. The
  // list itself is not written, so callers must have emptied it first.
  if (count <= 0) {
    if (ids) store::FreeIdList(ids);
    return 1;
  }
  // A count of 32768 would turn negative in the 16-bit field, so the whole list is given up rather
  // than cut.
  if (count > INT16_MAX) {
    store::FreeIdList(ids);
    return 0;
  }
  list->count = static_cast<int16_t>(count);
  list->ids = ids;
  return 1;
}

// A caller's list holding a copy of the ids; an empty list for none.
Result CopyToList(const ObjectId* ids, size_t count, IdList* list) {
  // Returns without touching the list, so this too relies on the caller having emptied it.
  if (count == 0) return 1;
  if (count > static_cast<size_t>(INT16_MAX)) return 0;
  // The copy comes from the store's allocator, as the lists of TakeStoreList do, so the caller
  // frees both in the same way.
  ObjectId* copy = store::DuplicateIdList(ids, static_cast<int32_t>(count));
  if (copy == nullptr) return 0;
  list->count = static_cast<int16_t>(count);
  list->ids = copy;
  return 1;
}

// Takes the object whose direct children are wanted and does not empty the list; the public
// functions do that before they call it.
Result ListChildrenOf(ObjectId parent, IdList* list) {
  int32_t count = 0;
  ObjectId* ids = nullptr;
  if (!store::ListChildren(parent, &count, &ids)) return 0;
  return TakeStoreList(count, ids, list);
}

// A page's node or connector list as the store lists it.
Result ListPageList(ObjectId page, IdList* list,
                    int16_t (*lister)(ObjectId, int32_t*, ObjectId**)) {
  // Emptied before the kind test, so that a refused page or a failed lister also leaves an empty
  // list.
  list->count = 0;
  list->ids = nullptr;
  if (KindOf(page) != Kind::Page) return 0;
  int32_t count = 0;
  ObjectId* ids = nullptr;
  if (!lister(page, &count, &ids)) return 0;
  return TakeStoreList(count, ids, list);
}

// The connectors of the object as ListNodeConnectors gives them: at most
// the list limit.
bool NodeConnectors(ObjectId id, std::vector<ObjectId>* out) {
  if (!engine::CollectConnectorsOf(id, out)) return false;
  // The surplus is dropped from the end without an error, which also keeps the counts of the
  // callers within 16 bits.
  if (out->size() > static_cast<size_t>(store::ScratchListCapacity()))
    out->resize(static_cast<size_t>(store::ScratchListCapacity()));
  return true;
}

void EmptyList(IdList* list) {
  if (list == nullptr) return;
  list->count = 0;
  list->ids = nullptr;
}

// Keeps the first n ids of a list the classification filled, or frees it
// when there are none.
void KeepPrefix(ObjectId* ids, int16_t n, IdList* list) {
  // Ownership of ids ends here either way: it is freed, or it passes to the list.
  if (n <= 0) {
    store::FreeIdList(ids);
    return;
  }
  list->count = n;
  list->ids = ids;
}

}  // namespace

// ---- Lists ----

Result ListObjectChildren(ObjectId head, IdList* list) {
  EmptyList(list);
  if (head == 0) return 0;
  return ListChildrenOf(head, list);
}

Result ListDiagramPages(IdList* list) {
  EmptyList(list);
  // Without a diagram object there are no pages, which is reported as an empty list and not as a
  // failure.
  const ObjectId diagram = store::GetPageListHeader(1);
  if (diagram == 0) return 1;
  return ListChildrenOf(diagram, list);
}

Result ListPageNodes(ObjectId page, IdList* list) {
  return ListPageList(page, list, store::ListPageNodes);
}

Result ListPageConnectors(ObjectId page, IdList* list) {
  return ListPageList(page, list, store::ListPageConnectors);
}

Result ListSubObjects(ObjectId id, IdList* list) {
  EmptyList(list);
  // Kinds are single bits, so one mask tests several of them. A freed id reads kind 0 and fails
  // the mask.
  if ((KindOf(id) & (Kind::Node | Kind::Connector | Kind::Region)) == 0) return 0;
  // The sub-objects hang one level down, below the object's first child, so it is that child whose
  // children are listed. An object without one has an empty list.
  const ObjectId head = store::GetFirstChild(id);
  if (head == 0) return 1;
  return ListChildrenOf(head, list);
}

Result ListNodeConnectors(ObjectId id, IdList* list) {
  EmptyList(list);
  if ((KindOf(id) & (Kind::Node | Kind::Region)) == 0) return 0;
  std::vector<ObjectId> found;
  if (!NodeConnectors(id, &found)) return 0;
  return CopyToList(found.data(), found.size(), list);
}

// Splits the node's connectors into outgoing and incoming. A connector with heads at both ends or
// at neither goes into both lists, so the two counts can add up to more than the number of
// connectors.
Result ListNodeConnectorsByDirection(ObjectId node, IdList* out, IdList* in) {
  EmptyList(out);
  EmptyList(in);
  if (KindOf(node) != Kind::Node) return 0;
  std::vector<ObjectId> found;
  if (!NodeConnectors(node, &found)) return 0;
  // Seen from the node: 1 a head at the far end only, 2 at the node's end
  // only, 0 and 3 both ways.
  auto headSeenFromNode = [node](ObjectId connector) {
    ObjectId source = 0, destination = 0;
    store::GetConnectorEnds(connector, &source, &destination);
    const auto code = static_cast<int16_t>(store::GetObjectField(connector, ObjectField::Orientation) & 3);
    if (code == 0 || code == 3) return code;
    // The stored code is relative to the connector's source, so it is swapped when the node is the
    // destination: code 1 then becomes 2 and the connector is listed as incoming only. A connector
    // from the node to itself is judged as seen from its source.
    const bool atSource = source == node;
    if (code == 1) return static_cast<int16_t>(atSource ? 1 : 2);
    return static_cast<int16_t>(atSource ? 2 : 1);
  };
  // The first pass only counts, so that each list is allocated at its exact size; the second
  // applies the same tests and fills it.
  int16_t outCount = 0, inCount = 0;
  for (ObjectId c : found) {
    const int16_t head = headSeenFromNode(c);
    if (head != 2) ++outCount;
    if (head != 1) ++inCount;
  }
  ObjectId* outIds = outCount ? store::AllocIdList(outCount) : nullptr;
  ObjectId* inIds = inCount ? store::AllocIdList(inCount) : nullptr;
  // A null list is a failure only where its count is not zero. Both are released, since one may
  // have been allocated before the other failed.
  if ((outCount && !outIds) || (inCount && !inIds)) {
    store::FreeIdList(outIds);
    store::FreeIdList(inIds);
    ShowErrorBox("alloc failure");
    return 0;
  }
  int16_t o = 0, i = 0;
  for (ObjectId c : found) {
    const int16_t head = headSeenFromNode(c);
    if (head != 2) outIds[o++] = c;
    if (head != 1) inIds[i++] = c;
  }
  if (outCount) *out = IdList{outCount, outIds};
  if (inCount) *in = IdList{inCount, inIds};
  return 1;
}

Result ListConnectorsAmong(const ObjectId* list, int16_t count, IdList* result) {
  EmptyList(result);
  // The first object stands for the whole list here: if it lies on no page, the request is
  // refused.
  if (list == nullptr || count <= 0 || store::GetPageOfObject(list[0]) == 0) return 0;
  store::DataHandle found = 0;
  int32_t n = 0;
  if (!engine::CollectConnectorsBetween(list, count, &found, &n)) {
    // The array is released on failure too, as the collector may have set the handle before it
    // gave up.
    engine::FreeIdArray(found);
    return 0;
  }
  std::vector<ObjectId> ids;
  // A negative count would become a huge size when converted, so it is raised to 0.
  ids.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int32_t k = 0; k < n; ++k) ids.push_back(engine::IdArrayAt(found, k));
  engine::FreeIdArray(found);
  return CopyToList(ids.data(), ids.size(), result);
}

Result ListConnectorsWithRepId(ObjectId page, IdList* list) {
  EmptyList(list);
  if (KindOf(page) != Kind::Page) return 0;
  std::vector<ObjectId> ports;
  // Walks the page's nodes in sibling order and keeps the port nodes whose RepId is not zero. The
  // ids returned are those of nodes.
  for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(page)); n != 0; n = store::GetNextSibling(n))
    if (store::IsPortNode(n) && store::GetObjectField(n, ObjectField::RepId) != 0) ports.push_back(n);
  return CopyToList(ports.data(), ports.size(), list);
}

Result ListConnectedNodes(ObjectId node, IdList* list) {
  EmptyList(list);
  if (KindOf(node) != Kind::Node) return 0;
  std::vector<ObjectId> set;
  if (!engine::CollectConnectedNodes(node, &set)) return 0;
  return CopyToList(set.data(), set.size(), list);
}

// Sorts the page's connectors against the given set. Entry k of crossing, directions, outsideEnds
// and insideEnds describes the same connector. On success the caller owns all the lists returned.
Result ListSetConnectors(ObjectId page, int16_t count, const ObjectId* list, IdList* inner,
                         IdList* crossing, ObjectId** directions, ObjectId** outsideEnds,
                         ObjectId** insideEnds, int16_t skipInvisible) {
  EmptyList(inner);
  EmptyList(crossing);
  if (KindOf(page) != Kind::Page || count < 0 || (count > 0 && list == nullptr)) return 0;
  const int16_t limit = store::ScratchListCapacity();
  ObjectId* lists[5] = {};
  // The counts are known only after the classification, so each list gets the full list limit.
  for (ObjectId*& l : lists) l = store::AllocIdList(limit);
  auto freeAll = [&lists] {
    for (ObjectId*& l : lists) {
      store::FreeIdList(l);
      l = nullptr;
    }
  };
  for (ObjectId* l : lists)
    if (l == nullptr) {
      freeAll();
      return 0;
    }
  int16_t innerCount = 0, crossingCount = 0;
  if (!engine::ClassifyConnectors(store::GetConnectorHeader(page), count, list, &innerCount,
                                  lists[0], &crossingCount, lists[1], lists[2], lists[3],
                                  lists[4], 0)) {
    freeAll();
    return 0;
  }
  if (skipInvisible) {
    // INVISIBLE crossing connectors are left out, their parallel entries
    // with them.
    int16_t kept = 0;
    for (int16_t k = 0; k < crossingCount; ++k) {
      if (static_cast<uint32_t>(store::GetObjectField(lists[1][k], ObjectField::Flags)) &
          store::ObjectFlag::INVISIBLE)
        continue;
      // The four lists are compacted in place. Since kept never passes k, no unread entry is
      // overwritten: with the middle one of three connectors invisible, entry 2 moves to entry 1
      // and the count becomes 2.
      for (int m = 1; m < 5; ++m) lists[m][kept] = lists[m][k];
      ++kept;
    }
    crossingCount = kept;
  }
  KeepPrefix(lists[0], innerCount, inner);
  if (crossingCount == 0) {
    // With nothing crossing, all four parallel lists are freed and the pointers set to null, so
    // the caller has nothing of them to release.
    for (int m = 1; m < 5; ++m) store::FreeIdList(lists[m]);
    *directions = *outsideEnds = *insideEnds = nullptr;
    return 1;
  }
  *crossing = IdList{crossingCount, lists[1]};
  *directions = lists[2];
  *outsideEnds = lists[3];
  *insideEnds = lists[4];
  return 1;
}

Result ListBoundaryConnectors(int16_t count, const ObjectId* list, IdList* inner,
                              IdList* crossing) {
  EmptyList(inner);
  EmptyList(crossing);
  if (list == nullptr || count <= 0) return 0;
  ObjectId* directions = nullptr;
  ObjectId* outside = nullptr;
  ObjectId* inside = nullptr;
  // The page is taken from the first object. The three extra lists are set only on success, so a
  // failure leaves nothing to free here.
  if (!ListSetConnectors(store::GetPageOfObject(list[0]), count, list, inner, crossing,
                         &directions, &outside, &inside, 0))
    return 0;
  store::FreeIdList(directions);
  store::FreeIdList(outside);
  store::FreeIdList(inside);
  return 1;
}

// ---- Current object, current page and selection ----

ObjectId GetCurrentObjectId() { return engine::GetCurrentObject(); }

ObjectId GetCurrentPage() { return engine::GetCurrentPage(); }

Result MakeCurrentObject(ObjectId id) {
  engine::SetCurrentObject(id, 0);
  return 1;
}

Result ShowPage(ObjectId page) {
  if (KindOf(page) != Kind::Page) return 0;
  // A page that is already current only needs its window shown.
  if (page == engine::GetCurrentPage())
    engine::ShowPageWindowOf(page);
  else
    engine::MakePageCurrent(page, 1);
  return 1;
}

Result SetCurrentPage(ObjectId page) {
  if (KindOf(page) != Kind::Page) return 0;
  engine::MakePageCurrent(page, -1);
  return 1;
}

// The result tells whether more than one object is selected, not whether the call worked: with one
// object, count is 1 and the result 0. The list pointer is passed on as the engine gives it,
// without a copy made here.
Result GetSelection(int16_t* count, const ObjectId** list) {
  const int16_t n = engine::GetSelectionCount();
  if (count) *count = n;
  if (list) *list = engine::GetSelectionList();
  return n > 1 ? 1 : 0;
}

Result SetSelection(int16_t count, const ObjectId* list) {
  // The count must stay below the limit, so a list of exactly that many is refused. A count of 0
  // goes through even with a null list.
  if (count < 0 || count >= GetListLimit() || (count > 0 && list == nullptr)) return 0;
  engine::ReplaceSelection(list, count);
  return 1;
}

Result HasMultipleSelection() { return engine::GetSelectionCount() > 1 ? 1 : 0; }

int16_t GetListLimit() { return store::ScratchListCapacity(); }

}  // namespace api

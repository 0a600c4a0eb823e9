/*
 * Hangs objects below a container as its regions, with everything needed to take a half-done
 * change back. MakeRegion checks all refusals first, then notes the object's place, the recent
 * slots and the port nodes before it touches them. It redirects port nodes to the container's
 * node, moves the object under the container's list header and, for a coarse container, creates
 * port nodes in its refinement. A failing step runs one rollback that replays those notes in
 * reverse. PlaceOf and RestorePlaces do the same for callers that move objects themselves.
 */
#include "engine/regions.h"

#include <algorithm>

#include "engine/connector_drawing.h"  // LookupConnectorEnds
#include "engine/connector_editing.h"  // CollectConnectorsOf
#include "engine/connector_links.h"    // PushRecentObject, RemoveRecentObject
#include "engine/object_deletion.h"
#include "engine/object_paths.h"
#include "engine/rendering.h"
#include "engine/selection.h"  // CreatePortNodesForConnectors
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kIdRegionOfArrow = 42;
constexpr uint16_t kIdAlreadyCoarse = 78;
constexpr uint16_t kIdCannotAllocateRegions = 135;
constexpr uint16_t kIdPortNodeRegion = 773;
// Marks a recent-object slot as unused; new list headers get it in all four slots.
constexpr int32_t kEmptySlot = 1;

// Relies on the four recent-object fields having consecutive values, so that slot 2 is
// RecentObject0 + 2.
ObjectField RecentSlot(int i) {
  return static_cast<ObjectField>(static_cast<int>(ObjectField::RecentObject0) + i);
}

ObjectId IdOf(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

// The old value is read before the write. A field changed twice has two entries, so the log must
// be replayed from its end to arrive at the first value.
void SetLogged(ObjectId object, ObjectField field, int32_t value, std::vector<FieldChange>* log) {
  if (log) log->push_back({object, field, store::GetObjectField(object, field)});
  store::SetObjectField(object, field, value);
}

struct Slots {
  ObjectId header;
  int32_t value[4];
};

Slots SlotsOf(ObjectId header) {
  Slots s{header, {}};
  for (int i = 0; i < 4; ++i) s.value[i] = store::GetObjectField(header, RecentSlot(i));
  return s;
}

void RestoreSlots(const Slots& s) {
  for (int i = 0; i < 4; ++i) store::SetObjectField(s.header, RecentSlot(i), s.value[i]);
}

// Returns a copy of the node list, so that a caller may delete nodes while it goes through the
// result.
std::vector<ObjectId> NodesOf(ObjectId page) {
  std::vector<ObjectId> out;
  for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(page)); n; n = store::GetNextSibling(n))
    out.push_back(n);
  return out;
}

}  // namespace

// ---- Places ----

ObjectPlace PlaceOf(ObjectId object) {
  ObjectPlace p{object, store::GetParent(object), 0, store::GetObjectKind(object),
                store::GetObjectField(object, ObjectField::NodeState), {}};
  // Follows the siblings up to the object and keeps the last one passed; for a first child the
  // loop ends at once and before stays 0.
  for (ObjectId o = store::GetFirstChild(p.parent); o && o != object; o = store::GetNextSibling(o)) p.before = o;
  for (int i = 0; i < 4; ++i) p.recent[i] = store::GetObjectField(p.parent, RecentSlot(i));
  return p;
}

// Example: in A B C, B is noted (after A) and moved last, giving A C B; then C is noted (after A)
// and moved last, giving A B C. Backwards, C returns after A, then B returns after A, and the list
// is A B C again.
void RestorePlaces(const std::vector<ObjectPlace>& places) {
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    const int32_t position = it->before ? static_cast<int32_t>(it->before) : store::kInsertFirst;
    // The move is left out when the object already hangs where it was, but kind, node state and
    // slots are written back in either case.
    if (store::GetParent(it->object) != it->parent || PlaceOf(it->object).before != it->before)
      MoveObjectInTree(it->object, it->parent, position);
    store::SetObjectField(it->object, ObjectField::Kind, it->kind);
    // Node state is put back only for an object that was a node when its place was noted.
    if (it->kind == store::ObjectKind::Node) store::SetObjectField(it->object, ObjectField::NodeState, it->nodeState);
    for (int i = 0; i < 4; ++i) store::SetObjectField(it->parent, RecentSlot(i), it->recent[i]);
    InvalidateObject(it->object);
  }
}

// ---- The region list ----

ObjectId GetOrCreateRegionList(ObjectId object) {
  if (!object) return 0;
  // Whatever hangs first below the object is taken as its region-list header, so no other child
  // may be placed in front of it.
  if (ObjectId head = store::GetFirstChild(object)) return head;
  const ObjectId head = store::CreateChildObject(object, store::kInsertLast);
  if (!head) {
    store::ShowErrorMessage(kIdCannotAllocateRegions);
    return 0;
  }
  for (int i = 0; i < 4; ++i) store::SetObjectField(head, RecentSlot(i), kEmptySlot);
  return head;
}

// ---- Port nodes that follow a node into a container ----

void RetargetPortNodes(ObjectId oldNode, ObjectId newNode, ObjectId object, int16_t whole,
                       std::vector<FieldChange>* log) {
  // Does nothing when either end is not a node, as with a container on a connector, or when a
  // region moves within the same node.
  if (!store::IsNode(oldNode) || !store::IsNode(newNode) || oldNode == newNode) return;
  std::vector<ObjectId> connectors;
  CollectConnectorsOf(object, &connectors);
  for (ObjectId c : connectors) {
    ObjectId source = 0, destination = 0;
    if (!LookupConnectorEnds(c, 0, &source, &destination)) continue;
    // The far end is the one that is not the old node; only a coarse node there has a refinement
    // page with port nodes to redirect.
    const ObjectId far = source == oldNode ? destination : source;
    if (!store::IsCoarseNode(far)) continue;
    const ObjectId refinement = IdOf(far, ObjectField::RefineId);
    if (!store::IsPage(refinement)) continue;
    for (ObjectId port : NodesOf(refinement)) {
      if (!store::IsPortNode(port) || IdOf(port, ObjectField::RepId) != oldNode) continue;
      // Without whole, a port node owned by a connector other than this one keeps standing for the
      // old node.
      if (!whole && IdOf(port, ObjectField::Owned) != c) continue;
      SetLogged(port, ObjectField::RepId, static_cast<int32_t>(newNode), log);
      std::vector<ObjectId> atPort;
      CollectConnectorsOf(port, &atPort);
      // The connectors drawn at the port node lead through their cross link to the hidden
      // connectors on the outer page, whose end at the old node must move too.
      for (ObjectId x : atPort) {
        const ObjectId cross = IdOf(x, ObjectField::CRepId);
        if (!cross || !store::IsConnector(cross)) continue;
        ObjectId crossSource = 0, crossDestination = 0;
        if (!LookupConnectorEnds(cross, 0, &crossSource, &crossDestination)) continue;
        SetLogged(cross, crossSource == oldNode ? ObjectField::SourceEnd : ObjectField::DestinationEnd,
                  static_cast<int32_t>(newNode), log);
      }
    }
  }
}

// ---- Making a region ----

int16_t MakeRegion(ObjectId object, ObjectId container) {
  if (!store::IsValidObject(container) || !store::IsValidObject(object)) return 0;
  const int32_t kind = store::GetObjectKind(object);
  if (kind != store::ObjectKind::Node && kind != store::ObjectKind::Region) return 0;
  const int32_t containerKind = store::GetObjectKind(container);
  if (containerKind != store::ObjectKind::Node && containerKind != store::ObjectKind::Region &&
      containerKind != store::ObjectKind::Connector)
    return 0;
  // A container that is the object or lies inside it would hang the object
  // below itself: the subtree would leave the page.
  if (container == object || IsInsideContainer(container, object)) return 0;
  // Moving between pages is refused, since connectors and port nodes are looked up relative to one
  // page.
  if (store::GetPageOfObject(container) != store::GetPageOfObject(object)) return 0;

  const ObjectId containerNode = GetEnclosingNode(container);
  const ObjectId objectNode = GetEnclosingNode(object);
  const bool isNode = kind == store::ObjectKind::Node;
  if (isNode) {
    if (store::IsCoarseNode(object) || store::IsAttachedNode(object)) {
      store::ShowErrorMessage(kIdAlreadyCoarse);
      return 0;
    }
    if (store::IsPortNode(object)) {
      store::ShowErrorMessage(kIdPortNodeRegion);
      return 0;
    }
  }
  std::vector<ObjectId> connectors;
  CollectConnectorsOf(object, &connectors);
  // The hook and CreatePortNodesForConnectors take a 16-bit count; 40000 connectors would be
  // passed as 32767 instead of wrapping to a negative number.
  const auto count = static_cast<int16_t>(std::min<size_t>(connectors.size(), 32767));
  if (count > 0 && store::IsConnector(containerNode)) {
    store::ShowErrorMessage(kIdRegionOfArrow);
    return 0;
  }
  // The hook is asked after the checks and before the first change, so a veto needs no rollback.
  if (!store::CallBeforeMakeRegionHook(object, container, count, connectors.data())) return 0;

  // Everything below can be undone: where the object hung, the slots it
  // touches, the region list if it is made here, the retargeted fields and
  // the port nodes made in a refinement.
  std::vector<ObjectPlace> places{PlaceOf(object)};
  // PushRecentObject below changes the slots of the container's parent, which the object's own
  // place does not cover.
  const Slots containerSlots = SlotsOf(store::GetParent(container));
  std::vector<FieldChange> changes;
  const bool hadList = store::GetFirstChild(container) != 0;
  ObjectId refinement = 0;
  std::vector<ObjectId> portsBefore;
  // The order matters: port nodes added to the refinement go first, then the object returns to its
  // old place, then slots and fields get their old values. The list header goes last, and only if
  // it was made here and is empty again, which it is once the object has left it. The refinement
  // is 0 until port nodes are about to be made.
  auto fail = [&]() -> int16_t {
    if (refinement)
      for (ObjectId n : NodesOf(refinement))
        if (std::find(portsBefore.begin(), portsBefore.end(), n) == portsBefore.end())
          DeleteNode(n, kDeleteQuiet | kDeleteKeepBoundaryConnector);
    RestorePlaces(places);
    RestoreSlots(containerSlots);
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) store::SetObjectField(it->object, it->field, it->before);
    if (!hadList)
      if (ObjectId head = store::GetFirstChild(container); head && !store::GetFirstChild(head)) DeleteObjectTree(head);
    return 0;
  };

  // A node takes all its connectors along, so every port node standing for it is redirected. A
  // region leaves its old node behind with other connectors, so only port nodes owned by the
  // region's own connectors change.
  RetargetPortNodes(objectNode, containerNode, object, isNode ? 1 : 0, &changes);
  // The region list is made before the object leaves its old container, so
  // that running out of room leaves nothing to put back there.
  const ObjectId list = GetOrCreateRegionList(container);
  if (!list) return fail();
  if (kind == store::ObjectKind::Region) {
    // A region is first freed to a node, and its place is noted a second time. Rollback then
    // returns it to that place and from there to its original container.
    if (!RegionToNode(object)) return fail();
    places.push_back(PlaceOf(object));
  }
  // Must come before the move: afterwards GetParent would give the new list instead of the one
  // whose slots still name the object.
  RemoveRecentObject(store::GetParent(object), object);
  PushRecentObject(store::GetParent(container), container);
  if (!MoveObjectInTree(object, list, store::kInsertLast)) return fail();
  store::SetObjectField(object, ObjectField::Kind, store::ObjectKind::Region);
  if (store::IsNode(containerNode) && store::IsCoarseNode(containerNode) && count > 0) {
    // The object's connectors now count as the coarse container's, so its refinement needs port
    // nodes for them. The existing nodes are listed first, which lets the rollback tell new port
    // nodes from old ones.
    refinement = IdOf(containerNode, ObjectField::RefineId);
    portsBefore = NodesOf(refinement);
    if (!CreatePortNodesForConnectors(refinement, containerNode, count, connectors.data())) return fail();
  }
  InvalidateObject(object);
  return 1;
}

}  // namespace engine

/*
 * Walks the document's object tree for the method layer and answers questions about its pages,
 * arrows, ports and texts. The page, node and arrow visitors copy the ids into a vector before the
 * first callback, while the walks over sub-objects follow the live sibling chain. Lists for
 * callers leave as far buffers through GiveList. The arrow functions build on ConnectorEnds, which
 * reads both the end nodes and the attached ends. Growable arrays stay locked between calls and
 * are unlocked only while an element is added or removed.
 */
#include "method/method_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/decomposition_sync.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "method/method_codes.h"
#include "method/method_labels_seams.h"
#include "method/node_labels.h"
#include "shell/method_services.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

using store::ObjectKind::Connector;
using store::ObjectKind::Node;
using store::ObjectKind::Page;
using store::ObjectKind::Region;


// The ids are copied in sibling order, so a caller may unlink the child it is working on without
// losing the rest of the walk.
std::vector<ObjectId> ChildrenOf(ObjectId head) {
  std::vector<ObjectId> out;
  for (ObjectId o = store::GetFirstChild(head); o; o = store::GetNextSibling(o)) out.push_back(o);
  return out;
}

std::vector<ObjectId> DiagramPages() {
  // Page numbers are not looked at here, so a caller that wants no master pages must drop them
  // itself, as ScopeWalk::VisitPage does.
  std::vector<ObjectId> pages;
  for (ObjectId page : ChildrenOf(api::GetDiagramObject()))
    if (store::IsPage(page)) pages.push_back(page);
  return pages;
}

std::vector<ObjectId> PageNodes(ObjectId page) {
  // Nodes hang under the page's node header and arrows under its connector header, not directly
  // under the page. An id that is no page gives an empty list.
  return store::IsPage(page) ? ChildrenOf(store::GetNodeHeader(page)) : std::vector<ObjectId>{};
}

std::vector<ObjectId> PageArrows(ObjectId page) {
  return store::IsPage(page) ? ChildrenOf(store::GetConnectorHeader(page)) : std::vector<ObjectId>{};
}

// Hands a list to the caller as a far buffer; none for an empty list.
int16_t GiveList(const std::vector<ObjectId>& list, int32_t* count, ObjectId** ids) {
  *count = 0;
  *ids = nullptr;
  // An empty list is a success with a null buffer; 0 is returned only when the allocation fails.
  // Callers must therefore look at the count before they use the buffer.
  if (list.empty()) return 1;
  auto* buffer = static_cast<ObjectId*>(store::AllocFarBuffer(static_cast<uint32_t>(list.size() * sizeof(ObjectId))));
  if (buffer == nullptr) return 0;
  std::copy(list.begin(), list.end(), buffer);
  *count = static_cast<int32_t>(list.size());
  *ids = buffer;
  return 1;
}

int16_t VisitAll(const std::vector<ObjectId>& list, ObjectVisitor callback, void* context) {
  // The callback's result is dropped, so a callback cannot end the walk early.
  for (ObjectId id : list) callback(id, context);
  return 1;
}

// A node counts as decomposed when it has a refine id and owns nothing. Port nodes own the arrow
// they stand for, so the second test keeps them out even if they carry a refine id.
std::vector<ObjectId> DecomposedObjects(ObjectId page) {
  std::vector<ObjectId> out;
  for (ObjectId node : PageNodes(page))
    if (api::GetObjectRefineId(node) != 0 && api::GetNodeOwnedId(node) == 0) out.push_back(node);
  return out;
}

void AppendSubtree(ObjectId page, std::vector<ObjectId>* out, std::unordered_set<ObjectId>* seen) {
  // Refinements read from a file may lead back to a page already listed.
  if (!store::IsPage(page) || !seen->insert(page).second) return;
  // The page goes in before its children, depth first. If A refines to B and C, and B to D, the
  // list is A, B, D, C; a link from D back to A adds nothing.
  out->push_back(page);
  for (ObjectId node : DecomposedObjects(page)) AppendSubtree(api::GetObjectRefineId(node), out, seen);
}

std::vector<ObjectId> Subtree(ObjectId page) {
  std::vector<ObjectId> out;
  std::unordered_set<ObjectId> seen;
  AppendSubtree(page, &out, &seen);
  return out;
}

// The end nodes and the attached ends of a connector, source first.
struct Ends {
  ObjectId sourceNode = 0, destinationNode = 0, sourceEnd = 0, destinationEnd = 0;
};
Ends ConnectorEnds(ObjectId arrow) {
  Ends ends;
  // The second argument picks the pair: 0 gives the nodes at the two ends, 1 what the arrow is
  // attached to there, which the port functions below hand out.
  api::GetConnectorEndObjects(arrow, 0, &ends.sourceNode, &ends.destinationNode);
  api::GetConnectorEndObjects(arrow, 1, &ends.sourceEnd, &ends.destinationEnd);
  return ends;
}

std::string TextOf(ObjectId object) {
  std::string text;
  // The text arrives as a copy that must be freed here; a null copy gives an empty string.
  if (char* copy = engine::GetTextCopy(object)) {
    text = copy;
    store::FreeFar(copy);
  }
  return text;
}

std::string LineBreaksAsBlanks(std::string text) {
  // Each character is replaced one for one, so the length stays the same and a CR LF pair leaves
  // two blanks.
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// One object under the scope's criteria.
struct ScopeWalk {
  // The mask selects by bit: 2 pages, 4 nodes, 8 connectors, 16 regions; exactly 15 is a case of
  // its own. The code narrows down nodes only, and 0 accepts every node. The result is that of the
  // last callback.
  int16_t kindMask;
  int32_t code;
  ObjectVisitor callback;
  void* context;
  int16_t result = 0;

  void Call(ObjectId id) { result = callback(id, context); }
  void Parts(ObjectId id) {
    // Parts hang one level down, under the object's first child, hence the two GetFirstChild
    // calls. The next sibling is read after the visit, so the callback must not delete the part it
    // is given.
    for (ObjectId head = store::GetFirstChild(id), part = store::GetFirstChild(head); part;
         part = store::GetNextSibling(part))
      Visit(part);
  }
  void Visit(ObjectId id) {
    const int32_t kind = api::QueryObjectKind(id);
    // Mask 15 takes every kind, regions too, although bit 16 is not set. A node refused by the
    // code still has its parts visited. A page's contents are left to VisitPage, which would
    // otherwise reach them twice.
    if (kindMask == 15) {
      if (kind != Node || code == 0 || GetMethodObjectCode(id) == code) Call(id);
      if (kind != Page) Parts(id);
      return;
    }
    const bool withParts = (kindMask & 16) != 0;
    switch (kind) {
      case Page:
        if (kindMask & 2) Call(id);
        break;
      case Node:
        if ((kindMask & 4) && (code == 0 || GetMethodObjectCode(id) == code)) Call(id);
        // Bit 16 brings in the regions of the kinds also asked for, or of nodes and connectors
        // alike when it stands alone. Mask 24 gives connectors and their regions but no regions of
        // nodes; mask 16 gives the regions of both.
        if (withParts && ((kindMask & 4) || kindMask == 16)) Parts(id);
        break;
      case Connector:
        if (kindMask & 8) Call(id);
        if (withParts && ((kindMask & 8) || kindMask == 16)) Parts(id);
        break;
      case Region:
        if (kindMask & 16) {
          Call(id);
          Parts(id);
        }
        break;
      default: break;
    }
  }
  void VisitPage(ObjectId page) {
    // Master pages are skipped together with everything on them, even when one is the current
    // page.
    if (ReadPageNumber(page) >= kFirstMasterPageNumber) return;
    Visit(page);
    for (ObjectId node : PageNodes(page)) Visit(node);
    for (ObjectId arrow : PageArrows(page)) Visit(arrow);
  }
};

}  // namespace

// ---- Visitors ----

int16_t ForEachPageNode(ObjectId page, ObjectVisitor callback, void* context) {
  // 0 means that the id is no page; a page without nodes still returns 1.
  if (!store::IsPage(page)) return 0;
  return VisitAll(PageNodes(page), callback, context);
}

int16_t ForEachPageArrow(ObjectId page, ObjectVisitor callback, void* context) {
  if (!store::IsPage(page)) return 0;
  return VisitAll(PageArrows(page), callback, context);
}

int16_t ForEachDiagramPage(ObjectVisitor callback, void* context) {
  return VisitAll(DiagramPages(), callback, context);
}

int16_t ForEachPageInSubtree(ObjectId page, ObjectVisitor callback, void* context) {
  // The list starts with the page itself and is complete before the first callback, so refinements
  // changed by the callback are not followed.
  return VisitAll(Subtree(page), callback, context);
}

int16_t ForEachPageEntity(ObjectId page, ObjectVisitor callback, void* context) {
  if (GetPageType(page) != kPageIdef1x) return 0;
  for (ObjectId node : PageNodes(page)) {
    const int32_t code = GetMethodObjectCode(node);
    if (code == kCodeEntityBox || code == kCodeEntityBoxSecond) callback(node, context);
  }
  return 1;
}

int16_t ForEachEntityOwnAttribute(ObjectId entity, ObjectVisitor callback, void* context) {
  // Foreign keys are fetched too and dropped in the loop, so they take up room in the 256 entries.
  EntityAttribute attributes[256];
  const int16_t n = GetEntityAttributes(entity, attributes, 256);
  for (int16_t i = 0; i < n; ++i)
    if (!attributes[i].foreignKey) callback(attributes[i].id, context);
  return 1;
}

int16_t ForEachSelected(ObjectVisitor callback, void* context) {
  const int16_t count = engine::GetSelectionCount();
  if (count > 0) {
    // The selection is copied first, because a callback may change it while the loop runs.
    const std::vector<ObjectId> list(engine::GetSelectionList(), engine::GetSelectionList() + count);
    int16_t result = 0;
    for (ObjectId id : list) result = callback(id, context);
    return result;
  }
  // Without a selection the current object stands in for it. The return value is the last
  // callback's, or 0 when there is no object at all.
  const ObjectId current = engine::GetCurrentObject();
  return current != 0 ? callback(current, context) : 0;
}

void VisitSubObjects(ObjectId object, ObjectVisitor callback, void* context) {
  for (ObjectId head = store::GetFirstChild(object), part = store::GetFirstChild(head); part;
       part = store::GetNextSibling(part)) {
    // A part is reported before its own parts, and the starting object is not reported. The
    // sibling link is read after the callback, so the callback must leave the part in place.
    callback(part, context);
    VisitSubObjects(part, callback, context);
  }
}

void ForEachInList(const ObjectId* ids, int32_t count, int16_t callEach, int16_t descend,
                   ObjectVisitor callback, void* context) {
  // With both flags an object comes before its sub-objects; with neither flag nothing is called.
  for (int32_t i = 0; i < count; ++i) {
    if (callEach) callback(ids[i], context);
    if (descend) VisitSubObjects(ids[i], callback, context);
  }
}

int16_t ForEachObjectInScope(int16_t scope, int16_t kindMask, int32_t code, ObjectVisitor callback,
                             void* context) {
  // The result is left at 0 by this initialiser, so a scope in which no object matches returns 0,
  // just as an unknown scope does.
  ScopeWalk walk{kindMask, code, callback, context};
  switch (scope) {
    case 0: {
      const int16_t count = engine::GetSelectionCount();
      std::vector<ObjectId> list(engine::GetSelectionList(), engine::GetSelectionList() + count);
      if (list.empty() && engine::GetCurrentObject() != 0) list.push_back(engine::GetCurrentObject());
      for (ObjectId id : list) walk.Visit(id);
      break;
    }
    case 1:
      if (store::IsPage(engine::GetCurrentPage())) walk.VisitPage(engine::GetCurrentPage());
      break;
    case 2:
      for (ObjectId page : DiagramPages()) walk.VisitPage(page);
      break;
    default: return 0;
  }
  return walk.result;
}

// ---- Id lists ----

int16_t ListPageObjectsByKind(ObjectId page, int32_t code, int32_t* count, ObjectId** ids) {
  std::vector<ObjectId> out;
  for (ObjectId node : PageNodes(page))
    if (GetMethodObjectCode(node) == code) out.push_back(node);
  return GiveList(out, count, ids);
}

int16_t ListAllActivityBoxes(int32_t* count, ObjectId** ids) {
  std::vector<ObjectId> out;
  for (ObjectId page : DiagramPages())
    for (ObjectId node : PageNodes(page))
      if (IsActivityBox(node)) out.push_back(node);
  return GiveList(out, count, ids);
}

int16_t ListDecomposedObjects(ObjectId page, int32_t* count, ObjectId** ids) {
  return GiveList(DecomposedObjects(page), count, ids);
}

int16_t ListChildPages(ObjectId page, int32_t* count, ObjectId** ids) {
  std::vector<ObjectId> out = DecomposedObjects(page);
  // The ids are replaced in place, so entry i here belongs to entry i of ListDecomposedObjects. A
  // page refined by two nodes is listed twice, unlike in Subtree.
  for (ObjectId& id : out) id = api::GetObjectRefineId(id);
  return GiveList(out, count, ids);
}

int16_t ListPageSubtree(ObjectId page, int32_t* count, ObjectId** pages) {
  return GiveList(Subtree(page), count, pages);
}

ObjectId* ListPageNodesWithItem(ObjectId page, store::AttributeTag tag, int32_t* count) {
  std::vector<ObjectId> out;
  for (ObjectId node : PageNodes(page)) {
    uint32_t length = 0;
    // Only the presence of the item counts; an item with length 0 qualifies too.
    if (store::GetAttributeItemSize(node, tag, &length)) out.push_back(node);
  }
  ObjectId* ids = nullptr;
  // A failed allocation looks like no match to the caller: null with a count of 0.
  GiveList(out, count, &ids);
  return ids;
}

int16_t ListPageNumbers(const ObjectId* pages, int32_t count, int16_t** out) {
  *out = nullptr;
  // No pages is a success with a null buffer; 0 is kept for a failed allocation.
  if (count <= 0) return 1;
  auto* numbers = static_cast<int16_t*>(store::AllocFarBuffer(static_cast<uint32_t>(count) * 2));
  if (numbers == nullptr) return 0;
  for (int32_t i = 0; i < count; ++i) numbers[i] = ReadPageNumber(pages[i]);
  *out = numbers;
  return 1;
}

int16_t CollectPagePorts(ObjectId page, int32_t* count, GrowableArray* set, int16_t networkedOnly) {
  constexpr store::AttributeTag kItemNetwork = 63499;
  *count = 0;
  *set = CreateGrowableArray(static_cast<int16_t>(sizeof(ObjectId)), 16);
  if (*set == 0) return 0;
  // The array is locked for the whole collection because AppendToLockedArray expects a locked
  // array and leaves it locked again.
  store::LockHandle(*set);
  for (ObjectId node : PageNodes(page)) {
    for (ObjectId head = store::GetFirstChild(node), part = store::GetFirstChild(head); part;
         part = store::GetNextSibling(part)) {
      uint32_t code = 0, length = 0;
      // Ports are regions among a node's parts, told from its other regions by their region id.
      if (!api::GetRegionId(part, &code) || code != kRegionPort) continue;
      if (networkedOnly && !store::GetAttributeItemSize(part, kItemNetwork, &length)) continue;
      AppendToLockedArray(*set, 1, &part);
    }
  }
  *count = GetArrayCount(*set);
  // An empty set is freed and handed out as 0. A set with ports goes out still locked, so its
  // receiver has to unlock it before freeing it.
  if (*count == 0) {
    store::UnlockHandle(*set);
    store::FreeHandle(*set);
    *set = 0;
  }
  return 1;
}

int16_t FindIdInList(const ObjectId* ids, int32_t count, ObjectId id, int32_t* index) {
  // The first match wins, and the index is left untouched when the id is not found.
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] == id) {
      *index = i;
      return 1;
    }
  return 0;
}

int16_t AppendToLockedArray(GrowableArray array, int32_t n, const void* items) {
  // Adding an element may move the block, which a lock would prevent. Data pointers taken before
  // the call must be fetched again afterwards. The lock is restored even if the append fails.
  store::UnlockHandle(array);
  const int16_t done = AppendArrayElements(array, n, items);
  store::LockHandle(array);
  return done;
}

int16_t RemoveFromLockedArray(GrowableArray array, int32_t index) {
  store::UnlockHandle(array);
  const int16_t done = RemoveArrayElement(array, index);
  store::LockHandle(array);
  return done;
}

int16_t RemoveIdFromLockedArray(GrowableArray array, ObjectId id) {
  const auto* ids = static_cast<const ObjectId*>(GetArrayData(array));
  int32_t index = 0;
  // The data pointer is used only for the search; the removal unlocks the array, after which the
  // pointer may be stale.
  if (ids == nullptr || !FindIdInList(ids, GetArrayCount(array), id, &index)) return 0;
  return RemoveFromLockedArray(array, index);
}

void SortBoxesByNumber(ObjectId* ids, int32_t count) {
  if (ids == nullptr || count <= 1) return;
  // Numbers up to 9 are sorted even if option 4 is lower: 6 gives a limit of 9, while 12 gives 12.
  // With limit 9, boxes numbered 3, 1, 1, 12 come out as 1, 3, 1, 12.
  const int32_t limit = std::max<int32_t>(GetOption(4), 9);
  std::vector<std::pair<ObjectId, int32_t>> boxes;
  // All numbers are read before the sort, since the ids are then overwritten in the caller's own
  // array.
  for (int32_t i = 0; i < count; ++i) boxes.emplace_back(ids[i], idef0::GetBoxNumber(ids[i]));
  std::vector<bool> used(boxes.size(), false);
  int32_t written = 0;
  for (int32_t number = 0; number <= limit && written < count; ++number)
    for (size_t i = 0; i < boxes.size(); ++i)
      if (!used[i] && boxes[i].second == number) {
        used[i] = true;
        ids[written++] = boxes[i].first;
        break;
      }
  // A repeated number or one past the limit writes no box; those follow
  // in their old order rather than leaving stale entries behind.
  for (size_t i = 0; i < boxes.size(); ++i)
    if (!used[i]) ids[written++] = boxes[i].first;
}

// ---- Arrows and ends ----

ObjectId GetArrowSource(ObjectId arrow) {
  const Ends ends = ConnectorEnds(arrow);
  // A heads value of 2 reverses the direction: a connector stored from X to Y then has Y as its
  // source and X as its target. GetArrowTarget mirrors this test, and both must stay in step.
  return api::GetConnectorHeads(arrow) == 2 ? ends.destinationNode : ends.sourceNode;
}

ObjectId GetArrowTarget(ObjectId arrow) {
  const Ends ends = ConnectorEnds(arrow);
  return api::GetConnectorHeads(arrow) == 2 ? ends.sourceNode : ends.destinationNode;
}

namespace {

std::vector<ObjectId> AttachedArrows(ObjectId node) {
  std::vector<ObjectId> out;
  const int32_t kind = api::QueryObjectKind(node);
  if (kind != Node && kind != Region) return out;
  // Only arrows on the node's own page are searched.
  const ObjectId page = api::GetContainer(api::GetOwningNode(node));
  for (ObjectId arrow : PageArrows(page)) {
    const Ends ends = ConnectorEnds(arrow);
    // Nodes and attached ends are both compared, so the function serves a whole box as well as a
    // single port. An arrow with both ends on the same node is listed once.
    if (ends.sourceEnd == node || ends.destinationEnd == node || ends.sourceNode == node ||
        ends.destinationNode == node)
      out.push_back(arrow);
  }
  return out;
}

}  // namespace

ObjectId GetFirstArrow(ObjectId node) {
  const std::vector<ObjectId> arrows = AttachedArrows(node);
  return arrows.empty() ? 0 : arrows.front();
}

int16_t CountAttachedArrows(ObjectId node) { return static_cast<int16_t>(AttachedArrows(node).size()); }

ObjectId GetOtherEndPort(ObjectId arrow, ObjectId endNode) {
  const Ends ends = ConnectorEnds(arrow);
  // When both ends are at endNode the result is 0. When neither is, the source's port is returned,
  // so callers should pass a node that the arrow really touches.
  if (ends.sourceNode != endNode) return ends.sourceEnd;
  if (ends.destinationNode != endNode) return ends.destinationEnd;
  return 0;
}

ObjectId GetEndPortAt(ObjectId arrow, ObjectId endNode) {
  const Ends ends = ConnectorEnds(arrow);
  // The source is tested first, so an arrow that returns to the same node gives its source port.
  if (ends.sourceNode == endNode) return ends.sourceEnd;
  if (ends.destinationNode == endNode) return ends.destinationEnd;
  return 0;
}

ObjectId GetPortArrowFarEnd(ObjectId portNode) {
  const ObjectId arrow = api::GetNodeOwnedId(portNode);
  // The owned object must be a connector, or there is no arrow to follow and the result is 0.
  if (api::QueryObjectKind(arrow) != Connector) return 0;
  const Ends ends = ConnectorEnds(arrow);
  // Owned end 1: the arrow leaves the coarse box, so what the port node
  // stands for is at the arrow's destination.
  return api::GetPortNodeOwnedEnd(portNode) == 1 ? ends.destinationEnd : ends.sourceEnd;
}

ObjectId ReadRepId(ObjectId object) {
  ObjectId rep = 0;
  return api::GetObjectRepId(object, &rep) ? rep : 0;
}

ObjectId GetChildPage(ObjectId object) {
  const int16_t state = store::GetNodeState(object);
  // The refine id of a node in port or attached state is not reported as a child page. The state
  // matters for nodes only; other kinds skip the test.
  if (api::QueryObjectKind(object) == Node &&
      (state == store::NodeState::Port || state == store::NodeState::Attached))
    return 0;
  return api::GetObjectRefineId(object);
}

ObjectId FindArrowToDecomposedNode(ObjectId node) {
  for (ObjectId arrow : AttachedArrows(node)) {
    ObjectId other = 0;
    int16_t head = 0;
    if (api::GetConnectorOtherEnd(node, arrow, &other, &head) && GetChildPage(other) != 0) return arrow;
  }
  return 0;
}

ObjectId GetRepresentedArrow(ObjectId arrow) {
  const ObjectId source = GetArrowSource(arrow);
  // The source is used if it is a port node. Otherwise the target's owned id is returned without a
  // port test, so the caller should know that one end is a port.
  if (store::IsPortNode(source)) return api::GetNodeOwnedId(source);
  return api::GetNodeOwnedId(GetArrowTarget(arrow));
}

ObjectId FindRepresentedBox(ObjectId object) {
  // Rep ids read from a file may form a loop.
  std::unordered_set<ObjectId> seen;
  // The object itself is tested first, so an activity box returns itself. A second visit to the
  // same id ends the loop with 0.
  while (object != 0 && seen.insert(object).second) {
    if (IsActivityBox(object)) return object;
    object = ReadRepId(object);
  }
  return 0;
}

int16_t GetArrowName(ObjectId arrow, std::string* out) {
  const Ends ends = ConnectorEnds(arrow);
  ObjectId naming = GetArrowSource(arrow);
  const ObjectId box = IsActivityBox(ends.sourceNode)        ? ends.sourceNode
                       : IsActivityBox(ends.destinationNode) ? ends.destinationNode
                                                             : 0;
  // The naming end is normally the arrow's source. An arrow on the right side of a box, the output
  // side in IDEF0, is named from its target instead. If both ends are boxes, the one at the stored
  // source decides.
  if (box != 0 && GetPortSide(GetEndPortAt(arrow, box)) == kSideRight) naming = GetArrowTarget(arrow);
  ObjectId opposite = naming == ends.sourceNode ? ends.destinationNode : ends.sourceNode;
  ObjectId oppositePort = GetEndPortAt(arrow, opposite);
  // If several arrows share the opposite port and at most one is at the naming end, the roles are
  // swapped. Three against one swaps; two against two does not.
  if (CountAttachedArrows(oppositePort) > 1 && CountAttachedArrows(GetEndPortAt(arrow, naming)) <= 1) {
    std::swap(naming, opposite);
    oppositePort = GetEndPortAt(arrow, opposite);
  }
  char found[idef0::kArrowNameTextSize];
  idef0::FindArrowNameText(arrow, naming, oppositePort, found);
  const std::string name = LineBreaksAsBlanks(found);
  if (name.empty()) {
    const char* none = api::GetStringResource(64008);
    *out = none ? none : "";
    return 0;
  }
  *out = name;
  return 1;
}

int16_t IsHiddenArrow(ObjectId object) {
  // All three low flag bits must be set: 7 and 15 count as hidden, 3 and 6 do not.
  return api::QueryObjectKind(object) == Connector &&
                 (store::GetObjectField(object, store::ObjectField::Flags) & 7) == 7
             ? 1
             : 0;
}

int16_t IsUnboundedArrowLabel(ObjectId node) {
  // The text has to be exactly one blank; an empty label does not qualify.
  return GetMethodObjectCode(node) == kCodeLabelNode && api::HasStandardLook(node) && TextOf(node) == " "
             ? 1
             : 0;
}

void RevertPortNode(ObjectId portNode) {
  store::DeleteAttributeItem(portNode, kItemIcomMark);
  api::SetStandardNodeLook(portNode);
  for (ObjectId head = store::GetFirstChild(portNode), part = store::GetFirstChild(head); part;
       part = store::GetNextSibling(part)) {
    uint32_t code = 0;
    if (!api::GetRegionId(part, &code) || code != kRegionIcomCode) continue;
    // The region's text is copied into the node before the region is deleted, as it would be lost
    // otherwise.
    engine::ReplaceObjectText(portNode, TextOf(part).c_str());
    engine::DeleteRegion(part, 1);
    // The loop has to stop here: the part is gone, so its sibling link can no longer be followed.
    // Only the first matching region is turned back.
    break;
  }
}

// ---- Pages and documents ----

void SetPageFlag(ObjectId page, int16_t value) {
  // The low byte comes first, whatever the machine's byte order: 258 is stored as 2, 1.
  // GetPageFlag puts the bytes together the same way.
  const uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
  store::SetAttributeItem(page, kItemPageFlag, bytes, 2);
}

int16_t GetPageFlag(ObjectId page) {
  uint8_t bytes[2] = {};
  uint32_t length = 0;
  // An item of another length is treated like a missing one, and the page then follows the default
  // in option 19.
  if (!store::GetAttributeItemSize(page, kItemPageFlag, &length) || length != 2) return GetOption(19);
  store::GetAttributeItem(page, kItemPageFlag, bytes, 2);
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void SetMethodVersion(ObjectId object) {
  // The version has to fit in the first byte; a constant above 255 would not compile, as the
  // braces refuse narrowing.
  const uint8_t bytes[2] = {kCurrentMethodVersion, 0};
  store::SetAttributeItem(object, kItemMethodVersion, bytes, 2);
}

int16_t GetMethodVersion(ObjectId object, int16_t* version) {
  uint8_t bytes[2] = {};
  uint32_t length = 0;
  *version = 0;
  // A missing or odd-sized item gives version 0 with result 0, so the result tells it from a
  // stored 0.
  if (!store::GetAttributeItemSize(object, kItemMethodVersion, &length) || length != 2) return 0;
  store::GetAttributeItem(object, kItemMethodVersion, bytes, 2);
  *version = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  return 1;
}

int16_t ReadPageNumber(ObjectId page) {
  return static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
}

ObjectId GetObjectPage(ObjectId object) { return api::GetContainer(api::GetOwningNode(object)); }

int32_t PageLength(ObjectId /*page*/, int32_t length) { return length; }

void GetWorkArea(ObjectId page, FixedCoord* x, FixedCoord* y, FixedCoord* width, FixedCoord* height) {
  ObjectId area = page;
  const char* name = api::GetStringResource(61971);
  if (const ObjectId master = shell::GetMasterPageOf(page); master != 0 && name != nullptr) {
    for (ObjectId node : PageNodes(master)) {
      // The work area is the first node on the master page whose text equals the string resource
      // exactly. Without a master page, the string or such a node, the page's own centre and size
      // are used.
      if (TextOf(node) == name) {
        area = node;
        break;
      }
    }
  }
  api::GetObjectCenter(area, x, y);
  api::GetObjectSize(area, width, height);
}

void DeleteExtraRootChildren() {
  // The children of object 1 are listed before anything is deleted. The first four stay, and each
  // later one goes with its whole tree.
  std::vector<ObjectId> children = ChildrenOf(1);
  for (size_t i = 4; i < children.size(); ++i) engine::DeleteObjectTree(children[i]);
}

int16_t DocumentHasDictionaryLink() {
  uint32_t length = 0;
  return store::GetAttributeItemSize(api::GetDiagramObject(), kItemDictionaryLink, &length) ? 1 : 0;
}

int32_t GoToObject(ObjectId object) {
  const int32_t kind = api::QueryObjectKind(object);
  // Other kinds return their kind number and change nothing on screen; 0 means that the object was
  // shown.
  if (kind != Node && kind != Connector && kind != Region) return kind;
  const ObjectId page = GetObjectPage(object);
  // The page's window and the page come first, then the object is made current and scrolled into
  // view there.
  engine::ShowPageWindowOf(page);
  engine::MakePageCurrent(page, 1);
  engine::SetCurrentObject(object, 0);
  engine::ScrollObjectIntoView(object);
  return 0;
}

void MoveObjectIfMoved(ObjectId object, FixedCoord x, FixedCoord y) {
  FixedCoord cx = 0, cy = 0;
  // The move is left out when both coordinates already match or the centre cannot be read.
  if (api::GetObjectCenter(object, &cx, &cy) && (cx != x || cy != y)) api::MoveObjectTo(object, x, y);
}

double Hypotenuse(double a, double b) {
  static double result = 0;
  result = std::sqrt(a * a + b * b);
  return result;
}

void ClampToRange(int32_t* value, int32_t low, int32_t high) {
  // The upper bound is applied last, so it wins if low is greater than high.
  if (*value < low) *value = low;
  if (*value > high) *value = high;
}

// ---- Text and attributes ----

char* DuplicateString(const char* text) { return engine::DuplicateText(text ? text : ""); }

char* NewEmptyString() { return engine::EmptyString(); }

// On success the buffer belongs to the caller. Its length is not reported, so the caller must know
// the layout of the item or rely on a terminating zero.
int16_t GetAttributeCopy(ObjectId object, store::AttributeTag tag, void** copy) {
  uint32_t length = 0;
  *copy = nullptr;
  if (!store::GetAttributeItemSize(object, tag, &length)) return 0;
  // One byte more than the data, so that a zero-filled buffer of an item
  // without data is still a buffer.
  void* buffer = store::AllocFarBuffer(length + 1);
  if (buffer == nullptr) return 0;
  store::GetAttributeItem(object, tag, buffer, length);
  *copy = buffer;
  return 1;
}

void SetStringAttribute(ObjectId object, store::AttributeTag tag, const char* text) {
  const char* value = text ? text : "";
  // The terminating zero is stored too, so an empty or null text makes an item of one byte.
  store::SetAttributeItem(object, tag, value, static_cast<uint32_t>(std::strlen(value) + 1));
}

char* GetControlTextCopy(win::HWND control) {
  const int length = win::GetWindowTextLength(control) + 1;
  auto* text = static_cast<char*>(store::AllocFar(static_cast<uint32_t>(length)));
  if (text == nullptr) return nullptr;
  // The buffer is a valid empty string even if the control then delivers nothing. The caller owns
  // it.
  text[0] = 0;
  win::GetWindowText(control, text, length);
  return text;
}

int16_t GetObjectTextLine(ObjectId object, std::string* out) {
  out->clear();
  if (engine::ObjectTextLength(object) <= 0) return 0;
  *out = LineBreaksAsBlanks(TextOf(object).substr(0, 63));
  return 1;
}

void GetShortObjectText(ObjectId object, std::string* out) {
  *out = LineBreaksAsBlanks(TextOf(object));
  // A text of 52 characters stays whole; one of 60 is cut to 52 and ends up 55 long with the dots.
  if (out->size() > 52) *out = out->substr(0, 52) + "...";
}

int16_t FindCharInString(const char* text, char character, int32_t* index) {
  const char* found = text ? std::strchr(text, character) : nullptr;
  // A search for the zero character is refused, because strchr would find the terminator and
  // report the text's length as an index.
  if (found == nullptr || character == 0) return 0;
  *index = static_cast<int32_t>(found - text);
  return 1;
}

void EstimateTextSize(const char* text, FixedCoord* width, FixedCoord* height) {
  // Sizes are estimated from character counts, not from a font. For "ab\rcde" there are 2 lines
  // and the longest has 3 characters: 9 * 4 + 8 = 44 points wide and 14 * 2 + 4 = 32 points high.
  int32_t lines = 1, longest = 0, current = 0;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\r') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  constexpr FixedCoord kPoint = 32768;
  *width = (9 * (longest + 1) + 8) * kPoint;
  *height = (14 * lines + 4) * kPoint;
}

void SetTextNoWrap(ObjectId object, int16_t on) {
  const store::BlockHandle block = engine::GetTextBlockForEdit(object);
  // The wrap mode is set in the text block when there is one, and the object's flag is set in
  // either case.
  if (block != 0) engine::SetTextBlockField(block, engine::TextBlockField::WrapMode, on ? -1 : 1);
  api::SetObjectFlagAndRedraw(object, store::ObjectFlag::NO_TEXT_WRAP, on ? 1 : 0);
}

FixedCoord GetTextLineHeight(ObjectId object) {
  const store::BlockHandle block = engine::GetTextBlock(object);
  if (block == 0) return 0;
  // 8192 is a quarter of the 32768 that EstimateTextSize uses for a point, so a field value of 48
  // gives 12 points.
  return engine::GetTextBlockField(block, engine::TextBlockField::LineHeight) * 8192;
}

FixedCoord GetTextLeading(ObjectId object) {
  const store::BlockHandle block = engine::GetTextBlock(object);
  if (block == 0) return 0x10000;
  return engine::GetTextBlockField(block, engine::TextBlockField::LineHeight) -
         engine::GetTextBlockField(block, engine::TextBlockField::CharHeight);
}

void ApplyArrowStyle(ObjectId arrow) { ApplyDefaultStyle(arrow); }

int16_t PrepareListControl(win::HWND, int16_t) { return 1; }

}  // namespace method

/*
 * Folds a set of nodes into one target node of the same page. MergeNodes runs the steps inside one
 * HierarchyChange: arrows leaving the set are redirected, then those inside it, then regions and
 * texts move, and the nodes are deleted last. The order matters, because the arrow steps ask which
 * merged node a region belongs to, and the text step reads objects that the deletion removes. Both
 * arrow steps add what they redirect to their list of the target's connectors, so a later arrow
 * can join an earlier one. A failing step returns 0 and MergeNodes undoes the whole through Fail.
 */
#include "engine/merge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/connector_classes.h"
#include "engine/connector_drawing.h"  // LookupConnectorEnds
#include "engine/connector_editing.h"  // ClipConnectorEnds, MoveNodeTo, IsHiddenConnector
#include "engine/connector_links.h"    // DeleteConnector
#include "engine/merge_nodes.h"        // GetMergeOptions
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"  // GetObjectCenterPoint
#include "engine/object_paths.h"     // GetEnclosingNode
#include "engine/object_utilities.h"  // CollectConnectorsBetween, IdArrayAt
#include "engine/orthogonal_route.h"  // StraightenConnectorRoute
#include "engine/refine.h"            // HierarchyChange
#include "engine/regions.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"     // CanAddText, ReplaceTextSelection, SetTextBlockSelection
#include "engine/text_references.h"  // FindTextReference
#include "engine/text_objects.h"     // DissolveTextReference
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kMessageCannotClassify = 121;
constexpr int16_t kStraightenAfterEnds = 4;
constexpr uint8_t kCarriageReturn = '\r';

ObjectId IdOf(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

// Id 0 is never found, so an unset field cannot match a list entry.
bool Listed(const ObjectId* list, int16_t count, ObjectId id) {
  return id != 0 && std::find(list, list + count, id) != list + count;
}

int16_t MergeParallelArrows() {
  int16_t text = 0, connectorText = 0, parallel = 0;
  GetMergeOptions(&text, &connectorText, &parallel);
  return parallel;
}

// The connector's route squared again and its ends put back on its end
// objects after one of them changed.
void RefitConnector(ObjectId connector) {
  StraightenConnectorRoute(connector, kStraightenAfterEnds, 0, nullptr);
  ClipConnectorEnds(connector);
}

int16_t Count(const std::vector<ObjectId>& list) { return static_cast<int16_t>(list.size()); }

// The connector's text appended to the kept arrow's, when asked.
int16_t CarryText(ObjectId from, ObjectId into, int16_t mergeConnectorText) {
  // Without the option this reports success and the text is simply not carried over.
  return mergeConnectorText ? MergeObjectTexts(&from, 1, into) : 1;
}

// The text of the object as bytes.
std::string TextOf(ObjectId object) {
  const int16_t length = ObjectTextLength(object);
  if (length <= 0) return {};
  const uint8_t* chars = TextChars(GetObjectTextBlockHandle(object));
  return std::string(reinterpret_cast<const char*>(chars), static_cast<size_t>(length));
}

}  // namespace

// ---- Parallel arrows ----

ObjectId FindParallelBoundaryArrow(int16_t direction, const store::ConnectorData& data,
                                   const ObjectId* candidates, int16_t count, ObjectId target,
                                   int16_t byEndNode) {
  // This is the end outside the merged set, which the merge leaves alone, so data may still hold
  // the old inner end.
  const ObjectId outer = direction == 1 ? data.destinationEnd : data.sourceEnd;
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId h = candidates[i];
    if (!store::IsConnector(h)) continue;
    store::ConnectorData hd{};
    store::ReadConnectorData(h, &hd);
    const bool sourceAtTarget =
        hd.sourceEnd == target || (byEndNode && GetEnclosingNode(hd.sourceEnd) == target);
    // A candidate whose source is not at the target is taken to have its destination there, so the
    // candidates must be connectors of the target.
    const ObjectId other = sourceAtTarget ? hd.destinationEnd : hd.sourceEnd;
    if (other != outer || GetEnclosingNode(other) != GetEnclosingNode(outer)) continue;
    const int16_t hDirection = sourceAtTarget ? 1 : 0;
    const int a = data.orientation, b = hd.orientation;
    // When both connectors run the same way their codes must be equal. When they run opposite ways
    // 1 pairs with 2, so an arrow leaving the target with code 1 matches one entering it with code
    // 2; other codes must still be equal.
    const bool heads = hDirection == direction ? a == b
                       : a == 1                ? b == 2
                       : a == 2                ? b == 1
                                               : a == b;
    if (heads) return h;
  }
  return 0;
}

// The end objects are compared as they stand, so data must already hold the final ends. With the
// ends reversed, code 1 pairs with 2, and 0 and 3 match each other or themselves; otherwise only
// equal codes match.
ObjectId FindParallelArrow(const store::ConnectorData& data, const ObjectId* candidates, int16_t count) {
  auto plain = [](int code) { return code == 0 || code == 3; };
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId h = candidates[i];
    if (!store::IsConnector(h)) continue;
    store::ConnectorData hd{};
    store::ReadConnectorData(h, &hd);
    const int a = data.orientation, b = hd.orientation;
    if (hd.sourceEnd == data.sourceEnd && hd.destinationEnd == data.destinationEnd) {
      if (a == b) return h;
    } else if (hd.sourceEnd == data.destinationEnd && hd.destinationEnd == data.sourceEnd) {
      if ((a == 1 && b == 2) || (a == 2 && b == 1) || (plain(a) && plain(b))) return h;
    }
  }
  return 0;
}

// ---- Port nodes ----

void RetargetPortNodeReps(ObjectId page, const ObjectId* nodes, int16_t count, ObjectId target) {
  for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(page)); n; n = store::GetNextSibling(n))
    if (store::IsPortNode(n) && Listed(nodes, count, IdOf(n, ObjectField::RepId)))
      store::SetObjectField(n, ObjectField::RepId, static_cast<int32_t>(target));
}

// ---- Arrows ----

int16_t RedirectMergedArrows(ObjectId page, const ObjectId* nodes, int16_t count, ObjectId target,
                             int16_t mergeConnectorText) {
  const ObjectId header = store::GetConnectorHeader(page);
  ConnectorClasses merged;
  if (!merged.Classify(header, count, nodes, 1)) return 0;
  std::vector<ObjectId> inner, boundary;  // the target's, growing as arrows join it
  if (merged.boundaryCount > 0) {
    ConnectorClasses own;
    if (!own.Classify(header, 1, &target, 0)) return 0;
    inner.assign(own.inner, own.inner + own.innerCount);
    boundary.assign(own.boundary, own.boundary + own.boundaryCount);
  }
  // The hook sees the classification before anything here has changed, so a veto leaves nothing
  // half done in this step.
  if (!store::CallBeforeMergeNodesHook(target, count, const_cast<ObjectId*>(nodes), merged.innerCount,
                                       merged.inner, merged.boundaryCount, merged.boundary,
                                       merged.directions, merged.outerEnds, merged.innerEnds))
    return 0;

  const int16_t parallel = MergeParallelArrows();
  for (int16_t i = 0; i < merged.boundaryCount; ++i) {
    const ObjectId b = merged.boundary[i];
    const auto d = static_cast<int16_t>(merged.directions[i]);
    store::ConnectorData data{};
    store::ReadConnectorData(b, &data);
    // Between the target and a merged node: it goes with that node.
    if (data.sourceEnd == target || data.destinationEnd == target) continue;
    // With its far end on a region of the target, the arrow will lie inside the target, so it is
    // compared with the target's inner connectors instead of its boundary ones.
    const bool atTargetRegion =
        GetEnclosingNode(data.sourceEnd) == target || GetEnclosingNode(data.destinationEnd) == target;
    std::vector<ObjectId>& candidates = atTargetRegion ? inner : boundary;
    ObjectId h = 0;
    if (parallel && !candidates.empty())
      h = FindParallelBoundaryArrow(d, data, candidates.data(), Count(candidates), target,
                                    atTargetRegion ? 0 : 1);
    if (h) {
      // b itself dies with its node.
      if (!CarryText(b, h, mergeConnectorText)) return 0;
      continue;
    }
    const ObjectField innerEnd = d == 1 ? ObjectField::SourceEnd : ObjectField::DestinationEnd;
    // An end on a region of the merged node stays: the region moves to the
    // target.
    if (Listed(nodes, count, IdOf(b, innerEnd))) store::SetObjectField(b, innerEnd, static_cast<int32_t>(target));
    // A coarse node's refinement page can hold port nodes that stand for a merged node; left
    // alone, they would name a node that MergeNodes deletes.
    const ObjectId outer = static_cast<ObjectId>(merged.outerEnds[i]);
    if (store::IsCoarseNode(outer)) RetargetPortNodeReps(IdOf(outer, ObjectField::RefineId), nodes, count, target);
    RefitConnector(b);
    // Later arrows can now join this one. With parallel merging on, if merged nodes A and B each
    // have a like arrow to C, A's moves to the target and B's then finds it and at most hands over
    // its text.
    candidates.push_back(b);
  }
  return 1;
}

int16_t RedirectInternalArrows(ObjectId page, const ObjectId* nodes, int16_t count, ObjectId target,
                               int16_t mergeConnectorText) {
  store::DataHandle list = 0;
  int32_t listCount = 0;
  if (!CollectConnectorsBetween(nodes, count, &list, &listCount)) return 0;
  std::vector<ObjectId> collected;
  for (int32_t i = 0; i < listCount; ++i) collected.push_back(IdArrayAt(list, i));
  FreeIdArray(list);

  ConnectorClasses own;
  if (!own.Classify(store::GetConnectorHeader(page), 1, &target, 0)) return 0;
  std::vector<ObjectId> boundary(own.boundary, own.boundary + own.boundaryCount);
  const int16_t parallel = MergeParallelArrows();
  auto onMergedRegion = [&](ObjectId end) {
    return store::IsRegion(end) && Listed(nodes, count, GetEnclosingNode(end));
  };
  for (ObjectId x : collected) {
    if (!store::IsConnector(x)) continue;
    const ObjectId source = IdOf(x, ObjectField::SourceEnd);
    const ObjectId destination = IdOf(x, ObjectField::DestinationEnd);
    // A region moves to the target instead of dying, so a connector ending on one outlives the
    // merged nodes. This is decided from the ends read above, before either is rewritten.
    const bool survives = onMergedRegion(source) || onMergedRegion(destination);
    // A connector between two merged nodes keeps its destination, a node that MergeNodes later
    // deletes.
    if (Listed(nodes, count, source)) store::SetObjectField(x, ObjectField::SourceEnd, static_cast<int32_t>(target));
    if (survives && Listed(nodes, count, destination))
      store::SetObjectField(x, ObjectField::DestinationEnd, static_cast<int32_t>(target));
    // The others die with their nodes.
    if (!survives || IsHiddenConnector(x)) continue;
    // Read only after the ends have moved, because FindParallelArrow compares the end objects
    // themselves.
    store::ConnectorData data{};
    store::ReadConnectorData(x, &data);
    const ObjectId h = parallel && !boundary.empty() ? FindParallelArrow(data, boundary.data(), Count(boundary)) : 0;
    if (h) {
      if (!CarryText(x, h, mergeConnectorText)) return 0;
      // This connector would outlive the merged nodes, so unlike a joined boundary arrow it has to
      // be deleted here.
      if (!DeleteConnector(x, 1)) return 0;
      continue;
    }
    RefitConnector(x);
    boundary.push_back(x);
  }
  return 1;
}

// ---- Regions and texts ----

void MoveRegionsToTarget(const ObjectId* nodes, int16_t count, ObjectId target) {
  store::FixedCoord x = 0, y = 0;
  GetObjectCenterPoint(target, &x, &y);
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId list = store::GetFirstChild(nodes[i]);
    if (!list || !store::GetFirstChild(list)) continue;
    // The regions travel with their node, so centring it on the target first settles their place
    // there. The node's own position no longer matters, as it is about to be deleted.
    MoveNodeTo(nodes[i], x, y);
    // Gathered first, because MakeRegion puts a region under another owner and the sibling chain
    // could not be followed meanwhile.
    std::vector<ObjectId> regions;
    for (ObjectId r = store::GetFirstChild(list); r; r = store::GetNextSibling(r))
      if (store::IsRegion(r)) regions.push_back(r);
    for (ObjectId r : regions) MakeRegion(r, target);
  }
}

int16_t TransferTextChildren(ObjectId object, ObjectId target) {
  const auto flags = static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
  if (!(flags & kTextChildFlag)) return 1;
  const auto targetFlags = static_cast<uint32_t>(store::GetObjectField(target, ObjectField::Flags));
  const store::BlockHandle block = GetTextBlockForEdit(object);
  if (targetFlags & kTextParentFlag) {
    // The target is itself a text child: a reference to it inside the text
    // it is about to hold would make it contain itself.
    int16_t start = 0, end = 0;
    // Each pass removes the reference it found, so searching again from 0 ends when none is left.
    // Without a block there is nothing to search.
    while (block && FindReferenceTo(block, target, 0, &start, &end)) {
      SetTextBlockSelection(start, start, block);
      if (!DissolveTextReference(block, object, 1)) return 0;
    }
  } else {
    const std::string text = TextOf(object);
    const auto* chars = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    ObjectId referenced = 0;
    int32_t start = 0, next = 0;
    // The scan resumes behind each reference; one to an object that is no longer valid is passed
    // over without ending it.
    for (int32_t from = 0; FindTextReference(chars, from, length, &referenced, &start, &next); from = next) {
      if (!store::IsValidObject(referenced)) continue;
      MarkTextParent(target);
      SetTextChild(referenced, target);
    }
  }
  store::SetObjectFlags(object, kTextChildFlag, 0);
  return 1;
}

// The text is built aside and written in one replacement, so the target's text stays whole until
// the result is known to fit. Objects without text add no separator: a target "A" with the texts
// "" and "B" gives A, one carriage return, B.
int16_t MergeObjectTexts(const ObjectId* objects, int16_t count, ObjectId target) {
  std::string merged = TextOf(target);
  const std::string before = merged;
  for (int16_t i = 0; i < count; ++i) {
    if (ObjectTextLength(objects[i]) <= 0) continue;
    // This must come before the object's text is read below, since it may remove a reference from
    // that text.
    if (!TransferTextChildren(objects[i], target)) return 0;
    if (!merged.empty()) merged.push_back(static_cast<char>(kCarriageReturn));
    merged += TextOf(objects[i]);
  }
  if (merged == before) return 1;
  const bool hadBlock = GetTextBlock(target) != 0;
  const store::BlockHandle block = hadBlock ? GetTextBlockForEdit(target) : GetOrCreateTextBlock(target);
  if (!block) return 0;
  // Nothing is cut: a text the target cannot hold fails the merge.
  SetTextBlockSelection(0, GetTextBlockField(block, TextBlockField::Length), block);
  // The selection covers the whole old text. The merged text already begins with it, so it must be
  // replaced, not added to.
  if (!CanAddText(block, static_cast<int32_t>(merged.size()), true) ||
      !ReplaceTextSelection(block, reinterpret_cast<const uint8_t*>(merged.data()),
                            static_cast<int32_t>(merged.size()))) {
    // A block made only for this merge is taken off the target before it is disposed, so the field
    // never names a dead block.
    if (!hadBlock) {
      store::SetObjectField(target, ObjectField::Text, 0);
      DisposeTextBlock(block);
    }
    return 0;
  }
  RelayoutObject(target, 1);
  return 1;
}

// ---- Merging ----

int16_t MergeNodes(ObjectId page, const ObjectId* nodes, int16_t count, ObjectId target,
                   int16_t mergeText, int16_t mergeConnectorText) {
  if (!store::IsNode(target) || store::GetPageOfObject(target) != page) return 0;
  // The target merged into itself would be deleted; a node of another page
  // would pull that page's arrows across.
  std::vector<ObjectId> merged;
  // A null list yields no nodes and ends in the 0 below. Repeated entries are dropped, as they
  // would append a text twice and delete a node twice.
  for (int16_t i = 0; nodes && i < count; ++i) {
    const ObjectId n = nodes[i];
    if (n != target && store::IsNode(n) && store::GetPageOfObject(n) == page &&
        std::find(merged.begin(), merged.end(), n) == merged.end())
      merged.push_back(n);
  }
  if (merged.empty()) return 0;
  const ObjectId* m = merged.data();
  const int16_t n = Count(merged);

  // Once the change has started, every exit must go through Fail or Done; the checks above return
  // before there is anything to undo.
  HierarchyChange change;
  if (!change.Started()) return 0;
  if (!RedirectMergedArrows(page, m, n, target, mergeConnectorText)) return change.Fail();
  if (!RedirectInternalArrows(page, m, n, target, mergeConnectorText)) return change.Fail();
  MoveRegionsToTarget(m, n, target);
  if (mergeText && !MergeObjectTexts(m, n, target)) return change.Fail();
  for (ObjectId node : merged)
    if (!DeleteNode(node, kDeleteQuiet)) return change.Fail();

  ConnectorClasses own;
  if (!own.Classify(store::GetConnectorHeader(page), 1, &target, 0)) {
    store::ShowErrorMessage(kMessageCannotClassify);
    return change.Fail();
  }
  // The redirected arrows were fitted before the regions moved, so the target's boundary arrows
  // are fitted again. Invalidating before and after repaints both the old and the new place.
  for (int16_t i = 0; i < own.boundaryCount; ++i) {
    InvalidateObject(own.boundary[i]);
    RefitConnector(own.boundary[i]);
    InvalidateObject(own.boundary[i]);
  }
  RelayoutObject(target, 1);
  ReplaceSelection(&target, 1);
  SetCurrentObject(target, kCurrentEvenIfCurrent);
  return change.Done();
}

}  // namespace engine

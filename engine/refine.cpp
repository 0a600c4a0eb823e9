/*
 * Dissolves a coarse node: the contents of its refinement page move back to the page that holds
 * the node, and the refinement page is removed. RefineNode first sorts the subpage's nodes and
 * arrows into lists and refuses, with a message, before anything has changed. Inside a
 * HierarchyChange it then deletes the coarse arrows, moves nodes and inner arrows, repoints nested
 * port nodes and restores the hidden cross connectors from the port arrows that stood for them.
 * The subpage goes last, because the steps before it still read its port nodes and port arrows.
 */
#include "engine/refine.h"

#include <vector>

#include "engine/connector_drawing.h"  // LookupConnectorEnds
#include "engine/connector_editing.h"  // ClipConnectorEnds
#include "engine/connector_links.h"    // DeleteConnector, RemoveRecentObject
#include "engine/object_deletion.h"
#include "engine/object_paths.h"    // GetEnclosingNode
#include "engine/object_utilities.h"  // RemoveSubpage
#include "engine/orthogonal_route.h"  // StraightenConnectorRoute
#include "engine/page_extent.h"       // MoveIntoPageLists
#include "engine/rendering.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kMessageNotCoarse = 91;
constexpr uint16_t kMessageNotOwner = 92;
constexpr uint16_t kMessageRefineNeighbourFirst = 93;
constexpr uint16_t kMessageRefineContainedFirst = 94;
constexpr uint16_t kMessageDetachFirst = 95;
constexpr uint16_t kMessageCoarseArrowsFailed = 96;
constexpr uint16_t kMessageMoveFailed = 97;
constexpr uint16_t kMessageRemoveCoarseArrows = 99;

// Flags a revealed cross connector keeps: 8 to 512. INVISIBLE, MASK, OMIT
// and everything above 512 are the hidden connector's own state.
constexpr uint32_t kRevealedFlagsKept = 0x3F8;
// A port arrow with any of these flags keeps its revealed link invisible.
constexpr uint32_t kPortArrowHiddenFlags = 0x8F;
constexpr int16_t kStraightenAfterEnds = 4;

ObjectId IdOf(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}

// Returns a copy of the child list, so callers can delete or relink objects while they loop over
// it. The table's capacity bounds the walk should the sibling links form a ring.
std::vector<ObjectId> Children(ObjectId header) {
  std::vector<ObjectId> out;
  const uint32_t limit = store::GetObjectTableCapacity();
  for (ObjectId o = store::GetFirstChild(header); o && out.size() < limit; o = store::GetNextSibling(o))
    out.push_back(o);
  return out;
}

bool OnPage(ObjectId object, ObjectId page) {
  // Validity is tested first, so that a dead or zero id is answered with false and never looked
  // up.
  return store::IsValidObject(object) && store::GetPageOfObject(object) == page;
}

int16_t Mirrored(int16_t orientation) {
  return orientation == 1 ? 2 : orientation == 2 ? 1 : orientation;
}

// The refinement's port node that stands for `rep`, or 0.
ObjectId PortNodeFor(ObjectId refinement, ObjectId rep) {
  for (ObjectId n : Children(store::GetNodeHeader(refinement)))
    if (store::IsPortNode(n) && IdOf(n, ObjectField::RepId) == rep) return n;
  return 0;
}

}  // namespace

void ShowRefineError(uint16_t message) { store::ShowErrorMessage(message); }

// Port nodes are checked but not listed: they stay behind and go with the subpage. A rep that is
// gone or on another page gives 0, and so does a full list, since a partial move would lose nodes.
int16_t CollectSubpageNodes(ObjectId nodeHeader, ObjectId page, int16_t* count, ObjectId* list) {
  *count = 0;
  for (ObjectId n : Children(nodeHeader)) {
    if (store::IsPortNode(n)) {
      // A port node for a node elsewhere would lose what it stands for.
      if (!OnPage(IdOf(n, ObjectField::RepId), page)) return 0;
      continue;
    }
    if (*count >= store::kScratchListCapacity) return 0;
    list[(*count)++] = n;
  }
  return 1;
}

// Tests the raw ends, because an arrow may be tied to a region within a port node and not to the
// node itself.
int16_t IsAttachedToPortRegion(ObjectId connector) {
  for (ObjectField end : {ObjectField::SourceEnd, ObjectField::DestinationEnd}) {
    const ObjectId object = IdOf(connector, end);
    if (store::IsRegion(object) && store::IsPortNode(GetEnclosingNode(object))) return 1;
  }
  return 0;
}

int16_t TouchesPortNode(ObjectId connector) {
  ObjectId source = 0, destination = 0;
  // A connector whose ends cannot be looked up counts as not touching, so ClassifySubpageArrows
  // lists it as inner.
  if (!LookupConnectorEnds(connector, 0, &source, &destination)) return 0;
  return store::IsPortNode(source) || store::IsPortNode(destination) ? 1 : 0;
}

// Sorts arrows into three groups: linked ones stand for a cross connector on the outer page, those
// touching no port node are inner, and the rest, tied to a port node without a link, enter no list
// and stay with the subpage.
int16_t ClassifySubpageArrows(ObjectId connectorHeader, int16_t* innerCount, ObjectId* inner,
                              int16_t* crossCount, ObjectId* cross, ObjectId* portArrows) {
  *innerCount = 0;
  *crossCount = 0;
  for (ObjectId c : Children(connectorHeader)) {
    if (!store::IsConnector(c) || IsAttachedToPortRegion(c)) continue;
    if (const ObjectId link = IdOf(c, ObjectField::CRepId)) {
      // An invisible port arrow stops the whole refinement, which RefineNode reports as a
      // contained node to be refined first.
      if ((FlagsOf(c) & store::ObjectFlag::INVISIBLE) || *crossCount >= store::kScratchListCapacity)
        return 0;
      // Both arrays share one index: portArrows[i] is the arrow that stands for cross[i], and
      // RevealCrossConnectors relies on the pairing.
      portArrows[*crossCount] = c;
      cross[(*crossCount)++] = link;
    } else if (!TouchesPortNode(c)) {
      if (*innerCount >= store::kScratchListCapacity) return 0;
      inner[(*innerCount)++] = c;
    }
  }
  return 1;
}

// Handles coarse nodes inside the subpage. Say port node P stands for N outside, and a contained
// coarse node has its own refinement with a port node for P. P goes with the subpage, so the
// nested port node is made to stand for N directly. This has to run while P still exists.
int16_t RetargetNestedPortNodes(ObjectId connectorHeader) {
  for (ObjectId c : Children(connectorHeader)) {
    if (!store::IsConnector(c) || !IdOf(c, ObjectField::CRepId)) continue;
    ObjectId source = 0, destination = 0;
    if (!LookupConnectorEnds(c, 0, &source, &destination)) continue;
    ObjectId coarse = 0, port = 0;
    if (store::IsCoarseNode(source) && store::IsPortNode(destination)) {
      coarse = source;
      port = destination;
    } else if (store::IsCoarseNode(destination) && store::IsPortNode(source)) {
      coarse = destination;
      port = source;
    } else {
      continue;
    }
    const ObjectId refinement = IdOf(coarse, ObjectField::RefineId);
    if (!store::IsPage(refinement)) continue;
    if (const ObjectId nested = PortNodeFor(refinement, port))
      store::SetObjectField(nested, ObjectField::RepId, store::GetObjectField(port, ObjectField::RepId));
  }
  return 1;
}

// Must run after the nodes have moved, because a cross connector counts as usable only when both
// its end nodes are on the page.
int16_t RevealCrossConnectors(ObjectId page, int16_t count, const ObjectId* cross,
                              const ObjectId* portArrows) {
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId x = cross[i], a = portArrows[i];
    if (!store::IsConnector(x) || !store::IsConnector(a)) continue;
    ObjectId xSourceNode = 0, xDestinationNode = 0;
    LookupConnectorEnds(x, 0, &xSourceNode, &xDestinationNode);
    if (!OnPage(xSourceNode, page) || !OnPage(xDestinationNode, page)) {
      // The id stays in the caller's list after this, so later loops have to test it again.
      DeleteConnector(x, 1);
      continue;
    }
    // The port arrow is what the user saw on the subpage, so its look replaces that of the hidden
    // connector.
    for (ObjectField f : {ObjectField::LineType, ObjectField::Thickness, ObjectField::Color, ObjectField::Fill})
      store::SetObjectField(x, f, store::GetObjectField(a, f));
    // Example: 0x419 & 0x3F8 leaves 0x018, so the old INVISIBLE state is dropped and set again
    // only if the port arrow asks for it.
    uint32_t flags = FlagsOf(x) & kRevealedFlagsKept;
    if (FlagsOf(a) & kPortArrowHiddenFlags) flags |= store::ObjectFlag::INVISIBLE;
    store::SetObjectField(x, ObjectField::Flags, static_cast<int32_t>(flags));

    // The port arrow's far end from its port node is the object the cross
    // connector reaches on the same side when the two run the same way.
    ObjectId aSourceNode = 0, aDestinationNode = 0;
    LookupConnectorEnds(a, 0, &aSourceNode, &aDestinationNode);
    // Compares the ends away from the port node. If the port arrow runs from port to M and the
    // connector from M to N, the destinations M and N differ, so the two run opposite ways.
    const bool sameWay = store::IsPortNode(aSourceNode)
                             ? IdOf(a, ObjectField::DestinationEnd) == IdOf(x, ObjectField::DestinationEnd)
                             : IdOf(a, ObjectField::SourceEnd) == IdOf(x, ObjectField::SourceEnd);
    const auto aCode = static_cast<int16_t>(store::GetObjectField(a, ObjectField::Orientation));
    const auto xCode = static_cast<int16_t>(store::GetObjectField(x, ObjectField::Orientation));
    // Codes 1 and 2 depend on direction and swap when the arrows run opposite ways: 1 on the port
    // arrow becomes 2 here. Other codes are copied unchanged.
    const int16_t wanted = (aCode == 1 || aCode == 2) && !sameWay ? Mirrored(aCode) : aCode;
    if (wanted != xCode) store::SetObjectField(x, ObjectField::Orientation, wanted);

    for (ObjectField f : {ObjectField::Curvature, ObjectField::Shape, ObjectField::Height, ObjectField::Width})
      store::SetObjectField(x, f, store::GetObjectField(a, f));
  }
  return 1;
}

int16_t RemoveCoarseArrows(ObjectId page, ObjectId subpage) {
  const ObjectId header = store::GetConnectorHeader(page);
  // Gathered before the first deletion, so that the walk never follows a link of a deleted arrow.
  std::vector<ObjectId> coarse;
  for (ObjectId c : Children(header))
    if (store::IsConnector(c) && IdOf(c, ObjectField::CRefineId) == subpage) coarse.push_back(c);
  for (ObjectId c : coarse) {
    RemoveRecentObject(header, c);
    // Invalidated while the arrow still exists, since its area is needed for the repaint.
    InvalidateObject(c);
    // Removed as plain objects (the method layer may still refuse): the
    // port nodes they were made with go with the subpage, and the cross
    // connectors beside them must stay.
    if (!store::CallBeforeDeleteConnectorHook(c) || !DeleteObjectTree(c)) {
      store::ShowErrorMessage(kMessageRemoveCoarseArrows);
      // Arrows deleted before this one are not put back here; RefineNode's change.Fail() handles
      // that.
      return 0;
    }
  }
  return 1;
}

int16_t RefineNode(ObjectId page, ObjectId node) {
  if (!store::IsValidObject(node) || !store::IsNode(node)) return 0;
  // The hook may veto before any message or change.
  if (!store::CallBeforeRefineHook(node)) return 0;
  if (store::IsAttachedNode(node)) {
    ShowRefineError(kMessageNotOwner);
    return 0;
  }
  const ObjectId subpage = IdOf(node, ObjectField::RefineId);
  if (!store::IsCoarseNode(node) || !store::IsPage(subpage)) {
    ShowRefineError(kMessageNotCoarse);
    return 0;
  }

  // Sized to full capacity at once, because the collectors write through plain pointers and report
  // the used length in the counts.
  std::vector<ObjectId> nodes(store::kScratchListCapacity), inner(store::kScratchListCapacity),
      cross(store::kScratchListCapacity), portArrows(store::kScratchListCapacity);
  int16_t nodeCount = 0, innerCount = 0, crossCount = 0;
  if (!CollectSubpageNodes(store::GetNodeHeader(subpage), page, &nodeCount, nodes.data())) {
    ShowRefineError(kMessageRefineNeighbourFirst);
    return 0;
  }
  const ObjectId subpageConnectors = store::GetConnectorHeader(subpage);
  if (!ClassifySubpageArrows(subpageConnectors, &innerCount, inner.data(), &crossCount, cross.data(),
                             portArrows.data())) {
    ShowRefineError(kMessageRefineContainedFirst);
    return 0;
  }
  // The last of the checks; up to here a return needs no undoing.
  if (store::GetObjectField(subpage, ObjectField::AttachCount) != 0) {
    ShowRefineError(kMessageDetachFirst);
    return 0;
  }

  // From here on the page changes: a failing step goes back to this point.
  HierarchyChange change;
  if (!change.Started()) return 0;
  // Done before the cross connectors are shown, so the arrows that summed them up do not remain
  // beside them.
  if (!RemoveCoarseArrows(page, subpage)) {
    ShowRefineError(kMessageCoarseArrowsFailed);
    return change.Fail();
  }
  // The first object to move serves as reference, a node if there is one, else an inner arrow; it
  // is 0 for a subpage with neither.
  const ObjectId reference = nodeCount ? nodes[0] : innerCount ? inner[0] : 0;
  if (!MoveIntoPageLists(reference, page, nodeCount, nodes.data(), innerCount, inner.data())) {
    ShowRefineError(kMessageMoveFailed);
    return change.Fail();
  }
  // The subpage's connector list still holds the linked port arrows, as only inner ones were
  // moved.
  RetargetNestedPortNodes(subpageConnectors);
  RevealCrossConnectors(page, crossCount, cross.data(), portArrows.data());

  // Nodes are laid out before the cross connectors are straightened and clipped, since those steps
  // depend on where the end nodes lie.
  for (int16_t i = 0; i < nodeCount; ++i) RelayoutObject(nodes[i], 1);
  for (int16_t i = 0; i < innerCount; ++i) InvalidateObject(inner[i]);
  for (int16_t i = 0; i < crossCount; ++i) {
    const ObjectId x = cross[i];
    // Skips connectors that RevealCrossConnectors deleted.
    if (!store::IsConnector(x)) continue;
    StraightenConnectorRoute(x, kStraightenAfterEnds, 0, nullptr);
    ClipConnectorEnds(x);
    InvalidateObject(x);
  }
  // Its own messages say when the subpage or the node's link could not be
  // cleared; the detail is back on the page either way.
  RemoveSubpage(subpage, node);
  // Reached even when the subpage could not be removed, so the moved detail is kept and not rolled
  // back.
  return change.Done();
}

}  // namespace engine

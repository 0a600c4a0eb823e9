/*
 * Finds the two ends of a new connector, ties connectors to the pages that refine their end nodes,
 * and takes both connector and ties away again. ConnectByPicking gets its ends from
 * PickConnectorEnds, which uses either two picks or the recent-object slots read by
 * GetLastTwoNodes. LinkNewConnector stores the ties in the connector's CRepId and CRefineId fields
 * and has port nodes made; GetConnectorHierarchyLinks reads them back for
 * UnlinkConnectorHierarchy. DeleteConnector must collect those links and the end nodes while the
 * connector still exists, because the clean-up and the after-delete hook run once it is gone.
 */
#include "engine/connector_links.h"

#include <string>

#include "engine/connector_editing.h"
#include "engine/object_deletion.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr uint16_t kMessageCannotRemoveArrow = 112;
constexpr uint16_t kMessageNoLastTwoNodes = 147;
constexpr uint16_t kMessageDeleteArrow = 172;
constexpr uint16_t kMessagePickSource = 179;
constexpr uint16_t kMessagePickDestination = 180;
constexpr ObjectId kEmptySlot = 1;

ObjectId IdField(ObjectId object, ObjectField field) {
  return static_cast<ObjectId>(store::GetObjectField(object, field));
}

// Relies on the four slot fields having consecutive numbers from RecentObject0.
ObjectField Slot(int i) {
  return static_cast<ObjectField>(static_cast<int32_t>(ObjectField::RecentObject0) + i);
}

// A slot can keep the id of an object deleted since, so the id is checked for validity as well as
// against 0 and the empty mark.
bool HoldsObject(ObjectId id) { return id != 0 && id != kEmptySlot && store::IsValidObject(id); }

// Two steps up: the object's parent is the list header, and the header's parent is the page.
ObjectId PageOf(ObjectId object) { return store::GetParent(store::GetParent(object)); }

// A coarse node's refinement only: the links follow subpages, not pages a
// node is attached to.
ObjectId CoarseRefinement(ObjectId node) {
  return store::GetNodeState(node) == store::NodeState::Coarse ? GetNodeRefinement(node) : 0;
}

}  // namespace

// ---- Recent-object slots ----

int16_t PushRecentObject(ObjectId header, ObjectId object) {
  // Moves the object to slot 0 and shifts down only the slots above its old place, so no id
  // appears twice. With A B C D, pushing C gives C A B D, while pushing a new E gives E A B C and
  // drops D. An object already in slot 0 causes no writes.
  if (!header || !object) return 0;
  ObjectId s[4];
  for (int i = 0; i < 4; ++i) s[i] = IdField(header, Slot(i));
  if (s[0] == object) return 1;
  int at = 3;  // absent or in the last slot: everything moves down
  if (s[1] == object) at = 1;
  else if (s[2] == object) at = 2;
  for (int i = at; i > 0; --i) s[i] = s[i - 1];
  s[0] = object;
  for (int i = 0; i < 4; ++i) store::SetObjectField(header, Slot(i), static_cast<int32_t>(s[i]));
  return 1;
}

void RemoveRecentObject(ObjectId header, ObjectId object) {
  if (!header || !object) return;
  ObjectId s[4];
  for (int i = 0; i < 4; ++i) s[i] = IdField(header, Slot(i));
  // The gap is closed from below and the last slot becomes empty: A B C D without B is A C D 1.
  // The search ends at the first match, and the fields are written only when there is one.
  for (int at = 0; at < 4; ++at) {
    if (s[at] != object) continue;
    for (int i = at; i < 3; ++i) s[i] = s[i + 1];
    s[3] = kEmptySlot;
    for (int i = 0; i < 4; ++i) store::SetObjectField(header, Slot(i), static_cast<int32_t>(s[i]));
    return;
  }
}

// ---- Confirmation ----

int16_t ConfirmMessage(const char* text) {
  // The box takes the focus, so the window that had it is noted first; there may be none.
  win::HWND focus = win::GetFocus();
  const int answer = win::MessageBox(shell::GetFrameWindow(), text, "Confirm",
                                     win::MB_YESNO | win::MB_ICONQUESTION);
  if (focus) win::SetFocus(focus);
  return answer == win::IDYES ? 1 : 0;
}

int16_t GetConnectorOrientation(ObjectId connector) {
  return static_cast<int16_t>(store::GetObjectField(connector, ObjectField::Orientation));
}

// ---- Connecting ----

int16_t GetLastTwoNodes(ObjectId page, ObjectId* source, ObjectId* destination, int16_t) {
  *source = *destination = 0;
  const ObjectId header = store::GetNodeHeader(page);
  if (!header) return 0;
  // Slot 0 is the newer node and becomes the destination; slot 1, the one before it, becomes the
  // source.
  ObjectId d = IdField(header, Slot(0));
  ObjectId s = IdField(header, Slot(1));
  if (HoldsObject(d) && HoldsObject(s)) {
    if (d == s) return 0;
    *source = s;
    *destination = d;
    return 1;
  }
  // With a slot empty or stale, the order of the node list decides instead. A live slot 0 is kept
  // as destination, otherwise the list's first child is taken, and the source is its previous
  // sibling. A node without a different sibling there gives 0, with both outputs still 0.
  if (!HoldsObject(d)) d = store::GetFirstChild(header);
  if (!d) return 0;
  s = store::GetPreviousSibling(d);
  if (!s || s == d) return 0;
  *source = s;
  *destination = d;
  return 1;
}

int16_t PickConnectorEnds(ObjectId page, int16_t pick, ObjectId* destination, ObjectId* source) {
  *destination = *source = 0;
  if (!pick) {
    // GetLastTwoNodes takes source before destination, the reverse of this function's own
    // parameter order.
    if (GetLastTwoNodes(page, source, destination, 0)) return 1;
    store::ShowErrorMessage(kMessageNoLastTwoNodes);
    return 0;
  }
  shell::ShowStatusText(kMessagePickSource);
  const ObjectId s = PickObject(kConnectorEndKinds, page, kConnectorEndPickMasks);
  ObjectId d = 0;
  // A first pick without result skips the second one, yet the status text is still cleared below.
  if (s) {
    shell::ShowStatusText(kMessagePickDestination);
    d = PickObject(kConnectorEndKinds, page, kConnectorEndPickMasks);
  }
  shell::ClearStatusText();
  // Cancelling either pick or choosing the same object twice ends with 0 and no message, unlike
  // the branch for the last two nodes.
  if (!s || !d || s == d) return 0;
  *source = s;
  *destination = d;
  return 1;
}

ObjectId ConnectByPicking(ObjectId page, int16_t pick) {
  ObjectId source = 0, destination = 0;
  if (!PickConnectorEnds(page, pick, &destination, &source)) return 0;
  // The route starts as a straight line between the two centres, source first.
  RoutePoint route[2]{};
  GetObjectCenterPoint(source, &route[0].x, &route[0].y);
  GetObjectCenterPoint(destination, &route[1].x, &route[1].y);
  const ObjectId c = ConnectObjects(page, source, destination, 2, route);
  if (c) {
    // Paints at once instead of waiting for the next paint message.
    if (win::HWND w = shell::FindPageWindow(page)) win::UpdateWindow(w);
  }
  return c;
}

// ---- Hierarchy links ----

int16_t HasCoarseConnectorBetween(ObjectId page, ObjectId a, ObjectId b) {
  for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(page)); c;
       c = store::GetNextSibling(c)) {
    // Only connectors that carry a coarse link count. Their ends are raised to the enclosing
    // nodes, so a connector ending on a region counts for the region's node, and the direction
    // does not matter.
    if (IdField(c, ObjectField::CRefineId) == 0) continue;
    const ObjectId s = GetEnclosingNode(IdField(c, ObjectField::SourceEnd));
    const ObjectId d = GetEnclosingNode(IdField(c, ObjectField::DestinationEnd));
    if ((s == a && d == b) || (s == b && d == a)) return 1;
  }
  return 0;
}

void LinkNewConnector(ObjectId connector, ObjectId sourceEnd, ObjectId destinationEnd) {
  const ObjectId page = PageOf(connector);
  const ObjectId sourceNode = GetEnclosingNode(sourceEnd);
  const ObjectId destinationNode = GetEnclosingNode(destinationEnd);
  const bool crossConns = shell::GetDocumentSettings().CreateCrossConns != 0;
  if (crossConns) {
    ObjectId from = 0, to = 0;
    // A port node stands for the node in its RepId. The cross connector repeats this connector
    // with the port replaced by that node, and it is created on that node's page. A source port
    // takes precedence, so the destination is examined only when the source is no port.
    if (store::IsPortNode(sourceNode)) {
      from = IdField(sourceNode, ObjectField::RepId);
      to = destinationEnd;
    } else if (store::IsPortNode(destinationNode)) {
      from = sourceEnd;
      to = IdField(destinationNode, ObjectField::RepId);
    }
    const ObjectId repPage = PageOf(store::IsPortNode(sourceNode) ? from : to);
    if (store::IsValidObject(from) && store::IsValidObject(to) && repPage) {
      store::VisualAttributes visuals{};
      store::ReadObjectVisuals(connector, &visuals);
      store::ConnectorData data{};
      store::ReadConnectorData(connector, &data);
      data.sourceEnd = from;
      data.destinationEnd = to;
      // The copy must not inherit the original's hierarchy links or its points; it gets a fresh
      // two-point route between the centres.
      data.cRefineId = data.cRepId = 0;
      data.connectorPoints = 0;
      RoutePoint route[2]{};
      GetObjectCenterPoint(from, &route[0].x, &route[0].y);
      GetObjectCenterPoint(to, &route[1].x, &route[1].y);
      if (ObjectId cross = CreateConnectorObject(repPage, visuals, data, 2, route, 1)) {
        // The hidden connector is taken out of the recent slots of its list header, so they do not
        // offer an object the user cannot see.
        RemoveRecentObject(store::GetParent(cross), cross);
        store::SetObjectFlags(cross, store::ObjectFlag::INVISIBLE | store::ObjectFlag::MASK |
                                         store::ObjectFlag::OMIT, 1);
        // UnlinkConnectorHierarchy finds the cross connector through this field when the connector
        // is deleted.
        store::SetObjectField(connector, ObjectField::CRepId, static_cast<int32_t>(cross));
      }
    }
  }
  // The cross connector above may join different pages, but port nodes and coarse links need both
  // end nodes on the same page.
  if (!page || store::GetPageOfObject(sourceNode) != store::GetPageOfObject(destinationNode)) return;
  const ObjectId sourceRefinement = CoarseRefinement(sourceNode);
  const ObjectId destinationRefinement = CoarseRefinement(destinationNode);
  if (shell::GetDocumentSettings().CreatePortNodes) {
    if (sourceRefinement) CreatePortNodesForConnectors(sourceRefinement, sourceNode, 1, &connector);
    // When both ends lie in one node, its refinement is handled only once.
    if (destinationRefinement && sourceNode != destinationNode)
      CreatePortNodesForConnectors(destinationRefinement, destinationNode, 1, &connector);
  }
  // A coarse link is set when exactly one end node is refined and no other connector between the
  // two nodes has one. If only the source is refined, CRefineId becomes the source's refinement;
  // if both or neither are, it stays as it was.
  if (crossConns && ((sourceRefinement != 0) != (destinationRefinement != 0)) &&
      !HasCoarseConnectorBetween(page, sourceNode, destinationNode))
    store::SetObjectField(connector, ObjectField::CRefineId,
                          static_cast<int32_t>(sourceRefinement ? sourceRefinement : destinationRefinement));
}

int16_t GetConnectorHierarchyLinks(ObjectId connector, ConnectorHierarchyLinks* out) {
  *out = ConnectorHierarchyLinks{};
  out->crossLink = IdField(connector, ObjectField::CRepId);
  out->coarseLink = IdField(connector, ObjectField::CRefineId);
  const ObjectId s = GetEnclosingNode(IdField(connector, ObjectField::SourceEnd));
  const ObjectId d = GetEnclosingNode(IdField(connector, ObjectField::DestinationEnd));
  const ObjectId rs = s ? GetNodeRefinement(s) : 0, rd = d ? GetNodeRefinement(d) : 0;
  auto attached = [](ObjectId n) { return store::GetNodeState(n) == store::NodeState::Attached; };
  // Each pair names a refinement page and the node whose port is to be looked for there, which is
  // the node at the connector's other end. With a coarse link only that page matters. An attached
  // page leaves the other node 0, which makes UnlinkConnectorHierarchy skip the pair.
  if (out->coarseLink) {
    out->refinementA = out->coarseLink;
    if (rs == out->coarseLink) out->otherA = attached(s) ? 0 : d;
    else if (rd == out->coarseLink) out->otherA = attached(d) ? 0 : s;
    return 1;
  }
  // Without a coarse link each end is considered separately. If the source is refined by R and the
  // destination is plain, the pairs are R with the destination, and 0 with 0.
  out->refinementA = rs;
  out->otherA = (rs && !attached(s)) ? d : 0;
  out->refinementB = rd;
  out->otherB = (rd && !attached(d)) ? s : 0;
  return 1;
}

int16_t UnlinkConnectorHierarchy(ObjectId connector, const ConnectorHierarchyLinks& links) {
  // The hidden test keeps an ordinary visible connector from being deleted through the link.
  if (IsHiddenConnector(links.crossLink)) DeleteConnector(links.crossLink, 1);
  const ObjectId pairs[2][2] = {{links.refinementA, links.otherA}, {links.refinementB, links.otherB}};
  for (const auto& pair : pairs) {
    if (!pair[1] || !store::IsValidObject(pair[0])) continue;
    for (ObjectId n = store::GetFirstChild(store::GetNodeHeader(pair[0])); n; n = store::GetNextSibling(n)) {
      // A port goes only if it stands for the other node and is owned by this connector, or has no
      // owner while the connector had a coarse link. The connector may already be deleted here, so
      // its id is only compared.
      if (!store::IsPortNode(n) || IdField(n, ObjectField::RepId) != pair[1]) continue;
      const ObjectId owner = IdField(n, ObjectField::Owned);
      if (owner == connector || (owner == 0 && links.coarseLink != 0)) {
        DeleteNode(n, kDeleteQuiet | kDeleteKeepBoundaryConnector);
        // The node just deleted can no longer supply its next sibling, so the loop must stop here.
        break;
      }
    }
  }
  return 1;
}

// ---- Deleting ----

int16_t DeleteConnector(ObjectId connector, int16_t noConfirmation) {
  if (!connector || !store::IsValidObject(connector) || !store::GetParent(connector) ||
      !store::IsConnector(connector))
    return 1;
  // The hook can refuse the deletion; nothing has been changed by then.
  if (!store::CallBeforeDeleteConnectorHook(connector)) return 0;
  ConnectorHierarchyLinks links{};
  GetConnectorHierarchyLinks(connector, &links);
  InvalidateObject(connector);
  if (!noConfirmation) {
    // The connector is hidden and its window repainted before the question appears, so the user
    // sees the page without it. A No clears the flag and repaints.
    store::SetObjectFlags(connector, store::ObjectFlag::OMIT, 1);
    if (win::HWND w = shell::FindObjectPageWindow(connector)) win::UpdateWindow(w);
    const std::string text = shell::LoadResString(kMessageDeleteArrow);
    if (!ConfirmMessage(text.c_str())) {
      store::SetObjectFlags(connector, store::ObjectFlag::OMIT, 0);
      InvalidateObject(connector);
      return 0;
    }
  }
  // Everything the later steps and the hook need is read now, since the fields and the parent go
  // with the object tree.
  const ObjectId page = PageOf(connector);
  const ObjectId sourceEnd = IdField(connector, ObjectField::SourceEnd);
  const ObjectId destinationEnd = IdField(connector, ObjectField::DestinationEnd);
  const ObjectId sourceNode = GetEnclosingNode(sourceEnd);
  const ObjectId destinationNode = GetEnclosingNode(destinationEnd);
  const int16_t orientation = GetConnectorOrientation(connector);
  const ObjectId header = store::GetParent(connector);
  if (!DeleteObjectTree(connector)) {
    // Left in place, the connector must not stay hidden.
    store::SetObjectFlags(connector, store::ObjectFlag::OMIT, 0);
    InvalidateObject(connector);
    if (!noConfirmation) store::ShowErrorMessage(kMessageCannotRemoveArrow);
    return 0;
  }
  RemoveRecentObject(header, connector);
  UnlinkConnectorHierarchy(connector, links);
  store::CallAfterDeleteConnectorHook(connector, sourceNode, destinationNode, orientation, sourceEnd,
                                      destinationEnd, page);
  return 1;
}

int16_t DeleteObjectList(const ObjectId* objects, int32_t count, int16_t flags) {
  int16_t result = 1;
  for (int32_t i = 0; objects && i < count; ++i) {
    const ObjectId o = objects[i];
    // Checked at each turn, because deleting one entry can take a later one with it, such as a
    // connector's port node. Skipped entries leave the result alone, and an empty list gives 1.
    if (!store::IsValidObject(o)) continue;
    if (store::IsRegion(o)) result = DeleteRegion(o, flags & 1);
    else if (store::GetObjectKind(o) == store::ObjectKind::Node) result = DeleteNode(o, flags);
    else if (store::IsConnector(o)) result = DeleteConnector(o, flags & 1);
  }
  return result;
}

}  // namespace engine

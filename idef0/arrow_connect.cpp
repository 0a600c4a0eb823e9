// The connection of a new arrow to ports, the arrow grammar, the
// relationship code of IDEF1X lines and the merge of a dragged arrow end
// into a boundary port node.
#include <cstdlib>
#include <vector>

#include "idef0/arrow_labels.h"
#include "idef0/command_guards.h"
#include "idef0/arrow_router.h"
#include "idef0/idef0.h"
#include "idef0/ports.h"
#include "idef0/ports_internal.h"
#include "idef1x/idef1x_seams.h"
#include "idef1x/object_kinds.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/object_hooks.h"
#include "method/style_record.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint16_t kInvalidArrowId = 63763;
constexpr int16_t kGlossaryIcom = 1;
constexpr FixedCoord kOnLineTolerance = 0x8000;  // 1 point
// On IDEF1 pages an arrow ends at the entity's label regions themselves.
constexpr uint32_t kRegionIdef1Label = 104;
constexpr uint32_t kRegionIdef1Name = 105;

int32_t Code(ObjectId object) { return method::GetMethodObjectCode(object); }

// A failed lookup and a node with nothing linked both read as 0, so callers have one value to
// test.
ObjectId RepId(ObjectId node) {
  ObjectId link = 0;
  return api::GetObjectRepId(node, &link) ? link : 0;
}

ObjectId FirstRegionWithId(ObjectId object, uint32_t id) {
  // The search ends at the first match in list order. A hit ends the loop instead of returning
  // from inside it, because the id list still has to be freed.
  ObjectId found = 0;
  api::IdList parts;
  api::ListSubObjects(object, &parts);
  for (int16_t i = 0; i < parts.count && !found; ++i) {
    uint32_t code = 0;
    if (api::GetRegionId(parts.ids[i], &code) && code == id) found = parts.ids[i];
  }
  api::FreeIdList(&parts);
  return found;
}

// Both coordinates are zeroed first, so callers get defined values even when the lookup fails.
void Center(ObjectId object, FixedCoord* x, FixedCoord* y) {
  *x = *y = 0;
  api::GetObjectCenter(object, x, y);
}

// The grammar without a word to the user: the merge tries an arrow's new
// ends before it commits to them.
int16_t GrammarAllows(ObjectId arrow) {
  // The ends are read from the arrow itself, so it must already be connected to the ends being
  // judged.
  ObjectId source = 0, destination = 0, sourcePort = 0, destinationPort = 0;
  NodeEnds(arrow, &source, &destination);
  PortEnds(arrow, &sourcePort, &destinationPort);
  if (CurrentMethodology() == kMethodIdef1x) {
    using namespace idef1x;
    // An entity may lead to a category symbol only while a categorization is being built.
    if (IsEntity(source) && IsCategorySymbol(destination) && !IsBuildingCategorization())
      return 0;
    // A category symbol may not lead back to its own generic entity. The test against 0 keeps an
    // arrow without a destination from matching a symbol whose generic entity also reads 0.
    if (IsCategorySymbol(source) && destination != 0 && GetGenericEntity(source) == destination) return 0;
    // A category symbol is refused an entity that already has a primary key.
    if (IsCategorySymbol(source) && IsEntity(destination) && EntityHasPrimaryKey(destination)) return 0;
    if (IsRelationshipMarker(source) || IsRelationshipMarker(destination)) return 0;
    if (IsCategorySymbol(source) && IsCategorySymbol(destination)) return 0;
    return 1;
  }
  // Outside IDEF1X the rule is asked once per end, with 0 for the source and 1 for the
  // destination, and both answers must be yes.
  const int16_t heads = api::GetConnectorHeads(arrow);
  return method::CheckIdef0ArrowEnd(arrow, source, sourcePort, heads, 0) &&
                 method::CheckIdef0ArrowEnd(arrow, destination, destinationPort, heads, 1)
             ? 1
             : 0;
}

// The port goes to the middle of the label's side that faces the other
// port.
void PlaceLabelPortFacing(ObjectId port, ObjectId label, ObjectId other) {
  FixedCoord lx = 0, ly = 0, ox = 0, oy = 0;
  Center(label, &lx, &ly);
  Center(other, &ox, &oy);
  // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart than
  // 32 bits hold. With the label at (100, 50) and the other port at (300, 80), dx is -200 and dy
  // is -30, so the horizontal distance wins and the port goes to the right side. Equal distances
  // go to the top or bottom.
  const int64_t dx = int64_t{lx} - ox, dy = int64_t{ly} - oy;
  int16_t side = 0;
  if (std::llabs(dy) < std::llabs(dx))
    side = dx < 0 ? method::kSideRight : method::kSideLeft;
  else
    side = dy < 0 ? method::kSideBottom : method::kSideTop;
  MovePortToSideMiddle(port, label, side);
}

// A straight arrow between a label and a box: the label's port goes where
// the arrow can leave it without a bend, on the label's side that faces the
// box side, at the point's coordinate along it.
void AlignLabelPortWithBox(ObjectId label, ObjectId labelPort, ObjectId box, ObjectId boxPort, FixedCoord px,
                           FixedCoord py) {
  FixedCoord bx = 0, by = 0, lx = 0, ly = 0;
  // The side is derived from where the box port lies now, so the caller must snap that port to its
  // side before calling.
  Center(boxPort, &bx, &by);
  Center(label, &lx, &ly);
  const int16_t side = method::NearestBoxSide(bx, by, box);
  // True when the label's centre lies outside the box side the arrow uses, for example above the
  // port when that side is the top. Otherwise no straight run can leave the label's opposite side
  // towards the box.
  bool beyond = false;
  switch (side) {
    case method::kSideTop:
      beyond = ly < by;
      break;
    case method::kSideLeft:
      beyond = lx < bx;
      break;
    case method::kSideBottom:
      beyond = ly > by;
      break;
    default:
      beyond = lx > bx;
      break;
  }
  // A label that is not beyond the side, or a generated page, gets the plain middle of the side
  // facing the box port.
  if (method::GetMethodSettings().GeneratedPageFlag || !beyond) {
    PlaceLabelPortFacing(labelPort, label, boxPort);
  } else {
    FixedCoord top = 0, left = 0, bottom = 0, right = 0;
    method::GetObjectRect(label, &top, &left, &bottom, &right);
    // A top or bottom side is measured along x, a left or right side along y. The value is then
    // held within the label's own edges: for a label from 100 to 160, a point at 180 gives a port
    // at 160, so the port stays on the label.
    int32_t along = (side == method::kSideTop || side == method::kSideBottom) ? px : py;
    if (side == method::kSideTop || side == method::kSideBottom)
      method::ClampToRange(&along, left, right);
    else
      method::ClampToRange(&along, top, bottom);
    // The label's facing side is the opposite of the box's side.
    static constexpr int16_t kFacing[5] = {0, method::kSideBottom, method::kSideRight, method::kSideTop,
                                           method::kSideLeft};
    // The table is indexed by side code, with slot 0 as filler, so its order must follow the order
    // of the side codes.
    MovePortTo(labelPort, label, kFacing[side], along);
  }
  if (method::GetOption(18)) RespacePortSide(labelPort, label, 1);
}

// A new arrow at a free ICOM label: on a child page it is tunnelled at the
// label at once, and the label gets a glossary entry when it has none.
void FinishIcomLabelEnd(ObjectId node, ObjectId arrow, int16_t end) {
  // Labels that already stand for another object, or no longer have the standard look, are left
  // alone.
  if (Code(node) != method::kCodeLabelNode || RepId(node) != 0 || !api::HasStandardLook(node)) return;
  // A page with a parent node is a child page. The tunnel is a toggle, so the test for an existing
  // one keeps this call from switching it off.
  if (api::GetPageParentNode(method::GetObjectPage(node)) != 0 && FindArrowTunnel(node, arrow) == 0)
    ToggleArrowTunnel(arrow, end);
  if (GetObjectGlossaryId(node) == 0) CreateObjectGlossaryEntry(node, kGlossaryIcom);
  method::ApplyDefaultStyle(node);
}

void DeleteRefusedArrow(ObjectId arrow, ObjectId sourcePort, ObjectId destinationPort) {
  // The arrow goes first, because while it is still connected its ports count as used and would
  // stay behind.
  api::DeleteDiagramObject(arrow);
  // Ports made for it alone go with it.
  DeletePortIfUnused(sourcePort);
  DeletePortIfUnused(destinationPort);
}


// Each segment is tested by its bounding box, widened by the tolerance. A segment from (10, 20) to
// (50, 20) in points accepts x from 9 to 51 and y from 19 to 21. For a slanted segment the whole
// box counts as being on the route.
bool OnRoute(ObjectId arrow, FixedCoord x, FixedCoord y) {
  store::RoutePoint route[kRouteCapacity];
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, route, kRouteCapacity)) return false;
  // Written as i + 1 < count so that a route of no points or one point has no segments and gives
  // false.
  for (int16_t i = 0; i + 1 < count; ++i) {
    const store::RoutePoint a = route[i], b = route[i + 1];
    const FixedCoord loX = std::min(a.x, b.x) - kOnLineTolerance, hiX = std::max(a.x, b.x) + kOnLineTolerance;
    const FixedCoord loY = std::min(a.y, b.y) - kOnLineTolerance, hiY = std::max(a.y, b.y) + kOnLineTolerance;
    if (x >= loX && x <= hiX && y >= loY && y <= hiY) return true;
  }
  return false;
}

// A label noted before its arrow is moved. The attach point's position is kept by value because
// detaching deletes the attach point, and the label is attached again at those coordinates.
struct RecordedLabel {
  ObjectId arrow, label, anchor;
  FixedCoord x, y;
};

}  // namespace

// ---- connection ----

int16_t ConnectArrow(ObjectId arrow, const store::Point* start, const store::Point* end) {
  // Works in a fixed order: choose the object at each end, get a port on it, connect, snap the
  // ports, check the grammar, route, then do the work of the current method. A result of 0 has two
  // meanings for the arrow: the early exits leave it on the page, while a refusal by the grammar
  // or the relationship set-up deletes it. A caller must not use the arrow's id after 0 without
  // checking that it still exists.
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return 0;
  ObjectId sourceNode = 0, destinationNode = 0, sourceAttached = 0, destinationAttached = 0;
  NodeEnds(arrow, &sourceNode, &destinationNode);
  PortEnds(arrow, &sourceAttached, &destinationAttached);

  FixedCoord sx = 0, sy = 0, ex = 0, ey = 0;
  // The nodes are the starting choice. The steps below may replace them with a port or label
  // region inside the node, and the port is then taken from that region.
  ObjectId sourceObject = sourceNode, destinationObject = destinationNode;
  if (start && end) {
    sx = api::IntToFixed(start->h);
    sy = api::IntToFixed(start->v);
    ex = api::IntToFixed(end->h);
    ey = api::IntToFixed(end->v);
  } else {
    // An arrow connected without points (pasted) keeps the ports it came
    // with, and its ends stay where they are.
    store::RoutePoint route[kRouteCapacity];
    int16_t count = 0;
    // Fewer than two points would leave no separate first and last point to read below.
    if (!api::GetConnectorPoints(arrow, &count, route, kRouteCapacity) || count < 2) return 0;
    sx = route[0].x;
    sy = route[0].y;
    ex = route[count - 1].x;
    ey = route[count - 1].y;
    if (IsPortRegion(sourceAttached)) sourceObject = sourceAttached;
    if (IsPortRegion(destinationAttached)) destinationObject = destinationAttached;
  }

  const int16_t method = CurrentMethodology();
  // An IDEF1 end that already sits on one of the two label regions stays on that region instead of
  // moving to the entity as a whole.
  if (method == kMethodIdef1) {
    const std::pair<ObjectId, ObjectId*> ends[2] = {{sourceAttached, &sourceObject},
                                                     {destinationAttached, &destinationObject}};
    for (const auto& [attached, object] : ends) {
      uint32_t id = 0;
      if (api::GetRegionId(attached, &id) && (id == kRegionIdef1Label || id == kRegionIdef1Name))
        *object = attached;
    }
  } else if (method == kMethodIdef1x) {
    // In IDEF1X the choice depends on position: an end nearest the entity's top side goes to the
    // name region.
    RedirectEndToEntityLabel(sx, sy, &sourceObject);
    RedirectEndToEntityLabel(ex, ey, &destinationObject);
  }

  ObjectId sourcePort = 0, destinationPort = 0;
  if (!GetOrCreatePort(sourceObject, &sourcePort, 1)) return 0;
  // The source port may have been created a moment ago, so it is removed again when the
  // destination gets none.
  if (!GetOrCreatePort(destinationObject, &destinationPort, 1)) {
    DeletePortIfUnused(sourcePort);
    return 0;
  }
  SnapPortToSide(sourcePort, sx, sy);
  SnapPortToSide(destinationPort, ex, ey);
  // The nodes are looked up again from the ports, since the end object may have been a region and
  // the connector needs the node as well as the port.
  sourceNode = api::GetOwningNode(sourcePort);
  destinationNode = api::GetOwningNode(destinationPort);
  api::SetConnectorEndObjects(arrow, sourceNode, sourcePort, destinationNode, destinationPort);

  if (method == kMethodIdef0)
    for (ObjectId node : {sourceNode, destinationNode})
      if (Code(node) == method::kCodeLabelNode && RepId(node) == 0) method::ApplyDefaultStyle(node);
  api::SetConnectorClipped(arrow, 0);

  // The route is read after the ends are set, because the number of points decides what follows:
  // two points mean a straight arrow.
  store::RoutePoint route[kRouteCapacity];
  int16_t count = 0;
  api::GetConnectorPoints(arrow, &count, route, kRouteCapacity);
  const int32_t sourceCode = Code(sourceNode), destinationCode = Code(destinationNode);
  if (count == 2 && sourceCode == method::kCodeLabelNode && destinationCode == method::kCodeActivityBox) {
    // The box port is settled first, since the label's port is then lined up against the side that
    // port lies on. The point passed on is the label's end of the arrow, not the box's.
    SnapPortToSide(destinationPort, ex, ey);
    AlignLabelPortWithBox(sourceNode, sourcePort, destinationNode, destinationPort, sx, sy);
  } else if (count == 2 && sourceCode == method::kCodeActivityBox && destinationCode == method::kCodeLabelNode) {
    SnapPortToSide(sourcePort, sx, sy);
    AlignLabelPortWithBox(destinationNode, destinationPort, sourceNode, sourcePort, ex, ey);
  } else {
    SnapPortToSide(sourcePort, sx, sy);
    SnapPortToSide(destinationPort, ex, ey);
  }

  // The check waits until now because the grammar reads the ends from the connected arrow. IDEF1
  // and ER arrows are not checked.
  if ((method == kMethodIdef0 || method == kMethodIdef1x) && !IsValidArrow(arrow)) {
    DeleteRefusedArrow(arrow, sourcePort, destinationPort);
    return 0;
  }
  // Routing follows the check, so no route is worked out for an arrow that is about to be deleted.
  if (method::GetOption(RouteOptionSlot())) AutoRouteArrow(arrow, sourcePort, destinationPort, 1, 0);

  if (method == kMethodIdef1 || method == kMethodEr) {
    idef1x::UpdateCardinalityLabels(arrow);
  } else if (method == kMethodIdef1x) {
    if (!idef1x::IsRelationshipSetUpSuppressed()) {
      // The relationship set-up can still turn the arrow down, and it is then removed just as
      // after a grammar refusal.
      if (!idef1x::SetUpNewRelationship(arrow, sourceNode, destinationNode)) {
        DeleteRefusedArrow(arrow, sourcePort, destinationPort);
        return 0;
      }
      SnapPortToSide(destinationPort, ex, ey);
    }
  } else if (method == kMethodIdef0) {
    // Called once in each direction, so that both end nodes have their turn as the node being
    // brought into step.
    SyncIcomsForArrow(sourceNode, destinationNode, arrow, 1);
    SyncIcomsForArrow(destinationNode, sourceNode, arrow, 1);
    // The network is brought up to date here; a rebuild queued by the
    // snapping would only do it again.
    UnqueueNetworkRebuild(sourcePort);
    UnqueueNetworkRebuild(destinationPort);
    AddArrowToNetwork(ChooseNetworkRoot(arrow), arrow, 0);
    FinishIcomLabelEnd(sourceNode, arrow, 0);
    FinishIcomLabelEnd(destinationNode, arrow, 1);
  }
  method::ApplyArrowStyle(arrow);
  return 1;
}

// Top-side ends move from the entity to its name region. A null pointer, an object that is not an
// entity, another side or an entity without that region leaves the end unchanged.
void RedirectEndToEntityLabel(FixedCoord x, FixedCoord y, ObjectId* object) {
  if (!object || !idef1x::IsEntity(*object)) return;
  if (method::NearestBoxSide(x, y, *object) != method::kSideTop) return;
  if (const ObjectId name = FirstRegionWithId(*object, method::kRegionEntityName)) *object = name;
}

// ---- grammar and relationship codes ----

int16_t IsValidArrow(ObjectId arrow) {
  // Adds the error message to the silent check. For IDEF1X a refusal shows nothing here, and the
  // caller gets just the 0.
  if (GrammarAllows(arrow)) return 1;
  if (CurrentMethodology() != kMethodIdef1x) api::ShowErrorBox(api::GetStringResource(kInvalidArrowId));
  return 0;
}

void SetArrowRelationshipCode(ObjectId arrow, int32_t code) {
  if (api::QueryObjectKind(arrow) != store::ObjectKind::Connector) return;
  // A plain arrow carries no item, so that it reads 0 like one never coded.
  if (code == 0) {
    store::DeleteAttributeItem(arrow, idef1x::kItemRelationshipCode);
    return;
  }
  // The code is written low byte first whatever the machine's byte order: 0x0102 becomes 02 01 00
  // 00.
  const uint8_t bytes[4] = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                            static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 24)};
  store::SetAttributeItem(arrow, idef1x::kItemRelationshipCode, bytes, sizeof bytes);
}

// ---- merging into a port node ----

int16_t MergeArrowsIntoPortNode(ObjectId formerEndNode, ObjectId target, ObjectId arrow, ObjectId* port,
                                int16_t end) {
  // Everything that can refuse comes before the options are changed and the arrows moved, so a
  // result of 0 leaves the page as it was.
  ObjectId sourcePort = 0, destinationPort = 0, sourceNode = 0, destinationNode = 0;
  PortEnds(arrow, &sourcePort, &destinationPort);
  NodeEnds(arrow, &sourceNode, &destinationNode);
  // An end of 0 means the arrow's source and any other value its destination, here and in the
  // tests below.
  const ObjectId dragged = end ? destinationPort : sourcePort;
  const ObjectId box = api::GetOwningNode(dragged);
  if (!IsPortRegion(dragged) || Code(box) != method::kCodeActivityBox) return 0;
  if (api::QueryObjectKind(target) != store::ObjectKind::Node || api::GetNodeOwnedId(target) <= 1 ||
      RepId(target) == 0)
    return 0;
  // The target's port is the first one that already has an arrow. A target whose ports are all
  // free is not merged into.
  ObjectId targetPort = 0;
  {
    int32_t n = 0;
    ObjectId* ports = CollectBoxPorts(target, method::kRegionPort, 1, 0, 0, &n);
    for (int32_t i = 0; i < n && !targetPort; ++i) {
      api::IdList arrows;
      api::ListNodeConnectors(ports[i], &arrows);
      if (arrows.count > 0) targetPort = ports[i];
      api::FreeIdList(&arrows);
    }
    if (ports) store::FreeFarBuffer(ports);
  }
  if (!targetPort) return 0;
  if ((end ? sourceNode : destinationNode) == formerEndNode) return 0;

  // The trial: the dragged end on the target, the grammar asked, the ends
  // put back.
  if (end)
    api::SetConnectorEndObjects(arrow, sourceNode, sourcePort, target, targetPort);
  else
    api::SetConnectorEndObjects(arrow, target, targetPort, destinationNode, destinationPort);
  const int16_t allowed = GrammarAllows(arrow);
  // The old ends go back before the answer is looked at, so both outcomes continue from the same
  // state.
  api::SetConnectorEndObjects(arrow, sourceNode, sourcePort, destinationNode, destinationPort);
  if (!allowed) return 0;

  // Built before the options are changed, so that it sees the values the user had.
  const OptionsKept kept{LockOptionSlot(), RouteOptionSlot(), 18};
  method::SetOption(LockOptionSlot(), 1);
  method::SetOption(RouteOptionSlot(), 1);
  method::SetOption(18, 0);

  // The ids are copied because the connections change in the loop below, while this set must stay
  // the one found at the start.
  std::vector<ObjectId> moved;
  {
    api::IdList list;
    api::ListNodeConnectors(dragged, &list);
    for (int16_t i = 0; i < list.count; ++i) moved.push_back(list.ids[i]);
    api::FreeIdList(&list);
  }
  const ObjectId page = method::GetObjectPage(box);
  int32_t anchorCount = 0;
  // The attach points of the whole page are collected once and tested against each moved arrow.
  ObjectId* anchors = method::ListPageNodesWithItem(page, kItemAnchorLinks, &anchorCount);
  std::vector<RecordedLabel> labels;
  const ObjectId child = api::GetObjectRefineId(box);
  for (ObjectId each : moved) {
    ObjectId s = 0, d = 0, sp = 0, dp = 0;
    NodeEnds(each, &s, &d);
    PortEnds(each, &sp, &dp);
    // The end of this arrow that is not at the dragged port. Child page nodes are matched against
    // it, so it must be read before the arrow is reconnected.
    const ObjectId far = sp == dragged ? d : s;
    // The child page's port node that stood for the far end now stands for
    // the target.
    if (api::QueryObjectKind(child) == store::ObjectKind::Page) {
      // A child page node matches when it belongs to this arrow and stands for the far end; both
      // tests are needed, as one arrow can own a node for either end.
      api::IdList nodes;
      api::ListPageNodes(child, &nodes);
      for (int16_t i = 0; i < nodes.count; ++i)
        if (api::GetNodeOwnedId(nodes.ids[i]) == each && RepId(nodes.ids[i]) == far)
          method::SetupPortNode(nodes.ids[i], target, each);
      api::FreeIdList(&nodes);
    }
    for (int32_t i = 0; i < anchorCount; ++i) {
      // Done before the arrow is reconnected, while the attach points still lie on its route.
      // Afterwards nothing would show which arrow a label belonged to.
      AnchorLinks links{};
      FixedCoord x = 0, y = 0;
      Center(anchors[i], &x, &y);
      if (GetAnchorLinks(anchors[i], &links) && links.label && OnRoute(each, x, y))
        labels.push_back({each, links.label, anchors[i], x, y});
    }
    if (end == 0)
      api::SetConnectorEndObjects(each, s, sp, target, targetPort);
    else
      api::SetConnectorEndObjects(each, target, targetPort, d, dp);
  }
  if (anchors) store::FreeFarBuffer(anchors);

  RerouteAttachedArrows(target, 1, 20);
  api::RedrawPageObject(page);
  // The rebuild must come before the labels are attached again, because the place for a label is
  // looked up in the network and not on the drawn route.
  RebuildNetworkAround(method::GetFirstArrow(target));
  for (RecordedLabel& recorded : labels) {
    // Detaching deletes the old attach point and squiggle, and attaching makes new ones at the
    // noted position. The label node itself stays.
    DetachAnchorLabel(recorded.anchor);
    AttachLabelToArrow(recorded.arrow, recorded.label, &recorded.x, &recorded.y, 0);
  }
  // Arrows may still end at the dragged port (those it was the kept end
  // of); it goes only once none does.
  DeletePortIfUnused(dragged);
  if (port) *port = dragged;
  return 1;
}

}  // namespace idef0

// Ports: finding and making them, snapping them onto a side, spreading the
// ports of a side, deleting unused ones, and the re-routing of the arrows at
// a box or port after a move. The connection of new arrows, the grammar and
// the merge into port nodes live in arrow_connect.cpp.
#include "idef0/ports.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "idef0/arrow_router.h"
#include "idef0/idef0.h"
#include "idef0/ports_internal.h"
#include "idef1x/idef1x_seams.h"
#include "method/document_settings_exchange.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace idef0 {

namespace {

// On the scale where kPortInset's 0x10000 is 2 points, this is half a point.
constexpr FixedCoord kStandardThickness = 0x4000;
constexpr int16_t kShapeBox = 1;
constexpr uint16_t kFitBoxToTextCommand = 141;
constexpr uint16_t kSaveSettingsFailedId = 62493;
constexpr int16_t kNewestReadableSettingsVersion = 21;

// Where a port of the side sits across the side: 2 points inside it.
FixedCoord InsetAcross(int16_t side, FixedCoord top, FixedCoord left, FixedCoord bottom, FixedCoord right) {
  switch (side) {
    case method::kSideTop:
      return top + kPortInset;
    case method::kSideLeft:
      return left + kPortInset;
    case method::kSideBottom:
      return bottom - kPortInset;
    default:
      return right - kPortInset;
  }
}

// True when the side runs left to right, so that a position along it is an x coordinate and the
// distance across it a y coordinate.
bool Horizontal(int16_t side) { return side == method::kSideTop || side == method::kSideBottom; }

// The arrows at the port or node other code may still re-route: the one the
// user is drawing is left to ConnectArrow.
std::vector<ObjectId> ArrowsAt(ObjectId object) {
  // Copies the ids out and frees the engine's list, so callers can move ports and re-route while
  // they loop. Nothing is filtered here: RerouteArrowsAtPort skips the arrow in progress itself,
  // and DeletePortIfUnused counts whatever is listed as a use of the port.
  std::vector<ObjectId> out;
  api::IdList list;
  api::ListNodeConnectors(object, &list);
  for (int16_t i = 0; i < list.count; ++i) out.push_back(list.ids[i]);
  api::FreeIdList(&list);
  return out;
}

// A failed read gives 0, so the callers' tests for 2 points cover failure as well as a degenerate
// route.
int16_t RouteCount(ObjectId arrow, store::RoutePoint* route, int16_t capacity) {
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, route, capacity)) return 0;
  return count;
}

}  // namespace

// ---- shared with arrow_connect.cpp ----

int16_t IsPortRegion(ObjectId object) {
  uint32_t code = 0;
  return api::QueryObjectKind(object) == store::ObjectKind::Region && api::GetRegionId(object, &code) &&
                 code == method::kRegionPort
             ? 1
             : 0;
}

int16_t CurrentMethodology() { return method::GetMethodSettings().Methodology; }

int16_t LockOptionSlot() { return CurrentMethodology() == kMethodIdef1x ? 14 : 12; }
int16_t RouteOptionSlot() { return CurrentMethodology() == kMethodIdef1x ? 15 : 13; }

void PortEnds(ObjectId arrow, ObjectId* source, ObjectId* destination) {
  *source = *destination = 0;
  // The 1 asks for the attached ports, where NodeEnds passes 0 for their nodes. Both clear the
  // outputs first, so an end the engine does not fill in reads as 0.
  api::GetConnectorEndObjects(arrow, 1, source, destination);
}

void NodeEnds(ObjectId arrow, ObjectId* source, ObjectId* destination) {
  *source = *destination = 0;
  api::GetConnectorEndObjects(arrow, 0, source, destination);
}

// Does not clamp along; a caller with a free point, such as SnapPortToSide, must do that first.
// When the box has no rectangle the port stays where it is.
void MovePortTo(ObjectId port, ObjectId box, int16_t side, FixedCoord along) {
  FixedCoord top = 0, left = 0, bottom = 0, right = 0;
  if (!method::GetObjectRect(box, &top, &left, &bottom, &right)) return;
  // On a top side at y 0x200000 with along 0x180000, the port's centre goes to x 0x180000, y
  // 0x210000. On a left or right side the two coordinates change places.
  const FixedCoord across = InsetAcross(side, top, left, bottom, right);
  if (Horizontal(side))
    method::MoveObjectIfMoved(port, along, across);
  else
    method::MoveObjectIfMoved(port, across, along);
}

void MovePortToSideMiddle(ObjectId port, ObjectId box, int16_t side) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(box, &x, &y);
  MovePortTo(port, box, side, Horizontal(side) ? x : y);
}

// ---- finding and making ports ----

int16_t GetOrCreatePort(ObjectId object, ObjectId* port, int16_t corner) {
  // The output may be null when the caller only wants the port to exist. It is cleared first, so
  // every failing return leaves 0 in it.
  if (port) *port = 0;
  if (IsPortRegion(object)) {
    if (port) *port = object;
    return 1;
  }
  // Outside IDEF0 a region that is not a port can carry one too, as the name region of an entity
  // does.
  const int32_t kind = api::QueryObjectKind(object);
  if (CurrentMethodology() == kMethodIdef0 ? kind != store::ObjectKind::Node
                                           : kind != store::ObjectKind::Node && kind != store::ObjectKind::Region)
    return 0;
  FixedCoord x = 0, y = 0, top = 0, left = 0, bottom = 0, right = 0;
  api::GetObjectCenter(object, &x, &y);
  // If the rectangle cannot be read, the new port falls back to the object's centre. Either way it
  // is not on a side yet: the caller has to snap it.
  if (corner == 1 && method::GetObjectRect(object, &top, &left, &bottom, &right)) {
    x = right - kPortInset;
    y = top + kPortInset;
  }
  // The port is made on the object's own page: arrows are connected on pages
  // that are not current too (child set-up, imports).
  ObjectId page = method::GetObjectPage(object);
  if (!page) page = api::GetCurrentPage();
  const ObjectId made = api::CreateNode(page, x, y, kPortSize, kPortSize, kShapeBox);
  if (!made) return 0;
  api::SetObjectLineThickness(made, kStandardThickness);
  api::SetObjectLineType(made, 0);
  api::SetObjectFillPattern(made, 0);
  api::SetObjectFlagAndRedraw(made, store::ObjectFlag::NOSIZING | store::ObjectFlag::MASK, 1);
  // The node exists on the page before it becomes part of the object, so a refusal must delete it
  // again or a stray square would remain there.
  if (!api::MakeIntoRegion(made, object)) {
    api::DeleteDiagramObject(made);
    return 0;
  }
  // This id is what IsPortRegion tests; until it is set, the snapping and spreading code does not
  // see the region as a port.
  api::SetRegionId(made, method::kRegionPort);
  if (port) *port = made;
  return 1;
}

ObjectId* CollectBoxPorts(ObjectId box, uint32_t regionId, int16_t includeExcepted, ObjectId excepted,
                          int16_t side, int32_t* count) {
  if (count) *count = 0;
  std::vector<ObjectId> found;
  api::IdList parts;
  api::ListSubObjects(box, &parts);
  for (int16_t i = 0; i < parts.count; ++i) {
    const ObjectId region = parts.ids[i];
    // An excepted id of 0 leaves nothing out, which is how callers ask for all the ports.
    if (region == excepted && !includeExcepted) continue;
    uint32_t code = 0;
    // A part without a region id is skipped even when regionId is 0 and any id would do.
    if (!api::GetRegionId(region, &code) || (regionId != 0 && code != regionId)) continue;
    // The side is not stored with the port but worked out from its present centre, so a port that
    // was just moved counts on its new side.
    if (side != 0) {
      FixedCoord x = 0, y = 0;
      api::GetObjectCenter(region, &x, &y);
      if (method::NearestBoxSide(x, y, box) != side) continue;
    }
    found.push_back(region);
  }
  api::FreeIdList(&parts);
  if (found.empty()) return nullptr;
  auto* ids = static_cast<ObjectId*>(store::AllocFarBuffer(static_cast<uint32_t>(found.size() * sizeof(ObjectId))));
  // A failed allocation looks the same to the caller as an empty result: null with a count of 0.
  if (!ids) return nullptr;
  std::copy(found.begin(), found.end(), ids);
  if (count) *count = static_cast<int32_t>(found.size());
  return ids;
}

// ---- snapping and spreading ----

int16_t SnapPortToSide(ObjectId port, FixedCoord x, FixedCoord y) {
  // This test lets ResnapNodePorts pass in every part of a node, ports or not.
  if (!IsPortRegion(port)) return 0;
  const ObjectId box = api::GetContainer(port);
  int16_t side = method::NearestBoxSide(x, y, box);
  uint32_t boxRegion = 0;
  const bool nameRegion = api::QueryObjectKind(box) == store::ObjectKind::Region && api::GetRegionId(box, &boxRegion) &&
                          boxRegion == method::kRegionEntityName;
  // In IDEF1X a port on an entity's name region goes to the top, whichever side the point is
  // nearest. RespacePortSide keeps the same rule.
  if (CurrentMethodology() == kMethodIdef1x && nameRegion) side = method::kSideTop;
  FixedCoord top = 0, left = 0, bottom = 0, right = 0;
  if (!method::GetObjectRect(box, &top, &left, &bottom, &right)) return 0;
  // Only the coordinate along the side is clamped; the one across it comes from the inset. On a
  // top side from x 10 to 110, a point at x 150 gives 110.
  int32_t along = Horizontal(side) ? x : y;
  if (Horizontal(side))
    method::ClampToRange(&along, left, right);
  else
    method::ClampToRange(&along, top, bottom);
  MovePortTo(port, box, side, along);
  // With option 18 on, the place just set only decides the port's rank, since the spread then puts
  // it at an even interval. The spread queues the network rebuild itself, so only the other branch
  // needs to.
  if (method::GetOption(18))
    RespacePortSide(port, box, 1);
  else
    QueueNetworkRebuild(port);
  // Done last, once the port has reached its final place.
  if (CurrentMethodology() == kMethodIdef1x) idef1x::PlaceCardinalityLabel(port);
  return 1;
}

void SnapArrowEndPort(ObjectId arrow, int16_t end, FixedCoord x, FixedCoord y) {
  ObjectId source = 0, destination = 0;
  PortEnds(arrow, &source, &destination);
  SnapPortToSide(end ? destination : source, x, y);
}

void ResnapNodePorts(ObjectId node) {
  api::IdList parts;
  api::ListSubObjects(node, &parts);
  // Each centre is read just before its snap, because with option 18 on an earlier snap may
  // already have moved this port while spreading its side.
  for (int16_t i = 0; i < parts.count; ++i) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(parts.ids[i], &x, &y);
    SnapPortToSide(parts.ids[i], x, y);
  }
  api::FreeIdList(&parts);
}

void SpreadPortsOnSide(ObjectId excepted, ObjectId box, int16_t include, int16_t side) {
  int32_t n = 0;
  ObjectId* ports = CollectBoxPorts(box, method::kRegionPort, include, excepted, side, &n);
  if (!ports) return;
  FixedCoord top = 0, left = 0, bottom = 0, right = 0;
  if (!method::GetObjectRect(box, &top, &left, &bottom, &right)) {
    store::FreeFarBuffer(ports);
    return;
  }
  const bool horizontal = Horizontal(side);
  const FixedCoord start = horizontal ? left : top;
  // Dividing by n + 1 leaves a gap at both ends as well as between ports: three ports on a side
  // 100 long stand at 25, 50 and 75. A null list has returned already, so n is at least 1.
  const FixedCoord step = static_cast<FixedCoord>((horizontal ? right - left : bottom - top) / (n + 1));
  // Placed in the order they stand along the side, so the spread never
  // crosses two arrows that did not cross before.
  std::vector<std::pair<FixedCoord, ObjectId>> order;
  for (int32_t i = 0; i < n; ++i) {
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(ports[i], &x, &y);
    order.emplace_back(horizontal ? x : y, ports[i]);
  }
  store::FreeFarBuffer(ports);
  // Ports at the same coordinate, such as two snapped to one point, keep the order in which they
  // were collected.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool placingBranch = method::GetMethodSettings().BranchJoinFlag != 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const ObjectId port = order[k].second;
    MovePortTo(port, box, side, start + static_cast<FixedCoord>(k + 1) * step);
    // While BranchJoinFlag is set, the excepted port is still moved and its network queued, but
    // its arrows are not re-routed here.
    if (!(placingBranch && port == excepted)) RerouteArrowsAtPort(port);
    // A spread port's arrows now run elsewhere: their network follows at
    // the next tick, as after any other move of a port.
    QueueNetworkRebuild(port);
  }
}

// Takes the side from the port's present centre, so the port must already have been moved to the
// side meant.
void RespacePortSide(ObjectId port, ObjectId box, int16_t includePort) {
  FixedCoord x = 0, y = 0;
  api::GetObjectCenter(port, &x, &y);
  int16_t side = method::NearestBoxSide(x, y, box);
  uint32_t boxRegion = 0;
  if (CurrentMethodology() == kMethodIdef1x && api::GetRegionId(box, &boxRegion) &&
      boxRegion == method::kRegionEntityName)
    side = method::kSideTop;
  SpreadPortsOnSide(port, box, includePort, side);
}

void RespaceAllBoxSides(ObjectId box) {
  const int32_t code = method::GetMethodObjectCode(box);
  if (code != method::kCodeActivityBox && code != method::kCodeEntityBox && code != method::kCodeLabelNode &&
      code != method::kCodeCategorySymbol)
    return;
  // With 0 as the excepted port no port is left out, although include is 0.
  for (int16_t side : {method::kSideTop, method::kSideBottom, method::kSideLeft, method::kSideRight})
    SpreadPortsOnSide(0, box, 0, side);
}

void DeletePortIfUnused(ObjectId port) {
  // A port that still has a connector is kept, so callers may call this after detaching any single
  // arrow.
  if (!IsPortRegion(port) || !ArrowsAt(port).empty()) return;
  // Must run before the deletion, because the box and the side are read from the port itself. When
  // one of three ports on a side 100 long goes, the other two move to 33 and 66.
  if (method::GetOption(18)) {
    const ObjectId box = api::GetContainer(port);
    FixedCoord x = 0, y = 0;
    api::GetObjectCenter(port, &x, &y);
    SpreadPortsOnSide(port, box, 0, method::NearestBoxSide(x, y, box));
  }
  // The labels are detached while the port they are rooted at still exists.
  DetachRootLabels(port);
  api::DeleteDiagramObject(port);
}

// ---- re-routing after moves ----

void RerouteArrowsOfNode(ObjectId node) {
  // Only this entry point tests the routing option; RerouteArrowsAtPort can be called without it,
  // and the lock option is tested further down in RerouteAttachedArrows.
  if (!method::GetOption(RouteOptionSlot()) || api::QueryObjectKind(node) != store::ObjectKind::Node) return;
  const int32_t code = method::GetMethodObjectCode(node);
  if (code == method::kCodeActivityBox) {
    int32_t n = 0;
    // Side 0 with nothing excepted gives the ports of all four sides. For an activity box the work
    // is done from the far end of each arrow, while a label node re-routes its own arrows
    // directly.
    ObjectId* ports = CollectBoxPorts(node, method::kRegionPort, 1, 0, 0, &n);
    for (int32_t i = 0; i < n; ++i) RerouteArrowsAtPort(ports[i]);
    if (ports) store::FreeFarBuffer(ports);
  } else if (code == method::kCodeLabelNode) {
    RerouteAttachedArrows(node, 0, 20);
  }
}

void RerouteArrowsAtPort(ObjectId port) {
  const ObjectId inProgress = method::GetMethodSettings().ArrowInProgress;
  const ObjectId owner = api::GetOwningNode(port);
  auto boxLike = [](ObjectId node) {
    const int32_t code = method::GetMethodObjectCode(node);
    return code == method::kCodeEntityBox || code == method::kCodeCategorySymbol;
  };
  for (ObjectId arrow : ArrowsAt(port)) {
    if (arrow == inProgress) continue;
    ObjectId source = 0, destination = 0;
    NodeEnds(arrow, &source, &destination);
    // The far end is what gets adjusted, as the owner is the one that moved. An arrow from the
    // owner back to itself gives the owner again.
    const ObjectId other = source == owner ? destination : source;
    const int32_t code = method::GetMethodObjectCode(other);
    // The tolerance sets how far a label may be pulled to keep its arrow straight: up to 200
    // points for a label node at the far end. For an activity box 0 rules out the first
    // straightening pass, since no distance is below 0, and the box is left alone while an arrow
    // is in progress.
    if (code == method::kCodeLabelNode)
      RerouteAttachedArrows(other, 0, 200);
    else if (code == method::kCodeActivityBox && inProgress == 0)
      RerouteAttachedArrows(other, 0, 0);
    else if (boxLike(owner) && boxLike(other))
      RerouteAttachedArrows(other, 0, 20);
  }
}

int16_t StraightenLabelArrow(ObjectId arrow, const store::RoutePoint* route, FixedCoord tolerance) {
  ObjectId source = 0, destination = 0, sourcePort = 0, destinationPort = 0;
  NodeEnds(arrow, &source, &destination);
  PortEnds(arrow, &sourcePort, &destinationPort);
  const bool sourceLabel = method::GetMethodObjectCode(source) == method::kCodeLabelNode;
  const bool destinationLabel = method::GetMethodObjectCode(destination) == method::kCodeLabelNode;
  ObjectId label = 0, labelPort = 0, boxPort = 0;
  // Exactly one end must be a label node, and that end is the one that moves. Failing that, a
  // category symbol at the destination takes the label's part; other arrows give 0.
  if (sourceLabel != destinationLabel) {
    label = sourceLabel ? source : destination;
    labelPort = sourceLabel ? sourcePort : destinationPort;
    boxPort = sourceLabel ? destinationPort : sourcePort;
  } else if (method::GetMethodObjectCode(destination) == method::kCodeCategorySymbol) {
    label = destination;
    labelPort = destinationPort;
    boxPort = sourcePort;
  } else {
    return 0;
  }
  FixedCoord bx = 0, by = 0, lx = 0, ly = 0;
  api::GetObjectCenter(boxPort, &bx, &by);
  api::GetObjectCenter(labelPort, &lx, &ly);
  // The side of the box port gives the direction the arrow should run: up or down from a top or
  // bottom side, so x must match, and sideways from a left or right side, so y must match.
  const int16_t side = method::GetPortSide(boxPort);
  // Widened to 64 bits so that the difference of two far-apart coordinates cannot overflow. Only
  // the first two route points are read, so a caller with a bent route passes its two ends
  // instead.
  const int64_t dx = std::llabs(int64_t{route[0].x} - route[1].x);
  const int64_t dy = std::llabs(int64_t{route[0].y} - route[1].y);
  const bool acrossX = Horizontal(side) && dx < tolerance;
  const bool acrossY = !Horizontal(side) && dy < tolerance;
  if (!acrossX && !acrossY) return 0;
  // Ports already level need no move, but 1 still tells the caller to reduce the route to a
  // straight line.
  if (bx == lx || by == ly) return 1;
  FixedCoord cx = 0, cy = 0;
  api::GetObjectCenter(label, &cx, &cy);
  // The label shifts by the difference between the ports, not between the centres. With the box
  // port at x 100, the label port at 112 and the label at 150, the label goes to 138.
  if (acrossX)
    api::MoveObjectTo(label, cx + (bx - lx), cy);
  else
    api::MoveObjectTo(label, cx, cy + (by - ly));
  QueueNetworkRebuild(label);
  return 1;
}

void RerouteAttachedArrows(ObjectId object, int16_t all, int16_t tolerance) {
  // All straightening and re-routing of attached arrows stops here when the lock option is off,
  // whichever method called.
  if (!method::GetOption(LockOptionSlot())) return;
  std::vector<ObjectId> arrows;
  for (ObjectId arrow : ArrowsAt(object)) {
    if (method::IsHiddenArrow(arrow)) continue;
    ObjectId source = 0, destination = 0;
    PortEnds(arrow, &source, &destination);
    // An arrow with an end not yet on a port is left alone, as the straightening and routing below
    // work from port to port.
    if (IsPortRegion(source) && IsPortRegion(destination)) arrows.push_back(arrow);
  }
  const FixedCoord asked = api::IntToFixed(tolerance);
  bool straightened = false;
  store::RoutePoint route[kRouteCapacity];
  // One label arrow is straightened by moving its label; the label's other
  // arrows then follow the label through the re-routing below.
  for (auto it = arrows.begin(); it != arrows.end(); ++it) {
    if (RouteCount(*it, route, kRouteCapacity) != 2 || !StraightenLabelArrow(*it, route, asked)) continue;
    // The route is read again because moving the label may have changed it; then only its first
    // and last points are kept.
    const int16_t count = RouteCount(*it, route, kRouteCapacity);
    if (count >= 2) {
      route[1] = route[count - 1];
      api::SetConnectorPoints(*it, 2, route);
    }
    QueueNetworkRebuild(*it);
    // The erase invalidates the iterator, so the break has to follow. One arrow is the limit:
    // straightening a second would move the label again and bend the first, and removing this one
    // keeps the next loop from re-routing it.
    arrows.erase(it);
    straightened = true;
    break;
  }
  const method::MethodSettings& settings = method::GetMethodSettings();
  const bool idef1xPage = method::GetPageType(method::GetObjectPage(object)) == method::kPageIdef1x;
  for (ObjectId arrow : arrows) {
    const int16_t count = RouteCount(arrow, route, kRouteCapacity);
    if (count < 2) continue;
    // Second chance when the first pass straightened nothing: a bent route is judged by its two
    // ends alone, always within 20 points whatever tolerance was asked. A route with several bends
    // whose ends are nearly level thus becomes one line.
    if (!straightened) {
      const store::RoutePoint ends[2] = {route[0], route[count - 1]};
      if (StraightenLabelArrow(arrow, ends, api::IntToFixed(20))) {
        store::RoutePoint now[kRouteCapacity];
        const int16_t n = RouteCount(arrow, now, kRouteCapacity);
        if (n >= 2) {
          const store::RoutePoint line[2] = {now[0], now[n - 1]};
          api::SetConnectorPoints(arrow, 2, line);
        }
        QueueNetworkRebuild(arrow);
        straightened = true;
        continue;
      }
    }
    // Unless all is set, a route with bends is kept as it is and only 2-point routes are routed
    // anew.
    if (!all && count != 2) continue;
    // On an IDEF1X page the arrow being drawn is left alone unless option 15, the routing option
    // of IDEF1X, is on.
    if (arrow == settings.ArrowInProgress && idef1xPage && !method::GetOption(15)) continue;
    ObjectId source = 0, destination = 0;
    PortEnds(arrow, &source, &destination);
    AutoRouteArrow(arrow, source, destination, 1, 0);
  }
}

// ---- document-level operations ----

int16_t SaveDocumentSettings() {
  // Saving and loading share one exchange and differ only in the item function passed to it.
  const int16_t saved = method::ExchangeDocumentSettings(method::WriteDocumentSettingItem);
  if (!saved) api::ShowErrorBox(api::GetStringResource(kSaveSettingsFailedId));
  return saved;
}

int16_t LoadDocumentSettings() {
  method::MethodSettings& settings = method::GetMethodSettings();
  // Settings of a newer program are not read (the open has said so); older
  // ones are read once the conversion has brought them to 21.
  if (settings.LoadedSettingsVersion > kNewestReadableSettingsVersion) return 0;
  if (!method::AcceptSettingsVersion()) return 0;
  // Taken before the read, which can overwrite the mode. ApplyPageMode comes after the read so
  // that it works from the loaded settings.
  const int16_t modeBefore = settings.CurrentMethodMode;
  method::ExchangeDocumentSettings(method::ReadDocumentSettingItem);
  if (settings.CurrentMethodMode == modeBefore) method::RequestBarReload(1);
  method::ApplyPageMode();
  return 1;
}

void FitBoxToTextKeepingArrows(ObjectId box) {
  FixedCoord x = 0, y = 0, width = 0, height = 0;
  // Centre and size are both needed to put the box back, so nothing is changed if either cannot be
  // read.
  if (!api::GetObjectCenter(box, &x, &y) || !api::GetObjectSize(box, &width, &height)) return;
  // From twice the width the fit can only narrow the box, so the text is
  // laid out on as few lines as it needs.
  api::SetObjectSize(box, width * 2, height);
  // The command takes no object argument, so the box has to be made current before it runs.
  api::MakeCurrentObject(box);
  api::ExecuteCommand(kFitBoxToTextCommand);
  // Puts the centre back where it was before the fit. The arrows are handled after this, bent
  // routes included, so that they are routed to the final place.
  api::MoveObjectTo(box, x, y);
  RerouteAttachedArrows(box, 1, 20);
}

}  // namespace idef0

// Push Down (command 10700): the selected objects become the child page of
// a new box that takes their place.
#include "idef0/push_down.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "idef0/activity_boxes.h"
#include "idef0/arrow_labels.h"
#include "idef0/arrow_network.h"
#include "idef0/arrow_router.h"
#include "idef0/decomposition_sync.h"
#include "idef0/icom_codes.h"
#include "idef0/idef0.h"
#include "idef0/page_hierarchy.h"
#include "idef0/page_setup.h"
#include "idef0/ports.h"
#include "method/delete_rules.h"
#include "method/growable_array.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "shell/method_services.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

using method::GetOption;
using method::SetOption;
using store::RoutePoint;

constexpr int16_t kPushDownRouteCapacity = 64;
constexpr uint16_t kPushDownCommand = 10700;

// Set while a Push Down restructures the page.
int16_t g_pushDownActive = 0;

// Everything Push Down switches for its run comes back on every way out:
// options 11, 12, 13 and 18, the sync switch, the engine's automatic
// adjustment and its remembered setting, the port-node protection, the
// active flag and the cursor. What the command changed in the model is the
// undo group's to take back.
class PushDownGuard {
 public:
  PushDownGuard()
      : grammar_(GetOption(11)),
        lock_(GetOption(12)),
        routing_(GetOption(13)),
        spread_(GetOption(18)),
        sync_(IsSyncEnabled()),
        autoAdjust_(api::GetAutoAdjust()),
        keepPorts_(api::GetKeepPortNodes()),
        cursor_(api::SetCursorMode(4)) {
    g_pushDownActive = 1;
    SetOption(12, 1);
    SetOption(13, 1);
    api::SetAutoAdjust(0);
    SetRememberedAutoAdjust(0);
    api::SetKeepPortNodes(1);
  }
  ~PushDownGuard() {
    api::SetAutoAdjust(autoAdjust_);
    SetRememberedAutoAdjust(1);
    SetSyncEnabled(sync_);
    g_pushDownActive = 0;
    api::SetKeepPortNodes(keepPorts_);
    SetOption(18, spread_);
    SetOption(11, grammar_);
    SetOption(13, routing_);
    SetOption(12, lock_);
    api::SetCursorMode(cursor_);
  }
  // The sync switch, and the grammar and spreading options, come back
  // early too, where the command is done with them.
  void RestoreSync() const { SetSyncEnabled(sync_); }
  void RestoreGrammarAndSpread() const {
    SetOption(18, spread_);
    SetOption(11, grammar_);
  }
  PushDownGuard(const PushDownGuard&) = delete;
  PushDownGuard& operator=(const PushDownGuard&) = delete;

 private:
  int32_t grammar_, lock_, routing_, spread_;
  int16_t sync_, autoAdjust_, keepPorts_, cursor_;
};

// One arrow that crossed the selection's border.
struct BoundaryRecord {
  ObjectId arrow = 0;
  ObjectId tail = 0;  // attached source end
  ObjectId head = 0;  // attached destination end
  ObjectId port = 0;  // its port on the new box
  ObjectId childArrow = 0;
  int16_t sourceInside = 0;
  ObjectId insideEnd = 0;
  ObjectId outsideEnd = 0;
  bool done = false;
};

// A label of an inside end's network, detached for the restructuring.
struct SavedLabel {
  ObjectId label = 0;
  ObjectId sourceEnd = 0;  // the segment's source end
  int32_t offset = 0;
  FixedCoord x = 0, y = 0;  // the attach point's centre
  int16_t segment = 0;
  int16_t point = 0;
  bool toParent = true;
};

bool Contains(const std::vector<ObjectId>& list, ObjectId id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Remove(std::vector<ObjectId>* list, ObjectId id) {
  list->erase(std::remove(list->begin(), list->end(), id), list->end());
}

ObjectId RepIdOf(ObjectId node) {
  ObjectId rep = 0;
  return api::GetObjectRepId(node, &rep) && api::QueryObjectKind(node) == store::ObjectKind::Node ? rep : 0;
}

std::vector<ObjectId> TakeList(api::IdList* list) {
  std::vector<ObjectId> ids(list->ids, list->ids + list->count);
  api::FreeIdList(list);
  return ids;
}

std::vector<RoutePoint> Route(ObjectId arrow) {
  RoutePoint points[kPushDownRouteCapacity];
  int16_t count = 0;
  if (!api::GetConnectorPoints(arrow, &count, points, kPushDownRouteCapacity)) return {};
  return std::vector<RoutePoint>(points, points + count);
}

// The arrows of the attach point's network whose route passes through it.
std::vector<ObjectId> ArrowsThroughAttachPoint(ObjectId attachPoint) {
  std::vector<ObjectId> through;
  AnchorLinks links{};
  if (!GetAnchorLinks(attachPoint, &links)) return through;
  FixedCoord ax = 0, ay = 0;
  api::GetObjectCenter(attachPoint, &ax, &ay);
  std::vector<ObjectId> members;
  api::IdList atRoot;
  if (api::ListNodeConnectors(links.root, &atRoot)) {
    const std::vector<ObjectId> arrows = TakeList(&atRoot);
    int16_t count = 0;
    const ObjectId* table = arrows.empty() ? nullptr : LoadNetworkMembers(arrows.front(), &count);
    if (table) members.assign(table, table + count);
    ReleaseNetworkBlob();
  }
  for (ObjectId arrow : members) {
    const std::vector<RoutePoint> route = Route(arrow);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      FixedCoord x = ax, y = ay;
      if (PointOnArrowPiece(route[i], route[i + 1], &x, &y)) {
        through.push_back(arrow);
        break;
      }
    }
  }
  return through;
}

// Where a label returns: to the child page when every arrow through its
// attach point moves or crosses the border and one of them moves.
bool LabelStaysOnParent(const std::vector<ObjectId>& through, const std::vector<ObjectId>& internal,
                        const std::vector<ObjectId>& boundary) {
  if (through.empty()) return true;
  for (ObjectId arrow : through)
    if (!Contains(internal, arrow) && !Contains(boundary, arrow)) return true;
  return false;
}

// Re-attaches a saved label to the segment that now begins or ends at its
// source end, on the arrow given.
void ReattachSavedLabel(const SavedLabel& saved, ObjectId arrow) {
  ObjectId anchor = 0;
  if (GetLabelAnchor(saved.label, &anchor) && anchor) return;
  const std::vector<RoutePoint> route = Route(arrow);
  if (route.size() < 2) return;
  FixedCoord x = saved.x, y = saved.y;
  bool placed = false;
  if (saved.toParent)
    for (size_t i = 0; i + 1 < route.size() && !placed; ++i) {
      FixedCoord px = x, py = y;
      if (PointOnArrowPiece(route[i], route[i + 1], &px, &py)) {
        x = px;
        y = py;
        placed = true;
      }
    }
  if (!placed) {
    const size_t i = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(saved.point, 0)), route.size() - 2);
    const RoutePoint a = route[i], b = route[i + 1];
    // The saved offset along the piece, in the piece's direction.
    FixedCoord px = a.x, py = a.y;
    if (SegmentOrientation(a, b) == 1)
      px += b.x >= a.x ? saved.offset : -saved.offset;
    else
      py += b.y >= a.y ? saved.offset : -saved.offset;
    FixedCoord tx = px, ty = py;
    if (PointOnArrowPiece(a, b, &tx, &ty)) {
      x = tx;
      y = ty;
    } else {
      x = a.x / 2 + b.x / 2;
      y = a.y / 2 + b.y / 2;
    }
  }
  AttachLabelToArrow(arrow, saved.label, &x, &y, 0);
}

// The segment at the port straightened: a short route is re-routed, a
// longer one keeps its bends with the point next to the port aligned, and
// one that crosses a box is routed again from its two ends.
void StraightenAtPort(ObjectId arrow, ObjectId port) {
  std::vector<RoutePoint> route = Route(arrow);
  if (route.size() < 3) {
    RerouteAttachedArrows(port, 1, 100);
    return;
  }
  ObjectId source = 0, destination = 0;
  api::GetConnectorEndObjects(arrow, 1, &source, &destination);
  const size_t n = route.size();
  if (source == port)
    AlignPointToNeighbour(&route[1], &route[2], &route[0]);
  else
    AlignPointToNeighbour(&route[n - 2], &route[n - 3], &route[n - 1]);
  api::SetConnectorPoints(arrow, static_cast<int16_t>(n), route.data());
  if (RouteCrossesBoxes(arrow, 0, 0)) {
    const RoutePoint ends[2] = {route.front(), route.back()};
    api::SetConnectorPoints(arrow, 2, ends);
    AutoRouteArrow(arrow, 0, 0, 0, 1);
  }
}

}  // namespace

int16_t IsPushDownActive() { return g_pushDownActive; }

void SelectionCentre(int16_t count, const ObjectId* selection, FixedCoord* x, FixedCoord* y) {
  bool any = false;
  FixedCoord minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int16_t i = 0; i < count; ++i) {
    FixedCoord cx = 0, cy = 0;
    if (!api::GetObjectCenter(selection[i], &cx, &cy)) continue;
    if (!any) {
      minX = maxX = cx;
      minY = maxY = cy;
      any = true;
    } else {
      minX = std::min(minX, cx);
      maxX = std::max(maxX, cx);
      minY = std::min(minY, cy);
      maxY = std::max(maxY, cy);
    }
  }
  // The halves are added apart so that coordinates near the range's ends
  // cannot overflow.
  *x = minX / 2 + maxX / 2 + (minX % 2 + maxX % 2) / 2;
  *y = minY / 2 + maxY / 2 + (minY % 2 + maxY % 2) / 2;
}

int16_t AlignPointToNeighbour(store::RoutePoint* point, const store::RoutePoint* next,
                              const store::RoutePoint* end) {
  const int64_t width = std::abs(static_cast<int64_t>(next->x) - point->x);
  const int64_t height = std::abs(static_cast<int64_t>(next->y) - point->y);
  FixedCoord& coordinate = width >= height ? point->x : point->y;
  const FixedCoord wanted = width >= height ? end->x : end->y;
  if (coordinate == wanted) return 0;
  coordinate = wanted;
  return 1;
}


int16_t PushDown() {
  const ObjectId page = api::GetCurrentPage();
  int16_t selectedCount = 0;
  const ObjectId* selected = nullptr;
  api::GetSelection(&selectedCount, &selected);
  if (page == 0 || selectedCount <= 0 || selected == nullptr) return 1;
  // Port nodes and connectors stay where they are.
  std::vector<ObjectId> selection;
  for (int16_t i = 0; i < selectedCount; ++i) {
    const ObjectId id = selected[i];
    if (api::QueryObjectKind(id) == store::ObjectKind::Connector || RepIdOf(id) != 0) continue;
    selection.push_back(id);
  }
  if (selection.empty()) return 1;

  api::IdList innerList, crossingList;
  ObjectId *directions = nullptr, *outsideEnds = nullptr, *insideEnds = nullptr;
  const int16_t cursor = api::SetCursorMode(4);
  if (!api::ListSetConnectors(page, static_cast<int16_t>(selection.size()), selection.data(), &innerList,
                              &crossingList, &directions, &outsideEnds, &insideEnds, 0)) {
    api::SetCursorMode(cursor);
    return 1;
  }
  api::SetCursorMode(cursor);
  std::vector<ObjectId> internal = TakeList(&innerList);
  std::vector<BoundaryRecord> records;
  {
    const std::vector<ObjectId> crossing = TakeList(&crossingList);
    for (size_t i = 0; i < crossing.size(); ++i) {
      BoundaryRecord r;
      r.arrow = crossing[i];
      r.sourceInside = directions && directions[i] == 1 ? 1 : 0;
      r.outsideEnd = outsideEnds ? outsideEnds[i] : 0;
      r.insideEnd = insideEnds ? insideEnds[i] : 0;
      records.push_back(r);
    }
    for (ObjectId* buffer : {directions, outsideEnds, insideEnds})
      if (buffer) api::FreeFarBuffer(buffer);
  }

  PushDownGuard guard;
  // Squiggles go with their labels, never with the arrows.
  internal.erase(std::remove_if(internal.begin(), internal.end(), IsSquiggleLine), internal.end());
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const BoundaryRecord& r) { return IsSquiggleLine(r.arrow) != 0; }),
                records.end());
  std::vector<ObjectId> boundary;
  for (BoundaryRecord& r : records) {
    boundary.push_back(r.arrow);
    api::GetConnectorEndObjects(r.arrow, 1, &r.tail, &r.head);
    // The inside end as the arrow is attached there (its port).
    r.insideEnd = r.sourceInside ? r.tail : r.head;
    r.outsideEnd = r.sourceInside ? r.head : r.tail;
  }

  // The new box, at the centre of the selection.
  char prefix[kBoxNumberTextCapacity] = {};
  BoxNumberPrefix(page, prefix, sizeof prefix);
  const int16_t next = NextBoxNumber(page, nullptr);
  char number[kBoxNumberTextCapacity + 8] = {};
  if (next == 0)
    std::snprintf(number, sizeof number, "%s", prefix);
  else
    std::snprintf(number, sizeof number, "%s%d", prefix, next);
  const method::MethodSettings& settings = method::GetMethodSettings();
  const ObjectId box = CreateActivityBox(settings.DrawingArea[0], settings.DrawingArea[1], number);
  if (box == 0) return 1;
  FixedCoord cx = 0, cy = 0;
  SelectionCentre(static_cast<int16_t>(selection.size()), selection.data(), &cx, &cy);
  api::MoveObjectTo(box, cx, cy);
  api::RedrawPageObject(page);

  SetSyncEnabled(0);
  // Labels: a selected label or attach point stays on the parent page
  // unless its arrows all move or cross; the labels of networks that move
  // whole go with them.
  for (ObjectId id : std::vector<ObjectId>(selection)) {
    ObjectId attachPoint = 0, label = 0;
    AnchorLinks links{};
    if (GetLabelAnchor(id, &attachPoint) && attachPoint) {
      label = id;
    } else if (GetAnchorLinks(id, &links)) {
      attachPoint = id;
      label = links.label;
    } else {
      continue;
    }
    if (LabelStaysOnParent(ArrowsThroughAttachPoint(attachPoint), internal, boundary)) {
      Remove(&selection, attachPoint);
      Remove(&selection, label);
    }
  }
  const int16_t limit = api::GetListLimit();
  for (ObjectId arrow : internal) {
    ObjectId source = 0, destination = 0;
    api::GetConnectorEndObjects(arrow, 0, &source, &destination);
    bool onlyInternal = true;
    for (ObjectId end : {source, destination}) {
      api::IdList at;
      api::ListNodeConnectors(end, &at);
      for (ObjectId c : TakeList(&at))
        if (!Contains(internal, c) && !IsSquiggleLine(c)) onlyInternal = false;
    }
    if (!onlyInternal) continue;
    int16_t memberCount = 0;
    if (!LoadNetworkMembers(arrow, &memberCount)) {
      ReleaseNetworkBlob();
      continue;
    }
    int16_t labelCount = 0;
    method::GrowableArray labels = ListNetworkLabels(&labelCount);
    ReleaseNetworkBlob();
    const auto* records = labels ? static_cast<const NetworkLabelRecord*>(method::GetArrayData(labels)) : nullptr;
    for (int16_t i = 0; records && i < labelCount; ++i) {
      const NetworkLabelRecord record = records[i];
      AnchorLinks links{};
      if (!GetAnchorLinks(record.attachPoint, &links)) continue;
      for (ObjectId id : {record.attachPoint, links.label})
        if (id && !Contains(selection, id) && static_cast<int16_t>(selection.size()) < limit)
          selection.push_back(id);
    }
    if (labels) api::FreeHandle(labels);
  }

  // Boundary arrows: the labels of their inside ends' networks are taken
  // off for the move, the arrows moved to ports of the new box.
  std::vector<SavedLabel> saved;
  std::vector<ObjectId> networksSeen;
  if (!records.empty()) {
    for (const BoundaryRecord& r : records) {
      ObjectId root = 0;
      if (!GetNetworkRoot(r.arrow, &root) || Contains(networksSeen, root)) continue;
      networksSeen.push_back(root);
      uint32_t size = 0;
      if (!GetNetworkBlobSize(root, &size)) continue;
      const uint8_t* blob = LoadNetworkBlob(size);
      if (!blob) continue;
      int16_t labelCount = 0;
      method::GrowableArray labels = ListNetworkLabels(&labelCount);
      std::vector<std::pair<NetworkLabelRecord, ObjectId>> found;
      const auto* rows = labels ? static_cast<const NetworkLabelRecord*>(method::GetArrayData(labels)) : nullptr;
      for (int16_t i = 0; rows && i < labelCount; ++i) {
        const NetworkLabelRecord record = rows[i];
        found.push_back({record, GetSegmentSourceEnd(record.segment, blob)});
      }
      if (labels) api::FreeHandle(labels);
      ReleaseNetworkBlob();
      for (const auto& [record, sourceEnd] : found) {
        AnchorLinks links{};
        if (!GetAnchorLinks(record.attachPoint, &links) || links.label == 0) continue;
        SavedLabel s;
        s.label = links.label;
        s.sourceEnd = sourceEnd;
        s.offset = record.offset;
        s.segment = record.segment;
        s.point = record.point;
        api::GetObjectCenter(record.attachPoint, &s.x, &s.y);
        const std::vector<ObjectId> through = ArrowsThroughAttachPoint(record.attachPoint);
        bool allBoundary = !through.empty(), someInternal = false, allMoving = !through.empty();
        for (ObjectId a : through) {
          if (Contains(internal, a)) someInternal = true;
          if (!Contains(boundary, a)) allBoundary = false;
          if (!Contains(internal, a) && !Contains(boundary, a)) allMoving = false;
        }
        if (allMoving && someInternal) {
          s.toParent = false;
        } else if (allBoundary) {
          // Only a segment that starts inside and runs on to a further
          // crossing arrow at its far port belongs to the child page.
          s.toParent = true;
          for (const BoundaryRecord& b : records) {
            if (b.insideEnd != sourceEnd) continue;
            for (const BoundaryRecord& other : records)
              if (other.arrow != b.arrow && other.outsideEnd == b.outsideEnd) s.toParent = false;
          }
        }
        Remove(&selection, record.attachPoint);
        if (s.toParent)
          Remove(&selection, s.label);
        else if (!Contains(selection, s.label) && static_cast<int16_t>(selection.size()) < limit)
          selection.push_back(s.label);
        DetachLabel(s.label, record.attachPoint);
        saved.push_back(s);
      }
    }

    FixedCoord bx = 0, by = 0;
    api::GetObjectCenter(box, &bx, &by);
    for (size_t i = 0; i < records.size(); ++i) {
      BoundaryRecord& r = records[i];
      if (r.done) continue;
      ObjectId port = 0;
      if (!GetOrCreatePort(box, &port, 0)) continue;
      FixedCoord ix = 0, iy = 0, ox = 0, oy = 0;
      api::GetObjectCenter(r.insideEnd, &ix, &iy);
      api::GetObjectCenter(api::GetOwningNode(r.insideEnd), &ox, &oy);
      SnapPortToSide(port, bx + (ix - ox), by + (iy - oy));
      RespacePortSide(port, box, 1);
      // This arrow, the arrows at the same inside end, and the twins that
      // come from (or go to) the same outside end share the port.
      std::vector<ObjectId> ends{r.insideEnd};
      for (size_t e = 0; e < ends.size(); ++e) {
        for (size_t j = i; j < records.size(); ++j) {
          BoundaryRecord& o = records[j];
          if (o.done) continue;
          const bool sameInside = o.insideEnd == ends[e];
          const bool twin = j != i && o.sourceInside == r.sourceInside && o.outsideEnd == r.outsideEnd;
          if (!sameInside && !twin) continue;
          o.done = true;
          o.port = port;
          if (twin && !sameInside) {
            if (!Contains(ends, o.insideEnd)) ends.push_back(o.insideEnd);
            method::DeleteObjectWithoutArrowHooks(o.arrow);
            continue;
          }
          if (o.sourceInside)
            api::SetConnectorEndObjects(o.arrow, box, port, api::GetOwningNode(o.head), o.head);
          else
            api::SetConnectorEndObjects(o.arrow, api::GetOwningNode(o.tail), o.tail, box, port);
        }
      }
    }
    std::vector<ObjectId> ports;
    for (const BoundaryRecord& r : records)
      if (r.port && !Contains(ports, r.port)) ports.push_back(r.port);
    for (ObjectId port : ports) {
      api::IdList at;
      api::ListNodeConnectors(port, &at);
      for (ObjectId arrow : TakeList(&at)) StraightenAtPort(arrow, port);
    }
    api::RedrawPageObject(page);
    api::IdList pageArrows;
    api::ListPageConnectors(page, &pageArrows);
    std::vector<ObjectId> rebuilt;
    for (ObjectId arrow : TakeList(&pageArrows)) {
      if (IsSquiggleLine(arrow) || Contains(selection, arrow)) continue;
      ObjectId root = 0;
      if (GetNetworkRoot(arrow, &root) && Contains(rebuilt, root)) continue;
      RebuildNetworkAround(arrow);
      if (GetNetworkRoot(arrow, &root)) rebuilt.push_back(root);
    }
    for (const SavedLabel& s : saved) {
      if (!s.toParent) continue;
      ObjectId arrow = 0;
      for (const BoundaryRecord& r : records)
        if (!arrow && (r.tail == s.sourceEnd || r.head == s.sourceEnd) && api::QueryObjectKind(r.arrow))
          arrow = r.arrow;
      if (!arrow) {
        api::IdList at;
        api::ListNodeConnectors(s.sourceEnd, &at);
        const std::vector<ObjectId> arrows = TakeList(&at);
        if (!arrows.empty()) arrow = arrows.front();
      }
      if (arrow) ReattachSavedLabel(s, arrow);
    }
  }
  guard.RestoreSync();
  api::SetKeepPortNodes(0);

  // The engine moves the selection onto the new box's child page; when it
  // cannot, nothing after it has anything to work on.
  const ObjectId child =
      api::DecomposeNode(page, static_cast<int16_t>(selection.size()), selection.data(), box);
  if (child == 0) return 1;
  method::DeriveChildPageLabel(child);
  RetitlePage(child, "");
  method::SetPageFlag(child, static_cast<int16_t>(GetOption(19)));
  CopyDefaultPageAttributes(child);
  UpdateCNumber(child);
  SyncIcomsForArrow(box, 0, 0, 1);
  api::SetKeepPortNodes(1);

  SetOption(18, 0);
  SetOption(11, 3);
  int16_t rowCount = 0;
  IcomEntry* rows = ListIcoms(box, &rowCount, 0);
  for (int16_t i = 0; i < rowCount; ++i) {
    const IcomEntry& row = rows[i];
    if (row.portNode == 0) continue;
    for (BoundaryRecord& r : records) {
      if (r.port != row.port || r.childArrow) continue;
      ObjectId portRegion = FindRegionById(row.portNode, method::kRegionPort);
      if (!portRegion) {
        if (!GetOrCreatePort(row.portNode, &portRegion, 0)) continue;
        // A new port faces the object it serves.
        FixedCoord tx = 0, ty = 0;
        api::GetObjectCenter(r.insideEnd, &tx, &ty);
        SnapPortToSide(portRegion, tx, ty);
      }
      const ObjectId from = r.sourceInside ? r.insideEnd : portRegion;
      const ObjectId to = r.sourceInside ? portRegion : r.insideEnd;
      const ObjectId arrow = api::ConnectNodes(child, from, to);
      if (!arrow) continue;
      api::SetConnectorClipped(arrow, 0);
      api::SetConnectorEndObjects(arrow, api::GetOwningNode(from), from, api::GetOwningNode(to), to);
      method::ApplyDefaultStyle(arrow);
      AutoRouteArrow(arrow, 0, 0, 0, 1);
      r.childArrow = arrow;
    }
  }
  if (rows) api::FreeFarBuffer(rows);

  // Boxes that were decomposed already: their boundary ports now stand for
  // the arrows of the new child page.
  for (ObjectId moved : selection) {
    if (!method::IsActivityBox(moved)) continue;
    const ObjectId grandChild = api::GetObjectRefineId(moved);
    if (!grandChild || api::QueryObjectKind(grandChild) != store::ObjectKind::Page) continue;
    api::IdList portNodes;
    api::ListConnectorsWithRepId(grandChild, &portNodes);
    for (ObjectId portNode : TakeList(&portNodes)) {
      const ObjectId owned = api::GetNodeOwnedId(portNode);
      for (const BoundaryRecord& r : records) {
        if (owned != r.arrow || !r.childArrow) continue;
        ObjectId source = 0, destination = 0;
        api::GetConnectorEndObjects(r.childArrow, 1, &source, &destination);
        api::SetNodeOwnedId(portNode, r.childArrow);
        api::SetPortNodeOwnedEnd(portNode, r.sourceInside);
        api::SetObjectRepId(portNode, r.sourceInside ? destination : source);
      }
    }
  }

  api::ShowPage(child);
  api::RedrawPageObject(child);
  for (const BoundaryRecord& r : records)
    if (r.childArrow) RebuildNetworkAround(r.childArrow);
  for (const SavedLabel& s : saved) {
    if (s.toParent) continue;
    ObjectId arrow = 0;
    for (const BoundaryRecord& r : records)
      if (!arrow && r.childArrow && r.insideEnd == s.sourceEnd) arrow = r.childArrow;
    if (!arrow) {
      api::IdList at;
      api::ListNodeConnectors(s.sourceEnd, &at);
      const std::vector<ObjectId> arrows = TakeList(&at);
      if (!arrows.empty()) arrow = arrows.front();
    }
    if (arrow) ReattachSavedLabel(s, arrow);
  }

  ResyncAllChildPages(page);
  guard.RestoreGrammarAndSpread();
  api::ShowPage(page);

  int16_t n = 0;
  for (ObjectId moved : selection)
    if (method::IsActivityBox(moved)) SetBoxNumberDigit(moved, ++n);
  RenumberBoxesLeftToRight();

  api::MakeCurrentObject(box);
  SortPagesByNodeNumber();
  UpdateBoxReferenceLabel(box, static_cast<int16_t>(GetOption(44)));
  shell::RefreshMasterVariables(child);
  method::ApplyBoxLineStyle(box);
  return 1;
}

}  // namespace idef0

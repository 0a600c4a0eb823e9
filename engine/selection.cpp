#include "engine/selection.h"

#include <vector>

#include "engine/object_deletion.h"
#include "engine/picking.h"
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
store::BlockHandle g_activeText = 0;
int16_t g_tool = 0;
}  // namespace

void RequestMenuRefresh() { g_menuRefresh = 1; }

int16_t TakeMenuRefreshRequest() {
  int16_t was = g_menuRefresh;
  g_menuRefresh = 0;
  return was;
}

store::BlockHandle GetActiveTextBlock() { return g_activeText; }

void SetActiveTextBlock(store::BlockHandle block) {
  if (g_activeText == block) return;
  if (g_activeText) EndActiveTextEdit();
  g_activeText = block;
}

// ---- The renderer ----

namespace {

bool IsZero(const store::Rect& r) {
  return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0;
}

bool InRect(const store::Rect& r, store::Point p) {
  return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

// Crossing parity of the ray from the point to the right over the polygon's
// point list.
bool InsidePolygon(ObjectId object, store::Point p) {
  store::DataHandle h = store::GetPointListHandle(object);
  if (!h) return false;
  uint32_t n = store::GetDataHandleSize(h) / sizeof(store::RoutePoint);
  if (n < 3 || n > 4096) return false;
  std::vector<store::RoutePoint> pts(n);
  int16_t count = 0;
  store::GetObjectPoints(object, &count, pts.data());
  bool inside = false;
  double x = p.h, y = p.v;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    double xi = pts[i].x / 8192.0, yi = pts[i].y / 8192.0;
    double xj = pts[j].x / 8192.0, yj = pts[j].y / 8192.0;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

bool ObjectHit(ObjectId object, store::Point p) {
  auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  store::Rect extent{};
  switch (shape) {
    case store::ShapeCode::Ellipse:
    case store::ShapeCode::Wedge: {
      store::ObjectGeometry g{};
      store::ReadShapeGeometry(object, &g);
      store::FixedCoord t = store::GetObjectField(object, ObjectField::Thickness);
      return IsPointInEllipse(g.centerX, g.centerY, g.height + t, g.width + t,
                              store::IntToFixedCoord(p.h), store::IntToFixedCoord(p.v)) != 0;
    }
    case store::ShapeCode::Polygon:
      return HitTestLineObject(object, p.h, p.v) || InsidePolygon(object, p);
    case store::ShapeCode::Polyline:
    case store::ShapeCode::StraightConnector:
    case store::ShapeCode::CurvedTopConnector:
    case store::ShapeCode::CurvedSideConnector:
      return HitTestLineObject(object, p.h, p.v) != 0;
    default:
      store::GetObjectExtent(object, &extent);
      return InRect(extent, p);
  }
}

struct HitWalk {
  int16_t kindMask;
  store::Point point;
  ObjectId* list;
  int16_t* count;
};

bool WalkHits(ObjectId parent, HitWalk& w) {
  for (ObjectId c = store::GetFirstChild(parent); c; c = store::GetNextSibling(c)) {
    auto flags = static_cast<uint32_t>(store::GetObjectField(c, ObjectField::Flags));
    if (flags & store::ObjectFlag::OMIT) continue;
    int32_t kind = store::GetObjectKind(c);
    store::Rect shape{};
    bool tested = (w.kindMask <= 0 || (kind & w.kindMask)) && !(flags & store::ObjectFlag::HIDE) &&
                  store::GetShapeRect(c, &shape) && !IsZero(shape);
    if (tested && ObjectHit(c, w.point)) {
      if (*w.count >= store::kScratchListCapacity) return false;
      w.list[(*w.count)++] = c;
      w.list[*w.count] = 0;
    }
    if (!WalkHits(c, w)) return false;
  }
  return true;
}

}  // namespace

int16_t CollectHitCandidates(ObjectId container, int16_t kindMask, store::Point point,
                             ObjectId** list, int16_t* count) {
  *count = 0;
  *list = store::AllocIdList(store::kScratchListCapacity + 1);
  if (!*list) return 0;
  HitWalk w{kindMask, point, *list, count};
  WalkHits(container, w);
  return 1;
}

void InvalidateObject(ObjectId object) {
  win::HWND window = shell::FindObjectPageWindow(object);
  if (!window) return;
  store::Rect r{};
  store::GetObjectGeometryRect(object, &r);
  int16_t grow = static_cast<int16_t>(
      store::FixedCoordToInt(store::GetObjectField(object, ObjectField::Thickness)) / 2 + 12);
  r.top = static_cast<int16_t>(r.top - grow);
  r.left = static_cast<int16_t>(r.left - grow);
  r.bottom = static_cast<int16_t>(r.bottom + grow);
  r.right = static_cast<int16_t>(r.right + grow);
  shell::InvalidatePageWindow(window, &r);
}

void FlashObjectList(const ObjectId*, int16_t) {}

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

void EndActiveTextEdit() { g_activeText = 0; }

void ActivateObjectText(ObjectId object) {
  auto block = object ? static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::Text))
                      : 0;
  SetActiveTextBlock(block);
}

void ShowPageWindowOf(ObjectId) {}
void ScrollObjectIntoView(ObjectId) {}

int16_t CurrentToolSeam() { return g_tool; }
void SelectToolSeam(int16_t tool) { g_tool = tool; }

}  // namespace engine

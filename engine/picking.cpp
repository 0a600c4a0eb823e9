/*
 * Finds the objects under a point and runs the modal loops in which the user picks one or several.
 * The hit collector supplies candidates in drawing order, PickNearestCandidate chooses among them,
 * and IsSelectableAt applies the caller's two flag words. The loops repeat that search on each
 * mouse move, flash the result on a timer and hide it on Space. Hidden objects are kept in one
 * file-wide mark list, which must be reset before a loop and restored after it. Geometric tests
 * for ellipses, rectangles and distances follow at the end.
 */
#include "engine/picking.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/hit_testing.h"
#include "engine/line_hit.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/modal_loop.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Flag = store::ObjectFlag;
namespace Shape = store::ShapeCode;

namespace {

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
uint16_t ShapeOf(ObjectId object) {
  return static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
}
bool IsConnectorShape(uint16_t shape) {
  // Relies on the connector codes forming one unbroken range between these two.
  return shape >= Shape::StraightConnector && shape <= Shape::CurvedSideConnector;
}

// The object's point list or route as FixedCoord points (at most the 61 a
// route holds is ever expected; longer lists are read whole).
std::vector<store::RoutePoint> PointsOf(ObjectId object) {
  std::vector<store::RoutePoint> out;
  store::DataHandle h = store::GetPointListHandle(object);
  if (!h) return out;
  uint32_t n = store::GetDataHandleSize(h) / sizeof(store::RoutePoint);
  // More than 16384 points count as none. PickNearestCandidate then finds no distance for a
  // straight connector or polygon and passes over it, unless it is the sole candidate.
  if (n == 0 || n > 16384) return out;
  out.resize(n);
  int16_t count = 0;
  store::GetObjectPoints(object, &count, out.data());
  // The buffer was sized from the handle; this trims it to the points really delivered.
  out.resize(count < 0 ? 0 : static_cast<size_t>(count));
  return out;
}

// Climbing from a region to its containers: 1 when one of them forbids
// picking its regions under the masks.
bool RegionOwnerForbids(ObjectId object, uint16_t pickFlags, uint16_t pickFlags2) {
  ObjectId o = object;
  for (int guard = 0; guard < 1000 && store::IsRegion(o); ++guard) {
    // Two steps up lead from a region to its container, past the list between them. The
    // container's flags are tested even when it is not a region itself, and then the climb ends.
    o = store::GetParent(store::GetParent(o));
    if (o <= 1) return false;
    uint32_t f = FlagsOf(o);
    if ((pickFlags2 & kPick2No1000000) && (f & 0x2000000)) return true;
    if ((pickFlags & kPickNoMasked) && (f & 0x100000)) return true;
  }
  return false;
}

// The hit collector's candidates under the point, in drawing order, ended
// by 0: at most the first kScratchListCapacity of them. False when the
// collector could not grow its list.
bool CollectCandidates(ObjectId container, int16_t kindMask, int16_t x, int16_t y,
                       std::vector<ObjectId>* out) {
  store::DataHandle list = 0;
  int32_t count = 0, capacity = 0;
  int16_t ok = CollectHitCandidates(container, kindMask, store::Point{y, x}, &list, &count, &capacity);
  // The limit also keeps room for the closing 0, which is added even after a failure so that the
  // list can always be scanned. The collector's own array is freed in either case.
  int32_t n = std::min<int32_t>(count, store::kScratchListCapacity);
  out->clear();
  for (int32_t i = 0; i < n; ++i) out->push_back(IdArrayAt(list, i));
  out->push_back(0);
  FreeIdArray(list);
  return ok != 0;
}

}  // namespace

// ---- Choosing among candidates ----

ObjectId PickNearestCandidate(const ObjectId* list, ObjectId* out, int16_t x, int16_t y) {
  *out = 0;
  if (!list) return 0;
  int n = 0;
  while (n < store::kScratchListCapacity && list[n] != 0) ++n;
  // A lone candidate is taken without measuring, since the collector has already found it under
  // the point.
  if (n <= 1) {
    *out = (n == 1 && list[0] != kRejectedCandidate) ? list[0] : 0;
    return *out;
  }
  int32_t best = INT32_MAX;
  ObjectId bestId = 0;
  bool bestIsConnector = false;
  const store::FixedCoord fx = store::IntToFixedCoord(x), fy = store::IntToFixedCoord(y);
  // Runs from the end of the drawing order, so the topmost object is looked at first and an equal
  // distance further down does not replace it.
  for (int i = n - 1; i >= 0; --i) {
    ObjectId c = list[i];
    if (c == kRejectedCandidate) continue;
    uint16_t shape = ShapeOf(c);
    // Once a connector leads, the first other shape beneath it ends the search; a node under a
    // connector cannot win by having a nearer edge.
    if (bestId && bestIsConnector && !IsConnectorShape(shape)) break;
    store::Rect r{};
    store::GetShapeRect(c, &r);
    int32_t distance;
    // Measures to the nearest listed point, not to the line between points: for ends at (0,0) and
    // (100,0), a click at (50,0) has distance 50.
    if (shape == Shape::StraightConnector || shape == Shape::Polygon) {
      distance = INT32_MAX;
      for (const store::RoutePoint& p : PointsOf(c)) {
        int32_t d = GetDistance(fx, fy, p.x, p.y);
        if (d < distance) distance = d;
      }
      if (distance >= best) continue;
    } else if (shape == Shape::Wedge) {
      int16_t angle = 0;
      store::PointToAngle(&r, store::Point{y, x}, &angle);
      int32_t start = store::GetObjectField(c, ObjectField::WedgeStart);
      // The second field is a sweep added to the start. With start 300 and sweep 100 the end is
      // 400; an angle of 20 becomes 380, and the smaller of 80 and 20 is kept, so 20. An angle of
      // 50 becomes 410 and lies outside the wedge.
      int32_t end = start + store::GetObjectField(c, ObjectField::WedgeEnd);
      int32_t a = angle;
      if (a < start) a += 360;
      if (a >= end) continue;
      distance = std::min(a - start, end - a);
    } else {
      // Distance to the nearest side of the box: in a box from (10,10) to (110,60), the point
      // (30,20) gives the smallest of 20, 80, 10 and 40, so 10.
      distance = std::min(std::min(x - r.left, r.right - x), std::min(y - r.top, r.bottom - y));
    }
    if (distance < best) {
      best = distance;
      bestId = c;
      // A filled object that takes the lead hides what lies beneath, so the search stops. A filled
      // one farther off than the current best does not stop it.
      if (store::GetObjectField(c, ObjectField::Fill) != 0 && shape != Shape::StraightConnector &&
          shape != Shape::CurvedTopConnector)
        break;
      bestIsConnector = IsConnectorShape(shape);
    }
  }
  *out = bestId;
  return bestId;
}

ObjectId IsSelectableAt(ObjectId object, uint16_t pickFlags, uint16_t pickFlags2) {
  if (!object || store::IsPage(object)) return 0;
  uint32_t f = FlagsOf(object);
  // A masked object passes only when masked group members are allowed and it carries the hit bit.
  // With that same allowance, unmasked objects in the 400000 domain are refused. Without
  // kPickNoMasked neither rule applies.
  if (pickFlags & kPickNoMasked) {
    if (f & Flag::MASK) {
      if (!((pickFlags & kPickMaskedGroupMembers) && (f & Flag::GROUPMEMBER_HIT))) return 0;
    } else if ((pickFlags & kPickMaskedGroupMembers) && (f & Flag::DOMAIN_400000)) {
      return 0;
    }
  }
  if ((pickFlags2 & kPick2No400000) && (f & Flag::DOMAIN_400000)) return 0;
  if ((pickFlags2 & kPick2No200000) && (f & Flag::DOMAIN_200000)) return 0;
  if ((pickFlags2 & kPick2No1000000) && (f & Flag::DOMAIN_1000000)) return 0;
  if ((pickFlags & kPickNoGroups) && (f & Flag::GROUP)) return 0;
  if ((pickFlags & kPickNoGroupMembers) && (f & Flag::GROUPMEMBER)) return 0;
  // The object's own flags can all be acceptable and a container still forbid it, so this climb
  // comes last.
  if (store::IsRegion(object) && RegionOwnerForbids(object, pickFlags, pickFlags2)) return 0;
  return object;
}

int16_t FindObjectAtPoint(ObjectId container, int16_t kindMask, int16_t x, int16_t y, ObjectId* out,
                          uint16_t pickFlags, uint16_t pickFlags2) {
  *out = 0;
  std::vector<ObjectId> list;
  if (!CollectCandidates(container, kindMask, x, y, &list)) return 0;
  ObjectId found = 0;
  for (size_t guard = 0; guard < list.size(); ++guard) {
    ObjectId c = 0;
    PickNearestCandidate(list.data(), &c, x, y);
    if (!c) break;
    if (IsSelectableAt(c, pickFlags, pickFlags2)) {
      found = c;
      break;
    }
    // The refused id is overwritten, not removed or zeroed, because a 0 would end the list early.
    // If 9 in {5, 9, 0} is refused, the next round still scans two entries and can choose 5.
    for (ObjectId& id : list)
      if (id == c) id = kRejectedCandidate;
  }
  *out = found;
  return found ? 1 : 0;
}

int16_t CollectObjectsAtPoint(ObjectId** outList, int16_t* outCount, ObjectId container,
                              int16_t kindMask, int16_t x, int16_t y, uint16_t pickFlags,
                              uint16_t pickFlags2) {
  *outList = nullptr;
  *outCount = 0;
  std::vector<ObjectId> candidates;
  if (!CollectCandidates(container, kindMask, x, y, &candidates)) return 0;
  ObjectId* accepted = store::AllocIdList(store::kScratchListCapacity + 1);
  int16_t count = 0;
  if (accepted)
    for (ObjectId c : candidates)
      if (c && IsSelectableAt(c, pickFlags, pickFlags2)) accepted[count++] = c;
  // An empty result never reaches the hook, which may change the list and its count. On success
  // the list passes to the caller, who must free it; otherwise it is freed here and the outputs
  // stay null and 0.
  if (count == 0 || !store::CallFilterPickHook(accepted, &count) || count <= 0) {
    store::FreeIdList(accepted);
    return 0;
  }
  *outList = accepted;
  *outCount = count;
  return 1;
}

// ---- Hidden marks of the picking loop ----

namespace {
ObjectId g_marks[kMaxPickMarks];
int16_t g_markCount = 0;
// The object hidden last; asking for it again straight away adds no second mark.
ObjectId g_lastMark = 0;

void UpdatePageWindowOf(ObjectId object) {
  if (win::HWND w = shell::FindObjectPageWindow(object)) win::UpdateWindow(w);
}
}  // namespace

int16_t MarkPickedObject(int32_t object) {
  if (object == kMarkReset) {
    g_markCount = 0;
    g_lastMark = 0;
    return 1;
  }
  if (object == kMarkRestoreAll) {
    ObjectId any = 0;
    for (int i = 0; i < g_markCount; ++i) {
      ObjectId id = g_marks[i];
      // An object deleted while it was hidden is skipped.
      if (!store::IsValidObject(id)) continue;
      store::SetObjectFlags(id, Flag::HIDE | Flag::OMIT, 0);
      InvalidateObject(id);
      store::SetObjectFlags(id, Flag::HIDE, 0);
      any = id;
    }
    // One update is enough, because a pick loop gathers its marks from a single page.
    if (any) UpdatePageWindowOf(any);
    g_markCount = 0;
    g_lastMark = 0;
    return 1;
  }
  auto id = static_cast<ObjectId>(object);
  if (id == 0 || id == g_lastMark) return 1;
  // A full list shows everything again and returns 0 without hiding the new object. The nested
  // call returns from its own branch, so it cannot come back here.
  if (g_markCount >= kMaxPickMarks) {
    MarkPickedObject(kMarkRestoreAll);
    return 0;
  }
  // The flag is set between invalidating and updating, so that the immediate repaint already
  // treats the object as hidden.
  InvalidateObject(id);
  store::SetObjectFlags(id, Flag::HIDE, 1);
  UpdatePageWindowOf(id);
  g_marks[g_markCount++] = id;
  g_lastMark = id;
  return 1;
}

int16_t GetPickMarkCount() { return g_markCount; }

// ---- The picking loops ----

namespace {

constexpr int16_t kPickCursorMode = 666;
constexpr win::UINT kPickFlashTimer = 2;
constexpr int16_t kAutoScrollDivisor = 16;

win::POINT ClientPoint(win::LPARAM lParam) {
  // The words are read as signed because a captured mouse can be left of or above the window:
  // 0xFFF6 means -10, not 65526.
  return win::POINT{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))),
                    static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam) >> 16))};
}

store::Point ClientToPagePoint(win::HWND window, win::LPARAM lParam) {
  win::POINT p{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))),
               static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam) >> 16))};
  if (win::HDC dc = win::GetDC(window)) {
    win::DPtoLP(dc, &p, 1);
    win::ReleaseDC(window, dc);
  }
  // The store's point takes the vertical value first. When no context is available the client
  // coordinates are used unconverted.
  return store::Point{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
}

// One loop for both picks: with `many` every selectable object under the
// mouse is collected on each move, else the best one.
struct PickLoop {
  int16_t kindMask;
  ObjectId page;
  uint16_t flags;
  uint16_t flags2;
  bool many;
  ObjectId single = 0;
  // Owned by the loop until PickObjects hands it to its caller.
  ObjectId* list = nullptr;
  int16_t count = 0;

  void DropList() {
    store::FreeIdList(list);
    list = nullptr;
    count = 0;
  }
  void Find(store::Point p) {
    if (many) {
      // The collector overwrites the pointer at once, so the old list has to be freed first.
      DropList();
      CollectObjectsAtPoint(&list, &count, page, kindMask, p.h, p.v, flags, flags2);
    } else {
      FindObjectAtPoint(page, kindMask, p.h, p.v, &single, flags, flags2);
    }
  }
  // Forgets the hit after hiding it, so neither the flash timer nor a click can act on it before
  // the next mouse move searches again.
  void Hide() {
    if (many) {
      for (int i = 0; i < count; ++i) MarkPickedObject(static_cast<int32_t>(list[i]));
      DropList();
    } else {
      MarkPickedObject(static_cast<int32_t>(single));
      single = 0;
    }
  }
  void Flash() {
    if (many) {
      if (count) FlashObjectList(list, count);
    } else if (single) {
      FlashObjectList(&single, 1);
    }
  }

  // 1 when the left button chose, 0 when cancelled.
  int16_t Run() {
    win::HWND window = shell::FindObjectPageWindow(page);
    // Returns before the selection display, cursor, capture or timer is touched, so there is
    // nothing to undo.
    if (!window) return 0;
    int16_t savedCount = SuspendSelectionDisplay();
    win::SetCapture(window);
    shell::ForceToolCursor(kPickCursorMode);
    shell::ResetAutoScroll(window);
    MarkPickedObject(kMarkReset);
    win::SetTimer(window, kPickFlashTimer, 200, nullptr);
    int16_t chose = 0;
    win::MSG msg{};
    for (bool done = false; !done;) {
      // No further message ends the loop like a cancel: chose is still 0 and the clean-up below
      // runs.
      if (!shell::TakeModalMessage(&msg)) {
        break;
      }
      switch (msg.message) {
        case win::WM_MOUSEMOVE:
          if (msg.hwnd == window) {
            shell::TrackAutoScroll(window, ClientPoint(msg.lParam));
            Find(ClientToPagePoint(window, msg.lParam));
          }
          break;
        case win::WM_TIMER:
          if (msg.hwnd != window) win::DispatchMessage(&msg);
          else if (msg.wParam == kPickFlashTimer) Flash();
          else shell::AutoScrollStep(window, msg.wParam, kAutoScrollDivisor);
          break;
        // The click does no search of its own; it accepts what the last mouse move found, which
        // may be nothing.
        case win::WM_LBUTTONDOWN:
          shell::StopAutoScrollTimer(window);
          chose = 1;
          done = true;
          break;
        case win::WM_RBUTTONDOWN:
          shell::StopAutoScrollTimer(window);
          done = true;
          break;
        case win::WM_KEYDOWN:
          if (msg.wParam == win::VK_ESCAPE) {
            shell::StopAutoScrollTimer(window);
            done = true;
          } else if (msg.wParam == win::VK_SPACE) {
            Hide();
          }
          break;
        // Swallowed here so that the page window does not react to them during the pick.
        case win::WM_KEYUP:
        case win::WM_CHAR:
        case win::WM_LBUTTONUP:
        case win::WM_RBUTTONUP:
          break;
        default:
          win::DispatchMessage(&msg);
          break;
      }
    }
    // Every way out of the loop comes through here. Hidden objects are shown again after a choice
    // as well as after a cancel.
    RestoreSelectionDisplay(savedCount);
    win::KillTimer(window, kPickFlashTimer);
    win::ReleaseCapture();
    MarkPickedObject(kMarkRestoreAll);
    shell::ApplyToolCursor(GetActiveTool(), 1);
    return chose;
  }
};

}  // namespace

ObjectId PickObject(int16_t kindMask, ObjectId page, uint32_t masks) {
  // The low word of masks holds the first flags and the high word the second: 0x01001002 splits
  // into 0x1002 and 0x0100.
  PickLoop loop{kindMask, page, static_cast<uint16_t>(masks & 0xFFFF),
                static_cast<uint16_t>(masks >> 16), false};
  return loop.Run() ? loop.single : 0;
}

int16_t PickObjects(ObjectId** outList, int16_t* outCount, int16_t kindMask, ObjectId page,
                    uint32_t masks) {
  *outList = nullptr;
  *outCount = 0;
  PickLoop loop{kindMask, page, static_cast<uint16_t>(masks & 0xFFFF),
                static_cast<uint16_t>(masks >> 16), true};
  // On success the list is not dropped, as it now belongs to the caller. A click with nothing
  // found frees it and returns 0 like a cancel.
  if (loop.Run() && loop.count > 0) {
    *outList = loop.list;
    *outCount = loop.count;
    return 1;
  }
  loop.DropList();
  return 0;
}

// ---- Geometric tests ----

// One hit width and one line-hit routine serve the hit collector and the
// pick: the renderer's.
int16_t GetPickWidth(store::FixedCoord thickness) { return HitWidthForThickness(thickness); }

int16_t IsPointInEllipse(store::FixedCoord cx, store::FixedCoord cy, store::FixedCoord height,
                         store::FixedCoord width, store::FixedCoord x, store::FixedCoord y) {
  // Strictly inside: a point on the outline is not in the ellipse.
  double rx = width / 2.0, ry = height / 2.0;
  // A flat ellipse contains no point, and leaving here also avoids dividing by zero.
  if (rx <= 1e-8 || ry <= 1e-8) return 0;
  // With centre 0, width 200 and height 100, the point (100,0) gives exactly 1 and is outside,
  // while (50,0) gives 0.25 and is inside.
  double qx = (x - cx) / rx, qy = (y - cy) / ry;
  return qx * qx + qy * qy < 1.0 ? 1 : 0;
}

int16_t HitTestLineObject(ObjectId object, int16_t x, int16_t y) { return PointOnPath(object, x, y); }

int16_t IsShapeWithinRect(const store::Rect* rect, ObjectId object) {
  store::Rect s{};
  if (!store::GetShapeRect(object, &s)) return 0;
  int32_t rw = rect->right - rect->left, rh = rect->bottom - rect->top;
  int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  // Twice the centre distance against the full width avoids halving.
  int32_t dx = std::abs((rect->left + rect->right) - (s.left + s.right));
  int32_t dy = std::abs((rect->top + rect->bottom) - (s.top + s.bottom));
  // The shape's centre must lie in the rectangle and the shape be no larger than it; it may still
  // stick out. Across 0 to 100, a shape from 60 to 140 passes: dx is 100 and its width 80.
  return dx <= rw && dy <= rh && sw <= rw && sh <= rh ? 1 : 0;
}

// Returns 1 to pass over an object or after storing it, and 0 when the list is full.
int16_t CollectInRectCallback(ObjectId object, void* data) {
  auto* st = static_cast<RectCollectState*>(data);
  if (!IsShapeWithinRect(&st->rect, object)) return 1;
  uint32_t f = FlagsOf(object);
  if ((f & Flag::GROUPMEMBER) && !st->membersAllowed) return 1;
  constexpr uint32_t kWhollyHidden = Flag::OMIT | Flag::MASK | Flag::INVISIBLE;
  // All three bits together exclude an object; one or two of them do not.
  if ((f & kWhollyHidden) == kWhollyHidden) return 1;
  // Tested before the hook, so the hook is not asked about an object that could not be stored.
  if (*st->count >= st->capacity) return 0;
  if (st->askHook && !store::CallFilterSelectHook(object)) return 1;
  st->list[(*st->count)++] = object;
  return 1;
}

int32_t GetDistance(store::FixedCoord x1, store::FixedCoord y1, store::FixedCoord x2,
                    store::FixedCoord y2) {
  // Fractions are dropped before squaring, and the root is cut to whole units: offsets of 3 and 4
  // give 5, offsets of 1 and 1 give 1.
  int64_t dx = static_cast<int64_t>(x2 - x1) >> store::kFixedFractionBits;
  int64_t dy = static_cast<int64_t>(y2 - y1) >> store::kFixedFractionBits;
  return static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // namespace engine

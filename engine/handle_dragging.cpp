/*
 * Reshapes or resizes an object while one of its handles is dragged. DragObjectHandle picks the
 * way by shape: connectors, polylines and, with the polygon tool, polygons go through
 * ReshapeAtHandle, which copies the points into a vector, lets a drag function change the copy by
 * way of the modal loop in TrackRubberBand, and then stores it; the rest go to ResizeGeometry.
 * Even handle 2k is point k, odd handle 2k+1 the middle of the segment after it. Feedback is drawn
 * by inverting pixels, so it must be drawn again unchanged to remove it.
 */
#include "engine/handle_dragging.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/connector_drawing.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/connector_links.h"
#include "engine/hit_testing.h"
#include "engine/node_resize.h"
#include "engine/object_geometry.h"
#include "engine/object_paths.h"
#include "engine/object_utilities.h"
#include "engine/page_extent.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/resize_tracking.h"
#include "engine/selection_state.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/modal_loop.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/polygons.h"
#include "store/utility.h"

namespace engine {

using store::ConnectorData;
using store::ObjectField;
using store::ObjectId;
using store::RoutePoint;

namespace {

constexpr uint16_t kMessagePolygonCorners = 74;
constexpr uint16_t kMessageTooManyVertices = 75;
constexpr uint16_t kMessageCannotUpdateArrow = 103;
constexpr uint16_t kMessageOneSegment = 271;
constexpr uint16_t kMessageNoArrowBetweenPorts = 1807;
constexpr int16_t kModifyPolygonTool = 161;
constexpr int16_t kConnectorTool = 128;

// Tracking runs in whole page units while routes are kept in fixed coordinates. Only the dragged
// point goes through both conversions; the other points of a route keep their fractions.
win::POINT ToUnits(const RoutePoint& p) { return {store::FixedCoordToInt(p.x), store::FixedCoordToInt(p.y)}; }
RoutePoint ToFixed(const win::POINT& p) { return {store::IntToFixedCoord(p.x), store::IntToFixedCoord(p.y)}; }
bool Same(const win::POINT& a, const win::POINT& b) { return a.x == b.x && a.y == b.y; }

win::POINT CentreUnits(ObjectId object) {
  RoutePoint p{0, 0};
  GetObjectCenterPoint(object, &p.x, &p.y);
  return ToUnits(p);
}

// The division drops the fraction towards zero: 3 and 6 give 4, -3 and -6 give -4.
win::POINT Midpoint(const RoutePoint& a, const RoutePoint& b) {
  const win::POINT p = ToUnits(a), q = ToUnits(b);
  return {static_cast<int16_t>((p.x + q.x) / 2), static_cast<int16_t>((p.y + q.y) / 2)};
}

// store::Point holds v before h, hence the swapped order.
void PutCursorOn(const win::POINT& p) { shell::SetCursorPagePoint(store::Point{p.y, p.x}); }

ObjectId IdField(ObjectId o, ObjectField f) { return static_cast<ObjectId>(store::GetObjectField(o, f)); }

// The handles of the current object as drawn: a copy of the table.
std::vector<store::Point> HandleTable() {
  std::vector<store::Point> table(256);
  // A negative count becomes an empty table; cast to size_t unchecked, it would ask for a huge
  // one.
  table.resize(static_cast<size_t>(std::max<int16_t>(0, GetHandleList(table.data(), 256))));
  return table;
}

// The rest of a line drawn inverted around the dragged handle: before
// `until` and from `from` on. Drawing it twice removes it.
struct Chain {
  // An empty table means there is no rest to draw, as for a two-point connector or an arc, where
  // the band alone stands for the line.
  std::vector<store::Point> table;
  int16_t firstEnd, secondStart, last;
  void Draw() const {
    if (table.empty()) return;
    // The table can be shorter than the route asks for, so the end is held to the last handle
    // present. A second part that starts beyond it draws nothing.
    const int16_t top = static_cast<int16_t>(std::min<size_t>(table.size() - 1, static_cast<size_t>(last)));
    DrawHandleChain(table.data(), 0, std::min(firstEnd, top));
    DrawHandleChain(table.data(), secondStart, top);
  }
};

}  // namespace

// Keeps the axis with the larger movement. From (10,10) to (30,15) the distances are 20 and 5, so
// the result is (30,10). Equal distances keep the origin's x, giving a vertical line.
win::POINT ConstrainToAxis(win::POINT origin, win::POINT point) {
  const int dx = std::abs(point.x - origin.x), dy = std::abs(point.y - origin.y);
  if (dx > dy) return {point.x, origin.y};
  return {origin.x, point.y};
}

// The candidates are the two free corners of the rectangle spanned by anchor and second, where the
// lines to both meet at a right angle. With anchor (0,0), second (10,20) and moving (8,3), the
// squared distances are 353 to (0,20) and 13 to (10,0), so (10,0) is taken. A tie takes the corner
// at second's x. Without a second point, moving falls onto the anchor.
void SnapToRightAngle(win::POINT anchor, win::POINT* moving, const win::POINT* second) {
  if (second == nullptr) {
    *moving = anchor;
    return;
  }
  const win::POINT c1{anchor.x, second->y}, c2{second->x, anchor.y};
  auto d2 = [moving](const win::POINT& c) {
    // Taken in 64 bits because the square of a large coordinate difference does not fit in 32.
    const int64_t dx = c.x - moving->x, dy = c.y - moving->y;
    return dx * dx + dy * dy;
  };
  *moving = d2(c1) < d2(c2) ? c1 : c2;
}

// Inverts the pixels, so a second call with the same range removes the line. A range of one handle
// or less draws nothing, which callers use for a part that does not exist. LineTo leaves out its
// end pixel, so a joint between two segments is not inverted twice.
void DrawHandleChain(const store::Point* handles, int16_t first, int16_t last) {
  if (handles == nullptr || first < 0 || first >= last) return;
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0) return;
  const int old = win::SetROP2(dc, win::R2_NOT);
  win::MoveTo(dc, handles[first].h, handles[first].v);
  for (int16_t i = static_cast<int16_t>(first + 1); i <= last; ++i) win::LineTo(dc, handles[i].h, handles[i].v);
  win::SetROP2(dc, old);
}

namespace {

win::POINT MessagePagePoint(win::HWND window, win::LPARAM lParam) {
  // The words are read as signed, since with the mouse captured the pointer can be left of or
  // above the window and give negative coordinates.
  win::POINT p{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))),
               static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(lParam)))};
  if (win::HDC dc = shell::GetPageWindowContext(window)) win::DPtoLP(dc, &p, 1);
  return p;
}

win::POINT CursorPagePoint() {
  store::Point p{0, 0};
  shell::GetCursorPagePoint(&p, 0, 0);
  return {p.h, p.v};
}

void Snap(win::POINT* p, int16_t snap) {
  if (!snap) return;
  int16_t pair[2] = {p->x, p->y};
  store::SnapToGrid(pair, p->x, p->y);
  *p = {pair[0], pair[1]};
}

}  // namespace

// Runs a modal loop that draws lines from the moving point to the anchor and, if given, to second.
// Returns 1 when the button is released, -1 for Space, which vertex callers take as a request to
// delete, and 0 for Escape, the right button, a double click, a missing window or an ended message
// loop. The out points are written only with 1. A clip request works only with a listHeader, whose
// parent is the page searched for objects.
int16_t TrackRubberBand(win::POINT anchor, win::POINT* outAnchor, win::POINT moving,
                        win::POINT* outMoving, const win::POINT* second, int16_t keepDrawn,
                        int16_t snap, int16_t clip, int16_t flags, ObjectId excluded,
                        ObjectId listHeader) {
  win::HWND window = shell::GetActivePageWindow();
  win::HDC dc = shell::GetActivePageContext();
  if (window == 0 || dc == 0) return 0;
  const bool clipping = clip && shell::GetUserSettings().InteractiveClipping;
  const ObjectId page = listHeader ? store::GetParent(listHeader) : 0;
  store::Rect extent{};
  shell::GetPageWindowExtent(window, &extent);
  shell::ClipCursorToPageRect(&extent);
  const int16_t tool = GetCurrentTool();
  if (tool != 128 && tool != 248 && tool != 249) win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
  shell::ResetAutoScroll(window);
  win::SetCapture(window);

  // raw is the pointer position before clipping and serves to detect movement. The shown points
  // are what is on the screen, so they must not change between drawing the band and removing it.
  // origin is the point that Ctrl constrains the movement to.
  win::POINT raw = moving, shownAnchor = anchor, shownMoving = moving, origin = moving;
  auto draw = [&] {
    win::HDC now = shell::GetActivePageContext();
    if (now == 0) return;
    const int old = win::SetROP2(now, win::R2_NOT);
    DrawRubberBand(shownAnchor, shownMoving, second);
    win::SetROP2(now, old);
  };
  // The lines follow the outlines of what they leave and what they reach.
  auto place = [&](win::POINT p) {
    raw = p;
    shownAnchor = anchor;
    shownMoving = p;
    if (!clipping || page == 0) return;
    // The search and both clips start from the unclipped anchor and pointer, so clipping does not
    // build up from one move to the next.
    ObjectId over = 0;
    FindObjectAtPoint(page, kConnectorEndKinds, p.x, p.y, &over, kPickArrow, 0x40);
    // The line is cut at the outline of the object at the fixed end, but not while the pointer is
    // still over that object.
    if (excluded && over != excluded) {
      RoutePoint inner = (flags & kClipSource) ? ToFixed(anchor) : ToFixed(CentreUnits(excluded));
      const RoutePoint outer = ToFixed(p);
      if (ClipToOutline(&outer, &inner, excluded, 1)) shownAnchor = ToUnits(inner);
    }
    if (over && over != excluded) {
      RoutePoint inner = (flags & kClipDestination) ? ToFixed(p) : ToFixed(CentreUnits(over));
      // Starts from the anchor as already clipped above, so the fixed end has to be dealt with
      // first.
      const RoutePoint outer = ToFixed(shownAnchor);
      if (ClipToOutline(&outer, &inner, over, 1)) shownMoving = ToUnits(inner);
    }
  };
  place(moving);
  draw();
  bool doubleClick = false, altHeld = false;
  int16_t result = 0;
  win::MSG msg{};
  for (bool done = false; !done;) {
    // When no message can be taken, the band is removed and the result stays 0; the capture and
    // the cursor clip are still released below.
    if (!shell::TakeModalMessage(&msg)) {
      draw();
      break;
    }
    auto move = [&](win::POINT p) {
      // Without a change there is nothing to redraw, which avoids flicker when messages repeat the
      // same position.
      if (Same(p, raw)) return;
      draw();
      place(p);
      draw();
    };
    switch (msg.message) {
      case win::WM_KEYDOWN:
        if (msg.wParam == win::VK_ESCAPE || msg.wParam == win::VK_SPACE) {
          shell::StopAutoScrollTimer(window);
          draw();
          result = msg.wParam == win::VK_SPACE ? -1 : 0;
          done = true;
        } else if (msg.wParam == win::VK_CONTROL && !(msg.lParam & 0x40000000)) {
          // Pressing Ctrl makes the present position the origin of the constraint. Bit 30 of
          // lParam is set on key repeats, which are ignored so that holding the key does not move
          // the origin along.
          origin = raw;
        }
        break;
      case win::WM_SYSKEYDOWN:
        if (msg.wParam == win::VK_MENU && !altHeld) {
          // While Alt is held, mouse moves are ignored, so the band stays on the right-angle
          // corner. The flag also keeps key repeats from snapping again.
          altHeld = true;
          win::POINT p = CursorPagePoint();
          SnapToRightAngle(anchor, &p, second);
          PutCursorOn(p);
          move(p);
        }
        break;
      case win::WM_SYSKEYUP:
      case win::WM_KEYUP:
        if (msg.wParam == win::VK_MENU) altHeld = false;
        break;
      case win::WM_RBUTTONDOWN:
        shell::StopAutoScrollTimer(window);
        draw();
        result = 0;
        done = true;
        break;
      case win::WM_TIMER:
        if (msg.hwnd == window && msg.wParam == shell::kAutoScrollTimerId) {
          // The band comes off before the scroll, which would otherwise carry the inverted pixels
          // along. UpdateWindow then paints the uncovered strip at once, and the resting pointer
          // is converted anew because it now lies over a different page point.
          draw();
          shell::AutoScrollStep(window, shell::kAutoScrollTimerId, 16);
          win::UpdateWindow(window);
          win::POINT p = CursorPagePoint();
          Snap(&p, snap);
          place(p);
          draw();
        }
        // Other ticks are dropped: the frame's would draw selection marks
        // (and run the timer hook) across the band.
        break;
      case win::WM_MOUSEMOVE:
        if (msg.hwnd == window && !altHeld) {
          shell::TrackAutoScroll(window, win::POINT{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(msg.lParam))),
                                                    static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(msg.lParam)))});
          win::POINT p = MessagePagePoint(window, msg.lParam);
          // The grid comes before the Ctrl constraint, so the coordinate held fixed stays exactly
          // that of origin, even if origin is off the grid.
          Snap(&p, snap);
          if (msg.wParam & win::MK_CONTROL) {
            p = ConstrainToAxis(origin, p);
            PutCursorOn(p);
          }
          move(p);
        }
        break;
      case win::WM_LBUTTONUP:
        shell::StopAutoScrollTimer(window);
        // With keepDrawn the band is left on the screen for the caller. The loop itself ends with
        // result 1 only when the message posted here is read.
        if (!keepDrawn) draw();
        win::PostMessage(window, kRubberBandDone, 0, 0);
        break;
      case win::WM_LBUTTONDBLCLK:
        doubleClick = true;
        break;
      case kRubberBandDone:
        result = 1;
        done = true;
        break;
      case win::WM_PAINT:
        // The window is painted without the band and the band is put back afterwards; painting
        // over part of it would leave the next removal drawing stray lines.
        draw();
        win::DispatchMessage(&msg);
        draw();
        break;
      default:
        break;  // the drag reads without dispatching
    }
  }
  win::ReleaseCapture();
  win::ClipCursor(nullptr);
  // A double click during the drag cancels it, whatever ended the loop, and so the out points stay
  // untouched.
  if (doubleClick) result = 0;
  if (result == 1) {
    // These are the points as shown, cut at the outlines when clipping is on, not the raw pointer
    // position.
    if (outAnchor) *outAnchor = shownAnchor;
    if (outMoving) *outMoving = shownMoving;
  }
  return result;
}

// ---- Vertices ----

int16_t DragConnectorVertex(ObjectId connector, const ConnectorData& data, int16_t handle,
                            std::vector<RoutePoint>* points) {
  std::vector<RoutePoint>& p = *points;
  const auto n = static_cast<int32_t>(p.size());
  // With four points m is 3 and the handles run from 0 to 6. Handle 4 is point 2; handle 5 has k =
  // 2 and lies between points 2 and 3. The end handles 0 and 6 are refused here because they
  // belong to DragConnectorEnd.
  const int32_t m = n - 1, k = handle / 2;
  if (n < 2 || handle <= 0 || handle >= 2 * m) return 0;
  const bool unclipped = !(data.connectorFlags & kConnectorClipBits);
  const bool insert = handle % 2 == 1;
  win::POINT moving, a, b;
  if (insert) {
    if (n > kMaxLineVertices) {
      store::ShowErrorMessage(kMessageTooManyVertices);
      return 0;
    }
    moving = Midpoint(p[static_cast<size_t>(k)], p[static_cast<size_t>(k + 1)]);
    // When neither clip bit is set, a line next to an end of the route is tracked from the centre
    // of the attached object instead of the stored end point.
    a = (k == 0 && unclipped) ? CentreUnits(data.sourceEnd) : ToUnits(p[static_cast<size_t>(k)]);
    b = (k + 1 == m && unclipped) ? CentreUnits(data.destinationEnd) : ToUnits(p[static_cast<size_t>(k + 1)]);
  } else {
    moving = ToUnits(p[static_cast<size_t>(k)]);
    a = (k == 1 && unclipped) ? CentreUnits(data.sourceEnd) : ToUnits(p[static_cast<size_t>(k - 1)]);
    b = (k + 1 == m && unclipped) ? CentreUnits(data.destinationEnd) : ToUnits(p[static_cast<size_t>(k + 1)]);
  }
  // The chain leaves out just the segments that the band replaces. For handle 2 of four points it
  // draws from handle 4 to 6, and its first part, 0 to 0, is empty. An inserted vertex replaces a
  // single segment, so its neighbours are one handle away.
  const int16_t j = insert ? 1 : 2;
  Chain chain{n > 2 ? HandleTable() : std::vector<store::Point>{}, static_cast<int16_t>(handle - j),
              static_cast<int16_t>(handle + j), static_cast<int16_t>(2 * m)};
  chain.Draw();
  // The pointer starts exactly on the handle, so the band does not jump at the first move.
  PutCursorOn(moving);
  if (!insert) store::CallOnVertexMovedHook(handle, &p[static_cast<size_t>(k)].x);
  win::POINT outA{}, outM{};
  const int16_t tracked = TrackRubberBand(a, &outA, moving, &outM, &b, 0,
                                          shell::GetUserSettings().ConnectorGrid, 0, 0, 0, 0);
  chain.Draw();
  (void)connector;
  // Space deletes a vertex. On the middle of a segment there is no vertex yet, so it merely
  // cancels.
  if (tracked == -1) {
    if (insert) return 0;
    if (n > 2) {
      p.erase(p.begin() + k);
      return kDragVertexDeleted;
    }
    store::ShowErrorMessage(kMessageOneSegment);
    return 0;
  }
  if (tracked == 0) return 0;
  if (insert) {
    // Point k keeps its index and the new vertex becomes k + 1. The vector may reallocate here, so
    // the hook's pointer is taken afterwards.
    p.insert(p.begin() + k + 1, ToFixed(outM));
    store::CallOnSegmentVertexMovedHook(static_cast<int16_t>(k + 1), &p[static_cast<size_t>(k + 1)].x);
    return kDragVertexInserted;
  }
  p[static_cast<size_t>(k)] = ToFixed(outM);
  store::CallOnSegmentVertexMovedHook(static_cast<int16_t>(k), &p[static_cast<size_t>(k)].x);
  return kDragVertexMoved;
}

namespace {

// The shared scheme of polyline and polygon vertices: track, then move,
// insert or (Space) delete.
int16_t DragLineVertex(int16_t handle, std::vector<RoutePoint>* points, bool polygon) {
  std::vector<RoutePoint>& p = *points;
  const auto n = static_cast<int32_t>(p.size());
  const int32_t m = n - 1;
  // Unlike connector vertices, the end handles 0 and 2m are accepted here, as no object is
  // attached to them.
  if (n < 2 || handle < 0 || handle > 2 * m) return 0;
  int32_t k = handle / 2;
  const bool insert = handle % 2 == 1;
  if (polygon && !insert && k == m) k = 0;  // the closing point is point 0
  // A polygon repeats its first point as its last. Four corners are five points, m is 4, and
  // handle 8 is treated as point 0. The copy is renewed here and after each change that can move
  // point 0.
  if (polygon) p[static_cast<size_t>(m)] = p[0];
  win::POINT moving, a;
  win::POINT bStore{};
  const win::POINT* b = nullptr;
  if (insert) {
    if (n > kMaxLineVertices) {
      store::ShowErrorMessage(kMessageTooManyVertices);
      return 0;
    }
    moving = Midpoint(p[static_cast<size_t>(k)], p[static_cast<size_t>(k + 1)]);
    a = ToUnits(p[static_cast<size_t>(k)]);
    bStore = ToUnits(p[static_cast<size_t>(k + 1)]);
    b = &bStore;
  } else {
    moving = ToUnits(p[static_cast<size_t>(k)]);
    if (polygon) {
      // The neighbour before point 0 is m - 1, since point m is the same corner.
      a = ToUnits(p[static_cast<size_t>(k == 0 ? m - 1 : k - 1)]);
      bStore = ToUnits(p[static_cast<size_t>(k + 1)]);
      b = &bStore;
    } else if (k == 0) {
      // An end of a polyline has one neighbour only, so b stays null and the band is a single
      // line.
      a = ToUnits(p[1]);
    } else if (k == m) {
      a = ToUnits(p[static_cast<size_t>(m - 1)]);
    } else {
      a = ToUnits(p[static_cast<size_t>(k - 1)]);
      if (n > 2) {
        bStore = ToUnits(p[static_cast<size_t>(k + 1)]);
        b = &bStore;
      }
    }
  }
  const int16_t j = insert ? 1 : 2;
  // Worked out from k, because the closing handle of a polygon has been turned into point 0.
  const int16_t at = static_cast<int16_t>(insert ? handle : 2 * k);
  int16_t last = static_cast<int16_t>(2 * m);
  // Moving corner 0 also moves the closing segment, so the chain must stop one point earlier. With
  // m = 4 it runs from handle 2 to 6; the first part ends at -2 and draws nothing.
  if (polygon && !insert && k == 0) last = static_cast<int16_t>(last - 2);
  Chain chain{HandleTable(), static_cast<int16_t>(at - j), static_cast<int16_t>(at + j), last};
  chain.Draw();
  PutCursorOn(moving);
  win::POINT outA{}, outM{};
  const int16_t tracked = TrackRubberBand(a, &outA, moving, &outM, b, 0, 1, 0, 0, 0, 0);
  chain.Draw();
  if (tracked == -1) {
    if (insert) return 0;
    // The closing copy counts, so a triangle has four points and may not lose one; a polyline
    // needs two.
    if (polygon ? n <= 4 : n <= 2) {
      store::ShowErrorMessage(polygon ? kMessagePolygonCorners : kMessageOneSegment);
      return 0;
    }
    p.erase(p.begin() + k);
    // If point 0 was erased, the old closing copy no longer matches the new first corner.
    if (polygon) p.back() = p.front();
    return kDragVertexDeleted;
  }
  if (tracked == 0) return 0;
  if (insert) {
    p.insert(p.begin() + k + 1, ToFixed(outM));
    return kDragVertexInserted;
  }
  p[static_cast<size_t>(k)] = ToFixed(outM);
  if (polygon && k == 0) p.back() = p.front();
  return kDragVertexMoved;
}

}  // namespace

int16_t DragPolylineVertex(int16_t handle, std::vector<RoutePoint>* points) {
  return DragLineVertex(handle, points, false);
}

int16_t DragPolygonVertex(int16_t handle, std::vector<RoutePoint>* points) {
  return DragLineVertex(handle, points, true);
}

// ---- Connector ends ----

int16_t DragConnectorEnd(ObjectId connector, ConnectorData* data, int16_t handle,
                         std::vector<RoutePoint>* points, int16_t destinationEnd) {
  std::vector<RoutePoint>& p = *points;
  const auto n = static_cast<int32_t>(p.size());
  if (n < 2) return 0;
  const int32_t m = n - 1;
  // The hook is asked before anything is drawn or changed, so a refusal needs no cleaning up.
  if (!store::CallBeforeDragConnectorEndHook(connector, destinationEnd)) return 0;

  const ObjectId oldSource = data->sourceEnd, oldDestination = data->destinationEnd;
  const ObjectId sourceNode = GetEnclosingNode(oldSource), destinationNode = GetEnclosingNode(oldDestination);
  // Remembers whether the connector may have ties to other levels, through a refinement of either
  // end's node or through cRepId. They have to be undone if the end goes to a new object.
  const bool linked = (sourceNode && GetNodeRefinement(sourceNode)) ||
                      (destinationNode && GetNodeRefinement(destinationNode)) || data->cRepId != 0;
  // A connector's parent is a list header, and the page is the parent of that.
  const ObjectId page = store::GetParent(store::GetParent(connector));
  const ObjectId header = store::GetNodeHeader(page);
  const auto shape = static_cast<int16_t>(store::GetObjectField(connector, ObjectField::Shape));
  const bool arc = shape == 21 || shape == 22;
  win::POINT anchor;
  ObjectId excluded = 0;
  if (destinationEnd) {
    // For shapes 21 and 22 the band runs to the other end of the route: point 0 here, and point 2,
    // or the last point of a shorter route, when the source end is dragged. Other routes use the
    // neighbouring point.
    if (arc) anchor = ToUnits(p[0]);
    else if (!(data->connectorFlags & kClipDestination) && n <= 2) anchor = CentreUnits(oldSource);
    else anchor = ToUnits(p[static_cast<size_t>(n - 2)]);
    // The object at the other end is clipped against only when the band leads straight to it,
    // without a bend between.
    if (n <= 2 || arc) excluded = oldSource;
  } else {
    if (arc) anchor = ToUnits(p[2 < n ? 2 : static_cast<size_t>(m)]);
    else if (!(data->connectorFlags & kClipSource) && n <= 2) anchor = CentreUnits(oldDestination);
    else anchor = ToUnits(p[1]);
    if (n <= 2 || arc) excluded = oldDestination;
  }
  // For the destination end the second part starts beyond the last handle, and for the source end
  // the first part ends at -1, so one part stays empty. Arcs get no chain, as straight lines
  // between handles would not follow the curve.
  Chain chain{arc ? std::vector<store::Point>{} : HandleTable(),
              static_cast<int16_t>(destinationEnd ? handle - 2 : -1),
              static_cast<int16_t>(destinationEnd ? 2 * m + 1 : 2), static_cast<int16_t>(2 * m)};
  chain.Draw();
  shell::ForceToolCursor(kConnectorTool);
  // A reference into the vector, valid because nothing is inserted or erased below.
  RoutePoint& end = destinationEnd ? p[static_cast<size_t>(m)] : p[0];
  const RoutePoint old = end;
  ObjectId dropped = 0;
  // Tracking starts again after Space or a release over no object, so the drag ends only on an
  // object or by cancelling.
  for (;;) {
    const win::POINT at = CursorPagePoint();
    win::POINT outA{}, outM{};
    const int16_t tracked = TrackRubberBand(anchor, &outA, at, &outM, nullptr, 0,
                                            shell::GetUserSettings().ConnectorGrid, 1,
                                            data->connectorFlags, excluded, header);
    if (tracked == -1) continue;
    if (tracked == 0) {
      chain.Draw();
      shell::ApplyToolCursor(0, 1);
      return 0;
    }
    // The clipped point is tried first, then the pointer itself.
    ObjectId over = 0;
    FindObjectAtPoint(page, kConnectorEndKinds, outM.x, outM.y, &over, kPickArrow, 0x40);
    if (over == 0) {
      // Where the band was let go, not where it was clipped to.
      FindObjectAtPoint(page, kConnectorEndKinds, CursorPagePoint().x, CursorPagePoint().y, &over,
                        kPickArrow, 0x40);
    }
    if (over == 0) continue;
    dropped = over;
    end = ToFixed(outM);
    break;
  }
  shell::ApplyToolCursor(0, 1);
  chain.Draw();
  const store::FixedCoord dx = old.x - end.x, dy = old.y - end.y;
  // A connector may not lead from an object to that same object. The route already holds the new
  // end here, and data changes further down, so after a 0 the caller has to throw away both
  // copies.
  if (destinationEnd ? dropped == oldSource : dropped == oldDestination) return 0;
  const ObjectId droppedNode = GetEnclosingNode(dropped);
  if (!store::CallBeforeReattachConnectorHook(connector, destinationEnd, dropped, droppedNode)) return 0;
  (destinationEnd ? data->destinationEnd : data->sourceEnd) = dropped;
  // Worked out after the new end is entered in data, so the port check and the connect hook see
  // the connection as it would become.
  const ObjectId s = GetEnclosingNode(data->sourceEnd), d = GetEnclosingNode(data->destinationEnd);
  if (store::IsPortNode(s) && store::IsPortNode(d)) {
    store::ShowErrorMessage(kMessageNoArrowBetweenPorts);
    return 0;
  }
  // Two values share one word, the flags in the high byte: flags 3 with orientation 1 give 0x0301.
  // The heads are packed the same way, destination high.
  const auto flagsAndOrientation = static_cast<int16_t>((data->connectorFlags << 8) | data->orientation);
  const auto heads = static_cast<int16_t>((data->headAtDestination << 8) | data->headAtSource);
  if (!store::CallBeforeConnectHook(s, d, flagsAndOrientation, heads, data->sourceEnd, data->destinationEnd))
    return 0;
  const bool newObject = dropped != oldSource && dropped != oldDestination;
  if (newObject && linked) {
    ConnectorHierarchyLinks links{};
    // The links are read before unlinking, which needs them to find what to undo.
    GetConnectorHierarchyLinks(connector, &links);
    UnlinkConnectorHierarchy(connector, links);
    if (links.refinementA) data->cRefineId = 0;
  }
  ObjectId self = connector;
  MoveSubtreesBy(&self, 1, dx / 2, dy / 2);
  return newObject ? kDragEndAttached : kDragEndDroppedOnItsObject;
}

int16_t DragConnectorHandle(ObjectId connector, ConnectorData* data, int16_t handle,
                            std::vector<RoutePoint>* points, int16_t, RoutePoint* oldPoint) {
  const auto n = static_cast<int32_t>(points->size());
  if (n < 2) return 0;
  // n points have 2(n - 1) + 1 handles, so four points end at handle 6. The first and last handle
  // move an end, the rest a vertex; the old point is saved beforehand because the drag overwrites
  // it.
  const int16_t last = static_cast<int16_t>(2 * (n - 1));
  // A handle number from a table drawn for a longer route names no point.
  if (handle < 0 || handle > last) return 0;
  if (handle == 0 || handle == last) {
    *oldPoint = handle == 0 ? points->front() : points->back();
    return DragConnectorEnd(connector, data, handle, points, handle == last ? 1 : 0);
  }
  *oldPoint = (*points)[static_cast<size_t>(handle / 2)];
  return DragConnectorVertex(connector, *data, handle, points);
}

// ---- Reshaping and resizing ----

namespace {

// Copies the points out so that the block is not locked during the modal drag. No list and a
// failed lock both give an empty vector, which the caller refuses as fewer than two points.
std::vector<RoutePoint> ReadPointList(ObjectId object) {
  std::vector<RoutePoint> out;
  store::DataHandle h = store::GetPointListHandle(object);
  if (h == 0) return out;
  const uint32_t n = store::GetDataHandleSize(h) / sizeof(RoutePoint);
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataHandle(h));
  if (bytes == nullptr) return out;
  out.resize(n);
  if (n) std::memcpy(out.data(), bytes, n * sizeof(RoutePoint));
  store::UnlockDataHandle(h);
  return out;
}

// The new point list with its outline, and the object's geometry from the
// points' bounds. 0 when memory fails (the old list stays).
int16_t StorePointList(ObjectId object, const std::vector<RoutePoint>& p) {
  const auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
  store::DataHandle list = store::AllocDataHandle(static_cast<uint32_t>(p.size() * sizeof(RoutePoint)));
  if (list == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(store::LockDataHandle(list));
  if (bytes == nullptr) {
    store::FreeDataHandle(list);
    return 0;
  }
  std::memcpy(bytes, p.data(), p.size() * sizeof(RoutePoint));
  store::UnlockDataHandle(list);
  // List and outline are both complete before a field is touched, so a failure up to here frees
  // only the new blocks.
  store::BlockHandle outline = 0;
  store::BuildOutlinePolygon(shape, list, &outline);
  if (outline == 0) {
    store::FreeDataHandle(list);
    return 0;
  }
  // The old handles are read before the fields are overwritten and freed only after the object
  // points to the new ones.
  const auto oldList = static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::PointList));
  const auto oldOutline = static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::OutlinePoints));
  store::SetObjectField(object, ObjectField::PointList, static_cast<int32_t>(list));
  store::SetObjectField(object, ObjectField::OutlinePoints, static_cast<int32_t>(outline));
  if (oldList) store::FreeDataHandle(oldList);
  if (oldOutline) store::FreeHandle(oldOutline);
  store::FixedCoord w = 0, h = 0, cx = 0, cy = 0;
  ComputePointListBounds(static_cast<int32_t>(p.size()), p.data(), &w, &h, &cx, &cy);
  SetObjectCenter(object, cx, cy);
  SetObjectExtent(object, w, h);
  return 1;
}

int16_t ReshapeConnectorAtHandle(ObjectId connector, int16_t handle) {
  std::vector<RoutePoint> p;
  ConnectorData data{};
  if (!store::IsConnector(connector) || !ReadWholeRoute(connector, &p)) return 0;
  store::ReadConnectorData(connector, &data);
  const auto shape = static_cast<int16_t>(store::GetObjectField(connector, ObjectField::Shape));
  RoutePoint old{0, 0};
  const int16_t code = DragConnectorHandle(connector, &data, handle, &p, shape, &old);
  if (code == 0) return 0;
  store::ObjectGeometry text{};
  store::GetTextGeometry(connector, &text);
  // The text position is passed on relative to the connector's centre, so it can follow when the
  // route gets a new centre.
  text.centerX -= store::GetObjectField(connector, ObjectField::CenterX);
  text.centerY -= store::GetObjectField(connector, ObjectField::CenterY);
  store::VisualAttributes visuals{};
  store::ReadObjectVisuals(connector, &visuals);
  // The new route is made before the old one goes: a failure keeps it.
  if (!BuildConnectorGeometry(visuals, data, connector, static_cast<int32_t>(p.size()), p.data(), text, code,
                              handle, &old)) {
    store::ShowErrorMessage(kMessageCannotUpdateArrow);
    return 0;
  }
  // Hierarchy links are renewed only when an end went to another object; dropping it back on its
  // own object leaves them alone.
  if (code == kDragEndAttached) {
    if (ObjectId cross = IdField(connector, ObjectField::CRepId)) {
      DeleteConnector(cross, 1);
      store::SetObjectField(connector, ObjectField::CRepId, 0);
    }
    LinkNewConnector(connector, data.sourceEnd, data.destinationEnd);
  }
  return code;
}

}  // namespace

int16_t ReshapeAtHandle(ObjectId object, int16_t handle) {
  const auto shape = static_cast<int16_t>(store::GetObjectField(object, ObjectField::Shape));
  // Refused before the object is erased or marked, so there is nothing to put back.
  if (handle < 0 || ((shape == 21 || shape == 22) && handle == 1)) return 0;
  EraseObject(object);
  // The object stays out of drawing while the band stands for it. No path returns between here and
  // the line that clears the flag, which a new early exit would have to respect.
  store::SetObjectFlags(object, store::ObjectFlag::OMIT, 1);
  int16_t result = 0;
  if (shape == store::ShapeCode::Polyline || shape == store::ShapeCode::Polygon) {
    std::vector<RoutePoint> p = ReadPointList(object);
    if (p.size() >= 2) {
      result = shape == store::ShapeCode::Polyline ? DragPolylineVertex(handle, &p) : DragPolygonVertex(handle, &p);
      // A failed store counts as no change, since the old list is then still in place.
      if (result && !StorePointList(object, p)) result = 0;
    }
  } else {
    result = ReshapeConnectorAtHandle(object, handle);
  }
  store::SetObjectFlags(object, store::ObjectFlag::OMIT, 0);
  InvalidateObject(object);
  return result;
}

int16_t DragObjectHandle(ObjectId object, int16_t handle, int16_t option) {
  if (!store::IsValidObject(object)) return 0;
  const auto shape = static_cast<int16_t>(store::GetObjectField(object, ObjectField::Shape));
  // The return value 1 says the handle was taken care of, not that something changed: the result
  // of the reshape is dropped here and in the next branch.
  if (shape >= 20 && shape <= 22) {
    ReshapeAtHandle(object, handle);
    return 1;
  }
  if ((shape == store::ShapeCode::Polyline && handle >= 0) ||
      (shape == store::ShapeCode::Polygon && handle >= 0 && GetCurrentTool() == kModifyPolygonTool)) {
    ReshapeAtHandle(object, handle);
    return 1;
  }
  const auto flags = static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
  // Guards resizing only; the reshaping above does not ask for it.
  if (flags & store::ObjectFlag::NOSIZING) return 0;
  store::VisualAttributes visuals{};
  store::ReadObjectVisuals(object, &visuals);
  store::SetObjectFlags(object, store::ObjectFlag::OMIT, 1);
  // ResizeGeometry works on the copy in visuals, and the object takes the new geometry only
  // through ResizeNode.
  const int16_t result = ResizeGeometry(store::GetPageOfObject(object), object, &visuals, handle, option, 1);
  if (result) {
    const store::ObjectGeometry& g = visuals.geometry;
    ResizeNode(object, g.centerX, g.centerY, g.width, g.height, 1);
    if (handle != -2)
      store::CallAfterObjectResizedHook(object, visuals.geometry.centerX, visuals.geometry.centerY,
                                        visuals.geometry.height, visuals.geometry.width);
  } else {
    InvalidateObject(object);
  }
  // Puts the flag back as it was found, so an object that was already omitted stays so.
  store::SetObjectFlags(object, store::ObjectFlag::OMIT, (flags & store::ObjectFlag::OMIT) ? 1 : 0);
  return result;
}

}  // namespace engine

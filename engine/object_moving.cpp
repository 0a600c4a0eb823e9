/*
 * Moves, duplicates and transfers objects together with the connectors that end on them, either by
 * a mouse drag with inverted outlines or by the displacement kept from the last drag. The commands
 * that act on objects filter the selection and pass it to the list functions, which sort the
 * page's connectors into inner and boundary ones, obtain a displacement, shift the objects and let
 * the connectors follow. A displacement from a drag is start minus end, opposite in sign to the
 * offset of the outlines. The drag loop itself only reports where the button was released.
 */
#include "engine/object_moving.h"

#include <algorithm>
#include <unordered_set>

#include "engine/decompose.h"  // AllObjectsMatchField
#include "engine/connector_attributes.h"
#include "engine/connector_classes.h"
#include "engine/connector_editing.h"
#include "engine/connector_links.h"
#include "engine/drawing_resources.h"
#include "engine/groups.h"
#include "engine/handle_dragging.h"
#include "engine/object_copy.h"
#include "engine/object_deletion.h"
#include "engine/object_paths.h"
#include "engine/orthogonal_route.h"
#include "engine/page_extent.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/shape_primitives.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/modal_loop.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
using store::ObjectId;
using store::Point;
using store::Rect;

namespace {

// Numbers for ShowErrorMessage. A list function that has shown one of these returns 0, so its
// caller need not report the failure again.
constexpr uint16_t kMessageCannotClassify = 121;
constexpr uint16_t kMessageCannotMove = 126;
constexpr uint16_t kMessagePortNode = 129;
constexpr uint16_t kMessageOwnRefinement = 130;
constexpr uint16_t kMessageCannotMoveNodes = 133;
constexpr uint16_t kMessageCannotMoveArrows = 134;
constexpr uint16_t kPromptReceivingPage = 196;

// Objects that neither outline, clamp nor move with the rest; children
// that are not outlined.
constexpr uint32_t kFlagStays = 0x10000;
// Tested only for the listed objects in DrawDragOutlines. Such an object shows no outline but
// still takes part in ClampDragToPage, which looks at kFlagStays alone.
constexpr uint32_t kFlagNotOutlined = 0x20000;
// Tested only on the way down to children, so an object carrying it is still outlined when it is
// itself in the dragged list.
constexpr uint32_t kFlagChildNotOutlined = 0x80000;

// The selection filters: no connectors, nothing whose ancestor is listed.
constexpr uint16_t kDragFilter = 0x182;
// No connectors, no regions.
constexpr uint16_t kMoveToPageFilter = 0x1802;

// Kept as start minus end. A drag that really moved something stores it, the displace command
// reuses it, and it starts as zero, which MoveObjectList treats as nothing to move.
FixedCoord g_lastDx = 0, g_lastDy = 0;

uint32_t FlagsOf(ObjectId o) { return static_cast<uint32_t>(store::GetObjectField(o, ObjectField::Flags)); }
ObjectId IdField(ObjectId o, ObjectField f) { return static_cast<ObjectId>(store::GetObjectField(o, f)); }
int16_t Units(int32_t fixed) { return store::FixedCoordToInt(fixed); }
bool Same(Point a, Point b) { return a.v == b.v && a.h == b.h; }

// The centre of an object in whole page units.
Point CentreUnits(ObjectId o) {
  return Point{Units(store::GetObjectField(o, ObjectField::CenterY)),
               Units(store::GetObjectField(o, ObjectField::CenterX))};
}

// The invert-mode pen and hollow brush of outline drawing, selected into
// the active page window's context for as long as the holder lives.
class OutlineContext {
 public:
  // Without an active page context nothing is selected and dc() gives 0, which each user tests
  // before drawing. In invert mode a shape drawn a second time at the same place restores the
  // pixels; the drag loop erases its outlines that way.
  explicit OutlineContext(int penStyle) : dc_(shell::GetActivePageContext()) {
    if (!dc_) return;
    pen_ = win::CreatePen(penStyle, 0, GetPaletteColor(255));
    oldPen_ = win::SelectObject(dc_, pen_);
    oldBrush_ = win::SelectObject(dc_, win::GetStockObject(win::NULL_BRUSH));
    oldRop_ = win::SetROP2(dc_, RasterOpForTransferMode(10));
    oldBk_ = win::SetBkMode(dc_, win::TRANSPARENT);
  }
  // The old pen is selected back before DeleteObject, because GDI does not delete a pen that is
  // still selected into a context. The hollow brush is a stock object and needs no deletion.
  ~OutlineContext() {
    if (!dc_) return;
    win::SetBkMode(dc_, oldBk_);
    win::SetROP2(dc_, oldRop_);
    win::SelectObject(dc_, oldBrush_);
    win::SelectObject(dc_, oldPen_);
    win::DeleteObject(pen_);
    // The pen and brush caches no longer know what the context holds.
    ForgetPenAndBrush();
  }
  // A copy would restore the context and delete the pen a second time.
  OutlineContext(const OutlineContext&) = delete;
  OutlineContext& operator=(const OutlineContext&) = delete;
  win::HDC dc() const { return dc_; }

 private:
  win::HDC dc_;
  win::HPEN pen_ = 0;
  win::HGDIOBJ oldPen_ = 0, oldBrush_ = 0;
  int oldRop_ = 0, oldBk_ = 0;
};

// Draws an object's point list, shifted by whole page units, as a closed polygon or an open line.
// The number of points comes from the size of the data block; fewer than two points draw nothing.
void DrawPoints(win::HDC dc, ObjectId object, int16_t dx, int16_t dy, bool closed) {
  store::DataHandle h = store::GetPointListHandle(object);
  if (h == 0) return;
  const uint32_t n = store::GetDataHandleSize(h) / sizeof(store::RoutePoint);
  const auto* p = static_cast<const store::RoutePoint*>(store::LockDataHandle(h));
  if (p == nullptr) return;
  // The points are converted into a local array so that the handle is unlocked before any drawing.
  // A point whose x is 120 units becomes 135 with dx 15.
  std::vector<win::POINT> pts;
  pts.reserve(n);
  for (uint32_t i = 0; i < n; ++i)
    pts.push_back(win::POINT{static_cast<int16_t>(Units(p[i].x) + dx), static_cast<int16_t>(Units(p[i].y) + dy)});
  store::UnlockDataHandle(h);
  if (pts.size() < 2) return;
  if (closed) win::Polygon(dc, pts.data(), static_cast<int>(pts.size()));
  else win::Polyline(dc, pts.data(), static_cast<int>(pts.size()));
}

// Draws the object and then its children, all with the same offset. The depth limit ends the
// recursion if damaged links form a loop from parent to child; the step count below does the same
// for a loop among siblings.
void DrawOutlineIn(win::HDC dc, ObjectId object, int16_t dx, int16_t dy, uint32_t depth) {
  if (!store::IsValidObject(object) || depth > store::GetObjectTableCapacity()) return;
  const uint32_t flags = FlagsOf(object);
  const bool omitted = (flags & store::ObjectFlag::OMIT) != 0;
  // An omitted region is not drawn at all, while any other omitted object still shows its own
  // shape and loses only its children.
  if (!(store::IsRegion(object) && omitted)) {
    Rect r{};
    store::GetObjectGeometryRect(object, &r);
    r.top = static_cast<int16_t>(r.top + dy);
    r.bottom = static_cast<int16_t>(r.bottom + dy);
    r.left = static_cast<int16_t>(r.left + dx);
    r.right = static_cast<int16_t>(r.right + dx);
    const auto shape = static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
    const bool nodeLike = store::IsNode(object) || store::IsRegion(object);
    // Objects that are neither node nor region are treated as shape 0, which has no case: they
    // draw nothing themselves, but their children are still visited.
    switch (nodeLike ? shape : 0) {
      case 2:
        win::Ellipse(dc, r.left, r.top, r.right, r.bottom);
        break;
      case 3:
        DrawPoints(dc, object, dx, dy, true);
        break;
      case 7:
        DrawPoints(dc, object, dx, dy, false);
        break;
      case 4:
        win::RoundRect(dc, r.left, r.top, r.right, r.bottom,
                       Units(store::GetObjectField(object, ObjectField::CornerWidth)) + 5,
                       Units(store::GetObjectField(object, ObjectField::CornerHeight)) + 5);
        break;
      case 5:
        DrawWedge(object, dc, &r, static_cast<int16_t>(store::GetObjectField(object, ObjectField::WedgeStart)),
                  static_cast<int16_t>(store::GetObjectField(object, ObjectField::WedgeEnd)));
        break;
      case 1:
      case 6:
        win::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
      default:
        break;
    }
  }
  // MoveObjectList relies on this return: it sets OMIT on a group for the length of a drag so that
  // the frame alone is drawn.
  if (omitted) return;
  uint32_t steps = 0;
  for (ObjectId c = store::GetFirstChild(object); c && steps < store::GetObjectTableCapacity();
       c = store::GetNextSibling(c), ++steps)
    if (!(FlagsOf(c) & (kFlagStays | kFlagChildNotOutlined))) DrawOutlineIn(dc, c, dx, dy, depth + 1);
}

// What a drag loop drags: the outlines drawn at a point and the clamp of a
// new point.
struct DragSubject {
  virtual ~DragSubject() = default;
  // Must invert the same pixels when called again with the same two points, since the drag loop
  // has no other way to remove an outline.
  virtual void Draw(Point start, Point at) = 0;
  // Changes the point if it has to be held back and returns nonzero when it did; the loop then
  // moves the cursor to match.
  virtual int16_t Clamp(const Rect& limit, Point previous, Point start, Point* p) = 0;
};

struct ObjectsSubject : DragSubject {
  // Only the pointer is held, so the caller's array must stay alive until the drag ends.
  const ObjectId* list;
  int16_t count;
  ObjectsSubject(const ObjectId* l, int16_t n) : list(l), count(n) {}
  void Draw(Point start, Point at) override { DrawDragOutlines(list, count, start, at); }
  int16_t Clamp(const Rect& limit, Point previous, Point start, Point* p) override {
    return ClampDragToPage(list, count, limit, previous, start, p);
  }
};

struct TextBoxSubject : DragSubject {
  Rect rect;
  explicit TextBoxSubject(const Rect& r) : rect(r) {}
  void Draw(Point start, Point at) override { DrawTextBoxOutline(rect, start, at); }
  int16_t Clamp(const Rect& limit, Point previous, Point start, Point* p) override {
    return ClampTextBoxToPage(rect, limit, previous, start, p);
  }
};

// Converts a client position to page units through the window's mapping and snaps it to the grid.
// The pair is ordered horizontal first and Point vertical first, hence the swapped indices in the
// result.
Point SnappedPagePoint(win::HWND window, win::POINT client) {
  if (win::HDC dc = shell::GetPageWindowContext(window)) win::DPtoLP(dc, &client, 1);
  int16_t pair[2] = {client.x, client.y};
  store::SnapToGrid(pair, client.x, client.y);
  return Point{pair[1], pair[0]};
}

// The modal loop shared by the object and the text-box drags. Messages
// are read past WM_PAINT, which stays queued for after the drag: reading
// it would return it again and again while nothing paints.
int16_t TrackOutlineDrag(DragSubject* subject, const Rect& limit, Point start, bool shownAtStart,
                         Point* end) {
  win::HWND window = shell::GetActivePageWindow();
  // This return leaves the end point unwritten, so a caller that reads it regardless has to set it
  // beforehand, as FindDisplacement does.
  if (window == 0 || shell::GetActivePageContext() == 0) return 0;
  // The last accepted point, and the point from which movement is constrained while Ctrl is held.
  // The second one is the start of the drag until Ctrl is pressed.
  Point previous = start, ctrlOrigin = start;
  *end = start;
  bool shown = false;
  Point shownAt = start;
  auto show = [&](Point at) {
    subject->Draw(start, at);
    shown = true;
    shownAt = at;
  };
  auto hide = [&] {
    // Drawing once more at the recorded point erases the outline. The flag must be cleared with
    // it, or a second call would make the outline appear again.
    if (shown) subject->Draw(start, shownAt);
    shown = false;
  };
  // Held back, constrained, the cursor put on it, the outlines shown there.
  auto place = [&](Point p, bool ctrl) {
    // The clamp comes before the axis constraint, so the constraint works on a point already held
    // back to the page.
    bool moved = subject->Clamp(limit, previous, start, &p) != 0;
    if (ctrl) {
      const win::POINT c = ConstrainToAxis(win::POINT{ctrlOrigin.h, ctrlOrigin.v}, win::POINT{p.h, p.v});
      if (c.x != p.h || c.y != p.v) moved = true;
      p = Point{c.y, c.x};
    }
    hide();
    // Stored before the cursor is moved: a mouse move that this causes and that snaps to the same
    // point is then dropped in the WM_MOUSEMOVE case.
    previous = p;
    if (moved) shell::SetCursorPagePoint(p);
    // At the start point the outlines would lie exactly on the objects, so none are shown there.
    if (!Same(p, start)) show(p);
  };
  shell::ResetAutoScroll(window);
  win::SetCapture(window);
  if (shownAtStart) show(start);
  const ObjectId owner = shell::GetPageWindowPage(window);
  int16_t result = 0;
  win::MSG msg{};
  for (bool done = false; !done;) {
    if (!shell::TakeModalMessage(&msg, win::WM_PAINT + 1, 0xFFFF)) {
      // The quit is for the main loop: handed on, the drag cancelled.
      shell::StopAutoScrollTimer(window);
      hide();
      break;
    }
    // The hook may rewrite the message, including its window and type. Its fields are copied back,
    // and everything below acts on the result rather than on what was read.
    store::HookMessage hm{owner, msg.hwnd, msg.message, msg.wParam, msg.lParam, 1};
    store::CallFilterWindowMessageHook(&hm);
    msg.hwnd = hm.window;
    msg.message = hm.message;
    msg.wParam = hm.wParam;
    msg.lParam = hm.lParam;
    switch (msg.message) {
      case win::WM_MOUSEMOVE: {
        // With the mouse captured the position may lie left of or above the window. The cast keeps
        // the sign: a low word of 0xFFF6 is -10, not 65526.
        const win::POINT client{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(msg.lParam))),
                                static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(msg.lParam)))};
        if (msg.hwnd != window) break;
        shell::TrackAutoScroll(window, client);
        const Point p = SnappedPagePoint(window, client);
        // Movement within one grid step changes nothing, and skipping it avoids erasing and
        // redrawing the same outlines.
        if (Same(p, previous)) break;
        place(p, (msg.wParam & win::MK_CONTROL) != 0);
        break;
      }
      case win::WM_TIMER:
        if (msg.hwnd == window && msg.wParam == shell::kAutoScrollTimerId) {
          // The outlines must go before the content shifts. Otherwise their pixels would scroll
          // along and the later erase, drawn at the old page point, would miss them.
          hide();
          shell::AutoScrollStep(window, shell::kAutoScrollTimerId, 16);
          // The area scrolled in is painted now, before outlines return.
          win::UpdateWindow(window);
          // Where the cursor is now: the tick itself carries no point here.
          win::POINT client{};
          win::GetCursorPos(&client);
          win::ScreenToClient(window, &client);
          // No comparison with the previous point here: the outlines were taken down for the
          // scroll and have to return even if the snapped point is unchanged.
          place(SnappedPagePoint(window, client), (win::GetKeyState(win::VK_CONTROL) & 0x8000) != 0);
        }
        break;
      // Releasing without having moved also counts as a completed drag. It returns 1 with the end
      // equal to the start, which gives a displacement of zero.
      case win::WM_LBUTTONUP:
        shell::StopAutoScrollTimer(window);
        hide();
        result = 1;
        done = true;
        break;
      // The right button cancels, like Escape or Space below: the result stays 0 and the end point
      // keeps the start value.
      case win::WM_RBUTTONDOWN:
        shell::StopAutoScrollTimer(window);
        hide();
        done = true;
        break;
      case win::WM_KEYDOWN:
        if (msg.wParam == win::VK_ESCAPE || msg.wParam == win::VK_SPACE) {
          shell::StopAutoScrollTimer(window);
          hide();
          done = true;
        } else if (msg.wParam == win::VK_CONTROL && !(msg.lParam & 0x40000000)) {
          // Bit 30 of lParam is set on auto-repeat, so only the first press sets the origin.
          // Without that test a held Ctrl key would keep moving the origin along with the cursor.
          ctrlOrigin = previous;
        }
        break;
      default:
        break;  // read and dropped: nothing else acts during the drag
    }
  }
  // Every way out of the loop arrives here, including the quit message, so the capture is not left
  // behind.
  win::ReleaseCapture();
  if (result == 1) *end = previous;
  return result;
}

// The page rectangle of the active page window.
Rect DragLimit() {
  Rect limit{};
  if (win::HWND window = shell::GetActivePageWindow()) shell::GetPageWindowExtent(window, &limit);
  return limit;
}

Point WithGridOffset(ObjectId object, Point p) {
  int16_t dh = 0, dv = 0;
  store::GetGridSnapOffset(&dh, &dv, object);
  return Point{static_cast<int16_t>(p.v + dv), static_cast<int16_t>(p.h + dh)};
}

// Start minus end of a drag, per axis as FixedCoord.
void DragDisplacement(Point start, Point end, FixedCoord* dx, FixedCoord* dy) {
  *dx = store::IntToFixedCoord(static_cast<int16_t>(start.h - end.h));
  *dy = store::IntToFixedCoord(static_cast<int16_t>(start.v - end.v));
}

// The displacement of a move or duplicate: dragged, or the stored one.
int16_t FindDisplacement(const ObjectId* list, int16_t count, int16_t interactive, FixedCoord* dx,
                         FixedCoord* dy) {
  *dx = *dy = 0;
  // The stored displacement is used as it stands and cannot fail. A drag from 100 to 140
  // horizontally gives 100 - 140 = -40, in FixedCoord form.
  if (!interactive) {
    GetLastDisplacement(dx, dy);
    return 1;
  }
  Point start{};
  shell::GetCursorPagePoint(&start, 1, 1);
  Point end = start;
  // After a cancelled drag both values are still zero. Callers that ignore the return value depend
  // on this.
  if (!DragObjectsOutline(list, count, &start, &end)) return 0;
  DragDisplacement(start, end, dx, dy);
  // A plain click does not overwrite the stored displacement, so a later displace command still
  // repeats the last real move.
  if (*dx != 0 || *dy != 0) SetLastDisplacement(*dx, *dy);
  return 1;
}

// One entry per boundary connector at the same index, 1 where Classify recorded a nonzero
// direction. MoveConnectorEnds receives this array beside the connector list, so both must keep
// the same order.
std::vector<int16_t> SourceMoves(const ConnectorClasses& k) {
  std::vector<int16_t> moves(static_cast<size_t>(k.boundaryCount));
  for (int16_t i = 0; i < k.boundaryCount; ++i) moves[static_cast<size_t>(i)] = k.directions[i] ? 1 : 0;
  return moves;
}

void InvalidateAll(const ObjectId* list, int16_t count) {
  for (int16_t i = 0; list && i < count; ++i) InvalidateObject(list[i]);
}

// The moved inner connectors and the re-routed ends of the boundary ones.
void FollowWithConnectors(const ConnectorClasses& k, FixedCoord dx, FixedCoord dy) {
  const std::vector<int16_t> moves = SourceMoves(k);
  MoveConnectorsBy(k.inner, k.innerCount, dx, dy);
  MoveConnectorEnds(k.boundary, k.boundaryCount, moves.data(), dx, dy);
}

// Drops the INVISIBLE boundary connectors, keeping the directions and ends
// at the same index as their connectors.
void DropHiddenBoundary(ConnectorClasses* k) {
  // Compacts the four parallel arrays in place and keeps their order. With three connectors of
  // which the second is invisible, index 2 is copied to index 1 and the count becomes 2.
  int16_t kept = 0;
  for (int16_t i = 0; i < k->boundaryCount; ++i) {
    if (FlagsOf(k->boundary[i]) & store::ObjectFlag::INVISIBLE) continue;
    k->boundary[kept] = k->boundary[i];
    k->directions[kept] = k->directions[i];
    k->outerEnds[kept] = k->outerEnds[i];
    k->innerEnds[kept] = k->innerEnds[i];
    ++kept;
  }
  k->boundaryCount = kept;
}

// Takes the lists and classifies the header's connectors against the
// objects; false after message 121.
bool Classified(ConnectorClasses* k, ObjectId connectorHeader, int32_t count, const ObjectId* list,
                int16_t hiddenAsInner) {
  // If the lists cannot be taken, the function fails without a message; only a failed
  // classification shows one.
  if (!k->Take()) return false;
  if (k->Classify(connectorHeader, count, list, hiddenAsInner)) return true;
  store::ShowErrorMessage(kMessageCannotClassify);
  return false;
}

// An undo step held open until the holder goes.
struct UndoStep {
  // Tied to a scope so that the early error returns of the list functions also close the step.
  UndoStep() { store::OpenUndoStep(0); }
  ~UndoStep() { store::CloseUndoStep(); }
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;
};

}  // namespace

// ---- The displacement of the last move ----

void GetLastDisplacement(FixedCoord* dx, FixedCoord* dy) {
  *dx = g_lastDx;
  *dy = g_lastDy;
}

void SetLastDisplacement(FixedCoord dx, FixedCoord dy) {
  g_lastDx = dx;
  g_lastDy = dy;
}

// ---- Outlines ----

void DrawObjectOutline(ObjectId object, int16_t dx, int16_t dy) {
  OutlineContext out(win::PS_SOLID);
  // A fresh context holder surrounds each outline call, so between two calls the window's context
  // is back in its former state.
  if (out.dc()) DrawOutlineIn(out.dc(), object, dx, dy, 0);
}

void DrawDragOutlines(const ObjectId* list, int16_t count, Point start, Point current) {
  OutlineContext out(win::PS_SOLID);
  if (!out.dc()) return;
  const auto dx = static_cast<int16_t>(current.h - start.h), dy = static_cast<int16_t>(current.v - start.v);
  for (int16_t i = 0; list && i < count; ++i)
    if (!(FlagsOf(list[i]) & (kFlagStays | kFlagNotOutlined))) DrawOutlineIn(out.dc(), list[i], dx, dy, 0);
}

void DrawTextBoxOutline(const Rect& rect, Point start, Point current) {
  // The dotted pen with the transparent background mode leaves the gaps between dots untouched, so
  // the box inverts only the dots and can be erased by repeating the call.
  OutlineContext out(win::PS_DOT);
  if (!out.dc()) return;
  const auto dx = static_cast<int16_t>(current.h - start.h), dy = static_cast<int16_t>(current.v - start.v);
  win::Rectangle(out.dc(), rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

namespace {
// Marks each axis on which the centre, moved by p - start, would leave the
// limit (borders included).
void MarkHeldAxes(Point centre, const Rect& limit, Point start, const Point& p, bool* h, bool* v) {
  // The flags are only set and never cleared, so one object leaving the limit holds that axis for
  // the whole list. With centre 900, start 500, point 650 and a right limit of 1000, x is 1050 and
  // the horizontal axis is held.
  const int32_t x = centre.h + (p.h - start.h), y = centre.v + (p.v - start.v);
  if (x < limit.left || x > limit.right) *h = true;
  if (y < limit.top || y > limit.bottom) *v = true;
}
// The held axes take the previous point's coordinate.
int16_t ApplyHold(Point previous, Point* p, bool h, bool v) {
  // Each axis is held separately, so a drag blocked at the right border can still slide up and
  // down along it.
  if (h) p->h = previous.h;
  if (v) p->v = previous.v;
  return (h || v) ? 1 : 0;
}
}  // namespace

int16_t ClampDragToPage(const ObjectId* list, int16_t count, const Rect& limit, Point previous,
                        Point start, Point* point) {
  // Only centres are tested, so an object may reach over the page border by up to half its size.
  // An empty or null list holds nothing.
  bool h = false, v = false;
  for (int16_t i = 0; list && i < count; ++i)
    if (store::IsValidObject(list[i]) && !(FlagsOf(list[i]) & kFlagStays))
      MarkHeldAxes(CentreUnits(list[i]), limit, start, *point, &h, &v);
  return ApplyHold(previous, point, h, v);
}

int16_t ClampTextBoxToPage(const Rect& rect, const Rect& limit, Point previous, Point start,
                           Point* point) {
  bool h = false, v = false;
  const Point centre{static_cast<int16_t>((rect.top + rect.bottom) / 2),
                     static_cast<int16_t>((rect.left + rect.right) / 2)};
  MarkHeldAxes(centre, limit, start, *point, &h, &v);
  return ApplyHold(previous, point, h, v);
}

int16_t DragObjectsOutline(const ObjectId* list, int16_t count, Point* start, Point* end) {
  Rect limit = DragLimit();
  if (store::GetHookTable().TrackDragOutline) {
    Rect points{static_cast<int16_t>(limit.top / 4), static_cast<int16_t>(limit.left / 4),
                static_cast<int16_t>(limit.bottom / 4), static_cast<int16_t>(limit.right / 4)};
    // The hook works in quarters of the page units, and dividing loses remainders: 1003 becomes
    // 250 and would return as 1000. The limit is therefore replaced only if the hook changed
    // something.
    const Rect before = points;
    store::CallTrackDragOutlineHook(&points, const_cast<ObjectId*>(list), count,
                                    static_cast<int16_t>(start->v / 4), static_cast<int16_t>(start->h / 4));
    if (points.top != before.top || points.left != before.left || points.bottom != before.bottom ||
        points.right != before.right)
      limit = Rect{static_cast<int16_t>(points.top * 4), static_cast<int16_t>(points.left * 4),
                   static_cast<int16_t>(points.bottom * 4), static_cast<int16_t>(points.right * 4)};
  }
  // A single object's own grid offset is added to the start, and the shifted start is returned
  // through the parameter. The caller must compute the displacement from that value, not from the
  // original cursor point. Several objects have no common offset, so their start is left alone.
  if (count == 1) *start = WithGridOffset(list[0], *start);
  ObjectsSubject subject(list, count);
  return TrackOutlineDrag(&subject, limit, *start, false, end);
}

int16_t DragTextBoxOutline(ObjectId object, const Rect& rect, Point* start, Point* end) {
  *start = WithGridOffset(object, *start);
  TextBoxSubject subject(rect);
  // Unlike an object drag, the box is drawn before the mouse moves.
  return TrackOutlineDrag(&subject, DragLimit(), *start, true, end);
}

// ---- Moving, duplicating, transferring ----

int16_t MoveObjectList(ObjectId page, int16_t count, const ObjectId* list, int16_t interactive) {
  ConnectorClasses k;
  const ObjectId nodes = store::GetNodeHeader(page), connectors = store::GetConnectorHeader(page);
  // Done before the drag, so a failure here ends the call while no object has been changed or
  // outlined.
  if (!Classified(&k, connectors, count, list, 0)) return 0;
  FixedCoord dx = 0, dy = 0;
  if (interactive) {
    // A group is outlined by its frame only.
    std::vector<ObjectId> framed;
    // Only groups not yet omitted are switched and remembered, so the restore below does not
    // reveal the content of a group that was omitted before.
    for (int16_t i = 0; i < count; ++i)
      if ((FlagsOf(list[i]) & store::ObjectFlag::GROUP) && !(FlagsOf(list[i]) & store::ObjectFlag::OMIT)) {
        store::SetObjectFlags(list[i], store::ObjectFlag::OMIT, 1);
        framed.push_back(list[i]);
      }
    // The result can be ignored because a cancelled drag leaves zero, which the next test handles
    // like a drag that went nowhere.
    FindDisplacement(list, count, 1, &dx, &dy);
    for (ObjectId g : framed) store::SetObjectFlags(g, store::ObjectFlag::OMIT, 0);
  } else {
    GetLastDisplacement(&dx, &dy);
  }
  // Nothing moved, so no undo step is opened; the objects are only repainted.
  if (dx == 0 && dy == 0) {
    InvalidateAll(list, count);
    return 1;
  }
  UndoStep step;
  if (!MoveObjectsBy(nodes, count, list, dx, dy, 0, 1)) {
    store::ShowErrorMessage(kMessageCannotMove);
    return 0;
  }
  for (int16_t i = 0; i < count; ++i) RelayoutObject(list[i], 0);
  std::vector<ObjectId> members;
  CollectGroupMembers(list, count, &members);
  if (!members.empty()) {
    // Connectors ending on members of moved groups move with them.
    std::vector<ObjectId> set(list, list + count);
    for (ObjectId m : members)
      if (!store::IdListContains(list, count, m)) set.push_back(m);
    // The first classification knew only the listed objects. A connector between a member of a
    // moved group and an object outside would be missing from it, so the lists are built again
    // with the members added.
    if (!Classified(&k, connectors, static_cast<int32_t>(set.size()), set.data(), 0)) return 0;
  }
  // Invalidated both before and after the change, so that the old course is erased and the new one
  // painted.
  InvalidateAll(k.inner, k.innerCount);
  InvalidateAll(k.boundary, k.boundaryCount);
  FollowWithConnectors(k, dx, dy);
  InvalidateAll(k.inner, k.innerCount);
  InvalidateAll(k.boundary, k.boundaryCount);
  for (int16_t i = 0; i < count; ++i) store::CallAfterObjectMovedHook(list[i]);
  return 1;
}

int16_t DuplicateObjectList(ObjectId page, int16_t count, const ObjectId* list, int16_t interactive) {
  ConnectorClasses k;
  const ObjectId nodes = store::GetNodeHeader(page), connectors = store::GetConnectorHeader(page);
  if (!Classified(&k, connectors, count, list, 0)) return 0;
  // The step is open before anything is copied, so Undo takes the copies.
  UndoStep step;
  // Invisible boundary connectors are dropped before the copying, so no copies of them are made.
  DropHiddenBoundary(&k);
  // Starts out with the originals; DuplicateObjectGroup puts the ids of the copies in their place,
  // as it does in the connector lists. From here on only copies are dragged and moved.
  std::vector<ObjectId> copies(list, list + count);
  if (!DuplicateObjectGroup(nodes, connectors, count, copies.data(), k.innerCount, k.inner,
                            &k.boundaryCount, k.boundary))
    return 0;
  FixedCoord dx = 0, dy = 0;
  // When the drag is cancelled the displacement is zero and the copies stay where the originals
  // are; the duplication itself is not taken back.
  FindDisplacement(copies.data(), count, interactive, &dx, &dy);
  if (!MoveObjectsBy(nodes, count, copies.data(), dx, dy, 0, 0)) {
    store::ShowErrorMessage(kMessageCannotMove);
    return 0;
  }
  for (ObjectId c : copies) RelayoutObject(c, 0);
  if (dx != 0 || dy != 0) FollowWithConnectors(k, dx, dy);
  InvalidateAll(k.inner, k.innerCount);
  InvalidateAll(k.boundary, k.boundaryCount);
  store::CallAfterDuplicateHook(copies.data(), count, k.inner, k.innerCount, k.boundary, k.boundaryCount);
  // The selection passes from the originals to the copies, so a following displace command moves
  // the new objects on.
  ClearSelection();
  for (ObjectId c : copies) AddToSelection(c);
  SyncCurrentWithSelection();
  return 1;
}

int16_t TransferObjectsToPage(ObjectId source, int16_t count, const ObjectId* list, ObjectId target,
                              FixedCoord dx, FixedCoord dy, int16_t copy) {
  ConnectorClasses k;
  const ObjectId sourceNodes = store::GetNodeHeader(source);
  const ObjectId sourceConnectors = store::GetConnectorHeader(source);
  // Opens no undo step of its own, unlike the two functions above, so a caller that wants one must
  // hold it around the call.
  if (!Classified(&k, sourceConnectors, count, list, 1)) return 0;
  std::vector<ObjectId> objects(list, list + count);
  if (copy) {
    if (!DuplicateObjectGroup(sourceNodes, sourceConnectors, count, objects.data(), k.innerCount,
                              k.inner, &k.boundaryCount, k.boundary))
      return 0;
    // A copied boundary connector would stay behind on the source page with
    // one end on a copy that leaves it: it is not kept.
    for (int16_t i = 0; i < k.boundaryCount; ++i) DeleteObjectTree(k.boundary[i]);
    k.boundaryCount = 0;
  }
  // Taken off the source page's recent objects while they still belong to that page.
  for (ObjectId o : objects) RemoveRecentObject(sourceNodes, o);
  for (int16_t i = 0; i < k.innerCount; ++i) RemoveRecentObject(sourceConnectors, k.inner[i]);
  if (!MoveObjectsBy(store::GetNodeHeader(target), count, objects.data(), dx, dy, 1, 1)) {
    store::ShowErrorMessage(kMessageCannotMoveNodes);
    return 0;
  }
  // This call only puts the connectors under the target page's header, with zero displacement;
  // their shift follows separately in MoveConnectorsBy.
  if (!MoveObjectsBy(store::GetConnectorHeader(target), k.innerCount, k.inner, 0, 0, 1, 0)) {
    store::ShowErrorMessage(kMessageCannotMoveArrows);
    return 0;
  }
  if (dx != 0 || dy != 0) MoveConnectorsBy(k.inner, k.innerCount, dx, dy);
  for (ObjectId o : objects) {
    UpdateObjectGeometryTree(o);
    InvalidateObject(o);
  }
  // The routes are straightened and clipped last, because the nodes at their ends must already
  // have their final geometry.
  for (int16_t i = 0; i < k.innerCount; ++i) {
    StraightenConnectorRoute(k.inner[i], 4, 0, nullptr);
    ClipConnectorEnds(k.inner[i]);
    InvalidateObject(k.inner[i]);
  }
  store::CallAfterPasteHook(objects.data(), count, k.inner, k.innerCount);
  return 1;
}

void InvalidateObjectExtent(ObjectId object) {
  if (!store::IsValidObject(object)) return;
  win::HWND window = shell::FindPageWindow(store::GetPageOfObject(object));
  if (window == 0) return;
  Rect r{};
  store::GetObjectExtent(object, &r);
  // A margin of 5 units on each side: an extent from 100 to 200 is invalidated from 95 to 205.
  r.top = static_cast<int16_t>(r.top - 5);
  r.left = static_cast<int16_t>(r.left - 5);
  r.bottom = static_cast<int16_t>(r.bottom + 5);
  r.right = static_cast<int16_t>(r.right + 5);
  shell::InvalidatePageRect(window, shell::GetPageWindowContext(window), &r);
}

int16_t CollectConnectedNodes(ObjectId node, std::vector<ObjectId>* out) {
  out->clear();
  if (!store::IsValidObject(node)) return 0;
  const ObjectId connectors = store::GetConnectorHeader(store::GetPageOfObject(node));
  std::unordered_set<ObjectId> seen{node};
  out->push_back(node);
  // Each pass over the page's connectors adds the ends reached from the set
  // so far; it ends when a pass adds nothing.
  for (bool grew = true; grew;) {
    grew = false;
    uint32_t steps = 0;
    for (ObjectId c = store::GetFirstChild(connectors); c && steps < store::GetObjectTableCapacity();
         c = store::GetNextSibling(c), ++steps) {
      if (!store::IsConnector(c) || (FlagsOf(c) & store::ObjectFlag::INVISIBLE)) continue;
      const ObjectId s = IdField(c, ObjectField::SourceEnd), d = IdField(c, ObjectField::DestinationEnd);
      // An end may be a part inside a node, so the node around it counts as well. The list,
      // however, receives the end itself.
      const bool hasS = seen.count(s) || seen.count(GetEnclosingNode(s));
      const bool hasD = seen.count(d) || seen.count(GetEnclosingNode(d));
      // Skips connectors with both ends reached or neither. If B-C comes before A-B in the list
      // and the search starts at A, pass one adds B, pass two adds C, and pass three adds nothing
      // and ends the search.
      if (hasS == hasD) continue;
      const ObjectId other = hasS ? d : s;
      if (!store::IsValidObject(other) || !seen.insert(other).second) continue;
      if (out->size() >= static_cast<size_t>(store::kScratchListCapacity)) {
        // The result is emptied when it would exceed the list capacity, so the caller does not get
        // a partial set.
        out->clear();
        return 0;
      }
      out->push_back(other);
      grew = true;
    }
  }
  return 1;
}

int16_t DragSelectionAction() {
  if (GetActiveTextBlock() != 0 || GetSelectionCount() == 0) return 1;
  std::vector<ObjectId> list;
  // When the filter leaves nothing, the function returns before EndTextEdit and so leaves a text
  // edit as it is.
  if (!FilterObjectList(&list, GetSelectionList(), GetSelectionCount(), kDragFilter)) return 1;
  EndTextEdit();
  MoveObjectList(GetCurrentPage(), static_cast<int16_t>(list.size()), list.data(), 1);
  return 1;
}

// ---- Moving objects to another page ----

ObjectId GetObjectContainer(ObjectId object, int16_t connectors) {
  if (!store::IsValidObject(object)) return 0;
  // Object 1 is answered before any test of its kind. A valid object matching none of the cases,
  // such as a region, gives 0.
  if (object == 1) return store::GetFirstChild(1);
  if (store::GetObjectKind(object) == store::ObjectKind::Diagram) return GetChildByPath(object, 1, 1, 8);
  if (store::IsPage(object)) return connectors ? store::GetConnectorHeader(object) : store::GetNodeHeader(object);
  if (store::IsNode(object) || store::IsConnector(object)) return store::GetFirstChild(object);
  return 0;
}

namespace {

// 1 when the page is the destination or lies above it: climbing from a
// page to its parent coarse node's page, stopping at a repeat or after as
// many steps as the table has objects (a damaged file may hold a cycle).
bool IsDestinationOrAncestor(ObjectId page, ObjectId destination) {
  std::unordered_set<ObjectId> seen;
  const uint32_t limit = store::GetObjectTableCapacity();
  for (ObjectId p = destination; p && seen.size() <= limit; ) {
    if (p == page) return true;
    if (!seen.insert(p).second) return false;
    // The climb ends when a page has no valid parent coarse node. If page 3 refines a node on page
    // 2, the chain from 3 is 3, 2 and so on, and an object linked to page 2 cannot be moved to
    // page 3.
    const ObjectId coarse = IdField(p, ObjectField::ParentCoarseNode);
    p = store::IsValidObject(coarse) ? store::GetPageOfObject(coarse) : 0;
  }
  return false;
}

}  // namespace

int16_t MoveNodesToPage(ObjectId source, int16_t count, const ObjectId* list, ObjectId destination,
                        int16_t skipChecks) {
  ConnectorClasses k;
  // An empty list must stop here, since list[0] is read below.
  if (count <= 0) return 0;
  // Every port node must be free of a rep; other nodes have none to check.
  if (!skipChecks && !AllObjectsMatchField(count, list, ObjectField::RepId, 0, 0)) {
    store::ShowErrorMessage(kMessagePortNode);
    return 0;
  }
  bool refinementMoved = false;
  for (int16_t i = 0; i < count; ++i) {
    ObjectId linked = 0;
    if (store::IsCoarseNode(list[i])) linked = IdField(list[i], ObjectField::RefineId);
    else if (store::IsAttachedNode(list[i])) linked = IdField(list[i], ObjectField::AttachId);
    if (store::IsCoarseNode(list[i]) && linked) refinementMoved = true;
    // This test runs even with skipChecks. Moving a node below the page it is linked to would make
    // that page its own ancestor. All refusals come before the first change, so a refused move
    // leaves the objects where they were.
    if (linked && IsDestinationOrAncestor(linked, destination)) {
      store::ShowErrorMessage(kMessageOwnRefinement);
      return 0;
    }
  }
  if (!Classified(&k, store::GetConnectorHeader(source), count, list, 0)) return 0;
  InvalidateAll(list, count);
  InvalidateAll(k.inner, k.innerCount);
  // The list heads also take the objects off the source page's recent
  // objects.
  if (!MoveIntoPageLists(list[0], destination, count, list, 0, nullptr)) {
    store::ShowErrorMessage(kMessageCannotMoveNodes);
    return 0;
  }
  // The count is tested first because k.inner[0] has no meaning when there are no inner
  // connectors.
  if (k.innerCount > 0 &&
      !MoveIntoPageLists(k.inner[0], destination, 0, nullptr, k.innerCount, k.inner)) {
    store::ShowErrorMessage(kMessageCannotMoveArrows);
    return 0;
  }
  for (int16_t i = 0; i < count; ++i) UpdateObjectGeometryTree(list[i]);
  for (int16_t i = 0; i < k.innerCount; ++i) UpdateObjectGeometryTree(k.inner[i]);
  // Connectors with one end left behind have nothing to join.
  std::vector<ObjectId> lost(k.boundary, k.boundary + k.boundaryCount);
  for (ObjectId c : lost) DeleteConnector(c, 1);
  if (refinementMoved) FreeCachedPicture(1);
  InvalidateAll(list, count);
  InvalidateAll(k.inner, k.innerCount);
  ReplaceSelection(list, count);
  // The hook receives a copy, so it cannot alter the caller's list.
  std::vector<ObjectId> moved(list, list + count);
  store::CallAfterMoveToPageHook(moved.data(), count, k.inner, k.innerCount);
  return 1;
}

// ---- Commands ----

int16_t DragCommand(uint16_t) {
  shell::SetCurrentTool(kToolDrag);
  return 1;
}

int16_t DisplaceCommand(uint16_t) {
  if (IsTextMode()) return 0;
  // The reversed value is stored, not just used once: 40 becomes -40, a later call without Shift
  // moves by -40 again, and another Shift turns it back.
  if (store::IsKeyOrButtonDown(win::VK_SHIFT) & 0x8000) SetLastDisplacement(-g_lastDx, -g_lastDy);
  std::vector<ObjectId> list;
  if (!FilterObjectList(&list, GetSelectionList(), GetSelectionCount(), kDragFilter)) return 0;
  EndTextEdit();
  UndoStep step;
  MoveObjectList(GetCurrentPage(), static_cast<int16_t>(list.size()), list.data(), 0);
  return 1;
}

int16_t MoveToPageCommand(uint16_t) {
  if (IsTextMode()) {
    const store::BlockHandle block = GetActiveTextBlock();
    if (block == 0) return 0;
    UndoStep step;
    // The snapshot has to be recorded before the text moves, so that it holds the former content.
    store::RecordUndoSnapshot(GetCurrentObject(), 1);
    MoveSelectedTextTo(block, GetCurrentObject());
    return 1;
  }
  EndTextEdit();
  const ObjectId page = GetCurrentPage();
  const ObjectId destination = shell::PickPage(1, kPromptReceivingPage);
  // Zero means that no page was picked; the current page as destination would move nothing.
  if (destination == 0 || destination == page) return 0;
  // A single selected object must be a node. In a larger selection the filter removes unsuitable
  // objects instead, and the command gives up only if none remain.
  if (GetSelectionCount() == 1 && !store::IsNode(GetSelectionList()[0])) return 0;
  std::vector<ObjectId> list;
  if (!FilterObjectList(&list, GetSelectionList(), GetSelectionCount(), kMoveToPageFilter)) return 0;
  win::HCURSOR previous = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  {
    // The inner scope closes the undo step before the wait cursor is replaced. The command returns
    // 1 even when the move was refused, since the message has then already been shown.
    UndoStep step;
    MoveNodesToPage(page, static_cast<int16_t>(list.size()), list.data(), destination, 0);
    ClearSelection();
  }
  win::SetCursor(previous);
  return 1;
}

}  // namespace engine

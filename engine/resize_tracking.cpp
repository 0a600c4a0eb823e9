/*
 * Drags a rectangle by one of its handles in a modal mouse loop, shows it as an inverted outline,
 * and turns the accepted result into a change of centre and size. The Track functions choose how
 * the outline is drawn and hand it to one shared loop. For every step that loop first settles the
 * modifier keys, then moves the rectangle, since the movement reads the flags the keys set. The
 * drag's state lives in a ResizeDrag. Two module-wide settings, the tracking mode and the modifier
 * switches, are read when a drag starts. Caller rectangles are written only when the button is
 * released, not on a cancel.
 */
#include "engine/resize_tracking.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/handle_dragging.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/modal_loop.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/polygons.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
using store::Rect;

namespace {

int16_t g_trackingMode = 0;
// Copied into each drag as it starts, so a change made during a drag applies from the next one.
int16_t g_trackerSwitches = 0;

// Serves both as the tracking mode value to compare with and as the pen style given to CreatePen.
constexpr int16_t kDottedPen = 3;
// Ratios are 16.16 fixed point, so 0x10000 is 1.0 and the upper limit is 512.
constexpr int32_t kUnitRatio = 0x10000;
constexpr int32_t kMaxRatio = 512 * 0x10000;

// Saturates at the 16-bit limits instead of wrapping, so 40000 becomes 32767 rather than a
// negative coordinate.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Handles run clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right, 4
// bottom-right, 5 bottom, 6 bottom-left, 7 left. A negative handle means sizing about the centre
// and belongs to none of these sides.
bool IsLeftHandle(int16_t h) { return h == 0 || h == 6 || h == 7; }
bool IsRightHandle(int16_t h) { return h == 2 || h == 3 || h == 4; }
bool IsTopHandle(int16_t h) { return h == 0 || h == 1 || h == 2; }
bool IsBottomHandle(int16_t h) { return h == 4 || h == 5 || h == 6; }

// height = width x ratio, to the nearest whole unit.
int32_t HeightForWidth(int32_t width, int32_t ratio) {
  // The product needs 64 bits. Halves round away from zero: width 3 at ratio 0x8000 gives 2, width
  // -3 gives -2, so a mirrored rectangle keeps the same size.
  const int64_t p = static_cast<int64_t>(width) * ratio;
  return static_cast<int32_t>((p >= 0 ? p + 0x8000 : p - 0x8000) / 0x10000);
}

}  // namespace

// Handles in the middle of the top and bottom edges, and negative ones, have no left-right
// counterpart and come back unchanged.
int16_t FlipHandleHorizontally(int16_t handle) {
  switch (handle) {
    case 0: return 2;
    case 2: return 0;
    case 3: return 7;
    case 7: return 3;
    case 4: return 6;
    case 6: return 4;
    default: return handle;
  }
}

int16_t FlipHandleVertically(int16_t handle) {
  switch (handle) {
    case 0: return 6;
    case 6: return 0;
    case 1: return 5;
    case 5: return 1;
    case 2: return 4;
    case 4: return 2;
    default: return handle;
  }
}

// Handle 4 and negative handles both fall to the default, because a drag about the centre follows
// the bottom-right corner.
win::POINT ResizeHandlePoint(const Rect& r, int16_t handle) {
  const auto midH = static_cast<int16_t>((r.left + r.right) / 2);
  const auto midV = static_cast<int16_t>((r.top + r.bottom) / 2);
  switch (handle) {
    case 0: return {r.left, r.top};
    case 1: return {midH, r.top};
    case 2: return {r.right, r.top};
    case 3: return {r.right, midV};
    case 5: return {midH, r.bottom};
    case 6: return {r.left, r.bottom};
    case 7: return {r.left, midV};
    default: return {r.right, r.bottom};
  }
}

// Height over width: 200 wide by 100 high gives 0x8000. A zero side counts as square, which avoids
// the division by zero; a negative or too large ratio becomes the upper limit.
int32_t AspectRatioOf(const Rect& r) {
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w == 0 || h == 0) return kUnitRatio;
  const int64_t ratio = (static_cast<int64_t>(h) << 16) / w;
  if (ratio < 0 || ratio > kMaxRatio) return kMaxRatio;
  return static_cast<int32_t>(ratio);
}

void StartResizeDrag(ResizeDrag* d, const Rect& rect, int16_t handle, int16_t aspectLocked,
                     bool ctrlDown, bool shiftDown, const DragSwitches& switches) {
  *d = ResizeDrag{};
  d->rect = rect;
  d->handle = handle;
  d->aspectLocked = aspectLocked ? 1 : 0;
  d->switches = switches;
  // Movement is measured from the handle itself, not from where the button went down, so the loop
  // first puts the cursor there.
  d->last = d->anchor = ResizeHandlePoint(rect, handle);
  d->constrain = ctrlDown ? 1 : 0;
  // With this switch, a Shift already down at the start does not mean "move" until it has been
  // released once.
  d->shiftPending = switches.shiftAfterRelease && shiftDown ? 1 : 0;
  d->keepAspect = d->aspectLocked;
  if (d->keepAspect) d->ratio = AspectRatioOf(rect);
}

// Must run before ApplyDragMovement for the same point. Returns 1 when the change of keys may
// leave the cursor off the handle, so that the caller puts both the cursor and the last point back
// on it.
int16_t UpdateDragModifiers(ResizeDrag* d, bool ctrl, bool shift, win::POINT p) {
  int16_t changed = 0;
  if (!d->switches.ctrlKeepsAnchor) {
    // Ctrl held from the start keeps the start as its anchor.
    if (ctrl && !d->ctrlNow && !d->constrain) {
      d->anchor = p;
      changed = 1;
    } else if (!ctrl && (d->ctrlNow || d->constrain)) {
      changed = 1;
    }
  }
  // Once Ctrl is released the start anchor is given up; the next press sets a new one unless
  // ctrlKeepsAnchor is on.
  if (!ctrl) d->constrain = 0;
  d->ctrlNow = ctrl ? 1 : 0;
  if (d->shiftPending) {
    if (!shift) d->shiftPending = 0;
  } else {
    if (d->move && !shift) d->anchor = p;
    d->move = shift ? 1 : 0;
  }
  const int16_t keep = d->aspectLocked || ctrl ? 1 : 0;
  // The ratio is taken at the moment Ctrl goes down, so the proportions kept are those of the
  // rectangle as dragged so far, not those at the start.
  if (keep && !d->keepAspect) d->ratio = AspectRatioOf(d->rect);
  // While Ctrl held the ratio, the corner could be away from the cursor vertically. This reports
  // the release even when ctrlKeepsAnchor skips the block above.
  if (!keep && d->keepAspect && d->handle < 0) changed = 1;
  d->keepAspect = keep;
  return changed;
}

// Moves the whole rectangle, sizes it about its centre or drags one handle. Returns 1 when the
// point had to be altered; the point actually used goes to constrained and becomes the base of the
// next step.
int16_t ApplyDragMovement(ResizeDrag* d, win::POINT p, win::POINT* constrained) {
  Rect& r = d->rect;
  int16_t isConstrained = 0;
  if (d->move) {
    if (d->ctrlNow || d->constrain) {
      p = ConstrainToAxis(d->anchor, p);
      isConstrained = 1;
    }
    const int32_t dh = p.x - d->last.x, dv = p.y - d->last.y;
    r = Rect{Clamp16(r.top + dv), Clamp16(r.left + dh), Clamp16(r.bottom + dv), Clamp16(r.right + dh)};
  } else if (d->handle < 0) {
    // About the centre: the bottom-right corner follows the point.
    const int32_t sumH = r.left + r.right, sumV = r.top + r.bottom;
    // Keeping the sum of the sides fixed keeps the centre fixed: with sides 10 and 30 and the
    // point at 35, the left side becomes 40 - 35 = 5.
    int32_t right = p.x, left = sumH - p.x;
    int32_t bottom = p.y, top = sumV - p.y;
    if (d->ctrlNow) {
      const int32_t h = HeightForWidth(right - left, d->ratio);
      top = (sumV - h) / 2;
      bottom = top + h;
    }
    // A point dragged past the centre does not flip the rectangle here. It stops two units wide,
    // 19 to 21 for a sum of 40, and the cursor is sent back to the corner.
    if (right <= left) {
      left = sumH / 2 - 1;
      right = sumH / 2 + 1;
      isConstrained = 1;
    }
    if (bottom <= top) {
      top = sumV / 2 - 1;
      bottom = sumV / 2 + 1;
      isConstrained = 1;
    }
    r = Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
    if (isConstrained) p = {r.right, r.bottom};
  } else {
    const int32_t dh = p.x - d->last.x, dv = p.y - d->last.y;
    int32_t top = r.top, left = r.left, bottom = r.bottom, right = r.right;
    switch (d->handle) {
      // A side handle changes one dimension only, which would break a kept ratio, so the side
      // handles leave the rectangle alone while the ratio is kept.
      case 1: if (!d->keepAspect) top += dv; break;
      case 3: if (!d->keepAspect) right += dh; break;
      case 5: if (!d->keepAspect) bottom += dv; break;
      case 7: if (!d->keepAspect) left += dh; break;
      default:
        if (IsLeftHandle(d->handle)) left += dh;
        else right += dh;
        if (d->keepAspect) {
          // The width leads and vertical movement is ignored. Past the opposite side the width
          // turns negative and so does the height, so both swaps below apply and handle 4 ends as
          // handle 0.
          const int32_t h = HeightForWidth(right - left, d->ratio);
          if (IsTopHandle(d->handle)) top = bottom - h;
          else bottom = top + h;
        } else if (IsTopHandle(d->handle)) {
          top += dv;
        } else {
          bottom += dv;
        }
        break;
    }
    // Dragging across the opposite side exchanges the sides and the handle together: sides 10 and
    // 30 with handle 3 moved by -25 become 5 and 10 with handle 7, and the drag goes on from
    // there.
    if (right < left) {
      std::swap(left, right);
      d->handle = FlipHandleHorizontally(d->handle);
    }
    if (bottom < top) {
      std::swap(top, bottom);
      d->handle = FlipHandleVertically(d->handle);
    }
    // An empty rectangle is opened by one unit on the side being dragged, so the opposite side
    // stays where it is.
    if (right == left) {
      if (IsLeftHandle(d->handle)) --left;
      else ++right;
    }
    if (bottom == top) {
      if (IsTopHandle(d->handle)) --top;
      else ++bottom;
    }
    r = Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
  }
  d->last = p;
  if (constrained) *constrained = p;
  return isConstrained;
}

// Adds the difference between the new and old rectangles to the geometry instead of recomputing
// it, so fractions lost in whole-unit rectangles survive. The handle must be the one the drag
// ended with, after any flips.
int16_t ApplyRectChange(store::ObjectGeometry* g, const Rect& n, const Rect& o, int16_t handle) {
  if (n.top == o.top && n.left == o.left && n.bottom == o.bottom && n.right == o.right) return 0;
  auto fixed = [](int32_t units) { return store::IntToFixedCoord(Clamp16(units)); };
  // One axis: the low and high sides of the new and old rectangles.
  auto axis = [&](int32_t nLow, int32_t nHigh, int32_t oLow, int32_t oHigh, bool lowHandle, bool highHandle,
                  store::FixedCoord* centre, store::FixedCoord* extent) {
    // Example: 10 to 30 dragged by its right side to 5 gives 5 to 10 with the left handle. The
    // extent changes by -15 and the centre by -20 + 7.5 = -12.5, from 20 to 7.5.
    const store::FixedCoord delta = fixed((nHigh - nLow) - (oHigh - oLow));
    store::FixedCoord move = 0;
    if (delta == 0) move = fixed(nLow - oLow);
    else if (handle < 0) move = fixed((nLow + nHigh) - (oLow + oHigh)) / 2;
    else if (lowHandle) move = fixed(nHigh - oHigh) - delta / 2;
    else if (highHandle) move = fixed(nLow - oLow) + delta / 2;
    *centre += move;
    *extent += delta;
  };
  axis(n.left, n.right, o.left, o.right, IsLeftHandle(handle), IsRightHandle(handle), &g->centerX, &g->width);
  axis(n.top, n.bottom, o.top, o.bottom, IsTopHandle(handle), IsBottomHandle(handle), &g->centerY, &g->height);
  return 1;
}

// Returns the former mode so that a caller can restore it.
int16_t SetTrackingMode(int16_t mode) {
  const int16_t previous = g_trackingMode;
  g_trackingMode = mode;
  return previous;
}

void SetTrackerModifierSwitches(int16_t on) { g_trackerSwitches = on ? 1 : 0; }

namespace {

using OutlineFn = std::function<void(win::HDC, const Rect&)>;

void ConfineCursor(win::HWND window) {
  Rect extent{};
  shell::GetPageWindowExtent(window, &extent);
  shell::ClipCursorToPageRect(&extent);
}

// The two point types order their fields differently: x then y in one, vertical then horizontal in
// the other.
void PutCursorOn(win::POINT p) { shell::SetCursorPagePoint(store::Point{p.y, p.x}); }

win::POINT SnapPoint(win::POINT p, int16_t snap) {
  if (!snap) return p;
  int16_t pair[2] = {p.x, p.y};
  store::SnapToGrid(pair, p.x, p.y);
  return {pair[0], pair[1]};
}

bool KeyHeld(int vk) { return (win::GetKeyState(vk) & 0x8000) != 0; }

// The loop every sizing drag shares. Messages are read one by one and none
// is dispatched but paints, which go to their windows with the outline
// taken off first, so no update area is lost and the loop never spins on
// a paint it will not handle.
int16_t RunResizeLoop(ResizeDrag* d, int16_t snap, int16_t penStyle, const OutlineFn& outline) {
  // Returns 1 only for a released left button; cancelling, closing or having no page window gives
  // 0. The drag state keeps its last values either way, so the caller decides whether to use them.
  win::HWND window = shell::GetActivePageWindow();
  if (window == 0 || shell::GetActivePageContext() == 0) return 0;
  PutCursorOn(d->last);
  ConfineCursor(window);
  // Capture brings the button release here even when it happens outside the window.
  win::SetCapture(window);
  shell::ResetAutoScroll(window);
  win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));

  bool shown = false;
  Rect drawnRect = d->rect;
  // R2_NOT inverts the pixels, so drawing the same outline a second time removes it. That holds
  // only if nothing beneath has changed in between. The old objects go back into the context
  // before the pen is deleted, as a selected pen must not be.
  auto draw = [&](const Rect& r) {
    win::HDC dc = shell::GetActivePageContext();
    if (dc == 0) return;
    const win::HPEN pen = win::CreatePen(penStyle, 0, 0);
    const win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
    const win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
    const int oldRop = win::SetROP2(dc, win::R2_NOT);
    const int oldBk = win::SetBkMode(dc, penStyle == win::PS_SOLID ? win::OPAQUE : win::TRANSPARENT);
    outline(dc, r);
    win::SetBkMode(dc, oldBk);
    win::SetROP2(dc, oldRop);
    win::SelectObject(dc, oldBrush);
    win::SelectObject(dc, oldPen);
    win::DeleteObject(pen);
  };
  auto show = [&] {
    drawnRect = d->rect;
    draw(drawnRect);
    shown = true;
  };
  // Uses the rectangle last drawn, since the drag's own may have moved on by now.
  auto hide = [&] {
    if (shown) draw(drawnRect);
    shown = false;
  };
  // Expects the outline to be hidden already and leaves it shown.
  auto step = [&](win::POINT p, bool ctrl, bool shift) {
    const int16_t changed = UpdateDragModifiers(d, ctrl, shift, p);
    win::POINT at{};
    const int16_t constrained = ApplyDragMovement(d, p, &at);
    if (changed) {
      at = ResizeHandlePoint(d->rect, d->handle);
      d->last = at;
    }
    if (changed || constrained) PutCursorOn(at);
    show();
  };

  // Track starts the drag with both keys up, so their real state is taken here.
  const bool ctrlAtStart = KeyHeld(win::VK_CONTROL), shiftAtStart = KeyHeld(win::VK_SHIFT);
  d->constrain = ctrlAtStart ? 1 : 0;
  if (d->switches.shiftAfterRelease && shiftAtStart) d->shiftPending = 1;
  show();
  int16_t result = 0;
  win::MSG msg{};
  for (bool done = false; !done;) {
    if (!shell::TakeModalMessage(&msg)) {
      // The program is closing: it still must once the drag is over.
      break;
    }
    switch (msg.message) {
      case win::WM_KEYDOWN:
        if (msg.wParam == win::VK_ESCAPE) done = true;
        break;
      case win::WM_RBUTTONDOWN:
        done = true;
        break;
      // The release itself adds no movement; the rectangle of the last step counts.
      case win::WM_LBUTTONUP:
        result = 1;
        done = true;
        break;
      case win::WM_TIMER:
        // Other ticks are dropped: the frame's would draw selection marks
        // across the outline.
        if (msg.hwnd == window && msg.wParam == shell::kAutoScrollTimerId) {
          // The outline must be off before the window scrolls, or its inverted pixels would scroll
          // along. The fresh strip is painted at once, and the cursor's page point is read anew
          // because it changes even with the mouse at rest.
          hide();
          shell::AutoScrollStep(window, shell::kAutoScrollTimerId, 16);
          win::UpdateWindow(window);
          ConfineCursor(window);
          store::Point at{};
          shell::GetCursorPagePoint(&at, 0, 0);
          step(SnapPoint({at.h, at.v}, snap), KeyHeld(win::VK_CONTROL), KeyHeld(win::VK_SHIFT));
        }
        break;
      case win::WM_MOUSEMOVE: {
        if (msg.hwnd != window) break;
        // The coordinates are signed: with the capture held, a point left of or above the client
        // area is negative, as 0xFFFB is -5.
        const win::POINT client{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(msg.lParam))),
                                static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(msg.lParam)))};
        shell::TrackAutoScroll(window, client);
        win::POINT p = client;
        if (win::HDC dc = shell::GetActivePageContext()) win::DPtoLP(dc, &p, 1);
        p = SnapPoint(p, snap);
        // Drops moves within one grid cell and those caused by placing the cursor. A key pressed
        // with the mouse at rest therefore takes effect at the next real move or scroll tick.
        if (p.x == d->last.x && p.y == d->last.y) break;
        hide();
        step(p, (msg.wParam & win::MK_CONTROL) != 0, (msg.wParam & win::MK_SHIFT) != 0);
        break;
      }
      case win::WM_PAINT: {
        const bool was = shown;
        hide();
        win::DispatchMessage(&msg);
        if (was) show();
        break;
      }
      default:
        break;  // read, not dispatched
    }
  }
  // Every way out of the loop passes here, so the outline, timer, capture and cursor limits are
  // undone after a cancel too.
  hide();
  shell::StopAutoScrollTimer(window);
  win::ReleaseCapture();
  win::ClipCursor(nullptr);
  shell::ApplyToolCursor(GetActiveTool(), 1);
  return result;
}

DragSwitches CurrentSwitches() {
  DragSwitches s;
  s.shiftAfterRelease = g_trackerSwitches;
  s.ctrlKeepsAnchor = g_trackerSwitches;
  return s;
}

// Writes the rectangle and the handle, possibly flipped, only when the drag is accepted.
int16_t Track(Rect* rect, int16_t* handle, int16_t aspectLocked, int16_t snap, int16_t pen,
              const OutlineFn& outline) {
  ResizeDrag d;
  StartResizeDrag(&d, *rect, *handle, aspectLocked, false, false, CurrentSwitches());
  if (!RunResizeLoop(&d, snap, pen, outline)) return 0;
  *rect = d.rect;
  *handle = d.handle;
  return 1;
}

}  // namespace

int16_t TrackShapeResize(ObjectId object, const store::VisualAttributes& visuals,
                         const store::NodeData* shapeData, Rect* rect, int16_t* handle,
                         int16_t aspectLocked, int16_t snap) {
  uint16_t shape = visuals.shape;
  if (shape == store::ShapeCode::Picture) shape = store::ShapeCode::Box;
  int32_t a = 0, b = 0;
  // The two values are corner sizes or wedge angles, taken from the object if there is one, else
  // from the shape data; with neither they stay 0.
  if (shape == store::ShapeCode::RoundedBox || shape == store::ShapeCode::Wedge) {
    const bool wedge = shape == store::ShapeCode::Wedge;
    if (object) {
      a = store::GetObjectField(object, wedge ? ObjectField::WedgeStart : ObjectField::CornerWidth);
      b = store::GetObjectField(object, wedge ? ObjectField::WedgeEnd : ObjectField::CornerHeight);
    } else if (shapeData) {
      a = shapeData->shapeSlotA;
      b = shapeData->shapeSlotB;
    }
  }
  // Polygons and polylines are drawn by a copy of their outline mapped to
  // the rectangle: the object's own outline keeps its bounds whatever
  // becomes of the drag.
  const store::BlockHandle original =
      object && (shape == store::ShapeCode::Polygon || shape == store::ShapeCode::Polyline)
          ? static_cast<store::BlockHandle>(store::GetObjectField(object, ObjectField::OutlinePoints))
          : 0;
  const Rect originalBounds = original ? store::GetPolygonBounds(original) : Rect{};
  store::BlockHandle mapped = 0;
  Rect mappedFor{};
  auto outline = [&](win::HDC dc, const Rect& r) {
    switch (shape) {
      case store::ShapeCode::Box: win::Rectangle(dc, r.left, r.top, r.right, r.bottom); break;
      case store::ShapeCode::Ellipse: win::Ellipse(dc, r.left, r.top, r.right, r.bottom); break;
      case store::ShapeCode::RoundedBox:
        win::RoundRect(dc, r.left, r.top, r.right, r.bottom, store::FixedCoordToInt(a) + 5,
                       store::FixedCoordToInt(b) + 5);
        break;
      case store::ShapeCode::Wedge:
        DrawWedge(object, dc, &r, static_cast<int16_t>(a & 0xFFFF), static_cast<int16_t>(b & 0xFFFF));
        break;
      case store::ShapeCode::Polygon:
      case store::ShapeCode::Polyline:
        if (original == 0) {
          win::Rectangle(dc, r.left, r.top, r.right, r.bottom);
          break;
        }
        // Erasing asks for the same rectangle as drawing did, so the copy is reused and gives the
        // same pixels. A new rectangle starts from the original outline again, so rounding does
        // not build up over a long drag.
        if (mapped == 0 || !store::RectsAreEqual(&mappedFor, &r)) {
          if (mapped) store::DeletePolygon(mapped);
          mapped = store::CopyPolygon(original);
          mappedFor = r;
          if (mapped) store::MapPolygon(mapped, &originalBounds, &r);
        }
        if (mapped) {
          if (shape == store::ShapeCode::Polygon) DrawPolygonRecord(dc, mapped);
          else DrawPolylineRecord(dc, mapped);
        }
        break;
      default:
        break;
    }
  };
  const int16_t pen = g_trackingMode == kDottedPen ? kDottedPen : static_cast<int16_t>(win::PS_SOLID);
  const int16_t accepted = Track(rect, handle, aspectLocked, snap, pen, outline);
  // The copy must outlive the loop, whose last act with the outline is to erase it.
  if (mapped) store::DeletePolygon(mapped);
  return accepted;
}

int16_t TrackFrameResize(Rect* rect, int16_t* handle, int16_t snap) {
  return Track(rect, handle, 0, snap, kDottedPen, [](win::HDC dc, const Rect& r) {
    win::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  });
}

int16_t TrackRubberRect(Rect* rect, int16_t, int16_t snap) {
  // The handle may flip while dragging, but only the rectangle is handed back.
  int16_t handle = kHandleBottomRight;
  // A rectangle given the wrong way round starts normalised.
  Rect r = *rect;
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  const int16_t pen = g_trackingMode == kDottedPen ? kDottedPen : static_cast<int16_t>(win::PS_SOLID);
  if (!Track(&r, &handle, 0, snap, pen, [](win::HDC dc, const Rect& q) {
        win::Rectangle(dc, q.left, q.top, q.right, q.bottom);
      }))
    return 0;
  *rect = r;
  return 1;
}

// Changes only the geometry in visuals, leaving the caller to carry it to the object. An accepted
// drag returns 1 even if the rectangle ended where it began.
int16_t ResizeGeometry(ObjectId page, ObjectId object, store::VisualAttributes* visuals, int16_t handle,
                       int16_t aspectLocked, int16_t snap, const store::NodeData* shapeData) {
  if (visuals == nullptr || visuals->shape < 1 || visuals->shape > 7) return 0;
  Rect before{};
  store::GeometryToRect(&visuals->geometry, &before);
  Rect rect = before;
  const int16_t accepted = TrackShapeResize(object, *visuals, shapeData, &rect, &handle, aspectLocked, snap);
  // The area the shape had, with room for its pen.
  win::HWND window = shell::FindObjectPageWindow(page ? page : store::GetPageOfObject(object));
  if (window == 0) window = shell::GetActivePageWindow();
  if (window) {
    // Half the pen lies outside the shape: a thickness of 6 units gives a margin of 5. The old
    // area is invalidated after a cancelled drag as well.
    const int16_t pad = static_cast<int16_t>(store::FixedCoordToInt(visuals->thickness) / 2 + 2);
    Rect area{Clamp16(before.top - pad), Clamp16(before.left - pad), Clamp16(before.bottom + pad),
              Clamp16(before.right + pad)};
    shell::InvalidatePageWindow(window, &area);
  }
  // The handle now holds the side the drag ended on, which the centre calculation depends on.
  if (accepted) ApplyRectChange(&visuals->geometry, rect, before, handle);
  return accepted;
}

}  // namespace engine

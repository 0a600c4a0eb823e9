/*
 * Turns a mouse drag into a list of objects: the rectangle is tracked in the current page's
 * window, then the page's objects are walked with a callback that fills the caller's list. Both
 * halves ask the engine for the current page themselves, and the engine's tracking settings are
 * changed just for the drag.
 */
#include "store/selection_rect.h"

#include "engine/picking.h"
#include "engine/resize_tracking.h"
#include "engine/selection_domain.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "store/id_lists.h"
#include "store/object_tree.h"

namespace store {

namespace {

constexpr int16_t kTrackSelectionMode = 3;
constexpr int16_t kStartSize = 3;

// The cursor's position in page units of the window.
Point CursorPagePoint(win::HWND window) {
  win::POINT p{};
  win::GetCursorPos(&p);
  win::ScreenToClient(window, &p);
  // If no device context can be had, the point stays in client coordinates.
  if (win::HDC dc = win::GetDC(window)) {
    win::DPtoLP(dc, &p, 1);
    win::ReleaseDC(window, dc);
  }
  return Point{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
}

}  // namespace

int16_t TrackSelectionRect(Rect* out) {
  win::HWND window = shell::FindObjectPageWindow(engine::GetCurrentMarkPage());
  if (!window) return 0;
  Point p = CursorPagePoint(window);
  Rect r{p.v, p.h, static_cast<int16_t>(p.v + kStartSize), static_cast<int16_t>(p.h + kStartSize)};
  // The previous mode is kept so that it can be put back after the drag, whether finished or
  // cancelled.
  int16_t savedMode = engine::SetTrackingMode(kTrackSelectionMode);
  engine::SetTrackerModifierSwitches(1);
  int16_t result = engine::TrackRubberRect(&r, 0, 0);
  engine::SetTrackingMode(savedMode);
  engine::SetTrackerModifierSwitches(0);
  // A cancelled drag leaves the caller's rectangle untouched.
  if (result) *out = r;
  return result ? 1 : 0;
}

void CollectObjectsInRect(const Rect* rect, ObjectId* list, int16_t* count) {
  *count = 0;
  ObjectId page = engine::GetCurrentMarkPage();
  if (page == 0) return;
  engine::RectCollectState state{*rect, list, count, ScratchListCapacity(), 0, 1};
  ForEachPageObject(page, static_cast<uint16_t>(engine::GetSelectionDomainBits()),
                    engine::CollectInRectCallback, &state);
}

int16_t CollectObjectsInDraggedRect(ObjectId* list, int16_t* count) {
  *count = 0;
  Rect r{};
  if (!TrackSelectionRect(&r)) return 0;
  CollectObjectsInRect(&r, list, count);
  return 1;
}

}  // namespace store

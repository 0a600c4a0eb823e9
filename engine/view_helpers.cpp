/*
 * Turns a rectangle or object into a scroll of its page's window, finds the page point in the
 * middle of the active view, and gathers connectors joined end to end. The two object routines
 * filter by kind, look up the page and the object's rectangle, and pass both to
 * ScrollRectIntoView, which compares the rectangle with the visible area in page units. Nothing is
 * remembered between calls: results go to the window or into the caller's variables.
 */
#include "engine/view_helpers.h"

#include <algorithm>

#include "engine/connector_classes.h"
#include "engine/object_paths.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "store/id_lists.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/page_visibility.h"

namespace engine {

namespace {

bool ScrollsIntoView(store::ObjectId object) {
  if (object == 0 || !store::IsValidObject(object)) return false;
  const int32_t kind = store::GetObjectKind(object);
  return kind == store::ObjectKind::Node || kind == store::ObjectKind::Connector ||
         kind == store::ObjectKind::Region;
}

// The least scroll along one axis that brings [low, high] inside the
// visible [viewLow, viewHigh]: the far edge first.
int32_t AxisShift(int32_t low, int32_t high, int32_t viewLow, int32_t viewHigh) {
  // With a view of 0 to 100, a span of 90 to 120 gives 120 - 100 + 2 = 22, so the view ends at
  // 122. With a view of 50 to 150, a span starting at 40 gives 40 - 50 - 2 = -12.
  if (high > viewHigh) return high - viewHigh + kScrollIntoViewMargin;
  if (low < viewLow) return low - viewLow - kScrollIntoViewMargin;
  return 0;
}

// Saturates, since a plain narrowing could wrap a very long scroll into one the opposite way.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

}  // namespace

int16_t ScrollRectIntoView(const store::Rect* rect, int16_t centre, store::ObjectId page) {
  win::HWND window = page ? shell::FindPageWindow(page) : 0;
  if (window == 0 || rect == nullptr) return 0;
  // What of the window shows inside the frame's client area, in page units.
  win::RECT visible;
  store::GetVisiblePageRect(window, &visible);
  store::Rect view;
  shell::ClientRectToPage(shell::TakePageWindowContext(window), &visible, &view);
  int32_t dx = 0, dy = 0;  // how far the view moves
  if (centre) {
    dx = (rect->left + rect->right) / 2 - (view.left + view.right) / 2;
    dy = (rect->top + rect->bottom) / 2 - (view.top + view.bottom) / 2;
  } else {
    dx = AxisShift(rect->left, rect->right, view.left, view.right);
    dy = AxisShift(rect->top, rect->bottom, view.top, view.bottom);
  }
  // The page window scrolls its content: the opposite way to the view.
  if (dx != 0 || dy != 0) shell::ScrollPageView(window, Clamp16(-dx), Clamp16(-dy), 1);
  // Also reached when the rectangle already showed and nothing scrolled.
  return 1;
}

void ScrollToObject(store::ObjectId object) {
  if (!ScrollsIntoView(object)) return;
  const store::ObjectId page = store::GetPageOfObject(object);
  if (page == 0 ||
      (static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags)) & shell::kPageFlagTemplate))
    return;
  store::Rect r{};
  store::GetShapeRect(object, &r);
  ScrollRectIntoView(&r, 0, page);
}

void CentreObjectInView(store::ObjectId object) {
  if (!ScrollsIntoView(object)) return;
  // Only the page comes from the enclosing node; the rectangle centred below is the object's own.
  const store::ObjectId page = store::GetPageOfObject(GetEnclosingNode(object));
  if (page == 0) return;
  store::Rect r{};
  store::GetShapeRect(object, &r);
  ScrollRectIntoView(&r, 1, page);
}

void ViewCentrePoint(store::Point* out) {
  *out = store::Point{0, 0};
  win::HWND window = shell::GetActivePageWindow();
  if (window == 0) return;
  win::RECT client;
  win::GetClientRect(window, &client);
  win::POINT p{static_cast<int16_t>((client.left + client.right) / 2),
               static_cast<int16_t>((client.top + client.bottom) / 2)};
  // The page rectangle is in page units, so the device point must be converted before the two are
  // compared.
  win::DPtoLP(shell::TakePageWindowContext(window), &p, 1);
  const store::ObjectId page = shell::GetPageWindowPage(window);
  store::Rect pageRect{};
  if (page) store::GetObjectGeometryRect(page, &pageRect);
  const bool inside = p.x >= pageRect.left && p.x <= pageRect.right && p.y >= pageRect.top &&
                      p.y <= pageRect.bottom;
  // Without a page there is nothing to compare with, and the converted point is given as it is.
  // store::Point takes the vertical value first, unlike win::POINT.
  if (page && !inside) {
    *out = store::Point{static_cast<int16_t>((pageRect.top + pageRect.bottom) / 2),
                        static_cast<int16_t>((pageRect.left + pageRect.right) / 2)};
    return;
  }
  *out = store::Point{p.y, p.x};
}

int16_t CollectConnectorNetwork(store::ObjectId connector, int16_t* count, store::ObjectId* list) {
  *count = 0;
  if (!store::IsValidObject(connector) || !store::IsConnector(connector)) return 0;
  const store::ObjectId page = store::GetPageOfObject(connector);
  const store::ObjectId header = page ? store::GetConnectorHeader(page) : 0;
  list[(*count)++] = connector;
  ConnectorClasses classes;
  // Each round adds what ends on the set so far; the set only grows, so
  // the rounds end once one adds nothing.
  for (int16_t added = 1; added > 0;) {
    added = 0;
    // Classifies against the whole set so far: starting from A, one round may add B, the next C,
    // which ends on B, and a last round adds nothing.
    if (!classes.Classify(header, *count, list, 0)) return 0;
    auto take = [&](const store::ObjectId* found, int16_t n) {
      for (int16_t i = 0; i < n; ++i) {
        // Skipping known connectors keeps each one once and lets loops in the network come to an
        // end. It precedes the capacity test, so a full list still succeeds when nothing new turns
        // up.
        if (std::find(list, list + *count, found[i]) != list + *count) continue;
        if (*count >= store::kScratchListCapacity) return false;
        list[(*count)++] = found[i];
        ++added;
      }
      return true;
    };
    if (!take(classes.inner, classes.innerCount) || !take(classes.boundary, classes.boundaryCount))
      return 0;
  }
  return 1;
}

}  // namespace engine

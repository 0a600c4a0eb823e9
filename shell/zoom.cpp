// Zooming pages: applying a percent to one page, to all or to the pages to
// come, the fitting computations, the Enlarge and Reduce steps and the zoom
// commands.
#include "shell/zoom.h"

#include <algorithm>

#include "shell/command_router.h"
#include "engine/tools.h"
#include "engine/rendering.h"
#include "engine/view_helpers.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

// The command numbers StepZoomCommand and NextZoomStep work with; 206 is not a command here but
// the tool that ZoomToAreaCommand selects.
constexpr int16_t kCommandEnlarge = 198;
constexpr int16_t kCommandReduce = 199;
constexpr int16_t kToolZoomToArea = 206;

// ApplyZoom skips pages with the template flag when it runs over all pages. A template page that
// is the current one is still zoomed through the `current` branch, which makes no such test.
bool IsPalettePage(store::ObjectId page) {
  return (store::GetObjectField(page, store::ObjectField::Flags) & kPageFlagTemplate) != 0;
}

// Used on divisors, so that an empty rectangle or a device answering 0 dots per inch cannot cause
// a division by zero.
int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

// The zoom at which a width by height of page units fills a client area of
// the given pixels: the lower of both directions, within 10 .. 400.
int16_t ZoomForArea(win::HDC dc, const win::RECT& client, int32_t width, int32_t height) {
  const int32_t dpiX = AtLeastOne(win::GetDeviceCaps(dc, win::LOGPIXELSX));
  const int32_t dpiY = AtLeastOne(win::GetDeviceCaps(dc, win::LOGPIXELSY));
  // Pixels / dpi is inches, and 288 times that is the page units shown at 100 percent. With 640
  // pixels at 96 dpi that is 1920 units, so a width of 3840 gives 1920 * 100 / 3840 = 50 percent.
  // The divisions truncate, which keeps the result on the smaller side.
  const int32_t zx = (288 * static_cast<int32_t>(client.right - client.left)) / dpiX * 100 / AtLeastOne(width);
  const int32_t zy = (288 * static_cast<int32_t>(client.bottom - client.top)) / dpiY * 100 / AtLeastOne(height);
  // An area too large for 10 percent still gets 10 and then does not fit whole. Clamping before
  // the cast also keeps a huge value, as from a width of 1, within 16 bits.
  return static_cast<int16_t>(std::clamp<int32_t>(std::min(zx, zy), kMinZoom, kMaxZoom));
}

// Hides the text in edit while its page's view changes (and shows it again).
void HideTextForZoom() {
  // Does nothing unless text is in edit. The selection goes first and the text scroll bar second;
  // ShowTextAfterZoom brings them back in the reverse order, and callers use the two as a pair
  // around the zoom.
  if (!engine::IsTextInEdit()) return;
  engine::ShowEditedTextSelection(0);
  UpdateTextScrollBar(engine::GetCurrentObject(), 0);
}
void ShowTextAfterZoom() {
  if (!engine::IsTextInEdit()) return;
  UpdateTextScrollBar(engine::GetCurrentObject(), 1);
  engine::ShowEditedTextSelection(1);
}

void ScrollToCurrentObjectWhenAutomatic() {
  if (GetUserSettings().AutomaticScrolling && engine::GetCurrentObject())
    engine::ScrollToObject(engine::GetCurrentObject());
}

// Stores the zoom, then adjusts the page's window if it has one. `around` is the part of the page
// to keep in view; null means whatever is visible now.
void SetZoomOfPage(store::ObjectId page, int16_t percent, const store::Rect* around) {
  const uint16_t z = static_cast<uint16_t>(percent);
  // Both halves of the field get the same percent: 100 is stored as 0x00640064. This comes before
  // the window test, so a page without a window keeps its new zoom too.
  store::SetObjectField(page, store::ObjectField::Zoom, static_cast<int32_t>(z | (static_cast<uint32_t>(z) << 16)));
  win::HWND window = FindPageWindow(page);
  if (!window) return;
  win::HDC dc = TakePageWindowContext(window);
  store::Rect rect;
  if (around) {
    rect = *around;
  } else {
    win::RECT visible;
    // The visible part must be converted to page units while the context still has the old extent;
    // after SetWindowExt the same pixels would stand for a different area.
    store::GetVisiblePageRect(window, &visible);
    ClientRectToPage(dc, &visible, &rect);
  }
  const int16_t extent = ZoomWindowExtent(z);
  win::SetWindowExt(dc, extent, extent);
  // Scroll bars are brought up to date under the new extent first, and their answer decides
  // whether the rectangle needs scrolling into view.
  if (UpdatePageScrollBars(window)) engine::ScrollRectIntoView(&rect, 1, page);
  win::InvalidateRect(window, nullptr, 1);
}

// With a fit flag set, `percent` is not used: the page computes its own zoom, so pages of
// different sizes end up with different percents. If both flags are set, fitObjects wins, as it
// alone is passed on.
void ApplyZoomToPage(store::ObjectId page, int16_t percent, int16_t fitPage, int16_t fitObjects) {
  if (!fitPage && !fitObjects) {
    ApplyPageZoom(page, percent);
    return;
  }
  store::Rect rect;
  const int16_t zoom = ComputeFitZoom(page, &rect, fitObjects);
  // 0 means no fit could be computed (no window, an iconic one, or too few objects), and the page
  // keeps its zoom.
  if (zoom == 0) return;
  if (zoom == kZoomAlreadyFits) {
    // The size fits at the present zoom, but the objects may still be scrolled out of view, so
    // only the position changes.
    if (!store::IsRectVisibleInPageWindow(&rect, page)) engine::ScrollRectIntoView(&rect, 1, page);
    return;
  }
  ApplyPageZoomAround(page, zoom, &rect);
}

}  // namespace

uint16_t GetPageZoom(store::ObjectId page) {
  return static_cast<uint16_t>(store::GetObjectField(page, store::ObjectField::Zoom) & 0xFFFF);
}

// 0 stands for no current page; the Page Zoom dialog then starts at 100.
int16_t GetCurrentPageZoom() {
  store::ObjectId page = engine::GetCurrentPage();
  return page ? static_cast<int16_t>(GetPageZoom(page)) : 0;
}

void ApplyPageZoom(store::ObjectId page, int16_t percent) { SetZoomOfPage(page, percent, nullptr); }

void ApplyPageZoomAround(store::ObjectId page, int16_t percent, const store::Rect* rect) {
  SetZoomOfPage(page, percent, rect);
}

// The highest percent at which the whole extent of the page window still fits the full client
// area. It is limited only to the 16-bit range, not to 10 .. 400: a result of 7 must stay 7, so
// that ComputeFitZoom sees it lies below a fit zoom of 10.
int16_t MaxZoomWithoutScrollBars(win::HWND window) {
  win::RECT full;
  GetFullClientRect(window, &full);
  store::Rect page;
  GetPageWindowExtent(window, &page);
  win::HDC dc = TakePageWindowContext(window);
  const int32_t dpiX = AtLeastOne(win::GetDeviceCaps(dc, win::LOGPIXELSX));
  const int32_t dpiY = AtLeastOne(win::GetDeviceCaps(dc, win::LOGPIXELSY));
  const int32_t zx = 288 * static_cast<int32_t>(full.right - full.left) / dpiX * 100 / AtLeastOne(page.right - page.left);
  const int32_t zy = 288 * static_cast<int32_t>(full.bottom - full.top) / dpiY * 100 / AtLeastOne(page.bottom - page.top);
  return static_cast<int16_t>(std::clamp<int32_t>(std::min(zx, zy), -32768, 32767));
}

// Answers a percent, 0 when there is nothing to compute, or kZoomAlreadyFits, which is no percent
// and must be tested for before use. `out` receives the rectangle to be fitted.
int16_t ComputeFitZoom(store::ObjectId page, store::Rect* out, int16_t objects) {
  if (objects) {
    // This return comes before `out` is written, so callers may use the rectangle only after a
    // nonzero answer.
    if (store::CountPageObjects(page) <= 5) return 0;
    *out = store::Rect{0, 0, 0, 0};
    store::AccumulateObjectBounds(page, out, 0);
  } else {
    store::ObjectGeometry g;
    store::ReadShapeGeometry(page, &g);
    // The page rectangle is centred on the origin. Subtracting the half rather than halving twice
    // keeps odd sizes whole: a width of 7 runs from -3 to 4.
    const int16_t w = store::FixedCoordToInt(g.width), h = store::FixedCoordToInt(g.height);
    *out = store::Rect{static_cast<int16_t>(-h / 2), static_cast<int16_t>(-w / 2),
                       static_cast<int16_t>(h - h / 2), static_cast<int16_t>(w - w / 2)};
  }
  const int32_t width = AtLeastOne(out->right - out->left);
  const int32_t height = AtLeastOne(out->bottom - out->top);
  win::HWND window = FindPageWindow(page);
  if (!window || win::IsIconic(window)) return 0;
  win::HDC dc = TakePageWindowContext(window);
  // With the ZoomFitObjects setting off, a zoom that already shows the objects is kept. Only sizes
  // are compared; ApplyZoomToPage sees to the position.
  if (objects && !GetUserSettings().ZoomFitObjects) {
    win::RECT c;
    win::GetClientRect(window, &c);
    store::Rect client;
    ClientRectToPage(dc, &c, &client);
    if (client.right - client.left >= width && client.bottom - client.top >= height) return kZoomAlreadyFits;
  }
  win::RECT full;
  GetFullClientRect(window, &full);
  int16_t zoom = ZoomForArea(dc, full, width, height);
  // Above this limit the page needs scroll bars, which take room from the client area, so the fit
  // is computed again for the reduced area. If the full area gives 120 and the limit is 90, the
  // 120 is dropped.
  if (MaxZoomWithoutScrollBars(window) < zoom) {
    win::RECT reduced;
    GetReducedClientRect(window, &reduced);
    zoom = ZoomForArea(dc, reduced, width, height);
  }
  return zoom;
}

int16_t ComputeFitPageZoom() {
  store::Rect r;
  store::ObjectId page = engine::GetCurrentPage();
  return page ? ComputeFitZoom(page, &r, 0) : 0;
}

int16_t ComputeFitObjectsZoom() {
  store::Rect r;
  store::ObjectId page = engine::GetCurrentPage();
  if (!page) return 0;
  const int16_t zoom = ComputeFitZoom(page, &r, 1);
  // The marker value is turned into the page's present percent, so that the dialog can display it.
  return zoom == kZoomAlreadyFits ? static_cast<int16_t>(GetPageZoom(page)) : zoom;
}

void ApplyZoom(int16_t percent, int16_t current, int16_t all, int16_t future, int16_t fitPage,
               int16_t fitObjects) {
  // The cursor stays changed while the pages are worked through, and the previous one is put back
  // at the end.
  const int16_t previousCursor = SetToolCursor(4);
  // `all` takes precedence over `current`; with both set the current page is handled once, as part
  // of the list.
  if (all) {
    int32_t n = 0;
    store::ObjectId* pages = nullptr;
    store::ListAllPages(&n, &pages);
    for (int32_t i = 0; i < n; ++i)
      if (!IsPalettePage(pages[i])) ApplyZoomToPage(pages[i], percent, fitPage, fitObjects);
    store::FreeIdList(pages);
  } else if (current) {
    if (store::ObjectId page = engine::GetCurrentPage()) ApplyZoomToPage(page, percent, fitPage, fitObjects);
  }
  // The new-page scale takes `percent` as passed, even when a fit flag gave the existing pages
  // other values.
  if (future) {
    DocumentSettings& settings = GetDocumentSettings();
    settings.PageScale = static_cast<int32_t>(static_cast<uint16_t>(percent));
  }
  SetToolCursor(previousCursor);
}

// The steps are 10, 25, 50, 100, 200 and 400. A value in between goes to the neighbour in the
// direction asked: 130 becomes 200 on Enlarge and 100 on Reduce. Every command other than Enlarge
// reduces.
int16_t NextZoomStep(int16_t command, int16_t z) {
  if (command == kCommandEnlarge) {
    if (z >= kMaxZoom) return z;
    if (z < 25) return 25;
    if (z < 50) return 50;
    if (z < 100) return 100;
    if (z < 200) return 200;
    return 400;
  }
  if (z <= kMinZoom) return z;
  if (z <= 25) return 10;
  if (z <= 50) return 25;
  if (z <= 100) return 50;
  if (z <= 200) return 100;
  return 200;
}

void StepZoomCommand(int16_t command) {
  store::ObjectId page = engine::GetCurrentPage();
  if (!page) return;
  const int16_t z = static_cast<int16_t>(GetPageZoom(page));
  const int16_t next = NextZoomStep(command, z);
  // At the end of the steps nothing is hidden, scrolled or redrawn.
  if (next == z) return;
  HideTextForZoom();
  store::ObjectId selection[200];
  const int16_t selected = engine::CopySelectionList(selection, 200);
  // A selection is kept in view by its bounds, taken from at most 200 objects; without one the
  // visible area is kept, and then the current object is scrolled to if the setting asks for it.
  if (selected > 0) {
    store::Rect bounds;
    store::GetObjectListBounds(selection, selected, &bounds);
    ApplyPageZoomAround(page, next, &bounds);
  } else {
    ApplyPageZoom(page, next);
    ScrollToCurrentObjectWhenAutomatic();
  }
  ShowTextAfterZoom();
}

void ApplyZoomCommand(int16_t command) {
  if (!engine::GetCurrentPage()) return;
  // 201, 203 and 205 act on all pages; 202 and 203 fit the page, 204 and 205 the objects. Any
  // other command sets the current page to plain 100 percent.
  const int16_t all = command == 201 || command == 203 || command == 205;
  ApplyZoom(100, 1, all, 0, command == 202 || command == 203, command == 204 || command == 205);
  ScrollToCurrentObjectWhenAutomatic();
}

// Only selects the tool; the zoom itself is done by ZoomToAreaAction from the rectangle it tracks.
void ZoomToAreaCommand(int16_t) { shell::SetCurrentTool(kToolZoomToArea); }

void ZoomToAreaAction() {
  store::Rect rect;
  // When tracking yields no rectangle the zoom is skipped, but the mode is ended in both cases.
  if (engine::TrackSelectionRect(&rect)) ZoomToRect(engine::GetCurrentPage(), &rect);
  engine::CancelCurrentMode();
}

void ZoomToRect(store::ObjectId page, const store::Rect* rect) {
  const int32_t width = AtLeastOne(rect->right - rect->left);
  const int32_t height = AtLeastOne(rect->bottom - rect->top);
  win::HWND window = FindPageWindow(page);
  if (!window || win::IsIconic(window)) return;
  win::RECT client;
  win::GetClientRect(window, &client);
  const int16_t zoom = ZoomForArea(TakePageWindowContext(window), client, width, height);
  // The text in edit is hidden and shown only when its page, the current one, is being zoomed.
  const bool text = page == engine::GetCurrentPage();
  if (text) HideTextForZoom();
  ApplyPageZoomAround(page, zoom, rect);
  if (text) ShowTextAfterZoom();
}

}  // namespace shell

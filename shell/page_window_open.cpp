// Opening, finding and closing page windows: the placement of a new window
// around palette windows, the eviction of the bottom window when
// MaxPageWindows are open, the page's stored window state, and the lists of
// open pages and of pages to reopen after loading.
#include <algorithm>
#include <vector>

#include "engine/date_time_text.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/drawing_context.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_setup.h"
#include "shell/printer_context.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

// Ties pages to MDI child windows through two links: the window's extra bytes hold the page id,
// and the page's Window field holds the child id while it is open. OpenPageWindow reads the stored
// placement, makes room, creates the window and records the link. When a window is destroyed,
// ReleasePageWindow writes the scroll origin and placement back to the page and cuts both links.
// Searches walk the MDI client's children, and creation and destruction use sent messages, so that
// work is done when the call returns.
constexpr int16_t kPlacementKeep = 666;
// Four sides of this value stand for a maximised window and four zeros for an icon.
// GetPageWindowPlacement writes these marks and OpenPageWindow reads them.
constexpr int16_t kMaximisedMark = 32767;
constexpr uint16_t kStringUnnamed = 32;

bool IsPalettePage(store::ObjectId page) {
  return page && (store::GetObjectField(page, store::ObjectField::Flags) & kPageFlagTemplate);
}

bool IsPaletteWindow(win::HWND window) { return IsPalettePage(GetPageWindowPage(window)); }

win::RECT MdiClientArea() {
  // Without an MDI client the area is empty, so nothing intersects it.
  win::RECT r{0, 0, 0, 0};
  if (win::HWND client = GetPageWindowMdiClient()) win::GetClientRect(client, &r);
  return r;
}

// A window's rectangle in the MDI client's client coordinates.
win::RECT RectInMdiClient(win::HWND window) {
  win::RECT r;
  win::GetWindowRect(window, &r);
  win::POINT a{r.left, r.top}, b{r.right, r.bottom};
  win::HWND client = GetPageWindowMdiClient();
  // GetWindowRect gives screen coordinates, so both corners are moved into the client's system.
  win::ScreenToClient(client, &a);
  win::ScreenToClient(client, &b);
  return win::RECT{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x),
                   static_cast<int16_t>(b.y)};
}

bool Contains(const win::RECT& outer, const win::RECT& inner) {
  // Shared edges count as inside, so a palette flush with the client's border or the middle line
  // still fits its half.
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Removes from the region the strip of the MDI client that a palette window
// docked along one side covers.
void ExcludePaletteWindowArea(win::HWND window, win::HRGN region, const win::RECT& client) {
  if (!IsPaletteWindow(window) || !win::IsWindowVisible(window)) return;
  win::RECT r = RectInMdiClient(window);
  // Only the part inside the client counts, and a palette wholly outside it takes nothing away.
  if (!win::IntersectRect(&r, &r, &client)) return;
  // A palette that reaches the middle third in both directions is treated as floating. In a 900 by
  // 600 client that is x 300 to 600 and y 200 to 400.
  const int16_t w3 = static_cast<int16_t>((client.right - client.left) / 3);
  const int16_t h3 = static_cast<int16_t>((client.bottom - client.top) / 3);
  win::RECT middle{static_cast<int16_t>(client.left + w3), static_cast<int16_t>(client.top + h3),
                   static_cast<int16_t>(client.right - w3), static_cast<int16_t>(client.bottom - h3)};
  win::RECT meet;
  if (win::IntersectRect(&meet, &r, &middle)) return;
  const int16_t midX = static_cast<int16_t>((client.left + client.right) / 2);
  const int16_t midY = static_cast<int16_t>((client.top + client.bottom) / 2);
  // Left, right, bottom, top: the first half that holds the whole palette decides its side, so one
  // in the top left corner counts as left.
  const win::RECT halves[4] = {{client.left, client.top, midX, client.bottom},
                               {midX, client.top, client.right, client.bottom},
                               {client.left, midY, client.right, client.bottom},
                               {client.left, client.top, client.right, midY}};
  int side = 0;
  for (int i = 0; i < 4 && !side; ++i)
    if (Contains(halves[i], r)) side = i + 1;
  // A palette that crosses both middle lines belongs to no side and cuts nothing.
  if (!side) return;
  // With this setting only the palette's client area is spared, so its frame may be covered by the
  // new window.
  if (GetUserSettings().OverlayPalette) {
    win::RECT c;
    win::GetClientRect(window, &c);
    win::POINT a{c.left, c.top}, b{c.right, c.bottom};
    win::MapWindowPoints(window, GetPageWindowMdiClient(), &a, 1);
    win::MapWindowPoints(window, GetPageWindowMdiClient(), &b, 1);
    r = win::RECT{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<int16_t>(b.x),
                  static_cast<int16_t>(b.y)};
  }
  // The strip runs the client's full length and from its border to the palette's inner edge. A
  // palette at x 0 to 120 and y 0 to 500 in a 900 by 600 client removes x 0 to 120 over the whole
  // height.
  win::RECT strip = client;
  switch (side) {
    case 1: strip.right = r.right; break;
    case 2: strip.left = r.left; break;
    case 3: strip.top = r.top; break;
    default: strip.bottom = r.bottom; break;
  }
  win::HRGN cut = win::CreateRectRgnIndirect(&strip);
  win::CombineRgn(region, region, cut, win::RGN_DIFF);
  // CombineRgn has already put the result into region, so the temporary one can be deleted.
  win::DeleteObject(cut);
}

struct PaletteExclusion {
  win::HRGN region;
  win::RECT client;
};

int16_t ExcludeEachPalette(win::HWND window, void* data) {
  auto* e = static_cast<PaletteExclusion*>(data);
  ExcludePaletteWindowArea(window, e->region, e->client);
  return 1;
}

// The page windows from the bottom of the window order to the top.
std::vector<win::HWND> PageWindowsBottomUp() {
  // Handles are collected before callers act on them, so destroying windows does not disturb a
  // walk in progress.
  std::vector<win::HWND> out;
  win::HWND client = GetPageWindowMdiClient();
  if (!client) return out;
  win::HWND top = win::GetWindow(client, win::GW_CHILD);
  if (!top) return out;
  // Starts at the last sibling, the bottom of the window order, and goes upward through the
  // previous ones.
  for (win::HWND w = win::GetWindow(top, win::GW_HWNDLAST); w; w = win::GetWindow(w, win::GW_HWNDPREV))
    if (IsPageWindow(w)) out.push_back(w);
  return out;
}

}  // namespace

// ---- Finding ----

bool IsPageWindow(win::HWND window) {
  // Recognises a page window by its class name, since the MDI client can have children of other
  // classes.
  if (!window || !win::IsWindow(window)) return false;
  char name[32] = {};
  win::GetClassName(window, name, sizeof name);
  return std::string_view(name) == kPageClassName;
}

store::ObjectId GetPageWindowPage(win::HWND window) {
  // The class is checked before the extra bytes are read, as their layout holds only for page
  // windows. 0 therefore means either another kind of window or a detached page window.
  if (!IsPageWindow(window)) return 0;
  return static_cast<store::ObjectId>(win::GetWindowLong(window, kPageDataObjectId));
}

int16_t EnumPageWindows(PageWindowCallback callback, void* data) {
  win::HWND client = GetPageWindowMdiClient();
  // Returns 1 when the walk ran to its end, which includes having no client, and 0 when a callback
  // stopped it.
  if (!client) return 1;
  // The next window is taken before the callback, which may destroy the one
  // it gets.
  for (win::HWND w = win::GetWindow(client, win::GW_CHILD); w;) {
    win::HWND next = win::GetWindow(w, win::GW_HWNDNEXT);
    if (IsPageWindow(w) && !callback(w, data)) return 0;
    w = next;
  }
  return 1;
}

void SetPageWindowsStyleBit(uint32_t bit, int16_t on) {
  struct Change {
    uint32_t bit;
    int16_t on;
  } change{bit, on};
  // The lambda captures nothing so that it converts to the plain callback type, and its values
  // travel through the data pointer.
  EnumPageWindows(
      [](win::HWND w, void* data) -> int16_t {
        const auto& c = *static_cast<const Change*>(data);
        const store::ObjectId page = GetPageWindowPage(w);
        // Palette pages never show the grid or the sheets' boundaries.
        const bool palette =
            page && (store::GetObjectField(page, store::ObjectField::Flags) & kPageFlagTemplate);
        win::DWORD style = static_cast<win::DWORD>(win::GetWindowLong(w, win::GWL_STYLE));
        // For a palette page the bit is cleared even when it is being switched on.
        style = (c.on && !palette) ? (style | c.bit) : (style & ~c.bit);
        win::SetWindowLong(w, win::GWL_STYLE, static_cast<win::LONG>(style));
        win::InvalidateRect(w, nullptr, win::TRUE);
        return 1;
      },
      &change);
}

void RefreshPageGrids() { SetPageWindowsStyleBit(kPageStyleGrid, GetUserSettings().ShowGrid); }

win::HWND FindPageWindow(store::ObjectId page) {
  // Detached windows report page 0, so a search for 0 would match one of them.
  if (!page) return 0;
  struct Search {
    store::ObjectId page;
    win::HWND found;
  } s{page, 0};
  EnumPageWindows(
      [](win::HWND w, void* d) -> int16_t {
        auto* s = static_cast<Search*>(d);
        if (GetPageWindowPage(w) != s->page) return 1;
        s->found = w;
        // Returning 0 ends the enumeration at the first match.
        return 0;
      },
      &s);
  return s.found;
}

win::HWND FindObjectPageWindow(store::ObjectId object) {
  // Climbs from the object to the page that contains it. The climb ends without a window at id 0
  // or 1.
  for (store::ObjectId id = object; id != 0 && id != 1; id = store::GetParent(id)) {
    if (store::GetObjectKind(id) == store::ObjectKind::Page) return FindPageWindow(id);
  }
  return 0;
}

int16_t CountPageWindows() {
  int16_t n = 0;
  EnumPageWindows(
      [](win::HWND, void* d) -> int16_t {
        ++*static_cast<int16_t*>(d);
        return 1;
      },
      &n);
  return n;
}

void ListOpenPages(store::ObjectId** list, int32_t* count) {
  // Lists the pages from the bottom window to the top one. A detached window contributes a 0.
  std::vector<win::HWND> windows = PageWindowsBottomUp();
  *count = 0;
  *list = store::AllocIdList(static_cast<int32_t>(windows.size()) + 1);
  // The count is already 0 here, so a failed allocation leaves an empty list.
  if (!*list) return;
  for (win::HWND w : windows) (*list)[(*count)++] = GetPageWindowPage(w);
}

void FreeOpenPageList(store::ObjectId** list, int32_t* count) {
  // Pointer and count are reset as well, so the caller is not left with a freed list.
  store::FreeIdList(*list);
  *list = nullptr;
  *count = 0;
}

void ListPagesToReopen(store::ObjectId** list, int32_t* count) {
  // The file marks each page whose window was open with -k: k = 1 for the
  // top window. Marks are outside input, so a k beyond the number of marked
  // pages or one given twice must neither write outside the list nor leave a
  // hole in it: the valid marks are ordered by k (highest first, the bottom
  // window opened first) and a repeated k keeps only its first page.
  const int16_t maxWindows = std::max<int16_t>(GetUserSettings().MaxPageWindows, 1);
  struct Mark {
    int32_t k;
    store::ObjectId page;
  };
  std::vector<Mark> marks;
  // Indexed by k itself, from 1 to maxWindows, hence the extra element.
  std::vector<bool> taken(static_cast<size_t>(maxWindows) + 1, false);
  int32_t n = 0;
  store::ObjectId* pages = nullptr;
  store::ListAllPages(&n, &pages);
  for (int32_t i = 0; i < n; ++i) {
    store::ObjectId page = pages[i];
    // The field has three meanings: positive is the id of an open window, 0 is no window, and
    // negative is a mark to reopen.
    int32_t window = static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window));
    if (window == 0) continue;
    const int32_t k = -window;
    // With a limit of 4, fields of -2, -1, -2 and -9 keep the first two pages. The third repeats k
    // 2 and the fourth exceeds the limit, so both are reset to 0. The list then holds the first
    // page (k 2) before the second (k 1).
    if (k >= 1 && k <= maxWindows && !taken[k] &&
        static_cast<int32_t>(marks.size()) < maxWindows) {
      taken[k] = true;
      marks.push_back({k, page});
    } else {
      // A rejected value is cleared so that it is not taken later for an open window or a mark.
      store::SetObjectField(page, store::ObjectField::Window, 0);
    }
  }
  store::FreeIdList(pages);
  // Highest k first: windows opened in this order end with the one marked 1, the top window.
  std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.k > b.k; });
  *count = static_cast<int32_t>(marks.size());
  *list = store::AllocIdList(*count + 1);
  if (!*list) {
    *count = 0;
    return;
  }
  for (int32_t i = 0; i < *count; ++i) (*list)[i] = marks[static_cast<size_t>(i)].page;
}

// ---- Window state ----

void GetPageWindowPlacement(store::Rect* rect, win::HWND window) {
  // The two special states are tested first, because an icon's or maximised window's current
  // rectangle is not its normal placement.
  if (win::IsIconic(window)) {
    *rect = store::Rect{0, 0, 0, 0};
  } else if (win::IsZoomed(window)) {
    *rect = store::Rect{kMaximisedMark, kMaximisedMark, kMaximisedMark, kMaximisedMark};
  } else {
    win::RECT r = RectInMdiClient(window);
    store::RectFromWindowsRect(rect, &r);
  }
}

int16_t SavePageWindowState(store::ObjectId page, int16_t mode, win::RECT* out) {
  if (!store::IsPage(page)) return 0;
  // Modes 0 and 1 store the window's state in the page, and 0 also detaches the window. Mode 2
  // only reads the stored rectangle into out.
  if (mode == 0 || mode == 1) {
    // A negative value is a mark to reopen, not a window, so there is no state to save.
    if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) <= 0) return 0;
    win::HWND window = FindPageWindow(page);
    if (!window) return 0;
    // Rebinds the page's texts to the printer's information context with no window, so they do not
    // depend on a window that may be about to go.
    BindTextBlocks(page, 0, GetPrinterIC(), 0);
    // The scroll position is the window origin of the window's own context, returned with x in the
    // low word and y in the high word. The stored field has them the other way round, v low and h
    // high.
    win::DWORD origin = win::GetWindowOrg(TakePageWindowContext(window));
    store::Point p{static_cast<int16_t>(win::HIWORD(origin)), static_cast<int16_t>(win::LOWORD(origin))};
    store::SetObjectField(page, store::ObjectField::ScrollOrigin,
                          static_cast<int32_t>(static_cast<uint16_t>(p.v) |
                                               (static_cast<uint32_t>(static_cast<uint16_t>(p.h)) << 16)));
    store::Rect placement;
    GetPageWindowPlacement(&placement, window);
    store::SetPageWindowRect(page, &placement);
    // Cuts both links together. From then on the window reports page 0, so a second
    // ReleasePageWindow does nothing.
    if (mode == 0) {
      store::SetObjectField(page, store::ObjectField::Window, 0);
      win::SetWindowLong(window, kPageDataObjectId, 0);
    }
    return 1;
  }
  if (mode == 2 && out) {
    store::Rect r;
    store::GetPageWindowRect(page, &r);
    store::RectToWindowsRect(out, &r);
  }
  return 1;
}

void ReleasePageWindow(win::HWND window) {
  // The id is read before saving, because mode 0 sets it to 0 in the window.
  store::ObjectId page = GetPageWindowPage(window);
  if (!page) return;
  SavePageWindowState(page, 0, nullptr);
  engine::ClearMasterCopies(page);
}

// ---- Placement ----

void PlaceNewPageWindow(int16_t* x, int16_t* y, int16_t* width, int16_t* height, int16_t mode) {
  const win::RECT client = MdiClientArea();
  // A given rectangle is kept as it is if any part of it shows in the client area. One that lies
  // wholly outside gets the default placement below.
  if (mode != 0) {
    win::RECT given{*x, *y, static_cast<int16_t>(*x + *width), static_cast<int16_t>(*y + *height)};
    win::RECT meet;
    if (win::IntersectRect(&meet, &given, &client)) return;
  }
  win::RECT r = client;
  if (win::HWND mdi = GetPageWindowMdiClient()) {
    // The low word of the answer is the active child's handle, the high word tells whether it is
    // maximised.
    win::HWND active = static_cast<win::HWND>(
        win::LOWORD(static_cast<win::DWORD>(win::SendMessage(mdi, win::WM_MDIGETACTIVE, 0, 0))));
    if (active && !win::IsIconic(active) && !win::IsZoomed(active) && IsPageWindow(active) &&
        GetPageWindowPage(active) && !IsPaletteWindow(active)) {
      win::RECT a = RectInMdiClient(active);
      // Staggers new windows: with a client 600 high, an active window at top 50 and a menu height
      // of 20, the new top is 60. Once the active window starts at 200 or lower, the next one
      // begins at the top again.
      if (a.top >= 0 && a.top < client.bottom / 3)
        r.top = static_cast<int16_t>(a.top + win::GetSystemMetrics(win::SM_CYMENU) / 2);
    }
  }
  if (!GetUserSettings().PagesOverlayPalettes && mode != kPlacementKeep) {
    // Each palette docked to a side takes its strip out of the region.
    PaletteExclusion e{win::CreateRectRgnIndirect(&r), client};
    EnumPageWindows(ExcludeEachPalette, &e);
    // The bounding box of what remains becomes the new window: with a 120 wide palette strip on
    // the left of a 900 wide client, it runs from x 120 to 900.
    win::GetRgnBox(e.region, &r);
    win::DeleteObject(e.region);
  }
  *x = r.left;
  *y = r.top;
  *width = static_cast<int16_t>(r.right - r.left);
  *height = static_cast<int16_t>(r.bottom - r.top);
}

// ---- Opening and closing ----

store::ObjectId CloseBottomPageWindow() {
  std::vector<win::HWND> windows = PageWindowsBottomUp();
  win::HWND taken = 0;
  // The lowest window that is not a palette goes first. Only when palettes alone are open is the
  // bottom one of them taken.
  for (win::HWND w : windows)
    if (!IsPaletteWindow(w)) {
      taken = w;
      break;
    }
  if (!taken && !windows.empty()) taken = windows.front();
  if (!taken) return 0;
  // Read before the window is destroyed, since the id goes with it.
  store::ObjectId page = GetPageWindowPage(taken);
  store::CallBeforeClosePageWindowHook(page);
  // Destroying the window runs ReleasePageWindow through WM_DESTROY, so the page's state is stored
  // by the time this returns.
  win::SendMessage(GetPageWindowMdiClient(), win::WM_MDIDESTROY, taken, 0);
  return page;
}

store::ObjectId OpenPageWindow(const store::ObjectGeometry* geometry, const void* pageData,
                               store::ObjectId page, int16_t flags) {
  // Page 0 asks for a new page. The steps below skip reading a stored placement for it, as it has
  // none yet.
  const bool newPage = page == 0;
  if (newPage) {
    store::ObjectGeometry defaultGeometry;
    GetDefaultPageGeometry(&defaultGeometry);
    store::PageData data{};
    if (pageData) data = *static_cast<const store::PageData*>(pageData);
    // The document's page scale replaces any zoom the caller passed in pageData.
    data.zoom = GetDocumentSettings().PageScale;
    page = engine::CreatePage(1, &defaultGeometry, &data);
    if (!page) return 0;
    (void)geometry;  // a new page always takes the printer's default geometry
    store::SetObjectField(page, store::ObjectField::Flags, GetDefaultPageFlags());
    SetPageNameFromString(page, kStringUnnamed);
    // One time stamp serves both fields, so a new page counts as unmodified since its creation.
    const auto now = static_cast<int32_t>(engine::CurrentTimeStamp(nullptr));
    store::SetObjectField(page, store::ObjectField::PageCreated, now);
    store::SetObjectField(page, store::ObjectField::PageModified, now);
    store::SetObjectField(page, store::ObjectField::MasterPage,
                          static_cast<int32_t>(GetDefaultMasterPage()));
  }
  char name[256] = {};
  int16_t number = 0;

  // With this flag the page is prepared but gets no window. It receives the default placement,
  // scroll origin 0 and the lowest free number, and keeps its name.
  if (flags & 1) {
    int16_t x = 0, y = 0, w = 0, h = 0;
    PlaceNewPageWindow(&x, &y, &w, &h, 0);
    // A store Rect lists top, left, bottom, right, so y comes before x.
    store::Rect placement{y, x, static_cast<int16_t>(y + h), static_cast<int16_t>(x + w)};
    store::SetPageWindowRect(page, &placement);
    store::SetObjectField(page, store::ObjectField::ScrollOrigin, 0);
    GetPageNameAndNumber(page, name, &number);
    SetPageNameAndNumber(page, name, LowestFreePageNumber());
    return page;
  }

  const int16_t open = CountPageWindows();
  bool iconic = false, usePlacement = false;
  int16_t x = 0, y = 0, w = 0, h = 0;
  if (!newPage) {
    win::RECT stored;
    SavePageWindowState(page, 2, &stored);
    // All zeros is the stored form of an icon. The size then stays 0 here, and the default
    // placement supplies the rectangle to use.
    if (stored.left == 0 && stored.top == 0 && stored.right == 0 && stored.bottom == 0) {
      iconic = true;
    } else if (stored.left == kMaximisedMark && stored.top == kMaximisedMark &&
               stored.right == kMaximisedMark && stored.bottom == kMaximisedMark) {
      // the default placement
    } else {
      usePlacement = true;
      x = stored.left;
      y = stored.top;
      w = static_cast<int16_t>(stored.right - stored.left);
      h = static_cast<int16_t>(stored.bottom - stored.top);
    }
  }
  // Room is made before the placement is worked out, because that depends on the windows still
  // open. The lower bound of 1 lets one window open even if the setting is 0 or less.
  if (open >= std::max<int16_t>(GetUserSettings().MaxPageWindows, 1)) CloseBottomPageWindow();
  const bool palette = IsPalettePage(page);
  // A palette with a stored rectangle must not be pushed aside by other palettes, hence the keep
  // mode. Other stored rectangles use 1 and everything else 0.
  PlaceNewPageWindow(&x, &y, &w, &h, palette && usePlacement ? kPlacementKeep : (usePlacement ? 1 : 0));

  // The record lives on this stack frame. That suffices because WM_MDICREATE is sent, so OnCreate
  // has read it before the call returns.
  PageCreateRecord record{page,
                          static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::ScrollOrigin)),
                          static_cast<uint16_t>(store::GetObjectField(page, store::ObjectField::Zoom) & 0xFFFF),
                          static_cast<uint16_t>(!newPage &&
                                                store::GetObjectField(page, store::ObjectField::TextsLaidOut) == 0)};
  win::LONG style = iconic ? static_cast<win::LONG>(win::WS_MINIMIZE) : 0;
  if (GetUserSettings().ScrollBars) style |= static_cast<win::LONG>(win::WS_HSCROLL | win::WS_VSCROLL);

  store::Rect placement{y, x, static_cast<int16_t>(y + h), static_cast<int16_t>(x + w)};
  store::SetPageWindowRect(page, &placement);
  store::CallBeforeActivatePageHook(page);
  win::MDICREATESTRUCT mcs{kPageClassName, "", resources::ProgramInstance(), x, y, w, h, style,
                           win::PtrToLParam(&record)};
  win::HWND window = static_cast<win::HWND>(
      win::SendMessage(GetPageWindowMdiClient(), win::WM_MDICREATE, 0, win::PtrToLParam(&mcs)));
  if (!window) return 0;
  if (iconic) win::SendMessage(GetPageWindowMdiClient(), win::WM_MDIACTIVATE, window, 0);
  // A positive child id marks the page as open. ShowPageWindow and SavePageWindowState both test
  // for it.
  store::SetObjectField(page, store::ObjectField::Window, win::GetDlgCtrlID(window));

  GetPageNameAndNumber(page, name, &number);
  // A page keeps its number only if it has one and no other page uses it.
  if (newPage || number == 0 || !IsPageNumberFree(page, number)) number = LowestFreePageNumber();
  SetPageNameAndNumber(page, name, number);

  // Palette pages leave here, before the grid and page break bits are set and master variables
  // made.
  if (palette) return page;
  win::LONG s = win::GetWindowLong(window, win::GWL_STYLE);
  if (GetUserSettings().ShowGrid) s |= static_cast<win::LONG>(kPageStyleGrid);
  if (GetUserSettings().ShowPageBreaks) s |= static_cast<win::LONG>(kPageStylePageBreaks);
  win::SetWindowLong(window, win::GWL_STYLE, s);
  // Numbers from kFirstMasterPageNumber upward belong to master pages, which do not show a master
  // page themselves.
  if (number < kFirstMasterPageNumber && GetDocumentSettings().ShowMasterPage &&
      store::GetObjectField(page, store::ObjectField::MasterPage))
    engine::InstantiateMasterVariables(page);
  return page;
}

void ShowPageWindow(store::ObjectId page) {
  // Both tests are needed: a negative field marks a page to reopen, and a positive one counts only
  // if its window is really found.
  if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) > 0 &&
      FindPageWindow(page)) {
    ActivatePageWindow(page);
    return;
  }
  store::ObjectGeometry geometry;
  store::ReadShapeGeometry(page, &geometry);
  OpenPageWindow(&geometry, nullptr, page, 0);
}

win::HWND ActivatePageWindow(store::ObjectId page) {
  win::HWND window = FindPageWindow(page);
  if (!window) return 0;
  // The hook can refuse, in which case the active window stays as it is and the caller gets 0.
  if (!store::CallBeforeActivatePageHook(page)) return 0;
  win::SendMessage(GetPageWindowMdiClient(), win::WM_MDIACTIVATE, window, 0);
  return window;
}

void ClosePageWindow(store::ObjectId page) {
  // The page's scroll origin and placement are saved on the way, by the WM_DESTROY that this
  // message causes.
  if (win::HWND window = FindPageWindow(page))
    win::SendMessage(GetPageWindowMdiClient(), win::WM_MDIDESTROY, window, 0);
}

int16_t CloseAllPageWindows() {
  std::vector<win::HWND> windows = PageWindowsBottomUp();
  if (windows.empty()) return 0;
  // Hides the windows in a single pass, so that destroying them one by one below does not keep
  // uncovering and repainting those beneath.
  win::HDWP pass = win::BeginDeferWindowPos(static_cast<int>(windows.size()));
  // Each call may return a different handle for the pass, so the result has to be carried into the
  // next one.
  for (win::HWND w : windows)
    pass = win::DeferWindowPos(pass, w, 0, 0, 0, 0, 0,
                               win::SWP_HIDEWINDOW | win::SWP_NOSIZE | win::SWP_NOZORDER |
                                   win::SWP_NOMOVE | win::SWP_NOACTIVATE);
  win::EndDeferWindowPos(pass);
  int16_t n = 0;
  for (win::HWND w : windows) {
    // Destroying one window can have taken another with it, so each handle is tested again and
    // only windows destroyed here are counted.
    if (!win::IsWindow(w)) continue;
    win::SendMessage(GetPageWindowMdiClient(), win::WM_MDIDESTROY, w, 0);
    ++n;
  }
  return n;
}

}  // namespace shell

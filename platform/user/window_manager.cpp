// Window classes and windows: creation, destruction in Windows' order, the
// window tree, extra bytes, texts and properties.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/window_surface.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// The table owns every window record. Each record has its own allocation, so a pointer from Find
// survives a rehash when other windows are created; it dies only when NcDestroyTree erases the
// entry. Being a local static, the map is built on first use, whatever the order of static
// initialisation.
std::unordered_map<HWND, std::unique_ptr<WindowRecord>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  return windows;
}

// Classes are shared because each window also holds its own class. ResetWindows can therefore drop
// a class from this list while the record stays alive for as long as something refers to it.
std::vector<std::shared_ptr<ClassRecord>>& Classes() {
  static std::vector<std::shared_ptr<ClassRecord>> classes;
  return classes;
}

HWND g_nextHandle = 0x0200;

// Handles are even numbers from 0x0200 to 0xFEFE: after 0xFEFE the counter reaches 0xFF00 and
// wraps. That makes 0x7E80 possible values, fewer than the 0x8000 tries, so the loop meets every
// candidate before it gives up with 0. The counter keeps moving forward, so a freed handle is not
// reused until the range has come round.
HWND AllocateHandle() {
  auto& windows = Windows();
  for (int tries = 0; tries < 0x8000; ++tries) {
    HWND h = g_nextHandle;
    g_nextHandle = static_cast<HWND>(g_nextHandle + 2);
    if (g_nextHandle >= 0xFF00) g_nextHandle = 0x0200;
    if (!windows.count(h)) return h;
  }
  return 0;
}

// Compares without regard to case and without copying. A null name matches nothing, not even an
// empty string.
bool SameName(const std::string& a, LPCSTR b) {
  if (!b) return false;
  size_t n = std::strlen(b);
  if (n != a.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Gives numbered and textual names one form: the number 12 becomes "#12", a string stays as it is
// and null becomes an empty string. The number sits in the pointer value itself, so it must be
// tested before the pointer is read as text.
std::string ResourceNameText(LPCSTR name) {
  if (!name) return {};
  if (IS_INTRESOURCE(name))
    return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// Answering 1 to WM_ERASEBKGND reports the background as done, so no brush is needed for the
// desktop.
LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Default placement of overlapped windows: each new one a step down and
// right of the last, as Windows cascades them.
static int g_defaultSlot = 0;

HWND g_desktop = 0;

// Builds the root of the window tree by hand, since CreateWindowRecord itself needs a desktop to
// hang windows on. No creation messages are sent. The class is not added to the class list, so a
// program cannot find it by name and create a second desktop.
void EnsureDesktop() {
  if (g_desktop) return;
  RegisterSystemClasses();
  auto cls = std::make_shared<ClassRecord>();
  cls->name = "#32769";
  cls->proc = DesktopProc;
  cls->system = true;
  auto w = std::make_unique<WindowRecord>();
  w->hwnd = AllocateHandle();
  w->cls = cls;
  w->proc = DesktopProc;
  w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  w->rect = {0, 0, static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)),
             static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN))};
  w->created = true;
  g_desktop = w->hwnd;
  Windows()[g_desktop] = std::move(w);
}

WindowRecord* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto& windows = Windows();
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

// A class registered by the asking instance wins; otherwise the first one of that name in
// registration order is used. Built-in classes have instance 0 and are reached through this
// fallback: if one program registers its own "Button", it gets that one by the exact match.
ClassRecord* FindClass(LPCSTR name, HINSTANCE instance) {
  RegisterSystemClasses();
  ClassRecord* global = nullptr;
  std::string text = ResourceNameText(name);
  for (auto& c : Classes()) {
    if (!SameName(c->name, text.c_str())) continue;
    if (c->instance == instance) return c.get();
    if (!global) global = c.get();
  }
  return global;
}

// Returns the owning pointer that a new window stores to keep its class alive. The list holds no
// null entries, so a failed lookup matches nothing and gives null.
static std::shared_ptr<ClassRecord> FindClassShared(LPCSTR name, HINSTANCE instance) {
  ClassRecord* c = FindClass(name, instance);
  for (auto& s : Classes())
    if (s.get() == c) return s;
  return nullptr;
}

bool IsChildStyle(const WindowRecord* w) { return (w->style & WS_CHILD) != 0; }

// Climbs while the window has WS_CHILD and stops below the desktop, so a child placed directly on
// the desktop counts as its own top level. Owners are not followed. A dead handle gives 0.
HWND TopLevelOf(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  while (w && IsChildStyle(w)) {
    WindowRecord* p = Find(w->parent);
    if (!p || p->hwnd == g_desktop) break;
    w = p;
  }
  return w ? w->hwnd : 0;
}

// Asks AdjustWindowRectEx how far the frame reaches beyond an empty client area and takes that off
// the window. With a frame of (-4, -23, 4, 4), a 200 by 100 window has the client area (4, 23,
// 196, 96). The desktop and minimised windows have no frame here: the whole rectangle counts as
// client area.
RECT ClientAreaInWindow(const WindowRecord* w) {
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  RECT r{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  if (w->hwnd == g_desktop || w->minimized) return r;
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, w->style, (w->menu && !IsChildStyle(w)) ? TRUE : FALSE,
                     w->exStyle);
  r.left = static_cast<int16_t>(-frame.left);
  r.top = static_cast<int16_t>(-frame.top);
  r.right = static_cast<int16_t>(width - frame.right);
  r.bottom = static_cast<int16_t>(height - frame.bottom);
  // The bar overlaps the frame by one pixel, hence the + 1: a bar 17 wide takes 16 from the client
  // area, turning a right edge of 196 into 180.
  if (w->style & WS_VSCROLL)
    r.right = static_cast<int16_t>(r.right - GetSystemMetrics(SM_CXVSCROLL) + 1);
  if (w->style & WS_HSCROLL)
    r.bottom = static_cast<int16_t>(r.bottom - GetSystemMetrics(SM_CYHSCROLL) + 1);
  // A window smaller than its frame gets an empty client area, so width and height never go
  // negative.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int ClientWidth(const WindowRecord* w) {
  RECT r = ClientAreaInWindow(w);
  return r.right - r.left;
}
int ClientHeight(const WindowRecord* w) {
  RECT r = ClientAreaInWindow(w);
  return r.bottom - r.top;
}

// Calls ClientOrigin for the parent, which calls back here for that parent's own corner. The two
// climb the tree in turn and end at the desktop or at a dead handle, both of which give (0, 0).
POINT WindowOrigin(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return {0, 0};
  if (hwnd == g_desktop) return {0, 0};
  POINT p = ClientOrigin(w->parent);
  return {static_cast<int16_t>(p.x + w->rect.left), static_cast<int16_t>(p.y + w->rect.top)};
}

POINT ClientOrigin(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w || hwnd == g_desktop) return {0, 0};
  POINT p = WindowOrigin(hwnd);
  RECT c = ClientAreaInWindow(w);
  return {static_cast<int16_t>(p.x + c.left), static_cast<int16_t>(p.y + c.top)};
}

void SyncSurface(WindowRecord* w) {
  if (!w || w->hwnd == g_desktop) return;
  surface::SetWindowSurfaceSize(w->hwnd, ClientWidth(w), ClientHeight(w));
}

// A window without WS_CHILD ends the climb, because the state of its owner does not hide it. For
// children, each ancestor must be visible up to the desktop; a broken parent chain counts as
// hidden.
bool IsReallyVisible(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  while (w && w->hwnd != g_desktop) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!IsChildStyle(w)) return true;
    w = Find(w->parent);
  }
  return w != nullptr;
}

bool IsReallyEnabled(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  while (w && w->hwnd != g_desktop) {
    if (w->style & WS_DISABLED) return false;
    if (!IsChildStyle(w)) return true;
    w = Find(w->parent);
  }
  return w != nullptr;
}

// Each string has its own allocation because growing the vector would otherwise move the strings,
// and with them the characters of short ones, under pointers already handed out. Equal texts share
// one copy, so repeated calls with the same name do not add memory.
LPCSTR InternString(const std::string& s) {
  static std::vector<std::unique_ptr<std::string>> kept;
  for (auto& k : kept)
    if (*k == s) return k->c_str();
  kept.push_back(std::make_unique<std::string>(s));
  return kept.back()->c_str();
}

static void Unlink(WindowRecord* w) {
  WindowRecord* p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

// Places the window in its parent's child list, taking it out first so that it is never listed
// twice. With children A, B, C, putting C after A gives A, C, B. If insertAfter is not a sibling,
// or is the window itself, the window goes to the bottom.
static void LinkAt(WindowRecord* w, HWND insertAfter) {
  WindowRecord* p = Find(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
    // Topmost windows stay above the others.
    auto it = c.begin();
    // The extended style decides, not the insertAfter value: a window without WS_EX_TOPMOST goes
    // just below the leading run of topmost ones. With T1, T2, A in the list, B is put between T2
    // and A.
    if (!(w->exStyle & WS_EX_TOPMOST)) {
      while (it != c.end()) {
        WindowRecord* s = Find(*it);
        if (!s || !(s->exStyle & WS_EX_TOPMOST)) break;
        ++it;
      }
    }
    c.insert(it, w->hwnd);
  } else if (insertAfter == HWND_BOTTOM || insertAfter == HWND_NOTOPMOST) {
    c.push_back(w->hwnd);
  } else {
    auto it = std::find(c.begin(), c.end(), insertAfter);
    if (it == c.end())
      c.push_back(w->hwnd);
    else
      c.insert(it + 1, w->hwnd);
  }
}

void Relink(WindowRecord* w, HWND insertAfter) { LinkAt(w, insertAfter); }

// Replaces default values in place. A default x also replaces y, and a default width also replaces
// the height, whatever the caller passed for them. With a step of 24, successive windows start at
// 0, 24 and so on to 168, then at 0 again; on a 640 by 480 screen the default size is 480 by 360.
static void DefaultPlacement(DWORD style, int& x, int& y, int& cx, int& cy) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (x == CW_USEDEFAULT) {
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    x = step * g_defaultSlot;
    y = step * g_defaultSlot;
    g_defaultSlot = (g_defaultSlot + 1) % 8;
  }
  if (cx == CW_USEDEFAULT) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
  (void)style;
}

// Builds the record, links it into the tree and then sends the creation messages in order. Each
// message runs program code that may destroy the window, so after each one the handle is tested
// again and w is looked up afresh. Gives 0 for an unknown class or a dead parent, for a refused
// creation, or when the window is gone by the end.
HWND CreateWindowRecord(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                        int x, int y, int width, int height, HWND parent, HMENU menu,
                        HINSTANCE instance, void* param) {
  EnsureDesktop();
  auto cls = FindClassShared(className, instance);
  if (!cls) return 0;
  bool child = (style & WS_CHILD) != 0;
  if (child && !Find(parent)) return 0;
  if (!child && parent && !Find(parent)) return 0;

  // Coordinates are cut to 16 bits before they are compared with CW_USEDEFAULT, so the test works
  // on the same width in which the rectangle is stored.
  int16_t cx = static_cast<int16_t>(width), cy = static_cast<int16_t>(height);
  if (!child && !(style & WS_POPUP)) {
    int ix = static_cast<int16_t>(x), iy = static_cast<int16_t>(y), icx = cx, icy = cy;
    DefaultPlacement(style, ix, iy, icx, icy);
    x = ix;
    y = iy;
    cx = static_cast<int16_t>(icx);
    cy = static_cast<int16_t>(icy);
    // Overlapped windows always have a caption.
    style |= WS_CAPTION | WS_CLIPSIBLINGS;
  } else {
    if (static_cast<int16_t>(x) == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  }

  auto rec = std::make_unique<WindowRecord>();
  WindowRecord* w = rec.get();
  w->hwnd = AllocateHandle();
  if (!w->hwnd) return 0;
  w->cls = cls;
  w->proc = cls->proc;
  // The window starts hidden and in its normal state, whatever was asked for. The wanted bits stay
  // in the local style, which goes into the CREATESTRUCT and drives ShowWindow at the end, after
  // the program has handled WM_CREATE.
  w->style = style & ~WS_VISIBLE & ~(WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->instance = instance;
  w->parent = child ? parent : g_desktop;
  // The owner is raised to a top-level window: a popup created with a button as its parent is
  // owned by the window that contains the button.
  w->owner = child ? 0 : TopLevelOf(parent);
  w->rect = {static_cast<int16_t>(x), static_cast<int16_t>(y),
             static_cast<int16_t>(x + cx), static_cast<int16_t>(y + cy)};
  w->extra.assign(static_cast<size_t>(std::max(0, cls->wndExtra)), 0);
  if (child) {
    // The menu argument has two meanings: for a child it is the numeric id, for other windows a
    // menu handle. Code that frees or measures menus must therefore look at WS_CHILD as well.
    w->id = menu;
  } else {
    w->menu = menu;
    if (!menu && !cls->menuName.empty()) {
      // Turns the stored "#12" back into the numbered resource 12; other names are passed on as
      // text.
      LPCSTR name = cls->menuName[0] == '#'
                        ? MAKEINTRESOURCE(static_cast<WORD>(std::stoi(cls->menuName.substr(1))))
                        : cls->menuName.c_str();
      w->menu = LoadMenu(cls->instance, name);
    }
  }
  HWND hwnd = w->hwnd;
  // The record must be in the table before the first message is sent, because handlers and the
  // calls they make reach the window through Find. Ownership moves to the table here; w remains
  // valid since the record itself does not move.
  Windows()[hwnd] = std::move(rec);
  // Children go to the bottom, so the list keeps their order of creation and the first one made
  // lies on top. Other windows start at the top of the desktop's list.
  LinkAt(w, child ? HWND_BOTTOM : HWND_TOP);
  if (w->menu) MenuBarChanged(hwnd);

  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = static_cast<int16_t>(x);
  cs.y = static_cast<int16_t>(y);
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  // Unlike the structure itself, which lives on this stack frame, the class name may be kept by
  // the program after creation.
  cs.lpszClass = InternString(cls->name);
  cs.dwExStyle = exStyle;
  LPARAM csToken = PtrToLParam(&cs);

  if (!child) {
    MINMAXINFO mmi{};
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, PtrToLParam(&mmi));
  }
  if (Presenter().windowCreated) Presenter().windowCreated(hwnd);
  // Zero from WM_NCCREATE refuses the window. The handler may already have destroyed it, so it is
  // destroyed here only if it still exists.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, csToken)) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return 0;
  }
  if (!IsWindow(hwnd)) return 0;
  w = Find(hwnd);
  w->created = true;
  // The surface gets its size before WM_CREATE, so that a handler drawing or measuring there has
  // the real client area to work with.
  SyncSurface(w);
  // Here -1 is the refusal, while 0 means success, the reverse of WM_NCCREATE.
  if (SendMessage(hwnd, WM_CREATE, 0, csToken) == -1) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return 0;
  }
  if (!IsWindow(hwnd)) return 0;
  w = Find(hwnd);
  // The first WM_SIZE and WM_MOVE come right after the creation.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
  if (!IsWindow(hwnd)) return 0;
  w = Find(hwnd);
  {
    // WM_MOVE carries the corner of the client area in the parent's client coordinates, not that
    // of the frame: a window at (10, 10) with a client offset of (4, 23) reports (14, 33).
    RECT c = ClientAreaInWindow(w);
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + c.left),
                           static_cast<WORD>(w->rect.top + c.top)));
  }
  if (!IsWindow(hwnd)) return 0;
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY))
    SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, static_cast<WORD>(menu)));
  if (!IsWindow(hwnd)) return 0;
  // Minimised takes precedence when both state bits are set. A window with none of these bits
  // stays hidden until the program shows it.
  if (style & WS_MINIMIZE)
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE)
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  else if (style & WS_VISIBLE)
    ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : 0;
}

// First pass of destruction: WM_DESTROY goes to a parent before its children, while the whole tree
// still exists. The flag is set before sending, so a handler that calls DestroyWindow on the same
// window returns at once instead of starting over. The child list is copied because handlers may
// change it.
static void SendDestroyTree(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    WindowRecord* cw = Find(c);
    if (cw && !cw->destroying) SendDestroyTree(c);
  }
}

// Second pass: children are finished before their parent, and each record is released right after
// its own WM_NCDESTROY. The copy of the child list is needed because each finished child takes
// itself out of the original.
static void NcDestroyTree(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) NcDestroyTree(c);
  w = Find(hwnd);
  if (!w) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  // Timers, queued messages and input state go before the record, so that nothing pending still
  // names this handle once AllocateHandle is free to give it out again.
  KillWindowTimers(hwnd);
  DropWindowMessages(hwnd);
  ForgetWindowInput(hwnd);
  if (w->menu && !IsChildStyle(w)) DestroyMenuTree(w->menu);
  if (w->sysMenu) DestroyMenuTree(w->sysMenu);
  surface::DestroyWindowSurface(hwnd);
  if (Presenter().windowDestroyed) Presenter().windowDestroyed(hwnd);
  // Unlinking reads the parent from the record, so it has to come before the erase, which deletes
  // the record and its control data and leaves w dangling.
  Unlink(w);
  Windows().erase(hwnd);
}

// Hides the window, destroys the windows it owns and then runs the two passes over its tree. The
// steps before them can call program code that destroys the window first, so w is looked up again
// after each; a window already gone or on its way out counts as success. The desktop is refused.
bool DestroyWindowRecord(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w || hwnd == g_desktop) return false;
  if (w->destroying) return true;
  if (IsChildStyle(w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, static_cast<WORD>(w->id)));
    w = Find(hwnd);
    if (!w || w->destroying) return true;
  }
  MdiChildDestroying(hwnd);
  w = Find(hwnd);
  if (!w || w->destroying) return true;
  if (w->style & WS_VISIBLE)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  w = Find(hwnd);
  if (!w || w->destroying) return true;
  // Owned windows go first.
  if (!IsChildStyle(w)) {
    // The handles are collected first because DestroyWindow erases entries from the table being
    // walked. Destroying one owned window may take others with it, hence the IsWindow test.
    std::vector<HWND> owned;
    for (auto& [h, rec] : Windows())
      if (rec->owner == hwnd && !IsChildStyle(rec.get())) owned.push_back(h);
    for (HWND o : owned)
      if (IsWindow(o)) DestroyWindow(o);
  }
  ForgetWindowInput(hwnd);
  SendDestroyTree(hwnd);
  NcDestroyTree(hwnd);
  return true;
}

// Includes the desktop. Sorting gives a repeatable order by handle value, which the hash table
// does not; it is not the z-order.
std::vector<HWND> AllWindows() {
  std::vector<HWND> all;
  for (auto& [h, rec] : Windows()) all.push_back(h);
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace win::detail

namespace win {

using namespace detail;

// Refuses a second class of the same name for the same instance, but lets a program reuse a
// built-in name, and FindClass then prefers the program's own. The result is never 0 on success:
// with ten classes in the list after this one is added it is 0xC00A.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  RegisterSystemClasses();
  std::string name = wc->lpszClassName;
  for (auto& c : Classes())
    if (SameName(c->name, name.c_str()) && (c->instance == wc->hInstance || c->system) &&
        !c->system)
      return 0;
  auto cls = std::make_shared<ClassRecord>();
  cls->name = name;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->wndExtra = wc->cbWndExtra;
  cls->classExtra.assign(static_cast<size_t>(std::max(0, wc->cbClsExtra)), 0);
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  cls->menuName = ResourceNameText(wc->lpszMenuName);
  Classes().push_back(cls);
  return static_cast<ATOM>(0xC000 + Classes().size());
}

// Used by the built-in classes, which any instance may create.
namespace detail {
// Instance stays 0 and no duplicate check is made. The system flag protects the class from
// UnregisterClass and ResetWindows.
void RegisterSystemClass(const char* name, UINT style, WNDPROC proc, int wndExtra,
                         HCURSOR cursor, HBRUSH background) {
  auto cls = std::make_shared<ClassRecord>();
  cls->name = name;
  cls->style = style | CS_GLOBALCLASS;
  cls->proc = proc;
  cls->wndExtra = wndExtra;
  cls->cursor = cursor;
  cls->background = background;
  cls->system = true;
  Classes().push_back(cls);
}
}  // namespace detail

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  auto& classes = Classes();
  std::string text = ResourceNameText(className);
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (!(*it)->system && SameName((*it)->name, text.c_str()) && (*it)->instance == instance) {
      // A class with living windows cannot be removed. The test compares the record itself, so
      // windows of a same-named class from another instance do not matter.
      for (auto& [h, rec] : Windows())
        if (rec->cls == *it) return FALSE;
      classes.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// The name pointers come from InternString, so they outlive the class. A numbered menu comes back
// as its text form, such as "#12".
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
  ClassRecord* c = FindClass(className, instance);
  if (!c || !wc) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = static_cast<int>(c->classExtra.size());
  wc->cbWndExtra = c->wndExtra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menuName.empty() ? nullptr : InternString(c->menuName);
  wc->lpszClassName = InternString(c->name);
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WindowRecord* w = Find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: "Button" with a size of 5 gives "Butt" and returns 4.
  int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

WORD GetClassWord(HWND hwnd, int index) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  ClassRecord* c = w->cls.get();
  switch (index) {
    case GCW_HBRBACKGROUND: return c->background;
    case GCW_HCURSOR: return c->cursor;
    case GCW_HICON: return c->icon;
    case GCW_STYLE: return c->style;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c->wndExtra);
    default:
      // Extra bytes hold words with the low byte first. Both bytes must lie inside the block: with
      // 4 extra bytes, index 2 is the last valid one and index 3 reads as 0.
      if (index >= 0 && static_cast<size_t>(index) + 2 <= c->classExtra.size())
        return static_cast<WORD>(c->classExtra[index] | (c->classExtra[index + 1] << 8));
      return 0;
  }
}

// The class record is shared, so a new brush, cursor, icon or style applies to every window of the
// class, including those already created.
WORD SetClassWord(HWND hwnd, int index, WORD value) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  ClassRecord* c = w->cls.get();
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HBRBACKGROUND: c->background = value; break;
    case GCW_HCURSOR: c->cursor = value; break;
    case GCW_HICON: c->icon = value; break;
    case GCW_STYLE: c->style = value; break;
    default:
      if (index >= 0 && static_cast<size_t>(index) + 2 <= c->classExtra.size()) {
        c->classExtra[index] = LOBYTE(value);
        c->classExtra[index + 1] = HIBYTE(value);
      }
  }
  return old;
}

LONG GetClassLong(HWND hwnd, int index) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  if (index == GCL_WNDPROC) return ProcToLong(w->cls->proc);
  return GetClassWord(hwnd, index);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
  return CreateWindowRecord(exStyle, className, windowName, style, x, y, width, height, parent,
                            menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return DestroyWindowRecord(hwnd) ? TRUE : FALSE; }

BOOL IsWindow(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) { return IsReallyVisible(hwnd) ? TRUE : FALSE; }

// Looks at the window's own flag only; a child of a disabled parent still counts as enabled here,
// unlike in IsReallyEnabled.
BOOL IsWindowEnabled(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return (w && w->minimized) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return (w && w->maximized) ? TRUE : FALSE;
}

// True at any depth, as long as each step up is a WS_CHILD window. A window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  while (w && IsChildStyle(w)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

// Returns whether the window was disabled before the call, and sends nothing when the state does
// not change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    if (Presenter().windowEnabled) Presenter().windowEnabled(hwnd, true);
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // WM_CANCELMODE goes out while the window is still enabled, so it can end a capture or a menu
    // first. The flag is set before the focus is dropped and before WM_ENABLE, so handlers of
    // those see the new state.
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    w = Find(hwnd);
    if (!w) return wasDisabled;
    w->style |= WS_DISABLED;
    HWND focus = GetFocus();
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(0);
    if (Presenter().windowEnabled) Presenter().windowEnabled(hwnd, false);
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  WindowRecord* p = Find(w->parent);
  if (!p) return 0;
  auto& c = p->children;
  auto it = std::find(c.begin(), c.end(), hwnd);
  if (it == c.end()) return 0;
  switch (relation) {
    case GW_HWNDFIRST: return c.front();
    case GW_HWNDLAST: return c.back();
    case GW_HWNDNEXT: return (it + 1 == c.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == c.begin()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  EnsureDesktop();
  return GetWindow(hwnd ? hwnd : g_desktop, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

// Popups report their owner, which may be 0. Overlapped windows report 0 even when they have an
// owner; GetWindow with GW_OWNER finds it.
HWND GetParent(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  if (IsChildStyle(w)) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return 0;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowRecord* w = Find(child);
  EnsureDesktop();
  if (!newParent) newParent = g_desktop;
  WindowRecord* p = Find(newParent);
  if (!w || !p) return 0;
  HWND old = w->parent;
  // Unlink and LinkAt both work on w->parent, so the field must change between them. The rectangle
  // is kept as it is: a window at (10, 10) is afterwards at (10, 10) in the new parent's client
  // area.
  Unlink(w);
  w->parent = newParent;
  LinkAt(w, HWND_TOP);
  if (Presenter().windowMoved) Presenter().windowMoved(child);
  return old;
}

HWND GetDesktopWindow() {
  EnsureDesktop();
  return g_desktop;
}

// Searches the desktop's list topmost first, and a null argument matches everything. The class
// name ignores case, while the title must match exactly; it is read from the record without
// sending WM_GETTEXT.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  EnsureDesktop();
  WindowRecord* d = Find(g_desktop);
  for (HWND h : d->children) {
    WindowRecord* w = Find(h);
    if (!w) continue;
    if (className && !SameName(w->cls->name, className)) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return 0;
}

// The first visible hit in z-order wins, and the search goes down only through its client area, so
// a point on a caption or border answers the window itself. Minimised and disabled windows answer
// for their children too.
static HWND ChildAt(HWND parent, POINT screen) {
  WindowRecord* p = Find(parent);
  if (!p) return 0;
  for (HWND h : p->children) {
    WindowRecord* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    POINT o = WindowOrigin(h);
    RECT r{o.x, o.y, static_cast<int16_t>(o.x + w->rect.right - w->rect.left),
           static_cast<int16_t>(o.y + w->rect.bottom - w->rect.top)};
    if (!PtInRect(&r, screen)) continue;
    if (w->minimized || (w->style & WS_DISABLED)) return h;
    POINT co = ClientOrigin(h);
    RECT cr{co.x, co.y, static_cast<int16_t>(co.x + ClientWidth(w)),
            static_cast<int16_t>(co.y + ClientHeight(w))};
    if (PtInRect(&cr, screen)) {
      HWND deeper = ChildAt(h, screen);
      if (deeper) return deeper;
    }
    return h;
  }
  return 0;
}

HWND WindowFromPoint(POINT screenPoint) {
  EnsureDesktop();
  HWND h = ChildAt(g_desktop, screenPoint);
  return h ? h : g_desktop;
}

// Looks at direct children only, hidden and disabled ones included. Their rectangles are already
// in the parent's client coordinates, so the point needs no conversion. Outside the client area
// the answer is 0; inside it but on no child, the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  WindowRecord* p = Find(parent);
  if (!p) return 0;
  RECT c{0, 0, static_cast<int16_t>(ClientWidth(p)), static_cast<int16_t>(ClientHeight(p))};
  if (!PtInRect(&c, clientPoint)) return 0;
  for (HWND h : p->children) {
    WindowRecord* w = Find(h);
    if (w && PtInRect(&w->rect, clientPoint)) return h;
  }
  return parent;
}

// Visits each child before its own children. The callback may destroy windows, so the list is
// copied and each handle tested; if it destroys the one it was given, the nested call finds no
// record and the walk goes on. False travels up through all levels and stops everything.
static bool EnumTree(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  WindowRecord* p = Find(parent);
  if (!p) return true;
  std::vector<HWND> kids = p->children;
  for (HWND h : kids) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return false;
    if (!EnumTree(h, proc, lParam)) return false;
  }
  return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  return EnumTree(parent, proc, lParam) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  EnsureDesktop();
  std::vector<HWND> tops = Find(g_desktop)->children;
  for (HWND h : tops)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

WORD GetWindowWord(HWND hwnd, int index) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_ID: return static_cast<WORD>(w->id);
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    default:
      if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extra.size())
        return static_cast<WORD>(w->extra[index] | (w->extra[index + 1] << 8));
      return 0;
  }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID: w->id = value; break;
    case GWW_HINSTANCE: w->instance = value; break;
    case GWW_HWNDPARENT:
      if (!IsChildStyle(w)) w->owner = value;
      break;
    default:
      if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extra.size()) {
        w->extra[index] = LOBYTE(value);
        w->extra[index + 1] = HIBYTE(value);
      } else {
        return 0;
      }
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE:
      // The minimised and maximised states are kept in separate flags, not in style, and are
      // merged in only when the style is read.
      return static_cast<LONG>(w->style | (w->minimized ? WS_MINIMIZE : 0) |
                               (w->maximized ? WS_MAXIMIZE : 0));
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC: return ProcToLong(w->proc);
    default:
      if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
        uint32_t v = 0;
        // Builds the value from the highest byte down: the bytes 78 56 34 12 give 0x12345678.
        for (int i = 3; i >= 0; --i) v = (v << 8) | w->extra[static_cast<size_t>(index + i)];
        return static_cast<LONG>(v);
      }
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: {
      DWORD v = static_cast<DWORD>(value);
      // Writing the style can clear these states but not set them; a window gets minimised or
      // maximised through SetSizeState. Clearing the bit does not move the window back to its
      // normal rectangle.
      w->minimized = (v & WS_MINIMIZE) != 0 ? w->minimized : false;
      w->maximized = (v & WS_MAXIMIZE) != 0 ? w->maximized : false;
      w->style = v & ~(WS_MINIMIZE | WS_MAXIMIZE);
      if (Presenter().windowMoved) Presenter().windowMoved(hwnd);
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_WNDPROC: {
      WNDPROC p = LongToProc(value);
      // A value that is not a known token is refused, and the window keeps its procedure.
      if (!p) return 0;
      w->proc = p;
      break;
    }
    default:
      if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extra.size()) {
        uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) w->extra[static_cast<size_t>(index + i)] = (v >> (8 * i)) & 0xFF;
      } else {
        return 0;
      }
  }
  return old;
}

namespace {
std::vector<WNDPROC>& ProcTable() {
  static std::vector<WNDPROC> t;
  return t;
}
std::vector<DLGPROC>& DlgProcTable() {
  static std::vector<DLGPROC> t;
  return t;
}
// The two ranges lie 0x1000000 apart, so a dialog procedure token given to LongToProc yields an
// index far beyond the table and comes back as null.
constexpr LONG kProcBase = 0x5A000000;
constexpr LONG kDlgProcBase = 0x5B000000;
}  // namespace

// A host pointer may not fit in a LONG, so programs get a table index plus a base instead: the
// first procedure is 0x5A000000, the second 0x5A000001. The same procedure gives the same token
// each time, and entries are never removed, so a token saved by a program stays valid.
LONG ProcToLong(WNDPROC proc) {
  if (!proc) return 0;
  auto& t = ProcTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == proc) return kProcBase + static_cast<LONG>(i);
  t.push_back(proc);
  return kProcBase + static_cast<LONG>(t.size() - 1);
}

WNDPROC LongToProc(LONG token) {
  auto& t = ProcTable();
  LONG i = token - kProcBase;
  if (i < 0 || static_cast<size_t>(i) >= t.size()) return nullptr;
  return t[static_cast<size_t>(i)];
}

LONG DlgProcToLong(DLGPROC proc) {
  if (!proc) return 0;
  auto& t = DlgProcTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == proc) return kDlgProcBase + static_cast<LONG>(i);
  t.push_back(proc);
  return kDlgProcBase + static_cast<LONG>(t.size() - 1);
}

DLGPROC LongToDlgProc(LONG token) {
  auto& t = DlgProcTable();
  LONG i = token - kDlgProcBase;
  if (i < 0 || static_cast<size_t>(i) >= t.size()) return nullptr;
  return t[static_cast<size_t>(i)];
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

// For callers that kept the old procedure as the LONG from GetWindowLong. An unknown token becomes
// null, and the call then returns 0.
LRESULT CallWindowProc(LONG procToken, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(LongToProc(procToken), hwnd, message, wParam, lParam);
}

// Returns the previous procedure, to which the new one should pass what it does not handle. For a
// dead window or a null proc, SetWindowLong gives 0, which is no token, so the result is null.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
  return LongToProc(SetWindowLong(hwnd, GWL_WNDPROC, ProcToLong(proc)));
}

// Goes through WM_SETTEXT instead of writing the record, so controls and subclassed windows can
// react to the new text.
void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, PtrToLParam(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string in the buffer if the window does not answer WM_GETTEXT.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), PtrToLParam(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Property names ignore case, so "Icon" and "ICON" are one key; a numbered name uses its "#n"
// form.
static std::string PropKey(LPCSTR name) {
  std::string k = ResourceNameText(name);
  for (auto& ch : k) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return k;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
  WindowRecord* w = Find(hwnd);
  if (!w || !name) return FALSE;
  w->props[PropKey(name)] = value;
  return TRUE;
}

// A missing property and a stored 0 look the same to the caller.
HANDLE GetProp(HWND hwnd, LPCSTR name) {
  WindowRecord* w = Find(hwnd);
  if (!w || !name) return 0;
  auto it = w->props.find(PropKey(name));
  return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  WindowRecord* w = Find(hwnd);
  if (!w || !name) return 0;
  auto it = w->props.find(PropKey(name));
  if (it == w->props.end()) return 0;
  HANDLE v = it->second;
  w->props.erase(it);
  return v;
}

}  // namespace win

namespace win::detail {
// Puts the window layer back to its starting state while keeping the desktop and the built-in
// classes. Procedure tokens, interned strings and the handle counter carry on unchanged.
void ResetWindows() {
  EnsureDesktop();
  // A handler may create new windows while its own is being destroyed, so the desktop's list is
  // read again each round. The limit of four keeps a program that always creates another from
  // looping here for ever.
  for (int round = 0; round < 4; ++round) {
    std::vector<HWND> tops = Find(g_desktop)->children;
    if (tops.empty()) break;
    for (HWND h : tops)
      if (IsWindow(h)) DestroyWindow(h);
  }
  auto& classes = Classes();
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [](const std::shared_ptr<ClassRecord>& c) { return !c->system; }),
                classes.end());
  g_defaultSlot = 0;
}
}  // namespace win::detail

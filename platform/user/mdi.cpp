// MDI: the MDICLIENT class, DefFrameProc, DefMDIChildProc and
// TranslateMDISysAccel, with the window menu's child list and the
// maximised child's system menu at position 0 of the frame's menu bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/user/mdi_internal.h"
#include "platform/user/menu_internal.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

constexpr int kMaxListed = 9;
constexpr UINT kMoreWindows = 0xFFFE;  // id range end marker, not listed

// State of one client window, owned by its window record. Sending a message can run application
// code that destroys the client, so a pointer to this must be fetched again with Data() after such
// calls.
struct MdiClientData : ControlData {
  HMENU windowMenu = 0;
  UINT firstId = 1;
  // A child's id is firstId plus its index here. With firstId 100, the third child has id 102.
  std::vector<HWND> children;  // in id order
  HWND active = 0;
  // Stays set when the frame has no menu bar, so that a bar installed later can still receive the
  // system menu.
  HWND maximised = 0;          // the child whose system menu is in the frame's bar
  HMENU barWithSysMenu = 0;    // the bar that holds it
  // Cascade position for the next child created with a default x.
  int nextSlot = 0;
};

// Null when the window is gone, has no control data or belongs to another class, so the result
// also serves as the class test.
MdiClientData* Data(HWND client) {
  WindowRecord* w = Find(client);
  if (!w || !w->control) return nullptr;
  return dynamic_cast<MdiClientData*>(w->control.get());
}

// Gives 0 unless the window is a child-style window directly inside an MDI client. Message
// handlers compare the result with their own handle to turn away foreign windows.
HWND ClientOfChild(HWND child) {
  WindowRecord* w = Find(child);
  if (!w || !IsChildStyle(w) || !IsMdiClient(w->parent)) return 0;
  return w->parent;
}

HMENU FrameMenu(HWND client) {
  HWND frame = GetParent(client);
  return frame ? GetMenu(frame) : 0;
}

// Strips the old list from the menu by id and appends a new one, so it can be called after any
// change of title, order or activation. It expects the list to stand at the end of the menu.
void RebuildWindowMenu(HWND client) {
  MdiClientData* d = Data(client);
  if (!d || !IsMenu(d->windowMenu)) return;
  HMENU m = d->windowMenu;
  // Drop the old list: the items with child ids and the separator before.
  for (int i = GetMenuItemCount(m) - 1; i >= 0; --i) {
    // Going from the bottom up keeps the positions still to be visited valid after a removal.
    UINT id = GetMenuItemID(m, i);
    if ((id >= d->firstId && id < d->firstId + kMaxListed + 1) || id == kMoreWindows) {
      RemoveMenu(m, static_cast<UINT>(i), MF_BYPOSITION);
      if (i > 0 && GetMenuItemID(m, i - 1) == 0 && !(GetMenuState(m, static_cast<UINT>(i - 1), MF_BYPOSITION) & MF_POPUP)) {
        // the separator goes with the list once the list is gone
      }
    }
  }
  int n = GetMenuItemCount(m);
  // With the list gone, its separator is the last item. Both a separator and a popup may lack a
  // usable id, so the popup flag is tested to keep a submenu from being removed.
  if (n > 0 && GetMenuItemID(m, n - 1) == 0 && !(GetMenuState(m, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_POPUP))
    RemoveMenu(m, static_cast<UINT>(n - 1), MF_BYPOSITION);
  // If no child is visible or iconic, the menu ends without a separator or a list.
  std::vector<HWND> listed;
  for (HWND c : d->children)
    if (IsWindowVisible(c) || IsIconic(c)) listed.push_back(c);
  if (listed.empty()) return;
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  int shown = 0;
  for (HWND c : d->children) {
    if (shown >= kMaxListed) break;
    char title[200];
    GetWindowText(c, title, sizeof title);
    // The digit after the ampersand is the mnemonic: the first child reads "&1 Title". A title
    // longer than the buffer is cut.
    std::string text = "&" + std::to_string(shown + 1) + " " + title;
    // The item carries the child's own window id, which is how DefFrameProc finds the child when
    // the item is chosen.
    UINT id = static_cast<UINT>(GetWindowWord(c, GWW_ID));
    AppendMenu(m, MF_STRING | (c == d->active ? MF_CHECKED : 0), id, text.c_str());
    ++shown;
  }
  if (d->children.size() > static_cast<size_t>(kMaxListed))
    AppendMenu(m, MF_STRING, kMoreWindows, "&More Windows...");
}

// Undoes AddSysMenuToBar on the bar that was recorded then, whatever bar the frame has now. Both
// fields are cleared even if that bar no longer exists.
void RemoveSysMenuFromBar(HWND client) {
  MdiClientData* d = Data(client);
  if (!d || !d->maximised) return;
  HMENU bar = d->barWithSysMenu;
  if (IsMenu(bar)) {
    HMENU sys = GetSystemMenu(d->maximised, FALSE);
    // Position 0 is removed only if it is this child's system menu, so an application's own first
    // menu stays. RemoveMenu detaches a popup without destroying it, and the child keeps its menu.
    if (GetMenuItemCount(bar) > 0 && GetSubMenu(bar, 0) == sys && sys)
      RemoveMenu(bar, 0, MF_BYPOSITION);
    int n = GetMenuItemCount(bar);
    // The restore button is recognised by its command id together with the bitmap flag, searching
    // from the right end where it was appended.
    for (int i = n - 1; i >= 0; --i) {
      if (GetMenuItemID(bar, i) == SC_RESTORE &&
          (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_BITMAP)) {
        RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
        break;
      }
    }
    DrawMenuBar(GetParent(client));
  }
  d->maximised = 0;
  d->barWithSysMenu = 0;
}

void AddSysMenuToBar(HWND client, HWND child) {
  MdiClientData* d = Data(client);
  if (!d) return;
  // A repeated WM_SIZE for the same child and bar must not insert a second copy.
  if (d->maximised == child && d->barWithSysMenu == FrameMenu(client)) return;
  RemoveSysMenuFromBar(client);
  HMENU bar = FrameMenu(client);
  HMENU sys = GetSystemMenu(child, FALSE);
  // Recorded before the test for a bar, since WM_MDISETMENU reads the maximised child from here to
  // fill a new bar.
  d->maximised = child;
  d->barWithSysMenu = bar;
  if (!bar || !sys) return;
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, sys, nullptr);
  AppendMenu(bar, MF_HELP | MF_BITMAP, SC_RESTORE, nullptr);
  DrawMenuBar(GetParent(client));
}

// Moves activation from the current child to another: the old one is told first, then the new one
// is recorded, raised, maximised if the old one was, told, and given the focus. Passing the active
// child again does nothing, which stops the recursion that showing or focusing a child could
// otherwise start.
void Activate(HWND client, HWND child) {
  MdiClientData* d = Data(client);
  if (!d) return;
  HWND old = d->active;
  if (old == child) return;
  // Read before any message goes out, because the old child's handlers may change its state.
  bool wasMax = old && IsZoomed(old);
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELPARAM(child, old));
  }
  // The deactivation handlers may have destroyed the client or the new child, so both are checked
  // again.
  d = Data(client);
  if (!d) return;
  d->active = child && IsWindow(child) ? child : 0;
  if (d->active) {
    if (WindowRecord* cw = Find(d->active)) Relink(cw, HWND_TOP);
    if (wasMax && !IsZoomed(d->active)) {
      ShowWindow(d->active, SW_SHOWMAXIMIZED);
      // The new child is maximised before the old one is restored. Its WM_SIZE handling may
      // already have restored the old one, hence the second IsZoomed test.
      if (old && IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
    }
    SendMessage(d->active, WM_NCACTIVATE, TRUE, 0);
    SendMessage(d->active, WM_MDIACTIVATE, TRUE, MAKELPARAM(d->active, old));
    d = Data(client);
    if (d && d->active && IsWindow(d->active)) {
      HWND frame = GetParent(client);
      HWND focus = GetFocus();
      // The focus moves only while the frame is the active window, and not when a control inside
      // the child already has it.
      if (GetActiveWindow() == frame && focus != d->active && !IsChild(d->active, focus))
        SetFocus(d->active);
    }
  }
  RebuildWindowMenu(client);
}

// Lists the visible children in id order, either the iconic ones or the others, as the last
// argument says.
std::vector<HWND> Arrangeable(MdiClientData* d, bool skipDisabled, bool iconic) {
  std::vector<HWND> list;
  WindowRecord* cw = nullptr;
  (void)cw;
  for (HWND c : d->children) {
    if (!IsWindow(c) || !IsWindowVisible(c)) continue;
    if (skipDisabled && !IsWindowEnabled(c)) continue;
    if ((IsIconic(c) != FALSE) != iconic) continue;
    list.push_back(c);
  }
  return list;
}

// The space tiling leaves: the client area above a row of icons.
RECT ArrangeArea(HWND client, MdiClientData* d) {
  RECT r;
  GetClientRect(client, &r);
  bool icons = false;
  for (HWND c : d->children)
    if (IsWindow(c) && IsIconic(c)) icons = true;
  if (icons) r.bottom = static_cast<int16_t>(r.bottom - GetSystemMetrics(SM_CYICONSPACING));
  return r;
}

// Lays the windows out in a grid with as many columns as the whole part of the square root of
// their number. The active child is restored first, because a maximised one would not fit a cell.
void Tile(HWND client, UINT how) {
  MdiClientData* d = Data(client);
  if (!d) return;
  if (d->active && IsZoomed(d->active)) ShowWindow(d->active, SW_RESTORE);
  std::vector<HWND> list = Arrangeable(d, (how & MDITILE_SKIPDISABLED) != 0, false);
  if (list.empty()) return;
  RECT area = ArrangeArea(client, d);
  int n = static_cast<int>(list.size());
  int cols = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
  int rows = n / cols;
  int extra = n % cols;
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  int width = area.right - area.left, height = area.bottom - area.top;
  int across = horizontal ? height : width;
  int down = horizontal ? width : height;
  int k = 0;
  for (int c = 0; c < cols; ++c) {
    // Windows left over go one each to the last columns. Five windows give 2 columns, 2 rows and 1
    // extra, so the columns hold 2 and 3.
    int r = rows + (c >= cols - extra ? 1 : 0);
    // Each edge is computed from the full extent, so neighbours share it and rounding leaves no
    // gap: 100 over 3 columns gives edges 0, 33, 66 and 100.
    int x0 = across * c / cols, x1 = across * (c + 1) / cols;
    for (int j = 0; j < r && k < n; ++j, ++k) {
      int y0 = down * j / r, y1 = down * (j + 1) / r;
      if (horizontal)
        MoveWindow(list[static_cast<size_t>(k)], area.left + y0, area.top + x0, y1 - y0, x1 - x0, TRUE);
      else
        MoveWindow(list[static_cast<size_t>(k)], area.left + x0, area.top + y0, x1 - x0, y1 - y0, TRUE);
    }
  }
}

// The offset from one cascaded window to the next, enough to leave the caption of the one beneath
// in view.
int CascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1; }

// Places the windows diagonally, all the same size, and starts again at the top left corner when
// the steps run out.
void Cascade(HWND client, UINT how) {
  MdiClientData* d = Data(client);
  if (!d) return;
  if (d->active && IsZoomed(d->active)) ShowWindow(d->active, SW_RESTORE);
  std::vector<HWND> list = Arrangeable(d, (how & MDITILE_SKIPDISABLED) != 0, false);
  if (list.empty()) return;
  // Bottom of the z-order first, so the active window ends on top.
  WindowRecord* cw = Find(client);
  std::vector<HWND> ordered;
  // Arrangeable gives id order, so the z-order is taken from the client's own child list, read
  // backwards.
  for (auto it = cw->children.rbegin(); it != cw->children.rend(); ++it)
    if (std::find(list.begin(), list.end(), *it) != list.end()) ordered.push_back(*it);
  RECT area = ArrangeArea(client, d);
  int width = area.right - area.left, height = area.bottom - area.top;
  int step = CascadeStep();
  int n = static_cast<int>(ordered.size());
  // As many steps as fit while a window keeps two thirds of the area.
  int fit = std::max(1, std::min(width, height) / 3 / step + 1);
  // With an area of 600 by 400 and a step of 23, fit is 133 / 23 + 1 = 6. Eight windows use 6
  // steps, measure 485 by 285, and the last two return to offsets 0 and 23.
  int steps = std::min(n, fit);
  int cx = width - step * (steps - 1), cy = height - step * (steps - 1);
  for (int i = 0; i < n; ++i) {
    int s = i % fit;
    SetWindowPos(ordered[static_cast<size_t>(i)], HWND_TOP, area.left + s * step, area.top + s * step,
                 cx, cy, SWP_NOACTIVATE);
  }
}

// Fills rows of icons from the left, starting at the bottom edge of the client and going up.
// Positions follow id order, and each icon window keeps its size.
void ArrangeIcons(HWND client) {
  MdiClientData* d = Data(client);
  if (!d) return;
  RECT r;
  GetClientRect(client, &r);
  int spacing = GetSystemMetrics(SM_CXICONSPACING);
  int size = GetSystemMetrics(SM_CXICON);
  // At least one per row, which also keeps the division below valid in a very narrow client. A
  // width of 640 with a spacing of 75 gives 8, so the ninth icon opens the second row.
  int perRow = std::max(1, (r.right - r.left) / spacing);
  int i = 0;
  for (HWND c : d->children) {
    if (!IsWindow(c) || !IsIconic(c)) continue;
    WindowRecord* w = Find(c);
    int wdt = w->rect.right - w->rect.left, hgt = w->rect.bottom - w->rect.top;
    int col = i % perRow, row = i / perRow;
    // Centres the icon in its cell: a spacing of 75 and a size of 32 leave 21 on the left, so
    // column 1 starts at 96.
    int x = col * spacing + (spacing - size) / 2;
    int y = r.bottom - (row + 1) * GetSystemMetrics(SM_CYICONSPACING) + (spacing - size) / 2;
    SetWindowPos(c, 0, x, y, wdt, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
    ++i;
  }
}

// Creates the child window, enters it in the list, shows it and activates it. Returns 0 when there
// is no client data, no structure, or the window could not be created.
HWND CreateChild(HWND client, const MDICREATESTRUCT* mcs) {
  MdiClientData* d = Data(client);
  if (!d || !mcs) return 0;
  RECT area;
  GetClientRect(client, &area);
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  int step = CascadeStep();
  if (x == CW_USEDEFAULT) {
    int fit = std::max(1, std::min<int>(area.right, area.bottom) / 3 / step + 1);
    // Reduced again by the current fit, because the client may have shrunk since the slot was
    // stored. A default x also replaces y, and a default cx below also replaces cy.
    int slot = d->nextSlot % fit;
    d->nextSlot = (d->nextSlot + 1) % fit;
    x = y = slot * step;
  }
  if (cx == CW_USEDEFAULT) {
    cx = area.right * 3 / 4;
    cy = area.bottom * 3 / 4;
  }
  // The caller decides only the five bits in the last mask; the rest is fixed, and visibility
  // comes from ShowWindow below.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                (static_cast<DWORD>(mcs->style) & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_DISABLED));
  // A new child also starts maximised when the active one is. The bit is taken out of the creation
  // style and applied once the child is in the list.
  bool maximiseIt = (style & WS_MAXIMIZE) || (d->active && IsZoomed(d->active));
  style &= ~WS_MAXIMIZE;
  // The next free id, which relies on the existing ids being contiguous: with firstId 100 and
  // three children it is 103.
  UINT id = d->firstId + static_cast<UINT>(d->children.size());
  // The child's CREATESTRUCT carries the MDICREATESTRUCT.
  HWND child = CreateWindowEx(WS_EX_NOPARENTNOTIFY, mcs->szClass, mcs->szTitle, style, x, y, cx, cy,
                              client, static_cast<HMENU>(id), mcs->hOwner,
                              const_cast<MDICREATESTRUCT*>(mcs));
  if (!child) return 0;
  // The child's creation handlers have run by now and may have destroyed the client.
  d = Data(client);
  if (!d) return child;
  d->children.push_back(child);
  ShowWindow(child, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOW);
  if (maximiseIt && IsWindow(child)) {
    HWND old = d->active;
    if (old && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
    ShowWindow(child, SW_SHOWMAXIMIZED);
  }
  if (IsWindow(child)) Activate(client, child);
  // Needed besides the rebuild in Activate, which returns early if showing the child has already
  // made it the active one.
  RebuildWindowMenu(client);
  return child;
}

LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // From here on the window counts as an MDI client. Without a CLIENTCREATESTRUCT it has no
    // window menu and its ids start at 1.
    case WM_NCCREATE: {
      WindowRecord* w = Find(hwnd);
      auto data = std::make_unique<MdiClientData>();
      auto* cs = LParamTo<CREATESTRUCT>(lParam);
      if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        data->windowMenu = ccs->hWindowMenu;
        data->firstId = ccs->idFirstChild;
      }
      w->control = std::move(data);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_MDICREATE: {
      auto* mcs = LParamTo<MDICREATESTRUCT>(lParam);
      return static_cast<LRESULT>(CreateChild(hwnd, mcs));
    }
    case WM_MDIDESTROY:
      // A handle that is not a direct child of this client is ignored; the same check guards the
      // other messages that name a child.
      if (ClientOfChild(wParam) == hwnd) DestroyWindow(wParam);
      return 0;
    case WM_MDIACTIVATE:
      if (ClientOfChild(wParam) == hwnd) Activate(hwnd, wParam);
      return 0;
    case WM_MDIGETACTIVE: {
      MdiClientData* d = Data(hwnd);
      if (!d) return 0;
      bool max = d->active && IsZoomed(d->active);
      // The low word is the active child and the high word is 1 if it is maximised.
      return MAKELONG(d->active, max ? 1 : 0);
    }
    case WM_MDIRESTORE:
      if (ClientOfChild(wParam) == hwnd) ShowWindow(wParam, SW_RESTORE);
      return 0;
    case WM_MDIMAXIMIZE:
      if (ClientOfChild(wParam) == hwnd) {
        ShowWindow(wParam, SW_SHOWMAXIMIZED);
        Activate(hwnd, wParam);
      }
      return 0;
    // Cycles through the visible children in z-order; with fewer than two there is nothing to do.
    // From A, B, C with A on top, next gives C, A, B and previous gives B, C, A.
    case WM_MDINEXT: {
      MdiClientData* d = Data(hwnd);
      WindowRecord* w = Find(hwnd);
      if (!d || !w) return 0;
      std::vector<HWND> order;
      for (HWND c : w->children)
        if (ClientOfChild(c) == hwnd && IsWindowVisible(c)) order.push_back(c);
      if (order.size() < 2) return 0;
      // Next: the bottom window comes up; previous: the top goes down.
      if (lParam == 0) {
        HWND next = order.back();
        Activate(hwnd, next);
      } else {
        HWND top = order.front();
        Activate(hwnd, order[1]);
        // Activating the second window only swaps it with the top one; sending the former top to
        // the bottom completes the rotation.
        if (WindowRecord* tw = Find(top)) Relink(tw, HWND_BOTTOM);
      }
      return 0;
    }
    case WM_MDITILE:
      Tile(hwnd, wParam);
      return TRUE;
    case WM_MDICASCADE:
      Cascade(hwnd, wParam);
      return TRUE;
    case WM_MDIICONARRANGE:
      ArrangeIcons(hwnd);
      return 0;
    case WM_MDISETMENU: {
      MdiClientData* d = Data(hwnd);
      if (!d) return 0;
      HWND frame = GetParent(hwnd);
      HMENU oldBar = GetMenu(frame);
      // The low word is the new bar and the high word the new window menu; a zero in either leaves
      // that menu as it is. The reply is the frame's previous bar.
      HMENU newBar = LOWORD(static_cast<DWORD>(lParam));
      HMENU newWindow = HIWORD(static_cast<DWORD>(lParam));
      // Kept in a local because RemoveSysMenuFromBar clears the field. The system menu has to
      // leave the old bar before the swap and join the new one after it.
      HWND maxChild = d->maximised;
      if (newBar) {
        if (maxChild) RemoveSysMenuFromBar(hwnd);
        SetMenu(frame, newBar);
        if (maxChild) AddSysMenuToBar(hwnd, maxChild);
      }
      if (newWindow) {
        // The list moves to the new window menu.
        HMENU oldWindow = d->windowMenu;
        if (IsMenu(oldWindow)) {
          // The old menu is cleaned here because RebuildWindowMenu works only on the current
          // window menu.
          for (int i = GetMenuItemCount(oldWindow) - 1; i >= 0; --i) {
            UINT id = GetMenuItemID(oldWindow, i);
            if ((id >= d->firstId && id < d->firstId + kMaxListed + 1) || id == kMoreWindows)
              RemoveMenu(oldWindow, static_cast<UINT>(i), MF_BYPOSITION);
          }
          int n = GetMenuItemCount(oldWindow);
          if (n > 0 && GetMenuItemID(oldWindow, n - 1) == 0)
            RemoveMenu(oldWindow, static_cast<UINT>(n - 1), MF_BYPOSITION);
        }
        d->windowMenu = newWindow;
        RebuildWindowMenu(hwnd);
      }
      return static_cast<LRESULT>(oldBar);
    }
    case WM_SETFOCUS: {
      MdiClientData* d = Data(hwnd);
      // The client passes the focus on to its active child, and keeps it when that child is
      // iconic.
      if (d && d->active && IsWindow(d->active) && !IsIconic(d->active)) SetFocus(d->active);
      return 0;
    }
    case WM_SIZE: {
      MdiClientData* d = Data(hwnd);
      if (d && d->active && IsZoomed(d->active)) {
        // The maximised child keeps filling the client.
        RECT m = MaximisedRect(Find(d->active));
        PlaceWindow(d->active, 0, m.left, m.top, m.right - m.left, m.bottom - m.top,
                    SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

bool IsMdiClient(HWND hwnd) { return Data(hwnd) != nullptr; }

HWND GetActiveMdiChild(HWND client) {
  MdiClientData* d = Data(client);
  return d ? d->active : 0;
}

// Takes a child out of the client's state and hands activation on. It must run while the child
// window still exists, since its id, zoom state and system menu are read here. A child not in the
// list is left alone.
void MdiChildDestroying(HWND child) {
  HWND client = ClientOfChild(child);
  MdiClientData* d = Data(client);
  if (!d) return;
  auto it = std::find(d->children.begin(), d->children.end(), child);
  if (it == d->children.end()) return;
  if (d->maximised == child) RemoveSysMenuFromBar(client);
  d = Data(client);
  if (!d) return;
  if (d->active == child) {
    HWND next = 0;
    WindowRecord* cw = Find(client);
    // The successor is the topmost other visible child that is already in the list.
    for (HWND c : cw->children) {
      if (c != child && ClientOfChild(c) == client && IsWindowVisible(c) &&
          std::find(d->children.begin(), d->children.end(), c) != d->children.end()) {
        next = c;
        break;
      }
    }
    bool wasMax = IsZoomed(child);
    if (next) {
      if (wasMax && !IsZoomed(next)) ShowWindow(next, SW_SHOWMAXIMIZED);
      Activate(client, next);
    } else {
      // With no successor the child still gets its deactivation messages, with 0 as the window
      // being activated.
      SendMessage(child, WM_NCACTIVATE, FALSE, 0);
      SendMessage(child, WM_MDIACTIVATE, FALSE, MAKELPARAM(0, child));
      if ((d = Data(client))) d->active = 0;
    }
  }
  d = Data(client);
  if (!d) return;
  it = std::find(d->children.begin(), d->children.end(), child);
  if (it == d->children.end()) return;
  UINT freed = static_cast<UINT>(GetWindowWord(child, GWW_ID));
  d->children.erase(it);
  // Ids stay contiguous: the last child takes the freed id.
  if (!d->children.empty()) {
    HWND last = d->children.back();
    UINT lastId = static_cast<UINT>(GetWindowWord(last, GWW_ID));
    // With ids 100 to 103, destroying 101 leaves 100, 102, 103; the last becomes 101 and moves to
    // index 1, so index and id agree again. If the destroyed child had the highest id, nothing
    // moves.
    if (lastId > freed) {
      SetWindowWord(last, GWW_ID, static_cast<WORD>(freed));
      auto pos = std::find(d->children.begin(), d->children.end(), last);
      d->children.erase(pos);
      d->children.insert(d->children.begin() + (freed - d->firstId), last);
    }
  }
  RebuildWindowMenu(client);
}

void RegisterMdiClientClass() {
  // The background is given as a system colour index plus one, the form window classes use in
  // place of a brush.
  RegisterSystemClass("MDIClient", 0, MdiClientProc, 0, 0, COLOR_APPWORKSPACE + 1);
}

}  // namespace win::detail

namespace win {

using namespace detail;

// Default handling for a frame window. Without a valid MDI client it acts just like DefWindowProc.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientData* d = client ? Data(client) : nullptr;
  if (d) {
    switch (message) {
      case WM_COMMAND: {
        // A plain range test is enough because MdiChildDestroying keeps the ids contiguous. With
        // firstId 100 and three children, commands 100 to 102 select a child.
        if (wParam >= d->firstId && wParam < d->firstId + d->children.size()) {
          HWND child = 0;
          for (HWND c : d->children)
            if (GetWindowWord(c, GWW_ID) == wParam) child = c;
          if (child) {
            if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
            Activate(client, child);
          }
          return 0;
        }
        // System command values start at 0xF000. They reach the frame as WM_COMMAND when picked
        // from the maximised child's menu or restore button in the bar, and are meant for that
        // child.
        if (wParam >= 0xF000 && d->active) {
          SendMessage(d->active, WM_SYSCOMMAND, wParam, lParam);
          return 0;
        }
        return 0;
      }
      case WM_NCACTIVATE:
        // The active child's caption follows the frame's, so both look active or inactive
        // together.
        if (d->active) SendMessage(d->active, WM_NCACTIVATE, wParam, lParam);
        return DefWindowProc(frame, message, wParam, lParam);
      case WM_SETFOCUS:
        SetFocus(client);
        return 0;
      case WM_SIZE: {
        // The client is sized to fill the frame's whole client area, from the new width and height
        // in lParam.
        MoveWindow(client, 0, 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)), TRUE);
        return 0;
      }
      case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system and must be masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
          SendMessage(client, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW ? 1 : 0);
          return 0;
        }
        break;
      default:
        break;
    }
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

// Default handling for an MDI child. Outside an MDI client it falls back to DefWindowProc.
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = ClientOfChild(child);
  if (!client) return DefWindowProc(child, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      // The default handling comes first, so the new title is stored before the menu list reads
      // it.
      LRESULT r = DefWindowProc(child, message, wParam, lParam);
      RebuildWindowMenu(client);
      return r;
    }
    case WM_CLOSE:
      // Closing goes through the client, which checks the parent before destroying the window.
      SendMessage(client, WM_MDIDESTROY, child, 0);
      return 0;
    case WM_SETFOCUS:
      if (GetActiveMdiChild(client) != child) Activate(client, child);
      return 0;
    case WM_CHILDACTIVATE:
      Activate(client, child);
      return 0;
    case WM_SIZE: {
      MdiClientData* d = Data(client);
      if (wParam == SIZE_MAXIMIZED) {
        if (d && d->maximised && d->maximised != child && IsWindow(d->maximised) && IsZoomed(d->maximised)) {
          // Only one child's system menu can be in the bar. Removing it first clears the maximised
          // field, so the other child's own WM_SIZE does not remove it a second time.
          HWND other = d->maximised;
          RemoveSysMenuFromBar(client);
          ShowWindow(other, SW_SHOWNOACTIVATE);
        }
        AddSysMenuToBar(client, child);
      } else if (d && d->maximised == child) {
        RemoveSysMenuFromBar(client);
      }
      return DefWindowProc(child, message, wParam, lParam);
    }
    case WM_GETMINMAXINFO: {
      auto* mmi = LParamTo<MINMAXINFO>(lParam);
      if (mmi) {
        // The defaults are filled in first, then the maximised size and position are replaced.
        DefWindowProc(child, message, wParam, lParam);
        RECT r;
        GetClientRect(client, &r);
        RECT frameRect = r;
        // A maximised child is larger than the client, so its borders and caption lie outside and
        // its own client area fills the space. With a border of 4 and a caption of 20, a 600 by
        // 400 client gives 608 by 428 at -4, -24.
        AdjustWindowRect(&frameRect, WS_THICKFRAME | WS_CAPTION, FALSE);
        mmi->ptMaxSize = {static_cast<int16_t>(frameRect.right - frameRect.left),
                          static_cast<int16_t>(frameRect.bottom - frameRect.top)};
        mmi->ptMaxPosition = {frameRect.left, frameRect.top};
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
          SendMessage(client, WM_MDINEXT, child, 0);
          return 0;
        case SC_PREVWINDOW:
          SendMessage(client, WM_MDINEXT, child, 1);
          return 0;
        default:
          return DefWindowProc(child, message, wParam, lParam);
      }
    default:
      return DefWindowProc(child, message, wParam, lParam);
  }
}

// Turns Ctrl+F4, Ctrl+F6 and Ctrl+Tab into system commands for the active child, with Shift
// reversing the direction. TRUE means the key has been used and the message loop should not
// dispatch it.
BOOL TranslateMDISysAccel(HWND client, const MSG* msg) {
  if (!msg || !IsMdiClient(client)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  HWND active = GetActiveMdiChild(client);
  if (!active || !IsWindowEnabled(active)) return FALSE;
  // The high bit of the key state is set while the key is down.
  bool control = GetKeyState(VK_CONTROL) & 0x8000;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  if (!control || alt) return FALSE;
  switch (msg->wParam) {
    case VK_F4:
      SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
      return TRUE;
    case VK_F6:
    case VK_TAB:
      SendMessage(active, WM_SYSCOMMAND, shift ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

void ArrangeIconicWindows(HWND parent) {
  if (IsMdiClient(parent)) ArrangeIcons(parent);
}

}  // namespace win

// Menus: menu bars, popups, system menus, the item calls and choosing a
// command (what a person's click or the harness's choice does).
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/user/mdi_internal.h"
#include "platform/user/menu_internal.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Keeps menus in one table keyed by integer handles and builds the Windows menu calls on top of
// it. Most item calls go through LocateItem, which turns a command id or a position into an owning
// menu and an index, and then edit that record in place. Popups are linked by handle rather than
// by pointer, so a handle whose record is gone is just not found. Choosing a command first sends
// the init messages, so the window can update its items, then reads the item's state and posts
// WM_COMMAND or WM_SYSCOMMAND. Showing a bar or a popup is left to presenter hooks.
std::unordered_map<HMENU, MenuRecord>& Menus() {
  static std::unordered_map<HMENU, MenuRecord> menus;
  return menus;
}

HMENU g_nextMenu = 0x3000;

// Hands out even handles from 0x3000 up to 0x6FEE, then wraps round and skips those still in use.
// That range holds 8184 handles, so the 0x4000 tries cover it more than once before 0 reports that
// it is full.
HMENU NewMenu(bool popup) {
  auto& menus = Menus();
  for (int i = 0; i < 0x4000; ++i) {
    HMENU h = g_nextMenu;
    g_nextMenu = static_cast<HMENU>(g_nextMenu + 2);
    if (g_nextMenu >= 0x6FF0) g_nextMenu = 0x3000;
    if (!menus.count(h)) {
      menus[h].popup = popup;
      return h;
    }
  }
  return 0;
}

// Depth-first search in which a command in this menu beats one in a popup below it, and both beat
// a popup of this menu named by its handle. The depth limit ends the search if a menu has been
// linked into itself. The outputs are written only on success.
bool FindById(HMENU menu, UINT id, HMENU* owner, int* index, int depth) {
  MenuRecord* m = FindMenu(menu);
  if (!m || depth > 16) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == id) {
      *owner = menu;
      *index = static_cast<int>(i);
      return true;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if ((it.flags & MF_POPUP) && FindById(it.popup, id, owner, index, depth + 1)) return true;
  }
  // A popup itself may be named by its handle, as Windows allows.
  for (size_t i = 0; i < m->items.size(); ++i) {
    if ((m->items[i].flags & MF_POPUP) && m->items[i].popup == id) {
      *owner = menu;
      *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

MenuItem MakeItem(UINT flags, UINT newId, LPCSTR text) {
  MenuItem item;
  // Only kind and state bits are stored; request bits such as MF_BYPOSITION are dropped here.
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                        MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP |
                        MF_HILITE | MF_SYSMENU);
  if (flags & MF_POPUP) {
    item.popup = static_cast<HMENU>(newId);
    // A menu made with CreateMenu becomes a popup once it is attached to an item.
    if (MenuRecord* sub = FindMenu(item.popup)) sub->popup = true;
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = newId;
  }
  // For bitmap and owner-drawn items the pointer need not be a string, so it is never copied as
  // text.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
  if ((flags & (MF_BITMAP | MF_OWNERDRAW)) && text)
    item.id = (flags & MF_POPUP) ? 0 : newId;
  // A plain item without text turns into a separator, so the searches by command then pass over
  // it.
  if (!(flags & MF_POPUP) && !(flags & MF_SEPARATOR) && !text && !(flags & (MF_BITMAP | MF_OWNERDRAW)))
    item.flags |= MF_SEPARATOR;
  return item;
}

void Changed(HMENU) {
  // Menu bars show the change at the next DrawMenuBar, as on Windows.
}

}  // namespace

// The pointer stays good while other menus are added, since unordered_map does not move its
// elements, but it dies when this menu is erased.
MenuRecord* FindMenu(HMENU menu) {
  auto& menus = Menus();
  auto it = menus.find(menu);
  return it == menus.end() ? nullptr : &it->second;
}

// A position counts only within the given menu, so owner is then the menu itself. A command id is
// searched through the popups too, so owner may be a nested menu, and callers must edit that one.
bool LocateItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index) {
  MenuRecord* m = FindMenu(menu);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *owner = menu;
    *index = static_cast<int>(item);
    return true;
  }
  return FindById(menu, item, owner, index, 0);
}

// Each path entry pairs a popup with its position in its parent. If item 0 of a bar opens a popup
// holding the command, the path is that popup with 0; a command directly in the menu leaves the
// path empty.
bool PathToCommand(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>* path) {
  MenuRecord* m = FindMenu(menu);
  if (!m || path->size() > 16) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == id) return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!(it.flags & MF_POPUP)) continue;
    path->push_back({it.popup, static_cast<int>(i)});
    if (PathToCommand(it.popup, id, path)) return true;
    // Undoes the push for a branch without the command, so a failed search leaves the path as it
    // was.
    path->pop_back();
  }
  return false;
}

void DestroyMenuTree(HMENU menu) {
  MenuRecord* m = FindMenu(menu);
  if (!m) return;
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.flags & MF_POPUP) subs.push_back(it.popup);
  // The popup handles were copied out first because erasing frees the item list. Erasing before
  // the recursion also makes it stop if a popup leads back to this menu.
  Menus().erase(menu);
  for (HMENU s : subs) DestroyMenuTree(s);
}

void MenuBarChanged(HWND hwnd) {
  if (Presenter().menuBarChanged) Presenter().menuBarChanged(hwnd);
}

// Returns the lower-case letter after the first single ampersand, or 0 if there is none. "Save &&
// E&xit" gives 'x', since a doubled ampersand stands for a literal one; an ampersand at the very
// end is ignored.
char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      // The unsigned char cast is needed because tolower is undefined for negative values, which
      // plain char can hold for accented letters.
      return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
  }
  return 0;
}

HMENU MakeSystemMenu(bool mdiChild) {
  HMENU m = CreatePopupMenu();
  FindMenu(m)->system = true;
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  if (mdiChild) {
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  } else {
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
  }
  return m;
}

// Keeps the system menu's states in step with the window, as Windows does
// before showing it.
void RefreshSystemMenu(HWND hwnd, HMENU sys) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  // Restore is greyed only in the normal state. A maximised window cannot be moved or sized, while
  // a minimised one can be moved but not sized.
  bool normal = !w->minimized && !w->maximized;
  EnableMenuItem(sys, SC_RESTORE, MF_BYCOMMAND | (normal ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(sys, SC_MOVE, MF_BYCOMMAND | (w->maximized ? MF_GRAYED : MF_ENABLED));
  EnableMenuItem(sys, SC_SIZE,
                 MF_BYCOMMAND | ((normal && (w->style & WS_THICKFRAME)) ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(sys, SC_MINIMIZE,
                 MF_BYCOMMAND | ((!w->minimized && (w->style & WS_MINIMIZEBOX)) ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(sys, SC_MAXIMIZE,
                 MF_BYCOMMAND | ((!w->maximized && (w->style & WS_MAXIMIZEBOX)) ? MF_ENABLED : MF_GRAYED));
}

// Acts as if a person had picked the command: the window's bar is searched first, then its system
// menu. False means that nothing was posted, because the command was not found, is greyed, or the
// window or a popup went away during the messages.
bool ChooseMenuCommand(HWND hwnd, UINT id) {
  WindowRecord* w = Find(hwnd);
  if (!w) return false;
  // For a child window the menu slot means its control id, so it has no bar to search.
  HMENU bar = IsChildStyle(w) ? 0 : w->menu;
  std::vector<std::pair<HMENU, int>> path;
  bool system = false;
  HMENU root = bar;
  if (!bar || !PathToCommand(bar, id, &path)) {
    path.clear();
    root = GetSystemMenu(hwnd, FALSE);
    if (!root || !PathToCommand(root, id, &path)) return false;
    system = true;
  }
  // Sent before the state is read below, because programs often enable or grey their items in
  // answer to it.
  SendMessage(hwnd, WM_INITMENU, root, 0);
  if (system) {
    RefreshSystemMenu(hwnd, root);
    // The 1 in the high word tells the window that this popup is its system menu.
    SendMessage(hwnd, WM_INITMENUPOPUP, root, MAKELPARAM(0, 1));
  }
  for (auto& [popup, index] : path) {
    // The handlers run by each message may destroy the window or the menus, so both are looked up
    // again for each popup.
    if (!IsWindow(hwnd) || !FindMenu(popup)) return false;
    MenuRecord* pm = FindMenu(popup);
    SendMessage(hwnd, WM_INITMENUPOPUP, popup,
                MAKELPARAM(static_cast<WORD>(index), pm && pm->system ? 1 : 0));
    if (pm && pm->system) RefreshSystemMenu(IsMdiClient(GetParent(hwnd)) ? hwnd : hwnd, popup);
  }
  if (!IsWindow(hwnd)) return false;
  // Read only now, so that changes made by the init handlers count.
  UINT state = GetMenuState(root, id, MF_BYCOMMAND);
  if (state == 0xFFFF || (state & (MF_GRAYED | MF_DISABLED))) {
    SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    return false;
  }
  // 0xFFFF with a null menu is how Windows signals that the menu has closed.
  SendMessage(hwnd, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  bool sysItem = system;
  // The command may also come from a system menu that hangs in the bar as a popup; the first popup
  // on the path tells.
  if (!system && !path.empty()) {
    MenuRecord* first = FindMenu(path.front().first);
    sysItem = first && first->system;
  }
  if (sysItem) {
    // The system menu of a maximised MDI child in the frame's bar acts on
    // the child.
    HWND target = hwnd;
    if (!system) {
      HWND client = 0;
      for (HWND c : w->children)
        if (IsMdiClient(c)) client = c;
      if (client) target = GetActiveMdiChild(client);
    }
    // Posted, not sent, so the command runs from the message loop after this call has returned.
    PostMessage(target, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
  } else {
    PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
  return true;
}


// The handle counter is not reset, so handles from before are not given out again at once.
void ResetMenus() { Menus().clear(); }
}  // namespace win::detail

namespace win {

using namespace detail;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu)) return FALSE;
  DestroyMenuTree(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

// Puts a bar on a top-level window, or takes it off when menu is 0. The previous menu is not
// destroyed and remains the caller's to free.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowRecord* w = Find(hwnd);
  if (!w || IsChildStyle(w)) return FALSE;
  if (menu && !FindMenu(menu)) return FALSE;
  int oldW = ClientWidth(w), oldH = ClientHeight(w);
  w->menu = menu;
  MenuBarChanged(hwnd);
  // A bar takes room from the client area, so WM_SIZE goes out only if gaining or losing it
  // changed the client size.
  if (ClientWidth(w) != oldW || ClientHeight(w) != oldH) {
    SyncSurface(w);
    WPARAM type = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, type,
                MAKELPARAM(static_cast<WORD>(ClientWidth(w)), static_cast<WORD>(ClientHeight(w))));
  }
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (!w) return 0;
  // A child window gives back its control id here, as the two share one slot in Windows.
  return IsChildStyle(w) ? static_cast<HMENU>(w->id) : w->menu;
}

void DrawMenuBar(HWND hwnd) { MenuBarChanged(hwnd); }

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  WindowRecord* w = Find(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return 0;
  // Reverting only discards the customised menu and returns 0; the next call without revert builds
  // a fresh one.
  if (revert) {
    if (w->sysMenu) DestroyMenuTree(w->sysMenu);
    w->sysMenu = 0;
    return 0;
  }
  // Built on first use and then kept, so changes a program makes to it last. MDI children get the
  // variant with Ctrl+F4 and Next.
  if (!w->sysMenu) w->sysMenu = MakeSystemMenu(IsChildStyle(w) && IsMdiClient(w->parent));
  return w->sysMenu;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuRecord* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
  MenuRecord* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFF covers both a bad position and an item that opens a popup; a separator gives 0.
UINT GetMenuItemID(HMENU menu, int position) {
  MenuRecord* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFF;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  if (it.flags & MF_POPUP) return 0xFFFF;
  if (it.flags & MF_SEPARATOR) return 0;
  return it.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  HMENU owner;
  int index;
  // Emptied first, so a failed lookup leaves a valid empty string.
  if (buffer && size > 0) buffer[0] = 0;
  if (!LocateItem(menu, item, flags, &owner, &index)) return 0;
  const std::string& t = FindMenu(owner)->items[static_cast<size_t>(index)].text;
  // Without a usable buffer the result is the full length, which lets a caller size one.
  if (!buffer || size <= 0) return static_cast<int>(t.size());
  // Leaves room for the terminator: "&Open" into 5 bytes becomes "&Ope" and returns 4.
  int n = std::min<int>(size - 1, static_cast<int>(t.size()));
  std::memcpy(buffer, t.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return 0xFFFF;
  const MenuItem& it = FindMenu(owner)->items[static_cast<size_t>(index)];
  UINT state = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                           MF_HILITE | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK);
  if (it.flags & MF_POPUP) {
    MenuRecord* sub = FindMenu(it.popup);
    int count = sub ? static_cast<int>(sub->items.size()) : 0;
    // For a popup the item count goes in the high byte and the low flags stay below it: a greyed
    // popup with 3 items gives 0x0311. The mask keeps higher flag bits out of the count.
    state = static_cast<UINT>((count << 8) | (state & 0xFF));
  }
  return state;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT newId, LPCSTR text) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return FALSE;
  MenuItem& it = FindMenu(owner)->items[static_cast<size_t>(index)];
  HMENU oldPopup = (it.flags & MF_POPUP) ? it.popup : 0;
  it = MakeItem(flags, newId, text);
  // The replaced popup is destroyed with its submenus, unless the new item names the same popup
  // again.
  if (oldPopup && !((flags & MF_POPUP) && newId == oldPopup)) DestroyMenuTree(oldPopup);
  Changed(owner);
  return TRUE;
}

// Inserts before the located item, which for a command id may lie in a nested popup. If the item
// is not found, or the position is 0xFFFF or past the end, the new item goes at the end of the
// given menu.
BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT newId, LPCSTR text) {
  MenuRecord* m = FindMenu(menu);
  if (!m) return FALSE;
  HMENU owner = menu;
  int index = static_cast<int>(m->items.size());
  if (flags & MF_BYPOSITION) {
    if (item != 0xFFFF && item < m->items.size()) index = static_cast<int>(item);
  } else if (!LocateItem(menu, item, flags, &owner, &index)) {
    owner = menu;
    index = static_cast<int>(m->items.size());
  }
  MenuRecord* target = FindMenu(owner);
  target->items.insert(target->items.begin() + index, MakeItem(flags, newId, text));
  Changed(owner);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newId, LPCSTR text) {
  MenuRecord* m = FindMenu(menu);
  if (!m) return FALSE;
  m->items.push_back(MakeItem(flags, newId, text));
  Changed(menu);
  return TRUE;
}

static BOOL RemoveItem(HMENU menu, UINT item, UINT flags, bool destroy) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return FALSE;
  MenuRecord* m = FindMenu(owner);
  // Copied because the erase destroys the item, and its popup handle is still needed afterwards.
  MenuItem it = m->items[static_cast<size_t>(index)];
  m->items.erase(m->items.begin() + index);
  if (destroy && (it.flags & MF_POPUP)) DestroyMenuTree(it.popup);
  Changed(owner);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) { return RemoveItem(menu, item, flags, true); }
// Leaves a removed popup alive, so its handle can be attached elsewhere or destroyed later;
// DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) { return RemoveItem(menu, item, flags, false); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return -1;
  MenuItem& it = FindMenu(owner)->items[static_cast<size_t>(index)];
  BOOL old = static_cast<BOOL>(it.flags & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so passing MF_ENABLED, which is 0, clears them. The old bits
  // are returned, or -1 if there is no such item.
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  Changed(owner);
  return old;
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return -1;
  MenuItem& it = FindMenu(owner)->items[static_cast<size_t>(index)];
  BOOL old = static_cast<BOOL>(it.flags & MF_CHECKED);
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  Changed(owner);
  return old;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT flags) {
  HMENU owner;
  int index;
  if (!LocateItem(menu, item, flags, &owner, &index)) return FALSE;
  MenuItem& it = FindMenu(owner)->items[static_cast<size_t>(index)];
  it.flags = (it.flags & ~MF_HILITE) | (flags & MF_HILITE);
  return TRUE;
}

namespace detail {
using PopupChooser = UINT (*)(HMENU menu, HWND owner);
// Returns a reference so that a chooser can be assigned through it. It is asked only if the
// presenter has no trackPopupMenu hook.
PopupChooser& PopupMenuChooser() {
  static PopupChooser chooser = nullptr;
  return chooser;
}
}  // namespace detail

// Returns TRUE only when a command was posted, so a dismissed menu and a greyed choice both give
// FALSE.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  MenuRecord* m = FindMenu(menu);
  if (!m || !IsWindow(owner)) return FALSE;
  SendMessage(owner, WM_INITMENUPOPUP, menu, 0);
  UINT chosen = 0;
  if (Presenter().trackPopupMenu) {
    chosen = Presenter().trackPopupMenu(menu, flags, x, y, owner);
  } else if (PopupMenuChooser()) {
    chosen = PopupMenuChooser()(menu, owner);
  } else {
    ReportBlockedLoop("TrackPopupMenu with nobody to choose from the menu");
    return FALSE;
  }
  // 0 means nothing was chosen. The owner is checked again because it may have been destroyed
  // while the menu was up.
  if (!chosen || !IsWindow(owner)) return FALSE;
  UINT state = GetMenuState(menu, chosen, MF_BYCOMMAND);
  if (state == 0xFFFF || (state & (MF_GRAYED | MF_DISABLED))) return FALSE;
  PostMessage(owner, m->system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(chosen), 0);
  return TRUE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResource(instance, name, RT_MENU);
  if (!res) return 0;
  HGLOBAL mem = LoadResource(instance, res);
  const char* text = static_cast<const char*>(LockResource(mem));
  if (!text) return 0;
  std::string error;
  HMENU m = BuildMenuFromText(text, SizeofResource(instance, res), &error);
  // Freed only after parsing, since the text points into the resource.
  FreeResource(mem);
  return m;
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
  if (!menuTemplate) return 0;
  const char* text = static_cast<const char*>(menuTemplate);
  std::string error;
  // The template must be zero-terminated text in the form LoadMenu parses, because its length is
  // measured here.
  return BuildMenuFromText(text, std::strlen(text), &error);
}

}  // namespace win

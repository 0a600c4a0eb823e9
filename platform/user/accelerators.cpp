// Menus and accelerator tables from their text resources, and
// TranslateAccelerator.
#include <unordered_map>

#include "platform/user/menu_internal.h"
#include "platform/user/resource_text.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Turns menu and accelerator text into live objects, and key messages into commands.
// BuildMenuFromText parses its text into a tree of items, and AddItems walks that tree, making one
// popup menu per submenu. LoadAccelerators keeps each parsed table in two function-local stores:
// one maps a handle to its entries, the other an instance and name to the handle.
// TranslateAccelerator looks the handle up and sends the command of the first entry that matches.
bool AddItems(HMENU menu, const std::vector<MenuTemplateItem>& items) {
  for (const auto& it : items) {
    if (it.separator) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else if (it.popup) {
      HMENU sub = CreatePopupMenu();
      if (!sub || !AddItems(sub, it.items)) return false;
      AppendMenu(menu, MF_POPUP | it.flags, sub, it.text.c_str());
    } else {
      AppendMenu(menu, MF_STRING | it.flags, it.id, it.text.c_str());
    }
  }
  return true;
}

std::unordered_map<HACCEL, std::vector<ACCEL>>& Tables() {
  static std::unordered_map<HACCEL, std::vector<ACCEL>> t;
  return t;
}

struct AccelKey {
  HINSTANCE instance;
  std::string name;
};
// A list searched from the front, so a second load of the same name for the same instance gets the
// first handle back.
std::vector<std::pair<AccelKey, HACCEL>>& Loaded() {
  static std::vector<std::pair<AccelKey, HACCEL>> l;
  return l;
}

}  // namespace

HMENU BuildMenuFromText(const char* text, size_t size, std::string* error) {
  std::string s(text, size);
  std::vector<MenuTemplateItem> items;
  if (!ParseMenuTemplate(s, &items, error)) return 0;
  HMENU menu = CreateMenu();
  if (!AddItems(menu, items)) {
    DestroyMenu(menu);
    return 0;
  }
  return menu;
}

}  // namespace win::detail

namespace win {

using namespace detail;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  // An integer resource becomes "#" and its number, so 5 is stored as "#5". Upper-casing then
  // makes "Main" and "MAIN" one key.
  std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name))
                                         : std::string(name ? name : "");
  for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (auto& [k, h] : Loaded())
    if (k.instance == instance && k.name == key) return h;
  HRSRC res = FindResource(instance, name, RT_ACCELERATOR);
  if (!res) return 0;
  HGLOBAL mem = LoadResource(instance, res);
  const char* text = static_cast<const char*>(LockResource(mem));
  if (!text) return 0;
  std::vector<ACCEL> table;
  std::string error;
  bool ok = ParseAcceleratorTable(std::string(text, SizeofResource(instance, res)), &table, &error);
  FreeResource(mem);
  if (!ok) return 0;
  // Entries are not erased, so the size grows with each load and handles stay distinct: 0x7800,
  // 0x7802, 0x7804.
  HACCEL h = static_cast<HACCEL>(0x7800 + Tables().size() * 2);
  Tables()[h] = std::move(table);
  Loaded().push_back({{instance, key}, h});
  return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  auto it = Tables().find(accel);
  if (it == Tables().end()) return 0;
  UINT m = msg->message;
  bool keyMsg = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool charMsg = m == WM_CHAR || m == WM_SYSCHAR;
  if (!keyMsg && !charMsg) return 0;
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool control = GetKeyState(VK_CONTROL) & 0x8000;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  for (const ACCEL& a : it->second) {
    bool match = false;
    if (a.fFlags & FVIRTKEY) {
      // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
      match = keyMsg && a.key == msg->wParam && shift == ((a.fFlags & FSHIFT) != 0) &&
              control == ((a.fFlags & FCONTROL) != 0) && alt == ((a.fFlags & FALT) != 0);
    } else {
      // Shift is not compared, because the character itself already reflects it.
      match = charMsg && a.key == msg->wParam && alt == ((a.fFlags & FALT) != 0);
    }
    if (!match) continue;
    // As with a menu click, the program may update the item first; a
    // disabled item takes the key without a command.
    HMENU bar = GetMenu(hwnd);
    WindowRecord* w = Find(hwnd);
    bool child = w && IsChildStyle(w);
    std::vector<std::pair<HMENU, int>> path;
    if (!child && bar && !IsIconic(hwnd) && PathToCommand(bar, a.cmd, &path)) {
      SendMessage(hwnd, WM_INITMENU, bar, 0);
      for (auto& [popup, index] : path)
        if (IsWindow(hwnd) && FindMenu(popup))
          SendMessage(hwnd, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(index), 0));
      // The update messages run program code that may destroy the window; the key still counts as
      // used.
      if (!IsWindow(hwnd)) return 1;
      UINT state = GetMenuState(bar, a.cmd, MF_BYCOMMAND);
      // 0xFFFF means the command is no longer in the menu, and then it is sent all the same.
      if (state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
    // Commands from 0xF000 up are system commands. In WM_COMMAND the high word 1 marks an
    // accelerator, where a menu sends 0.
    if (a.cmd >= 0xF000)
      SendMessage(hwnd, WM_SYSCOMMAND, a.cmd, 0);
    else
      SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}

}  // namespace win

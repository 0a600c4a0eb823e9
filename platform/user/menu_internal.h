// The menu model, shared by menus, accelerators, MDI and the harness.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace win::detail {

struct MenuItem {
  UINT flags = 0;  // MF_ state and kind bits
  UINT id = 0;
  HMENU popup = 0;
  std::string text;
};

struct MenuRecord {
  bool popup = false;
  bool system = false;
  std::vector<MenuItem> items;
};

MenuRecord* FindMenu(HMENU menu);
// Finds an item by command (searching popups) or by position.
bool LocateItem(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index);
// The chain of popups, from the menu bar's own popup down, that leads to
// the command; false when the menu does not hold it.
bool PathToCommand(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>* path);

// Keeps the system menu's states in step with the window (Restore, Move,
// Size, Minimize, Maximize), as before it is shown.
void RefreshSystemMenu(HWND hwnd, HMENU sys);

// A menu's text form, parsed; 0 on a syntax error (with the reason).
HMENU BuildMenuFromText(const char* text, size_t size, std::string* error);

}  // namespace win::detail

#include "shell/recent_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/document_names.h"
#include "shell/menu_bar.h"
#include "shell/menu_tables.h"
#include "shell/settings.h"
#include "shell/settings_values.h"

namespace shell {

namespace {

uint16_t g_count = 0;

bool ShowList() { return GetUserSettings().ShowList != 0; }
// The limit as stored (the reader keeps it within 1 .. 9); guarded again so
// no item id can reach past the last recent-file command.
int MaxItems() {
  return std::clamp<int>(GetUserSettings().MaxItems, 1,
                         kLastRecentFileCommand - kFirstRecentFileCommand + 1);
}

// Case folding of the Latin letters, whatever locale the host runs in.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool SamePathIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (Fold(*a) != Fold(*b)) return false;
  return *a == *b;
}

bool ItemPath(win::HMENU popup, int index, char* path, int size) {
  return GetRecentFilePath(popup, static_cast<uint16_t>(kFirstRecentFileCommand + index), path,
                           size) != 0;
}

// Sets item `index` (from 0) to the path: an existing item's text is
// replaced, the next free one is appended (after the separator when the
// list was empty). Ids at or past the limit are refused.
void SetItem(win::HMENU popup, int index, const char* path) {
  if (index >= MaxItems() || index > g_count) return;
  char text[kRecentFileTextSize];
  std::snprintf(text, sizeof text, "&%d %s", index + 1, path);
  const uint16_t id = static_cast<uint16_t>(kFirstRecentFileCommand + index);
  if (index < g_count) {
    win::ModifyMenu(popup, id, win::MF_BYCOMMAND | win::MF_STRING, id, text);
    return;
  }
  if (g_count == 0) win::AppendMenu(popup, win::MF_SEPARATOR, 0, nullptr);
  win::AppendMenu(popup, win::MF_STRING, id, text);
  ++g_count;
}

// Moves items 0 .. last - 1 one place down (item k takes item k - 1's
// path, from the last up) and puts the path on top.
void ShiftDownAndSetTop(win::HMENU popup, int last, const char* path) {
  char moved[kRecentFileTextSize];
  for (int k = last; k >= 1; --k)
    if (ItemPath(popup, k - 1, moved, sizeof moved)) SetItem(popup, k, moved);
  SetItem(popup, 0, path);
}

void DeleteLastItemByPosition(win::HMENU popup) {
  const int n = win::GetMenuItemCount(popup);
  if (n > 0) win::DeleteMenu(popup, static_cast<win::UINT>(n - 1), win::MF_BYPOSITION);
}

struct MruNames {
  char section[kSettingStringSize] = {};
  char key[kSettingStringSize] = {};
  MruNames() { LoadSettingNames(section, kSectionMruList, key, kKeyFileName); }
  // The key of entry n (from 1): "FileName" and the number.
  std::string Entry(int n) const { return std::string(key) + std::to_string(n); }
};

}  // namespace

win::HMENU GetFilePopup() {
  win::HMENU bar = GetFrameMenu();
  // The frame's own bar, before any bar was swapped in, is the generic one.
  const uint16_t set = GetCurrentMenuSet() ? GetCurrentMenuSet() : kGenericMenuBar;
  const PopupLayoutRow* row = bar ? FindPopupRow(set, kPopupFile) : nullptr;
  if (!row) return 0;
  int position = row->position;
  // A maximised page window puts its system menu in the bar's first place.
  bool maximised = false;
  GetActivePageWindowOfFrame(&maximised);
  if (maximised) ++position;
  return win::GetSubMenu(bar, position);
}

uint16_t GetRecentFileCount() { return g_count; }

int16_t GetRecentFilePath(win::HMENU popup, uint16_t command, char* path, int size) {
  if (path && size > 0) path[0] = '\0';
  if (!popup || !path || size <= 0) return 0;
  if (command < kFirstRecentFileCommand || command >= kFirstRecentFileCommand + g_count) return 0;
  char text[kRecentFileTextSize] = {};
  if (win::GetMenuString(popup, command, text, sizeof text, win::MF_BYCOMMAND) <= 0) return 0;
  const char* blank = std::strchr(text, ' ');
  const char* p = blank ? blank + 1 : text + std::strlen(text);
  const size_t n = std::strlen(p);
  if (n >= static_cast<size_t>(size)) return 0;
  std::memcpy(path, p, n + 1);
  return 1;
}

int16_t GetRecentFile(uint16_t command, char* path) {
  return GetRecentFilePath(GetFilePopup(), command, path, kDocumentNameSize);
}

void AddRecentFile(const char* path) {
  if (!ShowList() || !path || !*path) return;
  win::HMENU popup = GetFilePopup();
  if (!popup) return;
  char item[kRecentFileTextSize];
  for (int i = 0; i < g_count; ++i) {
    if (ItemPath(popup, i, item, sizeof item) && SamePathIgnoringCase(item, path)) {
      MoveRecentFileToTop(static_cast<uint16_t>(kFirstRecentFileCommand + i));
      return;
    }
  }
  // A full list loses its last path; otherwise the list grows by one.
  const int last = g_count < MaxItems() ? g_count : g_count - 1;
  ShiftDownAndSetTop(popup, last, path);
}

void MoveRecentFileToTop(uint16_t command) {
  if (!ShowList()) return;
  win::HMENU popup = GetFilePopup();
  char path[kRecentFileTextSize];
  if (command == kFirstRecentFileCommand || !GetRecentFilePath(popup, command, path, sizeof path))
    return;
  ShiftDownAndSetTop(popup, command - kFirstRecentFileCommand, path);
}

void RemoveRecentFile(uint16_t command) {
  if (!ShowList()) return;
  win::HMENU popup = GetFilePopup();
  if (!popup || command < kFirstRecentFileCommand || command >= kFirstRecentFileCommand + g_count)
    return;
  char moved[kRecentFileTextSize];
  for (int k = command - kFirstRecentFileCommand; k + 1 < g_count; ++k)
    if (ItemPath(popup, k + 1, moved, sizeof moved)) SetItem(popup, k, moved);
  win::DeleteMenu(popup, kFirstRecentFileCommand + g_count - 1u, win::MF_BYCOMMAND);
  --g_count;
  if (g_count == 0) DeleteLastItemByPosition(popup);
}

void LoadRecentFiles() {
  // The items of an earlier bar went with it.
  g_count = 0;
  if (!ShowList()) return;
  win::HMENU popup = GetFilePopup();
  if (!popup) return;
  const MruNames names;
  const int limit = MaxItems();
  for (int n = 1; g_count < limit; ++n) {
    char path[kRecentFileTextSize] = {};
    const int got = win::GetPrivateProfileString(names.section, names.Entry(n).c_str(), "", path,
                                                 sizeof path, SettingsFileName());
    if (got <= 0) break;
    // A value that fills the buffer was cut short: it names no file.
    if (got >= kRecentFileTextSize - 1) continue;
    SetItem(popup, g_count, path);
  }
}

void SaveAndRemoveRecentFiles() {
  win::HMENU popup = GetFilePopup();
  // Without a File popup the list is not in the menus to be saved; the
  // stored paths stay as they are.
  if (!popup) return;
  const MruNames names;
  win::WritePrivateProfileString(names.section, nullptr, nullptr, SettingsFileName());
  const UserSettings& u = GetUserSettings();
  WriteSettingInt(u.ShowList, kSectionMruList, kKeyShowList);
  WriteSettingInt(u.MaxItems, kSectionMruList, kKeyMaxItems);
  if (ShowList()) {
    char path[kRecentFileTextSize];
    for (int i = 0; i < g_count; ++i)
      if (ItemPath(popup, i, path, sizeof path))
        win::WritePrivateProfileString(names.section, names.Entry(i + 1).c_str(), path,
                                       SettingsFileName());
  }
  if (g_count > 0) {
    for (int i = 0; i < g_count; ++i)
      win::DeleteMenu(popup, kFirstRecentFileCommand + static_cast<win::UINT>(i),
                      win::MF_BYCOMMAND);
    DeleteLastItemByPosition(popup);  // the separator
    g_count = 0;
  }
}

void SetRecentFileLimit(int16_t maxItems) {
  GetUserSettings().MaxItems = static_cast<int16_t>(std::clamp<int>(maxItems, 1, 9));
  while (g_count > MaxItems()) {
    const uint16_t before = g_count;
    RemoveRecentFile(static_cast<uint16_t>(kFirstRecentFileCommand + g_count - 1));
    if (g_count == before) break;  // ShowList off or no popup: nothing to remove
  }
}

}  // namespace shell

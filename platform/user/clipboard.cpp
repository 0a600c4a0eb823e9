// The clipboard, kept in this process: formats with their global handles,
// registered format names, the opener and the owner. The host connects it
// to the system clipboard.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/user/window_internal.h"

namespace win {

namespace {

// Holds one clipboard for the whole process in a single ClipState that every function reaches
// through C(). A program opens it, empties it, which makes the opener the owner, sets its handles
// and closes it; a reader opens it and fetches them. A null handle is a promise: the owner is
// asked to supply the data when it is first read.
struct ClipState {
  HWND opener = 0;
  bool open = false;
  HWND owner = 0;
  std::vector<std::pair<UINT, HANDLE>> formats;  // in the order they were set
  std::vector<std::string> names;                // format 0xC000 + index
};

ClipState& C() {
  static ClipState c;
  return c;
}

void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  // Bitmaps and palettes are drawing objects; the rest global memory.
  if (format == CF_BITMAP || format == CF_PALETTE) return;
  GlobalFree(h);
}

}  // namespace

UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  auto& names = C().names;
  // Names match without regard to case, so the same name gives the same number: the first one
  // registered is 0xC000, the next 0xC001.
  for (size_t i = 0; i < names.size(); ++i)
    if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
  names.push_back(name);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  auto& names = C().names;
  if (format < 0xC000 || format - 0xC000u >= names.size() || !buffer || size <= 0) return 0;
  const std::string& n = names[format - 0xC000u];
  // One byte is left for the terminator: "Rich Text" in a buffer of 5 becomes "Rich" and returns
  // 4.
  int len = std::min<int>(size - 1, static_cast<int>(n.size()));
  std::memcpy(buffer, n.data(), static_cast<size_t>(len));
  buffer[len] = 0;
  return len;
}

BOOL OpenClipboard(HWND owner) {
  ClipState& c = C();
  if (c.open) return FALSE;
  c.open = true;
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipState& c = C();
  if (!c.open) return FALSE;
  c.open = false;
  c.opener = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipState& c = C();
  if (!c.open) return FALSE;
  // The old owner hears of the loss before its handles are freed, unless it is the one emptying.
  if (c.owner && c.owner != c.opener && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
  for (auto& [f, h] : c.formats) FreeData(f, h);
  c.formats.clear();
  // Ownership changes here, not in OpenClipboard, so opening just to read leaves the owner alone.
  c.owner = c.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipState& c = C();
  if (!c.open || !format) return 0;
  for (auto& [f, h] : c.formats) {
    if (f == format) {
      // Setting the same handle again must not free it.
      if (h != data) FreeData(f, h);
      h = data;
      return data ? data : 1;
    }
  }
  c.formats.push_back({format, data});
  // A promise has no handle to return, so 1 stands for success and 0 stays the error value.
  return data ? data : 1;
}

HANDLE GetClipboardData(UINT format) {
  ClipState& c = C();
  if (!c.open) return 0;
  for (auto& [f, h] : c.formats) {
    if (f != format) continue;
    if (!h && c.owner && IsWindow(c.owner)) {
      // Delayed rendering: the owner renders it now.
      SendMessage(c.owner, WM_RENDERFORMAT, format, 0);
      // The owner answers through SetClipboardData while the clipboard is still open; the new
      // search finds the handle it stored.
      for (auto& [f2, h2] : c.formats)
        if (f2 == format) return h2;
    }
    return h;
  }
  return 0;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  for (auto& [f, h] : C().formats)
    if (f == format) return TRUE;
  return FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  ClipState& c = C();
  if (!c.open) return 0;
  // 0 starts the walk and each result is passed back in for the next; the last format, or an
  // unknown one, gives 0.
  if (format == 0) return c.formats.empty() ? 0 : c.formats.front().first;
  for (size_t i = 0; i < c.formats.size(); ++i)
    if (c.formats[i].first == format) return i + 1 < c.formats.size() ? c.formats[i + 1].first : 0;
  return 0;
}

int CountClipboardFormats() { return static_cast<int>(C().formats.size()); }

HWND GetClipboardOwner() { return C().owner; }

}  // namespace win

namespace win::detail {
void ResetClipboard() {
  // Handles are freed first because the assignment forgets them; registered names go too, and no
  // owner is told.
  for (auto& [f, h] : C().formats) FreeData(f, h);
  C() = ClipState{};
}
}  // namespace win::detail

// Dropped files: drop handles in global memory and WM_DROPFILES.
#include <cstring>

#include "platform/shell/shellapi.h"
#include "platform/user/user.h"

namespace win {

namespace {

// A drop handle's block: WORD count, POINT (client), WORD in-client flag,
// then the names, each ending in a zero byte.
constexpr size_t kHeader = 8;

// Finds a name by stepping over the ones before it, since the block holds no offsets. The end
// bound stops the walk in a short or unterminated block, and null means the name is not there.
const char* NameAt(const char* block, DWORD size, UINT index) {
  const char* p = block + kHeader;
  const char* end = block + size;
  // With "ab" and "c" stored, index 1 steps from offset 8 over 2 letters and a zero to offset 11.
  for (UINT i = 0; i < index && p < end; ++i) p += strnlen(p, static_cast<size_t>(end - p)) + 1;
  return p < end ? p : nullptr;
}

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  LONG ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  SetWindowLong(hwnd, GWL_EXSTYLE, accept ? (ex | static_cast<LONG>(WS_EX_ACCEPTFILES))
                                          : (ex & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DWORD bytes = GlobalSize(drop);
  const char* block = static_cast<const char*>(GlobalLock(drop));
  if (!block || bytes < kHeader) {
    if (block) GlobalUnlock(drop);
    return 0;
  }
  // The count is stored low byte first. The unsigned casts keep a byte of 0x80 or more from being
  // sign-extended.
  UINT count = static_cast<UINT>(static_cast<unsigned char>(block[0]) | (static_cast<unsigned char>(block[1]) << 8));
  UINT result = 0;
  if (index == 0xFFFF) {
    result = count;
  } else if (index < count) {
    const char* name = NameAt(block, bytes, index);
    if (name) {
      size_t len = strnlen(name, static_cast<size_t>(block + bytes - name));
      if (!buffer) {
        result = static_cast<UINT>(len);
      } else if (size > 0) {
        // One byte is kept for the terminator: a 10-letter name and a size of 8 copy 7 letters and
        // return 7.
        size_t n = len < size - 1u ? len : size - 1u;
        std::memcpy(buffer, name, n);
        buffer[n] = 0;
        result = static_cast<UINT>(n);
      }
    }
  }
  GlobalUnlock(drop);
  return result;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const unsigned char* block = static_cast<const unsigned char*>(GlobalLock(drop));
  if (!block || GlobalSize(drop) < kHeader) {
    if (block) GlobalUnlock(drop);
    return FALSE;
  }
  if (point) {
    // The cast to 16 bits restores the sign: bytes FF FF read as -1, a point left of the client
    // area.
    point->x = static_cast<int16_t>(block[2] | (block[3] << 8));
    point->y = static_cast<int16_t>(block[4] | (block[5] << 8));
  }
  BOOL inClient = block[6] ? TRUE : FALSE;
  GlobalUnlock(drop);
  return inClient;
}

// The receiver of WM_DROPFILES owns the handle, so this should be its last use.
void DragFinish(HDROP drop) { GlobalFree(drop); }

bool DropFilesOnWindow(HWND hwnd, const std::vector<std::string>& paths, POINT clientPoint) {
  HWND target = hwnd;
  POINT pt = clientPoint;
  // Climbs through child windows only; a window without WS_CHILD ends the search.
  while (target && !(GetWindowLong(target, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_ACCEPTFILES))) {
    HWND parent = (GetWindowLong(target, GWL_STYLE) & WS_CHILD) ? GetParent(target) : 0;
    // Keeps the point in the coordinates of the window now being tried.
    if (parent) MapWindowPoints(target, parent, &pt, 1);
    target = parent;
  }
  // 0xFFFF files are refused because that index asks DragQueryFile for the count.
  if (!target || paths.empty() || paths.size() > 0xFFFE) return false;
  size_t bytes = kHeader;
  for (const auto& p : paths) bytes += p.size() + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
  if (!h) return false;
  unsigned char* block = static_cast<unsigned char*>(GlobalLock(h));
  block[0] = LOBYTE(static_cast<WORD>(paths.size()));
  block[1] = HIBYTE(static_cast<WORD>(paths.size()));
  block[2] = LOBYTE(static_cast<WORD>(pt.x));
  block[3] = HIBYTE(static_cast<WORD>(pt.x));
  block[4] = LOBYTE(static_cast<WORD>(pt.y));
  block[5] = HIBYTE(static_cast<WORD>(pt.y));
  RECT c;
  GetClientRect(target, &c);
  block[6] = PtInRect(&c, pt) ? 1 : 0;
  size_t at = kHeader;
  for (const auto& p : paths) {
    std::memcpy(block + at, p.c_str(), p.size() + 1);
    at += p.size() + 1;
  }
  GlobalUnlock(h);
  // Once posted, the block belongs to the receiver; if posting fails it is still ours to free.
  if (!PostMessage(target, WM_DROPFILES, h, 0)) {
    GlobalFree(h);
    return false;
  }
  return true;
}

}  // namespace win

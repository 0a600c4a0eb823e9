// Focus, activation, capture, key state, the mouse cursor and the caret.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/input_feed.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

// Keeps one shared input state for all windows, with the calls that read and change it. A fed
// event changes asyncKeys at once and joins the input queue; UpdateKeyStateFor carries it into
// keys later, and TranslateMessage makes characters from that second table. SetFocus and
// ActivateTopLevel call each other: focus activates the top-level window first, and activation
// clears a focus left behind in the old one. Both send messages whose handlers may move focus or
// activation again, so they compare the state after sending and give way to a newer change. A
// presenter, where it has set the callback, is told of the changes.
struct InputState {
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  HWND sysModal = 0;
  BYTE keys[256] = {};       // as of the last message read
  BYTE asyncKeys[256] = {};  // as of now
  POINT cursor{512, 384};
  RECT clip{};
  bool clipped = false;
  HCURSOR current = 0;
  int showCount = 0;
  UINT doubleClickTime = 500;
  // The caret.
  HWND caretOwner = 0;
  int caretW = 0, caretH = 0;
  int caretX = 0, caretY = 0;
  int caretHide = 1;
  UINT blinkTime = 530;
};

// Built on first use, so it is ready even for a call made during static initialisation.
InputState& S() {
  static InputState s;
  return s;
}

// Bit 0x80 means down and bit 0x01 is the toggle used for Caps Lock. The toggle flips only when
// the key was up, so auto-repeat leaves it alone: pressing, releasing and pressing again gives
// 0x81, 0x01, 0x80.
void ApplyKey(BYTE* keys, UINT message, int vk) {
  vk &= 0xFF;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<BYTE>(~0x80);
  }
}

// Buttons have only a down bit here, no toggle. Messages not listed, such as moves, change
// nothing.
void ApplyMouse(BYTE* keys, UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: keys[VK_LBUTTON] |= 0x80; break;
    case WM_LBUTTONUP: keys[VK_LBUTTON] &= 0x7F; break;
    case WM_RBUTTONDOWN: keys[VK_RBUTTON] |= 0x80; break;
    case WM_RBUTTONUP: keys[VK_RBUTTON] &= 0x7F; break;
    case WM_MBUTTONDOWN: keys[VK_MBUTTON] |= 0x80; break;
    case WM_MBUTTONUP: keys[VK_MBUTTON] &= 0x7F; break;
    default: break;
  }
}

// Sends the complete caret state each time. The caret counts as visible only with an owner and a
// hide count of 0, so clearing the owner and calling this is enough to make it vanish.
void NotifyCaret() {
  InputState& s = S();
  if (!Presenter().caretChanged) return;
  RECT r{static_cast<int16_t>(s.caretX), static_cast<int16_t>(s.caretY),
         static_cast<int16_t>(s.caretX + s.caretW), static_cast<int16_t>(s.caretY + s.caretH)};
  Presenter().caretChanged(s.caretOwner, s.caretOwner && s.caretHide <= 0, r);
}

// An entry's index is part of its handle, so entries must never be removed or reordered. The name
// is stored in upper case, or as "#" and the number for a numbered resource.
struct CursorEntry {
  HINSTANCE instance;
  std::string name;
  bool icon;
};
std::vector<CursorEntry>& Cursors() {
  static std::vector<CursorEntry> c;
  return c;
}

// Loading the same name again gives the same handle, so handles can be compared. The index is
// spread over even numbers from 0x7C00: the third entry, index 2, is 0x7C04. Cursors and icons
// share the table, and the icon flag keeps equal names apart.
HCURSOR CursorHandle(HINSTANCE instance, LPCSTR name, bool icon) {
  std::string key = IS_INTRESOURCE(name)
                        ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name))
                        : std::string(name);
  for (auto& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto& c = Cursors();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].instance == instance && c[i].name == key && c[i].icon == icon)
      return static_cast<HCURSOR>(0x7C00 + i * 2);
  c.push_back({instance, key, icon});
  return static_cast<HCURSOR>(0x7C00 + (c.size() - 1) * 2);
}

// Reads a little-endian number of up to 4 bytes without needing alignment: the bytes 0x34 0x12
// give 0x1234.
uint32_t LeValue(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The resource's bytes, or null when it is missing.
const uint8_t* ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, DWORD* size) {
  HRSRC r = FindResource(instance, name, type);
  // The size is written only once the resource is found, so after a null result it must not be
  // relied on.
  if (!r) return nullptr;
  HGLOBAL g = LoadResource(instance, r);
  *size = SizeofResource(instance, r);
  return g ? static_cast<const uint8_t*>(LockResource(g)) : nullptr;
}

}  // namespace

// Turns a handle back into its table entry, finds the resource and unpacks its two one-bit masks.
// It fails for icons and for system cursors, which have no module to read from. The output is
// filled only after the last check, so a failed call leaves it untouched.
bool GetCursorImage(HCURSOR cursor, CursorImage* out) {
  uintptr_t h = static_cast<uintptr_t>(cursor);
  auto& c = Cursors();
  if (!out || h < 0x7C00 || (h - 0x7C00) % 2 || (h - 0x7C00) / 2 >= c.size()) return false;
  const CursorEntry& e = c[(h - 0x7C00) / 2];
  if (!e.instance || e.icon) return false;
  LPCSTR name = e.name.c_str();
  // Undoes the "#" form made by CursorHandle, since the resource lookup wants the number itself.
  if (!e.name.empty() && e.name[0] == '#') name = MAKEINTRESOURCE(std::atoi(e.name.c_str() + 1));
  // The group's first entry names the image; a bare RT_CURSOR by the name
  // is taken as the image itself.
  DWORD size = 0;
  const uint8_t* image = nullptr;
  if (const uint8_t* group = ResourceBytes(e.instance, name, MAKEINTRESOURCE(12), &size)) {
    // Needs the 6-byte group header and one 14-byte entry; the image's resource number is the last
    // field of that entry.
    if (size < 6 + 14 || LeValue(group + 4, 2) < 1) return false;
    UINT id = LeValue(group + 6 + 12, 2);
    image = ResourceBytes(e.instance, MAKEINTRESOURCE(id), RT_CURSOR, &size);
  } else {
    image = ResourceBytes(e.instance, name, RT_CURSOR, &size);
  }
  // The image starts with 4 bytes of hot spot, followed by a bitmap header of at least 40 bytes.
  if (!image || size < 4 + 40) return false;
  const uint8_t* bih = image + 4;
  uint32_t headerSize = LeValue(bih, 4);
  int32_t width = static_cast<int32_t>(LeValue(bih + 4, 4));
  // The stored height covers both masks, one above the other, so 64 means a cursor 32 rows high.
  int32_t height = static_cast<int32_t>(LeValue(bih + 8, 4)) / 2;
  uint32_t bits = LeValue(bih + 14, 2);
  uint32_t colours = LeValue(bih + 32, 4);
  if (headerSize < 40 || bits != 1 || width <= 0 || height <= 0 || width > 256 || height > 256)
    return false;
  // A one-bit image has at most two colours, and 0 in the header stands for the full number. The
  // count is needed to skip the colour table.
  if (colours == 0 || colours > 2) colours = 2;
  // Rows are padded to 4 bytes: a width of 32 gives 4 bytes and a width of 33 gives 8.
  size_t stride = static_cast<size_t>((width + 31) / 32) * 4;
  size_t offset = 4 + headerSize + colours * 4;
  size_t maskBytes = stride * static_cast<size_t>(height);
  // The AND mask follows directly after the XOR mask. A 32 by 32 cursor with a 40-byte header and
  // two colours has its masks at 4 + 40 + 8 = 52 and needs 52 + 2 * 128 = 308 bytes.
  if (offset + 2 * maskBytes > size) return false;
  out->width = width;
  out->height = height;
  out->hotX = static_cast<int>(LeValue(image, 2));
  out->hotY = static_cast<int>(LeValue(image + 2, 2));
  out->xorMask.assign(maskBytes, 0);
  out->andMask.assign(maskBytes, 0);
  // Stored from the bottom row up: turned top down here.
  for (int y = 0; y < height; ++y) {
    // Output row 0 comes from the last stored row, height - 1.
    const uint8_t* row = image + offset + stride * static_cast<size_t>(height - 1 - y);
    std::memcpy(out->xorMask.data() + stride * static_cast<size_t>(y), row, stride);
    std::memcpy(out->andMask.data() + stride * static_cast<size_t>(y), row + maskBytes, stride);
  }
  return true;
}

// Works on the table behind GetKeyState only, so a program sees the keys as they were at the
// message it is handling, however far the feeding has gone ahead.
void UpdateKeyStateFor(const MSG& msg) {
  InputState& s = S();
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
    ApplyMouse(s.keys, msg.message);
  else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
    ApplyKey(s.keys, msg.message, msg.wParam);
}

// Clears each role the window holds without sending it any message. Without this a stale handle
// would stay as focus, capture or active window.
void ForgetWindowInput(HWND hwnd) {
  InputState& s = S();
  if (s.focus == hwnd) s.focus = 0;
  if (s.capture == hwnd) s.capture = 0;
  if (s.active == hwnd) s.active = 0;
  if (s.sysModal == hwnd) s.sysModal = 0;
  if (s.caretOwner == hwnd) {
    s.caretOwner = 0;
    NotifyCaret();
  }
}

// Takes any window and activates its top-level window; 0 deactivates without a successor. The old
// window is told first, while it still counts as active, then the new one is raised and told.
void ActivateTopLevel(HWND hwnd, bool byMouse) {
  InputState& s = S();
  if (hwnd && !IsWindow(hwnd)) return;
  if (hwnd) hwnd = TopLevelOf(hwnd);
  HWND old = s.active;
  if (old == hwnd) return;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
    // The handler's own choice wins; going on would undo it.
    if (s.active != old) return;  // someone else activated a window meanwhile
  }
  // Set before the messages to the new window: a WM_ACTIVATE handler often calls SetFocus, which
  // would start another activation if this window did not count as active yet.
  s.active = hwnd;
  if (Presenter().activeChanged) Presenter().activeChanged(hwnd);
  if (!hwnd) {
    if (s.focus) SetFocus(0);
    return;
  }
  WindowRecord* w = Find(hwnd);
  if (w) Relink(w, HWND_TOP);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessage(hwnd, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE,
              MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
  // A focus left in the window that lost the activation goes.
  if (s.focus && old && (s.focus == old || IsChild(old, s.focus)) && s.active == hwnd)
    SetFocus(0);
}


// The cursor table is not part of this state, so cursor handles stay valid after a reset.
void ResetInput() { S() = InputState{}; }
}  // namespace win::detail

namespace win {

using namespace detail;

// Returns the window that had the focus before, or 0 when there was none or when hwnd is not a
// window. Passing 0 takes the focus away without touching the activation.
HWND SetFocus(HWND hwnd) {
  InputState& s = S();
  HWND old = s.focus;
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (top != s.active) ActivateTopLevel(top, false);
    // Activation ran message handlers: the target may be gone, may already have the focus, or the
    // focus may have moved, so all three are looked at again and old is reread.
    if (!IsWindow(hwnd)) return old;
    if (s.focus == hwnd) return old;
    old = s.focus;
  }
  if (old && IsWindow(old)) {
    SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The old window's WM_KILLFOCUS handler has moved the focus itself, and that newer choice
    // stands.
    if (s.focus != old) return old;
  }
  // The target is checked once more, as the WM_KILLFOCUS handler may have destroyed it. The state
  // is set before WM_SETFOCUS, so GetFocus inside that handler already gives the new window.
  s.focus = hwnd && IsWindow(hwnd) ? hwnd : 0;
  if (Presenter().focusChanged) Presenter().focusChanged(s.focus);
  if (s.focus) SendMessage(s.focus, WM_SETFOCUS, old && IsWindow(old) ? old : 0, 0);
  return old;
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = S().active;
  ActivateTopLevel(hwnd, false);
  return old;
}

HWND GetActiveWindow() { return S().active; }

// Anything that is not a window, 0 included, ends the capture.
HWND SetCapture(HWND hwnd) {
  InputState& s = S();
  HWND old = s.capture;
  s.capture = IsWindow(hwnd) ? hwnd : 0;
  if (Presenter().captureChanged) Presenter().captureChanged(s.capture);
  return old;
}

void ReleaseCapture() {
  S().capture = 0;
  if (Presenter().captureChanged) Presenter().captureChanged(0);
}

HWND GetCapture() { return S().capture; }

HWND SetSysModalWindow(HWND hwnd) {
  HWND old = S().sysModal;
  S().sysModal = hwnd;
  return old;
}
HWND GetSysModalWindow() { return S().sysModal; }

// Moves the down bit to bit 15 and keeps the toggle in bit 0. The 16-bit cast makes a held key
// negative, so callers may test either the sign or 0x8000.
int GetKeyState(int vk) {
  BYTE b = S().keys[vk & 0xFF];
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) b |= 0;
  return static_cast<int16_t>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

// Reads the table that feeding changes at once, so it can report a key whose message still waits
// in the queue.
int GetAsyncKeyState(int vk) {
  BYTE b = S().asyncKeys[vk & 0xFF];
  return static_cast<int16_t>((b & 0x80) ? 0x8000 : 0);
}

// The buffer must hold 256 bytes. This and SetKeyboardState work on the table of read messages;
// GetAsyncKeyState is not affected.
void GetKeyboardState(BYTE* keys) {
  if (keys) std::memcpy(keys, S().keys, 256);
}
void SetKeyboardState(const BYTE* keys) {
  if (keys) std::memcpy(S().keys, keys, 256);
}

// Right and bottom edges are exclusive, hence the - 1: on a screen 1024 wide the largest x is
// 1023.
static POINT Clamp(POINT p) {
  InputState& s = S();
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int l = 0, t = 0, r = sw - 1, b = sh - 1;
  if (s.clipped) {
    l = s.clip.left;
    t = s.clip.top;
    r = s.clip.right - 1;
    b = s.clip.bottom - 1;
  }
  if (p.x < l) p.x = static_cast<int16_t>(l);
  if (p.x > r) p.x = static_cast<int16_t>(r);
  if (p.y < t) p.y = static_cast<int16_t>(t);
  if (p.y > b) p.y = static_cast<int16_t>(b);
  return p;
}

void GetCursorPos(POINT* p) {
  if (p) *p = S().cursor;
}

void SetCursorPos(int x, int y) {
  S().cursor = Clamp(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)});
}

void ClipCursor(const RECT* rect) {
  InputState& s = S();
  if (rect) {
    s.clip = *rect;
    s.clipped = true;
    // The pointer is pulled into the new rectangle at once instead of at the next mouse event.
    s.cursor = Clamp(s.cursor);
  } else {
    s.clipped = false;
  }
  if (Presenter().cursorClipChanged) Presenter().cursorClipChanged(s.clipped ? &s.clip : nullptr);
}

void GetClipCursor(RECT* rect) {
  if (!rect) return;
  InputState& s = S();
  if (s.clipped)
    *rect = s.clip;
  else
    SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// The presenter hears only of real changes, so a program may set the same cursor on every mouse
// move at no cost there.
HCURSOR SetCursor(HCURSOR cursor) {
  InputState& s = S();
  HCURSOR old = s.current;
  s.current = cursor;
  if (old != cursor && Presenter().cursorChanged) Presenter().cursorChanged(cursor);
  return old;
}

HCURSOR GetCursor() { return S().current; }

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  if (!instance) {
    if (!IS_INTRESOURCE(name)) return 0;
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Without a module only numbers in the range of the system cursors are accepted.
    if (id < 32512 || id > 32650) return 0;
    return CursorHandle(0, name, false);
  }
  // The resource may be a cursor group (type 12) or a bare image, the same two forms that
  // GetCursorImage can read.
  if (!FindResource(instance, name, RT_CURSOR) &&
      !FindResource(instance, name, MAKEINTRESOURCE(12)))
    return 0;
  return CursorHandle(instance, name, false);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  if (!instance) return IS_INTRESOURCE(name) ? CursorHandle(0, name, true) : 0;
  if (!FindResource(instance, name, RT_ICON) && !FindResource(instance, name, MAKEINTRESOURCE(14)))
    return 0;
  return CursorHandle(instance, name, true);
}

// Nothing is freed: a handle is an index into the table, shared by every load of the same name.
// The same holds for DestroyIcon.
BOOL DestroyCursor(HCURSOR) { return TRUE; }
BOOL DestroyIcon(HICON) { return TRUE; }

// A counter, so calls nest: two hides from 0 give -2 and take two shows to undo.
int ShowCursor(BOOL show) {
  InputState& s = S();
  s.showCount += show ? 1 : -1;
  return s.showCount;
}

UINT GetDoubleClickTime() { return S().doubleClickTime; }
// Zero restores the default of 500 ms.
void SetDoubleClickTime(UINT ms) { S().doubleClickTime = ms ? ms : 500; }
BOOL SwapMouseButton(BOOL) { return FALSE; }


// There is a single caret, so one still owned by another window is destroyed first. A width or
// height of 0 becomes the border size. The new caret starts hidden with a count of 1 and needs one
// ShowCaret.
void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  InputState& s = S();
  if (!IsWindow(hwnd)) return;
  if (s.caretOwner) DestroyCaret();
  s.caretOwner = hwnd;
  s.caretW = width ? width : GetSystemMetrics(SM_CXBORDER);
  s.caretH = height ? height : GetSystemMetrics(SM_CYBORDER);
  s.caretX = s.caretY = 0;
  s.caretHide = 1;
  NotifyCaret();
}

// Takes no window and destroys the caret whoever owns it, so a window should call it only while it
// holds the caret, normally on losing the focus.
void DestroyCaret() {
  InputState& s = S();
  if (!s.caretOwner) return;
  s.caretOwner = 0;
  s.caretHide = 1;
  NotifyCaret();
}

void SetCaretPos(int x, int y) {
  InputState& s = S();
  if (!s.caretOwner) return;
  s.caretX = x;
  s.caretY = y;
  NotifyCaret();
}

void GetCaretPos(POINT* p) {
  if (!p) return;
  p->x = static_cast<int16_t>(S().caretX);
  p->y = static_cast<int16_t>(S().caretY);
}

// Must be called as often as HideCaret was: after CreateCaret and one HideCaret the count is 2 and
// takes two calls. Extra calls stop at 0 and are not saved up. A window of 0 means whichever owns
// the caret.
void ShowCaret(HWND hwnd) {
  InputState& s = S();
  if (!s.caretOwner || (hwnd && hwnd != s.caretOwner)) return;
  if (s.caretHide > 0) --s.caretHide;
  NotifyCaret();
}

void HideCaret(HWND hwnd) {
  InputState& s = S();
  if (!s.caretOwner || (hwnd && hwnd != s.caretOwner)) return;
  ++s.caretHide;
  NotifyCaret();
}

void SetCaretBlinkTime(UINT ms) { S().blinkTime = ms; }
UINT GetCaretBlinkTime() { return S().blinkTime; }

// ---- Feeding input ----

void FeedMouse(UINT message, POINT screenPoint) {
  InputState& s = S();
  // Clamped first, so the queued message carries the same point that GetCursorPos reports.
  s.cursor = Clamp(screenPoint);
  ApplyMouse(s.asyncKeys, message);
  MSG m{0, message, 0, 0, GetTickCount(), s.cursor};
  PostInput(m);
}

void FeedKey(UINT message, int vk) {
  InputState& s = S();
  // Has to be read before ApplyKey marks the key as down, or every press would look like a repeat.
  bool wasDown = (s.asyncKeys[vk & 0xFF] & 0x80) != 0;
  ApplyKey(s.asyncKeys, message, vk);
  // The low part is a repeat count of 1, and the top bits tell the key's history: a press, an
  // auto-repeat and a release give 1, 0x40000001 and 0xC0000001.
  DWORD lParam = 1;
  if (message == WM_KEYUP) lParam |= 0xC0000000u;
  else if (wasDown) lParam |= 0x40000000u;
  MSG m{0, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(lParam), GetTickCount(), s.cursor};
  PostInput(m);
}

// Goes through the same queue as the keys, which keeps the typing order, but changes neither key
// table.
void FeedCharacter(BYTE ch) {
  MSG m{0, WM_CHAR, static_cast<WPARAM>(ch), 1, GetTickCount(), S().cursor};
  PostInput(m);
}

bool HasPendingInput() { return GetInputState() != 0; }

bool ChooseMenuItem(HWND hwnd, UINT id) { return ChooseMenuCommand(hwnd, id); }

int CharacterForKey(int vk, bool shift, bool control, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl and a letter give 1 to 26, so Ctrl+C is 3, the code EditProc takes as copy.
    if (control) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other out, and Caps Lock matters for letters only.
    bool upper = shift != capsLock;
    return upper ? vk : vk - 'A' + 'a';
  }
  if (control) {
    if (vk == VK_RETURN) return 10;
    if (vk == VK_BACK) return 127;
    if (vk == 0xDB) return 27;
    if (vk == 0xDC) return 28;
    if (vk == 0xDD) return 29;
    return 0;
  }
  // Indexed by the digit on the key: Shift+2 takes index 2, '@'.
  static const char shiftedDigits[] = ")!@#$%^&*(";
  if (vk >= '0' && vk <= '9') return shift ? shiftedDigits[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + vk - VK_NUMPAD0;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

// The reverse of CharacterForKey, found by trying it on each key, so the two cannot drift apart.
// The outputs must not be null and are written only on success.
bool KeyForCharacter(char ch, int* vk, bool* shift) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c == '\n') c = '\r';  // a line break is typed with Enter
  if (c >= 'a' && c <= 'z') {
    *vk = c - 'a' + 'A';
    *shift = false;
    return true;
  }
  if (c >= 'A' && c <= 'Z') {
    *vk = c;
    *shift = true;
    return true;
  }
  static const int keys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', VK_SPACE,
                             VK_RETURN, VK_BACK, VK_TAB, VK_ESCAPE, 0xBA, 0xBB, 0xBC, 0xBD,
                             0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
  // Tries each key plain before shifted. Numeric keypad keys are not in the list, so '*' is found
  // as Shift+8.
  for (int k : keys) {
    for (int sh = 0; sh < 2; ++sh) {
      if (CharacterForKey(k, sh != 0, false, false) == c) {
        *vk = k;
        *shift = sh != 0;
        return true;
      }
    }
  }
  return false;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // Uses the state as of the last message read, not the live one, so a Shift released since then
  // does not change the letter.
  bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  bool control = GetKeyState(VK_CONTROL) & 0x8000;
  bool caps = GetKeyState(VK_CAPITAL) & 0x0001;
  bool alt = GetKeyState(VK_MENU) & 0x8000;
  // With Alt held as well, Ctrl is ignored and the key gives its ordinary character instead of a
  // control code.
  int ch = CharacterForKey(msg->wParam, shift, control && !alt, caps);
  // Keys without a character, such as the arrows, post nothing and give FALSE.
  if (!ch) return FALSE;
  UINT m = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is read right after its key message.
  PostMessage(msg->hwnd, m, static_cast<WPARAM>(ch), msg->lParam);
  return TRUE;
}

}  // namespace win

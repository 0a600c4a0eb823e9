// The message queue: posted messages, input, WM_PAINT and WM_TIMER in
// Windows' order; sent messages as direct calls; timers on the platform
// clock; quit.
//
// A read takes, in order: a posted message, the quit message, an input
// message (whose target, hit test, activation and cursor are settled when
// it is first looked at), a WM_PAINT for a window with an update area, and
// a WM_TIMER for a timer that came due.
#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/gdi/window_surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/window_internal.h"

namespace win::detail {

namespace {

struct InputEvent {
  MSG raw;            // as fed: screen point, message, key in wParam
  bool resolved = false;
  bool eaten = false;
  MSG msg{};          // as delivered
  WPARAM keyFlags = 0;
};

struct Timer {
  HWND hwnd;
  UINT id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;
  bool pending = false;  // a WM_TIMER is waiting to be read
};

struct QueueState {
  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  int sendDepth = 0;
  DWORD lastPos = 0;
  LONG lastTime = 0;
  UINT nextTimerId = 1;
  // Double-click detection.
  HWND lastDownWindow = 0;
  UINT lastDownMessage = 0;
  DWORD lastDownTime = 0;
  POINT lastDownPoint{};
};

QueueState& Q() {
  static QueueState q;
  return q;
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

WPARAM MouseKeyFlags() {
  WPARAM f = 0;
  if (GetKeyState(VK_LBUTTON) & 0x8000) f |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) f |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) & 0x8000) f |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) & 0x8000) f |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) f |= MK_CONTROL;
  return f;
}

// The MDI child holding hwnd, 0 when none.
HWND MdiChildAncestor(HWND hwnd) {
  while (WindowRecord* w = Find(hwnd)) {
    if (!IsChildStyle(w)) return 0;
    if (IsMdiClient(w->parent)) return hwnd;
    hwnd = w->parent;
  }
  return 0;
}

// Settles where a mouse event goes and what it becomes; false when the
// event is dropped (a disabled window, an eaten activation click).
bool ResolveMouse(InputEvent& e) {
  QueueState& q = Q();
  e.resolved = true;
  POINT pt = e.raw.pt;
  UINT m = e.raw.message;
  HWND capture = GetCapture();
  HWND target = capture ? capture : WindowFromPoint(pt);
  if (!target || target == g_desktop) return false;
  // The hit test, activation and cursor messages below belong to this mouse
  // message: a window that asks GetMessagePos while answering them must get
  // this event's point and time, not the previous message's.
  q.lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
  q.lastTime = static_cast<LONG>(e.raw.time);
  LRESULT hit = HTCLIENT;
  if (!capture) {
    // A window that answers HTTRANSPARENT lets the one beneath it have the
    // mouse: a later sibling under the point, else its parent.
    std::vector<HWND> skipped;
    for (int guard = 0; guard < 64; ++guard) {
      hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
      if (!IsWindow(target)) return false;
      if (hit != HTTRANSPARENT) break;
      skipped.push_back(target);
      HWND next = 0;
      for (HWND s = GetWindow(target, GW_HWNDNEXT); s && !next; s = GetWindow(s, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(s, &r);
        if (IsWindowVisible(s) && PtInRect(&r, pt)) next = s;
      }
      if (!next) {
        WindowRecord* tw = Find(target);
        next = (tw && IsChildStyle(tw)) ? tw->parent : 0;
      }
      if (!next || next == g_desktop) return false;
      target = next;
    }
    if (!IsReallyEnabled(target)) {
      if (IsButtonDown(m)) MessageBeep(0);
      return false;
    }
    if (IsButtonDown(m)) {
      HWND top = TopLevelOf(target);
      WindowRecord* tw = Find(target);
      bool needActivate = top != GetActiveWindow() || (tw && IsChildStyle(tw));
      if (needActivate) {
        LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, top,
                                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(m)));
        if (!IsWindow(target)) return false;
        if (ma != MA_NOACTIVATE) {
          if (top != GetActiveWindow()) ActivateTopLevel(top, true);
          HWND child = MdiChildAncestor(target);
          if (child && hit != HTNOWHERE && hit != HTERROR && IsWindow(child) &&
              GetActiveMdiChild(GetParent(child)) != child)
            SendMessage(child, WM_CHILDACTIVATE, 0, 0);
        }
        if (ma == MA_ACTIVATEANDEAT) {
          SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(m)));
          return false;
        }
        if (!IsWindow(target)) return false;
      }
    }
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(m)));
    if (!IsWindow(target)) return false;
  }
  e.msg.hwnd = target;
  e.msg.time = e.raw.time;
  e.msg.pt = pt;
  WindowRecord* w = Find(target);
  if (hit == HTCLIENT || capture) {
    POINT c = pt;
    ScreenToClient(target, &c);
    e.msg.message = m;
    e.msg.lParam = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
    e.msg.wParam = e.keyFlags;
  } else {
    if (hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) {
      if (m != WM_MOUSEMOVE) return false;
    }
    e.msg.message = static_cast<UINT>(m - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
    e.msg.wParam = static_cast<WPARAM>(hit);
    e.msg.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
  }
  if (IsButtonDown(m)) {
    UINT dbl = static_cast<UINT>(m + 2);
    bool client = e.msg.message == m;
    bool allowed = !client || (w && w->cls && (w->cls->style & CS_DBLCLKS));
    DWORD dt = e.raw.time - q.lastDownTime;
    bool close = std::abs(pt.x - q.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                 std::abs(pt.y - q.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
    if (allowed && q.lastDownWindow == target && q.lastDownMessage == m &&
        dt <= GetDoubleClickTime() && close) {
      e.msg.message = client ? dbl : static_cast<UINT>(dbl - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
      q.lastDownWindow = 0;
    } else {
      q.lastDownWindow = target;
      q.lastDownMessage = m;
      q.lastDownTime = e.raw.time;
      q.lastDownPoint = pt;
    }
  }
  return true;
}

bool ResolveKey(InputEvent& e) {
  e.resolved = true;
  HWND target = GetFocus();
  UINT m = e.raw.message;
  if (m == WM_CHAR) {
    // A character fed as such (FeedCharacter) goes to the focus as it is.
    if (!target) return false;
    e.msg = e.raw;
    e.msg.hwnd = target;
    return true;
  }
  // The key state as of this event (updated just before it is settled).
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  bool sys = (alt && !(GetKeyState(VK_CONTROL) & 0x8000)) || e.raw.wParam == VK_F10 ||
             (e.raw.wParam == VK_MENU);
  if (!target) {
    target = GetActiveWindow();
    sys = true;
  }
  if (!target) return false;
  if (sys) m = (m == WM_KEYDOWN) ? WM_SYSKEYDOWN : (m == WM_KEYUP ? WM_SYSKEYUP : m);
  e.msg = e.raw;
  e.msg.hwnd = target;
  e.msg.message = m;
  if (alt) e.msg.lParam |= 0x20000000;
  return true;
}

// Takes the first input message matching the filter; settles events as it
// goes.
}  // namespace

using ScriptedInputSource = bool (*)();
ScriptedInputSource& InputSource() {
  static ScriptedInputSource source = nullptr;
  return source;
}

namespace {

// A read that finds no input asks for more: a test's script first, then the
// presenter (a person at the screen). `poll` is false for a look that only
// asks whether anything waits.
// What the program drew outside painting since the queue was last read
// (selection marks on an own DC, XOR feedback) goes to the screen before the
// program looks for more to do, as it would show at once on a real display.
void PresentDrawnSurfaces() {
  std::vector<HWND> drawn = surface::TakeDrawnWindows();
  if (!Presenter().surfaceChanged) return;
  for (HWND hwnd : drawn)
    if (IsWindow(hwnd)) Presenter().surfaceChanged(hwnd);
}

bool TakeInput(MSG* out, HWND hwnd, UINT first, UINT last, bool remove, bool poll) {
  QueueState& q = Q();
  if (poll) PresentDrawnSurfaces();
  if (q.input.empty() && InputSource()) InputSource()();
  if (q.input.empty() && poll && Presenter().pollInput) Presenter().pollInput();
  for (size_t i = 0; i < q.input.size(); ++i) {
    InputEvent& e = q.input[i];
    if (!e.resolved) {
      // Key state as of this event, for its resolution and delivery.
      UpdateKeyStateFor(e.raw);
      e.keyFlags = MouseKeyFlags();
      bool ok = IsMouseMessage(e.raw.message) ? ResolveMouse(e) : ResolveKey(e);
      if (!ok) {
        q.input.erase(q.input.begin() + static_cast<long>(i));
        --i;
        continue;
      }
    }
    if (!IsWindow(e.msg.hwnd)) {
      q.input.erase(q.input.begin() + static_cast<long>(i));
      --i;
      continue;
    }
    if (!Matches(e.msg, hwnd, first, last)) continue;
    *out = e.msg;
    if (remove) q.input.erase(q.input.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

bool TakeTimer(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  QueueState& q = Q();
  DWORD now = GetTickCount();
  // The timer due longest ago goes first.
  Timer* best = nullptr;
  for (auto& t : q.timers) {
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    MSG m{t.hwnd, WM_TIMER, static_cast<WPARAM>(t.id), 0, now, {}};
    if (!Matches(m, hwnd, first, last)) continue;
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id),
             best->proc ? PtrToLParam(reinterpret_cast<const void*>(best->proc)) : 0, now, {}};
  if (remove) {
    // The next tick keeps the timer's own rhythm; after a long gap there is
    // one tick, not a pile of them.
    best->due += best->elapse;
    if (static_cast<int32_t>(now - best->due) >= 0) best->due = now + best->elapse;
  }
  return true;
}

bool TakePaint(MSG* out, HWND hwnd, UINT first, UINT last) {
  HWND target = FindWindowToPaint(hwnd ? hwnd : g_desktop);
  if (!target) return false;
  MSG m{target, WM_PAINT, 0, 0, GetTickCount(), {}};
  if (!Matches(m, hwnd ? target : 0, first, last)) return false;
  *out = m;
  return true;
}

bool Peek(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool poll = true) {
  QueueState& q = Q();
  EnsureDesktop();
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!Matches(*it, hwnd, first, last)) continue;
    *msg = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  if (q.quit && !hwnd) {
    *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {}};
    if (remove) q.quit = false;
    return true;
  }
  if (TakeInput(msg, hwnd, first, last, remove, poll)) return true;
  if (TakePaint(msg, hwnd, first, last)) return true;
  if (TakeTimer(msg, hwnd, first, last, remove)) return true;
  return false;
}

void NoteRead(const MSG& m) {
  QueueState& q = Q();
  q.lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
  q.lastTime = static_cast<LONG>(m.time);
}

DWORD NextTimerWait() {
  QueueState& q = Q();
  if (q.timers.empty()) return 0xFFFFFFFFu;
  DWORD now = GetTickCount();
  DWORD best = 0xFFFFFFFFu;
  for (auto& t : q.timers) {
    int32_t d = static_cast<int32_t>(t.due - now);
    DWORD w = d <= 0 ? 0 : static_cast<DWORD>(d);
    best = std::min(best, w);
  }
  return best;
}

}  // namespace

void PostInput(const MSG& msg) {
  InputEvent e;
  e.raw = msg;
  Q().input.push_back(e);
}

void DropWindowMessages(HWND hwnd) {
  QueueState& q = Q();
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd; }),
                 q.posted.end());
  q.input.erase(std::remove_if(q.input.begin(), q.input.end(),
                               [&](const InputEvent& e) { return e.resolved && e.msg.hwnd == hwnd; }),
                q.input.end());
  if (q.lastDownWindow == hwnd) q.lastDownWindow = 0;
}

void KillWindowTimers(HWND hwnd) {
  auto& t = Q().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && hwnd; }),
          t.end());
}

bool HasPendingWork() {
  MSG m;
  return Peek(&m, 0, 0, 0, false, false);
}

size_t PostedCount() { return Q().posted.size() + Q().input.size(); }


void ResetQueue() { Q() = QueueState{}; }
void ForgetDoubleClick() { Q().lastDownWindow = 0; }
}  // namespace win::detail

namespace win {

using namespace detail;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == 0xFFFF) {
    // HWND_BROADCAST: every top-level window.
    EnsureDesktop();
    std::vector<HWND> tops = Find(g_desktop)->children;
    for (HWND h : tops)
      if (IsWindow(h)) SendMessage(h, message, wParam, lParam);
    return 0;
  }
  WindowRecord* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  QueueState& q = Q();
  ++q.sendDepth;
  LRESULT r = w->proc(hwnd, message, wParam, lParam);
  --q.sendDepth;
  return r;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && hwnd != 0xFFFF && !IsWindow(hwnd)) return FALSE;
  QueueState& q = Q();
  if (hwnd == 0xFFFF) {
    EnsureDesktop();
    for (HWND h : Find(g_desktop)->children)
      q.posted.push_back(MSG{h, message, wParam, lParam, GetTickCount(), {}});
    return TRUE;
  }
  POINT pt{};
  GetCursorPos(&pt);
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), pt});
  if (Presenter().waitForInput) {
    // A host waiting in another call is woken by its own means; nothing here.
  }
  return TRUE;
}

BOOL PostAppMessage(HTASK, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(0, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  Q().quit = true;
  Q().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  if (!Peek(msg, hwnd, first, last, (flags & PM_REMOVE) != 0)) return FALSE;
  NoteRead(*msg);
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return FALSE;
  for (;;) {
    if (Peek(msg, hwnd, first, last, true)) {
      NoteRead(*msg);
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    DWORD wait = NextTimerWait();
    if (Presenter().waitForInput) {
      if (!Presenter().waitForInput(wait)) {
        PostQuitMessage(0);
      }
      continue;
    }
    if (wait != 0xFFFFFFFFu && !IsClockStepped()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(wait, 1000)));
      continue;
    }
    // Headless, nothing can ever arrive: report it, end the loop.
    ReportBlockedLoop("GetMessage would wait for input that can never come");
    *msg = MSG{0, WM_QUIT, 0, 0, GetTickCount(), {}};
    return FALSE;
  }
}

BOOL WaitMessage() {
  MSG m;
  if (Peek(&m, 0, 0, 0, false)) return TRUE;
  if (Presenter().waitForInput) return Presenter().waitForInput(NextTimerWait()) ? TRUE : FALSE;
  ReportBlockedLoop("WaitMessage would wait for input that can never come");
  return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(LParamToPtr(msg->lParam));
    if (proc) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
  }
  if (!msg->hwnd) return 0;
  WindowRecord* w = Find(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) {
    LRESULT r = SendMessage(msg->hwnd, WM_PAINT, 0, 0);
    // A procedure that neither paints nor validates would get WM_PAINT for
    // ever; Windows validates the area for it.
    if (WindowRecord* again = Find(msg->hwnd)) {
      if (again->hasUpdate && !again->inPaint) ValidateRect(msg->hwnd, nullptr);
    }
    return r;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL SetMessageQueue(int size) { return size > 0 ? TRUE : FALSE; }
DWORD GetMessagePos() { return Q().lastPos; }
LONG GetMessageTime() { return Q().lastTime; }
BOOL InSendMessage() { return FALSE; }
void ReplyMessage(LRESULT) {}

BOOL GetInputState() { return Q().input.empty() ? FALSE : TRUE; }

DWORD GetQueueStatus(UINT) {
  QueueState& q = Q();
  DWORD s = 0;
  if (!q.posted.empty()) s |= 0x0008;
  if (!q.input.empty()) s |= 0x0007;
  return s;
}

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  QueueState& q = Q();
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (elapse == 0) elapse = 1;
  DWORD now = GetTickCount();
  if (hwnd) {
    for (auto& t : q.timers) {
      if (t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        t.proc = proc;
        t.due = now + elapse;
        return id ? id : 1;
      }
    }
  } else {
    id = q.nextTimerId++;
    if (q.nextTimerId == 0) q.nextTimerId = 1;
  }
  q.timers.push_back(Timer{hwnd, id, elapse, proc, now + elapse});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& t = Q().timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  return TRUE;
}

}  // namespace win

// The host's application, its presenter table and the wait for input.
#include "platform/host/host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "platform/commdlg/dialog_forms.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/presenter.h"

namespace win::host {
namespace detail {

namespace {
bool g_running = false;
bool g_closing = false;
QEventLoop* g_waitLoop = nullptr;
int g_pumping = 0;
}  // namespace

std::map<HWND, HostWindow>& Windows() {
  static auto* windows = new std::map<HWND, HostWindow>;
  return *windows;
}

HostWindow* Host(HWND hwnd) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end() || !it->second.widget) return nullptr;
  return &it->second;
}

QWidget* ContentOf(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return nullptr;
  return h->client ? h->client.data() : h->widget.data();
}

bool Running() { return g_running; }

void Wake() {
  if (g_waitLoop) g_waitLoop->quit();
}

namespace {

bool TopLevel(HWND hwnd) {
  win::detail::WindowRecord* w = win::detail::Find(hwnd);
  return w && w->parent == win::detail::g_desktop;
}

}  // namespace

HostWindow* EnsureWidget(HWND hwnd) {
  if (HostWindow* h = Host(hwnd)) return h;
  win::detail::WindowRecord* w = win::detail::Find(hwnd);
  if (!w || hwnd == win::detail::g_desktop) return nullptr;
  HostWindow& h = Windows()[hwnd];
  h.hwnd = hwnd;
  ++h.syncing;
  if (TopLevel(hwnd)) {
    h.kind = Kind::Frame;
    MakeFrame(hwnd, &h);
  } else {
    HostWindow* parent = EnsureWidget(w->parent);
    QWidget* content = parent ? ContentOf(w->parent) : nullptr;
    if (!content) {
      --h.syncing;
      Windows().erase(hwnd);
      return nullptr;
    }
    Kind kind = Kind::Surface;
    QWidget* control = MakeControl(hwnd, content, &kind);
    h.kind = kind;
    h.widget = control ? control : MakeSurfaceView(hwnd, content, false);
  }
  PlaceWidget(&h);
  if (h.kind != Kind::Frame && h.kind != Kind::Surface) SyncControl(&h);
  h.widget->setEnabled(IsWindowEnabled(hwnd));
  // A scroll bar is also off when EnableScrollBar turned both arrows off.
  if (h.kind == Kind::ScrollBar) SyncScrollBar(&h);
  h.widget->setVisible(IsWindowVisible(hwnd) != 0);
  --h.syncing;
  return &h;
}

void PlaceWidget(HostWindow* h) {
  win::detail::WindowRecord* w = win::detail::Find(h->hwnd);
  if (!w || !h->widget) return;
  ++h->syncing;
  if (h->kind == Kind::Frame) {
    FrameMoved(h);
  } else {
    // The rectangle is in the parent's client coordinates; a painted
    // parent's view covers its whole window, so its client offset adds.
    int ox = 0, oy = 0;
    HostWindow* parent = Host(w->parent);
    if (parent && parent->kind != Kind::Frame) {
      win::detail::WindowRecord* pw = win::detail::Find(w->parent);
      RECT c = win::detail::ClientAreaInWindow(pw);
      ox = c.left;
      oy = c.top;
    }
    h->widget->setGeometry(w->rect.left + ox, w->rect.top + oy, w->rect.right - w->rect.left,
                           w->rect.bottom - w->rect.top);
    // Its scroll bars' range and position come with a move's notice too.
    if (h->kind == Kind::Surface) SyncSurface(h);
    h->widget->update();
  }
  --h->syncing;
}

void RestackChildren(HWND parent) {
  win::detail::WindowRecord* w = win::detail::Find(parent);
  if (!w) return;
  // Topmost first in the model: raise from the bottom up.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HostWindow* h = Host(*it); h && h->kind != Kind::Frame) h->widget->raise();
}

void ShowFrameTitle(HostWindow* h) {
  if (!h || h->kind != Kind::Frame || !h->widget) return;
  char text[512];
  GetWindowText(h->hwnd, text, sizeof text);
  std::string title = text;
  // A maximised page's caption merges into the frame's, as its boxes go
  // into the menu bar.
  win::detail::WindowRecord* w = win::detail::Find(h->hwnd);
  for (HWND child : w ? w->children : std::vector<HWND>{}) {
    if (!win::detail::IsMdiClient(child)) continue;
    HWND page = win::detail::GetActiveMdiChild(child);
    if (page && IsZoomed(page)) {
      char pageText[256];
      GetWindowText(page, pageText, sizeof pageText);
      title += std::string(" - [") + pageText + "]";
    }
  }
  h->widget->setWindowTitle(QString::fromStdString(AnsiToUtf8(title)));
}

namespace {
std::vector<HWND>& Pending() {
  static auto* pending = new std::vector<HWND>;
  return *pending;
}
}  // namespace

void SyncPending() {
  // Windows are announced before WM_NCCREATE gives them their text and
  // state: they are brought up to date at the next chance.
  std::vector<HWND> pending;
  pending.swap(Pending());
  for (HWND hwnd : pending) {
    HostWindow* h = Host(hwnd);
    if (!h || !IsWindow(hwnd)) continue;
    ++h->syncing;
    if (h->kind == Kind::Frame) {
      ShowFrameTitle(h);
      if (GetMenu(hwnd) && !h->menuBar) RebuildMenuBar(h);
    } else if (h->kind == Kind::Surface) {
      h->widget->update();
    } else {
      SyncControl(h);
    }
    --h->syncing;
  }
}

CaretState& Caret() {
  static CaretState caret;
  return caret;
}

namespace {

// ---- The presenter table ----

void OnCreated(HWND hwnd) {
  if (EnsureWidget(hwnd)) Pending().push_back(hwnd);
}

void OnDestroyed(HWND hwnd) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end()) return;
  QWidget* widget = it->second.widget;
  Windows().erase(it);
  if (Caret().owner == hwnd) Caret() = CaretState{};
  if (widget) {
    widget->hide();
    // Later: the window may be destroyed from inside its own event.
    widget->deleteLater();
  }
}

void OnMoved(HWND hwnd) {
  SyncPending();
  HostWindow* h = EnsureWidget(hwnd);
  if (!h) return;
  PlaceWidget(h);
  // A control's frame changes with its scroll bars, which its widget shows.
  if (h->kind != Kind::Frame && h->kind != Kind::Surface) SyncControl(h);
  win::detail::WindowRecord* w = win::detail::Find(hwnd);
  if (w) RestackChildren(w->parent);
  // Activating a page brings it to the top: the captions tell which is
  // active now.
  RefreshCaptions();
  if (h->kind == Kind::Surface) ShowFrameTitle(Host(win::detail::TopLevelOf(hwnd)));
}

void OnShown(HWND hwnd, bool visible) {
  SyncPending();
  HostWindow* h = EnsureWidget(hwnd);
  if (!h) return;
  ++h->syncing;
  if (h->kind == Kind::Frame) {
    FrameMoved(h);
    // A dialog gives its controls their font as it makes them, before the
    // screen has heard of any change (and a list or combo box says nothing
    // of its font): they show it from the first.
    if (visible) ShowModelFonts(hwnd);
    if (visible) {
      if (IsZoomed(hwnd)) h->widget->showMaximized();
      else if (IsIconic(hwnd)) h->widget->showMinimized();
      else h->widget->show();
    } else {
      h->widget->hide();
    }
  } else {
    h->widget->setVisible(visible);
  }
  --h->syncing;
}

void OnText(HWND hwnd) {
  SyncPending();
  HostWindow* h = Host(hwnd);
  if (!h) return;
  if (h->kind == Kind::Frame) {
    ShowFrameTitle(h);
  } else if (h->kind == Kind::Surface) {
    h->widget->update();  // an MDI child's caption
    ShowFrameTitle(Host(win::detail::TopLevelOf(hwnd)));
  } else {
    SyncControl(h);
  }
}

void OnEnabled(HWND hwnd, bool enabled) {
  HostWindow* h = Host(hwnd);
  if (!h) return;
  if (h->kind == Kind::ScrollBar) SyncScrollBar(h);
  else h->widget->setEnabled(enabled);
}

void OnInvalidated(HWND, const RECT&) {
  // The program repaints when it reads WM_PAINT; the surface shows then.
  Wake();
}

void OnSurface(HWND hwnd) {
  SyncPending();
  HostWindow* h = Host(hwnd);
  if (!h) return;
  QWidget* view = h->client ? h->client.data() : h->widget.data();
  // Feedback drawn outside painting (XOR rubber bands) shows at once.
  if (view->isVisible()) view->repaint();
}

void OnMenuBar(HWND hwnd) {
  SyncPending();
  if (HostWindow* h = Host(hwnd); h && h->kind == Kind::Frame) RebuildMenuBar(h);
}

void OnFocus(HWND focus) {
  SyncPending();
  RefreshCaptions();
  HostWindow* h = Host(focus);
  if (!h) return;
  ++h->syncing;
  QWidget* target = h->client ? h->client.data() : h->widget.data();
  if (target->window()->isVisible()) target->setFocus(Qt::OtherFocusReason);
  --h->syncing;
}

void OnActive(HWND active) {
  RefreshCaptions();
  HostWindow* h = Host(active);
  if (!h || h->kind != Kind::Frame || !h->widget->isVisible() || !HasDisplay()) return;
  ++h->syncing;
  h->widget->raise();
  h->widget->activateWindow();
  // Topmost windows (the splash) stay above whatever becomes active.
  for (HWND other : win::detail::AllWindows()) {
    win::detail::WindowRecord* r = win::detail::Find(other);
    if (other == active || !r || !(r->exStyle & WS_EX_TOPMOST)) continue;
    if (HostWindow* top = Host(other); top && top->kind == Kind::Frame && top->widget->isVisible())
      top->widget->raise();
  }
  --h->syncing;
}

void OnCapture(HWND) {}

void OnCaret(HWND owner, bool visible, const RECT& rect) {
  HWND old = Caret().owner;
  Caret() = CaretState{owner, visible, rect};
  for (HWND w : {old, owner})
    if (HostWindow* h = Host(w)) (h->client ? h->client.data() : h->widget.data())->update();
}

void OnCursor(HCURSOR cursor) { ApplyCursor(cursor); }

void OnControl(HWND control) {
  SyncPending();
  if (HostWindow* h = Host(control)) {
    if (h->kind == Kind::Surface) {
      SyncSurface(h);
      h->widget->update();
    } else {
      SyncControl(h);
    }
  }
}

bool WaitForInput(DWORD milliseconds) {
  if (g_closing) return false;
  SyncPending();
  if (HasPendingInput() || win::detail::HasPendingWork()) return true;
  QEventLoop loop;
  QEventLoop* outer = g_waitLoop;
  g_waitLoop = &loop;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (milliseconds != 0xFFFFFFFFu) timer.start(static_cast<int>(std::min<DWORD>(milliseconds, 1u << 30)));
  // A check now and then, for posts made where no event tells us.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
    if (HasPendingInput() || win::detail::HasPendingWork()) loop.quit();
  });
  poll.start(50);
  loop.exec();
  g_waitLoop = outer;
  return !g_closing;
}

// While the program polls the queue (tracking loops), Qt gets to deliver
// the person's input and paint what the program drew.
bool PumpQt() {
  if (g_pumping || !QCoreApplication::instance()) return false;
  ++g_pumping;
  SyncPending();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --g_pumping;
  return HasPendingInput();
}

void Beep(UINT) { QApplication::beep(); }

}  // namespace
}  // namespace detail

bool EnsureApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "quorvel";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return true;
}

bool HasDisplay() {
  if (!EnsureApplication()) return false;
  QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

bool StartHost() {
  using namespace detail;
  if (g_running) return true;
  if (!EnsureApplication()) return false;
  PresenterTable t{};
  t.windowCreated = OnCreated;
  t.windowDestroyed = OnDestroyed;
  t.windowMoved = OnMoved;
  t.windowShown = OnShown;
  t.windowTextChanged = OnText;
  t.windowEnabled = OnEnabled;
  t.windowInvalidated = OnInvalidated;
  t.surfaceChanged = OnSurface;
  t.menuBarChanged = OnMenuBar;
  t.focusChanged = OnFocus;
  t.activeChanged = OnActive;
  t.captureChanged = OnCapture;
  t.caretChanged = OnCaret;
  t.cursorChanged = OnCursor;
  t.controlChanged = OnControl;
  t.trackPopupMenu = TrackPopup;
  t.waitForInput = WaitForInput;
  t.pollInput = PumpQt;
  SetPresenter(&t);
  g_running = true;
  g_closing = false;
  SetMessageBoxPresenter(ShowMessageBox);
  SetBeepHandler(Beep);
  // Keys held when another program takes the keyboard never come up here:
  // they are let go, so Alt or Ctrl does not stick.
  static QMetaObject::Connection state, quitting;
  QObject::disconnect(state);
  QObject::disconnect(quitting);
  // The session ends: GetMessage stops waiting and the program gets WM_QUIT.
  quitting = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
    g_closing = true;
    Wake();
  });
  state = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive || !Running()) return;
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
      if (GetAsyncKeyState(vk) & 0x8000) FeedKey(WM_KEYUP, vk);
    Wake();
  });
  forms::InstallDialogForms();
  StartClipboardSync();
  // Windows made before the host came: their widgets now.
  for (HWND hwnd : win::detail::AllWindows()) EnsureWidget(hwnd);
  for (HWND hwnd : win::detail::AllWindows())
    if (HostWindow* h = Host(hwnd); h && h->kind == Kind::Frame) {
      RebuildMenuBar(h);
      OnShown(hwnd, IsWindowVisible(hwnd) != 0);
    }
  return true;
}

void StopHost() {
  using namespace detail;
  if (!g_running) return;
  g_running = false;
  if (GetPresenter() && GetPresenter()->waitForInput == WaitForInput) SetPresenter(nullptr);
  SetMessageBoxPresenter(nullptr);
  SetBeepHandler(nullptr);
  forms::RemoveDialogForms();
  StopClipboardSync();
  std::map<HWND, HostWindow> windows;
  windows.swap(Windows());
  for (auto& [hwnd, h] : windows)
    if (h.kind == Kind::Frame && h.widget) delete h.widget.data();
  Caret() = CaretState{};
  Pending().clear();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool HostRunning() { return detail::g_running; }

void ShutDownApplication() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  StopHost();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) delete w;
  delete app;
}

}  // namespace win::host

// Painted windows and top-level frames as Qt widgets, and a person's
// mouse and keys fed to the model.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include <set>

#include "platform/gdi/gdi_host.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"

namespace win::host::detail {
namespace {

using win::detail::ClientAreaInWindow;
using win::detail::Find;
using win::detail::WindowRecord;

QColor SysColour(int index) {
  COLORREF c = GetSysColor(index);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A window's own scroll bar, drawn from the model's range and position.
void PaintScrollBar(QPainter& p, const QRect& r, bool vertical, HWND hwnd) {
  int bar = vertical ? SB_VERT : SB_HORZ;
  int minPos = 0, maxPos = 0;
  GetScrollRange(hwnd, bar, &minPos, &maxPos);
  int pos = GetScrollPos(hwnd, bar);
  p.fillRect(r, SysColour(COLOR_SCROLLBAR));
  p.setPen(Qt::black);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  int arrow = vertical ? r.width() : r.height();
  QRect a1 = vertical ? QRect(r.left(), r.top(), arrow, arrow) : QRect(r.left(), r.top(), arrow, arrow);
  QRect a2 = vertical ? QRect(r.left(), r.bottom() - arrow + 1, arrow, arrow)
                      : QRect(r.right() - arrow + 1, r.top(), arrow, arrow);
  for (const QRect& a : {a1, a2}) {
    p.fillRect(a, SysColour(COLOR_BTNFACE));
    p.drawRect(a.adjusted(0, 0, -1, -1));
  }
  int track = (vertical ? r.height() : r.width()) - 3 * arrow;
  if (maxPos > minPos && track > 0) {
    int offset = arrow + (pos - minPos) * track / (maxPos - minPos);
    QRect thumb = vertical ? QRect(r.left(), r.top() + offset, arrow, arrow)
                           : QRect(r.left() + offset, r.top(), arrow, arrow);
    p.fillRect(thumb, SysColour(COLOR_BTNFACE));
    p.drawRect(thumb.adjusted(0, 0, -1, -1));
  }
}

// The frame, caption and scroll bars of a child window, which no window
// manager draws.
void PaintNonClient(QPainter& p, HWND hwnd, const QSize& size) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  RECT c = ClientAreaInWindow(w);
  QRect all(0, 0, size.width(), size.height());
  if (c.left == 0 && c.top == 0 && c.right == size.width() && c.bottom == size.height()) return;
  p.fillRect(all, SysColour(COLOR_BTNFACE));
  if (w->style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) {
    p.setPen(Qt::black);
    p.drawRect(all.adjusted(0, 0, -1, -1));
  }
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int top = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CYFRAME) : 1;
    int left = (w->style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME) : 1;
    QRect caption(left, top, size.width() - 2 * left, GetSystemMetrics(SM_CYCAPTION) - 1);
    bool active = SendMessage(GetParent(hwnd), WM_MDIGETACTIVE, 0, 0) == static_cast<LRESULT>(hwnd) ||
                  GetActiveWindow() == hwnd;
    p.fillRect(caption, SysColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.setPen(SysColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    p.drawText(caption, Qt::AlignCenter, QString::fromStdString(AnsiToUtf8(w->text)));
  }
  int sb = GetSystemMetrics(SM_CXVSCROLL);
  if (w->style & WS_VSCROLL) PaintScrollBar(p, QRect(c.right, c.top, sb, c.bottom - c.top), true, hwnd);
  if (w->style & WS_HSCROLL)
    PaintScrollBar(p, QRect(c.left, c.bottom, c.right - c.left, GetSystemMetrics(SM_CYHSCROLL)), false, hwnd);
}

class SurfaceView : public QWidget {
 public:
  SurfaceView(HWND hwnd, QWidget* parent, bool clientOnly)
      : QWidget(parent), hwnd_(hwnd), clientOnly_(clientOnly) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPoint origin(0, 0);
    if (!clientOnly_) {
      PaintNonClient(p, hwnd_, size());
      if (WindowRecord* w = Find(hwnd_)) {
        RECT c = ClientAreaInWindow(w);
        origin = QPoint(c.left, c.top);
      }
    }
    if (const QImage* image = gdi_host::WindowSurfaceImage(hwnd_)) p.drawImage(origin, *image);
    const CaretState& caret = Caret();
    if (caret.owner == hwnd_ && caret.visible) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(QRect(origin.x() + caret.rect.left, origin.y() + caret.rect.top,
                       caret.rect.right - caret.rect.left, caret.rect.bottom - caret.rect.top),
                 Qt::white);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { ForwardMouse(hwnd_, this, e, clientOnly_); }
  void mouseReleaseEvent(QMouseEvent* e) override { ForwardMouse(hwnd_, this, e, clientOnly_); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { ForwardMouse(hwnd_, this, e, clientOnly_); }
  void mouseMoveEvent(QMouseEvent* e) override { ForwardMouse(hwnd_, this, e, clientOnly_); }
  void keyPressEvent(QKeyEvent* e) override {
    if (!ForwardKey(e)) QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!ForwardKey(e)) QWidget::keyReleaseEvent(e);
  }
  void focusInEvent(QFocusEvent*) override {
    HostWindow* h = Host(hwnd_);
    if (h && !h->syncing && GetFocus() != hwnd_ && !clientOnly_) {
      SetFocus(hwnd_);
      Wake();
    }
  }
  bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the program
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  HWND hwnd_;
  bool clientOnly_;
};

class FrameWidget : public QWidget {
 public:
  FrameWidget(HWND hwnd, QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags), hwnd_(hwnd) {
    setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    // The program decides: the close box is its system command.
    e->ignore();
    if (IsWindow(hwnd_)) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    Wake();
  }
  void resizeEvent(QResizeEvent*) override { Layout(true); }
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    if (!ForwardKey(e)) QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (!ForwardKey(e)) QWidget::keyReleaseEvent(e);
  }
  bool event(QEvent* e) override {
    // The program's accelerators and menus take the keys, not Qt's.
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return QWidget::event(e);
  }

 public:
  void Layout(bool fromPerson) {
    HostWindow* h = Host(hwnd_);
    if (!h || !h->client) return;
    int bar = h->menuBar && !h->menuBar->isHidden() ? h->menuBar->sizeHint().height() : 0;
    if (h->menuBar) h->menuBar->setGeometry(0, 0, width(), bar);
    h->client->setGeometry(0, bar, width(), height() - bar);
    if (!fromPerson || h->syncing || !IsWindow(hwnd_)) return;
    // A person resized the window: the model's client area follows.
    RECT client, window;
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &window);
    int dw = width() - client.right, dh = height() - bar - client.bottom;
    if (dw == 0 && dh == 0) return;
    ++h->syncing;
    MoveWindow(hwnd_, window.left, window.top, window.right - window.left + dw,
               window.bottom - window.top + dh, TRUE);
    --h->syncing;
    Wake();
  }

 private:
  HWND hwnd_;
};

}  // namespace

// Defined apart: drops need the shell's call.
void DropOnWindow(HWND hwnd, QDropEvent* e, QWidget* view, bool clientOnly);
bool AcceptsDrop(HWND hwnd, QDragEnterEvent* e);

void SurfaceView::dragEnterEvent(QDragEnterEvent* e) {
  if (AcceptsDrop(hwnd_, e)) e->acceptProposedAction();
}
void SurfaceView::dropEvent(QDropEvent* e) { DropOnWindow(hwnd_, e, this, clientOnly_); }

QWidget* MakeSurfaceView(HWND hwnd, QWidget* parent, bool clientOnly) {
  return new SurfaceView(hwnd, parent, clientOnly);
}

QWidget* MakeFrame(HWND hwnd, HostWindow* h) {
  WindowRecord* w = Find(hwnd);
  QWidget* owner = nullptr;
  if (w && w->owner) {
    HostWindow* o = EnsureWidget(win::detail::TopLevelOf(w->owner));
    if (o) owner = o->widget;
  }
  // A window with a caption gets the window manager's frame; a bare popup
  // (a list dropped from a control, a splash) shows as the model draws it.
  Qt::WindowFlags flags = owner ? Qt::Dialog : Qt::Window;
  if (w && (w->style & WS_CAPTION) != WS_CAPTION && (w->style & WS_POPUP))
    flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  // Not a Qt child of its owner: Windows disables the owner while a
  // modal dialog runs, and Qt would disable the dialog with it. The owner
  // is the window system's transient parent instead.
  auto* frame = new FrameWidget(hwnd, nullptr, flags);
  if (owner) {
    frame->winId();
    if (frame->windowHandle() && owner->windowHandle())
      frame->windowHandle()->setTransientParent(owner->windowHandle());
  }
  h->widget = frame;
  h->client = MakeSurfaceView(hwnd, frame, true);
  if (w) frame->setWindowTitle(QString::fromStdString(AnsiToUtf8(w->text)));
  if (GetMenu(hwnd)) RebuildMenuBar(h);
  return frame;
}

void FrameMoved(HostWindow* h) {
  auto* frame = static_cast<FrameWidget*>(h->widget.data());
  RECT client;
  GetClientRect(h->hwnd, &client);
  int bar = h->menuBar && !h->menuBar->isHidden() ? h->menuBar->sizeHint().height() : 0;
  POINT origin = win::detail::ClientOrigin(h->hwnd);
  WindowRecord* w = Find(h->hwnd);
  HostWindow* owner = w && w->owner ? Host(win::detail::TopLevelOf(w->owner)) : nullptr;
  if (owner && owner->client && owner->widget->isVisible()) {
    // Where the model puts it relative to its owner, wherever the owner
    // really is on the screen.
    POINT ownerOrigin = win::detail::ClientOrigin(owner->hwnd);
    QPoint at = owner->client->mapToGlobal(QPoint(origin.x - ownerOrigin.x, origin.y - ownerOrigin.y));
    if (frame->windowFlags() & Qt::FramelessWindowHint) frame->move(at);
    else if (!frame->isVisible()) frame->move(at);
  } else if (!frame->isVisible()) {
    frame->move(origin.x, origin.y);
  }
  if (!frame->isMaximized() && !frame->isMinimized())
    frame->resize(client.right, client.bottom + bar);
  frame->Layout(false);
}

// ---- Input ----

int VirtualKeyOf(int key, int native) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Period: return 0xBE;
    case Qt::Key_Slash: return 0xBF;
    case Qt::Key_Semicolon: return 0xBA;
    case Qt::Key_Apostrophe: return 0xDE;
    case Qt::Key_BracketLeft: return 0xDB;
    case Qt::Key_Backslash: return 0xDC;
    case Qt::Key_BracketRight: return 0xDD;
    case Qt::Key_QuoteLeft: return 0xC0;
    default: break;
  }
  // Shifted symbols: the key that types them.
  if (key > 0x20 && key < 0x7F) {
    int vk = 0;
    bool shift = false;
    if (KeyForCharacter(static_cast<char>(key), &vk, &shift)) return vk;
  }
  (void)native;
  return 0;
}

void ForwardMouse(HWND hwnd, QWidget* widget, QEvent* event, bool clientOnly) {
  auto* e = static_cast<QMouseEvent*>(event);
  if (!IsWindow(hwnd)) return;
  POINT origin = clientOnly ? win::detail::ClientOrigin(hwnd) : win::detail::WindowOrigin(hwnd);
  QPoint local = e->position().toPoint();
  (void)widget;
  POINT screen{static_cast<int16_t>(origin.x + local.x()), static_cast<int16_t>(origin.y + local.y())};
  UINT message = WM_MOUSEMOVE;
  bool down = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (event->type() != QEvent::MouseMove) {
    switch (e->button()) {
      case Qt::LeftButton: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
      case Qt::RightButton: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
      case Qt::MiddleButton: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
      default: return;
    }
  }
  // The model finds double clicks by itself, from the times of the clicks.
  FeedMouse(message, screen);
  e->accept();
  Wake();
}

// A person's text in Windows-1252, each character as the program reads a
// typed one (WM_CHAR) in its place among the keys. A character that byte
// set has no form for is dropped: the program could only show it as "?".
void FeedTypedText(const QString& text) {
  for (char32_t u : text.toUcs4()) {
    if (!QChar::isPrint(u)) continue;
    std::string ansi = Utf8ToAnsi(QString::fromUcs4(&u, 1).toStdString());
    if (ansi.size() != 1 || (ansi[0] == '?' && u != U'?')) continue;
    FeedCharacter(static_cast<BYTE>(ansi[0]));
  }
}

namespace {

// Keys whose press went to the model as the character they typed: their
// release goes nowhere. Known by the key's scan code where the platform
// gives one (the key code may change as Shift is let go first).
std::set<quint64>& TypedKeys() {
  static auto* keys = new std::set<quint64>;
  return *keys;
}
quint64 KeyIdentity(const QKeyEvent* e) {
  return e->nativeScanCode() ? e->nativeScanCode() : (quint64{1} << 32) | static_cast<quint32>(e->key());
}

// Whether the press types one printable character other than the one the
// model makes of its key with the Shift and Caps Lock it holds (a symbol
// of another layout on a US key: "/" typed as Shift+7 arrives as the US
// slash key with Shift down, which the model would make "?").
bool TypesOtherCharacter(const QKeyEvent* e, int vk) {
  QList<uint> text = e->text().toUcs4();
  if (text.size() != 1 || !QChar::isPrint(static_cast<char32_t>(text[0]))) return false;
  // With Ctrl or Alt the key is a command (an accelerator, a mnemonic).
  if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) || (GetAsyncKeyState(VK_MENU) & 0x8000)) return false;
  bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
  int model = CharacterForKey(vk, shift, false, caps);
  char32_t u = static_cast<char32_t>(text[0]);
  std::string ansi = Utf8ToAnsi(QString::fromUcs4(&u, 1).toStdString());
  return !(ansi.size() == 1 && static_cast<unsigned char>(ansi[0]) == model && (ansi[0] != '?' || u == U'?'));
}

}  // namespace

bool ForwardKey(QEvent* event) {
  auto* e = static_cast<QKeyEvent*>(event);
  int vk = VirtualKeyOf(e->key(), static_cast<int>(e->nativeVirtualKey()));
  if (!vk) {
    // A character no US key types (a letter of another layout, a composed
    // one): the character itself goes into the input queue, so it keeps
    // its place among the keys typed before and after it.
    QString text = e->text();
    if (text.isEmpty() || !text[0].isPrint()) return false;
    if (event->type() == QEvent::KeyPress) {
      FeedTypedText(text);
      Wake();
    }
    e->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    if (TypesOtherCharacter(e, vk)) {
      // The character the person typed, not the US key's; auto-repeat
      // types it again.
      TypedKeys().insert(KeyIdentity(e));
      FeedTypedText(e->text());
      e->accept();
      Wake();
      return true;
    }
    // Auto-repeat gives further key downs, as on Windows.
    FeedKey(WM_KEYDOWN, vk);
  } else if (auto typed = TypedKeys().find(KeyIdentity(e)); typed != TypedKeys().end()) {
    if (!e->isAutoRepeat()) TypedKeys().erase(typed);
    e->accept();
    return true;
  } else if (!e->isAutoRepeat()) {
    FeedKey(WM_KEYUP, vk);
  }
  e->accept();
  Wake();
  return true;
}

}  // namespace win::host::detail

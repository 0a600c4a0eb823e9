// Painted windows and top-level frames as Qt widgets, and a person's
// mouse and keys fed to the model.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QWindow>

#include <set>

#include "platform/gdi/gdi_host.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"
#include "platform/user/mdi_internal.h"

namespace win::host::detail {
namespace {

using win::detail::ClientAreaInWindow;
using win::detail::Find;
using win::detail::WindowRecord;

QColor SysColour(int index) {
  COLORREF c = GetSysColor(index);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Whether the caption shows active: the active page of an MDI client, or
// the active window.
bool ShowsActive(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (parent && win::detail::IsMdiClient(parent))
    return win::detail::GetActiveMdiChild(parent) == hwnd;
  return GetActiveWindow() == hwnd;
}

// The frame, caption and caption buttons of a child window, which no
// window manager draws. The boxes sit where the window layer's hit test
// finds them, so a click on what a person sees is the model's click.
void PaintNonClient(QPainter& p, QWidget* view, HWND hwnd, const QSize& size) {
  WindowRecord* w = Find(hwnd);
  if (!w) return;
  RECT c = ClientAreaInWindow(w);
  QRect all(0, 0, size.width(), size.height());
  if (w->minimized && IsChildStyle(w) && (w->style & WS_CAPTION) == WS_CAPTION) {
    // An iconic page: a small raised box with its title; a double click
    // restores it, a click brings up its system menu.
    bool active = ShowsActive(hwnd);
    QStyleOptionButton option;
    option.initFrom(view);
    option.rect = all;
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    view->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, view);
    QRect band = all.adjusted(2, all.height() / 2 - 1, -2, -2);
    p.fillRect(band, SysColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.setPen(SysColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    QFont small = p.font();
    small.setPixelSize(std::max(7, band.height() - 4));
    p.setFont(small);
    QString title = QString::fromStdString(AnsiToUtf8(w->text));
    p.drawText(band, Qt::AlignCenter, p.fontMetrics().elidedText(title, Qt::ElideRight, band.width()));
    return;
  }
  if (c.left == 0 && c.top == 0 && c.right == size.width() && c.bottom == size.height()) return;
  p.fillRect(all, SysColour(COLOR_BTNFACE));
  if (w->style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) {
    p.setPen(SysColour(COLOR_WINDOWFRAME));
    p.drawRect(all.adjusted(0, 0, -1, -1));
  }
  NonClientParts parts = NonClientPartsOf(hwnd);
  if (!parts.caption.isEmpty()) {
    bool active = ShowsActive(hwnd);
    p.fillRect(parts.caption, SysColour(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.setPen(SysColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    QRect text = parts.caption;
    if (!parts.systemMenu.isEmpty()) text.setLeft(parts.systemMenu.right() + 1);
    int right = parts.caption.right();
    for (const QRect& box : {parts.minimize, parts.maximize})
      if (!box.isEmpty()) right = std::min(right, box.left() - 1);
    text.setRight(right);
    QString title = QString::fromStdString(AnsiToUtf8(w->text));
    p.drawText(text, Qt::AlignCenter, p.fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    QStyle* style = view->style();
    auto box = [&](const QRect& r, QStyle::StandardPixmap glyph) {
      if (r.isEmpty()) return;
      QStyleOptionButton option;
      option.initFrom(view);
      option.rect = r;
      option.state = QStyle::State_Enabled | QStyle::State_Raised;
      style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, view);
      int side = std::min(r.width(), r.height()) - 4;
      QIcon icon = style->standardIcon(glyph, nullptr, view);
      icon.paint(&p, QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
    };
    // The system-menu box: a bar in a raised box, not an application icon.
    if (!parts.systemMenu.isEmpty()) {
      QStyleOptionButton option;
      option.initFrom(view);
      option.rect = parts.systemMenu;
      option.state = QStyle::State_Enabled | QStyle::State_Raised;
      style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, view);
      QRect r = parts.systemMenu;
      int barW = std::max(6, r.width() * 3 / 5), barH = std::max(2, r.height() / 8);
      QRect glyph(r.center().x() - barW / 2, r.center().y() - barH / 2, barW, barH);
      p.fillRect(glyph.translated(1, 1), SysColour(COLOR_BTNSHADOW));
      p.fillRect(glyph, SysColour(COLOR_BTNTEXT));
    }
    box(parts.minimize, QStyle::SP_TitleBarMinButton);
    box(parts.maximize, w->maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton);
  }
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

 public:
  // The window's own scroll bars, as Qt scroll bars where the window
  // layer has them.
  void SyncBars() {
    if (clientOnly_) return;
    NonClientParts parts = NonClientPartsOf(hwnd_);
    SyncBar(&vertical_, SB_VERT, parts.verticalBar);
    SyncBar(&horizontal_, SB_HORZ, parts.horizontalBar);
  }
  QScrollBar* Bar(int bar) const { return bar == SB_VERT ? vertical_.data() : horizontal_.data(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPoint origin(0, 0);
    if (!clientOnly_) {
      PaintNonClient(p, this, hwnd_, size());
      if (IsIconic(hwnd_)) return;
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
  void mousePressEvent(QMouseEvent* e) override {
    // Any visible part of a page behind another brings it to the front,
    // whatever the program does with the click.
    if (!clientOnly_) ActivateMdiChild(hwnd_);
    if (!clientOnly_ && e->button() == Qt::LeftButton && !IsIconic(hwnd_)) {
      // The system-menu box opens the page's system menu under it.
      QRect box = NonClientPartsOf(hwnd_).systemMenu;
      if (box.contains(e->position().toPoint())) {
        e->accept();
        ShowSystemMenu(hwnd_, mapToGlobal(box.bottomLeft() + QPoint(0, 1)));
        return;
      }
    }
    ForwardMouse(hwnd_, this, e, clientOnly_);
  }
  void resizeEvent(QResizeEvent*) override { SyncBars(); }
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
  void SyncBar(QPointer<QScrollBar>* bar, int which, const QRect& where) {
    if (where.isEmpty()) {
      if (*bar) (*bar)->hide();
      return;
    }
    if (!*bar) *bar = MakeWindowScrollBar(hwnd_, which, this);
    (*bar)->setGeometry(where);
    SyncWindowScrollBar(*bar);
    (*bar)->show();
  }

  HWND hwnd_;
  bool clientOnly_;
  QPointer<QScrollBar> vertical_, horizontal_;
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

NonClientParts NonClientPartsOf(HWND hwnd) {
  NonClientParts parts;
  WindowRecord* w = Find(hwnd);
  if (!w) return parts;
  int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
  RECT c = ClientAreaInWindow(w);
  if (w->minimized) {
    // An iconic page is its caption alone; a click on it restores.
    if ((w->style & WS_CAPTION) == WS_CAPTION) parts.caption = QRect(0, 0, width, height);
    return parts;
  }
  // The same measures as the window layer's hit test.
  int frame = 0;
  if (w->style & WS_THICKFRAME) frame = GetSystemMetrics(SM_CXFRAME);
  else if ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME)
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (w->style & WS_BORDER) frame = 1;
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int capH = GetSystemMetrics(SM_CYCAPTION) - 1;
    int box = GetSystemMetrics(SM_CXSIZE);
    parts.caption = QRect(frame, frame, width - 2 * frame, capH);
    if (w->style & WS_SYSMENU) parts.systemMenu = QRect(frame, frame, box, capH);
    int right = width - frame;
    if (w->style & WS_MAXIMIZEBOX) {
      parts.maximize = QRect(right - box, frame, box, capH);
      right -= box;
    }
    if (w->style & WS_MINIMIZEBOX) parts.minimize = QRect(right - box, frame, box, capH);
  }
  if (w->style & WS_VSCROLL)
    parts.verticalBar = QRect(c.right, c.top, GetSystemMetrics(SM_CXVSCROLL), c.bottom - c.top);
  if (w->style & WS_HSCROLL)
    parts.horizontalBar = QRect(c.left, c.bottom, c.right - c.left, GetSystemMetrics(SM_CYHSCROLL));
  return parts;
}

void ActivateMdiChild(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent || !win::detail::IsMdiClient(parent) || !IsWindowEnabled(hwnd)) return;
  if (win::detail::GetActiveMdiChild(parent) == hwnd) return;
  SendMessage(parent, WM_MDIACTIVATE, hwnd, 0);
  RefreshCaptions();
  Wake();
}

void RefreshCaptions() {
  // The MDI client brings the page it activates to the top of its own
  // list without a move's notice: the widgets follow its order here.
  std::vector<HWND> clients;
  for (auto& [hwnd, h] : Windows())
    if (h.widget && win::detail::IsMdiClient(hwnd)) clients.push_back(hwnd);
  for (HWND client : clients) RestackChildren(client);
  for (auto& [hwnd, h] : Windows()) {
    if (h.kind != Kind::Surface || !h.widget) continue;
    WindowRecord* w = Find(hwnd);
    if (w && (w->style & WS_CAPTION) == WS_CAPTION) h.widget->update();
  }
}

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

void SyncSurface(HostWindow* h) {
  if (auto* view = dynamic_cast<SurfaceView*>(h->widget.data())) view->SyncBars();
}

QScrollBar* SurfaceScrollBar(HostWindow* h, int bar) {
  auto* view = h ? dynamic_cast<SurfaceView*>(h->widget.data()) : nullptr;
  return view ? view->Bar(bar) : nullptr;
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
  // A topmost window (the splash, the about box) stays above the windows
  // shown after it and takes the keys when it has the focus.
  if (w && (w->exStyle & WS_EX_TOPMOST)) {
    flags |= Qt::WindowStaysOnTopHint;
    flags &= ~Qt::WindowFlags(Qt::WindowDoesNotAcceptFocus);
  }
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

// Lets go of Shift, Ctrl and Alt where the key event says they are no
// longer held. Their release can go where it is never forwarded: a key let
// go while a modal dialog keeps its owner disabled reaches no widget, and a
// stuck Ctrl would turn every later key into an accelerator. Only releases
// are made up; a key is pressed only by its own press.
void ReleaseModifiersLetGo(Qt::KeyboardModifiers held) {
  static const std::pair<int, Qt::KeyboardModifier> kModifiers[] = {
      {VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}, {VK_MENU, Qt::AltModifier}};
  for (const auto& [vk, modifier] : kModifiers)
    if ((GetAsyncKeyState(vk) & 0x8000) && !(held & modifier)) FeedKey(WM_KEYUP, vk);
}

}  // namespace

bool ForwardKey(QEvent* event) {
  auto* e = static_cast<QKeyEvent*>(event);
  int vk = VirtualKeyOf(e->key(), static_cast<int>(e->nativeVirtualKey()));
  // A modifier's own event tells nothing of the others' state (the state
  // it carries is the one before it), so only other keys bring them in step.
  if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) ReleaseModifiersLetGo(e->modifiers());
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

// A person's mouse on the parts of a page window a desktop program shows
// (caption boxes, scroll bars, the maximised page's boxes in the menu
// bar), for tests.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QTreeView>
#include <QMenu>
#include <QMenuBar>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>


#include "platform/host/host_internal.h"
#include "platform/host/host_testing.h"

namespace win::host::testing {
namespace {

using detail::HostWindow;

HostWindow* Shown(HWND hwnd) {
  detail::SyncPending();
  return detail::Host(hwnd);
}

// QRect's right() and bottom() are the last pixel inside, RECT's edges the first one outside: a
// rectangle at 10 and 20 wide has right() 29 and becomes right 30.
RECT ToRect(const QRect& r) {
  if (r.isEmpty()) return RECT{0, 0, 0, 0};
  return RECT{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
              static_cast<int16_t>(r.right() + 1), static_cast<int16_t>(r.bottom() + 1)};
}

// The widget that shows the window point, and the point in it. The
// target stays the same while the button is held, as Qt's grab does.
QPointer<QWidget> g_grabbed;
// childAt gives null where no child covers the point, and the view itself then takes the event.
// mapFrom needs the view to be an ancestor of the target, so a drag must name the same window from
// press to release. A grabbed widget destroyed in between turns the QPointer null, and the search
// starts afresh.
QWidget* WidgetAt(HWND hwnd, int x, int y, QPoint* local) {
  HostWindow* h = Shown(hwnd);
  if (!h || !h->widget) return nullptr;
  QWidget* view = h->widget;
  QWidget* target = g_grabbed ? g_grabbed.data() : view->childAt(x, y);
  if (!target) target = view;
  *local = target->mapFrom(view, QPoint(x, y));
  return target;
}

void Send(HWND hwnd, int x, int y, QEvent::Type type) {
  QPoint local;
  QWidget* target = WidgetAt(hwnd, x, y, &local);
  if (!target) return;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  if (type == QEvent::MouseMove && !g_grabbed) held = Qt::NoButton;
  QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Qt::NoModifier);
  // The grab changes before the event is sent, so a handler that runs an event loop of its own
  // already finds it right; the release still goes to the old target, chosen above.
  if (type == QEvent::MouseButtonPress) g_grabbed = target;
  if (type == QEvent::MouseButtonRelease) g_grabbed = nullptr;
  QApplication::sendEvent(target, &e);
}

QToolButton* RestoreBox(HWND frame) {
  HostWindow* h = Shown(frame);
  if (!h || !h->menuBar) return nullptr;
  return qobject_cast<QToolButton*>(h->menuBar->cornerWidget(Qt::TopRightCorner));
}

}  // namespace

RECT NonClientPart(HWND hwnd, int hit) {
  // These come from the window's record, not its widget, hence no call to Shown; a part the window
  // lacks is empty and comes back as zeros.
  detail::NonClientParts parts = detail::NonClientPartsOf(hwnd);
  switch (hit) {
    case HTSYSMENU: return ToRect(parts.systemMenu);
    case HTMINBUTTON: return ToRect(parts.minimize);
    case HTMAXBUTTON: return ToRect(parts.maximize);
    case HTCAPTION: return ToRect(parts.caption);
    case HTVSCROLL: return ToRect(parts.verticalBar);
    case HTHSCROLL: return ToRect(parts.horizontalBar);
    default: return RECT{0, 0, 0, 0};
  }
}

RECT WindowScrollBarPart(HWND hwnd, int bar, int part) {
  QScrollBar* widget = detail::SurfaceScrollBar(Shown(hwnd), bar);
  if (!widget || !widget->isVisible()) return RECT{0, 0, 0, 0};
  QStyle::SubControl control = part == kLineUpArrow    ? QStyle::SC_ScrollBarSubLine
                               : part == kLineDownArrow ? QStyle::SC_ScrollBarAddLine
                                                        : QStyle::SC_ScrollBarSlider;
  QRect r = detail::WindowScrollBarPart(widget, control);
  return ToRect(r.translated(widget->pos()));
}

void PressWindowAt(HWND hwnd, int x, int y) { Send(hwnd, x, y, QEvent::MouseButtonPress); }
void MoveWindowMouseTo(HWND hwnd, int x, int y) { Send(hwnd, x, y, QEvent::MouseMove); }
void ReleaseWindowAt(HWND hwnd, int x, int y) { Send(hwnd, x, y, QEvent::MouseButtonRelease); }
void ClickWindowAt(HWND hwnd, int x, int y) {
  PressWindowAt(hwnd, x, y);
  ReleaseWindowAt(hwnd, x, y);
}

bool SaveOpenedPopupShot(HWND frame, int index, const std::string& path, int* shortcutColumn) {
  HostWindow* h = Shown(frame);
  if (!h || !h->menuBar) return false;
  QList<QAction*> titles = h->menuBar->actions();
  if (index < 0 || index >= titles.size() || !titles[index]->menu()) return false;
  QMenu* menu = titles[index]->menu();
  QRect title = h->menuBar->actionGeometry(titles[index]);
  // popup() returns at once where exec() would block; the rounds of events after it let the menu
  // lay out and paint before the shot.
  menu->popup(h->menuBar->mapToGlobal(title.bottomLeft()));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (shortcutColumn) {
    *shortcutColumn = 0;
    QFontMetrics metrics(menu->font());
    for (QAction* a : menu->actions()) {
      // The shortcut follows the tab: in "Open\tCtrl+O" the tab is at 4 and the text from 5 on is
      // measured. The widest one wins, and 0 means no item has one.
      int tab = static_cast<int>(a->text().indexOf('\t'));
      if (tab >= 0) *shortcutColumn = std::max(*shortcutColumn, metrics.horizontalAdvance(a->text().mid(tab + 1)));
    }
  }
  bool saved = menu->isVisible() && menu->grab().save(QString::fromStdString(path), "PNG");
  menu->close();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return saved;
}

bool MenuBarRestoreShown(HWND frame) {
  QToolButton* box = RestoreBox(frame);
  return box && box->isVisible();
}

bool ClickMenuBarRestore(HWND frame) {
  QToolButton* box = RestoreBox(frame);
  if (!box || !box->isVisible()) return false;
  box->click();
  return true;
}

bool MenuBarStartsWithSystemBox(HWND frame) {
  HostWindow* h = Shown(frame);
  if (!h || !h->menuBar || h->menuBar->actions().isEmpty()) return false;
  return !h->menuBar->actions().front()->icon().isNull();
}

namespace {
std::vector<std::string>& PopupItems() {
  static auto* items = new std::vector<std::string>;
  return *items;
}
}  // namespace

namespace {
// Looked for once the popup runs its own event loop.
void ChooseWhenShown(UINT id, int tries) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) {
    // Fifty tries 20 ms apart wait about a second for the popup before giving up.
    if (tries > 0) QTimer::singleShot(20, [id, tries] { ChooseWhenShown(id, tries - 1); });
    return;
  }
  // All labels are noted before anything is chosen, so LastPopupItems is full even when the id is
  // absent or disabled.
  for (QAction* a : menu->actions()) PopupItems().push_back(a->isSeparator() ? "-" : a->text().toStdString());
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->data().toUInt() == id && a->isEnabled()) {
      // As a click: the menu closes, then the action fires.
      menu->close();
      a->trigger();
      return;
    }
  }
  // Nothing matched: closing the menu ends its event loop, which would otherwise keep the test
  // waiting.
  menu->close();
}
}  // namespace

namespace {
FileDialogView& DialogView() {
  static auto* view = new FileDialogView;
  return *view;
}

void LookWhenListed(QString folder, int tries) {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!dialog) {
    if (tries > 0) QTimer::singleShot(20, [folder, tries] { LookWhenListed(folder, tries - 1); });
    return;
  }
  // Set once, as later rounds come through here again and must not restart the listing.
  if (!DialogView().shown) {
    DialogView().shown = true;
    dialog->setDirectory(folder);
  }
  // The folder is read in the background: wait until its view lists it.
  QAbstractItemView* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (!view) view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  QStringList names;
  if (view && view->model()) {
    QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
      names << view->model()->index(r, 0, root).data().toString();
  }
  // An empty folder looks the same as one not yet read, so it uses up the tries: at most 100 of 50
  // ms, about five seconds, and then the names stay empty.
  if (names.isEmpty() && tries > 0) {
    QTimer::singleShot(50, [folder, tries] { LookWhenListed(folder, tries - 1); });
    return;
  }
  DialogView().filter = dialog->selectedNameFilter().toStdString();
  for (const QString& n : names) DialogView().names.push_back(n.toStdString());
  // Cancels the dialog, so its modal loop ends and the code that opened it goes on.
  dialog->reject();
}
}  // namespace

void LookAtNextFileDialog(const std::string& folder) {
  DialogView() = FileDialogView{};
  QString dir = QString::fromStdString(folder);
  // Must be set up before the dialog opens: the timer fires inside the dialog's own event loop,
  // while the caller is blocked in it.
  QTimer::singleShot(0, [dir] { LookWhenListed(dir, 100); });
}

FileDialogView LastFileDialogView() { return DialogView(); }

void ChooseInNextPopup(UINT id) {
  PopupItems().clear();
  QTimer::singleShot(0, [id] { ChooseWhenShown(id, 50); });
}

std::vector<std::string> LastPopupItems() { return PopupItems(); }

uint32_t WindowPixel(HWND hwnd, int x, int y) {
  HostWindow* h = Shown(hwnd);
  // Above any 24-bit colour, so failure cannot be taken for white, 0xFFFFFF.
  if (!h || !h->widget) return 0xFFFFFFFFu;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QWidget* top = h->widget->window();
  QImage image = top->grab().toImage();
  // The grabbed image is in device pixels: at a ratio of 2 the point (10, 20) is read at (20, 40).
  QPoint p = h->widget->mapTo(top, QPoint(x, y)) * image.devicePixelRatio();
  if (!image.rect().contains(p)) return 0xFFFFFFFFu;
  // Drops the alpha byte; the result is 0xRRGGBB, with red on top, unlike a COLORREF.
  return image.pixel(p) & 0xFFFFFFu;
}

HWND ChildShownAt(HWND parent, int x, int y) {
  QWidget* content = detail::ContentOf(parent);
  if (!content) return 0;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Climbs from the deepest widget at the point to the direct child of the content that holds it,
  // then finds the window that owns that child. A point on bare content gives 0.
  for (QWidget* w = content->childAt(x, y); w; w = w->parentWidget()) {
    if (w == content) break;
    if (w->parentWidget() != content) continue;
    for (auto& [hwnd, h] : detail::Windows())
      if (h.widget == w) return hwnd;
  }
  return 0;
}

}  // namespace win::host::testing

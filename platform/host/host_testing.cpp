// What the host shows, read back for tests, and a person's actions on it.
#include "platform/host/host_testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/host/host_internal.h"

namespace win::host::testing {

using detail::HostWindow;
using detail::Kind;

// SyncPending runs before the event pass, so whatever it leaves for Qt is handled in the same
// call. The pass takes what is waiting and returns without waiting for more. The functions that
// read pixels or save a picture call this first, so that they don't grab a stale image.
void ProcessEvents() {
  detail::SyncPending();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {
// Wraps detail::Host so that pending changes are applied before a widget is read or acted on. Null
// means the handle has no host window, and callers turn that into an empty, false or -1 answer, or
// do nothing.
HostWindow* Host(HWND hwnd) {
  detail::SyncPending();
  return detail::Host(hwnd);
}
}  // namespace

bool HasWidget(HWND hwnd) { return Host(hwnd) != nullptr; }

std::string WidgetKind(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return "";
  // There is no default label, so a compiler that checks enum switches can point out a Kind added
  // without a name here.
  switch (h->kind) {
    case Kind::Frame: return "frame";
    case Kind::Surface: return "surface";
    case Kind::Edit: return "edit";
    case Kind::Multiline: return "multiline";
    case Kind::ListBox: return "listbox";
    case Kind::Button: return "button";
    case Kind::CheckBox: return "checkbox";
    case Kind::Radio: return "radio";
    case Kind::GroupBox: return "groupbox";
    case Kind::Label: return "label";
    case Kind::ComboBox: return "combobox";
    case Kind::ScrollBar: return "scrollbar";
    case Kind::StaticFrame: return "staticframe";
  }
  return "";
}

bool WidgetVisible(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  // Qt's isVisible also needs the ancestors to be shown, so a child of a hidden frame reads as not
  // visible.
  return h && h->widget->isVisible();
}

bool WidgetEnabled(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  // A disabled parent counts too: Qt reports its children as disabled.
  return h && h->widget->isEnabled();
}

RECT WidgetGeometry(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return RECT{};
  QRect g = h->kind == Kind::Frame ? QRect(QPoint(0, 0), h->client->size()) : h->widget->geometry();
  // The far edges are computed from the size because RECT's right and bottom are exclusive, while
  // QRect::right() is the last pixel inside. A widget at left 10 with width 80 gives right 90,
  // where QRect::right() would give 89.
  return RECT{static_cast<int16_t>(g.left()), static_cast<int16_t>(g.top()),
              static_cast<int16_t>(g.left() + g.width()), static_cast<int16_t>(g.top() + g.height())};
}

std::string WidgetText(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return "";
  QWidget* w = h->widget;
  QString s;
  // A frame is settled by its kind before the casts are tried. Push buttons, check boxes and radio
  // buttons share the QAbstractButton branch; a widget that matches no branch, such as a list,
  // reads as "".
  if (h->kind == Kind::Frame) s = w->windowTitle();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) s = b->text();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) s = g->title();
  else if (auto* l = qobject_cast<QLabel*>(w)) s = l->text();
  else if (auto* e = qobject_cast<QLineEdit*>(w)) s = e->text();
  else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) s = t->toPlainText();
  return s.toStdString();
}

// Both results stay -1 for an unknown handle or a widget that is not a text edit. With nothing
// selected, both give the caret's position. Neither pointer may be null.
void WidgetSelection(HWND hwnd, int* start, int* end) {
  *start = *end = -1;
  HostWindow* h = Host(hwnd);
  if (!h) return;
  if (auto* e = qobject_cast<QLineEdit*>(h->widget)) {
    // QLineEdit::selectionStart() is -1 without a selection, so the caret is read separately.
    // Three characters selected from position 2 give 2 and 5.
    if (e->hasSelectedText()) {
      *start = e->selectionStart();
      *end = *start + static_cast<int>(e->selectedText().size());
    } else {
      *start = *end = e->cursorPosition();
    }
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(h->widget)) {
    *start = t->textCursor().selectionStart();
    *end = t->textCursor().selectionEnd();
  }
}

std::vector<std::string> WidgetListItems(HWND hwnd) {
  std::vector<std::string> out;
  HostWindow* h = Host(hwnd);
  // A cast of null is avoided by testing h first; an unknown handle and a widget of another type
  // both end as an empty result.
  auto* list = h ? qobject_cast<QListWidget*>(h->widget) : nullptr;
  if (!list) return out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

int WidgetListRow(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  auto* list = h ? qobject_cast<QListWidget*>(h->widget) : nullptr;
  // A QListWidget can have a current row with nothing selected, so the selection is checked first.
  // WidgetCaretRow gives the current row regardless.
  if (!list || list->selectedItems().isEmpty()) return -1;
  return list->currentRow();
}

int WidgetChecked(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return -1;
  // Gives 0, 1 or 2 (partly checked). The check box must come before the general button case: it
  // is a QAbstractButton too, and isChecked() is also true when partly checked, which would read
  // as 1.
  if (auto* c = qobject_cast<QCheckBox*>(h->widget)) return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked();
  if (auto* b = qobject_cast<QAbstractButton*>(h->widget)) return b->isChecked();
  return -1;
}

void TypeIntoWidget(HWND hwnd, const std::string& text) {
  HostWindow* h = Host(hwnd);
  if (!h) return;
  // Events go to the client widget where there is one, else to the widget itself. They are sent
  // directly, so the widget does not need the keyboard focus.
  QWidget* w = h->client ? h->client.data() : h->widget.data();
  for (QChar ch : QString::fromStdString(text)) {
    char16_t u = ch.unicode();
    // Qt numbers letter keys by their capitals, so 'a' (97) becomes Key_A + 0, which is 65, and
    // '7' keeps its code 55. The typed character itself travels as the event's text, so case is
    // not lost.
    int key = u >= 'a' && u <= 'z' ? static_cast<int>(Qt::Key_A) + (u - 'a')
              : u == ' '          ? static_cast<int>(Qt::Key_Space)
                                    : static_cast<int>(ch.toUpper().unicode());
    // Only 'A' to 'Z' get a Shift key pressed around them; other characters, including shifted
    // symbols such as '!', are sent without it.
    bool shift = u >= 'A' && u <= 'Z';
    if (shift) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
      QApplication::sendEvent(w, &down);
    }
    Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    if (shift) {
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
      QApplication::sendEvent(w, &up);
    }
  }
}

void ClickWidget(HWND hwnd, int x, int y) {
  HostWindow* h = Host(hwnd);
  if (!h) return;
  QWidget* w = h->client ? h->client.data() : h->widget.data();
  QPointF at(x, y);
  // Qt reports the buttons held after the event: the press therefore lists the left button as
  // held, while the release names it as the button that changed and lists none.
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

namespace {
QListWidget* ListOf(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  if (!h) return nullptr;
  // The simple combo box is tried first, so its list works with the same row functions as a list
  // box.
  if (QListWidget* simple = detail::SimpleComboList(h->widget)) return simple;
  return qobject_cast<QListWidget*>(h->widget);
}
QComboBox* ComboOf(HWND hwnd) {
  HostWindow* h = Host(hwnd);
  return h ? qobject_cast<QComboBox*>(h->widget) : nullptr;
}
void SendKey(QWidget* to, int key, Qt::KeyboardModifiers mods, bool press) {
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods);
  QApplication::sendEvent(to, &e);
}
}  // namespace

void ClickListRow(HWND hwnd, int row, unsigned heldKeys) {
  QListWidget* list = ListOf(hwnd);
  if (!list || row < 0 || row >= list->count()) return;
  // The row is scrolled into view before its point is taken, because visualItemRect is relative to
  // the viewport as it is scrolled now. Measured earlier, the click could land outside it or on
  // another row.
  list->scrollToItem(list->item(row));
  QPointF at = list->visualItemRect(list->item(row)).center();
  QWidget* vp = list->viewport();
  // The keys go down and up on the list as a person's would.
  Qt::KeyboardModifiers mods;
  if (heldKeys & kShift) mods |= Qt::ShiftModifier;
  if (heldKeys & kControl) mods |= Qt::ControlModifier;
  // Key events go to the list, mouse events to its viewport, which is where Qt item views receive
  // them. The mouse events carry the modifiers as well, since the selection rules read them from
  // there.
  if (heldKeys & kShift) SendKey(list, Qt::Key_Shift, mods, true);
  if (heldKeys & kControl) SendKey(list, Qt::Key_Control, mods, true);
  QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(vp, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(vp, &release);
  // The keys are let go in the reverse of the order in which they went down.
  if (heldKeys & kControl) SendKey(list, Qt::Key_Control, Qt::NoModifier, false);
  if (heldKeys & kShift) SendKey(list, Qt::Key_Shift, Qt::NoModifier, false);
}

void SendKeyToWidget(HWND hwnd, int virtualKey, unsigned heldKeys, bool press) {
  HostWindow* h = Host(hwnd);
  if (!h) return;
  // Letters map by offset: 'C' (67) becomes Key_A + 2. Any key outside this set gives 0 and is
  // dropped without an event.
  int qtKey = virtualKey == VK_SHIFT     ? static_cast<int>(Qt::Key_Shift)
              : virtualKey == VK_CONTROL ? static_cast<int>(Qt::Key_Control)
              : virtualKey >= 'A' && virtualKey <= 'Z'
                  ? static_cast<int>(Qt::Key_A) + (virtualKey - 'A')
                  : 0;
  if (!qtKey) return;
  Qt::KeyboardModifiers mods;
  if (heldKeys & kShift) mods |= Qt::ShiftModifier;
  if (heldKeys & kControl) mods |= Qt::ControlModifier;
  SendKey(h->client ? h->client.data() : h->widget.data(), qtKey, mods, press);
}

void ScrollListTo(HWND list, int top) {
  // The value counts rows while the view scrolls by item. Qt clamps it to the bar's range: with 10
  // rows of which 4 fit, asking for row 9 leaves row 6 at the top.
  if (QListWidget* l = ListOf(list)) l->verticalScrollBar()->setValue(top);
}

void ClickComboArrow(HWND combo) {
  HostWindow* h = Host(combo);
  if (!h) return;
  QWidget* w = h->widget;
  // Four pixels in from the right edge at half height, to fall on the arrow and not on the text.
  QPointF at(w->width() - 4, w->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

bool ChooseComboRow(HWND combo, int row) {
  // A simple combo box has its list in view without dropping, so a plain click on the row chooses
  // it.
  if (QListWidget* simple = detail::SimpleComboList(Host(combo) ? Host(combo)->widget.data() : nullptr)) {
    if (row < 0 || row >= simple->count()) return false;
    ClickListRow(combo, row);
    return true;
  }
  QComboBox* c = ComboOf(combo);
  // The drop-down list must already be open, for instance after ClickComboArrow; otherwise nothing
  // changes.
  if (!c || !c->view()->isVisible() || row < 0 || row >= c->count()) return false;
  QAbstractItemView* view = c->view();
  // This moves only the list's highlight. The combo box takes the row when Return reaches the open
  // list, which also closes it.
  view->setCurrentIndex(view->model()->index(row, 0));
  SendKey(view, Qt::Key_Return, Qt::NoModifier, true);
  SendKey(view, Qt::Key_Return, Qt::NoModifier, false);
  return true;
}

bool DismissComboList(HWND combo) {
  QComboBox* c = ComboOf(combo);
  if (!c || !c->view()->isVisible()) return false;
  // Escape goes to the list's view, not the combo box, since the open popup handles it there.
  SendKey(c->view(), Qt::Key_Escape, Qt::NoModifier, true);
  SendKey(c->view(), Qt::Key_Escape, Qt::NoModifier, false);
  return true;
}

std::vector<int> WidgetSelectedRows(HWND list) {
  std::vector<int> out;
  QListWidget* l = ListOf(list);
  if (!l) return out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) out.push_back(i);
  return out;
}

int WidgetCaretRow(HWND list) {
  QListWidget* l = ListOf(list);
  return l ? l->currentRow() : -1;
}

int WidgetTopRow(HWND list) {
  QListWidget* l = ListOf(list);
  if (!l || l->count() == 0) return -1;
  // Probes just inside the viewport's top left corner. The answer is -1 when no item covers that
  // point.
  QListWidgetItem* top = l->itemAt(QPoint(2, 2));
  return top ? l->row(top) : -1;
}

std::vector<std::string> WidgetComboItems(HWND combo) {
  std::vector<std::string> out;
  // A drop-down combo box is asked directly; the simple style has no QComboBox here and falls
  // through to its list.
  if (QComboBox* c = ComboOf(combo)) {
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
  } else if (QListWidget* l = ListOf(combo)) {
    for (int i = 0; i < l->count(); ++i) out.push_back(l->item(i)->text().toStdString());
  }
  return out;
}

int WidgetComboRow(HWND combo) {
  // This is the row the combo box has taken, not the one highlighted in its open list;
  // ComboListHighlight gives that one.
  if (QComboBox* c = ComboOf(combo)) return c->currentIndex();
  QListWidget* l = ListOf(combo);
  if (!l || l->selectedItems().isEmpty()) return -1;
  return l->currentRow();
}

bool WidgetComboDropped(HWND combo) {
  if (QComboBox* c = ComboOf(combo)) return c->view()->isVisible();
  QListWidget* l = ListOf(combo);
  return l && l->isVisible();
}

// Failure gives 0xFFFFFFFF, which no real result can equal because colours are masked to 24 bits.
uint32_t ComboListPixel(HWND combo, int row, int x) {
  QAbstractItemView* view = nullptr;
  if (QComboBox* c = ComboOf(combo)) view = c->view();
  else view = ListOf(combo);
  if (!view || row < 0 || row >= view->model()->rowCount()) return 0xFFFFFFFFu;
  ProcessEvents();
  QModelIndex index = view->model()->index(row, 0);
  // Only the viewport is grabbed, so the row has to be scrolled into it before its rectangle is
  // read.
  view->scrollTo(index);
  QRect r = view->visualRect(index);
  QImage image = view->viewport()->grab().toImage();
  // The rectangle is in logical pixels and the image in device pixels. At a ratio of 2, the point
  // (10, 8) is read at (20, 16).
  QPoint p = QPoint(r.left() + x, r.center().y()) * image.devicePixelRatio();
  if (!image.rect().contains(p)) return 0xFFFFFFFFu;
  return image.pixel(p) & 0xFFFFFFu;
}

namespace {
// Null when the window has no menu bar, the index is out of range, or the title has no popup.
QMenu* BarPopup(HWND frame, int index) {
  HostWindow* h = Host(frame);
  if (!h || !h->menuBar) return nullptr;
  QList<QAction*> actions = h->menuBar->actions();
  if (index < 0 || index >= actions.size()) return nullptr;
  return actions[index]->menu();
}
QAction* Item(QMenu* menu, UINT id) {
  if (!menu) return nullptr;
  // Separators are skipped because an action without data reads as 0 and would match an id of 0.
  // Submenus are neither matched nor searched, so only the popup's own items are found.
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && !a->menu() && a->data().toUInt() == id) return a;
  return nullptr;
}
}  // namespace

std::vector<std::string> MenuBarTitles(HWND frame) {
  std::vector<std::string> out;
  HostWindow* h = Host(frame);
  if (!h || !h->menuBar) return out;
  for (QAction* a : h->menuBar->actions()) out.push_back(a->text().toStdString());
  return out;
}

std::vector<std::string> OpenMenuBarPopup(HWND frame, int index) {
  std::vector<std::string> out;
  QMenu* menu = BarPopup(frame, index);
  if (!menu) return out;
  // What a person's click on the title does before the popup shows.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return out;
}

bool PopupItemEnabled(HWND frame, int index, UINT id) {
  // No aboutToShow is sent here, so the answer reflects the state the last opening left.
  QAction* a = Item(BarPopup(frame, index), id);
  return a && a->isEnabled();
}

bool TriggerMenuItem(HWND frame, int index, UINT id) {
  // Opening comes first, so an item enabled or disabled by that step is judged by its new state.
  // The item is looked up afterwards because opening may replace the actions.
  OpenMenuBarPopup(frame, index);
  QAction* a = Item(BarPopup(frame, index), id);
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

uint32_t ScreenPixel(HWND hwnd, int x, int y) {
  HostWindow* h = Host(hwnd);
  if (!h) return 0xFFFFFFFFu;
  QWidget* view = h->client ? h->client.data() : h->widget.data();
  QPoint at(x, y);
  // Without a client widget the view covers the whole window, so the client area's origin is
  // added. With a client area starting at (3, 20), the client point (5, 5) becomes (8, 25).
  if (!h->client) {
    if (win::detail::WindowRecord* w = win::detail::Find(hwnd)) {
      RECT c = win::detail::ClientAreaInWindow(w);
      at += QPoint(c.left, c.top);
    }
  }
  ProcessEvents();
  QWidget* top = view->window();
  // The whole top-level window is grabbed, not just the view, so that widgets lying over the view
  // show in the result. The point is mapped to match, then scaled to device pixels.
  QImage image = top->grab().toImage();
  QPoint p = view->mapTo(top, at) * image.devicePixelRatio();
  if (!image.rect().contains(p)) return 0xFFFFFFFFu;
  return image.pixel(p) & 0xFFFFFFu;
}

void OfferClipboard() { detail::OfferClipboardNow(); }

std::string SystemClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetSystemClipboardText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
  // Imported at once, so the caller doesn't have to wait for the host to notice the new text.
  detail::ImportClipboardNow();
}

namespace {
// Shared by the timer's callback, which writes it, and WhatTheBoxSaid, which reads it.
std::string& BoxSaid() {
  static std::string said;
  return said;
}
}  // namespace

// Call this before the box opens. A modal box runs its own event loop and holds up the caller, but
// the timer still fires inside that loop and can answer it.
void PressInNextRealBox(const std::string& buttonText) {
  // Cleared so that an empty text afterwards means no box has been met yet.
  BoxSaid().clear();
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonText] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box in front, the timer keeps running and looks again 10 ms later.
    if (!box) return;
    // A box titled "Save" asking "Keep it?" with the buttons Yes and No is recorded as "Save|Keep
    // it?|Yes|No".
    std::string said = box->windowTitle().toStdString() + "|" + box->text().toStdString();
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      said += "|" + b->text().toStdString();
      // The text must match exactly, including any "&" that marks a shortcut letter.
      if (b->text().toStdString() == buttonText) chosen = b;
    }
    // The texts are stored and the timer stopped before the button is pressed, because the press
    // closes the box and may lead to another one, which this timer must not answer.
    BoxSaid() = said;
    timer->stop();
    // Deletion is put off because this code runs inside the timer's own signal.
    timer->deleteLater();
    if (chosen) chosen->click();
    else box->reject();
  });
  timer->start(10);
}

std::string WhatTheBoxSaid() { return BoxSaid(); }

bool DropFiles(HWND hwnd, const std::vector<std::string>& paths, int x, int y) {
  HostWindow* h = Host(hwnd);
  if (!h) return false;
  QWidget* view = h->client ? h->client.data() : h->widget.data();
  QPoint at(x, y);
  // The same shift from client to window coordinates as in ScreenPixel.
  if (!h->client) {
    if (win::detail::WindowRecord* w = win::detail::Find(hwnd)) {
      RECT c = win::detail::ClientAreaInWindow(w);
      at += QPoint(c.left, c.top);
    }
  }
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  // A drop follows only an accepted enter, as in a real drag; a refusal ends here with false. The
  // mime data lives on the stack, which is enough because sendEvent returns only when the event
  // has been handled.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &drop);
  return drop.isAccepted();
}

int FrameCursorShape(HWND frame) {
  HostWindow* h = Host(frame);
  // -1 stands apart from the real shapes, since Qt's numbering starts at 0 with the arrow.
  return h ? static_cast<int>(h->widget->cursor().shape()) : -1;
}

POINT FrameCursorHotSpot(HWND frame) {
  HostWindow* h = Host(frame);
  if (!h || !h->widget) return POINT{-1, -1};
  QPoint p = h->widget->cursor().hotSpot();
  return POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
}

bool SaveScreenshot(HWND topLevel, const std::string& path) {
  HostWindow* h = Host(topLevel);
  if (!h) return false;
  ProcessEvents();
  // Also false when the file cannot be written.
  return h->widget->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace win::host::testing

// ---- lists2 ----
namespace win::host::testing {

RECT WidgetRowRect(HWND list, int row) {
  RECT out{};
  QAbstractItemView* view = nullptr;
  if (QComboBox* c = ComboOf(list)) view = c->view();
  else view = ListOf(list);
  if (!view || row < 0 || row >= view->model()->rowCount()) return out;
  // Nothing is scrolled here, so a row out of sight gives a rectangle outside the viewport.
  QRect r = view->visualRect(view->model()->index(row, 0));
  // QRect's right and bottom are the last pixels inside, hence the + 1: a row 16 high at top 32
  // has bottom() 47 and gives 48.
  SetRect(&out, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
  return out;
}

namespace {

// One point serves all lists: SendListMouse writes it and ReleaseList reads it. A drag on one list
// must therefore finish before one on another begins.
QPointF g_listMouse;  // where the person's mouse last was on a list

// The two special values give points 3 pixels outside the viewport at half its width: for a height
// of 100, y is -3 or 103. Any other value must be an existing row.
QPointF ListRowPoint(QListWidget* l, int row) {
  QWidget* vp = l->viewport();
  if (row == kAboveList) return QPointF(vp->width() / 2.0, -3);
  if (row == kBelowList) return QPointF(vp->width() / 2.0, vp->height() + 3);
  return QPointF(l->visualItemRect(l->item(row)).center());
}

void SendListMouse(QListWidget* l, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  QWidget* vp = l->viewport();
  // A move names no button as its cause, even during a drag; the drag shows only in the held
  // buttons.
  QMouseEvent e(type, at, vp->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                Qt::NoModifier);
  QApplication::sendEvent(vp, &e);
  g_listMouse = at;
}

}  // namespace

void PressListRow(HWND list, int row) {
  QListWidget* l = ListOf(list);
  if (!l || row < 0 || row >= l->count()) return;
  // The button stays down until ReleaseList, with MoveOverListRow for the steps between.
  SendListMouse(l, QEvent::MouseButtonPress, ListRowPoint(l, row), Qt::LeftButton);
}

void MoveOverListRow(HWND list, int row) {
  QListWidget* l = ListOf(list);
  // Only the upper bound is tested, so that the negative kAboveList and kBelowList get through to
  // ListRowPoint.
  if (!l || row >= l->count()) return;
  SendListMouse(l, QEvent::MouseMove, ListRowPoint(l, row), Qt::LeftButton);
}

void ReleaseList(HWND list) {
  // The release happens at the last point sent, which lies outside the viewport if the drag ended
  // above or below the list.
  if (QListWidget* l = ListOf(list)) SendListMouse(l, QEvent::MouseButtonRelease, g_listMouse, Qt::NoButton);
}

void ScrollListSideways(HWND list, int pixels) {
  if (QListWidget* l = ListOf(list)) l->horizontalScrollBar()->setValue(pixels);
}

bool PressInComboList(HWND combo, int virtualKey) {
  QComboBox* c = ComboOf(combo);
  if (!c || !c->view()->isVisible()) return false;
  int qtKey;
  switch (virtualKey) {
    case VK_UP: qtKey = Qt::Key_Up; break;
    case VK_DOWN: qtKey = Qt::Key_Down; break;
    case VK_HOME: qtKey = Qt::Key_Home; break;
    case VK_END: qtKey = Qt::Key_End; break;
    case VK_PRIOR: qtKey = Qt::Key_PageUp; break;
    case VK_NEXT: qtKey = Qt::Key_PageDown; break;
    case VK_RETURN: qtKey = Qt::Key_Return; break;
    case VK_ESCAPE: qtKey = Qt::Key_Escape; break;
    default:
      // Any key outside the cases and the letters returns false before anything is sent.
      if (virtualKey < 'A' || virtualKey > 'Z') return false;
      qtKey = Qt::Key_A + (virtualKey - 'A');
      break;
  }
  SendKey(c->view(), qtKey, Qt::NoModifier, true);
  SendKey(c->view(), qtKey, Qt::NoModifier, false);
  return true;
}

int ComboListHighlight(HWND combo) {
  QComboBox* c = ComboOf(combo);
  // This is the view's own current row, which can differ from the combo box's chosen row while the
  // person moves through the open list.
  return c && c->view()->currentIndex().isValid() ? c->view()->currentIndex().row() : -1;
}

bool WidgetVerticalBarShown(HWND list) {
  QListWidget* view = ListOf(list);
  return view && view->verticalScrollBar()->isVisible();
}

}  // namespace win::host::testing

// ---- combo mouse ----
namespace win::host::testing {
namespace {

void SendComboMouse(HWND combo, QEvent::Type type, int where, Qt::MouseButtons held) {
  QComboBox* c = ComboOf(combo);
  if (!c) return;
  QAbstractItemView* view = c->view();
  // Looked up afresh on each call, because a press can open or close the list, and the next move
  // or release must then go to a different widget.
  bool open = view->isVisible();
  QPoint global;
  if (where >= 0) {
    // A row can be pointed at only while the list is open and the row exists; otherwise no event
    // is sent.
    if (!open || where >= view->model()->rowCount()) return;
    global = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(where, 0)).center());
  } else if (where == kComboField) {
    // The same point in the arrow that ClickComboArrow uses.
    global = c->mapToGlobal(QPoint(c->width() - 4, c->height() / 2));
  } else {
    // Beside the combo box, level with its list's first row: away from
    // both, neither above nor below the list.
    global = c->mapToGlobal(QPoint(c->width() + 40, c->height() + 8));
  }
  // While the list shows, its popup has the mouse wherever it is.
  QWidget* to = open ? (where >= 0 ? view->viewport() : view->parentWidget()) : c;
  // With the list closed, a mouse away from the combo box is over neither of its widgets, so there
  // is nobody to tell.
  if (!to || (!open && where == kAwayFromCombo)) return;
  // The screen point is fixed first and then expressed in the receiver's coordinates, which may be
  // negative or past its edges when the mouse is outside it.
  QPointF local = to->mapFromGlobal(global);
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, QPointF(global), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}

}  // namespace

void PressOnCombo(HWND combo, int where) { SendComboMouse(combo, QEvent::MouseButtonPress, where, Qt::LeftButton); }

void MoveOnCombo(HWND combo, int where, bool held) {
  // Without the button held this is a plain hover, which reaches the same widget but reports no
  // button down.
  SendComboMouse(combo, QEvent::MouseMove, where, held ? Qt::LeftButton : Qt::NoButton);
}

void ReleaseOnCombo(HWND combo, int where) {
  SendComboMouse(combo, QEvent::MouseButtonRelease, where, Qt::NoButton);
}

}  // namespace win::host::testing

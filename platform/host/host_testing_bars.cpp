/*
 * Plays a person's mouse, keys and input method on a control's Qt widget, and reads back what the
 * widget shows. Each entry point calls SyncPending first and only then looks up the HostWindow,
 * directly or through Bar or WidgetOf; if that fails, nothing is sent and reads give -1 or default
 * values. Events are handled before the call returns, except in PostClickToWidget, which leaves
 * them in Qt's queue.
 */
#include "platform/host/host_testing_bars.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/host/host_internal.h"
#include "platform/user/user_types.h"

namespace win::host::testing {

namespace {

QScrollBar* Bar(HWND hwnd) {
  detail::SyncPending();
  detail::HostWindow* h = detail::Host(hwnd);
  return h && h->kind == detail::Kind::ScrollBar ? qobject_cast<QScrollBar*>(h->widget) : nullptr;
}

// `buttons` is what is held once the event has happened: the left button for a press and for drag
// moves, none for a release.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

void WidgetScrollRange(HWND hwnd, int* minPos, int* maxPos) {
  QScrollBar* bar = Bar(hwnd);
  *minPos = bar ? bar->minimum() : -1;
  *maxPos = bar ? bar->maximum() : -1;
}

int WidgetScrollPosition(HWND hwnd) {
  QScrollBar* bar = Bar(hwnd);
  // The thumb's place, which Qt keeps apart from value() while a drag runs with tracking off.
  return bar ? bar->sliderPosition() : -1;
}

void ClickScrollBarWidget(HWND hwnd, int code) {
  QScrollBar* bar = Bar(hwnd);
  if (!bar) return;
  QStyle::SubControl part = code == SB_LINEUP     ? QStyle::SC_ScrollBarSubLine
                            : code == SB_LINEDOWN ? QStyle::SC_ScrollBarAddLine
                            : code == SB_PAGEUP   ? QStyle::SC_ScrollBarSubPage
                                                  : QStyle::SC_ScrollBarAddPage;
  QPoint at = detail::ScrollBarPart(detail::Host(hwnd), part).center();
  Mouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void DragScrollBarWidget(HWND hwnd, int position) {
  QScrollBar* bar = Bar(hwnd);
  if (!bar) return;
  detail::HostWindow* h = detail::Host(hwnd);
  QRect groove = detail::ScrollBarPart(h, QStyle::SC_ScrollBarGroove);
  QRect thumb = detail::ScrollBarPart(h, QStyle::SC_ScrollBarSlider);
  bool vertical = bar->orientation() == Qt::Vertical;
  // The thumb's travel is the groove less the thumb: with a groove of 100 and a thumb of 20 it is
  // 80, so position 25 of 0 to 100 gives an offset of 20, and the thumb's centre goes 30 past the
  // groove's start.
  int span = vertical ? groove.height() - thumb.height() : groove.width() - thumb.width();
  int offset = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), position, span, bar->invertedAppearance());
  QPoint from = thumb.center();
  QPoint to = vertical ? QPoint(from.x(), groove.top() + offset + thumb.height() / 2)
                       : QPoint(groove.left() + offset + thumb.width() / 2, from.y());
  Mouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Multiplying before dividing makes the third move land exactly on `to`: over 30 pixels the
  // moves are at 10, 20 and 30, and the release shifts nothing more.
  for (int step = 1; step <= 3; ++step) Mouse(bar, QEvent::MouseMove, from + (to - from) * step / 3, Qt::LeftButton);
  Mouse(bar, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void PressKeyOnWidget(HWND hwnd, int virtualKey) {
  detail::SyncPending();
  detail::HostWindow* h = detail::Host(hwnd);
  if (!h) return;
  static const std::pair<int, Qt::Key> keys[] = {
      {VK_LEFT, Qt::Key_Left},   {VK_UP, Qt::Key_Up},     {VK_RIGHT, Qt::Key_Right}, {VK_DOWN, Qt::Key_Down},
      {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown}, {VK_HOME, Qt::Key_Home}, {VK_END, Qt::Key_End}};
  int qtKey = 0;
  for (auto& [vk, key] : keys)
    if (vk == virtualKey) qtKey = key;
  if (!qtKey) return;
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
  QApplication::sendEvent(h->widget, &down);
  QApplication::sendEvent(h->widget, &up);
}

void PostClickToWidget(HWND hwnd, int x, int y) {
  detail::SyncPending();
  detail::HostWindow* h = detail::Host(hwnd);
  if (!h) return;
  QWidget* w = h->client ? h->client.data() : h->widget.data();
  QPointF at(x, y);
  // Qt owns a posted event and deletes it after delivery, so these are made with new, unlike the
  // stack events given to sendEvent.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
}

// ---- fonts ----
namespace {

QWidget* WidgetOf(HWND hwnd) {
  detail::SyncPending();
  detail::HostWindow* h = detail::Host(hwnd);
  return h ? (h->client ? h->client.data() : h->widget.data()) : nullptr;
}

}  // namespace

WidgetFontInfo WidgetFont(HWND hwnd) {
  WidgetFontInfo info;
  QWidget* w = WidgetOf(hwnd);
  if (!w) return info;
  QFont f = w->font();
  QFontInfo real(f);
  // Family, size, weight and slant come from the font Qt really matched, which may differ from the
  // one asked for; underline and strike-out are read from the request.
  info.family = real.family().toStdString();
  info.pixelSize = real.pixelSize();
  info.cellHeight = QFontMetrics(f).height();
  info.bold = real.bold();
  info.italic = real.italic();
  info.underline = f.underline();
  info.strikeOut = f.strikeOut();
  if (auto* combo = qobject_cast<QComboBox*>(w)) info.popupCellHeight = QFontMetrics(combo->view()->font()).height();
  // Where a line edit draws its text: inside its frame, less the margin
  // Qt keeps above and below the line.
  QRect text = w->contentsRect();
  if (auto* line = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame option;
    option.initFrom(line);
    option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
    text = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line).adjusted(0, 1, 0, -1);
  }
  // In a line edit, contents 18 high leave 16 after the margin: a cell height of 16 fits, 17 does
  // not.
  info.lineFits = text.height() >= info.cellHeight;
  return info;
}

void ComposeIntoWidget(HWND hwnd, const std::string& preedit, const std::string& commit) {
  QWidget* w = WidgetOf(hwnd);
  if (!w) return;
  QInputMethodEvent composing(QString::fromStdString(preedit), {});
  QApplication::sendEvent(w, &composing);
  // This event has no preedit text, so the composed text goes away as the commit string takes its
  // place.
  QInputMethodEvent done;
  done.setCommitString(QString::fromStdString(commit));
  QApplication::sendEvent(w, &done);
}

void PressLayoutKey(HWND hwnd, char usKey, bool shift, const std::string& text) {
  QWidget* w = WidgetOf(hwnd);
  if (!w) return;
  Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
  // Shift goes down as a key of its own because TypesOtherCharacter reads it from the model's key
  // state, which the modifiers on the next key cannot set.
  if (shift) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(w, &down);
  }
  // Qt's letter keys have the codes of capitals: 'q' is 113 - 97 + 65 = 81, Qt::Key_Q. The cast
  // keeps other characters from turning negative.
  int key = usKey >= 'a' && usKey <= 'z' ? usKey - 'a' + 'A' : static_cast<unsigned char>(usKey);
  QKeyEvent press(QEvent::KeyPress, key, mods, QString::fromStdString(text));
  QKeyEvent release(QEvent::KeyRelease, key, mods, QString::fromStdString(text));
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
  if (shift) {
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  }
}

}  // namespace win::host::testing

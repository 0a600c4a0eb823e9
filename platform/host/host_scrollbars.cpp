// Scroll-bar controls (the SCROLLBAR class) as Qt scroll bars.
//
// The model keeps the range, the position and the arrows that are off; the
// widget shows them. A person's use of the widget (an arrow, the trough,
// the thumb) becomes the control's own notifications to its owner through
// SBM_USERSCROLL, which runs the code of a click on the model's bar; the
// program then moves the thumb with SetScrollPos, and the widget shows the
// model's position again whatever Qt would have done by itself. Keys go to
// the model as input: its scroll bar, when it has the focus, turns them
// into the same notifications.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include "platform/host/host_internal.h"
#include "platform/user/controls_internal.h"

namespace win::host::detail {
namespace {

using win::detail::Find;
using win::detail::SBM_USERSCROLL;

// EnableScrollBar's arrows, as the model keeps them.
constexpr UINT kUpArrowOff = ESB_DISABLE_LTUP, kDownArrowOff = ESB_DISABLE_RTDN, kBothArrowsOff = ESB_DISABLE_BOTH;

// A click in the trough pages, as on Windows, whatever the desktop's style
// would do (some jump the thumb to the click).
class PagingStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  // A bar whose range is empty has no thumb, as on Windows.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar && bar->minimum == bar->maximum) {
      QStyleOptionSlider bare(*bar);
      bare.subControls &= ~SC_ScrollBarSlider;
      QProxyStyle::drawComplexControl(control, &bare, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
};

QStyle* Paging() {
  static QPointer<PagingStyle> style;
  if (!style) {
    style = new PagingStyle;
    style->setParent(qApp);  // goes with the application
  }
  return style;
}

// A scroll-bar control (bar SB_CTL), or one of a window's own scroll bars
// (SB_VERT, SB_HORZ), which the window's view places in its non-client
// area.
class ScrollBarWidget : public QScrollBar {
 public:
  ScrollBarWidget(HWND hwnd, int bar, Qt::Orientation orientation, QWidget* parent)
      : QScrollBar(orientation, parent), hwnd_(hwnd), bar_(bar) {
    // Qt's thumb follows the mouse while dragged; the value stays the
    // model's until the program moves it.
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);  // the smallest thumb: Windows' thumb does not size with a page
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyle(Paging());
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int value) { Tracked(value); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Released(); });
    repeat_.setSingleShot(true);
    connect(&repeat_, &QTimer::timeout, this, [this] {
      if (!repeating_) return;
      Action(repeating_);
      repeat_.start(kNextRepeatMs);
    });
  }

  // The model's position on the widget (not while a person drags the thumb).
  void ShowModel() {
    HostWindow* h = Host(hwnd_);
    if (!h || !IsWindow(hwnd_)) return;
    ++h->syncing;
    int minPos = 0, maxPos = 0;
    GetScrollRange(hwnd_, bar_, &minPos, &maxPos);
    setRange(std::min(minPos, maxPos), std::max(minPos, maxPos));
    setInvertedAppearance(minPos > maxPos);
    if (!isSliderDown()) {
      int pos = GetScrollPos(hwnd_, bar_);
      setValue(pos);
      setSliderPosition(pos);
    }
    bool on = IsWindowEnabled(hwnd_) && (DisabledArrows() & kBothArrowsOff) != kBothArrowsOff;
    setEnabled(on);
    --h->syncing;
  }

  QRect PartRect(QStyle::SubControl part) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
  }

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::ShortcutOverride:
        // The program's accelerators and dialog keys decide.
        e->accept();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (IsWindow(hwnd_)) return ForwardKey(e);
        return true;
      case QEvent::FocusIn: {
        HostWindow* h = Host(hwnd_);
        if (h && !h->syncing && IsWindow(hwnd_) && GetFocus() != hwnd_) {
          SetFocus(hwnd_);
          Wake();
        }
        break;
      }
      default: break;
    }
    return QScrollBar::event(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A click in a window that is not active activates it first, as the
    // model does for a click it reads.
    if (IsWindow(hwnd_)) {
      HWND top = win::detail::TopLevelOf(hwnd_);
      if (top && top != GetActiveWindow() && IsWindowEnabled(top)) SetActiveWindow(top);
      // A page window behind another comes to the front when its own bar
      // is used, as for a click anywhere on it.
      if (bar_ != SB_CTL) ActivateMdiChild(hwnd_);
    }
    if (minimum() == maximum()) {
      // Qt's bar takes no click without a range; Windows' arrows still
      // send their codes, repeated while held.
      EmptyRangePress(e);
      return;
    }
    QScrollBar::mousePressEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QScrollBar::mouseReleaseEvent(e);
    repeating_ = 0;
    repeat_.stop();
    if (held_) {
      // The arrow or the trough let go: the action is over.
      held_ = false;
      UserScroll(SB_ENDSCROLL, 0, false);
      ShowModel();
    }
  }
  // Windows' scroll bars of this age take no wheel.
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
  bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the program

 private:
  // The arrows EnableScrollBar turned off, for the control or the
  // window's own bar.
  UINT DisabledArrows() const {
    if (bar_ == SB_CTL) return win::detail::ScrollBarDisabledArrows(hwnd_);
    win::detail::WindowRecord* w = Find(hwnd_);
    if (!w) return 0;
    return bar_ == SB_VERT ? w->vbar.disabledArrows : w->hbar.disabledArrows;
  }

  void UserScroll(WPARAM code, int pos, bool held) {
    if (!IsWindow(hwnd_)) return;
    if (bar_ == SB_CTL) {
      SendMessage(hwnd_, SBM_USERSCROLL, code, MAKELPARAM(static_cast<WORD>(pos), held ? 1 : 0));
    } else {
      // A window's own bar tells the window itself, with no control in
      // the high word; the thumb's codes carry the position, and the
      // action ends with SB_ENDSCROLL once let go, as a click on the
      // model's bar does.
      UINT message = bar_ == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
      int at = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? pos : GetScrollPos(hwnd_, bar_);
      SendMessage(hwnd_, message, code, MAKELPARAM(static_cast<WORD>(at), 0));
      if (IsWindow(hwnd_) && !held && code != SB_ENDSCROLL && code != SB_THUMBTRACK)
        SendMessage(hwnd_, message, SB_ENDSCROLL, MAKELPARAM(static_cast<WORD>(GetScrollPos(hwnd_, bar_)), 0));
    }
    Wake();
  }

  // An arrow or a page of the trough (Qt repeats them while held), or the
  // thumb let go (tracking is off, so Qt moves the value only then).
  void Action(int action) {
    HostWindow* h = Host(hwnd_);
    if (!h || h->syncing || !IsWindow(hwnd_)) return;
    WPARAM code;
    switch (action) {
      case SliderSingleStepSub: code = SB_LINEUP; break;
      case SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case SliderPageStepSub: code = SB_PAGEUP; break;
      case SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case SliderToMinimum: code = SB_TOP; break;
      case SliderToMaximum: code = SB_BOTTOM; break;
      default:
        // The thumb's release was told by Released; Qt's value goes back
        // to the model's.
        setSliderPosition(GetScrollPos(hwnd_, bar_));
        return;
    }
    UINT off = DisabledArrows();
    if ((code == SB_LINEUP && (off & kUpArrowOff)) || (code == SB_LINEDOWN && (off & kDownArrowOff))) {
      setSliderPosition(GetScrollPos(hwnd_, bar_));
      return;
    }
    held_ = true;
    UserScroll(code, 0, true);
    // Where the program put the thumb, not where Qt's step would.
    if (IsWindow(hwnd_)) setSliderPosition(GetScrollPos(hwnd_, bar_));
  }

  void EmptyRangePress(QMouseEvent* e) {
    e->accept();
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    QStyle::SubControl part =
        style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, e->position().toPoint(), this);
    int action = part == QStyle::SC_ScrollBarSubLine   ? SliderSingleStepSub
                 : part == QStyle::SC_ScrollBarAddLine ? SliderSingleStepAdd
                                                       : 0;
    if (!action) return;
    Action(action);
    if (!held_) return;  // the arrow is off
    repeating_ = action;
    repeat_.start(kFirstRepeatMs);
  }

  void Tracked(int value) {
    HostWindow* h = Host(hwnd_);
    if (!h || h->syncing || !isSliderDown()) return;
    UserScroll(SB_THUMBTRACK, value, true);
  }

  void Released() {
    HostWindow* h = Host(hwnd_);
    if (!h || h->syncing) return;
    // A press on the thumb ends as a drag does, moved or not.
    UserScroll(SB_THUMBPOSITION, sliderPosition(), false);
    ShowModel();
  }

  static constexpr int kFirstRepeatMs = 400, kNextRepeatMs = 50;
  HWND hwnd_;
  int bar_;
  bool held_ = false;
  QTimer repeat_;     // an empty bar's arrow held down
  int repeating_ = 0;  // the action it repeats
};

}  // namespace

QWidget* MakeScrollBarControl(HWND hwnd, QWidget* parent, Kind* kind) {
  win::detail::WindowRecord* w = Find(hwnd);
  if (!w) return nullptr;
  auto* bar = new ScrollBarWidget(hwnd, SB_CTL, (w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
  // A scroll bar that is a tab stop takes the focus when clicked, as the
  // model's does; others never have it.
  bar->setFocusPolicy((w->style & WS_TABSTOP) ? Qt::ClickFocus : Qt::NoFocus);
  *kind = Kind::ScrollBar;
  return bar;
}

void SyncScrollBar(HostWindow* h) {
  if (auto* bar = dynamic_cast<ScrollBarWidget*>(h->widget.data())) bar->ShowModel();
}

QRect ScrollBarPart(HostWindow* h, int part) {
  auto* bar = h ? dynamic_cast<ScrollBarWidget*>(h->widget.data()) : nullptr;
  return bar ? bar->PartRect(static_cast<QStyle::SubControl>(part)) : QRect();
}

QScrollBar* MakeWindowScrollBar(HWND hwnd, int bar, QWidget* parent) {
  auto* widget = new ScrollBarWidget(hwnd, bar, bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, parent);
  // The window keeps the focus: its keys scroll it, not the bar.
  widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

void SyncWindowScrollBar(QScrollBar* bar) {
  if (auto* widget = dynamic_cast<ScrollBarWidget*>(bar)) widget->ShowModel();
}

QRect WindowScrollBarPart(QScrollBar* bar, int part) {
  auto* widget = dynamic_cast<ScrollBarWidget*>(bar);
  return widget ? widget->PartRect(static_cast<QStyle::SubControl>(part)) : QRect();
}

}  // namespace win::host::detail

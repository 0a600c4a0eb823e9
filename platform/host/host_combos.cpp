// Combo boxes as Qt widgets. Drop-down styles are QComboBoxes whose popup
// opens and closes with the model's dropped state; the simple style is the
// edit child over a list. A person's mouse on the combo box and in its list
// reaches the model as the mouse over the model's own list, so the owner
// gets CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELENDCANCEL and
// CBN_CLOSEUP from the model itself, and the list's highlight shows the
// model's selection; a choice with the keys reaches the model as a choice
// in its list; typing goes to the edit child.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStylePainter>

#include <algorithm>

#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/controls_internal.h"
#include "platform/user/input_feed.h"

namespace win::host::detail {
namespace {

constexpr int kEditId = 1001;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool OwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool FocusInside(HWND combo) {
  HWND focus = GetFocus();
  return focus && (focus == combo || GetParent(focus) == combo);
}

bool IsMouseEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: return true;
    default: return false;
  }
}

// The model's message for a person's left button (or a move); false for
// other buttons, which the list leaves alone.
bool ModelMouseMessage(QMouseEvent* e, UINT* message) {
  switch (e->type()) {
    case QEvent::MouseMove: *message = WM_MOUSEMOVE; return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: *message = WM_LBUTTONDOWN; break;
    default: *message = WM_LBUTTONUP; break;
  }
  return e->button() == Qt::LeftButton;
}

// Where the model has the middle of a row of the combo box's shown list,
// on the screen (the model's list scrolled to it as the person saw it).
bool ModelRowPoint(HWND combo, int row, POINT* p) {
  RECT r;
  if (!win::detail::ComboListItemScreenRect(combo, row, &r)) return false;
  *p = POINT{static_cast<int16_t>(r.left + 4), static_cast<int16_t>((r.top + r.bottom) / 2)};
  return true;
}

// A point the model sees outside both the combo box and its list, as near
// as it can be to where the person is.
POINT ModelPointAway(HWND combo, POINT p) {
  RECT w, l{};
  GetWindowRect(combo, &w);
  win::detail::ComboListScreenRect(combo, &l);
  if (PtInRect(&w, p) || PtInRect(&l, p)) p.x = static_cast<int16_t>(std::max(w.right, l.right) + 1);
  return p;
}

void FeedComboMouse(UINT message, POINT p) {
  FeedMouse(message, p);
  Wake();
}

// The person chose item `row` of the list (or dismissed it): the model's
// own code for a click in its list runs when the program reads the message.
void PersonPicks(HWND combo, int row, bool cancel) {
  PostMessage(combo, win::detail::CBM_USERPICK, static_cast<WPARAM>(static_cast<uint16_t>(row)), cancel ? 1 : 0);
  Wake();
}

// The dropped list opens below the field, where the model has it, never
// over the field as some styles place it.
class ListBelowStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

QStyle* ListBelow() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ListBelowStyle;
    style->setParent(qApp);
  }
  return style;
}

class ComboWidget : public QComboBox {
 public:
  ComboWidget(HWND hwnd, bool ownerField, QWidget* parent) : QComboBox(parent), hwnd_(hwnd), ownerField_(ownerField) {
    setStyle(ListBelow());
    connect(this, &QComboBox::activated, this, [this](int row) {
      HostWindow* h = Host(hwnd_);
      if (!h || h->syncing || !IsWindow(hwnd_)) return;
      picked_ = true;
      PersonPicks(hwnd_, row, false);
    });
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // The popup itself has the mouse wherever it is while the list shows.
    if (QWidget* popup = view()->parentWidget()) popup->installEventFilter(this);
  }

  bool PopupShown() { return view()->isVisible(); }

  void showPopup() override {
    HostWindow* h = Host(hwnd_);
    picked_ = false;
    if (!h || h->syncing) {
      // The popup is as tall as its rows, which a hidden list lays out
      // only when asked.
      view()->doItemsLayout();
      setMaxVisibleItems(ModelRows());
      QComboBox::showPopup();
      // Qt's popup watches its list's keys too: this watcher goes in front.
      view()->removeEventFilter(this);
      view()->installEventFilter(this);
      return;
    }
    // Qt would open it for the person: the model drops it instead, as for
    // a click on the arrow, and the popup follows the model.
    if (!IsWindow(hwnd_) || SendMessage(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;
    RECT r;
    GetClientRect(hwnd_, &r);
    POINT p{static_cast<int16_t>(std::max(0, r.right - 4)), static_cast<int16_t>(r.bottom / 2)};
    ClientToScreen(hwnd_, &p);
    FeedMouse(WM_LBUTTONDOWN, p);
    FeedMouse(WM_LBUTTONUP, p);
    Wake();
  }

  void hidePopup() override {
    QComboBox::hidePopup();
    HostWindow* h = Host(hwnd_);
    if (!h || h->syncing || !IsWindow(hwnd_)) return;
    // When the person chose an item, Qt says so right after closing (or
    // right before); otherwise the list was dismissed.
    QMetaObject::invokeMethod(
        this,
        [this] {
          bool picked = picked_;
          picked_ = false;
          if (picked || !IsWindow(hwnd_) || !SendMessage(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;
          PersonPicks(hwnd_, -1, true);
        },
        Qt::QueuedConnection);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // The open list's keys are the model's: moving in it moves the model's
    // selection (the owner hears CBN_SELCHANGE at each step, and the
    // highlight follows), letters and F4 do what they do on Windows, and
    // in a drop-down combo box typing goes to its edit. Enter and Escape
    // stay Qt's, whose choice or dismissal reaches the model, unless keys
    // the model has yet to read are ahead of them: then they wait their
    // turn in the model's input and act on what those keys leave.
    if (object == view() && IsWindow(hwnd_) &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
         event->type() == QEvent::KeyRelease)) {
      int key = static_cast<QKeyEvent*>(event)->key();
      bool choosing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
      if (!choosing || HasPendingInput()) {
        // Qt's popup acts on some keys as shortcuts, before the key comes.
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();
          return true;
        }
        ForwardKey(event);
        Wake();
        return true;
      }
    }
    // The mouse over the open list (and anywhere else while it shows) is
    // the model's: it follows the held button, chooses, keeps the list
    // open or cancels, and the highlight shows its selection; Qt's own
    // hover and choice never run.
    if ((object == view()->viewport() || object == view()->parentWidget()) && IsMouseEvent(event)) {
      auto* e = static_cast<QMouseEvent*>(event);
      UINT message;
      if (IsWindow(hwnd_) && ModelMouseMessage(e, &message)) FeedComboMouse(message, ModelPoint(e));
      return true;
    }
    return QComboBox::eventFilter(object, event);
  }

  // A list the program dropped before the combo box was on the screen
  // opens when it comes.
  void showEvent(QShowEvent* event) override {
    QComboBox::showEvent(event);
    QMetaObject::invokeMethod(
        this,
        [hwnd = hwnd_] {
          if (HostWindow* h = Host(hwnd); h && IsWindow(hwnd) && SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0))
            SyncComboControl(h);
        },
        Qt::QueuedConnection);
  }

  // An owner-drawn drop-down list shows its selection as the owner draws it.
  void paintEvent(QPaintEvent* event) override {
    if (!ownerField_ || !IsWindow(hwnd_)) {
      QComboBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int cur = static_cast<int>(SendMessage(hwnd_, CB_GETCURSEL, 0, 0));
    UINT state = (GetFocus() == hwnd_ ? ODS_SELECTED | ODS_FOCUS : 0) | (IsWindowEnabled(hwnd_) ? 0 : ODS_DISABLED);
    DWORD data = cur >= 0 ? static_cast<DWORD>(SendMessage(hwnd_, CB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
    painter.drawImage(field.topLeft(), OwnerDrawnItem(hwnd_, cur, state, data, field));
  }

 private:
  // As many rows as the height the program gave the dropped list.
  int ModelRows() {
    RECT dropped{}, field{};
    SendMessage(hwnd_, CB_GETDROPPEDCONTROLRECT, 0, PtrToLParam(&dropped));
    GetWindowRect(hwnd_, &field);
    int itemHeight = std::max<int>(1, static_cast<int>(SendMessage(hwnd_, CB_GETITEMHEIGHT, 0, 0)));
    return std::max(1, (dropped.bottom - field.bottom) / itemHeight);
  }

  // Where the model has what the person's mouse is over: a row of the
  // list, the combo box itself, or neither.
  POINT ModelPoint(QMouseEvent* e) {
    QPoint global = e->globalPosition().toPoint();
    QWidget* vp = view()->viewport();
    QPoint inList = vp->mapFromGlobal(global);
    POINT p;
    if (vp->rect().contains(inList)) {
      QModelIndex at = view()->indexAt(inList);
      if (at.isValid() && ModelRowPoint(hwnd_, at.row(), &p)) return p;
      RECT l;
      if (win::detail::ComboListScreenRect(hwnd_, &l))
        return POINT{static_cast<int16_t>(l.left + 4), static_cast<int16_t>(l.bottom - 1)};
    }
    QPoint inCombo = mapFromGlobal(global);
    POINT origin = win::detail::WindowOrigin(hwnd_);
    p = POINT{static_cast<int16_t>(origin.x + inCombo.x()), static_cast<int16_t>(origin.y + inCombo.y())};
    if (rect().contains(inCombo)) {
      RECT w;
      GetWindowRect(hwnd_, &w);
      p.x = static_cast<int16_t>(std::clamp<int>(p.x, w.left, w.right - 1));
      p.y = static_cast<int16_t>(std::clamp<int>(p.y, w.top, w.bottom - 1));
      return p;
    }
    return ModelPointAway(hwnd_, p);
  }

  HWND hwnd_;
  bool ownerField_;
  bool picked_ = false;
};

// The list of a simple combo box: the left button's presses, moves and
// releases go to the model's list, which follows the held button and
// knows a double click; keys go to the model's focus (the edit child).
class SimpleListFilter : public QObject {
 public:
  SimpleListFilter(HWND combo, QListWidget* list) : QObject(list), combo_(combo), list_(list) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (!IsWindow(combo_)) return false;
    switch (event->type()) {
      case QEvent::ShortcutOverride: event->accept(); return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return ForwardKey(event);
      case QEvent::FocusIn:
        if (!FocusInside(combo_)) {
          SetFocus(combo_);
          Wake();
        }
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return true;
        QListWidgetItem* item = list_->itemAt(e->position().toPoint());
        if (!item) return true;
        if (!FocusInside(combo_)) SetFocus(combo_);
        int row = list_->row(item);
        // The model tells a double click from the times of the presses.
        POINT p;
        if (!ModelRowPoint(combo_, row, &p)) return true;
        held_ = true;
        FeedComboMouse(WM_LBUTTONDOWN, p);
        return true;
      }
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        UINT message;
        if (!held_ || !ModelMouseMessage(e, &message)) return true;
        if (message == WM_MOUSEMOVE && !(e->buttons() & Qt::LeftButton)) return true;
        if (message == WM_LBUTTONUP) held_ = false;
        FeedComboMouse(message, ModelPoint(e->position().toPoint()));
        return true;
      }
      default: return false;
    }
  }

 private:
  // The model's point for one in the list's viewport: the middle of the
  // row there, else just above or below the model's list.
  POINT ModelPoint(QPoint at) {
    POINT p;
    QListWidgetItem* item = list_->itemAt(at);
    if (item && list_->viewport()->rect().contains(at) && ModelRowPoint(combo_, list_->row(item), &p)) return p;
    RECT l{};
    win::detail::ComboListScreenRect(combo_, &l);
    int y = at.y() < list_->viewport()->height() / 2 ? l.top - 1 : l.bottom;
    return POINT{static_cast<int16_t>(l.left + 4), static_cast<int16_t>(y)};
  }

  HWND combo_;
  QListWidget* list_;
  bool held_ = false;
};

class SimpleCombo : public QWidget {
 public:
  SimpleCombo(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd), list_(new QListWidget(this)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFrameStyle(QFrame::Box);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setFocusPolicy(Qt::ClickFocus);
    list_->viewport()->installEventFilter(new SimpleListFilter(hwnd, list_));
    list_->installEventFilter(new SimpleListFilter(hwnd, list_));
  }
  QListWidget* List() { return list_; }

  // The list fills what the edit leaves.
  void Layout() {
    int top = static_cast<int>(SendMessage(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(0xFFFF), 0)) + 6;
    if (HWND edit = GetDlgItem(hwnd_, kEditId)) {
      RECT r;
      GetWindowRect(edit, &r);
      top = r.bottom - r.top;
    }
    list_->setGeometry(0, top, width(), std::max(0, height() - top));
  }

 protected:
  void resizeEvent(QResizeEvent*) override { Layout(); }

 private:
  HWND hwnd_;
  QListWidget* list_;
};

bool SameItems(QComboBox* combo, const std::vector<ListEntry>& items) {
  if (combo->count() != static_cast<int>(items.size())) return false;
  for (int i = 0; i < combo->count(); ++i) {
    const ListEntry& e = items[static_cast<size_t>(i)];
    if (combo->itemText(i) != QString::fromStdString(AnsiToUtf8(e.text)) || combo->itemData(i).toUInt() != e.data)
      return false;
  }
  return true;
}

}  // namespace

QListWidget* SimpleComboList(QWidget* combo) {
  auto* simple = dynamic_cast<SimpleCombo*>(combo);
  return simple ? simple->List() : nullptr;
}

QWidget* MakeComboControl(HWND hwnd, QWidget* parent, Kind* kind) {
  DWORD style = StyleOf(hwnd);
  bool ownerDraw = OwnerDrawn(hwnd);
  QWidget* widget = nullptr;
  if ((style & 0x3) == CBS_SIMPLE) {
    auto* simple = new SimpleCombo(hwnd, parent);
    if (ownerDraw) simple->List()->setItemDelegate(MakeOwnerDrawDelegate(hwnd, OwnerState::ComboList, simple->List()));
    widget = simple;
  } else {
    auto* combo = new ComboWidget(hwnd, ownerDraw && (style & 0x3) == CBS_DROPDOWNLIST, parent);
    if (ownerDraw) combo->setItemDelegate(MakeOwnerDrawDelegate(hwnd, OwnerState::Popup, combo->view()));
    widget = combo;
  }
  *kind = Kind::ComboBox;
  WatchControl(widget, hwnd, Kind::ComboBox);
  // The simple style's parts take the focus themselves.
  if ((style & 0x3) == CBS_SIMPLE) widget->setFocusPolicy(Qt::NoFocus);
  return widget;
}

void SyncComboControl(HostWindow* h) {
  HWND hwnd = h->hwnd;
  if (!IsWindow(hwnd)) return;
  ++h->syncing;
  std::vector<ListEntry> items = ModelListItems(hwnd, true);
  int cur = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
  if (cur < 0 || cur >= static_cast<int>(items.size())) cur = -1;
  if (auto* simple = dynamic_cast<SimpleCombo*>(h->widget.data())) {
    QListWidget* list = simple->List();
    FillListWidget(list, items);
    if (cur >= 0) list->setCurrentRow(cur);
    else list->clearSelection();
    simple->Layout();
    if (OwnerDrawn(hwnd)) list->viewport()->update();
  } else if (auto* combo = dynamic_cast<ComboWidget*>(h->widget.data())) {
    if (!SameItems(combo, items)) {
      combo->clear();
      for (const ListEntry& e : items)
        combo->addItem(QString::fromStdString(AnsiToUtf8(e.text)), QVariant(static_cast<uint>(e.data)));
    }
    combo->setCurrentIndex(cur);
    bool dropped = SendMessage(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    if (dropped && !combo->PopupShown() && combo->isVisible()) combo->showPopup();
    else if (!dropped && combo->PopupShown()) combo->hidePopup();
    if (combo->PopupShown() && cur >= 0) {
      QModelIndex at = combo->view()->model()->index(cur, 0);
      combo->view()->setCurrentIndex(at);
      combo->view()->scrollTo(at);
    }
    // Rows of their own heights are laid out again as the owner measured.
    if (OwnerDrawn(hwnd)) combo->view()->doItemsLayout();
    combo->update();
  }
  --h->syncing;
}

}  // namespace win::host::detail

// List boxes as QListWidgets, and the owner's drawing of list items. The
// model decides every selection and the layout (rows of their own heights,
// columns side by side): the widget only shows it, and a person's presses,
// drags and releases reach the model as the mouse on its items.
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_host.h"
#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"

namespace win::host::detail {
namespace {

using win::detail::Find;
using win::detail::WindowRecord;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool IsComboBox(HWND hwnd) {
  char name[16] = {};
  GetClassName(hwnd, name, sizeof name);
  std::string s = name;
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "combobox";
}

bool HasStrings(HWND hwnd, bool combo) {
  DWORD style = StyleOf(hwnd);
  DWORD ownerDraw = combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE) : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
  return !(style & ownerDraw) || (style & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS));
}

class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(HWND control, OwnerState source, QAbstractItemView* view)
      : QStyledItemDelegate(view), control_(control), source_(source), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    bool combo = source_ != OwnerState::ListBox;
    auto row = static_cast<WPARAM>(index.row());
    LRESULT height = IsWindow(control_) ? SendMessage(control_, combo ? CB_GETITEMHEIGHT : LB_GETITEMHEIGHT, row, 0) : 0;
    return QSize(std::max(1, view_->viewport()->width()), std::max<int>(1, static_cast<int>(height)));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!IsWindow(control_)) return;
    int row = index.row();
    UINT state = 0;
    HWND focus = GetFocus();
    switch (source_) {
      case OwnerState::ListBox:
        if (SendMessage(control_, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0) state |= ODS_SELECTED;
        if (focus == control_ && SendMessage(control_, LB_GETCARETINDEX, 0, 0) == row) state |= ODS_FOCUS;
        break;
      case OwnerState::ComboList:
        if (SendMessage(control_, CB_GETCURSEL, 0, 0) == row) {
          state |= ODS_SELECTED;
          if (focus == control_ || (focus && GetParent(focus) == control_)) state |= ODS_FOCUS;
        }
        break;
      case OwnerState::Popup:
        // The dropped list highlights the item under the person's mouse.
        if (option.state & QStyle::State_Selected) state |= ODS_SELECTED | ODS_FOCUS;
        break;
    }
    if (!IsWindowEnabled(control_)) state |= ODS_DISABLED;
    DWORD data = index.data(Qt::UserRole).toUInt();
    painter->drawImage(option.rect.topLeft(), OwnerDrawnItem(control_, row, state, data, option.rect));
  }

 private:
  HWND control_;
  OwnerState source_;
  QAbstractItemView* view_;
};

bool ModelItemRect(HWND list, int row, RECT* r) {
  return SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), PtrToLParam(r)) != LB_ERR;
}

// Where a point of the widget's viewport is for the model: on an item the
// widget shows, a point inside the model's rectangle of that item (so both
// agree on the item whatever their frames); elsewhere the point itself,
// and beyond the viewport's edges just beyond the model's client area.
POINT ModelPointOf(HWND hwnd, QListWidget* list, QPoint at) {
  RECT client;
  GetClientRect(hwnd, &client);
  QWidget* vp = list->viewport();
  if (QListWidgetItem* item = list->itemAt(at); item && vp->rect().contains(at)) {
    RECT r;
    if (ModelItemRect(hwnd, list->row(item), &r) && r.top >= 0 && r.top < client.bottom && r.left >= 0 &&
        r.left < client.right)
      return POINT{static_cast<int16_t>(r.left + 4),
                   static_cast<int16_t>((r.top + std::min(r.bottom, client.bottom)) / 2)};
  }
  auto edge = [](int v, int size, int modelSize) {
    return v < 0 ? -1 : v >= size ? modelSize : std::min(v, modelSize - 1);
  };
  return POINT{static_cast<int16_t>(edge(at.x(), vp->width(), client.right)),
               static_cast<int16_t>(edge(at.y(), vp->height(), client.bottom))};
}

void FeedListMouse(HWND hwnd, UINT message, POINT client) {
  ClientToScreen(hwnd, &client);
  FeedMouse(message, client);
  Wake();
}

// A person's left button on a list box's viewport: the model tracks the
// mouse itself while the button is held (its capture), so presses, moves
// with the button down and releases all go to it; Qt's own selection never
// runs.
class ListMouse : public QObject {
 public:
  ListMouse(HWND hwnd, QListWidget* list) : QObject(list), hwnd_(hwnd), list_(list) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: break;
      default: return false;
    }
    auto* e = static_cast<QMouseEvent*>(event);
    if (!IsWindow(hwnd_)) return true;
    QPoint at = e->position().toPoint();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (e->button() != Qt::LeftButton) return true;
        if (QListWidgetItem* item = list_->itemAt(at)) {
          ClickListRowInModel(hwnd_, list_->row(item), false);
        } else {
          FeedListMouse(hwnd_, WM_LBUTTONDOWN, ModelPointOf(hwnd_, list_, at));
        }
        held_ = true;
        return true;
      case QEvent::MouseMove:
        if (held_ && (e->buttons() & Qt::LeftButton))
          FeedListMouse(hwnd_, WM_MOUSEMOVE, ModelPointOf(hwnd_, list_, at));
        return true;
      default:
        if (e->button() != Qt::LeftButton || !held_) return true;
        held_ = false;
        FeedListMouse(hwnd_, WM_LBUTTONUP, ModelPointOf(hwnd_, list_, at));
        return true;
    }
  }

 private:
  HWND hwnd_;
  QListWidget* list_;
  bool held_ = false;
};

}  // namespace

std::vector<ListEntry> ModelListItems(HWND hwnd, bool combo) {
  std::vector<ListEntry> out;
  bool strings = HasStrings(hwnd, combo);
  int count = static_cast<int>(SendMessage(hwnd, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    ListEntry e;
    auto at = static_cast<WPARAM>(i);
    e.data = static_cast<DWORD>(SendMessage(hwnd, combo ? CB_GETITEMDATA : LB_GETITEMDATA, at, 0));
    if (strings) {
      LRESULT n = SendMessage(hwnd, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, at, 0);
      if (n > 0) {
        std::string text(static_cast<size_t>(n) + 1, '\0');
        SendMessage(hwnd, combo ? CB_GETLBTEXT : LB_GETTEXT, at, PtrToLParam(text.data()));
        text.resize(std::strlen(text.c_str()));
        e.text = text;
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

void FillListWidget(QListWidget* list, const std::vector<ListEntry>& items) {
  int count = static_cast<int>(items.size());
  std::vector<QString> texts;
  texts.reserve(items.size());
  for (const auto& e : items) texts.push_back(QString::fromStdString(AnsiToUtf8(e.text)));
  bool same = list->count() == count;
  for (int i = 0; same && i < count; ++i) {
    QListWidgetItem* it = list->item(i);
    same = it->text() == texts[static_cast<size_t>(i)] && it->data(Qt::UserRole).toUInt() == items[static_cast<size_t>(i)].data;
  }
  if (same) return;
  list->clear();
  for (int i = 0; i < count; ++i) {
    auto* it = new QListWidgetItem(texts[static_cast<size_t>(i)], list);
    it->setData(Qt::UserRole, static_cast<uint>(items[static_cast<size_t>(i)].data));
  }
}

QAbstractItemDelegate* MakeOwnerDrawDelegate(HWND control, OwnerState source, QAbstractItemView* view) {
  return new OwnerDrawDelegate(control, source, view);
}

QImage OwnerDrawnItem(HWND control, int item, UINT state, DWORD data, const QRect& rect) {
  int width = std::max(1, rect.width()), height = std::max(1, rect.height());
  HBITMAP bitmap = CreateBitmap(width, height, 1, 24, nullptr);
  HDC dc = bitmap ? CreateCompatibleDC(0) : 0;
  if (!dc) {
    if (bitmap) DeleteObject(bitmap);
    return QImage();
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // The control's own DC would have its font and its background erased.
  HFONT font = static_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
  RECT all{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &all, window);
  DeleteObject(window);
  SetWindowOrg(dc, rect.left(), rect.top());

  DRAWITEMSTRUCT dis{};
  dis.CtlType = IsComboBox(control) ? ODT_COMBOBOX : ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(GetWindowWord(control, GWW_ID));
  dis.itemID = item < 0 ? 0xFFFFu : static_cast<UINT>(item);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = control;
  dis.hDC = dc;
  SetRect(&dis.rcItem, rect.left(), rect.top(), rect.left() + width, rect.top() + height);
  dis.itemData = data;
  SendMessage(GetParent(control), WM_DRAWITEM, dis.CtlID, PtrToLParam(&dis));

  if (oldFont) SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  QImage image = gdi_host::BitmapImage(bitmap);
  DeleteObject(bitmap);
  return image;
}

void ClickListRowInModel(HWND list, int row, bool release) {
  RECT client, item{};
  GetClientRect(list, &client);
  if (!ModelItemRect(list, row, &item)) return;
  // The row the person saw may be out of the model's view.
  if (item.top < 0 || item.bottom > client.bottom || item.left < 0 || item.left >= client.right) {
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
    if (!ModelItemRect(list, row, &item)) return;
  }
  POINT p{static_cast<int16_t>(item.left + 4),
          static_cast<int16_t>((item.top + std::min(item.bottom, client.bottom)) / 2)};
  ClientToScreen(list, &p);
  FeedMouse(WM_LBUTTONDOWN, p);
  if (release) FeedMouse(WM_LBUTTONUP, p);
}

QWidget* MakeListControl(HWND hwnd, QWidget* parent, Kind* kind) {
  WindowRecord* w = Find(hwnd);
  if (!w) return nullptr;
  DWORD style = w->style;
  auto* list = new QListWidget(parent);
  list->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                         : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                   : QAbstractItemView::SingleSelection);
  list->setFrameStyle(style & WS_BORDER ? QFrame::Box : QFrame::NoFrame);
  if (style & LBS_MULTICOLUMN) {
    // Items run down a column and on into the next, on the model's grid
    // (SyncListControl sets it); the list scrolls sideways.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(style & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QObject::connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, list, [hwnd, list](int value) {
      HostWindow* h = Host(hwnd);
      if (!h || h->syncing || !IsWindow(hwnd)) return;
      int width = std::max(1, list->gridSize().width());
      int column = (value + width / 2) / width;
      RECT first;
      if (ModelItemRect(hwnd, 0, &first) && -first.left == column * width) return;
      PostMessage(hwnd, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(column), 0));
      Wake();
    });
  } else {
    list->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  }
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
    list->setItemDelegate(MakeOwnerDrawDelegate(hwnd, OwnerState::ListBox, list));
  // The person's scrolling moves the model's top item, as the list's own
  // scroll bar does on Windows.
  QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [hwnd](int value) {
    HostWindow* h = Host(hwnd);
    if (!h || h->syncing || !IsWindow(hwnd)) return;
    if (SendMessage(hwnd, LB_GETTOPINDEX, 0, 0) == value) return;
    PostMessage(hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(value), 0));
    Wake();
  });
  *kind = Kind::ListBox;
  WatchControl(list, hwnd, Kind::ListBox);
  // After the watcher, so that it sees the mouse first.
  list->viewport()->installEventFilter(new ListMouse(hwnd, list));
  return list;
}

void SyncListControl(HostWindow* h) {
  HWND hwnd = h->hwnd;
  auto* list = qobject_cast<QListWidget*>(h->widget.data());
  if (!list) return;
  ++h->syncing;
  std::vector<ListEntry> items = ModelListItems(hwnd, false);
  FillListWidget(list, items);
  int count = list->count();
  DWORD style = StyleOf(hwnd);
  if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
    for (int i = 0; i < count; ++i)
      list->item(i)->setSelected(SendMessage(hwnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
    int caret = static_cast<int>(SendMessage(hwnd, LB_GETCARETINDEX, 0, 0));
    if (caret >= 0 && caret < count)
      list->selectionModel()->setCurrentIndex(list->model()->index(caret, 0), QItemSelectionModel::NoUpdate);
  } else {
    int sel = static_cast<int>(SendMessage(hwnd, LB_GETCURSEL, 0, 0));
    if (sel >= 0 && sel < count) list->setCurrentRow(sel);
    else list->clearSelection();
  }
  // The scroll bar shows when the model shows it.
  if (style & LBS_MULTICOLUMN)
    list->setHorizontalScrollBarPolicy(style & WS_HSCROLL ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  else
    list->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (!(style & (LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
    // Lines of text at the model's height, so rows lie where its do.
    int height = static_cast<int>(SendMessage(hwnd, LB_GETITEMHEIGHT, 0, 0));
    for (int i = 0; height > 0 && i < count; ++i)
      if (list->item(i)->sizeHint().height() != height) list->item(i)->setSizeHint(QSize(1, height));
  }
  int top = static_cast<int>(SendMessage(hwnd, LB_GETTOPINDEX, 0, 0));
  RECT first;
  if (style & LBS_MULTICOLUMN) {
    // The model's columns: its first item's rectangle gives the grid, and
    // how far left of the view it lies is the scrolling.
    if (count > 0 && ModelItemRect(hwnd, 0, &first)) {
      QSize grid(std::max(1, first.right - first.left), std::max(1, first.bottom - first.top));
      if (list->gridSize() != grid) list->setGridSize(grid);
      list->doItemsLayout();
      list->horizontalScrollBar()->setValue(-first.left);
    }
  } else if (top >= 0 && top < count) {
    list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
  }
  // The owner draws again what may have changed.
  if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
    list->doItemsLayout();
    list->viewport()->update();
  }
  --h->syncing;
}

}  // namespace win::host::detail

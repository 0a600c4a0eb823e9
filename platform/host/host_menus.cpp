// Menu bars and popup menus built from the menu model. A popup is filled
// when it is about to open, after WM_INITMENUPOPUP has let the program set
// its items; a choice posts WM_COMMAND (WM_SYSCOMMAND for system menus).
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "platform/host/host_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/input_feed.h"
#include "platform/user/menu_internal.h"

namespace win::host::detail {
namespace {

constexpr UINT kSystemCommandBase = 0xF000;
// While TrackPopupMenu runs, the choice is its result, never posted here.
int g_tracking = 0;

std::string ItemText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// A popup item's text as Qt shows it: the part after a tab or after the
// right-alignment mark (0x08, "\a" in a menu script) goes in the shortcut
// column on the right, which Qt takes from a tab in the action's text.
QString PopupItemText(const std::string& item) {
  std::string text = item;
  for (char& c : text)
    if (c == '\b') c = '\t';
  return QString::fromStdString(AnsiToUtf8(text));
}

// A menu-bar item's text: the mark only asks for the item to stand at the
// right end, which a Qt menu bar does not do; it is not shown.
QString BarItemText(const std::string& item) {
  std::string text;
  for (char c : item)
    if (c != '\b') text += c;
  return QString::fromStdString(AnsiToUtf8(text));
}

void Choose(HWND owner, UINT id, bool system) {
  if (!IsWindow(owner) || g_tracking) return;
  if (system || id >= kSystemCommandBase) {
    // System menus (the frame's, a maximised page's in the bar): the
    // model knows whose command it is.
    ChooseMenuItem(owner, id);
  } else {
    PostMessage(owner, WM_COMMAND, id, 0);
  }
  Wake();
}

// A popup in a menu: WM_INITMENUPOPUP first, then its items from the model.
void AttachPopup(QMenu* qm, HMENU popup, HWND owner, int position, bool system) {
  QObject::connect(qm, &QMenu::aboutToShow, qm, [qm, popup, owner, position, system] {
    if (!IsWindow(owner) || !IsMenu(popup)) return;
    SendMessage(owner, WM_INITMENUPOPUP, popup, MAKELPARAM(static_cast<WORD>(position), system ? 1 : 0));
    FillMenu(qm, popup, owner, system);
  });
}

}  // namespace

void FillMenu(QMenu* qm, HMENU menu, HWND owner, bool system) {
  qm->clear();
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state == 0xFFFF) continue;
    // A popup's state carries its item count in the high byte, which may
    // hold the separator bit: only a plain item is a separator.
    if ((state & MF_SEPARATOR) && !(state & MF_POPUP)) {
      qm->addSeparator();
      continue;
    }
    QString text = PopupItemText(ItemText(menu, i));
    bool grayed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (state & MF_POPUP) {
      HMENU sub = GetSubMenu(menu, i);
      QMenu* child = qm->addMenu(text);
      child->setEnabled(!grayed);
      AttachPopup(child, sub, owner, i, system);
      continue;
    }
    UINT id = GetMenuItemID(menu, i);
    QAction* action = qm->addAction(text);
    action->setData(id);
    action->setEnabled(!grayed);
    action->setCheckable((state & MF_CHECKED) != 0);
    action->setChecked((state & MF_CHECKED) != 0);
    QObject::connect(action, &QAction::triggered, action, [owner, id, system] { Choose(owner, id, system); });
  }
}

void RebuildMenuBar(HostWindow* h) {
  HMENU menu = GetMenu(h->hwnd);
  QWidget* frame = h->widget;
  if (!menu) {
    if (h->menuBar) h->menuBar->hide();
  } else {
    if (!h->menuBar) {
      h->menuBar = new QMenuBar(frame);
      h->menuBar->setNativeMenuBar(false);
    }
    QMenuBar* bar = h->menuBar;
    bar->clear();
    // The boxes of a maximised page, at the bar's right end.
    if (QWidget* corner = bar->cornerWidget(Qt::TopRightCorner)) {
      bar->setCornerWidget(nullptr, Qt::TopRightCorner);
      corner->hide();
      corner->deleteLater();
    }
    HWND owner = h->hwnd;
    QStyle* style = bar->style();
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      if (state == 0xFFFF) continue;
      QString text = BarItemText(ItemText(menu, i));
      bool grayed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
      if (state & MF_POPUP) {
        HMENU sub = GetSubMenu(menu, i);
        // A maximised MDI child's system menu shows as its box, first.
        bool childSystem = (state & MF_BITMAP) != 0;
        QMenu* qm = childSystem ? bar->addMenu(style->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, bar), "-")
                                : bar->addMenu(text.isEmpty() ? QString("-") : text);
        qm->setEnabled(!grayed);
        QObject::connect(qm, &QMenu::aboutToShow, qm, [owner, menu] {
          if (IsWindow(owner) && IsMenu(menu)) SendMessage(owner, WM_INITMENU, menu, 0);
        });
        AttachPopup(qm, sub, owner, i, childSystem);
      } else if ((state & MF_BITMAP) && GetMenuItemID(menu, i) == SC_RESTORE) {
        // The maximised page's restore box: a button at the right end, as
        // the boxes of its caption were.
        auto* restore = new QToolButton(bar);
        restore->setObjectName(QStringLiteral("restore"));
        restore->setAutoRaise(true);
        restore->setIcon(style->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, bar));
        restore->setToolTip(QStringLiteral("Restore"));
        restore->setFocusPolicy(Qt::NoFocus);
        QObject::connect(restore, &QToolButton::clicked, restore, [owner] { Choose(owner, SC_RESTORE, true); });
        bar->setCornerWidget(restore, Qt::TopRightCorner);
        restore->show();
      } else {
        UINT id = GetMenuItemID(menu, i);
        QAction* action = bar->addAction(text);
        action->setEnabled(!grayed);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, action, [owner, id] { Choose(owner, id, false); });
      }
    }
    bar->show();
  }
  FrameMoved(h);
}

void ShowSystemMenu(HWND hwnd, const QPoint& at) {
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  if (!sys || !IsWindow(hwnd)) return;
  win::detail::RefreshSystemMenu(hwnd, sys);
  SendMessage(hwnd, WM_INITMENUPOPUP, sys, MAKELPARAM(0, 1));
  if (!IsWindow(hwnd) || !IsMenu(sys)) return;
  QMenu qm;
  FillMenu(&qm, sys, hwnd, true);
  qm.exec(at);
}

UINT TrackPopup(HMENU menu, UINT, int x, int y, HWND owner) {
  // WM_INITMENUPOPUP was sent by TrackPopupMenu itself.
  QMenu qm;
  FillMenu(&qm, menu, owner, false);
  UINT chosen = 0;
  QPoint at = QCursor::pos();
  if (HostWindow* h = Host(win::detail::TopLevelOf(owner)); h && h->client) {
    POINT origin = win::detail::ClientOrigin(h->hwnd);
    at = h->client->mapToGlobal(QPoint(x - origin.x, y - origin.y));
  }
  ++g_tracking;
  if (QAction* a = qm.exec(at)) chosen = a->data().toUInt();
  --g_tracking;
  return chosen;
}

}  // namespace win::host::detail

// The host's records, shared by its files. Not for program code.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

#include "platform/user/window_internal.h"

class QMenuBar;
class QMenu;
class QScrollBar;
class QString;

namespace win::host::detail {

enum class Kind { Frame, Surface, Edit, Multiline, ListBox, Button, CheckBox, Radio, GroupBox, Label, ComboBox, ScrollBar, StaticFrame };

struct HostWindow {
  HWND hwnd = 0;
  Kind kind = Kind::Surface;
  QPointer<QWidget> widget;  // the whole window (for a frame: the Qt top-level)
  QPointer<QWidget> client;  // where children go and the surface shows
  QPointer<QMenuBar> menuBar;
  int syncing = 0;           // >0 while the host itself changes the widget
};

std::map<HWND, HostWindow>& Windows();
HostWindow* Host(HWND hwnd);
// The widget the window's children are placed in.
QWidget* ContentOf(HWND hwnd);
// Makes the window's widget (and its parent's first) when missing.
HostWindow* EnsureWidget(HWND hwnd);
// Places the widget where the model has the window.
void PlaceWidget(HostWindow* h);
void RestackChildren(HWND parent);
bool Running();
// Brings windows announced since the last call up to date.
void SyncPending();
// Something for the model may have arrived: wake a waiting GetMessage.
void Wake();

// The view of a painted window (and a frame's client area).
QWidget* MakeSurfaceView(HWND hwnd, QWidget* parent, bool clientOnly);
// A painted window's own scroll bars follow the model's.
void SyncSurface(HostWindow* h);
// Where a child window's non-client parts show, in window coordinates
// (empty when it has none): the caption, its boxes, the scroll bars.
struct NonClientParts {
  QRect caption, systemMenu, minimize, maximize, verticalBar, horizontalBar;
};
NonClientParts NonClientPartsOf(HWND hwnd);
// A person used a page window behind another: it becomes the active one.
void ActivateMdiChild(HWND hwnd);
// Repaints the captions, which show which page is active.
void RefreshCaptions();
QWidget* MakeFrame(HWND hwnd, HostWindow* h);
// The frame's title: its text, and a maximised page's in brackets.
void ShowFrameTitle(HostWindow* h);
void FrameMoved(HostWindow* h);
// Native controls: null when the class is not shown natively.
QWidget* MakeControl(HWND hwnd, QWidget* parent, Kind* kind);
void SyncControl(HostWindow* h);
// The fonts of the controls in the window, as the model has them now.
void ShowModelFonts(HWND top);
// Scroll-bar controls (the SCROLLBAR class) as Qt scroll bars.
QWidget* MakeScrollBarControl(HWND hwnd, QWidget* parent, Kind* kind);
void SyncScrollBar(HostWindow* h);
// ---- bars ----
// A window's own scroll bar (SB_VERT, SB_HORZ) as a Qt scroll bar that
// sends the window its WM_VSCROLL or WM_HSCROLL codes.
QScrollBar* MakeWindowScrollBar(HWND hwnd, int bar, QWidget* parent);
void SyncWindowScrollBar(QScrollBar* bar);
QRect WindowScrollBarPart(QScrollBar* bar, int part);
// The painted window's scroll bar widget, null when it shows none.
QScrollBar* SurfaceScrollBar(HostWindow* h, int bar);
// Where a part of a scroll-bar control's widget is (a QStyle::SubControl:
// an arrow, a page of the trough, the thumb), in the widget; for tests.
QRect ScrollBarPart(HostWindow* h, int part);
// ---- end bars ----

// Input from Qt events into the model.
int VirtualKeyOf(int qtKey, int nativeVirtualKey);
void ForwardMouse(HWND hwnd, QWidget* widget, QEvent* event, bool clientOnly);
bool ForwardKey(QEvent* event);
// Text typed by a person (an input method's, another layout's) into the
// model's input as characters, in Windows-1252.
void FeedTypedText(const QString& text);

// Menus.
void RebuildMenuBar(HostWindow* h);
UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner);
void FillMenu(QMenu* qm, HMENU menu, HWND owner, bool system);
// A child window's system menu, opened from its box at a global point; a
// choice is the window's system command.
void ShowSystemMenu(HWND hwnd, const QPoint& at);

// Message boxes, cursors, clipboard, drops, dialogs.
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void ApplyCursor(HCURSOR cursor);
void StartClipboardSync();
void StopClipboardSync();
// Offers the model's clipboard to the system now, if it changed.
void OfferClipboardNow();
// Takes the system clipboard into the model's, as when another program
// copied.
void ImportClipboardNow();

// The caret as the host shows it.
struct CaretState {
  HWND owner = 0;
  bool visible = false;
  RECT rect{};
};
CaretState& Caret();

}  // namespace win::host::detail

// ---- lists and combo boxes ----
#include <string>
#include <vector>

class QAbstractItemDelegate;
class QAbstractItemView;
class QImage;
class QListWidget;
class QRect;

namespace win::host::detail {

// Watches a control's widget: a person's mouse and keys go to the model,
// and Qt focus follows into the model's focus.
void WatchControl(QWidget* widget, HWND hwnd, Kind kind);

// List boxes as QListWidgets: single, multiple and extended selection,
// owner-drawn with one height or each row its own, multi-column.
QWidget* MakeListControl(HWND hwnd, QWidget* parent, Kind* kind);
void SyncListControl(HostWindow* h);
// A person's click on a row of a list box, fed to the model as a mouse
// click on the item (scrolling it into view first); the model reads Shift
// and Ctrl from its own key state. Without `release` the button stays
// down, for the model to follow a drag.
void ClickListRowInModel(HWND list, int row, bool release = true);

// Combo boxes: a QComboBox for the drop-down styles, a line over a list
// for the simple one; the edit child (id 1001) is a line edit of its own.
QWidget* MakeComboControl(HWND hwnd, QWidget* parent, Kind* kind);
void SyncComboControl(HostWindow* h);
// The list of a simple combo box's widget (null for other widgets).
QListWidget* SimpleComboList(QWidget* combo);

// The items of a list box or of a combo box's list as the model has them.
struct ListEntry {
  std::string text;  // Windows-1252
  DWORD data = 0;
};
std::vector<ListEntry> ModelListItems(HWND hwnd, bool combo);
// Puts the items in the widget unless it shows them already.
void FillListWidget(QListWidget* list, const std::vector<ListEntry>& items);

// Where an owner-drawn item's selection and focus come from: the model's
// list box, the model's simple combo box, or the popup's highlight.
enum class OwnerState { ListBox, ComboList, Popup };
// A delegate that has the owner paint each item (WM_DRAWITEM) at the
// model's item height.
QAbstractItemDelegate* MakeOwnerDrawDelegate(HWND control, OwnerState source, QAbstractItemView* view);
// The owner's picture of one item (-1: none): WM_DRAWITEM with a memory
// DC whose logical coordinates are those of `rect` (rcItem), over the
// window colour.
QImage OwnerDrawnItem(HWND control, int item, UINT state, DWORD data, const QRect& rect);

}  // namespace win::host::detail

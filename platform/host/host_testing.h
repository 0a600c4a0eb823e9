// Reading back what the host shows, for tests. Not for program code.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

namespace win::host::testing {

// Lets Qt handle what is waiting (paints, posted events).
void ProcessEvents();

bool HasWidget(HWND hwnd);
// What kind of widget shows the window: "frame" (a top-level window),
// "surface" (a painted window), "edit", "multiline", "listbox", "button",
// "checkbox", "radio", "groupbox", "label", "combobox", "scrollbar",
// "staticframe" (a static rectangle or frame).
std::string WidgetKind(HWND hwnd);
bool WidgetVisible(HWND hwnd);
bool WidgetEnabled(HWND hwnd);
// The widget's geometry in its Qt parent (for a top-level window: its
// client area's size, at 0,0).
RECT WidgetGeometry(HWND hwnd);
// The text the widget shows, UTF-8 (a window title for top-level windows).
std::string WidgetText(HWND hwnd);
// An edit widget's selection (character positions).
void WidgetSelection(HWND hwnd, int* start, int* end);
// A list widget's items and its current row.
std::vector<std::string> WidgetListItems(HWND hwnd);
int WidgetListRow(HWND hwnd);
int WidgetChecked(HWND hwnd);
// A list widget's selected rows, its caret (current) row and its top row.
std::vector<int> WidgetSelectedRows(HWND list);
int WidgetCaretRow(HWND list);
int WidgetTopRow(HWND list);
// A combo box widget's items, its current row (-1: none), and whether its
// list is dropped on the screen (always shown for the simple style).
std::vector<std::string> WidgetComboItems(HWND combo);
int WidgetComboRow(HWND combo);
bool WidgetComboDropped(HWND combo);
// The colour (0xRRGGBB) the combo box's list shows x pixels into a row.
uint32_t ComboListPixel(HWND combo, int row, int x);

// A person's actions on the widgets, delivered as Qt events (text in
// UTF-8).
void TypeIntoWidget(HWND hwnd, const std::string& text);
void ClickWidget(HWND hwnd, int x, int y);
// Keys held during a click.
constexpr unsigned kShift = 1, kControl = 2;
void ClickListRow(HWND hwnd, int row, unsigned heldKeys = 0);
// One key (VK_SHIFT, VK_CONTROL or a letter 'A'..'Z') pressed or let go on
// the widget, the event carrying the held keys the platform reports with it.
void SendKeyToWidget(HWND hwnd, int virtualKey, unsigned heldKeys, bool press);
// The person drags the list's scroll bar to put the row at the top.
void ScrollListTo(HWND list, int top);
// A click on a combo box's arrow (which drops or closes its list).
void ClickComboArrow(HWND combo);
// The person chooses a row of the combo box's list: in the dropped list
// (moving to the row and pressing Enter there), or a click in a simple
// combo box's list. False when no list is shown.
bool ChooseComboRow(HWND combo, int row);
// The person closes the dropped list with Escape. False when none is shown.
bool DismissComboList(HWND combo);

// The menu bar's titles, and a popup opened as a person would (its
// WM_INITMENUPOPUP sent): its items' texts ("-" for separators), with
// "\t" before accelerator texts.
std::vector<std::string> MenuBarTitles(HWND frame);
std::vector<std::string> OpenMenuBarPopup(HWND frame, int index);
// Whether the item is enabled in the last opened popup.
bool PopupItemEnabled(HWND frame, int index, UINT id);
// Triggers the item of the popup as a person's click.
bool TriggerMenuItem(HWND frame, int index, UINT id);

// The colour (0xRRGGBB) the screen shows at a client point of a window.
uint32_t ScreenPixel(HWND hwnd, int x, int y);
// Offers the model's clipboard to the system clipboard now (the host
// otherwise looks a few times a second), and the system's text; text put
// there as another program would, taken into the model's clipboard.
void OfferClipboard();
std::string SystemClipboardText();
void SetSystemClipboardText(const std::string& utf8);

// The next real message box (or other modal Qt dialog) that opens gets
// the button with this text pressed, as a person would; its texts are
// recorded for WhatTheBoxSaid.
void PressInNextRealBox(const std::string& buttonText);
// The title, text and button texts ("|"-separated) of that box.
std::string WhatTheBoxSaid();
// Files dragged from another program and dropped at a client point.
bool DropFiles(HWND hwnd, const std::vector<std::string>& paths, int x, int y);
// The shape of the cursor the frames show (Qt's cursor shape number).
int FrameCursorShape(HWND frame);
// The hot spot of the frames' cursor when it is the program's own picture
// (Qt's bitmap cursor shape).
POINT FrameCursorHotSpot(HWND frame);

// Saves a picture of the top-level window as the screen shows it.
bool SaveScreenshot(HWND topLevel, const std::string& path);

}  // namespace win::host::testing

// ---- lists2 ----
namespace win::host::testing {

// Where a row shows in a list box's widget or a combo box's list, in its
// viewport.
RECT WidgetRowRect(HWND list, int row);
// The person's left button on a list box's widget: pressed on a row,
// moved with it held over a row (kAboveList: just above the list,
// kBelowList: just below it), let go where it last was.
constexpr int kAboveList = -1, kBelowList = -2;
void PressListRow(HWND list, int row);
void MoveOverListRow(HWND list, int row);
void ReleaseList(HWND list);
// The person drags a multi-column list's scroll bar this many pixels in.
void ScrollListSideways(HWND list, int pixels);
// A key (VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_RETURN,
// VK_ESCAPE, or a letter 'A'..'Z') pressed and released in the combo box's
// open list; false when no list is open or for another key. The row the open list highlights.
bool PressInComboList(HWND combo, int virtualKey);
int ComboListHighlight(HWND combo);
// Whether a list box's widget shows its vertical scroll bar.
bool WidgetVerticalBarShown(HWND list);

}  // namespace win::host::testing

// ---- combo mouse ----
namespace win::host::testing {

// The person's left button on a drop-down combo box: where it is (a row of
// the open list, the combo box itself, or away from both, beside them),
// pressed there, moved there (held or not), let go there. Delivered as Qt would: to the
// open list's popup while it shows, else to the combo box.
constexpr int kComboField = -3, kAwayFromCombo = -4;
void PressOnCombo(HWND combo, int where);
void MoveOnCombo(HWND combo, int where, bool held = true);
void ReleaseOnCombo(HWND combo, int where);

}  // namespace win::host::testing

// ---- desktop parts ----
namespace win::host::testing {

// Where a child window shows a part of its non-client area, in window
// coordinates (empty when it has none): HTSYSMENU, HTMINBUTTON,
// HTMAXBUTTON, HTCAPTION, HTVSCROLL, HTHSCROLL.
RECT NonClientPart(HWND hwnd, int hit);
// Where a part of a window's own scroll bar (SB_VERT, SB_HORZ) shows, in
// window coordinates: the arrows and the thumb.
constexpr int kLineUpArrow = 0, kLineDownArrow = 1, kThumb = 2;
RECT WindowScrollBarPart(HWND hwnd, int bar, int part);
// The person's left button at a point of a child window (window
// coordinates), delivered as Qt events to whatever shows there: the
// window's view or one of its scroll bars.
void PressWindowAt(HWND hwnd, int x, int y);
void MoveWindowMouseTo(HWND hwnd, int x, int y);
void ReleaseWindowAt(HWND hwnd, int x, int y);
void ClickWindowAt(HWND hwnd, int x, int y);
// The restore box a maximised page leaves at the menu bar's right end:
// whether it shows, and a person's click on it.
bool MenuBarRestoreShown(HWND frame);
bool ClickMenuBarRestore(HWND frame);
// The next popup menu that opens gets the item with this command chosen,
// as a person's click; its items' texts are kept for LastPopupItems.
void ChooseInNextPopup(UINT id);
std::vector<std::string> LastPopupItems();
// The next file dialog that opens on screen is turned to `folder` (UTF-8),
// looked at once it lists the folder, and cancelled: the filter it shows
// and the names it lists under it are kept for LastFileDialogView.
void LookAtNextFileDialog(const std::string& folder);
struct FileDialogView {
  bool shown = false;
  std::string filter;              // the selected name filter
  std::vector<std::string> names;  // the folder's entries it lists
};
FileDialogView LastFileDialogView();
// Opens a menu-bar popup on the screen as a person's click would, saves a
// picture of it and closes it again. The width of its widest item's
// shortcut column is given (0 when no item has a shortcut text).
bool SaveOpenedPopupShot(HWND frame, int index, const std::string& path, int* shortcutColumn = nullptr);
// Whether the frame's menu bar begins with a page's system-menu box.
bool MenuBarStartsWithSystemBox(HWND frame);
// The colour (0xRRGGBB) the screen shows at a point of a child window, in
// window coordinates (its caption, its frame).
uint32_t WindowPixel(HWND hwnd, int x, int y);
// The child window the screen shows on top at a client point of its
// parent (0 for none), as Qt stacks their widgets.
HWND ChildShownAt(HWND parent, int x, int y);

}  // namespace win::host::testing

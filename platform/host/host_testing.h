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
// "checkbox", "radio", "groupbox", "label".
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

// A person's actions on the widgets, delivered as Qt events (text in
// UTF-8).
void TypeIntoWidget(HWND hwnd, const std::string& text);
void ClickWidget(HWND hwnd, int x, int y);
void ClickListRow(HWND hwnd, int row);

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

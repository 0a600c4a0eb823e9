// A person's use of scroll-bar widgets and input that Qt holds until it
// next runs, for tests. Not for program code.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace win::host::testing {

// A scroll-bar control's widget: its range and the position it shows.
void WidgetScrollRange(HWND hwnd, int* minPos, int* maxPos);
int WidgetScrollPosition(HWND hwnd);
// A press and release where the widget gives the code: SB_LINEUP and
// SB_LINEDOWN on the arrows, SB_PAGEUP and SB_PAGEDOWN in the trough on
// either side of the thumb.
void ClickScrollBarWidget(HWND hwnd, int code);
// The thumb pressed, dragged in a few moves to where the widget shows
// `position`, and let go.
void DragScrollBarWidget(HWND hwnd, int position);
// A key pressed and released on the widget: an arrow, VK_PRIOR, VK_NEXT,
// VK_HOME or VK_END.
void PressKeyOnWidget(HWND hwnd, int virtualKey);

// A left click at a client point of a painted window, posted to Qt: it
// reaches the model only when Qt next handles its events.
void PostClickToWidget(HWND hwnd, int x, int y);

// ---- fonts ----
// The font a control's widget shows its text in, as Qt measures it.
struct WidgetFontInfo {
  std::string family;
  int pixelSize = -1;
  int cellHeight = -1;  // ascent plus descent
  bool bold = false, italic = false, underline = false, strikeOut = false;
  int popupCellHeight = -1;  // a combo box's list, when it has one
  bool lineFits = false;     // the widget is as tall as one line of it needs
};
WidgetFontInfo WidgetFont(HWND hwnd);
// An input method composing text in the widget: `preedit` shown while
// composing, then `commit` committed (both UTF-8).
void ComposeIntoWidget(HWND hwnd, const std::string& preedit, const std::string& commit);
// A key pressed and released as Qt reports it on another keyboard layout:
// the US key (Qt's code of its ASCII character), Shift held or not around
// it (pressed and let go as keys too), and the text the layout gives.
void PressLayoutKey(HWND hwnd, char usKey, bool shift, const std::string& text);

}  // namespace win::host::testing

// A person's use of scroll-bar widgets and input that Qt holds until it
// next runs, for tests. Not for program code.
#pragma once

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

}  // namespace win::host::testing

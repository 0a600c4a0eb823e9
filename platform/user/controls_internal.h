// Private messages of the built-in controls, for the host and the harness
// to act on a control as a person would (the control then sends the
// notifications a person's action sends). Not for program code.
#pragma once

#include "platform/user/user_types.h"

namespace win::detail {

// Combo box: the person picks item wParam from the list (dropping it first
// for drop-down styles): CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK,
// CBN_CLOSEUP as Windows sends them. lParam 1: the pick is cancelled
// instead (CBN_SELENDCANCEL, CBN_CLOSEUP).
constexpr UINT CBM_USERPICK = 0x7F01;
// Where a combo box's shown list (dropped, or the simple style's own) has
// item `index` on the screen, the list's top item moved first to show it;
// and the whole list. False when the list or the item is not there.
bool ComboListItemScreenRect(HWND combo, int index, RECT* out);
bool ComboListScreenRect(HWND combo, RECT* out);
// Scroll bar control: the person's action with scroll code wParam (an
// SB_ code; the thumb's codes with the position in LOWORD(lParam)).
// HIWORD(lParam) non-zero: the button is still held, so SB_ENDSCROLL waits
// for the release.
constexpr UINT SBM_USERSCROLL = 0x7F03;
// The arrows EnableScrollBar turned off for a scroll-bar control (ESB_).
UINT ScrollBarDisabledArrows(HWND hwnd);

}  // namespace win::detail

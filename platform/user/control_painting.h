// Drawing the standard controls into their surfaces, through the public
// drawing calls, in Windows 3.1's look. A host that shows real widgets may
// ignore these pixels; headless they are what a saved surface shows.
#pragma once

#include <string>

#include "platform/user/window_internal.h"

namespace win::detail {

// Sends WM_CTLCOLOR for the control (its colours land in the DC), selects
// the control's font; the brush the parent gave (or the window brush).
HBRUSH PrepareControlDC(HWND control, HDC dc, WORD ctlType, HFONT font);

// A raised button face with its black frame; pressed draws it sunken.
void DrawButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault);
// The text with its "&" mnemonic underlined, in the DT_ format given.
void DrawControlText(HDC dc, const std::string& text, RECT r, UINT format, bool grayed);
void DrawCheckMark(HDC dc, const RECT& box, int state, bool radio);
// A small raised box with an arrow: 0 up, 1 down, 2 left, 3 right.
void DrawArrowBox(HDC dc, const RECT& r, int direction);

}  // namespace win::detail

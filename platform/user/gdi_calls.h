// The few public drawing calls the window layer makes itself: erasing
// backgrounds with the class brush and the default control colours.
#pragma once

#include "platform/win_types.h"

namespace win {

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
HGDIOBJ GetStockObject(int object);

}  // namespace win

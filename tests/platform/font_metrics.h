// The metrics of a font as the drawing layer realises it (the system font
// for 0), for tests that compare sizes with it.
#pragma once

#include "platform/gdi/gdi.h"

namespace font_metrics {

inline win::TEXTMETRIC MetricsOf(win::HFONT font) {
  using namespace win;
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm;
}

}  // namespace font_metrics

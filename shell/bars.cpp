#include "shell/bars.h"

#include "platform/gdi/gdi.h"
#include "shell/system_colors.h"

namespace shell {

// No bar windows exist until the bars are built: there is nothing to walk.
int16_t ForEachBarCell(uint16_t, uint16_t, BarCellCallback, void*) { return 1; }

void DrawSunkenBevel(win::HDC dc, const win::RECT* rect, int width) {
  win::HBRUSH shadow = win::CreateSolidBrush(SystemColor(kColorButtonShadow));
  win::HBRUSH highlight = win::CreateSolidBrush(SystemColor(kColorButtonHighlight));
  for (int i = 0; i < width; ++i) {
    int left = rect->left + i, top = rect->top + i;
    int right = rect->right - i, bottom = rect->bottom - i;
    if (right - left < 1 || bottom - top < 1) break;
    auto fill = [dc](int l, int t, int r, int b, win::HBRUSH brush) {
      win::RECT line{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                     static_cast<int16_t>(b)};
      win::FillRect(dc, &line, brush);
    };
    fill(left, top, right, top + 1, shadow);                 // top
    fill(left, top, left + 1, bottom, shadow);               // left
    fill(right - 1, top + 1, right, bottom, highlight);      // right
    fill(left + 1, bottom - 1, right, bottom, highlight);    // bottom
  }
  win::DeleteObject(shadow);
  win::DeleteObject(highlight);
}

}  // namespace shell
